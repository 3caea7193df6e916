/*
 * Signs, verifies and schema-validates XML through TDFeSSL with the xsXmlSec back-end, running
 * every XmlSecTest case once for each value given to SetViaDireta. The signature tests sign a
 * small note, often change the signed text in one precise way, and check the answer and message of
 * VerificarAssinatura. The xmlsec1 program gives a second opinion that does not rest on the
 * library's own verifier. State carries over inside one TDFeSSL: the configured certificate
 * decides the signing key, and AssinanteVerificado tells who signed the document last verified.
 */
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/security/dfe_xmlsec.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "support/test_certs.h"
#include "support/test_support.h"

#include <QStandardPaths>
#include <functional>
#include <vector>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace vorq;

namespace security_xmlsec_test {

// Id of the signed element; the signature's Reference must point to it as # followed by this text.
const QString kId = QStringLiteral("NFe35240311222333000181550010000000011000000017");

QByteArray nota(const QString& extra = QString())
{
    // There is no declaration here, so tests that want one put it in front. extra lands inside
    // infNFe and is therefore covered by the signature. Passing both values in a single arg call
    // keeps a % in extra from being taken for a place marker.
    return QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"%1\" versao=\"4.00\">"
                          "<ide><cUF>35</cUF><nNF>1</nNF><natOp>VENDA</natOp></ide>"
                          "<emit><CNPJ>11222333000181</CNPJ></emit>%2</infNFe></NFe>")
        .arg(kId, extra)
        .toUtf8();
}

TDFeSSLXmlSignXmlSec& assinador(TDFeSSL& ssl)
{
    // The reference cast throws std::bad_cast if another back-end is selected, so
    // SetSSLXmlSignLib(xsXmlSec) has to come first.
    return dynamic_cast<TDFeSSLXmlSignXmlSec&>(ssl.SSLXmlSignClass());
}

// Every case runs the direct way (parameter true) and the xmlsec way alone (false).
struct XmlSecTest : ::testing::TestWithParam<bool> {
    const zeltest::CertificadosTeste& certs = zeltest::certificadosTeste();
    zeltest::TempDir dir;
    TDFeSSL ssl;
    void SetUp() override
    {
        ssl.SetSSLCryptLib(cryOpenSSL);
        ssl.SetSSLXmlSignLib(xsXmlSec);
        ssl.SetDadosPFX(certs.empresa.pfx);
        ssl.SetSenha(certs.senha);
        assinador(ssl).SetViaDireta(GetParam());
    }
    void TearDown() override
    {
        // Shows that the xmlsec run did not slip into the direct way unnoticed: its use count must
        // still be zero when the test ends.
        if (!GetParam())
            EXPECT_EQ(assinador(ssl).UsosViaDireta(), 0u);
    }
    // Independent check with the xmlsec1 command-line tool.
    int verificarComXmlsec1(const QByteArray& xml, QByteArray* err,
                            const QString& elemento = QStringLiteral("http://www.portalfiscal.inf.br/nfe:infNFe"))
    {
        // The reference points to an Id attribute, and without a DTD xmlsec1 cannot tell which
        // attribute is an ID, so --id-attr names it together with the element's namespace and
        // name. --trusted-pem gives the CA that the signer's certificate must lead to. Callers
        // take 0 as verified.
        dir.write("assinado.xml", xml);
        const QString ca = zeltest::gravarCA(dir.path());
        return zeltest::runProgram("xmlsec1",
                                   {"--verify", "--trusted-pem", ca, "--id-attr:Id", elemento, dir.file("assinado.xml")},
                                   nullptr, {}, err);
    }
};

