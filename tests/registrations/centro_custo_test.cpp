/*
 * Walks one cost centre form through a single long scenario: categories, an item under one of
 * them, an edit, a refused deletion and a discarded draft. Each step builds on the rows left by
 * the earlier ones, so their order matters. The tree is refreshed before it is searched for saved
 * changes, and the one dialog pointer serves the whole test.
 */
#include "cadastros_fixture.h"

#include "registrations/forms/frm_centro_custo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace {
// Finds the first node with exactly this text at any depth, or null if there is none. Since the
// match is exact, 'Sede' does not find 'Sede Central'.
QTreeWidgetItem* no(TFrm_Categorias_Centro_Custo& f, const QString& texto)
{
    auto l = f.TreeView_Centro_Custos->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
    return l.isEmpty() ? nullptr : l.first();
}
} // namespace

TEST_F(CadastrosTest, CostCentreCategoriesAndItems)
{
    TFrm_Categorias_Centro_Custo f;
    EXPECT_EQ(f.getTitulo(), "Plano de Contas");
    ASSERT_EQ(f.TreeView_Centro_Custos->topLevelItemCount(), 4);
    EXPECT_EQ(f.TreeView_Centro_Custos->topLevelItem(1)->text(0), "Custos Variáveis");

    f.Btn_EditarClick();
    EXPECT_EQ(dialogs.lastText(), "Selecione um item antes!");
    dialogs.clear();
    f.Btn_ExcluirClick();
    EXPECT_EQ(dialogs.lastText(), "Selecione um item antes!");

    // A category: type and name are required.
    f.Btn_NovoClick();
    auto* d = f.dialogo();
    ASSERT_NE(d, nullptr);
    d->Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), camposMsg("Tipo, Nome"));
    d->Edit_Nome->setText("Aluguel");
    // The stored type is the combo index plus one: index 2 gives '3', and index 4 further down
    // gives '5'.
    d->ComboBox_Tipo->setCurrentIndex(2);
    dialogs.clear();
    d->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(scalar("SELECT tipo FROM centro_custo_cat WHERE nome = 'Aluguel'").toString(), "3");

    // "Ativo" is stored with type 5, left out of the tree, still offered to items.
    f.Btn_NovoClick();
    d->Edit_Nome->setText("Imobilizado");
    d->ComboBox_Tipo->setCurrentIndex(4);
    d->Btn_SalvarClick();
    EXPECT_EQ(scalar("SELECT tipo FROM centro_custo_cat WHERE nome = 'Imobilizado'").toString(), "5");
    f.Btn_AtualizarClick();
    EXPECT_EQ(no(f, "Imobilizado"), nullptr);
    ASSERT_NE(no(f, "Aluguel"), nullptr);
    EXPECT_EQ(no(f, "Aluguel")->parent()->text(0), "Custos Fixos");

    // An item: category and name are required.
    f.Btn_NovoClick();
    // Switches the dialog from a category to an item. The combo then offers both categories saved
    // so far, including the one the tree leaves out.
    d->RadioButton_SubItens->setChecked(true);
    EXPECT_EQ(d->ComboBox_Itens->count(), 2);
    d->Btn_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), camposMsg("Categoria, Nome"));
    d->ComboBox_Itens->setCurrentIndex(d->ComboBox_Itens->findText("Aluguel"));
    d->Edit_Nome->setText("Sede");
    d->Edt_Responsavel->setText("Ana");
    dialogs.clear();
    d->Btn_SalvarClick();
    EXPECT_TRUE(dialogs.shown().empty());
    f.Btn_AtualizarClick();
    ASSERT_NE(no(f, "Sede"), nullptr);
    EXPECT_EQ(no(f, "Sede")->parent()->text(0), "Aluguel");

    // Editing an item keeps its category chosen and writes the same row.
    f.TreeView_Centro_Custos->setCurrentItem(no(f, "Sede"));
    f.Btn_EditarClick();
    EXPECT_EQ(d->ComboBox_Itens->currentText(), "Aluguel");
    EXPECT_EQ(d->Edt_Responsavel->text(), "Ana");
    d->Edit_Nome->setText("Sede Central");
    d->Btn_SalvarClick();
    // Still one row, so the edit updated the item instead of adding another.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM centro_custo").toInt(), 1);
    EXPECT_EQ(scalar("SELECT nome FROM centro_custo").toString(), "Sede Central");
    f.Btn_AtualizarClick();

    // A category with items is not deleted.
    f.TreeView_Centro_Custos->setCurrentItem(no(f, "Aluguel"));
    dialogs.clear();
    // The deletion is confirmed, so the refusal comes from the item still under the category and
    // not from the answer.
    dialogs.answer(zel::ui::BtnYes);
    f.Btn_ExcluirClick();
    EXPECT_EQ(dialogs.lastText(), "Esta categoria possui um ou mais itens, antes de apaga-la você deve "
                                  "excluir seus subitens.");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM centro_custo_cat").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM centro_custo").toInt(), 1);

    // Closing after "Novo" without saving asks; No writes nothing.
    f.Btn_NovoClick();
    d->Edit_Nome->setText("Rascunho");
    dialogs.answer(zel::ui::BtnNo);
    EXPECT_TRUE(d->FormCloseQuery());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM centro_custo_cat").toInt(), 2);
    // Group nodes open nothing.
    f.TreeView_Centro_Custos->setCurrentItem(f.TreeView_Centro_Custos->topLevelItem(0));
    dialogs.clear();
    f.Btn_EditarClick();
    EXPECT_TRUE(dialogs.shown().empty());
}
