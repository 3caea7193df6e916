// Statements kept prepared on the session and the unit's own statements: what they bind and read
// back is what the driver gave before, and each costs only its own round trips.
#include "duas_conexoes.h"
#include "platform/db/dataset.h"
#include "support/idas_e_voltas.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <thread>

using zel::db::Query;

class SentencaPreparadaTest : public DuasConexoes {
protected:
    SentencaPreparadaTest() : DuasConexoes("sentenca") {}
};

// Each kind of value bound to a kept statement is stored as it was given and read back with the
// type the program reads it as; a null string or date is stored as NULL.
TEST_F(SentencaPreparadaTest, ValuesGoAndComeBackAsTheyWere)
{
    Query::execute("CREATE TABLE v (id INT PRIMARY KEY, i BIGINT, u BIGINT UNSIGNED, d DOUBLE, m DECIMAL(15,4), "
                   "s VARCHAR(40), b VARBINARY(8), dt DATE, dh DATETIME(3), h TIME)",
                   {}, c);
    const struct {
        const char* coluna;
        QVariant valor;
        QMetaType::Type tipo;
    } casos[] = {
        {"i", qlonglong(-9007199254740993LL), QMetaType::LongLong},
        {"i", true, QMetaType::LongLong},
        {"u", qulonglong(18446744073709551615ULL), QMetaType::ULongLong},
        {"d", 0.1 + 0.2, QMetaType::Double},
        {"m", 1234.5678, QMetaType::Double},
        {"s", QString("não é ' \" :p0 \\ ção"), QMetaType::QString},
        {"s", QString(""), QMetaType::QString},
        {"b", QByteArray("\x00\xff\x01", 3), QMetaType::QByteArray},
        {"dt", QDate(2026, 2, 28), QMetaType::QDate},
        {"dh", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58, 125)), QMetaType::QDateTime},
        {"h", QTime(7, 5, 3), QMetaType::QTime},
    };
    int id = 0;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.coluna);
        ++id;
        const QString coluna = QString::fromLatin1(k.coluna);
        EXPECT_EQ(Query::executePrepared("INSERT INTO v (id, " + coluna + ") VALUES (?, ?)", {id, k.valor}, c), 1);
        const QVariant lido = Query::scalarPrepared("SELECT " + coluna + " FROM v WHERE id = ?", {id}, c);
        EXPECT_EQ(lido.typeId(), k.tipo);
        if (k.tipo == QMetaType::LongLong && k.valor.typeId() == QMetaType::Bool)
            EXPECT_EQ(lido.toLongLong(), 1);
        else
            EXPECT_EQ(lido, k.valor);
        // A whole row reads each of its columns the same way, by the name the statement gives it.
        const QVariantMap linha = Query::rowPrepared("SELECT id AS chave, " + coluna + " FROM v WHERE id = ?", {id}, c);
        EXPECT_EQ(linha.size(), 2);
        EXPECT_EQ(linha.value("chave").toInt(), id);
        EXPECT_EQ(linha.value(coluna), lido);
        EXPECT_EQ(linha.value(coluna).typeId(), k.tipo);
        // The plain query layer reads the same value.
        EXPECT_EQ(Query::scalar("SELECT " + coluna + " = :v FROM v WHERE id = :id", {{"v", k.valor}, {"id", id}}, c)
                      .toInt(),
                  1);
    }
    const QVariant nulos[] = {QVariant(), QVariant(QMetaType(QMetaType::QString)), QVariant(QDate())};
    for (const QVariant& n : nulos) {
        ++id;
        Query::executePrepared("INSERT INTO v (id, s, dt) VALUES (?, ?, ?)", {id, n, n}, c);
        EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM v WHERE id = :id AND s IS NULL AND dt IS NULL", {{"id", id}}, c)
                      .toInt(),
                  1);
        // A NULL read is a value that is null, not a missing row.
        const QVariant lido = Query::scalarPrepared("SELECT s FROM v WHERE id = ?", {id}, c);
        EXPECT_TRUE(lido.isValid());
        EXPECT_TRUE(lido.isNull());
        const QVariantMap linha = Query::rowPrepared("SELECT s, dt FROM v WHERE id = ?", {id}, c);
        EXPECT_TRUE(linha.value("s").isNull() && linha.value("dt").isNull() && linha.size() == 2);
    }
    EXPECT_FALSE(Query::scalarPrepared("SELECT s FROM v WHERE id = ?", {-1}, c).isValid());
    EXPECT_TRUE(Query::rowPrepared("SELECT s, dt FROM v WHERE id = ?", {-1}, c).isEmpty());
    // The insert id is what LAST_INSERT_ID(expr) set; none when nothing set it.
    QVariant novo;
    Query::executePrepared("INSERT INTO t (nome) VALUES (?)", {"a"}, c, &novo);
    EXPECT_EQ(novo.toLongLong(), Query::scalar("SELECT MAX(id) FROM t", {}, c).toLongLong());
    Query::executePrepared("UPDATE t SET nome = ? WHERE id = LAST_INSERT_ID(?)", {"b", 77}, c, &novo);
    EXPECT_EQ(novo.toLongLong(), 77);
    Query::executePrepared("UPDATE t SET nome = ?", {"c"}, c, &novo);
    EXPECT_FALSE(novo.isValid());
    // A failure is the server's, with its code, and leaves the session usable.
    try {
        Query::executePrepared("INSERT INTO v (id) VALUES (?)", {1}, c);
        ADD_FAILURE() << "duplicate key accepted";
    } catch (const zel::db::DbError& e) {
        EXPECT_EQ(e.code(), 1062);
    }
    EXPECT_THROW(Query::executePrepared("INSERT INTO v (id) VALUES (?)", {}, c), zel::db::DbError);
    EXPECT_EQ(Query::scalarPrepared("SELECT COUNT(*) FROM v WHERE id > ?", {0}, c).toInt(), id);
}

