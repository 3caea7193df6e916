#include "sefaz_local/tls_server.h"

#include "sefaz_local/test_certs.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <list>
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
#include <system_error>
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
    int pipeVaga[2] = {-1, -1}; // a connection's thread tells the accept loop it has ended
    quint16 porta = 0;
    std::thread th;
    mutable std::mutex mtx;
    QList<Requisicao> reqs;
    Responder responder;
    bool guardar = true;
    std::atomic<int> falhas{0};
    std::atomic<int> conexoes{0};
    std::atomic<int> prazoHandshakeMs{Prazos{}.handshakeMs};
    std::atomic<int> prazoRequisicaoMs{Prazos{}.requisicaoMs};

    void loop();
    void atender(int cfd);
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

QByteArray motivo(int status)
{
    switch (status) {
    case 200: return "OK";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 400: return "Bad Request";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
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

// Serves one connection at a time (the mail sink), with 10 s read and write timeouts, until the end
// pipe is written.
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

using Relogio = std::chrono::steady_clock;

Relogio::time_point Daqui(int ms)
{
    return Relogio::now() + std::chrono::milliseconds(ms);
}

constexpr int kOciosoMs = 2000;  // a kept connection waits this long for the client's next request
constexpr int kEscritaMs = 30000; // each piece of an answer, for a client that stops reading

// One accepted connection on a socket that does not block: every wait is bounded by a deadline
// and cut short when the server ends, so a slow or silent peer holds only its own thread.
class Canal {
public:
    Canal(SSL* ssl, int cfd, int fim) : ssl_(ssl), cfd_(cfd), fim_(fim) {}

    bool aceitar(Relogio::time_point prazo)
    {
        for (;;) {
            const int r = SSL_accept(ssl_);
            if (r == 1)
                return true;
            if (!esperar(SSL_get_error(ssl_, r), prazo))
                return false;
        }
    }

    // Bytes read (> 0), or 0 when the peer closed, failed or the deadline passed.
    int ler(char* buf, int n, Relogio::time_point prazo)
    {
        for (;;) {
            const int r = SSL_read(ssl_, buf, n);
            if (r > 0)
                return r;
            if (!esperar(SSL_get_error(ssl_, r), prazo))
                return 0;
        }
    }

    bool lerAte(QByteArray& buf, qsizetype minimo, Relogio::time_point prazo)
    {
        char tmp[16384];
        while (buf.size() < minimo) {
            const int n = ler(tmp, sizeof tmp, prazo);
            if (n <= 0)
                return false;
            buf.append(tmp, n);
        }
        return true;
    }

    bool escrever(const QByteArray& dados, Relogio::time_point prazo)
    {
        if (dados.isEmpty())
            return true;
        for (;;) {
            // Retried with the same buffer and length, as OpenSSL asks of a write that must wait.
            const int r = SSL_write(ssl_, dados.constData(), int(dados.size()));
            if (r > 0)
                return true;
            if (!esperar(SSL_get_error(ssl_, r), prazo))
                return false;
        }
    }

    // The next request on a kept connection: true when it comes; false when the client closes,
    // stays idle for a while or the server is ending.
    bool esperarProximo()
    {
        if (SSL_pending(ssl_) > 0)
            return true;
        pollfd p[2] = {{cfd_, POLLIN, 0}, {fim_, POLLIN, 0}};
        if (::poll(p, 2, kOciosoMs) <= 0 || p[1].revents)
            return false;
        return (p[0].revents & POLLIN) != 0;
    }

    // Closes after an answer to a request that was not read: what the client still sends is
    // read and dropped for a moment, so that its socket does not discard the answer on a reset.
    void fecharSemLer()
    {
        SSL_shutdown(ssl_);
        ::shutdown(cfd_, SHUT_WR);
        const Relogio::time_point prazo = Daqui(1000);
        char tmp[16384];
        for (qsizetype lidos = 0; lidos < TlsServer::kTamanhoMaximoCorpo;) {
            if (!esperarSocket(POLLIN, prazo))
                return;
            const ssize_t n = ::recv(cfd_, tmp, sizeof tmp, 0);
            if (n <= 0)
                return;
            lidos += n;
        }
    }

private:
    bool esperarSocket(short evento, Relogio::time_point prazo)
    {
        for (;;) {
            const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - Relogio::now()).count();
            if (falta <= 0)
                return false;
            pollfd p[2] = {{cfd_, evento, 0}, {fim_, POLLIN, 0}};
            const int r = ::poll(p, 2, int(qMin<qint64>(falta, 60000)));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0 || p[1].revents)
                return false;
            return true;
        }
    }

    // Waits for what OpenSSL asked for; false on any other outcome.
    bool esperar(int erro, Relogio::time_point prazo)
    {
        if (erro == SSL_ERROR_WANT_READ)
            return esperarSocket(POLLIN, prazo);
        if (erro == SSL_ERROR_WANT_WRITE)
            return esperarSocket(POLLOUT, prazo);
        return false;
    }

    SSL* ssl_;
    int cfd_;
    int fim_;
};

