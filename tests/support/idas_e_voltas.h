#pragma once
// Requests of a session that wait for the server's answer: statements run (plain ones and
// executions of prepared ones) and the preparations and resets before them, less the statements
// that went inside another one's text (the server counts each statement of a text), and less the
// preparations the server makes again on its own (a kept statement that calls a routine is prepared
// again after any routine on the server changed: no request of the session's). Read with a plain
// statement, which counts itself.
#include "platform/db/connection.h"
#include "platform/db/sessao_cliente.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace zeltest {

inline int idasEVoltas(zel::db::Connection& c)
{
    QSqlQuery q(c.database());
    EXPECT_TRUE(q.exec("SHOW SESSION STATUS WHERE Variable_name IN ('Questions', 'Com_stmt_prepare', "
                       "'Com_stmt_reset', 'Com_stmt_reprepare')"));
    int n = 0;
    while (q.next())
        n += q.value(0).toString() == QLatin1String("Com_stmt_reprepare") ? -q.value(1).toInt() : q.value(1).toInt();
    return n - int(zel::db::instrucoesDeCarona(c.name()));
}

// The round trips of f on session c, beside the counting's own statement.
template <class F>
int idasEVoltasDe(zel::db::Connection& c, F&& f)
{
    const int antes = idasEVoltas(c);
    f();
    return idasEVoltas(c) - antes - 1;
}

// What each item more costs a writer of a note's items: escrever(n) writes a note of n items and
// answers its round trips. A first note of two items prepares the session's statements; then the
// notes of 10 and 30 items are compared, so what a note costs once falls out.
template <class F>
double idasEVoltasPorItemAMais(F&& escrever)
{
    escrever(2);
    const int dez = escrever(10);
    const int trinta = escrever(30);
    return (trinta - dez) / 20.0;
}

} // namespace zeltest
