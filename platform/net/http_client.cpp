#include "platform/net/http_client.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <curl/curl.h>
#include <poll.h>
#include <list>
#include <mutex>

namespace zel::net {

namespace {

thread_local FalhaSemResposta t_falhaSemResposta;

void iniciarCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Handles of clients that are gone, each with the connection it kept open, for the next client of
// the same server with the same TLS identity, trust and proxy: a program that sends batch after
// batch from new components pays the TLS handshake (and reading the client certificate) once, as
// one long-lived client would. libcurl still matches every request to the kept connection by its
// own settings; the key only keeps a handle from a client that presents another identity.
class HandlesGuardados {
public:
    static HandlesGuardados& instancia()
    {
        // Never destroyed: at exit the handles die with the process, after OpenSSL's own clean-up
        // could have run.
        static HandlesGuardados* h = new HandlesGuardados;
        return *h;
    }

    void guardar(void* curl, const QByteArray& chave)
    {
        std::list<Guardado> descartar;
        {
            std::lock_guard<std::mutex> g(mutex_);
            vencidos(descartar);
            guardados_.push_front({curl, chave, QDeadlineTimer(kValidadeMs)});
            while (guardados_.size() > kMaximo)
                descartar.splice(descartar.end(), guardados_, std::prev(guardados_.end()));
        }
        for (const Guardado& x : descartar)
            curl_easy_cleanup(static_cast<CURL*>(x.curl));
    }

    void* tomar(const QByteArray& chave)
    {
        std::list<Guardado> descartar;
        void* r = nullptr;
        {
            std::lock_guard<std::mutex> g(mutex_);
            vencidos(descartar);
            for (auto it = guardados_.begin(); it != guardados_.end(); ++it)
                if (it->chave == chave) {
                    r = it->curl;
                    guardados_.erase(it);
                    break;
                }
        }
        for (const Guardado& x : descartar)
            curl_easy_cleanup(static_cast<CURL*>(x.curl));
        return r;
    }

private:
    struct Guardado {
        void* curl;
        QByteArray chave;
        QDeadlineTimer validade;
    };
    static constexpr size_t kMaximo = 4;
    static constexpr qint64 kValidadeMs = 60000; // servers drop idle connections long before

    void vencidos(std::list<Guardado>& descartar)
    {
        for (auto it = guardados_.begin(); it != guardados_.end();)
            if (it->validade.hasExpired())
                descartar.splice(descartar.end(), guardados_, it++);
            else
                ++it;
    }

    std::mutex mutex_;
    std::list<Guardado> guardados_;
};

struct Recepcao {
    QByteArray* corpo;
    qint64 limite;
    bool excedeu = false;
};

// Stops the transfer as soon as the body would pass the limit (a short count aborts it).
size_t receberCorpo(char* ptr, size_t size, size_t nmemb, void* userdata)
{
    auto* r = static_cast<Recepcao*>(userdata);
    const qint64 n = qint64(size * nmemb);
    if (qint64(r->corpo->size()) + n > r->limite) {
        r->excedeu = true;
        return 0;
    }
    r->corpo->append(ptr, qsizetype(n));
    return size_t(n);
}

size_t receberCabecalho(char* ptr, size_t size, size_t nmemb, void* userdata)
{
    auto* lista = static_cast<QList<QPair<QByteArray, QByteArray>>*>(userdata);
    const QByteArray linha = QByteArray(ptr, qsizetype(size * nmemb)).trimmed();
    const int p = linha.indexOf(':');
    if (p > 0)
        lista->append({linha.left(p).trimmed(), linha.mid(p + 1).trimmed()});
    else if (linha.startsWith("HTTP/"))
        lista->clear(); // a new response (after a redirect or 100-continue) starts over
    return size * nmemb;
}

} // namespace

HttpClient::HttpClient() { iniciarCurl(); }

HttpClient::~HttpClient()
{
    if (!curl_)
        return;
    curl_socket_t s = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_ACTIVESOCKET, &s) == CURLE_OK && s != CURL_SOCKET_BAD)
        HandlesGuardados::instancia().guardar(curl_, chaveConexao_);
    else
        curl_easy_cleanup(static_cast<CURL*>(curl_));
}

