// The stand-in of the tax authority runs on the office's desktop: a peer on 127.0.0.1 may send
// it anything. Signatures whose references lead out of the document, oversized requests and
// clients that hold a connection open must neither read files nor fill its memory nor keep
// the other clients out.
#include "platform/net/http_client.h"
#include "support/sefaz_stub.h"
#include "support/test_certs.h"
#include "support/test_support.h"
#include "support/tls_server.h"

#include <QFile>
#include <QXmlStreamReader>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

using zeltest::SefazStub;
using zeltest::TlsServer;

namespace {

const QByteArray kNs = "http://www.portalfiscal.inf.br/nfe";
const QByteArray kWsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/";

QByteArray Envelope(const QByteArray& servico, const QByteArray& elemento, const QByteArray& dados)
{
    return "<soap12:Envelope xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><" + elemento +
           " xmlns=\"" + kWsdl + servico + "\">" + dados + "</" + elemento + "></soap12:Body></soap12:Envelope>";
}

// The text of a SOAP fault ("" when the answer is none).
QString TextoDaFalha(const QByteArray& resposta)
{
    QXmlStreamReader x(resposta);
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Text"))
            return x.readElementText();
    return {};
}

// gzip of n spaces, made a piece at a time (run-length: small and quick to make).
QByteArray GzipDeEspacos(qint64 n)
{
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 9, Z_RLE);
    const QByteArray pedaco(64 * 1024, ' ');
    QByteArray saida;
    char buf[16384];
    for (qint64 falta = n;;) {
        const qint64 k = qMin<qint64>(falta, pedaco.size());
        falta -= k;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pedaco.constData()));
        z.avail_in = uInt(k);
        const int fluxo = falta > 0 ? Z_NO_FLUSH : Z_FINISH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            deflate(&z, fluxo);
            saida.append(buf, qsizetype(sizeof buf - z.avail_out));
        } while (z.avail_out == 0);
        if (fluxo == Z_FINISH)
            break;
    }
    deflateEnd(&z);
    return saida;
}

// A client that speaks to the socket itself, to send what no well-behaved client would: a
// handshake or a request a byte at a time, a header without end, a length without a body.
class ClienteCru {
public:
    explicit ClienteCru(quint16 porta)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(porta);
        conectado_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        timeval tv{60, 0}; // only to stop a hang
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    }
    ~ClienteCru()
    {
        if (ssl_)
            SSL_free(ssl_);
        if (ctx_)
            SSL_CTX_free(ctx_);
        ::close(fd_);
    }
    ClienteCru(const ClienteCru&) = delete;
    ClienteCru& operator=(const ClienteCru&) = delete;

    // The TLS handshake with the company's certificate, the server checked against the test CA.
    bool tls()
    {
        const zeltest::CertificadosTeste& c = zeltest::certificadosTeste();
        ctx_ = SSL_CTX_new(TLS_client_method());
        BIO* b = BIO_new_mem_buf(c.caPem.constData(), int(c.caPem.size()));
        X509* ca = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
        BIO_free(b);
        X509_STORE_add_cert(SSL_CTX_get_cert_store(ctx_), ca);
        X509_free(ca);
        SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
        b = BIO_new_mem_buf(c.empresa.certPem.constData(), int(c.empresa.certPem.size()));
        X509* cert = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
        BIO_free(b);
        b = BIO_new_mem_buf(c.empresa.keyPem.constData(), int(c.empresa.keyPem.size()));
        EVP_PKEY* chave = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
        BIO_free(b);
        SSL_CTX_use_certificate(ctx_, cert);
        SSL_CTX_use_PrivateKey(ctx_, chave);
        X509_free(cert);
        EVP_PKEY_free(chave);
        ssl_ = SSL_new(ctx_);
        SSL_set1_host(ssl_, "127.0.0.1");
        SSL_set_fd(ssl_, fd_);
        return conectado_ && SSL_connect(ssl_) == 1;
    }

    bool enviar(const QByteArray& dados)
    {
        if (ssl_)
            return SSL_write(ssl_, dados.constData(), int(dados.size())) == int(dados.size());
        return ::send(fd_, dados.constData(), size_t(dados.size()), MSG_NOSIGNAL) == dados.size();
    }

    // Everything the server sends until it closes.
    QByteArray lerTudo()
    {
        QByteArray r;
        char buf[16384];
        for (;;) {
            const int n = ssl_ ? SSL_read(ssl_, buf, sizeof buf) : int(::recv(fd_, buf, sizeof buf, 0));
            if (n <= 0)
                return r;
            r.append(buf, n);
        }
    }

    // Sends a byte of the piece every 50 ms, as a peer that trickles; true when the server ends
    // the connection before a minute has passed (a bound to stop a hang, not a measure).
    bool gotejarAteOServidorFechar(const QByteArray& pedaco)
    {
        // Without blocking: what the server sends after a handshake (session tickets) is no end.
        ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
        for (int i = 0; i < 1200; ++i) {
            if (!enviar(pedaco.mid(i % pedaco.size(), 1)))
                return true;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0)
                continue;
            char c;
            if (ssl_) {
                const int n = SSL_read(ssl_, &c, 1);
                if (n <= 0 && SSL_get_error(ssl_, n) != SSL_ERROR_WANT_READ)
                    return true;
            } else {
                const ssize_t n = ::recv(fd_, &c, 1, 0);
                if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
                    return true;
            }
        }
        return false;
    }

