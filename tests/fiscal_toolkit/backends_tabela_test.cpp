// The same inputs through every back-end: the Windows ones (on the platform stand-in) must
// answer what the OpenSSL / xmlsec / libcurl ones answer.
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/security/dfe_ssl_windows.h"
#include "fiscal_toolkit/security/dfe_xmlsec.h"
#include "fiscal_toolkit/winapi/win_crypt.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "backends_comum.h"
#include "support/test_certs.h"
#include "support/test_support.h"
#include "support/tls_server.h"

#include <gtest/gtest.h>

using namespace vorq;

namespace {

using backends::mensagemDe;

// The UTF-8 bytes of a document, as the facade carries XML.
QByteArray bytesUTF8(const char* texto) { return QByteArray(texto); }

// One pairing of certificate library and signature library to sign with. The initialisers in
// kAssinantes are positional, so the field order has to stay name, crypt, signature; nome only
// labels a failure.
struct Combinacao {
    const char* nome;
    TSSLCryptLib cripto;
    TSSLXmlSignLib assinatura;
};

// The first pair signs first in each round and so supplies the reference the other four are
// compared with; reordering the table changes which result counts as expected. The mixed pairs,
// such as OpenSSL+MsXml, show that a signature library also works with a certificate loaded by the
// other family.
const Combinacao kAssinantes[] = {
    {"OpenSSL+XmlSec", cryOpenSSL, xsXmlSec},   {"WinCrypt+MsXml", cryWinCrypt, xsMsXml},
    {"OpenSSL+MsXml", cryOpenSSL, xsMsXml},     {"Capicom+MsXmlCapicom", cryCapicom, xsMsXmlCapicom},
    {"WinCrypt+XmlSec", cryWinCrypt, xsXmlSec},
};

// A document to sign. docElement names its root and infElement the child that carries the Id and
// gets signed; the signing and the verification test both pass these names on, so they must match
// the tags in xml exactly.
struct CasoAssinatura {
    const char* nome;
    QByteArray xml;
    const char* docElement;
    const char* infElement;
};

const CasoAssinatura* casosAssinatura()
{
    // Static, so the documents are built on the first call and the returned pointer stays valid
    // for the rest of the run. Some values here are also the targets of the replacements in
    // VerificacaoIgualEmTodosOsVerificadores: cUF 35, cOrgao 35 and "a b". Changing one means
    // changing it there too.
    static const CasoAssinatura casos[] = {
        {"nfe_utf8",
         bytesUTF8("<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                   "<infNFe Id=\"NFe35200111222333000181550010000000011000000019\" versao=\"4.00\"><ide><cUF>35"
                   "</cUF><natOp>VENDA DE A\xC3\x87\xC3\x9A" "CAR</natOp></ide>"
                   "<emit><CNPJ>11222333000181</CNPJ></emit></infNFe></NFe>"),
         "NFe", "infNFe"},
        {"evento_sem_declaracao",
         QByteArrayLiteral("<evento versao=\"1.00\"><infEvento Id=\"ID1101113520\"><cOrgao>35</cOrgao>"
                           "<CNPJ>11222333000181</CNPJ>"
                           "<detEvento versao=\"1.00\"><descEvento>Cancelamento</descEvento></detEvento>"
                           "</infEvento></evento>"),
         "evento", "infEvento"},
        // Blanks between elements are signed as they stand (line breaks never reach the signer:
        // the signed text is handed back without them).
        {"espacos_entre_elementos",
         bytesUTF8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NFe><infNFe Id=\"NFe1\" versao=\"4.00\">  "
                   "<x>a b</x>  <emit><CNPJ>11222333000181</CNPJ></emit></infNFe></NFe>"),
         "NFe", "infNFe"},
    };
    return casos;
}
// casosAssinatura returns a bare pointer, which loses the array's length, so the loops rely on
// this count kept by hand. Too low and the last cases are silently skipped; too high and the loops
// read past the array.
constexpr int kNumCasosAssinatura = 3;

