#include "platform/db/connection.h"
#include "platform/db/sentenca_preparada.h"
#include "platform/db/sessao_cliente.h"
#include "platform/sys/fuso_horario.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QStringDecoder>
#include <QUuid>
#include <dlfcn.h>
#include <optional>
#include <utility>

namespace zel::db {

namespace {

// The session speaks UTF-8, but the MySQL driver reads the server's message as Latin-1, so an
// accented text ("não") arrives as "nÃ£o". A text whose characters all fit one byte and whose
// bytes are valid UTF-8 with some non-ASCII byte is read again as UTF-8; a real Latin-1 text is
// almost never valid UTF-8 and stays as it came.
QString textoDoServidor(const QString& texto)
{
    bool alto = false;
    for (const QChar c : texto) {
        if (c.unicode() > 0xFF)
            return texto;
        alto = alto || c.unicode() >= 0x80;
    }
    if (!alto)
        return texto;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString lido = utf8.decode(texto.toLatin1());
    return utf8.hasError() ? texto : lido;
}

} // namespace

DbError errorOf(const QSqlError& e)
{
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.driverText();
    if (text.isEmpty())
        text = e.text();
    return DbError(textoDoServidor(text), e.nativeErrorCode().toInt());
}

namespace {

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

bool ehConflitoRepetivel(int code) { return code == 1213; }

namespace {
// A statement waited for a row another session held past the session's lock wait time-out: the
// server undoes that statement alone, the rest of the transaction stands with its locks. A unit
// rolls the whole back and runs again, as for a conflict (at least once more, each try taking the
// whole time-out, then while one more wait fits in the lock wait's bound); when it still cannot go
// through, the failure says plainly that nothing was stored and to try again.
bool ehEsperaEsgotada(int code) { return code == 1205; }
} // namespace

bool ehGatilhoIlegivel(const DbError& e, QString* gatilho)
{
    if (e.code() != 1064 /* parse error */)
        return false;
    static const QRegularExpression texto(QStringLiteral("^(?:Trigger '([^']*)'|Unknown trigger) has an error in its body"));
    const auto m = texto.match(QString::fromUtf8(e.what()));
    if (!m.hasMatch())
        return false;
    if (gatilho)
        *gatilho = m.captured(1);
    return true;
}

namespace {
// What the server says on a deadlock; also what a silently rolled-back transaction reports, so the
// user reads one text for both.
const char* const textoConflito = "Deadlock found when trying to get lock; try restarting transaction";

// What the clerk reads when a unit gave up because other sessions kept getting in its way (a
// deadlock, a cluster's conflict, a row lock waited for too long), whatever the server said.
DbError desistencia(int code)
{
    return DbError(QStringLiteral("Os dados estão sendo alterados por outro usuário e a gravação não pôde ser "
                                  "concluída; nada foi gravado. Tente novamente em instantes."),
                   code);
}

// The server cannot take the unit: it cannot be reached, dropped the session (it died, or was
// stopped), or is out of its cluster (a Galera node that lost its cluster's majority, or is still
// catching up after joining it, refuses every statement with 1047 until it is back).
bool ehServidorIndisponivel(int code)
{
    return code == 1047 || ehConexaoPerdida(code) || code == 2002 /* no socket */ || code == 2003 /* no answer */;
}

} // namespace

DbError servidorIndisponivel(int code, bool talvezGravada)
{
    if (talvezGravada)
        return DbError(QStringLiteral("A conexão com o servidor do banco de dados caiu enquanto a gravação era "
                                      "confirmada, e não se sabe se ela foi gravada. Confira antes de tentar de novo."),
                       code);
    return DbError(QStringLiteral("O servidor do banco de dados não responde ou está fora do seu cluster; nada foi "
                                  "gravado. Tente novamente em instantes."),
                   code);
}

bool ehRepetidoPelaUnidade(const Connection& c, const std::exception& e)
{
    // A lock wait time-out too: the unit around the caller runs again whole.
    const auto* db = dynamic_cast<const DbError*>(&e);
    return db && (ehConflitoRepetivel(db->code()) || ehEsperaEsgotada(db->code())) && (c.inUnit() || c.inTransaction());
}

bool ehHostLocal(const QString& host)
{
    const QString h = host.trimmed().toLower();
    return h.isEmpty() || h == QLatin1String("localhost") || h == QLatin1String("127.0.0.1") || h == QLatin1String("::1");
}

QString aspasIdentificador(const QString& nome)
{
    QString n = nome;
    return QLatin1Char('`') + n.replace(QLatin1Char('`'), QLatin1String("``")) + QLatin1Char('`');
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

namespace {

// What the session being opened on this thread asks of TLS, for the program's own connect step
// below; null while no Connection::open is under way.
struct PedidoTls {
    bool obrigatorio = false;
    QByteArray arquivoCa;
    bool aplicado = false;
};
thread_local PedidoTls* pedidoTls = nullptr;

} // namespace

} // namespace zel::db

// The SQL driver opens the session itself, and of the client library's TLS options it passes on
// only the files: no way to ask the library to refuse a server that offers no TLS (it then goes on
// in clear text, login and all) or to check the server's name. So the program exports its own
// connect, which the driver calls in place of the library's (the link option in
// platform/CMakeLists.txt): for a session Connection::open asked for, it sets those options, then
// goes on to the library's. Every other session passes through untouched.
extern "C" MYSQL* STDCALL mysql_real_connect(MYSQL* m, const char* host, const char* user, const char* passwd,
                                             const char* db, unsigned int port, const char* unix_socket,
                                             unsigned long clientflag)
{
    using Conectar = MYSQL* (*)(MYSQL*, const char*, const char*, const char*, const char*, unsigned int,
                                const char*, unsigned long);
    static const auto daBiblioteca = reinterpret_cast<Conectar>(dlsym(RTLD_NEXT, "mysql_real_connect"));
    if (!daBiblioteca)
        return nullptr;
    if (zel::db::PedidoTls* p = zel::db::pedidoTls) {
        // TLS whenever the server offers it; required, the certificate checked against the CA
        // file and the server's name, and a server without TLS refused before anything is sent.
        my_bool sim = 1;
        bool ok = mysql_optionsv(m, MYSQL_OPT_SSL_ENFORCE, &sim) == 0;
        if (p->obrigatorio)
            ok = ok && mysql_optionsv(m, MYSQL_OPT_SSL_CA, p->arquivoCa.constData()) == 0 &&
                 mysql_optionsv(m, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &sim) == 0;
        if (!ok)
            return nullptr;
        p->aplicado = true;
    }
    return daBiblioteca(m, host, user, passwd, db, port, unix_socket, clientflag);
}

namespace zel::db {

namespace {

// The server as the clerk names it in the settings.
QString nomeDoServidor(const ConnectionParams& p)
{
    return p.port > 0 ? p.host.trimmed() + QLatin1Char(':') + QString::number(p.port) : p.host.trimmed();
}

ConexaoRecusada servidorSemTls(const ConnectionParams& p)
{
    return ConexaoRecusada(QStringLiteral("O servidor de banco de dados %1 não oferece conexão criptografada (TLS), que "
                                          "esta estação exige (config.ini, [PARAMETRO] tls_ca); a conexão foi recusada.")
                               .arg(nomeDoServidor(p)));
}

// A failed opening in the words of the link's privacy, when that is what failed.
std::optional<ConexaoRecusada> recusaTls(const DbError& e, const ConnectionParams& p)
{
    if (e.code() != 2026 /* TLS/SSL error */)
        return std::nullopt;
    const QString texto = QString::fromUtf8(e.what());
    const QString servidor = nomeDoServidor(p);
    if (texto.contains(QLatin1String("server does not support")))
        return servidorSemTls(p);
    if (texto.contains(QLatin1String("Validation of SSL server certificate failed")))
        return ConexaoRecusada(QStringLiteral("O certificado do servidor de banco de dados %1 não foi emitido para esse "
                                              "nome ou endereço; a conexão foi recusada.")
                                   .arg(servidor));
    const QString detalhe = texto.section(QLatin1String(": "), 1).trimmed();
    if (!p.arquivoCaTls.isEmpty())
        return ConexaoRecusada(QStringLiteral("O certificado do servidor de banco de dados %1 não foi confirmado pela "
                                              "autoridade certificadora de %2, ou a negociação da conexão "
                                              "criptografada (TLS) falhou; a conexão foi recusada. Detalhe: %3")
                                   .arg(servidor, p.arquivoCaTls, detalhe.isEmpty() ? texto : detalhe));
    return ConexaoRecusada(QStringLiteral("A negociação da conexão criptografada (TLS) com o servidor de banco de "
                                          "dados %1 falhou, e a conexão não foi feita sem criptografia. Detalhe: %2")
                               .arg(servidor, detalhe.isEmpty() ? texto : detalhe));
}

} // namespace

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
    db.setConnectOptions(QStringLiteral("CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=60"));
    // Across the network the session is encrypted whenever the server offers TLS, and a failed
    // handshake is a failure, never a reason to go on in clear text. With the authority's file
    // set, TLS is required: a server that offers none is refused before the login goes out, and
    // its certificate must be confirmed by that authority and issued to the name connected to.
    PedidoTls pedido;
    const bool rede = !ehHostLocal(params_.host);
    if (rede && !params_.arquivoCaTls.isEmpty()) {
        const QFileInfo ca(params_.arquivoCaTls);
        if (!ca.isFile() || !ca.isReadable())
            throw ConexaoRecusada(QStringLiteral("O arquivo da autoridade certificadora do servidor de banco de dados "
                                                 "(config.ini, [PARAMETRO] tls_ca), %1, não pôde ser lido; a conexão "
                                                 "com %2 não foi feita.")
                                      .arg(params_.arquivoCaTls, nomeDoServidor(params_)));
        pedido.obrigatorio = true;
        pedido.arquivoCa = QFile::encodeName(ca.absoluteFilePath());
    }
    pedidoTls = rede ? &pedido : nullptr;
    const bool aberta = db.open();
    pedidoTls = nullptr;
    if (rede && !pedido.aplicado) {
        // The program's own connect step did not run (a build without it): nothing was sent.
        if (aberta)
            db.close();
        throw ConexaoRecusada(QStringLiteral("A conexão com o servidor de banco de dados %1 não pôde ser protegida por "
                                             "TLS nesta instalação do programa; a conexão não foi feita.")
                                  .arg(nomeDoServidor(params_)));
    }
    if (!aberta) {
        const DbError e = errorOf(db.lastError());
        if (rede)
            if (const auto recusa = recusaTls(e, params_))
                throw *recusa;
        throw e;
    }
    if (pedido.obrigatorio && !mysql_get_ssl_cipher(sessaoDe(db))) {
        db.close();
        throw servidorSemTls(params_);
    }
    depth_ = 0;
    lost_ = false;
    txLost_ = false;
    txAborted_ = false;
    onTxLost_.clear();
    prepared_.clear();
    // Every transaction of the session runs READ COMMITTED, set here once so that starting one
    // costs nothing more (a single statement outside a transaction hardly notices it); a row
    // another session holds is waited for the program's own time, not the server's.
    // The session's NOW() and CURDATE() run on the program's clock (the company's zone), not the
    // server's: the offset is one this program formats ("-03:00"), nothing typed or read.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET NAMES utf8mb4, @@session.tx_isolation = 'READ-COMMITTED', "
                               "@@session.innodb_lock_wait_timeout = %1, @@session.time_zone = '%2'")
                    .arg(kLockWaitSeconds)
                    .arg(zel::sys::DeslocamentoLocalTexto()))) {
        const DbError e = errorOf(q.lastError());
        db.close();
        throw e;
    }
}