TEST_P(XmlSecTest, AssinaNotaEOXmlsec1Confirma)
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + nota();
    const QByteArray r = ssl.Assinar(xml, "NFe", "infNFe");
    // The exact layout matters: the declaration is kept, the one signature follows infNFe directly
    // as its sibling, and there is no DOCTYPE or line break.
    EXPECT_TRUE(r.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe "));
    EXPECT_EQ(r.count("<Signature xmlns"), 1);
    EXPECT_TRUE(r.contains("</infNFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));
    EXPECT_TRUE(r.endsWith("</Signature></NFe>"));
    EXPECT_TRUE(r.contains("<Reference URI=\"#" + kId.toUtf8() + "\">"));
    EXPECT_FALSE(r.contains("DOCTYPE"));
    EXPECT_FALSE(r.contains('\n'));
    EXPECT_FALSE(r.contains('\r'));
    EXPECT_EQ(r.count("<X509Certificate>"), 1);
    EXPECT_TRUE(r.contains("<X509Certificate>" + certs.empresa.certDer.toBase64() + "</X509Certificate>"));

    QByteArray err;
    EXPECT_EQ(verificarComXmlsec1(r, &err), 0) << err.toStdString();

    QString msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(r, msg, "infNFe")) << msg.toStdString();
    EXPECT_TRUE(msg.isEmpty());

    QByteArray alterado = r;
    // The number changes inside the signed element while the XML stays well formed, so it is the
    // digest that gives the change away.
    alterado.replace("<nNF>1</nNF>", "<nNF>2</nNF>");
    EXPECT_FALSE(ssl.VerificarAssinatura(alterado, msg, "infNFe"));
    EXPECT_EQ(msg, QString::fromUtf8("Erro: Assinatura é inválida"));
    EXPECT_NE(verificarComXmlsec1(alterado, &err), 0);
}

TEST_P(XmlSecTest, TextoAcentuadoETemplateExistente)
{
    // Without a declaration the document is UTF-8: signed as it is and handed back without one.
    const QByteArray semDecl = nota(QString::fromUtf8("<infAdic><infCpl>Ação Çé</infCpl></infAdic>"));
    const QByteArray r = ssl.Assinar(semDecl, "NFe", "infNFe");
    EXPECT_FALSE(r.startsWith("<?xml"));
    EXPECT_TRUE(r.contains(QString::fromUtf8("Ação Çé").toUtf8()));
    QString msg;
    // The declaration lies outside the signed element, so adding it after signing leaves the
    // signature valid.
    const QByteArray comoUtf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + r;
    EXPECT_TRUE(ssl.VerificarAssinatura(comoUtf8, msg, "infNFe")) << msg.toStdString();

    // A document that already holds a template is signed in place, not given a second one.
    const QByteArray again = ssl.Assinar(comoUtf8, "NFe", "infNFe");
    EXPECT_EQ(again.count("<Signature xmlns"), 1);
    EXPECT_TRUE(ssl.VerificarAssinatura(again, msg, "infNFe")) << msg.toStdString();
}

TEST_P(XmlSecTest, ElementoAssinadoNaRaiz)
{
    // The signed element is the root: the signature goes below it.
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><evento Id=\"ID1101\"><a>1</a></evento>";
    // The signature ends up inside the very element it signs, so it can verify only if the digest
    // leaves the Signature out.
    const QByteArray r = ssl.Assinar(xml, "evento", "evento");
    EXPECT_TRUE(r.contains("<a>1</a><Signature"));
    QString msg;
    EXPECT_TRUE(ssl.VerificarAssinatura(r, msg, "evento")) << msg.toStdString();
}

TEST_P(XmlSecTest, FalhasDeAssinatura)
{
    ssl.SetSenha("errada");
    try {
        ssl.Assinar(nota(), "NFe", "infNFe");
        FAIL();
    } catch (const EVorqDFeException& e) {
        EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8("Erro ao ler informações do Certificado.")));
    }
    // The right password goes back first, so that the next exception comes from the unclosed XML.
    ssl.SetSenha(certs.senha);
    EXPECT_THROW(ssl.Assinar("<NFe><infNFe Id=\"NFe1\">", "NFe", "infNFe"), EVorqDFeException);
    QString msg;
    // A document without a signature gets an answer, not an exception: false with a message.
    EXPECT_FALSE(ssl.VerificarAssinatura(nota(), msg, "infNFe")); // nothing signed
    EXPECT_FALSE(msg.isEmpty());
}

