#include "stock/forms/frm_categorias_grade.h"

#include "stock/dm_estoque.h"
#include "stock/forms/frm_cadastro_update_grade.h"

zel::ui::CadastroLista* CriarListaGrade(QWidget* parent)
{
    zel::db::DataSet* ds = DM_Estoque().cdsGrade;
    zel::ui::ConfigLista cfg;
    cfg.titulo = QStringLiteral("Grade");
    cfg.ds = ds;
    cfg.colunas = {{QStringLiteral("grd_id"), QStringLiteral("Código"), 80},
                   {QStringLiteral("grd_nome"), QStringLiteral("Nome"), 400}};
    auto abrir = [ds] {
        DM_Estoque().Conecta(true, true);
        ds->close();
        ds->open();
    };
    cfg.inicializar = abrir;
    cfg.atualizar = abrir;
    cfg.fechar = [ds] { ds->close(); };
    cfg.aposNovo = [] {
        // A new grid shows no rows or columns (not those of the grid that was current); they
        // read the grid's own once it is stored.
        DM_Estoque().cdsGradeLinha->close();
        DM_Estoque().cdsGradeColuna->close();
    };
    cfg.criarDialogo = [](QWidget* dono) -> QDialog* { return new TFrm_Cadastro_Update_Grade(dono); };
    // The grid dialog reads the current row itself.
    cfg.exibirDialogo = [](QDialog* d) { static_cast<TFrm_Cadastro_Update_Grade*>(d)->Executar(); };
    auto* lista = new zel::ui::CadastroLista(cfg, parent);
    lista->setObjectName(QStringLiteral("Frm_Categorias_Grade"));
    return lista;
}
