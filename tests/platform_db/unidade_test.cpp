// The unit of work on one server: a transaction the server rolled back (a deadlock, or one ended
// without a word as a cluster does) runs again as a whole, with the datasets put back as they
// were before it, and nothing outside the database happens twice.
#include "duas_conexoes.h"
#include "platform/db/dataset.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <thread>

using zel::db::DataSet;
using zel::db::DbError;
using zel::db::Query;

class Unidade : public DuasConexoes {
protected:
    Unidade() : DuasConexoes("unidade") {}
    void SetUp() override
    {
        DuasConexoes::SetUp();
        Query::execute("CREATE TABLE saldo (id INT PRIMARY KEY, v INT NOT NULL)", {}, c);
        Query::execute("INSERT INTO saldo VALUES (1, 0), (2, 0), (3, 0), (4, 0), (5, 0), (6, 0)", {}, c);
    }
    int contar(const QString& where = "1 = 1")
    {
        return Query::scalar("SELECT COUNT(*) FROM t WHERE " + where, {}, outra).toInt();
    }
    // Ends the server's transaction behind the connection's back, as a cluster does when a write
    // from another node wins: no error now, none for the next read.
    void encerrarEmSilencio() { QSqlQuery(c.database()).exec("ROLLBACK"); }
    std::unique_ptr<DataSet> abrir()
    {
        auto ds = std::make_unique<DataSet>(nullptr, &c);
        ds->setSql("SELECT id, nome FROM t ORDER BY id");
        ds->setUpdateTable("t", {"id"});
        ds->setAutoIncField("id");
        ds->setApplyOnPost(true, false);
        ds->open();
        return ds;
    }

    // On its own thread: writes rows 2 to 6 (the heavier transaction, so the server ends the
    // other one), then waits for row 1.
    void outraSessao(const QString& nome, std::atomic<int>& fase)
    {
        try {
            // A name of its own each time: Qt ties a connection to the thread that made it.
            static std::atomic<int> n{0};
            zel::db::Connection b(nome + QString::number(++n));
            b.setParams(c.params());
            b.open();
            b.beginTransaction();
            Query::execute("UPDATE saldo SET v = v + 10 WHERE id >= 2", {}, b);
            fase = 1;
            Query::execute("UPDATE saldo SET v = v + 10 WHERE id = 1", {}, b);
            b.commit();
            b.close();
        } catch (const std::exception& e) {
            fase = 2;
            ADD_FAILURE() << "the other session failed: " << e.what();
        }
    }
};

TEST_F(Unidade, RollbackSilenciosoRepeteComODataSetComoAntes)
{
    Query::execute("INSERT INTO t (nome) VALUES ('existente')", {}, c);
    auto ds = abrir();
    ds->insert();
    ds->setValue("nome", "novo");
    int tentativas = 0;
    struct Visto {
        DataSet::State estado;
        int linhas;
        QString nome;
    };
    std::vector<Visto> vistos;
    int avisos = 0;
    zel::db::runUnit(c, [&] {
        ++tentativas;
        vistos.push_back({ds->state(), ds->recordCount(), ds->value("nome").toString()});
        ds->post();
        if (tentativas == 1)
            encerrarEmSilencio();
        // The read after the silent rollback gets no error: only the check before COMMIT sees it.
        EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM t", {}, c).toInt(), tentativas == 1 ? 1 : 2);
    });
    ++avisos;   // what the screen does once the unit returned: once
    EXPECT_EQ(tentativas, 2);
    ASSERT_EQ(vistos.size(), 2u);
    for (const Visto& v : vistos) {
        EXPECT_EQ(v.estado, DataSet::State::Insert);
        EXPECT_EQ(v.linhas, 1);
        EXPECT_EQ(v.nome, "novo");
    }
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(contar("nome = 'novo'"), 1);
    EXPECT_EQ(ds->state(), DataSet::State::Browse);
    EXPECT_EQ(ds->recordCount(), 2);
    EXPECT_FALSE(c.inTransaction());
}

