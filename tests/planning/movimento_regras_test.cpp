// Cost of goods sold from the budget's stock movement.
#include "planning/goals/movimento_estoque.h"

#include <gtest/gtest.h>

// Works on the structure alone, without a database. Cost is opening plus entries minus closing,
// and the closing becomes the next month's opening.
TEST(MovimentoRegras, CostOfGoodsSoldChainsClosingToNextOpening)
{
    TMovimentoEstoque m;
    m.JAN_M_Inicial = 1000;
    m.M_Entrada[0] = 500;
    m.M_Final[0] = 300;
    m.M_Entrada[1] = 200;
    m.M_Final[1] = 100;
    // March's entries and closing typed while February's closing is there; April without closing.
    m.M_Entrada[3] = 80;
    const auto l = MontarLinhasEstoque(m);
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[0].F_Nome, QStringLiteral("Custo de Mercadoria e Produtos Vendidos"));
    EXPECT_EQ(l[0].meses[0], QStringLiteral("1.200,00"));
    EXPECT_EQ(l[0].meses[1], QStringLiteral("400,00"));
    // March has neither entries nor closing, so its whole opening of 100 counts as cost.
    EXPECT_EQ(l[0].meses[2], QStringLiteral("100,00"));
    // March's absent closing opens April as zero: 0 + 80 - 0.
    EXPECT_EQ(l[0].meses[3], QStringLiteral("80,00"));
    EXPECT_EQ(l[2].F_Nome, QStringLiteral("Estoque Inicial"));
    EXPECT_EQ(l[2].meses[1], QStringLiteral("300,00"));
    EXPECT_EQ(l[3].meses[0], QStringLiteral("500,00"));
    EXPECT_EQ(l[4].meses[11], QStringLiteral("0,00"));
    EXPECT_EQ(l[1].F_Nivel, QStringLiteral("0"));
    EXPECT_EQ(l[4].F_Id, QStringLiteral("4"));
    // Text that is no number and empty text both count as zero, leaving 0 + 0 - 1000,50.
    EXPECT_EQ(CalcularCustoVendido(QStringLiteral("x"), QString(), QStringLiteral("1.000,5")),
              QStringLiteral("-1.000,50"));
}
