#pragma once
// Santander's occurrence and rejection tables. The CNAB 240 and 400 layouts share most return
// occurrences; each layout's own rows are looked up before the shared ones.
#include <QString>

#include "bank_slips/vorq_tipos.h"

namespace vorq::santander {

// The layout's rows first, then the shared ones; an unknown code is toRetornoOutrasOcorrencias.
TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo);
// Two digits; "02" for a type in no table.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// The text of the type's code (the layout's texts first); empty when that code has none.
QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// The rejection text of a reason number, or "NNN - Outros Motivos".
QString CodMotivoRejeicaoToDescricao(int codigo);

} // namespace vorq::santander
