#include <gtest/gtest.h>

#include <QRegularExpression>
#include <functional>

#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/security/dfe_xmlsec.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_reader.h"
#include "nfe_model/nfe_writer.h"
#include "support/test_certs.h"
#include "tests/nfe_model/fixtures/nota_fixture.h"

namespace leitor_test {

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
    EXPECT_EQ(b.procNFe.dhRecbto, QDateTime(QDate(2023, 5, 10), QTime(14, 31, 5), Qt::OffsetFromUTC, -3 * 3600));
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
        "<total><ICMSTot><vNF>1.50</vNF></ICMSTot></total>"
        "<pag><tPag>01</tPag><vPag>1.00</vPag></pag><pag><tPag>03</tPag><vPag>0.50</vPag><card><tpIntegra>2</tpIntegra></card></pag>"
        "<infAdic><obsCont xCampo='Campo'><xTexto>T</xTexto></obsCont></infAdic>"
        "<infNFeSupl><qrCode><![CDATA[https://qr?p=1&amp;x]]></qrCode></infNFeSupl>"
        "</infNFe></NFe>");
    TNFe n;
    n.Dest.xNome = QStringLiteral("MANTIDO");
    Ler(n, xml);
    EXPECT_EQ(n.Ide.cNF, -2);
    EXPECT_EQ(n.Ide.dEmi, QDateTime(QDate(2015, 3, 5), QTime(14, 7, 9), Qt::OffsetFromUTC, -3 * 3600));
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