// A body that fails after the server silently ended its transaction failed on rows read outside
// the unit (on a cluster: a number another node had just stored), so the unit runs again; the same
// failure inside an intact transaction is passed on at once, with nothing stored.
TEST_F(Unidade, FalhaDepoisDeRollbackSilenciosoRepeteAUnidade)
{
    struct Caso {
        const char* nome;
        bool silencioso;
        bool chaveDuplicada;   // a real duplicate key from the server, else a refusal of the body
    };
    const Caso casos[] = {{"recusa depois do rollback", true, false},
                          {"chave duplicada depois do rollback", true, true},
                          {"recusa na transação inteira", false, false},
                          {"chave duplicada na transação inteira", false, true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Query::execute("DELETE FROM t", {}, c);
        int tentativas = 0;
        QString falha;
        try {
            zel::db::runUnit(c, [&] {
                ++tentativas;
                Query::execute("INSERT INTO t (nome) VALUES ('gravado')", {}, c);
                if (tentativas > 1)
                    return;
                if (k.silencioso)
                    encerrarEmSilencio();
                if (k.chaveDuplicada)
                    Query::execute("INSERT INTO saldo VALUES (1, 0)", {}, c);
                throw std::runtime_error("Já existe uma Nota Fiscal com este número");
            });
        } catch (const std::exception& e) {
            falha = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(tentativas, k.silencioso ? 2 : 1);
        EXPECT_EQ(falha.isEmpty(), k.silencioso) << falha.toStdString();
        if (!k.silencioso)
            EXPECT_TRUE(falha.contains(k.chaveDuplicada ? "Duplicate entry" : "Já existe")) << falha.toStdString();
        EXPECT_EQ(contar("nome = 'gravado'"), k.silencioso ? 1 : 0);
        EXPECT_FALSE(c.inTransaction());
    }
}

// A cluster node reports the deadlock of a transaction it already rolled back on the next
// statement, which can be the program's ROLLBACK. A session left with autocommit off then keeps
// every single statement sent next (a counter handed out) in a transaction that the next rollback
// throws away. Here an XA transaction left open makes the server refuse the ROLLBACK.
TEST_F(Unidade, RollbackRecusadoNaoDeixaOAutocommitDesligado)
{
    int tentativas = 0;
    zel::db::runUnit(c, [&] {
        ++tentativas;
        Query::execute("INSERT INTO t (nome) VALUES ('unidade')", {}, c);
        if (tentativas > 1)
            return;
        encerrarEmSilencio();
        ASSERT_TRUE(QSqlQuery(c.database()).exec("XA START 'zel_teste'"));
        throw DbError("Deadlock found when trying to get lock; try restarting transaction", 1213);
    });
    EXPECT_EQ(tentativas, 2);
    EXPECT_EQ(contar("nome = 'unidade'"), 1);
    // On its own, outside any unit: stored at once.
    Query::execute("UPDATE saldo SET v = 99 WHERE id = 1", {}, c);
    EXPECT_EQ(Query::scalar("SELECT v FROM saldo WHERE id = 1", {}, outra).toInt(), 99);
    EXPECT_EQ(Query::scalar("SELECT @@autocommit", {}, c).toInt(), 1);
}

TEST_F(Unidade, DeadlockEntreDuasSessoesRepeteAUnidade)
{
    // The other session first writes several rows, then waits for row 1 that the unit holds; the
    // unit then asks for row 2 that the other holds: the server ends the lighter one, the unit.
    Query::execute("SET SESSION innodb_lock_wait_timeout = 20", {}, c);
    auto ds = abrir();
    std::atomic<int> fase{0};
    std::thread outro;
    int tentativas = 0;
    zel::db::runUnit(c, [&] {
        ++tentativas;
        Query::execute("UPDATE saldo SET v = v + 1 WHERE id = 1", {}, c);
        ds->insert();
        ds->setValue("nome", QString("tentativa %1").arg(tentativas));
        ds->post();
        if (tentativas == 1) {
            outro = std::thread([&] {
                outraSessao("unidade_deadlock", fase);
            });
            while (fase == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        Query::execute("UPDATE saldo SET v = v + 1 WHERE id = 2", {}, c);
    });
    outro.join();
    EXPECT_EQ(tentativas, 2);
    EXPECT_EQ(Query::scalar("SELECT v FROM saldo WHERE id = 1", {}, outra).toInt(), 11);
    EXPECT_EQ(Query::scalar("SELECT v FROM saldo WHERE id = 2", {}, outra).toInt(), 11);
    // The dataset was put back before the second run: one row, the second run's.
    EXPECT_EQ(contar(), 1);
    EXPECT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->value("nome").toString(), "tentativa 2");
}

TEST_F(Unidade, DesisteDepoisDeTentativasLimitadasComTudoComoAntes)
{
    Query::execute("INSERT INTO t (nome) VALUES ('existente')", {}, c);
    auto ds = abrir();
    ds->edit();
    ds->setValue("nome", "alterado");
    c.setUnitPatience(200);
    int tentativas = 0;
    try {
        zel::db::runUnit(c, [&] {
            ++tentativas;
            ds->post();
            encerrarEmSilencio();
        });
        FAIL() << "a unit whose transaction never survives was reported as done";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), 1213);
    }
    EXPECT_GT(tentativas, 1);
    EXPECT_LE(tentativas, 200);
    EXPECT_EQ(ds->state(), DataSet::State::Edit);
    EXPECT_EQ(ds->value("nome").toString(), "alterado");
    EXPECT_EQ(ds->field("nome").oldValue().toString(), "existente");
    EXPECT_EQ(contar("nome = 'existente'"), 1);
    EXPECT_FALSE(c.inTransaction());
}

TEST_F(Unidade, OutrasFalhasNaoRepetemEDevolvemODataSet)
{
    auto ds = abrir();
    ds->insert();
    ds->setValue("nome", QString(50, 'x'));   // longer than the column
    int tentativas = 0;
    EXPECT_THROW(zel::db::runUnit(c, [&] {
        ++tentativas;
        ds->post();
    }),
                 DbError);
    EXPECT_EQ(tentativas, 1);
    EXPECT_EQ(ds->state(), DataSet::State::Insert);
    EXPECT_EQ(contar(), 0);
    EXPECT_FALSE(c.inTransaction());
}

TEST_F(Unidade, UnidadeInternaSeJuntaEADeForaRepeteTudo)
{
    int externa = 0, interna = 0;
    const int id = zel::db::unit(c, [&] {
        ++externa;
        Query::execute("INSERT INTO t (nome) VALUES ('fora')", {}, c);
        const int dentro = zel::db::unit(c, [&] {
            ++interna;
            Query::execute("INSERT INTO t (nome) VALUES ('dentro')", {}, c);
            EXPECT_EQ(c.transactionDepth(), 2);
            return Query::scalar("SELECT LAST_INSERT_ID()", {}, c).toInt();
        });
        if (externa == 1)
            encerrarEmSilencio();
        return dentro;
    });
    EXPECT_EQ(externa, 2);
    EXPECT_EQ(interna, 2);
    EXPECT_EQ(contar(), 2);
    EXPECT_EQ(Query::scalar("SELECT nome FROM t WHERE id = :id", {{"id", id}}, outra).toString(), "dentro");
}

TEST_F(Unidade, InstrucaoAposRollbackDoServidorNaoCorreSozinha)
{
    // Once the server answered with a deadlock the transaction is gone: a statement the caller
    // still sends (having caught the error) would be stored on its own, so it is refused.
    Query::execute("SET SESSION innodb_lock_wait_timeout = 20", {}, c);
    c.beginTransaction();
    Query::execute("UPDATE saldo SET v = v + 1 WHERE id = 1", {}, c);
    std::atomic<int> fase{0};
    std::thread outro([&] {
        outraSessao("unidade_deadlock2", fase);
    });
    while (fase == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    try {
        Query::execute("UPDATE saldo SET v = v + 1 WHERE id = 2", {}, c);
        FAIL() << "no deadlock";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), 1213);
    }
    outro.join();
    EXPECT_THROW(Query::execute("INSERT INTO t (nome) VALUES ('sozinha')", {}, c), DbError);
    EXPECT_THROW(c.commit(), DbError);
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(contar(), 0);
    EXPECT_EQ(Query::scalar("SELECT v FROM saldo WHERE id = 1", {}, outra).toInt(), 10);
}