// What a kept connection was opened with: the certificate and password presented, the trusted
// CAs and the proxy. A digest, so that no password is kept beside the handle.
QByteArray HttpClient::chaveConexao() const
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QByteArray& parte : {certificadoPFX, senhaPFX, caBundle.toUtf8(), proxyHost.trimmed().toUtf8(),
                                    proxyPort.trimmed().toUtf8(), proxyUser.toUtf8(), proxyPass.toUtf8()}) {
        const qint64 n = parte.size();
        h.addData(QByteArrayView(reinterpret_cast<const char*>(&n), sizeof n));
        h.addData(parte);
    }
    return h.result();
}

HttpResposta HttpClient::post(const QString& url, const QByteArray& corpo, const QString& contentType,
                              const QList<QByteArray>& extraHeaders)
{
    return executar(true, url, corpo, contentType, extraHeaders);
}

HttpResposta HttpClient::get(const QString& url, const QList<QByteArray>& extraHeaders)
{
    return executar(false, url, {}, {}, extraHeaders);
}

HttpResposta HttpClient::postSoap(const QString& url, const QByteArray& envelope, const QString& soapAction,
                                  const QString& contentType)
{
    QList<QByteArray> h;
    if (!soapAction.isEmpty())
        h.append("SOAPAction: \"" + soapAction.toUtf8() + '"');
    return executar(true, url, envelope,
                    contentType.isEmpty() ? QStringLiteral("application/soap+xml; charset=utf-8") : contentType, h);
}

