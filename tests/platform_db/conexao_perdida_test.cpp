// A session the server dropped (restart, idle time-out, KILL) is found out and replaced: outside a
// transaction the next action works; a transaction that was open fails and is not replayed, and
// the datasets that posted rows in it read them again.
#include "duas_conexoes.h"
#include "platform/db/dataset.h"
#include "platform/db/unidade_confirmada.h"
#include "support/proxy_corte.h"

#include <QTcpServer>
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <thread>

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

// A save on a server that went away (stopped, dead, or a cluster node out of its cluster) tells
// the clerk in plain words that nothing was stored and to try again, or, when the link went while
// the save was being committed, that it is not known whether it was stored (a unit that leaves a
// mark finds out, and says which); once the server is back, the next save goes through on a new
// session.
TEST_F(ConexaoPerdida, GravacaoSemServidorDizOQueFicouEVoltaAGravar)
{
    const QString nadaGravado =
        "O servidor do banco de dados não responde ou está fora do seu cluster; nada foi gravado. Tente novamente "
        "em instantes.";
    const QString talvezGravado = "A conexão com o servidor do banco de dados caiu enquanto a gravação era confirmada, "
                                  "e não se sabe se ela foi gravada. Confira antes de tentar de novo.";
    Query::execute("INSERT INTO t (nome) VALUES ('presa')", {}, c);
    const zel::db::ConnectionParams servidor = c.params();
    // A port nothing answers on: the server is down.
    zel::db::ConnectionParams foraDoAr = servidor;
    {
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
        foraDoAr.port = livre.serverPort();
    }
    // A relay that cuts the link at the next commit, before the server sees it or after it answered.
    zeltest::ProxyCorte proxy(servidor.host.toStdString(), servidor.port);
    auto cortarNoCommit = [&](zeltest::ProxyCorte::Corte corte) {
        return [&, corte] {
            zel::db::ConnectionParams viaProxy = servidor;
            viaProxy.host = "127.0.0.1";
            viaProxy.port = proxy.porta();
            c.close();
            c.setParams(viaProxy);
            c.open();
            proxy.armar(corte);
        };
    };
    auto direto = [&] {
        c.close();
        c.setParams(servidor);
        c.open();
    };
    // Ends the session of `c` from a session of its own once `c` waits for the row `outra` holds
    // (unless the statement ended first).
    std::atomic<bool> acabou{false};
    auto derrubarQuandoEsperar = [&] {
        acabou = false;
        return std::thread([&acabou, params = c.params(),
                            alvo = Query::scalar("SELECT CONNECTION_ID()", {}, c).toLongLong()] {
            zel::db::Connection k("perdida_derruba");
            k.setParams(params);
            k.open();
            while (!acabou && Query::scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = :id "
                                            "AND INFO LIKE 'UPDATE t %'",
                                            {{"id", alvo}}, k)
                                      .toInt() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (!acabou)
                Query::execute("KILL CONNECTION " + QString::number(alvo), {}, k);
            k.close();
        });
    };
    const auto inserir = [&] { Query::execute("INSERT INTO t (nome) VALUES ('nova')", {}, c); };
    enum class Unidade { Simples, Confirmada, UmaInstrucao };
    const struct {
        const char* caso;
        const QString& texto;
        Unidade unidade;
        int gravadas;   // rows the failed save left
        std::function<void()> antes, corpo, depois;
    } casos[] = {
        {"sessão perdida no meio da unidade", nadaGravado, Unidade::Simples, 0, [] {},
         [&] {
             Query::execute("INSERT INTO t (nome) VALUES ('antes')", {}, c);
             derrubar();
             Query::execute("INSERT INTO t (nome) VALUES ('depois')", {}, c);
         },
         [] {}},
        {"servidor fora do ar", nadaGravado, Unidade::Simples, 0,
         [&] {
             derrubar();
             c.setParams(foraDoAr);
         },
         inserir, [&] { c.setParams(servidor); }},
        {"link perdido no commit antes do servidor", talvezGravado, Unidade::Simples, 0,
         cortarNoCommit(zeltest::ProxyCorte::Corte::AntesDoServidor), inserir, direto},
        {"link perdido no commit depois da resposta", talvezGravado, Unidade::Simples, 1,
         cortarNoCommit(zeltest::ProxyCorte::Corte::DepoisDaResposta), inserir, direto},
        {"unidade com marca que não chegou ao servidor", nadaGravado, Unidade::Confirmada, 0,
         cortarNoCommit(zeltest::ProxyCorte::Corte::AntesDoServidor), inserir, direto},
        {"instrução que se confirma sozinha perdida a caminho", talvezGravado, Unidade::UmaInstrucao, 0,
         [&] {
             outra.beginTransaction();
             Query::execute("UPDATE t SET nome = 'da outra' WHERE nome = 'presa'", {}, outra);
         },
         [&] {
             std::thread t = derrubarQuandoEsperar();
             try {
                 Query::execute("UPDATE t SET nome = 'mudada' WHERE nome = 'presa'", {}, c);
             } catch (...) {
                 acabou = true;
                 t.join();
                 throw;
             }
             acabou = true;
             t.join();
         },
         [&] { outra.rollback(); }},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        k.antes();
        QString falha;
        try {
            if (k.unidade == Unidade::Confirmada)
                zel::db::runUnitConfirmada(c, k.corpo);
            else
                zel::db::runUnit(c, k.corpo,
                                 k.unidade == Unidade::UmaInstrucao ? zel::db::UnitKind::SingleStatement
                                                                    : zel::db::UnitKind::Transaction);
            ADD_FAILURE() << "reported as done";
        } catch (const zel::db::DbError& e) {
            falha = QString::fromUtf8(e.what());
        }
        k.depois();
        EXPECT_EQ(falha.toStdString(), k.texto.toStdString());
        EXPECT_EQ(contar(), 1 + k.gravadas);
        EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM t WHERE nome = 'presa'", {}, outra).toInt(), 1);
        // Tried again with the server there: stored once.
        zel::db::runUnit(c, [&] { Query::execute("INSERT INTO t (nome) VALUES ('de novo')", {}, c); });
        EXPECT_EQ(contar(), 2 + k.gravadas);
        Query::execute("DELETE FROM t WHERE nome <> 'presa'", {}, outra);
    }
}
