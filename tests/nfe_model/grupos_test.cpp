#include <gtest/gtest.h>

#include <functional>

#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_writer.h"
#include "tests/nfe_model/fixtures/nota_fixture.h"

namespace {

QString Xml(TNFe& nfe)
{
    TNFeW w(nfe);
    w.GerarXml();
    return w.Gerador().ArquivoFormatoXML;
}

struct Caso {
    const char* nome;
    double versao;
    std::function<void(TNFe&)> preparar;
    std::vector<const char*> contem;
    std::vector<const char*> naoContem;
};

void Rodar(const std::vector<Caso>& casos)
{
    for (const Caso& c : casos) {
        TNFe nfe;
        PreencherNotaFixture(nfe);
        nfe.infNFe.SetVersao(c.versao);
        c.preparar(nfe);
        const QString xml = Xml(nfe);
        for (const char* t : c.contem)
            EXPECT_TRUE(xml.contains(QString::fromUtf8(t))) << c.nome << " falta " << t;
        for (const char* t : c.naoContem)
            EXPECT_FALSE(xml.contains(QString::fromUtf8(t))) << c.nome << " sobra " << t;
    }
}

} // namespace

TEST(NFeGruposDoProduto, PorVersaoECondicao)
{
    Rodar({
        {"CEST 4.00", 4.00, [](TNFe& n) { n.Det[0].Prod.CEST = QStringLiteral("01.001.00"); n.Det[0].Prod.cBenef = QStringLiteral("SP12345678"); },
         {"<NCM>61091000</NCM><CEST>0100100</CEST><indEscala>S</indEscala><cBenef>SP12345678</cBenef>"}, {}},
        {"cBenef sem CEST", 4.00, [](TNFe& n) { n.Det[0].Prod.cBenef = QStringLiteral("SP12345678"); },
         {"<NCM>61091000</NCM><cBenef>SP12345678</cBenef>"}, {"<indEscala>"}},
        {"CEST 3.10", 3.10, [](TNFe& n) { n.Det[0].Prod.CEST = QStringLiteral("0100100"); n.Det[0].Prod.cBenef = QStringLiteral("X"); },
         {"<NCM>61091000</NCM><CEST>0100100</CEST><CFOP>"}, {"<cBenef>", "<indEscala>"}},
        {"med e rastro 4.00", 4.00,
         [](TNFe& n) {
             auto& m = n.Det[0].Prod.med.Add();
             m.cProdANVISA = QStringLiteral("1234567890123");
             m.nLote = QStringLiteral("L1");
             m.vPMC = 9.9;
             auto& r = n.Det[0].Prod.rastro.Add();
             r.nLote = QStringLiteral("L1");
             r.qLote = 1;
             r.dFab = QDateTime(QDate(2023, 1, 1), QTime(0, 0));
             r.dVal = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
         },
         {"<med><cProdANVISA>1234567890123</cProdANVISA><vPMC>9.90</vPMC></med>", "<rastro><nLote>L1</nLote><qLote>1.000</qLote>"},
         {"<med><nLote>"}},
        {"med 3.10", 3.10,
         [](TNFe& n) {
             auto& m = n.Det[0].Prod.med.Add();
             m.nLote = QStringLiteral("L1");
             m.qLote = 2;
             m.dFab = QDateTime(QDate(2023, 1, 1), QTime(0, 0));
             m.dVal = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
             n.Det[0].Prod.rastro.Add().nLote = QStringLiteral("X");
         },
         {"<med><nLote>L1</nLote><qLote>2.000</qLote><dFab>2023-01-01</dFab><dVal>2024-01-01</dVal><vPMC>0.00</vPMC></med>"},
         {"<rastro>", "<cProdANVISA>"}},
        {"DI maritima com AFRMM zero", 4.00,
         [](TNFe& n) { auto& d = n.Det[0].Prod.DI.Add(); d.nDi = QStringLiteral("1"); d.tpViaTransp = tvMaritima; },
         // (the layout's type for it admits no zero: left out)
         {"<tpViaTransp>1</tpViaTransp><tpIntermedio>"}, {"<vAFRMM>"}},
        {"DI rodoviaria sem AFRMM", 4.00,
         [](TNFe& n) { auto& d = n.Det[0].Prod.DI.Add(); d.nDi = QStringLiteral("1"); d.tpViaTransp = tvRodoviaria; },
         {"<tpViaTransp>7</tpViaTransp><tpIntermedio>"}, {"<vAFRMM>"}},
        {"comb sem cProdANP", 4.00, [](TNFe& n) { n.Det[0].Prod.comb.UFcons = QStringLiteral("SP"); }, {}, {"<comb>"}},
        {"comb com encerrante", 4.00,
         [](TNFe& n) {
             auto& c = n.Det[0].Prod.comb;
             c.cProdANP = 210203001;
             c.descANP = QStringLiteral("GLP");
             c.UFcons = QStringLiteral("SP");
             c.encerrante.nBico = 1;
             c.encerrante.nTanque = 2;
         },
         {"<comb><cProdANP>210203001</cProdANP><descANP>GLP</descANP><UFCons>SP</UFCons><encerrante><nBico>1</nBico><nTanque>2</nTanque>"},
         {"<pMixGN>"}},
        {"detExport so com nDraw", 4.00, [](TNFe& n) { n.Det[0].Prod.detExport.Add().nDraw = QStringLiteral("20230000001"); },
         {"<detExport><nDraw>20230000001</nDraw></detExport>"}, {"<exportInd>"}},
        {"veiculo sem chassi", 4.00, [](TNFe& n) { n.Det[0].Prod.veicProd.chassi = QStringLiteral("   "); }, {}, {"<veicProd>"}},
    });
}

