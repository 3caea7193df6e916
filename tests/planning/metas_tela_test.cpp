// The financial and physical goals screens against the database.
#include "planejamento_fixture.h"
#include "planning/forms/fabricas_telas.h"
#include "planning/goals/forms/frm_programacao_metas.h"
#include "planning/goals/forms/registrar_telas_metas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

namespace {

// Gives each test two budgets with fixed ids, so that a test can attach goal rows to budget 4 or
// delete budget 9 without looking the ids up.
class MetasTela : public PlanejamentoTest {
protected:
    void SetUp() override
    {
        PlanejamentoTest::SetUp();
        exec(QStringLiteral("INSERT INTO orcamento_geral (id, nome, ano) VALUES (4, 'Orçamento 2026', '2026'), "
                            "(9, 'Anterior', '2025')"));
    }
    // Chooses the budget by name, as the user does in the combo.
    static void escolher(TFrm_Programacao_Metas& t, const QString& nome)
    {
        // findText gives -1 for a name the combo does not hold, which leaves no budget chosen.
        // Changing the index from code does not emit activated, so AbrirMetas is called directly.
        t.ComboBox_OrcamentoGeral->setCurrentIndex(t.ComboBox_OrcamentoGeral->findText(nome));
        t.AbrirMetas();
    }
    // Compares the unit name in column 1 of the top-level rows and returns the first match, or
    // nullptr. The tree owns the item, so look the row up again after a save instead of keeping an
    // older pointer.
    static QTreeWidgetItem* linha(TFrm_Programacao_Metas& t, const QString& unidade)
    {
        for (int i = 0; i < t.VTT->topLevelItemCount(); ++i)
            if (t.VTT->topLevelItem(i)->text(1) == unidade)
                return t.VTT->topLevelItem(i);
        return nullptr;
    }
};

} // namespace

// The steps share one screen and build on each other: refusals without a budget or a row, a
// January save, the switch to February, an unreadable number, then a new row. Moving a step
// changes what the later ones find.
TEST_F(MetasTela, SavingAMonthShowsEvolutionsAndWritesOnlyThatMonth)
{
    // February's goal is the one month column given a value. The others stay NULL, which lets a
    // later query tell an untouched column from a written one.
    exec(QStringLiteral("INSERT INTO metas_valores (id, id_metas, unidade, FEV_MET_AATU) VALUES (1, 4, 'Loja', 55)"));
    RegistrarTelasMetas();
    // The returned pointer is dereferenced on the next line, so a missing registration has to end
    // the test here.
    ASSERT_NE(Fabrica(TelaPlanejamento::Metas), nullptr);
    std::unique_ptr<QWidget> w((*Fabrica(TelaPlanejamento::Metas))(nullptr));
    // static_cast checks nothing at run time: it relies on the Metas factory building a
    // TFrm_Programacao_Metas.
    auto& t = *static_cast<TFrm_Programacao_Metas*>(w.get());
    EXPECT_EQ(t.getTitulo(), QStringLiteral("Metas Financeira"));
    EXPECT_EQ(t.ComboBox_OrcamentoGeral->currentIndex(), -1);
    EXPECT_FALSE(t.Btn_AtualizarCombo->isEnabled());
    // No budget chosen.
    t.Btn_Valor_SalvarClick();
    t.Btn_Valor_NovoClick();
    // One message for each of the two clicks, save and new.
    EXPECT_EQ(dialogs.texts(), QStringList(2, QStringLiteral("Antes você deve escolher um orçamento!")));
    dialogs.clear();

    escolher(t, QStringLiteral("Orçamento 2026"));
    ASSERT_EQ(t.VTT->topLevelItemCount(), 2);
    EXPECT_EQ(t.VTT->topLevelItem(0)->text(1), QStringLiteral("TOTAL"));
    EXPECT_FALSE(t.Edt_Fat_AANT->isEnabled());
    // Saving with nothing chosen, or with the totals row, writes nothing.
    t.Btn_Valor_SalvarClick();
    t.VTT->setCurrentItem(t.VTT->topLevelItem(0));
    t.Btn_Valor_SalvarClick();
    EXPECT_EQ(dialogs.texts(), QStringList(2, QStringLiteral("Antes você deve escolher um item!")));
    EXPECT_FALSE(t.Edt_Fat_AANT->isEnabled());

    t.VTT->setCurrentItem(linha(t, QStringLiteral("Loja")));
    ASSERT_TRUE(t.Edt_Fat_AANT->isEnabled());
    EXPECT_EQ(t.Edt_Unidade->text(), QStringLiteral("Loja"));
    t.Edt_Unidade->setText(QStringLiteral("Loja Centro"));
    t.Edt_Fat_AANT->setText(QStringLiteral("1000"));
    t.Edt_Meta_AATU->setText(QStringLiteral("1200"));
    t.Edt_Fat_AATU->setText(QStringLiteral("900"));
    t.Btn_Valor_SalvarClick();
    // The test has picked no month yet and the save lands in January. CONCAT yields NULL if one
    // part is NULL, so the match also proves that each column holds a value.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONCAT(unidade, '|', JAN_FAT_AANT, '|', JAN_MET_AATU, '|', JAN_FAT_AATU, "
                                    "'|', FEV_MET_AATU) FROM metas_valores WHERE id = 1")).toString(),
              QStringLiteral("Loja Centro|1000.00|1200.00|900.00|55.00"));
    QTreeWidgetItem* l = linha(t, QStringLiteral("Loja Centro"));
    ASSERT_NE(l, nullptr);
    // January's six columns: last year 1000, goal 1200, growth (1200 - 1000) / 1000 = 20%, revenue
    // 900, deviation from the goal (900 - 1200) / 1200 = -25%, and the unit's share of the total,
    // 100% because it is the sole unit.
    EXPECT_EQ(QStringList({l->text(8), l->text(9), l->text(10), l->text(11), l->text(12), l->text(13)}),
              QStringList({"1.000,00", "1.200,00", "20,00%", "900,00", "-25,00%", "100,00%"}));
    // The saved row is chosen again and the panel shows it: the evolutions read back as numbers.
    EXPECT_EQ(t.VTT->currentItem(), l);
    EXPECT_EQ(t.Edt_Evo1->text(), QStringLiteral("20"));
    EXPECT_EQ(t.Edt_Evo2->text(), QStringLiteral("-25"));
    EXPECT_EQ(t.Edt_Fat_AANT->text(), QStringLiteral("1000,00"));
    // Another month refills the panel from the same unit.
    t.ComboBox_Mes->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the user's choice is imitated by hand.
    emit t.ComboBox_Mes->activated(1);
    EXPECT_EQ(t.Edt_Meta_AATU->text(), QStringLiteral("55,00"));
    // Months take six columns each from column 8 on, so January starts at 8 and February at 14.
    EXPECT_FALSE(t.VTT->isColumnHidden(14));
    EXPECT_TRUE(t.VTT->isColumnHidden(8));
    // Typing refreshes the evolutions; a text with two commas stops the save.
    t.Edt_Fat_AANT->setText(QStringLiteral("50"));
    // setText does not emit textEdited either. With 50 last year and the stored goal of 55, the
    // growth is (55 - 50) / 50 = 10%.
    emit t.Edt_Fat_AANT->textEdited(t.Edt_Fat_AANT->text());
    EXPECT_EQ(t.Edt_Evo1->text(), QStringLiteral("10"));
    t.Edt_Fat_AATU->setText(QStringLiteral("1,2,3"));
    EXPECT_THROW(t.Btn_Valor_SalvarClick(), std::invalid_argument);
    // The 50 typed for last year was readable, yet it is not stored: the exception comes before
    // any column of the month is written.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FEV_FAT_AANT IS NULL FROM metas_valores WHERE id = 1")).toInt(), 1);

    // "Novo": a row named " Novo" right under TOTAL, with zeros.
    dialogs.clear();
    t.Btn_Valor_NovoClick();
    ASSERT_EQ(t.VTT->topLevelItemCount(), 3);
    EXPECT_EQ(t.VTT->topLevelItem(1)->text(1), QStringLiteral(" Novo"));
    // February is still the month shown, hence column 14.
    EXPECT_EQ(t.VTT->topLevelItem(1)->text(14), QStringLiteral("0,00"));
    EXPECT_TRUE(dialogs.texts().isEmpty());
    t.VTT->setFocus();
    fotografar(t, QStringLiteral("metas_financeira"));
}