// googletest builds a new fixture for each test, so dir starts fresh every time, while certs
// refers to one shared set of test certificates that outlives the fixture.
struct BackEndsTest : ::testing::Test {
    const zeltest::CertificadosTeste& certs = zeltest::certificadosTeste();
    zeltest::TempDir dir;
    QString arquivoPFX;

    void SetUp() override
    {
        // The folder is set through a free function and not on an object, so it would outlast this
        // test. TearDown resets it while dir still exists, since googletest calls TearDown before
        // destroying the fixture.
        winapi::DefinirPastaRepositorios(dir.file("repositorios"));
        arquivoPFX = dir.file("empresa.pfx");
        // CAPICOM gets the path and the other libraries get the bytes, and both come from the same
        // PFX. Results can therefore be compared across back-ends without the certificate being a
        // reason to differ.
        dir.write("empresa.pfx", certs.empresa.pfx);
    }
    void TearDown() override { winapi::DefinirPastaRepositorios(QString()); }

    // CAPICOM loads from a file or the store only; the others from the PFX bytes.
    void configurar(TDFeSSL& ssl, TSSLCryptLib cripto) const
    {
        ssl.SetSSLCryptLib(cripto);
        if (cripto == cryCapicom)
            ssl.SetArquivoPFX(arquivoPFX);
        else
            ssl.SetDadosPFX(certs.empresa.pfx);
        // The password goes with either source, file or bytes, so it stays outside the branch.
        ssl.SetSenha(certs.senha);
    }
};

} // namespace

TEST_F(BackEndsTest, AssinaturaIgualEmTodosOsAssinantes)
{
    for (int c = 0; c < kNumCasosAssinatura; ++c) {
        const CasoAssinatura& caso = casosAssinatura()[c];
        // Reset for each document: the first pair fills it and later pairs must match it. Were it
        // declared outside the loop, the second document would be compared with the first one's
        // signature.
        QByteArray referencia;
        for (const Combinacao& comb : kAssinantes) {
            SCOPED_TRACE(std::string(caso.nome) + " / " + comb.nome);
            TDFeSSL ssl;
            configurar(ssl, comb.cripto);
            ssl.SetSSLXmlSignLib(comb.assinatura);
            QByteArray r;
            // mensagemDe turns an exception into its text and gives "<nenhuma exceção>" when
            // nothing was thrown. The signed document comes out through r, captured by reference,
            // so a failure shows its message instead of ending the test with an exception.
            const QString erro = mensagemDe([&] { r = ssl.Assinar(caso.xml, caso.docElement, caso.infElement); });
            ASSERT_EQ(erro, QStringLiteral("<nenhuma exceção>"));
            if (referencia.isEmpty())
                referencia = r;
            // Whole documents are compared, so the digest, the signature value and the layout of
            // the signature block must all agree byte for byte. This works only while signing the
            // same text twice gives the same bytes, with no random or time-dependent part.
            EXPECT_EQ(r.toStdString(), referencia.toStdString());
            // Exactly one certificate is embedded, the signer's, with no chain beside it. The
            // check also fails on an empty result, which the comparison above would let through
            // when the first pair returns nothing.
            EXPECT_EQ(r.count("<X509Certificate>"), 1);
        }
    }
}

