#pragma once
// A local HTTPS stand-in on 127.0.0.1 (random port) for the tax-authority services: TLS 1.2+,
// a client certificate from the test CA required, every request recorded, answers scripted.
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
    };
    using Responder = std::function<Resposta(const Requisicao&)>;

    // exigirCertificadoCliente false lets a client without certificate in (for the plain tests).
    explicit TlsServer(const CertificadosTeste& certs, bool exigirCertificadoCliente = true);
    ~TlsServer();
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    quint16 porta() const;
    QString url(const QString& caminho = QStringLiteral("/ws")) const;
    void definirResponder(Responder r);
    void definirResposta(int status, const QByteArray& corpo);
    QList<Requisicao> requisicoes() const;
    int falhasHandshake() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace zeltest
