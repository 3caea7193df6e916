/*
 * Exercises TDFeSSL through its public calls: reading certificate data from a PFX, hashing and
 * signing, comparing CNPJs, choosing back-ends, and handling the text around a signature. SSLTest
 * gives its object a PFX and a password but does not load them, so loading happens on the first
 * question about the certificate or through CarregarCertificado. The SSLFacade tests build their
 * own objects, because they switch back-ends or need none. Failures are mostly compared by message
 * text, so rewording a message in the library breaks tests here.
 */
#include "fiscal_toolkit/security/dfe_openssl.h"
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "backends_comum.h"
#include "support/test_certs.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QTimeZone>
#include <ctime>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

using namespace vorq;

namespace {

using backends::mensagemDe;

struct SSLTest : ::testing::Test {
    const zeltest::CertificadosTeste& certs = zeltest::certificadosTeste();
    TDFeSSL ssl;
    void SetUp() override
    {
        ssl.SetSSLCryptLib(cryOpenSSL);
        ssl.SetDadosPFX(certs.empresa.pfx);
        ssl.SetSenha(certs.senha);
    }
};

} // namespace

TEST_F(SSLTest, DadosDoCertificado)
{
    // Nothing has been loaded yet: this getter loads the certificate on demand, which is why
    // CertificadoLido is true right after it.
    EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.CertRazaoSocial(), "EMPRESA X");
    EXPECT_TRUE(ssl.CertSubjectName().contains("CN=EMPRESA X:11222333000181"));
    EXPECT_EQ(ssl.CertCertificadora(), "AC TESTE");
    EXPECT_EQ(ssl.CertNumeroSerie(), "03");
    EXPECT_GT(ssl.CertDataVenc(), QDateTime::currentDateTime());
    // validity written with a two-digit year (UTCTime) is read in the current century
    EXPECT_LE(ssl.CertDataVenc().date().year(), QDate::currentDate().year() + 1);
    // The thumbprint is the SHA-1 of the DER bytes in upper-case hex, so 20 bytes give 40
    // characters.
    EXPECT_EQ(ssl.DadosCertificado().ThumbPrint,
              QString::fromLatin1(QCryptographicHash::hash(certs.empresa.certDer, QCryptographicHash::Sha1).toHex().toUpper()));
    EXPECT_EQ(QByteArray::fromBase64(ssl.DadosCertificado().DERBase64.toLatin1()), certs.empresa.certDer);

    TDFeSSL outro; // CNPJ only in the ICP-Brasil other-name
    outro.SetSSLCryptLib(cryOpenSSL);
    outro.SetDadosPFX(certs.semCnpjNoNome.pfx);
    outro.SetSenha(certs.senha);
    EXPECT_EQ(outro.CertRazaoSocial(), "EMPRESA Y");
    EXPECT_EQ(outro.CertCNPJ(), "11222333000181");
}