TEST_F(BackEndsTest, VerificacaoIgualEmTodosOsVerificadores)
{
    // One signer serves all the documents, so the three verifiers judge identical bytes and a
    // different verdict can only come from the verifier.
    TDFeSSL assinante;
    configurar(assinante, cryOpenSSL);
    assinante.SetSSLXmlSignLib(xsXmlSec);
    for (int c = 0; c < kNumCasosAssinatura; ++c) {
        const CasoAssinatura& caso = casosAssinatura()[c];
        const QByteArray assinado = assinante.Assinar(caso.xml, caso.docElement, caso.infElement);
        QByteArray alterado = assinado;
        // Each replacement hits one of the documents and leaves the others alone: cOrgao belongs
        // to the event, cUF to the first NFe and x to the one with blanks. All three change a
        // single character inside the signed element, after signing.
        alterado.replace("<cOrgao>35</cOrgao>", "<cOrgao>36</cOrgao>");
        alterado.replace("<cUF>35</cUF>", "<cUF>36</cUF>");
        alterado.replace("<x>a b</x>", "<x>a c</x>");
        // Guards the replacements: a new case containing none of the three texts would stay
        // unaltered, and the refusal expected below would then be tested on a valid document.
        ASSERT_NE(alterado, assinado);
        for (TSSLXmlSignLib lib : {xsXmlSec, xsMsXml, xsMsXmlCapicom}) {
            SCOPED_TRACE(std::string(caso.nome) + " / " + std::to_string(int(lib)));
            TDFeSSL ssl; // verification needs no certificate of its own
            ssl.SetSSLXmlSignLib(lib);
            QString msg;
            EXPECT_TRUE(ssl.VerificarAssinatura(assinado, msg, caso.infElement)) << msg.toStdString();
            // The same object has just accepted the intact document, so this also shows that an
            // earlier success does not carry over to the next check.
            EXPECT_FALSE(ssl.VerificarAssinatura(alterado, msg, caso.infElement));
        }
    }
}

// One table through every way a signature is checked (the signature library chosen in the
// settings, and inside xmlsec's its three ways): the same verdict and the same message.
TEST_F(BackEndsTest, MesmoVereditoEMensagemEmTodasAsVerificacoes)
{
    const QByteArray abre = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                            "<infNFe Id=\"NFe35240311222333000181550010000000011000000017\" versao=\"4.00\">";
    const QByteArray emitente = "<emit><CNPJ>11222333000181</CNPJ></emit>";
    const QByteArray fecha = "</infNFe></NFe>";
    TDFeSSL assinante;
    configurar(assinante, cryOpenSSL);
    assinante.SetSSLXmlSignLib(xsXmlSec);
    // Every document is signed with the same certificate, CNPJ 11222333000181, whatever issuer its
    // text names. The signature then matches the text, and a refusal has to come from the rules on
    // the signed content.
    auto assinar = [&](const QByteArray& xml) { return assinante.Assinar(xml, "NFe", "infNFe"); };
    const QByteArray valida = assinar(abre + "<ide><nNF>1</nNF></ide>" + emitente + fecha);
    QByteArray alterada = valida;
    // The only case changed after signing, and so the only one whose signature no longer matches:
    // nNF was signed as 1 and now reads 2.
    alterada.replace("<nNF>1</nNF>", "<nNF>2</nNF>");
    struct Caso {
        const char* nome;
        QByteArray xml;
        QString mensagem; // empty: valid
    };
    // The cases differ in what stands between abre and fecha. "certificado de outro emitente", for
    // example, names 99888777000166 and is signed by 11222333000181, so both numbers appear in its
    // message. An issuer that is missing, repeated or misplaced is refused too, even where the
    // certificate's own CNPJ is among those present.
    const Caso casos[] = {
        {"valida", valida, QString()},
        {"comentario no elemento assinado", assinar(abre + emitente + "<!-- x --><ide/>" + fecha),
         QStringLiteral("Erro: O elemento <infNFe> assinado contém comentário, instrução de processamento ou seção CDATA")},
        {"certificado de outro emitente", assinar(abre + "<emit><CNPJ>99888777000166</CNPJ></emit>" + fecha),
         QStringLiteral("Erro: O certificado da assinatura (CNPJ 11.222.333/0001-81) não é do emitente do documento "
                        "(CNPJ 99.888.777/0001-66)")},
        {"sem emitente", assinar(abre + "<ide/>" + fecha),
         QStringLiteral("Erro: O elemento <infNFe> assinado não informa o CNPJ ou CPF do emitente")},
        // What the readers would take for the issuer is not the certificate's CNPJ: refused.
        {"segundo emit", assinar(abre + emitente + "<emit><CNPJ>99888777000166</CNPJ></emit>" + fecha),
         QStringLiteral("Erro: O elemento <infNFe> assinado contém mais de um grupo <emit>")},
        {"CNPJ de outro namespace", assinar(abre + "<emit><CNPJ xmlns=\"urn:outro\">11222333000181</CNPJ>"
                                                   "<CNPJ>99888777000166</CNPJ></emit>" + fecha),
         QStringLiteral("Erro: O grupo <emit> do elemento <infNFe> assinado traz mais de um CNPJ ou CPF")},
        {"CNPJ num grupo dentro do emit", assinar(abre + "<emit><x><CNPJ>99888777000166</CNPJ></x>"
                                                         "<CNPJ>11222333000181</CNPJ></emit>" + fecha),
         QStringLiteral("Erro: O grupo <emit> do elemento <infNFe> assinado traz mais de um CNPJ ou CPF")},
        {"emit fora do lugar", assinar(abre + "<ide>" + emitente + "</ide>" + fecha),
         QStringLiteral("Erro: O grupo <emit> aparece dentro de <ide>, fora do seu lugar no elemento <infNFe> "
                        "assinado")},
        {"copia alterada", alterada, QStringLiteral("Erro: Assinatura é inválida")},
    };
    for (const Caso& caso : casos) {
        for (const backends::Via& via : backends::kVias) {
            SCOPED_TRACE(std::string(caso.nome) + " / " + via.nome);
            TDFeSSL ssl;
            backends::usarVia(ssl, via);
            QString msg;
            EXPECT_EQ(ssl.VerificarAssinatura(caso.xml, msg, "infNFe"), caso.mensagem.isEmpty());
            EXPECT_EQ(msg, caso.mensagem);
            // The signer is reported exactly when the document is accepted. For "valida" the
            // expected message is empty, so AssinanteVerificado must hold something; for each
            // refused case it must be empty, so a caller cannot pick up a signer from a failed
            // check.
            EXPECT_EQ(ssl.AssinanteVerificado().isEmpty(), !caso.mensagem.isEmpty());
        }
    }
}