private:
    int fd_ = -1;
    bool conectado_ = false;
    SSL_CTX* ctx_ = nullptr;
    SSL* ssl_ = nullptr;
};

// The start of a TLS record of a client hello: the server waits for the rest.
const QByteArray kInicioDoHello = QByteArray::fromHex("1603010200");

class SefazLocalProtecoes : public ::testing::Test {
protected:
    SefazLocalProtecoes()
        : stub(zeltest::certificadosTeste(), dir.file(QStringLiteral("stub")), QStringLiteral("4.00"))
    {
        cliente.caBundle = zeltest::gravarCA(dir.path());
        cliente.certificadoPFX = zeltest::certificadosTeste().empresa.pfx;
        cliente.senhaPFX = zeltest::certificadosTeste().senha;
        cliente.timeoutMs = 60000; // only to stop a hang
        stub.roteiroFixo(QStringLiteral("NfeStatusServico"),
                         {zeltest::RetConsStatServ(107, QStringLiteral("Serviço em Operação"))});
    }

    zel::net::HttpResposta Status()
    {
        return cliente.postSoap(stub.url(QStringLiteral("NfeStatusServico")),
                                Envelope("NFeStatusServico4", "nfeDadosMsg",
                                         "<consStatServ versao=\"4.00\" xmlns=\"" + kNs +
                                             "\"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>"),
                                QString::fromLatin1(kWsdl + "NFeStatusServico4/nfeStatusServicoNF"));
    }

    zeltest::TempDir dir;
    SefazStub stub;
    zel::net::HttpClient cliente;
};

