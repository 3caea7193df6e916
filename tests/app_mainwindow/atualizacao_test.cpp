#include "../app/app_fixture.h"

#include "app/updates/atualizacao.h"
#include "app/updates/forms/frm_atualiza.h"
#include "app/updates/forms/frm_utaltarq_man.h"
#include "platform/db/connection.h"
#include "support/idas_e_voltas.h"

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

TEST_F(AtualizacaoTest, AFailedStatementStopsTheRunAndRunsAgainNextTime)
{
    Tfatualiza f;
    f.FormShow();
    EXPECT_EQ(f.windowTitle(), "Atualização do Sistema");
    EXPECT_EQ(f.Lbl_Quantidade->text(), "Atualizações a serem processadas: 2");
    EXPECT_EQ(f.dados.CDS_Pendentes.valueAt(0, "VERSAO").toInt(), 6);
    EXPECT_EQ(f.dados.CDS_Pendentes.valueAt(1, "VERSAO").toInt(), 7);

    f.Btn_ProcessarClick();
    EXPECT_FALSE(f.Btn_Processar->isEnabled());
    auto r = f.Timer1Timer();
    EXPECT_FALSE(r.concluido);
    EXPECT_EQ(r.falharam, QStringList{"6"});

    Query log("SELECT VERSAO, SITUACAO, MENSAGEM_ERRO, INSTRUCAO, DATA, HORA FROM UTLOGATU ORDER BY id");
    log.exec();
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.value("VERSAO").toInt(), 6);
    EXPECT_EQ(log.value("SITUACAO").toString(), "Não executado");
    EXPECT_TRUE(log.value("MENSAGEM_ERRO").toString().contains("tabela_que_nao_existe"));
    EXPECT_EQ(log.value("DATA").toDate(), QDate::currentDate());
    EXPECT_EQ(log.value("HORA").toString().size(), 8);
    EXPECT_FALSE(log.next());   // 7 was not run after it
    EXPECT_FALSE(Query::scalar("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = DATABASE() "
                               "AND table_name = 'nova_versao'").toBool());
    EXPECT_EQ(Query::scalar("SELECT versao FROM empresa WHERE id = 1").toString(), "5");
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
    EXPECT_TRUE(dialogs.lastText().startsWith("A atualização foi interrompida na versão 6")) << dialogs.lastText().toStdString();
    EXPECT_TRUE(dialogs.lastText().contains("tabela_que_nao_existe"));

    // Corrected, version 6 is pending again and runs with 7; a failing 8 stops after them.
    Query::execute("UPDATE UTALTARQ SET INSTRUCAO = 'CREATE TABLE sexta_versao (id INT)' WHERE VERSAO = 6");
    Query::execute("INSERT INTO UTALTARQ (VERSAO, INSTRUCAO) VALUES (8, 'UPDATE tabela_que_nao_existe SET x = 1'), "
                   "(9, 'CREATE TABLE nona_versao (id INT)')");
    Tfatualiza g;
    g.FormShow();
    EXPECT_EQ(g.Lbl_Quantidade->text(), "Atualizações a serem processadas: 4");
    dialogs.clear();
    r = g.Timer1Timer();
    EXPECT_EQ(r.executadas, 2);
    EXPECT_EQ(r.falharam, QStringList{"8"});
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM nova_versao").toInt(), 0);   // ran as written
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM sexta_versao").toInt(), 0);
    EXPECT_EQ(Query::scalar("SELECT versao FROM empresa WHERE id = 1").toString(), "7");
    EXPECT_EQ(Query::scalar("SELECT GROUP_CONCAT(CONCAT(VERSAO, ':', SITUACAO) ORDER BY id) FROM UTLOGATU").toString(),
              "6:Não executado,6:Executado,7:Executado,8:Não executado");
    EXPECT_TRUE(dialogs.lastText().startsWith("A atualização foi interrompida na versão 8"));

    // Once 8 is put right, the rest runs and the run is complete.
    Query::execute("UPDATE UTALTARQ SET INSTRUCAO = 'CREATE TABLE oitava_versao (id INT)' WHERE VERSAO = 8");
    Tfatualiza h;
    h.FormShow();
    dialogs.clear();
    r = h.Timer1Timer();
    EXPECT_TRUE(r.concluido);
    EXPECT_EQ(dialogs.texts(), QStringList{"Atualização concluída!"});
    EXPECT_EQ(Query::scalar("SELECT versao FROM empresa WHERE id = 1").toString(), "9");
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

