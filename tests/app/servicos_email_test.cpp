// Check digits, digests, e-mail templates, the report e-mail and the desktop mail hand-over.
#include "app/config/configuracao.h"
#include "app/core/sistema_global.h"
#include "app/db/dm_bd.h"
#include "app/mapi_send_mail.h"
#include "app/util_digitos.h"
#include "app/util_email.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/settings/ini_file.h"
#include "platform/sys/system.h"
#include "support/test_certs.h"
#include "support/test_support.h"
#include "support/tls_server.h"

#include <QDate>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <gtest/gtest.h>

using zel::db::DataSet;
using zel::db::FieldType;

// ------------------------------------------------------------------------------ check digits

TEST(CheckDigits, Modulo11)
{
    const struct {
        const char* numero;
        const char* dv;
    } casos[] = {
        {"", "0"},          // nothing weighed
        {"0", "0"},
        {"1", "9"},         // S = 2, R = 2
        {"12a4", "X"},      // a letter anywhere
        {"1 2", "X"},       // a blank is not a digit either
        {"5", "1"},         // S = 10, R = 10
        {"6", "0"},         // S = 12, R = 1
        {"111111111", "9"}, // the ninth weight is back to 2: S = 46, R = 2
        {"3518100573035400010355001000000001100000001", "3"},   // a 43-digit access key
    };
    for (const auto& c : casos)
        EXPECT_EQ(TUtil::Modulo11(QString::fromLatin1(c.numero)), QLatin1String(c.dv)) << c.numero;
}

TEST(CheckDigits, CalcularDV)
{
    const struct {
        const char* codigo;
        const char* dv;
    } casos[] = {
        {"789100031550", "7"},   // EAN-13 7891000315507
        {"0789100031550", "7"},  // the same code with one "0" in front
        {"400638133393", "1"},   // 4006381333931
        {"", "0"},               // all zeros
        {"78910003155099", "0"}, // longer: only the first 13 characters count
    };
    for (const auto& c : casos)
        EXPECT_EQ(TUtil::CalcularDV(QString::fromLatin1(c.codigo)), QLatin1String(c.dv)) << c.codigo;
    EXPECT_THROW(TUtil::CalcularDV(QStringLiteral("78910A031550")), std::invalid_argument);
}

