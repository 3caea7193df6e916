// Import of sales-order items into a production order: the sales-order list (pending quantity
// only), the checks before importing (no item, customer without state, grid mismatch), the
// generation in one transaction, and the dialog end to end.
#include "compras_fixture.h"

#include "platform/db/dataset.h"
#include "stock/compras/forms/frm_importacao_venda_producao.h"
#include "stock/compras/importacao_venda.h"
#include "stock/producao/dm_mrp_mec.h"

#include <QPushButton>
#include <stdexcept>

using namespace compras;

namespace {

// Each test starts from order 100 of customer 5, with nothing invoiced: item 1000 is 10 units of a
// product with a grid, item 1001 is 2 units of one without.
class ImportacaoTest : public ComprasTest {
protected:
    void SetUp() override
    {
        ComprasTest::SetUp();
        sql("INSERT INTO estados (id, uf, nome) VALUES (926, 'SP', 'São Paulo')");
        sql("INSERT INTO cidades (id, id_estado, nome) VALUES (9001, 926, 'Campinas')");
        // Customer 5 with an address in SP, customer 6 without a city (so no state).
        sql("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome, tipo_pessoa, id_cidade1) "
            "VALUES (5, 'cliente', 'Cliente Paulista', 'Física', 9001), (6, 'cliente', 'Cliente Sem UF', 'Física', NULL)");
        produto(10, "000010", "Camiseta", 11);
        produto(11, "000011", "Boné", 11);
        // Only product 10 uses a grid, so one order covers both paths of the import.
        sql("UPDATE materia_prima SET PTR_UTILIZAR_GRADE = 'S', ptr_grd_id = 1 WHERE id = 10");
        venda(100, "P-100", 5);
        item(1000, 100, 3, 10, 10);
        item(1001, 100, 4, 11, 2);
        // The cells add up to 6 + 4 = 10, exactly the quantity of item 1000. Tests that import
        // without typing a grid depend on this; change one figure and the other must follow.
        sql("INSERT INTO VENDA_ITEM_GRADE (VIG_VNI_ID, VIG_GRL_ID, VIG_GRC_ID, VIG_QUANTIDADE) VALUES (1000, 1, 1, 6), (1000, 1, 2, 4)");
    }
    void TearDown() override
    {
        // The data module holds the grid buffer and is shared through DM_MRP_Mec(), so it is let
        // go after each test, before the base class tears down.
        DestruirDM_MRP_Mec();
        ComprasTest::TearDown();
    }
    static void venda(int id, const QString& numero, int cliente)
    {
        sql("INSERT INTO VENDA (VND_ID, VND_NUMERO, VND_PRT_CLIENTE_ID, VND_TIPO, VND_DATA_CADASTRO) VALUES (:p0, :p1, :p2, 'A', CURRENT_DATE)",
            {id, numero, cliente});
    }
    // The price is fixed at 5, so the total follows from the quantity: 10 units give 50.
    static void item(int id, int venda, int n, int produto, double q)
    {
        sql("INSERT INTO VENDA_ITEM (VNI_ID, VNI_VND_ID, VNI_ITEM, VNI_PTR_ID, VNI_QUANTIDADE, VNI_VALOR_UNITARIO, VNI_TOTAL_ITEM, VNI_TIPO) "
            "VALUES (:p0, :p1, :p2, :p3, :p4, 5, :p5, 'A')",
            {id, venda, n, produto, q, q * 5});
    }
    // Builds a selected row as the import receives it. quantidade is the figure the grid sum must
    // match when usaGrade is true.
    static ItemSelecionado sel(int vni, int n, const QString& nome, double q, bool grade)
    {
        ItemSelecionado i;
        i.vniId = vni;
        i.item = n;
        i.nome = nome;
        i.quantidade = q;
        i.usaGrade = grade;
        return i;
    }
    // The buffer is the data module's own dataset, not a copy, so the test and the generation work
    // on the same cells. Calling this again in one test returns to that same dataset.
    GradeImportacao grade()
    {
        GradeImportacao g;
        g.buffer = DM_MRP_Mec().cdsVendaItemGradeImportar;
        g.buffer->createDataSet();
        // Supplies the cells of an item that has none in the buffer. Without typed cells item 1000
        // gets its default 6 + 4 and passes; with a typed cell of 9 it is judged on the 9.
        g.padrao = [](int vni) { return DM_MRP_Mec().GetVendaItemGradeImportarDefault(vni); };
        return g;
    }
    static int ordens() { return valor("SELECT COUNT(*) FROM mrp_mec_oproducao").toInt(); }
    // The generation is passed in as a function, which lets a test put a failing one in its place.
    static std::function<int(int, const QStringList&)> gerar()
    {
        return [](int v, const QStringList& ids) { return DM_MRP_Mec().GerarOrdemProducao(v, ids); };
    }
};

} // namespace

