#include "platform/net/smtp_mailer.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <curl/curl.h>
#include <mutex>

namespace zel::net {

namespace {

void iniciarCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Header text: plain ASCII as is, anything else as an RFC 2047 UTF-8 encoded word.
QByteArray cabecalhoCodificado(const QString& s)
{
    bool ascii = true;
    for (QChar c : s)
        if (c.unicode() > 126 || c.unicode() < 32)
            ascii = false;
    if (ascii)
        return s.toLatin1();
    return "=?UTF-8?B?" + s.toUtf8().toBase64() + "?=";
}

// Removes line breaks so no value can add header lines of its own.
QString semQuebras(const QString& s)
{
    QString r = s;
    r.remove(QLatin1Char('\r'));
    r.remove(QLatin1Char('\n'));
    return r.trimmed();
}

QByteArray listaEnderecos(const QStringList& l)
{
    QByteArrayList r;
    for (const QString& e : l)
        r << semQuebras(e).toUtf8();
    return r.join(", ");
}

QByteArray base64EmLinhas(const QByteArray& dados)
{
    const QByteArray b = dados.toBase64();
    QByteArray r;
    r.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76)
        r += b.mid(i, 76) + "\r\n";
    return r;
}

QByteArray novaFronteira()
{
    return "=_zel_" + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
}

struct Leitura {
    QByteArray dados;
    qsizetype pos = 0;
};

size_t lerMensagem(char* buf, size_t size, size_t nitems, void* userdata)
{
    auto* l = static_cast<Leitura*>(userdata);
    const size_t max = size * nitems;
    const size_t n = std::min<size_t>(max, size_t(l->dados.size() - l->pos));
    memcpy(buf, l->dados.constData() + l->pos, n);
    l->pos += qsizetype(n);
    return n;
}

} // namespace

void SmtpMailer::limpar()
{
    para.clear();
    copia.clear();
    copiaOculta.clear();
    responderPara.clear();
    assunto.clear();
    corpo.clear();
    corpoAlternativo.clear();
    html = false;
    confirmacaoLeitura = false;
    anexos.clear();
}

bool SmtpMailer::anexarArquivo(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    anexar(QFileInfo(caminho).fileName(), f.readAll());
    return true;
}

void SmtpMailer::anexar(const QString& nome, const QByteArray& dados, const QString& tipo)
{
    anexos.append(SmtpAnexo{nome, dados, tipo});
}

