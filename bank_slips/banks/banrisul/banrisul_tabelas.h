#pragma once
// Banrisul's return occurrence codes and reason texts. The CNAB 400 and 240 layouts share some
// codes (with their own texts) and keep others of their own; a layout's own table is looked up
// before the shared one.
#include <QString>

#include "bank_slips/vorq_tipos.h"

namespace vorq::banrisul {

// An unknown code is toRetornoOutrasOcorrencias.
TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo);
// Two digits; "02" for a type in no table of the layout.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// The layout's text of the type's code.
QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia tipo, TVorqLayoutRemessa layout);
// The reason text by occurrence type and the reason as read ("AA", "A4" or two digits);
// "NN - Outros Motivos" when nothing fits.
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, const QString& motivo);

} // namespace vorq::banrisul
