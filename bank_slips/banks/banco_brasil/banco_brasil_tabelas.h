#pragma once
// Banco do Brasil's two-digit occurrence codes and their texts, and the reason texts of a return.
// The CNAB 240 and CNAB 400 returns share some codes and give others their own meaning: a code is
// looked up in its layout's table first, then in the common one.
#include <QString>

#include "bank_slips/vorq_tipos.h"

namespace vorq::banco_brasil {

// An unknown code is toRetornoOutrasOcorrencias.
TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo);
// Two digits; "02" for a type the bank has no code of its own for.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// The text of the type's code in the layout; empty when the layout lists no text for it.
QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// The reason text for an occurrence type; empty when the pair is listed nowhere.
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo, TVorqLayoutRemessa layout);

} // namespace vorq::banco_brasil
