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

// The server never ran a statement that failed with these: the session was already gone when it
// was sent (or it was only being prepared), so it may be sent again on a new session.
bool naoExecutado(int code)
{
    return code == 2006 /* server has gone away */ || code == 1927 /* connection was killed */ ||
           code == 4031 /* disconnected for inactivity */;
}
} // namespace

bool ehConexaoPerdida(int code)
{
    return naoExecutado(code) || code == 2013 /* lost during query */ || code == 2055 /* lost, extended */ ||
           code == 1053 /* server shutdown */;
}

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
    lost_ = false;
    txLost_ = false;
    onTxLost_.clear();
    QSqlQuery q(db);
    q.exec(QStringLiteral("SET NAMES utf8mb4"));
}

void Connection::close()
{
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isOpen())
        db.close();
    depth_ = 0;
    lost_ = false;
    txLost_ = false;
    onTxLost_.clear();
}

bool Connection::isAlive()
{
    if (!isOpen() || lost_)
        return false;
    QSqlQuery q(database());
    if (q.exec(QStringLiteral("SELECT 1")))
        return true;
    if (ehConexaoPerdida(q.lastError().nativeErrorCode().toInt())) {
        markLost();
        return false;
    }
    return true;
}

void Connection::markLost()
{
    lost_ = true;
    if (depth_ > 0)
        txLost_ = true;
}

void Connection::reconnect()
{
    if (depth_ > 0)
        throw DbError(QStringLiteral("Lost connection to server: the open transaction was rolled back"), 2013);
    close();
    open();
}

void Connection::ensureSession()
{
    if (lost_ && depth_ == 0)
        reconnect();
}

void Connection::onTransactionLost(std::function<void()> f)
{
    if (depth_ > 0)
        onTxLost_.push_back(std::move(f));
}

void Connection::transactionEnded(bool lostOne)
{
    txLost_ = false;
    auto ouvintes = std::move(onTxLost_);
    onTxLost_.clear();
    if (!lostOne)
        return;
    for (auto& f : ouvintes) {
        try {
            f();
        } catch (const std::exception&) {
            // The server may still be away; the next action reports it.
        }
    }
}

bool Connection::isOpen() const { return QSqlDatabase::database(name_, false).isOpen(); }

QSqlDatabase Connection::database() const { return QSqlDatabase::database(name_, false); }

void Connection::beginTransaction()
{
    if (depth_ == 0)
        ensureSession();
    QSqlDatabase db = database();
    if (!db.isOpen())
        throw DbError(QStringLiteral("Conexão com banco de dados não está aberta"));
    if (depth_ == 0) {
        // Nothing is open yet, so a session found gone here is replaced and the start repeated.
        for (int tentativa = 0;; ++tentativa) {
            QSqlQuery q(database());
            if (q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED")) &&
                q.exec(QStringLiteral("START TRANSACTION")))
                break;
            const DbError e = errorOf(q.lastError());
            if (!ehConexaoPerdida(e.code()) || tentativa > 0)
                throw e;
            markLost();
            reconnect();
        }
        ++txSerial_;
    } else {
        if (txLost_)
            throw DbError(QStringLiteral("Lost connection to server: the open transaction was rolled back"), 2013);
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SAVEPOINT zel_sp%1").arg(depth_))) {
            const DbError e = errorOf(q.lastError());
            if (ehConexaoPerdida(e.code()))
                markLost();
            throw e;
        }
    }
    ++depth_;
}

void Connection::commit()
{
    if (depth_ <= 0)
        return;
    --depth_;
    if (txLost_) {
        // The server rolled the whole transaction back when the session went.
        if (depth_ == 0)
            transactionEnded(true);
        throw DbError(QStringLiteral("Lost connection to server: the open transaction was rolled back"), 2013);
    }
    QSqlQuery q(database());
    const bool ok = depth_ == 0 ? q.exec(QStringLiteral("COMMIT"))
                                : q.exec(QStringLiteral("RELEASE SAVEPOINT zel_sp%1").arg(depth_));
    if (!ok) {
        const DbError e = errorOf(q.lastError());
        if (ehConexaoPerdida(e.code())) {
            markLost();
            if (depth_ == 0)
                transactionEnded(true);
        }
        throw e;
    }
    if (depth_ == 0)
        transactionEnded(false);
}

void Connection::rollback()
{
    if (depth_ <= 0)
        return;
    --depth_;
    if (txLost_) {
        if (depth_ == 0)
            transactionEnded(true);
        return;
    }
    QSqlQuery q(database());
    const bool ok = depth_ == 0 ? q.exec(QStringLiteral("ROLLBACK"))
                                : q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT zel_sp%1").arg(depth_));
    bool perdida = false;
    if (!ok && ehConexaoPerdida(q.lastError().nativeErrorCode().toInt())) {
        markLost();
        perdida = true;
    }
    if (depth_ == 0)
        transactionEnded(perdida);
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

Query::Query(Connection& c) : c_(&c), q_(c.database()) {}
Query::Query(const QString& sql, Connection& c) : c_(&c), q_(c.database()) { prepare(sql); }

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
    c_->ensureSession();
    for (int tentativa = 0;; ++tentativa) {
        if (!q_.driver() || !q_.driver()->isOpen())
            throw DbError(QStringLiteral("Conexão com banco de dados não está aberta"));
        bool preparado = q_.prepare(sql_);
        if (preparado) {
            for (auto it = params_.begin(); it != params_.end(); ++it)
                q_.bindValue(QLatin1Char(':') + it.key(), it.value());
            if (q_.exec())
                return;
        }
        const DbError e = errorOf(q_.lastError());
        if (!ehConexaoPerdida(e.code()))
            throw e;
        c_->markLost();
        // Sent again on a new session only outside a transaction and when the server cannot
        // have run it; otherwise the caller hears of the failure (nothing is replayed).
        if (tentativa > 0 || c_->inTransaction() || (preparado && !naoExecutado(e.code())))
            throw e;
        c_->reconnect();
        q_ = QSqlQuery(c_->database());
    }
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