TEST_P(XmlSecTest, ValidarContraSchema)
{
    // The raw string opens directly with the declaration because XML allows nothing ahead of it,
    // not even a line break.
    dir.write("nota.xsd", R"(<?xml version="1.0" encoding="UTF-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema" elementFormDefault="qualified">
  <xs:element name="nota">
    <xs:complexType><xs:sequence>
      <xs:element name="nNF" type="xs:positiveInteger"/>
    </xs:sequence></xs:complexType>
  </xs:element>
</xs:schema>)");
    dir.write("quebrado.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element");
    QString msg;
    // Failures come in two kinds: a document that breaks the schema, a damaged schema and
    // unparsable XML return false with a message, while an empty path or a missing schema file
    // throws.
    EXPECT_TRUE(ssl.Validar("<nota><nNF>12</nNF></nota>", dir.file("nota.xsd"), msg));
    EXPECT_TRUE(msg.isEmpty());
    EXPECT_FALSE(ssl.Validar("<nota><nNF>abc</nNF></nota>", dir.file("nota.xsd"), msg));
    EXPECT_TRUE(msg.contains(" - ")) << msg.toStdString();
    EXPECT_FALSE(ssl.Validar("<nota><nNF>12</nNF></nota>", dir.file("quebrado.xsd"), msg));
    EXPECT_EQ(msg, QString::fromUtf8("Erro: Schema não pode ser carregado ou está corrompido"));
    EXPECT_FALSE(ssl.Validar("<nota>", dir.file("nota.xsd"), msg));
    EXPECT_EQ(msg, "Erro: unable to parse");
    EXPECT_THROW(ssl.Validar("<nota/>", "", msg), EVorqDFeException);
    EXPECT_THROW(ssl.Validar("<nota/>", dir.file("naoha.xsd"), msg), EVorqDFeException);
}

TEST_P(XmlSecTest, EntidadesExternasNaoSaoLidas)
{
    dir.write("segredo.txt", "SEGREDO");
    dir.write("nota.xsd", R"(<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
  <xs:element name="nota" type="xs:string"/></xs:schema>)");
    // The file exists with this content, so SEGREDO stays out of the results only if the entity is
    // not expanded into them.
    const QByteArray xml = QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE nota [<!ENTITY e SYSTEM \"file://%1\">]>"
                                          "<nota>&e;</nota>")
                               .arg(dir.file("segredo.txt"))
                               .toUtf8();
    QString msg;
    ssl.Validar(xml, dir.file("nota.xsd"), msg);
    EXPECT_FALSE(msg.contains("SEGREDO"));
    // Signing may succeed or throw; both outcomes become one text, and the file's content must
    // appear in neither.
    const QString r = [&] {
        try {
            return QString::fromUtf8(ssl.Assinar(xml, "nota", ""));
        } catch (const EVorqDFeException& e) {
            return e.Message();
        }
    }();
    EXPECT_FALSE(r.contains("SEGREDO"));
}

// A plain TCP listener on 127.0.0.1 that only counts the connections it was offered.
struct Escuta {
    int fd = -1;
    quint16 porta = 0;
    Escuta()
    {
        // Non-blocking, so that accept in conexoes returns an error instead of waiting once the
        // queue is empty.
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        // sin_port stays 0, which lets bind pick a free port; getsockname is then needed to learn
        // which one.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd, 8);
        socklen_t n = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        porta = ntohs(a.sin_port);
    }
    ~Escuta() { ::close(fd); }
    int conexoes()
    {
        // The kernel completes connections into the listen queue by itself, so they can be counted
        // afterwards without a thread. Counting takes them out: a second call reports only newer
        // ones.
        int total = 0;
        for (int c; (c = ::accept(fd, nullptr, nullptr)) >= 0; ++total)
            ::close(c);
        return total;
    }
};

