/*
 * Drives the bank account catalogue through its list and the dialog the list opens, then checks
 * widgets, messages and stored rows. The dialog writes into the list's own dataset, so pending
 * values are read from lista->dataSet() and saved ones by SQL. Each ContasTest starts with one
 * account type, one bank and a new list. The closing test leaves that fixture aside and measures
 * the dialog of each catalogue in turn.
 */
#include "cadastros_fixture.h"

#include "registrations/forms/frm_catalogos.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

using zel::ui::CadastroDialogo;

class ContasTest : public CadastrosTest {
protected:
    void SetUp() override
    {
        CadastrosTest::SetUp();
        // These two rows are what escolher later picks by text, so the names here and in the tests
        // must stay the same.
        exec("INSERT INTO tipos_contas (id, conta) VALUES (1, 'Corrente')");
        exec("INSERT INTO banco (id, banco, numero) VALUES (1, 'Banco do Brasil', '001')");
        lista.reset(CriarListaCatalogo(*CatalogoPorAcao("Action5"), nullptr));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the list and its dataset go before the base fixture is torn
        // down.
        lista.reset();
        CadastrosTest::TearDown();
    }
    // Starts an insert through the list's own button. The result is null if the dialog is of
    // another class, so callers assert it before use.
    CadastroDialogo* novo()
    {
        lista->Btn_NovoClick();
        return qobject_cast<CadastroDialogo*>(lista->dialogo());
    }
    QLineEdit* edit(CadastroDialogo* d, const char* campo) { return static_cast<QLineEdit*>(d->editor(campo)); }
    // findText gives -1 for an unknown text, which clears the selection instead of failing here; a
    // misspelt name shows up later as a missing required field.
    void escolher(CadastroDialogo* d, const char* campo, const char* texto)
    {
        auto* c = static_cast<QComboBox*>(d->editor(campo));
        c->setCurrentIndex(c->findText(texto));
    }
    std::unique_ptr<zel::ui::CadastroLista> lista;
};

TEST_F(ContasTest, NewAccountDefaultsAndRequiredFields)
{
    EXPECT_EQ(lista->getTitulo(), "Lista de Contas Bancaria");
    CadastroDialogo* d = novo();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), "Cadastro de Contas");
    zel::db::DataSet* ds = lista->dataSet();
    EXPECT_EQ(ds->field("CTC_EMITE_BOLETO").asString(), "N");
    EXPECT_EQ(ds->field("data").asDate(), QDate::currentDate());
    EXPECT_FALSE(static_cast<QCheckBox*>(d->editor("CTC_EMITE_BOLETO"))->isChecked());
    EXPECT_FALSE(edit(d, "valor")->isReadOnly());

    d->Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), camposMsg("Nome, Tipo de Conta, Banco"));

    edit(d, "nome")->setText("Caixa Geral");
    escolher(d, "id_tipoconta", "Corrente");
    escolher(d, "id_banco", "Banco do Brasil");
    // Ticking the box makes four more fields required. Their names are expected run together,
    // exactly as the message shows them.
    static_cast<QCheckBox*>(d->editor("CTC_EMITE_BOLETO"))->setChecked(true);
    d->Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), camposMsg("AgênciaDV AgênciaNúmeroDV Número"));

    static_cast<QCheckBox*>(d->editor("CTC_EMITE_BOLETO"))->setChecked(false);
    edit(d, "valor")->setText("150,25");
    // Both refused saves are still in the recorder, so it must be emptied before checking that
    // this save shows no message.
    dialogs.clear();
    d->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT CTC_EMITE_BOLETO FROM conta WHERE nome = 'Caixa Geral'").toString(), "N");
    EXPECT_EQ(scalar("SELECT data FROM conta WHERE nome = 'Caixa Geral'").toDate(), QDate::currentDate());
    EXPECT_DOUBLE_EQ(scalar("SELECT valor FROM conta WHERE nome = 'Caixa Geral'").toDouble(), 150.25);

    // A stored account shows its opening balance and date read-only.
    ASSERT_TRUE(lista->dataSet()->locate("nome", "Caixa Geral"));
    lista->Btn_EditarClick();
    EXPECT_TRUE(edit(d, "valor")->isReadOnly());
    EXPECT_TRUE(edit(d, "data")->isReadOnly());
    // Ends the edit before the next insert. The same dialog object is used again, so read-only
    // boxes must be reset by novo().
    d->Btn_CancelClick();
    // ... and a new one is editable again.
    novo();
    EXPECT_FALSE(edit(d, "valor")->isReadOnly());
    d->Btn_CancelClick();
}

