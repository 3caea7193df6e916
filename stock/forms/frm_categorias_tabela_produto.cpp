#include "stock/forms/frm_categorias_tabela_produto.h"

#include "stock/dm_estoque.h"
#include "stock/forms/frm_cadastro_update_tabela_produto.h"

zel::ui::CadastroLista* CriarListaTabelaProduto(QWidget* parent)
{
    zel::db::DataSet* ds = DM_Estoque().cdsTabelaProduto;
    zel::ui::ConfigLista cfg;
    cfg.titulo = QStringLiteral("Tabela de Produto");
    cfg.ds = ds;
    cfg.colunas = {{QStringLiteral("tbp_id"), QStringLiteral("Código"), 80},
                   {QStringLiteral("tbp_descricao"), QStringLiteral("Descrição"), 400}};
    auto abrir = [ds] {
        DM_Estoque().Conecta(true, true);
        ds->close();
        ds->open();
    };
    cfg.inicializar = abrir;
    cfg.atualizar = abrir;
    cfg.fechar = [ds] { ds->close(); };
    cfg.aposNovo = [] {
        // A new table shows no bands (not those of the table that was current); they read the
        // table's own once it is stored.
        DM_Estoque().cdsTabelaProdutoItem->close();
    };
    cfg.criarDialogo = [](QWidget* dono) -> QDialog* { return new TFrm_Cadastro_Update_Tabela_Produto(dono); };
    // The table dialog reads the current row itself.
    cfg.exibirDialogo = [](QDialog* d) { static_cast<TFrm_Cadastro_Update_Tabela_Produto*>(d)->Executar(); };
    auto* lista = new zel::ui::CadastroLista(cfg, parent);
    lista->setObjectName(QStringLiteral("Frm_Categorias_Tabela_Produto"));
    return lista;
}
