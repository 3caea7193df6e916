#pragma once
// Calls of the financial server procedures (r_caixa, r_caixa_1, r_caixa_saldo, r_extrato1). The
// client library cannot read a procedure's rows through a prepared statement, so the arguments are
// bound into session variables by a prepared SET and the CALL, whose text names only those
// variables and a procedure from a fixed list, runs as plain text.
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

namespace zel::financeiro {

enum class Procedimento { RCaixa, RCaixa1, RCaixaSaldo, RExtrato1 };

// The rows the procedure returns, by column name. Throws zel::db::DbError.
QVector<QVariantMap> Chamar(Procedimento p, const QVariantList& argumentos);

} // namespace zel::financeiro
