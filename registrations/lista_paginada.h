#pragma once
// Paging of the registration lists: the total is counted only up to a cap (past it the list says
// "mais de N"), and a page is read as its ids first, from an index, then its rows by those ids.
#include "platform/db/dataset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace listas {

// Counting stops past this many rows: at 100,000 parties a full count costs more than the page.
inline constexpr qint64 kLimiteContagem = 10000;

// A statement and its bound values.
struct Consulta {
    QString sql;
    QVariantMap params;
};

// How many rows the id query selects, less descontar of them (rows it takes that do not count),
// exact up to kLimiteContagem and kLimiteContagem + 1 past it. selectIds is a whole SELECT without
// ORDER BY or LIMIT. With sondar, a probe for a row past the cap comes first: it reads the rows
// up to there without keeping them, so a list past the cap costs one pass over an index; a
// search (few rows, or a costly filter better run once) counts its rows in one pass instead.
QString SqlSondaLimite(const QString& selectIds, qint64 descontar = 0);
qint64 ContarLimitado(const QString& selectIds, const QVariantMap& params, bool sondar, qint64 descontar = 0);

// The page's ids: idsOrdenados is a SELECT of one id column that ends in its ORDER BY; the page
// reads quantidade + 1 ids from inicio, so the caller learns whether a next page exists.
QString SqlPagina(const QString& idsOrdenados, int inicio, int quantidade);
struct IdsPagina {
    QVariantList ids;
    bool haMais = false;
    bool primeira = true;   // the page starts at the first row
};
IdsPagina LerIds(const QString& sqlPagina, const QVariantMap& params, int inicio, int quantidade);

// Opens ds on the page's rows: selectLinhas is a SELECT whose WHERE condition is "%1" (e.g.
// "... WHERE %1 ORDER BY c.id"); the ids are bound one by one. On the last page the statement
// also takes the rows that meet condicaoSeguintes (with its params) and come after the highest id
// the table held when the page was read (sqlMaiorId gives it), so a row saved there shows when the
// dataset reads its rows again, as it did when the page was a LIMIT. An empty page past the
// first takes none.
void AbrirLinhas(zel::db::DataSet& ds, const QString& selectLinhas, const QString& colunaId, const IdsPagina& pagina,
                 const QString& condicaoSeguintes, const QVariantMap& params, const QString& sqlMaiorId);

// The distinct three-character runs of the text (by code point, as the server counts characters),
// in order of first appearance; empty below three characters.
QStringList Trigramas(const QString& texto);

// At most this many trigrams of a search are weighed in the side index (the rarest one picks the
// candidates): a long text gains little past the first few.
inline constexpr int kMaxTrigramasPesquisa = 6;
// The trigrams a search uses: first and last, and evenly spread ones between them.
QStringList TrigramasDaPesquisa(const QString& texto);

} // namespace listas
