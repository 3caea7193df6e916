// Outside signed documents: their shape is checked before anything is read, then the signature,
// the issuer and the signer's certificate; the readers get only the parts checked. The same
// verdict and message on every way a signature is checked.
#include "fiscal_toolkit/security/documento_fiscal.h"
#include "fiscal_toolkit/security/documento_plano.h"
#include "fiscal_toolkit/security/leiaute_assinado.h"
#include "fiscal_toolkit/xml/chave_acesso.h"
#include "backends_comum.h"
#include "util_print_qstring.h"
#include "support/c14n_libxml2.h"
#include "support/notas_adulteradas.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <sys/stat.h>

using namespace vorq;

namespace {

// An access key of the supplier's: its 43 digits and the check digit.
QByteArray ChaveComDigito(const QByteArray& digitos)
{
    int dv = 0;
    CalcularDigitoChave(dv, QString::fromLatin1(digitos));
    return digitos + QByteArray::number(dv);
}

// A supplier's note to the company in the layout's shape, not signed: every element the layout
// requires, one item of ICMS 00.
QByteArray Nota(int numero, const QDateTime& emissao)
{
    const QByteArray n = QByteArray::number(numero).rightJustified(9, '0');
    const QByteArray chave = ChaveComDigito("3526034455566600018155001" + n + "100000001");
    return "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe" + chave +
           "\" versao=\"4.00\"><ide><cUF>35</cUF><cNF>00000001</cNF><natOp>VENDA</natOp><mod>55</mod><serie>1</serie>"
           "<nNF>" + QByteArray::number(numero) + "</nNF><dhEmi>" +
           emissao.toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate).toUtf8() +
           "</dhEmi><tpNF>1</tpNF><idDest>1</idDest><cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>" +
           chave.right(1) +
           "</cDV><tpAmb>2</tpAmb><finNFe>1</finNFe><indFinal>0</indFinal><indPres>1</indPres><procEmi>0</procEmi>"
           "<verProc>1.0</verProc></ide><emit><CNPJ>44555666000181</CNPJ><xNome>FORNECEDOR W</xNome><enderEmit>"
           "<xLgr>RUA A</xLgr><nro>1</nro><xBairro>CENTRO</xBairro><cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF>"
           "<CEP>01001000</CEP></enderEmit><IE>111111111111</IE><CRT>3</CRT></emit><dest><CNPJ>11222333000181</CNPJ>"
           "<xNome>EMPRESA X</xNome><indIEDest>9</indIEDest></dest><det nItem=\"1\"><prod><cProd>1</cProd><cEAN>SEM "
           "GTIN</cEAN><xProd>PRODUTO</xProd><NCM>84713012</NCM><CFOP>5102</CFOP><uCom>UN</uCom><qCom>1.0000</qCom>"
           "<vUnCom>1234.5600000000</vUnCom><vProd>1234.56</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib>"
           "<qTrib>1.0000</qTrib><vUnTrib>1234.5600000000</vUnTrib><indTot>1</indTot></prod><imposto><ICMS><ICMS00>"
           "<orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>1234.56</vBC><pICMS>18.00</pICMS><vICMS>222.22</vICMS>"
           "</ICMS00></ICMS><PIS><PISAliq><CST>01</CST><vBC>1234.56</vBC><pPIS>1.65</pPIS><vPIS>20.37</vPIS></PISAliq></PIS>"
           "<COFINS><COFINSAliq><CST>01</CST><vBC>1234.56</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>93.83</vCOFINS>"
           "</COFINSAliq></COFINS>"
           "</imposto></det><total><ICMSTot><vBC>1234.56</vBC><vICMS>222.22</vICMS><vICMSDeson>0.00</vICMSDeson><vFCP>"
           "0.00</vFCP><vBCST>0.00</vBCST><vST>0.00</vST><vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>1234.56"
           "</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg><vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI><vIPIDevol>"
           "0.00</vIPIDevol><vPIS>20.37</vPIS><vCOFINS>93.83</vCOFINS><vOutro>0.00</vOutro><vNF>1234.56</vNF></ICMSTot>"
           "</total><transp><modFrete>9</modFrete></transp><pag><detPag><tPag>01</tPag><vPag>1234.56</vPag></detPag>"
           "</pag></infNFe></NFe>";
}

// An event signed again by the supplier, as written (its old signature taken out).
QByteArray AssinarDeNovo(QByteArray ev)
{
    const qsizetype ini = ev.indexOf("<Signature"), fim = ev.indexOf("</Signature>") + 12;
    if (ini >= 0)
        ev.remove(ini, fim - ini);
    return zeltest::AssinarComo(zeltest::certificadosTeste().fornecedor.pfx, ev, "evento", "infEvento");
}

// The note with its item again after it, as the second (numbered 2, of 1.00).
QByteArray ComSegundoItem(QByteArray nota)
{
    const qsizetype ini = nota.indexOf("<det "), fim = nota.indexOf("</det>") + 6;
    QByteArray item = nota.mid(ini, fim - ini);
    item.replace("nItem=\"1\"", "nItem=\"2\"").replace("<cProd>1</cProd>", "<cProd>2</cProd>");
    item.replace("<vProd>1234.56</vProd>", "<vProd>1.00</vProd>");
    return nota.insert(fim, item);
}

// The verdict of one way: the refusal's message, empty when the document holds.
QString Verificar(const QByteArray& xml, const backends::Via& via, const QString& cas)
{
    TDFeSSL ssl;
    backends::usarVia(ssl, via);
    ssl.CAsAssinantes = cas;
    try {
        return TDocumentoFiscal(xml).Verificar(ssl).Erro;
    } catch (const EVorqDFeException& e) {
        return e.Message();
    }
}

// The door's reading's items (det elements), in order.
std::vector<int> ItensDaLeitura(const TDocumentoPlano& plano)
{
    std::vector<int> dets;
    for (int e = 0; e < int(plano.Elementos().size()); ++e)
        if (plano.Nome(e) == "det")
            dets.push_back(e);
    return dets;
}

// Every element of item i named and numbered as the first item's, each a name of the layout.
void NumeradoComoOPrimeiro(const TDocumentoPlano& plano, const std::vector<int>& dets, size_t i)
{
    const int n = dets[1] - dets[0];
    for (int k = 1; k < n; ++k) {
        const auto& primeiro = plano.Elementos()[size_t(dets[0] + k)];
        const auto& outro = plano.Elementos()[size_t(dets[i] + k)];
        SCOPED_TRACE(std::to_string(i) + " " + plano.Nome(dets[i] + k).toByteArray().toStdString());
        EXPECT_GE(outro.id, 0);
        EXPECT_EQ(outro.id, primeiro.id);
        EXPECT_EQ(plano.Nome(dets[i] + k), plano.Nome(dets[0] + k));
    }
}
} // namespace

