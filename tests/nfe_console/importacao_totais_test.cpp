// A supplier's note booked with its own amounts: genuine notes of the published layout, signed by
// the supplier and wrapped in the authority's protocol, imported through the console's
// "Importação". Each row writes its items and its totals as the layout's total rule gives them
// (vNF = vProd of the items of indTot 1 - vDesc - vICMSDeson of the items of indDeduzDeson 1 +
// vST + vFCPST + vFrete + vSeg + vOutro + vII + vIPI + vIPIDevol + vServ), the figures worked out
// here by hand; the stored totals, the notes list, the editor (whose total the titles take) and
// the EFD's C100, C170 and C190 then show those figures, a written total a cent off its items and
// the vNF of an import (where the rule does not apply) included. A note whose totals the rule does
// not give is refused, naming both figures, with nothing stored.
#include "importacao_fixture.h"

#include "support/notas_genuinas.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/exclusao_nf.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "sped/efd/efd_bloco_c.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/geracao/geracao_bloco_c.h"

#include <QPushButton>

#include <cmath>
#include <vector>

namespace importacao_totais {

// The totals the supplier writes, by hand from the layout's rule.
struct Escritos {
    double vProd = 0, vDesc = 0, vICMSDeson = 0, vST = 0, vFCP = 0, vFCPST = 0, vFrete = 0, vSeg = 0, vOutro = 0,
           vII = 0, vIPI = 0, vIPIDevol = 0, vServ = 0, vNF = 0;
    double qBCMono = 0, vICMSMono = 0, qBCMonoReten = 0, vICMSMonoReten = 0;
    double vISS = 0; // ISSQNtot's, when the note has services
};

struct Caso {
    const char* nome;
    std::function<void(TNFe&)> itens;               // the items as the supplier writes them
    Escritos t;
    std::function<QByteArray(QByteArray)> xml = {}; // groups the program's writer never writes
    const char* recusa = nullptr;                   // the refusal's text; null: imported
    bool doisItens = false;                         // a second item like the first
    double operacao = -1;                           // C190's operation values, when not vNF - vII - vServ
    double naoTributada = 0;                        // C190's VL_RED_BC: the base a reduction left untaxed
    // What the first item, its first import declaration, the note and its first reference store,
    // as text (a column of any of them; "-" for null).
    std::vector<std::pair<const char*, const char*>> colunas = {};
};

class ImportacaoTotaisTest : public ImportacaoFornecedorTest {
protected:
    // The fixture note (one item of 100.00, ICMS 00 at 18 %) as the supplier writes it under layout
    // 4.00, with the row's items and totals, not signed.
    QByteArray nota(int numero, const Caso& c)
    {
        exec("DELETE FROM NOTA_FISCAL_ITEM WHERE NFI_ID = 2");
        if (c.doisItens)
            itemBens(2, 1, 2);
        QByteArray xml = xmlDoFornecedor(numero, [&c](TNFe& d) {
            d.infNFe.SetVersao(4.00);
            c.itens(d);
            TICMSTot& t = d.Total.ICMSTot;
            t.vBC = t.vICMS = t.vPIS = t.vCOFINS = t.vBCST = 0;
            for (int i = 0; i < d.Det.Count(); ++i) {
                const TImposto& m = d.Det[i].Imposto;
                t.vBC += m.ICMS.vBC;
                t.vICMS += m.ICMS.vICMS;
                t.vBCST += m.ICMS.vBCST;
                if (m.ISSQN.cListServ.isEmpty()) {
                    t.vPIS += m.PIS.vPIS;
                    t.vCOFINS += m.COFINS.vCOFINS;
                }
            }
            const Escritos& e = c.t;
            t.vProd = e.vProd;
            t.vDesc = e.vDesc;
            t.vICMSDeson = e.vICMSDeson;
            t.vST = e.vST;
            t.vFCP = e.vFCP;
            t.vFCPST = e.vFCPST;
            t.vFrete = e.vFrete;
            t.vSeg = e.vSeg;
            t.vOutro = e.vOutro;
            t.vII = e.vII;
            t.vIPI = e.vIPI;
            t.vIPIDevol = e.vIPIDevol;
            t.vNF = e.vNF;
            d.Total.ISSQNtot.vServ = e.vServ;
            if (e.vISS > 0)
                d.Total.ISSQNtot.vISS = e.vISS;
            d.pag.Clear();
            TpagCollectionItem& p = d.pag.Add();
            p.tPag = fpDinheiro;
            p.vPag = e.vNF;
        });
        xml = xml.mid(xml.indexOf("<NFe"));
        return c.xml ? c.xml(xml) : xml;
    }
};

// The second item, like the first (the rows with two items have it in the note).
TDetCollectionItem& segundoItem(TNFe& d)
{
    return d.Det[d.Det.Count() - 1];
}

// A second item of a service of 50.00 with its ISS of 2.50, and the note's ISSQNtot.
void servico(TNFe& d)
{
    TDetCollectionItem& s = segundoItem(d);
    s.Prod.vProd = 50;
    s.Prod.qCom = s.Prod.qTrib = 1;
    s.Prod.vUnCom = s.Prod.vUnTrib = 50;
    s.Imposto.ICMS = TICMS();
    TISSQN& iss = s.Imposto.ISSQN;
    iss.vBC = 50;
    iss.vAliq = 5;
    iss.vISSQN = 2.50;
    iss.cMunFG = 3550308;
    iss.cListServ = QStringLiteral("14.01");
    iss.indISS = iiExigivel;
    iss.indIncentivo = iiNao;
    d.Emit.IM = QStringLiteral("1234");
    TISSQNtot& t = d.Total.ISSQNtot;
    t.vBC = 50;
    t.vISS = 2.50;
    t.vPIS = s.Imposto.PIS.vPIS;
    t.vCOFINS = s.Imposto.COFINS.vCOFINS;
    t.dCompet = d.Ide.dEmi;
    t.cRegTrib = RTISSMEEPP;
}

// The first item exempted by ICMS 40 of 18.00, deducted from the total or not.
void isento(TNFe& d, const char* deduz)
{
    TICMS& m = d.Det[0].Imposto.ICMS;
    d.Det[0].Prod.vProd = 200;
    d.Det[0].Prod.qCom = d.Det[0].Prod.qTrib = 20;
    m.CST = cst40;
    m.vBC = m.vICMS = m.pICMS = 0;
    m.vICMSDeson = 18;
    m.motDesICMS = mdiOutros;
    m.indDeduzDeson = QString::fromLatin1(deduz);
}

// A CT-e of the supplier (model 57), its check digit worked out.
QString chaveCTe()
{
    const QString sem = QStringLiteral("3524034455566600018157001000000007100000007");
    int dv = 0;
    vorq::CalcularDigitoChave(dv, sem);
    return sem + QString::number(dv);
}

// The first item's import declaration, its goods brought by via.
void declaracao(TNFe& d, TdcTipoViaTransp via)
{
    TDICollectionItem& di = d.Det[0].Prod.DI.Add();
    di.nDi = QStringLiteral("2412345678");
    di.dDi = di.dDesemb = d.Ide.dEmi;
    di.xLocDesemb = QStringLiteral("Aeroporto de Guarulhos");
    di.UFDesemb = QStringLiteral("SP");
    di.tpViaTransp = via;
    di.tpIntermedio = tiContaPropria;
    di.cExportador = QStringLiteral("EXP1");
    TAdiCollectionItem& a = di.adi.Add();
    a.nAdicao = 1;
    a.nSeqAdi = 1;
    a.cFabricante = QStringLiteral("FAB1");
}

std::vector<Caso> Casos()
{
    using zeltest::genuinas::TrocarSituacao;
    return {
        {"ICMS desonerado que não deduz (indDeduzDeson 0)", [](TNFe& d) { isento(d, "0"); },
         {.vProd = 200, .vICMSDeson = 18, .vNF = 200}},
        {"ICMS desonerado que deduz (indDeduzDeson 1)", [](TNFe& d) { isento(d, "1"); },
         {.vProd = 200, .vICMSDeson = 18, .vNF = 182}},
        {"FCP e FCP retido por substituição",
         [](TNFe& d) {
             TProd& p = d.Det[0].Prod;
             p.vProd = 200;
             p.qCom = p.qTrib = 20;
             TICMS& m = d.Det[0].Imposto.ICMS;
             m.CST = cst10;
             m.vBC = 200;
             m.vICMS = 36;
             m.vBCFCP = 200;
             m.pFCP = 1;
             m.vFCP = 2;
             m.modBCST = dbisMargemValorAgregado;
             m.pMVAST = 10;
             m.vBCST = 220;
             m.pICMSST = 18;
             m.vICMSST = 3.60;
             m.vBCFCPST = 220;
             m.pFCPST = 1;
             m.vFCPST = 2.20;
         },
         {.vProd = 200, .vST = 3.60, .vFCP = 2, .vFCPST = 2.20, .vNF = 205.80}},
        {"ICMS com a base reduzida em 40 % (CST 20)",
         [](TNFe& d) {
             TProd& p = d.Det[0].Prod;
             p.vProd = 1000;
             p.qCom = p.qTrib = 100;
             TICMS& m = d.Det[0].Imposto.ICMS;
             m.CST = cst20;
             m.pRedBC = 40;
             m.vBC = 600; // 1,000.00 less 40 %: 400.00 left untaxed
             m.pICMS = 18;
             m.vICMS = 108;
         },
         {.vProd = 1000, .vNF = 1000}, {}, nullptr, false, -1, 400},
        // The codes of the later tables as written: the ST's base at the operation's value (6), an
        // exemption at the authority's request (90) and of the 2016 Olympic Games (16).
        {"ICMS ST pelo valor da operação (modBCST 6)",
         [](TNFe& d) {
             TICMS& m = d.Det[0].Imposto.ICMS;
             m.CST = cst10;
             m.modBCST = dbisMargemValorAgregado;
             m.vBCST = 100;
             m.pICMSST = 20;
             m.vICMSST = 2;
         },
         {.vProd = 100, .vST = 2, .vNF = 102},
         [](QByteArray x) { return x.replace("<modBCST>4</modBCST>", "<modBCST>6</modBCST>"); }, nullptr, false, -1, 0,
         {{"NFI_ICMS_CST", "10"}, {"NFI_ICMS_MODBCST", "6"}, {"NFI_ICMS_VICMSST", "2.0000"}}},
        {"ICMS desonerado a pedido do fisco (motDesICMS 90)", [](TNFe& d) { isento(d, "0"); },
         {.vProd = 200, .vICMSDeson = 18, .vNF = 200},
         [](QByteArray x) { return x.replace("<motDesICMS>9</motDesICMS>", "<motDesICMS>90</motDesICMS>"); }, nullptr,
         false, -1, 0, {{"NFI_ICMS_CST", "40"}, {"NFI_ICMS_MOTDESICMS", "90"}}},
        {"ICMS desonerado das Olimpíadas Rio 2016 (motDesICMS 16)", [](TNFe& d) { isento(d, "0"); },
         {.vProd = 200, .vICMSDeson = 18, .vNF = 200},
         [](QByteArray x) { return x.replace("<motDesICMS>9</motDesICMS>", "<motDesICMS>16</motDesICMS>"); }, nullptr,
         false, -1, 0, {{"NFI_ICMS_MOTDESICMS", "16"}}},
        {"item que não compõe o total (indTot 0)",
         [](TNFe& d) { segundoItem(d).Prod.IndTot = itNaoSomaTotalNFe; }, {.vProd = 100, .vNF = 100}, {}, nullptr,
         true},
        {"IPI devolvido",
         [](TNFe& d) {
             d.Det[0].Prod.vProd = 200;
             d.Det[0].Prod.qCom = d.Det[0].Prod.qTrib = 20;
             d.Det[0].pDevol = 100;
             d.Det[0].vIPIDevol = 5;
         },
         {.vProd = 200, .vIPIDevol = 5, .vNF = 205}},
        {"IPI e imposto de importação",
         [](TNFe& d) {
             TImposto& m = d.Det[0].Imposto;
             m.IPI.CST = ipi50;
             m.IPI.cEnq = QStringLiteral("999");
             m.IPI.vBC = 100;
             m.IPI.pIPI = 10;
             m.IPI.vIPI = 10;
             m.II.vBc = 100;
             m.II.vII = 12.34;
         },
         {.vProd = 100, .vII = 12.34, .vIPI = 10, .vNF = 122.34}},
        {"frete, seguro, outras despesas e desconto",
         [](TNFe& d) {
             TProd& p = d.Det[0].Prod;
             p.vFrete = 10;
             p.vSeg = 5.55;
             p.vOutro = 3.01;
             p.vDesc = 8.10;
             TProd& q = segundoItem(d).Prod;
             q.vFrete = 2;
             q.vDesc = 1;
         },
         {.vProd = 200, .vDesc = 9.10, .vFrete = 12, .vSeg = 5.55, .vOutro = 3.01, .vNF = 211.46}, {}, nullptr, true},
        {"mercadorias e serviços", servico, {.vProd = 100, .vServ = 50, .vNF = 150, .vISS = 2.50}, {}, nullptr, true},
        // The services' totals as written too: ISS a cent above its item's.
        {"serviço com o ISS escrito um centavo acima do item", servico,
         {.vProd = 100, .vServ = 50, .vNF = 150, .vISS = 2.51}, {}, nullptr, true},
        // Diesel of a producer: its own monophase ICMS and the ICMS withheld, none of it part of vNF.
        {"combustível com ICMS monofásico",
         [](TNFe& d) {
             TProd& p = d.Det[0].Prod;
             p.vProd = 600;
             p.qCom = p.qTrib = 100;
             p.vUnCom = p.vUnTrib = 6;
             d.Det[0].Imposto.ICMS.vBC = d.Det[0].Imposto.ICMS.vICMS = 0;
         },
         {.vProd = 600, .vNF = 600, .qBCMono = 100, .vICMSMono = 125.71, .qBCMonoReten = 50, .vICMSMonoReten = 62.86},
         [](QByteArray x) {
             x = TrocarSituacao(x, "<ICMS15><orig>0</orig><CST>15</CST><qBCMono>100.0000</qBCMono><adRemICMS>1.2571"
                                   "</adRemICMS><vICMSMono>125.71</vICMSMono><qBCMonoReten>50.0000</qBCMonoReten>"
                                   "<adRemICMSReten>1.2571</adRemICMSReten><vICMSMonoReten>62.86</vICMSMonoReten>"
                                   "</ICMS15>");
             const qsizetype tot = x.indexOf("<ICMSTot>");
             return x.insert(x.indexOf("<vProd>", tot), "<qBCMono>100.0000</qBCMono><vICMSMono>125.71</vICMSMono>"
                                                        "<qBCMonoReten>50.0000</qBCMonoReten><vICMSMonoReten>62.86"
                                                        "</vICMSMonoReten>");
         }},
        // The authority checks each total against its items within R$ 0,01 and vNF against the
        // totals: a vProd a cent above its item's is authorised, and the note is booked at it.
        {"total dos produtos um centavo acima do item",
         [](TNFe& d) {
             TProd& p = d.Det[0].Prod;
             p.vProd = 99.99;
             p.qCom = p.qTrib = 1;
             p.vUnCom = p.vUnTrib = 99.99;
         },
         {.vProd = 100, .vNF = 100}, {}, nullptr, false, 99.99},
        // Import (CFOP 3102): the authority's rule of vNF does not apply, and the importer's vNF
        // carries the ICMS and the customs charges besides the import tax and the IPI.
        {"importação com vNF dos tributos e despesas aduaneiras",
         [](TNFe& d) {
             d.Det[0].Prod.CFOP = QStringLiteral("3102");
             TImposto& m = d.Det[0].Imposto;
             m.IPI.CST = ipi50;
             m.IPI.cEnq = QStringLiteral("999");
             m.IPI.vBC = 100;
             m.IPI.pIPI = 10;
             m.IPI.vIPI = 10;
             m.II.vBc = 100;
             m.II.vII = 12.34;
         },
         {.vProd = 100, .vII = 12.34, .vIPI = 10, .vNF = 147.84}, {}, nullptr, false, 110},
        // Fields of the note kept in their columns as written: the export's exit of layout 3.10 on
        // (UFSaidaPais and xLocExporta), the change given (vTroco), a transport document referred
        // to (refCTe, filed as the editor's "NF-e/CT-e").
        {"exportação, troco e CT-e referenciado",
         [](TNFe& d) {
             d.exporta.UFSaidaPais = QStringLiteral("SP");
             d.exporta.xLocExporta = QStringLiteral("Porto de Santos");
             d.Ide.NFref.Add().refCTe = chaveCTe();
         },
         {.vProd = 100, .vNF = 100},
         [](QByteArray x) { return x.replace("</detPag>", "</detPag><vTroco>5.00</vTroco>"); }, nullptr, false, -1, 0,
         {{"NFE_EXPORTA_UFEMBARQ", "SP"},
          {"NFE_EXPORTA_XLOCEMBARQ", "Porto de Santos"},
          {"NFE_TROCO", "5"},
          {"NFR_TIPO", "E"},
          {"NFR_REFNFE", "35240344555666000181570010000000071000000075"}}},
        // An import declaration of goods brought by courier (tpViaTransp 11) or by hand (12).
        {"declaração de importação por courier", [](TNFe& d) { declaracao(d, tvCourier); },
         {.vProd = 100, .vNF = 100}, {}, nullptr, false, -1, 0,
         {{"NFD_NDI", "2412345678"}, {"NFD_TPVIATRANSP", "11"}, {"NFD_TPINTERMEDIO", "1"}}},
        {"declaração de importação em mãos", [](TNFe& d) { declaracao(d, tvHandcarry); },
         {.vProd = 100, .vNF = 100}, {}, nullptr, false, -1, 0, {{"NFD_TPVIATRANSP", "12"}}},
        // Tampered: a vProd two cents above its item's, beyond what the authority tolerates.
        {"total dos produtos dois centavos acima do item",
         [](TNFe& d) {
             TProd& p = d.Det[0].Prod;
             p.vProd = 99.99;
             p.qCom = p.qTrib = 1;
             p.vUnCom = p.vUnTrib = 99.99;
         },
         {.vProd = 100.01, .vNF = 100.01}, {},
         "o total vProd escrito na nota (100,01) difere do somatório dos seus itens pela regra do leiaute da NF-e "
         "(99,99)"},
        // Signed as written: a vNF that leaves the FCP withheld by substitution out (the old rule).
        {"vNF que não segue a regra do leiaute",
         [](TNFe& d) {
             TICMS& m = d.Det[0].Imposto.ICMS;
             m.CST = cst10;
             m.modBCST = dbisMargemValorAgregado;
             m.vBCST = 110;
             m.pICMSST = 18;
             m.vICMSST = 1.80;
             m.vBCFCPST = 110;
             m.pFCPST = 2;
             m.vFCPST = 2.20;
         },
         {.vProd = 100, .vST = 1.80, .vFCPST = 2.20, .vNF = 101.80}, {},
         "o total vNF escrito na nota (101,80) difere do somatório dos seus itens pela regra do leiaute da NF-e "
         "(104,00)"},
    };
}

double Cents(double v) { return std::round(v * 100) / 100; }

TEST_F(ImportacaoTotaisTest, NotaDoFornecedorLancadaComOsTotaisEscritos)
{
    exec("INSERT IGNORE INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (3102, 'Compra para comercialização (exterior)')");
    int numero = 900;
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.nome);
        ++numero;
        const zeltest::NotaAutorizada a = zeltest::AutorizadaPeloFornecedor(nota(numero, c));
        arquivoEscolhido = dir->file(a.chave + "-nfe.xml");
        gravar(arquivoEscolhido, a.xml);
        dialogs.clear();
        dialogs.answer(zel::ui::BtnYes);
        const int notasAntes = scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt();
        const int itensAntes = scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM").toInt();
        form->btnImportacao->click();
        if (c.recusa) {
            EXPECT_TRUE(dialogs.lastText().contains(QString::fromUtf8(c.recusa))) << dialogs.lastText().toStdString();
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), notasAntes);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM").toInt(), itensAntes);
            continue;
        }
        ASSERT_EQ(dialogs.lastText().toStdString(), QStringLiteral("Nota(s) Fiscal(is) importada(s) com sucesso: \r%1")
                                                        .arg(numero, 9, 10, QLatin1Char('0'))
                                                        .toStdString());
        const int id = scalar("SELECT NFE_ID FROM NOTA_FISCAL WHERE NFE_NNF = :N",
                              {{"N", QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0'))}})
                           .toInt();
        const Escritos& e = c.t;

        // The stored totals.
        auto icms = DMManutencaoFiscal().GetTotalICMS(id);
        const std::pair<const char*, double> totais[] = {
            {"NFI_TOTAL_ICMS", e.vNF},      {"NFI_VPROD", e.vProd},           {"NFI_VDESC", e.vDesc},
            {"NFI_ICMS_VICMSDESON", e.vICMSDeson}, {"NFI_ICMS_VICMSST", e.vST}, {"NFI_ICMS_VFCP", e.vFCP},
            {"NFI_ICMS_VFCPST", e.vFCPST},  {"NFI_VFRETE", e.vFrete},         {"NFI_VSEG", e.vSeg},
            {"NFI_VOUTRO", e.vOutro},       {"NFI_II_VII", e.vII},            {"NFI_IPI_VIPI", e.vIPI},
            {"NFI_IPI_VIPIDEVOL", e.vIPIDevol}, {"NFI_ICMS_QBCMONO", e.qBCMono}, {"NFI_ICMS_VICMSMONO", e.vICMSMono},
            {"NFI_ICMS_QBCMONORETEN", e.qBCMonoReten}, {"NFI_ICMS_VICMSMONORETEN", e.vICMSMonoReten}};
        for (const auto& [coluna, valor] : totais)
            EXPECT_DOUBLE_EQ(Cents(icms->value(coluna).toDouble()), valor) << coluna;
        for (const auto& [coluna, valor] : c.colunas)
            EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(CAST(%1 AS CHAR), '-') FROM NOTA_FISCAL_ITEM I "
                                            "JOIN NOTA_FISCAL N ON N.NFE_ID = I.NFI_NFE_ID "
                                            "LEFT JOIN NOTA_FISCAL_DI D ON D.NFD_NFI_ID = I.NFI_ID "
                                            "LEFT JOIN NOTA_FISCAL_REFERENCIADA R ON R.NFR_NFE_ID = N.NFE_ID "
                                            "WHERE I.NFI_NFE_ID = :I AND I.NFI_NITEM = 1 "
                                            "ORDER BY D.NFD_ID, R.NFR_ID LIMIT 1")
                                 .arg(QLatin1String(coluna)),
                             {{"I", id}})
                          .toString()
                          .toStdString(),
                      valor)
                << coluna;
        EXPECT_DOUBLE_EQ(Cents(DMManutencaoFiscal().GetTotalISSQN(id)->value("NFI_VPROD").toDouble()), e.vServ);

        // The list's "Valor Total" and the editor's "Valor Total da NF-e", which the titles take.
        EXPECT_DOUBLE_EQ(scalar("SELECT NFE_VALOR_TOTAL FROM VIEW_NOTA_FISCAL WHERE NFE_ID = :I", {{"I", id}}).toDouble(),
                         e.vNF);
        zel::db::DataSet& n = *DMManutencaoFiscal().cdsNotaFiscal;
        n.setParam("NFE_ID", id);
        n.close();
        n.open();
        EXPECT_DOUBLE_EQ(n.value("cNFE_vNF").toDouble(), e.vNF);
        EXPECT_DOUBLE_EQ(n.value("cNFE_vProd").toDouble(), e.vProd);
        EXPECT_DOUBLE_EQ(n.value("cNFE_ISS_vServ").toDouble(), e.vServ);
        EXPECT_DOUBLE_EQ(n.value("cNFE_ISS_vISS").toDouble(), e.vISS);
        EXPECT_DOUBLE_EQ(DMManutencaoFiscal().GetTotalNFE(id)->value("VALOR_TOTAL").toDouble(), e.vNF);

        // The month's EFD, once the note is booked ("Faturada"): C100's document, goods, discount,
        // freight, insurance and other expenses; C170's item values as written; C190's operation
        // values (goods, expenses, ICMS ST, FCP ST and IPI less discounts: the note's total less
        // the import tax and the services) adding up to the note.
        exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'F' WHERE NFE_ID = :I", {{"I", id}});
        auto c100 = DMPesquisaFiscal().GetSpedNFeC100(QDate(2024, 3, 1), QDate(2024, 3, 31));
        ASSERT_TRUE(c100->locate("NFE_ID", id));
        EXPECT_DOUBLE_EQ(Cents(c100->value("NFI_TOTAL_ICMS").toDouble()), e.vNF);
        EXPECT_DOUBLE_EQ(Cents(c100->value("VL_MERC").toDouble()), e.vProd + e.vServ);
        EXPECT_DOUBLE_EQ(Cents(c100->value("NFI_VDESC").toDouble()), e.vDesc);
        EXPECT_DOUBLE_EQ(Cents(c100->value("NFI_VFRETE").toDouble()), e.vFrete);
        EXPECT_DOUBLE_EQ(Cents(c100->value("NFI_VSEG").toDouble()), e.vSeg);
        EXPECT_DOUBLE_EQ(Cents(c100->value("NFI_VOUTRO").toDouble()), e.vOutro);
        EXPECT_DOUBLE_EQ(Cents(c100->value("NFI_ICMS_VICMSST").toDouble()), e.vST);
        auto c170 = DMPesquisaFiscal().GetSpedNFeC170(id);
        const QList<QByteArray> vProds = [&] {
            QList<QByteArray> r;
            static const QRegularExpression re("<vProd>([^<]+)</vProd>");
            const QString t = QString::fromUtf8(a.xml.left(a.xml.indexOf("<total>")));
            for (auto m = re.globalMatch(t); m.hasNext();)
                r << m.next().captured(1).toLatin1();
            return r;
        }();
        ASSERT_EQ(c170->recordCount(), vProds.size());
        int k = 0;
        for (c170->first(); !c170->eof(); c170->next(), ++k)
            EXPECT_DOUBLE_EQ(c170->value("NFI_VPROD").toDouble(), vProds[k].toDouble()) << "item " << k + 1;
        auto c190 = DMPesquisaFiscal().GetSpedNFeC190(id);
        double operacao = 0, naoTributada = 0;
        for (c190->first(); !c190->eof(); c190->next()) {
            operacao += c190->value("VL_OPR").toDouble();
            naoTributada += c190->value("REDUCAO").toDouble();
        }
        EXPECT_DOUBLE_EQ(Cents(operacao), Cents(c.operacao >= 0 ? c.operacao : e.vNF - e.vII - e.vServ));
        EXPECT_DOUBLE_EQ(Cents(naoTributada), c.naoTributada);

        // The records the month's file writes: the note's total, and the ICMS fields carrying the
        // poverty fund's addition (FCP with the ICMS, FCP ST with the ICMS ST) in C100, in its
        // items' C170 and in its C190.
        static const QRegularExpression icmsTot("<ICMSTot><vBC>[^<]*</vBC><vICMS>([^<]+)</vICMS>");
        const double vICMS = icmsTot.match(QString::fromUtf8(a.xml)).captured(1).toDouble();
        TVorqSPEDFiscal sped;
        TParametrosGeracao mes;
        mes.DataInicial = QDate(2024, 3, 1);
        mes.DataFinal = QDate(2024, 3, 31);
        GerarBlocoC(sped, mes);
        const auto& docs = sped.Bloco_C().RegistroC001().RegistroC100;
        const TRegistroC100* doc = nullptr;
        for (int i = 0; i < docs.Count(); ++i)
            if (docs.GetItem(i)->NUM_DOC.toInt() == numero)
                doc = docs.GetItem(i);
        ASSERT_NE(doc, nullptr);
        const auto m = [](zel::texto::Moeda v) { return Cents(v.ParaDouble()); };
        EXPECT_DOUBLE_EQ(m(doc->VL_DOC), e.vNF);
        EXPECT_DOUBLE_EQ(m(doc->VL_ICMS), Cents(vICMS + e.vFCP));
        EXPECT_DOUBLE_EQ(m(doc->VL_ICMS_ST), Cents(e.vST + e.vFCPST));
        zel::texto::Moeda icmsItens, stItens, icmsC190, stC190, naoTributadaC190;
        for (int i = 0; i < doc->RegistroC170.Count(); ++i) {
            icmsItens += doc->RegistroC170.GetItem(i)->VL_ICMS;
            stItens += doc->RegistroC170.GetItem(i)->VL_ICMS_ST;
        }
        for (int i = 0; i < doc->RegistroC190.Count(); ++i) {
            icmsC190 += doc->RegistroC190.GetItem(i)->VL_ICMS;
            stC190 += doc->RegistroC190.GetItem(i)->VL_ICMS_ST;
            naoTributadaC190 += doc->RegistroC190.GetItem(i)->VL_RED_BC;
        }
        EXPECT_DOUBLE_EQ(m(icmsItens), Cents(vICMS + e.vFCP));
        EXPECT_DOUBLE_EQ(m(stItens), Cents(e.vST + e.vFCPST));
        EXPECT_DOUBLE_EQ(m(icmsC190), Cents(vICMS + e.vFCP));
        EXPECT_DOUBLE_EQ(m(stC190), Cents(e.vST + e.vFCPST));
        EXPECT_DOUBLE_EQ(m(naoTributadaC190), c.naoTributada);
    }
}

