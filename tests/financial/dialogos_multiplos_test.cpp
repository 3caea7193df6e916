// The interest/discount and new-instalment dialogs of the settlement windows.
#include "caixa_fixture.h"

#include "financial/forms/frm_caixa_multiplos_dialogos.h"
#include "platform/ui/br_edits.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

// Exercises two edit dialogs through showEdit, which fills the fields from its arguments, lets the
// static AoExibir hook play the user, and returns a record with the field texts. F_retorno in that
// record tells a saved dialog from a cancelled or closed one. Each test reuses one dialog object
// for two calls, so the second call must not inherit the result of the first. The hooks outlive a
// test and their lambdas hold references to its locals, which is why TearDown clears them.
class DialogosMultiplosTest : public CaixaTest {
protected:
    void TearDown() override
    {
        TFrm_Caixa_Update_JurDes::AoExibir() = nullptr;
        TFrm_Caixa_Update_Parcelas_ReceMultiplos::AoExibir() = nullptr;
        CaixaTest::TearDown();
    }
};

TEST_F(DialogosMultiplosTest, InterestAndDiscount)
{
    TFrm_Caixa_Update_JurDes d;
    EXPECT_EQ(d.windowTitle(), "Cadastro Parcelas");
    TFrm_Caixa_Update_JurDes::AoExibir() = [&](TFrm_Caixa_Update_JurDes& j) {
        EXPECT_EQ(j.Edt_Juros->text(), "1,5");
        EXPECT_EQ(j.Edt_Descontos->text(), "");
        // The key filter drops letters and points.
        j.Edt_Juros->clear();
        QTest::keyClicks(j.Edt_Juros, "1a0.,5");
        EXPECT_EQ(j.Edt_Juros->text(), "10,5");
        // setText does not pass through the key filter, so a text with two commas can reach the
        // check made on saving.
        j.Edt_Juros->setText("10,5,1");
        EXPECT_FALSE(j.Btn_SalvarClick());
        j.Edt_Juros->setText("10,5");
        EXPECT_TRUE(j.Btn_SalvarClick());
    };
    const TFiltroJurDesc r = d.showEdit("1,5", "");
    // One message for the one refused save; the save with "10,5" added none.
    EXPECT_EQ(dialogs.texts(), QStringList({"Digite um valor valido no campo Juros!"}));
    EXPECT_TRUE(r.F_retorno);
    EXPECT_EQ(r.F_Juro, "10,5");
    // An empty discount is accepted and comes back empty, not as zero.
    EXPECT_EQ(r.F_Desconto, "");

    // Both values are valid here, so F_retorno is false purely because of the cancel.
    TFrm_Caixa_Update_JurDes::AoExibir() = [&](TFrm_Caixa_Update_JurDes& j) { j.Btn_CancelarClick(); };
    EXPECT_FALSE(d.showEdit("2", "3").F_retorno);
}

TEST_F(DialogosMultiplosTest, NewInstalment)
{
    TFrm_Caixa_Update_Parcelas_ReceMultiplos d;
    TFrm_Caixa_Update_Parcelas_ReceMultiplos::AoExibir() = [&](TFrm_Caixa_Update_Parcelas_ReceMultiplos& p) {
        // "Editar" of a node without a due date opens on today.
        EXPECT_EQ(p.Edt_Vencimento->date(), QDate::currentDate());
        p.Edt_Numero->setText("4");
        p.Edt_Valor->setText("12,30");
        // Number, amount and date are filled in, but the document id "0" passed to showEdit
        // selected nothing, so the save is refused.
        EXPECT_FALSE(p.Btn_SalvarClick());
        // Looks the entry up by document id, which need not match its position in the list.
        p.DBComboBox_Doc->setCurrentIndex(p.DBComboBox_Doc->findData(4));
        p.Edt_Vencimento->setDate(QDate(2024, 6, 1));
        EXPECT_TRUE(p.Btn_SalvarClick());
    };
    const TFiltroParcela r = d.showEdit("", "", "", "0");
    EXPECT_EQ(dialogs.texts(), QStringList({"Campos (Documento,) devem estar preenchidos antes de salvar!"}));
    EXPECT_TRUE(r.F_retorno);
    EXPECT_EQ(r.F_id_doc, "4");
    EXPECT_EQ(r.F_doc, "Boleto");
    // The date comes back as day/month/year text, the same form in which showEdit takes it.
    EXPECT_EQ(r.F_vencimento, "01/06/2024");
    EXPECT_EQ(r.F_valor, "12,30");
    EXPECT_EQ(r.F_numero, "4");

    dialogs.clear();
    TFrm_Caixa_Update_Parcelas_ReceMultiplos::AoExibir() = [&](TFrm_Caixa_Update_Parcelas_ReceMultiplos& p) {
        // "09/07/2024" is read day first, as 9 July.
        EXPECT_EQ(p.Edt_Vencimento->date(), QDate(2024, 7, 9));
        EXPECT_EQ(p.DBComboBox_Doc->currentData().toInt(), 3);
        p.Edt_Valor->clear();
        EXPECT_FALSE(p.Btn_SalvarClick());
        // The amount is corrected before the number is emptied, so each refused save has one cause
        // and yields one message.
        p.Edt_Valor->setText("1");
        p.Edt_Numero->clear();
        EXPECT_FALSE(p.Btn_SalvarClick());
        // Closing the window without a successful save counts as a cancel.
        p.close();
    };
    EXPECT_FALSE(d.showEdit("2", "09/07/2024", "5", "3").F_retorno);
    EXPECT_EQ(dialogs.texts(), QStringList({"Digite um valor valido no campo valor!",
                                            "Campo número deve ser preenchido apenas com números inteiros!"}));
}