TEST(DocumentoFiscalTest, NotasAdulteradasRecusadasComAMesmaMensagemEmTodasAsVerificacoes)
{
    zeltest::TempDir dir;
    const QString ca = zeltest::gravarCA(dir.path());
    for (const zeltest::NotaAdulterada& caso : zeltest::NotasAdulteradas(Nota, 1, true)) {
        QString primeira;
        for (const backends::Via& via : backends::kVias) {
            SCOPED_TRACE(std::string(caso.nome) + " / " + via.nome);
            const QString msg = Verificar(caso.xml, via, caso.comListaDeAC ? ca : QString());
            if (caso.erro.isEmpty())
                EXPECT_EQ(msg.toStdString(), "");
            else
                EXPECT_TRUE(msg.startsWith(caso.erro)) << msg.toStdString();
            if (&via == &backends::kVias[0])
                primeira = msg;
            EXPECT_EQ(msg, primeira);
        }
    }
}

// A signer's certificate whose start is written in a form the strict time comparison does not
// read (a fraction of a second): it is refused as not valid, as that comparison judges it, though
// a lenient reading would take it for a time long past.
TEST(DocumentoFiscalTest, CertificadoComHoraForaDaFormaNaoEValido)
{
    const zeltest::CertificadosTeste& certs = zeltest::certificadosTeste();
    BIO* bc = BIO_new_mem_buf(certs.fornecedor.certPem.constData(), int(certs.fornecedor.certPem.size()));
    BIO* bk = BIO_new_mem_buf(certs.fornecedor.keyPem.constData(), int(certs.fornecedor.keyPem.size()));
    X509* x = PEM_read_bio_X509(bc, nullptr, nullptr, nullptr);
    EVP_PKEY* chave = PEM_read_bio_PrivateKey(bk, nullptr, nullptr, nullptr);
    BIO_free(bc);
    BIO_free(bk);
    ASSERT_TRUE(x && chave);
    ASSERT_EQ(ASN1_TIME_set_string(X509_getm_notBefore(x), "20200101000000.5Z"), 1);
    ASSERT_EQ(ASN1_TIME_set_string(X509_getm_notAfter(x), "20450101000000Z"), 1);
    ASSERT_GT(X509_sign(x, chave, EVP_sha256()), 0);
    PKCS12* p12 = PKCS12_create(certs.senha.constData(), "fornecedor", chave, x, nullptr, 0, 0, 0, 0, 0);
    ASSERT_TRUE(p12);
    unsigned char* der = nullptr;
    const int n = i2d_PKCS12(p12, &der);
    const QByteArray pfx(reinterpret_cast<const char*>(der), n);
    OPENSSL_free(der);
    PKCS12_free(p12);
    X509_free(x);
    EVP_PKEY_free(chave);

    const QByteArray xml = zeltest::AssinarComo(pfx, Nota(900, QDateTime::currentDateTime()), "NFe", "infNFe");
    for (const backends::Via& via : backends::kVias) {
        SCOPED_TRACE(via.nome);
        EXPECT_TRUE(Verificar(xml, via, QString())
                        .startsWith("Erro: O certificado da assinatura (CNPJ 44.555.666/0001-81) não era válido em"))
            << Verificar(xml, via, QString()).toStdString();
    }
}

// A second infNFe, or an emit out of its place, wherever it hides in a signed note (inside the
// signed element, under an element the layout does not know or inside one it knows; outside it,
// in the signature, the supplement or the wrapper): refused, with the same message on every way
// the signature is checked.
TEST(DocumentoFiscalTest, InfNFeOuEmitEscondidosRecusadosEmTodasAsVerificacoes)
{
    const QByteArray outra = "<infNFe Id=\"NFe35260399888777000166550010000009991000000019\" versao=\"4.00\">"
                             "<xCampo>1</xCampo></infNFe>";
    const QByteArray emitFalso = "<emit><CNPJ>11222333000181</CNPJ></emit>";
    const auto depois = [](QByteArray x, const QByteArray& marca, const QByteArray& mais) {
        const qsizetype i = x.indexOf(marca);
        return i < 0 ? x : x.insert(i + marca.size(), mais);
    };
    struct Caso {
        const char* nome;
        QByteArray antes, marca; // put after marca before signing (inside the signed element)...
        QByteArray depois, marcaDepois; // ... or after marcaDepois once signed
    };
    const Caso casos[] = {
        {"infNFe sob elemento desconhecido no emit", "<xApelido>" + outra + "</xApelido>", "</xNome>", {}, {}},
        {"infNFe sob elemento desconhecido no item", "<xExtra>" + outra + "</xExtra>", "</indTot>", {}, {}},
        {"infNFe sob elemento desconhecido em infAdic", "<infAdic><xObs>" + outra + "</xObs></infAdic>", "</pag>", {},
         {}},
        {"infNFe dentro do dest", outra, "</indIEDest>", {}, {}},
        {"infNFe filho do elemento assinado", outra, "</pag>", {}, {}},
        {"emit sob elemento desconhecido no item", "<xExtra>" + emitFalso + "</xExtra>", "</indTot>", {}, {}},
        {"emit dentro do dest", emitFalso, "</indIEDest>", {}, {}},
        {"emit sob elemento desconhecido em infAdic", "<infAdic><xObs>" + emitFalso + "</xObs></infAdic>", "</pag>",
         {}, {}},
        {"infNFe num Object da assinatura", {}, {}, "<Object>" + outra + "</Object>", "</KeyInfo>"},
        {"infNFe dentro do KeyInfo", {}, {}, outra, "<KeyInfo>"},
        {"infNFe depois da assinatura", {}, {}, outra, "</Signature>"},
        {"infNFe antes do elemento assinado", {}, {}, outra, "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"},
    };
    int numero = 950;
    for (const Caso& c : casos) {
        QByteArray nota = Nota(numero++, QDateTime::currentDateTime());
        if (!c.marca.isEmpty())
            nota = depois(nota, c.marca, c.antes);
        QByteArray xml = zeltest::AssinarComo(zeltest::certificadosTeste().fornecedor.pfx, nota, "NFe", "infNFe");
        if (!c.marcaDepois.isEmpty())
            xml = depois(xml, c.marcaDepois, c.depois);
        ASSERT_TRUE(xml.count("<infNFe ") + xml.count("<emit>") > 2) << c.nome;
        QString primeira;
        for (const backends::Via& via : backends::kVias) {
            SCOPED_TRACE(std::string(c.nome) + " / " + via.nome);
            const QString msg = Verificar(xml, via, QString());
            EXPECT_TRUE(msg.startsWith("Erro: ")) << msg.toStdString();
            if (&via == &backends::kVias[0])
                primeira = msg;
            EXPECT_EQ(msg, primeira);
        }
    }
}

