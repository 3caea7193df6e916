// Goals per product or seller: the working table's sums, variations, Pareto shares and
// accumulated range, and the screen against the database.
#include "planejamento_fixture.h"
#include "planning/goals/forms/frm_metas_20.h"
#include "planning/goals/metas_20.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace metas_20_test {

TLinhaMeta20 linha(const char* unidade, int mes, std::optional<double> aant, std::optional<double> meta,
                   std::optional<double> atual)
{
    TLinhaMeta20 l;
    l.unidade = QString::fromUtf8(unidade);
    l.tipo = QStringLiteral("3");
    l.v[mes][FAT_AANT] = aant;
    l.v[mes][MET_AATU] = meta;
    l.v[mes][FAT_AATU] = atual;
    return l;
}

TEST(Metas20Tabela, VariationsParetoAndTotals)
{
    TTabelaMetas20 t;
    // March (index 2): last year 100, goal 120, this year 90; then 30 and 70 of March's revenue.
    t.Montar(4, {linha("A", 2, 100, 120, 90), linha("B", 2, std::nullopt, std::nullopt, 210),
                 linha("C", 2, 50, 0, std::nullopt)});
    ASSERT_EQ(t.linhas.size(), 4);
    const auto& total = t.linhas[0];
    EXPECT_TRUE(total.total());
    EXPECT_EQ(total.unidade, QStringLiteral("Total"));
    EXPECT_DOUBLE_EQ(*t.linhas[1].v[2][VARIACAO1], 20.0);
    EXPECT_DOUBLE_EQ(*t.linhas[1].v[2][VARIACAO2], -25.0);
    // No goal: no variation.
    EXPECT_FALSE(t.linhas[2].v[2][VARIACAO1].has_value());
    EXPECT_FALSE(t.linhas[3].v[2][VARIACAO2].has_value());
    EXPECT_DOUBLE_EQ(*total.v[2][FAT_AATU], 300.0);
    EXPECT_DOUBLE_EQ(*t.linhas[1].v[2][PARETO], 30.0);
    EXPECT_DOUBLE_EQ(*t.linhas[2].v[2][PARETO], 70.0);
    EXPECT_DOUBLE_EQ(*total.v[2][PARETO], 100.0);
    EXPECT_DOUBLE_EQ(*total.v[2][VARIACAO1], -20.0);  // goals 120 against last year 150
    // A month without revenue or without last year's figures: no share, no variation.
    EXPECT_FALSE(total.v[0][PARETO].has_value());
    EXPECT_FALSE(total.v[0][VARIACAO1].has_value());
    // Sequence numbers keep counting over reloads.
    EXPECT_EQ(t.linhas[3].seq, 2);
    t.Montar(4, {linha("A", 0, 1, 1, 1)});
    EXPECT_EQ(t.linhas[1].seq, 3);
}

TEST(Metas20Tabela, AccumulatedRange)
{
    TTabelaMetas20 t;
    TLinhaMeta20 l = linha("A", 1, 10, 20, 30);
    for (int m = 2; m <= 4; ++m) {
        l.v[m][FAT_AANT] = 10;
        l.v[m][MET_AATU] = 20;
        l.v[m][FAT_AATU] = 30;
    }
    t.Montar(4, {l, linha("B", 1, 0, 0, 30)});
    struct Caso {
        int de, ate;
        double aant, meta, atual;
    };
    for (const Caso& c : {Caso{2, 4, 30, 60, 90}, Caso{5, 3, 10, 20, 30}, Caso{2, 2, 10, 20, 30}}) {
        t.Acumular(c.de, c.ate);
        const auto& acu = t.linhas[1].v[GrupoAcumulado];
        EXPECT_DOUBLE_EQ(acu[FAT_AANT].value_or(-1), c.aant) << c.de << "-" << c.ate;
        EXPECT_DOUBLE_EQ(acu[MET_AATU].value_or(-1), c.meta) << c.de << "-" << c.ate;
        EXPECT_DOUBLE_EQ(acu[FAT_AATU].value_or(-1), c.atual) << c.de << "-" << c.ate;
        EXPECT_DOUBLE_EQ(acu[VARIACAO2].value_or(-1), 50.0);
    }
    // The accumulated Pareto is the first month's.
    t.Acumular(2, 4);
    EXPECT_DOUBLE_EQ(*t.linhas[1].v[GrupoAcumulado][PARETO], 50.0);
}

using Metas20Tela = PlanejamentoTest;