// A dataset's rows are written by statements it keeps prepared, named placeholders and all; a
// quoted text that looks like one stays text.
TEST_F(SentencaPreparadaTest, ADatasetWritesItsRowsThroughKeptStatements)
{
    zel::db::DataSet ds(nullptr, &c);
    ds.setSql("SELECT id, nome FROM t ORDER BY id");
    ds.setUpdateTable("t", {"id"});
    ds.setAutoIncField("id");
    ds.setApplyOnPost(true, false);
    ds.open();
    auto gravar = [&](const QString& nome) {
        ds.append();
        ds.setValue("nome", nome);
        ds.post();
    };
    gravar("primeiro");
    const int segundo = zeltest::idasEVoltasDe(c, [&] { gravar("':p1' e `:x`"); });
    EXPECT_EQ(segundo, 1);
    ds.edit();
    ds.setValue("nome", "alterado");
    ds.post();
    EXPECT_EQ(Query::scalar("SELECT GROUP_CONCAT(nome ORDER BY id) FROM t", {}, outra).toString(), "primeiro,alterado");
    EXPECT_EQ(ds.field("id").asInteger(), Query::scalar("SELECT MAX(id) FROM t", {}, outra).toInt());
}

// Round trips of the program's own statements: a kept statement once prepared is one execution,
// a unit starts in one (autocommit off and its savepoint, one text) and ends in one (the
// savepoint's check and the commit with autocommit back on) and runs READ COMMITTED, a unit given
// up ends in two, a plain transaction in two.
TEST_F(SentencaPreparadaTest, UnitsAndKeptStatementsCostOnlyTheirOwnRoundTrips)
{
    Query::executePrepared("INSERT INTO t (nome) VALUES (?)", {"x"}, c);
    Query::scalarPrepared("SELECT @@tx_isolation", {}, c);
    QString isolamento;
    // A routine that writes and answers a row: its kept CALL is read to the end of its answer (the
    // row, then the routine's status), so it runs again at once.
    Query::execute("CREATE PROCEDURE dobro(IN x INT) BEGIN INSERT INTO t (nome) VALUES ('p'); "
                   "SELECT x * 2 AS y, 'dobro' AS nome; END",
                   {}, c);
    const auto dobro = [&](int x) { return Query::rowPrepared("CALL dobro(?)", {x}, c); };
    dobro(1);
    QList<QVariantMap> dobros;
    const struct {
        const char* caminho;
        int idas, esperadas;
    } casos[] = {
        {"instrução mantida", zeltest::idasEVoltasDe(c, [&] { Query::executePrepared("INSERT INTO t (nome) VALUES (?)", {"y"}, c); }), 1},
        {"unidade vazia", zeltest::idasEVoltasDe(c, [&] { zel::db::runUnit(c, [] {}); }), 2},
        {"unidade com uma instrução",
         zeltest::idasEVoltasDe(c,
                                [&] {
                                    zel::db::runUnit(c, [&] {
                                        isolamento = Query::scalarPrepared("SELECT @@tx_isolation", {}, c).toString();
                                    });
                                }),
         3},
        {"transação simples", zeltest::idasEVoltasDe(c, [&] { zel::db::Transaction(c).commit(); }), 2},
        // Given up by the program: the savepoint's check, then the rollback with autocommit back on.
        {"unidade desistida",
         zeltest::idasEVoltasDe(c,
                                [&] {
                                    EXPECT_THROW(zel::db::runUnit(c, [] { throw std::runtime_error("desistiu"); }),
                                                 std::runtime_error);
                                }),
         3},
        {"rotina mantida, duas vezes", zeltest::idasEVoltasDe(c, [&] { dobros << dobro(2) << dobro(3); }), 2},
    };
    for (const auto& k : casos)
        EXPECT_EQ(k.idas, k.esperadas) << k.caminho;
    EXPECT_EQ(isolamento, "READ-COMMITTED");
    ASSERT_EQ(dobros.size(), 2);
    EXPECT_EQ(dobros[0].value("y").toInt(), 4);
    EXPECT_EQ(dobros[1].value("y").toInt(), 6);
    EXPECT_EQ(dobros[1].value("nome").toString(), "dobro");
    EXPECT_EQ(Query::scalar("SELECT @@autocommit", {}, c).toInt(), 1);
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM t", {}, outra).toInt(), 5);
}