TEST_F(ContasTest, ListIsOrderedByName)
{
    // Inserted in reverse name order, so insertion order would put Zeta first and fail the check.
    exec("INSERT INTO conta (id_tipoconta, id_banco, nome) VALUES (1, 1, 'Zeta'), (1, 1, 'Alfa')");
    lista->Btn_AtualizarClick();
    ASSERT_EQ(lista->dataSet()->recordCount(), 2);
    EXPECT_EQ(lista->dataSet()->valueAt(0, "nome").toString(), "Alfa");
}

TEST_F(ContasTest, NossoNumeroInvalidoERecusado)
{
    CadastroDialogo* d = novo();
    ASSERT_NE(d, nullptr);
    QLineEdit* e = edit(d, "CTC_NOSSO_NUMERO_ATUAL");
    ASSERT_NE(e, nullptr);
    e->selectAll();
    QTest::keyClicks(e, "abc");
    // The event is sent directly, so the check on leaving the box runs without a shown window or
    // real focus.
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    dialogs.clear();
    QApplication::sendEvent(e, &saida);
    EXPECT_EQ(dialogs.lastText(), "O valor  abc não é válido.");
    EXPECT_TRUE(lista->dataSet()->field("CTC_NOSSO_NUMERO_ATUAL").isNull());
    EXPECT_EQ(e->text(), "");

    // Left in the box when saving: the save stops with the same message and the dialog stays.
    edit(d, "nome")->setText("Caixa Geral");
    escolher(d, "id_tipoconta", "Corrente");
    escolher(d, "id_banco", "Banco do Brasil");
    // setText sends no focus event, so the bad text is still there when the save begins.
    e->setText("12x");
    dialogs.clear();
    d->Btn_SalvarClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"O valor  12x não é válido."});
    // The insert is still pending, which is why correcting the box to 15 and saving again is
    // enough.
    EXPECT_TRUE(lista->dataSet()->editing());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM conta").toInt(), 0);
    e->setText("15");
    d->Btn_SalvarClick();
    EXPECT_EQ(scalar("SELECT CTC_NOSSO_NUMERO_ATUAL FROM conta WHERE nome = 'Caixa Geral'").toInt(), 15);
}

// Every catalogue dialog fits a 1366 x 768 screen with "Salvar" in view.
TEST_F(CadastrosTest, DialogosDosCatalogosCabemNaTela)
{
    QList<Catalogo> todos = Catalogos();
    todos << CatalogoContas();
    for (const Catalogo& c : todos) {
        SCOPED_TRACE(c.acao.toStdString());
        std::unique_ptr<zel::ui::CadastroLista> l(CriarListaCatalogo(c, nullptr));
        l->Btn_NovoClick();
        auto* d = qobject_cast<CadastroDialogo*>(l->dialogo());
        ASSERT_NE(d, nullptr);
        EXPECT_LE(d->sizeHint().height(), zel::ui::kAlturaMaximaCadastro);
        d->show();
        EXPECT_LE(d->height(), zel::ui::kAlturaMaximaCadastro);
        // Maps the button's bottom edge into dialog coordinates: a button at y 700 with height 30
        // gives 730, which must not exceed the dialog's height.
        EXPECT_LE(d->Btn_Salvar->mapTo(d, QPoint(0, d->Btn_Salvar->height())).y(), d->height());
        d->Btn_CancelClick();
        d->hide();
    }
}
