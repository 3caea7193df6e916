#include "app_fixture.h"

#include "app/login/forms/frm_log_inicial.h"
#include "app/login/forms/frm_login.h"
#include "app/login/senha.h"
#include "platform/db/connection.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using zel::db::Query;

namespace {
QString senhaDe(const QString& login)
{
    return Query::scalar("SELECT senha FROM log WHERE login = :l", {{"l", login}}).toString();
}
} // namespace

TEST(Senha, ScrambleAndHash)
{
    EXPECT_EQ(Senha::Encripta("abc"), "68:");
    EXPECT_EQ(Senha::Decripta("68:"), "abc");
    const QString h = Senha::GerarHash("segredo");
    EXPECT_TRUE(Senha::EhHash(h));
    EXPECT_NE(h, Senha::GerarHash("segredo"));   // salted
    EXPECT_TRUE(Senha::Confere("segredo", h));
    EXPECT_FALSE(Senha::Confere("Segredo", h));
    EXPECT_TRUE(Senha::Confere("abc", "68:"));   // the older reversible form
    EXPECT_FALSE(Senha::Confere("", ""));
}

class LoginTest : public AppDbTest {
protected:
    void logar(TFrm_Log_Inicial& f, const QString& login, const QString& senha)
    {
        f.Edt_Login->setText(login);
        f.Edt_Senha->setText(senha);
        f.Btn_LogarClick();
    }
};

TEST_F(LoginTest, CompanyListFromConfig)
{
    zel::settings::IniFile ini(dir->file("config.ini"));
    ini.eraseSection("BD");
    {
        const TConfiguracao config = TConfiguracao::Ler(ini.path());
        TFrm_Log_Inicial f(config);
        f.FormShow();
        ASSERT_EQ(f.cbEmpresa->count(), 1);
        EXPECT_EQ(f.cbEmpresa->itemText(0), "Empresa Padrão");
        EXPECT_EQ(f.FListaBancos, QStringList{"sistema"});
    }
    ini.writeString("BD", "E1", "banco1");
    ini.writeString("BD", "EL1", "Primeira");
    ini.writeString("BD", "E2", "banco2");
    ini.writeString("BD", "E3", "");
    ini.writeString("BD", "E4", "banco4");
    ini.deleteKey("PARAMETRO", "ip");
    ini.deleteKey("PARAMETRO", "porta");
    const TConfiguracao config = TConfiguracao::Ler(ini.path());
    TFrm_Log_Inicial f(config);
    f.FormShow();
    EXPECT_EQ(f.cbEmpresa->count(), 2);
    EXPECT_EQ(f.cbEmpresa->itemText(0), "Primeira");
    EXPECT_EQ(f.cbEmpresa->itemText(1), "");   // no EL2: empty caption
    EXPECT_EQ(f.FListaBancos, (QStringList{"banco1", "banco2"}));
    // Missing ip/porta leave the driver's defaults.
    EXPECT_TRUE(config.host.isEmpty());
    EXPECT_TRUE(config.porta.isEmpty());
    EXPECT_EQ(TDM_Bd::ParametrosConexao(config, "banco1").host, "");
    EXPECT_EQ(TDM_Bd::ParametrosConexao(config, "banco1").port, 0);
}

TEST_F(LoginTest, RefusesBadInputAndLoadsFlags)
{
    TFrm_Log_Inicial f(DM_Bd().Configuracao());
    EXPECT_EQ(f.objectName(), "Frm_Log_Inicial");
    for (const char* n : {"cbEmpresa", "Edt_Login", "Edt_Senha", "Btn_Logar", "Button1"})
        EXPECT_NE(f.findChild<QWidget*>(n), nullptr) << n;
    f.FormShow();

    logar(f, "", "x");
    logar(f, "adm", "");
    logar(f, "adm", "errada");
    logar(f, "x' or '1'='1", "x' or '1'='1");
    logar(f, "x\" or \"1\"=\"1", "qualquer");
    EXPECT_EQ(dialogs.texts(), (QStringList{"Preencha todos os campos antes de continuar",
                                            "Preencha todos os campos antes de continuar",
                                            "Login ou senha Incorreto!", "Login ou senha Incorreto!",
                                            "Login ou senha Incorreto!"}));
    EXPECT_FALSE(f.Logado());

    logar(f, "adm", "adm");
    EXPECT_TRUE(f.Logado());
    const TPermissoes& p = *Sistema_Global().permissoes;
    EXPECT_EQ(p.F_Login, "adm");
    EXPECT_EQ(p.F_Nome, "Administrador");
    EXPECT_EQ(p.F_ADM, "S");
    EXPECT_EQ(p.F_PRODUTOS, "S");
    EXPECT_EQ(p.F_DRE, "S");
}

