#include "fiscal_toolkit/webservice/vorq_mail_smtp.h"

#include "fiscal_toolkit/xml/vorq_dfe_exception.h"

#include <QIODevice>

namespace vorq {

void TVorqMailSmtp::Clear() { Smtp.limpar(); }

void TVorqMailSmtp::AddAddress(const QString& Endereco, const QString&)
{
    if (!Endereco.trimmed().isEmpty())
        Smtp.para.append(Endereco.trimmed());
}

void TVorqMailSmtp::AddCC(const QString& Endereco, const QString&)
{
    if (!Endereco.trimmed().isEmpty())
        Smtp.copia.append(Endereco.trimmed());
}

void TVorqMailSmtp::AddReplyTo(const QString& Endereco, const QString&)
{
    if (!Endereco.trimmed().isEmpty())
        Smtp.responderPara.append(Endereco.trimmed());
}

void TVorqMailSmtp::SetBody(const QStringList& Corpo)
{
    Smtp.corpo = Corpo.join(QStringLiteral("\r\n"));
    Smtp.html = Smtp.corpo.contains(QLatin1Char('<')) && Smtp.corpo.contains(QLatin1Char('>'));
}

void TVorqMailSmtp::SetAltBody(const QStringList& Corpo) { Smtp.corpoAlternativo = Corpo.join(QStringLiteral("\r\n")); }

void TVorqMailSmtp::AddAttachment(QIODevice& Dados, const QString& Nome)
{
    if (!Dados.isOpen())
        Dados.open(QIODevice::ReadOnly);
    Dados.seek(0);
    Smtp.anexar(Nome, Dados.readAll(),
                Nome.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) ? QStringLiteral("application/xml")
                                                                           : QStringLiteral("application/octet-stream"));
}

void TVorqMailSmtp::AddAttachmentFile(const QString& Caminho)
{
    if (!Smtp.anexarArquivo(Caminho))
        throw EVorqDFeException(QStringLiteral("Arquivo não encontrado: ") + Caminho);
}

void TVorqMailSmtp::Send()
{
    FEnviado.clear();
    if (!Smtp.enviar())
        throw EVorqDFeException(Smtp.ultimoErro());
    FEnviado = Smtp.resumoEnvio();
}

} // namespace vorq
