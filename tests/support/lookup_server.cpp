#include "support/lookup_server.h"

#include "platform/settings/ini_file.h"
#include "support/test_certs.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace zeltest {

LookupServer::LookupServer()
{
    static QTemporaryDir dirCa;   // the CA file outlives every server of the process
    ca_ = gravarCA(dirCa.path());
    tls_ = std::make_unique<TlsServer>(certificadosTeste(), false);
    tls_->definirResponder([this](const TlsServer::Requisicao& r) {
        const QByteArray caminho = r.caminho.left(r.caminho.indexOf('?') < 0 ? r.caminho.size() : r.caminho.indexOf('?'));
        std::lock_guard<std::mutex> g(mtx_);
        TlsServer::Resposta resp;
        auto it = paginas_.find(caminho);
        if (it == paginas_.end()) {
            resp.status = 404;
            resp.corpo = "<html><body>Not found</body></html>";
            resp.contentType = "text/html";
        } else {
            resp.status = it->status;
            resp.corpo = it->corpo;
            resp.contentType = it->contentType;
        }
        return resp;
    });
}

LookupServer::~LookupServer() = default;

QString LookupServer::base() const { return tls_->url(QString()); }

void LookupServer::definirPagina(const QByteArray& caminho, const QByteArray& corpo, int status,
                                 const QByteArray& contentType)
{
    std::lock_guard<std::mutex> g(mtx_);
    paginas_[caminho] = Pagina{status, corpo, contentType};
}

QList<TlsServer::Requisicao> LookupServer::requisicoes() const { return tls_->requisicoes(); }

void LookupServer::configurar(const QString& dir) const
{
    zel::settings::IniFile ini(QDir(dir).filePath(QStringLiteral("config.ini")));
    ini.writeString("CONSULTA", "url_cnpj", base());
    ini.writeString("CONSULTA", "url_cpf", base());
    ini.writeString("CONSULTA", "url_ibge", base());
    ini.writeString("CONSULTA", "ca_bundle", ca_);
    ini.writeString("CONSULTA", "timeout", "10000");
}

QByteArray LookupServer::imagemCaptcha()
{
    QImage img(40, 12, QImage::Format_RGB32);
    img.fill(Qt::white);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return png;
}

QByteArray LookupServer::paginaCNPJ(const QList<QPair<QString, QString>>& campos)
{
    QString h = QStringLiteral("<html>\n<body>\n<table border=\"0\">\n");
    for (const auto& c : campos) {
        h += QStringLiteral("<tr><td>\n<font face=\"Arial\" style=\"font-size: 6pt\">%1</font>\n<br>\n"
                            "<font face=\"Arial\" style=\"font-size: 8pt\"><b>%2</b></font>\n</td></tr>\n")
                 .arg(c.first, c.second);
    }
    h += QStringLiteral("</table>\n</body>\n</html>\n");
    return h.toUtf8();
}

QByteArray LookupServer::paginaIBGE(const QList<QStringList>& linhas)
{
    QString h = QStringLiteral("<html><body>\n<div id=\"cabecalho\">IBGE</div>\n<div id=\"miolo_interno\">\n"
                               "<table class=\"tabela\">\n<tr><th>UF</th><th>Sigla</th><th>Código</th><th>Município</th><th>Área</th></tr>\n");
    for (const QStringList& l : linhas) {
        h += QStringLiteral("<tr>\n");
        for (const QString& c : l)
            h += QStringLiteral("<td>%1</td>\n").arg(c);
        h += QStringLiteral("</tr>\n");
    }
    h += QStringLiteral("</table>\n</div>\n</body></html>\n");
    return h.toUtf8();
}

} // namespace zeltest
