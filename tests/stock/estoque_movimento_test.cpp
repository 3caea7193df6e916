#include "estoque_fixture.h"

#include "app/util_sequencias.h"

#include <QThread>
#include <atomic>
#include <thread>

using zel::db::Query;

namespace estoque_movimento_test {
struct Linha {
    double entradaFisico, saidaFisico, entradaUni, saidaUni, entradaFin, saidaFin;
};
Linha movimento(int id)
{
    Query q(QStringLiteral("SELECT * FROM estoque_movimento WHERE id = :id"));
    q.bind(QStringLiteral("id"), id);
    q.exec();
    if (!q.next())
        return {-1, -1, -1, -1, -1, -1};
    auto d = [&](const char* c) { return q.value(QLatin1String(c)).toDouble(); };
    return {d("entrada_fisico"), d("saida_fisico"), d("entrada_uni_financeiro"), d("saida_uni_financeiro"),
            d("entrada_financeiro"), d("saida_financeiro")};
}

// The direction of the type decides which columns a movement keeps, whatever the caller passed.
TEST_F(EstoqueTest, PostingKeepsOnlyTheColumnsOfTheTypesDirection)
{
    produto(1, QStringLiteral("001"));
    struct Caso {
        const char* nome;
        int tipo;
        double ef, sf, eu, su;
        Linha esperado;
    } casos[] = {
        {"entrada com valores de saída", 1, 10, 7, 2.5, 9, {10, 0, 2.5, 0, 25, 0}},
        {"saída com valores de entrada", 2, 6, 4, 8, 3, {0, 4, 0, 3, 0, 12}},
        {"entrada fracionária sem arredondar", 1, 3, 0, 0.3333, 0, {3, 0, 0.3333, 0, 0.9999, 0}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const int id = DM_Estoque().MovimentarEstoque(1, c.ef, c.sf, c.eu, c.su, 0, 0, c.tipo, QString(), QString(),
                                                      QString(), QDateTime(), QDateTime(), 0, true);
        const Linha l = movimento(id);
        EXPECT_DOUBLE_EQ(l.entradaFisico, c.esperado.entradaFisico);
        EXPECT_DOUBLE_EQ(l.saidaFisico, c.esperado.saidaFisico);
        EXPECT_DOUBLE_EQ(l.entradaUni, c.esperado.entradaUni);
        EXPECT_DOUBLE_EQ(l.saidaUni, c.esperado.saidaUni);
        EXPECT_DOUBLE_EQ(l.entradaFin, c.esperado.entradaFin);
        EXPECT_DOUBLE_EQ(l.saidaFin, c.esperado.saidaFin);
    }
    // Ids come from GEN_BAIXA_ID, and the server keeps the running balance: 10 − 4 + 3.
    EXPECT_EQ(TUtil::GetSequenceAtual(QStringLiteral("GEN_BAIXA_ID")), 3);
    EXPECT_DOUBLE_EQ(DM_Estoque().VerificaEstoque(1), 9.0);
    EXPECT_DOUBLE_EQ(DM_Estoque().EstoqueVerifica(1), 9.0);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(EstoqueTest, PostingStoresMissingLotDatesAndPriceAsNull)
{
    produto(1, QStringLiteral("001"));
    const QDateTime venc(QDate(2027, 3, 31), QTime(0, 0));
    const int sem = DM_Estoque().MovimentarEstoque(1, 5, 0, 1, 0, 0, 0, 1, QString(), QString(), QString(),
                                                   QDateTime(), QDateTime(), 0, true);
    const int negativo = DM_Estoque().MovimentarEstoque(1, 5, 0, 1, 0, 0, 0, 1, "A", "L1", "", venc, venc, -3, false);
    const int com = DM_Estoque().MovimentarEstoque(1, 5, 0, 1, 0, 7, 9, 1, "A", "L1", "MP1", venc, venc, 19.9, true);
    auto linha = [](int id) {
        Query q(QStringLiteral("SELECT * FROM estoque_movimento WHERE id = :id"));
        q.bind(QStringLiteral("id"), id);
        q.exec();
        q.next();
        return q.record();
    };
    for (int id : {sem}) {
        const QSqlRecord r = linha(id);
        EXPECT_TRUE(r.value("lote_data_vencimento").isNull());
        EXPECT_TRUE(r.value("data_fabricacao").isNull());
        EXPECT_TRUE(r.value("preco_maximo_consumidor").isNull());
        // Empty lot texts stay empty texts.
        EXPECT_FALSE(r.value("lote").isNull());
        EXPECT_EQ(r.value("lote").toString(), "");
    }
    EXPECT_TRUE(linha(negativo).value("preco_maximo_consumidor").isNull());
    EXPECT_EQ(linha(negativo).value("lote_data_vencimento").toDateTime(), venc);
    const QSqlRecord r = linha(com);
    EXPECT_EQ(r.value("data_fabricacao").toDateTime(), venc);
    EXPECT_NEAR(r.value("preco_maximo_consumidor").toDouble(), 19.9, 1e-9);
    EXPECT_EQ(r.value("lote_materia_prima").toString(), "MP1");
    EXPECT_EQ(r.value("id_cliente_fornecedor").toInt(), 7);
    EXPECT_EQ(r.value("id_nf").toInt(), 9);
    EXPECT_EQ(r.value("lote_tipo").toString(), "A");
}

// A failure is told once and ends the action; inside the caller's transaction nothing stays.
TEST_F(EstoqueTest, PostingFailureWarnsAndLeavesNothing)
{
    produto(1, QStringLiteral("001"));
    exec(QStringLiteral("DELETE FROM IDENTIFICADOR WHERE ID = 'GEN_BAIXA_ID'"));
    EXPECT_THROW(DM_Estoque().MovimentarEstoque(1, 1, 0, 1, 0, 0, 0, 1, QString(), QString(), QString(), QDateTime(),
                                                QDateTime(), 0, true),
                 zel::ui::SilentAbort);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM estoque_movimento")).toInt(), 0);

    // A type of no known direction is refused with the posting's own message.
    exec(QStringLiteral("INSERT INTO IDENTIFICADOR (ID, VALOR) VALUES ('GEN_BAIXA_ID', 0)"));
    dialogs.clear();
    EXPECT_THROW(DM_Estoque().MovimentarEstoque(1, 1, 0, 1, 0, 0, 0, 99, QString(), QString(), QString(), QDateTime(),
                                                QDateTime(), 0, true),
                 zel::ui::SilentAbort);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.lastText().startsWith(QStringLiteral("Não gerar o estoque. Motivo: ")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM estoque_movimento")).toInt(), 0);
}

// The procedure the simpler screens call: one row, totals = unit value × quantity.
TEST_F(EstoqueTest, ProcedurePostsOneRowWithTotals)
{
    produto(1, QStringLiteral("001"));
    DM_Estoque().EstoqueBaixa({1, 10, 0, 2.5, 0, 3, 4, 1});
    DM_Estoque().EstoqueBaixaLote({1, 0, 4, 0, 3, 0, 0, 2});
    Query q(QStringLiteral("SELECT * FROM estoque_movimento ORDER BY id"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("id").toInt(), 1);
    EXPECT_DOUBLE_EQ(q.value("entrada_financeiro").toDouble(), 25.0);
    EXPECT_DOUBLE_EQ(q.value("saida_financeiro").toDouble(), 0.0);
    EXPECT_EQ(q.value("id_cliente_fornecedor").toInt(), 3);
    EXPECT_EQ(q.value("id_nf").toInt(), 4);
    EXPECT_EQ(q.value("id_tipo").toInt(), 1);
    EXPECT_TRUE(q.value("data").toDateTime().isValid());
    EXPECT_DOUBLE_EQ(q.value("estoque_atual_fisico").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(q.value("estoque_atual_financeiro").toDouble(), 25.0);
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value("saida_financeiro").toDouble(), 12.0);
    EXPECT_DOUBLE_EQ(q.value("estoque_atual_fisico").toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(q.value("estoque_atual_financeiro").toDouble(), 13.0);
    EXPECT_FALSE(q.next());
    // The sequence moved with the rows, so MovimentarEstoque goes on after them.
    EXPECT_EQ(DM_Estoque().MovimentarEstoque(1, 1, 0, 1, 0, 0, 0, 1, QString(), QString(), QString(), QDateTime(),
                                             QDateTime(), 0, true),
              3);
}

} // namespace estoque_movimento_test