TEST_F(BackEndsTest, ValidacaoIgualEmTodosOsValidadores)
{
    // The schema allows a doc in urn:teste holding a single n of type xs:int. The refused cases
    // each break one thing: "doze" is no integer, m is not declared, urn:outro is another
    // namespace, and the last text never closes doc.
    dir.write("teste.xsd",
              "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:teste\" "
              "xmlns=\"urn:teste\" elementFormDefault=\"qualified\"><xs:element name=\"doc\"><xs:complexType>"
              "<xs:sequence><xs:element name=\"n\" type=\"xs:int\"/></xs:sequence></xs:complexType></xs:element>"
              "</xs:schema>");
    struct Caso {
        const char* xml;
        bool valido;
    } casos[] = {
        {"<doc xmlns=\"urn:teste\"><n>12</n></doc>", true},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><doc xmlns=\"urn:teste\"><n>12</n></doc>", true},
        {"<doc xmlns=\"urn:teste\"><n>doze</n></doc>", false},
        {"<doc xmlns=\"urn:teste\"><m>1</m></doc>", false},
        {"<doc xmlns=\"urn:outro\"><n>1</n></doc>", false},
        {"<doc xmlns=\"urn:teste\"><n>1</n>", false},
    };
    for (const Caso& caso : casos) {
        for (TSSLXmlSignLib lib : {xsXmlSec, xsMsXml, xsMsXmlCapicom}) {
            SCOPED_TRACE(std::string(caso.xml) + " / " + std::to_string(int(lib)));
            TDFeSSL ssl;
            ssl.SetSSLXmlSignLib(lib);
            ssl.NameSpaceURI = QStringLiteral("urn:teste");
            QString msg;
            EXPECT_EQ(ssl.Validar(QByteArray(caso.xml), dir.file("teste.xsd"), msg), caso.valido);
            // The message must be empty for a valid document and filled for a refused one. Its
            // wording is left free here, since only the verdict is compared between the
            // validators.
            EXPECT_EQ(msg.isEmpty(), caso.valido) << msg.toStdString();
        }
    }
}

