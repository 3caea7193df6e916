#pragma once
// HTTP(S) client on libcurl for the tax-authority services and the public lookups.
// The server's certificate chain and host name are always verified (a CA bundle may be
// named for the authority's chain) and nothing older than TLS 1.2 is negotiated. An answer is
// bounded in size and the time-out covers the whole exchange, so a peer can neither fill the memory
// nor hold the program by trickling. A client keeps its connection open between requests (one
// TLS handshake per server and settings, not one per request); when the client is destroyed, the
// open connection waits a while for the next client with the same certificate, password, CAs
// and proxy.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace zel::net {

struct HttpResposta {
    bool ok = false;          // transfer completed (any HTTP status)
    bool excedeuTamanho = false; // refused: the body would pass tamanhoMaximoResposta
    long status = 0;          // HTTP status code, 0 when none was received
    int erroInterno = 0;      // libcurl result code, 0 on success
    QString erro;             // libcurl's error text when the transfer failed
    bool pedidoEnviado = false; // the request (its header or body) reached the connection
    QByteArray corpo;
    QList<QPair<QByteArray, QByteArray>> cabecalhos;
};

// The last exchange of this thread that got no HTTP answer at all (the server could not be
// reached, or did not answer in time), whichever client made it, as errno keeps a system call's:
// the layers above it (the fiscal back-ends, which turn it into codes of their own) ask after a
// failure whether the peer answered. A later exchange that gets an answer clears it.
struct FalhaSemResposta {
    bool houve = false;
    int erroInterno = 0;        // libcurl result code
    bool pedidoEnviado = false; // the request may have reached the server
    QString url;
};
FalhaSemResposta UltimaFalhaSemResposta();
void LimparFalhaSemResposta();
// What went wrong, in the user's words, for a libcurl result code of an exchange without answer
// ("a conexão foi recusada", "o tempo de espera se esgotou", ...).
QString DescricaoFalhaSemResposta(int erroInterno);

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    static constexpr qint64 kTamanhoMaximoPadrao = 32 * 1024 * 1024;
    static constexpr int kTimeoutPadraoMs = 30000;

    // Connection settings kept between requests.
    int timeoutMs = 5000;      // whole exchange, connection to last byte; <= 0: kTimeoutPadraoMs
    qint64 tamanhoMaximoResposta = kTamanhoMaximoPadrao; // body bytes; <= 0: kTamanhoMaximoPadrao
    QString caBundle;          // PEM file with the trusted CAs; empty = the system's store
    QString proxyHost;
    QString proxyPort;
    QString proxyUser;
    QString proxyPass;
    QByteArray certificadoPFX; // client certificate and key as PKCS#12
    QByteArray senhaPFX;       // never logged nor stored

    // extraHeaders: "Name: value" lines. An empty contentType sends none.
    HttpResposta post(const QString& url, const QByteArray& corpo, const QString& contentType,
                      const QList<QByteArray>& extraHeaders = {});
    HttpResposta get(const QString& url, const QList<QByteArray>& extraHeaders = {});
    // SOAP 1.2 post: content type "application/soap+xml; charset=utf-8" unless given and,
    // when soapAction is not empty, the header line SOAPAction: "action".
    HttpResposta postSoap(const QString& url, const QByteArray& envelope, const QString& soapAction,
                          const QString& contentType = QString());

    // Last request's outcome, for callers that ask afterwards.
    long ultimoStatus() const { return ultimo_.status; }
    int ultimoErroInterno() const { return ultimo_.erroInterno; }

private:
    HttpResposta executar(bool post, const QString& url, const QByteArray& corpo, const QString& contentType,
                          const QList<QByteArray>& extraHeaders);
    QByteArray chaveConexao() const;
    HttpResposta ultimo_;
    void* curl_ = nullptr; // CURL*, kept between requests with its connection
    QByteArray chaveConexao_; // digest of the latest request's TLS and proxy settings
};

} // namespace zel::net
