#include <gtest/gtest.h>

#include "fiscal_toolkit/xml/gerador.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_reader.h"
#include "nfe_model/nfe_writer.h"
#include "tests/nfe_model/fixtures/nota_fixture.h"

namespace {

QString Escrever(TNFe& nfe)
{
    TNFeW w(nfe);
    w.GerarXml();
    return w.Gerador().ArquivoFormatoXML;
}

void Ler(TNFe& nfe, const QString& xml)
{
    TNFeR r(nfe);
    r.Leitor().Arquivo = xml;
    r.LerXml();
}

} // namespace

TEST(NFeLeitor, EscreverLerEEscreverDeNovoDaOMesmoDocumento)
{
    for (TdcCRT crt : {crtRegimeNormal, crtSimplesNacional}) {
        TNFe original;
        PreencherNotaFixture(original, crt);
        AdicionarDIFixture(original.Det[0].Prod);
        original.Det[1].Prod.med.Add().cProdANVISA = QStringLiteral("1234567890123");
        original.Det[1].infAdProd = QStringLiteral("Observacao & <detalhe>");
        original.Ide.NFref.Add().refNFe = QStringLiteral("35230511222333000181550010000000011000000014");
        const QString xml1 = Escrever(original);

        TNFe lido;
        Ler(lido, xml1);
        EXPECT_EQ(lido.infNFe.ID, original.infNFe.ID);
        EXPECT_EQ(lido.Ide.cNF, original.Ide.cNF);
        EXPECT_EQ(lido.Ide.dEmi, original.Ide.dEmi);
        EXPECT_EQ(lido.Emit.CRT, crt);
        ASSERT_EQ(lido.Det.Count(), 2);
        EXPECT_EQ(lido.Det[1].infAdProd, original.Det[1].infAdProd);
        EXPECT_EQ(lido.Det[0].Prod.DI[0].adi[0].cFabricante, QStringLiteral("FAB"));
        EXPECT_EQ(lido.Cobr.Dup.Count(), 2);
        EXPECT_EQ(lido.Cobr.Dup[1].dVenc, original.Cobr.Dup[1].dVenc);
        EXPECT_EQ(lido.pag.Count(), 1);
        EXPECT_EQ(lido.InfAdic.obsCont[0].xCampo, QStringLiteral("Vendedor"));
        if (crt == crtSimplesNacional)
            EXPECT_EQ(lido.Det[1].Imposto.ICMS.CSOSN, csosn102);

        const QString xml2 = Escrever(lido);
        EXPECT_EQ(xml2, xml1);
    }
}

TEST(NFeLeitor, NfeProcEDocumentoSimplesDaoOMesmoModelo)
{
    TNFe original;
    PreencherNotaFixture(original);
    const QString nfe = Escrever(original);
    const QString chave = original.infNFe.ID.mid(3);
    const QString proc = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                                        "xmlns=\"http://www.portalfiscal.inf.br/nfe\">") +
                         nfe +
                         QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE</verAplic><chNFe>") +
                         chave +
                         QStringLiteral("</chNFe><dhRecbto>2023-05-10T14:31:05-03:00</dhRecbto><nProt>135230000000001</nProt>"
                                        "<digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
                                        "</infProt></protNFe></nfeProc>");
    TNFe a, b;
    Ler(a, nfe);
    Ler(b, proc);
    EXPECT_TRUE(a.procNFe.nProt.isEmpty());
    EXPECT_EQ(b.procNFe.nProt, QStringLiteral("135230000000001"));
    EXPECT_EQ(b.procNFe.cStat, 100);
    EXPECT_EQ(b.procNFe.tpAmb, taHomologacao);
    EXPECT_EQ(b.procNFe.chNFe, chave);
    EXPECT_EQ(b.procNFe.dhRecbto, QDateTime(QDate(2023, 5, 10), QTime(14, 31, 5)));
    b.procNFe = TProcNFe();
    EXPECT_EQ(Escrever(a), Escrever(b));
}

TEST(NFeLeitor, LerDuasVezesNaoDuplicaAsListas)
{
    TNFe original;
    PreencherNotaFixture(original);
    const QString xml = Escrever(original);
    TNFe lido;
    TNFeR r(lido);
    r.Leitor().Arquivo = xml;
    r.LerXml();
    r.Leitor().Arquivo = xml;
    r.LerXml();
    EXPECT_EQ(lido.Det.Count(), 2);
    EXPECT_EQ(lido.Cobr.Dup.Count(), 2);
    EXPECT_EQ(lido.autXML.Count(), 1);
    EXPECT_EQ(lido.pag.Count(), 1);
    EXPECT_EQ(lido.Transp.Vol.Count(), 1);
    EXPECT_EQ(lido.Transp.Vol[0].Lacres.Count(), 1);
    EXPECT_EQ(lido.InfAdic.obsCont.Count(), 1);
}

