// The consolidated statement computed from realized figures.
#include "planning/goals/demonstrativo.h"

#include <gtest/gtest.h>

namespace consolidado_regras_test {

// Feeds MontarConsolidado hand-made revenue, cost of goods and categories, and checks the
// formatted rows it returns. linha finds a row by its caption; a missing one adds a failure and
// yields a shared blank row, so the remaining checks still run. cat builds a category whose value
// goes into month index 2, where the first test also puts revenue and cost of goods, so that all
// of them meet in one month.
const TTreeDataConsolidado& linha(const QVector<TTreeDataConsolidado>& l, const QString& nome)
{
    for (const auto& x : l)
        if (x.F_Unidade == nome)
            return x;
    static TTreeDataConsolidado nada;
    ADD_FAILURE() << nome.toStdString();
    return nada;
}

// tipo decides the group the category falls under: 1 taxes, 2 variable costs, 3 fixed costs, 4
// non-operating income.
TCategoriaPlano cat(const char* id, const char* nome, int tipo, double marco)
{
    TCategoriaPlano c;
    c.id = QString::fromUtf8(id);
    c.nome = QString::fromUtf8(nome);
    c.tipo = tipo;
    c.meses[2] = marco;
    return c;
}

TEST(ConsolidadoRegras, MarginProfitAndBreakEvenOfAMonth)
{
    TEntradaConsolidado e;
    e.fat[2] = 10000;
    e.cpi[2] = 2500;
    // CVT = IMP 1.500 + CPI 2.500 + CV 2.000 = 6.000; CFT = CF 3.500 − RNO 500 = 3.000.
    e.categorias = {cat("9", "COMISSOES", 2, 2000), cat("3", "IMPOSTOS S/ VENDA", 1, 1500),
                    cat("4", "ALUGUEL", 3, 3500), cat("p_rece_ju", "JUROS RECEBIDOS E DESCONTOS", 4, 500),
                    cat("5", "ENERGIA", 3, 0)};
    const auto l = MontarConsolidado(e);
    EXPECT_EQ(linha(l, "Custo Variáveis Total").meses[2], QStringLiteral("6.000,00"));
    EXPECT_EQ(linha(l, "Custos Fixos Total").meses[2], QStringLiteral("3.000,00"));
    // 10.000 − 6.000 = 4.000, a margin of 40 % of revenue; less the fixed 3.000, a profit of
    // 1.000.
    EXPECT_EQ(linha(l, "Margem de Contribuição").meses[2], QStringLiteral("4.000,00"));
    EXPECT_EQ(linha(l, "Lucro ou Prejuizo").meses[2], QStringLiteral("1.000,00"));
    // Fixed costs over the margin's share: 3.000 / 0,40 = 7.500, which is 75 % of the revenue.
    EXPECT_EQ(linha(l, "Ponto de Equilíbrio").meses[2], QStringLiteral("7.500,00"));
    EXPECT_EQ(linha(l, "Ponto de Equilíbrio").F_TOTAL, QStringLiteral("7.500,00"));
    EXPECT_EQ(linha(l, "Ponto de Equilíbrio").F_VAR, QStringLiteral("75,00%"));
    // 10.000 − 1.500 of taxes = 8.500; less the 2.500 of goods, a gross profit of 6.000.
    EXPECT_EQ(linha(l, "Receita Operacional Liquida").meses[2], QStringLiteral("8.500,00"));
    EXPECT_EQ(linha(l, "Lucro Bruto").meses[2], QStringLiteral("6.000,00"));
    EXPECT_EQ(linha(l, "Faturamento").F_VAR, QStringLiteral("100%"));
    EXPECT_EQ(linha(l, "Margem de Contribuição").F_VAR, QStringLiteral("40,00%"));
    // A category without values still has its row of zeros; a month with MC 0 has no break-even.
    EXPECT_EQ(linha(l, "ENERGIA").meses[2], QStringLiteral("0,00"));
    EXPECT_EQ(linha(l, "Ponto de Equilíbrio").meses[0], QStringLiteral("0,00"));
}

TEST(ConsolidadoRegras, TreeOrderAndCaptions)
{
    TEntradaConsolidado e;
    e.categorias = {cat("3", "IMPOSTOS", 1, 0), cat("4", "ALUGUEL", 3, 0), cat("6", "FRETE", 2, 0)};
    const auto l = MontarConsolidado(e);
    QStringList nomes;
    // Level 0 marks groups and totals, level 2 the categories, which come right after their group.
    for (const auto& x : l)
        nomes << x.F_Unidade + QLatin1Char('/') + x.F_Nivel;
    EXPECT_EQ(nomes.join(QLatin1Char(';')),
              QStringLiteral("Faturamento/0;Impostos/0;IMPOSTOS/2;Receita Operacional Liquida/0;"
                             "Custo Do Produto Industrializado/0;Lucro Bruto/0;Custos Variáveis/0;FRETE/2;"
                             "Custo Variáveis Total/0;Margem de Contribuição/0;Custos Fixos Total/0;"
                             "Custos Fixos/0;ALUGUEL/2;Receitas Não Operacional/0;Lucro ou Prejuizo/0;"
                             "Ponto de Equilíbrio/0;Investimentos Novos Pagos/0;Investimentos Financiados Pagos/0"));
    // No revenue: every share is 0 but the revenue's own.
    for (const auto& x : l)
        EXPECT_EQ(x.F_VAR, x.F_ID == QLatin1String("FAT") ? QStringLiteral("100%") : QStringLiteral("0,00%"));
    // l[2] is the category IMPOSTOS; its pai equals the position of the group Impostos in the
    // list.
    EXPECT_EQ(l[2].pai, 1);
}

} // namespace consolidado_regras_test