// From 4.00 the payment indicator is each detPag's (optional there), no longer ide's.
TEST(NFeLeitor, IndicadorDePagamentoDeCadaDetPag)
{
    const QString xml = QStringLiteral(
        "<NFe><infNFe versao='4.00' Id='NFe35260411222333000181550010000000011000000015'>"
        "<ide><cUF>35</cUF><cNF>00000001</cNF><mod>55</mod><tpNF>1</tpNF><dhEmi>2026-04-02T09:15:00-03:00</dhEmi></ide>"
        "<emit><CNPJ>11222333000181</CNPJ></emit>"
        "<total><ICMSTot><vNF>275.00</vNF></ICMSTot></total>"
        "<cobr><dup><nDup>001</nDup><dVenc>2026-05-02</dVenc><vDup>175.00</vDup></dup></cobr>"
        "<pag><detPag><indPag>0</indPag><tPag>01</tPag><vPag>100.00</vPag></detPag>"
        "<detPag><indPag>1</indPag><tPag>14</tPag><vPag>175.00</vPag></detPag>"
        "<detPag><tPag>90</tPag><vPag>0.00</vPag></detPag></pag>"
        "</infNFe></NFe>");
    TNFe n;
    n.Ide.indPag = ipOutras;
    Ler(n, xml);
    ASSERT_EQ(n.pag.Count(), 3);
    EXPECT_EQ(n.pag[0].indPag, ipVista);
    EXPECT_EQ(n.pag[1].indPag, ipPrazo);
    EXPECT_EQ(n.pag[1].tPag, fpDuplicataMercantil);
    EXPECT_EQ(n.pag[2].indPag, ipVista);   // absent
    EXPECT_EQ(n.pag[2].tPag, fpSemPagamento);
    EXPECT_EQ(n.Ide.indPag, ipVista);      // not in ide: read as absent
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

// A signed note changed where its signature does not look: a comment or processing instruction
// inside the note with other values, CDATA hiding a tag, a protocol in a comment after the note.
// The three ways of checking (from the bytes, on libxml2's tree, through xmlsec) refuse every
// change inside the signed element, and the reader reads only what the note itself says.
TEST(NFeLeitor, NotaAssinadaAlteradaForaDaAssinatura)
{
    TNFe original;
    PreencherNotaFixture(original, crtRegimeNormal);
    original.Ide.cNF = 87654321;
    original.Emit.xNome = QStringLiteral("EMPRESA <IE>999</IE>"); // written escaped
    const zeltest::CertificadosTeste& certs = zeltest::certificadosTeste();
    vorq::TDFeSSL assinante;
    assinante.SetSSLCryptLib(vorq::cryOpenSSL);
    assinante.SetSSLXmlSignLib(vorq::xsXmlSec);
    assinante.SetDadosPFX(certs.empresa.pfx);
    assinante.SetSenha(certs.senha);
    const QString assinada = QString::fromUtf8(assinante.Assinar(Escrever(original).toUtf8(), "NFe", "infNFe"));
    ASSERT_TRUE(assinada.contains(QLatin1String("<nNF>1234</nNF>")));
    ASSERT_TRUE(assinada.contains(QLatin1String("EMPRESA &lt;IE&gt;999&lt;/IE&gt;")));

    vorq::TDFeSSL fluxo, direta, soXmlSec;
    for (vorq::TDFeSSL* s : {&fluxo, &direta, &soXmlSec})
        s->SetSSLXmlSignLib(vorq::xsXmlSec);
    dynamic_cast<vorq::TDFeSSLXmlSignXmlSec&>(direta.SSLXmlSignClass()).SetViaFluxo(false);
    dynamic_cast<vorq::TDFeSSLXmlSignXmlSec&>(soXmlSec.SSLXmlSignClass()).SetViaDireta(false);
    // The verdicts of the three ways, with their message when they refuse.
    auto verificar = [&](const QString& xml) {
        QStringList r;
        for (vorq::TDFeSSL* s : {&fluxo, &direta, &soXmlSec}) {
            QString msg;
            r << (s->VerificarAssinatura(xml.toUtf8(), msg, "infNFe") ? QStringLiteral("valida") : msg);
        }
        return r;
    };
    ASSERT_EQ(verificar(assinada), QStringList(3, QStringLiteral("valida")));

    const QString oculta =
        QString::fromUtf8("Erro: O elemento <infNFe> assinado contém comentário, instrução de processamento ou seção CDATA");
    struct Caso {
        const char* nome;
        QList<QPair<QString, QString>> trocas;
        bool valida; // what the three ways say (an intact note in a document that adds a comment)
    };
    const QString protocolo = QStringLiteral(
        "<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><chNFe>35230511222333000181550010000012341876543210</chNFe>"
        "<nProt>135230000000001</nProt><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>");
    const Caso casos[] = {
        {"numero, total e destinatario em comentarios",
         {{"<nNF>", "<!--<nNF>999999</nNF>--><nNF>"},
          {"<vNF>", "<!--<vNF>1.00</vNF>--><vNF>"},
          {"<dest>", "<dest><!--<CNPJ>99888777000100</CNPJ><xNome>OUTRO</xNome>-->"}},
         false},
        {"instrucao com numero", {{"<nNF>", "<?x <nNF>5</nNF>?><nNF>"}}, false},
        {"CDATA com marca", {{"EMPRESA &lt;IE&gt;999&lt;/IE&gt;", "<![CDATA[EMPRESA <IE>999</IE>]]>"}}, false},
        {"protocolo em comentario depois da nota",
         {{"<NFe ", "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe "},
          {"</NFe>", "</NFe><!--" + protocolo + "--></nfeProc>"}},
         true},
    };
    TNFe lidoOriginal;
    Ler(lidoOriginal, assinada);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString x = assinada;
        for (const auto& [de, para] : c.trocas) {
            ASSERT_TRUE(x.contains(de)) << de.toStdString();
            x.replace(x.indexOf(de), de.size(), para);
        }
        EXPECT_EQ(verificar(x), QStringList(3, c.valida ? QStringLiteral("valida") : oculta));
        TNFe lido;
        Ler(lido, x);
        EXPECT_EQ(lido.Ide.nNF, 1234);
        EXPECT_DOUBLE_EQ(lido.Total.ICMSTot.vNF, lidoOriginal.Total.ICMSTot.vNF);
        EXPECT_EQ(lido.Dest.CNPJCPF, QStringLiteral("11444777000161"));
        EXPECT_EQ(lido.Dest.xNome, lidoOriginal.Dest.xNome);
        EXPECT_EQ(lido.Emit.IE, lidoOriginal.Emit.IE);
        EXPECT_EQ(lido.procNFe.cStat, 0); // never authorised
        EXPECT_TRUE(lido.procNFe.nProt.isEmpty());
    }
}

