// Purchase orders and the purchase-need list: the need arithmetic per source, the order's
// validation, state rules, save and receipt, and the list filter.
#include "compras_fixture.h"

#include "stock/compras/ordem_compra.h"

#include "platform/db/dataset.h"

using namespace compras;

namespace {

// One row of the need list. With falta = reservada − fisico − feita, a positive result is shown in
// oc and a negative one, with its sign turned, in saldo, so at least one of the two is 0. feita is
// what is already ordered, oc what is still to be ordered.
struct Necessidade {
    double usada, reservada, fisico, feita, oc, saldo;
};

// Moves ds to the material's row before reading, since value() works on the current row. The
// material id is added to the failure message.
Necessidade necessidadeDe(zel::db::DataSet& ds, int material)
{
    EXPECT_TRUE(ds.locate(QStringLiteral("id_materiaprima"), material)) << material;
    auto v = [&](const char* f) { return ds.value(QLatin1String(f)).toDouble(); };
    return {v("quantidade_usada"), v("quantidade_reservada"), v("saldo_fisico"), v("ordem_compra"), v("oc"), v("saldo")};
}

} // namespace

// Three kinds of demand are mixed: standard rows and added rows of a started item, and the product
// sheet for an item not yet started. Materials 10 and 11 each get their own kinds, so an error in
// one does not hide in the other's sum.
TEST_F(ComprasTest, NecessidadeSomaAsTresFontesEDescontaSaldoEOrdens)
{
    produto(10, "MP10", "Aço");
    produto(11, "MP11", "Tinta");
    produto(12, "MP12", "Parafuso");
    produto(50, "PA50", "Portão");
    // Started item of an approved order: standard row reserves its standard quantity, the added
    // row its used one.
    itemProducao(1, "2", 100, 50, 1, "1");
    materialItem(100, 10, "S", 6, 2);
    materialItem(100, 10, "N", 0, 4);
    // Item not started: its product's sheet times the item quantity.
    itemProducao(1, "2", 101, 50, 2, "0");
    // The sheet belongs to product 50, which the other items also make. It must count for item 101
    // only: the started item 100 would add 1.5, and items 102 and 103 would add 150 each.
    ficha(50, 11, 1.5);
    // Items of orders not approved, or already finished, count for nothing.
    itemProducao(2, "1", 102, 50, 100, "0");
    itemProducao(1, "2", 103, 50, 100, "2");
    materialItem(103, 12, "S", 99, 99);
    movimento(10, 3, 0, 1, QDateTime::currentDateTime());
    ordemCompra(1, "2", 10, 2);
    ordemCompra(2, "3", 11, 1);   // received orders still count
    ordemCompra(3, "1", 11, 50);  // open orders do not

    zel::db::DataSet ds;
    AbrirNecessidades(ds);
    // Aço: reserved 6 + 4 = 10, physical 3, ordered 2 -> oc 5, saldo 0.
    Necessidade a = necessidadeDe(ds, 10);
    // Used adds both rows whatever their kind, 2 + 4 = 6, unlike reserved, which takes 6 from the
    // standard row and 4 from the added one.
    EXPECT_DOUBLE_EQ(a.usada, 6);
    EXPECT_DOUBLE_EQ(a.reservada, 10);
    EXPECT_DOUBLE_EQ(a.fisico, 3);
    EXPECT_DOUBLE_EQ(a.feita, 2);
    EXPECT_DOUBLE_EQ(a.oc, 5);
    EXPECT_DOUBLE_EQ(a.saldo, 0);
    // Tinta: reserved 2 × 1,5 = 3, no movement (physical 0), received order 1 -> oc 2.
    Necessidade t = necessidadeDe(ds, 11);
    EXPECT_DOUBLE_EQ(t.reservada, 3);
    EXPECT_DOUBLE_EQ(t.fisico, 0);
    // Only the received order for 1 counts. Adding the open order for 50 would turn the shortage
    // of 2 into a surplus.
    EXPECT_DOUBLE_EQ(t.feita, 1);
    EXPECT_DOUBLE_EQ(t.oc, 2);
    // Material 12 appears only in a finished item, so it has no row at all, not a row of zeros.
    EXPECT_FALSE(ds.locate(QStringLiteral("id_materiaprima"), 12));
}

