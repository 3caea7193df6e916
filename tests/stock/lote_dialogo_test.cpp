/*
 * Drives the lot dialog against a real data module: three movements build two lots of product 1,
 * Executar lists them, and each search button click reloads the shared CDS_Lote_Produto_Estoque,
 * which both the grid and the assertions read. FCodigoProduto has to be set before Executar. The
 * last part shows that FVisualizar decides whether a double click accepts the dialog.
 */
#include "estoque_fixture.h"

#include "platform/ui/br_edits.h"
#include "platform/ui/db_controls.h"
#include "stock/forms/frm_lote_produto_estoque.h"

#include <QLineEdit>

TEST_F(EstoqueTest, LotDialogListsFiltersAndPicksOnlyWhenAsked)
{
    produto(1, "001");
    TDM_Estoque& dm = DM_Estoque();
    dm.MovimentarEstoque(1, 10, 0, 1, 0, 0, 0, 1, "M", "L-01", "", QDateTime(QDate(2027, 5, 1), QTime()), {}, 0, true);
    dm.MovimentarEstoque(1, 0, 3, 0, 1, 0, 0, 2, "M", "L-01", "", {}, {}, 0, true);
    dm.MovimentarEstoque(1, 4, 0, 1, 0, 0, 0, 1, "M", "X-02", "", QDateTime(QDate(2027, 1, 1), QTime()), {}, 0, true);

    TfrmLoteProdutoEstoque f;
    EXPECT_EQ(f.windowTitle(), "Lote por Produto");
    EXPECT_FALSE(f.cbxSituacao->isVisibleTo(&f));
    f.FCodigoProduto = 1;
    f.Executar();
    zel::db::DataSet& l = *dm.CDS_Lote_Produto_Estoque;
    ASSERT_EQ(l.recordCount(), 2);
    EXPECT_EQ(f.grdLote->model()->rowCount(), 2);
    EXPECT_EQ(f.grdLote->model()->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), "Restante");
    // The lot expiring in January comes first, so L-01 is row 1; its balance is 10 in less 3 out.
    EXPECT_EQ(l.valueAt(1, "lote").toString(), "L-01");
    EXPECT_DOUBLE_EQ(l.valueAt(1, "restante").toDouble(), 7.0);

    fotografar(f, "lote_por_produto");
    // Lower case finds L-01, so the search ignores case; X-02 shares only the "-0".
    f.edtLote->setText("l-0");
    f.btnPesquisarClick();
    ASSERT_EQ(l.recordCount(), 1);
    f.edtLote->clear();
    f.edtVencimentoDe->setDate(QDate(2027, 4, 1));
    f.btnPesquisarClick();
    EXPECT_EQ(l.recordCount(), 2);   // one date alone: no filter
    // L-01 expires on the closing day itself, so the upper end is inclusive.
    f.edtVencimentoAte->setDate(QDate(2027, 5, 1));
    f.btnPesquisarClick();
    ASSERT_EQ(l.recordCount(), 1);
    EXPECT_EQ(l.value("lote").toString(), "L-01");

    // View only: a double click chooses nothing; picking: it closes with OK.
    f.grdLoteDblClick();
    EXPECT_NE(f.result(), QDialog::Accepted);
    f.FVisualizar = false;
    f.grdLoteDblClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
}
