/*
 * Exercises TVorqDFe from the outside: finding a service's address and version in an INI-style
 * table, matching schema files to a version, saving XML and sending mail through a linked
 * component. Versions travel as in/out arguments: the caller passes the one it wants and gets back
 * the one that was found. Failures are compared by message text through mensagemDe, which runs a
 * callable and returns what it raised. Files go to temporary folders, except one table that has to
 * sit beside the test program.
 */
#include "fiscal_toolkit/webservice/vorq_dfe.h"
#include "fiscal_toolkit/webservice/vorq_mail_smtp.h"
#include "backends_comum.h"
#include "support/test_certs.h"
#include "support/tls_server.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vorq;

namespace {

using backends::mensagemDe;

// A document family that answers schema names, as the NF-e component does.
class TDFeComSchema : public TVorqDFe {
public:
    // Ties a service to a schema name, so an address lookup can also take the schema folder into
    // account. Other services give an empty name.
    QString NomeServicoToNomeSchema(const QString& NomeServico) const override
    {
        return NomeServico == QStringLiteral("NfeStatusServico") ? QStringLiteral("consStatServ") : QString();
    }
};

// Sections are named model, state and environment. A key is the service name plus "_version"; a
// key without a version is the fallback, and "Usar" sends the search to another section. C1 and C2
// point at each other to form a loop, and SO has neither a matching key nor a "Usar".
const QStringList kTabela = {
    "; tabela de teste",
    "[NFe_XX_P]",
    "NfeStatusServico_3.10=https://xx/status310",
    "NfeStatusServico_4.00=https://xx/status400",
    "NfeStatusServico=https://xx/status",
    "[NFe_YY_P]",
    "NfeStatusServico_3.10=https://yy/status310",
    "Usar=NFe_ZZ_P",
    "[NFe_ZZ_P]",
    "NfeStatusServico_2.00=https://zz/status200",
    "[NFe_C1_P]",
    "Usar=NFe_C2_P",
    "[NFe_C2_P]",
    "Usar=NFe_C1_P",
    "[NFe_SO_P]",
    "Outro_4.00=https://so",
};

} // namespace

TEST(WebserviceVorqDFe, ResolucaoDeEnderecosPorVersao)
{
    TVorqDFe dfe;
    dfe.Configuracoes().WebServices().SetParams(kTabela);
    struct Caso {
        const char* uf;
        double pedida;
        const char* url;
        double versao;
    };
    // The highest version not above the request wins: 3.50 on XX takes 3.10. At 2.00 both
    // versioned XX keys are too high, so the plain key answers and the version becomes 0. YY at
    // 4.00 settles for its own 3.10 without following "Usar"; the redirection counts only when the
    // section has nothing that fits.
    const QList<Caso> casos = {
        {"XX", 3.50, "https://xx/status310", 3.10}, {"XX", 4.00, "https://xx/status400", 4.00},
        {"XX", 2.00, "https://xx/status", 0},       {"YY", 4.00, "https://yy/status310", 3.10},
        {"YY", 2.00, "https://zz/status200", 2.00}, // no fitting key: the redirection answers
    };
    for (const Caso& c : casos) {
        // The lookup overwrites its version argument, so it gets a copy and the requested value
        // stays available for the failure message.
        double v = c.pedida;
        QString url, servico, acao;
        dfe.LerServicoDeParams("NFe", c.uf, taProducao, "NfeStatusServico", v, url, servico, acao);
        EXPECT_EQ(url, c.url) << c.uf << " " << c.pedida;
        EXPECT_DOUBLE_EQ(v, c.versao) << c.uf << " " << c.pedida;
    }
    // The two short forms run the same search and return just the address or just the version.
    EXPECT_EQ(dfe.LerURLDeParams("NFe", "XX", taProducao, "NfeStatusServico", 4.0), "https://xx/status400");
    EXPECT_DOUBLE_EQ(dfe.LerVersaoDeParams("NFe", "XX", taProducao, "NfeStatusServico", 3.5), 3.10);

    // The name shows up in the error texts below, while the sections searched are still those
    // given through SetParams: C1 exists only there.
    dfe.Configuracoes().WebServices().ResourceName = "VorqNFeServicos";
    double v = 4.0;
    QString url;
    EXPECT_EQ(mensagemDe([&] { dfe.LerServicoDeParams("NFe", "C1", taProducao, "NfeStatusServico", v, url); }),
              QString::fromUtf8("Redirecionamento circular detectado: Sessão \"NFe_C1_P\" no arquivo \"VorqNFeServicos\""));
    EXPECT_EQ(mensagemDe([&] { dfe.LerServicoDeParams("NFe", "QQ", taProducao, "NfeStatusServico", v, url); }),
              QString::fromUtf8("Sessão \"NFe_QQ_P\", não encontrada no arquivo \"VorqNFeServicos\""));
    // The section exists but offers neither the service nor a redirection, so the search moves on
    // to an empty section name, and that is the one the message reports.
    EXPECT_EQ(mensagemDe([&] { dfe.LerServicoDeParams("NFe", "SO", taProducao, "NfeStatusServico", v, url); }),
              QString::fromUtf8("Sessão \"\", não encontrada no arquivo \"VorqNFeServicos\""));
    EXPECT_EQ(mensagemDe([&] { dfe.LerServicoDeParams("", "SP", taProducao, "NfeStatusServico", v, url); }),
              QString::fromUtf8("ModeloDFe não pode ser vazio"));
    EXPECT_EQ(mensagemDe([&] { dfe.LerServicoDeParams("NFe", "", taProducao, "NfeStatusServico", v, url); }),
              QString::fromUtf8("UF não pode ser vazia"));
}