TEST_F(ComprasTest, NecessidadeCobertaMostraOcZeroESaldoDeSobra)
{
    produto(10, "MP10", "Aço");
    produto(50, "PA50", "Portão");
    itemProducao(1, "2", 100, 50, 4, "0");
    ficha(50, 10, 1);
    movimento(10, 3, 0, 1, QDateTime::currentDateTime());
    // The demand is 4 × 1 = 4 and the cover is 3 in stock plus 5 ordered, so oc stops at 0 instead
    // of going to −4.
    ordemCompra(1, "2", 10, 5);
    zel::db::DataSet ds;
    AbrirNecessidades(ds);
    const Necessidade n = necessidadeDe(ds, 10);
    EXPECT_DOUBLE_EQ(n.oc, 0);
    EXPECT_DOUBLE_EQ(n.saldo, 4);   // 3 + 5 − 4
}

TEST_F(ComprasTest, ValidacaoListaClienteEItens)
{
    OrdemCompra o = NovaOrdemCompra();
    // Each missing field adds its name and ", " to the text, hence the comma and two spaces before
    // "devem". The comparison is exact, spaces included.
    EXPECT_EQ(ValidarOrdemCompra(o), QStringLiteral("Campos Cliente, Itens,  devem estar preenchidos antes de salvar!"));
    o.id_clifor = 5;
    EXPECT_EQ(ValidarOrdemCompra(o), QStringLiteral("Campos Itens,  devem estar preenchidos antes de salvar!"));
    // A blank item is enough, because this check asks only whether there are items. The fields of
    // an item are checked by ValidarItemOrdemCompra.
    o.itens << ItemOrdemCompra{};
    EXPECT_TRUE(ValidarOrdemCompra(o).isEmpty());

    // Refused saves tell the user once and store nothing.
    OrdemCompra vazia = NovaOrdemCompra();
    EXPECT_FALSE(ReceberOrdemCompra(vazia));
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Campos Cliente, Itens,  devem estar preenchidos antes de salvar!"));
    EXPECT_EQ(dialogs.shown().back().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM mrp_mec_ordem_compra").toInt(), 0);
}

TEST_F(ComprasTest, ItemExigeProdutoValorQuantidadeETotal)
{
    // Product 0 and a value of only a space both count as not filled in. The values are passed as
    // text, as they stand in the edit boxes.
    EXPECT_EQ(ValidarItemOrdemCompra(0, "", " ", ""),
              QStringLiteral("Campos Código do Produto, Valor Unitário do Produto, Quantidade, Total,  devem estar "
                             "preenchidos antes de salvar!"));
    EXPECT_TRUE(ValidarItemOrdemCompra(3, "1,00", "2", "2,00").isEmpty());
}

TEST_F(ComprasTest, EstadosDoEditor)
{
    // Status "1" allows everything, "2" only the receipt and "3" nothing. The itens column also
    // gives the expected state of the customer and of discount and surcharge, which open and close
    // together with the items.
    struct Caso {
        const char* status;
        bool salvar, aprovado, recebido, itens;
    } casos[] = {{"1", true, true, true, true}, {"2", false, false, true, false}, {"3", false, false, false, false}};
    for (const Caso& c : casos) {
        const EstadoEditor e = EstadoDoEditor(QLatin1String(c.status));
        EXPECT_EQ(e.salvar, c.salvar) << c.status;
        EXPECT_EQ(e.aprovado, c.aprovado) << c.status;
        EXPECT_EQ(e.recebido, c.recebido) << c.status;
        EXPECT_EQ(e.itens, c.itens) << c.status;
        EXPECT_EQ(e.cliente, c.itens) << c.status;
        EXPECT_EQ(e.descontoAcrescimo, c.itens) << c.status;
    }
}

TEST_F(ComprasTest, GravarNovaOrdemEDepoisAlterarItens)
{
    fornecedor(7, "Fornecedor Sete");
    produto(10, "MP10", "Aço");
    produto(11, "MP11", "Tinta");
    OrdemCompra o = NovaOrdemCompra();
    o.id_clifor = 7;
    o.desconto_orcamento = 1;
    o.acrescimo_orcamento = 0.5;
    // The item totals agree with price times quantity: 2.5 × 4 = 10 and 3 × 1 = 3.
    o.itens << ItemOrdemCompra{0, 10, "Aço", 2.5, 4, 10, 0} << ItemOrdemCompra{0, 11, "Tinta", 3, 1, 3, 0};
    // Saving writes the new id and the computed totals back into o: products 10 + 3 = 13, and the
    // order 13 − 1 + 0.5 = 12.5.
    ASSERT_TRUE(SalvarOrdemCompra(o));
    ASSERT_GT(o.id_ordem_compra, 0);
    EXPECT_DOUBLE_EQ(o.total_produto, 13);
    EXPECT_DOUBLE_EQ(o.total_orcamento, 12.5);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM mrp_mec_ordem_compra_itens WHERE id_ordem_compra = :p0", {o.id_ordem_compra}).toInt(), 2);
    // QString() equals an empty text as well, so both NULL and '' pass.
    EXPECT_EQ(valor("SELECT temp FROM mrp_mec_ordem_compra").toString(), QString());

    // Reloaded: one item dropped, the other changed, a third added.
    OrdemCompra r = CarregarOrdemCompra(o.id_ordem_compra);
    // The name was never set on o; loading finds it through id_clifor.
    EXPECT_EQ(r.nome_clifor, QStringLiteral("Fornecedor Sete"));
    ASSERT_EQ(r.itens.size(), 2);
    // The id is kept to show that a changed item is updated in its own row and not deleted and
    // inserted again.
    const int idMantido = r.itens[0].id;
    r.itens.removeAt(1);
    r.itens[0].quantidade = 6;
    // Set along with the quantity, 6 × 2.5 = 15, so the order's products come to 15 + 4 = 19 after
    // the save.
    r.itens[0].total_produto = 15;
    r.itens << ItemOrdemCompra{0, 11, "Tinta", 2, 2, 4, 0};
    ASSERT_TRUE(SalvarOrdemCompra(r));
    OrdemCompra d = CarregarOrdemCompra(o.id_ordem_compra);
    ASSERT_EQ(d.itens.size(), 2);
    EXPECT_EQ(d.itens[0].id, idMantido);
    EXPECT_EQ(d.itens[0].quantidade, 6);
    EXPECT_DOUBLE_EQ(d.total_produto, 19);
    // The second save must update the existing header, as r carries the id it was loaded with.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM mrp_mec_ordem_compra").toInt(), 1);
}

TEST_F(ComprasTest, RecebidoDiretoDeAbertoDataHojeSemMovimentoDeEstoque)
{
    fornecedor(7, "Fornecedor Sete");
    produto(10, "MP10", "Aço");
    OrdemCompra o = NovaOrdemCompra();
    o.id_clifor = 7;
    o.itens << ItemOrdemCompra{0, 10, "Aço", 2, 3, 6, 0};
    // The order was never saved before, so receiving it has to validate, insert and close it in
    // one call.
    ASSERT_TRUE(ReceberOrdemCompra(o));
    EXPECT_EQ(valor("SELECT status_ordem_compra FROM mrp_mec_ordem_compra WHERE id_ordem_compra = :p0", {o.id_ordem_compra})
                  .toString(),
              kRecebido);
    EXPECT_EQ(valor("SELECT data_baixa FROM mrp_mec_ordem_compra WHERE id_ordem_compra = :p0", {o.id_ordem_compra}).toDate(),
              QDate::currentDate());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM estoque_movimento").toInt(), 0);
    // ... and it still counts as ordered in the need list.
    zel::db::DataSet ds;
    AbrirNecessidades(ds);
    // Receipt adds nothing to stock, so these 3 units are visible to the need list only through
    // the order. Material 10 gets a row here without any production demand.
    EXPECT_DOUBLE_EQ(necessidadeDe(ds, 10).feita, 3);
}

TEST_F(ComprasTest, AprovarGuardaStatusDois)
{
    fornecedor(7, "F");
    OrdemCompra o = NovaOrdemCompra();
    o.id_clifor = 7;
    o.itens << ItemOrdemCompra{0, 10, "x", 1, 1, 1, 0};
    ASSERT_TRUE(AprovarOrdemCompra(o));
    EXPECT_EQ(CarregarOrdemCompra(o.id_ordem_compra).status, kAprovado);
    // Approval leaves data_baixa empty; that date belongs to the receipt.
    EXPECT_FALSE(CarregarOrdemCompra(o.id_ordem_compra).data_baixa.isValid());
}

TEST_F(ComprasTest, FiltroDaListaPorDataStatusClienteEId)
{
    fornecedor(7, "Sete");
    const QDate hoje = QDate::currentDate();
    ordemCompra(1, "1", 10, 1, hoje.addDays(-10));
    ordemCompra(2, "2", 10, 1, hoje);
    ordemCompra(3, "3", 10, 1, hoje);
    // The fixture writes customer 0, so after this only order 3 belongs to customer 7.
    sql("UPDATE mrp_mec_ordem_compra SET id_clifor = 7 WHERE id_ordem_compra = 3");
    EXPECT_EQ(DataInicialOrdemCompra(), hoje.addDays(-10));

    // Runs criteria through the whole path, from filter to opened list, and returns the ids in row
    // order. The expected lists therefore check the sorting too.
    auto ids = [](const CriteriosOrdemCompra& c) {
        const estoque::TFiltro_SQL f = MontarFiltroOrdemCompra(c);
        EXPECT_TRUE(f.F_Retorno) << f.mensagem.toStdString();
        zel::db::DataSet ds;
        AbrirOrdensCompra(ds, f);
        QList<int> r;
        for (int i = 0; i < ds.recordCount(); ++i)
            r << ds.valueAt(i, QStringLiteral("id_ordem_compra")).toInt();
        return r;
    };
    const QString d = hoje.toString(QStringLiteral("dd/MM/yyyy"));
    CriteriosOrdemCompra c;
    c.de = hoje.addDays(-10).toString(QStringLiteral("dd/MM/yyyy"));
    c.ate = d;
    EXPECT_EQ(ids(c), (QList<int>{1, 2, 3}));
    // Criteria pile up on c from here on: the date range stays active while status and then
    // customer are added.
    c.status = true;
    c.textoStatus = QStringLiteral("2");
    EXPECT_EQ(ids(c), (QList<int>{2}));
    // "%" works as a wildcard, so the status criterion stays on but lets all three orders through.
    c.textoStatus = QStringLiteral("%");
    EXPECT_EQ(ids(c), (QList<int>{1, 2, 3}));
    c.cliente = true;
    c.nomeCliente = QStringLiteral("Sete");
    c.idCliente = 7;
    EXPECT_EQ(ids(c), (QList<int>{3}));
    CriteriosOrdemCompra porId;
    // The date criterion is on by default and would need both dates, so it is turned off to search
    // by id alone.
    porId.data = false;
    porId.id = true;
    porId.textoId = QStringLiteral("2");
    EXPECT_EQ(ids(porId), (QList<int>{2}));
    // The status label comes with each row.
    zel::db::DataSet ds;
    AbrirOrdensCompra(ds, MontarFiltroOrdemCompra(porId));
    EXPECT_EQ(ds.value(QStringLiteral("f_status")).toString(), QStringLiteral("Aprovado"));
}

TEST_F(ComprasTest, FiltroRecusaPaineisVaziosEDataInvalida)
{
    // Each case copies a valid base and spoils one thing, so the message has a single possible
    // cause.
    struct Caso {
        CriteriosOrdemCompra c;
        QString mensagem;
    };
    CriteriosOrdemCompra base;
    base.de = QStringLiteral("01/01/2024");
    base.ate = QStringLiteral("31/01/2024");
    QList<Caso> casos;
    {
        Caso k{base, QStringLiteral("Prazo de Entrega é inválido")};
        // Well formed but not a real day, so the date itself has to be checked and not just its
        // format.
        k.c.ate = QStringLiteral("31/02/2024");
        casos << k;
    }
    {
        Caso k{base, QStringLiteral("Preencha o campo Cliente para filtrar")};
        k.c.cliente = true;
        casos << k;
    }
    {
        Caso k{base, QStringLiteral("Preencha o campo Status para filtrar")};
        k.c.status = true;
        casos << k;
    }
    {
        Caso k{base, QStringLiteral("Preencha o campo ID para filtrar")};
        k.c.id = true;
        casos << k;
    }
    for (const Caso& k : casos) {
        const estoque::TFiltro_SQL f = MontarFiltroOrdemCompra(k.c);
        EXPECT_FALSE(f.F_Retorno);
        EXPECT_EQ(f.mensagem, k.mensagem);
    }
}
