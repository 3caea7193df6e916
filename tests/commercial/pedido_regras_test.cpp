/*
 * Tests the order rules: item totals, prices by length band, required fields, freight, closing,
 * cancelling and the list filter. A refused order operation shows a message and throws
 * SilentAbort, so those tests check both the exception and the last dialog; a missing price band
 * or an answer of "No" only returns false. The rules work on the data sets of the shared module
 * dm() or on an order id, and stored results are read back with SQL.
 */
#include "comercial_fixture.h"

#include "commercial/pedido/pedido_regras.h"

using zel::ui::SilentAbort;

class PedidoRegrasTest : public ComercialTest {};

TEST(PedidoTotalItem, SomaTributosFreteEDescontos)
{
    // The values are given by position. Three cases are easy to follow by hand: 3 x 2.5 = 7.5; 2 x
    // 50 + 10 + 4 + 6 = 120; and 1 x 5 - 8 = -3, so a discount above the product's value gives a
    // negative total and is not cut off at zero.
    struct Caso {
        const char* nome;
        pedido::ValoresItem v;
        double total;
    } casos[] = {
        {"exemplo completo", {10, 5, 2, 1, 18, 10, 0, 3, 0, 0}, 66},
        {"so quantidade e preco", {3, 2.5, 0, 0, 0, 0, 0, 0, 0, 0}, 7.5},
        {"ST, seguro e outros", {2, 50, 0, 0, 0, 0, 10, 0, 4, 6}, 120},
        {"desconto maior que o produto", {1, 5, 8, 0, 0, 0, 0, 0, 0, 0}, -3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_NEAR(pedido::TotalItem(c.v), c.total, 1e-9);
    }
}

// The item editor's dimensional price from the product's length bands.
TEST_F(PedidoRegrasTest, PrecoDimensionalEObservacao)
{
    exec("INSERT INTO TABELA_PRODUTO (tbp_id, tbp_descricao) VALUES (3, 'Tubos')");
    // Two bands for the same diameter: lengths 0 to 3 cost 4 per metre, and 3.01 to 10 cost 3.5.
    exec("INSERT INTO TABELA_PRODUTO_ITEM (tpi_id, tpi_tbp_id, tpi_descricao_diametro, tpi_comprimento_inicio, "
         "tpi_comprimento_fim, tpi_valor) VALUES (1, 3, '1/2\"', 0, 3, 4), (2, 3, '1/2\"', 3.01, 10, 3.5)");
    // This is the fixture's helper that stores an order, while pedido:: is the namespace with the
    // rules. Before :: the language ignores functions, so the two names do not clash.
    pedido(1, {});
    auto* it = dm().cdsPedidoItem;
    // The items are selected by order, so the parameter is set before the data set is opened.
    it->setParam("VNI_VND_ID", 1);
    it->open();
    dm().cdsPedido->open();
    it->append();
    it->setValue("VNI_QUANTIDADE", 2);
    it->setValue("VNI_DIAMETRO_DESCRICAO", "1/2\"");
    it->setValue("vni_comprimento", 2.5);
    // The length 2.5 falls in the first band of table 3: the unit price is 2.5 x 4 = 10 and the
    // item total 2 x 10 = 20.
    EXPECT_TRUE(pedido::CalcularValorDimensional(*it, 3));
    EXPECT_DOUBLE_EQ(it->value("VNI_VALOR_UNITARIO").toDouble(), 10);
    EXPECT_DOUBLE_EQ(it->value("VNI_TOTAL_ITEM").toDouble(), 20);
    EXPECT_EQ(pedido::ObservacaoDimensional("1/2\"", 2.5), " Diametro: 1/2\"; Metro Linear: 2,50");

    // No band for the length: the message, the price left as it was.
    it->setValue("vni_comprimento", 12);
    EXPECT_FALSE(pedido::CalcularValorDimensional(*it, 3));
    EXPECT_EQ(dialogs.lastText(),
              "Não existe faixa de valores para o diâmetro e comprimento marcados. Favor verificar.");
    EXPECT_DOUBLE_EQ(it->value("VNI_VALOR_UNITARIO").toDouble(), 10);
    it->cancel();
}

TEST_F(PedidoRegrasTest, PedidoSemClienteNaoGrava)
{
    auto* p = dm().cdsPedido;
    p->open();
    p->append();
    // The row is still without a customer, and that alone is enough to stop it.
    EXPECT_THROW(pedido::ValidarPedido(*p, QVariant()), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "O cliente é de preenchimento obrigatório. Favor verificar.");
    p->cancel();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VENDA").toInt(), 0);

    // The conditional date is required for "C" and "E" but not for "N". Type "P" is refused
    // whatever the date, because some of its items have already been taken over.
    struct Caso {
        const char* nome;
        const char* tipo;
        const char* condicional;
        bool comData;
        const char* recusa;   // nullptr: passes
    } casos[] = {
        {"aberto nao condicional", "A", "N", false, nullptr},
        {"condicional sem data", "A", "C", false,
         "O campo Data Prevista Condicional é de preenchimentro obrigatório. Favor verificar."},
        {"entregue sem data", "A", "E", false,
         "O campo Data Prevista Condicional é de preenchimentro obrigatório. Favor verificar."},
        {"condicional com data", "A", "C", true, nullptr},
        {"parcialmente", "P", "N", false, "A venda já encontra-se com item(ns) importado(s). Favor verificar."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs.clear();
        p->append();
        // Every case gets a customer, so the check tested above cannot hide the one meant here.
        p->setValue("VND_PRT_CLIENTE_ID", 10);
        p->setValue("VND_TIPO", c.tipo);
        p->setValue("VND_CONDICIONAL", c.condicional);
        if (c.comData)
            p->setValue("VND_DATA_CONDICIONAL", QDate(2026, 12, 20));
        if (c.recusa) {
            EXPECT_THROW(pedido::ValidarPedido(*p, QVariant()), SilentAbort);
            EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(c.recusa));
        } else {
            EXPECT_TRUE(pedido::ValidarPedido(*p, QVariant()));
            EXPECT_TRUE(dialogs.shown().empty());
        }
        // Drops the new row, so that the next case appends to a clean data set and nothing is
        // stored.
        p->cancel();
    }
}

TEST_F(PedidoRegrasTest, FretePercentualDistribuidoNosItens)
{
    pedido(1, {10});   // total 100, freight 0
    exec("UPDATE VENDA_ITEM SET VNI_FRETE = 0");
    auto* it = dm().cdsPedidoItem;
    it->setParam("VNI_VND_ID", 1);
    it->open();
    // 10 is a percentage: 10% of the item's 100 gives a freight of 10 and a total of 110.
    pedido::DistribuirFrete(*it, 10);
    EXPECT_DOUBLE_EQ(scalar("SELECT VNI_TOTAL_ITEM FROM VENDA_ITEM WHERE VNI_ID = 101").toDouble(), 110);
    EXPECT_DOUBLE_EQ(scalar("SELECT VNI_FRETE FROM VENDA_ITEM WHERE VNI_ID = 101").toDouble(), 10);
    // Starts again from the value without freight. If the new share were simply added to the old
    // total, the item would stay at 110 instead of returning to 100.
    pedido::DistribuirFrete(*it, 0);
    EXPECT_DOUBLE_EQ(scalar("SELECT VNI_TOTAL_ITEM FROM VENDA_ITEM WHERE VNI_ID = 101").toDouble(), 100);
    EXPECT_DOUBLE_EQ(scalar("SELECT VNI_FRETE FROM VENDA_ITEM WHERE VNI_ID = 101").toDouble(), 0);
}

// F3: exits of what is left, items and order 'F', the message.
TEST_F(PedidoRegrasTest, FecharPedidoBaixaEstoqueDoRestante)
{
    // Only product 100 gets an entry, with a cost of 2.5, so the exits can be compared with and
    // without a known cost.
    exec("INSERT INTO estoque_movimento (id, id_produto, entrada_fisico, entrada_uni_financeiro, id_tipo, data) "
         "VALUES (1, 100, 50, 2.5, 1, NOW())");
    exec("UPDATE IDENTIFICADOR SET VALOR = 1 WHERE ID = 'GEN_BAIXA_ID'");
    // Stores items 101, 102 and 103 with quantities 10, 5 and 4.
    pedido(1, {10, 5, 4});
    // 3 of the 10 are already invoiced, so closing may take only the remaining 7 out of stock.
    exec("UPDATE VENDA_ITEM SET VNI_QUANTIDADE_FATURADA = 3, VNI_TIPO = 'P' WHERE VNI_ID = 101");
    exec("UPDATE VENDA_ITEM SET VNI_TIPO = 'C' WHERE VNI_ID = 103");   // skipped
    // The exception itself does not say why closing was refused, so a failure prints the recorded
    // dialogs instead.
    try {
        EXPECT_TRUE(pedido::FecharPedido(1, "P"));
    } catch (const SilentAbort&) {
        FAIL() << dialogs.texts().join(" | ").toStdString();
    }
    EXPECT_EQ(dialogs.lastText(), "Pedido fechado com sucesso!");
    EXPECT_EQ(tipoVenda(1), "F");
    EXPECT_EQ(tipoItem(101), "F");
    EXPECT_EQ(tipoItem(102), "F");
    EXPECT_EQ(tipoItem(103), "C");
    // The invoiced quantity is brought up to the full ordered quantity, not just to the 7 taken
    // out now.
    EXPECT_DOUBLE_EQ(faturado(101), 10);
    EXPECT_DOUBLE_EQ(faturado(102), 5);
    // The condition leaves out the entry inserted above, so only the exits made by closing are
    // read: one for each item closed, and none for the cancelled one.
    zel::db::Query q("SELECT id_produto, saida_fisico, saida_uni_financeiro, id_tipo, lote_tipo FROM estoque_movimento "
                     "WHERE saida_fisico > 0 ORDER BY id");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 100);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 7);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 2.5);   // last entry cost
    EXPECT_EQ(q.value(3).toInt(), 2);
    EXPECT_EQ(q.value(4).toString(), "M");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 101);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 5);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 0);   // no entry: cost 0
    EXPECT_FALSE(q.next());

    // Id 0 means that no order is selected, and this is refused even with an open status. For
    // order 1 the status passed in decides.
    struct Caso {
        int id;
        const char* status;
        const char* recusa;
    } recusas[] = {
        {0, "A", "Favor selecionar um pedido."},
        {1, "F", "Favor selecionar um pedido com status \"Aberto\" ou \"Parcialmente\"."},
        {1, "C", "Favor selecionar um pedido com status \"Aberto\" ou \"Parcialmente\"."},
    };
    for (const auto& c : recusas) {
        SCOPED_TRACE(c.status);
        EXPECT_THROW(pedido::FecharPedido(c.id, c.status), SilentAbort);
        EXPECT_EQ(dialogs.lastText(), QString::fromUtf8(c.recusa));
    }
    // The refused calls have added no movement to the two from the first closing.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM estoque_movimento WHERE saida_fisico > 0").toInt(), 2);
}

