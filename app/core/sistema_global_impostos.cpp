// IPI look-up of the global object: the rate of the product's NCM unless an incentive applies.
#include "app/core/regras_consulta.h"
#include "app/core/sistema_global.h"

using namespace regras;

double TSistema_Global::verifica_aliquota_ipi(const QString& produto)
{
    const auto p = primeira(QStringLiteral("select * from materia_prima where codigo =:codigo       "),
                            {{QStringLiteral("codigo"), produto}});
    if (!p)
        return 0;
    const auto n = primeira(QStringLiteral("select * from nf_ncm where id =:id       "),
                            {{QStringLiteral("id"), p->value(QStringLiteral("id_ncm"))}});
    if (!n || txt(*n, QStringLiteral("Incentivo_ipi")) != QString::fromUtf8("Não"))
        return 0;
    return num(*n, QStringLiteral("Perc_ipi"));
}