// Both goal tables get a row with id 1 for the same budget. Three rows in the tree, TOTAL, A and
// B, show that the one from metas_valores stays out.
TEST_F(MetasTela, PhysicalGoalsKeepTheirOwnTableAndLayout)
{
    exec(QStringLiteral("INSERT INTO metas_fisica (id, id_metas, unidade, MAR_FAT_AATU) VALUES (1, 4, 'A', 30), (2, 4, 'B', 70)"));
    exec(QStringLiteral("INSERT INTO metas_valores (id, id_metas, unidade) VALUES (1, 4, 'Financeira')"));
    TFrm_Metas_Fisica t(nullptr);
    EXPECT_EQ(t.getTitulo(), QStringLiteral("Metas Física"));
    escolher(t, QStringLiteral("Orçamento 2026"));
    ASSERT_EQ(t.VTT->topLevelItemCount(), 3);
    // MostrarMes counts months from 1, while the month combo's index counts from 0.
    t.MostrarMes(3);
    EXPECT_EQ(t.VTT->headerItem()->text(8 + 12), QStringLiteral("Fat. Mês A.A."));
    // Column 8 + 12 is March's first and + 5 its share: 30 / (30 + 70) = 30%.
    EXPECT_EQ(t.VTT->topLevelItem(1)->text(8 + 12 + 5), QStringLiteral("30,00%"));
    EXPECT_EQ(t.VTT->topLevelItem(2)->text(8 + 12 + 5), QStringLiteral("70,00%"));
    EXPECT_EQ(t.VTT->topLevelItem(0)->text(8 + 12 + 5), QStringLiteral("100,00%"));
    EXPECT_FALSE(t.VTT->isColumnHidden(2));
    // A budget whose header row was removed meanwhile.
    exec(QStringLiteral("DELETE FROM orcamento_geral WHERE id = 9"));
    escolher(t, QStringLiteral("Anterior"));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Ocorreu um erro ao abrir orçamento, tente novamente!"));
    // A failed opening also clears the rows of the budget shown before.
    EXPECT_EQ(t.VTT->topLevelItemCount(), 0);
    escolher(t, QStringLiteral("Orçamento 2026"));
    fotografar(t, QStringLiteral("metas_fisica"));
}
