#include "fiscal_toolkit/validation/calc_digito.h"

#include "util_print_qstring.h"

#include <gtest/gtest.h>

using namespace vorq;

namespace {

struct Caso {
    const char* documento;
    int inicial, final, atual;
    TVorqCalcDigFormula formula;
    int soma, modulo, digito;
};

TEST(CalcDigito, WeightCyclesAndFormulas)
{
    const Caso casos[] = {
        {"1", 2, 9, 0, frModulo11, 2, 2, 9},
        // Nine ones, weights 2..9 then 2 again for the ninth from the right.
        {"111111111", 2, 9, 0, frModulo11, 46, 2, 9},
        // Descending 9..2 then 9 again.
        {"111111111", 9, 2, 0, frModulo11, 53, 9, 2},
        // Starting weight 5: rightmost 5, next 6.
        {"11", 2, 9, 5, frModulo11, 11, 0, 0},
        // A starting weight outside the range is ignored.
        {"11", 2, 9, 12, frModulo11, 5, 5, 6},
        {"18", 2, 1, 0, frModulo10, 8, 8, 2},
        {"", 2, 9, 0, frModulo11, 0, 0, 0},
        {"", 2, 9, 0, frModulo10, 0, 0, 0},
        {"", 2, 9, 0, frModulo10PIS, 0, 0, 0},
        {"5", 2, 9, 0, frModulo10, 1, 1, 9},       // 10 counts 1
        {"0", 2, 9, 0, frModulo10, 0, 0, 0},
        {"a1", 2, 9, 0, frModulo11, 2, 2, 9},      // a non-digit counts 0
        {"6", 2, 9, 0, frModulo10PIS, 12, 1, 0},
    };
    for (const Caso& c : casos) {
        TVorqCalcDigito m;
        m.Documento = QString::fromLatin1(c.documento);
        m.MultiplicadorInicial = c.inicial;
        m.MultiplicadorFinal = c.final;
        m.MultiplicadorAtual = c.atual;
        m.FormulaDigito = c.formula;
        m.Calcular();
        EXPECT_EQ(m.SomaDigitos(), c.soma) << c.documento << " " << c.inicial << "-" << c.final;
        EXPECT_EQ(m.ModuloFinal(), c.modulo) << c.documento;
        EXPECT_EQ(m.DigitoFinal(), c.digito) << c.documento;
    }
}

TEST(CalcDigito, CalculoPadraoAndFreeRoutine)
{
    TVorqCalcDigito m;
    m.Documento = "123";
    m.MultIni() = 3;
    m.MultFim() = 7;
    m.MultAtu() = 4;
    m.FormulaDigito = frModulo10;
    m.Calcular();
    m.CalculoPadrao();
    EXPECT_EQ(m.MultiplicadorInicial, 2);
    EXPECT_EQ(m.MultiplicadorFinal, 9);
    EXPECT_EQ(m.MultiplicadorAtual, 0);
    EXPECT_EQ(m.FormulaDigito, frModulo11);
    EXPECT_EQ(m.Documento, "123");  // the document stays
    m.Calcular();
    EXPECT_EQ(m.SomaDigitos(), 3 * 2 + 2 * 3 + 1 * 4);
    EXPECT_EQ(CalcularModulo11("1"), "9");
    EXPECT_EQ(CalcularModulo11("111111111", 2, 11), QString::number(11 - (2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10) % 11));
}

} // namespace
