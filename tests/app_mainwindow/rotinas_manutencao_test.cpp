#include "../app/app_fixture.h"

#include "app/mainwindow/rotinas_manutencao.h"
#include "platform/db/connection.h"

using zel::db::Query;

// Products and NCM codes in the schema's own tables.
class RotinasTest : public AppDbTest {
protected:
    void SetUp() override
    {
        AppDbTest::SetUp();
        zeltest::runSql(database,
                        "INSERT INTO nf_ncm (id, codigo, descricao, perc_aliq_nacional, perc_aliq_importacao) "
                        "VALUES (1, '73181500', 'Parafusos', 10.5, 22.25), "
                        "(2, '84713012', 'Computadores', 15, 30);");
    }
};

TEST_F(RotinasTest, TaxBurdenFromTheNcmByOrigin)
{
    Query::execute("INSERT INTO materia_prima (id, codigo, nome, id_ncm, origem, aliq_total_imposto) VALUES "
                   "(1, '1', 'Importado', 1, 1, NULL), (2, '2', 'Nacional', 2, 0, NULL), "
                   "(3, '3', 'Outro da NCM 2', 2, 3, 99), (4, '4', 'Ja tinha', 1, 0, 5)");
    RotinasManutencao::AtualizaAliqTransparencia();
    // Every product of the NCM gets the rate of the last listed product of that NCM.
    EXPECT_DOUBLE_EQ(Query::scalar("SELECT aliq_total_imposto FROM materia_prima WHERE id = 1").toDouble(), 22.25);
    EXPECT_DOUBLE_EQ(Query::scalar("SELECT aliq_total_imposto FROM materia_prima WHERE id = 4").toDouble(), 22.25);
    EXPECT_DOUBLE_EQ(Query::scalar("SELECT aliq_total_imposto FROM materia_prima WHERE id = 2").toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(Query::scalar("SELECT aliq_total_imposto FROM materia_prima WHERE id = 3").toDouble(), 15.0);
}

TEST_F(RotinasTest, NcmCodeAndDescriptionFilledIn)
{
    Query::execute("INSERT INTO materia_prima (id, codigo, nome, id_ncm, cod_ncm) VALUES "
                   "(1, '1', 'Sem NCM', 1, NULL), (2, '2', 'Com NCM', 2, '84713012')");
    EXPECT_EQ(RotinasManutencao::AtualizaNCM(), 1);
    EXPECT_EQ(Query::scalar("SELECT cod_ncm FROM materia_prima WHERE id = 1").toString(), "73181500");
    EXPECT_EQ(Query::scalar("SELECT desc_ncm FROM materia_prima WHERE id = 1").toString(), "Parafusos");
    EXPECT_TRUE(Query::scalar("SELECT desc_ncm FROM materia_prima WHERE id = 2").isNull());
}
