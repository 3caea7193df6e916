#pragma once
// Requests of a session that wait for the server's answer: statements run (plain ones and
// executions of prepared ones) and the preparations and resets before them. Read with a plain
// statement, which counts itself.
#include "platform/db/connection.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace zeltest {

inline int idasEVoltas(zel::db::Connection& c)
{
    QSqlQuery q(c.database());
    EXPECT_TRUE(q.exec("SHOW SESSION STATUS WHERE Variable_name IN ('Questions', 'Com_stmt_prepare', "
                       "'Com_stmt_reset')"));
    int n = 0;
    while (q.next())
        n += q.value(1).toInt();
    return n;
}

} // namespace zeltest