TEST_F(ImportacaoTest, ListaSoPedidosComQuantidadeAFaturarEFiltraPorNumeroECliente)
{
    venda(101, "P-101", 5);
    item(1010, 101, 1, 11, 3);
    // Fully invoiced: 3 of 3 on a note.
    sql("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_VNI_ID, NFI_QCOM) VALUES (1, 1010, 3)");
    zel::db::DataSet ds;
    AbrirVendasImportar(ds, {});
    // Order 101 has 3 − 3 = 0 left to invoice and drops out, leaving order 100.
    ASSERT_EQ(ds.recordCount(), 1);
    EXPECT_EQ(ds.value(QStringLiteral("VND_ID")).toInt(), 100);
    EXPECT_EQ(ds.value(QStringLiteral("ESTADO_CLIENTE")).toString(), QStringLiteral("SP"));
    // These two columns arrive as display text: the stored 'A' reads ABERTO, and an order written
    // without a freight type reads "9 - SEM FRETE".
    EXPECT_EQ(ds.value(QStringLiteral("VND_TIPO")).toString(), QStringLiteral("ABERTO"));
    EXPECT_EQ(ds.value(QStringLiteral("VND_TIPO_FRETE")).toString(), QStringLiteral("9 - SEM FRETE"));
    FiltroVendaImportar f;
    f.numero = QStringLiteral("P-999");
    AbrirVendasImportar(ds, f);
    EXPECT_TRUE(ds.isEmpty());
    // The filter is reset so the number P-999 cannot be what empties the next list. Customer 6
    // exists but has no order.
    f = {};
    f.codigoCliente = QStringLiteral("6");
    AbrirVendasImportar(ds, f);
    EXPECT_TRUE(ds.isEmpty());
    f = {};
    f.periodo = FiltroVendaImportar::Cadastro;
    f.de = QDate::currentDate().addDays(-1);
    // The orders are dated today, so this also checks that the last day of the period is included.
    f.ate = QDate::currentDate();
    AbrirVendasImportar(ds, f);
    EXPECT_EQ(ds.recordCount(), 1);

    // Items carry the quantity still to invoice.
    sql("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_VNI_ID, NFI_QCOM) VALUES (2, 1001, 0.5)");
    zel::db::DataSet it;
    AbrirItensVendaImportar(it, 100);
    // Item 1000 still has 10 to invoice and item 1001 has 2 − 0.5 = 1.5, so the partly invoiced
    // item stays in the list with its remainder.
    ASSERT_EQ(it.recordCount(), 2);
    EXPECT_TRUE(it.locate(QStringLiteral("VNI_ID"), 1001));
    EXPECT_DOUBLE_EQ(it.value(QStringLiteral("VNI_QUANTIDADE")).toDouble(), 1.5);
}

TEST_F(ImportacaoTest, RecusasNaoEscrevemNada)
{
    // One grid serves all three refusals. Its buffer stays empty until the last one, so the first
    // two cannot fail because of it.
    GradeImportacao g = grade();
    EXPECT_FALSE(ImportarParaProducao(100, "SP", {}, g, gerar()));
    EXPECT_EQ(dialogs.lastText(),
              QStringLiteral("É necessário selecionar um item do pedido para que seja importado para a Nota Fiscal. "));
    EXPECT_EQ(dialogs.shown().back().caption, QStringLiteral("Mensagem do Sistema"));

    // The item without a grid is used here, so the empty state is the only reason to refuse.
    EXPECT_FALSE(ImportarParaProducao(100, "", {sel(1001, 4, "Boné", 2, false)}, g, gerar()));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("O Cliente está sem o estado cadastrado. Favor verificar pois influencia na "
                                                 "tributação.\r\nOperação não realizada."));

    // The grid of item 3 holds 9 where 10 are to be imported.
    g.buffer->append();
    // Cells are tied to the sales item's id, 1000, while the message shows the item's number
    // within the order, 3, padded to 000003.
    g.buffer->setValue(QStringLiteral("CodigoItem"), 1000);
    g.buffer->setValue(QStringLiteral("Linha"), 1);
    g.buffer->setValue(QStringLiteral("Coluna"), 1);
    g.buffer->setValue(QStringLiteral("Quantidade"), 9.0);
    g.buffer->post();
    EXPECT_FALSE(ImportarParaProducao(100, "SP", {sel(1000, 3, "Camiseta", 10, true)}, g, gerar()));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Foram encontrados alguns problemas na definição da grade de alguns itens. "
                                                 "Favor verificar: \r\nItem: 000003 - Camiseta - Quantidade a importar: "
                                                 "[10,00] - Quantidade na grade: [9,00]\r\n"));
    // Counted after all three attempts, so an order written by any of them would show.
    EXPECT_EQ(ordens(), 0);
}

