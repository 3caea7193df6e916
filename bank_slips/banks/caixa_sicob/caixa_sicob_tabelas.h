#pragma once
// Caixa SICOB's code tables: return occurrences of the CNAB 240 and CNAB 400 layouts, the
// reasons shared by both, the remittance movement codes and the species codes.
#include <QString>

#include "bank_slips/vorq_tipos.h"

namespace vorq::caixa_sicob {

// The layout's return code; toTipoOcorrenciaNenhum for a code not in its table.
TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa layout, int codigo);
// The exact inverse; empty for a type not in the layout's table.
QString TipoOCorrenciaToCod(TVorqLayoutRemessa layout, TVorqTipoOcorrencia tipo);
// The description of a code of the layout; empty for any other.
QString DescricaoCodigo(TVorqLayoutRemessa layout, const QString& codigo);
// The reason text; empty for a code or type not listed.
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia tipo, int codigo);
// The movement code written for a remittance instruction ("01" for any other).
QString CodigoMovimento(TVorqLayoutRemessa layout, TVorqTipoOcorrencia tipo);
// Species codes: CNAB 240 ("99" for any other) and CNAB 400 ("00" for a species without code).
QString CodigoEspecie(TVorqLayoutRemessa layout, const QString& especie);

} // namespace vorq::caixa_sicob
