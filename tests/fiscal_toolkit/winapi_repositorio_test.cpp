// The certificate store (a folder of PFX files) through the CryptoAPI and CAPICOM back-ends,
// the system picker callback, and the CAPICOM/MSXML configuration and error texts.
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/security/dfe_ssl_windows.h"
#include "fiscal_toolkit/winapi/win_crypt.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "backends_comum.h"
#include "support/test_certs.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vorq;

namespace {

using backends::mensagemDe;

// One invocation of the certificate picker as the callback received it: window title, prompt, rows
// offered and a bit mask of the columns to hide.
struct ChamadaSeletor {
    QString titulo, texto;
    std::vector<winapi::LinhaSeletor> linhas;
    unsigned ocultas = 0;
};

// Gives each test an empty certificate store in a temporary folder and replaces the system picker
// with a callback that records its arguments and answers with escolha. Both settings live outside
// the fixture object, so TearDown has to undo them.
struct RepositorioTest : ::testing::Test {
    const zeltest::CertificadosTeste& certs = zeltest::certificadosTeste();
    zeltest::TempDir dir;
    QList<ChamadaSeletor> chamadas;
    // Zero-based index of the row the simulated user picks; -1 means the dialog was cancelled.
    int escolha = -1;

    void SetUp() override
    {
        winapi::DefinirPastaRepositorios(dir.file("store"));
        // The callback captures this and reads escolha when it is called, so a test can change the
        // answer between two selections.
        winapi::DefinirSeletorCertificado([this](const QString& t, const QString& x,
                                                 const std::vector<winapi::LinhaSeletor>& l, unsigned o) {
            chamadas.append({t, x, l, o});
            return escolha;
        });
    }
    void TearDown() override
    {
        // The callback points into this fixture and must not outlive it.
        winapi::DefinirSeletorCertificado(nullptr);
        winapi::DefinirPastaRepositorios(QString());
    }
    // Opens a PFX with the test password and adds its first certificate to the named store of the
    // current user. A failed ASSERT here leaves only this helper; the calling test goes on.
    void importar(const QByteArray& pfx, const QString& nome = QStringLiteral("My"))
    {
        auto origem = winapi::Repositorio::ImportarPFX(pfx, certs.senha);
        ASSERT_TRUE(origem);
        // The last argument is false because the store is about to be changed; the tests that only
        // read a store pass true.
        auto store = winapi::Repositorio::AbrirSistema(winapi::repUsuarioAtual, nome, false);
        ASSERT_TRUE(store);
        ASSERT_TRUE(store->Adicionar(origem->Certificados().front()));
    }
};

} // namespace

