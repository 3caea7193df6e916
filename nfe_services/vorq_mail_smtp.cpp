#include "nfe_services/vorq_mail_smtp.h"

#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <QFileInfo>

namespace vorq {

void TVorqMailSmtp::Clear()
{
    Mailer.para.clear();
    Mailer.copia.clear();
    Mailer.copiaOculta.clear();
    Mailer.responderPara.clear();
    Mailer.assunto.clear();
    Mailer.corpo.clear();
    Mailer.corpoAlternativo.clear();
    Mailer.anexos.clear();
}

void TVorqMailSmtp::AddAddress(const QString& Endereco, const QString&)
{
    if (!Endereco.trimmed().isEmpty())
        Mailer.para.append(Endereco.trimmed());
}

void TVorqMailSmtp::AddCC(const QString& Endereco, const QString&)
{
    if (!Endereco.trimmed().isEmpty())
        Mailer.copia.append(Endereco.trimmed());
}

void TVorqMailSmtp::AddReplyTo(const QString& Endereco, const QString&)
{
    if (!Endereco.trimmed().isEmpty())
        Mailer.responderPara.append(Endereco.trimmed());
}

void TVorqMailSmtp::SetSubject(const QString& Assunto) { Mailer.assunto = Assunto; }

void TVorqMailSmtp::SetBody(const QStringList& Corpo)
{
    Mailer.corpo = Corpo.join(QStringLiteral("\r\n"));
    Mailer.html = Mailer.corpo.contains(QLatin1Char('<')) && Mailer.corpo.contains(QLatin1Char('>'));
}

void TVorqMailSmtp::SetAltBody(const QStringList& Corpo) { Mailer.corpoAlternativo = Corpo.join(QStringLiteral("\r\n")); }

void TVorqMailSmtp::ClearAttachments() { Mailer.anexos.clear(); }

void TVorqMailSmtp::AddAttachment(QIODevice& Dados, const QString& Nome)
{
    if (!Dados.isOpen())
        Dados.open(QIODevice::ReadOnly);
    Dados.seek(0);
    Mailer.anexar(Nome, Dados.readAll(),
                  Nome.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) ? QStringLiteral("application/xml")
                                                                             : QStringLiteral("application/octet-stream"));
}

void TVorqMailSmtp::AddAttachmentFile(const QString& Caminho)
{
    if (!Mailer.anexarArquivo(Caminho))
        throw EVorqDFeException(QStringLiteral("Não foi possível ler o anexo: ") + QFileInfo(Caminho).fileName());
}

void TVorqMailSmtp::Send()
{
    if (!Mailer.enviar())
        throw EVorqDFeException(QStringLiteral("Erro ao enviar o e-mail: ") + Mailer.ultimoErro());
}

} // namespace vorq
