#pragma once
// Occurrence codes and reason texts of Banco do Brasil slips collected through SICOOB (CNAB 240).
#include <QString>

#include "bank_slips/vorq_tipos.h"

namespace vorq::banco_brasil_sicoob {

// A T segment's two-digit code; any other is toRetornoOutrasOcorrencias.
TVorqTipoOcorrencia CodOcorrenciaToTipo(int codigo);
// The reverse, with five types the reader never gives; "02" for any other type.
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia tipo);
// The text of a code ("06-Liquidação Normal"); empty for a code without text.
QString DescricaoCodigo(const QString& codigo);
// The reason text by occurrence; empty for a combination not listed.
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo);
// The remittance instruction code of positions 16-17 of the P and Q segments.
QString CodigoInstrucao(TVorqTipoOcorrencia tipo);
// The kind-of-document code written for EspecieDoc; any other text is kept as it is.
QString CodigoEspecie(const QString& especie);

} // namespace vorq::banco_brasil_sicoob