TEST_F(RepositorioTest, ImportaListaEAbrePorNumeroDeSerie)
{
    importar(certs.empresa.pfx);
    importar(certs.semCnpjNoNome.pfx);
    // The key file is the user's alone and enciphered: a copy of it gives no key.
    const QString arquivo = dir.file("store/CurrentUser/My/03.pfx");
    ASSERT_TRUE(QFile::exists(arquivo));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &st), 0);
    // The mask drops the file-type bits of st_mode and leaves the permissions: 0600 for files,
    // 0700 for the folder.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(dir.file("store/CurrentUser/My")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray gravado = f.readAll();
    // An empty password must fail, and for the right reason: the error code tells a wrong password
    // apart from damaged content.
    EXPECT_FALSE(winapi::Repositorio::ImportarPFX(gravado, QByteArray()));
    EXPECT_EQ(winapi::UltimoErro(), winapi::kErroSenhaInvalida);
    // This file at the root of the stores must be as private as the certificates themselves.
    ASSERT_EQ(::stat(QFile::encodeName(dir.file("store/.senha")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    // Fills the list without loading a certificate for use, which is why CertificadoLido is still
    // false afterwards.
    ssl.LerCertificadosStore();
    ASSERT_EQ(ssl.ListaCertificados().Count(), 2);
    EXPECT_EQ(ssl.ListaCertificados().Objects(0).NumeroSerie, "03");
    EXPECT_EQ(ssl.ListaCertificados().Objects(1).CNPJ, "11222333000181"); // from the alternative name
    EXPECT_EQ(ssl.ListaCertificados().Objects(1).Tipo, tpcDesconhecido);  // listing does not detect the kind
    EXPECT_FALSE(ssl.CertificadoLido());

    // Spaces in a serial number are ignored, so this finds "03".
    ssl.SetNumeroSerie(" 0 3 ");
    // No explicit load is needed: asking for a certificate field loads the configured certificate.
    // Only then is the kind known, tpcA1 below, where the listing left it undetermined.
    EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
    EXPECT_EQ(ssl.CertIssuerName(), "C=BR, O=ICP-Brasil, CN=AC TESTE RFB v5");
    EXPECT_EQ(ssl.CertCertificadora(), "AC TESTE");
    EXPECT_EQ(ssl.CertTipo(), tpcA1);
    // Forty characters are the hexadecimal form of a 20-byte SHA-1 digest.
    EXPECT_EQ(ssl.DadosCertificado().ThumbPrint.size(), 40);
    EXPECT_GT(ssl.CertDataVenc(), QDateTime::currentDateTime());

    ssl.SetNumeroSerie("0ABC");
    EXPECT_EQ(mensagemDe([&] { ssl.CarregarCertificado(); }), QString::fromUtf8("Certificado \"0ABC\" não encontrado!"));
    ssl.StoreName = QStringLiteral("Outra"); // a store never written to is empty
    ssl.SetNumeroSerie("03");
    EXPECT_EQ(mensagemDe([&] { ssl.CarregarCertificado(); }), QString::fromUtf8("Certificado \"03\" não encontrado!"));
    // This fails when the store is opened, not when the certificate is searched for, hence a
    // different message. It reports the location as a number, here that of the default, since
    // StoreLocation has not been changed yet.
    ssl.StoreName = QStringLiteral("../My"); // store names never leave the store folder
    EXPECT_EQ(mensagemDe([&] { ssl.CarregarCertificado(); }),
              QString::fromUtf8("TDFeWinCrypt. Erro ao abrir StoreName: ../My Location: 2"));
    ssl.StoreName = QStringLiteral("My");
    ssl.StoreLocation = slLocalMachine; // the machine's stores are apart from the user's
    EXPECT_EQ(mensagemDe([&] { ssl.CarregarCertificado(); }), QString::fromUtf8("Certificado \"03\" não encontrado!"));
}

// A store written before its files were enciphered: still read, and written enciphered (under the
// stores' password) at its next write.
TEST_F(RepositorioTest, ArquivoEmClaroEhLidoERegravadoCifrado)
{
    auto origem = winapi::Repositorio::ImportarPFX(certs.empresa.pfx, certs.senha);
    ASSERT_TRUE(origem);
    // A reference into origem's list, so origem must stay alive while the PKCS12 is built.
    const winapi::PContexto& ctx = origem->Certificados().front();
    STACK_OF(X509)* ca = sk_X509_new_null();
    // The empty password is what makes this an old-style file: it opens without any secret. The
    // zeros leave algorithms and iteration counts at OpenSSL's defaults, and the null name means
    // no friendly name is stored.
    PKCS12* p12 = PKCS12_create("", nullptr, ctx->ChavePrivada(), ctx->Certificado(), ca, 0, 0, 0, 0, 0);
    // Frees just the stack, which is empty. The key and certificate still belong to ctx.
    sk_X509_free(ca);
    unsigned char* der = nullptr;
    // With a null output pointer, OpenSSL allocates the buffer itself. QByteArray then copies the
    // bytes, after which the buffer has to be released with OPENSSL_free.
    const int n = i2d_PKCS12(p12, &der);
    PKCS12_free(p12);
    ASSERT_GT(n, 0);
    const QByteArray emClaro(reinterpret_cast<char*>(der), n);
    OPENSSL_free(der);
    // The name is not a serial number, so the store has to pick the file up by its extension and
    // content.
    dir.write("store/CurrentUser/My/antigo.pfx", emClaro);

    auto store = winapi::Repositorio::AbrirSistema(winapi::repUsuarioAtual, QStringLiteral("My"), true);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->Certificados().size(), 1u);
    EXPECT_NE(store->Certificados().front()->ChavePrivada(), nullptr);

    // Adds a different certificate; the old file must be converted along the way although its own
    // certificate was not touched.
    importar(certs.semCnpjNoNome.pfx);   // the next write
    // Returns the file's bytes, or an empty array if it cannot be opened, so an empty result also
    // serves as proof that the file is gone.
    auto lido = [&](const QString& arquivo) {
        QFile f(dir.file("store/CurrentUser/My/" + arquivo));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray regravado = lido("antigo.pfx");
    ASSERT_FALSE(regravado.isEmpty());
    EXPECT_NE(regravado, emClaro);
    // The rewritten file no longer opens with the empty password, while the store itself still
    // reads both certificates with their keys.
    EXPECT_FALSE(winapi::Repositorio::ImportarPFX(regravado, QByteArray()));
    auto reaberto = winapi::Repositorio::AbrirSistema(winapi::repUsuarioAtual, QStringLiteral("My"), true);
    ASSERT_EQ(reaberto->Certificados().size(), 2u);
    for (const auto& c : reaberto->Certificados())
        EXPECT_NE(c->ChavePrivada(), nullptr);

    // The same certificate written again replaces its file in clear with the enciphered one.
    dir.write("store/CurrentUser/My/antigo2.pfx", emClaro);
    importar(certs.empresa.pfx);
    EXPECT_TRUE(lido("antigo2.pfx").isEmpty());
    // Checks the whole folder, so that no file under any name still opens without a password.
    for (const QString& a : QDir(dir.file("store/CurrentUser/My")).entryList({"*.pfx"}, QDir::Files)) {
        SCOPED_TRACE(a.toStdString());
        EXPECT_FALSE(winapi::Repositorio::ImportarPFX(lido(a), QByteArray()));
    }
}

TEST_F(RepositorioTest, OrigensDoCertificadoEErros)
{
    importar(certs.empresa.pfx);
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    // With no source configured the load fails before it looks anywhere, even though the store
    // holds a certificate.
    EXPECT_EQ(mensagemDe([&] { ssl.CarregarCertificado(); }),
              QString::fromUtf8("DadosPFX, ArquivoPFX ou NumeroSerie não especificados !"));
    ssl.SetArquivoPFX(dir.file("nao-existe.pfx"));
    EXPECT_EQ(mensagemDe([&] { ssl.CarregarCertificado(); }),
              QString::fromUtf8("Arquivo: ") + dir.file("nao-existe.pfx") + QString::fromUtf8(" não encontrado"));

    // A file and a serial number both configured: the file wins.
    dir.write("y.pfx", certs.semCnpjNoNome.pfx);
    ssl.SetArquivoPFX(dir.file("y.pfx"));
    ssl.SetNumeroSerie("03");
    ssl.SetArquivoPFX(dir.file("y.pfx"));
    ssl.SetSenha(certs.senha);
    // The store's "03" is the other certificate, so "04" can only have come from y.pfx.
    EXPECT_EQ(ssl.CertNumeroSerie(), "04");

    ssl.SetSenha("errada");
    EXPECT_EQ(mensagemDe([&] { ssl.CarregarCertificado(); }),
              QString::fromUtf8("PFXDataToCertContextWinApi: Senha informada está errada"));
    // The password is still the wrong one, yet the message speaks of the data: bytes that are not
    // a PFX are told apart from a PFX that does not open.
    ssl.SetDadosPFX("nao e um pfx");
    EXPECT_EQ(mensagemDe([&] { ssl.CarregarCertificado(); }),
              QString::fromUtf8("PFXDataToCertContextWinApi: DadosPFX informado não são válidos"));

    TDFeSSL pub;
    pub.SetSSLCryptLib(cryWinCrypt);
    // Takes the bare certificate in Base64, with no private key. Its fields can be read, but the
    // kind stays undetermined.
    EXPECT_TRUE(pub.CarregarCertificadoPublico(certs.empresa.certDer.toBase64()));
    EXPECT_EQ(pub.CertRazaoSocial(), "EMPRESA X");
    EXPECT_EQ(pub.CertTipo(), tpcDesconhecido);
    // Valid Base64 that holds no certificate gives false, not an exception.
    EXPECT_FALSE(pub.CarregarCertificadoPublico("bGl4bw=="));
}

TEST_F(RepositorioTest, ExportacaoDoRepositorioPedeASenha)
{
    importar(certs.empresa.pfx);
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.SetNumeroSerie("03");
    // Loading from the store needed no password, but the exported PFX has to be protected by one,
    // so exporting without it is refused.
    EXPECT_EQ(mensagemDe([&] { ssl.SSLCryptClass().CertPFXData(); }),
              QString::fromUtf8("ExportCertStoreToPFXData: Senha do Certificado não informada"));

    // Any password will do here: it protects the new PFX and need not match the one the
    // certificate was imported with.
    ssl.SetSenha("nova-senha");
    const QByteArray pfx = ssl.SSLCryptClass().CertPFXData();
    auto reaberto = winapi::Repositorio::ImportarPFX(pfx, "nova-senha");
    ASSERT_TRUE(reaberto);
    EXPECT_NE(reaberto->Certificados().front()->ChavePrivada(), nullptr);
    EXPECT_EQ(reaberto->Certificados().size(), 2u); // with the issuing CA
    EXPECT_FALSE(winapi::Repositorio::ImportarPFX(pfx, "outra"));
    EXPECT_EQ(winapi::UltimoErro(), winapi::kErroSenhaInvalida);

    // The exported key signs through xmlsec as the PFX bytes would.
    ssl.SetSSLXmlSignLib(xsXmlSec);
    QString msg;
    const QByteArray assinado = ssl.Assinar("<a><b Id=\"x1\">1</b></a>", "a", "b");
    ssl.SetSSLXmlSignLib(xsMsXml);
    EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, "b")) << msg.toStdString();

    // A certificate without its key cannot be exported.
    auto semChave = winapi::CriarContextoDER(certs.empresa.certDer);
    try {
        ExportCertStoreToPFXData(semChave, "x");
        // Reached only if the export succeeds. An exception of another type is not caught here and
        // fails the test as well.
        ADD_FAILURE() << "exportou sem chave";
    } catch (const EVorqDFeExceptionNoPrivateKey& e) {
        EXPECT_EQ(e.Message(), QString::fromUtf8("Certificado não permite Exportar Chave Privada."));
    }
}

