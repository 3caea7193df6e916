// Cost sheet figures from the component sums and the two typed numbers.
#include "planning/goals/ficha_tecnica.h"

#include <gtest/gtest.h>

// Checks the calculation that turns component sums, a desired profit and a proposed price into the
// texts of the cost sheet, with no database or form involved. Each test sets just the sums it
// needs and counts on the others being zero. Results are compared as whole strings, so the number
// of decimals, the separators and the two spaces between amount and percentage matter as much as
// the value.
TEST(FichaCalculo, IdealPriceMarginAndProfitFromCostMarkUpAndDesiredProfit)
{
    TSomasFicha s;
    s.MP = 60;
    s.SE = 25;
    s.EM = 15;
    s.M = 20;
    const TResultadoFicha r = CalcularFicha(s, 10, 0);
    EXPECT_EQ(r.Lbl_CustoTotalProduto, QStringLiteral("100,0000"));
    // 100 / (1 − (20 + 10) / 100) = 142,8571. Profit is 10 % of that price, and the margin equals
    // it because there is no labour here.
    EXPECT_EQ(r.Lbl_PrecoVendaTotalIdeal, QStringLiteral("142,8571"));
    EXPECT_EQ(r.Lbl_LucroTotalPecas, QStringLiteral("14,2857"));
    EXPECT_EQ(r.lbl_MargemContribuicao, QStringLiteral("14,2857  10,00%"));
    EXPECT_EQ(r.Lbl_DespesasComercializacao, QStringLiteral("20,0000 %"));
    EXPECT_EQ(r.Lbl_CustoProduto, QStringLiteral("100,0000"));
}

TEST(FichaCalculo, MarkUpAndProfitOfAHundredPercentOrMore)
{
    TSomasFicha s;
    s.MP = 100;
    s.MO = 30;
    s.MOr = 30;
    s.M = 40;
    // M + L = 100: no ideal price; the margin is what labour gives back, MO − CT.
    TResultadoFicha r = CalcularFicha(s, 60, 0);
    EXPECT_EQ(r.Lbl_PrecoVendaTotalIdeal, QStringLiteral("0,0"));
    EXPECT_EQ(r.Lbl_LucroTotalPecas, QStringLiteral("0,0000"));
    // 30 − 130 = −100; with a price of zero the percentage is shown as zero.
    EXPECT_EQ(r.lbl_MargemContribuicao, QStringLiteral("-100,0000  0,00%"));
    // Above 100 the divisor is negative and so is the price.
    r = CalcularFicha(s, 70, 0);
    // 130 / (1 − 1,10) = −1300.
    EXPECT_EQ(r.Lbl_PrecoVendaTotalIdeal, QStringLiteral("-1.300,0000"));
}

TEST(FichaCalculo, RiskMessageAtItsThresholds)
{
    struct Caso {
        double V, CT, M;
        const char* liquido;
        const char* mensagem;
    };
    // Net profit is V less M percent of V less CT: 200 − 40 − 150 = 10, or 5 % of V. Exactly 5 %
    // is still in the risk band, 5,10 % is above it, and −0,01 % already counts as negative. With
    // V at 0 the percentage is zero, so that row lands in the band despite its −150.
    const Caso casos[] = {
        {0, 150, 20, "-150,0000  0,00%", "ATENÇÃO: LUCRO DENTRO DA FAIXA DE RISCO"},
        {200, 150, 20, "10,0000  5,00%", "ATENÇÃO: LUCRO DENTRO DA FAIXA DE RISCO"},
        {200, 150, 10, "30,0000  15,00%", "LUCRO ACIMA DA FAIXA DE RISCO"},
        {100, 120, 0, "-20,0000  -20,00%", "ATENÇÃO: MARGEM DE LUCRO NEGATIVA"},
        {200, 140, 26, "8,0000  4,00%", "ATENÇÃO: LUCRO DENTRO DA FAIXA DE RISCO"},
        {1000, 940, 0.9, "51,0000  5,10%", "LUCRO ACIMA DA FAIXA DE RISCO"},
        {1000, 1000, 0.01, "-0,1000  -0,01%", "ATENÇÃO: MARGEM DE LUCRO NEGATIVA"},
    };
    for (const Caso& c : casos) {
        TSomasFicha s;
        s.MP = c.CT;
        s.M = c.M;
        const TResultadoFicha r = CalcularFicha(s, 0, c.V);
        EXPECT_EQ(r.Lbl_LucroLiquidoProjetado, QString::fromUtf8(c.liquido)) << c.V << " " << c.CT << " " << c.M;
        EXPECT_EQ(r.Lbl_Msg_Lucro, QString::fromUtf8(c.mensagem)) << c.V << " " << c.CT << " " << c.M;
    }
}

TEST(FichaCalculo, DirectFixedCostLabelShowsLabourRoundedPerRow)
{
    TSomasFicha s;
    // MO enters the total cost unrounded, while MOr is what the direct fixed cost label shows.
    s.MO = 10.006;
    s.MOr = 10.01;
    const TResultadoFicha r = CalcularFicha(s, 0, 0);
    EXPECT_EQ(r.Lbl_CustoTotalProduto, QStringLiteral("10,0060"));
    EXPECT_EQ(r.lbl_custo_fixo_direto, QStringLiteral("10,0100"));
    // The product cost leaves labour out, so it stays at zero here.
    EXPECT_EQ(r.Lbl_CustoProduto, QStringLiteral("0,0000"));
}
