#include "platform/db/connection.h"

#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSqlDriver>
#include <QSqlError>
#include <QUuid>

namespace zel::db {

namespace {
DbError errorOf(const QSqlError& e)
{
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.driverText();
    if (text.isEmpty())
        text = e.text();
    return DbError(text, e.nativeErrorCode().toInt());
}
} // namespace

bool ehHostLocal(const QString& host)
{
    const QString h = host.trimmed().toLower();
    if (h.isEmpty() || h == QLatin1String("localhost") || h == QLatin1String("127.0.0.1") || h == QLatin1String("::1"))
        return true;
    const QHostAddress endereco(h);
    if (!endereco.isNull())
        return endereco.isLoopback() || QNetworkInterface::allAddresses().contains(endereco);
    return h == QHostInfo::localHostName().toLower();
}

Connection& Connection::shared()
{
    static Connection c(QStringLiteral("zelmora"));
    return c;
}

Connection::Connection(const QString& name) : name_(name)
{
    if (!QSqlDatabase::contains(name_))
        QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name_);
}

Connection::~Connection()
{
    // The shared one lives until exit; Qt's own teardown closes it.
}

void Connection::setParams(const ConnectionParams& p) { params_ = p; }

void Connection::open()
{
    if (isOpen())
        return;
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    db.setHostName(params_.host);
    db.setPort(params_.port > 0 ? params_.port : -1);
    db.setDatabaseName(params_.database);
    db.setUserName(params_.user);
    db.setPassword(params_.password);
    // Affected-row counts must count matched rows, so an update with unchanged values is not
    // mistaken for a row changed by someone else.
    const QString basicas = QStringLiteral("CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=60");
    // Across the network the session is encrypted when the server offers TLS; a server without
    // it is still reached as before.
    const QString bundle = QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
    const bool tls = !ehHostLocal(params_.host) && QFile::exists(bundle);
    db.setConnectOptions(tls ? basicas + QStringLiteral(";SSL_CA=") + bundle : basicas);
    bool aberta = db.open();
    if (!aberta && tls) {
        db.setConnectOptions(basicas);
        aberta = db.open();
    }
    if (!aberta)
        throw errorOf(db.lastError());
    depth_ = 0;
    QSqlQuery q(db);
    q.exec(QStringLiteral("SET NAMES utf8mb4"));
}

void Connection::close()
{
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isOpen())
        db.close();
    depth_ = 0;
}

bool Connection::isOpen() const { return QSqlDatabase::database(name_, false).isOpen(); }

QSqlDatabase Connection::database() const { return QSqlDatabase::database(name_, false); }

void Connection::beginTransaction()
{
    QSqlDatabase db = database();
    if (!db.isOpen())
        throw DbError(QStringLiteral("Conexão com banco de dados não está aberta"));
    QSqlQuery q(db);
    if (depth_ == 0) {
        if (!q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED")) ||
            !q.exec(QStringLiteral("START TRANSACTION")))
            throw errorOf(q.lastError());
    } else if (!q.exec(QStringLiteral("SAVEPOINT zel_sp%1").arg(depth_))) {
        throw errorOf(q.lastError());
    }
    ++depth_;
}

void Connection::commit()
{
    if (depth_ <= 0)
        return;
    QSqlQuery q(database());
    --depth_;
    const bool ok = depth_ == 0 ? q.exec(QStringLiteral("COMMIT"))
                                : q.exec(QStringLiteral("RELEASE SAVEPOINT zel_sp%1").arg(depth_));
    if (!ok)
        throw errorOf(q.lastError());
}

void Connection::rollback()
{
    if (depth_ <= 0)
        return;
    QSqlQuery q(database());
    --depth_;
    if (depth_ == 0)
        q.exec(QStringLiteral("ROLLBACK"));
    else
        q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT zel_sp%1").arg(depth_));
}

Transaction::Transaction(Connection& c) : c_(c) { c_.beginTransaction(); }
Transaction::~Transaction()
{
    if (!done_)
        c_.rollback();
}
void Transaction::commit()
{
    done_ = true;
    c_.commit();
}
void Transaction::rollback()
{
    done_ = true;
    c_.rollback();
}

Query::Query(Connection& c) : q_(c.database()) {}
Query::Query(const QString& sql, Connection& c) : q_(c.database()) { prepare(sql); }

void Query::prepare(const QString& sql)
{
    sql_ = sql;
    params_.clear();
    prepared_ = false;
}

Query& Query::bind(const QString& name, const QVariant& value)
{
    params_.insert(name, value);
    return *this;
}

Query& Query::bindAll(const QVariantMap& params)
{
    for (auto it = params.begin(); it != params.end(); ++it)
        params_.insert(it.key(), it.value());
    return *this;
}

void Query::exec()
{
    if (!q_.driver() || !q_.driver()->isOpen())
        throw DbError(QStringLiteral("Conexão com banco de dados não está aberta"));
    if (!q_.prepare(sql_))
        throw errorOf(q_.lastError());
    for (auto it = params_.begin(); it != params_.end(); ++it)
        q_.bindValue(QLatin1Char(':') + it.key(), it.value());
    if (!q_.exec())
        throw errorOf(q_.lastError());
}

bool Query::next() { return q_.next(); }
QVariant Query::value(const QString& field) const { return q_.value(field); }
QVariant Query::value(int i) const { return q_.value(i); }
QSqlRecord Query::record() const { return q_.record(); }
int Query::numRowsAffected() const { return q_.numRowsAffected(); }
QVariant Query::lastInsertId() const { return q_.lastInsertId(); }

int Query::execute(const QString& sql, const QVariantMap& params, Connection& c)
{
    Query q(sql, c);
    q.bindAll(params);
    q.exec();
    return q.numRowsAffected();
}

QVariant Query::scalar(const QString& sql, const QVariantMap& params, Connection& c)
{
    Query q(sql, c);
    q.bindAll(params);
    q.exec();
    if (!q.next())
        return {};
    return q.value(0);
}

} // namespace zel::db
