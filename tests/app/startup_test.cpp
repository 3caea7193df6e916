#include "app_fixture.h"

#include "app/db/forms/frm_config_banco.h"
#include "app/login/forms/frm_log_inicial.h"
#include "app/mainwindow/forms/frm_principal.h"
#include "app/startup/forms/frm_sistema_empresa.h"
#include "app/startup/forms/startup.h"
#include "platform/db/connection.h"

#include <QLabel>
#include <QPushButton>
#include <QLineEdit>

using zel::db::Query;

class StartupTest : public AppDbTest {
protected:
    void SetUp() override
    {
        AppDbTest::SetUp();
        DestruirDM_Bd();
        zel::db::Connection::shared().close();
        start.showLogin = [](TFrm_Log_Inicial& f) {
            f.FormShow();
            f.Edt_Login->setText("adm");
            f.Edt_Senha->setText("adm");
            f.Btn_LogarClick();
        };
    }
    Startup start;
};

TEST_F(StartupTest, LoginThenMainWindowWithCompany)
{
    ASSERT_TRUE(start.run());
    // One settings object, read at start, is the data module's.
    ASSERT_NE(start.configuracao(), nullptr);
    EXPECT_EQ(&DM_Bd().Configuracao(), start.configuracao());
    EXPECT_EQ(start.configuracao()->empresas.value(0).base, database);
    ASSERT_NE(start.mainWindow(), nullptr);
    EXPECT_TRUE(start.mainWindow()->isVisible());
    EXPECT_EQ(start.mainWindow()->Lbl_Empresa->text(), "Zelmora Demo");
    EXPECT_EQ(Sistema_Global().PDadosEmpresa->uf, "SP");
    EXPECT_EQ(Sistema_Global().PDadosEmpresa->uf_ibge, 35);
    EXPECT_EQ(Sistema_Global().PDadosParametros->F_nf_serie, 1);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(StartupTest, ClosingTheLoginEndsWithoutMainWindow)
{
    start.showLogin = [](TFrm_Log_Inicial&) {};
    EXPECT_FALSE(start.run());
    EXPECT_FALSE(start.mainWindow() && start.mainWindow()->isVisible());
}

TEST_F(StartupTest, FailureShowsFatalMessageAndEnds)
{
    start.criarModulos = [] { throw std::runtime_error("falha no módulo"); };
    EXPECT_FALSE(start.run());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "O sistema será fechado!  Erro:\r\r\"falha no módulo\"");
    EXPECT_FALSE(start.mainWindow() && start.mainWindow()->isVisible());
}

TEST_F(StartupTest, FirstCompanyFormUntilTheRowExists)
{
    DM_Bd().base_dados = database;
    DM_Bd().Conecta(true, true);
    Query::execute("DELETE FROM empresa");
    int vezes = 0;
    start.showEmpresa = [&](TFrm_SistemaEmpresa& f) {
        ++vezes;
        EXPECT_EQ(f.windowTitle(), "Empresa");
        for (const char* n : {"Edt_Razao", "Edt_CNPJ", "Edt_Telefone", "Btn_Salvar", "Btn_Cancel"})
            EXPECT_NE(f.findChild<QWidget*>(n), nullptr) << n;
        f.FormShow();
        if (vezes == 1) {   // closed with nothing typed: shown again
            f.Btn_SalvarClick();
            EXPECT_EQ(dialogs.lastText(),
                      "Campos (Nome/Razão Social, CNPJ,Telefone 1,) devem estar preenchidos antes de salvar!");
            return;
        }
        f.Edt_Razao->setText("Nova Empresa Ltda");
        f.Edt_CNPJ->setText("11.222.333/0001-81");
        f.Edt_Telefone->setText("(11)3333-4444");
        f.Btn_SalvarClick();
    };
    ASSERT_TRUE(start.run());
    EXPECT_EQ(vezes, 2);
    EXPECT_EQ(Query::scalar("SELECT razao FROM empresa WHERE id = 1").toString(), "Nova Empresa Ltda");
    EXPECT_EQ(start.mainWindow()->Lbl_Empresa->text(), "Nova Empresa Ltda");
}

// The first company's CNPJ with letters is refused where it is typed, saying why; nothing is
// stored, whether typed with its marks or in lower case.
TEST_F(StartupTest, FirstCompanyWithLettersInItsCNPJIsRefused)
{
    DM_Bd().base_dados = database;
    DM_Bd().Conecta(true, true);
    Query::execute("DELETE FROM empresa");
    const QStringList cnpjs{"12.ABC.345/01DE-35", "12abc34501de35"};
    int vezes = 0;
    start.showEmpresa = [&](TFrm_SistemaEmpresa& f) {
        f.FormShow();
        f.Edt_Razao->setText("Nova Empresa Ltda");
        f.Edt_CNPJ->setText(cnpjs[vezes]);
        f.Edt_Telefone->setText("(11)3333-4444");
        dialogs.clear();
        f.Btn_SalvarClick();
        EXPECT_EQ(dialogs.lastText(), QStringLiteral("Empresa: o CNPJ da empresa (%1) tem letras, e o programa ainda não "
                                                     "emite documentos para um CNPJ com letras.")
                                          .arg(cnpjs[vezes]));
        EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM empresa").toInt(), 0);
        if (++vezes == cnpjs.size())
            f.Btn_Cancel->click();
    };
    EXPECT_FALSE(start.run());
    EXPECT_EQ(vezes, 2);
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM empresa").toInt(), 0);
}

