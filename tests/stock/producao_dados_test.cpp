// The production data module: lot numbers, lot and open-item checks, the purchase-need query
// and the generation of a production order from a sales order.
#include "platform/db/connection.h"
#include "producao_fixture.h"
#include "stock/producao/producao_regras.h"

using zel::db::DataSet;

namespace {

// Appends a row and leaves it unposted, because SalvarItemOrdem works on the row still being
// edited. An invalid id or quantity leaves that field unset, which is how a test stands for a new
// item or a missing quantity.
void novaLinhaBuffer(DataSet& b, int idProduto, const QVariant& quantidade, const QString& lote, const QVariant& id = {})
{
    b.append();
    if (id.isValid())
        b.setValue("id", id);
    b.setValue("id_produto", idProduto);
    b.setValue("Nome", "Mesa");
    if (quantidade.isValid())
        b.setValue("Quantidade", quantidade);
    b.setValue("lote", lote);
}

} // namespace

// The counter holds the last number handed out, so a stored 7 gives lot number 8 and must itself
// end at 8. A lot that is already filled in must not use up a number.
TEST_F(ProducaoTest, AnEmptyLotTakesTheDateAndTheNextCounterValueATypedOneStays)
{
    produto(1, "0001", "Mesa");
    sql("UPDATE IDENTIFICADOR SET VALOR = 7 WHERE ID = 'OP_LOTE'");
    DataSet& b = *dm().CDS_Tmp_Orcamento_Itens;
    novaLinhaBuffer(b, 1, 3.0, QString());
    ASSERT_TRUE(producao::SalvarItemOrdem(dm(), QDate(2024, 3, 5)));
    // Eight date digits (20240305) followed by the counter padded to six (000008).
    EXPECT_EQ(b.value("lote").toString(), "20240305000008");
    // The helper never sets the status, so the "0" comes from the save.
    EXPECT_EQ(b.value("status").toString(), "0");
    EXPECT_EQ(valor("SELECT VALOR FROM IDENTIFICADOR WHERE ID = 'OP_LOTE'").toInt(), 8);

    // Same save with the lot filled in: the text stays as typed and the counter below is still 8.
    novaLinhaBuffer(b, 1, 1.0, "LOTE-A");
    ASSERT_TRUE(producao::SalvarItemOrdem(dm(), QDate(2024, 3, 5)));
    EXPECT_EQ(b.value("lote").toString(), "LOTE-A");
    EXPECT_EQ(valor("SELECT VALOR FROM IDENTIFICADOR WHERE ID = 'OP_LOTE'").toInt(), 8);

    // Six digits with leading zeros; a million or more gives more digits.
    EXPECT_EQ(TDM_MRP_Mec::FormatarLote(QDate(2024, 12, 31), 1), "20241231000001");
    // Six is a minimum width, not a limit: seven counter digits after the eight of the date make
    // 15 characters, and nothing is cut off.
    EXPECT_EQ(TDM_MRP_Mec::FormatarLote(QDate(2024, 12, 31), 1234567), "202412311234567");
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
}

// The lot check compares the edited row with the stored items and leaves out the one that has the
// row's own id. Without that exception, an item could not be saved again under its own lot.
TEST_F(ProducaoTest, ALotAnotherItemHasIsRefusedTheItemsOwnLotIsAccepted)
{
    produto(1, "0001", "Mesa");
    ordem(1, "1");
    item(5, 1, 1, 2, "0", "L1");
    DataSet& b = *dm().CDS_Tmp_Orcamento_Itens;

    novaLinhaBuffer(b, 1, 2.0, "L1");   // a new item with the stored item's lot
    EXPECT_FALSE(producao::SalvarItemOrdem(dm()));
    EXPECT_EQ(dialogs.lastText(), "Já existe item de produção com o lote especificado. Favor verificar.");
    // A refused save must keep the row in edit, so that the user can correct the lot without
    // typing everything again.
    EXPECT_TRUE(b.editing());
    // Drops the refused row, so that the next append starts from a new one.
    b.cancel();

    // Id 5 is the id of the stored item, so its own L1 is not counted as a duplicate.
    novaLinhaBuffer(b, 1, 2.0, "L1", 5);   // the stored item itself
    EXPECT_TRUE(producao::SalvarItemOrdem(dm()));

    // Empties the recorded dialogs, so that the text read below belongs to the next save and not
    // to the duplicate lot.
    dialogs.clear();
    // Product 0 and an unset quantity both count as not filled in. The message lists the two
    // names, each followed by a comma and a space, hence the double space in the expected text.
    novaLinhaBuffer(b, 0, QVariant(), "");
    EXPECT_FALSE(producao::SalvarItemOrdem(dm()));
    EXPECT_EQ(dialogs.lastText(), "Campos Código do Produto, Quantidade,  devem estar preenchidos antes de salvar!");

    EXPECT_TRUE(dm().ExisteRegistro("L1", 0));   // 0: checked against every item
    // The second argument is the id to leave out: L1 belongs to item 5 alone, so nothing else has
    // it.
    EXPECT_FALSE(dm().ExisteRegistro("L1", 5));
    EXPECT_FALSE(dm().ExisteRegistro("L9", 0));
}

