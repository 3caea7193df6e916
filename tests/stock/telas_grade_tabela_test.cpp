// The grid ("Grade") and product-table ("Tabela de Produto") lists: their rows, the dialog that
// "Novo" and "Editar" open on the right row, and the ribbon actions under F_COMPRAS.
#include "stock/acoes_estoque.h"
#include "app/mainwindow/alvos.h"
#include "app/mainwindow/forms/frm_principal.h"
#include "app/mainwindow/forms/controladores.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "app/mainwindow/forms/registrar_app.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/ribbon.h"
#include "stock/dm_estoque.h"
#include "stock/forms/frm_cadastro_update_grade.h"
#include "stock/forms/frm_cadastro_update_tabela_produto.h"
#include "stock/forms/frm_categorias_grade.h"
#include "stock/forms/frm_categorias_tabela_produto.h"
#include "stock/forms/registrar_estoque.h"
#include "telas_fixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {

// Seeds two grids and two product tables by SQL, each with a different number of child rows, so a
// dialog that loaded the wrong parent's rows would show up in the counts.
class TelasGradeTabelaTest : public TelasEstoqueTest {
protected:
    void SetUp() override
    {
        TelasEstoqueTest::SetUp();
        // Grid 101 gets three rows and two columns, grid 102 one of each.
        sql("INSERT INTO GRADE (grd_id, grd_nome) VALUES (101, 'Camisetas'), (102, 'Calçados')");
        sql("INSERT INTO GRADE_LINHA (grl_id, grl_grd_id, grl_sigla, grl_nome) VALUES "
            "(110, 101, 'P', 'Pequeno'), (111, 101, 'M', 'Médio'), (112, 101, 'G', 'Grande'), "
            "(120, 102, '38', 'Trinta e oito')");
        sql("INSERT INTO GRADE_COLUNA (grc_id, grc_grd_id, grc_sigla, grc_nome) VALUES "
            "(130, 101, 'AZ', 'Azul'), (131, 101, 'PR', 'Preto'), (140, 102, 'BR', 'Branco')");
        sql("INSERT INTO TABELA_PRODUTO (tbp_id, tbp_descricao) VALUES (101, 'Tubos de aço'), (102, 'Mangueiras')");
        // Table 101 gets one band and table 102 gets two.
        sql("INSERT INTO TABELA_PRODUTO_ITEM (tpi_id, tpi_tbp_id, tpi_descricao_diametro, tpi_comprimento_inicio, "
            "tpi_comprimento_fim, tpi_valor) VALUES (101, 101, '1/2', 0, 6, 10), "
            "(102, 102, '3/4', 0, 6, 12), (103, 102, '3/4', 6.0001, 12, 20)");
    }
    void TearDown() override
    {
        // The stock data module is shared by the lists and dialogs, so it is dropped before the
        // base fixture is torn down and its datasets don't carry over into the next test.
        DestruirDM_Estoque();
        TelasEstoqueTest::TearDown();
    }
    // Collects the header texts from the grid's model in column order, so a comparison checks the
    // captions, their number and their order together.
    static QStringList titulos(const zel::ui::CadastroLista& l)
    {
        QStringList t;
        for (int i = 0; i < l.DBGrid1->model()->columnCount(); ++i)
            t << l.DBGrid1->model()->headerData(i, Qt::Horizontal).toString();
        return t;
    }
};

