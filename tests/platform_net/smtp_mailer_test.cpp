#include "platform/net/smtp_mailer.h"
#include "support/test_certs.h"
#include "support/test_support.h"
#include "support/tls_server.h"

#include <QRegularExpression>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>

using zel::net::SmtpMailer;

namespace {

QByteArray parteBase64(const QByteArray& dados, const QByteArray& marcador)
{
    // Body of the first MIME part after the marker line, decoded.
    const qsizetype p = dados.indexOf(marcador);
    if (p < 0)
        return {};
    const qsizetype ini = dados.indexOf("\r\n\r\n", p) + 4;
    const qsizetype fim = dados.indexOf("\r\n--", ini);
    return QByteArray::fromBase64(dados.mid(ini, fim - ini).replace("\r\n", ""));
}

} // namespace

TEST(SmtpMailer, EnviaComTLSAnexoECopias)
{
    zeltest::TempDir dir;
    const auto& certs = zeltest::certificadosTeste();
    zeltest::SmtpSink sink(certs);
    dir.write("nota.xml", "<NFe>conteudo</NFe>");

    SmtpMailer m;
    m.host = "127.0.0.1";
    m.porta = sink.porta();
    m.tlsImplicito = true;
    m.caBundle = zeltest::gravarCA(dir.path());
    m.usuario = "loja@exemplo.com.br";
    m.senha = "s3gredo";
    m.remetente = "loja@exemplo.com.br";
    m.nomeRemetente = QString::fromUtf8("Loja Exemplo Ltda");
    m.para = {"cliente@exemplo.com.br"};
    m.copia = {"contador@exemplo.com.br"};
    m.copiaOculta = {"arquivo@exemplo.com.br"};
    m.responderPara = {"vendas@exemplo.com.br"};
    m.assunto = QString::fromUtf8("NF-e nº 123\r\nBcc: intruso@x");
    m.html = true;
    m.corpo = QString::fromUtf8("<p>Segue a nota fiscal eletrônica.</p>");
    m.corpoAlternativo = QString::fromUtf8("Segue a nota fiscal eletrônica.");
    ASSERT_TRUE(m.anexarArquivo(dir.file("nota.xml")));
    m.anexar("danfe.pdf", QByteArray("%PDF-1.4 binario \x00\xFF", 20), "application/pdf");
    ASSERT_TRUE(m.enviar()) << m.ultimoErro().toStdString();

    const auto msgs = sink.mensagens();
    ASSERT_EQ(msgs.size(), 1);
    const auto& r = msgs.at(0);
    EXPECT_EQ(r.remetente, "<loja@exemplo.com.br>");
    EXPECT_EQ(r.destinatarios, QList<QByteArray>({"<cliente@exemplo.com.br>", "<contador@exemplo.com.br>",
                                                  "<arquivo@exemplo.com.br>"}));
    EXPECT_EQ(r.usuario, "loja@exemplo.com.br");
    EXPECT_EQ(r.senha, "s3gredo");
    EXPECT_TRUE(r.dados.contains("To: cliente@exemplo.com.br\r\n"));
    EXPECT_TRUE(r.dados.contains("Cc: contador@exemplo.com.br\r\n"));
    EXPECT_TRUE(r.dados.contains("Reply-To: vendas@exemplo.com.br\r\n"));
    EXPECT_FALSE(r.dados.contains("arquivo@exemplo.com.br")); // blind copy stays out of the headers
    EXPECT_FALSE(r.dados.contains("Bcc:"));                   // a line break in the subject adds no header
    EXPECT_FALSE(r.dados.contains("s3gredo"));
    EXPECT_TRUE(r.dados.contains("Subject: =?UTF-8?B?"));
    // The date on the program's clock (Brasília's in the tests), its offset in digits.
    EXPECT_TRUE(QRegularExpression("\r\nDate: [A-Z][a-z]{2}, \\d\\d [A-Z][a-z]{2} \\d{4} \\d\\d:\\d\\d:\\d\\d -0300\r\n")
                    .match(QString::fromLatin1(r.dados))
                    .hasMatch())
        << r.dados.left(600).toStdString();
    EXPECT_EQ(m.resumoEnvio(), QString::fromUtf8("E-mail enviado para cliente@exemplo.com.br; cópia para "
                                                 "contador@exemplo.com.br; cópia oculta para arquivo@exemplo.com.br. "
                                                 "Anexos: nota.xml, danfe.pdf."));
    EXPECT_EQ(parteBase64(r.dados, "name=\"nota.xml\""), "<NFe>conteudo</NFe>");
    EXPECT_EQ(parteBase64(r.dados, "name=\"danfe.pdf\""), QByteArray("%PDF-1.4 binario \x00\xFF", 20));
    EXPECT_EQ(QString::fromUtf8(parteBase64(r.dados, "Content-Type: text/html")),
              QString::fromUtf8("<p>Segue a nota fiscal eletrônica.</p>"));
    EXPECT_EQ(QString::fromUtf8(parteBase64(r.dados, "Content-Type: text/plain")),
              QString::fromUtf8("Segue a nota fiscal eletrônica."));
}

