// The row record and the row completion: texts in, texts out, against the revenue totals.
#include "planning/budget/conclusao_linha.h"
#include "planning/budget/tree_data.h"

#include <gtest/gtest.h>

using namespace planejamento;

namespace orcamento_linha_test {

// Goal and revenue per month; accumulated totals from January, as the revenue-totals query gives.
TotaisFaturamento totais(const std::array<double, 12>& meta, const std::array<double, 12>& fat)
{
    TotaisFaturamento t;
    double am = 0, af = 0;
    for (int m = 1; m <= 12; ++m) {
        am += meta[size_t(m - 1)];
        af += fat[size_t(m - 1)];
        t.pro[size_t(GrupoMes(m))] = TextoNumero(meta[size_t(m - 1)]);
        t.rea[size_t(GrupoMes(m))] = TextoNumero(fat[size_t(m - 1)]);
        // January has no accumulated group, so running sums are stored from February on. With
        // goals of 1000 a month, GrupoAcumulado(3) gets 3000.
        if (m > 1) {
            t.pro[size_t(GrupoAcumulado(m))] = TextoNumero(am);
            t.rea[size_t(GrupoAcumulado(m))] = TextoNumero(af);
        }
    }
    return t;
}

TTreeData linha(const QString& tipo, const QString& pro, const QString& rea, int mes = 1)
{
    TTreeData l;
    // The clear comes first because it writes "0,0" over every figure; done later it would wipe
    // the two texts set below.
    l.zerar();
    l.F_Tipo = tipo;
    l.mes(mes, PRO) = pro;
    l.mes(mes, REA) = rea;
    return l;
}

TEST(TreeData, ClearZerarAndFieldLayout)
{
    TTreeData l(QStringLiteral("obj"));
    for (int i = 0; i < 143; ++i)
        EXPECT_TRUE(l.campo(i).isEmpty()) << i;
    EXPECT_EQ(l.id_obj, QStringLiteral("obj"));
    l.F_Unidade = QStringLiteral("X");
    l.F_fonte = QStringLiteral("3");
    l.zerar();
    for (const QString& v : l.valores)
        EXPECT_EQ(v, QStringLiteral("0,0"));
    EXPECT_TRUE(l.F_Unidade.isEmpty());
    EXPECT_TRUE(l.F_fonte.isEmpty());
    EXPECT_EQ(l.id_obj, QStringLiteral("obj"));
    // Field 4 + 6g + k; the first accumulated group is ACFEV; January has none.
    l.valor(2, POR_REA) = QStringLiteral("acfev");
    // Comparing addresses proves that both ways in reach the same cell, not just equal texts: 4 +
    // 6 * 2 + 3 is field 19.
    EXPECT_EQ(&l.campo(4 + 6 * 2 + 3), &l.valor(2, POR_REA));
    EXPECT_EQ(*l.campo(QStringLiteral("F_ACFEV_POR_REA")), QStringLiteral("acfev"));
    EXPECT_EQ(l.campo(QStringLiteral("F_ACJAN_PRO")), nullptr);
    EXPECT_EQ(&l.campo(141), l.campo(QStringLiteral("F_ACDEZ_POR_VAR")));
    EXPECT_EQ(CodigoGrupo(21), QStringLiteral("DEZ"));
    EXPECT_EQ(GrupoMes(3), 3);
    EXPECT_EQ(GrupoAcumulado(3), 4);
    // Copied by value: two rows built from one local record share nothing.
    TTreeData a = l;
    l.F_Unidade = QStringLiteral("outra");
    EXPECT_TRUE(a.F_Unidade.isEmpty());
}

TEST(ConclusaoLinha, MonthlyFiguresByType)
{
    std::array<double, 12> meta{}, fat{};
    meta[0] = 50000;
    fat[0] = 40000;
    const TotaisFaturamento t = totais(meta, fat);
    // pro and rea go into the row; pro_, por_pro, var, por_rea and por_var are the texts expected
    // back.
    struct Caso {
        const char* nome;
        const char* tipo;
        const char* pro;
        const char* rea;
        int mes;
        const char* pro_, *por_pro, *var, *por_rea, *por_var;
    };
    // Only January has a goal (50000) and revenue (40000). Rows of type 1 and 2 give the
    // projection as a percentage: 10,00 becomes 5.000,00 and stays as the share 10,00%. Rows of
    // type 3 and 4 give an amount, from which the share is worked out: 100 / 50000 is 0,20%. The
    // variation is realized minus projected: 160 - 100 is 60, or 60% of the projected. A zero
    // divisor gives 0,00%, as when 100,00 is spent with nothing budgeted.
    const Caso casos[] = {
        {"tax percentage of the goal", "1", "10,00", "0,0", 1, "5.000,00", "10,00%", "-5.000,00", "0,00%", "-100,00%"},
        {"variable cost, no goal that month", "2", "12,50", "0,0", 2, "0,00", "12,50%", "0,00", "0,00%", "0,00%"},
        {"fixed cost, no goal", "3", "2.500,00", "0,0", 2, "2.500,00", "0,00%", "-2.500,00", "0,00%", "-100,00%"},
        {"over budget", "3", "100,00", "160,00", 1, "100,00", "0,20%", "60,00", "0,40%", "60,00%"},
        {"nothing budgeted", "4", "0,00", "100,00", 1, "0,00", "0,00%", "100,00", "0,25%", "0,00%"},
        {"under budget", "3", "100,00", "80,00", 1, "100,00", "0,20%", "-20,00", "0,20%", "-20,00%"},
        {"a small percentage", "1", "0,01", "0,0", 1, "5,00", "0,01%", "-5,00", "0,00%", "-100,00%"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TTreeData l = CalcularLinha(linha(QLatin1String(c.tipo), QString::fromUtf8(c.pro), QString::fromUtf8(c.rea), c.mes), t);
        EXPECT_EQ(l.mes(c.mes, PRO), QString::fromUtf8(c.pro_));
        EXPECT_EQ(l.mes(c.mes, POR_PRO), QString::fromUtf8(c.por_pro));
        EXPECT_EQ(l.mes(c.mes, VAR), QString::fromUtf8(c.var));
        EXPECT_EQ(l.mes(c.mes, POR_REA), QString::fromUtf8(c.por_rea));
        EXPECT_EQ(l.mes(c.mes, POR_VAR), QString::fromUtf8(c.por_var));
    }
}

TEST(ConclusaoLinha, AccumulatedPeriodsAreRunningSumsAgainstAccumulatedTotals)
{
    std::array<double, 12> meta{}, fat{};
    meta.fill(1000);
    fat.fill(800);
    const TotaisFaturamento t = totais(meta, fat);
    TTreeData l;
    l.zerar();
    l.F_Tipo = QStringLiteral("3");
    l.mes(1, PRO) = QStringLiteral("100,00");
    l.mes(2, PRO) = QStringLiteral("200,00");
    l.mes(3, PRO) = QStringLiteral("1.000,00");
    l.mes(3, REA) = QStringLiteral("600,00");
    const TTreeData antes = l;
    const TTreeData c = CalcularLinha(l, t);
    EXPECT_EQ(l.valores, antes.valores);   // the copy was completed, not the record given
    const int acmar = GrupoAcumulado(3);
    // Through March 100 + 200 + 1000 = 1300 is projected against a goal of 3000, so 43,33%; 600
    // realized against revenue of 2400 is 25,00%; the difference of -700 is -53,85% of 1300.
    EXPECT_EQ(c.valor(acmar, PRO), QStringLiteral("1.300,00"));
    EXPECT_EQ(c.valor(acmar, POR_PRO), QStringLiteral("43,33%"));
    EXPECT_EQ(c.valor(acmar, REA), QStringLiteral("600,00"));
    EXPECT_EQ(c.valor(acmar, POR_REA), QStringLiteral("25,00%"));
    EXPECT_EQ(c.valor(acmar, VAR), QStringLiteral("-700,00"));
    EXPECT_EQ(c.valor(acmar, POR_VAR), QStringLiteral("-53,85%"));
    // Nothing is typed after March, so the sum carries unchanged to December.
    EXPECT_EQ(c.valor(GrupoAcumulado(12), PRO), QStringLiteral("1.300,00"));
    // AtualizarLinha completes the very record it is given and must end with the same texts as the
    // copy.
    AtualizarLinha(l, t);
    EXPECT_EQ(l.valores, c.valores);
}

TEST(ConclusaoLinha, NumberTextRoutines)
{
    // The first value is divided by the ratio of the second to the third: 1000 / (500 / 2000) is
    // 4000. A zero in second or third place gives 0.
    EXPECT_EQ(DividirPorIndice("1000", "500", "2000"), QStringLiteral("4000"));
    EXPECT_EQ(DividirPorIndice("1000", "500", "0"), QStringLiteral("0"));
    EXPECT_EQ(DividirPorIndice("1000", "0", "2000"), QStringLiteral("0"));
    EXPECT_EQ(DividirPorIndice("1.900,00", "-4.200,00", "10000"), QStringLiteral("-4523,81"));
    // The first two values are taken from the third: 10000 - 1900 - 5800.
    EXPECT_EQ(Subtrair3("1900", "5800", "10.000,00"), QStringLiteral("2300"));
    EXPECT_EQ(Percentual("1", "3"), QStringLiteral("33,33"));
    // Empty text counts as zero, so this is a division by zero, answered with 0.
    EXPECT_EQ(Percentual("1", ""), QStringLiteral("0"));
    EXPECT_EQ(ValorDePercentual("12,5", "8.000,00"), QStringLiteral("1000"));
    EXPECT_EQ(VariacaoPercentual("150", "100"), QStringLiteral("50"));
    // 1000,10 - 0,1 leaves 1000: the result has no thousands point and no idle decimals.
    EXPECT_EQ(Somar({"1.000,10", "", "0,0", "-0,1"}), QStringLiteral("1000"));
    EXPECT_EQ(TextoNumero(0.1 + 0.2), QStringLiteral("0,3"));
    // Malformed text throws, while empty text is accepted as zero.
    EXPECT_THROW(ConverterValor(QStringLiteral("1,2,3")), std::invalid_argument);
    EXPECT_THROW(ConverterValor(QStringLiteral("abc")), std::invalid_argument);
}

} // namespace orcamento_linha_test
