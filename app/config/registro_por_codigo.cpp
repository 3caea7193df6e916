#include "app/config/registro_por_codigo.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"

void ConfigurarRegistroPorCodigo(zel::db::DataSet& ds, const QString& tabela)
{
    ds.setSql(QStringLiteral("SELECT * FROM %1 WHERE codigo = :codigo").arg(tabela));
    ds.setUpdateTable(tabela, {QStringLiteral("CODIGO")});
    ds.setApplyOnPost(true, false);
    ds.setApplyOnDelete(true);
}

QString CodigoSugeridoTipoPedido()
{
    const QVariant ult = zel::db::Query::scalar(
        QStringLiteral("select max(cast(codigo as unsigned)) as ult_codigo from vetipped"));
    return ult.isNull() || !ult.isValid() ? QStringLiteral("1") : QString::number(ult.toLongLong() + 1);
}
