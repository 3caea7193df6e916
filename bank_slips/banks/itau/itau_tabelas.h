#pragma once
// Itaú's two-digit occurrence codes and reason texts. The return occurrences differ between the
// CNAB 400 and 240 layouts; a layout's own table is looked up before the table of both.
#include <QString>

#include "bank_slips/vorq_tipos.h"

namespace vorq::itau {

// The layout's table first, then the common one; an unknown code is toRetornoOutrasOcorrencias.
TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo);
// Two digits; "02" for a type in no table of the layout.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// The description of the type's code ("NN-Texto"); empty when that code has none.
QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// Remittance instruction codes read back; any other is toRemessaRegistrar.
TVorqTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo);
// The reason text within the occurrence's group; an unlisted code, or an occurrence without
// reasons, gives the code in two digits + " - Outros Motivos".
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo);

} // namespace vorq::itau
