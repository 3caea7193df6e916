// What the main window reads when it starts, without a screen.
#include "../app/app_fixture.h"

#include "app/mainwindow/dados_principal.h"
#include "platform/db/connection.h"

TEST_F(AppDbTest, MainWindowReadsTheFirstCompanyName)
{
    DM_Bd().CDS_Empresa->close();
    EXPECT_EQ(DadosPrincipal::CarregarEmpresa(), "Zelmora Demo");
    EXPECT_TRUE(DM_Bd().CDS_Empresa->active());
    zel::db::Query::execute(QStringLiteral("DELETE FROM empresa"));
    EXPECT_EQ(DadosPrincipal::CarregarEmpresa(), "");
}
