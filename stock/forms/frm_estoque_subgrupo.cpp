/*
 * Configures the generic list frame for the sub_grupo table: one dataset feeds the list and is
 * edited by the dialog, so both work on the same rows.
 */
#include "stock/forms/frm_estoque_subgrupo.h"

#include "platform/ui/cadastro_dialogo.h"

#include <QPointer>

using zel::db::DataSet;

zel::ui::CadastroLista* CriarListaSubGrupo(QWidget* parent)
{
    // The list's own rows, applied after each post and read again.
    auto* ds = new DataSet();
    ds->setSql(QStringLiteral("SELECT * FROM sub_grupo ORDER BY nome"));
    ds->setUpdateTable(QStringLiteral("sub_grupo"));
    ds->setAutoIncField(QStringLiteral("id"));
    ds->setApplyOnPost(true, true);
    zel::ui::ConfigLista cfg;
    cfg.titulo = QStringLiteral("Sub-Grupos");
    cfg.ds = ds;
    cfg.colunas = {{QStringLiteral("nome"), QStringLiteral("Nome"), 300}};
    cfg.excluir = false;
    cfg.inicializar = [ds] {
        // Closing first makes open() run the SELECT again, which brings in current rows in name
        // order.
        ds->close();
        ds->open();
    };
    cfg.atualizar = [ds] {
        ds->close();
        ds->open();
    };
    cfg.fechar = [ds] { ds->close(); };
    // Builds a dialog on the list's own dataset, with a single editor for nome limited to 40
    // characters.
    cfg.criarDialogo = [ds](QWidget* dono) -> QDialog* {
        zel::ui::EditorCadastro nome;
        nome.rotulo = QStringLiteral("Nome");
        nome.campo = QStringLiteral("nome");
        nome.nomeObjeto = QStringLiteral("Edt_Nome");
        nome.rotuloObrigatorio = QStringLiteral("Nome ");
        nome.tamanhoMaximo = 40;
        auto* d = new zel::ui::CadastroDialogo(ds, QStringLiteral("Sub-Grupos"), {nome}, dono);
        d->setObjectName(QStringLiteral("Frm_Estoque_Update_SubGrupo"));
        return d;
    };
    auto* lista = new zel::ui::CadastroLista(cfg, parent);
    lista->setObjectName(QStringLiteral("Frm_Estoque_SubGrupo"));
    // The dataset is created before the list because the configuration needs it. From here the
    // list owns it, which keeps the pointer captured by the lambdas valid for the list's lifetime.
    ds->setParent(lista);
    return lista;
}
