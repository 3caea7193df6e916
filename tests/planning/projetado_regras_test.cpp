// The projected statement: the year goal and three simulations of a revenue increase.
#include "planning/goals/demonstrativo.h"

#include <gtest/gtest.h>

namespace projetado_regras_test {

const TTreeDataProjetado& linha(const QVector<TTreeDataProjetado>& l, const QString& nome)
{
    for (const auto& x : l)
        if (x.F_Unidade == nome)
            return x;
    static TTreeDataProjetado nada;
    ADD_FAILURE() << nome.toStdString();
    return nada;
}

TCategoriaPlano cat(const char* id, const char* nome, int tipo, double meta, std::array<double, 3> sim = {})
{
    TCategoriaPlano c;
    c.id = QString::fromUtf8(id);
    c.nome = QString::fromUtf8(nome);
    c.tipo = tipo;
    c.meta = meta;
    c.sim = sim;
    return c;
}

TEST(ProjetadoRegras, SimulatorRaisesRevenueAndVariableCostsKeepTheirShare)
{
    TEntradaProjetado e;
    e.fat = 100000;
    e.p = {10, 0, 25};
    e.categorias = {cat("8", "COMISSOES", 2, 20000), cat("4", "ALUGUEL", 3, 5000, {5000, 6000, 0})};
    const auto l = MontarProjetado(e);
    const auto& fat = linha(l, "Faturamento");
    EXPECT_EQ(fat.F_Metas, QStringLiteral("100.000,00"));
    EXPECT_EQ(fat.F_Fat[0], QStringLiteral("110.000,00"));
    EXPECT_EQ(fat.F_Fat[1], QStringLiteral("100.000,00"));
    EXPECT_EQ(fat.F_Fat[2], QStringLiteral("125.000,00"));
    const auto& cv = linha(l, "COMISSOES");
    EXPECT_EQ(cv.F_Metas, QStringLiteral("20.000,00"));
    EXPECT_EQ(cv.F_Met_Per, QStringLiteral("20,00%"));
    EXPECT_EQ(cv.F_Fat[0], QStringLiteral("22.000,00"));
    EXPECT_EQ(cv.F_Fat_Per[0], QStringLiteral("20,00%"));
    EXPECT_EQ(cv.F_Font, QStringLiteral("6"));
    // Fixed costs take the typed values of each simulator.
    const auto& cf = linha(l, "ALUGUEL");
    EXPECT_EQ(cf.F_id_cat, QStringLiteral("4"));
    EXPECT_EQ(cf.F_Tipo, QStringLiteral("3"));
    EXPECT_EQ(cf.F_Fat[1], QStringLiteral("6.000,00"));
    EXPECT_EQ(linha(l, "Custos Fixos Total").F_Fat[1], QStringLiteral("6.000,00"));
    // MC goal 80.000 (plain text), LP = 100.000 − 20.000 − 5.000.
    EXPECT_EQ(linha(l, "Margem de Contribuição").F_Metas, QStringLiteral("80000"));
    EXPECT_EQ(linha(l, "Lucro ou Prejuizo").F_Metas, QStringLiteral("75000"));
    EXPECT_EQ(linha(l, "Lucro ou Prejuizo").F_Fat[0], QStringLiteral("83.000,00"));
    EXPECT_EQ(linha(l, "Lucro ou Prejuizo").F_Fat[1], QStringLiteral("74.000,00"));
    EXPECT_EQ(linha(l, "Ponto de Equilibrio").F_Metas, QStringLiteral("6.250,00"));
    EXPECT_EQ(linha(l, "Ponto de Equilibrio").F_Fat[1], QStringLiteral("7.500,00"));
    const auto& s = l[0];
    EXPECT_EQ(s.F_Unidade, QStringLiteral("Orçamento  Projetado Sintético"));
    EXPECT_EQ(s.F_Fat_Per[0], QStringLiteral("10,00%"));
    EXPECT_EQ(s.F_Fat[2], QStringLiteral("Simulador 3"));
}

TEST(ProjetadoRegras, WithoutIncreaseEveryScaledRowEqualsItsGoal)
{
    TEntradaProjetado e;
    e.fat = 50000;
    e.cpi = 12345.5;
    e.inv = 1000;
    e.categorias = {cat("3", "IMPOSTOS", 1, 6000), cat("p_rece_ju", "JUROS RECEBIDOS E DESCONTOS", 4, 700)};
    const auto l = MontarProjetado(e);
    for (const auto& x : l) {
        if (x.F_Font == QLatin1String("1") || x.F_Tipo == QLatin1String("3"))
            continue;
        if (x.F_Unidade == QLatin1String("Custos Fixos Total") || x.F_Unidade == QLatin1String("Custos Fixos")
            || x.F_Unidade == QLatin1String("Lucro ou Prejuizo") || x.F_Unidade == QLatin1String("Ponto de Equilibrio"))
            continue;
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(QString(x.F_Fat[k]).remove(u'.').replace(u',', u'.').toDouble(),
                             QString(x.F_Metas).remove(u'.').replace(u',', u'.').toDouble())
                << x.F_Unidade.toStdString();
    }
    // Gross profit's goal is a plain number; the cost of product repeats its share.
    EXPECT_EQ(linha(l, "Lucro Bruto").F_Metas, QStringLiteral("31654,5"));
    EXPECT_EQ(linha(l, "Custo Do Produto Industrializado").F_Fat_Per[2], QStringLiteral("24,69%"));
    EXPECT_EQ(ValorPercentual(5, 10000), 500);
}

} // namespace projetado_regras_test
