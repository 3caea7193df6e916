#include "nf20_fixture.h"

#include "notes_legacy/forms/frm_estoque_mp_update_parcelas.h"
#include "platform/ui/db_controls.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using zel::db::DataSet;

class NF20ParcelaDialogoTest : public NF20Test {
protected:
    void SetUp() override
    {
        NF20Test::SetUp();
        zel::ui::ExibirModal() = false;
        exec("INSERT INTO documentos (id, nome, cod) VALUES (61, 'Boleto', 'BOL'), (62, 'Duplicata', 'DUP')");
        dm().CDS_Documentos->close();
    }
    static QLineEdit* edit(QWidget& w, const char* nome)
    {
        auto* e = w.findChild<QLineEdit*>(QLatin1String(nome));
        EXPECT_NE(e, nullptr) << nome;
        return e;
    }
};

// "Salvar" with the required fields empty names them in order and keeps the row pending; filled,
// it posts the row with the chosen document type's name. The due date takes its mask as typed.
TEST_F(NF20ParcelaDialogoTest, SaveChecksRequiredFieldsAndCopiesTheDocumentName)
{
    DataSet* p = dm().CDS_Temp_Parcelas;
    TFrm_Estoque_Mp_Update_Parcelas dlg(p, dm().CDS_Documentos);
    EXPECT_EQ(dlg.windowTitle(), "Cadastro Parcelas");
    ASSERT_NE(dlg.findChild<QPushButton*>("Btn_Cancelar"), nullptr);
    p->append();
    dlg.Btn_SalvarClick();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].caption, "Atenção");
    EXPECT_EQ(dialogs.lastText(), "Campos (Número, Vencimento,Valor,) devem estar preenchidos antes de salvar!");
    EXPECT_TRUE(p->editing());

    edit(dlg, "DBEdt_Numero")->setText("2");
    QTest::keyClicks(edit(dlg, "DBEdt_Vencimento"), "10022025");
    EXPECT_EQ(edit(dlg, "DBEdt_Vencimento")->text(), "10/02/2025");
    edit(dlg, "DBEdt_Valor")->setText("50,25");
    edit(dlg, "DBEdt_Obs")->setText("entrada");
    auto* doc = dlg.findChild<QComboBox*>("DBLCB_Documento");
    ASSERT_NE(doc, nullptr);
    doc->setCurrentIndex(doc->findText("Duplicata"));
    dlg.Btn_SalvarClick();
    EXPECT_FALSE(p->editing());
    ASSERT_EQ(p->recordCount(), 1);
    EXPECT_EQ(p->value("numero").toInt(), 2);
    EXPECT_EQ(p->value("vencimento").toDate(), QDate(2025, 2, 10));
    EXPECT_DOUBLE_EQ(p->value("valor").toDouble(), 50.25);
    EXPECT_EQ(p->value("id_doc").toInt(), 62);
    EXPECT_EQ(p->value("nome_doc").toString(), "Duplicata");
    EXPECT_EQ(p->value("obs").toString(), "entrada");

    // A value typed with a third place is kept at the cent, rounded once.
    p->edit();
    edit(dlg, "DBEdt_Valor")->setText("4,855");
    dlg.Btn_SalvarClick();
    EXPECT_FALSE(p->editing());
    EXPECT_DOUBLE_EQ(p->value("valor").toDouble(), 4.86);
}

// Closing with the row pending asks; No cancels the change, Cancel keeps the dialog on it.
TEST_F(NF20ParcelaDialogoTest, ClosingWithAPendingRowAsks)
{
    DataSet* p = dm().CDS_Temp_Parcelas;
    p->append();
    p->setValue("numero", 1);
    p->setValue("valor", 10.0);
    p->setValue("vencimento", QDate(2025, 1, 5));
    p->post();
    TFrm_Estoque_Mp_Update_Parcelas dlg(p, dm().CDS_Documentos);
    p->edit();
    dialogs.answer(zel::ui::BtnCancel);
    EXPECT_FALSE(dlg.FormCloseQuery());
    EXPECT_TRUE(p->editing());
    EXPECT_EQ(dialogs.lastText(), "Você está no meio de uma inserção ou alteração de dados! \r\r"
                                  "Deseja salvar os registros antes de sair?");
    dialogs.answer(zel::ui::BtnNo);
    EXPECT_TRUE(dlg.FormCloseQuery());
    EXPECT_FALSE(p->editing());
    EXPECT_EQ(p->recordCount(), 1);
}