// What the readers get is the document made of its checked parts only (what is around them, a
// comment or blanks, left out), and it verifies again as it is. Without a list of trusted
// authorities the check says once that the signer's authority was not checked.
TEST(DocumentoFiscalTest, OsLeitoresRecebemSoAsPartesConferidas)
{
    const zeltest::NotaAdulterada intacta = zeltest::NotasAdulteradas(Nota, 1).first();
    QByteArray solto = intacta.xml;
    solto.replace("<protNFe", "\n  <protNFe");
    solto = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- de um fornecedor -->\n" + solto + "\n";
    const TDocumentoFiscal doc(solto);
    EXPECT_EQ(doc.Raiz(), "nfeProc");
    EXPECT_EQ(doc.Id(), "NFe" + intacta.chave);
    // The values the checks bind to, from the checked tree: the key, the signature's digest, the
    // issuer, the issue time; the protocol's key, digest and receipt time.
    const QRegularExpression resumo("<DigestValue>([^<]+)</DigestValue>"), dhEmi("<dhEmi>([^<]+)</dhEmi>"),
        dhRecbto("<dhRecbto>([^<]+)</dhRecbto>");
    const QString xml = QString::fromUtf8(intacta.xml);
    EXPECT_EQ(doc.Chave(), intacta.chave);
    EXPECT_EQ(doc.Resumo(), resumo.match(xml).captured(1));
    EXPECT_EQ(doc.Emitente(), "44555666000181");
    EXPECT_EQ(doc.Emissao(), QDateTime::fromString(dhEmi.match(xml).captured(1), Qt::ISODate));
    EXPECT_EQ(doc.ProtocoloChave(), intacta.chave);
    EXPECT_EQ(doc.ProtocoloResumo(), doc.Resumo());
    EXPECT_EQ(doc.Recebimento(), QDateTime::fromString(dhRecbto.match(xml).captured(1), Qt::ISODate));
    EXPECT_TRUE(doc.Recebimento().isValid());
    EXPECT_TRUE(doc.Assinado());
    EXPECT_TRUE(doc.ComProtocolo());
    const QByteArray texto = doc.Texto();
    EXPECT_TRUE(texto.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal"
                                 ".inf.br/nfe\" versao=\"4.00\"><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                                 "<infNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" Id=\"NFe"))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains("<!--"));
    EXPECT_FALSE(texto.contains('\n'));
    EXPECT_EQ(TDocumentoFiscal(texto).Texto(), texto);

    TDFeSSL ssl;
    ssl.SetSSLXmlSignLib(xsXmlSec);
    const TDocumentoFiscal::Verificacao v = doc.Verificar(ssl);
    EXPECT_EQ(v.Erro.toStdString(), "");
    EXPECT_EQ(v.Assinante, "CNPJ 44.555.666/0001-81");
    EXPECT_TRUE(v.Aviso.startsWith("A autoridade certificadora do assinante não foi conferida"))
        << v.Aviso.toStdString();
    EXPECT_EQ(doc.Verificar(ssl).Aviso, QString());
    // A trusted list that reads no certificate refuses rather than trusting nothing silently.
    zeltest::TempDir dir;
    dir.write("vazia.pem", "nada aqui");
    ssl.CAsAssinantes = dir.file("vazia.pem");
    EXPECT_TRUE(doc.Verificar(ssl).Erro.startsWith("Erro: Nenhum certificado de autoridade certificadora foi lido"));
    ssl.CAsAssinantes = dir.path(); // a folder: every file in it is read
    zeltest::gravarCA(dir.path());
    EXPECT_EQ(doc.Verificar(ssl).Erro, QString());
}

// The wrapper's version and the protocol's Id: the forms every document writes are taken, and
// anything else only as their patterns take it.
TEST(DocumentoFiscalTest, VersaoEIdDosEnvoltorios)
{
    const QByteArray intacta = zeltest::NotasAdulteradas(Nota, 1).first().xml;
    const auto ler = [](const QByteArray& xml) {
        try {
            TDocumentoFiscal d(xml);
            return QString();
        } catch (const EVorqDFeException& e) {
            return e.Message();
        }
    };
    const QByteArray longo(60, 'a');
    struct Caso {
        const char* atributo;
        QByteArray valor;
        bool aceito;
    };
    const Caso casos[] = {
        {"versao", "4.00", true},   {"versao", "10.00", true},  {"versao", "04.00", true},
        {"versao", "4.0", false},   {"versao", "4.000", false}, {"versao", "123.00", false},
        {"versao", "4,00", false},  {"versao", "a.00", false},  {"versao", "", false},
        {"versao", "4.0a", false},  {"Id", "ID135260000000001", true}, {"Id", "_a.b-c9", true},
        {"Id", longo, true},        {"Id", longo + "a", false}, {"Id", "1D", false},
        {"Id", "ID 1", false},      {"Id", "ID/1", false},      {"Id", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.atributo) + "=" + c.valor.toStdString());
        QByteArray xml = intacta;
        const bool versao = QByteArray(c.atributo) == "versao";
        const QByteArray antes = versao ? "<nfeProc versao=\"" : "<infProt Id=\"";
        const qsizetype ini = xml.indexOf(antes) + antes.size();
        ASSERT_GE(ini, antes.size());
        xml.replace(ini, xml.indexOf('"', ini) - ini, c.valor);
        const QString esperado =
            c.aceito ? QString()
                     : QStringLiteral("Erro: O atributo %1 do elemento <%2> tem um valor fora do leiaute: \"%3\"")
                           .arg(QString::fromLatin1(c.atributo), versao ? QStringLiteral("nfeProc") : QStringLiteral("infProt"),
                                QString::fromLatin1(c.valor.size() > 60 ? c.valor.left(60) + "..." : c.valor));
        EXPECT_EQ(ler(xml).toStdString(), esperado.toStdString());
    }
}

// The list of trusted authorities is read from regular files only, bounded: a FIFO or a device
// is refused at once (it used to hang the check or fill the memory), a file too large too; in a
// folder, what is not a regular file is passed over.
TEST(DocumentoFiscalTest, ListaDeAutoridadesSoDeArquivosComuns)
{
    const TDocumentoFiscal doc(zeltest::NotasAdulteradas(Nota, 1).first().xml);
    zeltest::TempDir dir;
    const QString pasta = dir.file("pasta");
    QDir().mkpath(pasta);
    zeltest::gravarCA(pasta);
    const QString fifo = dir.file("fifo"), fifoNaPasta = pasta + "/fifo";
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_EQ(mkfifo(QFile::encodeName(fifoNaPasta).constData(), 0600), 0);
    {
        QFile grande(dir.file("grande.pem"));
        ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
        ASSERT_TRUE(grande.resize(4 * 1024 * 1024 + 1));
    }
    const QString naoComum = QStringLiteral(", na lista das autoridades confiáveis para as assinaturas, não é um "
                                            "arquivo comum nem uma pasta de arquivos");
    const struct {
        QString lista, erro;
    } casos[] = {
        {fifo, "Erro: \"" + fifo + "\"" + naoComum},
        {"/dev/zero", "Erro: \"/dev/zero\"" + naoComum},
        {dir.file("grande.pem"),
         "Erro: \"" + dir.file("grande.pem") +
             "\", na lista das autoridades confiáveis para as assinaturas, tem mais de 4 MB"},
        {pasta, QString()},
    };
    TDFeSSL ssl;
    ssl.SetSSLXmlSignLib(xsXmlSec);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lista.toStdString());
        ssl.CAsAssinantes = c.lista;
        EXPECT_EQ(doc.Verificar(ssl).Erro.toStdString(), c.erro.toStdString());
    }
}

