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

// Creates a new empty database with the whole schema and routines (and the demo company when
// asked); returns its name. Throws std::runtime_error with the client's message on failure.
QString createDatabase(const QString& prefix, bool withDemo = false);
void dropDatabase(const QString& name);
// Runs SQL text (DELIMITER allowed) in a database through the command-line client.
void runSql(const QString& database, const QString& sql);
void runSqlFile(const QString& database, const QString& path);
// Writes the [client] option file with the test server's credentials into f (owner-only, in the
// temporary folder; removed with f).
void writeOptionFile(QTemporaryFile& f);

} // namespace zeltest
