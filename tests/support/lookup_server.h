#pragma once
// Local stand-in of the public lookup pages (revenue service CNPJ/CPF, statistics institute
// municipalities) on 127.0.0.1 over TLS with the test CA: pages scripted per path, requests kept.
#include "support/tls_server.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <memory>
#include <mutex>

namespace zeltest {

class LookupServer {
public:
    LookupServer();
    ~LookupServer();

    // https://127.0.0.1:port
    QString base() const;
    // Page answered for a path (the query string is ignored when matching).
    void definirPagina(const QByteArray& caminho, const QByteArray& corpo, int status = 200,
                       const QByteArray& contentType = "text/html; charset=utf-8");
    QList<TlsServer::Requisicao> requisicoes() const;
    // Writes the [CONSULTA] keys of config.ini in dir (pages on this server, the test CA trusted).
    void configurar(const QString& dir) const;
    QString caBundle() const { return ca_; }

    // A tiny PNG served as the captcha image.
    static QByteArray imagemCaptcha();
    // The CNPJ result page: each label followed by its value on the next line.
    static QByteArray paginaCNPJ(const QList<QPair<QString, QString>>& campos);
    // The municipality page: rows of (state code, UF, municipality code, name, area).
    static QByteArray paginaIBGE(const QList<QStringList>& linhas);

private:
    struct Pagina {
        int status;
        QByteArray corpo, contentType;
    };
    std::unique_ptr<TlsServer> tls_;
    mutable std::mutex mtx_;
    QMap<QByteArray, Pagina> paginas_;
    QString ca_;
    QString dirCa_;
};

} // namespace zeltest