TEST_F(BackEndsTest, HashEAssinaturaDeDigestIguais)
{
    // 20 bytes repeated 5000 times give 100,000 bytes.
    const QByteArray dados = QByteArray("conteudo do arquivo ").repeated(5000); // more than one block
    for (TSSLDgst d : {dgstMD5, dgstSHA1, dgstSHA256, dgstSHA512}) {
        for (bool assina : {false, true}) {
            // A new reference for each digest and mode, since a plain hash and a signed one of the
            // same data differ. cryOpenSSL runs first and fills it.
            QByteArray referencia;
            for (TSSLCryptLib cripto : {cryOpenSSL, cryWinCrypt, cryCapicom}) {
                SCOPED_TRACE(std::to_string(int(d)) + (assina ? " assinado / " : " / ") + std::to_string(int(cripto)));
                TDFeSSL ssl;
                configurar(ssl, cripto);
                const QByteArray r = ssl.CalcHash(dados, d, outBase64, assina);
                if (referencia.isEmpty())
                    referencia = r;
                EXPECT_EQ(r, referencia);
            }
        }
    }
    TDFeSSL ssl;
    configurar(ssl, cryWinCrypt);
    // The digest is refused by name, and the message also names the back-end. The PFX and password
    // were already handed over, so the check that follows shows that handing them over does not
    // load the certificate.
    EXPECT_EQ(mensagemDe([&] { ssl.CalcHash(QByteArray("a"), dgstRMD160); }),
              QString::fromUtf8("Digest dgstRMD160 não suportado em TDFeWinCrypt"));
    EXPECT_FALSE(ssl.CertificadoLido()); // refused before anything was opened
}

TEST_F(BackEndsTest, DadosDoCertificadoIguais)
{
    for (TSSLCryptLib cripto : {cryOpenSSL, cryWinCrypt, cryCapicom}) {
        SCOPED_TRACE(int(cripto));
        TDFeSSL ssl;
        configurar(ssl, cripto);
        EXPECT_EQ(ssl.CertCNPJ(), "11222333000181");
        EXPECT_EQ(ssl.CertRazaoSocial(), "EMPRESA X");
        EXPECT_EQ(ssl.CertCertificadora(), "AC TESTE");
        EXPECT_EQ(ssl.CertNumeroSerie(), "03");
        // Compared with the present time, so the test certificate has to be still valid on the day
        // the test runs.
        EXPECT_GT(ssl.CertDataVenc(), QDateTime::currentDateTime());
        // Decoding first compares the certificate itself, byte for byte, whatever line breaks a
        // back-end may put in its Base64 text.
        EXPECT_EQ(QByteArray::fromBase64(ssl.DadosCertificado().DERBase64.toLatin1()), certs.empresa.certDer);
        if (cripto != cryOpenSSL)
            EXPECT_EQ(ssl.CertTipo(), tpcA1);
        // every back-end hands the Windows-based ones a platform certificate context
        EXPECT_NE(ssl.CertContextWinApi(), nullptr);
    }
}

// ---- HTTP ----------------------------------------------------------------------------------

