#pragma once
// Cecred's two-digit occurrence codes and reason texts. The return occurrences differ between
// the CNAB 400 and 240 layouts; the layout's own table is looked up first, then the codes both
// layouts share.
#include <QString>

#include "bank_slips/vorq_tipos.h"

namespace vorq::cecred {

// The remittance occurrence code of a title's instruction ("01" for registering).
QString CodigoOcorrenciaRemessa(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// A return code to its type; an unknown code is toRetornoOutrasOcorrencias.
TVorqTipoOcorrencia CodOcorrenciaToTipo(int codigo, TVorqLayoutRemessa layout);
// Two digits; "02" for a type in no table.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// The text of the type's code; empty for a type in no table.
QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// The reason text by occurrence type; empty for a pair the bank does not list.
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo);

} // namespace vorq::cecred
