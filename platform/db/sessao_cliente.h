#pragma once
// The client library's own session under the SQL driver's connection: for this layer's files, and
// for the tests that count a session's round trips. The program's other code never reaches it.
#include <QSqlDatabase>
#include <QString>
#include <mysql.h>

namespace zel::db {

// The driver's session; null when it is not open.
MYSQL* sessaoDe(const QSqlDatabase& db);

// How many statements the layer sent on the named connection inside the text of another one (a
// unit's start and end are two statements each, sent in one round trip). The server counts each
// statement as a question of its own: a session's round trips are that many fewer.
qint64 instrucoesDeCarona(const QString& conexao);

} // namespace zel::db