// Only status "2" closes an item, and a single item with another status keeps the order open. An
// order without items has nothing open.
TEST_F(ProducaoTest, AnOrderHasOpenItemsUnlessEveryItemIsFinished)
{
    produto(1, "0001", "Mesa");
    struct Caso {
        const char* nome;
        QStringList status;
        bool aberto;
    };
    // The third row is the one to watch: a cancelled item ("3") beside a finished one still makes
    // the order count as open.
    const Caso casos[] = {
        {"sem itens", {}, false},
        {"todos finalizados", {"2", "2"}, false},
        {"finalizado e cancelado", {"2", "3"}, true},
        {"em produção", {"2", "1"}, true},
        {"não iniciado", {"0"}, true},
    };
    // Both ids are raised before use, giving orders from 11 and items from 101. Rows of earlier
    // cases stay in the tables, so ids and lots must differ from case to case.
    int ordemId = 10, itemId = 100;
    for (const Caso& c : casos) {
        ordem(++ordemId, "2");
        for (const QString& s : c.status) {
            ++itemId;
            item(itemId, ordemId, 1, 1, s, QStringLiteral("L%1").arg(itemId));
        }
        EXPECT_EQ(dm().PossuiItensNaoFechados(ordemId), c.aberto) << c.nome;
    }
}