TEST_F(RepositorioTest, SeletorDoSistema)
{
    importar(certs.empresa.pfx);
    importar(certs.semCnpjNoNome.pfx);
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryWinCrypt);
    // The fixture starts with -1, so this is a cancelled dialog: the result is empty and nothing
    // is loaded.
    EXPECT_EQ(ssl.SelecionarCertificado(), ""); // cancelled
    EXPECT_FALSE(ssl.CertificadoLido());
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_EQ(chamadas[0].titulo, "Selecione um Certificado");
    EXPECT_EQ(chamadas[0].texto, "Selecione o Certificado que deseja utilizar:");
    // Hidden columns are only a display hint. The rows still carry their values, as the issuer and
    // store name checked below show.
    EXPECT_EQ(chamadas[0].ocultas, unsigned(winapi::colEmitidoPor | winapi::colFinalidades | winapi::colLocal));
    ASSERT_EQ(chamadas[0].linhas.size(), 2u);
    EXPECT_EQ(chamadas[0].linhas[1].emitidoPara, "EMPRESA Y");
    EXPECT_EQ(chamadas[0].linhas[1].emitidoPor, "AC TESTE RFB v5");
    EXPECT_EQ(chamadas[0].linhas[1].local, "My");
    EXPECT_EQ(chamadas[0].linhas[1].nomeAmigavel, "certificado");

    // Row 1 is the second certificate. Choosing it returns its serial number, stores it as the
    // configured one and loads the certificate.
    escolha = 1;
    EXPECT_EQ(ssl.SelecionarCertificado(), "04");
    EXPECT_TRUE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.NumeroSerie(), "04");
    EXPECT_EQ(ssl.CertRazaoSocial(), "EMPRESA Y");

    // CAPICOM's own dialog: its title, every column shown.
    TDFeSSL cap;
    cap.SetSSLCryptLib(cryCapicom);
    // Back to cancelling, since the previous choice would otherwise still apply.
    escolha = -1;
    EXPECT_EQ(cap.SelecionarCertificado(), "");
    EXPECT_FALSE(cap.CertificadoLido());
    EXPECT_EQ(chamadas.last().titulo, QString::fromUtf8("Certificado(s) Digital(is) disponível(is)"));
    EXPECT_EQ(chamadas.last().texto, "Selecione o Certificado Digital para uso no aplicativo");
    EXPECT_EQ(chamadas.last().ocultas, 0u);
    escolha = 0;
    EXPECT_EQ(cap.SelecionarCertificado(), "03");
    EXPECT_EQ(cap.CertCNPJ(), "11222333000181");
}