TEST_F(Metas20Tela, ProductBudgetRowsAreEditedAndSavedOneAtATime)
{
    exec(QStringLiteral("INSERT INTO orcamento_geral (id, nome, ano, produto_vendedor, nova_linha) VALUES "
                        "(4, 'Produtos 2026', '2026', 'produto', 's')"));
    exec(QStringLiteral("INSERT INTO materia_prima (id, codigo, nome) VALUES (7, 'P7', 'Cadeira')"));
    exec(QStringLiteral("INSERT INTO pla_metas_financeiras (id, id_orcamento, unidade, tipo, f_tabelaexterna, "
                        "id_tabelaexterna, MAR_FAT_AATU, MAR_MET_AATU) VALUES (1, 4, 'x', 1, 's', 7, 30, 25), "
                        "(2, 4, 'Balcão', 3, 'n', NULL, 70, 50)"));
    TFrm_Metas_20 t(nullptr);
    EXPECT_EQ(t.getTitulo(), QStringLiteral("Metas 2.0"));
    t.ComboBox_OrcamentoGeral->setCurrentIndex(0);
    t.Btn_AtualizarComboClick();
    ASSERT_EQ(t.DBGrid1->rowCount(), 3);
    EXPECT_EQ(t.DBGrid1->item(0, 0)->text(), QStringLiteral("Total"));
    // Each goal row once: the linked one by its product's name, then the typed one.
    EXPECT_EQ(t.DBGrid1->item(1, 0)->text(), QStringLiteral("Cadeira"));
    EXPECT_EQ(t.DBGrid1->item(2, 0)->text(), QStringLiteral("Balcão"));
    EXPECT_EQ(t.DBGrid1->horizontalHeaderItem(1)->text(), QStringLiteral("Faturamento 2025"));
    t.ButtonGroup1->button(2)->click();
    EXPECT_FALSE(t.DBGrid1->isColumnHidden(13));
    EXPECT_TRUE(t.DBGrid1->isColumnHidden(1));
    EXPECT_EQ(t.DBGrid1->item(0, 13 + 3)->text(), QStringLiteral("100,00"));
    EXPECT_EQ(t.DBGrid1->item(1, 13 + 5)->text(), QStringLiteral("30,00%"));
    EXPECT_EQ(t.DBGrid1->item(2, 13 + 5)->text(), QStringLiteral("70,00%"));

    // A linked row: this year's revenue is not typed.
    t.DBGrid1->setCurrentCell(1, 0);
    EXPECT_FALSE(t.Edit_FAT_AATU->isEnabled());
    EXPECT_EQ(t.Edit_MET_AATU->text(), QStringLiteral("25,00"));
    // The typed row: goal 80 in March, saved.
    t.DBGrid1->setCurrentCell(2, 0);
    ASSERT_TRUE(t.Edit_FAT_AATU->isEnabled());
    t.Edit_MET_AATU->setText(QStringLiteral("80"));
    emit t.Edit_MET_AATU->editingFinished();
    t.salvar();
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONCAT(MAR_MET_AATU, '|', f_tabelaexterna, '|', unidade) FROM "
                                    "pla_metas_financeiras WHERE id = 2")).toString(),
              QStringLiteral("80.00|n|Balcão"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAR_MET_AATU FROM pla_metas_financeiras WHERE id = 1")).toDouble(), 25.0);

    // "Novo" then "Cancelar": nothing added. "Novo", typed and saved twice: one new row.
    t.novaMeta();
    EXPECT_EQ(t.DBGrid1->rowCount(), 4);
    t.cancelar();
    EXPECT_EQ(t.DBGrid1->rowCount(), 3);
    t.novaMeta();
    t.Edit_Unidade->setText(QStringLiteral("Feira"));
    emit t.Edit_Unidade->editingFinished();
    t.salvar();
    t.salvar();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pla_metas_financeiras WHERE unidade = 'Feira' AND tipo = 3")).toInt(), 1);
    // The totals row is never stored.
    t.DBGrid1->setCurrentCell(0, 0);
    t.salvar();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pla_metas_financeiras")).toInt(), 3);
    // Accumulated February to April.
    t.ButtonGroup2->button(1)->setChecked(true);
    t.ButtonGroup3->button(3)->click();
    EXPECT_FALSE(t.DBGrid1->isColumnHidden(73));
    EXPECT_EQ(t.DBGrid1->item(2, 73 + 1)->text(), QStringLiteral("80,00"));
    fotografar(t, QStringLiteral("metas_20"));
}

} // namespace metas_20_test
