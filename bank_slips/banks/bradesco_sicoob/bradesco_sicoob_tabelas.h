#pragma once
// Occurrence and reason tables of the Bradesco returns that come through the SICOOB correspondent.
#include <QString>

#include "bank_slips/vorq_tipos.h"

namespace vorq::bradesco_sicoob {

// An unknown code is toRetornoOutrasOcorrencias.
TVorqTipoOcorrencia CodOcorrenciaToTipo(int codigo);
// Two digits; "02" for a type in no row.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo);
// The text of the type's code; empty when it has none.
QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo);
// The reason text by occurrence type; any other gives "NN - Outros Motivos".
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo);

} // namespace vorq::bradesco_sicoob
