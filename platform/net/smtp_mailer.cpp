#include "platform/net/smtp_mailer.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <curl/curl.h>
#include <mutex>
#include <stdexcept>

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

// What the server was last asked and answered, from libcurl's protocol trace: enough to name a
// refused recipient and quote the server's reason. Login data never stays here: of AUTH only its
// name is kept, and the lines that follow it (the credentials) are not kept at all.
struct Conversa {
    QByteArray comando;      // the last SMTP command's verb
    QByteArray destinatario; // the address of the last RCPT
    QByteArray resposta;     // the server's answer to it, every line
    bool respostaCompleta = false;
    bool encerrando = false; // QUIT sent: what follows is no answer to the failed step
};

int observar(CURL*, curl_infotype tipo, char* dados, size_t n, void* u)
{
    auto* c = static_cast<Conversa*>(u);
    const QByteArray texto(dados, qsizetype(n));
    if (tipo == CURLINFO_HEADER_OUT) {
        const QByteArray linha = texto.trimmed();
        const qsizetype espaco = linha.indexOf(' ');
        const QByteArray verbo = (espaco < 0 ? linha : linha.left(espaco)).toUpper();
        static const QByteArrayList verbos = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA",
                                              "QUIT", "RSET", "NOOP"};
        if (!verbos.contains(verbo))
            return 0; // a credential line of AUTH, or anything else that is no command
        if (verbo == "QUIT") {
            c->encerrando = true;
            return 0;
        }
        c->comando = verbo;
        if (verbo == "RCPT") {
            const qsizetype a = linha.indexOf('<'), f = linha.lastIndexOf('>');
            c->destinatario = a >= 0 && f > a ? linha.mid(a + 1, f - a - 1) : linha.mid(espaco + 1);
        }
        c->resposta.clear();
        c->respostaCompleta = false;
    } else if (tipo == CURLINFO_HEADER_IN && !c->encerrando) {
        if (c->respostaCompleta) {
            c->resposta.clear();
            c->respostaCompleta = false;
        }
        const QByteArray linha = texto.trimmed();
        if (c->resposta.size() < 600)
            c->resposta += (c->resposta.isEmpty() ? "" : " ") + linha;
        // "250-..." continues a reply; "250 ..." (or a bare code) ends it.
        c->respostaCompleta = linha.size() <= 3 || linha.at(3) != '-';
    }
    return 0;
}

// The server's words as printable text of one line, bounded.
QString textoDoServidor(const QByteArray& r)
{
    QString s = QString::fromUtf8(r);
    for (QChar& ch : s)
        if (ch.category() == QChar::Other_Control)
            ch = QLatin1Char(' ');
    s = s.simplified();
    return s.size() > 300 ? s.left(300) + QStringLiteral("…") : s;
}

// Why the server's certificate was not accepted, from OpenSSL's verification result.
QString motivoCertificado(long resultado, const QString& host)
{
    switch (resultado) {
    case 0:  // the chain held; libcurl's own check of the name did not
    case 62: // X509_V_ERR_HOSTNAME_MISMATCH
        return QStringLiteral("ele não é do nome %1").arg(host);
    case 9:
        return QStringLiteral("ele ainda não está na validade");
    case 10:
        return QStringLiteral("ele está vencido");
    case 18:
        return QStringLiteral("ele é autoassinado");
    case 19:
        return QStringLiteral("a sua cadeia termina numa autoridade certificadora autoassinada que este computador não conhece");
    case 2:
    case 20:
    case 21:
        return QStringLiteral("ele foi emitido por uma autoridade certificadora que este computador não conhece");
    case 23:
        return QStringLiteral("ele foi revogado");
    default:
        return QStringLiteral("ele não pôde ser verificado (código %1 da verificação)").arg(resultado);
    }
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
    const QByteArray url = (tlsImplicito ? "smtps://" : "smtp://") + host.trimmed().toUtf8() + ':'
                           + QByteArray::number(porta);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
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

    Conversa conversa;
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, observar);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &conversa);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L); // the trace goes to observar only

    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
        long verificacao = 0;
        curl_easy_getinfo(c, CURLINFO_SSL_VERIFYRESULT, &verificacao);
        erro_ = QStringLiteral("E-mail não enviado: ") + descreverFalha(int(rc), conversa.comando, conversa.destinatario,
                                                                      textoDoServidor(conversa.resposta), verificacao);
    }
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(c);
    return rc == CURLE_OK;
}

