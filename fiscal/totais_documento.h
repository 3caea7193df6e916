#pragma once
// The amounts of a note taken from outside (a supplier's NF-e) by the one rule of a note's amounts
// (fiscal/valores_nota.h): each item as its row is then stored, and the written totals checked
// against that rule before anything is stored, so that the books carry the note's own amounts.
#include "fiscal/valores_nota.h"
#include "nfe_model/nfe.h"

#include <QString>
#include <QVariantMap>

namespace zel::fiscal {

// Whether an item whose note does not say indDeduzDeson (layouts before the field) takes its
// exemption off the total: as the note's written vNF does. The rule before the field took it off
// and let a note that did not pass; a note whose vNF agrees with both is taken as deducting.
bool DeduzDesonAusente(const TNFe& NFe);

// Item `indice` of the note as its row is stored (a service by TDetCollectionItem::Servico).
ValoresItemNF ValoresDoItem(const TNFe& NFe, int indice, bool deduzAusente);

// The note's totals by the rule, over its items.
TotaisNF TotaisDocumento(const TNFe& NFe);

// Empty when the note's type (tpNF) agrees with the CFOP of each of its items (an exit note carries
// no CFOP of entry, 1, 2 or 3xxx, an entry note none of exit, 5, 6 or 7xxx: the authority's
// rejections 518 and 519) and every written total that has items behind it (ICMSTot's and
// ISSQNtot's, vTotTrib when written) agrees with the sum of its items within the authority's
// tolerance of R$ 0,01, and vNF with the rule over the written totals to the cent, as the
// authority applies it to that note (not at all to an entry note of an import, tpNF 0 with an
// item of CFOP 3xxx; vST left out of a direct sale of new vehicles); otherwise the clerk's message
// naming the note and the item's CFOP, or the total, its written figure and the rule's. The one
// check of a note taken from outside, before anything of it is stored.
QString DivergenciaTotais(const TNFe& NFe);

// Whether a written total differs from the sum of its items by more than the authority tolerates
// (R$ 0,01 either way).
bool TotalDifereDosItens(zel::texto::Moeda escrito, zel::texto::Moeda itens);

// The totals the note is booked at, as written in it: NOTA_FISCAL's NFE_TOT_* columns
// (kTotaisEscritos) and their figures, for its row.
QVariantMap TotaisEscritos(const TNFe& NFe);

} // namespace zel::fiscal