// A note kept at its written totals whose amounts the clerk then changes in the editor (an item's
// value, an item removed) is booked by its items from then on; a change of anything else (the
// item's CFOP) keeps the written totals.
TEST_F(ImportacaoTotaisTest, NotaAlteradaDepoisDaImportacaoPassaAosItens)
{
    Caso c = Casos()[0];
    for (const Caso& k : Casos())
        if (QByteArrayView(k.nome) == "total dos produtos um centavo acima do item")
            c = k;
    c.doisItens = true;
    c.t.vProd = 200;   // items of 99.99 and 100.00
    c.t.vNF = 200;
    const zeltest::NotaAutorizada a = zeltest::AutorizadaPeloFornecedor(nota(951, c));
    arquivoEscolhido = dir->file(a.chave + "-nfe.xml");
    gravar(arquivoEscolhido, a.xml);
    dialogs.answer(zel::ui::BtnYes);
    form->btnImportacao->click();
    const int id = scalar("SELECT NFE_ID FROM NOTA_FISCAL WHERE NFE_NNF = '000000951'").toInt();
    ASSERT_GT(id, 0) << dialogs.lastText().toStdString();
    const auto total = [&] {
        return scalar("SELECT NFE_VALOR_TOTAL FROM VIEW_NOTA_FISCAL WHERE NFE_ID = :I", {{"I", id}}).toDouble();
    };
    EXPECT_DOUBLE_EQ(total(), 200);

    auto& dm = DMManutencaoFiscal();
    dm.cdsNotaFiscal->setParam("NFE_ID", id);
    dm.cdsNotaFiscal->close();
    dm.cdsNotaFiscal->open();
    const auto item = [&](int nItem) {
        dm.cdsNotaFiscalItem->setParam(
            "NFI_ID", scalar("SELECT NFI_ID FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :I AND NFI_NITEM = :N",
                             {{"I", id}, {"N", nItem}}));
        dm.cdsNotaFiscalItem->close();
        dm.cdsNotaFiscalItem->open();
        dm.cdsNotaFiscalItem->edit();
    };
    item(1);
    dm.cdsNotaFiscalItem->setValue("NFI_CFOP", 1102);
    dm.cdsNotaFiscalItem->post();
    EXPECT_DOUBLE_EQ(total(), 200);
    EXPECT_DOUBLE_EQ(dm.GetTotalICMS(id)->value("NFI_VPROD").toDouble(), 200);

    item(1);
    dm.cdsNotaFiscalItem->setValue("NFI_VPROD", 80.0);
    dm.cdsNotaFiscalItem->post();
    EXPECT_DOUBLE_EQ(total(), 180);
    EXPECT_DOUBLE_EQ(dm.GetTotalICMS(id)->value("NFI_VPROD").toDouble(), 180);

    // Imported again as written, then an item removed.
    exec("UPDATE NOTA_FISCAL SET NFE_TOT_VPROD = 200, NFE_TOT_VNF = 200 WHERE NFE_ID = :I", {{"I", id}});
    zel::fiscal::ExcluirNotaFiscalItem(
        scalar("SELECT NFI_ID FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :I AND NFI_NITEM = 2", {{"I", id}}).toInt());
    EXPECT_DOUBLE_EQ(total(), 80);
}

