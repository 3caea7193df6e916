#pragma once
// The mail component of the document layer on the platform's SMTP sender: the NF-e component
// mails XML and DANFE through it.
#include "fiscal_toolkit/webservice/vorq_dfe.h"
#include "platform/net/smtp_mailer.h"

namespace vorq {

class TVorqMailSmtp : public TVorqMail {
public:
    // Connection settings (host, port, TLS, login, CA, sender) are read from here at Send.
    zel::net::SmtpMailer Mailer;

    void Clear() override;
    void AddAddress(const QString& Endereco, const QString& Nome) override;
    void AddCC(const QString& Endereco, const QString& Nome) override;
    void AddReplyTo(const QString& Endereco, const QString& Nome) override;
    void SetSubject(const QString& Assunto) override;
    void SetBody(const QStringList& Corpo) override;
    void SetAltBody(const QStringList& Corpo) override;
    void ClearAttachments() override;
    void AddAttachment(QIODevice& Dados, const QString& Nome) override;
    void AddAttachmentFile(const QString& Caminho) override;
    // Raises EVorqDFeException with the sender's error (never the password) on failure.
    void Send() override;
};

} // namespace vorq