TEST_F(PedidoRegrasTest, CancelarDaListaSoPedidoAberto)
{
    pedido(1, {10}, "P");
    pedido(2, {10, 5}, "A");
    auto* p = dm().cdsPedido;
    p->open();
    ASSERT_TRUE(p->locate("VND_ID", 1));
    // A partly invoiced order is turned down with a message and keeps its status.
    EXPECT_THROW(pedido::CancelarPedidoLista(*p), SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "Somente pedidos com status \"Aberto\" poderão ser cancelados.");
    EXPECT_EQ(tipoVenda(1), "P");

    ASSERT_TRUE(p->locate("VND_ID", 2));
    // The answer is queued before the call. "No" returns false without an exception and leaves the
    // order open.
    dialogs.answer(zel::ui::BtnNo);
    EXPECT_FALSE(pedido::CancelarPedidoLista(*p));
    EXPECT_EQ(tipoVenda(2), "A");
    dialogs.answer(zel::ui::BtnYes);
    EXPECT_TRUE(pedido::CancelarPedidoLista(*p));
    EXPECT_EQ(dialogs.lastText(), "Pedido cancelado com sucesso!");
    EXPECT_EQ(tipoVenda(2), "C");
    // The items are cancelled along with their order.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VENDA_ITEM WHERE VNI_VND_ID = 2 AND VNI_TIPO = 'C'").toInt(), 2);
    // The open data set shows the new status too, without the test reloading it.
    EXPECT_EQ(p->value("VND_TIPO").toString(), "C");
}

