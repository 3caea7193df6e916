#pragma once
// Mail sender on libcurl: plain text or HTML body with an alternative text, copies, reply-to
// and attachments. The connection is always encrypted (implicit TLS, or STARTTLS required)
// and the server's certificate verified; the password never reaches the message or a log.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zel::net {

struct SmtpAnexo {
    QString nome;
    QByteArray dados;
    QString tipo = QStringLiteral("application/octet-stream");
};

class SmtpMailer {
public:
    QString host;
    int porta = 587;
    bool tlsImplicito = false; // true: TLS from the first byte (port 465); false: STARTTLS required
    QString usuario;
    QString senha;
    QString caBundle;          // PEM file with the trusted CAs; empty = the system's store
    int timeoutMs = 30000;

    QString remetente;
    QString nomeRemetente;
    QStringList para;
    QStringList copia;
    QStringList copiaOculta;
    QStringList responderPara;
    QString assunto;
    QString corpo;
    QString corpoAlternativo;  // plain-text version when corpo is HTML
    bool html = false;
    bool confirmacaoLeitura = false;  // asks the reader's program for a read receipt to the sender
    QList<SmtpAnexo> anexos;

    void limpar();
    // Reads the file now; false when it cannot be read.
    bool anexarArquivo(const QString& caminho);
    void anexar(const QString& nome, const QByteArray& dados,
                const QString& tipo = QStringLiteral("application/octet-stream"));

    // Sends the message; false with ultimoErro filled on failure: a Portuguese sentence naming
    // what failed (the server and port, the login, the recipient with the server's own reason,
    // the server's certificate, the wait) and that nothing was sent.
    bool enviar();
    QString ultimoErro() const { return erro_; }
    // What was sent, for the user: to whom (copies included) and with what attached.
    QString resumoEnvio() const;
    // The port as the settings hold it (text); std::runtime_error naming it when it is none.
    static int portaDoTexto(const QString& texto);

    // The message as it goes on the wire (headers, MIME parts), for the sender and the tests.
    QByteArray montarMensagem() const;

private:
    QString descreverFalha(int codigo, const QByteArray& comando, const QByteArray& destinatario,
                           const QString& resposta, long verificacao) const;
    QString erro_;
};

} // namespace zel::net