TEST(SmtpMailer, ServidorNaoConfiavelOuDadosFaltando)
{
    const auto& certs = zeltest::certificadosTeste();
    zeltest::SmtpSink sink(certs);
    SmtpMailer m;
    m.host = "127.0.0.1";
    m.porta = sink.porta();
    m.tlsImplicito = true; // no CA bundle: the test CA is unknown to the system store
    m.remetente = "a@b";
    m.para = {"c@d"};
    m.corpo = "x";
    EXPECT_FALSE(m.enviar());
    EXPECT_TRUE(m.ultimoErro().startsWith(QString::fromUtf8("E-mail não enviado: o certificado do servidor de e-mail ")))
        << m.ultimoErro().toStdString();
    EXPECT_TRUE(sink.mensagens().isEmpty());

    SmtpMailer vazio;
    EXPECT_FALSE(vazio.enviar());
    EXPECT_FALSE(vazio.ultimoErro().isEmpty());
    EXPECT_FALSE(vazio.anexarArquivo("/nao/existe"));
}

// What is missing is named, so the user knows which setting or address to fill in; nothing is
// sent while anything is.
TEST(SmtpMailer, NomeiaOQueFaltaParaEnviar)
{
    zeltest::TempDir dir;
    const auto& certs = zeltest::certificadosTeste();
    zeltest::SmtpSink sink(certs);
    const QString ca = zeltest::gravarCA(dir.path());
    struct Caso {
        const char* host;
        const char* remetente;
        QStringList para, copia;
        const char* erro;
    };
    const Caso casos[] = {
        {"", "a@b", {"c@d"}, {}, "E-mail não enviado: não foi informado o servidor de e-mail (SMTP)."},
        {"127.0.0.1", "  ", {"c@d"}, {}, "E-mail não enviado: não foi informado o remetente."},
        {"127.0.0.1", "a@b", {}, {}, "E-mail não enviado: não foi informado o destinatário."},
        {"", "", {}, {},
         "E-mail não enviado: não foram informados o servidor de e-mail (SMTP), o remetente e o destinatário."},
        {" ", "a@b", {}, {}, "E-mail não enviado: não foram informados o servidor de e-mail (SMTP) e o destinatário."},
        // a copy alone is a recipient
        {"", "a@b", {}, {"e@f"}, "E-mail não enviado: não foi informado o servidor de e-mail (SMTP)."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.erro);
        SmtpMailer m;
        m.host = QString::fromUtf8(c.host);
        m.porta = sink.porta();
        m.tlsImplicito = true;
        m.caBundle = ca;   // what is given would reach the sink
        m.remetente = QString::fromUtf8(c.remetente);
        m.para = c.para;
        m.copia = c.copia;
        m.corpo = "x";
        EXPECT_FALSE(m.enviar());
        EXPECT_EQ(m.ultimoErro(), QString::fromUtf8(c.erro));
    }
    EXPECT_TRUE(sink.mensagens().isEmpty());
}

