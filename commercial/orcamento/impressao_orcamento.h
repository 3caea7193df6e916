#pragma once
// The quote prints: the full layout ("Orcamento") and the short one ("orcamento_mini"), titled
// "Orçamento", with the company heading, the customer's name, phone, e-mail and address line,
// the lines with product names and the totals.
#include "platform/report/documento.h"

namespace orcamento {

zel::report::Documento ImpressaoOrcamento(int idOrcamento, bool mini);

} // namespace orcamento
