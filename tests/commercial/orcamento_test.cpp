/*
 * Tests the quote module, from a new quote through totals, saving and editing to the required
 * fields, table prices and read-only statuses. The header is held in CDS_Orcamento and its lines
 * in the work copy CDS_Tmp_Orcamento_Itens; GravarOrcamento() brings both to the database. A quote
 * is started or put into editing before its lines are touched. A line's total is calculated before
 * the line is validated, because an empty total is refused, and the quote's totals come after the
 * line is posted.
 */
#include "comercial_fixture.h"

#include "commercial/orcamento/dm_extra.h"

class OrcamentoTest : public ComercialTest {
protected:
    // The module is destroyed while the base fixture is still in place, and no open quote or line
    // passes on to the next test.
    void TearDown() override
    {
        DestruirDM_Extra();
        ComercialTest::TearDown();
    }
    static TDM_Extra& ex() { return DM_Extra(); }
    // Adds one line the way the screen does. id is set only when given. A refused line ends this
    // function before the post, but the calling test goes on, since a fatal assertion leaves only
    // the function it stands in.
    static void linha(int produto, double qtd, double valor, const QVariant& id = QVariant())
    {
        auto* t = ex().CDS_Tmp_Orcamento_Itens;
        t->append();
        if (id.isValid())
            t->setValue("id", id);
        t->setValue("id_produto", produto);
        t->setValue("quantidade", qtd);
        t->setValue("Valor Unitário", valor);
        ex().CalcularTotalItemOrcamento();
        ASSERT_TRUE(ex().ValidarItemOrcamento());
        t->post();
        ex().CalcularTotaisOrcamento();
    }
};

TEST_F(OrcamentoTest, TotaisGravacaoEExclusaoDeLinha)
{
    ex().NovoOrcamento();
    auto* o = ex().CDS_Orcamento;
    EXPECT_EQ(o->value("status_orcamento").toString(), "Aberto");
    EXPECT_EQ(o->value("data_orcamento").toDate(), QDate::currentDate());
    o->setValue("id_cliente", 10);
    o->setValue("id_vendedor", 20);
    // Worked through: 2 x 10.00 + 1 x 5.50 = 25.50 for the products, then - 3 discount + 1
    // surcharge = 23.50 for the quote.
    o->setValue("desconto_orcamento", 3);
    o->setValue("acrescimo_orcamento", 1);
    linha(100, 2, 10.00);
    linha(101, 1, 5.50);
    EXPECT_NEAR(o->value("total_produto").toDouble(), 25.50, 1e-9);
    EXPECT_NEAR(o->value("total_orcamento").toDouble(), 23.50, 1e-9);
    ASSERT_TRUE(ex().ValidarOrcamento());
    const int id = ex().GravarOrcamento();
    ASSERT_GT(id, 0);
    // COALESCE lets NULL and the empty text both pass as "not temporary".
    EXPECT_EQ(scalar("SELECT COALESCE(temp, '') FROM orcamento_estoque WHERE id_orcamento = :i", {{"i", id}}).toString(), "");
    EXPECT_NEAR(scalar("SELECT total_orcamento FROM orcamento_estoque WHERE id_orcamento = :i", {{"i", id}}).toDouble(),
                23.50, 1e-9);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM orcamento_estoque_itens WHERE id_orcamento = :i", {{"i", id}}).toInt(), 2);
    // Only the customer's id was set, so the name has been filled in from the register by now.
    EXPECT_EQ(o->value("nome_clifor").toString(), "Mercado Bom Preço");

    // Edit: drop the first line, change the second; only what is in the work copy stays.
    ASSERT_TRUE(o->locate("id_orcamento", id));
    ex().EditarOrcamento();
    auto* t = ex().CDS_Tmp_Orcamento_Itens;
    ASSERT_EQ(t->recordCount(), 2);
    EXPECT_EQ(t->value("Nome").toString(), "Parafuso sextavado 1/4");
    // Removing the first line leaves the cursor on the second, product 101 at 5.50, which is the
    // one edited next.
    t->remove();
    t->edit();
    t->setValue("quantidade", 4);
    ex().CalcularTotalItemOrcamento();
    t->post();
    // The test does not call CalcularTotaisOrcamento() after this change, yet the stored header
    // must show 4 x 5.50 = 22.
    ex().GravarOrcamento();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM orcamento_estoque_itens WHERE id_orcamento = :i", {{"i", id}}).toInt(), 1);
    EXPECT_NEAR(scalar("SELECT total_produto FROM orcamento_estoque WHERE id_orcamento = :i", {{"i", id}}).toDouble(),
                22.0, 1e-9);

    // Dropping a line and cancelling keeps it.
    ASSERT_TRUE(o->locate("id_orcamento", id));
    ex().EditarOrcamento();
    t->remove();
    // The line was removed from the work copy only, so without a save the stored one is still
    // there.
    o->cancel();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM orcamento_estoque_itens WHERE id_orcamento = :i", {{"i", id}}).toInt(), 1);
}