TEST(NFeLeitor, ErrosClarosParaDocumentosInvalidos)
{
    struct Caso {
        const char* nome;
        const char* xml;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"sem Id", "<NFe><infNFe versao=\"4.00\"><ide/></infNFe></NFe>", "Não encontrei o atributo: Id"},
        {"Id sem digitos", "<NFe><infNFe versao=\"4.00\" Id=\"NFe\"></infNFe></NFe>", "Não encontrei o atributo: Id"},
        {"sem versao", "<NFe><infNFe Id=\"NFe3523\"></infNFe></NFe>", "Não encontrei o atributo: versao"},
        {"versao invalida", "<NFe><infNFe versao=\"x\" Id=\"NFe3523\"></infNFe></NFe>", "Não encontrei o atributo: versao"},
        {"data invalida", "<NFe><infNFe versao=\"4.00\" Id=\"NFe3523\"><ide><dhEmi>2023-13-45T10:00:00</dhEmi></ide></infNFe></NFe>",
         "não é uma data válida"},
        {"item sem numero", "<NFe><infNFe versao=\"4.00\" Id=\"NFe3523\"><det nItem=\"x\"><prod/></det><total/></infNFe></NFe>",
         "det nItem"},
        {"dia invalido", "<NFe><infNFe versao=\"4.00\" Id=\"NFe3523\"><cana><forDia dia=\"a\"><qtde>1</qtde></forDia></cana></infNFe></NFe>",
         "forDia"},
    };
    for (const Caso& c : casos) {
        TNFe n;
        try {
            Ler(n, QString::fromUtf8(c.xml));
            ADD_FAILURE() << c.nome << ": nenhum erro";
        } catch (const EVorqDFeException& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.mensagem))) << c.nome << ": " << e.Message().toStdString();
        }
    }
}

TEST(NFeLeitor, RegrasDeLeitura)
{
    const QString xml = QStringLiteral(
        "<NFe><infNFe versao='3.10' Id='NFe35150511222333000181550010000000011000000015'>"
        "<ide><cUF>35</cUF><cNF>00000000</cNF><mod>65</mod><tpNF>1</tpNF><dhEmi>2015-03-05T14:07:09-03:00</dhEmi></ide>"
        "<emit><CNPJ>11222333000181</CNPJ><enderEmit><xLgr>R</xLgr></enderEmit></emit>"
        "<det nItem='3'><prod><cProd>A</cProd><indTot>1</indTot></prod><imposto><ICMS><ICMSPart><orig>0</orig><CST>10</CST>"
        "<UFST>SP</UFST></ICMSPart></ICMS><IPI><cEnq>999</cEnq></IPI><PIS><PISNT><CST>07</CST></PISNT></PIS></imposto></det>"
        "<det nItem='1'><prod><cProd>B</cProd></prod><imposto><ICMS><ICMSST><orig>0</orig><CST>41</CST>"
        "<vBCSTRet>100.00</vBCSTRet></ICMSST></ICMS></imposto></det>"
        "<total><ICMSTot><vNF>1,50</vNF></ICMSTot></total>"
        "<pag><tPag>01</tPag><vPag>1.00</vPag></pag><pag><tPag>03</tPag><vPag>0.50</vPag><card><tpIntegra>2</tpIntegra></card></pag>"
        "<infAdic><obsCont xCampo='Campo'><xTexto>T</xTexto></obsCont></infAdic>"
        "<infNFeSupl><qrCode><![CDATA[https://qr?p=1&amp;x]]></qrCode></infNFeSupl>"
        "</infNFe></NFe>");
    TNFe n;
    n.Dest.xNome = QStringLiteral("MANTIDO");
    Ler(n, xml);
    EXPECT_EQ(n.Ide.cNF, -2);
    EXPECT_EQ(n.Ide.dEmi, QDateTime(QDate(2015, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(n.Dest.indIEDest, inNaoContribuinte);
    EXPECT_EQ(n.Dest.xNome, QStringLiteral("MANTIDO"));
    EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(n.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
    ASSERT_EQ(n.Det.Count(), 2);
    EXPECT_EQ(n.Det[0].Prod.nItem, 1);
    EXPECT_EQ(n.Det[0].Prod.cProd, QStringLiteral("A"));
    EXPECT_EQ(n.Det[0].Prod.IndTot, itSomaTotalNFe);
    EXPECT_EQ(n.Det[1].Prod.IndTot, itNaoSomaTotalNFe);
    EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, cstPart10);
    EXPECT_EQ(n.Det[0].Imposto.IPI.CST, ipi03);
    EXPECT_EQ(n.Det[0].Imposto.PIS.CST, pis07);
    EXPECT_EQ(n.Det[1].Imposto.ICMS.CST, cstRep41);
    EXPECT_DOUBLE_EQ(n.Total.ICMSTot.vNF, 1.5);
    ASSERT_EQ(n.pag.Count(), 2);
    EXPECT_EQ(n.pag[1].tPag, fpCartaoCredito);
    EXPECT_EQ(n.pag[1].tpIntegra, tiPagNaoIntegrado);
    EXPECT_EQ(n.InfAdic.obsCont[0].xCampo, QStringLiteral("Campo"));
    EXPECT_EQ(n.infNFeSupl.qrCode, QStringLiteral("https://qr?p=1&x"));
}

TEST(NFeLeitor, TextoXmlDoModeloUsaOLeitor)
{
    TNFe original;
    PreencherNotaFixture(original);
    const QString xml = Escrever(original);
    TNFe n;
    n.SetXMLString(xml.toUtf8());
    EXPECT_EQ(n.infNFe.ID, original.infNFe.ID);
    EXPECT_EQ(n.Det.Count(), 2);
    EXPECT_THROW(n.SetXMLString(QByteArray("<NFe/>")), EVorqDFeException);
}

TEST(NFeLeitor, EntidadesExternasNaoSaoExpandidas)
{
    TNFe original;
    PreencherNotaFixture(original);
    QString xml = Escrever(original);
    xml.replace(QLatin1String("<xNome>CLIENTE DESTINATARIO SA</xNome>"), QLatin1String("<xNome>&xxe;</xNome>"));
    xml.prepend(QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE NFe [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"));
    TNFe n;
    Ler(n, xml);
    EXPECT_EQ(n.Dest.xNome, QStringLiteral("&xxe;"));
    EXPECT_EQ(n.Det.Count(), 2);
}
