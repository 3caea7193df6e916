/*
 * Checks how a band's price is found by diameter and length, and when a deleted band really leaves
 * the database. The fixture posts one table and four bands through the data module's datasets, and
 * the tests read them back through the price lookup or by SQL. The posted table's key is kept in a
 * member that the tests pass to those reads.
 */
#include "estoque_fixture.h"

#include "registrations/dm_pesquisa_cadastro.h"

// A product table with bands of diameter "1/2" made through the data module's datasets.
class TabelaMedidasTest : public EstoqueTest {
protected:
    void SetUp() override
    {
        EstoqueTest::SetUp();
        TDM_Estoque& dm = DM_Estoque();
        dm.cdsTabelaProduto->open();
        dm.cdsTabelaProduto->append();
        dm.cdsTabelaProduto->setValue("tbp_descricao", "Tubos");
        dm.cdsTabelaProduto->post();
        // Read after the post, from the row the bands are then added under; banda() itself never
        // receives this key.
        tabela = dm.cdsTabelaProduto->value("tbp_id").toInt();
        banda("1/2", 0, 6, 10.00);
        banda("1/2", 6.0001, 12, 18.00);
        banda("3/4", 0, 12, 25.50);
        banda("1/2", 20, 10, 99.00);   // final below initial: stored, matches nothing
    }
    void TearDown() override
    {
        DestruirDMPesquisaCadastro();
        EstoqueTest::TearDown();
    }
    // Sets neither the band's own key nor the table's: the dataset has to fill in both, and the
    // key checks in the tests rely on that.
    void banda(const QString& diametro, double de, double ate, double valor)
    {
        DataSet& b = *DM_Estoque().cdsTabelaProdutoItem;
        b.append();
        b.setValue("tpi_descricao_diametro", diametro);
        b.setValue("tpi_comprimento_inicio", de);
        b.setValue("tpi_comprimento_fim", ate);
        b.setValue("tpi_valor", valor);
        b.post();
    }
    using DataSet = zel::db::DataSet;
    int tabela = 0;
};

TEST_F(TabelaMedidasTest, BandValueByDiameterAndLength)
{
    // A valor of -1 means no band matches. Both ends of a band count, so 0, 6 and 12 find a price,
    // while 6.00005 falls in the gap between 6 and 6.0001. Length 15 lies between the ends of the
    // reversed 20 to 10 band and must still find nothing.
    struct Caso {
        const char* diametro;
        double comprimento;
        double valor;
    } casos[] = {
        {"1/2", 6, 10.00},  {"1/2", 0, 10.00},       {"1/2", 7, 18.00}, {"1/2", 12, 18.00},
        {"1/2", 13, -1},    {"1/2", 6.00005, -1},    {"3/4", 6, 25.50}, {"1", 6, -1},
        {"1/2", 15, -1},
    };
    TDMPesquisaCadastro& p = DMPesquisaCadastro();
    for (const Caso& c : casos) {
        SCOPED_TRACE(QStringLiteral("%1 × %2").arg(c.diametro).arg(c.comprimento).toStdString());
        EXPECT_DOUBLE_EQ(p.GetProdutoValorDimensional(tabela, c.diametro, c.comprimento), c.valor);
    }
    EXPECT_DOUBLE_EQ(p.GetProdutoValorDimensional(tabela + 1, "1/2", 6), -1);
    // Each band got its key from its sequence and the table's key.
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT tpi_id) FROM TABELA_PRODUTO_ITEM WHERE tpi_tbp_id = :t", {{"t", tabela}}).toInt(), 4);
    // Four bands were posted, so the sequence has to stand at 4.
    EXPECT_EQ(scalar("SELECT VALOR FROM IDENTIFICADOR WHERE ID = 'gen_tab_prod_item_id'").toInt(), 4);
}

TEST_F(TabelaMedidasTest, DiametersOnceInTextOrderAndBandDeletesWaitForTheSave)
{
    TDM_Estoque& dm = DM_Estoque();
    dm.cdsDiametro->setParam("tpi_tbp_id", tabela);
    dm.cdsDiametro->open();
    QStringList d;
    for (int i = 0; i < dm.cdsDiametro->recordCount(); ++i)
        d << dm.cdsDiametro->valueAt(i, "tpi_descricao_diametro").toString();
    EXPECT_EQ(d, QStringList({"1/2", "3/4"}));

    auto bandas = [&] { return scalar("SELECT COUNT(*) FROM TABELA_PRODUTO_ITEM WHERE tpi_tbp_id = :t", {{"t", tabela}}).toInt(); };
    dm.cdsTabelaProdutoItem->first();
    dm.cdsTabelaProdutoItem->remove();
    // The row has left the dataset but not the database, which is why cancelling can bring it
    // back.
    EXPECT_EQ(bandas(), 4);
    dm.CancelarTabelaProduto();
    EXPECT_EQ(dm.cdsTabelaProdutoItem->recordCount(), 4);
    EXPECT_DOUBLE_EQ(DMPesquisaCadastro().GetProdutoValorDimensional(tabela, "1/2", 6), 10.00);

    dm.cdsTabelaProdutoItem->first();
    dm.cdsTabelaProdutoItem->remove();
    dm.AplicarTabelaProduto();
    EXPECT_EQ(bandas(), 3);
    // The first row was the "1/2" band from 0 to 6, so length 6 no longer has a price.
    EXPECT_DOUBLE_EQ(DMPesquisaCadastro().GetProdutoValorDimensional(tabela, "1/2", 6), -1);
}
