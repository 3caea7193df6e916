/*
 * Runs a stored procedure in two statements and returns its rows as maps keyed by column name.
 * Chamar puts the arguments into numbered session variables and then names them in the CALL, so
 * both statements must run on the same session.
 */
#include "financial/procedimentos.h"

#include "platform/db/connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zel::financeiro {

namespace {
const char* Nome(Procedimento p)
{
    switch (p) {
    case Procedimento::RCaixa: return "r_caixa";
    case Procedimento::RCaixa1: return "r_caixa_1";
    case Procedimento::RCaixaSaldo: return "r_caixa_saldo";
    case Procedimento::RExtrato1: return "r_extrato1";
    }
    return "";
}
} // namespace

QVector<QVariantMap> Chamar(Procedimento p, const QVariantList& argumentos)
{
    QStringList variaveis, atribuicoes;
    QVariantMap valores;
    // Two arguments give "SET @zel_fin_0 = :a0, @zel_fin_1 = :a1" and then "CALL
    // r_caixa(@zel_fin_0,@zel_fin_1)"; list order is parameter order.
    for (int i = 0; i < argumentos.size(); ++i) {
        variaveis << QStringLiteral("@zel_fin_%1").arg(i);
        atribuicoes << QStringLiteral("@zel_fin_%1 = :a%1").arg(i);
        valores.insert(QStringLiteral("a%1").arg(i), argumentos[i]);
    }
    if (!atribuicoes.isEmpty())
        zel::db::Query::execute(QStringLiteral("SET ") + atribuicoes.join(QStringLiteral(", ")), valores);
    zel::db::Query q;   // on the same session as the SET
    QSqlQuery& raw = q.raw();
    raw.setForwardOnly(true);
    const QString sql = QStringLiteral("CALL ") + QLatin1String(Nome(p)) + u'(' + variaveis.join(u',') + u')';
    if (!raw.exec(sql))
        throw zel::db::errorOf(raw.lastError());
    QVector<QVariantMap> linhas;
    const QSqlRecord r = raw.record();
    while (raw.next()) {
        QVariantMap m;
        for (int i = 0; i < r.count(); ++i)
            m.insert(r.fieldName(i), raw.value(i));
        linhas << m;
    }
    // Releases the result set before the session is used again.
    raw.finish();
    return linhas;
}

} // namespace zel::financeiro