TEST(CheckDigits, MD5)
{
    EXPECT_EQ(TUtil::MD5(QString()), QLatin1String("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(TUtil::MD5(QStringLiteral("abc")), QLatin1String("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(TUtil::MD5String(QStringLiteral("abc")), TUtil::MD5(QStringLiteral("abc")));
}

// ---------------------------------------------------------------------------------- templates

namespace {
std::unique_ptr<DataSet> documento(const QList<QPair<QString, QVariant>>& campos)
{
    auto ds = std::make_unique<DataSet>();
    for (const auto& c : campos)
        ds->addField(c.first, c.second.typeId() == QMetaType::QDate ? FieldType::Date
                              : c.second.typeId() == QMetaType::Int ? FieldType::Integer
                                                                    : FieldType::String,
                     100);
    ds->createDataSet();
    ds->append();
    for (const auto& c : campos)
        ds->setValue(c.first, c.second);
    ds->post();
    return ds;
}
} // namespace

TEST(EmailTemplates, FillPlaceholdersIgnoringCase)
{
    auto nf = documento({{"NFE_NNF", 1234}, {"PRT_NOME", "Padaria Sol"}, {"NFE_CHAVE", "3518...0001"}});
    EXPECT_EQ(TUtil::SubstituirTextoNotaFiscal(
                  QStringLiteral("Nota @numero para @Nome_Cliente, chave @CHAVE. Número @NUMERO."), *nf),
              QStringLiteral("Nota 1234 para Padaria Sol, chave 3518...0001. Número 1234."));

    auto cot = documento({{"SCT_ID", 77}, {"SCT_DATA", QDate(2026, 3, 5)}});
    EXPECT_EQ(TUtil::SubstituirTextoCotacao(QStringLiteral("Cotação @CODIGO de @DATA_CADASTRO"), *cot),
              QStringLiteral("Cotação 77 de 05/03/2026"));

    // "@NUMERO" comes before "@NUMERO_DO_CLIENTE" in the purchase-order table: it breaks it.
    auto oc = documento({{"SOC_ID", 5}, {"SOC_NUMERO", "OC-9"}, {"FUN_NOME", "Ana"},
                         {"PRT_NOME_TRANSPORTADORA", "Rápido"}, {"SOC_DATA_CADASTRO", QDate(2026, 1, 2)},
                         {"SOC_DATA_VALIDADE", QDate(2026, 1, 9)}, {"SOC_DATA_ENTREGA", QDate(2026, 1, 20)},
                         {"PRR_NOME", "Bia"}, {"PRR_TELEFONE_1", "(11) 5555-0000"}, {"PRR_EMAIL", "bia@x.com"}});
    EXPECT_EQ(TUtil::SubstituirTextoOrdemCompra(QStringLiteral("@NUMERO_DO_CLIENTE / @nome_contato"), *oc),
              QStringLiteral("OC-9_DO_CLIENTE / Bia"));

    // In the sales table the longer placeholder is not broken: "@NUMERO" is not one of its own.
    auto vnd = documento({{"VND_ID", 10}, {"VND_NUMERO_CLIENTE", "PC-1"}, {"NOME_CLIENTE", "Cli"},
                          {"FUN_NOME", "Vend"}, {"NOME_TRANSPORTADORA", "Transp"},
                          {"VND_DATA_CADASTRO", QDate(2026, 2, 1)}, {"VND_DATA_VALIDADE", QDate(2026, 2, 10)},
                          {"VND_DATA_ENTREGA", QDate(2026, 2, 15)}, {"PRR_NOME", "Comp"},
                          {"PRR_TELEFONE_1", "1"}, {"PRR_EMAIL", "c@x"}});
    EXPECT_EQ(TUtil::SubstituirTextoVenda(QStringLiteral("@CODIGO/@numero_do_cliente/@DATA_ENTREGA"), *vnd),
              QStringLiteral("10/PC-1/15/02/2026"));

    // A field the dataset lacks is an error, not a silent blank.
    EXPECT_ANY_THROW(TUtil::SubstituirTextoNotaFiscalServico(QStringLiteral("@NUMERO"), *nf));
}

// ------------------------------------------------------------------------------ report e-mail

namespace {
TUtil::ExportarPdf relatorioDeTeste(int paginas)
{
    return [paginas](const QString& arquivo) {
        QPdfWriter w(arquivo);
        w.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&w);
        for (int i = 1; i <= paginas; ++i) {
            if (i > 1)
                w.newPage();
            p.drawText(QPointF(200, 200), QStringLiteral("Página %1").arg(i));
        }
    };
}

class EnviarEmailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zel::sys::setProgramDir(dir.path());
        zel::settings::IniFile ini(dir.file("config.ini"));
        ini.writeString("EMAIL", "arquivo_ca", zeltest::gravarCA(dir.path()));
        CriarDM_Bd(std::make_shared<TConfiguracao>(TConfiguracao::Ler(ini.path())));
    }
    void TearDown() override
    {
        DestruirDM_Bd();
        zel::sys::setProgramDir(QString());
    }
    zeltest::TempDir dir;
    zel::ui::ScriptedDialogs dialogs;
    zeltest::SmtpSink sink{zeltest::certificadosTeste()};
};
} // namespace

TEST_F(EnviarEmailTest, SendsTheReportAsPdfAndSaysSo)
{
    const QString pasta = dir.path() + "/envios/pedidos/";   // missing parents are created
    const QStringList ocultas{QStringLiteral("gerente@exemplo.com.br"), QString(), QStringLiteral("arq@exemplo.com.br")};
    TUtil::EnviarEmail("PDV123", "cliente@exemplo.com.br", "Pedido 123", "Segue o pedido.", pasta,
                       relatorioDeTeste(2), tePadrao, "127.0.0.1", "loja@exemplo.com.br", "s3nha", sink.porta(),
                       false, true, true, false, &ocultas);
    const auto msgs = sink.mensagens();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_EQ(msgs[0].usuario, "loja@exemplo.com.br");
    EXPECT_EQ(msgs[0].senha, "s3nha");
    EXPECT_EQ(msgs[0].remetente, "<loja@exemplo.com.br>");
    EXPECT_EQ(msgs[0].destinatarios.size(), 3);   // the recipient and two blind copies (blank line left out)
    EXPECT_TRUE(msgs[0].destinatarios.contains("<gerente@exemplo.com.br>"));
    EXPECT_FALSE(msgs[0].dados.contains("gerente@exemplo.com.br"));   // blind: not in the headers
    EXPECT_TRUE(msgs[0].dados.contains("filename=\"PDV123.pdf\""));
    EXPECT_TRUE(msgs[0].dados.contains("application/pdf"));
    EXPECT_TRUE(msgs[0].dados.contains("Disposition-Notification-To"));
    // The attachment is the PDF, and the file stays in the folder.
    EXPECT_TRUE(msgs[0].dados.contains("JVBERi0")) << "the attachment does not start with %PDF-";
    EXPECT_TRUE(QFile::exists(pasta + "PDV123.pdf"));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(QStringLiteral("Email enviado com sucesso!\n\nE-mail enviado para ")))
        << dialogs.shown()[0].text.toStdString();
    EXPECT_TRUE(dialogs.shown()[0].text.endsWith(QStringLiteral("Anexos: PDV123.pdf."))) << dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
    EXPECT_EQ(dialogs.shown()[0].buttons, zel::ui::BtnOk);
}

