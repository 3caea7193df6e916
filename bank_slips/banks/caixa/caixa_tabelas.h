#pragma once
// Caixa's two-digit occurrence codes, reason texts and liquidation channels. Return occurrences
// and reasons differ between the CNAB 240 and 400 layouts; remittance codes are the same in both.
#include <QString>

#include "bank_slips/vorq_tipos.h"

namespace vorq::caixa {

// toTipoOcorrenciaNenhum for a code the layout does not hold.
TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo);
// Two digits; empty for a type the layout does not hold.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// "NN-texto"; empty for a type the layout does not hold.
QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// Remittance codes: "01" (registering) for a type without its own code, and back.
QString TipoOcorrenciaToCodRemessa(TVorqTipoOcorrencia tipo);
TVorqTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo);
// The reason text by layout and occurrence type.
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo, TVorqLayoutRemessa layout);
// The liquidation channel; empty for a code not listed.
QString CodigoLiquidacaoDescricao(int codigo);

} // namespace vorq::caixa
