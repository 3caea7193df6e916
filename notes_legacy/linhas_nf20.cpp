#include "notes_legacy/linhas_nf20.h"

#include <QSet>
#include <QStringList>

using zel::db::Connection;
using zel::db::Query;

namespace nf20 {

int InserirLinha(Connection& c, const QString& tabela, const Linha& valores)
{
    QStringList cols, marcas;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        cols << it.key();
        marcas << QLatin1Char(':') + it.key();
    }
    Query q(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) +
                QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'),
            c);
    q.bindAll(valores);
    q.exec();
    return q.lastInsertId().toInt();
}

QList<int> SincronizarLinhas(Connection& c, const QString& tabela, const QString& pai, int idPai,
                             const QList<Linha>& linhas)
{
    QSet<int> guardados;
    {
        Query q(QStringLiteral("SELECT id FROM ") + tabela + QStringLiteral(" WHERE ") + pai + QStringLiteral(" = :pai"), c);
        q.bind(QStringLiteral("pai"), idPai);
        q.exec();
        while (q.next())
            guardados.insert(q.value(0).toInt());
    }
    QSet<int> mantidos;
    for (const Linha& l : linhas)
        mantidos.insert(l.value(QStringLiteral("id")).toInt());
    for (int id : std::as_const(guardados))
        if (!mantidos.contains(id))
            Query::execute(QStringLiteral("DELETE FROM ") + tabela + QStringLiteral(" WHERE id = :id"), {{"id", id}}, c);

    QList<int> ids;
    for (Linha l : linhas) {
        const int id = l.take(QStringLiteral("id")).toInt();
        l.insert(pai, idPai);
        if (id > 0 && guardados.contains(id)) {
            QStringList sets;
            for (auto it = l.cbegin(); it != l.cend(); ++it)
                sets << it.key() + QStringLiteral(" = :") + it.key();
            l.insert(QStringLiteral("id_linha"), id);
            Query::execute(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                               QStringLiteral(" WHERE id = :id_linha"),
                           l, c);
            ids << id;
        } else {
            ids << InserirLinha(c, tabela, l);
        }
    }
    return ids;
}

} // namespace nf20
