/*
 * Checks the price composition arithmetic on one worked purchase, without a database. A helper
 * fills a TTabelaPrecoCauculo for a given regime, and the Calc methods derive cost, margins,
 * profit, markup and suggested price from its fields. Later tests change single fields to reach
 * the other regimes, the zero divisors and the rounding limits.
 */
#include "registrations/tabela_preco_cauculo.h"

#include <gtest/gtest.h>

namespace {
// The purchase of the worked example: bruto 90, descontos 5, ICMS 17, frete 5, IPI 10, ICMS do
// conhecimento 1,5; expenses 17 + 0 + 5,6 + 8 + 1,5 + 1,5; sale 150; fixed cost 15 %.
TTabelaPrecoCauculo exemplo(const char* modalidade, const char* presReal)
{
    TTabelaPrecoCauculo c;
    c.f_c_preco_bruto = 90;
    c.f_c_desonto = 5;
    c.f_c_icms = 17;
    c.f_c_frete = 5;
    c.f_c_ipi = 10;
    c.f_c_icm_conecimento = 1.5;
    c.f_d_imcs = 17;
    c.f_d_pis = 0;
    c.f_d_cofins = 5.6;
    c.f_d_irjp = 8;
    c.f_d_comicao = 1.5;
    c.f_d_outra_despesas = 1.5;
    c.v_preco_venda = 150;
    c.v_despesa_fixa_p = 15;
    c.s_despesa_variavel = 10;
    c.s_despesa_fixa = 15;
    c.s_margem_lucro = 20;
    c.v_pis = 1.65;
    c.v_cofins = 7.6;
    c.p_modalidade = modalidade;
    c.p_pres_real = presReal;
    return c;
}
} // namespace

TEST(PrecoComposicao, WorkedExampleInTheNormalRegimeWithPresumedProfit)
{
    const TTabelaPrecoCauculo c = exemplo("0", "1");
    // 90 - 5 - 17 + 5 + 10 - 1.5 = 81.50: these inputs are amounts. The expenses are percentages
    // of the sale: 33.6 % of 150 is 50.40, so the margin is 150 - 81.50 - 50.40 = 18.10, and the
    // fixed 15 % (22.50) turns it into -4.40.
    EXPECT_DOUBLE_EQ(c.Calc_PrecoCusto(), 81.50);
    EXPECT_DOUBLE_EQ(c.Calc_Total_DVV(), 33.60);
    EXPECT_DOUBLE_EQ(c.Calc_MargemContribuicaoV(), 18.10);
    EXPECT_DOUBLE_EQ(c.Calc_MargemContribuicaoP(), 12.07);
    EXPECT_DOUBLE_EQ(c.Calc_LucroV(), -4.40);
    EXPECT_DOUBLE_EQ(c.Calc_LucroP(), -2.93);
    EXPECT_DOUBLE_EQ(c.Calc_MarkpV(), 0.84);
    // From the rounded factor, not 84.05.
    EXPECT_DOUBLE_EQ(c.Calc_MarkpP(), 84.00);
    // The cost is divided by what the three percentages leave: 81.50 / (1 - 0.45) = 148.18.
    EXPECT_DOUBLE_EQ(c.Calc_Sug_PrecoVenda(), 148.18);
}

TEST(PrecoComposicao, CostByRegime)
{
    // Simples: 90 - 5 + 17 + 5 + 10 = 117. Real profit: 81.50 - 1.65 - 7.60 = 72.25.
    struct Caso {
        const char* nome;
        const char* modalidade;
        const char* presReal;
        double custo;
    } casos[] = {
        {"Simples: ICMS added, freight ICMS ignored", "1", "1", 117.00},
        {"Simples with excess revenue", "2", "2", 117.00},
        {"normal, real profit: PIS and COFINS credits deducted", "0", "2", 72.25},
        {"normal, presumed profit", "0", "1", 81.50},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        EXPECT_DOUBLE_EQ(exemplo(k.modalidade, k.presReal).Calc_PrecoCusto(), k.custo);
    }
}

TEST(PrecoComposicao, DivisionsByZeroGiveZero)
{
    TTabelaPrecoCauculo c = exemplo("0", "1");
    c.v_preco_venda = 0;
    EXPECT_DOUBLE_EQ(c.Calc_MargemContribuicaoP(), 0);
    EXPECT_DOUBLE_EQ(c.Calc_LucroP(), 0);
    EXPECT_DOUBLE_EQ(c.Calc_MargemContribuicaoV(), -81.50);

    TTabelaPrecoCauculo semCusto;
    semCusto.v_preco_venda = 100;
    EXPECT_DOUBLE_EQ(semCusto.Calc_MarkpV(), 0);
    EXPECT_DOUBLE_EQ(semCusto.Calc_MarkpP(), 0);

    // 30 + 30 + 40 takes the whole price, so the divisor is 0.
    c = exemplo("0", "1");
    c.s_despesa_variavel = 30;
    c.s_despesa_fixa = 30;
    c.s_margem_lucro = 40;
    EXPECT_DOUBLE_EQ(c.Calc_Sug_PrecoVenda(), 0);

    // zerar keeps the credits and the regime.
    c.zerar();
    EXPECT_DOUBLE_EQ(c.v_pis, 1.65);
    EXPECT_EQ(c.p_modalidade, "0");
    EXPECT_DOUBLE_EQ(c.Calc_PrecoCusto(), 0);
}

TEST(PrecoComposicao, RoundsHalvesAwayFromZero)
{
    struct Caso {
        double x, r;
    } casos[] = {{0.125, 0.13}, {-0.125, -0.13}, {18.1, 18.1}, {1.005, 1.01}, {2.674999, 2.67}, {-4.4, -4.4}};
    // 1.005 is stored slightly below the half, so plain scaling and rounding could give 1.00;
    // 2.674999 must still go down.
    for (const Caso& k : casos)
        EXPECT_DOUBLE_EQ(TTabelaPrecoCauculo::r(k.x), k.r) << k.x;
}