TEST_F(AtualizacaoTest, LogOrVersionThatCannotBeWrittenStopsTheRunWithItsReason)
{
    Query::execute("DELETE FROM UTALTARQ");
    Query::execute("INSERT INTO UTALTARQ (VERSAO, INSTRUCAO) VALUES (6, 'UPDATE parametros SET ALIQ_ISS = 7')");
    const QVariant issAntes = Query::scalar("SELECT ALIQ_ISS FROM parametros WHERE id = 1");
    {
        SCOPED_TRACE("the company version refused");
        Query::execute("CREATE TRIGGER empresa_travada BEFORE UPDATE ON empresa FOR EACH ROW "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Empresa bloqueada'");
        TAtualizacao a;
        a.abrir();
        const auto r = a.processar();
        EXPECT_FALSE(r.concluido);
        EXPECT_TRUE(r.erro);
        EXPECT_EQ(r.mensagem, "Não foi possível gravar a versão 6 do banco de dados. A atualização foi interrompida. "
                              "Motivo: Empresa bloqueada");
        // The statement and its log line went back with it.
        EXPECT_EQ(Query::scalar("SELECT ALIQ_ISS FROM parametros WHERE id = 1"), issAntes);
        EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM UTLOGATU").toInt(), 0);
        EXPECT_FALSE(zel::db::Connection::shared().inTransaction());
        Query::execute("DROP TRIGGER empresa_travada");
    }
    {
        SCOPED_TRACE("the log refused");
        COMO_ADMINISTRADOR("DROP TABLE UTLOGATU");
        Tfatualiza f;
        f.FormShow();
        dialogs.clear();
        const auto r = f.Timer1Timer();
        EXPECT_FALSE(r.concluido);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
        EXPECT_TRUE(dialogs.lastText().startsWith("Não foi possível gravar o log da versão 6. A atualização foi "
                                                  "interrompida. Motivo: "))
            << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.lastText().contains("utlogatu", Qt::CaseInsensitive)) << dialogs.lastText().toStdString();
        EXPECT_EQ(Query::scalar("SELECT ALIQ_ISS FROM parametros WHERE id = 1"), issAntes);
        EXPECT_EQ(Query::scalar("SELECT versao FROM empresa WHERE id = 1").toString(), "5");
        EXPECT_FALSE(zel::db::Connection::shared().inTransaction());
    }
}

// A script that changes a table leaves no statement of the session prepared against the table as
// it was: a reading kept before it is prepared again, and reads the column as it is now.
TEST_F(AtualizacaoTest, AScriptThatChangesATableLeavesNoStatementKeptOnItsFormerShape)
{
    Query::execute("DELETE FROM UTALTARQ");
    Query::execute("CREATE TABLE roteiro (id INT PRIMARY KEY, v INT)");
    Query::execute("INSERT INTO roteiro VALUES (1, 125)");
    Query::execute("INSERT INTO UTALTARQ (VERSAO, INSTRUCAO) VALUES (6, 'ALTER TABLE roteiro MODIFY v DECIMAL(10,2)'), "
                   "(7, 'UPDATE roteiro SET v = 125.71')");
    zel::db::Connection& c = zel::db::Connection::shared();
    const auto ler = [] { return Query::scalar("SELECT v FROM roteiro WHERE id = :id", {{"id", 1}}); };
    EXPECT_EQ(ler().toInt(), 125);
    EXPECT_EQ(zeltest::idasEVoltasDe(c, ler), 1);
    TAtualizacao a;
    a.abrir();
    EXPECT_TRUE(a.processar().concluido);
    QVariant lido;
    EXPECT_EQ(zeltest::idasEVoltasDe(c, [&] { lido = ler(); }), 2);
    EXPECT_DOUBLE_EQ(lido.toDouble(), 125.71);
}
