#include "sefaz_local/tls_server.h"

#include "sefaz_local/test_certs.h"

#include <arpa/inet.h>
#include <atomic>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <csignal>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace zeltest {

QByteArray TlsServer::Requisicao::cabecalho(const QByteArray& nome) const
{
    for (const auto& h : cabecalhos)
        if (h.first.compare(nome, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

bool TlsServer::Requisicao::temCabecalho(const QByteArray& nome) const
{
    for (const auto& h : cabecalhos)
        if (h.first.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

struct TlsServer::Impl {
    SSL_CTX* ctx = nullptr;
    int fd = -1;
    int pipeFim[2] = {-1, -1};
    quint16 porta = 0;
    std::thread th;
    mutable std::mutex mtx;
    QList<Requisicao> reqs;
    Responder responder;
    std::atomic<int> falhas{0};
    std::atomic<int> conexoes{0};

    void loop();
    void atender(int cfd);
    bool esperarProximo(SSL* ssl, int cfd);
};

namespace {

X509* lerCert(const QByteArray& pem)
{
    BIO* b = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    X509* c = PEM_read_bio_X509(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    return c;
}

EVP_PKEY* lerChave(const QByteArray& pem)
{
    BIO* b = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    EVP_PKEY* k = PEM_read_bio_PrivateKey(b, nullptr, nullptr, nullptr);
    BIO_free(b);
    return k;
}

bool lerAte(SSL* ssl, QByteArray& buf, qsizetype minimo)
{
    char tmp[16384];
    while (buf.size() < minimo) {
        const int n = SSL_read(ssl, tmp, sizeof tmp);
        if (n <= 0)
            return false;
        buf.append(tmp, n);
    }
    return true;
}

QByteArray motivo(int status)
{
    switch (status) {
    case 200: return "OK";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// A TLS 1.2+ server context holding the server certificate and key of the test chain.
SSL_CTX* novoContextoServidor(const CertificadosTeste& certs)
{
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    // A client that comes back may resume its TLS session, as with the authority's servers;
    // OpenSSL refuses resumption on a server that checks client certificates without this.
    static const unsigned char kContexto[] = "zeltest";
    SSL_CTX_set_session_id_context(ctx, kContexto, sizeof kContexto - 1);
    X509* cert = lerCert(certs.servidor.certPem);
    EVP_PKEY* key = lerChave(certs.servidor.keyPem);
    SSL_CTX_use_certificate(ctx, cert);
    SSL_CTX_use_PrivateKey(ctx, key);
    X509_free(cert);
    EVP_PKEY_free(key);
    return ctx;
}

// A socket listening on 127.0.0.1 (on a free port when porta is 0), and the pipe that tells the
// accept loop to end.
void abrirEscuta(const char* nome, int backlog, int& fd, quint16& porta, int pipeFim[2])
{
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int um = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &um, sizeof um);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(porta);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, backlog) != 0)
        throw std::runtime_error(std::string(nome) + ": cannot listen on 127.0.0.1");
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    porta = ntohs(a.sin_port);
    if (::pipe(pipeFim) != 0)
        throw std::runtime_error(std::string(nome) + ": pipe");
}

// Serves one connection at a time, with 10 s read and write timeouts, until the end pipe is written.
void aceitarAteFim(int fd, int fimLeitura, const std::function<void(int)>& atender)
{
    for (;;) {
        pollfd p[2] = {{fd, POLLIN, 0}, {fimLeitura, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0)
            continue;
        if (p[1].revents)
            return;
        if (p[0].revents & POLLIN) {
            const int cfd = ::accept(fd, nullptr, nullptr);
            if (cfd >= 0) {
                timeval tv{10, 0};
                setsockopt(cfd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
                setsockopt(cfd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
                // Each answer goes out as written: an answer of two TLS records must not wait for
                // the client's delayed acknowledgement of the first (40 ms on a kept connection).
                int um = 1;
                setsockopt(cfd, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
                atender(cfd);
                ::close(cfd);
            }
        }
    }
}

// Ends the accept loop, waits for its thread and releases the socket, the pipe and the context.
void encerrar(std::thread& th, int fd, const int pipeFim[2], SSL_CTX* ctx)
{
    const char c = 'x';
    (void)!::write(pipeFim[1], &c, 1);
    if (th.joinable())
        th.join();
    ::close(fd);
    ::close(pipeFim[0]);
    ::close(pipeFim[1]);
    SSL_CTX_free(ctx);
}

} // namespace

TlsServer::TlsServer(const CertificadosTeste& certs, bool exigirCertificadoCliente, quint16 porta) : d(new Impl)
{
    d->ctx = novoContextoServidor(certs);
    X509* ca = lerCert(certs.caPem);
    X509_STORE_add_cert(SSL_CTX_get_cert_store(d->ctx), ca);
    STACK_OF(X509_NAME)* nomes = sk_X509_NAME_new_null();
    sk_X509_NAME_push(nomes, X509_NAME_dup(X509_get_subject_name(ca)));
    SSL_CTX_set_client_CA_list(d->ctx, nomes);
    X509_free(ca);
    SSL_CTX_set_verify(d->ctx,
                       exigirCertificadoCliente ? (SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT) : SSL_VERIFY_PEER,
                       nullptr);

    // A client that leaves in the middle of a streamed answer must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    d->porta = porta;
    abrirEscuta("stand-in server", 16, d->fd, d->porta, d->pipeFim);
    d->responder = [](const Requisicao&) { return Resposta{200, "<ok/>"}; };
    d->th = std::thread([this] { d->loop(); });
}

TlsServer::~TlsServer()
{
    encerrar(d->th, d->fd, d->pipeFim, d->ctx);
}

void TlsServer::Impl::loop()
{
    aceitarAteFim(fd, pipeFim[0], [this](int cfd) { atender(cfd); });
}

void TlsServer::Impl::atender(int cfd)
{
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, cfd);
    if (SSL_accept(ssl) <= 0) {
        ++falhas;
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    ++conexoes;
    QString sujeito;
    if (X509* pc = SSL_get1_peer_certificate(ssl)) {
        char buf[512];
        X509_NAME_oneline(X509_get_subject_name(pc), buf, sizeof buf);
        sujeito = QString::fromUtf8(buf);
        X509_free(pc);
    }
    // Like the authority's servers, the connection stays open for the client's next request
    // (HTTP/1.1 keep-alive) until the client closes it, asks for "Connection: close", stays idle,
    // or another client is waiting: one connection is served at a time.
    QByteArray buf;
    for (bool continuar = true; continuar;) {
        qsizetype fimCab = -1;
        char tmp[16384];
        while ((fimCab = buf.indexOf("\r\n\r\n")) < 0) {
            const int n = SSL_read(ssl, tmp, sizeof tmp);
            if (n <= 0)
                break;
            buf.append(tmp, n);
        }
        if (fimCab < 0)
            break;
        Requisicao req;
        req.sujeitoCliente = sujeito;
        const QList<QByteArray> linhas = buf.left(fimCab).split('\n');
        const QList<QByteArray> primeira = linhas.value(0).trimmed().split(' ');
        req.metodo = primeira.value(0);
        req.caminho = primeira.value(1);
        qsizetype tamanho = 0;
        bool fecharPedido = false;
        for (int i = 1; i < linhas.size(); ++i) {
            const QByteArray l = linhas.at(i).trimmed();
            const int p = l.indexOf(':');
            if (p <= 0)
                continue;
            req.cabecalhos.append({l.left(p).trimmed(), l.mid(p + 1).trimmed()});
            if (l.left(p).trimmed().compare("content-length", Qt::CaseInsensitive) == 0)
                tamanho = l.mid(p + 1).trimmed().toLongLong();
            if (l.left(p).trimmed().compare("connection", Qt::CaseInsensitive) == 0 &&
                l.mid(p + 1).trimmed().compare("close", Qt::CaseInsensitive) == 0)
                fecharPedido = true;
        }
        QByteArray corpo = buf.mid(fimCab + 4);
        // A batch's body arrives in many records: one buffer for all of it (bounded, as the
        // declared length is the client's word).
        corpo.reserve(qMin<qsizetype>(tamanho, 64 * 1024 * 1024));
        if (!lerAte(ssl, corpo, tamanho))
            break;
        req.corpo = corpo.left(tamanho);
        buf = corpo.mid(tamanho); // the start of a next request, if any

        Responder r;
        {
            std::lock_guard<std::mutex> g(mtx);
            reqs.append(req);
            r = responder;
        }
        const Resposta resp = r(req);
        QByteArray saida = "HTTP/1.1 " + QByteArray::number(resp.status) + ' ' + motivo(resp.status) + "\r\n";
        saida += "Content-Type: " + resp.contentType + "\r\n";
        for (const auto& [nome, valor] : resp.cabecalhos)
            saida += nome + ": " + valor + "\r\n";
        if (!resp.fluxo) {
            saida += "Content-Length: " + QByteArray::number(resp.corpo.size()) + "\r\n";
            saida += fecharPedido ? "Connection: close\r\n\r\n" : "\r\n";
            saida += resp.corpo;
            if (SSL_write(ssl, saida.constData(), int(saida.size())) <= 0) {
                ERR_clear_error();
                break;
            }
            continuar = !fecharPedido && (!buf.isEmpty() || esperarProximo(ssl, cfd));
            if (!continuar)
                SSL_shutdown(ssl);
        } else {
            if (resp.tamanhoDeclarado >= 0)
                saida += "Content-Length: " + QByteArray::number(resp.tamanhoDeclarado) + "\r\n";
            saida += "Connection: close\r\n\r\n";
            bool vivo = SSL_write(ssl, saida.constData(), int(saida.size())) > 0;
            for (QByteArray pedaco; vivo && !(pedaco = resp.fluxo()).isEmpty();)
                vivo = SSL_write(ssl, pedaco.constData(), int(pedaco.size())) > 0;
            ERR_clear_error();
            if (vivo)
                SSL_shutdown(ssl);
            continuar = false;
        }
    }
    ERR_clear_error();
    SSL_free(ssl);
}

// Waits on an open connection for the client's next request: true when it comes; false when the
// client closes, stays idle for a while, another client knocks or the server is ending.
bool TlsServer::Impl::esperarProximo(SSL* ssl, int cfd)
{
    if (SSL_pending(ssl) > 0)
        return true;
    pollfd p[3] = {{cfd, POLLIN, 0}, {fd, POLLIN, 0}, {pipeFim[0], POLLIN, 0}};
    if (::poll(p, 3, 2000) <= 0)
        return false;
    if (p[1].revents || p[2].revents)
        return false;
    return (p[0].revents & POLLIN) != 0;
}

quint16 TlsServer::porta() const { return d->porta; }

QString TlsServer::url(const QString& caminho) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(d->porta).arg(caminho);
}

void TlsServer::definirResponder(Responder r)
{
    std::lock_guard<std::mutex> g(d->mtx);
    d->responder = std::move(r);
}

void TlsServer::definirResposta(int status, const QByteArray& corpo)
{
    definirResponder([status, corpo](const Requisicao&) { return Resposta{status, corpo}; });
}

QList<TlsServer::Requisicao> TlsServer::requisicoes() const
{
    std::lock_guard<std::mutex> g(d->mtx);
    return d->reqs;
}

int TlsServer::falhasHandshake() const { return d->falhas.load(); }
int TlsServer::conexoes() const { return d->conexoes.load(); }

// ---- SmtpSink ---------------------------------------------------------------------------

struct SmtpSink::Impl {
    SSL_CTX* ctx = nullptr;
    int fd = -1;
    int pipeFim[2] = {-1, -1};
    quint16 porta = 0;
    std::thread th;
    mutable std::mutex mtx;
    QList<Mensagem> msgs;

    void loop();
    void atender(int cfd);
};

namespace {

bool lerLinha(SSL* ssl, QByteArray& buf, QByteArray& linha)
{
    char tmp[4096];
    qsizetype p;
    while ((p = buf.indexOf("\r\n")) < 0) {
        const int n = SSL_read(ssl, tmp, sizeof tmp);
        if (n <= 0)
            return false;
        buf.append(tmp, n);
    }
    linha = buf.left(p);
    buf.remove(0, p + 2);
    return true;
}

void responder(SSL* ssl, const QByteArray& r)
{
    const QByteArray l = r + "\r\n";
    SSL_write(ssl, l.constData(), int(l.size()));
}

} // namespace

SmtpSink::SmtpSink(const CertificadosTeste& certs) : d(new Impl)
{
    d->ctx = novoContextoServidor(certs);
    abrirEscuta("mail sink", 8, d->fd, d->porta, d->pipeFim);
    d->th = std::thread([this] { d->loop(); });
}

SmtpSink::~SmtpSink()
{
    encerrar(d->th, d->fd, d->pipeFim, d->ctx);
}

void SmtpSink::Impl::loop()
{
    aceitarAteFim(fd, pipeFim[0], [this](int cfd) { atender(cfd); });
}

void SmtpSink::Impl::atender(int cfd)
{
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, cfd);
    if (SSL_accept(ssl) <= 0) {
        ERR_clear_error();
        SSL_free(ssl);
        return;
    }
    responder(ssl, "220 sink ESMTP");
    QByteArray buf, linha;
    Mensagem m;
    while (lerLinha(ssl, buf, linha)) {
        const QByteArray cmd = linha.left(4).toUpper();
        if (cmd == "EHLO" || cmd == "HELO") {
            responder(ssl, "250-sink");
            responder(ssl, "250 AUTH PLAIN");
        } else if (cmd == "AUTH") {
            const QList<QByteArray> partes = linha.split(' ');
            QByteArray cred = partes.size() > 2 ? partes.at(2) : QByteArray();
            if (cred.isEmpty()) {
                responder(ssl, "334 ");
                if (!lerLinha(ssl, buf, cred))
                    break;
            }
            const QList<QByteArray> campos = QByteArray::fromBase64(cred).split('\0');
            m.usuario = campos.value(1);
            m.senha = campos.value(2);
            responder(ssl, "235 2.7.0 ok");
        } else if (cmd == "MAIL") {
            m.remetente = linha.mid(linha.indexOf(':') + 1).trimmed();
            responder(ssl, "250 ok");
        } else if (cmd == "RCPT") {
            m.destinatarios.append(linha.mid(linha.indexOf(':') + 1).trimmed());
            responder(ssl, "250 ok");
        } else if (cmd == "DATA") {
            responder(ssl, "354 fim com <CRLF>.<CRLF>");
            QByteArray dados;
            while (lerLinha(ssl, buf, linha) && linha != ".")
                dados += (linha.startsWith("..") ? linha.mid(1) : linha) + "\r\n";
            m.dados = dados;
            {
                std::lock_guard<std::mutex> g(mtx);
                msgs.append(m);
            }
            m = Mensagem();
            responder(ssl, "250 ok queued");
        } else if (cmd == "QUIT") {
            responder(ssl, "221 bye");
            break;
        } else {
            responder(ssl, "250 ok");
        }
    }
    SSL_shutdown(ssl);
    SSL_free(ssl);
}

quint16 SmtpSink::porta() const { return d->porta; }

QList<SmtpSink::Mensagem> SmtpSink::mensagens() const
{
    std::lock_guard<std::mutex> g(d->mtx);
    return d->msgs;
}

} // namespace zeltest
