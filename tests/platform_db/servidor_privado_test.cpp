// What the session's kept statements ask of the server, on a server of the test's own: a pool of
// prepared statements smaller than a session keeps, or full; a restart between two readings.
#include "servidor_privado.h"

#include "platform/db/connection.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QSqlRecord>
#include <QTime>
#include <gtest/gtest.h>

using zel::db::Connection;
using zel::db::Query;

namespace {

int preparadasNoServidor(const zeltest::ServidorPrivado& s)
{
    return s.admin("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS "
                   "WHERE VARIABLE_NAME = 'PREPARED_STMT_COUNT'")
        .toInt();
}

// Everything a query answered: the columns' names and types, then each row's values as
// "type:value".
QStringList respostaCompleta(Query& q)
{
    QStringList r;
    const QSqlRecord registro = q.record();
    for (int i = 0; i < registro.count(); ++i)
        r << registro.fieldName(i) + "/" + registro.field(i).metaType().name();
    while (q.next())
        for (int i = 0; i < registro.count(); ++i)
            r << QString::fromLatin1(q.value(i).typeName()) + ":" +
                     (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
    return r;
}

} // namespace

// A session keeps no more than its bound of statements on the server. When the server's pool is
// smaller than that, every statement is still answered, the session giving back its least used
// one first; when the pool is full and the session has none to give back, a statement runs
// without being kept, binding, answering and typing as a kept one: the same values stored and
// read back, the same columns, the same rows on both roads, a routine's rows too.
TEST(ServidorPrivadoTeste, PoolDeSentencasCheioNaoRecusaNenhumaInstrucao)
{
    zeltest::ServidorPrivado srv;
    Connection c("pool_mantidas");
    c.setParams(srv.parametros());
    c.open();
    for (int i = 0; i < 2 * Connection::kPreparedKept; ++i)
        ASSERT_EQ(Query::scalarPrepared(QString("SELECT ? + %1").arg(i), {1}, c).toInt(), i + 1);
    EXPECT_EQ(preparadasNoServidor(srv), Connection::kPreparedKept);

    srv.admin("SET GLOBAL max_prepared_stmt_count = 5");
    for (int i = 0; i < 2 * Connection::kPreparedKept; ++i) {
        ASSERT_EQ(Query::scalar(QString("SELECT :v * %1").arg(i), {{"v", 2}}, c).toInt(), 2 * i);
        ASSERT_EQ(Query::scalarPrepared(QString("SELECT ? - %1").arg(i), {100}, c).toInt(), 100 - i);
    }
    EXPECT_LE(preparadasNoServidor(srv), 5);

    Query::execute("CREATE TABLE k (id INT AUTO_INCREMENT PRIMARY KEY, i BIGINT, u BIGINT UNSIGNED, t TINYINT, "
                   "d DOUBLE, m DECIMAL(15,4), s VARCHAR(80), b VARBINARY(16), dt DATE, dh DATETIME(3), h TIME(3), "
                   "a YEAR, e ENUM('x','y'), bt BIT(10))",
                   {}, c);
    Query::execute("CREATE PROCEDURE linhas_de_k(IN desde INT) SELECT id, s, dh FROM k WHERE id >= desde ORDER BY id",
                   {}, c);
    const QVariantList valores[] = {
        {qlonglong(-9007199254740993LL), qulonglong(18446744073709551615ULL), true, 0.1 + 0.2, 1234.5678,
         QString("não é ' \" \\ ? :p0 -- ção 😀"), QByteArray("\x00\xff'\\\"", 5), QDate(2026, 2, 28),
         QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58, 125)), QTime(7, 5, 3, 250), 2026, QString("y")},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(QMetaType(QMetaType::QString)),
         QVariant(QMetaType(QMetaType::QByteArray)), QVariant(QDate()), QVariant(), QVariant(), QVariant(), QVariant()},
        {qlonglong(7), qulonglong(0), false, -1e-300, -0.0001, QString(""), QByteArray(""), QDate(1, 1, 1),
         QDateTime(QDate(1970, 1, 1), QTime(0, 0)), QTime(0, 0), 1901, QString("x")},
    };
    const QString inserir = "INSERT INTO k (i, u, t, d, m, s, b, dt, dh, h, a, e, bt) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, b'1000000001')";
    // Every column but the id, which goes on counting from one session's rows to the next's.
    const QString colunas = "i, u, t, d, m, s, b, dt, dh, h, a, e, bt";
    const QString ler = "SELECT " + colunas + ", m * :f AS conta, :f AS f, '?' AS q FROM k "
                        "WHERE id >= :id ORDER BY id";
    // Everything the session reads of what it wrote, by both roads.
    const auto escreverELer = [&](Connection& x) {
        Query::execute("DELETE FROM k", {}, x);
        QStringList r;
        for (const QVariantList& v : valores) {
            QVariant id;
            r << QString::number(Query::executePrepared(inserir, v, x, &id));
            const QVariantMap linha = Query::rowPrepared("SELECT " + colunas + " FROM k WHERE id = ?", {id}, x);
            r << linha.keys();
            for (const QVariant& lido : linha)
                r << QString::fromLatin1(lido.typeName()) + ":" + (lido.isNull() ? QStringLiteral("NULL") : lido.toString());
        }
        Query q(ler, x);
        q.bind("f", 2).bind("id", 0);
        q.exec();
        r << respostaCompleta(q);
        Query chamada("CALL linhas_de_k(:desde)", x);
        chamada.bind("desde", 0);
        chamada.exec();
        r << QString::number(respostaCompleta(chamada).size());
        return r;
    };
    srv.admin("SET GLOBAL max_prepared_stmt_count = 16382");
    const QStringList mantidas = escreverELer(c);
    // A new session with nothing to give back, on a server that keeps no statement at all.
    srv.admin("SET GLOBAL max_prepared_stmt_count = 0");
    Connection d("pool_sem_mantidas");
    d.setParams(srv.parametros());
    d.open();
    const QStringList semManter = escreverELer(d);
    EXPECT_EQ(Query::scalar("SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS "
                            "WHERE VARIABLE_NAME = 'COM_STMT_EXECUTE'",
                            {}, d)
                  .toInt(),
              0);
    ASSERT_EQ(semManter.size(), mantidas.size());
    for (qsizetype i = 0; i < mantidas.size(); ++i)
        EXPECT_EQ(semManter[i].toStdString(), mantidas[i].toStdString()) << i;
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM k WHERE s = :s AND b = :b", {{"s", valores[0][5]}, {"b", valores[0][6]}}, d)
                  .toInt(),
              1);
}

