#pragma once
// Reads the payables or receivables tree from the database under a built filter.
#include "financial/lista_arvore.h"

namespace zel::financeiro {

// Runs the account query and, per account, its instalments; the tree, kinds and totals.
MontadorLista CarregarLista(TipoConta t, const TFiltro_SQL& f, const QDate& hoje = QDate::currentDate());

// The earliest due date of the open ("Aberta", "Reembolso") instalments of the kind due up to now;
// today when there is none or the lookup fails.
QDate PrimeiroVencimentoAberto(TipoConta t);
// The latest due date of the open instalments of the kind when it is after today, else today: the
// list opens showing every open instalment, also those of a sale made today.
QDate UltimoVencimentoAberto(TipoConta t);

} // namespace zel::financeiro