TEST_P(XmlSecTest, SoReferenciasETransformacoesDoProprioDocumento)
{
    const QString assinado = QString::fromUtf8(
        ssl.Assinar(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + nota(), "NFe", "infNFe"));
    const QString refOriginal = "<Reference URI=\"#" + kId + "\">";
    // If the signature were ever written differently, the replacements below would change nothing
    // and the cases would run on the untouched document; these checks stop the test before that.
    ASSERT_TRUE(assinado.contains(refOriginal));
    const QString c14n = "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>";
    ASSERT_TRUE(assinado.contains(c14n));
    Escuta escuta;
    const QString http = QStringLiteral("http://127.0.0.1:%1/ref").arg(escuta.porta);
    const QString xslt = "http://www.w3.org/TR/1999/REC-xslt-19991116";
    struct Caso {
        const char* nome;
        QString de, para, mensagem;
    };
    // Each case swaps one Reference or Transform. Reading /dev/zero would never reach an end of
    // file, and the network address belongs to escuta, which would notice a connection. The
    // expected message quotes the refused URI or algorithm.
    const Caso casos[] = {
        {"arquivo", refOriginal, "<Reference URI=\"file:///etc/passwd\">",
         QString::fromUtf8("Erro: Referência não permitida na Assinatura: file:///etc/passwd")},
        {"dispositivo", refOriginal, "<Reference URI=\"file:///dev/zero\">",
         QString::fromUtf8("Erro: Referência não permitida na Assinatura: file:///dev/zero")},
        {"rede", refOriginal, "<Reference URI=\"" + http + "\">",
         QString::fromUtf8("Erro: Referência não permitida na Assinatura: ") + http},
        {"xslt", c14n,
         "<Transform Algorithm=\"" + xslt + "\"><xsl:stylesheet version=\"1.0\" "
         "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:template match=\"/\">x</xsl:template>"
         "</xsl:stylesheet></Transform>",
         QString::fromUtf8("Erro: Transformação não permitida na Assinatura: ") + xslt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString x = assinado;
        x.replace(c.de, c.para);
        QString msg;
        EXPECT_FALSE(ssl.VerificarAssinatura(x.toUtf8(), msg, "infNFe"));
        EXPECT_EQ(msg, c.mensagem);
        // A refused document must leave no signer behind for a caller to read.
        EXPECT_TRUE(ssl.AssinanteVerificado().isEmpty());
    }
    // The other back-end on the same libraries follows no outside reference either.
    TDFeSSL msxml;
    msxml.SetSSLXmlSignLib(xsMsXml);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString x = assinado;
        x.replace(c.de, c.para);
        QString msg;
        EXPECT_FALSE(msxml.VerificarAssinatura(x.toUtf8(), msg, "infNFe"));
    }
    EXPECT_EQ(escuta.conexoes(), 0);

    QString msg;
    // The untouched document still verifies, which shows that the refusals came from the changes
    // and not from the signature itself.
    ASSERT_TRUE(ssl.VerificarAssinatura(assinado.toUtf8(), msg, "infNFe")) << msg.toStdString();
    EXPECT_TRUE(ssl.AssinanteVerificado().contains("EMPRESA X:11222333000181"))
        << ssl.AssinanteVerificado().toStdString();
}

TEST_P(XmlSecTest, ElementoVerificadoEOElementoLido)
{
    const QString assinado = QString::fromUtf8(
        ssl.Assinar(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + nota(), "NFe", "infNFe"));
    // A second element of the signed kind ahead of the signed one: the readers would take it.
    const QString falso = "<infNFe Id=\"NFe35240311222333000181550010000000021000000012\" versao=\"4.00\">"
                          "<ide><nNF>2</nNF></ide></infNFe>";
    // Wrapping the note in <lote> leaves the signed infNFe as it was. The false note comes first
    // and has no namespace, yet it counts as a second infNFe, so the count cannot depend on the
    // namespace.
    QString doisElementos = assinado;
    doisElementos.replace("<NFe xmlns", "<lote><NFe>" + falso + "</NFe><NFe xmlns");
    doisElementos += "</lote>";
    QString emComentario = assinado;
    // A parser does not see this copy as an element, but a reader that searches the text would
    // find it first, so one inside a comment counts as well.
    emComentario.replace("<infNFe ", "<!--" + falso + "--><infNFe ");
    for (const QString& x : {doisElementos, emComentario}) {
        QString msg;
        EXPECT_FALSE(ssl.VerificarAssinatura(x.toUtf8(), msg, "infNFe")) << x.toStdString();
        EXPECT_EQ(msg, QString::fromUtf8("Erro: O documento contém mais de um elemento <infNFe>"));
    }
    // A reference to another element than the one of the signed kind.
    QString outro = assinado;
    // An empty URI means the whole document. It is not an outside reference, so the refusal comes
    // from the check that the signature refers to infNFe itself.
    outro.replace("<Reference URI=\"#" + kId + "\">", "<Reference URI=\"\">");
    QString msg;
    EXPECT_FALSE(ssl.VerificarAssinatura(outro.toUtf8(), msg, "infNFe"));
    EXPECT_EQ(msg, QString::fromUtf8("Erro: A Assinatura não se refere ao elemento <infNFe> do documento"));
}

