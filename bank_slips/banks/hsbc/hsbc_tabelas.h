#pragma once
// HSBC's return occurrences (the same for the CNAB 400 and 240 returns) and reason texts.
#include <QString>

#include "bank_slips/vorq_tipos.h"

namespace vorq::hsbc {

// An unknown code is toRetornoOutrasOcorrencias.
TVorqTipoOcorrencia CodOcorrenciaToTipo(int codigo);
// Two digits; "02" for a type without a code of its own.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo);
// The text of the type's code; "02-Entrada Confirmada" for a type without a code of its own.
QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo);
// The reason text by occurrence type; any other gives "NN - Outros Motivos".
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo);

} // namespace vorq::hsbc