// After the server restarted, the first reading on a kept statement is sent again once on a new
// session, on both roads; a unit the restart cut short stores nothing.
TEST(ServidorPrivadoTeste, LeituraDepoisDeReiniciarOServidorRepeteUmaVez)
{
    zeltest::ServidorPrivado srv;
    Connection c("reinicio_mantidas");
    c.setParams(srv.parametros());
    c.open();
    Query::execute("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, nome VARCHAR(20))", {}, c);
    Query::execute("INSERT INTO t (nome) VALUES ('um')", {}, c);
    const auto peloDriver = [&] { return Query::scalar("SELECT nome FROM t WHERE id = :id", {{"id", 1}}, c).toString(); };
    const auto mantida = [&] { return Query::scalarPrepared("SELECT nome FROM t WHERE id = ?", {1}, c).toString(); };
    peloDriver();
    mantida();
    for (const auto& ler : {std::function<QString()>(peloDriver), std::function<QString()>(mantida)}) {
        srv.reiniciar();
        QString lido;
        EXPECT_NO_THROW(lido = ler());
        EXPECT_EQ(lido, "um");
    }
    EXPECT_THROW(zel::db::runUnit(c, [&] {
                     Query::executePrepared("INSERT INTO t (nome) VALUES (?)", {"dois"}, c);
                     srv.reiniciar();
                     mantida();
                 }),
                 zel::db::DbError);
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM t", {}, c).toInt(), 1);
}