TEST_F(RepositorioTest, Capicom)
{
    importar(certs.semCnpjNoNome.pfx);
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryCapicom);
    EXPECT_EQ(mensagemDe([&] { ssl.CarregarCertificado(); }),
              QString::fromUtf8("DadosPFX, ArquivoPFX ou NumeroSerie não especificados !"));
    // This back-end refuses raw PFX bytes. The message names the two sources it does accept, and
    // the failed attempt must leave no certificate data behind.
    ssl.SetDadosPFX(certs.empresa.pfx);
    ssl.SetSenha(certs.senha);
    EXPECT_EQ(mensagemDe([&] { ssl.CarregarCertificado(); }),
              QString::fromUtf8("TDFeCapicom não suporta carga de Certificado por DadosPFX.\r\n"
                                "Utilize \"NumeroSerie\" ou \"ArquivoPFX\""));
    EXPECT_FALSE(ssl.CertificadoLido());
    EXPECT_EQ(ssl.DadosCertificado().NumeroSerie, ""); // nothing of the refused load is left to read

    // From the store: the CNPJ comes from the formatted alternative-name extension.
    ssl.SetNumeroSerie("04");
    EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
    EXPECT_EQ(ssl.CertRazaoSocial(), "EMPRESA Y");
    // The cast to a reference throws if the active back-end is not TDFeCapicom, so a wrong
    // selection fails here and not later on a bad pointer.
    auto& capicom = dynamic_cast<TDFeCapicom&>(ssl.SSLCryptClass());
    ASSERT_NE(capicom.Store(), nullptr);
    // Only one certificate was imported in this test; the refused PFX must not have been added to
    // the store.
    EXPECT_EQ(capicom.Store()->Quantidade(), 1);

    TDFeSSL errado;
    errado.SetSSLCryptLib(cryWinCrypt);
    // The CAPICOM signer works only with the CAPICOM certificate back-end, and pairing it with
    // another one is reported as a configuration error.
    errado.SetSSLXmlSignLib(xsMsXmlCapicom);
    EXPECT_EQ(mensagemDe([&] { errado.Assinar("<a><b Id=\"x\"/></a>", "a", "b"); }),
              QString::fromUtf8("Erro de configuração. SSLCryptClass não é TDFeCapicom"));
    EXPECT_FALSE(errado.CertificadoLido()); // refused before any certificate work
}

