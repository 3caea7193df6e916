#pragma once
// What the item editor's tax calculation reads from the database: the context of the note, its
// party, the company and the tax parameters (CarregarContextoTributacao), and choosing a product
// for the item being edited (SelecionarProduto): the item defaults, the price of the item's price
// table, the tax sequences and the stock flag.

#include "fiscal/calculo_imposto_item.h"

namespace zel::db {
class DataSet;
}

namespace zel::fiscal {

// The note by its NFE_ID; the note's fields stay 0 when there is no such note.
ContextoTributacao CarregarContextoTributacao(int codigoNotaFiscal);

// Runs on the item dataset's current row (NFI_NFE_ID names the note): with no product chosen it
// does nothing and answers false. A party in Brazil without a state, or on an exit note without a
// valid IE indicator, is refused with the warning box and SilentAbort (the product stays chosen,
// without defaults). calc must work on item, which mirrors the row and is written back to it.
bool SelecionarProduto(db::DataSet& dsItem, ItemNotaFiscal& item, CalculoImpostoItem& calc);

// The sale price of a product in a price table (0 without a row).
double GetPrecoTabela(int codigoProduto, int codigoTabela);

// NFI_ATUALIZAR_ESTOQUE from the product's stock flag and its CFOP's (AtualizarIndicadorEstoque).
void AtualizarIndicadorEstoque(db::DataSet& dsItem);

} // namespace zel::fiscal
