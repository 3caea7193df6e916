// The budget stock-movement screen against the database.
#include "planejamento_fixture.h"
#include "planning/goals/forms/frm_movimento_estoque.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using MovimentoTela = PlanejamentoTest;

// Drives the screen as a user would: five values typed over two months, then the rows that accept
// no value.
TEST_F(MovimentoTela, OpeningStockOnlyInJanuaryAndCostFollowsTheClosings)
{
    exec(QStringLiteral("INSERT INTO orcamento_geral (id, nome, ano) VALUES (4, 'Orçamento 2026', '2026')"));
    TFrm_Movimento_Estoque t(nullptr);
    EXPECT_EQ(t.getTitulo(), QStringLiteral("Movimento de Estoque"));
    // No budget is chosen yet, so the save stops at its first requirement.
    t.Btn_Valor_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Antes você deve escolher um orçamento!"));
    t.ComboBox_OrcamentoGeral->setCurrentIndex(0);
    t.AbrirOrcamento();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM movimento_estoque WHERE id_orcamento_geral = 4")).toInt(), 1);
    // Two top-level rows, the cost line and the heading that holds the three stock lines.
    ASSERT_EQ(t.VTT->topLevelItemCount(), 2);
    QTreeWidgetItem* grupo = t.VTT->topLevelItem(1);
    ASSERT_EQ(grupo->childCount(), 3);

    struct Passo {
        int linha; // child of the heading: 0 opening, 1 entries, 2 closing
        int mes;
        const char* valor;
    };
    // The month is set before the row is chosen, because whether the field is enabled depends on
    // both. January comes first since its closing of 300 opens February.
    for (const Passo& p : {Passo{0, 0, "1000"}, Passo{1, 0, "500"}, Passo{2, 0, "300"}, Passo{1, 1, "200"},
                           Passo{2, 1, "100"}}) {
        t.ComboBox_Mes->setCurrentIndex(p.mes);
        // The row is fetched from the tree on each pass, so the loop does not depend on a save
        // keeping the same items.
        t.VTT->setCurrentItem(t.VTT->topLevelItem(1)->child(p.linha));
        ASSERT_TRUE(t.Edt_Valor->isEnabled());
        t.Edt_Valor->setText(QString::fromLatin1(p.valor));
        t.Btn_Valor_SalvarClick();
    }
    QTreeWidgetItem* custo = t.VTT->topLevelItem(0);
    // Column 4 is January and 5 February: 1000 + 500 - 300 = 1200, then 300 + 200 - 100 = 400.
    EXPECT_EQ(custo->text(4), QStringLiteral("1.200,00"));
    EXPECT_EQ(custo->text(5), QStringLiteral("400,00"));
    EXPECT_EQ(t.VTT->topLevelItem(1)->child(0)->text(5), QStringLiteral("300,00"));

    // February: the opening stock follows January's closing and takes no value.
    dialogs.clear();
    t.ComboBox_Mes->setCurrentIndex(1);
    // The loop already left the combo on February; the signal is what imitates the user's choice.
    emit t.ComboBox_Mes->activated(1);
    t.VTT->setCurrentItem(t.VTT->topLevelItem(1)->child(0));
    EXPECT_FALSE(t.Edt_Valor->isEnabled());
    t.Btn_Valor_SalvarClick();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Antes você deve escolher um item!"));
    EXPECT_FALSE(t.VTT->isColumnHidden(5));
    EXPECT_TRUE(t.VTT->isColumnHidden(4));
    // A heading row shows its caption and takes nothing.
    t.VTT->setCurrentItem(t.VTT->topLevelItem(0));
    EXPECT_EQ(t.Lbl_Valor->text(), QStringLiteral("Custo de Mercadoria e Produtos Vendidos"));
    EXPECT_FALSE(t.Btn_Valor_Salvar->isEnabled());
    t.VTT->setCurrentItem(t.VTT->topLevelItem(1)->child(1));
    // Coming back from a heading, an entry row loads its stored value for the month chosen,
    // February's 200.
    EXPECT_EQ(t.Edt_Valor->text(), QStringLiteral("200,00"));
    fotografar(t, QStringLiteral("movimento_estoque"));
}