TEST_F(RepositorioTest, MensagensDoMsXml)
{
    dir.write("s.xsd", "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\"/></xs:schema>");
    TDFeSSL ssl;
    ssl.SetSSLXmlSignLib(xsMsXml);
    QString msg;
    EXPECT_FALSE(ssl.Validar("<a>\n<b></a>", dir.file("s.xsd"), msg));
    EXPECT_TRUE(msg.startsWith(QString::fromUtf8("Não foi possível carregar o arquivo.\r\nErr: 76, Lin: 2, Pos: ")))
        << msg.toStdString();
    EXPECT_TRUE(msg.contains(" - Opening and ending tag mismatch")) << msg.toStdString();

    // Three stages of failure, each with its own message: the document does not parse, it has no
    // signature node, or the signature has no X509Data.
    EXPECT_FALSE(ssl.VerificarAssinatura("<a", msg));
    EXPECT_EQ(msg, QString::fromUtf8("Não foi possível carregar o arquivo."));
    EXPECT_FALSE(ssl.VerificarAssinatura("<a/>", msg));
    EXPECT_EQ(msg, QString::fromUtf8("Não foi possível ler o nó de Assinatura (.//ds:Signature)"));
    EXPECT_FALSE(ssl.VerificarAssinatura(
        "<a><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><KeyInfo/></Signature></a>", msg));
    EXPECT_EQ(msg, QString::fromUtf8("Erro ao ler <X509Data> da Assinatura"));

    QString no, ns = QStringLiteral("xmlns:n=\"urn:n\"");
    // Both arguments are in/out. An empty node path gets the default one, and the ds declaration
    // it relies on is put in front of the caller's namespaces, which are kept.
    TDFeSSLXmlSignMsXml::AjustarParametrosAssinatura(no, ns);
    EXPECT_EQ(no, ".//ds:Signature");
    EXPECT_EQ(ns, "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" xmlns:n=\"urn:n\"");

    // A document without the closing tag of its element cannot be signed.
    dir.write("e.pfx", certs.empresa.pfx);
    // A usable certificate is configured first, so the error that follows comes from the document
    // and not from a missing certificate.
    ssl.SetSSLCryptLib(cryWinCrypt);
    ssl.SetArquivoPFX(dir.file("e.pfx"));
    ssl.SetSenha(certs.senha);
    EXPECT_EQ(mensagemDe([&] { ssl.Assinar("<a><b Id=\"x\"/>", "a", "b"); }),
              QString::fromUtf8("Não encontrei final do elemento: </a>"));
}