// The end of validity is a UTC time: read as such and shown in local time, whatever the
// machine's zone (here São Paulo's); a two-digit year follows the X.509 rule (50-99: 19xx).
TEST(SSLValidade, FimDaValidadeLidoEmUTC)
{
    // The zone belongs to the whole process, so the old value is kept and put back at the end. A
    // null array means that the variable was not set.
    const QByteArray tzAntes = qgetenv("TZ");
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    struct Caso {
        const char* asn1;
        QDateTime utc;
    };
    // The years 49 and 50 sit on the two sides of the limit: 2049 and 1950. In the second case
    // 02:30 UTC on 31 December is still 23:30 on the 30th in São Paulo, so reading the text as
    // local time would be three hours off.
    const Caso casos[] = {
        {"301231230000Z", QDateTime(QDate(2030, 12, 31), QTime(23, 0), QTimeZone::utc())},
        {"20501231023000Z", QDateTime(QDate(2050, 12, 31), QTime(2, 30), QTimeZone::utc())},
        {"491231235959Z", QDateTime(QDate(2049, 12, 31), QTime(23, 59, 59), QTimeZone::utc())},
        {"500101000000Z", QDateTime(QDate(1950, 1, 1), QTime(0, 0), QTimeZone::utc())},
    };
    for (const Caso& c : casos) {
        X509* cert = X509_new();
        ASSERT_TRUE(ASN1_TIME_set_string(X509_getm_notAfter(cert), c.asn1) == 1);
        const QDateTime lido = X509NotAfter(cert);
        X509_free(cert);
        // QDateTime equality compares instants, so a local time can equal a UTC one; the time spec
        // needs its own check.
        EXPECT_EQ(lido, c.utc) << c.asn1 << " " << lido.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(lido.timeSpec(), Qt::LocalTime) << c.asn1;
    }
    // An unset TZ has to be removed again, since an empty one would mean UTC to the C library.
    if (tzAntes.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", tzAntes);
    tzset();
}

TEST_F(SSLTest, SenhaErradaEOrigensDoCertificado)
{
    ssl.SetSenha("errada");
    EXPECT_EQ(mensagemDe([&] { ssl.CarregarCertificado(); }),
              QString::fromUtf8("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada"));

    // One object goes through the sources in turn: none, a serial number alone, a path that does
    // not exist, and at last a file that loads.
    TDFeSSL s;
    s.SetSSLCryptLib(cryOpenSSL);
    EXPECT_EQ(mensagemDe([&] { s.CarregarCertificado(); }),
              QString::fromUtf8("Certificado não informado.\r\nUtilize \"ArquivoPFX\" ou \"DadosPFX\""));
    s.SetNumeroSerie(" 0a bc 12 ");
    EXPECT_EQ(s.NumeroSerie(), "0ABC12");
    EXPECT_EQ(mensagemDe([&] { s.CarregarCertificado(); }),
              QString::fromUtf8("TDFeOpenSSL não suporta carga de Certificado pelo número de série.\r\n"
                                "Utilize \"ArquivoPFX\" ou \"DadosPFX\""));
    s.SetArquivoPFX("/nao/existe.pfx");
    EXPECT_EQ(mensagemDe([&] { s.CarregarCertificado(); }),
              QString::fromUtf8("Arquivo: /nao/existe.pfx não encontrado, e DadosPFX não informado"));

    // An existing file wins over bytes set before it.
    zeltest::TempDir dir;
    dir.write("y.pfx", certs.semCnpjNoNome.pfx);
    s.SetArquivoPFX(dir.file("y.pfx"));
    // These bytes are set after the path and still lose to the file, whose content is what
    // DadosPFX returns after loading.
    s.SetDadosPFX(certs.empresa.pfx);
    s.SetSenha(certs.senha);
    s.CarregarCertificado();
    EXPECT_EQ(s.CertRazaoSocial(), "EMPRESA Y");
    EXPECT_EQ(s.DadosPFX(), certs.semCnpjNoNome.pfx);
}

TEST_F(SSLTest, MudancasDescarregamOCertificado)
{
    ssl.CarregarCertificado();
    ssl.SetSenha(certs.senha); // the same password keeps it
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.Senha(), certs.senha);
    // A different password unloads the certificate at once; that it is wrong is reported only by a
    // later load.
    ssl.SetSenha("outra");
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.Senha(), "outra");
    ssl.SetSenha(certs.senha);
    // Loaded again so that the false below comes from SetNumeroSerie. That call also empties
    // DadosPFX, so going back to a PFX means giving its data again.
    ssl.CarregarCertificado();
    ssl.SetNumeroSerie("ab cd");
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_TRUE(ssl.DadosPFX().isEmpty());
}

TEST_F(SSLTest, CalcHash)
{
    // With no format argument the digest is upper-case hex, 64 characters for the 32 bytes of
    // SHA-256; outBase64 puts the 20 bytes of SHA-1 in 28.
    EXPECT_EQ(ssl.CalcHash(QByteArray("abc"), dgstSHA256),
              "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    EXPECT_EQ(ssl.CalcHash(QByteArray("abc"), dgstSHA1, outBase64), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
    EXPECT_EQ(mensagemDe([&] { ssl.CalcHash(QByteArray(), dgstSHA1); }), "Stream vazio");
    EXPECT_EQ(mensagemDe([&] { ssl.CalcHash(static_cast<QIODevice*>(nullptr), dgstSHA1); }),
              QString::fromUtf8("Stream inválido"));

    // The signed digest checks against the certificate's public key.
    const QByteArray dados(100000, 'x'); // more than one read block
    // The last argument asks for a signature made with the PFX's private key instead of a plain
    // digest, and outBinary returns its raw bytes.
    const QByteArray assinatura = ssl.CalcHash(dados, dgstSHA256, outBinary, true);
    BIO* b = BIO_new_mem_buf(certs.empresa.certPem.constData(), int(certs.empresa.certPem.size()));
    X509* cert = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestVerifyInit(ctx, nullptr, EVP_sha256(), nullptr, X509_get0_pubkey(cert));
    // EVP_DigestVerify hashes the data itself, so it gets dados and not a digest. Only 1 means a
    // good signature; errors may be negative.
    EXPECT_EQ(EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(assinatura.constData()),
                               size_t(assinatura.size()), reinterpret_cast<const unsigned char*>(dados.constData()),
                               size_t(dados.size())),
              1);
    EVP_MD_CTX_free(ctx);
    X509_free(cert);
    BIO_free(b);
}

