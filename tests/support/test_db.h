#pragma once
// The test database server: test.sh starts a private MariaDB and exports where it listens.
// Each suite gets databases of its own, created from db/schema and db/routines.
#include <QString>
#include <QStringList>

class QTemporaryFile;

namespace zeltest {

struct DbServer {
    QString host;
    int port = 0;
    QString user;
    QString password;
};

// From ZELMORA_TEST_DB_HOST/PORT/USER/PASSWORD (defaults: 127.0.0.1, 3311, the program's user).
const DbServer& dbServer();

// A clean company database with the whole schema and routines (and the demo company when asked)
// for this test; returns its name. Taken from the pool of reused copies (test_db_pool.h) unless
// that is turned off, else made new under a name starting with the prefix. Throws
// std::runtime_error with the server's or the client's message on failure.
QString createDatabase(const QString& prefix, bool withDemo = false);
// The same under the name given, never from the pool; a leftover of that name is made again empty.
void createNamedDatabase(const QString& name, bool withDemo = false);
// Gives the database back: a pool copy is freed for the next test, any other is dropped.
void dropDatabase(const QString& name);
// The text of db/schema and db/routines (and db/demo when asked), in the order they run.
QByteArray companyScripts(bool withDemo);
// Adds to a database made with the demo company what its first sale needs (db/demo_venda), as
// the set-up of run.sh does.
void loadFirstSale(const QString& database);
// Runs SQL text (DELIMITER allowed) in a database through the command-line client.
void runSql(const QString& database, const QString& sql);
void runSqlFile(const QString& database, const QString& path);
// The test server's administrator, reached through the socket in the server's folder when the
// run names it (ZELMORA_TEST_DB_DIR, set by test.sh); the access tests act as it.
bool hasServerAdmin();
// Runs the statements of SQL text as the administrator (in database when one is named), on a
// session of its own kept for the process; returns the rows as the command-line client prints them
// in batch mode (tab-separated, no header). The first statement refused ends the text and throws
// std::runtime_error with the server's message. Tests drop and rename tables through it: the
// program's user has no right to.
QByteArray runAdminSql(const QString& sql, const QString& database = {});
// The same through the command-line client, for a text that needs the client's own commands
// (DELIMITER, as a dump has); its message on failure.
QByteArray runAdminClient(const QString& sql, const QString& database = {});
// Writes the [client] option file with the test server's credentials into f (owner-only, in the
// temporary folder; removed with f).
void writeOptionFile(QTemporaryFile& f);

} // namespace zeltest
