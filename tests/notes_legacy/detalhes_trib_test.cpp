/*
 * Exercises the dialog that holds one state's tax details and its rules per NCM, and the list that
 * opens it. The tests act through the widgets and button handlers, then read the outcome from the
 * dialog's datasets, the recorded message boxes and the tables themselves. The message log
 * accumulates, so it is cleared between steps whose texts are compared whole. The text picker is a
 * replaceable function that outlives a test, so the fixture puts it back afterwards.
 */
#include "cadastros_nf_fixture.h"

#include "notes_legacy/forms/frm_cadastros_nf.h"
#include "notes_legacy/forms/frm_detalhes_trib.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <memory>

using zel::db::DataSet;
using zel::ui::BtnNo;
using zel::ui::BtnYes;

class DetalhesTribTest : public CadastroNFTest {
protected:
    void TearDown() override
    {
        // A replacement picker may capture a local of the test body by reference, and that local
        // is gone once this runs; leaving it installed would let a later call use a dead
        // reference.
        Tfrm_detalhes_trib::EscolherTexto() = antigo;
        CadastroNFTest::TearDown();
    }
    static void escolher(Tfrm_detalhes_trib& d, const QString& uf)
    {
        // findData matches the code kept as item data, because the visible text is the state's
        // name; an unknown code gives -1 and clears the selection. CarregarUF is then called by
        // hand, so the helper does not rely on a signal.
        d.DBLCB_UF->setCurrentIndex(d.DBLCB_UF->findData(uf));
        d.CarregarUF();
    }
    static QLineEdit* ncm(Tfrm_detalhes_trib& d)
    {
        return qobject_cast<QLineEdit*>(d.frm_regras->editor(QStringLiteral("CLASSIF_FISCAL")));
    }
    // Initialised while the fixture is built, before the test body can swap the picker, so it
    // holds the function that was in place.
    std::function<QString()> antigo = Tfrm_detalhes_trib::EscolherTexto();
};

// With no state chosen the rules page is refused; a state without details gets its row on
// "Salvar" with id -1, and is edited the next time it is chosen.
TEST_F(DetalhesTribTest, StateDetailsAreCreatedThenEdited)
{
    Tfrm_detalhes_trib d;
    d.show_tributacao(QString());
    EXPECT_TRUE(d.ufEscolhida().isEmpty());
    d.PageControl1->setCurrentIndex(1);
    EXPECT_EQ(d.PageControl1->currentIndex(), 0);
    EXPECT_EQ(dialogs.texts(), QStringList{"É necessario selecionar um UF antes!"});
    dialogs.clear();

    escolher(d, "MG");
    EXPECT_EQ(d.CDS_Detalhes->state(), DataSet::State::Insert);
    d.edit("aliquota_icms")->setText("12");
    d.edit("ie_substituto")->setText("0620123456789");
    fotografar(d, "detalhes_trib");
    d.Btn_SalvarClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(scalar("SELECT id FROM nf_detalhes_trib WHERE uf = 'MG'").toInt(), -1);
    EXPECT_DOUBLE_EQ(scalar("SELECT aliquota_icms FROM nf_detalhes_trib WHERE uf = 'MG'").toDouble(), 12.0);
    // Saving left the dialog open, so closing is explicit. It also closes the dataset, which makes
    // the next show_tributacao read MG from the table again.
    d.close();
    EXPECT_FALSE(d.CDS_Detalhes->active());

    d.show_tributacao("MG");
    EXPECT_EQ(d.CDS_Detalhes->state(), DataSet::State::Edit);
    EXPECT_EQ(d.CDS_Detalhes->field("ie_substituto").asString(), "0620123456789");
    d.edit("aliquota_icms")->setText("7");
    d.Btn_SalvarClick();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_detalhes_trib").toInt(), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT aliquota_icms FROM nf_detalhes_trib WHERE uf = 'MG'").toDouble(), 7.0);
    // "Cancelar" drops a pending change and closes.
    d.edit("aliquota_icms")->setText("4");
    // Pushes the typed 4 into the record, so that "Cancelar" has a change to discard; the table
    // must still hold the 7 saved before.
    d.edit("aliquota_icms")->updateRecord();
    d.Btn_CancelarClick();
    EXPECT_FALSE(d.isVisible());
    EXPECT_DOUBLE_EQ(scalar("SELECT aliquota_icms FROM nf_detalhes_trib WHERE uf = 'MG'").toDouble(), 7.0);
}