// Money of the model is four-place fixed point: half cents are written rounded half away from
// zero (not by their binary form), amounts read back exactly, the Double fields stay Double.
TEST(NFeMoeda, MeiosCentavosArredondadosComoNoPontoFixo)
{
    struct Caso {
        double valor;
        const char* escrito;
    };
    const Caso casos[] = {
        {2.675, "2.68"}, {1.005, "1.01"}, {10.045, "10.05"}, {0.125, "0.13"}, {-2.675, "-2.68"},
        {0.005, "0.01"}, {99.995, "100.00"}, {1.0049, "1.00"}, {123456789.12345, "123456789.12"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escrito);
        TNFe n;
        PreencherNotaFixture(n, crtRegimeNormal);
        n.Ide.cNF = 87654321;
        n.Det[0].Prod.vFrete = c.valor;
        const QString xml = Escrever(n);
        EXPECT_TRUE(xml.contains(QStringLiteral("<vFrete>%1</vFrete>").arg(QLatin1String(c.escrito)))) << xml.toStdString();
    }

    // Read from the digits: 4 places exactly, the fifth and later rounded half to even; the
    // quantities (4 places) the same; vUnCom keeps its ten places as a Double.
    const QString base = [] {
        TNFe n;
        PreencherNotaFixture(n, crtRegimeNormal);
        n.Ide.cNF = 87654321;
        return Escrever(n);
    }();
    struct Lido {
        const char* texto;
        qint64 unidades;
    };
    const Lido lidos[] = {
        {"2.675", 26750}, {"0.00005", 0}, {"0.00015", 2}, {"0.000051", 1},
        {"12345678901234.5678", 123456789012345678}, {"", 0},
    };
    for (const Lido& l : lidos) {
        SCOPED_TRACE(l.texto);
        QString x = base;
        const qsizetype p = x.indexOf(QLatin1String("<vProd>"));
        x.replace(p, x.indexOf(QLatin1String("</vProd>"), p) - p, QStringLiteral("<vProd>") + QLatin1String(l.texto));
        TNFe lido;
        Ler(lido, x);
        EXPECT_EQ(lido.Det[0].Prod.vProd.Valor().Unidades(), l.unidades);
        TNFe porTexto;
        TNFeR r(porTexto);
        r.SomentePorTexto = true;
        r.Leitor().Arquivo = x;
        r.LerXml();
        EXPECT_EQ(porTexto.Det[0].Prod.vProd.Valor().Unidades(), l.unidades);
    }
    QString x = base;
    x.replace(QRegularExpression(QStringLiteral("<vUnCom>[^<]*</vUnCom>")), QStringLiteral("<vUnCom>0.1234567891</vUnCom>"));
    TNFe lido;
    Ler(lido, x);
    EXPECT_DOUBLE_EQ(lido.Det[0].Prod.vUnCom, 0.1234567891);
}

// A number the layouts write is digits and, for a decimal, a '.' before its places: any other
// spelling (a blank, a thousands mark, digits of another system, nan, inf, an exponent, a sign, a
// comma) is refused naming the element and the text, by the text's way and the index's alike,
// where it used to be read as 0, 10, 10.5 or -10. Money, a plain decimal, an integer and a code
// read through a number.
TEST(NFeLeitor, NumerosForaDaFormaDoLeiauteRecusados)
{
    const QString base = [] {
        TNFe n;
        PreencherNotaFixture(n, crtRegimeNormal);
        n.Ide.cNF = 87654321;
        return Escrever(n);
    }();
    const QString decimal = QStringLiteral("algarismos, com um ponto antes das casas decimais");
    const QString inteiro = QStringLiteral("só algarismos");
    struct Campo {
        const char* elemento;
        QString forma;
    };
    const Campo campos[] = {{"vProd", decimal}, {"vUnCom", decimal}, {"vNF", decimal}, {"indTot", decimal},
                            {"nNF", inteiro}, {"cMunFG", inteiro}};
    const QStringList grafias = {QStringLiteral("1 0.00"), QStringLiteral("1.000.00"),
                                 QString::fromUtf8("\xEF\xBC\x91\xEF\xBC\x90.00"), QStringLiteral("nan"),
                                 QStringLiteral("inf"), QStringLiteral("1e308"), QStringLiteral("1e1"),
                                 QStringLiteral("+10.00"), QStringLiteral("10,50"), QStringLiteral("-10.00"),
                                 QStringLiteral("0x10"), QStringLiteral("10.")};
    for (const Campo& c : campos) {
        for (const QString& g : grafias) {
            SCOPED_TRACE(std::string(c.elemento) + " = " + g.toStdString());
            QString x = base;
            const QString abre = QStringLiteral("<%1>").arg(QLatin1String(c.elemento));
            const qsizetype p = x.indexOf(abre) + abre.size();
            x.replace(p, x.indexOf(QLatin1Char('<'), p) - p, g);
            const QString esperada = QStringLiteral("O campo <%1> tem o valor \"%2\", que não é um número na forma do "
                                                    "leiaute (%3)")
                                         .arg(QLatin1String(c.elemento), g, c.forma);
            for (const bool porTexto : {false, true}) {
                TNFe lido;
                TNFeR r(lido);
                r.SomentePorTexto = porTexto;
                r.Leitor().Arquivo = x;
                try {
                    r.LerXml();
                    ADD_FAILURE() << "lido sem erro" << (porTexto ? " (texto)" : " (índice)");
                } catch (const EVorqDFeException& e) {
                    EXPECT_EQ(e.Message().toStdString(), esperada.toStdString());
                }
            }
        }
    }
}

