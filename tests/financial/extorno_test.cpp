// The reversal window and the instalment value edit, offscreen, with scripted message boxes.
#include "caixa_fixture.h"

#include "financial/forms/frm_caixa_extorno.h"

#include <QLineEdit>

// Every test starts from the same two accounts: 10, whose instalments can all be reversed, and 11,
// which already holds one with status '30' and is refused.
class ExtornoJanelaTest : public CaixaTest {
protected:
    void SetUp() override
    {
        CaixaTest::SetUp();
        exec("INSERT INTO contas_pagar_receber (id, tipo, historico, numero, id_cli_for) "
             "VALUES (10, 'Despesa', 'Aluguel', '55', 50), (11, 'Despesa', 'Luz', '56', 50)");
        // Number 1 renegotiated ("12") and its replacement ("Aberta") share the number.
        exec("INSERT INTO contas_pagar_receber_parcelas (id, id_contas_pagar_receber, numero, valor, total_pago, status) "
             "VALUES (101, 10, 1, 50, NULL, '12'), (102, 10, 1, 60, NULL, 'Aberta'), (103, 10, 2, 40, 40, 'Paga'), "
             "(201, 11, 1, 30, NULL, '30'), (202, 11, 2, 30, NULL, 'Aberta')");
    }
    void TearDown() override
    {
        // The hook is static and its lambda captures a local of the test, so it must not survive
        // into the next one.
        Tfrm_edita_contaspagar::AoExibir() = nullptr;
        janela.reset();
        CaixaTest::TearDown();
    }
    // Replaces the window of an earlier call, whose pointer is then invalid. The fixture owns the
    // new one.
    TFrm_Caixa_Extorno* abrir(int id)
    {
        janela = std::make_unique<TFrm_Caixa_Extorno>();
        janela->showform(QString::number(id));
        return janela.get();
    }
    // Reads the table and not the grid, so it shows what was really stored.
    QString status(int id)
    {
        return scalar("SELECT status FROM contas_pagar_receber_parcelas WHERE id=:id", {{"id", id}}).toString();
    }
    std::unique_ptr<TFrm_Caixa_Extorno> janela;
};

TEST_F(ExtornoJanelaTest, AnAccountWithA30InstalmentRefusesBothReversals)
{
    auto* j = abrir(11);
    EXPECT_EQ(j->windowTitle(), "Estorno de Conta");
    EXPECT_EQ(j->cds_pesq->recordCount(), 2);
    j->Btn_ExtornarClick();
    // The question comes first and the refusal after it, hence two boxes. The assert guards the
    // indexing below.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text, "Você tem certeza que deseja extornar esta conta?");
    EXPECT_EQ(dialogs.shown()[0].caption, "Confirmação de Exclusão");
    EXPECT_EQ(dialogs.lastText(), "Parcelas já foram extornadas!");
    // Row 202 is itself open; its sibling 201 with '30' is enough to refuse the single reversal
    // too.
    ASSERT_TRUE(j->cds_pesq->locate("id", 202));
    j->btn_extornar_parcelaClick();
    EXPECT_EQ(dialogs.lastText(), "Parcelas já foram extornadas!");
    EXPECT_EQ(status(202), "Aberta");
}

TEST_F(ExtornoJanelaTest, SingleInstalmentThenWholeAccount)
{
    auto* j = abrir(10);
    ASSERT_TRUE(j->cds_pesq->locate("id", 102));
    // The scripted No serves one question. The second press has no script, and there the reversal
    // goes ahead.
    dialogs.answer(zel::ui::BtnNo);
    j->btn_extornar_parcelaClick();
    EXPECT_EQ(dialogs.lastText(), "Você tem certeza que deseja extornar esta parcela?");
    EXPECT_EQ(status(102), "Aberta");

    j->btn_extornar_parcelaClick();
    // Only the chosen row, though instalment 101 shares its number.
    EXPECT_EQ(status(102), "extorno");
    EXPECT_EQ(status(101), "12");
    // The grid shows every instalment with its stored status, "extorno" included.
    EXPECT_EQ(j->cds_pesq->recordCount(), 3);
    // Looks the row up again by id, so the check does not depend on where the cursor stands after
    // the reversal.
    ASSERT_TRUE(j->cds_pesq->locate("id", 102));
    EXPECT_EQ(j->cds_pesq->value("status").toString(), "extorno");

    // "extorno" rows do not count as reversed: the whole account still goes.
    j->Btn_ExtornarClick();
    EXPECT_EQ(j->result(), QDialog::Accepted);
    // All three rows end as '30', whether they were '12', "extorno" or "Paga" before.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=10 AND status='30'"), 3);
    EXPECT_EQ(status(202), "Aberta");
}

TEST_F(ExtornoJanelaTest, ValueEditTouchesOnlyTheChosenRowsValue)
{
    auto* j = abrir(10);
    ASSERT_TRUE(j->cds_pesq->locate("id", 103));
    QString mostrado;
    // Plays the user in the edit dialog. "abc" is refused with a message and the dialog stays
    // usable, so the second value can be saved in the same run.
    Tfrm_edita_contaspagar::AoExibir() = [&](Tfrm_edita_contaspagar& d) {
        mostrado = d.Edit1->text();
        d.Edit1->setText("abc");
        d.b_gravarClick();
        d.Edit1->setText("1.045,5");
        d.b_gravarClick();
    };
    j->Button1Click();
    EXPECT_EQ(mostrado, "40");
    // The whole list is compared, so the valid value must have been saved without a box of its
    // own.
    EXPECT_EQ(dialogs.texts(), QStringList({"Digite um valor valido no campo valor!"}));
    EXPECT_DOUBLE_EQ(scalar("SELECT valor FROM contas_pagar_receber_parcelas WHERE id=103").toDouble(), 1045.5);
    // Only valor changes: the 40 already paid and the status "Paga" stay, although the new value
    // is 1045.5.
    EXPECT_DOUBLE_EQ(scalar("SELECT total_pago FROM contas_pagar_receber_parcelas WHERE id=103").toDouble(), 40.0);
    EXPECT_EQ(status(103), "Paga");
    EXPECT_DOUBLE_EQ(scalar("SELECT valor FROM contas_pagar_receber_parcelas WHERE id=102").toDouble(), 60.0);
    // The grid must show the new value as well, not just the table.
    ASSERT_TRUE(j->cds_pesq->locate("id", 103));
    EXPECT_DOUBLE_EQ(j->cds_pesq->value("valor").toDouble(), 1045.5);
}
