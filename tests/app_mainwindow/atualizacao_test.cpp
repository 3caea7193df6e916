#include "../app/app_fixture.h"

#include "app/updates/atualizacao.h"
#include "app/updates/forms/frm_atualiza.h"
#include "app/updates/forms/frm_utaltarq_man.h"
#include "platform/db/connection.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using zel::db::Query;

class AtualizacaoTest : public AppDbTest {
protected:
    void SetUp() override
    {
        AppDbTest::SetUp();
        Sistema_Global().permissoes->F_Login = "adm";
        Sistema_Global().permissoes->F_Nome = "Administrador";
        Query::execute("UPDATE empresa SET versao = '5'");
        Query::execute("INSERT INTO UTALTARQ (VERSAO, INSTRUCAO) VALUES "
                       "(3, 'CREATE TABLE antiga (id INT)'), "
                       "(6, 'ALTER TABLE tabela_que_nao_existe ADD x INT'), "
                       "(7, 'CREATE TABLE nova_versao (id INT, obs VARCHAR(10) DEFAULT '':x'')')");
    }
};

TEST_F(AtualizacaoTest, RunsPendingVersionsLogsEachAndReportsFailures)
{
    Tfatualiza f;
    f.FormShow();
    EXPECT_EQ(f.windowTitle(), "Atualização do Sistema");
    EXPECT_EQ(f.Lbl_Quantidade->text(), "Atualizações a serem processadas: 2");
    EXPECT_EQ(f.dados.CDS_Pendentes.valueAt(0, "VERSAO").toInt(), 6);
    EXPECT_EQ(f.dados.CDS_Pendentes.valueAt(1, "VERSAO").toInt(), 7);

    f.Btn_ProcessarClick();
    EXPECT_FALSE(f.Btn_Processar->isEnabled());
    const auto r = f.Timer1Timer();
    EXPECT_EQ(r.falharam, QStringList{"6"});

    Query log("SELECT VERSAO, SITUACAO, MENSAGEM_ERRO, INSTRUCAO, DATA, HORA FROM UTLOGATU ORDER BY id");
    log.exec();
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value("VERSAO").toInt(), 6);
    EXPECT_EQ(log.value("SITUACAO").toString(), "Não executado");
    EXPECT_TRUE(log.value("MENSAGEM_ERRO").toString().contains("tabela_que_nao_existe"));
    EXPECT_EQ(log.value("DATA").toDate(), QDate::currentDate());
    EXPECT_EQ(log.value("HORA").toString().size(), 8);
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value("VERSAO").toInt(), 7);
    EXPECT_EQ(log.value("SITUACAO").toString(), "Executado");
    EXPECT_TRUE(log.value("MENSAGEM_ERRO").isNull());
    EXPECT_FALSE(log.next());
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM nova_versao").toInt(), 0);   // ran as written
    EXPECT_EQ(Query::scalar("SELECT versao FROM empresa WHERE id = 1").toString(), "7");

    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_NE(dialogs.lastText(), "Atualização concluída!");
    EXPECT_TRUE(dialogs.lastText().contains("6"));
}

TEST_F(AtualizacaoTest, NothingPendingWritesNothing)
{
    Query::execute("UPDATE empresa SET versao = ' 7 '");
    Tfatualiza f;
    f.FormShow();
    EXPECT_EQ(f.Lbl_Quantidade->text(), "Atualizações a serem processadas: 0");
    f.Timer1Timer();
    EXPECT_EQ(dialogs.texts(), QStringList{"Atualização concluída!"});
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM UTLOGATU").toInt(), 0);
    EXPECT_EQ(Query::scalar("SELECT versao FROM empresa WHERE id = 1").toString(), " 7 ");
}

TEST_F(AtualizacaoTest, RegistrationProposesNextVersionAndSaves)
{
    Tfatualiza f;
    f.FormShow();
    Tfutaltarq_man cad(&f.dados);
    cad.FormShow();
    EXPECT_EQ(cad.windowTitle(), "Cadastro de atulaização no banco de dados");
    cad.Btn_IncluirClick();
    EXPECT_EQ(cad.Edt_Versao->text(), "8");   // applied versions count too
    cad.Mem_Instrucao->setPlainText("CREATE TABLE oitava (id INT)");
    EXPECT_TRUE(cad.Btn_SalvarClick());
    EXPECT_EQ(cad.Edt_Versao->text(), "");
    EXPECT_EQ(Query::scalar("SELECT INSTRUCAO FROM UTALTARQ WHERE VERSAO = 8").toString(), "CREATE TABLE oitava (id INT)");

    cad.Btn_IncluirClick();
    EXPECT_EQ(cad.Edt_Versao->text(), "9");
    cad.Edt_Versao->setText("nove");
    EXPECT_FALSE(cad.Btn_SalvarClick());
    EXPECT_EQ(cad.Edt_Versao->text(), "nove");
    EXPECT_EQ(dialogs.lastText(), "'nove' não é um valor inteiro válido");
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM UTALTARQ").toInt(), 4);
}

TEST_F(AtualizacaoTest, SavingWithoutIncluirEditsTheCurrentPendingRow)
{
    Tfatualiza f;
    f.FormShow();
    Tfutaltarq_man cad(&f.dados);
    cad.FormShow();   // the first pending version (6) goes into edit
    EXPECT_EQ(cad.Edt_Versao->text(), "");
    cad.Edt_Versao->setText("6");
    cad.Mem_Instrucao->setPlainText("CREATE TABLE corrigida (id INT)");
    EXPECT_TRUE(cad.Btn_SalvarClick());
    EXPECT_EQ(Query::scalar("SELECT INSTRUCAO FROM UTALTARQ WHERE VERSAO = 6").toString(),
              "CREATE TABLE corrigida (id INT)");
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM UTALTARQ").toInt(), 3);
}

TEST_F(AtualizacaoTest, OnlyTheAdmLoginRunsScripts)
{
    Sistema_Global().permissoes->F_Login = "ADM";
    Tfatualiza f;
    f.FormShow();
    f.Timer1Timer();
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Usuário: Administrador, não possui permissão para esta área do sistema!"});
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM UTLOGATU").toInt(), 0);
    EXPECT_EQ(Query::scalar("SELECT versao FROM empresa WHERE id = 1").toString(), "5");
    Tfutaltarq_man cad(&f.dados);
    cad.Btn_IncluirClick();
    EXPECT_FALSE(cad.Btn_SalvarClick());
}

TEST_F(AtualizacaoTest, LogThatCannotBeWrittenStopsAndUndoesTheVersion)
{
    Query::execute("DELETE FROM UTALTARQ");
    Query::execute("INSERT INTO UTALTARQ (VERSAO, INSTRUCAO) VALUES (6, 'UPDATE empresa SET cnae = ''1234567''')");
    Query::execute("DROP TABLE UTLOGATU");
    TAtualizacao a;
    a.abrir();
    const auto r = a.processar();
    EXPECT_FALSE(r.concluido);
    EXPECT_TRUE(r.mensagem.isEmpty());
    EXPECT_TRUE(Query::scalar("SELECT cnae FROM empresa WHERE id = 1").isNull());
    EXPECT_EQ(Query::scalar("SELECT versao FROM empresa WHERE id = 1").toString(), "5");
    EXPECT_FALSE(zel::db::Connection::shared().inTransaction());
}
