// The reader's ways, compared: through the index of the note's elements (what LerXml uses for
// the texts the index accepts), through the text scans (the way for every other text) and, for
// a text the door takes, through the door's own reading of it. All must give the same model,
// shown by writing each back and comparing the bytes, or the same error.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "fiscal_toolkit/security/documento_fiscal.h"
#include "fiscal_toolkit/security/documento_plano.h"
#include "fiscal_toolkit/security/indice_leitura.h"
#include "fiscal_toolkit/security/leiaute_assinado.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_reader.h"
#include "nfe_model/nfe_reader_util.h"
#include "nfe_model/nfe_writer.h"
#include "tests/nfe_model/fixtures/nota_fixture.h"
#include "support/notas_genuinas.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

namespace leitor_indice_test {

const QString kPasta = QStringLiteral(ZEL_SOURCE_DIR "/tests/nfe_model/fixtures/notas/");

struct Leitura {
    bool indice = false;
    QString resultado; // the model written back, or the error
};

QString Descrever(TNFe& nfe);

// Reads xml one way and writes the model back (with the signature and protocol fields, which the
// writer leaves out, appended), or returns the error raised.
Leitura Ler(const QString& xml, bool somentePorTexto)
{
    Leitura r;
    TNFe nfe;
    TNFeR leitor(nfe);
    leitor.SomentePorTexto = somentePorTexto;
    leitor.Leitor().Arquivo = xml;
    try {
        leitor.LerXml();
    } catch (const EVorqDFeException& e) {
        r.resultado = QStringLiteral("erro: ") + e.Message();
        return r;
    } catch (const std::invalid_argument& e) {
        r.resultado = QStringLiteral("erro: ") + QString::fromUtf8(e.what());
        return r;
    }
    r.indice = leitor.LidoPeloIndice();
    r.resultado = Descrever(nfe);
    return r;
}

QString Descrever(TNFe& nfe)
{
    QString resultado;
    TNFeW w(nfe);
    try {
        w.GerarXml();
        resultado = w.Gerador().ArquivoFormatoXML;
    } catch (const std::exception& e) {
        resultado = QStringLiteral("erro ao escrever: ") + QString::fromUtf8(e.what());
    }
    const TNFeSignature& s = nfe.signature;
    resultado += QStringLiteral("|") + s.URI + QStringLiteral("|") + s.DigestValue + QStringLiteral("|")
                   + s.SignatureValue + QStringLiteral("|") + s.X509Certificate + QStringLiteral("|")
                   + nfe.infNFeSupl.qrCode + QStringLiteral("|") + nfe.infNFeSupl.urlChave + QStringLiteral("|")
                   + nfe.procNFe.chNFe + QStringLiteral("|") + nfe.procNFe.nProt + QStringLiteral("|")
                   + nfe.procNFe.dhRecbto.toString(Qt::ISODate) + QStringLiteral("|")
                   + QString::number(nfe.procNFe.cStat) + QStringLiteral("|") + nfe.procNFe.xMotivo;
    return resultado;
}

// The readers' index the door's walk wrote on its way is the one the reading's own pass makes of it
// (with the groups no search can land in passed over or not, as the door wrote it).
void IndiceDaPortaComoOFeitoAParte(const vorq::TDocumentoFiscal& doc)
{
    const vorq::TDocumentoPlano* plano = doc.Leitura();
    const vorq::TIndiceLeitura* porta = plano ? plano->Indice() : nullptr;
    if (doc.ElementoAssinado() != QLatin1String("infNFe") || !porta)
        return;
    const bool passar = vorq::GruposSemBuscaPassados();
    vorq::PassarGruposSemBusca(porta->ComGruposPassados());
    vorq::TIndiceLeitura aParte;
    const bool montado = aParte.Montar(*plano);
    vorq::PassarGruposSemBusca(passar);
    EXPECT_EQ(montado, !plano->IndiceRecusado());
    if (montado && !plano->IndiceRecusado())
        EXPECT_TRUE(porta->MesmoIndice(aParte)) << doc.Texto().left(300).toStdString();
}

// The door's way: xml through TDocumentoFiscal, the note read from the door's own reading
// (LerPlano). Where the door takes the text and LerPlano reads it, the model (or the error) must be
// what LerXml makes of the door's text; returns whether it did.
bool IgualPelaPorta(const QString& xml)
{
    std::unique_ptr<vorq::TDocumentoFiscal> doc;
    try {
        doc = std::make_unique<vorq::TDocumentoFiscal>(xml.toUtf8());
    } catch (const std::exception&) {
        return false; // refused by the door
    }
    if (!doc->Leitura())
        return false;
    IndiceDaPortaComoOFeitoAParte(*doc);
    TNFe nfe;
    TNFeR leitor(nfe);
    QString resultado;
    try {
        if (!leitor.LerPlano(*doc->Leitura(), doc->Texto()))
            return false;
        resultado = Descrever(nfe);
    } catch (const EVorqDFeException& e) {
        resultado = QStringLiteral("erro: ") + e.Message();
    } catch (const std::invalid_argument& e) {
        resultado = QStringLiteral("erro: ") + QString::fromUtf8(e.what());
    }
    EXPECT_EQ(resultado.toStdString(), Ler(QString::fromUtf8(doc->Texto()), false).resultado.toStdString());
    return true;
}

QString Escrever(TNFe& nfe)
{
    TNFeW w(nfe);
    w.GerarXml();
    return w.Gerador().ArquivoFormatoXML;
}

// A note with every group the reader knows of, several items, entities and empty fields.
TNFe NotaRica()
{
    TNFe n;
    PreencherNotaFixture(n, crtRegimeNormal);
    n.Ide.cNF = 87654321;
    n.Ide.NFref.Add().refNFe = QStringLiteral("35230511222333000181550010000000011000000010");
    TNFrefCollectionItem& rp = n.Ide.NFref.Add();
    rp.RefNFP.cUF = 35;
    rp.RefNFP.AAMM = QStringLiteral("2301");
    rp.RefNFP.CNPJCPF = QStringLiteral("11144477735");
    rp.RefNFP.IE = QStringLiteral("ISENTO");
    rp.RefNFP.modelo = QStringLiteral("04");
    rp.RefNFP.serie = 1;
    rp.RefNFP.nNF = 9;
    n.Retirada.CNPJCPF = QStringLiteral("11222333000181");
    n.Retirada.xLgr = QStringLiteral("RUA DA RETIRADA");
    n.Retirada.nro = QStringLiteral("1");
    n.Retirada.xBairro = QStringLiteral("CENTRO");
    n.Retirada.cMun = 3550308;
    n.Retirada.xMun = QStringLiteral("SAO PAULO");
    n.Retirada.UF = QStringLiteral("SP");
    n.autXML.Add().CNPJCPF = QStringLiteral("11444777000161");
    n.autXML.Add().CNPJCPF = QStringLiteral("11144477735");
    for (int i = 0; i < 3; ++i) {
        TDetCollectionItem& d = n.Det.Add();
        d = n.Det[0];
        d.Prod.nItem = n.Det.Count();
        d.Prod.xProd = QStringLiteral("ITEM %1 <A&B> \"AÇÃO\" 'é'").arg(i);
        d.infAdProd = i == 1 ? QStringLiteral("Observação & <detalhe>") : QString();
    }
    TProd& p = n.Det[1].Prod;
    p.NVE.Add().NVE = QStringLiteral("AA0001");
    p.NVE.Add().NVE = QStringLiteral("AB0002");
    TDICollectionItem& di = AdicionarDIFixture(p);
    di.vAFRMM = 12.5;
    TAdiCollectionItem& adi = di.adi[0];
    adi.nSeqAdi = 2;
    adi.vDescDI = 1.25;
    TrastroCollectionItem& ra = p.rastro.Add();
    ra.nLote = QStringLiteral("L1");
    ra.qLote = 3;
    ra.dFab = QDateTime(QDate(2023, 1, 1), QTime(0, 0));
    ra.dVal = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    n.Det[2].Prod.med.Add().cProdANVISA = QStringLiteral("1234567890123");
    n.Det[2].Imposto.ICMS.CST = cst10;
    n.Det[2].Imposto.ICMS.UFST = QStringLiteral("SP");
    n.Det[2].Imposto.ICMS.pMVAST = 40;
    n.Det[2].Imposto.ICMS.vBCST = 140;
    n.Det[2].pDevol = 10;
    n.Det[2].vIPIDevol = 1.5;
    n.Transp.Transporta.CNPJCPF = QStringLiteral("11222333000181");
    n.Transp.Transporta.xNome = QStringLiteral("TRANSPORTES & CIA");
    n.Transp.veicTransp.placa = QStringLiteral("ABC1234");
    n.Transp.veicTransp.UF = QStringLiteral("SP");
    n.Transp.Reboque.Add().placa = QStringLiteral("XYZ9876");
    TVolCollectionItem& v = n.Transp.Vol.Add();
    v.qVol = 2;
    v.esp = QStringLiteral("CAIXA");
    v.pesoL = 10.5;
    v.pesoB = 11.25;
    v.Lacres.Add().nLacre = QStringLiteral("L-1");
    v.Lacres.Add().nLacre = QStringLiteral("L-2");
    n.Cobr.Fat.nFat = QStringLiteral("F1");
    n.Cobr.Fat.vOrig = 100;
    n.Cobr.Fat.vLiq = 100;
    for (int i = 1; i <= 2; ++i) {
        TDupCollectionItem& du = n.Cobr.Dup.Add();
        du.nDup = QStringLiteral("00%1").arg(i);
        du.dVenc = QDateTime(QDate(2023, 6, i), QTime(0, 0));
        du.vDup = 50;
    }
    n.InfAdic.infCpl = QStringLiteral("Complemento com &amp; e < e >");
    TobsCollectionItem& o = n.InfAdic.obsCont.Add();
    o.xCampo = QStringLiteral("Campo \"1\"");
    o.xTexto = QStringLiteral("Texto & mais");
    n.InfAdic.procRef.Add().nProc = QStringLiteral("PROC1");
    n.exporta.UFembarq = QStringLiteral("SP");
    n.exporta.xLocEmbarq = QStringLiteral("SANTOS");
    n.compra.xPed = QStringLiteral("PED-1");
    n.cana.safra = QStringLiteral("2022/2023");
    n.cana.ref = QStringLiteral("05/2023");
    TForDiaCollectionItem& f = n.cana.fordia.Add();
    f.dia = 3;
    f.qtde = 1.5;
    TDeducCollectionItem& de = n.cana.deduc.Add();
    de.xDed = QStringLiteral("DED");
    de.vDed = 2;
    return n;
}

void EsperarIguais(const QString& xml, const char* caso)
{
    const Leitura porIndice = Ler(xml, false);
    const Leitura porTexto = Ler(xml, true);
    EXPECT_FALSE(porTexto.indice) << caso;
    EXPECT_EQ(porIndice.resultado.toStdString(), porTexto.resultado.toStdString()) << caso;
}

// The note's text inside nfeProc, with signature, supplement and protocol, in the form the door
// takes (the root in its namespace, no CDATA).
QString NoProcAssinado(const QString& xml)
{
    QString proc = xml;
    const qsizetype fimInf = proc.indexOf(QLatin1String("</infNFe>")) + 9;
    proc.insert(fimInf, QStringLiteral(
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
        "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
        "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#NFe1\">"
        "<Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
        "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" /></Transforms>"
        "<DigestMethod Algorithm='http://www.w3.org/2000/09/xmldsig#sha1'/>"
        "<DigestValue>abc=</DigestValue></Reference></SignedInfo><SignatureValue>c2ln</SignatureValue>"
        "<KeyInfo><X509Data><X509Certificate>MIIC</X509Certificate></X509Data></KeyInfo></Signature>"));
    proc.insert(fimInf, QStringLiteral("<infNFeSupl><qrCode>https://qr?p=1&amp;x|2</qrCode>"
                                       "<urlChave>https://consulta</urlChave></infNFeSupl>"));
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">")
           + proc
           + QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_1</verAplic>"
                            "<chNFe>35230511222333000181550010000000011000000010</chNFe>"
                            "<dhRecbto>2023-05-10T14:31:05-03:00</dhRecbto><nProt>135230000000001</nProt>"
                            "<digVal>AAECAwQFBgcICQoLDA0ODxAREhM=</digVal><cStat>100</cStat>"
                            "<xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>");
}