// An event and its answer: the same shape rules (the author's CNPJ before the details, the
// answer's fields once each), checked before its signature.
TEST(DocumentoFiscalTest, EventoEResposta)
{
    // The correction letter's conditions of use, as the layout fixes them.
    static const QByteArray kCondicoesDeUso =
        "<xCondUso>A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de "
        "dezembro de 1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, "
        "desde que o erro nao esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: "
        "base de calculo, aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a "
        "correcao de dados cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao "
        "ou de saida.</xCondUso>";
    const QByteArray chave = ChaveComDigito("3526034455566600018155001000000001100000001");
    // Another note of the same supplier.
    const QByteArray outra = ChaveComDigito("3526034455566600018155001000000002100000002");
    const auto evento = [&](const QByteArray& antes, const QByteArray& depois,
                            const QByteArray& correcao = "<xCorrecao>Peso bruto 12 kg</xCorrecao>",
                            const QByteArray& chNFe = {}) {
        const QByteArray quando =
            QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate).toUtf8();
        return zeltest::AssinarComo(
            zeltest::certificadosTeste().fornecedor.pfx,
            "<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\"ID110110" + chave +
                "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>" + antes + "<chNFe>" + (chNFe.isEmpty() ? chave : chNFe) +
                "</chNFe><dhEvento>" + quando +
                "</dhEvento><tpEvento>110110</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento>"
                "<detEvento versao=\"1.00\"><descEvento>Carta de Correcao</descEvento>" + correcao + kCondicoesDeUso +
                "</detEvento>" +
                depois + "</infEvento></evento>",
            "evento", "infEvento");
    };
    // The answer registering it: campos after its cStat (its own xMotivo, or the usual one before them).
    const auto proc = [&](const QByteArray& ev, const QByteArray& campos) {
        const QByteArray quando =
            QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600).toString(Qt::ISODate).toUtf8();
        return "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">" + ev +
               "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>"
               "35</cOrgao><cStat>135</cStat>" +
               (campos.startsWith("<xMotivo>") ? QByteArray() : QByteArray("<xMotivo>Evento registrado</xMotivo>")) +
               campos + "<dhRegEvento>" + quando + "</dhRegEvento><nProt>135260000000009</nProt></infEvento></retEvento>"
               "</procEventoNFe>";
    };
    const QByteArray cnpj = "<CNPJ>44555666000181</CNPJ>";
    // An event of the type tipo with those details, by the supplier.
    const auto eventoDe = [&](const QByteArray& tipo, const QByteArray& detalhes) {
        QByteArray ev = evento(cnpj, {});
        ev.replace("ID110110", "ID" + tipo).replace("<tpEvento>110110</tpEvento>", "<tpEvento>" + tipo + "</tpEvento>");
        const qsizetype ini = ev.indexOf("<descEvento>"), fim = ev.indexOf("</detEvento>");
        return AssinarDeNovo(ev.replace(ini, fim - ini, detalhes));
    };
    const QByteArray cancelamento = "<descEvento>Cancelamento</descEvento><nProt>135260000000001</nProt><xJust>Nota "
                                    "emitida com erro</xJust>";
    const auto detalhe = [](const char* elemento, const char* admite) {
        return QStringLiteral("Erro: O elemento <%1> não é aceito dentro de <detEvento> no elemento <infEvento> "
                              "assinado: o leiaute admite nele só %2")
            .arg(QLatin1String(elemento), QString::fromUtf8(admite));
    };
    const auto falta = [](const char* elemento, const char* grupo) {
        return QStringLiteral("Erro: Falta o elemento <%1> em <%2> no elemento <infEvento> assinado")
            .arg(QLatin1String(elemento), QLatin1String(grupo));
    };
    // The answer's fields: one taken out, or written as valor.
    const auto resposta = [](QByteArray xml, const char* campo, const QByteArray& valor) {
        const qsizetype ret = xml.indexOf("<retEvento");
        const qsizetype ini = xml.indexOf(QByteArray("<") + campo + '>', ret);
        const qsizetype fim = xml.indexOf(QByteArray("</") + campo + '>', ini) + qsizetype(std::strlen(campo)) + 3;
        return xml.replace(ini, fim - ini, valor.isNull() ? QByteArray()
                                                          : QByteArray("<") + campo + '>' + valor + "</" + campo + '>');
    };
    struct Caso {
        const char* nome;
        QByteArray xml;
        QString erro;
    } casos[] = {
        {"registrado", proc(evento(cnpj, {}), "<xMotivo>Evento registrado</xMotivo>"), QString()},
        {"autor depois dos detalhes", proc(evento({}, cnpj), {}),
         "Erro: O elemento <CNPJ> está fora do seu lugar dentro de <infEvento>, no elemento <infEvento> assinado"},
        {"campo de outro documento", proc(evento(cnpj, {}).replace("<tpAmb>", "<cStat>135</cStat><tpAmb>"), {}),
         "Erro: O elemento <cStat> não é aceito dentro de <infEvento> no elemento <infEvento> assinado: o leiaute "
         "admite nele só <cOrgao>, <tpAmb>, <CNPJ>, <CPF>, <chNFe>, <dhEvento>, <tpEvento>, <nSeqEvento>, <verEvento> "
         "e <detEvento>"},
        {"correção com o nome em outra grafia", proc(evento(cnpj, {}, "<xcorrecao>Peso 1 kg</xcorrecao>"), {}),
         "Erro: O elemento <xcorrecao> não é aceito dentro de <detEvento> no elemento <infEvento> assinado: o leiaute "
         "o escreve <xCorrecao>"},
        {"segunda correção", proc(evento(cnpj, {}, "<xCorrecao>A</xCorrecao><xCorrecao>B</xCorrecao>"), {}),
         "Erro: O elemento <detEvento> contém mais de um elemento <xCorrecao>"},
        {"resposta com cStat repetido", proc(evento(cnpj, {}), "<cStat>101</cStat>"),
         "Erro: O elemento <infEvento> contém mais de um elemento <cStat>"},
        {"resposta com grupo", proc(evento(cnpj, {}), "<xMotivo><b>x</b></xMotivo>"),
         "Erro: O campo <xMotivo> contém o elemento <b>, e não só o seu valor"},
        // The event's key is the one its Id names: an event is never read as another note's.
        {"chNFe de outra nota que a do Id", proc(evento(cnpj, {}, "<xCorrecao>Peso bruto 12 kg</xCorrecao>", outra), {}),
         "Erro: O evento traz em <chNFe> a chave de acesso " + outra + ", e em seu Id a chave " + chave},
        {"resposta de outra nota", proc(evento(cnpj, {}), "<chNFe>" + outra + "</chNFe>"),
         "Erro: A resposta da SEFAZ ao evento (retEvento) traz em <chNFe> a chave de acesso " + outra +
             ", e o evento é da chave " + chave},
        {"dhEvento sem fuso", proc(evento(cnpj, {}).replace("-03:00</dhEvento>", "</dhEvento>"), {}),
         "Erro: O campo <dhEvento> de <infEvento> no elemento <infEvento> assinado tem o valor"},
        // (the layout writes the sequence without a zero on the left, where the Id writes two digits)
        {"nSeqEvento com zero à esquerda", proc(evento(cnpj, {}).replace(">1</nSeqEvento>", ">01</nSeqEvento>"), {}),
         "Erro: O campo <nSeqEvento> de <infEvento> no elemento <infEvento> assinado tem o valor \"01\", que não é um "
         "número de 1 a 2 algarismos sem zeros à esquerda"},
        // Each type of event with its own details, the required ones there.
        {"cancelamento", proc(eventoDe("110111", cancelamento), {}), QString()},
        {"cancelamento sem o protocolo da nota",
         proc(eventoDe("110111", QByteArray(cancelamento).replace("<nProt>135260000000001</nProt>", "")), {}),
         falta("nProt", "detEvento")},
        {"cancelamento com a correção de uma carta",
         proc(eventoDe("110111", cancelamento + "<xCorrecao>Peso bruto 12 kg</xCorrecao>"), {}),
         detalhe("xCorrecao", "<descEvento>, <nProt> e <xJust>")},
        {"cancelamento com o protocolo fora da forma",
         proc(eventoDe("110111", QByteArray(cancelamento).replace("135260000000001", "1352600000000A1")), {}),
         "Erro: O campo <nProt> de <detEvento> no elemento <infEvento> assinado tem o valor \"1352600000000A1\", que "
         "não é um número de 15 algarismos"},
        {"carta de correção com o protocolo de um cancelamento",
         proc(evento(cnpj, {}, "<xCorrecao>Peso bruto 12 kg</xCorrecao><nProt>135260000000001</nProt>"), {}),
         detalhe("nProt", "<descEvento>, <xCorrecao> e <xCondUso>")},
        {"carta de correção sem as condições de uso",
         proc(eventoDe("110110", "<descEvento>Carta de Correcao</descEvento><xCorrecao>Peso bruto 12 kg</xCorrecao>"),
              {}),
         falta("xCondUso", "detEvento")},
        {"ciência da operação", proc(eventoDe("210210", "<descEvento>Ciencia da Operacao</descEvento>"), {}), QString()},
        {"confirmação da operação com uma justificativa",
         proc(eventoDe("210200", "<descEvento>Confirmacao da Operacao</descEvento><xJust>Mercadoria recebida</xJust>"),
              {}),
         detalhe("xJust", "<descEvento>")},
        {"operação não realizada sem a justificativa",
         proc(eventoDe("210240", "<descEvento>Operacao nao Realizada</descEvento>"), {}), falta("xJust", "detEvento")},
        // The answer: its required fields, its protocol's form.
        {"resposta sem a data do registro", resposta(proc(evento(cnpj, {}), {}), "dhRegEvento", QByteArray()),
         "Erro: Falta o elemento <dhRegEvento> em <infEvento>, em <retEvento>"},
        {"resposta com o protocolo fora da forma", resposta(proc(evento(cnpj, {}), {}), "nProt", "12"),
         "Erro: O campo <nProt> de <retEvento> tem o valor \"12\", que não é um número de 15 algarismos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const backends::Via& via : backends::kVias) {
            const QString msg = Verificar(c.xml, via, QString());
            if (c.erro.endsWith(QLatin1String("tem o valor"))) // the rest names the time written
                EXPECT_TRUE(msg.startsWith(c.erro)) << msg.toStdString() << " / " << via.nome;
            else
                EXPECT_EQ(msg.toStdString(), c.erro.toStdString()) << via.nome;
        }
    }
}

