// The entry document's small dialogs on their working copies.
#include "nf20_fixture.h"

#include "notes_legacy/forms/frm_nf20_entrada_dialogos.h"

#include <QLineEdit>
#include <QTest>

using zel::db::DataSet;

namespace {

// Drives the dialogs through their handlers: a factory binds each one to a working dataset, the
// test appends a row, fills fields by object name and saves, then reads the dataset back.
class EntradaDialogosTest : public NF20Test {
protected:
    void SetUp() override
    {
        NF20Test::SetUp();
        // Set after the base setup so that this value stands; a modal dialog would block the test
        // waiting for a user.
        zel::ui::ExibirModal() = false;
    }
    static QLineEdit* edit(QWidget& w, const char* nome)
    {
        auto* e = w.findChild<QLineEdit*>(QLatin1String(nome));
        EXPECT_NE(e, nullptr) << nome;
        return e;
    }
};

// The required fields of each dialog are named in order; the trailer's plate and state are typed
// in upper case; a filled dialog posts its row.
TEST_F(EntradaDialogosTest, RequiredFieldsAndPosting)
{
    const struct {
        std::unique_ptr<zel::ui::CadastroDialogo> (*criar)(DataSet*, QWidget*);
        DataSet* ds;
        const char* caption;
        const char* aviso;   // empty: nothing required
    } casos[] = {
        {CriarFrm_Nf_Di, dm().CDS_TMP_DI, "DI", ""},
        {CriarFrm_Nf_Adi, dm().CDS_TMP_Adi, "Adição", ""},
        {CriarFrm_Nf_Reboque, dm().CDS_TMP_Reboque, "Reboque", "Campos (Placa, UF) devem estar preenchidos antes de salvar!"},
        {CriarFrm_Nf_obsfisco, dm().CDS_TMP_obsfisco, "Obs Fisco", "Campos (Campo, Texto) devem estar preenchidos antes de salvar!"},
        {CriarFrm_Nf_obscont, dm().CDS_TMP_obscont, "Obs Contribuinte",
         "Campos (Campo, Texto) devem estar preenchidos antes de salvar!"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caption);
        // Leftover rows would upset the count of exactly 1 checked after a successful save.
        TDM_NF_20::Esvaziar(c.ds);
        auto dlg = c.criar(c.ds, nullptr);
        EXPECT_EQ(dlg->windowTitle(), QString::fromUtf8(c.caption));
        // The log is not cleared between cases, so each is measured from its starting size: once
        // one case has warned, antes is 1 and the next warning must make it 2.
        const size_t antes = dialogs.shown().size();
        c.ds->append();
        dlg->Btn_SalvarClick();
        if (*c.aviso) {
            ASSERT_EQ(dialogs.shown().size(), antes + 1);
            EXPECT_EQ(dialogs.shown().back().caption, "Atenção");
            EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(c.aviso));
            EXPECT_TRUE(c.ds->editing());
            // The refused row is still being edited, so it is dropped before the dialog is
            // destroyed at the end of the iteration.
            dlg->Btn_CancelClick();
        } else {
            EXPECT_EQ(dialogs.shown().size(), antes);
            EXPECT_FALSE(c.ds->editing());
            EXPECT_EQ(c.ds->recordCount(), 1);
        }
    }

    DataSet* rb = dm().CDS_TMP_Reboque;
    TDM_NF_20::Esvaziar(rb);
    auto dlg = CriarFrm_Nf_Reboque(rb);
    rb->append();
    // Key events arrive one by one, as in real typing, which exercises the upper-casing; it is
    // checked in the editor before saving and in the row afterwards.
    QTest::keyClicks(edit(*dlg, "DBEdt_Placa"), "abc1d23");
    QTest::keyClicks(edit(*dlg, "DBEdt_UF"), "sp");
    edit(*dlg, "DBEdt_RNTC")->setText("12345");
    EXPECT_EQ(edit(*dlg, "DBEdt_Placa")->text(), "ABC1D23");
    dlg->Btn_SalvarClick();
    EXPECT_FALSE(rb->editing());
    EXPECT_EQ(rb->value("placa").toString(), "ABC1D23");
    EXPECT_EQ(rb->value("uf").toString(), "SP");
    EXPECT_EQ(rb->value("rntc").toString(), "12345");

    // The declaration dialog writes its dates into the working row.
    DataSet* di = dm().CDS_TMP_DI;
    TDM_NF_20::Esvaziar(di);
    auto dd = CriarFrm_Nf_Di(di);
    di->append();
    edit(*dd, "DBEdt_NDi")->setText("250123456789");
    // The day comes first, giving 3 February. Both leading numbers are valid months, so a
    // month-first reading would yield 2 March and fail the comparison below.
    edit(*dd, "DBEdt_DDi")->setText("03/02/2025");
    edit(*dd, "DBEdt_LocDesemb")->setText("Santos");
    dd->Btn_SalvarClick();
    EXPECT_EQ(di->value("n_di").toString(), "250123456789");
    EXPECT_EQ(di->value("d_di").toDate(), QDate(2025, 2, 3));
    EXPECT_EQ(di->value("x_loc_desemb").toString(), "Santos");
}

} // namespace
