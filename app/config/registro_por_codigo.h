#pragma once
// Data of the older code/description editors: one row of a table found by its code.
#include <QString>

namespace zel::db {
class DataSet;
}

// Points ds at the row of tabela whose CODIGO is the bound parameter "codigo", written to the table
// right after each post and delete. tabela is the editor's own table, never typed text.
void ConfigurarRegistroPorCodigo(zel::db::DataSet& ds, const QString& tabela);

// The code proposed for a new sales-order type: the highest code of vetipped taken as a number
// (codes are text, so "10" comes after "9") plus one; "1" for an empty table.
QString CodigoSugeridoTipoPedido();