TEST_F(PedidoRegrasTest, FiltroDaListaDePedidos)
{
    pedido(1, {1}, "A");
    pedido(2, {1}, "P");
    pedido(3, {1}, "F");
    // The last argument gives this order customer 11, so the customer filter has a single match.
    pedido(4, {1}, "C", 11);
    pedido(5, {1}, "A");
    exec("UPDATE VENDA SET VND_CONDICIONAL = 'C', VND_DATA_CONDICIONAL = '2026-03-10' WHERE VND_ID = 5");
    exec("UPDATE VENDA SET VND_DATA_ENTREGA = '2026-02-15', VND_NUMERO_CLIENTE = 'OC-77' WHERE VND_ID = 2");
    struct Caso {
        const char* nome;
        pedido::FiltroPedido f;
        QList<int> ids;
    };
    // Starts from a default filter and lets the case change only what it names, so the other
    // criteria stay neutral.
    auto filtro = [](auto ajuste) {
        pedido::FiltroPedido f;
        ajuste(f);
        return f;
    };
    // Status flags add up: open and cancelled together give 1, 4 and 5. For condicional, 2 keeps
    // only conditional orders and 1 only the others, while the default keeps both. periodo chooses
    // the date compared, 2 for delivery and 3 for the conditional date.
    const QList<Caso> casos = {
        {"sem filtro", {}, {1, 2, 3, 4, 5}},
        {"so baixado", filtro([](auto& f) { f.baixado = true; }), {3}},
        {"aberta e cancelado", filtro([](auto& f) { f.aberta = f.cancelado = true; }), {1, 4, 5}},
        {"cliente", filtro([](auto& f) { f.cliente = 11; }), {4}},
        {"numero", filtro([](auto& f) { f.numero = "000002"; }), {2}},
        {"numero do cliente", filtro([](auto& f) { f.numeroCliente = "OC-77"; }), {2}},
        {"numero com curinga nao casa", filtro([](auto& f) { f.numero = "%"; }), {}},
        {"condicional", filtro([](auto& f) { f.condicional = 2; }), {5}},
        {"nao condicional", filtro([](auto& f) { f.condicional = 1; }), {1, 2, 3, 4}},
        {"entrega", filtro([](auto& f) {
             f.periodo = 2;
             f.de = QDate(2026, 2, 1);
             f.ate = QDate(2026, 2, 28);
         }),
         {2}},
        {"data condicional", filtro([](auto& f) {
             // Both limits are the order's own date, so the range includes its first and last day.
             f.periodo = 3;
             f.de = QDate(2026, 3, 10);
             f.ate = QDate(2026, 3, 10);
         }),
         {5}},
    };
    auto* p = dm().cdsPedido;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        pedido::FiltrarPedidos(*p, c.f);
        QList<int> ids;
        for (int i = 0; i < p->recordCount(); ++i)
            ids << p->valueAt(i, "VND_ID").toInt();
        // The lists are compared in order, so the filtered rows must also come back by ascending
        // id.
        EXPECT_EQ(ids, c.ids);
    }
    // "Atualizar" reloads the filtered list, not the full one.
    pedido::FiltrarPedidos(*p, filtro([](auto& f) { f.baixado = true; }));
    // Added after the filter was applied: the reload must find orders 3 and 6, not all six.
    pedido(6, {1}, "F");
    p->close();
    p->open();
    EXPECT_EQ(p->recordCount(), 2);
}