// A note signed with the company's certificate whose signature asks the verifier to follow a
// reference other than the one to its infNFe: refused before xmlsec1 runs, the answer quoting
// neither a file nor the tool's messages.
TEST_F(SefazLocalProtecoes, AssinaturaQueApontaParaForaDaNotaEhRecusadaSemSerSeguida)
{
    dir.write(QStringLiteral("senha-programa"), "SEGREDO-DA-BASE\nsegunda linha\n");
    const QString segredo = dir.file(QStringLiteral("senha-programa"));
    // A listener that must never be called by the verifier.
    const int escuta = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(escuta, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(escuta, 4), 0);
    getsockname(escuta, reinterpret_cast<sockaddr*>(&a), &len);
    const QByteArray http = "http://127.0.0.1:" + QByteArray::number(ntohs(a.sin_port)) + "/nota.xml";

    const QByteArray id = "NFe35240311222333000181550010000000011000000019";
    const QByteArray envelopada = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
    const QByteArray c14n = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";
    auto referencia = [&](const QByteArray& uri, const QByteArray& transformacoes) {
        return "<Reference URI=\"" + uri + "\"><Transforms>" + transformacoes +
               "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
               "<DigestValue>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</DigestValue></Reference>";
    };
    auto transformacao = [](const QByteArray& alg, const QByteArray& conteudo = {}) {
        return "<Transform Algorithm=\"" + alg + "\">" + conteudo + "</Transform>";
    };
    const QByteArray padrao = transformacao(envelopada) + transformacao(c14n);
    const QByteArray arquivo = "file://" + QFile::encodeName(segredo);
    struct Caso {
        const char* nome;
        QByteArray referencias; // inside SignedInfo
        QByteArray extra;       // after KeyInfo
        QByteArray atributoExtra = {};
    } casos[] = {
        {"arquivo", referencia(arquivo, transformacao(c14n)), {}},
        {"endereço http", referencia(http, transformacao(c14n)), {}},
        {"XSLT", referencia("#" + id,
                            padrao + transformacao("http://www.w3.org/TR/1999/REC-xslt-19991116",
                                                   "<xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                                                   "version=\"1.0\"/>")),
         {}},
        {"XPath", referencia("#xpointer(/)", padrao), {}},
        {"sem URI (o documento inteiro)", referencia("", padrao), {}},
        {"duas referências", referencia("#" + id, padrao) + referencia(arquivo, transformacao(c14n)), {}},
        {"manifesto em Object",
         referencia("#" + id, padrao),
         "<Object><Manifest>" + referencia(arquivo, transformacao(c14n)) + "</Manifest></Object>"},
        {"xml:id que faz sombra ao Id", referencia("#" + id, padrao), {}, " xml:id=\"" + id + "\""},
    };
    const QByteArray certificado = zeltest::certificadosTeste().empresa.certDer.toBase64();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QByteArray nota =
            "<NFe xmlns=\"" + kNs + "\"><infNFe Id=\"" + id + "\" versao=\"4.00\"><ide><tpAmb>2</tpAmb></ide></infNFe>"
            "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod Algorithm=\"" +
            c14n + "\"/><SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>" + c.referencias +
            "</SignedInfo><SignatureValue>AAAA</SignatureValue><KeyInfo><X509Data><X509Certificate>" + certificado +
            "</X509Certificate></X509Data></KeyInfo>" + c.extra + "</Signature><infAdic" + c.atributoExtra +
            "/></NFe>";
        const auto r = cliente.postSoap(
            stub.url(QStringLiteral("NfeAutorizacao")),
            Envelope("NFeAutorizacao4", "nfeDadosMsg",
                     "<enviNFe versao=\"4.00\" xmlns=\"" + kNs + "\"><idLote>1</idLote><indSinc>1</indSinc>" + nota +
                         "</enviNFe>"),
            QString::fromLatin1(kWsdl + "NFeAutorizacao4/nfeAutorizacaoLote"));
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
        EXPECT_EQ(r.status, 500);
        EXPECT_EQ(TextoDaFalha(r.corpo), QStringLiteral("NFe: assinatura com referência ou transformação não permitida"))
            << r.corpo.toStdString();
        EXPECT_FALSE(r.corpo.contains("SEGREDO"));
        EXPECT_FALSE(r.corpo.contains("xmlsec"));
        EXPECT_EQ(stub.recebidos().last().assinaturasValidas, 0);
    }
    EXPECT_LT(::accept(escuta, nullptr, nullptr), 0) << "o verificador buscou a referência na rede";
    ::close(escuta);
}