// Both lists show every stored row under their columns, and "Novo"/"Editar" open their dialog on
// an empty row or on the chosen one (with that row's own rows, columns or bands).
TEST_F(TelasGradeTabelaTest, ListsShowTheirRowsAndOpenTheDialogOnTheChosenRow)
{
    {
        // The list belongs to this block, so it is destroyed before the product-table list is
        // created below.
        std::unique_ptr<zel::ui::CadastroLista> l(CriarListaGrade(nullptr));
        EXPECT_EQ(l->getTitulo(), "Grade");
        EXPECT_EQ(titulos(*l), (QStringList{"Código", "Nome"}));
        ASSERT_EQ(l->dataSet()->recordCount(), 2);
        // The row is found by its key, so the test doesn't depend on the order in which the list
        // shows its rows.
        ASSERT_TRUE(l->dataSet()->locate("grd_id", 101));
        l->Btn_EditarClick();
        auto* d = qobject_cast<TFrm_Cadastro_Update_Grade*>(l->dialogo());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Cadastro de Grade");
        EXPECT_EQ(d->edtDescricao->text(), "Camisetas");
        // The child datasets live in the data module, not in the dialog, so their counts show
        // which grid was loaded: three rows and two columns belong to 101.
        EXPECT_EQ(DM_Estoque().cdsGradeLinha->recordCount(), 3);
        EXPECT_EQ(DM_Estoque().cdsGradeColuna->recordCount(), 2);
        // The first edit is cancelled before the list moves to another row, so nothing of it is
        // left pending.
        d->Btn_CancelarClick();

        // "Editar" on the other row reuses the dialog, loaded with that grid.
        ASSERT_TRUE(l->dataSet()->locate("grd_id", 102));
        l->Btn_EditarClick();
        // Comparing pointers proves that no second dialog was made, and it also keeps d valid for
        // the rest of this block.
        ASSERT_EQ(l->dialogo(), d);
        EXPECT_EQ(d->edtDescricao->text(), "Calçados");
        // One row is left, so the three rows of the first grid were replaced and not added to.
        EXPECT_EQ(DM_Estoque().cdsGradeLinha->recordCount(), 1);
        d->edtDescricao->setText("Calçados infantis");
        ASSERT_TRUE(d->Btn_SalvarClick());
        EXPECT_EQ(valor("SELECT grd_nome FROM GRADE WHERE grd_id = 102").toString(), "Calçados infantis");

        // "Novo": an empty grid; a row added to it stores the grid first, under its new key.
        l->Btn_NovoClick();
        EXPECT_EQ(d->edtDescricao->text(), "");
        EXPECT_EQ(DM_Estoque().cdsGradeLinha->recordCount(), 0);
        // A grid row needs a stored grid to belong to, so without a description the request is
        // refused and the message names the empty field.
        d->btnNovaLinhaClick();
        EXPECT_EQ(dialogs.lastText(), "Campos (Descricao ) devem estar preenchidos antes de salvar!");
        d->edtDescricao->setText("Bonés");
        // With the description filled in, the same click goes on to open the row dialog.
        d->btnNovaLinhaClick();
        ASSERT_NE(d->dlgLinha, nullptr);
        EXPECT_EQ(d->dlgLinha->windowTitle(), "Cadastro de Grade - Linha");
        d->dlgLinha->edtSigla->setText("U");
        d->dlgLinha->edtNome->setText("Único");
        // The row's dialog is saved before the grid's own dialog, the order a user would follow
        // from the inner window outwards.
        ASSERT_TRUE(d->dlgLinha->Btn_SalvarClick());
        ASSERT_TRUE(d->Btn_SalvarClick());
        const int nova = valor("SELECT grd_id FROM GRADE WHERE grd_nome = 'Bonés'").toInt();
        ASSERT_GT(nova, 0);
        // Looking the row up by the new grid's key proves that it was linked to that grid and not
        // to one edited earlier.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM GRADE_LINHA WHERE grl_grd_id = :p0", {nova}).toInt(), 1);
        EXPECT_EQ(valor("SELECT grl_sigla FROM GRADE_LINHA WHERE grl_grd_id = :p0", {nova}).toString(), "U");

        l->Btn_AtualizarClick();
        // The two seeded grids and "Bonés" make three; the renamed grid 102 is still one row.
        EXPECT_EQ(l->dataSet()->recordCount(), 3);
        l->onClose();
        // Closing the list also has to close the dataset it used in the shared data module.
        EXPECT_FALSE(DM_Estoque().cdsGrade->active());
    }
    {
        std::unique_ptr<zel::ui::CadastroLista> l(CriarListaTabelaProduto(nullptr));
        EXPECT_EQ(l->getTitulo(), "Tabela de Produto");
        EXPECT_EQ(titulos(*l), (QStringList{"Código", "Descrição"}));
        ASSERT_EQ(l->dataSet()->recordCount(), 2);
        ASSERT_TRUE(l->dataSet()->locate("tbp_id", 102));
        l->Btn_EditarClick();
        auto* d = qobject_cast<TFrm_Cadastro_Update_Tabela_Produto*>(l->dialogo());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Cadastro de Tabela de Produto");
        EXPECT_EQ(d->edtDescricao->text(), "Mangueiras");
        // Both bands of table 102 are loaded. The next edit, on table 101, must bring the count
        // down to one.
        EXPECT_EQ(DM_Estoque().cdsTabelaProdutoItem->recordCount(), 2);
        d->Btn_CancelarClick();

        ASSERT_TRUE(l->dataSet()->locate("tbp_id", 101));
        l->Btn_EditarClick();
        EXPECT_EQ(d->edtDescricao->text(), "Tubos de aço");
        EXPECT_EQ(DM_Estoque().cdsTabelaProdutoItem->recordCount(), 1);
        d->Btn_CancelarClick();

        l->Btn_NovoClick();
        EXPECT_EQ(d->edtDescricao->text(), "");
        // A new table starts without bands, even though the previous edit had loaded one.
        EXPECT_EQ(DM_Estoque().cdsTabelaProdutoItem->recordCount(), 0);
        d->edtDescricao->setText("Barras redondas");
        // Unlike the grid case above, the table is saved with no child rows at all, which is
        // allowed.
        ASSERT_TRUE(d->Btn_SalvarClick());
        EXPECT_EQ(valor("SELECT COUNT(*) FROM TABELA_PRODUTO WHERE tbp_descricao = 'Barras redondas'").toInt(), 1);
        l->Btn_AtualizarClick();
        EXPECT_EQ(l->dataSet()->recordCount(), 3);
        l->onClose();
        EXPECT_FALSE(DM_Estoque().cdsTabelaProduto->active());
    }
}