// What a request that passes a bound gets, as from the authority's servers: the status, a short
// SOAP fault, and the end of the connection.
void Recusar(Canal& canal, int status)
{
    const QByteArray corpo = status == 400
        ? QByteArray("Requisição HTTP inválida")
        : QByteArray("Rejeição: Tamanho da mensagem excedeu o limite estabelecido");
    const QByteArray falha = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope xmlns:soap12="
                             "\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body><soap12:Fault><soap12:Reason>"
                             "<soap12:Text>" + corpo + "</soap12:Text></soap12:Reason></soap12:Fault></soap12:Body>"
                             "</soap12:Envelope>";
    const QByteArray saida = "HTTP/1.1 " + QByteArray::number(status) + ' ' + motivo(status) +
                             "\r\nContent-Type: application/soap+xml; charset=utf-8\r\nContent-Length: " +
                             QByteArray::number(falha.size()) + "\r\nConnection: close\r\n\r\n" + falha;
    if (canal.escrever(saida, Daqui(kEscritaMs)))
        canal.fecharSemLer();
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
    abrirEscuta("stand-in server", 64, d->fd, d->porta, d->pipeFim);
    // Only the accept loop takes connections; one gone before it is taken must not block it.
    ::fcntl(d->fd, F_SETFL, ::fcntl(d->fd, F_GETFL) | O_NONBLOCK);
    if (::pipe2(d->pipeVaga, O_NONBLOCK | O_CLOEXEC) != 0)
        throw std::runtime_error("stand-in server: pipe");
    d->responder = [](const Requisicao&) { return Resposta{200, "<ok/>"}; };
    d->th = std::thread([this] { d->loop(); });
}

TlsServer::~TlsServer()
{
    encerrar(d->th, d->fd, d->pipeFim, d->ctx);
    ::close(d->pipeVaga[0]);
    ::close(d->pipeVaga[1]);
}

