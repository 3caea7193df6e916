/*
 * Reads budgets from orcamento_geral, either the whole list or one by id, with a fresh query on
 * each call.
 */
#include "planning/goals/orcamentos.h"

#include "platform/db/connection.h"

using zel::db::Query;

namespace orcamentos {

QVector<TOrcamentoGeral> Lista()
{
    // The id settles the order of budgets with equal names, so the list keeps a stable order.
    Query q(QStringLiteral("SELECT id, nome, ano FROM orcamento_geral ORDER BY nome, id"));
    q.exec();
    QVector<TOrcamentoGeral> r;
    while (q.next())
        r.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return r;
}

std::optional<TOrcamentoGeral> Localizar(int id)
{
    Query q(QStringLiteral("SELECT id, nome, ano FROM orcamento_geral WHERE id = :id"));
    q.bind(QStringLiteral("id"), id);
    q.exec();
    if (!q.next())
        return std::nullopt;
    return TOrcamentoGeral{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
}

} // namespace orcamentos