HttpResposta HttpClient::executar(bool post, const QString& url, const QByteArray& corpo,
                                  const QString& contentType, const QList<QByteArray>& extraHeaders)
{
    HttpResposta r;
    // One handle for the client's life: its open connection (kept alive by the server) serves
    // the next request to the same server with the same TLS settings, without a new handshake.
    // Every option is set again below, so nothing of a former request carries over.
    bool conexaoNova = false;
    // The key follows the latest settings: the handle is handed on with what its connection has.
    chaveConexao_ = chaveConexao();
    if (!curl_)
        curl_ = HandlesGuardados::instancia().tomar(chaveConexao_);
    if (curl_) {
        // A kept connection on which the server has said anything while idle (closed it, sent
        // TLS close-notify, or left part of a refused answer unread) is not used again.
        curl_socket_t s = CURL_SOCKET_BAD;
        if (curl_easy_getinfo(static_cast<CURL*>(curl_), CURLINFO_ACTIVESOCKET, &s) == CURLE_OK && s != CURL_SOCKET_BAD) {
            pollfd p{s, POLLIN, 0};
            conexaoNova = ::poll(&p, 1, 0) != 0;
        }
        curl_easy_reset(static_cast<CURL*>(curl_));
    } else {
        curl_ = curl_easy_init();
    }
    CURL* c = static_cast<CURL*>(curl_);
    if (!c) {
        r.erroInterno = CURLE_FAILED_INIT;
        r.erro = QStringLiteral("Falha ao iniciar o cliente HTTP");
        ultimo_ = r;
        return r;
    }
    char erroBuf[CURL_ERROR_SIZE] = {0};
    const QByteArray urlB = url.toUtf8();
    curl_easy_setopt(c, CURLOPT_URL, urlB.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erroBuf);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    // One limit for the whole exchange (a zero would mean none to libcurl).
    const long limiteMs = long(timeoutMs > 0 ? timeoutMs : kTimeoutPadraoMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limiteMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limiteMs);
    const qint64 limiteBytes = tamanhoMaximoResposta > 0 ? tamanhoMaximoResposta : kTamanhoMaximoPadrao;
    // A declared length over the limit is refused before any of the body is read.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limiteBytes));
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);

    // The peer is always verified: chain and host name, TLS 1.2 or later.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    const QByteArray ca = caBundle.toLocal8Bit();
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());

    if (!certificadoPFX.isEmpty()) {
        curl_blob blob{const_cast<char*>(certificadoPFX.constData()), size_t(certificadoPFX.size()),
                       CURL_BLOB_COPY};
        curl_easy_setopt(c, CURLOPT_SSLCERT_BLOB, &blob);
        curl_easy_setopt(c, CURLOPT_SSLCERTTYPE, "P12");
        curl_easy_setopt(c, CURLOPT_KEYPASSWD, senhaPFX.constData());
    }

    QByteArray proxy;
    if (!proxyHost.trimmed().isEmpty()) {
        proxy = proxyHost.trimmed().toUtf8();
        if (!proxyPort.trimmed().isEmpty())
            proxy += ':' + proxyPort.trimmed().toUtf8();
        curl_easy_setopt(c, CURLOPT_PROXY, proxy.constData());
        if (!proxyUser.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxyUser.toUtf8().constData());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxyPass.toUtf8().constData());
        }
    } else {
        curl_easy_setopt(c, CURLOPT_PROXY, ""); // no proxy from the environment either
    }

    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Expect:");
    headers = curl_slist_append(headers, "User-Agent:");
    QByteArray ct;
    if (!contentType.isEmpty()) {
        ct = "Content-Type: " + contentType.toUtf8();
        headers = curl_slist_append(headers, ct.constData());
    }
    for (const QByteArray& h : extraHeaders)
        headers = curl_slist_append(headers, h.constData());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);

    if (post) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, corpo.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(corpo.size()));
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, receberCorpo);
    Recepcao recepcao{&r.corpo, limiteBytes};
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &recepcao);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, receberCabecalho);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &r.cabecalhos);

    if (conexaoNova)
        curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
    CURLcode rc = curl_easy_perform(c);
    // A kept connection the server closed just before the request could not take it: nothing of
    // the request reached the server, so it goes once more on a new connection.
    long conexoesAbertas = 0;
    curl_easy_getinfo(c, CURLINFO_NUM_CONNECTS, &conexoesAbertas);
    if (rc == CURLE_SEND_ERROR && conexoesAbertas == 0 && r.corpo.isEmpty() && r.cabecalhos.isEmpty()) {
        erroBuf[0] = 0;
        curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
        rc = curl_easy_perform(c);
    }
    r.erroInterno = int(rc);
    r.ok = rc == CURLE_OK;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    r.excedeuTamanho = recepcao.excedeu || rc == CURLE_FILESIZE_EXCEEDED;
    if (r.excedeuTamanho) {
        r.corpo.clear();
        r.erro = QStringLiteral("A resposta do servidor excede o limite de %1 bytes").arg(limiteBytes);
    } else if (!r.ok) {
        r.erro = QString::fromUtf8(erroBuf[0] ? erroBuf : curl_easy_strerror(rc));
    }

    // The request's header or body reached the connection: the server may have it.
    curl_off_t enviados = 0;
    long cabecalhoEnviado = 0;
    curl_easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &enviados);
    curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &cabecalhoEnviado);
    r.pedidoEnviado = enviados > 0 || cabecalhoEnviado > 0;
    if (!r.ok && r.status == 0 && !r.excedeuTamanho)
        t_falhaSemResposta = {true, r.erroInterno, r.pedidoEnviado, url};
    else
        t_falhaSemResposta = {};

    curl_slist_free_all(headers);
    // The buffers named above are gone after this call: the handle must not point at them.
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
    ultimo_ = r;
    return r;
}

FalhaSemResposta UltimaFalhaSemResposta() { return t_falhaSemResposta; }

void LimparFalhaSemResposta() { t_falhaSemResposta = {}; }

QString DescricaoFalhaSemResposta(int erroInterno)
{
    switch (erroInterno) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("o endereço do serviço não foi encontrado (verifique a conexão com a internet)");
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("o endereço do proxy não foi encontrado");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("a conexão foi recusada ou o serviço está fora do ar");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("o tempo de espera pela resposta se esgotou");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("a conexão segura (TLS) com o serviço falhou");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("o certificado do servidor do serviço não é de uma autoridade confiável");
    case CURLE_SSL_CERTPROBLEM:
        return QStringLiteral("o certificado digital da empresa não pôde ser usado na conexão");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return QStringLiteral("a conexão caiu antes da resposta");
    default:
        return QStringLiteral("falha de comunicação (código %1)").arg(erroInterno);
    }
}

} // namespace zel::net
