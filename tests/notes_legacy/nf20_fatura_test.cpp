#include "nf20_fixture.h"

#include "notes_legacy/forms/frame_parcelas_nf_20.h"
#include "platform/ui/cadastro_dialogo.h"
#include "notes_legacy/forms/frm_estoque_mp_update_parcelas.h"
#include "notes_legacy/parcelas_nf_20.h"
#include "platform/ui/db_controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

using zel::db::DataSet;

class NF20FaturaTest : public NF20Test {
protected:
    void SetUp() override
    {
        NF20Test::SetUp();
        zel::ui::ExibirModal() = false;
        exec("INSERT INTO documentos (id, nome, cod) VALUES (61, 'Boleto', 'BOL'), (62, 'Duplicata', 'DUP')");
        dm().CDS_Documentos->close();
    }
    static bool gerador(const TFrame_Parcelas_NF20& f) { return !f.Pnl_Gerador->isHidden() && f.Pnl_Lista->isHidden(); }
};

// A new document shows the generator on "Mensal"; a failed generation warns and stays there; a
// successful one fills the list and swaps to it; "Limpara Tudo" empties it and swaps back.
TEST_F(NF20FaturaTest, GeneratorAndListSwap)
{
    DataSet* p = dm().CDS_Temp_Parcelas;
    TFrame_Parcelas_NF20 f(p, dm().CDS_Documentos, true);
    EXPECT_TRUE(gerador(f));
    EXPECT_EQ(f.CB_Frequencia->count(), 12);
    EXPECT_EQ(f.CB_Frequencia->currentText(), "Mensal");
    EXPECT_EQ(f.Edt_NumeroInicial->text(), "1");
    ASSERT_NE(f.DBLCB_Documento, nullptr);
    EXPECT_EQ(f.DBLCB_Documento->count(), 2);

    f.Edt_Total->setText("100,00");
    QTest::keyClicks(f.Edt_NumeroParcelas, "3");
    EXPECT_EQ(f.Edt_ValorParcela->text(), "33,33");
    QTest::keyClicks(f.Edt_Vencimento, "31012025");
    EXPECT_EQ(f.Edt_Vencimento->text(), "31/01/2025");

    // The entry document needs a document type.
    f.Btn_GerarParcelasClick();
    EXPECT_EQ(dialogs.lastText(), "Escolha um tipo de documento!");
    EXPECT_EQ(dialogs.shown().back().caption, "Atenção");
    EXPECT_TRUE(gerador(f));
    EXPECT_TRUE(p->isEmpty());

    f.DBLCB_Documento->setCurrentIndex(f.DBLCB_Documento->findText("Boleto"));
    f.Btn_GerarParcelasClick();
    EXPECT_FALSE(gerador(f));
    ASSERT_EQ(p->recordCount(), 3);
    EXPECT_EQ(p->recNo(), 0);
    EXPECT_EQ(p->valueAt(2, "vencimento").toDate(), QDate(2025, 3, 28));
    EXPECT_DOUBLE_EQ(p->valueAt(2, "valor").toDouble(), 33.34);
    EXPECT_EQ(p->valueAt(0, "id_doc").toInt(), 61);
    EXPECT_EQ(f.DBGrid_Parcelas->model()->headerData(0, Qt::Horizontal).toString(), "Documento");
    EXPECT_EQ(f.DBGrid_Parcelas->model()->rowCount(), 3);

    // "Excluir" asks first: No keeps the row, Yes deletes it.
    dialogs.answer(zel::ui::BtnNo);
    f.Btn_ExcluirClick();
    EXPECT_EQ(dialogs.shown().back().caption, "Confirmação de Exclusão");
    EXPECT_EQ(p->recordCount(), 3);
    dialogs.answer(zel::ui::BtnYes);
    f.Btn_ExcluirClick();
    EXPECT_EQ(p->recordCount(), 2);
    EXPECT_FALSE(ParcelasConferemNF20(*p, 100.0));

    f.Btn_LimparTudoClick();
    EXPECT_TRUE(gerador(f));
    EXPECT_TRUE(p->isEmpty());
}

// The exit document has no "Documento": the instalments are generated without a type. "Novo"
// and "Editar" open the dialog on a new or the current row.
TEST_F(NF20FaturaTest, ExitDocumentAndTheDialogButtons)
{
    DataSet* p = dm().CDS_Temp_Parcelas;
    TFrame_Parcelas_NF20 f(p, dm().CDS_Documentos, false);
    EXPECT_EQ(f.DBLCB_Documento, nullptr);
    f.Edt_Total->setText("50");
    f.Edt_NumeroParcelas->setText("2");
    f.CB_Frequencia->setCurrentIndex(2);
    f.Edt_Vencimento->setText("01/03/2025");
    f.Btn_GerarParcelasClick();
    ASSERT_EQ(p->recordCount(), 2);
    EXPECT_EQ(p->valueAt(1, "vencimento").toDate(), QDate(2025, 3, 8));
    EXPECT_TRUE(p->valueAt(0, "id_doc").isNull());

    f.Btn_NovoClick();
    EXPECT_EQ(p->state(), DataSet::State::Insert);
    p->cancel();
    p->last();
    f.Btn_EditarClick();
    EXPECT_EQ(p->state(), DataSet::State::Edit);
    f.dialogo()->Btn_CancelClick();
    EXPECT_FALSE(p->editing());
    EXPECT_EQ(p->recordCount(), 2);
}
