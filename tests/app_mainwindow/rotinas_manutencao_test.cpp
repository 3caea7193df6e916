/*
 * Runs the maintenance routines that fill in missing product and technical sheet data from other
 * tables. Each test inserts rows that lack the data next to rows that already have it, calls one
 * routine and reads the table back. The rule they share is that a value already present is never
 * overwritten. The NCM rows come from SetUp, so a test only adds its own products.
 */
#include "../app/app_fixture.h"

#include "app/mainwindow/rotinas_manutencao.h"
#include "platform/db/connection.h"

using zel::db::Query;

// Products and NCM codes in the schema's own tables.
class RotinasTest : public AppDbTest {
protected:
    // The base SetUp goes first because the insert needs the database it prepares.
    void SetUp() override
    {
        AppDbTest::SetUp();
        zeltest::runSql(database,
                        "INSERT INTO nf_ncm (id, codigo, descricao, perc_aliq_nacional, perc_aliq_importacao) "
                        "VALUES (1, '73181500', 'Parafusos', 10.5, 22.25), "
                        "(2, '84713012', 'Computadores', 15, 30);");
    }
};

TEST_F(RotinasTest, TaxBurdenFromTheNcmByEachProductsOwnOrigin)
{
    // Two products of NCM 1 with different origins listed one after the other, a product of NCM 2,
    // and products that already have a rate.
    Query::execute("INSERT INTO materia_prima (id, codigo, nome, id_ncm, origem, aliq_total_imposto) VALUES "
                   "(1, '1', 'Importado', 1, 1, NULL), (2, '2', 'Nacional', 2, 0, NULL), "
                   "(3, '3', 'Outro da NCM 2', 2, 3, 99), (4, '4', 'Ja tinha', 1, 0, 5), "
                   "(5, '5', 'Nacional da NCM 1', 1, 5, NULL)");
    // Products 1 and 5 share NCM 1 but differ in origin, so a rate picked once per NCM would be
    // wrong for one of them. Origin 1 takes the import rate, origins 0 and 5 the national one.
    RotinasManutencao::AtualizaAliqTransparencia();
    const struct {
        int id;
        double aliquota;
    } casos[] = {
        {1, 22.25},   // imported: the import rate
        {5, 10.5},    // national, same NCM, listed after it: the national rate
        {2, 15.0},
        {3, 99.0},    // a rate already set stays
        {4, 5.0},
    };
    // A rate left NULL would read as 0, which no case expects, so an unfilled product fails here.
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(Query::scalar("SELECT aliq_total_imposto FROM materia_prima WHERE id = :id", {{"id", c.id}})
                             .toDouble(),
                         c.aliquota)
            << "product " << c.id;
}

TEST_F(RotinasTest, SheetRowsTakeTheirOwnQuantityTimesTheMaterialsCost)
{
    Query::execute("INSERT INTO materia_prima (id, codigo, nome, uni_medida, codigo_barras) VALUES "
                   "(7, '77', 'Chapa', 'KG', '789')");
    // The movements point to the material by its code, 77, and not by its id, 7. The expected unit
    // cost is 4, the entry of movement 2, not the sum 7 or the average 3.5.
    Query::execute("INSERT INTO estoque_movimento (id, id_produto, entrada_uni_financeiro) VALUES (1, 77, 3), (2, 77, 4)");
    // Two sheets use the material, one of them already filled in with its own figures.
    Query::execute("INSERT INTO ficha_tecnica_materiaprima (id, id_ficha_tecnica, id_materia_prima, quantidade, nome, "
                   "c_unitario, c_total) VALUES (1, 100, 7, 2, NULL, NULL, NULL), (2, 200, 7, 10, NULL, NULL, NULL), "
                   "(3, 300, 7, 5, 'Chapa', 1, 5)");
    // The result counts the rows filled in: sheets 100 and 200, not the one that already had its
    // figures.
    EXPECT_EQ(RotinasManutencao::AtualizaFichaTecnica(), 2);
    Query q("SELECT id, nome, c_unitario, c_total FROM ficha_tecnica_materiaprima ORDER BY id");
    q.exec();
    // Totals are each row's own quantity times the cost: 2 x 4 = 8 and 10 x 4 = 40. The third row
    // keeps its cost of 1 and total of 5.
    const struct {
        const char* nome;
        double unitario, total;
    } esperado[] = {{"Chapa", 4, 8}, {"Chapa", 4, 40}, {"Chapa", 1, 5}};
    // Rows are matched to the expected values by position, which relies on the ORDER BY id above.
    for (const auto& e : esperado) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value("nome").toString(), e.nome);
        EXPECT_DOUBLE_EQ(q.value("c_unitario").toDouble(), e.unitario) << q.value("id").toInt();
        EXPECT_DOUBLE_EQ(q.value("c_total").toDouble(), e.total) << q.value("id").toInt();
    }
}

TEST_F(RotinasTest, NcmCodeAndDescriptionFilledIn)
{
    Query::execute("INSERT INTO materia_prima (id, codigo, nome, id_ncm, cod_ncm) VALUES "
                   "(1, '1', 'Sem NCM', 1, NULL), (2, '2', 'Com NCM', 2, '84713012')");
    EXPECT_EQ(RotinasManutencao::AtualizaNCM(), 1);
    EXPECT_EQ(Query::scalar("SELECT cod_ncm FROM materia_prima WHERE id = 1").toString(), "73181500");
    EXPECT_EQ(Query::scalar("SELECT desc_ncm FROM materia_prima WHERE id = 1").toString(), "Parafusos");
    // Product 2 already had its code, so the routine skips the whole row and its empty description
    // stays NULL.
    EXPECT_TRUE(Query::scalar("SELECT desc_ncm FROM materia_prima WHERE id = 2").isNull());
}