TEST_F(LoginTest, NullFlagLoadsEmptyAndOldPasswordIsRehashed)
{
    Query::execute("INSERT INTO log (nome, login, senha, Produtos) VALUES ('Maria', 'maria', :s, NULL)",
                   {{"s", Senha::Encripta("abc")}});
    TFrm_Log_Inicial f(DM_Bd().Configuracao());
    f.FormShow();
    logar(f, "maria", "abc");
    ASSERT_TRUE(f.Logado());
    EXPECT_EQ(Sistema_Global().permissoes->F_PRODUTOS, "");
    EXPECT_EQ(Sistema_Global().permissoes->F_ADM, "N");
    EXPECT_TRUE(Senha::EhHash(senhaDe("maria")));
    EXPECT_TRUE(Senha::Confere("abc", senhaDe("maria")));
}

TEST_F(LoginTest, UserEditorMessagesAndSave)
{
    Sistema_Global().permissoes->F_ADM = "S";
    TFrm_Login::showModal = false;
    TFrm_Login frame;
    frame.Button2Click();   // "Novo"
    TFrm_Login_Update_ADM* ed = frame.editor();
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->windowTitle(), "ADM - Novo");

    ed->Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), "Campos (Nome, Login,Senha, ) devem estar preenchidos antes de salvar!");

    ed->edt_senha->setText("um");
    ed->Edt_SenhaConf->setText("dois");
    ed->Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), "Senhas incompativeis!");

    // "Habilitar Todos" also ticks the administrator box.
    ed->ckbHabilitarTodos->setChecked(true);
    ed->AtribuiPermissoes("S");
    EXPECT_TRUE(ed->caixa("Administrador (Permite criar novos usuários)")->isChecked());
    ed->AtribuiPermissoes("N");
    ed->caixa("Produtos")->setChecked(true);

    ed->nome->setText("Joao");
    ed->nome->updateRecord();
    ed->login->setText("joao");
    ed->login->updateRecord();
    ed->edt_senha->setText("s3nha");
    ed->Edt_SenhaConf->setText("s3nha");
    ed->Btn_SalvarClick();
    Query q("SELECT nome, senha, Produtos, Compras, administrador, nfe FROM log WHERE login = 'joao'");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Joao");
    EXPECT_TRUE(Senha::Confere("s3nha", q.value(1).toString()));
    EXPECT_EQ(q.value(2).toString(), "S");
    EXPECT_EQ(q.value(3).toString(), "S");   // the "Produtos" box sets Compras too
    EXPECT_EQ(q.value(4).toString(), "N");
    EXPECT_EQ(q.value(5).toString(), "N");   // nfe has no box
}

TEST_F(LoginTest, NonAdministratorSeesOwnRowAndChangesOwnPassword)
{
    Query::execute("INSERT INTO log (nome, login, senha, administrador) VALUES ('Ana', 'ana', :s, 'N')",
                   {{"s", Senha::GerarHash("velha")}});
    auto& p = *Sistema_Global().permissoes;
    p.F_ADM = "N";
    p.F_Login = "ana";
    p.F_Nome = "Ana";
    TFrm_Login::showModal = false;
    TFrm_Login frame;
    EXPECT_EQ(DM_Bd().CDS_Log->recordCount(), 1);
    frame.Button2Click();
    EXPECT_EQ(dialogs.lastText(), "Usuário: Ana, não possui permissão para esta área do sistema!");

    frame.Btn_EditarClick();
    TFrm_Login_Update_User* f = frame.senhaForm();
    ASSERT_NE(f, nullptr);
    const QString antes = senhaDe("ana");
    f->Edt_Antiga->setText("errada");
    f->Edt_Senha->setText("nova");
    f->Edt_SenhaConf->setText("nova");
    f->Button1Click();
    EXPECT_EQ(dialogs.lastText(), "Senha antiga não confere!");
    EXPECT_EQ(senhaDe("ana"), antes);

    f->Edt_Antiga->setText("velha");
    f->Edt_SenhaConf->setText("outra");
    f->Button1Click();
    EXPECT_EQ(dialogs.lastText(), "Senhas incompativeis");

    f->Edt_SenhaConf->setText("nova");
    f->Button1Click();
    EXPECT_TRUE(Senha::Confere("nova", senhaDe("ana")));
}

// The window opens with the focus on the login: what the user types first is the login, and the
// company's name stays as listed.
TEST_F(LoginTest, OpensWithTheFocusOnTheLogin)
{
    TFrm_Log_Inicial f(DM_Bd().Configuracao());
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_EQ(f.focusWidget(), f.Edt_Login);
    const QString empresa = f.cbEmpresa->currentText();
    QTest::keyClicks(f.focusWidget(), "adm");
    EXPECT_EQ(f.Edt_Login->text(), "adm");
    EXPECT_EQ(f.cbEmpresa->currentText(), empresa);
}
