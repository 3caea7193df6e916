// Kit composition on the product form: components stored with the product, pending until it is saved.
#include "stock/forms/frm_categorias_update_produtos.h"
#include "stock/forms/frm_estoque_update_composicao.h"
#include "stock/seletor_produto.h"
#include "telas_fixture.h"

#include <QLineEdit>

// Tests how a product form keeps the components of a kit in memory and writes them when the
// product itself is saved. The fixture seeds two component products and replaces the product
// picker with a lambda that returns whichever one the member escolha names. The helpers fill in
// the product's own fields and add components through the real dialog. The tests then compare the
// form's kit dataset with the MATERIA_PRIMA_COMPOSICAO table before and after saving or
// cancelling.
class KitTest : public TelasEstoqueTest {
protected:
    void SetUp() override
    {
        TelasEstoqueTest::SetUp();
        sql("INSERT INTO TRIBUTACAO (TRT_ID, TRT_DESCRICAO, TRT_TIPO, TRT_SITUACAO) VALUES (5, 'Venda normal', 'S', 'A')");
        produto(1, "C1", "Caixa", 2);
        produto(2, "C2", "Laço", 2);
        // The lambda captures this and reads escolha when the picker is called, so a test can
        // change the choice between calls without installing it again.
        estoque::seletor::SeletorInstalado() = [this](estoque::seletor::TipoSeletor, bool, const QString& codigo) {
            EXPECT_EQ(codigo, "");   // the kit picker opens on an empty list
            TFiltro r;
            r.F_retorno = true;
            r.F_id = QString::number(escolha);
            r.F_nome = escolha == 1 ? "Caixa" : "Laço";
            r.F_descricao = escolha == 1 ? "C1" : "C2";
            r.F_unidade = "UN";
            return r;
        };
    }
    void TearDown() override
    {
        // The installed picker outlives the fixture object it points to unless it is cleared here.
        estoque::seletor::SeletorInstalado() = nullptr;
        TelasEstoqueTest::TearDown();
    }
    // Goes through the same steps as a user: new component, pick the product, type the quantity,
    // save the dialog. escolha must be set before the product button is clicked. A failed ASSERT
    // leaves only this helper, and the calling test carries on.
    void adicionar(TFrm_Categorias_Update_Produtos& f, int componente, const QString& quantidade)
    {
        escolha = componente;
        f.Btn_Kit_NovoClick();
        auto* d = f.findChild<TFrm_Estoque_Update_Composicao*>();
        ASSERT_NE(d, nullptr);
        d->Btn_ProdutoClick();
        d->Edt_Quantidade->setText(quantidade);
        ASSERT_TRUE(d->Btn_SalvarClick());
    }
    // Writes straight to the dataset, so ShowNovo must have opened a new record first. The output
    // tax refers to TRIBUTACAO row 5, seeded in SetUp.
    void preencher(TFrm_Categorias_Update_Produtos& f)
    {
        auto* ds = f.dados->CDS_Produtos;
        ds->setValue("nome", "Kit presente");
        ds->setValue("uni_medida", "UN");
        ds->setValue("PTR_NCM", "48191000");
        ds->setValue("tipo_produto", 5);
        ds->setValue("PTR_TRT_ID_SAIDA", 5);
    }
    int escolha = 1;
};

TEST_F(KitTest, ComponentsOfANewProductAreStoredWithItsIdAndACancelledDeleteChangesNothing)
{
    TFrm_Categorias_Update_Produtos f;
    f.ShowNovo();
    preencher(f);
    adicionar(f, 1, "2");
    adicionar(f, 2, "1,5");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MATERIA_PRIMA_COMPOSICAO").toInt(), 0);   // pending
    f.Btn_SalvarClick();
    const int kit = f.CodigoInserido;
    // Ids 1 and 2 belong to the components, so the new product must have received a higher one.
    ASSERT_GT(kit, 2);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MATERIA_PRIMA_COMPOSICAO WHERE produto_pai_id = :p0", {kit}).toInt(), 2);
    // The quantity was typed with a decimal comma, "1,5", and must reach the table as 1.5.
    EXPECT_DOUBLE_EQ(valor("SELECT produto_quantidade FROM MATERIA_PRIMA_COMPOSICAO WHERE produto_filho_id = 2").toDouble(), 1.5);
    // No component row may be left under a provisional parent id from the time when the product
    // had none.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MATERIA_PRIMA_COMPOSICAO WHERE produto_pai_id <> :p0", {kit}).toInt(), 0);

    // Editing the kit: a component deleted, then the product form cancelled.
    dialogs.clear();
    f.ShowEditar(kit);
    ASSERT_EQ(f.dados->CDS_Produto_Kit->recordCount(), 2);
    f.dados->CDS_Produto_Kit->first();
    // The answer is queued before the click because the confirmation is asked inside it.
    dialogs.answer(zel::ui::BtnYes);
    f.Btn_Kit_ExcluirClick();
    EXPECT_EQ(dialogs.lastText(), "Você realmente deseja excluir este produto do Kit?");
    EXPECT_EQ(f.dados->CDS_Produto_Kit->recordCount(), 1);
    f.Btn_CancelarClick();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MATERIA_PRIMA_COMPOSICAO WHERE produto_pai_id = :p0", {kit}).toInt(), 2);

    // The same delete saved with the product.
    f.ShowEditar(kit);
    // Two again: reopening reads the table, so the delete from the cancelled session has left no
    // trace in the form.
    ASSERT_EQ(f.dados->CDS_Produto_Kit->recordCount(), 2);
    dialogs.answer(zel::ui::BtnYes);
    f.Btn_Kit_ExcluirClick();
    f.Btn_SalvarClick();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MATERIA_PRIMA_COMPOSICAO WHERE produto_pai_id = :p0", {kit}).toInt(), 1);
}

TEST_F(KitTest, DeletingFromAnEmptyKitWarnsAndAComponentIsRequired)
{
    TFrm_Categorias_Update_Produtos f;
    f.ShowNovo();
    // With no component to delete, the click gives a warning instead of asking for confirmation,
    // so no answer is queued.
    f.Btn_Kit_ExcluirClick();
    EXPECT_EQ(dialogs.lastText(), "Favor selecionar um Kit para ser excluído.");
    f.Btn_Kit_NovoClick();
    auto* d = f.findChild<TFrm_Estoque_Update_Composicao*>();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->Btn_SalvarClick());
    EXPECT_EQ(dialogs.lastText(), "Campos (Produto) devem estar preenchidos antes de salvar!");
    // The refused save leaves the dialog in use. Cancelling it must not leave a half-filled line
    // in the kit.
    d->Btn_CancelarClick();
    EXPECT_EQ(f.dados->CDS_Produto_Kit->recordCount(), 0);
    f.Btn_CancelarClick();
}