// The children of a group that exclude each other stand on the group's line of the layout, each
// set of two or more of its children (a set of one, a mark written once, excludes nothing); the
// sets of a few groups, as the layout gives them.
TEST(DocumentoFiscalTest, EscolhasNasLinhasDoLeiaute)
{
    // Each set of the group: "!" when exactly one is required, then its children's names.
    const auto conjuntos = [](const leiaute::Grupo& g) {
        QStringList r;
        for (const leiaute::Escolha& e : g.escolhas) {
            QStringList nomes;
            for (const leiaute::Filho& f : g.filhos)
                if (f.escolhas & e.bit)
                    nomes << QString::fromUtf8(f.nome);
            r << (e.obrigatoria ? QStringLiteral("! ") : QString()) + nomes.join(u' ');
        }
        return r;
    };
    int vistos = 0;
    for (const leiaute::Grupo* g : leiaute::GruposDoLeiaute())
        for (const leiaute::Escolha& e : g->escolhas) {
            int filhos = 0;
            for (const leiaute::Filho& f : g->filhos)
                filhos += (f.escolhas & e.bit) != 0;
            EXPECT_GE(filhos, 2) << g->nome.toStdString() << ": " << conjuntos(*g).join(u'/').toStdString();
            ++vistos;
        }
    EXPECT_EQ(vistos, 31); // (the sets the layout gives, each once)
    const struct {
        const char *pai, *nome;
        QStringList conjuntos;
    } casos[] = {
        {"", "imposto", {"! ICMS ISSQN", "II ISSQN"}},
        {"", "transp", {"veicTransp vagao balsa", "reboque vagao balsa"}},
        {"", "prod", {"veicProd med arma comb nRECOPI"}},
        {"", "dest", {"! CNPJ CPF idEstrangeiro"}},
        {"", "PISOutr", {"! vBC qBCProd", "! pPIS vAliqProd"}},
        {"", "COFINSST", {"! vBC qBCProd", "! pCOFINS vAliqProd"}},
        {"", "NFref", {"! refNFe refNFeSig refNF refNFP refCTe refECF"}},
        {"", "IBSCBS", {"gIBSCBS gIBSCBSMono gTransfCred gAjusteCompet"}},
        {"retEvento", "infEvento", {"CNPJDest CPFDest"}},
        {"", "infEvento", {"! CNPJ CPF"}},
        {"", "ide", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const leiaute::Grupo* g = leiaute::GrupoDoLeiaute(c.pai, c.nome);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(conjuntos(*g), c.conjuntos);
    }
    const leiaute::Grupo* icms = leiaute::GrupoDoLeiaute("", "ICMS");
    ASSERT_EQ(icms->escolhas.size(), 1u);
    EXPECT_TRUE(icms->escolhas[0].obrigatoria);
    for (const leiaute::Filho& f : icms->filhos)
        EXPECT_TRUE(f.escolhas & icms->escolhas[0].bit) << f.nome.toStdString();
}

// A document beyond the bounds of a fiscal document is refused before it is read, with the same
// message whichever way the door would read it: its plain reading (which counts as it goes), or,
// for a text it leaves to libxml2 (a comment, 65 attributes or more on a tag), one pass before.
TEST(DocumentoFiscalTest, LimitesComAMesmaMensagemPelasDuasLeituras)
{
    const QByteArray nota = zeltest::NotasAdulteradas(Nota, 1).first().xml;
    const auto noProc = [&](const QByteArray& extra) {
        return QByteArray(nota).insert(nota.indexOf("<nfeProc") + 8, extra);
    };
    const auto dentro = [&](const QByteArray& elementos) {
        return QByteArray(nota).insert(nota.indexOf("</NFe>") + 6, elementos);
    };
    const QString demais = QStringLiteral("Erro: O elemento <nfeProc> do documento traz mais de 10 atributos, mais do "
                                          "que um documento fiscal tem");
    const QString fundo = QStringLiteral("Erro: O documento tem elementos a mais de 20 níveis de profundidade, mais do "
                                         "que um documento fiscal tem");
    // (inside nfeProc, at 1: 20 more are 21 levels)
    const QByteArray funda = QByteArray("<a>").repeated(20) + QByteArray("</a>").repeated(20);
    const struct {
        const char* nome;
        QByteArray xml;
        QString erro;
    } casos[] = {
        {"11 atributos, leitura plana", noProc(backends::Atributos(9)), demais},
        {"11 atributos e um comentário, libxml2", noProc(backends::Atributos(9)) + "<!-- c -->", demais},
        {"65 atributos, libxml2", noProc(backends::Atributos(63)), demais},
        {"21 níveis, leitura plana", dentro(funda), fundo},
        {"21 níveis e um comentário, libxml2", dentro(funda) + "<!-- c -->", fundo},
        {"20 níveis: recusado pelo seu lugar, não pela profundidade",
         dentro(QByteArray("<a>").repeated(19) + QByteArray("</a>").repeated(19)),
         QStringLiteral("Erro: O elemento <a> não é aceito dentro de <nfeProc>")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QString msg;
        try {
            TDocumentoFiscal d(c.xml);
        } catch (const EVorqDFeException& e) {
            msg = e.Message();
        }
        EXPECT_TRUE(msg.startsWith(c.erro)) << msg.toStdString();
    }
}

// Text between the elements of a group is refused, wherever it stands (an item checked whole, an
// item checked by the one before it, a group, the signed element, a wrapper), with the message
// of the tree; blanks there are kept, and read the plain way; a reference to a blank, which the
// tree takes for one, is read by libxml2 and kept.
TEST(DocumentoFiscalTest, TextoSoltoEntreOsElementos)
{
    QByteArray base = ComSegundoItem(Nota(1, QDateTime::currentDateTime()));
    const auto com = [&](const QByteArray& onde, const QByteArray& texto, int vez) {
        qsizetype i = -1;
        for (int k = 0; k < vez; ++k)
            i = base.indexOf(onde, i + 1);
        return QByteArray(base).insert(i, texto);
    };
    const auto solto = [](const char* grupo) { return QStringLiteral("Erro: Há texto solto dentro de <%1>").arg(grupo); };
    const struct {
        const char* nome;
        QByteArray xml;
        QString erro; // empty: kept
        bool plana;   // kept by the plain reading
    } casos[] = {
        {"intacta", base, QString(), true},
        {"brancos no segundo item", com("<vProd>1.00", " \r\n\t", 1), QString(), true},
        {"brancos no primeiro item e no grupo", com("<vProd>", "\n  ", 1).replace("<natOp>", "\n<natOp>"), QString(),
         true},
        {"texto no primeiro item", com("<vProd>", "x", 1), solto("prod"), false},
        {"texto no segundo item", com("<vProd>", "x", 2), solto("prod"), false},
        {"texto depois de um branco no segundo item", com("</prod>", "  x", 2), solto("prod"), false},
        {"texto no item, fora do prod", com("</det>", "x", 2), solto("det"), false},
        {"referência a & no segundo item", com("<vProd>", "&amp;", 2), solto("prod"), false},
        {"> no segundo item", com("<vProd>", ">", 2), solto("prod"), false},
        {"texto no ide", com("<cUF>", "35", 1), solto("ide"), false},
        {"texto no elemento assinado", com("<total>", "x", 1), solto("infNFe"), false},
        {"texto na NFe", com("</NFe>", "x", 1), solto("NFe"), false},
        {"referência a um espaço", com("<vProd>1.00", "&#32;", 1), QString(), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QString msg;
        bool plana = false;
        try {
            const TDocumentoFiscal d(c.xml);
            plana = d.Leitura() != nullptr;
        } catch (const EVorqDFeException& e) {
            msg = e.Message();
        }
        EXPECT_EQ(msg, c.erro);
        EXPECT_EQ(plana, c.plana);
    }
}

// An item shaped as the one before it is checked by that one's places and forms: each value of
// it is refused with the message the first item's gets, and its blanks and usual spellings kept,
// read the plain way.
TEST(DocumentoFiscalTest, ValoresDoItemComoOAnterior)
{
    QByteArray base = ComSegundoItem(Nota(1, QDateTime::currentDateTime()));
    // The value of the item's vProd (vez: 1 or 2) written as valor.
    const auto comValor = [&](const QByteArray& valor, int vez) {
        qsizetype i = -1;
        for (int k = 0; k < vez; ++k)
            i = base.indexOf("<vProd>", i + 1);
        const qsizetype ini = i + 7;
        return QByteArray(base).replace(ini, base.indexOf('<', ini) - ini, valor);
    };
    const auto ler = [](const QByteArray& xml, bool* plana = nullptr) {
        try {
            const TDocumentoFiscal d(xml);
            if (plana)
                *plana = d.Leitura() != nullptr;
            return QString();
        } catch (const EVorqDFeException& e) {
            return e.Message();
        }
    };
    for (const QByteArray& v : {QByteArray("1.00"), QByteArray("0"), QByteArray("1234567890123.99"), QByteArray("7")}) {
        SCOPED_TRACE(v.toStdString());
        bool plana = false;
        EXPECT_EQ(ler(comValor(v, 2), &plana), QString());
        EXPECT_TRUE(plana);
    }
    for (const QByteArray& v : {QByteArray("-1.00"), QByteArray("1.000"), QByteArray("1,00"), QByteArray(""),
                                QByteArray(" 1.00"), QByteArray("1."), QByteArray("12345678901234.00"),
                                QByteArray("1e2"), QByteArray("1&#46;00"), QByteArray("\xEF\xBC\x91.00"),
                                QByteArray("7.5"), QByteArray("01.00")}) {
        SCOPED_TRACE(v.toStdString());
        const QString valor = v == "1&#46;00" ? QStringLiteral("1.00") : QString::fromUtf8(v);
        const QString esperado =
            QStringLiteral("Erro: O campo <vProd> de <prod> no elemento <infNFe> assinado tem o valor \"%1\", que não "
                           "é um número com até 13 algarismos antes do ponto decimal, sem zeros à esquerda, e 2 casas "
                           "decimais ou nenhuma, sem sinal, espaços nem outras marcas")
                .arg(valor);
        const QString noSegundo = ler(comValor(v, 2));
        if (v == "1&#46;00") { // (a reference to a '.', a value of the form once turned)
            EXPECT_EQ(noSegundo, QString());
            continue;
        }
        EXPECT_EQ(noSegundo, esperado);
        EXPECT_EQ(ler(comValor(v, 1)), esperado);
    }
    // The second item's number, taken without its pattern when of the usual form.
    EXPECT_EQ(ler(QByteArray(base).replace("nItem=\"2\"", "nItem=\"02\"")),
              QStringLiteral("Erro: O 2º item do elemento <infNFe> assinado traz nItem=\"02\": os itens se numeram 1, "
                             "2, 3 ... na sua ordem"));
}

// Items whose groups are written byte for byte as the item before's (an item's taxes mostly are):
// a value or an element changed in one of them, however deep, is refused with the message the
// first item's gets; an item kept has its elements numbered as the first one's, for the readers.
TEST(DocumentoFiscalTest, GruposDoItemEscritosComoODoAnterior)
{
    // Three items, the second and third written as the first but for their number and code.
    QByteArray base = ComSegundoItem(Nota(1, QDateTime::currentDateTime()));
    {
        const qsizetype ini = base.indexOf("<det nItem=\"2\""), fim = base.indexOf("</det>", ini) + 6;
        QByteArray terceiro = base.mid(ini, fim - ini);
        terceiro.replace("nItem=\"2\"", "nItem=\"3\"").replace("<cProd>2</cProd>", "<cProd>3</cProd>");
        base.insert(fim, terceiro);
    }
    // The vez-th occurrence of de written as para.
    const auto trocado = [&](const QByteArray& de, const QByteArray& para, int vez) {
        qsizetype i = -1;
        for (int k = 0; k < vez; ++k)
            i = base.indexOf(de, i + 1);
        return QByteArray(base).replace(i, de.size(), para);
    };
    const auto ler = [](const QByteArray& xml, bool* plana = nullptr) {
        try {
            const TDocumentoFiscal d(xml);
            if (plana)
                *plana = d.Leitura() != nullptr;
            return QString();
        } catch (const EVorqDFeException& e) {
            return e.Message();
        }
    };
    const struct {
        const char* nome;
        QByteArray de, para;
    } casos[] = {
        {"valor fora da forma no fundo do grupo", "<pICMS>18.00</pICMS>", "<pICMS>18,00</pICMS>"},
        {"valor do último campo do grupo", "<vCOFINS>93.83</vCOFINS>", "<vCOFINS>-93.83</vCOFINS>"},
        {"campo repetido", "<vBC>1234.56</vBC><pICMS>", "<vBC>1234.56</vBC><vBC>1.00</vBC><pICMS>"},
        {"campo fora do lugar", "<orig>0</orig><CST>00</CST>", "<CST>00</CST><orig>0</orig>"},
        {"grupo que falta", "<PIS><PISAliq>", "<PIS><PISNT><CST>04</CST></PISNT></PIS><PIS><PISAliq>"},
        {"atributo que o leiaute não admite", "<ICMS00>", "<ICMS00 x=\"1\">"},
        {"texto solto", "</ICMS00>", "x</ICMS00>"},
        {"nome de um grupo lido", "</COFINSAliq>", "<CNPJ>44555666000181</CNPJ></COFINSAliq>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString noPrimeiro = ler(trocado(c.de, c.para, 1));
        EXPECT_TRUE(noPrimeiro.startsWith("Erro: ")) << noPrimeiro.toStdString();
        for (const int vez : {2, 3}) {
            SCOPED_TRACE(vez);
            EXPECT_EQ(ler(trocado(c.de, c.para, vez)), noPrimeiro);
        }
    }
    // Kept, read the plain way: the third item's elements numbered as the first one's, each a
    // name of the layout.
    const TDocumentoFiscal d(base);
    const TDocumentoPlano* plano = d.Leitura();
    ASSERT_TRUE(plano);
    const std::vector<int> itens = ItensDaLeitura(*plano);
    ASSERT_EQ(itens.size(), 3u);
    NumeradoComoOPrimeiro(*plano, itens, 2);
}

// The issue time as Qt reads the ISO text, in every zone a note may write.
TEST(DocumentoFiscalTest, HoraDaEmissaoComoOTextoDiz)
{
    const QByteArray base = Nota(1, QDateTime::currentDateTime());
    const qsizetype ini = base.indexOf("<dhEmi>") + 7, fim = base.indexOf("</dhEmi>");
    for (const char* dh : {"2026-03-10T09:15:30-03:00", "2026-03-10T23:59:59-05:00", "2026-01-01T00:00:00-01:00",
                           "2026-03-10T09:15:30+00:00", "2024-02-29T12:00:00-02:00"}) {
        SCOPED_TRACE(dh);
        const QDateTime esperado = QDateTime::fromString(QString::fromLatin1(dh), Qt::ISODate);
        const QDateTime lido = TDocumentoFiscal(QByteArray(base).replace(ini, fim - ini, dh)).Emissao();
        EXPECT_TRUE(lido.isValid());
        EXPECT_EQ(lido, esperado);
        EXPECT_EQ(lido.timeSpec(), esperado.timeSpec());
        EXPECT_EQ(lido.offsetFromUtc(), esperado.offsetFromUtc());
        EXPECT_EQ(lido.toString(Qt::ISODate), QString::fromLatin1(dh).replace("+00:00", "Z"));
    }
}

// A signature written with blanks and line breaks between its elements, as some signers indent
// it: its SignedInfo is verified as written (libxml2's canonical text of it is what the signer
// signed), on every way, the door's own reading included; the same blanks put in after signing
// break it alike.
TEST(DocumentoFiscalTest, AssinaturaEscritaComBrancos)
{
    const zeltest::CertificadosTeste& certs = zeltest::certificadosTeste();
    const QByteArray assinada =
        zeltest::AssinarComo(certs.fornecedor.pfx, Nota(1, QDateTime::currentDateTime()), "NFe", "infNFe");
    // Blanks before each of the marks.
    const auto comBrancos = [](QByteArray xml, std::initializer_list<std::pair<const char*, const char*>> marcas) {
        for (const auto& [marca, branco] : marcas)
            xml.replace(marca, QByteArray(branco) + marca);
        return xml;
    };
    // The SignedInfo signed again with the supplier's key, as libxml2 writes its canonical text.
    const auto assinadaDeNovo = [&](const QByteArray& xml) {
        xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
        if (!doc)
            return QByteArray();
        xmlNodePtr info = nullptr;
        const std::function<void(xmlNodePtr)> achar = [&](xmlNodePtr n) {
            for (; n && !info; n = n->next) {
                if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST "SignedInfo"))
                    info = n;
                else
                    achar(n->children);
            }
        };
        achar(xmlDocGetRootElement(doc));
        QByteArray canonico;
        const bool ok = info && zeltest::CanonicoLibxml2(doc, info, nullptr, canonico);
        xmlFreeDoc(doc);
        BIO* bk = BIO_new_mem_buf(certs.fornecedor.keyPem.constData(), int(certs.fornecedor.keyPem.size()));
        EVP_PKEY* chave = PEM_read_bio_PrivateKey(bk, nullptr, nullptr, nullptr);
        BIO_free(bk);
        QByteArray valor(512, '\0');
        size_t n = size_t(valor.size());
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        const bool assinado = ok && chave && EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, chave) == 1
                              && EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(valor.data()), &n,
                                                reinterpret_cast<const unsigned char*>(canonico.constData()),
                                                size_t(canonico.size()))
                                     == 1;
        EVP_MD_CTX_free(ctx);
        EVP_PKEY_free(chave);
        if (!assinado)
            return QByteArray();
        valor.truncate(qsizetype(n));
        const qsizetype ini = xml.indexOf("<SignatureValue>") + 16, fim = xml.indexOf("</SignatureValue>");
        return QByteArray(xml).replace(ini, fim - ini, valor.toBase64());
    };
    const QByteArray foraDoSignedInfo =
        comBrancos(assinada, {{"<SignedInfo>", "\n  "}, {"<SignatureValue>", "\n  "}, {"<KeyInfo>", "\n  "},
                              {"</Signature>", "\n"}});
    const QByteArray dentroDoSignedInfo = comBrancos(
        foraDoSignedInfo, {{"<CanonicalizationMethod", "\n    "}, {"<SignatureMethod", "\n    "},
                           {"<Reference", "\n    "}, {"<Transform ", "\n\t"}, {"<DigestValue>", "\n      "},
                           {"</SignedInfo>", "\n  "}});
    const QByteArray dentroAssinado = assinadaDeNovo(dentroDoSignedInfo);
    ASSERT_FALSE(dentroAssinado.isEmpty());
    ASSERT_NE(dentroAssinado, dentroDoSignedInfo);
    const struct {
        const char* nome;
        QByteArray xml;
        QString erro;
    } casos[] = {
        {"como assinada", assinada, QString()},
        {"brancos fora do SignedInfo", foraDoSignedInfo, QString()},
        {"brancos no SignedInfo, assinados assim", dentroAssinado, QString()},
        {"brancos no SignedInfo depois de assinada", dentroDoSignedInfo, QStringLiteral("Erro: Assinatura é inválida")},
        {"brancos no SignedInfo mudados depois de assinada", QByteArray(dentroAssinado).replace("\n\t", "\n "),
         QStringLiteral("Erro: Assinatura é inválida")},
    };
    for (const auto& c : casos) {
        for (const backends::Via& via : backends::kVias) {
            SCOPED_TRACE(std::string(c.nome) + " / " + via.nome);
            EXPECT_EQ(Verificar(c.xml, via, QString()), c.erro);
        }
        SCOPED_TRACE(c.nome);
        EXPECT_NE(TDocumentoFiscal(c.xml).Leitura(), nullptr);
    }
}