TEST(NFeLeitorIndice, NotaRicaDaOMesmoModeloPelosDoisCaminhos)
{
    TNFe rica = NotaRica();
    const QString xml = Escrever(rica);
    const Leitura porIndice = Ler(xml, false);
    ASSERT_TRUE(porIndice.indice);
    EXPECT_FALSE(porIndice.resultado.startsWith(QLatin1String("erro")));
    EXPECT_EQ(porIndice.resultado.toStdString(), Ler(xml, true).resultado.toStdString());
    EXPECT_TRUE(IgualPelaPorta(xml));

    // Inside nfeProc, with signature, supplement and protocol, as it comes from the authority: the
    // root outside its namespace and the QR code in CDATA, which the index takes (the door does not).
    const QString assinado = NoProcAssinado(xml);
    QString proc = assinado;
    proc.replace(QLatin1String("<nfeProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"),
                 QLatin1String("<nfeProc versao=\"4.00\">"));
    proc.replace(QLatin1String("<qrCode>https://qr?p=1&amp;x|2</qrCode>"),
                 QLatin1String("<qrCode><![CDATA[https://qr?p=1&amp;x|2]]></qrCode>"));
    const Leitura procIndice = Ler(proc, false);
    ASSERT_TRUE(procIndice.indice);
    EXPECT_TRUE(procIndice.resultado.contains(QLatin1String("|abc=|c2ln|MIIC|https://qr?p=1&x|2|https://consulta|")));
    EXPECT_TRUE(procIndice.resultado.contains(QLatin1String("|135230000000001|")));
    EXPECT_EQ(procIndice.resultado.toStdString(), Ler(proc, true).resultado.toStdString());
    // The same through the door, which wants the root in its namespace and no CDATA.
    EXPECT_TRUE(IgualPelaPorta(assinado));
}

// The signature's reference as read from the door's reading of xml, and as the text's way reads
// it from the door's text (the writer rewrites it: read before writing); empty pair when the door
// refuses xml.
std::pair<QString, QString> ReferenciaPelosDoisCaminhos(const QString& xml)
{
    std::unique_ptr<vorq::TDocumentoFiscal> doc;
    try {
        doc = std::make_unique<vorq::TDocumentoFiscal>(xml.toUtf8());
    } catch (const std::exception&) {
        return {};
    }
    if (!doc->Leitura())
        return {};
    TNFe pelaPorta, peloTexto;
    TNFeR porta(pelaPorta), texto(peloTexto);
    if (!porta.LerPlano(*doc->Leitura(), doc->Texto()))
        return {};
    texto.Leitor().Arquivo = QString::fromUtf8(doc->Texto());
    texto.LerXml();
    return {pelaPorta.signature.URI, peloTexto.signature.URI};
}

// The signature's reference is read as the text's way finds it: the first "Reference URI=" of the
// door's text, wherever it is, to the quotes after it. Written before the signature (in a text, in
// an attribute's value, at each place a look of the search can start from), or in the signature
// only, it reads the same by the door's reading.
// The genuine notes a supplier may send (the tax reform's groups in every item and in the total
// among them, whose elements no reader searches): the door's reading gives what the text's does.
TEST(NFeLeitorIndice, NotasGenuinasDaoOMesmoModeloPelosDoisCaminhos)
{
    TNFe nota;
    PreencherNotaFixture(nota, crtRegimeNormal);
    const QByteArray base = Escrever(nota).toUtf8();
    for (const zeltest::NotaGenuina& g : zeltest::NotasGenuinas()) {
        const QString xml = QString::fromUtf8(g.acrescentar(base));
        EsperarIguais(xml, g.nome);
        EXPECT_TRUE(IgualPelaPorta(xml)) << g.nome;
    }
}