// Ends the session of c from a connection of its own when a step takes longer than a few
// seconds, so that a wait for an answer the server never sends fails instead of hanging the run.
class Vigia {
public:
    explicit Vigia(zel::db::Connection& c)
        : params_(c.params()), sessao_(Query::scalar("SELECT CONNECTION_ID()", {}, c).toLongLong()),
          t_([this] { vigiar(); })
    {
    }
    ~Vigia()
    {
        feito_ = true;
        t_.join();
    }
    // Whether the session had to be ended.
    bool disparou() const { return disparou_; }

private:
    void vigiar()
    {
        for (int i = 0; i < 150 && !feito_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (feito_)
            return;
        disparou_ = true;
        // A name of its own each time: Qt ties a connection to the thread that made it.
        static std::atomic<int> n{0};
        zel::db::Connection k(QStringLiteral("sentenca_vigia%1").arg(++n));
        k.setParams(params_);
        k.open();
        Query::execute(QStringLiteral("KILL %1").arg(sessao_), {}, k);
        k.close();
    }
    zel::db::ConnectionParams params_;
    qlonglong sessao_;
    std::atomic<bool> feito_{false}, disparou_{false};
    std::thread t_;
};

// A kept statement whose result failed half way through its rows (the server's error came after the
// columns: a subquery with more than one row, a row lock waited for past the time-out, as a
// cluster's rollback does) runs again as a fresh statement. Left half read, its next execution
// waited for the rest of an answer the server had already ended.
TEST_F(SentencaPreparadaTest, AStatementThatFailedHalfWayThroughItsRowsRunsAgain)
{
    Query::execute("INSERT INTO t (id, nome) VALUES (1, 'um'), (2, 'dois')", {}, c);
    const struct {
        const char* caso;
        const char* sql;
        int codigo;
        std::function<void()> prender, soltar;
    } casos[] = {
        {"subconsulta com mais de uma linha",
         "SELECT (SELECT x.nome FROM t x WHERE x.id >= ?) FROM t y WHERE y.id > 0 ORDER BY y.id LIMIT 1", 1242, [] {},
         [] {}},
        {"linha presa além do tempo de espera", "SELECT nome FROM t WHERE id >= ? ORDER BY id LIMIT 1 FOR UPDATE", 1205,
         [&] {
             Query::execute("SET SESSION innodb_lock_wait_timeout = 1", {}, c);
             outra.beginTransaction();
             Query::execute("UPDATE t SET nome = nome WHERE id = 1", {}, outra);
         },
         [&] { outra.rollback(); }},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        Vigia vigia(c);
        EXPECT_EQ(Query::scalarPrepared(k.sql, {2}, c).toString(), "dois");
        k.prender();
        try {
            Query::scalarPrepared(k.sql, {1}, c);
            ADD_FAILURE() << "no failure";
        } catch (const zel::db::DbError& e) {
            EXPECT_EQ(e.code(), k.codigo) << e.what();
        }
        k.soltar();
        try {
            EXPECT_EQ(Query::scalarPrepared(k.sql, {2}, c).toString(), "dois");
        } catch (const zel::db::DbError& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_FALSE(vigia.disparou()) << "the statement waited for an answer that never came";
    }
}

// A plain query runs on a statement kept on the session and reads all its rows with its one
// execution, and gives every column of a table as the SQL driver gave it: the same values of the
// same types, the same description of the columns, a NULL as the column's null. A column made of a
// parameter is typed as its description says (the driver typed it as the preparation had guessed,
// as text, against its own description).
TEST_F(SentencaPreparadaTest, APlainQueryReadsWhatTheDriverReadInOneRoundTrip)
{
    Query::execute("CREATE TABLE k (id INT PRIMARY KEY, ti TINYINT, tu TINYINT UNSIGNED, sm SMALLINT, "
                   "iu INT UNSIGNED NOT NULL DEFAULT 0, bi BIGINT, bu BIGINT UNSIGNED, fl FLOAT, db DOUBLE, "
                   "m DECIMAL(15,4), s VARCHAR(40), sb VARCHAR(10) COLLATE utf8mb4_bin, ch CHAR(3), tx TEXT, "
                   "vb VARBINARY(8), bl BLOB, dt DATE, dh DATETIME(3), ts TIMESTAMP NULL, h TIME, a YEAR, "
                   "e ENUM('x','y'), bt BIT(10))",
                   {}, c);
    Query::execute("INSERT INTO k VALUES (1, -5, 250, -300, 4000000000, -9007199254740993, 18446744073709551615, "
                   "0.1, 0.1 + 0.2, 1234.5678, 'não é', 'Ab', 'xy', REPEAT('ç', 300), 0x00FF01, 0x0102, '2026-02-28', "
                   "'2026-12-31 23:59:58.125', '2026-01-02 03:04:05', '-838:59:59', 2026, 'y', b'1000000001'), "
                   "(2, NULL, NULL, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                   "NULL, NULL, NULL, NULL, NULL, NULL)",
                   {}, c);
    const QString sql = "SELECT k.*, k.m * :f AS conta, :f AS de_novo, :nada AS solto FROM k WHERE id >= :id ORDER BY id";
    QSqlQuery driver(c.database());
    ASSERT_TRUE(driver.prepare(sql));
    driver.bindValue(":f", 2);
    driver.bindValue(":id", 1);
    ASSERT_TRUE(driver.exec()) << driver.lastError().text().toStdString();
    Query q(sql, c);
    q.bind("f", 2).bind("id", 1);
    q.exec();
    const QSqlRecord rd = driver.record(), rq = q.record();
    ASSERT_EQ(rq.count(), rd.count());
    for (int i = 0; i < rd.count(); ++i) {
        SCOPED_TRACE(rd.fieldName(i).toStdString());
        EXPECT_EQ(rq.field(i), rd.field(i));
        EXPECT_EQ(rq.field(i).length(), rd.field(i).length());
        EXPECT_EQ(rq.field(i).precision(), rd.field(i).precision());
        EXPECT_EQ(rq.field(i).requiredStatus(), rd.field(i).requiredStatus());
        EXPECT_EQ(rq.field(i).tableName(), rd.field(i).tableName());
    }
    int linhas = 0;
    while (driver.next()) {
        ASSERT_TRUE(q.next());
        ++linhas;
        for (int i = 0; i < rd.count(); ++i) {
            SCOPED_TRACE(rd.fieldName(i).toStdString() + " da linha " + std::to_string(linhas));
            const QVariant a = driver.value(i), b = q.value(i);
            EXPECT_EQ(b.isNull(), a.isNull());
            if (rd.fieldName(i) == "de_novo" || rd.fieldName(i) == "solto") {
                EXPECT_EQ(b.typeId(), rq.field(i).metaType().id());
                EXPECT_EQ(b.toString(), a.toString());
                continue;
            }
            EXPECT_EQ(b.typeId(), a.typeId());
            EXPECT_EQ(b, a);
            EXPECT_EQ(q.value(rd.fieldName(i)), a);
            EXPECT_EQ(q.record().value(i), a);
        }
    }
    EXPECT_EQ(linhas, 2);
    EXPECT_FALSE(q.next());
    EXPECT_FALSE(q.value(0).isValid());

    // Rows, writes and their answers at one round trip each once the text was prepared.
    const auto ler = [&] {
        Query l("SELECT id, nome FROM t WHERE id > :id ORDER BY id", c);
        l.bind("id", 0);
        l.exec();
        QStringList nomes;
        while (l.next())
            nomes << l.value("nome").toString();
        return nomes;
    };
    for (int i = 0; i < 50; ++i)
        Query::execute("INSERT INTO t (nome) VALUES (:n)", {{"n", QString::number(i)}}, c);
    ler();
    QStringList lidos;
    EXPECT_EQ(zeltest::idasEVoltasDe(c, [&] { lidos = ler(); }), 1);
    EXPECT_EQ(lidos.size(), 50);
    EXPECT_EQ(lidos.last(), "49");
    Query w("UPDATE t SET nome = :n WHERE id = LAST_INSERT_ID(:id)", c);
    w.bind("n", "novo").bind("id", Query::scalar("SELECT MIN(id) FROM t", {}, c));
    EXPECT_EQ(zeltest::idasEVoltasDe(c, [&] { w.exec(); }), 2);   // prepared on its first run
    EXPECT_EQ(w.numRowsAffected(), 1);
    EXPECT_EQ(w.lastInsertId(), Query::scalar("SELECT MIN(id) FROM t", {}, c));
    EXPECT_EQ(zeltest::idasEVoltasDe(c, [&] { w.exec(); }), 1);

    // A table changed behind the kept statement: its columns are read as they are now, whether the
    // change went through this session or another.
    EXPECT_EQ(ler().size(), 50);
    const auto colunas = [&] {
        Query l("SELECT * FROM t ORDER BY id LIMIT 1", c);
        l.exec();
        EXPECT_TRUE(l.next());
        return l.record().count();
    };
    EXPECT_EQ(colunas(), 2);
    Query::execute("ALTER TABLE t ADD COLUMN extra INT DEFAULT 7", {}, outra);
    EXPECT_EQ(colunas(), 3);
    Query::execute("ALTER TABLE t ADD COLUMN mais INT DEFAULT 8", {}, c);
    EXPECT_EQ(colunas(), 4);
}

// A write that answers rows (INSERT ... RETURNING), whose columns the server tells only at its
// execution, reads them through its kept statement at one round trip, and goes on reading them
// once another session added a column to the table.
TEST_F(SentencaPreparadaTest, AWriteThatAnswersRowsReadsThemThroughItsKeptStatement)
{
    Query::execute("CREATE TABLE r (id VARCHAR(10) PRIMARY KEY, v INT)", {}, c);
    const auto escrever = [&](int n) {
        Query q("INSERT INTO r (id, v) VALUES (:a, 0), (:b, 0) ON DUPLICATE KEY UPDATE v = v + :n RETURNING id, v", c);
        q.bind("a", "A").bind("b", "B").bind("n", n);
        q.exec();
        QStringList linhas;
        while (q.next()) {
            QStringList l;
            for (int i = 0; i < q.record().count(); ++i)
                l << q.record().fieldName(i) + "=" + (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
            linhas << l.join(',');
        }
        return linhas.join(" | ");
    };
    EXPECT_EQ(escrever(1), "id=A,v=0 | id=B,v=0");
    int idas = 0;
    QString lido;
    idas = zeltest::idasEVoltasDe(c, [&] { lido = escrever(2); });
    EXPECT_EQ(lido, "id=A,v=2 | id=B,v=2");
    EXPECT_EQ(idas, 1);
    Query::execute("ALTER TABLE r ADD COLUMN w INT NULL DEFAULT 7", {}, outra);
    EXPECT_EQ(escrever(3), "id=A,v=5 | id=B,v=5");
}

// A kept statement reads each execution's rows by the columns that execution describes: after
// another session changed a column's type (or this session made a temporary table again beside
// the query layer), the value is read as the column holds it now, on both roads, not as the type
// the statement was prepared with (a decimal cut to its integer, a date-time to its date, a text
// to 0).
TEST_F(SentencaPreparadaTest, AColumnWhoseTypeChangedIsReadAsItIsNow)
{
    const struct {
        const char* caso;
        const char* antes;
        const char* valorAntes;
        const char* depois;
        const char* valorDepois;
        QVariant esperado;
        bool temporaria;   // made again on this session, beside the query layer
    } casos[] = {
        {"inteiro para decimal", "INT", "125", "DECIMAL(10,2)", "125.71", 125.71, false},
        {"inteiro para double", "SMALLINT", "9999", "DOUBLE", "9999.99", 9999.99, false},
        {"data para data e hora", "DATE", "'2026-03-04'", "DATETIME", "'2026-03-04 05:06:07'",
         QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), false},
        {"inteiro para texto", "INT", "7", "VARCHAR(10)", "'dez'", QString("dez"), false},
        {"texto para inteiro", "VARCHAR(10)", "'7'", "BIGINT", "42", qlonglong(42), false},
        {"tabela temporária feita de novo", "INT", "2", "DECIMAL(5,2)", "2.75", 2.75, true},
    };
    int n = 0;
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        const QString tabela = QString("tipo%1").arg(++n);
        const QString criar = QString("CREATE %1 TABLE %2 (id INT PRIMARY KEY, v %3)")
                                  .arg(k.temporaria ? "TEMPORARY" : "", tabela, k.antes);
        Query::execute(criar, {}, c);
        Query::execute(QString("INSERT INTO %1 VALUES (1, %2)").arg(tabela, k.valorAntes), {}, c);
        const QString ler = QString("SELECT v FROM %1 WHERE id = :id").arg(tabela);
        const QString lerMantida = QString("SELECT v FROM %1 WHERE id = ?").arg(tabela);
        Query::scalar(ler, {{"id", 1}}, c);
        Query::scalarPrepared(lerMantida, {1}, c);
        if (k.temporaria) {
            // Beside the query layer, as a routine's own statements would: nothing drops what the
            // session keeps.
            QSqlQuery q(c.database());
            ASSERT_TRUE(q.exec("DROP TEMPORARY TABLE " + tabela));
            ASSERT_TRUE(q.exec(QString("CREATE TEMPORARY TABLE %1 (id INT PRIMARY KEY, v %2)").arg(tabela, k.depois)));
            ASSERT_TRUE(q.exec(QString("INSERT INTO %1 VALUES (1, %2)").arg(tabela, k.valorDepois)));
        } else {
            Query::execute(QString("ALTER TABLE %1 MODIFY v %2").arg(tabela, k.depois), {}, outra);
            Query::execute(QString("UPDATE %1 SET v = %2").arg(tabela, k.valorDepois), {}, outra);
        }
        const QVariant peloDriver = Query::scalar(ler, {{"id", 1}}, c);
        const QVariant primeiraLinha = Query::scalarPrepared(lerMantida, {1}, c);
        for (const QVariant& lido : {peloDriver, primeiraLinha}) {
            if (k.esperado.typeId() == QMetaType::LongLong) {
                // As an integer, at the width each road gives one.
                EXPECT_TRUE(lido.typeId() == QMetaType::LongLong || lido.typeId() == QMetaType::Int) << lido.typeName();
                EXPECT_EQ(lido.toLongLong(), 42);
                continue;
            }
            EXPECT_EQ(lido.typeId(), k.esperado.typeId()) << lido.typeName();
            if (k.esperado.typeId() == QMetaType::Double)
                EXPECT_DOUBLE_EQ(lido.toDouble(), k.esperado.toDouble());
            else
                EXPECT_EQ(lido, k.esperado);
        }
    }
}

