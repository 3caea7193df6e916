#pragma once
// Occurrence codes and reason texts of Safra's Bradesco-style returns.
#include <QString>

#include "bank_slips/vorq_tipos.h"

namespace vorq::safra_bradesco {

// An unknown code is toRetornoOutrasOcorrencias.
TVorqTipoOcorrencia CodOcorrenciaToTipo(int codigo);
// Two digits; "02" for a type not in the table.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo);
QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo);
// The same texts for every type; an unlisted code gives "NNN - Outros Motivos".
QString CodMotivoRejeicaoToDescricao(int codigo);

} // namespace vorq::safra_bradesco