// The ribbon opens each list in the stock work area when F_COMPRAS is "S", and refuses otherwise.
TEST_F(TelasGradeTabelaTest, RibbonOpensTheListsOnlyWithTheFlag)
{
    // The registrations are global, so they are cleared before this test adds its own and again at
    // the end.
    Alvos::limpar();
    RegistrarApp();
    RegistrarEstoque();
    // A reference to the shared permissions object: the changes made to it inside the loop below
    // are seen by the window that already exists.
    TPermissoes& p = *Sistema_Global().permissoes;
    p.F_Login = "adm";
    p.F_Nome = "Administrador";
    int n = 0;
    // The flags come as a table of member pointers with its length in n. Setting each one to "S"
    // leaves F_COMPRAS as the only flag that can cause a refusal later.
    const TPermissoes::Flag* f = TPermissoes::flags(&n);
    for (int i = 0; i < n; ++i)
        p.*(f[i].field) = "S";
    auto w = std::make_unique<TFrm_Principal>();
    QStringList modais;
    // Stands in for running a dialog modally, which would block the test. It only records the
    // title, and the list is expected to stay empty.
    w->executarModal = [&](QDialog& d) { modais << d.windowTitle(); };
    w->show();
    ASSERT_TRUE(w->FormShow());
    w->Ribbon_Menu_Principal->setCurrentIndex(4);

    // frame is the object name the opened list is searched by, and titulo is the subtitle the work
    // area must show.
    struct Caso {
        const char* acao;
        const char* frame;
        const char* titulo;
    } casos[] = {{Acao::actGrade, "Frm_Categorias_Grade", "Grade"},
                 {Acao::ACT_Tabela_Produto, "Frm_Categorias_Tabela_Produto", "Tabela de Produto"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.acao);
        // The work area frame may not exist until something has been opened in it, so a null frame
        // counts as zero lists.
        QWidget* painel = w->Pri_Estoque->areaFrame() ? w->Pri_Estoque->areaFrame()->Panel_Area_Trabalho : nullptr;
        const int antes = painel ? painel->findChildren<zel::ui::CadastroLista*>(c.frame).size() : 0;
        // The refusal is tried first, while no list of this kind has been opened, so a list
        // created in spite of the message would change the count.
        p.F_COMPRAS = "N";
        dialogs.clear();
        w->executarAcao(c.acao);
        EXPECT_EQ(dialogs.texts(),
                  QStringList{"Usuário: Administrador, não possui permissão para esta área do sistema!"});
        // Fetched again because the refused action could have created the area frame in the
        // meantime.
        painel = w->Pri_Estoque->areaFrame() ? w->Pri_Estoque->areaFrame()->Panel_Area_Trabalho : nullptr;
        EXPECT_EQ(painel ? painel->findChildren<zel::ui::CadastroLista*>(c.frame).size() : 0, antes);

        p.F_COMPRAS = "S";
        dialogs.clear();
        w->executarAcao(c.acao);
        // The box texts were cleared just before, so a message found here comes from the permitted
        // action and is printed with the failure.
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
        ASSERT_NE(w->Pri_Estoque->areaFrame(), nullptr);
        auto listas = w->Pri_Estoque->areaFrame()->Panel_Area_Trabalho->findChildren<zel::ui::CadastroLista*>(c.frame);
        // Exactly one list is expected, so an action that opened the same list twice would fail
        // here.
        ASSERT_EQ(listas.size(), 1);
        EXPECT_TRUE(listas.front()->isVisible());
        EXPECT_EQ(listas.front()->dataSet()->recordCount(), 2);
        EXPECT_EQ(w->Pri_Estoque->areaFrame()->Lbl_Sub_Titulo->text(), c.titulo);
    }
    EXPECT_TRUE(modais.isEmpty());
    // The window goes first, while modais, which its callback refers to, still exists and the
    // registrations are still in place.
    w.reset();
    Alvos::limpar();
}