QByteArray SmtpMailer::montarMensagem() const
{
    QByteArray m;
    const QByteArray de = nomeRemetente.isEmpty()
                              ? semQuebras(remetente).toUtf8()
                              : cabecalhoCodificado(semQuebras(nomeRemetente)) + " <" + semQuebras(remetente).toUtf8() + ">";
    m += "From: " + de + "\r\n";
    if (!para.isEmpty())
        m += "To: " + listaEnderecos(para) + "\r\n";
    if (!copia.isEmpty())
        m += "Cc: " + listaEnderecos(copia) + "\r\n";
    if (!responderPara.isEmpty())
        m += "Reply-To: " + listaEnderecos(responderPara) + "\r\n";
    if (confirmacaoLeitura)
        m += "Disposition-Notification-To: " + semQuebras(remetente).toUtf8() + "\r\n";
    m += "Subject: " + cabecalhoCodificado(semQuebras(assunto)) + "\r\n";
    // The program's clock with its offset as digits ("-0300"): a zone's abbreviation is no date
    // mail accepts.
    const QDateTime agora = QDateTime::currentDateTime();
    const int deslocamento = agora.offsetFromUtc() / 60;
    m += "Date: " + QLocale::c().toString(agora, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1() +
         QString::asprintf(" %c%02d%02d", deslocamento < 0 ? '-' : '+', qAbs(deslocamento) / 60, qAbs(deslocamento) % 60)
             .toLatin1() +
         "\r\n";
    m += "MIME-Version: 1.0\r\n";

    const QByteArray tipoCorpo = html ? "text/html" : "text/plain";
    auto parteTexto = [](const QByteArray& tipo, const QString& texto) {
        return "Content-Type: " + tipo + "; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n"
               + base64EmLinhas(texto.toUtf8());
    };
    QByteArray conteudo;
    QByteArray tipoConteudo;
    if (html && !corpoAlternativo.isEmpty()) {
        const QByteArray f = novaFronteira();
        tipoConteudo = "multipart/alternative; boundary=\"" + f + "\"";
        conteudo = "--" + f + "\r\n" + parteTexto("text/plain", corpoAlternativo) + "--" + f + "\r\n"
                   + parteTexto("text/html", corpo) + "--" + f + "--\r\n";
    }

    if (anexos.isEmpty()) {
        if (tipoConteudo.isEmpty())
            m += parteTexto(tipoCorpo, corpo);
        else
            m += "Content-Type: " + tipoConteudo + "\r\n\r\n" + conteudo;
        return m;
    }
    const QByteArray f = novaFronteira();
    m += "Content-Type: multipart/mixed; boundary=\"" + f + "\"\r\n\r\n";
    m += "--" + f + "\r\n";
    if (tipoConteudo.isEmpty())
        m += parteTexto(tipoCorpo, corpo);
    else
        m += "Content-Type: " + tipoConteudo + "\r\n\r\n" + conteudo;
    for (const SmtpAnexo& a : anexos) {
        const QByteArray nome = cabecalhoCodificado(semQuebras(a.nome).remove(QLatin1Char('"')));
        m += "--" + f + "\r\n";
        m += "Content-Type: " + semQuebras(a.tipo).toLatin1() + "; name=\"" + nome + "\"\r\n";
        m += "Content-Disposition: attachment; filename=\"" + nome + "\"\r\n";
        m += "Content-Transfer-Encoding: base64\r\n\r\n";
        m += base64EmLinhas(a.dados);
    }
    m += "--" + f + "--\r\n";
    return m;
}

bool SmtpMailer::enviar()
{
    iniciarCurl();
    erro_.clear();
    // Named one by one, so the user knows which setting (or which address) to fill in.
    QStringList faltam;
    if (host.trimmed().isEmpty())
        faltam << QStringLiteral("o servidor de e-mail (SMTP)");
    if (remetente.trimmed().isEmpty())
        faltam << QStringLiteral("o remetente");
    if ((para + copia + copiaOculta).isEmpty())
        faltam << QStringLiteral("o destinatário");
    if (!faltam.isEmpty()) {
        const QString lista = faltam.size() == 1 ? faltam.first()
                                                 : faltam.mid(0, faltam.size() - 1).join(QStringLiteral(", ")) +
                                                       QStringLiteral(" e ") + faltam.last();
        erro_ = (faltam.size() == 1 ? QStringLiteral("E-mail não enviado: não foi informado %1.")
                                    : QStringLiteral("E-mail não enviado: não foram informados %1."))
                    .arg(lista);
        return false;
    }
    CURL* c = curl_easy_init();
    if (!c) {
        erro_ = QStringLiteral("Falha ao iniciar o cliente de e-mail");
        return false;
    }
    char erroBuf[CURL_ERROR_SIZE] = {0};
    const QByteArray url = (tlsImplicito ? "smtps://" : "smtp://") + host.trimmed().toUtf8() + ':'
                           + QByteArray::number(porta);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, erroBuf);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    const QByteArray ca = caBundle.toLocal8Bit();
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    if (!usuario.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.toUtf8().constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, senha.toUtf8().constData());
    }
    const QByteArray de = "<" + semQuebras(remetente).toUtf8() + ">";
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, de.constData());
    curl_slist* rcpt = nullptr;
    QByteArrayList guardados;
    for (const QString& d : para + copia + copiaOculta) {
        guardados << "<" + semQuebras(d).toUtf8() + ">";
        rcpt = curl_slist_append(rcpt, guardados.last().constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
    Leitura leitura{montarMensagem(), 0};
    curl_easy_setopt(c, CURLOPT_READFUNCTION, lerMensagem);
    curl_easy_setopt(c, CURLOPT_READDATA, &leitura);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK)
        erro_ = QStringLiteral("Falha ao enviar o e-mail: ") + QString::fromUtf8(erroBuf[0] ? erroBuf : curl_easy_strerror(rc));
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(c);
    return rc == CURLE_OK;
}

} // namespace zel::net
