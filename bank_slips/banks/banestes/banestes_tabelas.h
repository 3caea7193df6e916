#pragma once
// Banestes' two-digit return occurrence codes, their texts and the reason texts. One table serves
// both layouts; four codes (29, 33, 34, 35) mean something only in CNAB 240 files.
#include <QString>

#include "bank_slips/vorq_tipos.h"

namespace vorq::banestes {

// An unknown code is toRetornoOutrasOcorrencias.
TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo);
// Two digits; "02" for a type in no table.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// The text of the type's code; empty when the code has none.
QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// The reason text by occurrence type; anything unlisted gives "NN - Outros Motivos".
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo);

} // namespace vorq::banestes