// The signing key is kept between signatures and made again when the configured certificate
// changes (data, file or password); the verifier keeps each certificate's key by the
// certificate's bytes, so documents of different signers are each checked with their own.
TEST_P(XmlSecTest, ChavesGuardadasAcompanhamOCertificado)
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + nota();
    // The cases depend on their order, as each starts from what the one before left: "recarregado"
    // only loads again and relies on the y.pfx set by "arquivo". The signed results are kept in
    // the same order, because the later loop matches them by index.
    struct Caso {
        const char* nome;
        std::function<void()> configurar;
        const zeltest::CertificadoTeste* cert;
        const char* assinante;
    };
    dir.write("y.pfx", certs.semCnpjNoNome.pfx);
    const std::vector<Caso> casos = {
        {"empresa", [] {}, &certs.empresa, "EMPRESA X:11222333000181"},
        {"outros dados", [&] { ssl.SetDadosPFX(certs.semCnpjNoNome.pfx); }, &certs.semCnpjNoNome, "EMPRESA Y"},
        {"de volta", [&] { ssl.SetDadosPFX(certs.empresa.pfx); }, &certs.empresa, "EMPRESA X:11222333000181"},
        {"arquivo", [&] { ssl.SetArquivoPFX(dir.file("y.pfx")); }, &certs.semCnpjNoNome, "EMPRESA Y"},
        {"recarregado", [&] { ssl.CarregarCertificado(); }, &certs.semCnpjNoNome, "EMPRESA Y"},
    };
    QList<QByteArray> assinados;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.configurar();
        const QByteArray r = ssl.Assinar(xml, "NFe", "infNFe");
        EXPECT_TRUE(r.contains("<X509Certificate>" + c.cert->certDer.toBase64() + "</X509Certificate>"));
        // Valid only if the key that signed is the one of the certificate it carries.
        QString msg;
        EXPECT_TRUE(ssl.VerificarAssinatura(r, msg, "infNFe")) << msg.toStdString();
        EXPECT_TRUE(ssl.AssinanteVerificado().contains(QString::fromUtf8(c.assinante)))
            << ssl.AssinanteVerificado().toStdString();
        QByteArray err;
        EXPECT_EQ(verificarComXmlsec1(r, &err), 0) << err.toStdString();
        assinados << r;
    }
    // A wrong password: the key is not kept from before.
    ssl.SetSenha("errada");
    EXPECT_THROW(ssl.Assinar(xml, "NFe", "infNFe"), EVorqDFeException);
    ssl.SetSenha(certs.senha);

    // Verified again in another order, from the cache: each with its own signer; a document whose
    // signature comes from another key than the certificate it carries is refused.
    for (int i = int(assinados.size()) - 1; i >= 0; --i) {
        SCOPED_TRACE(casos[size_t(i)].nome);
        QString msg;
        EXPECT_TRUE(ssl.VerificarAssinatura(assinados[i], msg, "infNFe")) << msg.toStdString();
        EXPECT_TRUE(ssl.AssinanteVerificado().contains(QString::fromUtf8(casos[size_t(i)].assinante)));
    }
    QByteArray trocado = assinados[0];
    // The signature was made with EMPRESA X's key but now carries EMPRESA Y's certificate, which
    // is readable and well formed. Its public key does not match the signature, so verification
    // fails and no signer is reported.
    trocado.replace(certs.empresa.certDer.toBase64(), certs.semCnpjNoNome.certDer.toBase64());
    QString msg;
    EXPECT_FALSE(ssl.VerificarAssinatura(trocado, msg, "infNFe"));
    EXPECT_TRUE(ssl.AssinanteVerificado().isEmpty());
    QByteArray estragado = assinados[0];
    // This text cannot be read as a certificate at all, so the message is about reading the
    // certificate and not about an invalid signature.
    estragado.replace(certs.empresa.certDer.toBase64(), "QUJD");
    EXPECT_FALSE(ssl.VerificarAssinatura(estragado, msg, "infNFe"));
    EXPECT_EQ(msg, QString::fromUtf8("Erro: Falha ao ler informação do Certificado no Gerenciador de Chaves"));
}

// The generator turns the parameter into the end of the test name, as in
// Vias/XmlSecTest.FalhasDeAssinatura/Direta. The two names must differ and hold only letters,
// digits or underscores for gtest to accept them.
INSTANTIATE_TEST_SUITE_P(Vias, XmlSecTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Direta" : "SoXmlSec"; });

} // namespace security_xmlsec_test