TEST_F(OrcamentoTest, ValidacoesEPrecoDeTabela)
{
    // The wide date range keeps the price table in force whatever day the test runs.
    exec("INSERT INTO tabela_preco (id, nome, data_inicio, data_fim) VALUES (1, 'Varejo', '2020-01-01', '2099-12-31')");
    exec("INSERT INTO tabela_preco_itens (id_tabela_preco, id_produto, preco_venda) VALUES (1, 100, 12.34)");
    ex().NovoOrcamento();
    auto* o = ex().CDS_Orcamento;
    // A new quote starts as "Aberto", so the status is emptied to get it listed beside the missing
    // customer. Each missing field adds its name and a comma, hence the odd ",  devem" in the
    // text.
    o->setValue("status_orcamento", "");
    EXPECT_FALSE(ex().ValidarOrcamento());
    EXPECT_EQ(dialogs.lastText(), "Campos Cliente, Status,  devem estar preenchidos antes de salvar!");

    auto* t = ex().CDS_Tmp_Orcamento_Itens;
    t->append();
    EXPECT_FALSE(ex().ValidarItemOrcamento());
    EXPECT_EQ(dialogs.lastText(), "Campos Código do Produto, Valor Unitário do Produto, Quantidade, Total,  devem "
                                  "estar preenchidos antes de salvar!");
    struct Caso {
        int produto;
        double preco;
    } casos[] = {{100, 12.34}, {101, 0}};   // no price for the product in the table: 0
    // Both products go through the same line, so the second round also shows that the 12.34 of the
    // first is replaced by 0 and not kept.
    for (const auto& c : casos) {
        t->setValue("id_produto", c.produto);
        t->setValue("quantidade", 2);
        t->setValue("id_tabelapreco", 1);
        ex().AplicarPrecoTabelaOrcamento();
        EXPECT_DOUBLE_EQ(t->value("Valor Unitário").toDouble(), c.preco);
        EXPECT_DOUBLE_EQ(t->value("Total").toDouble(), 2 * c.preco);
    }
    dialogs.clear();
    EXPECT_TRUE(ex().ValidarItemOrcamento());   // 0 is a value: the line passes
    t->cancel();
    o->cancel();
}

TEST_F(OrcamentoTest, AprovadoOuCanceladoSoLeitura)
{
    exec("INSERT INTO orcamento_estoque (id_orcamento, id_cliente, status_orcamento) VALUES "
         "(1, 10, 'Aprovado'), (2, 10, 'Pendente'), (3, 10, 'Cancelado')");
    auto* o = ex().CDS_Orcamento;
    o->open();
    struct Caso {
        int id;
        bool editavel;
    } casos[] = {{1, false}, {2, true}, {3, false}};
    for (const auto& c : casos) {
        ASSERT_TRUE(o->locate("id_orcamento", c.id));
        ex().EditarOrcamento();
        EXPECT_EQ(TDM_Extra::Editavel(o->value("status_orcamento").toString()), c.editavel);
        // The status rule and the outcome must agree: on an approved or cancelled quote
        // EditarOrcamento() leaves the data set out of editing.
        EXPECT_EQ(o->editing(), c.editavel);
        if (o->editing())
            o->cancel();
    }
}