// Every money element goes through the four-place type: half cents of the PIS and COFINS groups
// (and their substitution groups) and of the totals are written as the item's vProd is.
TEST(NFeMoeda, MeiosCentavosNosTributosENosTotais)
{
    struct Caso {
        const char* grupo;
        const char* elemento;
        const char* escrito;
        std::function<void(TNFe&)> preencher;
    };
    const Caso casos[] = {
        {"PIS", "vBC", "2.68", [](TNFe& n) { n.Det[0].Imposto.PIS.vBC = 2.675; }},
        {"PIS", "vPIS", "1.01", [](TNFe& n) { n.Det[0].Imposto.PIS.vPIS = 1.005; }},
        {"COFINS", "vBC", "10.05", [](TNFe& n) { n.Det[0].Imposto.COFINS.vBC = 10.045; }},
        {"COFINS", "vCOFINS", "2.68", [](TNFe& n) { n.Det[0].Imposto.COFINS.vCOFINS = 2.675; }},
        {"PISST", "vBC", "2.68", [](TNFe& n) { n.Det[0].Imposto.PISST.vBc = 2.675; }},
        {"PISST", "vPIS", "1.01", [](TNFe& n) { n.Det[0].Imposto.PISST.pPis = 1; n.Det[0].Imposto.PISST.vPIS = 1.005; }},
        {"COFINSST", "vBC", "10.05", [](TNFe& n) { n.Det[0].Imposto.COFINSST.vBC = 10.045; }},
        {"COFINSST", "vCOFINS", "2.68",
         [](TNFe& n) { n.Det[0].Imposto.COFINSST.pCOFINS = 1; n.Det[0].Imposto.COFINSST.vCOFINS = 2.675; }},
        {"ICMSTot", "vBC", "2.68", [](TNFe& n) { n.Total.ICMSTot.vBC = 2.675; }},
        {"ICMSTot", "vProd", "13.73", [](TNFe& n) { n.Total.ICMSTot.vProd = 13.725; }},
        {"ICMSTot", "vPIS", "1.01", [](TNFe& n) { n.Total.ICMSTot.vPIS = 1.005; }},
        {"ICMSTot", "vCOFINS", "10.05", [](TNFe& n) { n.Total.ICMSTot.vCOFINS = 10.045; }},
        {"ICMSTot", "vNF", "-2.68", [](TNFe& n) { n.Total.ICMSTot.vNF = -2.675; }},
        {"ISSQNtot", "vServ", "2.68", [](TNFe& n) { n.Total.ISSQNtot.vServ = 2.675; }},
        {"retTrib", "vRetPIS", "2.68", [](TNFe& n) { n.Total.retTrib.vRetPIS = 2.675; }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.grupo) + "/" + c.elemento);
        TNFe n;
        PreencherNotaFixture(n, crtRegimeNormal);
        c.preencher(n);
        const QString xml = Escrever(n);
        const qsizetype a = xml.indexOf(QStringLiteral("<%1>").arg(QLatin1String(c.grupo)));
        ASSERT_GE(a, 0) << xml.toStdString();
        const QString grupo = xml.mid(a, xml.indexOf(QStringLiteral("</%1>").arg(QLatin1String(c.grupo)), a) - a);
        EXPECT_TRUE(grupo.contains(QStringLiteral("<%1>%2</%1>").arg(QLatin1String(c.elemento), QLatin1String(c.escrito))))
            << grupo.toStdString();
    }
}

} // namespace leitor_test
