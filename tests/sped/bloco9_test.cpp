// Block 9: 9001, the 9900 lines in the order given, 9990 counting the block, 9999 as set.
#include <gtest/gtest.h>

#include "sped/efd/efd_bloco_9.h"

namespace {

// Sets the text format the expected lines rely on and fills block 9 by hand: each Entrada call
// appends one 9900 entry through New() and sets its record code and count. Nothing is written
// until a test calls the WriteRegistro methods, whose output gathers in Conteudo.
struct Bloco9 : TBloco_9 {
    Bloco9()
    {
        Delimitador = QStringLiteral("|");
        TrimString = true;
        CurMascara = QStringLiteral("#0.00");
    }
    void Entrada(const QString& reg, int n)
    {
        TRegistro9900* e = Registro9900()->New();
        e->REG_BLC = reg;
        e->QTD_REG_BLC = n;
    }
};

} // namespace

TEST(Bloco9, DozeEntradasDaoQuinzeLinhas)
{
    Bloco9 b;
    for (int i = 0; i < 12; ++i)
        b.Entrada(QStringLiteral("C%1").arg(100 + i), i);
    // Deliberately unlike the real total: 77 must come out untouched, while 9990 gives 15, from
    // 9001, twelve entries, itself and the 9999 line still to be written.
    b.Registro9999()->QTD_LIN = 77;
    b.WriteRegistro9001();
    b.WriteRegistro9900();
    b.WriteRegistro9990();
    b.WriteRegistro9999();
    ASSERT_EQ(b.Conteudo.size(), 15);
    EXPECT_EQ(b.Conteudo.first(), QStringLiteral("|9001|0|"));
    // Every entry in the order given, a zero count written as 0.
    EXPECT_EQ(b.Conteudo[1], QStringLiteral("|9900|C100|0|"));
    EXPECT_EQ(b.Conteudo[12], QStringLiteral("|9900|C111|11|"));
    EXPECT_EQ(b.Conteudo[13], QStringLiteral("|9990|15|"));
    EXPECT_EQ(b.Conteudo[14], QStringLiteral("|9999|77|"));
}

TEST(Bloco9, EscreverDuasVezesSomaDeNovoELimparRecomeca)
{
    Bloco9 b;
    b.Entrada(QStringLiteral("0000"), 1);
    b.WriteRegistro9900();
    b.WriteRegistro9900();
    EXPECT_EQ(b.Conteudo.size(), 2);
    // The counter adds up across calls, reaching 6 with just two lines in Conteudo.
    EXPECT_EQ(b.Registro9990()->QTD_LIN_9, 6);

    b.LimpaRegistros();
    EXPECT_TRUE(b.Conteudo.isEmpty());
    EXPECT_EQ(b.Registro9900()->Count(), 0);
    EXPECT_EQ(b.Registro9990()->QTD_LIN_9, 0);
    EXPECT_EQ(b.Registro9999()->QTD_LIN, 0);
    EXPECT_EQ(b.Registro9001()->IND_MOV, imComDados);
}