TEST_F(SSLTest, NomesDoCertificado)
{
    // The name is the CN value up to the colon. What follows is taken as a CNPJ only if it is a
    // valid one, so 1234 gives an empty text.
    EXPECT_EQ(TDadosCertificado::GetRazaoSocialFromSubjectName("C=BR, CN=LOJA ABC:1234"), "LOJA ABC");
    EXPECT_EQ(TDadosCertificado::GetCNPJFromSubjectName("C=BR, CN=LOJA ABC:1234"), "");
    // For 112223330001 the weighted sum is 102, remainder 3 by 11, which gives 8; with that 8
    // included the second sum is 120, remainder 10, which gives 1. The valid ending is 81, not 82.
    EXPECT_EQ(TDadosCertificado::GetCNPJFromSubjectName("CN=LOJA:11222333000182"), ""); // bad check digit
    EXPECT_EQ(TDadosCertificado::GetCertificadoraFromIssuerName("C=BR, CN=AC Exemplo, O=ICP"), "AC Exemplo");
    EXPECT_EQ(TDadosCertificado::GetCertificadoraFromIssuerName("C=BR, O=ICP"), "");
}

TEST_F(SSLTest, CNPJDoDocumentoContraOCertificado)
{
    // Punctuation is ignored and the root decides: 11222333 is the certificate's own, while
    // 11444777 in the next case is not.
    EXPECT_NO_THROW(ssl.ValidarCNPJCertificado("11.222.333/0002-62")); // same root, other branch
    EXPECT_EQ(mensagemDe([&] { ssl.ValidarCNPJCertificado("11444777000161"); }),
              QString::fromUtf8("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
    EXPECT_TRUE(mensagemDe([&] { ssl.ValidarCNPJCertificado("11222333000100"); })
                    .startsWith(QString::fromUtf8("Erro CNPJ Documento: ")));
    EXPECT_NO_THROW(ssl.ValidarCNPJCertificado("123")); // not 14 digits: nothing compared
}

TEST_F(SSLTest, CertificadoPublicoEmBase64)
{
    EXPECT_FALSE(ssl.CarregarCertificadoPublico(QByteArray()));
    // No PFX or password is involved: the public certificate takes over DadosCertificado, so the
    // name is EMPRESA Y although the fixture's PFX belongs to EMPRESA X.
    ASSERT_TRUE(ssl.CarregarCertificadoPublico(certs.semCnpjNoNome.certDer.toBase64()));
    EXPECT_EQ(ssl.DadosCertificado().RazaoSocial, "EMPRESA Y");
    EXPECT_EQ(ssl.DadosCertificado().CNPJ, "11222333000181");
}

TEST(SSLFacade, BackEndsSelecionadosPorEnumeracao)
{
    TDFeSSL s;
    EXPECT_EQ(s.SSLCryptClass().ClassName(), "TDFeSSLCryptClass");
    EXPECT_EQ(mensagemDe([&] { s.CalcHash(QByteArray("a"), dgstSHA1); }),
              QString::fromUtf8("\"CalcHash\" não suportado em: TDFeSSLCryptClass"));
    // The Windows back-ends work on their platform stand-in (backends_*_test.cpp).
    s.SetSSLCryptLib(cryCapicom);
    EXPECT_EQ(s.SSLCryptClass().ClassName(), "TDFeCapicom");
    s.SetSSLHttpLib(httpWinHttp);
    EXPECT_EQ(s.SSLHttpClass().ClassName(), "TDFeHttpWinHttp");
    s.SetSSLXmlSignLib(xsMsXml);
    EXPECT_EQ(s.SSLXmlSignClass().ClassName(), "TDFeSSLXmlSignMsXml");
    s.SetSSLCryptLib(cryNone);
    s.SetSSLXmlSignLib(xsNone);
    EXPECT_EQ(mensagemDe([&] { s.Assinar("<a/>", "a", ""); }), "TDFeSSLXmlSignClass.Assinar, não implementado");
    s.SetSSLHttpLib(httpOpenSSL);
    EXPECT_EQ(s.SSLHttpClass().ClassName(), "TDFeHttpOpenSSL");
    // SSLType changes after the back-end was selected, so ConfigurarHTTP has to go by its value at
    // the time of the call.
    s.SSLType = LT_SSHv2;
    EXPECT_TRUE(mensagemDe([&] { s.SSLHttpClass().ConfigurarHTTP("https://x/", "", ""); })
                    .endsWith(QString::fromUtf8(", não suporta LT_SSHv2")));
    s.SSLType = LT_TLSv1; // older than TLS 1.2 is refused as well
    EXPECT_TRUE(mensagemDe([&] { s.SSLHttpClass().ConfigurarHTTP("https://x/", "", ""); })
                    .endsWith(QString::fromUtf8(", não suporta LT_TLSv1")));
}

TEST(SSLFacade, TextoDaAssinaturaAntesEDepois)
{
    EXPECT_EQ(mensagemDe([] { TDFeSSLXmlSignClass::InserirAssinatura("<NFe><infNFe Id=\"NFe1\"/>", true, "NFe", ""); }),
              QString::fromUtf8("Não encontrei final do elemento: </NFe>"));
    // The signature goes in just before </NFe> and the text after that tag is dropped. With the
    // last argument empty, the reference comes from the Id attribute: NFe1 becomes #NFe1.
    const QByteArray ins = TDFeSSLXmlSignClass::InserirAssinatura("<NFe><infNFe Id=\"NFe1\"></infNFe></NFe>lixo", false,
                                                              "NFe", "");
    EXPECT_TRUE(ins.startsWith("<NFe><infNFe Id=\"NFe1\"></infNFe><Signature "));
    EXPECT_TRUE(ins.contains("<Reference URI=\"#NFe1\">"));
    EXPECT_TRUE(ins.endsWith("</Signature></NFe>"));

    const QByteArray assinado = "<?xml version=\"1.0\"?>\n<a><Signature><SignatureValue>AB\nCD EF</SignatureValue>"
                             "<KeyInfo><X509Data><X509Certificate>X1</X509Certificate><X509Certificate>X2"
                             "</X509Certificate></X509Data></KeyInfo></Signature></a>";
    // The declaration goes, and so does the white space inside SignatureValue: AB, CD and EF join
    // into ABCDEF. Two certificates become one, holding the text passed in or, when that is empty
    // as in the next check, the last one of the document.
    EXPECT_EQ(TDFeSSLXmlSignClass::AjustarXMLAssinado(assinado, "DER"),
              "<a><Signature><SignatureValue>ABCDEF</SignatureValue><KeyInfo><X509Data><X509Certificate>DER"
              "</X509Certificate></X509Data></KeyInfo></Signature></a>");
    EXPECT_EQ(TDFeSSLXmlSignClass::AjustarXMLAssinado(assinado, ""),
              "<a><Signature><SignatureValue>ABCDEF</SignatureValue><KeyInfo><X509Data><X509Certificate>X2"
              "</X509Certificate></X509Data></KeyInfo></Signature></a>");
}

TEST(SSLFacade, GanchoAntesDeAssinar)
{
    TDFeSSL s;
    // The hook gets the text by reference. No signing back-end was selected, so the result is what
    // the hook wrote, under the input's declaration.
    s.AntesDeAssinar = [](QByteArray& xml, const QString&, const QString&, const QString&, const QString&,
                          const QString&) { xml = "<assinado/>"; };
    EXPECT_EQ(s.Assinar("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>", "a", ""),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><assinado/>");
}

TEST(SSLFacade, DeclaracaoDaEntradaVoltaSoNoInicioDoAssinado)
{
    // The signed text comes back under the input's declaration; a processing instruction
    // inside the document is content and stays as it is.
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    // The second case holds a ?> that ends no declaration, so cutting up to the first ?> would
    // lose the start of the document. The last two show that a declaration already present is
    // replaced, not doubled.
    const struct {
        QByteArray assinado, esperado;
    } casos[] = {
        {"<assinado/>", decl + "<assinado/>"},
        {"<assinado><?pi x?></assinado>", decl + "<assinado><?pi x?></assinado>"},
        {"<?xml version=\"1.0\"?><assinado/>", decl + "<assinado/>"},
        {decl + "<assinado/>", decl + "<assinado/>"},
    };
    for (const auto& c : casos) {
        TDFeSSL s;
        const QByteArray assinado = c.assinado;
        s.AntesDeAssinar = [&](QByteArray& xml, const QString&, const QString&, const QString&, const QString&,
                               const QString&) { xml = assinado; };
        EXPECT_EQ(s.Assinar(decl + "<a/>", "a", ""), c.esperado) << c.assinado.toStdString();
    }
}
