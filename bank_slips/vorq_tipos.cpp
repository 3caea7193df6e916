#include "bank_slips/vorq_tipos.h"

namespace vorq {

QString TipoDescontoToString(TVorqTipoDesconto Tipo)
{
    switch (Tipo) {
    case tdValorFixoAteDataInformada: return QStringLiteral("1");
    case tdPercentualAteDataInformada: return QStringLiteral("2");
    case tdNaoConcederDesconto: break;
    }
    return QStringLiteral("0");
}

} // namespace vorq