QString SmtpMailer::descreverFalha(int codigo, const QByteArray& comando, const QByteArray& destinatario,
                                   const QString& resposta, long verificacao) const
{
    const QString servidor = host.trimmed();
    const QString onde = QStringLiteral("%1, porta %2").arg(servidor).arg(porta);
    const QString motivo = resposta.isEmpty() ? QString() : QStringLiteral(" O servidor respondeu: \"%1\".").arg(resposta);
    switch (CURLcode(codigo)) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("o servidor de e-mail \"%1\" não foi encontrado. Confira o nome do servidor SMTP nas "
                              "configurações de e-mail.")
            .arg(servidor);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("não foi possível conectar ao servidor de e-mail %1: a conexão foi recusada ou o "
                              "servidor está fora do ar. Confira o servidor e a porta nas configurações de e-mail.")
            .arg(onde);
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("o servidor de e-mail %1, não respondeu em %2 segundos.")
            .arg(onde)
            .arg((timeoutMs + 999) / 1000);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("o servidor de e-mail %1, recusou o usuário \"%2\" com a senha informada.%3 Confira o "
                              "usuário e a senha nas configurações de e-mail.")
            .arg(onde, usuario, motivo);
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("o certificado do servidor de e-mail %1, não foi aceito: %2. A conexão não é usada sem "
                              "ele verificado; confira o servidor ou indique nas configurações de e-mail o arquivo "
                              "das autoridades certificadoras que o emitiram.")
            .arg(onde, motivoCertificado(verificacao, servidor));
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("o arquivo das autoridades certificadoras \"%1\" não pôde ser lido.").arg(caBundle);
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("não foi possível estabelecer a conexão segura (TLS) com o servidor de e-mail %1. "
                              "Confira se a porta usa TLS direto (em geral a 465, com \"SSL\" marcado) ou "
                              "STARTTLS (em geral a 587).")
            .arg(onde);
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("o servidor de e-mail %1, não oferece conexão segura (STARTTLS), e o e-mail não é "
                              "enviado sem ela.")
            .arg(onde);
    default:
        break;
    }
    // The server refused a step of the message: the trace says which.
    if (comando == "RCPT")
        return QStringLiteral("o servidor de e-mail %1, recusou o destinatário %2.%3")
            .arg(onde, QString::fromUtf8(destinatario), motivo);
    if (comando == "MAIL")
        return QStringLiteral("o servidor de e-mail %1, recusou o remetente %2.%3").arg(onde, semQuebras(remetente), motivo);
    if (comando == "DATA" || (codigo == CURLE_WEIRD_SERVER_REPLY && !resposta.isEmpty()))
        return QStringLiteral("o servidor de e-mail %1, recusou a mensagem.%2").arg(onde, motivo);
    if (codigo == CURLE_SEND_ERROR || codigo == CURLE_RECV_ERROR || codigo == CURLE_GOT_NOTHING)
        return QStringLiteral("a conexão com o servidor de e-mail %1, foi interrompida.%2").arg(onde, motivo);
    return QStringLiteral("falha na comunicação com o servidor de e-mail %1 (código %2).%3").arg(onde).arg(codigo).arg(motivo);
}

int SmtpMailer::portaDoTexto(const QString& texto)
{
    bool ok = false;
    const int porta = texto.trimmed().toInt(&ok);
    if (!ok || porta <= 0 || porta > 65535)
        throw std::runtime_error(QStringLiteral("E-mail não enviado: a porta do servidor de e-mail (SMTP), \"%1\", não "
                                                "é um número de porta; confira as configurações de e-mail.")
                                     .arg(texto)
                                     .toStdString());
    return porta;
}

QString SmtpMailer::resumoEnvio() const
{
    auto lista = [](const QStringList& l) {
        QStringList r;
        for (const QString& e : l)
            r << semQuebras(e);
        return r.join(QStringLiteral(", "));
    };
    QString r = QStringLiteral("E-mail enviado para %1").arg(lista(para));
    if (!copia.isEmpty())
        r += QStringLiteral("; cópia para %1").arg(lista(copia));
    if (!copiaOculta.isEmpty())
        r += QStringLiteral("; cópia oculta para %1").arg(lista(copiaOculta));
    QStringList nomes;
    for (const SmtpAnexo& a : anexos)
        nomes << a.nome;
    r += nomes.isEmpty() ? QStringLiteral(". Sem anexos.") : QStringLiteral(". Anexos: %1.").arg(nomes.join(QStringLiteral(", ")));
    return r;
}

} // namespace zel::net