// Takes one state's rules through add, edit, filter and delete. SP goes from 1 row to 2 with the
// add, stays at 2 after the edit, reaches 3 with the direct insert and returns to 2 after the
// confirmed delete, while RJ's row must survive.
TEST_F(DetalhesTribTest, NcmRulesOfAState)
{
    exec("INSERT INTO nf_ncm_uf (UF, CLASSIF_FISCAL, ALIQUOTA_ICMS) VALUES ('SP', '84713012', 18), "
         "('RJ', '22021000', 20)");
    Tfrm_detalhes_trib d;
    d.show_tributacao("SP");
    d.PageControl1->setCurrentIndex(1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    ASSERT_EQ(d.CDS_Regras->recordCount(), 1);

    // The same NCM again in this state is refused; another state's rule does not count.
    d.Btn_AdicionarClick();
    EXPECT_TRUE(d.frm_regras->isVisible());
    ncm(d)->setText("84713012");
    d.frm_regras->Btn_SalvarClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Já existe um registro cadastrado para a NCM selecionada!"});
    EXPECT_TRUE(d.frm_regras->isVisible());
    dialogs.clear();
    ncm(d)->clear();
    d.frm_regras->Btn_SalvarClick();
    EXPECT_EQ(dialogs.texts(), QStringList{camposMsg("NCM, ")});
    dialogs.clear();
    // This code is already stored, but under RJ, so accepting it shows that the duplicate check
    // looks at state and NCM together.
    ncm(d)->setText("22021000");
    qobject_cast<QLineEdit*>(d.frm_regras->editor("PERC_MVA"))->setText("40");
    fotografar(*d.frm_regras, "regras_editor");
    d.frm_regras->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_FALSE(d.frm_regras->isVisible());
    EXPECT_DOUBLE_EQ(
        scalar("SELECT PERC_MVA FROM nf_ncm_uf WHERE UF = 'SP' AND CLASSIF_FISCAL = '22021000'").toDouble(), 40.0);
    EXPECT_EQ(d.CDS_Regras->recordCount(), 2);
    fotografar(d, "detalhes_trib_regras");

    // Editing a rule to an NCM the state already has is not checked.
    ASSERT_TRUE(d.CDS_Regras->locate("CLASSIF_FISCAL", "22021000"));
    d.Btn_EditarClick();
    ncm(d)->setText("84713012");
    d.frm_regras->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_ncm_uf WHERE UF = 'SP' AND CLASSIF_FISCAL = '84713012'").toInt(), 2);

    // The filter narrows the list as it is typed.
    exec("INSERT INTO nf_ncm_uf (UF, CLASSIF_FISCAL) VALUES ('SP', '39269090')");
    // The row was inserted outside the dialog, so it is closed and shown again to load it: two
    // rows coded 84713012 plus 39269090 make 3, and typing 3926 leaves 1.
    d.close();
    d.show_tributacao("SP");
    EXPECT_EQ(d.CDS_Regras->recordCount(), 3);
    d.Edt_FiltroNCM->setText("3926");
    EXPECT_EQ(d.CDS_Regras->recordCount(), 1);
    d.Edt_FiltroNCM->clear();
    EXPECT_EQ(d.CDS_Regras->recordCount(), 3);

    // "Excluir" asks first; No keeps the rule.
    ASSERT_TRUE(d.CDS_Regras->locate("CLASSIF_FISCAL", "39269090"));
    dialogs.answer(BtnNo);
    d.Btn_ExcluirClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Você tem certeza que deseja excluir o item selecionado?"});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_ncm_uf WHERE UF = 'SP'").toInt(), 3);
    dialogs.answer(BtnYes);
    d.Btn_ExcluirClick();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_ncm_uf WHERE UF = 'SP'").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_ncm_uf WHERE UF = 'RJ'").toInt(), 1);
    d.close();
}

// F4 on a legal-text field writes the picked text's id into that field; elsewhere it does nothing.
TEST_F(DetalhesTribTest, TextSearchFillsTheFocusedLegalTextField)
{
    int aberturas = 0;
    Tfrm_detalhes_trib::EscolherTexto() = [&aberturas] {
        ++aberturas;
        return QStringLiteral("7");
    };
    Tfrm_detalhes_trib d;
    d.show_tributacao("PR");
    // Sent straight to the widget, the event marks a field as entered without the window needing
    // real keyboard focus. sendEvent delivers before returning and takes no ownership, so one
    // stack object serves twice.
    QFocusEvent entra(QEvent::FocusIn);
    QApplication::sendEvent(d.edit("aliquota_icms"), &entra);
    d.PesquisarTexto();
    EXPECT_EQ(aberturas, 0);
    QApplication::sendEvent(d.edit("texto_sub"), &entra);
    d.PesquisarTexto();
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(d.CDS_Detalhes->field("texto_sub").asInteger(), 7);
    EXPECT_EQ(d.edit("texto_sub")->text(), "7");
    EXPECT_TRUE(d.CDS_Detalhes->field("texto_inc_icms").isNull());
    d.Btn_SalvarClick();
    EXPECT_EQ(scalar("SELECT texto_sub FROM nf_detalhes_trib WHERE uf = 'PR'").toInt(), 7);
    d.close();
}

// The list's "Novo" opens the dialog without a state and "Editar" on the selected one; the
// list's own rows are never put in insert or edit.
TEST_F(DetalhesTribTest, ListOpensTheDialog)
{
    exec("INSERT INTO nf_detalhes_trib (uf, id, aliquota_icms) VALUES ('SP', -1, 12), ('BA', -1, 12)");
    std::unique_ptr<zel::ui::CadastroLista> l(CriarListaDetalhesTributacao(nullptr));
    ASSERT_EQ(l->dataSet()->recordCount(), 2);
    EXPECT_EQ(l->dataSet()->valueAt(0, "uf").toString(), "BA");
    l->Btn_NovoClick();
    // The pointer stays in use after close: "Editar" below reuses this dialog, so its state must
    // change from none to SP on reopening.
    auto* d = qobject_cast<Tfrm_detalhes_trib*>(l->dialogo());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->ufEscolhida().isEmpty());
    EXPECT_FALSE(l->dataSet()->editing());
    EXPECT_EQ(l->dataSet()->recordCount(), 2);
    d->close();
    ASSERT_TRUE(l->dataSet()->locate("uf", "SP"));
    l->Btn_EditarClick();
    EXPECT_EQ(d->ufEscolhida(), "SP");
    EXPECT_EQ(d->DBLCB_UF->currentText(), scalar("SELECT nome FROM estados WHERE uf = 'SP'").toString());
    EXPECT_FALSE(l->dataSet()->editing());
    d->close();
    l->onClose();
}
