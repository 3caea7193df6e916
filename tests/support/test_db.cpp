#include "support/test_db.h"

#include "support/test_db_pool.h"
#include "support/test_support.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryFile>
#include <cstdio>
#include <mysql.h>
#include <stdexcept>
#include <string>

namespace zeltest {

const DbServer& dbServer()
{
    static const DbServer s = [] {
        DbServer d;
        d.host = qEnvironmentVariable("ZELMORA_TEST_DB_HOST", "127.0.0.1");
        d.port = qEnvironmentVariable("ZELMORA_TEST_DB_PORT", "3311").toInt();
        d.user = qEnvironmentVariable("ZELMORA_TEST_DB_USER", "K7wpRt2xQe");
        d.password = qEnvironmentVariable("ZELMORA_TEST_DB_PASSWORD", "Mx8dWo4tLb");
        return d;
    }();
    return s;
}

namespace {

QString clientProgram()
{
    for (const char* p : {"/usr/bin/mariadb", "/usr/bin/mysql"})
        if (QFile::exists(p))
            return p;
    return "mariadb";
}

} // namespace

// Credentials go through an option file readable only by us, never on the command line; the file
// lives as long as the client that reads it.
void writeOptionFile(QTemporaryFile& f)
{
    f.setFileTemplate(QDir::tempPath() + "/zeltest-XXXXXX.cnf");
    if (!f.open() || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw std::runtime_error("cannot write the database client's option file");
    const DbServer& s = dbServer();
    f.write(QString("[client]\nuser=%1\npassword=%2\nhost=%3\nport=%4\nprotocol=TCP\n")
                .arg(s.user, s.password, s.host)
                .arg(s.port)
                .toUtf8());
    if (!f.flush())
        throw std::runtime_error("cannot write the database client's option file");
}

namespace {

void runClient(const QString& database, const QByteArray& input)
{
    QTemporaryFile opcoes;
    writeOptionFile(opcoes);
    QProcess p;
    QStringList args{"--defaults-extra-file=" + opcoes.fileName(), "--default-character-set=utf8mb4"};
    if (!database.isEmpty())
        args << database;
    p.start(clientProgram(), args);
    if (!p.waitForStarted(10000))
        throw std::runtime_error("cannot start the database client");
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(600000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("database client failed: " + p.readAllStandardError()).toStdString());
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return f.readAll();
}

QByteArray folderScripts(const QString& folder)
{
    QByteArray all;
    QDir d(QStringLiteral(ZEL_SOURCE_DIR) + "/db/" + folder);
    for (const QString& f : d.entryList({"*.sql"}, QDir::Files, QDir::Name))
        all += readFile(d.filePath(f)) + "\n";
    return all;
}

} // namespace

QByteArray companyScripts(bool withDemo)
{
    QByteArray script = folderScripts("schema") + folderScripts("routines");
    if (withDemo)
        script += folderScripts("demo");
    return script;
}

bool hasServerAdmin() { return !qEnvironmentVariable("ZELMORA_TEST_DB_DIR").isEmpty(); }

namespace {

void exigirAdministrador()
{
    if (!hasServerAdmin())
        throw std::runtime_error("the test server's folder is not known (ZELMORA_TEST_DB_DIR)");
}

QString soqueteDoServidor() { return qEnvironmentVariable("ZELMORA_TEST_DB_DIR") + "/mysqld.sock"; }

// The administrator's sessions of this thread over the server's socket, one for each database
// named (none for the server as a whole), kept for the process: a client program started for each
// statement cost the access tests most of their time. A session lost (the server's set-up run
// again, say) is opened again.
class SessoesAdministrador {
public:
    ~SessoesAdministrador()
    {
        for (MYSQL* m : std::as_const(sessoes_))
            mysql_close(m);
    }
    MYSQL* sessao(const QString& database)
    {
        MYSQL*& m = sessoes_[database];
        if (m && mysql_ping(m) == 0)
            return m;
        if (m)
            mysql_close(m);
        m = mysql_init(nullptr);
        if (!m)
            throw std::runtime_error("cannot start a database client session");
        mysql_options(m, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        const QByteArray soquete = soqueteDoServidor().toUtf8(), banco = database.toUtf8();
        if (!mysql_real_connect(m, nullptr, "root", nullptr, database.isEmpty() ? nullptr : banco.constData(), 0,
                                soquete.constData(), CLIENT_MULTI_STATEMENTS)) {
            const std::string erro = mysql_error(m);
            mysql_close(m);
            m = nullptr;
            throw std::runtime_error(erro);
        }
        return m;
    }

private:
    QHash<QString, MYSQL*> sessoes_;
};

// A value as the command-line client prints it in batch mode: NUL, tab, line feed and backslash
// written as their escapes.
void valorComoOCliente(QByteArray& out, const char* v, unsigned long tamanho)
{
    for (unsigned long i = 0; i < tamanho; ++i) {
        switch (v[i]) {
        case '\0': out += "\\0"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\\': out += "\\\\"; break;
        default: out += v[i];
        }
    }
}

} // namespace

QByteArray runAdminSql(const QString& sql, const QString& database)
{
    exigirAdministrador();
    thread_local SessoesAdministrador sessoes;
    MYSQL* m = sessoes.sessao(database);
    const QByteArray texto = sql.toUtf8();
    QByteArray out;
    // Every statement of the text, one result after the other; the first that fails ends the text
    // there, as it ends the client's.
    int status = mysql_real_query(m, texto.constData(), texto.size());
    while (status == 0) {
        if (MYSQL_RES* r = mysql_store_result(m)) {
            const unsigned colunas = mysql_num_fields(r);
            while (MYSQL_ROW linha = mysql_fetch_row(r)) {
                const unsigned long* tamanhos = mysql_fetch_lengths(r);
                for (unsigned i = 0; i < colunas; ++i) {
                    if (i > 0)
                        out += '\t';
                    if (linha[i])
                        valorComoOCliente(out, linha[i], tamanhos[i]);
                    else
                        out += "NULL";
                }
                out += '\n';
            }
            mysql_free_result(r);
        } else if (mysql_field_count(m) > 0) {
            break;
        }
        status = mysql_next_result(m);
    }
    if (status > 0 || mysql_errno(m) != 0)
        throw std::runtime_error(QStringLiteral("ERROR %1 (%2): %3")
                                     .arg(mysql_errno(m))
                                     .arg(QString::fromUtf8(mysql_sqlstate(m)), QString::fromUtf8(mysql_error(m)))
                                     .toStdString());
    return out;
}

QByteArray runAdminClient(const QString& sql, const QString& database)
{
    exigirAdministrador();
    QByteArray out, err;
    // The text goes in on the standard input: a whole dump is longer than an argument may be.
    QStringList args{"--no-defaults", "--socket=" + soqueteDoServidor(),
                     "-u", "root", "-N", "--batch", "--default-character-set=utf8mb4"};
    if (!database.isEmpty())
        args << database;
    const int rc = runProgram(clientProgram(), args, &out, sql.toUtf8(), &err);
    if (rc != 0)
        throw std::runtime_error(err.toStdString());
    return out;
}

void loadFirstSale(const QString& database) { runClient(database, folderScripts("demo_venda")); }

void runSql(const QString& database, const QString& sql) { runClient(database, sql.toUtf8()); }

void runSqlFile(const QString& database, const QString& path) { runClient(database, readFile(path)); }

QString createDatabase(const QString& prefix, bool withDemo)
{
    if (pool::enabled())
        return pool::acquire(withDemo);
    static QAtomicInt counter;
    const QString name = QString("zelmora_t_%1_%2_%3")
                             .arg(prefix.toLower())
                             .arg(QCoreApplication::applicationPid())
                             .arg(counter.fetchAndAddRelaxed(1));
    createNamedDatabase(name, withDemo);
    return name;
}

void createNamedDatabase(const QString& name, bool withDemo)
{
    // The program's user creates a database only through the administrator's routine, which grants
    // it that one and refuses a name that exists; a leftover of the same name (ours: made by the
    // routine before) is dropped and made again empty.
    const QByteArray criar = "CALL zelmora_admin.criar_empresa('" + name.toUtf8() + "');";
    try {
        runClient(QString(), criar);
    } catch (const std::runtime_error& e) {
        if (!QByteArray(e.what()).contains("já existe"))
            throw;
        runClient(QString(), "CALL zelmora_admin.excluir_empresa('" + name.toUtf8() + "');" + criar);
    }
    runClient(name, companyScripts(withDemo));
}

void dropDatabase(const QString& name)
{
    if (pool::release(name))
        return;
    try {
        // Through the routine, which takes the program user's grants on it away as well.
        runClient(QString(), ("CALL zelmora_admin.excluir_empresa('" + name + "');").toUtf8());
    } catch (const std::runtime_error& e) {
        // The server now and then leaves the backup copy of a trigger file (".TRG-") behind after
        // creating a table's triggers, and then cannot remove the folder. The tables are gone and
        // every test database has a name of its own, so the folder left over harms no other test.
        if (!QByteArray(e.what()).contains("errno: 39"))
            throw;
        std::fprintf(stderr, "aviso: a pasta do banco %s ficou no servidor de teste: %s\n", qPrintable(name), e.what());
    }
}

} // namespace zeltest
