#include "nota_fixture.h"

#include "platform/dialogs/dialogs.h"

namespace {

void lote(int item, double quantidade, const char* numero = "L1")
{
    zel::db::Query::execute("INSERT INTO NOTA_FISCAL_LOTE (NFL_NFI_ID, NFL_LOTE, NFL_QUANTIDADE) VALUES (:I, :L, :Q)",
                            {{"I", item}, {"L", numero}, {"Q", quantidade}});
}

} // namespace

TEST_F(NotaFiscalTest, BatchCheckListsTheItemsWhoseBatchesDoNotAddUp)
{
    nota(1);
    item(1, 1, 1, 2, {{"NFI_QCOM", 3.0}});
    item(2, 1, 2, 2, {{"NFI_QCOM", 10.0}});
    item(3, 1, 3, 2, {{"NFI_QCOM", 0.0}});   // nothing to spread, no batch rows: fine
    item(4, 1, 4, 1, {{"NFI_QCOM", 9.0}});   // product without batches
    item(5, 1, 5, 2, {{"NFI_QCOM", 0.3}});
    lote(1, 1.0, "A");
    lote(1, 2.0, "B");
    lote(2, 4.0, "A");
    lote(2, 5.0, "B");
    lote(5, 0.1, "A");
    lote(5, 0.2, "B");   // 0.1 + 0.2 is 0.3 to the places a quantity has
    auto& dm = DMManutencaoFiscal();
    EXPECT_TRUE(dm.NotaFiscalPossuiLote(1));
    EXPECT_THROW(dm.NotaFiscalLoteValidado(1), zel::ui::SilentAbort);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.lastText(), "O(s) item(ns) [2,] possuem quantidade(s) diferente do lote. Favor verificar.");

    lote(2, 1.0, "C");
    item(6, 1, 6, 2, {{"NFI_QCOM", 2.0}});
    item(7, 1, 7, 2);   // empty quantity: read as 0, and its batch makes it differ
    lote(7, 1.0);
    EXPECT_THROW(dm.NotaFiscalQuantidadeDiferente(1), zel::ui::SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "O(s) item(ns) [6,7,] possuem quantidade(s) diferente do lote. Favor verificar.");
}

TEST_F(NotaFiscalTest, BatchCheckPassesWithoutBatchControlledProducts)
{
    nota(1);
    item(1, 1, 1, 1, {{"NFI_QCOM", 5.0}});
    lote(1, 1.0);   // a batch row of a product that keeps none is not checked
    auto& dm = DMManutencaoFiscal();
    EXPECT_FALSE(dm.NotaFiscalPossuiLote(1));
    EXPECT_NO_THROW(dm.NotaFiscalLoteValidado(1));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(dm.NotaFiscalQuantidadeDiferente(2));   // a note without items
}

TEST_F(NotaFiscalTest, BatchesWithoutStockMovementOfTheirProduct)
{
    nota(1);
    item(1, 1, 1, 2, {{"NFI_QCOM", 2.0}});
    lote(1, 1.0, "L-OK");
    lote(1, 1.0, "L-X");
    exec("INSERT INTO estoque_movimento (id, id_produto, lote) VALUES (1, 2, 'L-OK'), (2, 1, 'L-X')");
    auto& dm = DMManutencaoFiscal();
    EXPECT_THROW(dm.NotaFiscalLoteSemReferencia(1), zel::ui::SilentAbort);
    EXPECT_EQ(dialogs.lastText(),
              "O(s) item(ns) [Item: 1 - Lote: L-X, ] possuem lotes que não são dos respectivos produtos. Favor verificar.");
    exec("UPDATE estoque_movimento SET id_produto = 2 WHERE id = 2");
    EXPECT_FALSE(dm.NotaFiscalLoteSemReferencia(1));
}

TEST_F(NotaFiscalTest, StockFlagOfACfop)
{
    exec("INSERT INTO NF_CFOP (CODIGO, ATUALIZAR_ESTOQUE) VALUES (5949, 'N'), (5102, 'S')");
    auto& dm = DMManutencaoFiscal();
    EXPECT_EQ(dm.GetCFOPAtualizarEstoque(5949), "N");
    EXPECT_EQ(dm.GetCFOPAtualizarEstoque(5102), "S");
    EXPECT_EQ(dm.GetCFOPAtualizarEstoque(1234), "S");   // missing
}
