// Stock posting of a note's items and the automatic batch choice, earliest expiry first.
#include "status_fixture.h"

#include "fiscal/estoque_nf.h"

using namespace zel::fiscal;

namespace {

std::unique_ptr<zel::db::DataSet> movimentosDaNota(int nota)
{
    return zel::db::AbrirConsulta("SELECT * FROM estoque_movimento WHERE ETM_NFE_ID = :n ORDER BY id", {{"n", nota}});
}

} // namespace

TEST_F(NotaEfeitosTest, ExitQuantityFollowsTheConversionFactor)
{
    struct Caso {
        QVariant unidade;
        QVariant fator;
        double saida;
    };
    const Caso casos[] = {
        {"UN", 12.0, 120.0},   // 10 boxes of 12
        {"UN", 0.0, 10.0},     // a zero factor converts nothing
        {{}, 12.0, 10.0},      // no unit conversion
    };
    int id = 1;
    for (const Caso& c : casos) {
        SCOPED_TRACE(id);
        nota(id, "F");
        item(id, id, 1, 1,
             {{"NFI_QCOM", 10.0}, {"NFI_UNIDADE_CONVERSAO", c.unidade}, {"NFI_FATOR_CONVERSAO", c.fator},
              {"NFI_VPROD", 600.0}, {"NFI_VDESC", 20.0}, {"NFI_VFRETE", 20.0}, {"NFI_ATUALIZAR_ESTOQUE", "S"}});
        AtualizarEstoque(id);
        auto m = movimentosDaNota(id);
        ASSERT_EQ(m->recordCount(), 1);
        EXPECT_DOUBLE_EQ(m->value("saida_fisico").toDouble(), c.saida);
        // Whatever the quantity, the movement carries the item's total once.
        EXPECT_NEAR(m->value("saida_financeiro").toDouble(), 600.0, 1e-6);
        EXPECT_NEAR(m->value("saida_uni_financeiro").toDouble(), 600.0 / c.saida, 1e-4);
        ++id;
    }
}

TEST_F(NotaEfeitosTest, OnlyItemsFlaggedForStockArePosted)
{
    nota(1, "F");
    item(1, 1, 1, 1, {{"NFI_QCOM", 2.0}, {"NFI_ATUALIZAR_ESTOQUE", "N"}});
    item(2, 1, 2, 1, {{"NFI_QCOM", 3.0}, {"NFI_ATUALIZAR_ESTOQUE", "S"}, {"NFI_COR", 4}, {"NFI_TAMANHO", 0}});
    exec("INSERT INTO NOTA_FISCAL_ITEM_GRADE (NIG_NFI_ID, NIG_GRL_LINHA_ID, NIG_GRL_COLUNA_ID, NIG_QUANTIDADE) "
         "VALUES (2, 7, 8, 3)");
    AtualizarEstoque(1);
    auto m = movimentosDaNota(1);
    ASSERT_EQ(m->recordCount(), 1);
    EXPECT_EQ(m->value("ETM_NFI_ID").toInt(), 2);
    EXPECT_EQ(m->value("ESM_COR").toInt(), 4);
    EXPECT_TRUE(m->value("ESM_TAMANHO").isNull());   // only above zero
    EXPECT_EQ(valor("SELECT CONCAT(esg_grl_id, '/', esg_grc_id, '/', CAST(esg_quantidade AS SIGNED)) FROM estoque_movimento_grade "
                    "WHERE esg_esm_id = :m",
                    {{"m", m->value("id")}})
                  .toString(),
              "7/8/3");
}

