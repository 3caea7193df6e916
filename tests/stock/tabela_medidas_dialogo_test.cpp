/*
 * Takes one product table through three dialog instances in turn: the first creates it with two
 * bands, the second deletes a band and cancels, the third deletes one and saves. All three work on
 * the same table and band datasets of the data module, so the test puts the table dataset into
 * append or edit before each Executar. Counts read by SQL show what is stored, while the grid's
 * row count shows what is still pending.
 */
#include "estoque_fixture.h"

#include "platform/ui/br_edits.h"
#include "platform/ui/db_controls.h"
#include "registrations/dm_pesquisa_cadastro.h"
#include "stock/forms/frm_cadastro_update_tabela_produto.h"

#include <QLineEdit>

// A new table gets its bands through the dialogs; a band needs its final length and diameter; a
// band deleted and then cancelled stays stored.
TEST_F(EstoqueTest, ProductTableDialogsStoreBandsAndCancelKeepsDeletedOnes)
{
    TDM_Estoque& dm = DM_Estoque();
    dm.cdsTabelaProduto->open();
    dm.cdsTabelaProduto->append();
    TFrm_Cadastro_Update_Tabela_Produto f;
    f.Executar();
    EXPECT_EQ(f.windowTitle(), "Cadastro de Tabela de Produto");

    // No description: no band can be added.
    f.btnNovoItemClick();
    EXPECT_EQ(dialogs.lastText(), "Campos (Descrição ) devem estar preenchidos antes de salvar!");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TABELA_PRODUTO").toInt(), 0);

    f.edtDescricao->setText("Mangueiras");
    // aviso holds the message a refused save must show, and null marks a band that must be
    // accepted. Two of the four rows are refused, which leaves the 2 stored bands counted after
    // the table is saved.
    struct Banda {
        const char* diametro;
        double de, ate, valor;
        const char* aviso;
    } bandas[] = {
        {"", 0, 0, 5, "Campos (Comprimento final Diâmetro ) devem estar preenchidos antes de salvar!"},
        {"", 0, 6, 5, "Campos (Diâmetro ) devem estar preenchidos antes de salvar!"},
        {"1/2", 0, 6, 10, nullptr},
        {"1/2", 6.0001, 12, 18, nullptr},
    };
    for (const Banda& b : bandas) {
        SCOPED_TRACE(b.diametro);
        dialogs.clear();
        f.btnNovoItemClick();
        ASSERT_NE(f.dlgItem, nullptr);
        f.dlgItem->edtDiametro->setText(b.diametro);
        f.dlgItem->edtComprimentoInicial->setValue(b.de);
        f.dlgItem->edtComprimentoFinal->setValue(b.ate);
        f.dlgItem->edtValor->setValue(b.valor);
        const bool salvo = f.dlgItem->Btn_SalvarClick();
        EXPECT_EQ(salvo, b.aviso == nullptr);
        if (b.aviso) {
            EXPECT_EQ(dialogs.lastText(), b.aviso);
            // A refused band is cancelled before the next one starts, so it can't add to the final
            // count.
            f.dlgItem->Btn_CancelarClick();
        }
    }
    ASSERT_TRUE(f.Btn_SalvarClick());
    const int tabela = scalar("SELECT tbp_id FROM TABELA_PRODUTO WHERE tbp_descricao = 'Mangueiras'").toInt();
    ASSERT_GT(tabela, 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TABELA_PRODUTO_ITEM WHERE tpi_tbp_id = :t", {{"t", tabela}}).toInt(), 2);
    // Length 7 lies in the band from 6.0001 to 12, so the price is 18 and not 10.
    EXPECT_DOUBLE_EQ(DMPesquisaCadastro().GetProdutoValorDimensional(tabela, "1/2", 7), 18.0);

    // Edit the table again, delete a band, cancel: both bands stay.
    dm.cdsTabelaProduto->locate("tbp_id", tabela);
    dm.cdsTabelaProduto->edit();
    TFrm_Cadastro_Update_Tabela_Produto g;
    g.Executar();
    EXPECT_EQ(g.edtDescricao->text(), "Mangueiras");
    ASSERT_EQ(g.grdItens->model()->rowCount(), 2);
    g.btnExcluirItemClick();
    // The grid loses the row at once, although the database still holds both bands until a save.
    EXPECT_EQ(g.grdItens->model()->rowCount(), 1);
    g.Btn_CancelarClick();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TABELA_PRODUTO_ITEM WHERE tpi_tbp_id = :t", {{"t", tabela}}).toInt(), 2);
    EXPECT_EQ(dm.cdsTabelaProdutoItem->recordCount(), 2);

    // Delete and save: gone.
    dm.cdsTabelaProduto->edit();
    TFrm_Cadastro_Update_Tabela_Produto h;
    h.Executar();
    h.btnExcluirItemClick();
    ASSERT_TRUE(h.Btn_SalvarClick());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TABELA_PRODUTO_ITEM WHERE tpi_tbp_id = :t", {{"t", tabela}}).toInt(), 1);
    fotografar(h, "tabela_produto");
    DestruirDMPesquisaCadastro();
}