// For each material, stock plus purchase orders is set against what production reserves. A
// shortfall goes to oc and a surplus to saldo; in each row checked here at least one of the two is
// zero.
TEST_F(ProducaoTest, PurchaseNeedsAddReservationsUseAndApprovedOrdersAgainstTheBalance)
{
    produto(1, "0001", "Mesa", 11, "1");
    produto(10, "0010", "Chapa");
    produto(11, "0011", "Parafuso");
    produto(12, "0012", "Tinta");
    // Chapa: started item of an approved order, standard 4 (used 1) and an added row of 2;
    // an item not started, 2 units of a product using 2 each.
    ordem(1, "2");
    // A started item counts through its own material rows, not the technical sheet. Otherwise its
    // one Mesa would add 1 Parafuso and the reservation checked below would be 3, not 2.
    item(1, 1, 1, 1, "1", "A1");
    materialItem(1, 10, "S", 4, 1);
    materialItem(1, 10, "N", 0, 2);
    // Not started, so the sheet is multiplied by the quantity: 2 x 2 = 4 Chapa and 2 x 1 = 2
    // Parafuso.
    item(2, 1, 1, 2, "0", "A2");
    ficha(1, 10, 2);
    ficha(1, 11, 1);   // Parafuso: 2 reserved, 10 in stock
    // Orders not approved count for nothing.
    ordem(2, "1");
    // Quantities of 100 make it obvious if an order that is not approved slips into the sums.
    item(3, 2, 1, 100, "0", "A3");
    item(4, 2, 1, 100, "1", "A4");
    materialItem(4, 10, "S", 100, 0);
    // Stock: Chapa 5 in, 2 out; Parafuso 10 in.
    movimento(10, 5, 0, 1.0, QDateTime::currentDateTime());
    movimento(10, 0, 2, 1.0, QDateTime::currentDateTime());
    movimento(11, 10, 0, 1.0, QDateTime::currentDateTime());
    // Purchase orders: approved and received count, open does not.
    ordemCompra(1, "2", 10, 1);
    ordemCompra(2, "3", 10, 1);
    ordemCompra(3, "1", 10, 50);
    // A material that is neither reserved nor in stock must still get its row.
    ordemCompra(4, "3", 12, 3);   // Tinta: ordered only, no stock movement

    dm().AbrirListaOC();
    DataSet& oc = *dm().CDS_ListaOC;
    // One row each for Chapa, Parafuso and Tinta; Mesa is made, not bought, and gets none.
    ASSERT_EQ(oc.recordCount(), 3);
    ASSERT_TRUE(oc.locate("id_materiaprima", 10));
    // The 1 used from the standard row plus the 2 of the added row.
    EXPECT_DOUBLE_EQ(oc.value("quantidade_usada").toDouble(), 3);
    // 4 standard and 2 added for the started item, plus 4 for the one not started.
    EXPECT_DOUBLE_EQ(oc.value("quantidade_reservada").toDouble(), 10);
    EXPECT_DOUBLE_EQ(oc.value("saldo_fisico").toDouble(), 3);
    // One unit each from purchase orders 1 and 2; the 50 of the open order are left out.
    EXPECT_DOUBLE_EQ(oc.value("ordem_compra").toDouble(), 2);
    // 3 in stock and 2 ordered cover 5 of the 10 reserved, so 5 are still to buy.
    EXPECT_DOUBLE_EQ(oc.value("oc").toDouble(), 5);
    // The shortage is already in oc, so saldo stops at zero instead of going to -5.
    EXPECT_DOUBLE_EQ(oc.value("saldo").toDouble(), 0);
    EXPECT_EQ(oc.value("nome").toString(), "Chapa");
    ASSERT_TRUE(oc.locate("id_materiaprima", 11));
    EXPECT_DOUBLE_EQ(oc.value("quantidade_reservada").toDouble(), 2);
    EXPECT_DOUBLE_EQ(oc.value("oc").toDouble(), 0);
    // 10 in stock less 2 reserved.
    EXPECT_DOUBLE_EQ(oc.value("saldo").toDouble(), 8);   // the surplus
    ASSERT_TRUE(oc.locate("id_materiaprima", 12));
    EXPECT_DOUBLE_EQ(oc.value("saldo_fisico").toDouble(), 0);
    EXPECT_DOUBLE_EQ(oc.value("ordem_compra").toDouble(), 3);
    EXPECT_DOUBLE_EQ(oc.value("oc").toDouble(), 0);
    // 0 in stock plus 3 ordered, with nothing reserved against them.
    EXPECT_DOUBLE_EQ(oc.value("saldo").toDouble(), 3);
}

// Adds sales order 50 to the production database: item 501 has 10 units spread over a grid, item
// 502 has 4 units and no grid. The tests generate production from one or both and then read the
// tables.
class GeracaoTest : public ProducaoTest {
protected:
    void SetUp() override
    {
        ProducaoTest::SetUp();
        produto(1, "0001", "Camiseta");
        produto(2, "0002", "Boné");
        parte(7, "Cliente Sete");
        // The validity starts empty and the delivery date is not given; the deadline test fills
        // them in itself.
        sql("INSERT INTO VENDA (VND_ID, VND_FUN_ID, VND_PRT_CLIENTE_ID, VND_DATA_VALIDADE) VALUES (50, 3, 7, NULL)");
        sql("INSERT INTO VENDA_ITEM (VNI_ID, VNI_VND_ID, VNI_PTR_ID, VNI_QUANTIDADE, VNI_VALOR_UNITARIO, VNI_TOTAL_ITEM, "
            "VNI_TABELA, VNI_DATA_ENTREGA) VALUES (501, 50, 1, 10, 2.5, 25, 4, '2026-05-10'), "
            "(502, 50, 2, 4, 10, 40, 4, NULL)");
        // The two cells, 6 and 4, add up to the 10 units of item 501.
        sql("INSERT INTO VENDA_ITEM_GRADE (VIG_VNI_ID, VIG_GRL_ID, VIG_GRC_ID, VIG_QUANTIDADE) VALUES "
            "(501, 1, 1, 6), (501, 1, 2, 4)");
    }
    // Runs the generation for order 50 as one database unit on the shared connection and returns
    // the new order's id. The failure test depends on going through this wrapper.
    int gerar(const QStringList& itens)
    {
        return zel::db::unit(zel::db::Connection::shared(), [&] { return dm().GerarOrdemProducao(50, itens); });
    }
    // Puts one grid cell in the import buffer that the generation reads. Unlike novaLinhaBuffer it
    // posts the row, and it lifts the filter first so that a filter left on the buffer does not
    // affect the append.
    void buffer(int vni, int linha, int coluna, double q)
    {
        DataSet& g = *dm().cdsVendaItemGradeImportar;
        g.setFiltered(false);
        g.append();
        g.setValue("CodigoItem", vni);
        g.setValue("Linha", linha);
        g.setValue("Coluna", coluna);
        g.setValue("Quantidade", q);
        g.post();
    }
};

