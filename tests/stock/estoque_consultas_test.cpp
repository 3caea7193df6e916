#include "estoque_fixture.h"

using zel::db::Query;

namespace {
void mover(int produto, double entrada, double saida, double unitario, int tipo, const QDateTime& data = {})
{
    const int id = DM_Estoque().MovimentarEstoque(produto, entrada, saida, unitario, unitario, 0, 0, tipo, "", "", "",
                                                  {}, {}, 0, true);
    if (data.isValid())
        Query::execute("UPDATE estoque_movimento SET data = :d WHERE id = :id", {{"d", data}, {"id", id}});
}
QDateTime dia(int d)
{
    return QDateTime(QDate(2026, 11, d), QTime(10, 0));
}
} // namespace

TEST_F(EstoqueTest, CostAndPriceLookups)
{
    produto(1, "001");
    produto(2, "002");
    exec("UPDATE materia_prima SET PRT_PRECO_CUSTO = 12.34, controlar_lote = 'S' WHERE id = 1");
    exec("INSERT INTO estoque_tipo (id, nome, tipo, pri) VALUES (3, 'Devolucao', 'Entrada', 'n')");
    mover(1, 10, 0, 5.0, 1, dia(1));
    mover(1, 0, 2, 9.0, 2, dia(3));
    mover(1, 4, 0, 6.0, 1, dia(2));   // posted later, dated earlier
    mover(1, 1, 0, 7.5, 3, dia(4));   // an entry of a secondary type
    TDM_Estoque& dm = DM_Estoque();
    EXPECT_DOUBLE_EQ(dm.GetPrecoCusto(1), 12.34);
    EXPECT_DOUBLE_EQ(dm.GetPrecoCusto(99), 0);
    // The latest entry by date (any type) is the last cost; the primary entry of highest id for
    // the cost query and the last purchase.
    EXPECT_DOUBLE_EQ(dm.GetUltimoPrecoCusto(1), 7.5);
    EXPECT_DOUBLE_EQ(dm.GetUltimoPrecoCusto(2), 0);
    EXPECT_DOUBLE_EQ(dm.GetPrecoCustoUltimaEntrada(1), 6.0);
    const TUltimoPreco u = dm.GetUltimoPreco(1);
    EXPECT_DOUBLE_EQ(u.ultimo_preco_venda_db, 9.0);
    EXPECT_DOUBLE_EQ(u.ultimo_preco_compra_db, 6.0);
    EXPECT_DOUBLE_EQ(dm.GetUltimoPreco(2).ultimo_preco_compra_db, 0);
    EXPECT_EQ(dm.GetEstoqueTipo(2), "Saida");
    EXPECT_EQ(dm.GetEstoqueTipo(77), "");
    EXPECT_EQ(dm.GetEstoqueTipoPrimario("Entrada"), 1);
    EXPECT_TRUE(dm.GetMateriaPrimaPossuiLote(1));
    EXPECT_FALSE(dm.GetMateriaPrimaPossuiLote(2));
    EXPECT_FALSE(dm.GetMateriaPrimaPossuiLote(99));
    EXPECT_EQ(dm.GetUltimoCodigoProduto(), "002");
    EXPECT_EQ(dm.VerificaCodigoProduto("001", 2), 1);
    EXPECT_EQ(dm.VerificaCodigoProduto("001", 1), 0);
    EXPECT_DOUBLE_EQ(dm.EstoqueVerifica(1), 13.0);
    EXPECT_DOUBLE_EQ(dm.VerificaEstoque(1), 13.0);
    EXPECT_DOUBLE_EQ(dm.VerificaEstoque(2), 0.0);
}

TEST_F(EstoqueTest, ProductListWithBalancesSearchedAndPaged)
{
    produto(1, "001", "Parafuso 10%");
    produto(2, "002", "Porca");
    produto(3, "003", "Arruela");
    exec("UPDATE materia_prima SET tipo_produto = 11 WHERE id = 1");
    mover(1, 10, 0, 1, 1);
    mover(1, 0, 3.5, 1, 2);
    mover(2, 0, 2, 1, 2);
    TDM_Estoque& dm = DM_Estoque();
    dm.AbrirListaProdutos();
    zel::db::DataSet& l = *dm.CDS_ListaProdutos;
    ASSERT_EQ(l.recordCount(), 3);
    EXPECT_DOUBLE_EQ(l.valueAt(0, "saldo_fisico").toDouble(), 6.5);
    EXPECT_DOUBLE_EQ(l.valueAt(1, "saldo_fisico").toDouble(), -2.0);
    EXPECT_DOUBLE_EQ(l.valueAt(2, "saldo_fisico").toDouble(), 0.0);
    EXPECT_EQ(l.valueAt(0, "f_tipo").toString(), "Produto Acabado");
    struct Caso {
        const char* texto;
        int inicio, quantidade;
        QStringList codigos;
    } casos[] = {
        {"", 1, 2, {"002", "003"}},
        {"or", 0, 10, {"002"}},
        {"10%", 0, 10, {"001"}},
        {"%", 0, 10, {"001"}},   // a typed % is a character
        {"00", 2, 10, {"003"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        dm.AbrirListaProdutos(c.texto, c.inicio, c.quantidade);
        QStringList cods;
        for (int i = 0; i < l.recordCount(); ++i)
            cods << l.valueAt(i, "codigo").toString();
        EXPECT_EQ(cods, c.codigos);
    }
}

// The inventory at a date sums the movements up to the end of that day.
TEST_F(EstoqueTest, InventoryAtADate)
{
    produto(1, "001", "B");
    produto(2, "002", "A");
    mover(1, 10, 0, 2.0, 1, dia(1));
    mover(1, 0, 4, 3.0, 2, dia(2));
    mover(1, 5, 0, 4.0, 1, QDateTime(QDate(2026, 11, 2), QTime(23, 59)));
    mover(1, 100, 0, 9.0, 1, dia(3));
    TDM_Estoque& dm = DM_Estoque();
    dm.AbrirInventario(QDate(2026, 11, 2));
    zel::db::DataSet& i = *dm.CDS_Invetario;
    ASSERT_EQ(i.recordCount(), 2);
    EXPECT_EQ(i.valueAt(0, "nome").toString(), "A");
    EXPECT_DOUBLE_EQ(i.valueAt(0, "saldo_fisico").toDouble(), 0);
    EXPECT_DOUBLE_EQ(i.valueAt(1, "saldo_fisico").toDouble(), 11);
    EXPECT_DOUBLE_EQ(i.valueAt(1, "saldo_custo").toDouble(), 20 - 12 + 20);
    EXPECT_DOUBLE_EQ(i.valueAt(1, "preco_custo").toDouble(), 4.0);
}

TEST_F(EstoqueTest, NcmAndTaxCodeListsForTheProductForm)
{
    exec("INSERT INTO nf_ncm (codigo, descricao, NCM_TRT_ID_SAIDA) VALUES ('73181500', 'Parafusos', 4)");
    exec("INSERT INTO nf_cst (cst, descricao) VALUES ('060', 'ST'), ('000', 'Tributada')");
    auto ncm = DM_Estoque().GetNCM("73181500");
    ASSERT_EQ(ncm->recordCount(), 1);
    EXPECT_EQ(ncm->value("NCM_TRT_ID_SAIDA").toInt(), 4);
    EXPECT_TRUE(DM_Estoque().GetNCM("0000").get()->isEmpty());
    DM_Estoque().CDS_ListaCST->open();
    EXPECT_EQ(DM_Estoque().CDS_ListaCST->valueAt(0, "cst").toString(), "000");
}