// Each way a server can fail the mail is told in Portuguese, naming what failed: the server and
// port, the login, the recipient with the server's own reason, the certificate, the wait. None of
// the mail library's English texts reaches the user, and nothing is sent.
TEST(SmtpMailer, FalhasDitasEmPortugues)
{
    zeltest::TempDir dir;
    const auto& certs = zeltest::certificadosTeste();
    const QString ca = zeltest::gravarCA(dir.path());
    // A port with nothing listening: taken from the system and given back.
    quint16 portaFechada = 0;
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), n), 0);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
        portaFechada = ntohs(a.sin_port);
        ::close(s);
    }
    struct Caso {
        const char* nome;
        zeltest::SmtpSink::Recusas recusas;
        bool confiaNoServidor;
        bool portaFechada;
        QStringList esperado; // pieces of the message; %1 is the port
    } casos[] = {
        {"login recusado", {true, {}, false}, true, false,
         {"E-mail não enviado: o servidor de e-mail 127.0.0.1, porta %1, recusou o usuário \"loja@exemplo.com.br\" "
          "com a senha informada. O servidor respondeu: \"535 5.7.8 Authentication credentials invalid\". Confira o "
          "usuário e a senha nas configurações de e-mail."}},
        {"destinatário recusado", {false, "ninguem@exemplo.com.br", false}, true, false,
         {"E-mail não enviado: o servidor de e-mail 127.0.0.1, porta %1, recusou o destinatário ninguem@exemplo.com.br. "
          "O servidor respondeu: \"550 5.1.1 <ninguem@exemplo.com.br>: Recipient address rejected: User unknown in "
          "virtual mailbox table\"."}},
        {"certificado desconhecido", {}, false, false,
         {"E-mail não enviado: o certificado do servidor de e-mail 127.0.0.1, porta %1, não foi aceito: ele foi "
          "emitido por uma autoridade certificadora que este computador não conhece.",
          "autoridade certificadora", "indique nas configurações de e-mail o arquivo das autoridades certificadoras"}},
        {"servidor mudo", {false, {}, true}, true, false,
         {"E-mail não enviado: o servidor de e-mail 127.0.0.1, porta %1, não respondeu em 2 segundos."}},
        {"porta fechada", {}, true, true,
         {"E-mail não enviado: não foi possível conectar ao servidor de e-mail 127.0.0.1, porta %1: a conexão foi "
          "recusada ou o servidor está fora do ar."}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        zeltest::SmtpSink sink(certs, c.recusas);
        SmtpMailer m;
        m.host = "127.0.0.1";
        m.porta = c.portaFechada ? portaFechada : sink.porta();
        m.tlsImplicito = true;
        if (c.confiaNoServidor)
            m.caBundle = ca;
        m.timeoutMs = 1500;
        m.usuario = "loja@exemplo.com.br";
        m.senha = "s3gredo";
        m.remetente = "loja@exemplo.com.br";
        m.para = {"cliente@exemplo.com.br", "ninguem@exemplo.com.br"};
        m.corpo = "x";
        EXPECT_FALSE(m.enviar());
        const QString erro = m.ultimoErro();
        for (const QString& parte : c.esperado)
            EXPECT_TRUE(erro.contains(parte.contains("%1") ? parte.arg(m.porta) : parte)) << erro.toStdString();
        for (const char* ingles : {"denied", "failed", "Failed", "Couldn't", "timed out", "SSL certificate problem"})
            EXPECT_FALSE(erro.contains(QLatin1String(ingles))) << erro.toStdString();
        EXPECT_FALSE(erro.contains("s3gredo"));
        EXPECT_TRUE(sink.mensagens().isEmpty());
    }
}