TEST_F(NotaEfeitosTest, EntryNotesPostEntriesValuedOnlyWhenTheyAreProductEntries)
{
    nota(1, "F", 2);
    item(1, 1, 1, 1, {{"NFI_QCOM", 4.0}, {"NFI_VPROD", 80.0}, {"NFI_ATUALIZAR_ESTOQUE", "S"}});
    nota(2, "F", 0);   // an entry issued by the company moves no quantity
    item(2, 2, 1, 1, {{"NFI_QCOM", 4.0}, {"NFI_VPROD", 80.0}, {"NFI_ATUALIZAR_ESTOQUE", "S"}});
    nota(3, "A", 2);   // not authorised: no value
    item(3, 3, 1, 1, {{"NFI_QCOM", 4.0}, {"NFI_VPROD", 80.0}, {"NFI_ATUALIZAR_ESTOQUE", "S"}});
    for (int n : {1, 2, 3})
        AtualizarEstoque(n);
    auto m1 = movimentosDaNota(1);
    EXPECT_DOUBLE_EQ(m1->value("entrada_fisico").toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(m1->value("entrada_uni_financeiro").toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(m1->value("entrada_financeiro").toDouble(), 80.0);
    EXPECT_EQ(m1->value("id_tipo").toInt(), 1);
    EXPECT_DOUBLE_EQ(movimentosDaNota(2)->value("entrada_fisico").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(movimentosDaNota(3)->value("entrada_fisico").toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(movimentosDaNota(3)->value("entrada_financeiro").toDouble(), 0.0);
}

TEST_F(NotaEfeitosTest, BatchControlledItemPostsOneRowPerBatch)
{
    nota(1, "F");
    item(1, 1, 1, 2, {{"NFI_QCOM", 10.0}, {"NFI_VPROD", 100.0}, {"NFI_ATUALIZAR_ESTOQUE", "S"}});
    exec("INSERT INTO NOTA_FISCAL_LOTE (NFL_NFI_ID, NFL_LOTE, NFL_QUANTIDADE, NFL_DATA_VENCIMENTO, NFL_PRECO_MAXIMO) "
         "VALUES (1, 'L4', 4, '2027-01-31', 9.9), (1, 'L6', 6, NULL, NULL)");
    AtualizarEstoque(1);
    auto m = movimentosDaNota(1);
    ASSERT_EQ(m->recordCount(), 2);
    EXPECT_EQ(m->valueAt(0, "lote").toString(), "L4");
    EXPECT_DOUBLE_EQ(m->valueAt(0, "saida_fisico").toDouble(), 4.0);
    EXPECT_EQ(m->valueAt(0, "lote_data_vencimento").toDate(), QDate(2027, 1, 31));
    EXPECT_DOUBLE_EQ(m->valueAt(0, "preco_maximo_consumidor").toDouble(), 9.9);
    EXPECT_EQ(m->valueAt(1, "lote").toString(), "L6");
    EXPECT_DOUBLE_EQ(m->valueAt(1, "saida_fisico").toDouble(), 6.0);
    EXPECT_TRUE(m->valueAt(1, "lote_data_vencimento").isNull());
    EXPECT_TRUE(m->valueAt(1, "preco_maximo_consumidor").isNull());
    // Each row carries its share: the money balance moves by the item total once.
    EXPECT_DOUBLE_EQ(m->valueAt(0, "saida_uni_financeiro").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(m->valueAt(0, "saida_financeiro").toDouble() + m->valueAt(1, "saida_financeiro").toDouble(), 100.0);
}

TEST_F(NotaEfeitosTest, KitComponentsLeaveWithTheKitAtTheirCost)
{
    exec("INSERT INTO materia_prima (id, codigo, nome, controlar_lote) VALUES (4, 'K', 'Kit', 'N'), (5, 'A', 'Peça A', 'N')");
    exec("INSERT INTO MATERIA_PRIMA_COMPOSICAO (id, produto_pai_id, produto_filho_id, produto_quantidade) VALUES (1, 4, 5, 2)");
    movimento(400, 5, 50, 0, {}, QString(), {}, 7.5);   // A was last bought at 7.50
    nota(1, "F");
    item(1, 1, 1, 4, {{"NFI_QCOM", 3.0}, {"NFI_VPROD", 90.0}, {"NFI_ATUALIZAR_ESTOQUE", "S"}});
    AtualizarEstoque(1);
    auto m = zel::db::AbrirConsulta("SELECT * FROM estoque_movimento WHERE ETM_NFE_ID = 1 AND id_produto = 5");
    ASSERT_EQ(m->recordCount(), 1);
    EXPECT_DOUBLE_EQ(m->value("saida_fisico").toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(m->value("saida_uni_financeiro").toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(m->value("saida_financeiro").toDouble(), 45.0);
    EXPECT_EQ(m->value("ETM_NFI_ID").toInt(), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM estoque_movimento WHERE ETM_NFE_ID = 1 AND id_produto = 4"), 1);

    // Entry notes do not take components in.
    nota(2, "F", 2);
    item(2, 2, 1, 4, {{"NFI_QCOM", 3.0}, {"NFI_ATUALIZAR_ESTOQUE", "S"}});
    AtualizarEstoque(2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM estoque_movimento WHERE ETM_NFE_ID = 2"), 1);
}

class AlocacaoLoteTest : public NotaEfeitosTest {
protected:
    void SetUp() override
    {
        NotaEfeitosTest::SetUp();
        nota(1);
        item(1, 1, 1, 2, {{"NFI_QCOM", 10.0}});
    }
    static QString lotesDoItem(int item)
    {
        return scalar("SELECT GROUP_CONCAT(CONCAT(NFL_LOTE, ':', NFL_QUANTIDADE) ORDER BY NFL_ID) FROM NOTA_FISCAL_LOTE "
                      "WHERE NFL_NFI_ID = :i",
                      {{"i", item}})
            .toString();
    }
};

TEST_F(AlocacaoLoteTest, EarliestExpiryFirst)
{
    movimento(1, 2, 8, 0, {}, "L8", QDate(2027, 9, 1));
    movimento(2, 2, 4, 0, {}, "L4", QDate(2027, 3, 1));
    GerarLoteNotaFiscalItem(1, 10, true);
    EXPECT_EQ(lotesDoItem(1), "L4:4,L8:6");
    EXPECT_EQ(valor("SELECT NFL_DATA_VENCIMENTO FROM NOTA_FISCAL_LOTE WHERE NFL_LOTE = 'L4'").toDate(), QDate(2027, 3, 1));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(AlocacaoLoteTest, WhatTheBatchesDoNotCoverStaysUnallocated)
{
    movimento(1, 2, 4, 0, {}, "L4", QDate(2027, 3, 1));
    movimento(2, 2, 5, 0, {}, "L3", QDate(2027, 4, 1));
    movimento(3, 2, 0, 2, {}, "L3");
    movimento(4, 2, 9, 0, {}, QString());   // no batch: never allocated
    GerarLoteNotaFiscal(1);
    EXPECT_EQ(lotesDoItem(1), "L4:4,L3:3");
    GerarLoteNotaFiscal(1);   // the item has batches now: left alone
    EXPECT_EQ(lotesDoItem(1), "L4:4,L3:3");
}

TEST_F(AlocacaoLoteTest, BatchesReservedByOtherOpenExitNotesAreSkipped)
{
    movimento(1, 2, 4, 0, {}, "L4", QDate(2027, 3, 1));
    movimento(2, 2, 20, 0, {}, "L20", QDate(2028, 1, 1));
    nota(2);
    item(2, 2, 1, 2, {{"NFI_QCOM", 4.0}});
    exec("INSERT INTO NOTA_FISCAL_LOTE (NFL_NFI_ID, NFL_LOTE, NFL_QUANTIDADE) VALUES (2, 'L4', 4)");
    nota(3, "F");   // an authorised note reserves nothing any more
    item(3, 3, 1, 2, {{"NFI_QCOM", 15.0}});
    exec("INSERT INTO NOTA_FISCAL_LOTE (NFL_NFI_ID, NFL_LOTE, NFL_QUANTIDADE) VALUES (3, 'L20', 15)");
    GerarLoteNotaFiscalItem(1, 10, false);
    EXPECT_EQ(lotesDoItem(1), "L20:10");
}