// The sales order has two dates that are easy to mix up: delivery becomes prazo_entrega, while
// validity goes to its own column, validade_orcamento.
TEST_F(GeracaoTest, TheDeliveryDeadlineIsTheSalesOrdersDeliveryDateNotItsValidity)
{
    const struct {
        const char* validade;
        const char* entrega;
        QVariant prazo;
    } casos[] = {
        {"2026-04-30", "2026-06-15", QDate(2026, 6, 15)},
        {"2026-04-30", nullptr, QVariant()},   // no delivery date: no deadline, never the validity
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrega ? c.entrega : "sem entrega");
        // The first case put all of item 502 into production; without this delete the second would
        // find nothing left to generate.
        sql("DELETE FROM mrp_mec_oproducao_itens");   // the sales item open again
        sql("UPDATE VENDA SET VND_DATA_VALIDADE = :p0, VND_DATA_ENTREGA = :p1 WHERE VND_ID = 50",
            {c.validade, c.entrega ? QVariant(c.entrega) : QVariant()});
        // Item 502 has no delivery date of its own, so the deadline can only come from the sales
        // order.
        const int id = gerar({"502"});
        ASSERT_GT(id, 0);
        // In the second case both sides convert to a null date, so an empty deadline compares
        // equal.
        EXPECT_EQ(valor("SELECT prazo_entrega FROM mrp_mec_oproducao WHERE id_orcamento = :p0", {id}).toDate(),
                  c.prazo.toDate());
        EXPECT_EQ(valor("SELECT validade_orcamento FROM mrp_mec_oproducao WHERE id_orcamento = :p0", {id}).toDate(),
                  QDate(2026, 4, 30));
    }
}

