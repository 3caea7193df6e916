// Banestes' occurrence and reason tables.
#include "bank_slips/banks/banestes/banestes_tabelas.h"

namespace vorq::banestes {

TVorqTipoOcorrencia CodOcorrenciaToTipo(TVorqLayoutRemessa, int) { return toRetornoOutrasOcorrencias; }
QString TipoOCorrenciaToCod(TVorqTipoOcorrencia, TVorqLayoutRemessa) { return QStringLiteral("02"); }
QString TipoOcorrenciaToDescricao(TVorqTipoOcorrencia, TVorqLayoutRemessa) { return {}; }
QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia, int) { return {}; }

} // namespace vorq::banestes