// A peer that holds a connection (a handshake or a request sent a byte at a time) does not keep
// the next client waiting: it is answered while the first connection is still held.
TEST_F(SefazLocalProtecoes, ClienteLentoNaoSeguraOsOutros)
{
    struct Caso {
        const char* nome;
        bool tls;
        QByteArray pedaco;
    } casos[] = {
        {"hello TLS a conta-gotas, sem certificado", false, kInicioDoHello + QByteArray(512, 'x')},
        {"pedido a conta-gotas depois do handshake", true, "POST /ws/NfeStatusServico HTTP/1.1\r\nX-Lento: "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ClienteCru lento(stub.porta());
        ASSERT_TRUE(!c.tls || lento.tls());
        std::mutex m;
        std::condition_variable cv;
        bool parar = false;
        std::thread gotejar([&] {
            std::unique_lock<std::mutex> l(m);
            for (int i = 0; !parar; ++i) {
                lento.enviar(c.pedaco.mid(i % c.pedaco.size(), 1));
                cv.wait_for(l, std::chrono::milliseconds(500), [&] { return parar; });
            }
        });
        const auto r = Status();
        {
            std::lock_guard<std::mutex> l(m);
            parar = true;
        }
        cv.notify_all();
        gotejar.join();
        EXPECT_TRUE(r.ok) << r.erro.toStdString();
        EXPECT_EQ(r.status, 200);
        EXPECT_TRUE(r.corpo.contains("<cStat>107</cStat>"));
    }
}

// Each connection has a deadline for its handshake and one for each request: a peer that keeps
// trickling is cut off once it passes them.
TEST_F(SefazLocalProtecoes, HandshakeEPedidoTemPrazo)
{
    TlsServer srv(zeltest::certificadosTeste());
    srv.definirPrazos({300, 300});
    ClienteCru hello(srv.porta());
    EXPECT_TRUE(hello.gotejarAteOServidorFechar(kInicioDoHello + QByteArray(512, 'x')));
    EXPECT_EQ(srv.falhasHandshake(), 1);

    ClienteCru pedido(srv.porta());
    ASSERT_TRUE(pedido.tls());
    EXPECT_TRUE(pedido.gotejarAteOServidorFechar("POST /ws HTTP/1.1\r\nX-Lento: " + QByteArray(512, 'a')));
    EXPECT_TRUE(srv.requisicoes().isEmpty());
}

// A header past its bound, a body declared past its bound or a length that is no length: answered
// at once with a status and a short fault, the body never read; a body at the bound is read.
TEST_F(SefazLocalProtecoes, PedidoGrandeDemaisEhRecusadoSemSerLido)
{
    const QByteArray linha = "POST /ws/NfeStatusServico HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const QByteArray excedido = "Rejeição: Tamanho da mensagem excedeu o limite estabelecido";
    struct Caso {
        const char* nome;
        QByteArray pedido;
        int status;
        QString falha;
    } casos[] = {
        {"cabeçalho sem fim", linha + "X-A: " + QByteArray(TlsServer::kTamanhoMaximoCabecalho, 'a'), 431,
         QString::fromUtf8(excedido)},
        {"corpo anunciado além do limite",
         linha + "Content-Length: " + QByteArray::number(TlsServer::kTamanhoMaximoCorpo + 1) + "\r\n\r\n", 413,
         QString::fromUtf8(excedido)},
        {"corpo de 100 MB anunciado", linha + "Content-Length: 104857600\r\n\r\n", 413, QString::fromUtf8(excedido)},
        {"tamanho negativo", linha + "Content-Length: -5\r\n\r\n", 400, QStringLiteral("Requisição HTTP inválida")},
        {"tamanho que não é número", linha + "Content-Length: 12abc\r\n\r\n", 400,
         QStringLiteral("Requisição HTTP inválida")},
        {"corpo no limite",
         linha + "Content-Length: " + QByteArray::number(TlsServer::kTamanhoMaximoCorpo) +
             "\r\nConnection: close\r\n\r\n" + QByteArray(TlsServer::kTamanhoMaximoCorpo, ' '),
         500, QStringLiteral("envelope SOAP 1.2 ausente")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const qsizetype antes = stub.recebidos().size();
        ClienteCru cru(stub.porta());
        ASSERT_TRUE(cru.tls());
        ASSERT_TRUE(cru.enviar(c.pedido));
        const QByteArray resposta = cru.lerTudo();
        EXPECT_TRUE(resposta.startsWith("HTTP/1.1 " + QByteArray::number(c.status) + ' '))
            << resposta.left(200).toStdString();
        EXPECT_TRUE(TextoDaFalha(resposta.mid(resposta.indexOf("\r\n\r\n") + 4)).startsWith(c.falha));
        EXPECT_EQ(stub.recebidos().size(), antes + (c.status == 500 ? 1 : 0));
    }
    // The server goes on answering.
    EXPECT_EQ(Status().status, 200);
}

// A small compressed batch that unpacks past the bound is refused as an oversized message, the
// unpacking given up at the bound.
TEST_F(SefazLocalProtecoes, LoteCompactadoQueDescompactaDemaisEhRecusado)
{
    const QByteArray bomba = GzipDeEspacos(16 * 1024 * 1024).toBase64();
    ASSERT_LT(bomba.size(), 32 * 1024);
    const auto r = cliente.postSoap(stub.url(QStringLiteral("NfeAutorizacao")),
                                    Envelope("NFeAutorizacao4", "nfeDadosMsgZip", bomba),
                                    QString::fromLatin1(kWsdl + "NFeAutorizacao4/nfeAutorizacaoLoteZIP"));
    ASSERT_TRUE(r.ok) << r.erro.toStdString();
    EXPECT_EQ(r.status, 413);
    EXPECT_EQ(TextoDaFalha(r.corpo), QStringLiteral("Rejeição: Tamanho da mensagem excedeu o limite estabelecido"));
    ASSERT_EQ(stub.recebidos().size(), 1);
    EXPECT_TRUE(stub.recebidos().last().dados.isEmpty());
}

// The program keeps no record of what it answered: a long run does not pile up the requests.
TEST_F(SefazLocalProtecoes, SemRegistroRespondeSemGuardar)
{
    stub.guardarRecebidos = false;
    for (int i = 0; i < 2; ++i) {
        const auto r = Status();
        ASSERT_TRUE(r.ok) << r.erro.toStdString();
        EXPECT_TRUE(r.corpo.contains("<cStat>107</cStat>"));
    }
    EXPECT_TRUE(stub.recebidos().isEmpty());
}

} // namespace