TEST(WebserviceVorqDFe, TabelaDoProgramaERedirecionamentos)
{
    TVorqDFe dfe;
    // No table is passed in here, so the resource name alone decides which one is loaded.
    dfe.Configuracoes().WebServices().ResourceName = "VorqNFeServicos";
    double v = 4.0;
    QString url, servico, acao;
    dfe.LerServicoDeParams("NFe", "AC", taProducao, "NfeStatusServico", v, url, servico, acao);
    QString urlSvrs;
    double v2 = 4.0;
    // Reads a section by its full name, without building it from model, state and environment.
    // Comparing AC with this result proves the redirection without writing the address into the
    // test.
    dfe.LerServicoChaveDeParams("NFe_SVRS_P", "NfeStatusServico", v2, urlSvrs);
    EXPECT_FALSE(url.isEmpty());
    EXPECT_EQ(url, urlSvrs);
    EXPECT_TRUE(url.startsWith("https://"));
    EXPECT_DOUBLE_EQ(v, 4.0);

    // Each lookup may change v, so the request is set again before the next one.
    v = 4.0;
    dfe.LerServicoDeParams("NFe", "SP", taHomologacao, "NfeStatusServico", v, url, servico, acao);
    EXPECT_TRUE(url.contains("homologacao"));
    EXPECT_EQ(servico, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
    EXPECT_FALSE(acao.isEmpty());

    v = 4.0; // MA homologation redirects to the virtual authority
    dfe.LerServicoDeParams("NFe", "MA", taHomologacao, "NFeAutorizacao", v, url);
    EXPECT_TRUE(url.contains("sefazvirtual")) << url.toStdString();
}

TEST(WebserviceVorqDFe, TabelaAoLadoDoPrograma)
{
    const QString nome = "VorqTesteServicos";
    const QString arq = QCoreApplication::applicationDirPath() + "/" + nome + ".ini";
    {
        // The inner block closes the file, which flushes it to disk before the lookup reads it.
        QFile f(arq);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[NFe_SP_P]\r\nNfeStatusServico_4.00=https://ao-lado/status\r\n");
    }
    TVorqDFe dfe;
    dfe.Configuracoes().WebServices().ResourceName = nome;
    EXPECT_EQ(dfe.LerURLDeParams("NFe", "SP", taProducao, "NfeStatusServico", 4.0), "https://ao-lado/status");
    // Has to go before the second half: that part uses the same resource name and expects it not
    // to be found, which a leftover file would prevent.
    QFile::remove(arq);

    // A table named in another folder is not read.
    zeltest::TempDir dir;
    dir.write("outra.ini", "[NFe_SP_P]\nNfeStatusServico_4.00=https://outra/status\n");
    TVorqDFe outro;
    outro.Configuracoes().WebServices().ResourceName = nome;
    outro.Configuracoes().Arquivos().SetIniServicos(dir.file("outra.ini"));
    EXPECT_EQ(mensagemDe([&] { outro.LerURLDeParams("NFe", "SP", taProducao, "NfeStatusServico", 4.0); }),
              QString::fromUtf8("Recurso não encontrado: VorqTesteServicos"));
}

TEST(WebserviceVorqDFe, SchemasPorVersao)
{
    zeltest::TempDir dir;
    TDFeComSchema dfe;
    dfe.Configuracoes().Arquivos().SetPathSchemas(dir.path());
    double v = 4.0;
    QString arq;
    // A folder with no schema file at all is an error that names the folder, unlike a folder whose
    // files are merely too new, which is covered below.
    EXPECT_EQ(mensagemDe([&] { dfe.AchaArquivoSchema("consStatServ", v, arq); }),
              QString::fromUtf8("Nenhum arquivo de Schema encontrado na pasta: \r\n") + dir.path() + "/");

    dir.write("consStatServ_v3.10.xsd", "<x/>");
    dir.write("consStatServ_v4.00.xsd", "<x/>");
    dir.write("outro_v4.00.xsd", "<x/>");
    // A new object, so that nothing the first one may have kept from the empty folder affects the
    // results.
    TDFeComSchema d;
    d.Configuracoes().Arquivos().SetPathSchemas(dir.path());
    struct Caso {
        double pedida;
        const char* arquivo;
        double versao;
    };
    // Same rule as for addresses: 3.5 falls back to the 3.10 file. For 2.0 both files are too new,
    // so the name comes back empty and the version 0, with no exception.
    for (const Caso& c : QList<Caso>{{4.0, "consStatServ_v4.00.xsd", 4.0}, {3.5, "consStatServ_v3.10.xsd", 3.10},
                                     {2.0, "", 0}}) {
        double ver = c.pedida;
        QString a;
        d.AchaArquivoSchema("consStatServ", ver, a);
        EXPECT_EQ(a, c.arquivo[0] ? dir.path() + "/" + c.arquivo : QString()) << c.pedida;
        EXPECT_DOUBLE_EQ(ver, c.versao) << c.pedida;
    }

    // The settled version follows the schema folder when it has one at or below the request.
    d.Configuracoes().WebServices().SetParams(kTabela);
    double ver = 3.5;
    QString url;
    d.LerServicoDeParams("NFe", "XX", taProducao, "NfeStatusServico", ver, url);
    EXPECT_DOUBLE_EQ(ver, 3.10);
}

TEST(WebserviceVorqDFe, GravarArquivos)
{
    zeltest::TempDir dir;
    TVorqDFe dfe;
    dfe.Configuracoes().Arquivos().SetPathSalvar(dir.file("salvos"));
    // A bare file name goes into the configured save folder, which is created on demand, and the
    // XML declaration is added when the content lacks one.
    ASSERT_TRUE(dfe.Gravar("a.xml", "<a>1</a>"));
    EXPECT_EQ(dir.read("salvos/a.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>1</a>");
    // A name that carries its own folder overrides the folder argument, which is not even created,
    // and an existing declaration is not repeated.
    ASSERT_TRUE(dfe.Gravar(dir.file("x/b.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><b/>", dir.file("ignorada")));
    EXPECT_EQ(dir.read("x/b.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><b/>");
    EXPECT_FALSE(QDir(dir.file("ignorada")).exists());
    // The text is written as UTF-8 bytes, C3 A7 for ç and C3 A3 for ã, and the "<->" marks do not
    // reach the file.
    ASSERT_TRUE(dfe.Gravar("c.xml", QString::fromUtf8("<c>Ação<-><-></c>"), dir.file("p"), false));
    EXPECT_EQ(dir.read("p/c.xml"), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><c>A\xC3\xA7\xC3\xA3o</c>"));

    EXPECT_EQ(mensagemDe([&] { dfe.Gravar(dir.file("x/"), "<a/>"); }),
              QString::fromUtf8("Erro ao salvar.\r\nNome de arquivo não informado"));
    QStringList log;
    // Marking the error as handled turns the exception into a false return; without a handler, the
    // call above raises.
    dfe.OnGerarLog = [&](const QString& linha, bool& tratado) {
        log << linha;
        tratado = true;
    };
    EXPECT_FALSE(dfe.Gravar("", "<a/>"));
    EXPECT_EQ(log.value(0), QString::fromUtf8("ERRO: Erro ao salvar.\r\nNome de arquivo não informado"));
}

namespace {
// Writes down each call as text in one list, so a single comparison checks arguments and order
// together. Display names are not recorded.
class MailFalso : public TVorqMail {
public:
    QStringList chamadas;
    void Clear() override { chamadas << "Clear"; }
    void AddAddress(const QString& e, const QString&) override { chamadas << "Para:" + e; }
    void AddCC(const QString& e, const QString&) override { chamadas << "CC:" + e; }
    void AddReplyTo(const QString& e, const QString&) override { chamadas << "Resp:" + e; }
    void SetSubject(const QString& s) override { chamadas << "Assunto:" + s; }
    void SetBody(const QStringList& b) override { chamadas << "Corpo:" + b.join('|'); }
    void SetAltBody(const QStringList& b) override { chamadas << "Alt:" + b.join('|'); }
    void ClearAttachments() override { chamadas << "LimparAnexos"; }
    // Reads the stream to its end, so the recorded entry proves the content as well as the name.
    void AddAttachment(QIODevice& d, const QString& n) override { chamadas << "Anexo:" + n + ":" + d.readAll(); }
    void AddAttachmentFile(const QString& c) override { chamadas << "Arquivo:" + c; }
    void Send() override { chamadas << "Send"; }
};
} // namespace

TEST(WebserviceVorqDFe, EnviarEmailPeloComponenteLigado)
{
    TVorqDFe dfe;
    EXPECT_EQ(mensagemDe([&] { dfe.EnviarEmail("a@b", "x"); }), QString::fromUtf8("Componente VorqMail não associado"));
    MailFalso mail;
    dfe.MAIL = &mail;
    QStringList corpo = {"<b>Olá</b>"}, cc = {"c@d"}, anexos = {"/tmp/danfe.pdf"};
    QByteArray xml = "<nfe/>";
    // The buffer works on xml itself, so xml has to outlive it.
    QBuffer b(&xml);
    b.open(QIODevice::ReadOnly);
    dfe.EnviarEmail("a@b", "NF-e", &corpo, &cc, &anexos, &b, "nota.xml");
    // The plain-text alternative is the body with its tags removed. The stream attachment comes
    // before the files, and copies are added last, just before Send.
    EXPECT_EQ(mail.chamadas, QStringList({"Clear", "Para:a@b", "Assunto:NF-e", "Corpo:<b>Olá</b>", "Alt:Olá",
                                          "LimparAnexos", "Anexo:nota.xml:<nfe/>", "Arquivo:/tmp/danfe.pdf", "CC:c@d",
                                          "Send"}));
    // Clears the link when told about the linked object, so no pointer to it is left behind.
    dfe.Notification(&mail);
    EXPECT_EQ(dfe.MAIL, nullptr);
}

TEST(WebserviceVorqDFe, EnviarEmailPorSMTP)
{
    zeltest::TempDir dir;
    const auto& certs = zeltest::certificadosTeste();
    zeltest::SmtpSink sink(certs);
    dir.write("danfe.pdf", "%PDF-1.4");
    TVorqMailSmtp mail;
    mail.Smtp.host = "127.0.0.1";
    mail.Smtp.porta = sink.porta();
    mail.Smtp.tlsImplicito = true;
    // The client checks the server's certificate against this CA file; without it the connection
    // is refused, as the last step shows.
    mail.Smtp.caBundle = zeltest::gravarCA(dir.path());
    mail.Smtp.remetente = "loja@exemplo.com.br";
    TVorqDFe dfe;
    dfe.MAIL = &mail;
    QStringList corpo = {"<p>Segue a nota</p>"}, anexos = {dir.file("danfe.pdf")}, cc = {"c@exemplo.com.br"};
    QByteArray xml = "<nfeProc/>";
    QBuffer b(&xml);
    // The buffer is passed without being opened first, and the attachment must still appear in the
    // message.
    dfe.EnviarEmail("cliente@exemplo.com.br", "NF-e 1", &corpo, &cc, &anexos, &b, "nota-nfe.xml");
    const auto msgs = sink.mensagens();
    ASSERT_EQ(msgs.size(), 1);
    // Copy recipients are envelope recipients too, listed after the main address.
    EXPECT_EQ(msgs[0].destinatarios, QList<QByteArray>({"<cliente@exemplo.com.br>", "<c@exemplo.com.br>"}));
    EXPECT_TRUE(msgs[0].dados.contains("filename=\"nota-nfe.xml\""));
    EXPECT_TRUE(msgs[0].dados.contains("filename=\"danfe.pdf\""));
    EXPECT_TRUE(msgs[0].dados.contains("multipart/alternative"));

    mail.Smtp.caBundle.clear(); // server no longer trusted: the failure reaches the caller
    EXPECT_THROW(dfe.EnviarEmail("cliente@exemplo.com.br", "NF-e 1"), EVorqDFeException);
}