namespace {

// Adds a TLS server and its CA file to the certificate set-up. The base part is constructed before
// srv, which is why srv can be initialised from certs.
struct HttpTest : BackEndsTest {
    zeltest::TlsServer srv{certs};
    QString arquivoCA;
    void SetUp() override
    {
        // This override hides the base version, which writes the PFX and redirects the stores, so
        // it has to be called here or configurar would have no file to give CAPICOM.
        BackEndsTest::SetUp();
        arquivoCA = zeltest::gravarCA(dir.path());
        // The server echoes the request body: "<a/>" comes back as "<ret><eco><a/></eco></ret>". A
        // test can thus see from the answer alone that the bytes survived both directions.
        srv.definirResponder([](const zeltest::TlsServer::Requisicao& r) {
            zeltest::TlsServer::Resposta resp;
            resp.corpo = "<ret><eco>" + r.corpo + "</eco></ret>";
            return resp;
        });
    }
    void configurarHttp(TDFeSSL& ssl, TSSLHttpLib lib, TSSLCryptLib cripto = cryOpenSSL) const
    {
        configurar(ssl, cripto);
        ssl.SetSSLHttpLib(lib);
        ssl.ArquivoCA = arquivoCA;
    }
};

const TSSLHttpLib kHttp[] = {httpOpenSSL, httpWinHttp, httpWinINet, httpIndy};

} // namespace

TEST_F(HttpTest, PostagemIgualEmTodosOsClientes)
{
    for (TSSLHttpLib lib : kHttp) {
        for (TSSLCryptLib cripto : {cryOpenSSL, cryWinCrypt}) {
            SCOPED_TRACE(std::to_string(int(lib)) + " / " + std::to_string(int(cripto)));
            TDFeSSL ssl;
            configurarHttp(ssl, lib, cripto);
            // The escapes are the UTF-8 bytes of Ç and Ã, two bytes each. A client that converted
            // the text to another encoding on the way out or back would change the echo.
            QByteArray env = bytesUTF8("<env>A\xC3\x87\xC3\x83O</env>");
            EXPECT_EQ(ssl.Enviar(env, srv.url(), QStringLiteral("urn:acao")),
                      bytesUTF8("<ret><eco><env>A\xC3\x87\xC3\x83O</env></eco></ret>"));
            const auto req = srv.requisicoes().last();
            EXPECT_EQ(req.metodo, "POST");
            EXPECT_EQ(req.caminho, "/ws");
            // The server reports the subject of the certificate the client presented, which proves
            // that the company's certificate was used in the handshake with either crypt library.
            EXPECT_TRUE(req.sujeitoCliente.contains("EMPRESA X")) << req.sujeitoCliente.toStdString();
            EXPECT_EQ(req.cabecalho("SOAPAction"), "\"urn:acao\"");
            // Only the start is compared because the clients differ after it: WinHTTP, for one,
            // repeats the charset, as CabecalhosDasRequisicoesWindows checks.
            EXPECT_TRUE(req.cabecalho("Content-Type").startsWith("application/soap+xml; charset=utf-8"));
        }
    }
}