void Connection::close()
{
    prepared_.clear();
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (db.isOpen())
        db.close();
    depth_ = 0;
    lost_ = false;
    txLost_ = false;
    txAborted_ = false;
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
    try {
        open();
    } catch (...) {
        // Still lost: the next statement tries again, so the program works once the server is back.
        lost_ = true;
        throw;
    }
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

namespace {

// A unit's start, end and rollback: each two of the layer's own statements, sent as one text in
// one round trip. The session takes several statements in one text (the SQL driver opens every
// session so, for the results of a CALL), and only here does the program send such a text, and
// only these constants: every statement that carries a value goes to the server as a prepared
// statement, which holds one statement only.
enum class ParDaUnidade { Inicio, Fim, Desfazer };
int enviarPar(const Connection& c, ParDaUnidade par, DbError& erro);

} // namespace

bool Connection::encerrarNoServidor()
{
    // A cluster node that rolled the transaction back behind the session's back reports it (a
    // deadlock) on the next statement, which may be this ROLLBACK; the second one ends what is left.
    // A unit's rollback goes with its autocommit turned back on, in one text.
    bool segunda = true;
    if (txGuarded_) {
        DbError e(QString(), 0);
        const int falhou = enviarPar(*this, ParDaUnidade::Desfazer, e);
        if (falhou < 0)
            return true;
        if (ehConexaoPerdida(e.code()))
            return false;
        if (falhou == 1) {
            if (!autocommitDeVolta())
                lost_ = true;
            return true;
        }
        segunda = false;
    }
    QSqlQuery q(database());
    bool ok = q.exec(QStringLiteral("ROLLBACK"));
    if (!ok && segunda && !ehConexaoPerdida(q.lastError().nativeErrorCode().toInt()))
        ok = q.exec(QStringLiteral("ROLLBACK"));
    if (!ok && ehConexaoPerdida(q.lastError().nativeErrorCode().toInt()))
        return false;
    if (!ok || (txGuarded_ && !autocommitDeVolta()))
        lost_ = true;
    return true;
}

bool Connection::notarGatilhoIlegivel(const DbError& e)
{
    QString gatilho;
    if (!ehGatilhoIlegivel(e, &gatilho))
        return false;
    if (renovarPendente_ && gatilhoARenovar_ != gatilho)
        gatilho.clear();
    renovarPendente_ = true;
    gatilhoARenovar_ = gatilho;
    return true;
}

bool Connection::renovarGatilhos()
{
    if (depth_ > 0 || !isOpen())
        return false;
    const QString gatilho = gatilhoARenovar_;
    renovarPendente_ = false;
    gatilhoARenovar_.clear();
    // Only tables of the company database this connection was opened on, named with it: whatever
    // the session's current database is now, and whatever a table's name holds.
    const QString banco = params_.database;
    if (banco.isEmpty())
        return false;
    // The names come from the stored definitions, which the server reads afresh here.
    auto tabelas = [&](const QString& nome) {
        QList<std::pair<QString, QString>> lista;
        QSqlQuery q(database());
        q.prepare(QStringLiteral(
            "SELECT DISTINCT t.EVENT_OBJECT_TABLE, s.TABLE_COMMENT FROM information_schema.TRIGGERS t "
            "JOIN information_schema.TABLES s ON s.TABLE_SCHEMA = t.EVENT_OBJECT_SCHEMA "
            "AND s.TABLE_NAME = t.EVENT_OBJECT_TABLE "
            "WHERE t.TRIGGER_SCHEMA = ? AND t.EVENT_OBJECT_SCHEMA = ? AND (IFNULL(?, '') = '' OR t.TRIGGER_NAME = ?)"));
        q.addBindValue(banco);
        q.addBindValue(banco);
        q.addBindValue(nome);
        q.addBindValue(nome);
        if (q.exec())
            while (q.next())
                lista.append({q.value(0).toString(), q.value(1).toString()});
        return lista;
    };
    auto lista = tabelas(gatilho);
    if (lista.isEmpty() && !gatilho.isEmpty())
        lista = tabelas(QString());
    if (lista.isEmpty())
        return false;
    QSqlDriver* d = database().driver();
    for (const auto& [tabela, comentario] : lista) {
        QSqlField campo(QStringLiteral("comentario"), QMetaType(QMetaType::QString));
        campo.setValue(comentario);
        // Setting the comment the table already has is the lightest change that makes the server
        // drop every copy of it it keeps; the wait for sessions using the table is bounded.
        QSqlQuery q(database());
        if (!q.exec(QStringLiteral("ALTER TABLE %1.%2 WAIT 5 COMMENT = %3, ALGORITHM = INSTANT")
                        .arg(aspasIdentificador(banco), aspasIdentificador(tabela), d->formatValue(campo))))
            return false;
    }
    return true;
}

bool Connection::repetirDepoisDeReler(const DbError& e, int tentativa)
{
    // Refused before it ran, so it is sent again once the table was read afresh.
    return notarGatilhoIlegivel(e) && tentativa == 0 && depth_ == 0 && renovarGatilhos();
}

bool Connection::autocommitDeVolta()
{
    // Left off, every single statement sent next would wait in a transaction that the next unit's
    // rollback throws away: a counter value handed out and never stored. Set it once more after a
    // deadlock reported late; a session that still refuses is replaced before the next statement.
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        QSqlQuery q(database());
        if (q.exec(QStringLiteral("SET autocommit = 1")))
            return true;
        if (ehConexaoPerdida(q.lastError().nativeErrorCode().toInt()))
            break;
    }
    return false;
}

