#pragma once
// Mail through the workstation's own mail program: the message is handed to the desktop's mail
// client (xdg-email, which opens the client's compose window with the attachments), or, when no
// client is found, sent through the SMTP server of the user's mail settings.
#include <QList>
#include <QString>
#include <QStringList>

class TPrerequisites {
public:
    // True when the desktop's mail hand-over (xdg-email) is installed.
    bool IsMapiAvailable() const;
    // True when a mail client is installed: the hand-over and a program for mailto links.
    bool IsClientAvailable() const;
};

class TMAPISendMail {
public:
    struct Destinatario {
        QString endereco;
        QString nome;
    };

    TMAPISendMail() = default;
    virtual ~TMAPISendMail() = default;

    // Adds a "To" recipient. Names are never resolved through an address book here, so any
    // address is taken as given.
    void AddRecipient(const QString& Address, const QString& Name);
    void AddAttachment(const QString& FileName);

    QString MailSubject;
    QString MailBody;
    bool HTMLBody = false;

    const QList<Destinatario>& Recipients() const { return destinatarios_; }
    const QStringList& Attachments() const { return anexos_; }

    // Hands the message over; true when the client (or the server) took it.
    bool SendMail() { return DoSendMail(); }

protected:
    virtual bool DoSendMail();

    bool FShowDialog = true;
    bool FResolveNames = false;
    TPrerequisites FPrerequisites;

private:
    QList<Destinatario> destinatarios_;
    QStringList anexos_;
};

namespace TUtil {
// Every line of Para becomes a recipient with the line as address and name; the mail client shows
// the message for the user to send. A failure of the client or the server reaches the caller.
void EnviarEmailMAPI(const QStringList& Para, const QString& Assunto, const QString& Corpo,
                     const QStringList& Anexo, bool EhHtml);
} // namespace TUtil
