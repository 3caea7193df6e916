/*
 * Builds the list that ties each stock and production action to the screen it opens. A row pairs
 * an action's description (caption, position, permission flag, module, icon) with one of two ways
 * to open: a factory that returns a widget for a panel, or a function that shows a modal form over
 * a window. The helpers frame and modal fill one way and leave the other empty. The list is built
 * on the first call and shared by later ones.
 */
#include "stock/forms/tabela_estoque.h"

#include "platform/ui/cadastro_dialogo.h"
#include "stock/acoes_estoque.h"
#include "stock/compras/forms/telas_compras.h"
#include "stock/forms/frm_categorias_grade.h"
#include "stock/forms/frm_categorias_tabela_produto.h"
#include "stock/forms/frm_estoque_movimento.h"
#include "stock/forms/frm_estoque_produto.h"
#include "stock/forms/frm_estoque_subgrupo.h"
#include "stock/legacy/forms/fcpprofor_man.h"
#include "stock/legacy/forms/fesimpsld_man.h"
#include "stock/producao/forms/frm_mec_listaproducao.h"
#include "stock/producao/forms/frm_mec_oproducao.h"

#include <memory>

namespace {
using M = Modulo;
using T = TipoAcao;

// The empty third member means no modal opener: the screen lives in the panel handed to the
// factory, which becomes the parent of the widget it returns.
Alvos::AcaoTela frame(AcaoPrincipal a, Alvos::FabricaFrame f) { return {a, std::move(f), {}}; }
// A modal form created for one use and released after it.
template <class F> Alvos::AcaoTela modal(AcaoPrincipal a)
{
    // Here the frame factory is the empty member. The form is created inside the lambda, so each
    // use starts with a new F and registering the table builds no form. F needs a constructor that
    // takes the parent widget.
    return {a, {}, [](QWidget* janela) { zel::ui::ExibirELiberar(std::make_unique<F>(janela)); }};
}
} // namespace

// Actions with no permission of their own use the flag of their area (production, the older
// stock forms), so no screen opens unguarded.
const std::vector<Alvos::AcaoTela>& TabelaEstoque()
{
    // Being static, the vector is filled once and the reference returned stays valid until the
    // program ends. The Estoque rows carry 4 with 1 to 6 and the MRP MEC rows 7 with 1 to 4, so no
    // pair repeats; the last row has -1, 0 and an empty group instead.
    static const std::vector<Alvos::AcaoTela> t = {
        frame({Acao::AC_Estouque_SubGrupos, "Sub-Grupos", 4, 1, "Estoque",
               "F_SUB_GRUPOS", M::Estoque, "ShowSubGrupo", T::Abrir, "folder"},
              [](QWidget* painel) -> QWidget* { return CriarListaSubGrupo(painel); }),
        frame({Acao::AC_Estoque_Produto, "Produtos", 4, 2, "Estoque",
               "F_COMPRAS", M::Estoque, "ShowProduto", T::Abrir, "package-x-generic"},
              [](QWidget* painel) -> QWidget* { return new TFrm_Estoque_Produto(painel); }),
        modal<Tfesimpsld_man>({Acao::Ac_Estoque_ImpSaldo, "Implatação de Saldo", 4, 3, "Estoque",
                               "F_ESTOQUE", M::Estoque, "Tfesimpsld_man", T::Abrir, "document-new"}),
        frame({Acao::actGrade, "Grade", 4, 4, "Estoque",
               "F_COMPRAS", M::Estoque, "ShowGrade", T::Abrir, "x-office-spreadsheet-template"},
              [](QWidget* painel) -> QWidget* { return CriarListaGrade(painel); }),
        frame({Acao::ACT_Tabela_Produto, "Tabela de Produto", 4, 5, "Estoque",
               "F_COMPRAS", M::Estoque, "ShowTabelaProduto", T::Abrir, "x-office-spreadsheet"},
              [](QWidget* painel) -> QWidget* { return CriarListaTabelaProduto(painel); }),
        frame({Acao::AC_Estoque_Movimento, "Movimento de Estoque", 4, 6, "Estoque",
               "F_MOVIMENTO_ESTOQUE", M::Estoque, "ShowMovimentoEstoque", T::Abrir, "media-seek-forward"},
              [](QWidget* painel) -> QWidget* { return new TFrm_Estoque_Movimento(painel); }),
        frame({Acao::AC_MRP_MEC_ListaOProducao, "Lista Itens em Produção", 7, 1, "MRP MEC",
               "F_PRODUCAO", M::MRP_MEC, "ShowListaProducao", T::Abrir, "format-justify-fill"},
              [](QWidget* painel) -> QWidget* { return new TFrm_Mec_ListaProducao(painel); }),
        frame({Acao::AC_MPR_MEC_Oproducao, "Ordem de Produção", 7, 2, "MRP MEC",
               "F_PRODUCAO", M::MRP_MEC, "ShowOproducao", T::Abrir, "applications-system"},
              [](QWidget* painel) -> QWidget* { return new TFrm_Mec_OProducao(painel); }),
        // The purchasing screens of the production area.
        frame({Acao::AC_MRP_MEC_OCompra, "Relação de Ordem de Compra", 7, 3, "MRP MEC",
               "F_PRODUCAO", M::MRP_MEC, "ShowLista_OCompra", T::Abrir, "edit-find"},
              [](QWidget* painel) -> QWidget* { return compras::ShowLista_OCompra(painel); }),
        frame({Acao::AC_MRP_MEC_OrdemCompra, "Ordem de Compra", 7, 4, "MRP MEC",
               "F_PRODUCAO", M::MRP_MEC, "ShowOrdemCompra", T::Abrir, "document-new"},
              [](QWidget* painel) -> QWidget* { return compras::ShowOrdemCompra(painel); }),
        modal<Tfcpprofor_man>({Acao::ACM_CAT_ProdFor, "Produtos por Forncedor", -1, 0, "",
                               "F_COMPRAS", M::Nenhum, "Tfcpprofor_man", T::Abrir}),
    };
    return t;
}
