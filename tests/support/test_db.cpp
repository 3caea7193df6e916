#include "support/test_db.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <stdexcept>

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

// Credentials go through an option file readable only by us, never on the command line.
const QString& optionFile()
{
    static QTemporaryFile* f = [] {
        auto* t = new QTemporaryFile(QDir::tempPath() + "/zeltest-XXXXXX.cnf");
        t->open();
        const DbServer& s = dbServer();
        t->write(QString("[client]\nuser=%1\npassword=%2\nhost=%3\nport=%4\nprotocol=TCP\n")
                     .arg(s.user, s.password, s.host)
                     .arg(s.port)
                     .toUtf8());
        t->flush();
        return t;
    }();
    static const QString name = f->fileName();
    return name;
}

void runClient(const QString& database, const QByteArray& input)
{
    QProcess p;
    QStringList args{"--defaults-extra-file=" + optionFile(), "--default-character-set=utf8mb4"};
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

void runSql(const QString& database, const QString& sql) { runClient(database, sql.toUtf8()); }

void runSqlFile(const QString& database, const QString& path) { runClient(database, readFile(path)); }

QString createDatabase(const QString& prefix, bool withDemo)
{
    static QAtomicInt counter;
    const QString name = QString("t_%1_%2_%3")
                             .arg(prefix.toLower())
                             .arg(QCoreApplication::applicationPid())
                             .arg(counter.fetchAndAddRelaxed(1));
    runClient(QString(), ("DROP DATABASE IF EXISTS `" + name + "`; CREATE DATABASE `" + name +
                          "` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;")
                             .toUtf8());
    QByteArray script = folderScripts("schema") + folderScripts("routines");
    if (withDemo)
        script += folderScripts("demo");
    runClient(name, script);
    return name;
}

void dropDatabase(const QString& name)
{
    runClient(QString(), ("DROP DATABASE IF EXISTS `" + name + "`;").toUtf8());
}

} // namespace zeltest