TEST_F(Unidade, EscritaAposRollbackSilenciosoNaoFicaGravadaSozinha)
{
    // The server ends the transaction between two statements without a word (a cluster does when
    // another node's write wins); what the unit writes after that must not be stored on its own:
    // it would stand beside the whole unit run again.
    int tentativas = 0;
    zel::db::runUnit(c, [&] {
        ++tentativas;
        Query::execute("INSERT INTO t (nome) VALUES ('antes')", {}, c);
        Query::execute("UPDATE saldo SET v = v + 1 WHERE id = 1", {}, c);
        if (tentativas == 1)
            encerrarEmSilencio();
        Query::execute("INSERT INTO t (nome) VALUES ('depois')", {}, c);
        Query::execute("UPDATE saldo SET v = v + 1 WHERE id = 2", {}, c);
    });
    EXPECT_EQ(tentativas, 2);
    EXPECT_EQ(contar("nome = 'antes'"), 1);
    EXPECT_EQ(contar("nome = 'depois'"), 1);
    EXPECT_EQ(Query::scalar("SELECT v FROM saldo WHERE id = 1", {}, outra).toInt(), 1);
    EXPECT_EQ(Query::scalar("SELECT v FROM saldo WHERE id = 2", {}, outra).toInt(), 1);
    // Outside units the session stores each statement as before.
    Query::execute("INSERT INTO t (nome) VALUES ('fora')", {}, c);
    EXPECT_EQ(contar("nome = 'fora'"), 1);
}