// A statement that may change a table's shape drops what the session keeps, whichever road it
// takes (and also when the server refused it: part of it may stand); a statement kept before is
// then prepared again.
TEST_F(SentencaPreparadaTest, AStatementThatChangesATableDropsTheKeptStatementsOnEveryRoad)
{
    const auto ler = [&] { return Query::scalar("SELECT COUNT(*) FROM t WHERE id > :id", {{"id", 0}}, c).toInt(); };
    const struct {
        const char* caminho;
        std::function<void()> mudar;
    } casos[] = {
        {"consulta", [&] { Query::execute("ALTER TABLE t ADD COLUMN a INT", {}, c); }},
        {"instrução mantida", [&] { Query::executePrepared("ALTER TABLE t ADD COLUMN b INT", {}, c); }},
        {"valor de instrução mantida", [&] { Query::scalarPrepared("ALTER TABLE t ADD COLUMN d INT", {}, c); }},
        {"recusada pelo servidor",
         [&] { EXPECT_THROW(Query::executePrepared("ALTER TABLE t ADD COLUMN a INT", {}, c), zel::db::DbError); }},
        {"ao lado da camada", [&] {
             QSqlQuery q(c.database());
             EXPECT_TRUE(q.exec("ALTER TABLE t ADD COLUMN e INT"));
             c.depoisDaSentenca("ALTER TABLE t ADD COLUMN e INT");
         }},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caminho);
        ler();
        EXPECT_EQ(zeltest::idasEVoltasDe(c, ler), 1);
        k.mudar();
        EXPECT_EQ(zeltest::idasEVoltasDe(c, ler), 2);   // prepared again, then run
    }
}

