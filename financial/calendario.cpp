/*
 * Reads, stores, deletes and lists calendar notes keyed by date. LerNotaCalendario prepares a note
 * for editing whether or not a row exists, and GravarNotaCalendario accepts either kind because it
 * inserts or updates as needed. Both writes run as units of work on the shared connection.
 */
#include "financial/calendario.h"

#include "financial/lista_filtro.h"
#include "platform/db/connection.h"

#include <stdexcept>

namespace zel::financeiro {

using zel::db::Query;

NotaCalendario LerNotaCalendario(const QString& dataTexto)
{
    NotaCalendario n;
    n.data = LerData(dataTexto);
    // Stops before the query, so a null date is never used for the lookup.
    if (!n.data.isValid())
        throw std::invalid_argument("'" + dataTexto.toStdString() + "' não é uma data válida.");
    Query q;
    q.prepare(QStringLiteral("SELECT DATA, DESCRICAO, ANO_REF FROM FINANC_CALEND WHERE DATA=:data"));
    q.bind("data", n.data);
    q.exec();
    if (q.next()) {
        n.existe = true;
        n.descricao = q.value("DESCRICAO").toString();
    }
    // The date's own year replaces any stored base year, so saving the note afterwards rewrites
    // ANO_REF as well.
    n.anoRef = n.data.year();
    return n;
}

void GravarNotaCalendario(const NotaCalendario& n)
{
    zel::db::runUnit(zel::db::Connection::shared(), [&] {
        // The update branch depends on a unique key on DATA; without one, each save would add
        // another row.
        Query::execute(QStringLiteral("INSERT INTO FINANC_CALEND (DATA, DESCRICAO, ANO_REF) VALUES (:d, :desc, :ano) "
                                      "ON DUPLICATE KEY UPDATE DESCRICAO=VALUES(DESCRICAO), ANO_REF=VALUES(ANO_REF)"),
                       {{"d", n.data}, {"desc", n.descricao}, {"ano", n.anoRef}});
    });
}

bool ExcluirNotaCalendario(const QDate& data)
{
    // Filled inside the unit of work and read after it; 0 means the date had no note.
    int n = 0;
    zel::db::runUnit(zel::db::Connection::shared(), [&] {
        n = Query::execute(QStringLiteral("DELETE FROM FINANC_CALEND WHERE DATA=:d"), {{"d", data}});
    });
    return n > 0;
}

QVector<NotaCalendario> NotasDosAnos(int anoInicial, int anoFinal)
{
    QVector<NotaCalendario> v;
    Query q;
    // Both end years are included, and a first year above the last one returns nothing.
    q.prepare(QStringLiteral("SELECT DATA, DESCRICAO, ANO_REF FROM FINANC_CALEND WHERE ANO_REF BETWEEN :ini AND :fim "
                             "ORDER BY DATA"));
    q.bind("ini", anoInicial).bind("fim", anoFinal);
    q.exec();
    while (q.next()) {
        NotaCalendario n;
        n.data = q.value("DATA").toDate();
        n.descricao = q.value("DESCRICAO").toString();
        n.anoRef = q.value("ANO_REF").toInt();
        n.existe = true;
        v << n;
    }
    return v;
}

} // namespace zel::financeiro