TEST_F(EnviarEmailTest, NoBlindCopiesAndFailuresShowNoSuccess)
{
    const QStringList vazia;
    TUtil::EnviarEmail("A1", "c@exemplo.com.br", "T", "<b>oi</b>", dir.path() + "/", relatorioDeTeste(1), teAutomatico,
                       "127.0.0.1", "loja@exemplo.com.br", "x", sink.porta(), true, false, true, false, &vazia);
    ASSERT_EQ(sink.mensagens().size(), 1);
    EXPECT_EQ(sink.mensagens()[0].destinatarios.size(), 1);
    EXPECT_FALSE(sink.mensagens()[0].dados.contains("Disposition-Notification-To"));
    dialogs.clear();

    // STARTTLS against a server that greets in clear and does not offer it: refused after the
    // greeting, nothing but the greeting's answer sent in clear (no login, envelope or message).
    {
        zeltest::SmtpSink semTls(zeltest::certificadosTeste(), zeltest::SmtpSink::Seguranca::SemTls);
        EXPECT_ANY_THROW(TUtil::EnviarEmail("A2", "c@exemplo.com.br", "T", "", dir.path() + "/", relatorioDeTeste(1),
                                            tePadrao, "127.0.0.1", "loja@exemplo.com.br", "x", semTls.porta(), false,
                                            false, false, true));
        const QList<QByteArray> emClaro = semTls.comandos();
        ASSERT_FALSE(emClaro.isEmpty());
        for (const QByteArray& c : emClaro)
            EXPECT_TRUE(c.startsWith("EHLO") || c == "STARTTLS" || c.startsWith("QUIT")) << c.constData();
        EXPECT_TRUE(semTls.mensagens().isEmpty());
    }
    // A report that cannot be exported stops before anything is sent.
    EXPECT_ANY_THROW(TUtil::EnviarEmail("A3", "c@exemplo.com.br", "T", "", dir.path() + "/",
                                        [](const QString&) { throw std::runtime_error("falha no relatório"); },
                                        tePadrao, "127.0.0.1", "loja@exemplo.com.br", "x", sink.porta(), false,
                                        false, true, false));
    // A folder that cannot be created (a file stands in its way).
    dir.write("ocupado", "x");
    EXPECT_ANY_THROW(TUtil::EnviarEmail("A4", "c@exemplo.com.br", "T", "", dir.path() + "/ocupado/",
                                        relatorioDeTeste(1), tePadrao, "127.0.0.1", "loja@exemplo.com.br", "x",
                                        sink.porta(), false, false, true, false));
    EXPECT_EQ(sink.mensagens().size(), 1);
    EXPECT_TRUE(dialogs.shown().empty());
}

// ------------------------------------------------------------------------ desktop mail hand-over