// A routine that writes and then answers rows runs once on each call after another session made it
// answer other columns: its answer is read with the columns it has now. The call was refused after
// its writes were done.
TEST_F(SentencaPreparadaTest, ACallAnsweringRowsAfterItsTableChangedRunsOnceAndReadsThem)
{
    Query::execute("CREATE PROCEDURE grava_e_le(IN x VARCHAR(20)) BEGIN INSERT INTO t (nome) VALUES (x); "
                   "SELECT * FROM t ORDER BY id DESC LIMIT 1; END",
                   {}, c);
    const auto peloDriver = [&](const QString& nome) {
        Query q("CALL grava_e_le(:x)", c);
        q.bind("x", nome);
        q.exec();
        EXPECT_TRUE(q.next());
        return q.record();
    };
    const auto primeiraLinha = [&](const QString& nome) { return Query::rowPrepared("CALL grava_e_le(?)", {nome}, c); };
    EXPECT_EQ(peloDriver("a").count(), 2);
    EXPECT_EQ(primeiraLinha("b").size(), 2);
    Query::execute("CREATE OR REPLACE PROCEDURE grava_e_le(IN x VARCHAR(20)) BEGIN INSERT INTO t (nome) VALUES (x); "
                   "SELECT id, nome, 7 AS extra FROM t ORDER BY id DESC LIMIT 1; END",
                   {}, outra);
    QSqlRecord registro;
    QVariantMap linha;
    EXPECT_NO_THROW(registro = peloDriver("c"));
    EXPECT_NO_THROW(linha = primeiraLinha("d"));
    EXPECT_EQ(registro.count(), 3);
    EXPECT_EQ(registro.value("nome").toString(), "c");
    EXPECT_EQ(registro.value("extra").toInt(), 7);
    EXPECT_EQ(linha.value("nome").toString(), "d");
    EXPECT_EQ(linha.value("extra").toInt(), 7);
    EXPECT_EQ(Query::scalar("SELECT GROUP_CONCAT(nome ORDER BY id) FROM t", {}, outra).toString(), "a,b,c,d");
}
