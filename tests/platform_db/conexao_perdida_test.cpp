// A session the server dropped (restart, idle time-out, KILL) is found out and replaced: outside a
// transaction the next action works; a transaction that was open fails and is not replayed, and
// the datasets that posted rows in it read them again.
#include "duas_conexoes.h"
#include "platform/db/dataset.h"

#include <gtest/gtest.h>

using zel::db::DataSet;
using zel::db::Query;

class ConexaoPerdida : public DuasConexoes {
protected:
    ConexaoPerdida() : DuasConexoes("perdida") {}
    // Ends the session of `c` from the other one, as an administrator's KILL or a restart would.
    void derrubar()
    {
        const qlonglong id = Query::scalar("SELECT CONNECTION_ID()", {}, c).toLongLong();
        Query::execute("KILL CONNECTION " + QString::number(id), {}, outra);
    }
    int contar() { return Query::scalar("SELECT COUNT(*) FROM t", {}, outra).toInt(); }
};

TEST_F(ConexaoPerdida, ProximaAcaoForaDeTransacaoFunciona)
{
    struct Caso {
        const char* nome;
        std::function<void(zel::db::Connection&)> acao;
    };
    const Caso casos[] = {
        {"select", [](zel::db::Connection& c) { EXPECT_EQ(Query::scalar("SELECT 41 + 1", {}, c).toInt(), 42); }},
        {"insert", [](zel::db::Connection& c) { Query::execute("INSERT INTO t (nome) VALUES ('um')", {}, c); }},
        {"transaction", [](zel::db::Connection& c) {
             zel::db::Transaction t(c);
             Query::execute("INSERT INTO t (nome) VALUES ('dois')", {}, c);
             t.commit();
         }},
        {"dataset", [](zel::db::Connection& c) {
             DataSet ds(nullptr, &c);
             ds.setSql("SELECT * FROM t");
             ds.open();
             EXPECT_GE(ds.recordCount(), 0);
         }},
    };
    for (const Caso& caso : casos) {
        derrubar();
        EXPECT_NO_THROW(caso.acao(c)) << caso.nome;
        EXPECT_TRUE(c.isAlive()) << caso.nome;
    }
    EXPECT_EQ(contar(), 2);   // each insert once
}

TEST_F(ConexaoPerdida, EstadoVistoAntesDaProximaAcao)
{
    EXPECT_TRUE(c.isAlive());
    derrubar();
    EXPECT_TRUE(c.isOpen());   // the driver does not know yet
    EXPECT_FALSE(c.isAlive());
    EXPECT_TRUE(c.lost());
    EXPECT_EQ(Query::scalar("SELECT 1", {}, c).toInt(), 1);
    EXPECT_TRUE(c.isAlive());
    EXPECT_FALSE(c.lost());
}

TEST_F(ConexaoPerdida, TransacaoAbertaFalhaENaoERepetida)
{
    DataSet ds(nullptr, &c);
    ds.setSql("SELECT * FROM t ORDER BY id");
    ds.setUpdateTable("t");
    ds.setAutoIncField("id");
    ds.setApplyOnPost(true, false);
    ds.open();

    zel::db::Transaction t(c);
    ds.append();
    ds.setValue("nome", "perdido");
    ds.post();   // applied inside the transaction
    EXPECT_EQ(ds.recordCount(), 1);
    derrubar();
    // The rest of the work fails, nothing is sent again on a new session, and the commit cannot
    // report success.
    EXPECT_THROW(Query::execute("INSERT INTO t (nome) VALUES ('depois')", {}, c), zel::db::DbError);
    EXPECT_TRUE(c.inTransaction());
    EXPECT_THROW(t.commit(), zel::db::DbError);
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(contar(), 0);
    // The dataset no longer shows the row the server took back.
    EXPECT_EQ(ds.recordCount(), 0);

    // And the next action works.
    ds.append();
    ds.setValue("nome", "guardado");
    ds.post();
    EXPECT_EQ(contar(), 1);
}

TEST_F(ConexaoPerdida, RollbackDoDonoEncerraATransacaoPerdida)
{
    DataSet ds(nullptr, &c);
    ds.setSql("SELECT * FROM t ORDER BY id");
    ds.setUpdateTable("t");
    ds.setApplyOnPost(true, false);
    ds.open();
    {
        zel::db::Transaction t(c);
        c.beginTransaction();   // an inner level (savepoint) of a routine that joined it
        ds.append();
        ds.setValue("nome", "interno");
        ds.post();
        derrubar();
        EXPECT_THROW(c.commit(), zel::db::DbError);
        EXPECT_THROW(Query::scalar("SELECT 1", {}, c), zel::db::DbError);
    }   // rolled back by the owner
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_EQ(Query::scalar("SELECT 1", {}, c).toInt(), 1);
}

// A reading on a statement the session keeps, the first statement after its session was killed, is
// sent again once on a new session, on both roads, as a new statement is; inside a unit the loss
// reaches the unit, which stores nothing (its transaction went with the session), and a write
// whose answer was lost is not sent twice.
TEST_F(ConexaoPerdida, LeituraMantidaRepeteUmaVezForaDaUnidade)
{
    Query::execute("INSERT INTO t (nome) VALUES ('um')", {}, c);
    const auto peloDriver = [&] { return Query::scalar("SELECT nome FROM t WHERE id = :id", {{"id", 1}}, c).toString(); };
    const auto mantida = [&] { return Query::scalarPrepared("SELECT nome FROM t WHERE id = ?", {1}, c).toString(); };
    const auto escrever = [&] { Query::executePrepared("INSERT INTO t (nome) VALUES (?)", {"dois"}, c); };
    peloDriver();
    mantida();
    for (const auto& ler : {std::function<QString()>(peloDriver), std::function<QString()>(mantida)}) {
        derrubar();
        QString lido;
        EXPECT_NO_THROW(lido = ler());
        EXPECT_EQ(lido, "um");
    }

    escrever();
    EXPECT_EQ(contar(), 2);
    EXPECT_THROW(zel::db::runUnit(c, [&] {
                     escrever();
                     derrubar();
                     mantida();
                 }),
                 zel::db::DbError);
    EXPECT_EQ(contar(), 2);

    // Kept on the new session, then cut off.
    escrever();
    derrubar();
    EXPECT_THROW(escrever(), zel::db::DbError);
    EXPECT_EQ(mantida(), "um");
    EXPECT_EQ(contar(), 3);
}
