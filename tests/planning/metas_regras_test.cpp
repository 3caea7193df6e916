// Goal rows as the goals screens show them: evolutions, year figures and Pareto shares.
#include "planning/goals/metas.h"

#include <gtest/gtest.h>

TEST(MetasRegras, MonthEvolutionsAndYearFigures)
{
    TLinhaMeta l;
    l.id = QStringLiteral("7");
    l.unidade = QStringLiteral("Loja");
    l.fatAant[0] = 1000;
    l.metAatu[0] = 1200;
    l.fatAatu[0] = 900;
    l.pareto[0] = 100;
    // Goals in every month, revenue only in January and February.
    for (int m = 1; m < 12; ++m)
        l.metAatu[m] = 100;
    l.fatAatu[1] = 150;
    const TTreeDataMeta r = MontarRegistroMeta(l);
    EXPECT_EQ(r.meses[0].FAT_AANT, QStringLiteral("1.000,00"));
    EXPECT_EQ(r.meses[0].MET_AATU, QStringLiteral("1.200,00"));
    EXPECT_EQ(r.meses[0].EVO_FATAANT_METAATU, QStringLiteral("20,00%"));
    EXPECT_EQ(r.meses[0].FAT_AATU, QStringLiteral("900,00"));
    EXPECT_EQ(r.meses[0].EVO_FATATU_METAATU, QStringLiteral("-25,00%"));
    EXPECT_EQ(r.meses[0].PARETO, QStringLiteral("100,00%"));
    // Last year 0 and goal 0 give no evolution.
    EXPECT_EQ(r.meses[1].EVO_FATAANT_METAATU, QStringLiteral("0,00%"));
    EXPECT_EQ(r.meses[1].EVO_FATATU_METAATU, QStringLiteral("50,00%"));
    EXPECT_EQ(r.meses[2].EVO_FATATU_METAATU, QStringLiteral("-100,00%"));
    EXPECT_EQ(r.meses[2].PARETO, QStringLiteral("0,00%"));
    EXPECT_EQ(r.T_MET_AATU, QStringLiteral("2.300,00"));
    EXPECT_EQ(r.T_FAT_AATU, QStringLiteral("1.050,00"));
    // Goal of the months that have revenue: January and February only.
    EXPECT_EQ(r.T_METFAT_AATU, QStringLiteral("1.300,00"));
    EXPECT_EQ(r.T_EVO_FATAATU_METAATU, QStringLiteral("-19,23%"));
    EXPECT_EQ(r.T_EVO_FATAANT_METAATU, QStringLiteral("130,00%"));
}

TEST(MetasRegras, RowWithoutRevenueHasNoYearAchievement)
{
    TLinhaMeta l;
    for (int m = 0; m < 12; ++m)
        l.metAatu[m] = 50;
    const TTreeDataMeta r = MontarRegistroMeta(l);
    EXPECT_EQ(r.T_METFAT_AATU, QStringLiteral("0,00"));
    EXPECT_EQ(r.T_EVO_FATAATU_METAATU, QStringLiteral("0,00%"));
    EXPECT_EQ(r.T_MET_AATU, QStringLiteral("600,00"));
}