// Accepts connections and serves each on a thread of its own, up to kConexoesSimultaneas at once
// (the next ones wait in the listen queue); at the end waits for every connection's thread, each
// of which leaves its waits when the end pipe is written.
void TlsServer::Impl::loop()
{
    struct Atendimento {
        std::thread th;
        std::shared_ptr<std::atomic<bool>> terminou;
    };
    std::list<Atendimento> ativos;
    for (;;) {
        for (auto it = ativos.begin(); it != ativos.end();) {
            if (it->terminou->load()) {
                it->th.join();
                it = ativos.erase(it);
            } else {
                ++it;
            }
        }
        const bool cheio = ativos.size() >= size_t(kConexoesSimultaneas);
        pollfd p[3] = {{pipeFim[0], POLLIN, 0}, {pipeVaga[0], POLLIN, 0}, {cheio ? -1 : fd, POLLIN, 0}};
        if (::poll(p, 3, -1) < 0)
            continue;
        if (p[0].revents)
            break;
        if (p[1].revents) {
            char lixo[256];
            while (::read(pipeVaga[0], lixo, sizeof lixo) > 0) {
            }
        }
        if (!(p[2].revents & POLLIN))
            continue;
        const int cfd = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (cfd < 0)
            continue;
        // Each answer goes out as written: an answer of two TLS records must not wait for the
        // client's delayed acknowledgement of the first (40 ms on a kept connection).
        int um = 1;
        setsockopt(cfd, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
        auto terminou = std::make_shared<std::atomic<bool>>(false);
        try {
            ativos.push_back({std::thread([this, cfd, terminou] {
                                  atender(cfd);
                                  ::close(cfd);
                                  terminou->store(true);
                                  const char c = 'v';
                                  (void)!::write(pipeVaga[1], &c, 1);
                              }),
                              terminou});
        } catch (const std::system_error&) {
            ::close(cfd); // no thread to be had: the client may come back
        }
    }
    for (Atendimento& a : ativos)
        a.th.join();
}

void TlsServer::Impl::atender(int cfd)
{
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, cfd);
    Canal canal(ssl, cfd, pipeFim[0]);
    if (!canal.aceitar(Daqui(prazoHandshakeMs.load()))) {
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
    // (HTTP/1.1 keep-alive) until the client closes it, asks for "Connection: close" or stays idle.
    QByteArray buf;
    for (bool continuar = true; continuar;) {
        const Relogio::time_point prazo = Daqui(prazoRequisicaoMs.load());
        qsizetype fimCab = -1;
        char tmp[16384];
        // Each read looks for the blank line only in what it added.
        for (qsizetype de = 0; (fimCab = buf.indexOf("\r\n\r\n", de)) < 0;) {
            if (buf.size() > kTamanhoMaximoCabecalho)
                break;
            de = qMax<qsizetype>(0, buf.size() - 3);
            const int n = canal.ler(tmp, sizeof tmp, prazo);
            if (n <= 0)
                break;
            buf.append(tmp, n);
        }
        if (fimCab > kTamanhoMaximoCabecalho || (fimCab < 0 && buf.size() > kTamanhoMaximoCabecalho)) {
            Recusar(canal, 431);
            break;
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
        bool tamanhoValido = true;
        bool fecharPedido = false;
        for (int i = 1; i < linhas.size(); ++i) {
            const QByteArray l = linhas.at(i).trimmed();
            const int p = l.indexOf(':');
            if (p <= 0)
                continue;
            req.cabecalhos.append({l.left(p).trimmed(), l.mid(p + 1).trimmed()});
            if (l.left(p).trimmed().compare("content-length", Qt::CaseInsensitive) == 0) {
                tamanho = l.mid(p + 1).trimmed().toLongLong(&tamanhoValido);
                tamanhoValido = tamanhoValido && tamanho >= 0;
            }
            if (l.left(p).trimmed().compare("connection", Qt::CaseInsensitive) == 0 &&
                l.mid(p + 1).trimmed().compare("close", Qt::CaseInsensitive) == 0)
                fecharPedido = true;
        }
        // The declared length is the client's word: a body past the bound is never read.
        if (!tamanhoValido || tamanho > kTamanhoMaximoCorpo) {
            Recusar(canal, tamanhoValido ? 413 : 400);
            break;
        }
        QByteArray corpo = buf.mid(fimCab + 4);
        // A batch's body arrives in many records: one buffer for all of it.
        corpo.reserve(tamanho);
        if (!canal.lerAte(corpo, tamanho, prazo))
            break;
        req.corpo = corpo.left(tamanho);
        buf = corpo.mid(tamanho); // the start of a next request, if any

        Responder r;
        {
            std::lock_guard<std::mutex> g(mtx);
            if (guardar)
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
            if (!canal.escrever(saida, Daqui(kEscritaMs))) {
                ERR_clear_error();
                break;
            }
            continuar = !fecharPedido && (!buf.isEmpty() || canal.esperarProximo());
            if (!continuar)
                SSL_shutdown(ssl);
        } else {
            if (resp.tamanhoDeclarado >= 0)
                saida += "Content-Length: " + QByteArray::number(resp.tamanhoDeclarado) + "\r\n";
            saida += "Connection: close\r\n\r\n";
            bool vivo = canal.escrever(saida, Daqui(kEscritaMs));
            for (QByteArray pedaco; vivo && !(pedaco = resp.fluxo()).isEmpty();)
                vivo = canal.escrever(pedaco, Daqui(kEscritaMs));
            ERR_clear_error();
            if (vivo)
                SSL_shutdown(ssl);
            continuar = false;
        }
    }
    ERR_clear_error();
    SSL_free(ssl);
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

void TlsServer::definirPrazos(const Prazos& p)
{
    d->prazoHandshakeMs = p.handshakeMs;
    d->prazoRequisicaoMs = p.requisicaoMs;
}

void TlsServer::definirRegistro(bool guardar)
{
    std::lock_guard<std::mutex> g(d->mtx);
    d->guardar = guardar;
}

// ---- SmtpSink ---------------------------------------------------------------------------

struct SmtpSink::Impl {
    SSL_CTX* ctx = nullptr;   // none in clear
    int fd = -1;
    int pipeFim[2] = {-1, -1};
    quint16 porta = 0;
    Recusas recusas;
    std::thread th;
    mutable std::mutex mtx;
    QList<Mensagem> msgs;
    QList<QByteArray> cmds;

    void loop();
    void atender(int cfd);
};

namespace {

// One mail connection: through TLS, or in clear on the socket.
struct CanalSmtp {
    SSL* ssl = nullptr;
    int fd = -1;
    int ler(char* buf, int n) { return ssl ? SSL_read(ssl, buf, n) : int(::recv(fd, buf, size_t(n), 0)); }
    void escrever(const QByteArray& l)
    {
        if (ssl)
            SSL_write(ssl, l.constData(), int(l.size()));
        else
            (void)!::send(fd, l.constData(), size_t(l.size()), MSG_NOSIGNAL);
    }
};

bool lerLinha(CanalSmtp& canal, QByteArray& buf, QByteArray& linha)
{
    char tmp[4096];
    qsizetype p;
    while ((p = buf.indexOf("\r\n")) < 0) {
        const int n = canal.ler(tmp, sizeof tmp);
        if (n <= 0)
            return false;
        buf.append(tmp, n);
    }
    linha = buf.left(p);
    buf.remove(0, p + 2);
    return true;
}

void responder(CanalSmtp& canal, const QByteArray& r) { canal.escrever(r + "\r\n"); }

} // namespace

SmtpSink::SmtpSink(const CertificadosTeste& certs, Seguranca seguranca) : SmtpSink(certs, Recusas{}, seguranca) {}

SmtpSink::SmtpSink(const CertificadosTeste& certs, const Recusas& recusas, Seguranca seguranca) : d(new Impl)
{
    d->recusas = recusas;
    if (seguranca == Seguranca::TlsImplicito)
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
    CanalSmtp canal{nullptr, cfd};
    if (ctx) {
        canal.ssl = SSL_new(ctx);
        SSL_set_fd(canal.ssl, cfd);
        if (SSL_accept(canal.ssl) <= 0) {
            ERR_clear_error();
            SSL_free(canal.ssl);
            return;
        }
    }
    responder(canal, "220 sink ESMTP");
    QByteArray buf, linha;
    Mensagem m;
    if (recusas.mudo) {
        // Reads what comes and answers nothing, until the client gives up and closes.
        while (lerLinha(canal, buf, linha)) {
        }
        if (canal.ssl)
            SSL_free(canal.ssl);
        return;
    }
    while (lerLinha(canal, buf, linha)) {
        {
            std::lock_guard<std::mutex> g(mtx);
            cmds.append(linha);
        }
        const QByteArray cmd = linha.left(4).toUpper();
        if (cmd == "EHLO" || cmd == "HELO") {
            responder(canal, "250-sink");
            responder(canal, "250 AUTH PLAIN");
        } else if (cmd == "AUTH") {
            const QList<QByteArray> partes = linha.split(' ');
            QByteArray cred = partes.size() > 2 ? partes.at(2) : QByteArray();
            if (cred.isEmpty()) {
                responder(canal, "334 ");
                if (!lerLinha(canal, buf, cred))
                    break;
            }
            const QList<QByteArray> campos = QByteArray::fromBase64(cred).split('\0');
            m.usuario = campos.value(1);
            m.senha = campos.value(2);
            if (recusas.login) {
                responder(canal, "535 5.7.8 Authentication credentials invalid");
                continue;
            }
            responder(canal, "235 2.7.0 ok");
        } else if (cmd == "MAIL") {
            m.remetente = linha.mid(linha.indexOf(':') + 1).trimmed();
            responder(canal, "250 ok");
        } else if (cmd == "RCPT") {
            const QByteArray d = linha.mid(linha.indexOf(':') + 1).trimmed();
            if (!recusas.destinatario.isEmpty() && d == "<" + recusas.destinatario + ">") {
                responder(canal, "550 5.1.1 " + d + ": Recipient address rejected: User unknown in virtual mailbox table");
                continue;
            }
            m.destinatarios.append(d);
            responder(canal, "250 ok");
        } else if (cmd == "DATA") {
            responder(canal, "354 fim com <CRLF>.<CRLF>");
            QByteArray dados;
            while (lerLinha(canal, buf, linha) && linha != ".")
                dados += (linha.startsWith("..") ? linha.mid(1) : linha) + "\r\n";
            m.dados = dados;
            {
                std::lock_guard<std::mutex> g(mtx);
                msgs.append(m);
            }
            m = Mensagem();
            responder(canal, "250 ok queued");
        } else if (linha.toUpper() == "STARTTLS") {
            responder(canal, "454 4.7.0 TLS not available");
        } else if (cmd == "QUIT") {
            responder(canal, "221 bye");
            break;
        } else {
            responder(canal, "250 ok");
        }
    }
    if (canal.ssl) {
        SSL_shutdown(canal.ssl);
        SSL_free(canal.ssl);
    }
}

quint16 SmtpSink::porta() const { return d->porta; }

QList<SmtpSink::Mensagem> SmtpSink::mensagens() const
{
    std::lock_guard<std::mutex> g(d->mtx);
    return d->msgs;
}

QList<QByteArray> SmtpSink::comandos() const
{
    std::lock_guard<std::mutex> g(d->mtx);
    return d->cmds;
}

} // namespace zeltest