void Connection::transactionEnded(bool lostOne)
{
    txLost_ = false;
    txAborted_ = false;
    txGuarded_ = false;
    // A unit refreshes the table itself before it runs again (runUnit).
    if (renovarPendente_ && unitDepth_ == 0 && !lost_)
        renovarGatilhos();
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

namespace {


QMutex caronasMutex;
QHash<QString, qint64> caronas;

// Sends the pair on c's session and reads every answer, so the session is free for the next
// statement. The server runs the statements in order and stops at the first that fails, sending
// its error: nothing after it ran. Answers -1 when both ran, else the failed one's place (0 or 1),
// with its error in erro.
int enviarPar(const Connection& c, ParDaUnidade par, DbError& erro)
{
    MYSQL* m = sessaoDe(c.database());
    if (!m) {
        erro = DbError(QStringLiteral("Conexão com banco de dados não está aberta"));
        return 0;
    }
    const QByteArray texto =
        par == ParDaUnidade::Inicio ? QByteArrayLiteral("SET @@session.autocommit = 0; SAVEPOINT zel_unidade")
        : par == ParDaUnidade::Fim  ? QByteArrayLiteral("RELEASE SAVEPOINT zel_unidade; SET @@session.autocommit = 1")
                                    : QByteArrayLiteral("ROLLBACK; SET @@session.autocommit = 1");
    int lugar = 0;
    int r = mysql_real_query(m, texto.constData(), static_cast<unsigned long>(texto.size()));
    while (r == 0) {
        // Neither statement gives rows; whatever came is read all the same.
        if (MYSQL_RES* resultado = mysql_store_result(m))
            mysql_free_result(resultado);
        r = mysql_next_result(m);
        ++lugar;
    }
    {
        QMutexLocker trava(&caronasMutex);
        caronas[c.name()] += r < 0 ? 1 : lugar;
    }
    if (r < 0)
        return -1;
    erro = DbError(QString::fromUtf8(mysql_error(m)), int(mysql_errno(m)));
    return lugar;
}

} // namespace

qint64 instrucoesDeCarona(const QString& conexao)
{
    QMutexLocker trava(&caronasMutex);
    return caronas.value(conexao);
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
        // A unit's transaction: autocommit off, so that statements sent after the server ended the
        // transaction behind the program's back are not stored one by one, and a savepoint that
        // only this transaction holds, checked before the commit. The session's isolation
        // (READ COMMITTED) was set when it opened.
        const bool guardada = unitDepth_ > 0;
        // Nothing is open yet, so a session found gone here is replaced and the start repeated.
        for (int tentativa = 0;; ++tentativa) {
            DbError e(QString(), 0);
            bool iniciada = false;
            if (guardada) {
                iniciada = enviarPar(*this, ParDaUnidade::Inicio, e) < 0;
            } else {
                QSqlQuery q(database());
                iniciada = q.exec(QStringLiteral("START TRANSACTION"));
                if (!iniciada)
                    e = errorOf(q.lastError());
            }
            if (iniciada) {
                txGuarded_ = guardada;
                break;
            }
            if (!ehConexaoPerdida(e.code()) || tentativa > 0) {
                // Statements outside units are stored one by one, as before.
                if (guardada && !ehConexaoPerdida(e.code())) {
                    QSqlQuery(database()).exec(QStringLiteral("ROLLBACK"));
                    if (!autocommitDeVolta())
                        lost_ = true;
                }
                throw e;
            }
            markLost();
            reconnect();
        }
        ++txSerial_;
    } else {
        if (txLost_)
            throw DbError(QStringLiteral("Lost connection to server: the open transaction was rolled back"), 2013);
        if (txAborted_)
            throw DbError(QString::fromLatin1(textoConflito), 1213);
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SAVEPOINT zel_sp%1").arg(depth_))) {
            const DbError e = errorOf(q.lastError());
            if (ehConexaoPerdida(e.code()))
                markLost();
            if (ehConflitoRepetivel(e.code()))
                markAborted();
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
    if (txAborted_) {
        // The server rolled it back (deadlock, certification): nothing of it is stored.
        if (depth_ == 0) {
            encerrarNoServidor();
            transactionEnded(true);
        }
        throw DbError(QString::fromLatin1(textoConflito), 1213);
    }
    // A unit's transaction ends in one round trip: its savepoint released, then autocommit turned
    // back on, which commits (the server commits first and, when the commit fails, answers its
    // error and leaves autocommit off). The second statement runs only once the first went through.
    DbError e(QString(), 0);
    bool ok = false;
    if (depth_ == 0 && txGuarded_) {
        const int falhou = enviarPar(*this, ParDaUnidade::Fim, e);
        if (falhou == 0) {
            if (ehConexaoPerdida(e.code())) {
                markLost();
                transactionEnded(true);
                throw e;
            }
            // The savepoint is gone: the server ended the transaction behind the program's back,
            // and what came after it sits in a transaction of its own, rolled back here.
            encerrarNoServidor();
            transactionEnded(true);
            throw DbError(QString::fromLatin1(textoConflito), 1213);
        }
        ok = falhou < 0;
        if (!ok && !ehConexaoPerdida(e.code()) && !autocommitDeVolta())
            lost_ = true;
    } else {
        QSqlQuery q(database());
        ok = depth_ > 0 ? q.exec(QStringLiteral("RELEASE SAVEPOINT zel_sp%1").arg(depth_))
                        : q.exec(QStringLiteral("COMMIT"));
        if (!ok)
            e = errorOf(q.lastError());
    }
    if (!ok) {
        if (ehConexaoPerdida(e.code())) {
            markLost();
            if (depth_ == 0)
                transactionEnded(true);
        } else if (ehConflitoRepetivel(e.code())) {
            // A certification failure at COMMIT: the cluster rolled the transaction back.
            if (depth_ == 0)
                transactionEnded(true);
            else
                markAborted();
        } else if (depth_ == 0) {
            transactionEnded(false);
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
    if (txAborted_) {
        // Only the outermost level has anything left to end; its savepoints went with it.
        if (depth_ == 0) {
            encerrarNoServidor();
            transactionEnded(true);
        }
        return;
    }
    if (depth_ == 0) {
        const bool perdida = !encerrarNoServidor();
        if (perdida)
            markLost();
        transactionEnded(perdida);
        return;
    }
    QSqlQuery q(database());
    const bool ok = q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT zel_sp%1").arg(depth_));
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

namespace {
// The first word of a statement, past blanks and comments, in capitals.
QString primeiraPalavra(const QString& sql)
{
    static const QRegularExpression primeira(
        QStringLiteral("^(?:\\s+|/\\*.*?\\*/|(?:--|#)[^\\n]*\\n)*(\\w+)"),
        QRegularExpression::DotMatchesEverythingOption);
    return primeira.match(sql).captured(1).toUpper();
}

bool soLeitura(const QString& sql)
{
    const QString p = primeiraPalavra(sql);
    return p == QLatin1String("SELECT") || p == QLatin1String("WITH") || p == QLatin1String("SHOW") ||
           p == QLatin1String("VALUES");
}
} // namespace

Query::Query(Connection& c) : c_(&c) {}
Query::Query(const QString& sql, Connection& c) : c_(&c) { prepare(sql); }

void Query::prepare(const QString& sql)
{
    colunas_.clear();
    sql_ = sql;
    params_.clear();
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
    colunas_.clear();
    linhas_.clear();
    registro_ = QSqlRecord();
    atual_ = -1;
    afetadas_ = 0;
    idInserido_ = QVariant();
    // Each placeholder takes the value bound under its name (a name written twice, at both places);
    // one never bound is NULL.
    QStringList nomes;
    SentencaPreparada::Posicional(sql_, &nomes);
    QVariantList valores;
    valores.reserve(nomes.size());
    for (const QString& n : std::as_const(nomes))
        valores << params_.value(n);
    RespostaDaSentenca r;
    executarNaSessao(*c_, sql_, valores, true, r);
    linhas_ = std::move(r.linhas);
    registro_ = std::move(r.registro);
    afetadas_ = r.linhasAfetadas;
    idInserido_ = std::move(r.idInserido);
}

bool Query::next()
{
    if (atual_ + 1 >= linhas_.size()) {
        atual_ = int(linhas_.size());
        return false;
    }
    ++atual_;
    return true;
}

QVariant Query::value(const QString& field) const
{
    auto it = colunas_.constFind(field);
    if (it == colunas_.cend())
        it = colunas_.insert(field, int(registro_.indexOf(field)));
    return *it < 0 ? QVariant() : value(*it);
}

QVariant Query::value(int i) const
{
    if (atual_ < 0 || atual_ >= linhas_.size() || i < 0 || i >= linhas_[atual_].size())
        return QVariant();
    return linhas_[atual_][i];
}

QSqlRecord Query::record() const
{
    QSqlRecord r = registro_;
    if (atual_ >= 0 && atual_ < linhas_.size())
        for (int i = 0; i < r.count(); ++i)
            r.setValue(i, linhas_[atual_].value(i));
    return r;
}

QList<QVariantList> Query::tomarLinhas()
{
    atual_ = 0;
    return std::exchange(linhas_, {});
}

int Query::numRowsAffected() const { return int(afetadas_); }
QVariant Query::lastInsertId() const { return idInserido_; }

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

int Query::executePrepared(const QString& sql, const QVariantList& params, Connection& c, QVariant* insertId)
{
    RespostaDaSentenca r;
    executarNaSessao(c, sql, params, false, r);
    if (insertId)
        *insertId = r.idInserido;
    return int(r.linhasAfetadas);
}

QVariant Query::scalarPrepared(const QString& sql, const QVariantList& params, Connection& c)
{
    RespostaDaSentenca r;
    executarNaSessao(c, sql, params, false, r);
    return r.primeiroValor();
}

QVariantMap Query::rowPrepared(const QString& sql, const QVariantList& params, Connection& c)
{
    RespostaDaSentenca r;
    executarNaSessao(c, sql, params, false, r);
    QVariantMap linha;
    for (qsizetype i = 0; i < r.primeiraLinha.size(); ++i)
        linha.insert(r.colunas.value(i), r.primeiraLinha[i]);
    return linha;
}

void Query::executarNaSessao(Connection& c, const QString& sql, const QVariantList& valores, bool todas,
                             RespostaDaSentenca& r)
{
    c.ensureSession();
    // After the server rolled the transaction back a statement would run on its own, outside it.
    if (c.txAborted_)
        throw DbError(QString::fromLatin1(textoConflito), 1213);
    // Whether it ran or failed, a statement that may have changed a table's shape drops what the
    // session keeps of the tables as they were.
    struct Depois {
        Connection& c;
        const QString& sql;
        ~Depois() { c.depoisDaSentenca(sql); }
    } depois{c, sql};
    const auto leitura = todas ? SentencaPreparada::Leitura::TodasComoODriver : SentencaPreparada::Leitura::PrimeiraLinha;
    for (int tentativa = 0;; ++tentativa) {
        if (!c.isOpen())
            throw DbError(QStringLiteral("Conexão com banco de dados não está aberta"));
        DbError e(QString(), 0);
        bool enviado = false;
        try {
            const std::shared_ptr<SentencaPreparada> s = c.preparedStatement(sql);
            enviado = true;
            if (s ? s->executar(valores, e, leitura)
                  : SentencaPreparada::ExecutarSemManter(c.database(), sql, valores, e, leitura, r)) {
                if (s)
                    r = s->tomarResposta();
                return;
            }
        } catch (const DbError& falha) {
            e = falha;
        }
        if (c.repetirDepoisDeColunasMudarem(e, sql, tentativa))
            continue;
        if (ehConflitoRepetivel(e.code()))
            c.markAborted();
        if (c.repetirDepoisDeReler(e, tentativa))
            continue;
        if (!ehConexaoPerdida(e.code()))
            throw e;
        c.markLost();
        // Sent again on a new session only outside a transaction, and only when the server cannot
        // have run it (the session was gone before it was sent, or it failed being prepared) or
        // it only reads and no unit is running (a unit hears of the loss and stands or falls
        // whole). A write whose answer was lost is never sent twice.
        const bool repetivel = !enviado || naoExecutado(e.code()) || (soLeitura(sql) && !c.inUnit());
        if (tentativa > 0 || c.inTransaction() || !repetivel)
            throw e;
        c.reconnect();
    }
}

// --- units of work ------------------------------------------------------------------------

std::shared_ptr<SentencaPreparada> Connection::preparedStatement(const QString& sql)
{
    auto it = prepared_.find(sql);
    if (it != prepared_.end()) {
        it->uso = ++usoPreparadas_;
        return it->sentenca;
    }
    if (prepared_.size() >= kPreparedKept)
        devolverMenosUsada();
    for (;;) {
        try {
            Preparada p{std::make_shared<SentencaPreparada>(database(), sql), ++usoPreparadas_};
            return prepared_.insert(sql, std::move(p))->sentenca;
        } catch (const DbError& e) {
            if (ehConexaoPerdida(e.code()))
                markLost();
            // The server's pool of prepared statements is full (other sessions hold it): this
            // session gives back its own least used one for the new one, while it has any.
            if (e.code() != 1461 /* max_prepared_stmt_count */)
                throw;
            if (prepared_.isEmpty())
                return nullptr;
            devolverMenosUsada();
        }
    }
}

void Connection::devolverMenosUsada()
{
    if (prepared_.isEmpty())
        return;
    auto velha = prepared_.begin();
    for (auto p = prepared_.begin(); p != prepared_.end(); ++p)
        if (p->uso < velha->uso)
            velha = p;
    prepared_.erase(velha);
}

bool Connection::repetirDepoisDeColunasMudarem(const DbError& e, const QString& sql, int tentativa)
{
    if (e.code() != SentencaPreparada::kColunasMudaram)
        return false;
    prepared_.remove(sql);
    // Only a reading runs again: a write that answers rows has run already. (A CALL never gets
    // here: its columns are taken from each execution, however many.)
    if (tentativa == 0 && soLeitura(sql))
        return true;
    throw e;
}

void Connection::depoisDaSentenca(const QString& sql)
{
    const QString palavra = primeiraPalavra(sql);
    static const QSet<QString> dml{QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
                                   QStringLiteral("DELETE"), QStringLiteral("REPLACE"), QStringLiteral("CALL"),
                                   QStringLiteral("WITH"),   QStringLiteral("SET"),    QStringLiteral("SHOW"),
                                   QStringLiteral("DO"),     QStringLiteral("VALUES"), QStringLiteral("SAVEPOINT"),
                                   QStringLiteral("RELEASE"), QStringLiteral("ROLLBACK"), QStringLiteral("COMMIT"),
                                   QStringLiteral("START"),  QStringLiteral("BEGIN"),  QStringLiteral("EXPLAIN")};
    // What a new object (a routine, a table) brings changes no kept statement; replacing or
    // changing one may.
    static const QRegularExpression substitui(QStringLiteral("^\\s*CREATE\\s+OR\\s+REPLACE\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (!dml.contains(palavra) && (palavra != QLatin1String("CREATE") || substitui.match(sql).hasMatch()))
        prepared_.clear();
}

void Connection::markAborted()
{
    if (depth_ > 0)
        txAborted_ = true;
}

void Connection::onUnitRollback(std::function<void()> f)
{
    if (unitDepth_ > 0)
        unitRestores_.push_back(std::move(f));
}

void Connection::noteAllocatedId(const QString& counter, qlonglong id)
{
    if (unitDepth_ > 0)
        allocated_[counter].insert(id);
}

bool Connection::takeCounterResync(const QString& counter) { return resync_.remove(counter); }

bool Connection::unitRetryable(const DbError& e)
{
    if (ehConflitoRepetivel(e.code()) || ehEsperaEsgotada(e.code()))
        return true;
    if (e.code() != 1062 /* duplicate entry */ || allocated_.isEmpty())
        return false;
    static const QRegularExpression entrada(QStringLiteral("Duplicate entry '([^']*)'"));
    const auto m = entrada.match(QString::fromUtf8(e.what()));
    if (!m.hasMatch())
        return false;
    bool ok = false;
    const qlonglong valor = m.captured(1).toLongLong(&ok);
    if (!ok)
        return false;
    bool nosso = false;
    for (auto it = allocated_.begin(); it != allocated_.end(); ++it)
        if (it.value().contains(valor)) {
            resync_.insert(it.key());
            nosso = true;
        }
    return nosso;
}

bool Connection::unitEndedByServer()
{
    if (depth_ == 0 || !txGuarded_ || txLost_ || txAborted_)
        return false;
    // Releasing the savepoint is harmless here: the unit is being rolled back anyway.
    QSqlQuery q(database());
    if (q.exec(QStringLiteral("RELEASE SAVEPOINT zel_unidade")))
        return false;
    if (ehConexaoPerdida(q.lastError().nativeErrorCode().toInt())) {
        markLost();
        return false;
    }
    return true;
}

void Connection::abandonUnit()
{
    while (depth_ > 0) {
        try {
            rollback();
        } catch (const std::exception&) {
            // The session may be gone; the transaction went with it.
        }
    }
    auto restaurar = std::move(unitRestores_);
    unitRestores_.clear();
    for (auto it = restaurar.rbegin(); it != restaurar.rend(); ++it) {
        try {
            (*it)();
        } catch (const std::exception&) {
        }
    }
    allocated_.clear();
}

void Connection::resetUnitState()
{
    unitDepth_ = 0;
    unitRestores_.clear();
    allocated_.clear();
    resync_.clear();
}

void runUnit(Connection& c, const std::function<void()>& body, UnitKind kind)
{
    const bool umaInstrucao = kind == UnitKind::SingleStatement;
    if (umaInstrucao && (c.unitDepth_ > 0 || c.inTransaction())) {
        body();
        return;
    }
    if (c.unitDepth_ > 0 || c.inTransaction()) {
        // Joins the open transaction; the outermost unit (if any) retries the whole.
        const bool emUnidade = c.unitDepth_ > 0;
        if (emUnidade)
            ++c.unitDepth_;
        try {
            Transaction t(c);
            body();
            t.commit();
        } catch (...) {
            if (emUnidade)
                --c.unitDepth_;
            throw;
        }
        if (emUnidade)
            --c.unitDepth_;
        return;
    }
    // A few tries at least, then as many as fit in the connection's patience; the pause grows a
    // little with each try so that the sessions drift apart.
    constexpr int minimoDeTentativas = 40;
    // A trigger that stays unreadable after the table was read afresh is really broken.
    constexpr int maximoDeRenovacoes = 3;
    int renovacoes = 0;
    QElapsedTimer desde;
    desde.start();
    for (int n = 1;; ++n) {
        // Patience left for one more try: at least so many tries, then while the time lasts.
        const auto temPaciencia = [&](int tentativas) { return n < tentativas || desde.elapsed() < c.unitPatienceMs_; };
        // After a row held past the lock wait: one more try at least, then only while one more
        // such wait (as long as this try took) would still end within the clerk's bound.
        const qint64 inicioDaTentativa = desde.elapsed();
        const auto esperaCabe = [&] {
            const qint64 agora = desde.elapsed();
            return n < 2 || (agora < c.unitPatienceMs_ && agora + (agora - inicioDaTentativa) <= Connection::kLockWaitUnitMs);
        };
        c.unitDepth_ = 1;
        // A failure met while this is true may have come after the server stored the unit.
        bool confirmando = umaInstrucao;
        try {
            if (umaInstrucao) {
                body();
                c.resetUnitState();
                return;
            }
            c.beginTransaction();
            body();
            if (c.depth_ != 1)
                throw DbError(QStringLiteral("Transação aberta e não encerrada dentro da unidade"));
            // A transaction the cluster rolled back between statements leaves no error behind;
            // the commit finds its savepoint gone and reports the conflict, with nothing stored.
            confirmando = true;
            c.commit();
            c.resetUnitState();
            return;
        } catch (const DbError& e) {
            const bool gatilho = c.notarGatilhoIlegivel(e) && ++renovacoes <= maximoDeRenovacoes;
            // Each try that met a lock wait time-out took the whole time-out.
            const bool espera = ehEsperaEsgotada(e.code());
            const bool paciencia = espera ? esperaCabe() : temPaciencia(minimoDeTentativas);
            bool conflito = espera || ehConflitoRepetivel(e.code());
            bool denovo = paciencia && (gatilho || c.unitRetryable(e));
            const bool indisponivel = ehServidorIndisponivel(e.code());
            // Any other failure of a unit the server had already ended is a conflict too (a
            // server out of reach or out of its cluster ended it, and refuses the check as well).
            if (!denovo && !conflito && !gatilho && !indisponivel && c.unitEndedByServer()) {
                conflito = true;
                denovo = paciencia;
            }
            // Rolled back whole: the statement that waited is undone by the server, the rest here.
            c.abandonUnit();
            // Every later write that gets that copy of the table is refused the same way, so it
            // is read afresh before the unit runs again.
            if (gatilho && !c.renovarGatilhos())
                denovo = false;
            if (!denovo) {
                c.resetUnitState();
                // Any failure of a unit the server had ended is reported as the conflict it was.
                if (conflito)
                    throw desistencia(espera ? e.code() : 1213);
                if (indisponivel)
                    throw servidorIndisponivel(e.code(), confirmando && ehConexaoPerdida(e.code()) &&
                                                             !naoExecutado(e.code()));
                throw;
            }
        } catch (...) {
            // A refusal the body reached on rows read after the cluster had rolled the unit back
            // (a number another node had just stored) is a conflict like any other.
            const bool conflito = c.unitEndedByServer();
            const bool denovo = conflito && temPaciencia(minimoDeTentativas);
            c.abandonUnit();
            if (!denovo) {
                c.resetUnitState();
                if (conflito)
                    throw desistencia(1213);
                throw;
            }
        }
        QThread::msleep(QRandomGenerator::global()->bounded(1u, 3u + 2u * quint32(std::min(n, 15))));
    }
}

} // namespace zel::db