TEST(NFeGruposFinais, TotaisPagamentoEObservacoes)
{
    Rodar({
        {"ICMSTot 2.00", 2.00, [](TNFe&) {}, {"<vICMS>36.00</vICMS><vBCST>"}, {"<vICMSDeson>", "<vFCP>", "<vIPIDevol>"}},
        {"ICMSTot 3.10", 3.10, [](TNFe&) {},
         {"<vICMSDeson>0.00</vICMSDeson><vFCPUFDest>0.00</vFCPUFDest><vBCST>"}, {"<vICMSUFDest>", "<vFCP>"}},
        {"ISSQNtot so com dCompet", 3.10, [](TNFe& n) { n.Total.ISSQNtot.dCompet = QDateTime(QDate(2023, 1, 1), QTime(0, 0)); },
         {}, {"<ISSQNtot>"}},
        {"ISSQNtot com servico", 3.10, [](TNFe& n) {
             n.Total.ISSQNtot.vServ = 10;
             n.Total.ISSQNtot.cRegTrib = RTISSNenhum;
             n.Total.ISSQNtot.dCompet = QDateTime(QDate(2023, 1, 1), QTime(0, 0));
         },
         {"<ISSQNtot><vServ>10.00</vServ><dCompet>2023-01-01</dCompet></ISSQNtot>"}, {"<cRegTrib>"}},
        {"cartao nao integrado sem CNPJ", 4.00, [](TNFe& n) { n.pag[0].tPag = fpCartaoCredito; n.pag[0].tpIntegra = tiPagNaoIntegrado; },
         {"<card><tpIntegra>2</tpIntegra></card>"}, {"<tBand>"}},
        {"dinheiro sem cartao", 4.00, [](TNFe& n) { n.pag[0].tPag = fpDinheiro; n.pag[0].CNPJ = QStringLiteral("11222333000181"); },
         {"<tPag>01</tPag>"}, {"<card>"}},
        {"sem pagamentos", 4.00, [](TNFe& n) { n.pag.Clear(); },
         {"<pag><detPag><tPag>90</tPag><vPag>0.00</vPag></detPag></pag>"}, {}},
        {"sem pagamentos com troco", 4.00, [](TNFe& n) { n.pag.Clear(); n.pag.vTroco = 5; },
         {"<pag><detPag><tPag>90</tPag><vPag>0.00</vPag></detPag><vTroco>5.00</vTroco></pag>"}, {}},
        {"sem pagamentos 3.10", 3.10, [](TNFe& n) { n.pag.Clear(); }, {}, {"<pag>", "<tPag>"}},
        {"obsCont mantem espacos, obsFisco apara", 4.00, [](TNFe& n) {
             n.InfAdic.obsCont[0].xCampo = QStringLiteral(" Campo ");
             auto& f = n.InfAdic.obsFisco.Add();
             f.xCampo = QStringLiteral(" Fisco ");
             f.xTexto = QStringLiteral("T");
         },
         {"<obsCont xCampo=\" Campo \">", "<obsFisco xCampo=\"Fisco\">"}, {}},
        {"transportadora isenta", 4.00, [](TNFe& n) { n.Transp.Transporta.IE = QStringLiteral("ISENTO"); }, {"<IE>ISENTO</IE>"}, {}},
        {"transportadora IE com pontos", 4.00, [](TNFe& n) { n.Transp.Transporta.IE = QStringLiteral("110.042.490.114"); },
         {"<IE>110042490114</IE>"}, {}},
        {"exporta 3.10 so com campos antigos", 3.10, [](TNFe& n) { n.exporta.UFembarq = QStringLiteral("SP"); }, {}, {"<exporta>"}},
        {"exporta 3.10", 3.10, [](TNFe& n) { n.exporta.UFSaidaPais = QStringLiteral("SP"); n.exporta.xLocExporta = QStringLiteral("SANTOS"); },
         {"<exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta>SANTOS</xLocExporta></exporta>"}, {}},
    });
}
