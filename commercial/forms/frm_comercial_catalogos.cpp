#include "commercial/forms/frm_comercial_catalogos.h"

#include "app/db/dm_bd.h"
#include "commercial/pedido/dm_manutencao_comercial.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"

using zel::db::DataSet;

namespace {

zel::ui::CadastroLista* criar(QWidget* parent, const QString& titulo, const QString& nomeFrame, DataSet* ds,
                              const QString& chave, const QString& descricao, const QString& caption,
                              const QString& nomeDialogo, const QString& falha)
{
    zel::ui::ConfigLista cfg;
    cfg.titulo = titulo;
    cfg.ds = ds;
    cfg.colunas = {{chave, QStringLiteral("Código"), 80}, {descricao, QStringLiteral("Descrição"), 420}};
    cfg.excluir = false;
    auto reabrir = [ds] {
        DM_Bd().Conecta(true, true);
        ds->close();
        ds->open();
    };
    cfg.inicializar = reabrir;
    cfg.atualizar = reabrir;
    cfg.fechar = [ds] { ds->close(); };
    cfg.criarDialogo = [=](QWidget* dono) -> QDialog* {
        zel::ui::EditorCadastro codigo;
        codigo.rotulo = QStringLiteral("Codigo");
        codigo.campo = chave;
        codigo.nomeObjeto = QStringLiteral("DBEdit_Codigo");
        zel::ui::EditorCadastro desc;
        desc.rotulo = QStringLiteral("Descrição");
        desc.campo = descricao;
        desc.nomeObjeto = QStringLiteral("DBEdit_Descricao");
        desc.rotuloObrigatorio = QStringLiteral("Descrição ");
        auto* d = new zel::ui::CadastroDialogo(ds, caption, {codigo, desc}, dono);
        d->setObjectName(nomeDialogo);
        if (auto* e = d->editor(chave))
            e->setEnabled(false);
        // A refused post keeps the dialog open with the catalogue's own hint.
        d->tratarErro = [falha](const std::exception&) { zel::ui::Dialogs::instance().warning(falha); };
        return d;
    };
    auto* lista = new zel::ui::CadastroLista(cfg, parent);
    lista->setObjectName(nomeFrame);
    return lista;
}

} // namespace

zel::ui::CadastroLista* CriarListaClassificacao(QWidget* parent)
{
    return criar(parent, QStringLiteral("Classificação Comercial"), QStringLiteral("Frm_Comercial_Classificacao"),
                 DMManutencaoComercial().cdsClassificacao, QStringLiteral("CLO_ID"), QStringLiteral("CLO_DESCRICAO"),
                 QStringLiteral("Classificação"), QStringLiteral("Frm_Comercial_Update_Classificacao"),
                 QStringLiteral("Verifique se a Classificação ja não existe!"));
}

zel::ui::CadastroLista* CriarListaCondicao(QWidget* parent)
{
    return criar(parent, QStringLiteral("Condição de Pagamento"), QStringLiteral("Frm_Comercial_Condicao"),
                 DMManutencaoComercial().cdsCondicao, QStringLiteral("CDP_ID"), QStringLiteral("CDP_DESCRICAO"),
                 QStringLiteral("Condição"), QStringLiteral("Frm_Comercial_Update_Condicao"),
                 QStringLiteral("Verifique se a Condição de Pagamento ja não existe!"));
}
