#pragma once
// Rows of the older notes' tables written from column → value maps: the saves of the entry, exit
// and sales-note editors. Table and column names are the callers' constants; every value is bound.
#include "platform/db/connection.h"

#include <QList>
#include <QString>
#include <QVariantMap>

namespace nf20 {
using Linha = QVariantMap;   // stored column → value; "id" above 0 for a row already stored

// INSERT of the given columns; the new row's id.
int InserirLinha(zel::db::Connection& c, const QString& tabela, const Linha& valores);

// Brings the children of one parent row (`pai` = idPai) in `tabela` to `linhas`: stored rows
// missing from them are deleted, the stored ones updated, the new ones inserted. Returns the
// stored ids in the order of `linhas`.
QList<int> SincronizarLinhas(zel::db::Connection& c, const QString& tabela, const QString& pai, int idPai,
                             const QList<Linha>& linhas);
} // namespace nf20
