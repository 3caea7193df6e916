#pragma once
// SICOOB's two-digit occurrence codes and reason texts. One set of tables serves the CNAB 400
// and CNAB 240 files; only the remittance codes differ between the layouts.
#include <QString>

#include "bank_slips/vorq_tipos.h"

namespace vorq::sicoob {

// The remittance occurrence code of a title's instruction ("01" for registering).
QString CodigoOcorrenciaRemessa(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// A return code to its type; an unknown code is toRetornoOutrasOcorrencias.
TVorqTipoOcorrencia CodOcorrenciaToTipo(int codigo);
// Two digits; "02" for a type the table does not list. Not the inverse of CodOcorrenciaToTipo.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo);
// The text of the type's code ("02-CONFIRMAÇÃO ENTRADA TÍTULO" for an unlisted type).
QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo);
// Reasons of write-offs, refusals and settlements; an unlisted reason of those types is
// "NN - Outros Motivos", any other type gives an empty text.
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo);

} // namespace vorq::sicoob
