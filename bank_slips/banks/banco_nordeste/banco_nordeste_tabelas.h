#pragma once
// Banco do Nordeste's return occurrence codes, reason texts and the rejection flags that its
// return details carry one per column.
#include <QString>

#include "bank_slips/banks/hsbc/hsbc_tabelas.h"
#include "bank_slips/vorq_tipos.h"

namespace vorq::banco_nordeste {

// An unknown code is toRetornoOutrasOcorrencias.
TVorqTipoOcorrencia CodOcorrenciaToTipo(int codigo);
// Two digits; "02" for a type without a code of its own.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo);
QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo);
// Reason text by occurrence type; an unlisted one gives "NN - Outros Motivos". The bank answers
// with the same reasons as HSBC.
using hsbc::CodMotivoRejeicaoToDescricao;
// The text of the flag in a return detail's column 280 to 356; empty for any other column.
QString MotivoRejeicaoColuna(int coluna);

} // namespace vorq::banco_nordeste
