#pragma once
// Bic's occurrence codes (Bradesco's compensation tables) and rejection reason texts.
#include <QString>

#include "bank_slips/vorq_tipos.h"

namespace vorq::bic {

// A return code; 99 reads as 03; any other unknown code is toRetornoOutrasOcorrencias.
TVorqTipoOcorrencia CodOcorrenciaToTipo(int codigo);
// The reverse; "01" for a type without code.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo);
// The text of a two-digit code; empty for a code without text.
QString DescricaoCodigo(const QString& codigo);
// The reason text by occurrence; an unlisted one gives "NN - Outros Motivos".
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo);
// The remittance instruction code of positions 109-110.
QString CodigoInstrucao(TVorqTipoOcorrencia tipo);
// The kind-of-document code; any other EspecieDoc is written as it is.
QString CodigoEspecie(const QString& especie);

} // namespace vorq::bic