TEST_F(HttpTest, CabecalhosDasRequisicoesWindows)
{
    TDFeSSL ssl;
    configurarHttp(ssl, httpWinHttp);
    QByteArray env("<a/>");
    ssl.Enviar(env, srv.url(), QStringLiteral("urn:x"));
    const auto req = srv.requisicoes().last();
    EXPECT_EQ(req.cabecalho("Host"), "127.0.0.1:" + QByteArray::number(srv.porta()));
    // The facade's MIME type already carries a charset; the request adds its own again.
    EXPECT_EQ(req.cabecalho("Content-Type"), "application/soap+xml; charset=utf-8; charset=utf-8");
    EXPECT_EQ(req.cabecalho("Accept-Charset"), "utf-8");
    EXPECT_EQ(req.cabecalho("User-Agent"), "WinHTTP Vorq/1.0");

    ssl.SetSSLHttpLib(httpWinINet);
    ssl.Enviar(env, srv.url(), QString());
    EXPECT_EQ(srv.requisicoes().last().cabecalho("User-Agent"), "Borland SOAP 1.2");
    // The empty action passed above leaves the header out altogether, rather than sending it with
    // an empty value.
    EXPECT_FALSE(srv.requisicoes().last().temCabecalho("SOAPAction"));

    ssl.SetSSLHttpLib(httpIndy);
    ssl.Enviar(env, srv.url(), QStringLiteral("urn:y"), QStringLiteral("text/xml"));
    EXPECT_EQ(srv.requisicoes().last().cabecalho("Content-Type"), "text/xml"); // replaced before the post

    // Deriving gives access to the header text for any URL without sending a request, so ports and
    // host names the test server does not have can be tried. Url must be set first, as DividirUrl
    // takes no argument and works from it.
    struct Req : TVorqWinHTTPReqResp {
        QByteArray cabecalhos(const QString& url)
        {
            Url = url;
            return Cabecalhos(DividirUrl());
        }
    } r;
    // The port is left out of Host only when it is the scheme's default: 443 disappears with
    // https, while 8443 stays, and so does 443 under plain http. The scheme is recognised in
    // capitals too.
    EXPECT_TRUE(r.cabecalhos("https://sefaz.exemplo:443/ws?wsdl").startsWith("Host: sefaz.exemplo\r\n"));
    EXPECT_TRUE(r.cabecalhos("HTTPS://sefaz.exemplo:8443/ws").startsWith("Host: sefaz.exemplo:8443\r\n"));
    EXPECT_TRUE(r.cabecalhos("http://sefaz.exemplo:443/ws").startsWith("Host: sefaz.exemplo:443\r\n"));
}

TEST_F(HttpTest, ErrosHttpEDeConexao)
{
    srv.definirResposta(500, "<soap:Fault>falhou</soap:Fault>");
    struct Caso {
        TSSLHttpLib lib;
        const char* esperado;
    } erro500[] = {
        {httpOpenSSL, "Erro Interno: 0\r\nErro HTTP: 500"},
        {httpWinHttp, "Erro Interno: 0\r\nErro HTTP: 500\r\n"},
        {httpWinINet, "Erro Interno: 0\r\nErro HTTP: 500\r\n"},
        {httpIndy, "Erro Interno: 0\r\nErro HTTP: 0\r\nO servidor respondeu com o código HTTP 500"},
    };
    for (const Caso& c : erro500) {
        SCOPED_TRACE(int(c.lib));
        TDFeSSL ssl;
        configurarHttp(ssl, c.lib);
        QByteArray env("<a/>");
        EXPECT_EQ(mensagemDe([&] { ssl.Enviar(env, srv.url(), QString()); }), QString::fromUtf8(c.esperado));
        EXPECT_EQ(ssl.HTTPResultCode(), c.lib == httpIndy ? 0 : 500);
        EXPECT_EQ(ssl.InternalErrorCode(), 0);
    }

    // A server is started just to obtain a port number and is destroyed at the end of the block,
    // so connecting to that port afterwards is refused.
    quint16 fechada;
    {
        zeltest::TlsServer temporario{certs};
        fechada = temporario.porta();
    }
    const QString url = QStringLiteral("https://127.0.0.1:%1/ws").arg(fechada);
    Caso recusado[] = {
        {httpWinHttp, "Erro Interno: 12029\r\nErro HTTP: 0\r\nFalha no Envio da Requisição.\r\n"
                      "Erro: 12029 - Conexão com o Servidor falhou"},
        {httpWinINet, "Erro Interno: 12029\r\nErro HTTP: 0\r\nErro: Requisição não enviada.\r\n"
                      "Erro: 12029 - Conexão com o Servidor falhou"},
        {httpIndy, "Erro Interno: 0\r\nErro HTTP: 12029\r\nFalha na comunicação com o servidor. Erro: 12029"},
    };
    for (const Caso& c : recusado) {
        SCOPED_TRACE(int(c.lib));
        TDFeSSL ssl;
        configurarHttp(ssl, c.lib);
        QByteArray env("<a/>");
        EXPECT_EQ(mensagemDe([&] { ssl.Enviar(env, url, QString()); }), QString::fromUtf8(c.esperado));
        // The same 12029 lands in different places: Indy reports it as the HTTP result, WinHTTP
        // and WinINet as the internal error.
        EXPECT_EQ(c.lib == httpIndy ? ssl.HTTPResultCode() : ssl.InternalErrorCode(), 12029);
    }
}

