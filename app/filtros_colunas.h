#pragma once
// Column filters of the grid viewer: the chosen values of each field, kept for the whole run, and
// how they are applied to the viewer's in-memory copy. The filter text follows the usual form
// "(A = 'x' or A = 'y') AND (B = 'z')" for showing, but the copy is filtered by comparing values
// in memory: no chosen value is ever read as an expression or reaches SQL.
#include "platform/db/dataset.h"

#include <QString>
#include <QVariant>

namespace TUtil {

// The chosen values (fields nome_campo and valor_campo, text of 200 each), indexed by nome_campo:
// one row per chosen value, shared by every viewer of the run.
zel::db::DataSet& FiltrosColunas();

// The text by which a value is listed in the filter dialog and compared by the filter.
QString TextoValorFiltro(const QVariant& valor, zel::db::FieldType tipo);

// The filter text of the rows of filtros in their index order (empty when there is none): groups
// per field joined by ") AND (", values of a field joined by " or ", each value in single quotes
// with inner quotes doubled.
QString TextoFiltro(const zel::db::DataSet& filtros);

// Filters alvo to the records whose value, for every field that has chosen values, is one of them;
// with no chosen value every record shows. Fields alvo does not have are left out.
void AplicarFiltros(zel::db::DataSet& alvo, const zel::db::DataSet& filtros);

} // namespace TUtil
