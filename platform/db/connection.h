#pragma once
// The program's database connection (one shared instance, like the data module's connection the
// screens were written against) and bound-parameter queries on it.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <stdexcept>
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

// Client and server codes of a session that is gone (server restart, idle time-out, KILL).
bool ehConexaoPerdida(int code);

// True for this machine (empty host, localhost, a loopback or own address, own host name).
bool ehHostLocal(const QString& host);

struct ConnectionParams {
    QString host;      // empty: the driver's default (localhost)
    int port = 0;      // 0: the driver's default
    QString database;
    QString user;
    QString password;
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

    void open();   // throws DbError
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

private:
    friend class Query;
    // Before a statement outside a transaction: a new session when the old one is known lost.
    void ensureSession();
    void transactionEnded(bool lostOne);

    QString name_;
    ConnectionParams params_;
    int depth_ = 0;
    bool lost_ = false;
    bool txLost_ = false;   // the open transaction went with a lost session
    quint64 txSerial_ = 0;
    std::vector<std::function<void()>> onTxLost_;
};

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
    QVariant value(const QString& field) const;
    QVariant value(int i) const;
    QSqlRecord record() const;
    int numRowsAffected() const;
    QVariant lastInsertId() const;
    QSqlQuery& raw() { return q_; }

    // Runs one statement; returns the rows affected.
    static int execute(const QString& sql, const QVariantMap& params = {},
                       Connection& c = Connection::shared());
    // First column of the first row; an invalid QVariant when there is no row.
    static QVariant scalar(const QString& sql, const QVariantMap& params = {},
                           Connection& c = Connection::shared());

private:
    Connection* c_;
    QString sql_;
    QSqlQuery q_;
    QVariantMap params_;
    bool prepared_ = false;
};

} // namespace zel::db