// Follows one generation through its three tables: the order header, one item per sales item, and
// the grid cells tied to their item.
TEST_F(GeracaoTest, AnOrderIsGeneratedWithOneItemPerSalesItemEachWithItsLotAndCells)
{
    sql("UPDATE IDENTIFICADOR SET VALOR = 41 WHERE ID = 'OP_LOTE'");
    buffer(501, 1, 1, 6);
    buffer(501, 1, 2, 4);
    const int id = gerar({"501", "502"});
    ASSERT_GT(id, 0);
    EXPECT_EQ(valor("SELECT status_orcamento FROM mrp_mec_oproducao WHERE id_orcamento = :p0", {id}).toString(), "1");
    EXPECT_EQ(valor("SELECT id_cliente FROM mrp_mec_oproducao WHERE id_orcamento = :p0", {id}).toInt(), 7);
    EXPECT_EQ(valor("SELECT id_vendedor FROM mrp_mec_oproducao WHERE id_orcamento = :p0", {id}).toInt(), 3);
    // No dates on the sales order: both stay empty.
    EXPECT_TRUE(valor("SELECT prazo_entrega FROM mrp_mec_oproducao WHERE id_orcamento = :p0", {id}).isNull());
    EXPECT_TRUE(valor("SELECT validade_orcamento FROM mrp_mec_oproducao WHERE id_orcamento = :p0", {id}).isNull());
    EXPECT_EQ(contar("SELECT COUNT(*) FROM mrp_mec_oproducao_itens WHERE id_orcamento = :p0", {id}), 2);
    // The generation is given no date, so its lots start with today's.
    const QString hoje = QDate::currentDate().toString("yyyyMMdd");
    // With the counter at 41, the items take 42 and 43 in turn, each its own number.
    EXPECT_EQ(valor("SELECT lote FROM mrp_mec_oproducao_itens WHERE OPI_VNI_ID = 501").toString(), hoje + "000042");
    EXPECT_EQ(valor("SELECT lote FROM mrp_mec_oproducao_itens WHERE OPI_VNI_ID = 502").toString(), hoje + "000043");
    EXPECT_DOUBLE_EQ(valor("SELECT quantidade FROM mrp_mec_oproducao_itens WHERE OPI_VNI_ID = 501").toDouble(), 10);
    EXPECT_EQ(valor("SELECT status FROM mrp_mec_oproducao_itens WHERE OPI_VNI_ID = 501").toString(), "0");
    EXPECT_EQ(contar("SELECT COUNT(*) FROM mrp_mec_oprod_item_grade g INNER JOIN mrp_mec_oproducao_itens i "
                     "ON i.id = g.NIG_NFI_ID WHERE i.OPI_VNI_ID = 501"),
              2);
    // Item 502 had nothing in the buffer: it still becomes a production item, but without cells.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM mrp_mec_oprod_item_grade g INNER JOIN mrp_mec_oproducao_itens i "
                     "ON i.id = g.NIG_NFI_ID WHERE i.OPI_VNI_ID = 502"),
              0);
}

TEST_F(GeracaoTest, GeneratingAgainTakesOnlyWhatIsStillOpenAndTheGridDefaultsLeaveOutPlacedCells)
{
    // Only one of the two cells is buffered, yet the item takes all 10 units of 501. The second
    // cell therefore stays unplaced while no quantity is left open.
    buffer(501, 1, 1, 6);
    gerar({"501"});
    // The first cell went to production; the second is still to place.
    std::unique_ptr<DataSet> d = dm().GetVendaItemGradeImportarDefault(501);
    ASSERT_EQ(d->recordCount(), 1);
    EXPECT_EQ(d->value("Coluna").toInt(), 2);
    EXPECT_DOUBLE_EQ(d->value("Quantidade").toDouble(), 4);

    // Everything of 501 is in production: generating it again is refused and writes nothing.
    const int ordens = contar("SELECT COUNT(*) FROM mrp_mec_oproducao");
    // The refusal is an exception, and the order count taken before it shows that no empty header
    // is left behind.
    EXPECT_THROW(gerar({"501"}), std::exception);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM mrp_mec_oproducao"), ordens);

    // A partial item already made: only the rest is generated.
    sql("INSERT INTO mrp_mec_oproducao_itens (id_orcamento, id_produto, quantidade, status, lote, OPI_VNI_ID) "
        "VALUES (1, 2, 1.5, '1', 'X1', 502)");
    // 1.5 of the 4 units are already in an item linked through OPI_VNI_ID, so 2.5 remain; the lot
    // X1 in the query leaves that older item out.
    gerar({"502"});
    EXPECT_DOUBLE_EQ(valor("SELECT quantidade FROM mrp_mec_oproducao_itens WHERE OPI_VNI_ID = 502 AND lote <> 'X1'").toDouble(),
                     2.5);
}

// Breaks the generation after its first write, then expects the order, item and cell tables all to
// be empty.
TEST_F(GeracaoTest, AFailureHalfWayWritesNothing)
{
    // Without the lot counter the second step fails after the order row was written.
    sql("DELETE FROM IDENTIFICADOR WHERE ID = 'OP_LOTE'");
    // Gives the generation a cell to write, so that the empty grid table checked below means
    // something.
    buffer(501, 1, 1, 6);
    EXPECT_ANY_THROW(gerar({"501", "502"}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM mrp_mec_oproducao"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM mrp_mec_oproducao_itens"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM mrp_mec_oprod_item_grade"), 0);
}