namespace {
// Points PATH at a folder holding only the given fake programs, for the duration of a test.
class PathFalso {
public:
    explicit PathFalso(const QString& pasta) : antigo_(qgetenv("PATH")) { qputenv("PATH", pasta.toLocal8Bit()); }
    ~PathFalso() { qputenv("PATH", antigo_); }

private:
    QByteArray antigo_;
};

void criarPrograma(const zeltest::TempDir& dir, const QString& nome, const QByteArray& script)
{
    dir.write(nome, "#!/bin/sh\n" + script);
    QFile::setPermissions(dir.file(nome), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
} // namespace

TEST(MapiSendMail, HandsTheMessageToTheDesktopMailClient)
{
    zeltest::TempDir bin;
    zeltest::TempDir dados;
    // The stand-in client writes each argument on its own line.
    criarPrograma(bin, "xdg-email", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                        dados.file("args").toLocal8Bit() + "\"\n");
    dados.write("orcamento.pdf", "%PDF-1.4");
    PathFalso path(bin.path());

    TPrerequisites pre;
    EXPECT_TRUE(pre.IsMapiAvailable());
    EXPECT_FALSE(pre.IsClientAvailable());   // no program registered for mailto links

    TMAPISendMail m;
    m.AddRecipient("desconhecido@exemplo.com.br", "Ninguém no catálogo");   // names are never resolved
    ASSERT_EQ(m.Recipients().size(), 1);
    EXPECT_EQ(m.Recipients()[0].nome, QStringLiteral("Ninguém no catálogo"));
    EXPECT_THROW(m.AddRecipient("--help", "x"), std::invalid_argument);   // never an option of the client

    TUtil::EnviarEmailMAPI({"a@exemplo.com.br", "b@exemplo.com.br"}, "Orçamento; 'já'", "Linha 1\nLinha 2",
                           {dados.file("orcamento.pdf")}, false);
    const QStringList args = QString::fromUtf8(dados.read("args")).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(args, (QStringList{"--subject", "Orçamento; 'já'", "--body", "Linha 1", "Linha 2", "--attach",
                                 dados.file("orcamento.pdf"), "a@exemplo.com.br", "b@exemplo.com.br"}));
}

TEST(MapiSendMail, EveryLineIsAddressAndNameAndFailuresReachTheCaller)
{
    zeltest::TempDir bin;
    PathFalso path(bin.path());
    TPrerequisites pre;
    EXPECT_FALSE(pre.IsMapiAvailable());
    EXPECT_FALSE(pre.IsClientAvailable());

    // A client that refuses the message.
    criarPrograma(bin, "xdg-email", "echo 'sem cliente' >&2\nexit 3\n");
    TMAPISendMail m;
    m.AddRecipient("x@exemplo.com.br", "x@exemplo.com.br");
    EXPECT_EQ(m.Recipients()[0].endereco, m.Recipients()[0].nome);
    EXPECT_ANY_THROW(m.SendMail());
    // A missing attachment is reported before the client is started.
    m.AddAttachment(bin.file("nao-existe.pdf"));
    EXPECT_ANY_THROW(m.SendMail());
}

TEST(MapiSendMail, WithoutAClientGoesThroughTheMailServer)
{
    zeltest::TempDir bin;
    zeltest::TempDir dir;
    zel::sys::setProgramDir(dir.path());
    zel::settings::IniFile ini(dir.file("config.ini"));
    ini.writeString("EMAIL", "arquivo_ca", zeltest::gravarCA(dir.path()));
    ini.writeString("EMAIL", "tls_implicito", "1");
    CriarDM_Bd(std::make_shared<TConfiguracao>(TConfiguracao::Ler(ini.path())));
    CriarSistemaGlobal();
    zeltest::SmtpSink sink(zeltest::certificadosTeste());
    PathFalso path(bin.path());

    // Nothing configured: a clear error, nothing sent.
    Sistema_Global().permissoes->F_HOST_EMAIL.clear();
    EXPECT_ANY_THROW(TUtil::EnviarEmailMAPI({"a@exemplo.com.br"}, "A", "B", {}, false));

    Sistema_Global().permissoes->F_HOST_EMAIL = "127.0.0.1";
    Sistema_Global().permissoes->F_USER_EMAIL = "loja@exemplo.com.br";
    Sistema_Global().permissoes->F_SENHA_EMAIL = "pw";
    Sistema_Global().permissoes->F_SMTP_EMAIL = QString::number(sink.porta());
    dir.write("anexo.txt", "conteúdo");
    TUtil::EnviarEmailMAPI({"a@exemplo.com.br"}, "Assunto", "Corpo", {dir.file("anexo.txt")}, false);
    const auto msgs = sink.mensagens();
    ASSERT_EQ(msgs.size(), 1);
    EXPECT_EQ(msgs[0].destinatarios, QList<QByteArray>{"<a@exemplo.com.br>"});
    EXPECT_TRUE(msgs[0].dados.contains("filename=\"anexo.txt\""));
    DestruirDM_Bd();
    zel::sys::setProgramDir(QString());
}
