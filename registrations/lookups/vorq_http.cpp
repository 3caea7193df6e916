/*
 * Sends the lookups' GET and POST requests, follows redirects itself and turns the final body into
 * text. Both requests first copy the limits from config to the client, and the final reply passes
 * through conferir, which stores body, status and content type for the reading methods. Each
 * stored reply replaces the one before. TextoPlano stands apart from that state and only cleans a
 * piece of scraped text.
 */
#include "registrations/lookups/vorq_http.h"

#include "app/db/dm_bd.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace vorq {

TVorqHTTP::TVorqHTTP() : config(DM_Bd().Configuracao().consulta) {}
TVorqHTTP::~TVorqHTTP() = default;

// The reply is stored before it is checked, so ResultCode and RespostaBytes still describe it
// after an HTTP error was raised. contentType_ is emptied first, or a reply without that header
// would be read by the previous one's encoding.
void TVorqHTTP::conferir(const zel::net::HttpResposta& r)
{
    corpo_ = r.corpo;
    status_ = r.status;
    contentType_.clear();
    for (const auto& h : r.cabecalhos)
        if (h.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
            contentType_ = h.second;
    if (!r.ok)
        throw EVorqHTTPException(QStringLiteral("Erro HTTP: ") + r.erro);
    if (r.status != 200)
        throw EVorqHTTPException(QStringLiteral("Erro HTTP: %1").arg(r.status));
}

namespace {

// Where a redirect leads, resolved against the page that gave it. A page reached over HTTPS never
// sends the lookup on in the clear.
QString destinoRedirecionamento(const QString& origem, const QByteArray& location)
{
    const QUrl de(origem);
    const QUrl para = de.resolved(QUrl(QString::fromUtf8(location)));
    if (de.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0
        && para.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0)
        throw EVorqHTTPException(QStringLiteral("Erro HTTP: redirecionamento de HTTPS para HTTP recusado"));
    return para.toString();
}

} // namespace

void TVorqHTTP::configurarCliente()
{
    http_.caBundle = config.caBundle;
    http_.timeoutMs = config.timeoutMs;
    http_.tamanhoMaximoResposta = config.tamanhoMaximoResposta;
}

// Redirects are followed here (the client does not), a few hops at most.
void TVorqHTTP::HTTPGet(const QString& url)
{
    configurarCliente();
    QString atual = url;
    // Five requests at most, the first included; a fifth redirect ends in the exception below. A
    // 304 is left out because it is no redirect, and conferir then raises on it.
    for (int i = 0; i < 5; ++i) {
        auto r = http_.get(atual);
        if (r.ok && r.status >= 301 && r.status <= 308 && r.status != 304) {
            for (const auto& h : r.cabecalhos)
                if (h.first.compare("Location", Qt::CaseInsensitive) == 0) {
                    atual = destinoRedirecionamento(atual, h.second);
                    break;
                }
            continue;
        }
        conferir(r);
        return;
    }
    throw EVorqHTTPException(QStringLiteral("Erro HTTP: redirecionamentos em excesso"));
}

void TVorqHTTP::HTTPPost(const QString& url, const QByteArray& corpo, const QString& contentType)
{
    configurarCliente();
    auto r = http_.post(url, corpo, contentType);
    // A 307 or 308 asks for the post itself to be repeated, so it is not turned into a GET here
    // and conferir raises on it.
    if (r.ok && (r.status == 301 || r.status == 302 || r.status == 303)) {
        // A form post answered with a redirect is read with a GET, as browsers do.
        for (const auto& h : r.cabecalhos)
            if (h.first.compare("Location", Qt::CaseInsensitive) == 0) {
                HTTPGet(destinoRedirecionamento(url, h.second));
                return;
            }
    }
    conferir(r);
}

QString TVorqHTTP::RespostaTexto() const
{
    const bool declaraUtf8 = contentType_.toLower().contains("utf-8");
    if (declaraUtf8)
        return QString::fromUtf8(corpo_);
    // Stateless makes a sequence cut off at the end count as an error. The error flag is
    // meaningful only once the result was converted to QString, which the assignment does.
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString t = dec.decode(corpo_);
    if (!dec.hasError())
        return t;
    return QString::fromLatin1(corpo_);
}

QStringList TVorqHTTP::RespostaLinhas() const
{
    QString t = RespostaTexto();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.split(QLatin1Char('\n'));
}

QString TVorqHTTP::URLEncode(const QString& valor)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(valor.trimmed()));
}

QString TextoPlano(const QString& texto, int tamanho)
{
    QString t = texto;
    static const QRegularExpression numerica(QStringLiteral("&#(x?)([0-9a-fA-F]+);"));
    QString saida;
    qsizetype pos = 0;
    auto it = numerica.globalMatch(t);
    // A decimal "&#233;" and a hexadecimal "&#xE9;" both give é. A reference that is no number in
    // its base, is zero or lies beyond 0x10FFFF is left out of the text.
    while (it.hasNext()) {
        auto m = it.next();
        saida += t.mid(pos, m.capturedStart() - pos);
        bool ok = false;
        const uint cp = m.captured(2).toUInt(&ok, m.captured(1).isEmpty() ? 10 : 16);
        if (ok && cp > 0 && cp < 0x110000)
            saida += QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        pos = m.capturedEnd();
    }
    saida += t.mid(pos);
    saida.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    saida.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    saida.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    saida.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    saida.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    // Last, so that "&amp;lt;" ends as the literal "&lt;" and not as "<".
    saida.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    QString limpo;
    limpo.reserve(saida.size());
    for (QChar c : saida)
        limpo += (c.category() == QChar::Other_Control) ? QLatin1Char(' ') : c;
    limpo = limpo.trimmed();
    // Trimmed again because the cut can fall after a space: "AB CD" at 3 gives "AB".
    if (tamanho > 0 && limpo.size() > tamanho)
        limpo = limpo.left(tamanho).trimmed();
    return limpo;
}

} // namespace vorq
