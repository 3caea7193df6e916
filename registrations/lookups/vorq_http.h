#pragma once
// The HTTP side the public lookups stand on: GET and POST on the libcurl client (redirects
// followed, TLS 1.2+ with the peer verified), the body as bytes and as text lines, the final
// status (anything but 200 raises), URL-encoding of form values, and where the public pages live.
#include "app/config/configuracao.h"
#include "platform/net/http_client.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace vorq {

// Failure of a lookup, with its Portuguese text.
class EVorqConsultaException : public std::runtime_error {
public:
    explicit EVorqConsultaException(const QString& msg) : std::runtime_error(msg.toStdString()) {}
    QString mensagem() const { return QString::fromStdString(what()); }
};
class EVorqHTTPException : public EVorqConsultaException {
public:
    using EVorqConsultaException::EVorqConsultaException;
};

// Addresses of the public pages and the TLS trust: the [CONSULTA] part of the program's settings.
using ConfigConsulta = TConfigConsulta;

class TVorqHTTP {
public:
    TVorqHTTP();
    virtual ~TVorqHTTP();
    TVorqHTTP(const TVorqHTTP&) = delete;
    TVorqHTTP& operator=(const TVorqHTTP&) = delete;

    // Raise EVorqHTTPException on a failed transfer or a final status other than 200.
    void HTTPGet(const QString& url);
    void HTTPPost(const QString& url, const QByteArray& corpo, const QString& contentType);

    const QByteArray& RespostaBytes() const { return corpo_; }
    // The body as text: UTF-8 when the response declares it (or is valid UTF-8), else Latin-1.
    QString RespostaTexto() const;
    QStringList RespostaLinhas() const;
    long ResultCode() const { return status_; }

    // Trimmed, then percent-encoded for a form or query value.
    static QString URLEncode(const QString& valor);

    ConfigConsulta config;   // the program's settings at creation; tests may change it

protected:
    zel::net::HttpClient http_;

private:
    void configurarCliente();
    void conferir(const zel::net::HttpResposta& r);
    QByteArray corpo_;
    QByteArray contentType_;
    long status_ = 0;
};

// Text scraped from a page as plain text: entities decoded, control characters dropped, cut to
// the column width (0: no limit).
QString TextoPlano(const QString& texto, int tamanho = 0);

} // namespace vorq
