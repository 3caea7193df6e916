#pragma once
// The text columns of the note's tables that the note's inserts write, and their sizes in
// characters: a longer text is refused before the statement, naming the note's field and the limit.
#include <QHash>
#include <QString>
#include <QVariantMap>

namespace zel::fiscal {

// NOTA_FISCAL's, or NOTA_FISCAL_ITEM's with Itens: column name -> size.
QHash<QString, int> TamanhosTextosNotaFiscal(bool Itens);
// NOTA_FISCAL_DI's and NOTA_FISCAL_ADICAO's, as the import writes them.
QHash<QString, int> TamanhosTextosDI();
// Refuses (std::runtime_error) a text of an import declaration's or addition's row (column -> value)
// longer than its column: "O campo nDI do item 1 tem 16 caracteres, acima do limite de 15 caracteres."
void ConferirTextosDI(const QVariantMap& Valores, int Item);

} // namespace zel::fiscal