// The signer's certificate written in the ways a signature may write it, and replaced by another
// one: the same verdict on every way, the door's own reading included.
TEST(DocumentoFiscalTest, CertificadoDaAssinaturaEscritoDeOutrasFormas)
{
    const zeltest::CertificadosTeste& certs = zeltest::certificadosTeste();
    const QByteArray assinada =
        zeltest::AssinarComo(certs.fornecedor.pfx, Nota(1, QDateTime::currentDateTime()), "NFe", "infNFe");
    const qsizetype ini = assinada.indexOf("<X509Certificate>") + 17, fim = assinada.indexOf("</X509Certificate>");
    ASSERT_GT(ini, 17);
    const QByteArray base64 = assinada.mid(ini, fim - ini);
    QByteArray emLinhas;
    for (qsizetype i = 0; i < base64.size(); i += 64)
        emLinhas += "\n" + base64.mid(i, 64);
    const auto comCertificado = [&](const QByteArray& texto) { return QByteArray(assinada).replace(ini, fim - ini, texto); };
    const QString invalida = QStringLiteral("Erro: Assinatura é inválida");
    const struct {
        const char* nome;
        QByteArray xml;
        QString erro;
    } casos[] = {
        {"como assinada", assinada, QString()},
        {"espaço na marca", QByteArray(assinada).replace("<X509Certificate>", "<X509Certificate >"), QString()},
        {"namespace repetido na marca",
         QByteArray(assinada).replace("<X509Certificate>",
                                      "<X509Certificate xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"),
         QString()},
        {"em linhas", comCertificado(emLinhas + "\n"), QString()},
        {"com uma referência", comCertificado("&#" + QByteArray::number(int(base64[0])) + ";" + base64.mid(1)),
         QString()},
        {"de outro titular", comCertificado(certs.empresa.certDer.toBase64()), invalida},
    };
    for (const auto& c : casos) {
        QString primeira;
        for (const backends::Via& via : backends::kVias) {
            SCOPED_TRACE(std::string(c.nome) + " / " + via.nome);
            const QString msg = Verificar(c.xml, via, QString());
            if (&via == &backends::kVias[0])
                primeira = msg;
            EXPECT_EQ(msg, primeira);
        }
        SCOPED_TRACE(c.nome);
        if (c.erro.isEmpty())
            EXPECT_EQ(primeira, QString());
        else
            EXPECT_TRUE(primeira.startsWith(c.erro)) << primeira.toStdString();
    }
}

