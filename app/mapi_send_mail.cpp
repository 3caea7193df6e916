#include "app/mapi_send_mail.h"

#include "app/core/sistema_global.h"
#include "app/db/dm_bd.h"
#include "platform/net/smtp_mailer.h"
#include "platform/sys/system.h"

#include <QFileInfo>
#include <stdexcept>

namespace {

QString programaEmail()
{
    return zel::sys::findProgram({QStringLiteral("xdg-email")});
}

// xdg-email reads anything starting with "-" as an option; an address never does.
void checarEndereco(const QString& endereco)
{
    if (endereco.trimmed().isEmpty() || endereco.trimmed().startsWith(QLatin1Char('-')))
        throw std::invalid_argument(("Endereço de e-mail inválido: " + endereco).toStdString());
}

bool enviarPorSmtp(const TMAPISendMail& m)
{
    const TPermissoes& g = *Sistema_Global().permissoes;
    if (g.F_HOST_EMAIL.trimmed().isEmpty() || g.F_USER_EMAIL.trimmed().isEmpty())
        throw std::runtime_error("Nenhum programa de e-mail foi encontrado e o servidor de e-mail não está configurado.");
    const int porta = zel::net::SmtpMailer::portaDoTexto(g.F_SMTP_EMAIL);
    zel::net::SmtpMailer s;
    s.host = g.F_HOST_EMAIL.trimmed();
    s.porta = porta;
    const TConfiguracao& config = DM_Bd().Configuracao();
    s.tlsImplicito = config.emailTlsImplicito.value_or(porta == 465);
    s.caBundle = config.emailArquivoCa;
    s.usuario = g.F_USER_EMAIL.trimmed();
    s.senha = g.F_SENHA_EMAIL;
    s.remetente = s.usuario;
    for (const auto& d : m.Recipients())
        s.para << d.endereco;
    s.assunto = m.MailSubject;
    s.corpo = m.MailBody;
    s.html = m.HTMLBody;
    for (const QString& a : m.Attachments())
        if (!s.anexarArquivo(a))
            throw std::runtime_error(("Não foi possível ler o anexo " + a).toStdString());
    if (!s.enviar())
        throw std::runtime_error(s.ultimoErro().toStdString());
    return true;
}

} // namespace

bool TPrerequisites::IsMapiAvailable() const
{
    return !programaEmail().isEmpty();
}

bool TPrerequisites::IsClientAvailable() const
{
    if (!IsMapiAvailable())
        return false;
    const QString mime = zel::sys::findProgram({QStringLiteral("xdg-mime")});
    if (mime.isEmpty())
        return false;
    const auto r = zel::sys::runProcess(mime, {QStringLiteral("query"), QStringLiteral("default"),
                                               QStringLiteral("x-scheme-handler/mailto")},
                                        10000);
    return r.exitCode == 0 && !r.out.trimmed().isEmpty();
}

void TMAPISendMail::AddRecipient(const QString& Address, const QString& Name)
{
    checarEndereco(Address);
    destinatarios_.append({Address.trimmed(), Name});
}

void TMAPISendMail::AddAttachment(const QString& FileName)
{
    // Absolute, so that a file name can never be read as an option of the mail program.
    anexos_.append(QFileInfo(FileName).absoluteFilePath());
}

bool TMAPISendMail::DoSendMail()
{
    const QString programa = programaEmail();
    if (programa.isEmpty())
        return enviarPorSmtp(*this);
    for (const QString& a : anexos_)
        if (!QFileInfo(a).isFile())
            throw std::runtime_error(("Não foi possível ler o anexo " + a).toStdString());
    QStringList args;
    if (!MailSubject.isEmpty())
        args << QStringLiteral("--subject") << MailSubject;
    if (!MailBody.isEmpty())
        args << QStringLiteral("--body") << MailBody;
    for (const QString& a : anexos_)
        args << QStringLiteral("--attach") << a;
    for (const auto& d : destinatarios_)
        args << d.endereco;
    // The client opens its compose window (the send dialog) and the user sends from there.
    const auto r = zel::sys::runProcess(programa, args, 60000);
    if (r.exitCode != 0)
        throw std::runtime_error(("O programa de e-mail não aceitou a mensagem: " +
                                  QString::fromLocal8Bit(r.err).trimmed())
                                     .toStdString());
    return true;
}

namespace TUtil {

void EnviarEmailMAPI(const QStringList& Para, const QString& Assunto, const QString& Corpo,
                     const QStringList& Anexo, bool EhHtml)
{
    TMAPISendMail m;
    for (const QString& p : Para)
        m.AddRecipient(p, p);
    for (const QString& a : Anexo)
        m.AddAttachment(a);
    m.MailSubject = Assunto;
    m.HTMLBody = EhHtml;
    m.MailBody = Corpo;
    m.SendMail();
}

} // namespace TUtil
