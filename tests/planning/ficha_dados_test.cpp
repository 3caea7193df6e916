// The cost sheet's component rows, prices and price-table item against the database.
#include "planejamento_fixture.h"
#include "planning/goals/ficha_tecnica.h"

using FichaDados = PlanejamentoTest;

namespace {

// Runs the cost sheet's storage functions against the test database, from creating component rows
// to the figures computed out of them. A row is first created with default or copied values, then
// saved with its real ones, and the stored totals are read back with plain SQL. The sums over
// those rows, together with the stored profit and proposed price, go into the same calculation the
// sheet uses. The helper here creates the products and materials that the rows refer to; unit and
// bar code are fixed, and the name is derived from the code.
void produto(int id, const char* codigo, double custo)
{
    zel::db::Query::execute(QStringLiteral("INSERT INTO materia_prima (id, codigo, nome, uni_medida, codigo_barras, "
                                           "PRT_PRECO_CUSTO, tipo_produto) VALUES (:id, :c, :n, 'KG', '789', :p, 11)"),
                            {{QStringLiteral("id"), id}, {QStringLiteral("c"), QString::fromLatin1(codigo)},
                             {QStringLiteral("n"), QStringLiteral("Item ") + QString::fromLatin1(codigo)},
                             {QStringLiteral("p"), custo}});
}

} // namespace

TEST_F(FichaDados, ComponentRowsGiveTheIdealPrice)
{
    produto(1, "PA1", 0);
    produto(2, "MP1", 4.25);
    // The arguments are the product that owns the sheet and the material used. The new row takes
    // its own copy of the material's code, name, unit, bar code and cost.
    const int mp = ficha::NovaMateriaPrima(1, 2);
    ASSERT_GT(mp, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONCAT(codigo, '|', nome, '|', un_medida, '|', cod_barras, '|', c_unitario) "
                                    "FROM ficha_tecnica_materiaprima WHERE id = :id"),
                     {{QStringLiteral("id"), mp}}).toString(),
              QStringLiteral("MP1|Item MP1|KG|789|4.25"));
    // The quantity is the last argument: 3 × 4,25 = 12,75 is stored as the row's total.
    ASSERT_TRUE(ficha::SalvarMateriaPrima(1, mp, 2, 3));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT c_total FROM ficha_tecnica_materiaprima WHERE id = :id"),
                            {{QStringLiteral("id"), mp}}).toDouble(), 12.75);
    // A row of another product is not saved through this one.
    EXPECT_FALSE(ficha::SalvarMateriaPrima(7, mp, 2, 5));

    const int se = ficha::NovaLinha(AbaFicha::ServicoTerceiro, 1);
    // A new row already has a placeholder name before anything is typed.
    EXPECT_EQ(ficha::Linhas(AbaFicha::ServicoTerceiro, 1).first()["nome"].toString(), QStringLiteral("Novo"));
    ASSERT_TRUE(ficha::SalvarLinha(AbaFicha::ServicoTerceiro, 1, se, QStringLiteral("Pintura"), QStringLiteral("UN"), 2.5, 1.2));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT total FROM ficha_tecnica_servicoterceiro WHERE id = :id"),
                            {{QStringLiteral("id"), se}}).toDouble(), 3.0);
    const int em = ficha::NovaLinha(AbaFicha::Embalagem, 1);
    ASSERT_TRUE(ficha::SalvarLinha(AbaFicha::Embalagem, 1, em, QStringLiteral("Caixa"), QStringLiteral("UN"), 1, 84.25));
    const int dp = ficha::NovaLinha(AbaFicha::Despesas, 1);
    ASSERT_TRUE(ficha::SalvarDespesa(1, dp, QStringLiteral("Comissão"), 12.346));
    // Expenses are stored with two decimals, so 12,346 comes back as 12,35, and 7,654 below
    // becomes 7,65.
    EXPECT_EQ(scalar(QStringLiteral("SELECT valor FROM ficha_tecnica_despesas WHERE id = :id"),
                     {{QStringLiteral("id"), dp}}).toDouble(), 12.35);
    const int dp2 = ficha::NovaLinha(AbaFicha::Despesas, 1);
    ASSERT_TRUE(ficha::SalvarDespesa(1, dp2, QStringLiteral("Frete"), 7.654));

    // CT 12,75 + 3 + 84,25 = 100; M 12,35 + 7,65 = 20; L 10.
    const TSomasFicha s = ficha::Somas(1);
    EXPECT_DOUBLE_EQ(s.MP + s.SE + s.EM + s.MO, 100.0);
    EXPECT_DOUBLE_EQ(s.M, 20.0);
    ficha::SalvarPreco(1, 10, 0);
    const auto preco = ficha::Preco(1);
    // The profit and proposed price go through the database before the calculation: 100 / (1 −
    // 0,30) = 142,8571.
    EXPECT_EQ(CalcularFicha(s, preco.lucro_desejado, preco.valor_proposto).Lbl_PrecoVendaTotalIdeal,
              QStringLiteral("142,8571"));

    EXPECT_TRUE(ficha::ExcluirMateriaPrima(1, mp));
    EXPECT_TRUE(ficha::Linhas(AbaFicha::MateriaPrima, 1).isEmpty());
}

