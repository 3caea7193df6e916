#pragma once
// Bradesco's two-digit occurrence codes and reason texts. The return occurrences differ between
// the CNAB 400 and 240 layouts; codes of both layouts are looked up after the layout's own.
#include <QString>

#include "bank_slips/vorq_tipos.h"

namespace vorq::bradesco {

// The layout's table first, then the common one; an unknown code is toRetornoOutrasOcorrencias.
TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo);
// Two digits; "02" for a type in no table.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// The description of the type's code; empty when that code has none.
QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// Remittance instruction codes read back; any other is toRemessaRegistrar.
TVorqTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo);
// The reason text by occurrence type; an unlisted code gives "NN - Outros Motivos".
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo);

} // namespace vorq::bradesco
