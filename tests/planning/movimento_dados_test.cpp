// The budget's stock movement row against the database.
#include "planejamento_fixture.h"
#include "planning/goals/movimento_estoque.h"

using MovimentoDados = PlanejamentoTest;

// Opening is repeatable: the first call inserts the budget's row and the second finds it, so the
// count stays at 1.
TEST_F(MovimentoDados, FirstOpeningCreatesOneEmptyRowAndSavesGoToTheirColumns)
{
    TMovimentoEstoque m = movimento_estoque::Abrir(3);
    m = movimento_estoque::Abrir(3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM movimento_estoque WHERE id_orcamento_geral = 3")).toInt(), 1);
    // A figure not typed yet is kept as absent, not as zero, although the lines below show it as
    // 0,00.
    EXPECT_FALSE(m.JAN_M_Inicial.has_value());
    for (const auto& l : MontarLinhasEstoque(m))
        for (const auto& v : l.meses)
            if (!v.isEmpty())
                EXPECT_EQ(v, QStringLiteral("0,00"));

    // linha is the line's id, \"1\" opening, \"2\" entries and \"4\" closing; mes counts from 0.
    struct Caso {
        const char* linha;
        int mes;
        double valor;
        bool aceito;
    };
    // The last two are refused: an opening stock outside January, because it follows the previous
    // closing, and an empty line id.
    const Caso casos[] = {{"1", 0, 1000, true}, {"2", 0, 500, true}, {"4", 0, 300, true}, {"2", 1, 200, true},
                          {"4", 1, 100, true},  {"1", 1, 77, false}, {"", 0, 5, false}};
    for (const Caso& c : casos)
        EXPECT_EQ(movimento_estoque::Salvar(3, QString::fromLatin1(c.linha), c.mes, c.valor), c.aceito) << c.linha;
    const auto l = MontarLinhasEstoque(movimento_estoque::Abrir(3));
    // January costs 1000 + 500 - 300 = 1200; February opens with 300, so 300 + 200 - 100 = 400.
    EXPECT_EQ(l[0].meses[0], QStringLiteral("1.200,00"));
    EXPECT_EQ(l[0].meses[1], QStringLiteral("400,00"));
    EXPECT_EQ(l[2].meses[1], QStringLiteral("300,00"));
    // What the budget statements read: the same cost through the stored figures.
    EXPECT_EQ(scalar(QStringLiteral("SELECT JAN_M_Final + FEV_M_Entrada - FEV_M_Final FROM movimento_estoque "
                                    "WHERE id_orcamento_geral = 3")).toDouble(), 400.0);
}