TEST_F(FichaDados, AnotherMaterialForARowBringsItsOwnFigures)
{
    produto(1, "PA1", 0);
    produto(2, "MP1", 4.25);
    produto(3, "MP2", 10);
    // Gives MP2 a unit and bar code different from the helper's fixed ones; otherwise a row that
    // kept MP1's values could not be told apart.
    exec(QStringLiteral("UPDATE materia_prima SET uni_medida = 'M2', codigo_barras = '123' WHERE id = 3"));
    const int mp = ficha::NovaMateriaPrima(1, 2);
    ASSERT_TRUE(ficha::SalvarMateriaPrima(1, mp, 2, 3));
    // The row now names MP2: code, name, unit, bar code and cost are MP2's, the total from them.
    ASSERT_TRUE(ficha::SalvarMateriaPrima(1, mp, 3, 2));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONCAT(id_materia_prima, '|', codigo, '|', nome, '|', un_medida, '|', "
                                    "cod_barras, '|', c_unitario, '|', c_total) FROM ficha_tecnica_materiaprima "
                                    "WHERE id = :id"),
                     {{QStringLiteral("id"), mp}}).toString(),
              QStringLiteral("3|MP2|Item MP2|M2|123|10|20"));
    // The sum follows the replaced material: 2 × 10, with nothing left of the earlier 3 × 4,25.
    EXPECT_DOUBLE_EQ(ficha::Somas(1).MP, 20.0);
    // The same material again keeps the row's own cost; only the quantity changes the total.
    exec(QStringLiteral("UPDATE materia_prima SET PRT_PRECO_CUSTO = 11 WHERE id = 3"));
    ASSERT_TRUE(ficha::SalvarMateriaPrima(1, mp, 3, 4));
    // 4 × 10, not 4 × 11: a later change of the material's cost does not reach a row that keeps
    // its material.
    EXPECT_DOUBLE_EQ(ficha::Somas(1).MP, 40.0);
    // A material that does not exist is not saved.
    EXPECT_FALSE(ficha::SalvarMateriaPrima(1, mp, 999, 4));
    // The refused save leaves the row pointing at its former material.
    EXPECT_EQ(scalar(QStringLiteral("SELECT id_materia_prima FROM ficha_tecnica_materiaprima WHERE id = :id"),
                     {{QStringLiteral("id"), mp}}).toInt(), 3);
}

TEST_F(FichaDados, PriceTableItemIsUpdatedNotDuplicated)
{
    produto(1, "PA1", 0);
    exec(QStringLiteral("INSERT INTO tabela_preco (id, nome) VALUES (1, 'Varejo'), (2, 'Atacado')"));
    // The first argument is the price table and the second the product. The second call hits the
    // same pair and must overwrite the first, while the third belongs to another table and adds an
    // item.
    ficha::SalvarTabelaPreco(1, 1, 142.8571, 100);
    ficha::SalvarTabelaPreco(1, 1, 150, 110);
    ficha::SalvarTabelaPreco(2, 1, 130, 100);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tabela_preco_itens WHERE id_produto = 1")).toInt(), 2);
    // The last values win, and the cost of 110 fills both the gross price and the purchase price
    // columns.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CONCAT(preco_venda, '|', c_preco_bruto, '|', preco_compra) FROM "
                                    "tabela_preco_itens WHERE id_produto = 1 AND id_tabela_preco = 1")).toString(),
              QStringLiteral("150.00|110.00|110.00"));
}