// A statement of the unit waits past the lock wait time-out for a row another session holds: the
// server undoes that statement alone, the unit rolls the rest back and runs again whole (the row
// free then: done once); the row still held, it gives up after a bounded time with a plain
// message, the dataset as before and nothing stored.
TEST_F(Unidade, EsperaEsgotadaPorLinhaPresaRepeteOuRecusaAUnidadeInteira)
{
    Query::execute("SET SESSION innodb_lock_wait_timeout = 1", {}, c);
    for (const bool libera : {true, false}) {
        SCOPED_TRACE(libera ? "liberada" : "presa");
        Query::execute("DELETE FROM t", {}, c);
        auto ds = abrir();
        outra.beginTransaction();
        Query::execute("UPDATE saldo SET v = v + 100 WHERE id = 3", {}, outra);
        c.setUnitPatience(libera ? 20000 : 0);
        int tentativas = 0;
        QString falha;
        try {
            zel::db::runUnit(c, [&] {
                ++tentativas;
                if (libera && tentativas == 2)
                    outra.rollback();
                ds->insert();
                ds->setValue("nome", QString("tentativa %1").arg(tentativas));
                ds->post();
                Query::execute("UPDATE saldo SET v = v + 1 WHERE id = 2", {}, c);
                Query::execute("UPDATE saldo SET v = v + 1 WHERE id = 3", {}, c);
            });
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), 1205);
            falha = QString::fromUtf8(e.what());
        }
        if (outra.inTransaction())
            outra.rollback();
        EXPECT_EQ(tentativas, 2);
        EXPECT_FALSE(c.inTransaction());
        if (libera) {
            EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
            EXPECT_EQ(Query::scalar("SELECT v FROM saldo WHERE id = 2", {}, outra).toInt(), 1);
            EXPECT_EQ(Query::scalar("SELECT v FROM saldo WHERE id = 3", {}, outra).toInt(), 1);
            EXPECT_EQ(contar(), 1);
            EXPECT_EQ(contar("nome = 'tentativa 2'"), 1);
        } else {
            EXPECT_EQ(falha, "Os dados estão sendo alterados por outro usuário e a gravação não pôde ser concluída; "
                             "nada foi gravado. Tente novamente em instantes.");
            EXPECT_EQ(Query::scalar("SELECT v FROM saldo WHERE id = 2", {}, outra).toInt(), 1);
            EXPECT_EQ(Query::scalar("SELECT v FROM saldo WHERE id = 3", {}, outra).toInt(), 1);
            EXPECT_EQ(contar(), 0);
            EXPECT_EQ(ds->recordCount(), 0);
        }
    }
}

