/*
 * Refreshes the shared company dataset, then reads the name with a separate query; without ORDER
 * BY, the database picks the first row.
 */
#include "app/mainwindow/dados_principal.h"

#include "app/db/dm_bd.h"
#include "platform/db/connection.h"

namespace DadosPrincipal {

QString CarregarEmpresa()
{
    DM_Bd().CDS_Empresa->close();
    DM_Bd().CDS_Empresa->open();
    zel::db::Query q(QStringLiteral("Select * from Empresa"));
    q.exec();
    return q.next() ? q.value(QStringLiteral("nome")).toString() : QString();
}

} // namespace DadosPrincipal
