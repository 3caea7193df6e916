#pragma once
// The program's database connection (one shared instance, like the data module's connection the
// screens were written against) and bound-parameter queries on it.
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QHash>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace zel::db {

// A failure reported by the server or the driver; what() is the server's own text.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text, int code = 0)
        : std::runtime_error(text.toStdString()), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// The server's own text of a failure (the driver's when the server gave none) and its code.
DbError errorOf(const QSqlError& e);

// Client and server codes of a session that is gone (server restart, idle time-out, KILL).
bool ehConexaoPerdida(int code);

// The server rolled the whole transaction back and the same work may run again: a deadlock, or
// the cluster's certification failure (which it reports as a deadlock).
bool ehConflitoRepetivel(int code);
// What the clerk reads when a unit failed because the server could not take it (see runUnit), the
// server's code kept: nothing was stored and the save may be tried again; or, when the link went
// while the unit's commit (or its one statement) was on its way and it may have been stored all
// the same, that this is not known. A node out of its cluster refuses a statement before running
// it.
DbError servidorIndisponivel(int code, bool talvezGravada);
// The server answered that a trigger of the table "has an error in its body", although the stored
// trigger is whole: a cluster node can read a table's triggers cut short while it rolls the
// session back, and keeps that copy of the table, answering so to every write that gets it, until
// the table is read again (see Connection). The trigger's name when the server gave it.
bool ehGatilhoIlegivel(const DbError& e, QString* gatilho = nullptr);

class Connection;
class SentencaPreparada;
struct RespostaDaSentenca;
// A failure that the unit of work around the caller answers by running again (a deadlock or
// cluster conflict while a unit or transaction is open): pass it on untouched, with no message.
bool ehRepetidoPelaUnidade(const Connection& c, const std::exception& e);

// The local server, reached as the program's own start scripts reach it: no host (the driver's
// socket), localhost, 127.0.0.1 or ::1. Every other name or address, this machine's own network
// name included, is reached as across the network (see Connection::open).
bool ehHostLocal(const QString& host);

// A link to the server refused because it could not be made private as the settings ask (no TLS
// offered where it is required, a certificate not confirmed, a TLS handshake that failed); what()
// is the Portuguese text for the user, naming the server. Nothing was sent in the clear.
class ConexaoRecusada : public DbError {
public:
    explicit ConexaoRecusada(const QString& text) : DbError(text, 2026) {}
};

// A name (database, table, column) as one quoted identifier: one pair of backticks around it, a
// backtick inside doubled, a dot kept as part of the name.
QString aspasIdentificador(const QString& nome);

// A unit of one statement (a counter's atomic UPDATE) needs no transaction of its own: outside one
// it runs on its own (one round trip), retried the same way; inside one it joins it without a
// savepoint, a failed statement leaving nothing behind. See runUnit.
enum class UnitKind { Transaction, SingleStatement };

struct ConnectionParams {
    QString host;      // empty: the driver's default (localhost)
    int port = 0;      // 0: the driver's default
    QString database;
    QString user;
    QString password;
    // The PEM file of the authority that signed the server's certificate: across the network the
    // link must then be TLS, the certificate confirmed by it and issued to host. Empty: TLS when
    // the server offers it.
    QString arquivoCaTls;
};

class Connection {
public:
    static Connection& shared();
    explicit Connection(const QString& name);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void setParams(const ConnectionParams& p);
    const ConnectionParams& params() const { return params_; }

    // Throws DbError; ConexaoRecusada when the link cannot be made private as the settings ask.
    // Across the network (not ehHostLocal) the session is TLS whenever the server offers it, never
    // falling back to clear text after a failed handshake; with arquivoCaTls it is TLS or nothing,
    // refused before the login goes out.
    void open();
    void close();
    // Open as far as the driver knows; a session the server dropped still counts until a
    // statement finds out (see isAlive).
    bool isOpen() const;
    // Open and answering: asks the server (one round trip) unless the loss is already known.
    bool isAlive();
    // The session was found gone. Outside a transaction the next statement opens a new one;
    // a transaction that was open is lost: its commit fails, its rollback ends it.
    bool lost() const { return lost_; }
    void markLost();
    // Opens a new session in place of a lost one; refused while a transaction is open.
    void reconnect();
    // Called once when the outermost transaction ends after its session was lost (the server
    // rolled it back): datasets that posted rows in it read them again.
    void onTransactionLost(std::function<void()> f);
    QSqlDatabase database() const;
    QString name() const { return name_; }

    // Transactions nest: the outermost level begins and commits on the server, inner levels are
    // savepoints, so a routine that opens "its own" transaction joins the caller's.
    void beginTransaction();
    void commit();
    void rollback();
    int transactionDepth() const { return depth_; }
    bool inTransaction() const { return depth_ > 0; }
    // Numbers the outermost transactions begun on this connection (0: none yet).
    quint64 transactionSerial() const { return txSerial_; }

    // --- units of work (see runUnit) ------------------------------------------------------
    bool inUnit() const { return unitDepth_ > 0; }
    // How long an outermost unit keeps running again while the server keeps rolling it back: a
    // session on a cluster node can lose to the other node's writes on the same row many times in
    // a row while they last, and waiting beats an error. It gives up after at least a few tries
    // once this time has passed.
    void setUnitPatience(int milliseconds) { unitPatienceMs_ = milliseconds; }
    int unitPatience() const { return unitPatienceMs_; }
    // How long the clerk waits on a row another session holds: each statement at most these
    // seconds (the session's innodb_lock_wait_timeout, set when the session opens, whatever the
    // server's default: that one is 50 s, and a unit tried twice froze the screen for 100 s); a
    // unit that waited so runs again only while one more such wait ends within the unit's bound
    // from its start, then gives up with the plain message (three tries of 4 s: about 12 s).
    static constexpr int kLockWaitSeconds = 4;
    static constexpr int kLockWaitUnitMs = 15000;
    // Called when the outermost unit is rolled back (before it runs again, or when it gives up),
    // last registered first: a dataset puts back the rows, changes and cursor it had before.
    // Ignored outside a unit.
    void onUnitRollback(std::function<void()> f);
    // An id the running unit took from a counter. A duplicate key on it means the table holds ids
    // the counter did not hand out: the unit runs again with that counter moved past them.
    void noteAllocatedId(const QString& counter, qlonglong id);
    // The counter must be moved past the table's highest id at its next use (asked once).
    bool takeCounterResync(const QString& counter);
    // The same statement text prepared once per session, so a frequent statement is one round trip.
    // The session keeps the kPreparedKept texts used last; a statement that changes the schema
    // (ALTER, CREATE OR REPLACE, DROP, ...) drops them all, as their columns may have changed.
    // Null when the server keeps no more prepared statements (its max_prepared_stmt_count, shared
    // by every session) and this session has none left to give back for it: the statement then
    // runs without being kept.
    std::shared_ptr<SentencaPreparada> preparedStatement(const QString& sql);
    // Each kept statement holds the server's memory (tens of kilobytes) and a place of the
    // server's pool, 16,382 by default: a hundred desktops, each with its session and the EFD's
    // two reading sessions, keep at most 9,600 of them.
    static constexpr int kPreparedKept = 32;
    // After a statement of sql ran on this session, through this layer or beside it (a script's
    // text): the kept statements are dropped when it may have changed a table's shape.
    void depoisDaSentenca(const QString& sql);

private:
    friend class Query;
    friend void runUnit(Connection& c, const std::function<void()>& body, UnitKind kind);
    void markAborted();
    void resetUnitState();
    bool unitRetryable(const DbError& e);
    // Only as the unit is given up: true when the server had already ended its transaction (the
    // savepoint is gone), so what the body read last and failed on came from outside the unit.
    bool unitEndedByServer();
    void abandonUnit();
    // Before a statement outside a transaction: a new session when the old one is known lost.
    void ensureSession();
    void transactionEnded(bool lostOne);
    // Ends the outermost transaction on the server (ROLLBACK, autocommit back on); false when the
    // session is gone.
    bool encerrarNoServidor();
    // Turns autocommit back on after a unit's transaction; false when the session would not.
    bool autocommitDeVolta();
    // Notes a write refused on a copy of a table whose triggers the server read cut short
    // (ehGatilhoIlegivel); true for such a refusal. The table is read again by the server as soon
    // as no transaction is open: at once outside one, else when the transaction ends.
    bool notarGatilhoIlegivel(const DbError& e);
    // Makes the server drop its copies of the noted table (every table with triggers when the
    // trigger had no name), so the next use reads its triggers again; only with no transaction
    // open. True when done.
    bool renovarGatilhos();
    // For a statement outside a transaction refused so on its first try: true when the table was
    // read afresh and the statement is to be sent again.
    bool repetirDepoisDeReler(const DbError& e, int tentativa);
    // A kept statement of sql refused because its table changed on another session: dropped, and
    // true when it is to be prepared and sent again (a reading, on its first try). Raises the
    // refusal otherwise; false for any other failure.
    bool repetirDepoisDeColunasMudarem(const DbError& e, const QString& sql, int tentativa);

    QString name_;
    ConnectionParams params_;
    int depth_ = 0;
    bool lost_ = false;
    bool txLost_ = false;   // the open transaction went with a lost session
    quint64 txSerial_ = 0;
    std::vector<std::function<void()>> onTxLost_;
    bool txAborted_ = false;   // the server rolled the open transaction back (deadlock, certification)
    // The outermost transaction of a unit runs with autocommit off and a savepoint of its own
    // (see beginTransaction): a statement sent after the server ended it cannot be stored alone.
    bool txGuarded_ = false;
    int unitDepth_ = 0;
    int unitPatienceMs_ = 20000;
    std::vector<std::function<void()>> unitRestores_;
    QHash<QString, QSet<qlonglong>> allocated_;
    QSet<QString> resync_;
    // Each kept statement with the serial of its last use (the least recently used goes first).
    struct Preparada {
        std::shared_ptr<SentencaPreparada> sentenca;
        quint64 uso = 0;
    };
    QHash<QString, Preparada> prepared_;
    quint64 usoPreparadas_ = 0;
    // Gives the least recently used kept statement back to the server.
    void devolverMenosUsada();
    bool renovarPendente_ = false;
    QString gatilhoARenovar_;   // empty: the server could not read the trigger's name
};

// Runs body as one unit of work on c: every save, counter and multi-row write goes through here.
// The outermost unit begins the transaction with autocommit off and a savepoint of its own, and
// checks before COMMIT that the savepoint still stands: a cluster may roll the transaction back
// between two statements without telling the next one, and with autocommit on the statements sent
// after it would each be stored on their own (half a save, and the whole of it again when the unit
// runs again). With autocommit off they wait in a transaction of their own, which is rolled back.
// When the server rolled it back (deadlock, certification failure, silent rollback), an id the unit
// took from a counter proved taken, the body failed (a refusal, a duplicate key) after the server
// had silently rolled it back, or a write met a table whose triggers the server read cut short
// (the table is read again first), the whole unit runs again after a short random pause, for a
// bounded time (setUnitPatience; a unit that met a row held past the lock wait, within the lock
// wait's bound: kLockWaitUnitMs), with the datasets it touched put back as they were; then the
// failure is passed on. A unit started while a transaction is open joins it (a savepoint) and is
// not retried on its own: only the outermost one is. So the body must do nothing outside the
// database (no message, no file, nothing shown) until runUnit has returned. A server that cannot be
// reached, drops the session or is out of its cluster fails the unit at once, in plain words:
// nothing stored, try again; or, when the link went while the commit was on its way, that the
// outcome is not known. The failure keeps the server's code.
void runUnit(Connection& c, const std::function<void()>& body, UnitKind kind = UnitKind::Transaction);

template <class F>
auto unit(Connection& c, F&& f, UnitKind kind = UnitKind::Transaction) -> std::invoke_result_t<F>
{
    using R = std::invoke_result_t<F>;
    if constexpr (std::is_void_v<R>) {
        runUnit(c, std::forward<F>(f), kind);
    } else {
        std::optional<R> r;
        runUnit(c, [&] { r = f(); }, kind);
        return std::move(*r);
    }
}

// Begins on construction; rolls back on destruction unless committed.
class Transaction {
public:
    explicit Transaction(Connection& c = Connection::shared());
    ~Transaction();
    void commit();
    void rollback();

private:
    Connection& c_;
    bool done_ = false;
};

class Query {
public:
    explicit Query(Connection& c = Connection::shared());
    explicit Query(const QString& sql, Connection& c = Connection::shared());

    void prepare(const QString& sql);
    // Named parameter without the leading colon.
    Query& bind(const QString& name, const QVariant& value);
    Query& bindAll(const QVariantMap& params);
    void exec();   // throws DbError
    bool next();
    // A column by its name, found as QSqlRecord::indexOf finds it (case aside, or "table.column"),
    // once per result: reading many rows by name searches the columns only at the first.
    QVariant value(const QString& field) const;
    QVariant value(int i) const;
    // The columns of the result, with the current row's values when on a row.
    QSqlRecord record() const;
    // Every row of the result, handed over to be kept (as a dataset keeps them) rather than copied:
    // the query holds none afterwards, and next() finds no more.
    QList<QVariantList> tomarLinhas();
    int numRowsAffected() const;
    QVariant lastInsertId() const;
    // The driver's query: what is run or read through it is the caller's to handle.
    QSqlQuery& raw()
    {
        colunas_.clear();
        if (!q_)
            q_ = std::make_unique<QSqlQuery>(c_->database());
        return *q_;
    }

    // Runs one statement; returns the rows affected.
    static int execute(const QString& sql, const QVariantMap& params = {},
                       Connection& c = Connection::shared());
    // First column of the first row; an invalid QVariant when there is no row.
    static QVariant scalar(const QString& sql, const QVariantMap& params = {},
                           Connection& c = Connection::shared());
    // Runs one statement kept prepared on the connection (one round trip once prepared); returns
    // the rows affected and, in insertId, the statement's insert id (what LAST_INSERT_ID(expr)
    // set, or invalid when it set none).
    static int executePrepared(const QString& sql, const QVariantList& params, Connection& c,
                               QVariant* insertId = nullptr);
    // The first column of the first row of a statement kept prepared on the connection the same
    // way; an invalid QVariant when there is no row.
    static QVariant scalarPrepared(const QString& sql, const QVariantList& params, Connection& c);
    // The first row of a statement kept prepared the same way, by the names the statement gives its
    // columns; empty when there is no row.
    static QVariantMap rowPrepared(const QString& sql, const QVariantList& params, Connection& c);

private:
    // Runs sql with its values on a statement the connection keeps (or, when the server keeps no
    // more, once without keeping it) and puts what it answered in r, every row typed as the SQL
    // driver types its column or, otherwise, the first row only. A statement the server cannot
    // have run, or a reading outside a unit of work, is sent again once on a new session after the
    // old one was lost; a reading whose columns became more or fewer is prepared again.
    static void executarNaSessao(Connection& c, const QString& sql, const QVariantList& valores, bool todas,
                                 RespostaDaSentenca& r);

    Connection* c_;
    QString sql_;
    std::unique_ptr<QSqlQuery> q_;
    QVariantMap params_;
    // What the execution answered: it runs on a statement the connection keeps prepared, and every
    // row comes with the execution, in its one round trip.
    QList<QVariantList> linhas_;
    QSqlRecord registro_;
    int atual_ = -1;
    qint64 afetadas_ = 0;
    QVariant idInserido_;
    // The place of each name value() was asked for in the current result (-1: no such column).
    mutable QHash<QString, int> colunas_;
};

// ":p0, :p1, ..." for an "IN (...)" list, each value bound in params under its name (prefix "p"
// here): the placeholders are made here, never from data.
template <typename T>
QString MarcadoresLista(const QString& prefixo, const QList<T>& valores, QVariantMap& params)
{
    QStringList marcas;
    marcas.reserve(valores.size());
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const QString nome = prefixo + QString::number(i);
        marcas << QLatin1Char(':') + nome;
        params.insert(nome, QVariant::fromValue(valores[i]));
    }
    return marcas.join(QStringLiteral(", "));
}

} // namespace zel::db