// However the unit could not go through because of other sessions (a row lock waited for past the
// time-out, a deadlock every time, a transaction the server ends behind its back as a cluster
// does, a refusal reached after such an end), once it gives up the clerk reads one plain message
// instead of the server's text, nothing is stored and the dataset is as before.
TEST_F(Unidade, UnidadeQueDesisteDizOMesmoTextoSimplesSemNadaGravado)
{
    const QString texto = "Os dados estão sendo alterados por outro usuário e a gravação não pôde ser concluída; "
                          "nada foi gravado. Tente novamente em instantes.";
    std::vector<std::thread> outras;
    std::atomic<int> fase{0};
    const struct {
        const char* caso;
        int codigo;
        std::function<void()> antes, depois, noCorpo;
    } casos[] = {
        {"linha presa além do tempo de espera", 1205,
         [&] {
             Query::execute("SET SESSION innodb_lock_wait_timeout = 1", {}, c);
             outra.beginTransaction();
             Query::execute("UPDATE saldo SET v = v + 100 WHERE id = 2", {}, outra);
         },
         [&] { outra.rollback(); }, [] {}},
        {"deadlock com outra sessão a cada tentativa", 1213,
         [&] { Query::execute("SET SESSION innodb_lock_wait_timeout = 20", {}, c); }, [] {},
         [&] {
             // The other session takes rows 2 to 6 and waits for row 1, held here.
             fase = 0;
             outras.emplace_back([&] { outraSessao("unidade_desiste", fase); });
             while (fase == 0 || Query::scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> "
                                               "CONNECTION_ID() AND INFO LIKE 'UPDATE saldo SET v = v + 10 WHERE id = 1%'",
                                               {}, c)
                                        .toInt() == 0)
                 std::this_thread::sleep_for(std::chrono::milliseconds(2));
         }},
        {"transação encerrada pelo servidor a cada tentativa", 1213, [] {}, [] {}, [&] { encerrarEmSilencio(); }},
        {"recusa depois de a transação ser encerrada", 1213, [] {}, [] {},
         [&] {
             encerrarEmSilencio();
             throw std::runtime_error("Já existe uma Nota Fiscal com este número");
         }},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        Query::execute("DELETE FROM t", {}, c);
        auto ds = abrir();
        ds->insert();
        ds->setValue("nome", "novo");
        k.antes();
        c.setUnitPatience(0);
        int tentativas = 0;
        QString falha;
        try {
            zel::db::runUnit(c, [&] {
                ++tentativas;
                Query::execute("UPDATE saldo SET v = v + 1 WHERE id = 1", {}, c);
                ds->post();
                k.noCorpo();
                Query::execute("UPDATE saldo SET v = v + 1 WHERE id = 2", {}, c);
            });
            ADD_FAILURE() << "reported as done";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), k.codigo);
            falha = QString::fromUtf8(e.what());
        }
        for (auto& t : outras)
            t.join();
        outras.clear();
        k.depois();
        EXPECT_GE(tentativas, 2);
        EXPECT_EQ(falha, texto);
        EXPECT_EQ(contar(), 0);
        EXPECT_EQ(ds->state(), DataSet::State::Insert);
        EXPECT_EQ(ds->value("nome").toString(), "novo");
        EXPECT_FALSE(c.inTransaction());
    }
    // Nothing of the unit's own writes stayed: row 1 moved only by the other session's commits.
    EXPECT_EQ(Query::scalar("SELECT v % 10 FROM saldo WHERE id = 1", {}, outra).toInt(), 0);
}

// A row another session holds for longer than the clerk can bear: whatever the server's own lock
// wait (50 s by default, so two tries froze the screen for 100 s), each statement waits the
// program's few seconds and the unit gives up after three tries, with the plain message, the
// dataset as before and nothing stored.
TEST_F(Unidade, LinhaPresaRecusaAUnidadeDentroDoQueOBalconistaSuporta)
{
    EXPECT_EQ(Query::scalar("SELECT @@SESSION.innodb_lock_wait_timeout", {}, c).toInt(),
              zel::db::Connection::kLockWaitSeconds);
    EXPECT_LE(zel::db::Connection::kLockWaitSeconds, 5);
    auto ds = abrir();
    ds->insert();
    ds->setValue("nome", "novo");
    outra.beginTransaction();
    Query::execute("UPDATE saldo SET v = v + 100 WHERE id = 3", {}, outra);
    int tentativas = 0;
    QString falha;
    QElapsedTimer relogio;
    relogio.start();
    try {
        zel::db::runUnit(c, [&] {
            ++tentativas;
            ds->post();
            Query::execute("UPDATE saldo SET v = v + 1 WHERE id = 2", {}, c);
            Query::execute("UPDATE saldo SET v = v + 1 WHERE id = 3", {}, c);
        });
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), 1205);
        falha = QString::fromUtf8(e.what());
    }
    const qint64 decorrido = relogio.elapsed();
    outra.rollback();
    EXPECT_EQ(tentativas, 3);
    // The time to the message is reported, not asserted (tries and the session's wait are).
    RecordProperty("ms_ate_a_mensagem", int(decorrido));
    EXPECT_EQ(falha, "Os dados estão sendo alterados por outro usuário e a gravação não pôde ser concluída; "
                     "nada foi gravado. Tente novamente em instantes.");
    EXPECT_EQ(contar(), 0);
    EXPECT_EQ(Query::scalar("SELECT SUM(v) FROM saldo", {}, outra).toInt(), 0);
    EXPECT_EQ(ds->state(), DataSet::State::Insert);
    EXPECT_EQ(ds->value("nome").toString(), "novo");
    EXPECT_FALSE(c.inTransaction());
}