TEST(NFeLeitorIndice, ReferenciaDaAssinaturaComoOTextoAcha)
{
    TNFe rica = NotaRica();
    const QString proc = NoProcAssinado(Escrever(rica));
    using Par = std::pair<QString, QString>;
    EXPECT_EQ(ReferenciaPelosDoisCaminhos(proc), Par(QStringLiteral("#NFe1"), QStringLiteral("#NFe1")));

    const auto trocado = [&proc](const char* de, const QString& para) {
        QString t = proc;
        const qsizetype p = t.indexOf(QString::fromUtf8(de));
        EXPECT_GE(p, 0) << de;
        return t.replace(p, qsizetype(strlen(de)), para);
    };
    struct Caso {
        const char* nome;
        const char* de;
        const char* para;
        const char* uri; // the reference read (null: whatever the text's way reads)
    };
    const Caso casos[] = {
        {"num texto antes", "<infCpl>", "<infCpl>ver Reference URI=\"#outra\" ", "#outra"},
        {"num texto sem aspas depois", "<infCpl>", "<infCpl>Reference URI=#outra ", nullptr},
        {"no valor de um atributo", "xCampo=\"Vendedor\"", "xCampo=\"Reference URI=#a\"", nullptr},
        {"quase o nome", "<infCpl>", "<infCpl>Reference  URI=\"x\" Referenc URI=\"y\" ", "#NFe1"},
        {"no suplemento", "<urlChave>", "<urlChave>Reference URI='#supl'", "#supl"},
        {"no protocolo depois", "<xMotivo>", "<xMotivo>Reference URI=\"#prot\"", "#NFe1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString t = trocado(c.de, QString::fromUtf8(c.para));
        EXPECT_TRUE(IgualPelaPorta(t)); // (taken by the door)
        const Par lidas = ReferenciaPelosDoisCaminhos(t);
        EXPECT_EQ(lidas.first, lidas.second);
        if (c.uri)
            EXPECT_EQ(lidas.first, QString::fromUtf8(c.uri));
    }
    // At every place within the search's widest look, and past it.
    for (int k = 0; k < 70; ++k) {
        SCOPED_TRACE(k);
        const QString uri = QStringLiteral("#%1").arg(k);
        const QString t = trocado("<infCpl>", QStringLiteral("<infCpl>") + QString(k, u'a') + QStringLiteral("Reference URI=\"")
                                                  + uri + QStringLiteral("\""));
        EXPECT_EQ(ReferenciaPelosDoisCaminhos(t), Par(uri, uri));
    }
}

// A date and time in the layouts' form is read by the door's reading without the general
// conversion, to what that gives; any other text is left to it (which raises, or reads it so).
TEST(NFeLeitorIndice, DataHoraNaFormaComoAConversaoGeral)
{
    struct Caso {
        const char* texto;
        bool naForma; // read without the general conversion
    };
    const Caso casos[] = {
        {"2024-03-15T09:59:00-03:00", true},
        {"2024-03-15T23:59:59+14:00", true},
        {"2000-02-29T00:00:00+00:30", true},
        {"2024-03-15 09:59:00-03:00", true}, // (the conversion reads numbers at their places)
        {"2024-03-15T09:59:00+15:00", false}, // an offset it does not take: local time
        {"2024-03-15T09:59:00-03:60", false},
        {"2024-03-15T09:59:00-03-00", false},
        {"2024-03-15T09:59:00Z", false},
        {"2024-03-15T09:59:00.5-03:00", false},
        {"2024-13-15T09:59:00-03:00", false}, // raises
        {"2023-02-29T09:59:00-03:00", false},
        {"2024-03-15T24:00:00-03:00", false},
        {"2024-03-15T09:5a:00-03:00", false},
        {"+024-03-15T09:59:00-03:00", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        QString geral;
        QDateTime lida;
        try {
            const QVariant v = vorq::TLeitor::ConverterCampo(tcDatHor, QStringLiteral("dhEmi"), texto);
            lida = v.toDateTime();
            geral = lida.toString(Qt::ISODate) + QLatin1Char('|') + QString::number(lida.offsetFromUtc()) + QLatin1Char('|')
                    + QString::number(int(lida.timeSpec()));
        } catch (const EVorqDFeException& e) {
            geral = e.Message();
        }
        QDateTime r;
        EXPECT_EQ(nfer::DataHoraNaForma(texto, r), c.naForma) << geral.toStdString();
        if (c.naForma)
            EXPECT_EQ((r.toString(Qt::ISODate) + QLatin1Char('|') + QString::number(r.offsetFromUtc()) + QLatin1Char('|')
                       + QString::number(int(r.timeSpec())))
                          .toStdString(),
                      geral.toStdString());
    }
}

// The layout's version is the number written in infNFe's versao, however it is written (the
// layouts' "4.00" read without the general parse, to the same double).
TEST(NFeLeitorIndice, VersaoComoONumeroEscrito)
{
    const QString xml = Escrever(*std::make_unique<TNFe>(NotaRica()));
    const qsizetype p = xml.indexOf(QLatin1String("versao=\"4.00\""), xml.indexOf(QLatin1String("<infNFe")));
    ASSERT_GE(p, 0);
    for (const char* versao : {"4.00", "3.10", "04.00", "9.99", "0.07", "4.0", "4,00", " 4.00 ", "4.001", "10.00"}) {
        SCOPED_TRACE(versao);
        QString t = xml;
        t.replace(p, 13, QStringLiteral("versao=\"%1\"").arg(QString::fromUtf8(versao)));
        TNFe n;
        TNFeR r(n);
        r.Leitor().Arquivo = t;
        try {
            r.LerXml();
        } catch (const EVorqDFeException&) {
        }
        EXPECT_EQ(n.infNFe.Versao(), QString::fromUtf8(versao).trimmed().replace(u',', u'.').toDouble());
    }
}

// What the door keeps of an element its table does not know changes nothing the reader reads. The
// names the reader takes come from its own code (every name in a string literal of its sources),
// not from the door's table: each, as an unknown element of its own and, in capitals, inside one,
// is put first in every group of a rich note. The door refuses it or the model read is the one of
// the note without it; a name the door's table forgot to protect in a group would be read from
// the element put there.
TEST(NFeLeitorIndice, ElementoDesconhecidoAdmitidoNaoMudaALeitura)
{
    QStringList nomes;
    for (const char* fonte : {"/nfe_model/nfe_reader.cpp", "/nfe_model/nfe_reader_itens.cpp"}) {
        QFile f(QStringLiteral(ZEL_SOURCE_DIR) + QLatin1String(fonte));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fonte;
        static const QRegularExpression literal(QStringLiteral("\"([A-Za-z][A-Za-z0-9]{1,40})\""));
        for (auto it = literal.globalMatch(QString::fromUtf8(f.readAll())); it.hasNext();)
            nomes << it.next().captured(1);
    }
    nomes.removeDuplicates();
    ASSERT_GT(nomes.size(), 300);

    TNFe rica = NotaRica();
    const QString xml = Escrever(rica);
    const auto lerPelaPorta = [](const QString& texto, QString& resultado) {
        std::unique_ptr<vorq::TDocumentoFiscal> doc;
        try {
            doc = std::make_unique<vorq::TDocumentoFiscal>(texto.toUtf8());
        } catch (const vorq::EVorqDFeException&) {
            return false;
        }
        resultado = Ler(QString::fromUtf8(doc->Texto()), false).resultado;
        return true;
    };
    QString base;
    ASSERT_TRUE(lerPelaPorta(xml, base));
    // Every group of the signed element, once by name: a start tag followed by a child's.
    static const QRegularExpression grupo(QStringLiteral("<([A-Za-z][A-Za-z0-9]*)(?: [^>]*)?>(?=<[A-Za-z])"));
    QStringList vistos;
    int admitidos = 0, recusados = 0;
    for (auto it = grupo.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString g = m.captured(1);
        if (g == QLatin1String("NFe") || vistos.contains(g))
            continue;
        vistos << g;
        // (a child the layout gives the group is its own value, not an unknown element)
        const vorq::leiaute::Grupo* doLeiaute = vorq::leiaute::GrupoDoLeiaute("", g.toUtf8());
        const auto conhecido = [&](const QString& n) {
            if (!doLeiaute)
                return false;
            for (const vorq::leiaute::Filho& f : doLeiaute->filhos)
                if (f.nome == n.toUtf8())
                    return true;
            return false;
        };
        for (const QString& n : std::as_const(nomes)) {
            QStringList formas = {QStringLiteral("<xIsca><%1>7</%1></xIsca>").arg(n.toUpper())};
            if (!conhecido(n))
                formas << QStringLiteral("<%1>7</%1>").arg(n);
            for (const QString& forma : std::as_const(formas)) {
                QString lido;
                if (!lerPelaPorta(QString(xml).insert(m.capturedEnd(), forma), lido)) {
                    ++recusados;
                    continue;
                }
                ++admitidos;
                if (lido != base)
                    ADD_FAILURE() << forma.toStdString() << " dentro de <" << g.toStdString()
                                  << "> foi admitido e mudou a leitura";
            }
        }
    }
    EXPECT_GT(vistos.size(), 40);
    EXPECT_GT(admitidos, 0);
    EXPECT_GT(recusados, 0);
}

TEST(NFeLeitorIndice, NotasSalvasDaoOMesmoModeloPelosDoisCaminhos)
{
    const QStringList nomes = QDir(kPasta).entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_FALSE(nomes.isEmpty());
    int pelaPorta = 0;
    for (const QString& nome : nomes) {
        QFile f(kPasta + nome);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
        const QString xml = QString::fromUtf8(f.readAll());
        EXPECT_EQ(Ler(xml, false).resultado.toStdString(), Ler(xml, true).resultado.toStdString()) << nome.toStdString();
        // Some files carry the writer's alerts after the note, with tags in their text: the
        // index leaves such a text to the scans. The note alone goes through the index.
        const QString nota = xml.left(xml.lastIndexOf(QLatin1String("</NFe>")) + 6);
        const Leitura porIndice = Ler(nota, false);
        EXPECT_TRUE(porIndice.indice) << nome.toStdString();
        EXPECT_EQ(porIndice.resultado.toStdString(), Ler(nota, true).resultado.toStdString()) << nome.toStdString();
        pelaPorta += IgualPelaPorta(nota); // (the door refuses some, out of their layout)
    }
    EXPECT_GT(pelaPorta, 0);
}

// Texts with forms the index does not take are scanned; the others it answers itself. Either
// way the result is what the scans give. Comments and processing instructions are left out of
// the text before either way reads it, and '<' inside CDATA is text: the index then takes it.
TEST(NFeLeitorIndice, TextosIncomunsDaoOMesmoResultado)
{
    TNFe base;
    PreencherNotaFixture(base, crtRegimeNormal);
    base.Ide.cNF = 87654321;
    base.Det.Add() = base.Det[0];
    base.Det[2].Prod.nItem = 3;
    const QString xml = Escrever(base);
    ASSERT_TRUE(Ler(xml, false).indice);

    struct Caso {
        const char* nome;
        const char* de;
        const char* para;
        bool indice; // whether the index reads it
    };
    const Caso casos[] = {
        {"comentario com marca", "<xNome>", "<!-- <xNome>OUTRO</xNome> --><xNome>", true},
        {"comentario sem marca", "<xNome>", "<!-- nada aqui --><xNome>", true},
        {"CDATA com marca", "<xNome>", "<xFant><![CDATA[<xNome>X</xNome>]]></xFant><xNome>", true},
        {"CDATA sem marca", "<xNome>", "<xFant><![CDATA[A & B > C]]></xFant><xNome>", true},
        {"marca sem fechamento", "</xLgr>", "", false},
        {"fechamento trocado", "</nro>", "</xLgr>", false},
        {"mesmo nome aninhado", "<xNome>", "<xNome><xNome>DENTRO</xNome>", false},
        // A name in two letter cases: fields are found in any case, groups by their spelling.
        {"mesmo nome em outra caixa", "<CEP>", "<cep>1</cep><CEP>", true},
        {"grupo tambem em outra caixa", "<enderEmit>", "<ENDEREMIT><xLgr>OUTRA</xLgr></ENDEREMIT><enderEmit>", true},
        {"grupo em outra caixa dentro do seu", "<enderEmit>", "<enderEmit><ENDEREMIT>1</ENDEREMIT>", false},
        {"item tambem em outra caixa", "<det nItem", "<DET>1</DET><det nItem", false},
        {"total em duas caixas antes dos itens", "<det nItem", "<TOTALX>1</TOTALX><totalX>2</totalX><det nItem", true},
        {"grupo so em maiusculas", "<enderEmit>", "<ENDEREMIT>", false},
        {"campo em outra caixa", "<xBairro>", "<XCPL>C</XCPL><xBairro>", true},
        {"campo com atributo", "<vProd>", "<vProd moeda=\"BRL\">", true},
        {"elemento vazio", "<xLgr>", "<xCpl/><xLgr>", true},
        // Empty-element tags with attributes: no search matches them while no element has
        // their name (the scans' group search would find "<name " when one does).
        {"elemento vazio com atributo", "<xLgr>", "<xCpl a=\"1\"/><xLgr>", true},
        {"elemento vazio com atributo em apostrofos", "<xLgr>", "<xCpl a='1'/><xLgr>", true},
        {"elemento vazio com espaco", "<xLgr>", "<xCpl /><xLgr>", true},
        {"elemento vazio com espaco depois do atributo", "<xLgr>", "<xCpl a=\"1\" /><xLgr>", true},
        {"elemento vazio com varios atributos", "<xLgr>", "<xCpl a=\"1\" b='2' c=\"x/y>\"/><xLgr>", true},
        {"elemento vazio com atributo entre itens", "<det nItem", "<Transform Algorithm=\"x#y\"/><det nItem", true},
        {"elemento vazio com atributo de nome de campo", "<xLgr>", "<xLgr a=\"1\"/><xLgr>", false},
        {"elemento vazio com atributo de nome de grupo", "<enderEmit>", "<enderEmit a=\"1\"/><enderEmit>", false},
        {"elemento vazio com atributo de nome em outra caixa", "<xLgr>", "<XLGR a=\"1\"/><xLgr>", true},
        {"elemento vazio com atributo sem fim", "<xLgr>", "<xCpl a=\"1\"/<xLgr>", false},
        {"prefixo de nome", "<xLgr>", "<ns:x>1</ns:x><xLgr>", false},
        {"quebra de linha no item", "<cProd>", "<cProd>\r\n", false},
        {"quebra de linha fora dos itens", "<xNome>", "<xNome>\r\n", true},
        {"numero do item com zero", "nItem=\"1\"", "nItem=\"01\"", false},
        {"numero do item invalido", "nItem=\"1\"", "nItem=\"x\"", false},
        {"item com outro atributo", "nItem=\"1\"", "nItem=\"1\" x=\"y\"", true},
        {"itens fora de ordem", "nItem=\"1\"", "nItem=\"7\"", true},
        // The item's number as the door's reading finds it in the tag: digits as written, or the
        // value decoded from another writing.
        {"numero do item entre apostrofos", "nItem=\"1\"", "nItem='1'", true},
        {"numero do item com espacos no sinal", "nItem=\"1\"", "nItem = \"1\"", true},
        {"numero do item por referencia", "nItem=\"1\"", "nItem=\"&#49;\"", true},
        {"numero do item com espaco", "nItem=\"1\"", "nItem=\" 1\"", false},
        {"numero do item depois de outro atributo", "nItem=\"1\"", "x=\"y\" nItem=\"1\"", true},
        {"entidades", "<xNome>", "<xNome>&lt;&amp;&#x41;&quot;", true},
        {"retorno por referencia", "<xNome>", "<xNome>&#xD;A&#13;&#10; ", true},
        {"maior no texto", "<xNome>", "<xNome>A > B&gt;", true},
        {"espacos no valor", "<vProd>", "<vProd> \t", true},
        {"campo vazio", "<xLgr>", "<xCpl></xCpl><xLgr>", true},
        {"s agudo alemao", "<xNome>", "<xNome>STRAßE ", false},
        // Characters outside ASCII or carriage returns where the index looks at them one by one.
        {"s agudo alemao em atributo", "nItem=\"1\"", "nItem=\"1\" x=\"STRAßE\"", false},
        {"s agudo alemao em CDATA", "<xNome>", "<xFant><![CDATA[STRAßE]]></xFant><xNome>", false},
        {"s agudo alemao depois do fim", "</NFe>", "</NFe>ß", false},
        {"quebra de linha em atributo do item", "nItem=\"1\"", "nItem=\"1\" x=\"a\r\nb\"", false},
        {"acentos", "<xNome>", "<xNome>AÇÃO É ", true},
        {"declaracao de tipo", "<NFe", "<!DOCTYPE NFe><NFe", false},
        {"instrucao com marca", "<NFe", "<?pi <x>?><NFe", true},
        {"instrucao no meio", "<xNome>", "<?pi x?><xNome>", true},
        {"tabulacao no nome", "<xLgr>", "<xLgr\t>", false},
        {"menor solto no texto", "<xLgr>", "<xLgr>a < b ", false},
        {"numero grande", "<cMun>", "<cMun>99999999999999999999", true},
        {"data invalida", "<dhEmi>", "<dhEmi>2023-13", true},
        {"decimal com virgula", "<vProd>", "<vProd>1,5e0", true},
        {"total antes dos itens", "<det nItem", "<totalX/><det nItem", true},
    };
    int pelaPorta = 0; // variants the door takes, read from its own reading too
    for (const Caso& c : casos) {
        QString t = xml;
        const qsizetype p = t.indexOf(QString::fromUtf8(c.de));
        ASSERT_GE(p, 0) << c.nome;
        SCOPED_TRACE(c.nome);
        t.replace(p, qsizetype(strlen(c.de)), QString::fromUtf8(c.para));
        const Leitura porIndice = Ler(t, false);
        const Leitura porTexto = Ler(t, true);
        if (!porIndice.resultado.startsWith(QLatin1String("erro: ")))
            EXPECT_EQ(porIndice.indice, c.indice) << c.nome;
        EXPECT_EQ(porIndice.resultado.toStdString(), porTexto.resultado.toStdString()) << c.nome;
        pelaPorta += IgualPelaPorta(t);
    }
    EXPECT_GT(pelaPorta, 0);
}

// The fixture's note grown to itens items, the fixture's two in turn, numbered in order, each then
// set apart by ajuste.
void NotaDeItensAlternados(TNFe& n, int itens, const std::function<void(TDetCollectionItem&)>& ajuste)
{
    PreencherNotaFixture(n, crtRegimeNormal);
    n.Ide.cNF = 87654321;
    while (n.Det.Count() < itens) {
        TDetCollectionItem& d = n.Det.Add();
        d = n.Det[n.Det.Count() % 2];
        d.Prod.nItem = n.Det.Count();
        ajuste(d);
    }
}

// The door's way reads an item's fields where the item before of the same shape had them, and a
// code the item before had, to the value it gave: items of one note that change shape from one to
// the next (a field more or fewer, another ICMS group, another code, a code written by reference)
// each give what the text's way gives.
TEST(NFeLeitorIndice, ItensQueMudamDeFormaPelaPorta)
{
    TNFe n;
    NotaDeItensAlternados(n, 10, [](TDetCollectionItem& d) { d.Prod.vProd = 10 + d.Prod.nItem; });
    n.Det[3].Prod.vDesc = 1.5; // a field the item of its shape before lacks
    n.Det[0].Prod.vOutro = 2;
    n.Det[5].Prod.vOutro = 2;
    n.Det[4].Imposto.ICMS.orig = oeEstrangeiraImportacaoDireta; // the same shape, another code
    n.Det[6].Imposto.ICMS.CST = cst10; // another ICMS group
    n.Det[6].Imposto.ICMS.UFST = QStringLiteral("SP");
    n.Det[6].Imposto.ICMS.vBCST = 140;
    n.Det[8].Imposto.ICMS.CST = cst20;
    n.Det[8].Imposto.ICMS.pRedBC = 10;
    const QString xml = Escrever(n);
    ASSERT_TRUE(IgualPelaPorta(xml));

    // The n-th item's text changed: what it holds, in turn.
    auto noItem = [&xml](int item, const char* de, const char* para) {
        QString t = xml;
        const qsizetype ini = t.indexOf(QStringLiteral("<det nItem=\"%1\">").arg(item));
        const qsizetype p = t.indexOf(QString::fromUtf8(de), ini);
        EXPECT_TRUE(ini >= 0 && p >= 0 && p < t.indexOf(QLatin1String("</det>"), ini)) << de;
        return t.replace(p, qsizetype(strlen(de)), QString::fromUtf8(para));
    };
    struct Caso {
        const char* nome;
        int item;
        const char* de;
        const char* para;
    };
    const Caso casos[] = {
        {"codigo por referencia", 6, "<orig>0</orig>", "<orig>&#49;</orig>"},
        {"codigo por referencia no primeiro item", 1, "<orig>0</orig>", "<orig>&#48;</orig>"},
        {"campo a menos", 6, "<vOutro>2.00</vOutro>", ""},
        {"campo a menos no primeiro item", 1, "<vOutro>2.00</vOutro>", ""},
        {"texto por referencia", 7, "<uCom>UN</uCom>", "<uCom>U&amp;N</uCom>"},
        // A text the item before of its shape had is handed again; any other one is its own.
        {"outro texto do mesmo tamanho", 5, "<uCom>UN</uCom>", "<uCom>KG</uCom>"},
        {"outro texto do mesmo tamanho em caixa", 5, "<uCom>UN</uCom>", "<uCom>un</uCom>"},
        {"texto vazio", 5, "<uCom>UN</uCom>", "<uCom></uCom>"},
        {"texto com espacos nas pontas", 5, "<uCom>UN</uCom>", "<uCom> UN </uCom>"},
        {"texto vazio no primeiro item", 1, "<uCom>UN</uCom>", "<uCom></uCom>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString t = noItem(c.item, c.de, c.para);
        EXPECT_EQ(Ler(t, false).resultado.toStdString(), Ler(t, true).resultado.toStdString());
        EXPECT_TRUE(IgualPelaPorta(t));
    }

    // Texts the door refuses, read from the plain reading of their bytes (its index made by the
    // reader): a list's fields found wherever the group holds them, read in the list's order, the
    // first element of a name taken, a code absent read as the empty text's.
    const Caso foraDaPorta[] = {
        {"campos fora da ordem", 4, "<orig>0</orig><CST>00</CST>", "<CST>00</CST><orig>0</orig>"},
        {"campos fora da ordem no primeiro item", 1, "<orig>0</orig><CST>00</CST>", "<CST>00</CST><orig>0</orig>"},
        {"codigo ausente", 4, "<modBC>3</modBC>", ""},
        {"codigo ausente no primeiro item", 1, "<modBC>3</modBC>", ""},
        {"campo repetido", 4, "<CST>00</CST>", "<CST>00</CST><orig>1</orig>"},
        {"texto fora da ordem", 3, "<uCom>UN</uCom>", ""},
    };
    for (const Caso& c : foraDaPorta) {
        SCOPED_TRACE(c.nome);
        QString t = noItem(c.item, c.de, c.para);
        if (QByteArrayView(c.nome) == "texto fora da ordem") // (the unit written again after the item's value)
            t.insert(t.indexOf(QLatin1String("</vProd>"), t.indexOf(QStringLiteral("<det nItem=\"3\">"))) + 8,
                     QLatin1String("<uCom>UN</uCom>"));
        const QByteArray bytes = t.toUtf8();
        vorq::TDocumentoPlano plano;
        ASSERT_TRUE(plano.Ler(bytes));
        QByteArray canonico;
        plano.Canonico(0, -1, canonico);
        TNFe nfe;
        TNFeR leitor(nfe);
        ASSERT_TRUE(leitor.LerPlano(plano, canonico));
        EXPECT_EQ(Descrever(nfe).toStdString(), Ler(QString::fromUtf8(canonico), true).resultado.toStdString());
    }
}

// The door's reading of a note passes over, unindexed, the groups no search of the reader can land
// in (the tax reform's, whose names the readers search only elsewhere or in another letter case):
// each note reads to the same model with them indexed, and to what the text's way gives. A name the
// reader searches, put inside such a group, is refused by the door (in any letter case); the
// layout's own elements there (a CST, a vBC, a pIS) are taken, and change nothing read.
TEST(NFeLeitorIndice, GruposSemBuscaPassadosDaoOMesmoModelo)
{
    const std::vector<QString> passados = nfer::GruposPassadosSemBusca();
    for (const char* g : {"imposto/IS", "imposto/IBSCBS", "total/ISTot", "total/IBSCBSTot", "ide/gCompraGov",
                          "det/DFeReferenciado", "prod/gCred"})
        EXPECT_NE(std::find(passados.begin(), passados.end(), QLatin1String(g)), passados.end()) << g;
    for (const char* g : {"det/prod", "det/imposto", "imposto/PIS", "imposto/ICMS", "total/ICMSTot", "infNFe/cobr"})
        EXPECT_EQ(std::find(passados.begin(), passados.end(), QLatin1String(g)), passados.end()) << g;

    // The door's reading read both ways: the model, or "recusado" when the door refuses the text.
    const auto pelaPorta = [](const QByteArray& xml) -> std::pair<std::string, std::string> {
        std::unique_ptr<vorq::TDocumentoFiscal> doc;
        try {
            doc = std::make_unique<vorq::TDocumentoFiscal>(xml);
        } catch (const std::exception&) {
            return {"recusado", "recusado"};
        }
        EXPECT_NE(doc->Leitura(), nullptr);
        if (!doc->Leitura())
            return {"sem leitura", ""};
        IndiceDaPortaComoOFeitoAParte(*doc);
        std::string r[2];
        for (const bool passar : {false, true}) {
            nfer::PassarGruposSemBusca(passar);
            nfer::ConferirNomesLidos(true);
            TNFe nfe;
            TNFeR leitor(nfe);
            EXPECT_TRUE(leitor.LerPlano(*doc->Leitura(), doc->Texto()));
            nfer::ConferirNomesLidos(false);
            EXPECT_EQ(nfer::NomesLidosForaDaTabela(), std::vector<QString>());
            r[passar] = Descrever(nfe).toStdString();
        }
        nfer::PassarGruposSemBusca(true);
        EXPECT_EQ(r[1], Ler(QString::fromUtf8(doc->Texto()), false).resultado.toStdString());
        return {r[0], r[1]};
    };

    // Items of one shape with other values, the genuine notes' elements added to each, in both
    // layout versions (a version's door refuses another's elements).
    int lidas = 0;
    for (const double versao : {3.10, 4.00}) {
        TNFe n;
        NotaDeItensAlternados(n, 6, [](TDetCollectionItem& d) { d.Prod.vProd = 10 + d.Prod.nItem; });
        n.infNFe.SetVersao(versao);
        const QByteArray base = Escrever(n).toUtf8();
        for (const zeltest::NotaGenuina& g : zeltest::NotasGenuinas()) {
            SCOPED_TRACE(std::string(g.nome) + (versao < 4 ? " 3.10" : " 4.00"));
            const auto [indexado, passado] = pelaPorta(g.acrescentar(base));
            EXPECT_EQ(passado, indexado);
            lidas += passado != "recusado";
        }
    }
    EXPECT_GT(lidas, 17);

    // The reform's note, changed in its first item (or its total).
    TNFe n;
    NotaDeItensAlternados(n, 6, [](TDetCollectionItem& d) { d.Prod.vProd = 10 + d.Prod.nItem; });
    QByteArray reforma = Escrever(n).toUtf8();
    for (const zeltest::NotaGenuina& g : zeltest::NotasGenuinas())
        if (QByteArray(g.nome).contains("reforma"))
            reforma = g.acrescentar(reforma);
    const QByteArray gCred = "<gCred><cCredPresumido>SP000001</cCredPresumido><pCredPresumido>1.0000</pCredPresumido>"
                             "</gCred>";
    const QByteArray vCred = "<vCredPresumido>1.00</vCredPresumido></gCred>";
    // A change: the vez-th de (every one when 0) made para.
    struct Mudanca {
        const char* de;
        QByteArray para;
        int vez = 1;
    };
    struct Caso {
        const char* nome;
        std::vector<Mudanca> mudancas;
        bool aceito;
    };
    const Caso casos[] = {
        {"a nota da reforma", {}, true},
        // Groups passed over of other extents from one item to the next, around the fields read.
        {"dois gCred no primeiro item", {{"<CFOP>", gCred + gCred + "<CFOP>"}}, true},
        {"gCred em todo item, maior no primeiro", {{"<CFOP>", gCred + "<CFOP>", 0}, {"</gCred>", vCred}}, true},
        {"gCred em todo item, maior no segundo", {{"<CFOP>", gCred + "<CFOP>", 0}, {"</gCred>", vCred, 2}}, true},
        {"IBSCBS maior no primeiro item", {{"</gIBSCBS>",
         "<gTribRegular><CSTReg>000</CSTReg><cClassTribReg>000001</cClassTribReg><pAliqEfetRegIBSUF>0.1000"
         "</pAliqEfetRegIBSUF><vTribRegIBSUF>0.10</vTribRegIBSUF><pAliqEfetRegIBSMun>0.0000</pAliqEfetRegIBSMun>"
         "<vTribRegIBSMun>0.00</vTribRegIBSMun><pAliqEfetRegCBS>0.9000</pAliqEfetRegCBS><vTribRegCBS>0.90"
         "</vTribRegCBS></gTribRegular></gIBSCBS>"}},
         true},
        {"outro CST no IBSCBS", {{"<CST>000</CST>", "<CST>410</CST>"}}, true},
        {"outra base no gIBSCBS", {{"<vBC>100.00</vBC><gIBSUF>", "<vBC>777.00</vBC><gIBSUF>"}}, true},
        // A name the reader searches around the group, or in the item's groups, inside it.
        {"vTotTrib no IBSCBS", {{"<cClassTrib>", "<vTotTrib>9.99</vTotTrib><cClassTrib>"}}, false},
        {"CST no IS", {{"<CSTIS>", "<CST>00</CST><CSTIS>"}}, false},
        {"cst em outra caixa no gIBSCBS", {{"<gIBSUF>", "<cst>00</cst><gIBSUF>"}}, false},
        {"vBC no IS", {{"<CSTIS>", "<vBC>1.00</vBC><CSTIS>"}}, false},
        {"PIS no IS", {{"<CSTIS>", "<PIS><PISNT><CST>07</CST></PISNT></PIS><CSTIS>"}}, false},
        {"pIS em outra caixa no IS", {{"<pIS>1.0000</pIS>", "<PIS>1.0000</PIS>"}}, false},
        {"vNF no IBSCBSTot", {{"<vBCIBSCBS>", "<vNF>1.00</vNF><vBCIBSCBS>"}}, false},
        {"vBC no ISTot", {{"<vIS>1.00</vIS></ISTot>", "<vIS>1.00</vIS><vBC>1.00</vBC></ISTot>"}}, false},
        {"ICMSTot no IBSCBSTot", {{"<vBCIBSCBS>", "<ICMSTot><vNF>1.00</vNF></ICMSTot><vBCIBSCBS>"}}, false},
        {"vTotTrib no DFeReferenciado", {{"<nItem>", "<vTotTrib>1.00</vTotTrib><nItem>"}}, false},
        {"natOp no gCompraGov", {{"<tpEnteGov>", "<natOp>X</natOp><tpEnteGov>"}}, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QByteArray xml = reforma;
        for (const Mudanca& m : c.mudancas) {
            if (m.vez == 0) {
                ASSERT_TRUE(xml.contains(m.de)) << m.de;
                xml.replace(m.de, m.para);
                continue;
            }
            qsizetype p = -1;
            for (int k = 0; k < m.vez; ++k)
                ASSERT_GE(p = xml.indexOf(m.de, p + 1), 0) << m.de;
            xml.replace(p, qsizetype(strlen(m.de)), m.para);
        }
        const auto [indexado, passado] = pelaPorta(xml);
        EXPECT_EQ(passado != "recusado", c.aceito);
        EXPECT_EQ(passado, indexado);
    }
}

// An item's text equal to the item before's is that text shared, its holders counted ahead for
// many items at once: every copy outlives the note it was read into and the readings after it,
// and a change to one is that one's alone.
TEST(NFeLeitorIndice, TextosRepetidosDuramMaisQueANotaEAsLeiturasSeguintes)
{
    TNFe n;
    PreencherNotaFixture(n, crtRegimeNormal);
    while (n.Det.Count() < 150) { // (more items than the holders counted at once)
        TDetCollectionItem& d = n.Det.Add();
        d = n.Det[0];
        d.Prod.nItem = n.Det.Count();
        d.Prod.cProd = QStringLiteral("C%1").arg(d.Prod.nItem); // a text that changes from item to item
    }
    const QString unidade = n.Det[0].Prod.uCom;
    ASSERT_FALSE(unidade.isEmpty());
    const QString xml = Escrever(n);
    const auto pelaPorta = [](const QString& texto, TNFe& lida) {
        const vorq::TDocumentoFiscal doc(texto.toUtf8());
        ASSERT_TRUE(doc.Leitura());
        TNFeR r(lida);
        ASSERT_TRUE(r.LerPlano(*doc.Leitura(), doc.Texto()));
    };
    const int itens[] = {0, 1, 2, 63, 64, 65, 66, 128, 129, 130, 149};
    QStringList unidades, codigos;
    {
        TNFe lida;
        pelaPorta(xml, lida);
        ASSERT_EQ(lida.Det.Count(), 150);
        for (const int i : itens) {
            unidades << lida.Det[i].Prod.uCom;
            codigos << lida.Det[i].Prod.cProd;
        }
        lida.Det[5].Prod.uCom[0] = u'#';
        EXPECT_EQ(lida.Det[4].Prod.uCom, unidade);
        EXPECT_EQ(lida.Det[6].Prod.uCom, unidade);
    }
    {
        // The same shape with another unit: the text kept for the field gives way to it.
        TNFe outra;
        pelaPorta(QString(xml).replace(QStringLiteral("<uCom>%1</uCom>").arg(unidade), QStringLiteral("<uCom>KG</uCom>")),
                  outra);
        ASSERT_EQ(outra.Det.Count(), 150);
        EXPECT_EQ(outra.Det[149].Prod.uCom, QStringLiteral("KG"));
    }
    QStringList esperados;
    for (const int i : itens)
        esperados << n.Det[i].Prod.cProd;
    EXPECT_EQ(unidades, QStringList(std::size(itens), unidade));
    EXPECT_EQ(codigos, esperados);
}

// Where a list of fields found them is kept for the next group of the same shape, by the list's
// length and its first and last names: lists alike in those (here in the same group) each still
// read their own fields, and a code read by another converter is that converter's value.
TEST(NFeLeitorIndice, ListasParecidasNoMesmoGrupoPelaPorta)
{
    using nfer::CampoLido;
    TNFe n;
    PreencherNotaFixture(n, crtRegimeNormal);
    const QString xml = Escrever(n);
    const vorq::TDocumentoFiscal doc(xml.toUtf8());
    ASSERT_TRUE(doc.Leitura());
    nfer::IndicePlano ip;
    ASSERT_TRUE(ip.Montar(*doc.Leitura(), doc.Texto()));
    ASSERT_EQ(ip.Itens().size(), size_t(n.Det.Count()));
    bool ok = false;
    const int origem = StrParaOrigemMercadoria(ok, QStringLiteral("1"));
    const int total = StrParaIndicadorTotal(ok, QStringLiteral("1"));
    ASSERT_NE(origem, total);
    // (each name once: a list is known by its names' addresses)
    nfer::Nome cProdN = ZEL_NOME("cProd"), vProdN = ZEL_NOME("vProd"), indTotN = ZEL_NOME("indTot");
    for (size_t k = 0; k < ip.Itens().size(); ++k) {
        SCOPED_TRACE(k);
        const TProd& p = n.Det[int(k)].Prod;
        for (int vez = 0; vez < 2; ++vez) { // the second time by the plans the first one kept
            ip.DefinirNivel(1, ip.Itens()[k]);
            ASSERT_NE(ip.Extrai(2, ip.Id(ZEL_NOME("prod")), u"prod", 1), nfer::IndicePlano::kNenhum);
            QString cProd, uCom, cfop, cProd2, naoLido;
            Currency vProd, vProd2, vProd3;
            TdcIndicadorTotal indTot{};
            TdcOrigemMercadoria comoOrigem{};
            const CampoLido a[] = {{cProdN, &cProd}, {ZEL_NOME("uCom"), &uCom}, {vProdN, &vProd}};
            ip.LerCampos(a, 3);
            const CampoLido b[] = {{cProdN, &cProd2}, CampoLido::Esp(ZEL_NOME("CFOP"), &cfop), {vProdN, &vProd2}};
            ip.LerCampos(b, 3);
            const CampoLido c[] = {{cProdN, static_cast<QString*>(nullptr)},
                                   {indTotN, &indTot, StrParaIndicadorTotal},
                                   {vProdN, &vProd3}};
            ip.LerCampos(c, 3);
            EXPECT_EQ(int(indTot), total);
            const CampoLido d[] = {{cProdN, &naoLido},
                                   {indTotN, &comoOrigem, StrParaOrigemMercadoria},
                                   {vProdN, &vProd3}};
            ip.LerCampos(d, 3);
            EXPECT_EQ(int(comoOrigem), origem);
            EXPECT_EQ(cProd, p.cProd);
            EXPECT_EQ(cProd2, p.cProd);
            EXPECT_EQ(naoLido, p.cProd);
            EXPECT_EQ(uCom, p.uCom);
            EXPECT_EQ(cfop, QString(p.CFOP).remove(u'.')); // (written without its dot)
            EXPECT_EQ(vProd, p.vProd);
            EXPECT_EQ(vProd2, p.vProd);
        }
    }
}

// A repeated group asked for by its number in and out of turn (the group before's, the next, one
// far on or back, one past the last), inside another repeated group, and fields searched far past
// the elements of their name in the items before (the totals after every item's): the door's
// reading finds what the text holds, and reads the whole note as the text's way does.
TEST(NFeLeitorIndice, GruposRepetidosEmQualquerOrdemPelaPorta)
{
    TNFe n;
    NotaDeItensAlternados(n, 12, [](TDetCollectionItem& d) { d.Prod.vDesc = 0.5 * d.Prod.nItem; });
    n.Cobr.Dup.Clear();
    for (int i = 1; i <= 12; ++i) {
        TDupCollectionItem& du = n.Cobr.Dup.Add();
        du.nDup = QStringLiteral("D%1").arg(i);
        du.dVenc = QDateTime(QDate(2023, 6, i), QTime(0, 0));
        du.vDup = 10;
    }
    n.Transp.Vol.Clear();
    for (int i = 1; i <= 4; ++i) {
        TVolCollectionItem& v = n.Transp.Vol.Add();
        v.qVol = i;
        for (int j = 1; j <= 3; ++j)
            v.Lacres.Add().nLacre = QStringLiteral("L%1-%2").arg(i).arg(j);
    }
    const QString xml = Escrever(n);
    ASSERT_TRUE(IgualPelaPorta(xml));

    const vorq::TDocumentoFiscal doc(xml.toUtf8());
    ASSERT_TRUE(doc.Leitura());
    nfer::IndicePlano ip;
    ASSERT_TRUE(ip.Montar(*doc.Leitura(), doc.Texto()));
    nfer::LeitorPlano L{ip};
    for (const int i : {1, 2, 3, 12, 11, 5, 6, 7, 13, 1, 2}) {
        SCOPED_TRACE(i);
        L.GrupoDoArquivo();
        ASSERT_EQ(L.Extrai(1, ZEL_NOME("dup"), i), i <= 12);
        EXPECT_EQ(L.Str(ZEL_NOME("nDup")), i <= 12 ? QStringLiteral("D%1").arg(i) : QString());
    }
    L.GrupoDoArquivo();
    ASSERT_TRUE(L.Extrai(1, ZEL_NOME("transp")));
    const std::pair<int, int> lacres[] = {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {1, 3}, {1, 1}, {4, 2}, {4, 3}, {2, 1}};
    for (const auto& [vol, lacre] : lacres) {
        SCOPED_TRACE(QStringLiteral("%1-%2").arg(vol).arg(lacre).toStdString());
        ASSERT_TRUE(L.Extrai(2, ZEL_NOME("vol"), vol));
        EXPECT_EQ(L.Int(ZEL_NOME("qVol")), vol);
        ASSERT_EQ(L.Extrai(3, ZEL_NOME("lacres"), lacre), lacre <= 3);
        EXPECT_EQ(L.Str(ZEL_NOME("nLacre")), lacre <= 3 ? QStringLiteral("L%1-%2").arg(vol).arg(lacre) : QString());
    }
}

// One index serves note after note: the ids it remembers for literal names follow each text's
// names (kept while they are the same, redone when they change or a text is refused), and a
// field is the group's first of its name whichever order the groups and fields are read in.
TEST(NFeLeitorIndice, IndiceReusadoSegueOsNomesDeCadaTexto)
{
    vorq::TLeitorIndexado X;
    auto campo = [&X](const char16_t* nome) { return X.CampoPorId(X.IdFixo(QStringView(nome))).toString(); };
    struct Texto {
        const char* xml;
        const char* b;
        const char* c;
        const char* d;
    };
    const Texto textos[] = {
        {"<a><b>1</b><c>2</c></a>", "1", "2", ""},
        {"<a><b>3</b><c>4</c></a>", "3", "4", ""}, // the same names
        {"<a><c>5</c><b>6</b><d>7</d></a>", "6", "5", "7"}, // other ids
        {"<a><b>8</b><c>9</c></a>", "8", "9", ""},
    };
    for (const Texto& t : textos) {
        SCOPED_TRACE(t.xml);
        ASSERT_TRUE(X.Montar(QString::fromUtf8(t.xml)));
        EXPECT_EQ(campo(u"c"), QString::fromUtf8(t.c)); // read against the text's order
        EXPECT_EQ(campo(u"b"), QString::fromUtf8(t.b));
        EXPECT_EQ(campo(u"d"), QString::fromUtf8(t.d));
        EXPECT_EQ(campo(u"c"), QString::fromUtf8(t.c));
    }
    ASSERT_FALSE(X.Montar(QStringLiteral("<a><b>1</b>")));
    EXPECT_EQ(X.IdFixo(u"b"), -1);

    ASSERT_TRUE(X.Montar(QStringLiteral("<r><v>0</v><g><v>1</v></g><g a=\"x\"><w>y</w><v>2</v></g><g><v>3</v><v>4</v></g></r>")));
    const int g = X.IdFixo(u"g");
    for (const int item : {3, 1, 2, 3, 2}) {
        SCOPED_TRACE(item);
        ASSERT_NE(X.ExtraiId(1, g, u"g", item), vorq::TLeitorIndexado::kNenhum);
        EXPECT_EQ(campo(u"v"), QString::number(item));
        EXPECT_EQ(campo(u"w"), item == 2 ? QStringLiteral("y") : QString());
    }
    X.SetGrupo(vorq::TLeitorIndexado::kTexto);
    EXPECT_EQ(campo(u"v"), QStringLiteral("0"));
}

// Readers alive at the same time each borrow an index of their own from the thread's store; an
// index given back serves the next reader, whose note has other names, as a new one would.
TEST(NFeLeitorIndice, LeitoresAoMesmoTempoTemIndicesProprios)
{
    TNFe rica = NotaRica();
    const QString xmlRica = Escrever(rica);
    const QStringList nomes = QDir(kPasta).entryList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_FALSE(nomes.isEmpty());
    int pelaPorta = 0;
    QFile f(kPasta + nomes.first());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString arquivo = QString::fromUtf8(f.readAll());
    const QString xmlSalva = arquivo.left(arquivo.lastIndexOf(QLatin1String("</NFe>")) + 6);
    auto sozinho = [](const QString& xml) {
        TNFe n;
        TNFeR r(n);
        r.Leitor().Arquivo = xml;
        r.LerXml();
        EXPECT_TRUE(r.LidoPeloIndice());
        return Escrever(n);
    };
    const QString esperadoRica = sozinho(xmlRica);
    const QString esperadoSalva = sozinho(xmlSalva);
    ASSERT_NE(esperadoRica, esperadoSalva);

    TNFe a, b;
    TNFeR ra(a);
    {
        TNFeR rb(b);
        ra.Leitor().Arquivo = xmlRica;
        rb.Leitor().Arquivo = xmlSalva;
        ra.LerXml();
        rb.LerXml(); // while ra's index still holds the other note
        ASSERT_TRUE(ra.LidoPeloIndice());
        ASSERT_TRUE(rb.LidoPeloIndice());
        EXPECT_EQ(Escrever(a).toStdString(), esperadoRica.toStdString());
        EXPECT_EQ(Escrever(b).toStdString(), esperadoSalva.toStdString());
    } // rb's index goes back to the store
    for (const QString* xml : {&xmlSalva, &xmlRica, &xmlSalva}) {
        TNFe c;
        TNFeR rc(c); // the index rb gave back
        rc.Leitor().Arquivo = *xml;
        rc.LerXml();
        EXPECT_EQ(Escrever(c).toStdString(), (xml == &xmlRica ? esperadoRica : esperadoSalva).toStdString());
    }
    // ra's index was never shared: its model is unchanged by the reads above
    EXPECT_EQ(Escrever(a).toStdString(), esperadoRica.toStdString());
}

// Each thread has its own stores of indexes and item blocks: reads on a worker give the same
// model, and a model filled there outlives the worker's stores and is dropped on this thread.
TEST(NFeLeitorIndice, LeiturasEmOutraLinhaDeExecucao)
{
    TNFe rica = NotaRica();
    const QString xml = Escrever(rica);
    auto ler = [&xml](TNFe& n) {
        TNFeR r(n);
        r.Leitor().Arquivo = xml;
        r.LerXml();
        return r.LidoPeloIndice();
    };
    TNFe aqui;
    ASSERT_TRUE(ler(aqui));
    const std::string esperado = Escrever(aqui).toStdString();
    auto fora = std::make_unique<TNFe>();
    std::thread t([&] {
        for (int i = 0; i < 3; ++i) {
            TNFe n;
            EXPECT_TRUE(ler(n));
            EXPECT_EQ(Escrever(n).toStdString(), esperado);
        }
        ler(*fora);
    });
    t.join();
    EXPECT_EQ(Escrever(*fora).toStdString(), esperado);
    fora.reset(); // its items go to this thread's store
    TNFe depois;
    ASSERT_TRUE(ler(depois));
    EXPECT_EQ(Escrever(depois).toStdString(), esperado);
}

} // namespace leitor_indice_test
