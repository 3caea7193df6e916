#include "registrations/base_monetaria.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"

using zel::db::Query;

namespace base_monetaria {

void ConfigurarValores(zel::db::DataSet& valor, zel::db::DataSet& mes)
{
    valor.setSql(QStringLiteral("select * from VALORES_BASE_MON where base_monetaria = :base_monetaria "
                                "and data = :data order by base_monetaria, data"));
    valor.setUpdateTable(QStringLiteral("VALORES_BASE_MON"), {QStringLiteral("BASE_MONETARIA"), QStringLiteral("DATA")});
    valor.setApplyOnPost(true, false);
    valor.setApplyOnDelete(true);
    mes.setSql(QStringLiteral("select * from valores_base_mon where base_monetaria = :base_monetaria "
                              "and data >= :data_ini and data <= :data_fim order by base_monetaria, data"));
}

Base Ler(int codigo)
{
    Query q(QStringLiteral("select * from base_monetaria  where codigo = :codigo order by codigo"));
    q.bind(QStringLiteral("codigo"), codigo);
    q.exec();
    Base b;
    if (!q.next())
        return b;
    b.existe = true;
    b.descricao = q.value(QStringLiteral("DESCRICAO")).toString();
    b.sigla = q.value(QStringLiteral("SIGLA")).toString();
    return b;
}

bool Vigente(int codigo)
{
    const QVariant vigente = Query::scalar(QStringLiteral("select base_monetaria from parametros"));
    return vigente.isValid() && !vigente.isNull() && vigente.toInt() == codigo;
}

} // namespace base_monetaria