// Pictures of both lists and their dialogs for a person to look at (run with
// ZELMORA_SCREENSHOT_DIR set, under a real display such as xvfb-run); skipped otherwise.
TEST_F(TelasGradeTabelaTest, ScreenshotsOfTheGridAndTableLists)
{
    const QString pasta = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    if (pasta.isEmpty())
        GTEST_SKIP() << "ZELMORA_SCREENSHOT_DIR not set";
    QDir().mkpath(pasta);
    // Pairs each list's factory function with the base name of its two pictures.
    struct Tela {
        zel::ui::CadastroLista* (*criar)(QWidget*);
        const char* arquivo;
    } telas[] = {{CriarListaGrade, "estoque_grade"}, {CriarListaTabelaProduto, "estoque_tabela_produto"}};
    for (const Tela& t : telas) {
        QWidget janela;
        janela.resize(1000, 480);
        // The list is created as a child of janela, which deletes it at the end of each round.
        zel::ui::CadastroLista* l = t.criar(&janela);
        l->resize(janela.size());
        janela.show();
        // Lets pending show, layout and paint events run, so the grab doesn't catch a half-built
        // window.
        QApplication::processEvents();
        ASSERT_TRUE(janela.grab().save(pasta + "/" + t.arquivo + ".png"));
        l->dataSet()->first();
        l->Btn_EditarClick();
        QApplication::processEvents();
        ASSERT_TRUE(l->dialogo()->grab().save(pasta + "/" + t.arquivo + "_dialogo.png"));
        l->dialogo()->hide();
        // The dialog was only hidden, so the edit it began is dropped on the dataset itself before
        // the list closes.
        l->dataSet()->cancel();
        l->onClose();
    }
}

} // namespace