TEST(WinCryptRotinas, MensagensDeProvedorEPIN)
{
    struct {
        uint32_t codigo;
        const char* texto;
    } provedor[] = {
        {0x80090019, "Provedor de Criptografia não encontrado. Verifique a configuração do Certificado"},
        {0x80090016, "O recipiente da chave não pôde ser aberto"},
        {0x8009001A, "Estrutura de Chave obtida no Provedor de Criptografia está corrompida"},
        {0x1234, "Falha em obter Provedor de Criptografia do Certificado. Erro: 00001234"},
    };
    for (const auto& c : provedor)
        EXPECT_EQ(MensagemErroProvedor(c.codigo), QString::fromUtf8(c.texto));

    // The two card codes raise even when the second argument is false.
    EXPECT_EQ(mensagemDe([] { TratarErroPIN(0x8010006B, false); }),
              QString::fromUtf8("O cartão não pode ser acessado porque o PIN errado foi apresentado."));
    EXPECT_EQ(mensagemDe([] { TratarErroPIN(0x8010006C, false); }),
              QString::fromUtf8("O cartão não pode ser acessado porque o número máximo de tentativas de entrada de "
                                "PIN foi atingido"));
    // For other codes the second argument decides: 5 raises with true and passes silently with
    // false. 1008 is let through even with true. The text "<nenhuma exceção>" is what mensagemDe
    // returns when nothing was raised.
    EXPECT_EQ(mensagemDe([] { TratarErroPIN(5, true); }), QString::fromUtf8("Falha ao Definir PIN do Certificado. Erro: 00000005"));
    EXPECT_EQ(mensagemDe([] { TratarErroPIN(5, false); }), QString::fromUtf8("<nenhuma exceção>"));
    EXPECT_EQ(mensagemDe([] { TratarErroPIN(1008, true); }), QString::fromUtf8("<nenhuma exceção>"));
}
