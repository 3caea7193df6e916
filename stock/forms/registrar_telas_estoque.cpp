#include "stock/forms/registrar_telas_estoque.h"

#include "registrations/forms/frm_categorias_tabela_preco.h"
#include "stock/forms/frm_estoque_movimento.h"
#include "stock/forms/frm_estoque_produto.h"
#include "stock/forms/frm_filtro_produto.h"
#include "stock/dm_estoque.h"
#include "stock/forms/frm_filtro_ncm.h"
#include "stock/forms/frm_grade.h"
#include "stock/forms/frm_lote_produto_estoque.h"
#include "stock/inventario.h"
#include "stock/seletor_produto.h"

#include <memory>

namespace {

// The product's grid when its stock is kept by grid (0: none).
int GradeDoProduto(int idProduto)
{
    zel::db::Query q(QStringLiteral("SELECT ptr_grd_id FROM materia_prima WHERE id = :id AND PTR_UTILIZAR_GRADE = 'S'"));
    q.bind(QStringLiteral("id"), idProduto);
    q.exec();
    return q.next() ? q.value(0).toInt() : 0;
}

// The grid dialog read-only on quantities per cell.
void MostrarGrade(QWidget* dono, int idGrade, zel::db::DataSet* quantidades)
{
    TfrmGrade g(dono);
    g.FCodigoGrade = idGrade;
    g.FQuery = quantidades;
    g.FHabilitarEdicao = false;
    g.FPreencherResultado = false;
    g.FValidarTotal = false;
    g.Executar();
}

} // namespace

void RegistrarTelasEstoque()
{
    InstalarSeletoresProduto();
    estoque::inventario::RegistrarRelatorio();
    // "Grade" of the product list: the product's stock per cell; of the movement list: the cells
    // of the movement. A product not kept by grid: nothing.
    TFrm_Estoque_Produto::AbrirGrade() = [](QWidget* dono, int idProduto) {
        const int grade = GradeDoProduto(idProduto);
        if (grade <= 0)
            return;
        std::unique_ptr<zel::db::DataSet> q = DM_Estoque().EstoqueGrade(idProduto);
        MostrarGrade(dono, grade, q.get());
    };
    // "Lote" of the product list: the product's lots, view only.
    TFrm_Estoque_Produto::AbrirLote() = [](QWidget*, int idProduto) {
        TfrmLoteProdutoEstoque l(nullptr);
        l.FCodigoProduto = idProduto;
        l.Executar();
    };
    TFrm_Estoque_Movimento::AbrirGrade() = [](QWidget* dono, int idProduto, int idMovimento) {
        const int grade = GradeDoProduto(idProduto);
        if (grade <= 0)
            return;
        std::unique_ptr<zel::db::DataSet> q = DM_Estoque().EstoqueGradeItem(idMovimento);
        MostrarGrade(dono, grade, q.get());
    };
    TFrm_Categorias_Update_Produtos::EscolherNCM() = [](QWidget*, const QString& idAtual) {
        static TFrm_Filtro_NCM* f = new TFrm_Filtro_NCM();
        const TFiltro r = f->ShowForm(idAtual);
        TFrm_Categorias_Update_Produtos::EscolhaNCM e;
        e.escolhido = r.F_retorno && !r.F_id.isEmpty();
        e.id = r.F_id.toInt();
        e.codigo = r.f_ncm;
        return e;
    };
    TFrm_Categorias_Update_Produtos::VisualizarGrade() = [](QWidget* dono, int idGrade) {
        MostrarGrade(dono, idGrade, nullptr);
    };
    // The price tables' composition screen picks its product with this area's picker.
    TFrm_Categoria_TabelaPreco_MP::EscolherProduto() = [](const QString& idAtual) {
        return estoque::seletor::EscolherProduto(idAtual);
    };
}
