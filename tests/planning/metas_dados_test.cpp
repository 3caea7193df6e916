// Goal rows of a budget against the database: Pareto shares, totals, saving one month.
#include "planejamento_fixture.h"
#include "planning/goals/metas.h"

using MetasDados = PlanejamentoTest;

// Checks how the goal rows of one budget are read, totalled and saved in the database. Rows and
// totals are read raw and then turned into display texts by a separate function, so these tests
// cover the queries and the formatting together. Months are counted from 0, which makes index 2
// March.
TEST_F(MetasDados, ParetoSharesAndTotalsOfBothGoalTables)
{
    for (TipoMetas t : {TipoMetas::Financeira, TipoMetas::Fisica}) {
        TDM_Metas_Valores dm(t);
        const QString tab = dm.tabela();
        // Budget 6 holds a large March revenue that would ruin the shares if rows were not limited
        // to budget 5. B is inserted before A to show that rows come back sorted by unit.
        exec(QStringLiteral("INSERT INTO %1 (id_metas, unidade, MAR_FAT_AATU, MAR_MET_AATU, JAN_MET_AATU) "
                            "VALUES (5, 'B', 70, 80, 10), (5, 'A', 30, 20, NULL), (6, 'C', 999, 1, 1)").arg(tab));
        const auto linhas = dm.Linhas(5);
        ASSERT_EQ(linhas.size(), 2);
        EXPECT_EQ(linhas[0].unidade, QStringLiteral("A"));
        EXPECT_EQ(MontarRegistroMeta(linhas[0]).meses[2].PARETO, QStringLiteral("30,00%"));
        EXPECT_EQ(MontarRegistroMeta(linhas[1]).meses[2].PARETO, QStringLiteral("70,00%"));
        // A month without revenue: no share for anyone.
        EXPECT_EQ(MontarRegistroMeta(linhas[1]).meses[0].PARETO, QStringLiteral("0,00%"));
        const TTreeDataMeta total = MontarRegistroMeta(dm.Totais(5));
        EXPECT_EQ(total.F_Id, QStringLiteral("TOTAL"));
        EXPECT_EQ(total.meses[2].FAT_AATU, QStringLiteral("100,00"));
        EXPECT_EQ(total.meses[2].PARETO, QStringLiteral("100,00%"));
        // Goals 80 + 20 equal the revenue of 100, so there is no variation.
        EXPECT_EQ(total.meses[2].EVO_FATATU_METAATU, QStringLiteral("0,00%"));
        EXPECT_EQ(total.meses[0].PARETO, QStringLiteral("0,00%"));
        // March's 100 plus January's 10; A's NULL January goal counts as zero.
        EXPECT_EQ(total.T_MET_AATU, QStringLiteral("110,00"));
        // A budget without rows: only zeros.
        const TTreeDataMeta vazio = MontarRegistroMeta(dm.Totais(99));
        EXPECT_EQ(vazio.T_FAT_AATU, QStringLiteral("0,00"));
        EXPECT_EQ(vazio.meses[11].PARETO, QStringLiteral("0,00%"));
    }
}

TEST_F(MetasDados, SavingWritesOnlyItsMonthAndNewUnitsSortFirst)
{
    TDM_Metas_Valores dm(TipoMetas::Financeira);
    exec(QStringLiteral("INSERT INTO metas_valores (id, id_metas, unidade, JAN_MET_AATU, FEV_MET_AATU) "
                        "VALUES (1, 5, 'Loja', 10, 20)"));
    // Month 1 is February, followed by last year's revenue, the goal and this year's revenue. The
    // goal of 0 must replace the stored 20, while January's 10 stays.
    ASSERT_TRUE(dm.SalvarMes(1, QStringLiteral("Loja Centro"), 1, 1000, 0, 900));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONCAT(unidade, '|', JAN_MET_AATU, '|', FEV_FAT_AANT, '|', FEV_MET_AATU, "
                                    "'|', FEV_FAT_AATU) FROM metas_valores WHERE id = 1")).toString(),
              QStringLiteral("Loja Centro|10.00|1000.00|0.00|900.00"));
    // Saving the same values again still counts as saved; a removed row does not.
    EXPECT_TRUE(dm.SalvarMes(1, QStringLiteral("Loja Centro"), 1, 1000, 0, 900));
    EXPECT_FALSE(dm.SalvarMes(42, QStringLiteral("X"), 1, 1, 1, 1));
    const int novo = dm.Novo(5);
    const auto linhas = dm.Linhas(5);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].id.toInt(), novo);
    // The leading space is what sorts the new unit ahead of "Loja Centro".
    EXPECT_EQ(linhas[0].unidade, QStringLiteral(" Novo"));
    // A row with no figures yet is shown with zeros.
    EXPECT_EQ(MontarRegistroMeta(linhas[0]).T_FAT_AANT, QStringLiteral("0,00"));
}