// A note of many items alike in shape whose values differ from item to item, as most notes'
// do: kept and read the plain way, every item's elements numbered as the first one's; a value
// spoiled deep in a group of a late item is refused with the message the first item's gets.
TEST(DocumentoFiscalTest, ItensDeValoresDiferentes)
{
    QByteArray base = Nota(1, QDateTime::currentDateTime());
    const qsizetype ini = base.indexOf("<det "), fim = base.indexOf("</det>") + 6;
    const QByteArray primeiro = base.mid(ini, fim - ini);
    QByteArray itens = primeiro;
    for (int i = 2; i <= 14; ++i) {
        const QByteArray v = QByteArray::number(i * 7) + "." + QByteArray::number(10 + i);
        QByteArray item = primeiro;
        item.replace("nItem=\"1\"", "nItem=\"" + QByteArray::number(i) + "\"")
            .replace("<cProd>1</cProd>", "<cProd>" + QByteArray::number(i) + "</cProd>")
            .replace("1234.56</", v + "</")
            .replace("222.22</", QByteArray::number(i) + ".00</")
            .replace("<pICMS>18.00</", i % 2 ? "<pICMS>12.00</" : "<pICMS>18.00</");
        itens += item;
    }
    base.replace(ini, fim - ini, itens);
    // The value of the vez-th de written as para.
    const auto trocado = [&](const QByteArray& de, const QByteArray& para, int vez) {
        qsizetype i = -1;
        for (int k = 0; k < vez; ++k)
            i = base.indexOf(de, i + 1);
        return QByteArray(base).replace(i, de.size(), para);
    };
    const auto ler = [](const QByteArray& xml) {
        try {
            TDocumentoFiscal d(xml);
            return QString();
        } catch (const EVorqDFeException& e) {
            return e.Message();
        }
    };
    for (const int vez : {1, 2, 5, 9, 12, 14}) {
        SCOPED_TRACE(vez);
        EXPECT_EQ(ler(trocado("<pCOFINS>7.60</pCOFINS>", "<pCOFINS>7,60</pCOFINS>", vez)),
                  QStringLiteral("Erro: O campo <pCOFINS> de <COFINSAliq> no elemento <infNFe> assinado tem o valor "
                                 "\"7,60\", que não é um número com até 3 algarismos antes do ponto decimal, sem zeros "
                                 "à esquerda, e de 2 a 4 casas decimais ou nenhuma, sem sinal, espaços nem outras "
                                 "marcas"));
        EXPECT_EQ(ler(trocado("<orig>0</orig><CST>00</CST>", "<CST>00</CST><orig>0</orig>", vez)),
                  QStringLiteral("Erro: O elemento <orig> está fora do seu lugar dentro de <ICMS00>, no elemento "
                                 "<infNFe> assinado"));
    }
    const TDocumentoFiscal d(base);
    const TDocumentoPlano* plano = d.Leitura();
    ASSERT_TRUE(plano);
    const std::vector<int> dets = ItensDaLeitura(*plano);
    ASSERT_EQ(dets.size(), 14u);
    for (size_t i = 1; i < dets.size(); ++i)
        NumeradoComoOPrimeiro(*plano, dets, i);
}
