#pragma once
// Banco Safra's return occurrence codes and the rejection texts of an entry refused.
#include <QString>

#include "bank_slips/vorq_tipos.h"

namespace vorq::safra {

// An unknown code is toRetornoOutrasOcorrencias.
TVorqTipoOcorrencia CodOcorrenciaToTipo(int codigo);
// Two digits; "02" for a type not in the table.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo);
QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo);
// Only toRetornoRegistroRecusado has texts (empty for any other type); an unlisted reason gives
// "NNN - Outros Motivos".
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo);
// The bare table text of a rejection reason (1 to 99 and 115), empty when unlisted.
QString TextoMotivoRejeicao(int codigo);

} // namespace vorq::safra
