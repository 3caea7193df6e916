/*
 * Checks the stock limit warning from the query to the screen. TEstoqueMinimo fills two datasets,
 * one with products under their minimum and one with products over their maximum, and
 * TfrmEstoqueMinimoMaximo shows them in two grids. Startup opens that form after login when a
 * product is outside its limits. Rows have to be inserted before reabrir() or start.run(), which
 * do the reading.
 */
#include "../app/app_fixture.h"

#include "app/login/forms/frm_log_inicial.h"
#include "app/mainwindow/estoque_minimo.h"
#include "app/mainwindow/forms/frm_estoque_minimo_maximo.h"
#include "app/mainwindow/forms/frm_principal.h"
#include "app/startup/forms/startup.h"
#include "platform/db/connection.h"
#include "platform/ui/db_controls.h"

#include <QDialog>
#include <QLineEdit>

using zel::db::Query;

// The view over the stock area's products and movements, as the schema builds it.
class EstoqueMinimoTest : public AppDbTest {
};

TEST_F(EstoqueMinimoTest, ListsBelowMinimumAndAboveMaximum)
{
    Query::execute("INSERT INTO materia_prima (id, nome, codigo, uni_medida, codigo_barras, "
                   "PRT_ESTOQUE_MINIMO, PRT_ESTOQUE_MAXIMO, tipo_produto) VALUES "
                   "(1, 'Abaixo', '001', 'UN', '789', 10, 0, 1), "
                   "(2, 'Acima', '002', 'KG', NULL, NULL, 5, 11), "
                   "(3, 'Sem limites', '003', 'UN', NULL, NULL, NULL, 1), "
                   "(4, 'No minimo', '004', 'UN', NULL, 3, 0, 1), "
                   "(5, 'Sem movimento', '005', 'UN', NULL, 2, 0, 99)");
    // Balances are entries minus exits: product 1 has 3 against a minimum of 10, product 2 has 8 -
    // 1 = 7 against a maximum of 5, product 4 has exactly its minimum of 3, and product 3 has -2
    // but no limits.
    Query::execute("INSERT INTO estoque_movimento (id, id_produto, entrada_fisico, saida_fisico) VALUES (1, 1, 3, 0), (2, 2, 8, 1), (3, 4, 3, 0), (4, 3, 0, 2)");
    TEstoqueMinimo e;
    ASSERT_TRUE(e.reabrir());
    QStringList abaixo, acima;
    for (int i = 0; i < e.CDS_Estoque_Minimo.recordCount(); ++i)
        abaixo << e.CDS_Estoque_Minimo.valueAt(i, "nome").toString();
    for (int i = 0; i < e.CDS_Estoque_Maximo.recordCount(); ++i)
        acima << e.CDS_Estoque_Maximo.valueAt(i, "nome").toString();
    // A product without movements counts as balance 0, so number 5 falls under its minimum of 2.
    // Being equal to the minimum is not below it.
    EXPECT_EQ(abaixo, QStringList({"Abaixo", "Sem movimento"}));
    // "No minimo" has balance 3 and maximum 0 and is still not listed: a maximum of 0 means no
    // limit.
    EXPECT_EQ(acima, QStringList{"Acima"});
    e.CDS_Estoque_Minimo.first();
    EXPECT_EQ(e.CDS_Estoque_Minimo.field("f_tipo").asString(), "Materia Prima");
    EXPECT_DOUBLE_EQ(e.CDS_Estoque_Minimo.field("saldo_fisico").asFloat(), 3.0);

    TfrmEstoqueMinimoMaximo f(&e);
    EXPECT_EQ(f.windowTitle(), "Estoque Mínimo e Máximo");
    EXPECT_EQ(f.grdMinimo->model()->columnCount(), 7);
    EXPECT_EQ(f.grdMinimo->model()->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), "Est. Mínimo");
    EXPECT_EQ(f.grdMaximo->model()->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), "Est. Máximo");
    EXPECT_EQ(f.grdMinimo->model()->rowCount(), 2);
}

TEST_F(EstoqueMinimoTest, WarningAfterLoginOnlyWhenAProductIsOutside)
{
    // The second pass adds a product with no movements, so balance 0 against a minimum of 10
    // triggers the warning.
    for (bool abaixo : {false, true}) {
        if (abaixo)
            Query::execute("INSERT INTO materia_prima (id, nome, codigo, uni_medida, codigo_barras, "
                           "PRT_ESTOQUE_MINIMO, PRT_ESTOQUE_MAXIMO, tipo_produto) VALUES (1, 'Parafuso', '001', 'UN', NULL, 10, 0, 1)");
        // Startup has to begin without the data module and connection left by the fixture or by
        // the previous pass.
        DestruirDM_Bd();
        zel::db::Connection::shared().close();
        Startup start;
        start.showLogin = [](TFrm_Log_Inicial& f) {
            f.FormShow();
            f.Edt_Login->setText("adm");
            f.Edt_Senha->setText("adm");
            f.Btn_LogarClick();
        };
        QStringList modais;
        // Records the title instead of running the dialog, which would block the test waiting for
        // a user.
        start.showModal = [&](QDialog& d) { modais << d.windowTitle(); };
        ASSERT_TRUE(start.run());
        EXPECT_EQ(modais, abaixo ? QStringList{"Estoque Mínimo e Máximo"} : QStringList{});
        EXPECT_TRUE(start.mainWindow()->isVisible());
        start.mainWindow()->hide();
    }
}