TEST_F(HttpTest, ServidorSempreVerificadoETls12)
{
    // The requests ask to ignore an unknown authority; the server is verified all the same.
    for (TSSLHttpLib lib : {httpWinHttp, httpWinINet}) {
        SCOPED_TRACE(int(lib));
        TDFeSSL ssl;
        configurarHttp(ssl, lib);
        // Replaces the CA file set by configurarHttp. Only the path is stored here, so the file
        // has to be written before Enviar runs, not before this line.
        ssl.ArquivoCA = dir.file("nenhuma-ca.pem");
        dir.write("nenhuma-ca.pem", certs.estranho.certPem); // not the chain of the server
        QByteArray env("<a/>");
        const QString msg = mensagemDe([&] { ssl.Enviar(env, srv.url(), QString()); });
        EXPECT_TRUE(msg.startsWith("Erro Interno: 12175\r\n")) << msg.toStdString();
    }
    // The refusal came during the handshake: neither client let its request reach the server.
    EXPECT_TRUE(srv.requisicoes().isEmpty());

    TDFeSSL ssl;
    configurarHttp(ssl, httpWinHttp);
    QByteArray env("<a/>");
    // The older protocols fail while the option is being set, before any connection. The same
    // object then goes on to the accepted values, so a refused setting must not leave it unusable.
    for (TSSLType antigo : {LT_SSLv3, LT_TLSv1, LT_TLSv1_1}) {
        ssl.SSLType = antigo;
        EXPECT_EQ(mensagemDe([&] { ssl.Enviar(env, srv.url(), QString()); }),
                  "Erro Interno: 87\r\nErro HTTP: 0\r\nFalha ajustando WINHTTP_OPTION_SECURE_PROTOCOLS. Erro:Erro: 87");
    }
    for (TSSLType ok : {LT_all, LT_TLSv1_2, LT_SSHv2}) {
        ssl.SSLType = ok;
        EXPECT_NO_THROW(ssl.Enviar(env, srv.url(), QString()));
    }
}

TEST_F(HttpTest, ProxyDoUsuarioUsadoSemProxyConfigurado)
{
    quint16 fechada;
    {
        zeltest::TlsServer temporario{certs};
        fechada = temporario.porta();
    }
    const QByteArray antes = qgetenv("https_proxy");
    // The proxy points to a port nobody listens on. The server itself is up, so a 12029 can only
    // mean that the client took the proxy from the environment.
    qputenv("https_proxy", "http://127.0.0.1:" + QByteArray::number(fechada));
    TDFeSSL ssl;
    configurarHttp(ssl, httpWinHttp);
    QByteArray env("<a/>");
    EXPECT_TRUE(mensagemDe([&] { ssl.Enviar(env, srv.url(), QString()); }).startsWith("Erro Interno: 12029"));
    EXPECT_TRUE(srv.requisicoes().isEmpty());
    // qgetenv gives an empty array for an unset variable as well as an empty one, so both are
    // restored as unset. The checks above are EXPECT and not ASSERT, so a failure there still
    // reaches this point and later tests do not inherit the dead proxy.
    if (antes.isEmpty())
        qunsetenv("https_proxy");
    else
        qputenv("https_proxy", antes);
    ssl.SetSSLHttpLib(httpOpenSSL); // a fresh request object: no proxy remembered
    ssl.SetSSLHttpLib(httpWinHttp);
    EXPECT_NO_THROW(ssl.Enviar(env, srv.url(), QString()));
}
