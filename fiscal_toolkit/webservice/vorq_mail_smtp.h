#pragma once
// The document component's mail link on the platform's SMTP sender: the component fills the
// message through TVorqMail and Send hands it to the server over verified TLS.
#include "fiscal_toolkit/webservice/vorq_dfe.h"
#include "platform/net/smtp_mailer.h"

namespace vorq {

class TVorqMailSmtp : public TVorqMail {
public:
    // Server, login, sender and TLS settings live here; the rest is set per message.
    zel::net::SmtpMailer Smtp;

    void Clear() override;
    void AddAddress(const QString& Endereco, const QString& Nome) override;
    void AddCC(const QString& Endereco, const QString& Nome) override;
    void AddReplyTo(const QString& Endereco, const QString& Nome) override;
    void SetSubject(const QString& Assunto) override { Smtp.assunto = Assunto; }
    void SetBody(const QStringList& Corpo) override;
    void SetAltBody(const QStringList& Corpo) override;
    void ClearAttachments() override { Smtp.anexos.clear(); }
    void AddAttachment(QIODevice& Dados, const QString& Nome) override;
    void AddAttachmentFile(const QString& Caminho) override;
    // Raises EVorqDFeException with the sender's message when the mail does not go.
    void Send() override;
    QString Enviado() const override { return FEnviado; }

private:
    QString FEnviado;
};

} // namespace vorq
