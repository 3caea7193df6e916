#pragma once
// A local HTTPS stand-in on 127.0.0.1 (random port) for the tax-authority services: TLS 1.2+,
// a client certificate from the test CA required, every request recorded, answers scripted.
// A connection is kept open for the client's next requests (keep-alive). Clients are served side
// by side, each within time limits on its handshake and on each request, and a request whose
// header or body passes its bound is refused unread (431, 413), so no peer can hold the others
// out nor fill the memory.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

namespace zeltest {

struct CertificadosTeste;

class TlsServer {
public:
    struct Requisicao {
        QByteArray metodo;
        QByteArray caminho;
        QList<QPair<QByteArray, QByteArray>> cabecalhos;
        QByteArray corpo;
        QString sujeitoCliente; // subject of the client certificate presented ("" when none)
        QByteArray cabecalho(const QByteArray& nome) const; // case-insensitive; "" when absent
        bool temCabecalho(const QByteArray& nome) const;
    };
    struct Resposta {
        int status = 200;
        QByteArray corpo;
        QByteArray contentType = "application/soap+xml; charset=utf-8";
        QList<QPair<QByteArray, QByteArray>> cabecalhos; // further header lines (Location, ...)
        // A body sent piece by piece (for peers that flood or trickle): the pieces it gives until
        // an empty one, or until the client goes away. Replaces corpo; tamanhoDeclarado is the
        // Content-Length announced (-1: none, the end of the connection ends the body).
        std::function<QByteArray()> fluxo;
        qint64 tamanhoDeclarado = -1;
    };
    using Responder = std::function<Resposta(const Requisicao&)>;

    // Bounds of a request: the header lines, and the body (twice the authority's 500 KB per
    // message, room for the envelope around a full batch).
    static constexpr qsizetype kTamanhoMaximoCabecalho = 16 * 1024;
    static constexpr qsizetype kTamanhoMaximoCorpo = 1024 * 1024;
    static constexpr int kConexoesSimultaneas = 32; // more wait in the listen queue
    // Time limits: the whole TLS handshake, and each request from its first byte to its last.
    struct Prazos {
        int handshakeMs = 10000;
        int requisicaoMs = 20000;
    };

    // exigirCertificadoCliente false lets a client without certificate in (for the plain tests).
    // Port 0: a free one.
    explicit TlsServer(const CertificadosTeste& certs, bool exigirCertificadoCliente = true, quint16 porta = 0);
    ~TlsServer();
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    quint16 porta() const;
    QString url(const QString& caminho = QStringLiteral("/ws")) const;
    void definirResponder(Responder r);
    void definirResposta(int status, const QByteArray& corpo);
    QList<Requisicao> requisicoes() const;
    int falhasHandshake() const;
    int conexoes() const; // TLS connections accepted (one may carry several requests)
    void definirPrazos(const Prazos& p); // for the connections accepted after the call
    // false: requests are answered but not kept (requisicoes() stays empty), for a long-running
    // program whose records nobody reads.
    void definirRegistro(bool guardar);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A mail sink on 127.0.0.1 speaking SMTP over implicit TLS (the test CA's server
// certificate), or in clear without offering STARTTLS; records each message's envelope, login and
// data, and every command it was sent.
class SmtpSink {
public:
    struct Mensagem {
        QByteArray remetente;
        QList<QByteArray> destinatarios;
        QByteArray usuario;   // from AUTH PLAIN
        QByteArray senha;
        QByteArray dados;     // message as received, without the final dot line
    };
    // How the sink answers, for the tests of a server that refuses: the login, one recipient, or
    // that says nothing after its greeting (the client's wait runs out).
    struct Recusas {
        bool login = false;
        QByteArray destinatario;  // address (without <>) refused at RCPT
        bool mudo = false;
    };
    enum class Seguranca { TlsImplicito, SemTls };
    explicit SmtpSink(const CertificadosTeste& certs, Seguranca seguranca = Seguranca::TlsImplicito);
    SmtpSink(const CertificadosTeste& certs, const Recusas& recusas,
             Seguranca seguranca = Seguranca::TlsImplicito);
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;
    quint16 porta() const;
    QList<Mensagem> mensagens() const;
    // The command lines received, in order (with SemTls: what a client let go in clear).
    QList<QByteArray> comandos() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zeltest