TEST_F(StartupTest, CancelInFirstCompanyFormEnds)
{
    DM_Bd().base_dados = database;
    DM_Bd().Conecta(true, true);
    Query::execute("DELETE FROM empresa");
    start.showEmpresa = [](TFrm_SistemaEmpresa& f) { f.Btn_Cancel->click(); };
    EXPECT_FALSE(start.run());
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM empresa").toInt(), 0);
}

TEST_F(AppDbTest, SettingsDialogWritesConfigAndTestsConnection)
{
    TFrm_ConfigBanco f;
    EXPECT_EQ(f.windowTitle(), "Banco de Dados");
    for (const char* n : {"Edt_Ip", "Edt_Porta", "Btn_Testar", "Btn_Salvar", "Btn_Cancelar"})
        EXPECT_NE(f.findChild<QWidget*>(n), nullptr) << n;
    const auto& s = zeltest::dbServer();
    // The dialog tests against it; made once per server by its administrator, as the demo company
    // is (the program's user creates only databases named "zelmora_...").
    if (!zeltest::hasServerAdmin())
        GTEST_SKIP() << "needs the test server's folder (ZELMORA_TEST_DB_DIR, set by test.sh)";
    try {
        zeltest::runAdminSql("CALL zelmora_admin.nova_empresa('sistema')");
    } catch (const std::runtime_error& e) {
        ASSERT_TRUE(QByteArray(e.what()).contains("já existe")) << e.what();
    }
    EXPECT_TRUE(f.testabanco(s.host, QString::number(s.port)));
    EXPECT_EQ(dialogs.lastText(), "Conectado ao banco com sucesso!");
    EXPECT_FALSE(f.testabanco("127.0.0.1", "1"));
    EXPECT_EQ(dialogs.lastText(), "Conexão com banco de dados falhou!");
    EXPECT_EQ(dialogs.shown().back().caption, "Erro");
    EXPECT_TRUE(DM_Bd().GetStatus());   // the shared connection was left alone

    f.Edt_Ip->setText("10.0.0.5");
    f.Edt_Porta->setText("3307");
    f.salvaparametros();
    zel::settings::IniFile ini(dir->file("config.ini"));
    EXPECT_EQ(ini.readString("PARAMETRO", "ip"), "10.0.0.5");
    EXPECT_EQ(ini.readString("PARAMETRO", "porta"), "3307");
    EXPECT_EQ(ini.readString("BD", "E1"), database);   // other keys kept
    // The running program's settings follow; the connection takes them at its next opening.
    const zel::db::ConnectionParams p = TDM_Bd::ParametrosConexao(DM_Bd().Configuracao(), database);
    EXPECT_EQ(p.host, "10.0.0.5");
    EXPECT_EQ(p.port, 3307);
    EXPECT_TRUE(DM_Bd().GetStatus());

    // A link that cannot be made private as the settings ask says why, naming the server.
    const QString ca = dir->file("ca-que-nao-existe.pem");
    DM_Bd().Configuracao().Gravar("PARAMETRO", "tls_ca", ca);
    EXPECT_EQ(TDM_Bd::ParametrosConexao(DM_Bd().Configuracao(), database).arquivoCaTls, ca);
    EXPECT_FALSE(f.testabanco("servidor.exemplo.com.br", "3307"));
    EXPECT_EQ(dialogs.lastText(),
              "Conexão com banco de dados falhou!\nO arquivo da autoridade certificadora do servidor de banco de dados "
              "(config.ini, [PARAMETRO] tls_ca), " + ca + ", não pôde ser lido; a conexão com "
              "servidor.exemplo.com.br:3307 não foi feita.");
    EXPECT_TRUE(DM_Bd().GetStatus());
}

TEST(GlobalObject, RoundingAndStatusLabels)
{
    struct C { double v; int casas; double esperado; } casos[] = {
        {0.1249, 2, 0.13}, {0.124, 2, 0.12}, {1.005, 2, 1.01}, {-0.125, 2, -0.13},
        {2.675, 2, 2.68}, {1.23456, 0, 1.23456}, {1.23456, 9, 1.23456}, {10.0, 2, 10.0}};
    for (const C& c : casos)
        EXPECT_DOUBLE_EQ(TSistema_Global::Arredonda(c.v, c.casas), c.esperado) << c.v << " " << c.casas;
    EXPECT_EQ(TSistema_Global::GetST_Label("26"), "Repassado");
    EXPECT_EQ(TSistema_Global::GetST_Label("Cancelado NF"), "I-Cancelado NF");
    EXPECT_EQ(TSistema_Global::GetST_Label("paga"), "GET STATUS");
    EXPECT_EQ(TSistema_Global::GetST_Label(""), "GET STATUS");
    TPermissoes p;
    int n = 0;
    TPermissoes::flags(&n);
    EXPECT_EQ(n, 69);
    EXPECT_EQ(p.F_DRE, "N");
}

TEST_F(AppDbTest, ParameterConversionFallbacks)
{
    Query::execute("UPDATE parametros SET nf_serie = 'x', nf_formato_danfe = 'y', nf_ambiente = 'z'");
    Sistema_Global().getDadosParametrosBanco();
    EXPECT_EQ(Sistema_Global().PDadosParametros->F_nf_serie, 0);
    EXPECT_EQ(Sistema_Global().PDadosParametros->F_nf_formato_danfe, 1);
    EXPECT_EQ(Sistema_Global().PDadosParametros->F_nf_ambiente, 2);
}
