/*
 * Describes the budget header list as one configuration value and hands it to the generic list
 * form, so the class adds only its object name. The list and its edit dialog share one dataset
 * taken from the data module: the callbacks open, re-read and close it there, and the dialog's
 * editors bind to it by field name.
 */
#include "planning/budget/forms/frm_programacao_orcamento_geral.h"

#include "app/db/dm_bd.h"
#include "planning/dm_programacao.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"

namespace {

zel::ui::ConfigLista configuracao()
{
    zel::db::DataSet* ds = DM_Programacao().CDS_Orcamento_Geral;
    zel::ui::ConfigLista c;
    c.titulo = QStringLiteral("Orçamento Geral");
    c.ds = ds;
    c.colunas = {{QStringLiteral("nome"), QStringLiteral("Nome Orçamento"), 400},
                 {QStringLiteral("ano"), QStringLiteral("Ano"), 80}};
    c.excluir = false;
    // The connection comes first because the read after it needs one; the refresh callback repeats
    // the read alone.
    c.inicializar = [] {
        DM_Bd().Conecta(true, true);
        DM_Programacao().AbrirOrcamentosGerais();
    };
    c.atualizar = [] { DM_Programacao().AbrirOrcamentosGerais(); };
    c.fechar = [] { DM_Programacao().FecharOrcamentosGerais(); };
    // The pointer is captured by value, since the local is gone when the dialog is asked for.
    c.criarDialogo = [ds](QWidget* dono) -> QDialog* {
        zel::ui::EditorCadastro nome;
        nome.rotulo = QStringLiteral("Nome");
        nome.campo = QStringLiteral("nome");
        nome.nomeObjeto = QStringLiteral("DBEdit_Nome");
        nome.rotuloObrigatorio = QStringLiteral("Nome, ");
        nome.tamanhoMaximo = 50;
        zel::ui::EditorCadastro ano;
        ano.rotulo = QStringLiteral("Ano");
        ano.campo = QStringLiteral("ano");
        ano.nomeObjeto = QStringLiteral("DBEdit_Ano");
        ano.rotuloObrigatorio = QStringLiteral("Ano ");
        ano.tamanhoMaximo = 4;
        auto* d = new zel::ui::CadastroDialogo(ds, QStringLiteral("Cadastro de Orçamento Geral"), {nome, ano}, dono);
        d->setObjectName(QStringLiteral("Frm_Programacao_Update_OrcamentoGeral"));
        return d;
    };
    return c;
}

} // namespace

TFrm_Programacao_OrcamentoGeral::TFrm_Programacao_OrcamentoGeral(QWidget* AOwner)
    : zel::ui::CadastroLista(configuracao(), AOwner)
{
    setObjectName(QStringLiteral("Frm_Programacao_OrcamentoGeral"));
}