TEST_F(ImportacaoTest, GradePadraoQueFechaImportaSemDialogoEDepoisFicaVazia)
{
    GradeImportacao g = grade();
    // No cell is typed: the default grid of item 1000 sums to 10 against the 10 selected, and item
    // 1001 skips the grid check.
    ASSERT_TRUE(ImportarParaProducao(100, "SP", {sel(1000, 3, "Camiseta", 10, true), sel(1001, 4, "Boné", 2, false)}, g,
                                     gerar()));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Venda/Pedido importado para a Ordem de Produção com sucesso!"));
    EXPECT_EQ(ordens(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM mrp_mec_oproducao_itens").toInt(), 2);
    // The grid item's cells went to its production item; the item without grid has none.
    EXPECT_DOUBLE_EQ(valor("SELECT SUM(g.NIG_QUANTIDADE) FROM mrp_mec_oprod_item_grade g JOIN mrp_mec_oproducao_itens i "
                           "ON i.id = g.NIG_NFI_ID WHERE i.OPI_VNI_ID = 1000")
                         .toDouble(),
                     10);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM mrp_mec_oprod_item_grade g JOIN mrp_mec_oproducao_itens i "
                    "ON i.id = g.NIG_NFI_ID WHERE i.OPI_VNI_ID = 1001")
                  .toInt(),
              0);

    // Every cell is now in production: the default grid is empty and the import is refused.
    GradeImportacao g2 = grade();
    // With 6 and 4 already in production the default grid offers 0 against the 10 asked, so the
    // same item cannot be produced twice.
    EXPECT_FALSE(ImportarParaProducao(100, "SP", {sel(1000, 3, "Camiseta", 10, true)}, g2, gerar()));
    EXPECT_TRUE(dialogs.lastText().contains(QStringLiteral("Quantidade na grade: [0,00]")));
    EXPECT_EQ(ordens(), 1);
}

TEST_F(ImportacaoTest, FalhaNaGeracaoDesfazTudo)
{
    GradeImportacao g = grade();
    // The generation writes the order and its item, then fails: nothing of it may stay.
    auto falha = [](int v, const QStringList& ids) -> int {
        DM_MRP_Mec().GerarOrdemProducao(v, ids);
        throw std::runtime_error("conexão perdida");
    };
    // The exception does not reach the caller: the import returns false and puts the exception's
    // text after "Motivo:".
    EXPECT_FALSE(ImportarParaProducao(100, "SP", {sel(1001, 4, "Boné", 2, false)}, g, falha));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Não foi possível importar o item da Venda/Pedido para a Ordem de Produção. "
                                                 "Motivo: conexão perdida"));
    // Header and items are both checked, because the generation had written both before the
    // failure. This holds only while the generation runs inside the import's transaction and does
    // not commit by itself.
    EXPECT_EQ(ordens(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM mrp_mec_oproducao_itens").toInt(), 0);
}

TEST_F(ImportacaoTest, DialogoFiltraSelecionaEImporta)
{
    TfrmImportacaoVendaProducao d;
    d.show();
    // Filtering also loads the items of the order it lands on, which is why both datasets are
    // filled after this one call.
    d.Filtrar();
    ASSERT_EQ(d.cdsVendaImportar->recordCount(), 1);
    ASSERT_EQ(d.cdsVendaItemImportar->recordCount(), 2);
    // The first item comes selected; it uses a grid, so "Visualizar Grade" shows.
    EXPECT_EQ(d.linhasSelecionadas(), (QList<int>{0}));
    EXPECT_TRUE(d.btnVisualizarGrade->isVisibleTo(&d));
    // The button follows the current row, not the selection: row 1 is item 1001, which has no
    // grid.
    d.cdsVendaItemImportar->moveTo(1);
    EXPECT_FALSE(d.btnVisualizarGrade->isVisibleTo(&d));
    d.selecionarLinhas({1, 0});
    // The selection keeps the order in which rows were chosen and is not sorted.
    EXPECT_EQ(d.linhasSelecionadas(), (QList<int>{1, 0}));
    fotografar(d, QStringLiteral("compras_importacao_venda"));
    EXPECT_TRUE(d.Importar());
    EXPECT_EQ(ordens(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM mrp_mec_oproducao_itens").toInt(), 2);
    // The new production order starts with status "1", which the need list does not count; only
    // orders with status "2" reserve material.
    EXPECT_EQ(valor("SELECT status_orcamento FROM mrp_mec_oproducao").toString(), QStringLiteral("1"));
}
