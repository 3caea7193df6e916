#include "app_fixture.h"

#include "app/base/forms/frm_manutencao_base.h"
#include "platform/db/connection.h"
#include "platform/ui/db_controls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using zel::db::Query;

namespace {

class Editor : public TfrmManutencaoBase {
public:
    explicit Editor(zel::db::DataSet* ds)
    {
        DsPrincipal = ds;
        auto* l = new QVBoxLayout(Panel2);
        nome = new zel::ui::DBEdit(Panel2);
        nome->bind(ds, "nome");
        banco = new zel::ui::DBEdit(Panel2);
        banco->bind(ds, "id_banco");
        l->addWidget(nome);
        l->addWidget(banco);
    }
    zel::ui::DBEdit* nome;
    zel::ui::DBEdit* banco;
    bool falharAposGravar = false;
    int salvos = 0;

protected:
    void AposGravar() override
    {
        if (falharAposGravar)
            throw zel::db::DbError("Cannot add or update a child row: a foreign key constraint fails "
                                   "(CONSTRAINT `FK_AGENCIA_BANCO` FOREIGN KEY (`id_banco`))");
    }
    void AposSalvar() override { ++salvos; }
};

class ManutencaoBaseTest : public AppDbTest {
protected:
    void SetUp() override
    {
        AppDbTest::SetUp();
        Query::execute("CREATE TABLE banco_t (id INT PRIMARY KEY)");
        Query::execute("INSERT INTO banco_t VALUES (1)");
        Query::execute("CREATE TABLE agencia_t (id INT AUTO_INCREMENT PRIMARY KEY, nome VARCHAR(30) NOT NULL, "
                       "id_banco INT, CONSTRAINT FK_AGENCIA_BANCO FOREIGN KEY (id_banco) REFERENCES banco_t (id))");
        ds.setSql("SELECT * FROM agencia_t");
        ds.setUpdateTable("agencia_t");
        ds.setAutoIncField("id");
        ds.addField("nome", zel::db::FieldType::String, 30, "Nome da agência").setRequired(true);
        ds.open();
        ds.insert();
    }
    zel::db::DataSet ds;
};

} // namespace

TEST_F(ManutencaoBaseTest, RequiredFieldStopsAndFocuses)
{
    Editor e(&ds);
    e.show();
    e.nome->setText("");
    EXPECT_THROW(e.Salvar(), zel::ui::SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "Preencha o campo \" Nome da agência\"");
    EXPECT_EQ(e.focusWidget(), e.nome);
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM agencia_t").toInt(), 0);
    EXPECT_EQ(e.TipoManutencao, TTipoManutencao::tmmInsercao);
}

TEST_F(ManutencaoBaseTest, ServerErrorRollsBackAndTranslates)
{
    Editor e(&ds);
    e.nome->setText("Centro");
    e.banco->setText("99");   // no such bank
    EXPECT_THROW(e.Salvar(), zel::ui::SilentAbort);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.lastText(), "Operação não permitida, registro vinculado em outra tabela.\r"
                                  " Já existe agência com este banco. Favor excluir a agência primeiro.");
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM agencia_t").toInt(), 0);
    EXPECT_FALSE(zel::db::Connection::shared().inTransaction());

    // Fixed and saved again: the pending row goes in.
    ds.edit();
    e.banco->setText("1");
    e.banco->updateRecord();
    e.Salvar();
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM agencia_t").toInt(), 1);
    EXPECT_EQ(e.salvos, 1);
}

TEST_F(ManutencaoBaseTest, FailureAfterWriteLeavesNoRow)
{
    Editor e(&ds);
    e.nome->setText("Centro");
    e.banco->setText("1");
    e.falharAposGravar = true;
    EXPECT_THROW(e.Salvar(), zel::ui::SilentAbort);
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM agencia_t").toInt(), 0);
    EXPECT_EQ(e.salvos, 0);
}

TEST_F(ManutencaoBaseTest, PagesWrapAndEscapeCancels)
{
    Editor e(&ds);
    e.pgcManutencao->addTab(new QWidget, "Outra");
    EXPECT_EQ(e.btnOk->text(), "Salvar");
    EXPECT_EQ(e.pgcManutencao->tabText(0), "Manutenção");
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::ControlModifier);
    QApplication::sendEvent(&e, &down);
    EXPECT_EQ(e.pgcManutencao->currentIndex(), 1);
    QApplication::sendEvent(&e, &down);
    EXPECT_EQ(e.pgcManutencao->currentIndex(), 0);
    QKeyEvent shifted(QEvent::KeyPress, Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(&e, &shifted);
    EXPECT_EQ(e.pgcManutencao->currentIndex(), 0);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&e, &esc);
    EXPECT_EQ(e.result(), QDialog::Rejected);
    EXPECT_FALSE(ds.editing());
}

// Esc on a form with changes asks, as closing a window with a pending change does; on a form left
// as it was shown it cancels at once.
TEST_F(ManutencaoBaseTest, EscapeAsksWhenSomethingWasTyped)
{
    const QString pergunta = QStringLiteral("Você está no meio de uma inserção ou alteração de dados! \r\r"
                                            "Deseja salvar os registros antes de sair?");
    auto esc = [](QWidget* w) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    };
    {
        Editor e(&ds);
        e.show();
        e.nome->setText("Centro");
        e.nome->updateRecord();
        dialogs.answer(zel::ui::BtnCancel);
        esc(&e);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.lastText(), pergunta);
        EXPECT_TRUE(e.isVisible());
        EXPECT_TRUE(ds.editing());

        // Yes saves and closes.
        dialogs.clear();
        dialogs.answer(zel::ui::BtnYes);
        e.banco->setText("1");
        e.banco->updateRecord();
        esc(&e);
        EXPECT_EQ(dialogs.lastText(), pergunta);
        EXPECT_EQ(e.result(), QDialog::Accepted);
        EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM agencia_t").toInt(), 1);
    }
    {
        // No discards.
        ds.insert();
        Editor e(&ds);
        e.show();
        e.nome->setText("Outra");
        e.nome->updateRecord();
        dialogs.clear();
        dialogs.answer(zel::ui::BtnNo);
        esc(&e);
        EXPECT_EQ(dialogs.lastText(), pergunta);
        EXPECT_EQ(e.result(), QDialog::Rejected);
        EXPECT_FALSE(ds.editing());
        EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM agencia_t").toInt(), 1);
    }
    {
        // Typed and put back as it was: nothing to ask.
        ds.insert();
        Editor e(&ds);
        e.show();
        e.nome->setText("x");
        e.nome->updateRecord();
        e.nome->setText("");
        e.nome->updateRecord();
        dialogs.clear();
        esc(&e);
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
        EXPECT_FALSE(ds.editing());
    }
}