// A micro-entrepreneur's note (CRT 4, in the layout since 2025) carries the Simples Nacional's
// situation codes: its items are stored under the Simples Nacional with the CSOSN written, and the
// EFD's C190 books it as any Simples Nacional supplier's purchase, from the buyer's view: CSOSN
// 102 is a taxed entry without credit, 90 (not the origin of an empty CST, nor a CSOSN).
TEST_F(ImportacaoTotaisTest, NotaDeMicroempreendedorLancadaNoSimplesNacional)
{
    Caso c{"MEI",
           [](TNFe& d) {
               d.Emit.CRT = crtSimplesNacional;
               TICMS& m = d.Det[0].Imposto.ICMS;
               m = TICMS();
               m.orig = oeNacional;
               m.CSOSN = csosn102;
           },
           {.vProd = 100, .vNF = 100},
           [](QByteArray xml) { return xml.replace("<CRT>1</CRT>", "<CRT>4</CRT>"); }};
    const QByteArray escrita = nota(961, c);
    ASSERT_TRUE(escrita.contains("<CRT>4</CRT>") && escrita.contains("<CSOSN>102</CSOSN>"));
    const zeltest::NotaAutorizada a = zeltest::AutorizadaPeloFornecedor(escrita);
    arquivoEscolhido = dir->file(a.chave + "-nfe.xml");
    gravar(arquivoEscolhido, a.xml);
    dialogs.answer(zel::ui::BtnYes);
    form->btnImportacao->click();
    const int id = scalar("SELECT NFE_ID FROM NOTA_FISCAL WHERE NFE_NNF = '000000961'").toInt();
    ASSERT_GT(id, 0) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', NFI_CRT, NFI_ICMS_CSOSN, COALESCE(NFI_ICMS_CST, '-')) FROM NOTA_FISCAL_ITEM "
                     "WHERE NFI_NFE_ID = :I",
                     {{"I", id}})
                  .toString(),
              "1|102|-");
    exec("UPDATE NOTA_FISCAL SET NFE_STATUS = 'F' WHERE NFE_ID = :I", {{"I", id}});
    auto c190 = DMPesquisaFiscal().GetSpedNFeC190(id);
    ASSERT_EQ(c190->recordCount(), 1);
    EXPECT_EQ(c190->value("CST").toString(), "090");
}

} // namespace importacao_totais
