/*
 * Fills the hooks through which other areas reach the reports, then registers the page's actions.
 * Planning screens pass an open dataset and a filter text to a hook and get back a finished
 * document, while the order print passes only an order's code. The hooks are plain assignments, so
 * this has to run before the first print that relies on them. A failure while a form is being
 * built passes through these functions to whoever asked for the print.
 */
#include "reports/forms/registrar_relatorios.h"

#include "app/mainwindow/alvos.h"
#include "commercial/pedido/impressao_venda.h"
#include "planning/budget/relatorio_orcamento.h"
#include "planning/forms/visualizacao_planejamento.h"
#include "planning/goals/relatorio_consolidado.h"
#include "reports/acoes_relatorios.h"
#include "reports/base/relatorio_base.h"
#include "reports/forms/pri_relatorio.h"
#include "reports/listagens/forms/abrir_relatorios.h"
#include "reports/pedido/relatorio_impressao_venda.h"
#include "reports/planejamento/relatorios_planejamento.h"

namespace {

// One template serves the three planning reports, because their hooks share a signature and differ
// only in the form. Form needs a constructor taking the dataset, the lbFiltro item and a
// Documento() without arguments. The form dies on return and the document leaves by value, so
// callers never hold a pointer into the form.
template <class Form>
zel::report::Documento imprimir(zel::db::DataSet& cds, const QString& filtro)
{
    Form f(cds);
    // The filter text has to be set before Documento() lays the report out; set later, it would be
    // missing from the header.
    f.lbFiltro->texto = filtro;
    return f.Documento();
}

using M = Modulo;
using T = TipoAcao;

// Leaves the middle member of the entry empty and takes a bare function pointer, so an opener must
// be a static or free function; a lambda with captures would not fit.
Alvos::AcaoTela form(AcaoPrincipal a, void (*abrir)(QWidget*)) { return {a, {}, abrir}; }

// The "Relatório" page in ribbon order; each action opens its filter dialog or report form.
const std::vector<Alvos::AcaoTela>& tabela()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The method name written as text in each entry matches the function beside it,
    // but the compiler does not check the pair: rename both together. The fourth value counts from
    // 1 to 12 in the order listed, so an entry inserted in the middle shifts the numbers after it.
    static const std::vector<Alvos::AcaoTela> t = {
        form({Acao::ACM_RelatorioCliente, "Cliente", 9, 1, "Geral", "F_CATEGORIAS_CLIENTES_FORNECEDORES", M::Relatorio,
              "ShowRelatorioCliente", T::Abrir, "system-users"},
             &TPri_Relatorio::ShowRelatorioCliente),
        form({Acao::ACM_RelatorioFornecedor, "Fornecedor", 9, 2, "Geral", "F_CATEGORIAS_CLIENTES_FORNECEDORES",
              M::Relatorio, "ShowRelatorioFornecedor", T::Abrir, "package-x-generic"},
             &TPri_Relatorio::ShowRelatorioFornecedor),
        form({Acao::ACM_RelatorioVendedor, "Vendedor", 9, 3, "Geral", "F_CATEGORIAS_CLIENTES_FORNECEDORES",
              M::Relatorio, "ShowRelatorioVendedor", T::Abrir, "contact-new"},
             &TPri_Relatorio::ShowRelatorioVendedor),
        form({Acao::ACM_RelatorioProduto, "Produto", 9, 4, "Geral", "F_MOVIMENTO_ESTOQUE", M::Relatorio,
              "ShowRelatorioProduto", T::Abrir, "package-x-generic"},
             &TPri_Relatorio::ShowRelatorioProduto),
        form({Acao::ACM_RelatorioInventario, "Inventário", 9, 5, "Geral", "F_MOVIMENTO_ESTOQUE", M::Relatorio,
              "ShowRelatorioInventario", T::Abrir, "x-office-spreadsheet"},
             &TPri_Relatorio::ShowRelatorioInventario),
        form({Acao::ACM_Relatorio_Pedido, "Pedido", 9, 6, "Geral", "F_COM_PEDIDO_VENDA", M::Relatorio,
              "ShowRelatorioPedido", T::Abrir, "document-print"},
             &TPri_Relatorio::ShowRelatorioPedido),
        form({Acao::ACM_Relatorio_Comissao, "Comissão", 9, 7, "Geral", "F_NF_NOTA_FISCAL", M::Relatorio,
              "ShowRelatorioComissao", T::Abrir, "accessories-calculator"},
             &TPri_Relatorio::ShowRelatorioComissao),
        form({Acao::ACM_Nota_Fiscal, "Nota Fiscal", 9, 8, "Geral", "F_NF_NOTA_FISCAL", M::Relatorio,
              "ShowRelatorioNotaFiscal", T::Abrir, "document-print"},
             &TPri_Relatorio::ShowRelatorioNotaFiscal),
        form({Acao::ACM_RelatorioEstimativa, "Estimativa Impostos", 9, 9, "Geral", "F_NF_NOTA_FISCAL", M::Relatorio,
              "ShowRelatorioImpostos", T::Abrir, "x-office-presentation"},
             &TPri_Relatorio::ShowRelatorioImpostos),
        form({Acao::actLote, "Lote", 9, 10, "Geral", "F_EMPRESA", M::Relatorio, "ShowRelatorioLote", T::Abrir,
              "package-x-generic"},
             &TPri_Relatorio::ShowRelatorioLote),
        form({Acao::actProdutoPorPedido, "Produto Por Pedido", 9, 11, "Geral", "F_EMPRESA", M::Relatorio,
              "ShowRelatorioProdutoPedido", T::Abrir, "document-print-preview"},
             &TPri_Relatorio::ShowRelatorioProdutoPedido),
        form({Acao::actRastreabilidade, "Rastreabilidade", 9, 12, "Geral", "F_EMPRESA", M::Relatorio,
              "ShowRelatorioRastreabilidade", T::Abrir, "edit-find"},
             &TPri_Relatorio::ShowRelatorioRastreabilidade),
    };
    return t;
}

} // namespace

void RegistrarRelatorios()
{
    // Every report form previews in the report preview, which saves "Documento PDF" and
    // "Planilha Excel".
    relatorios::TfrmRelatorioBase::SaidaVisualizacao() = &VisualizarPlanejamento;
    planejamento::ImpressaoOrcamento() = &imprimir<relatorios::TfrmRelatorioOrcamento>;
    planejamento::ImpressaoDRE() = &imprimir<relatorios::TfrmRelatorioDRE>;
    consolidado::Impressao() = &imprimir<relatorios::TfrmRelatorioConsolidado>;
    relatorios::InstalarListagens();
    // This report is not built from a dataset: the form starts without records and receives the
    // order's code only when the document is requested. Each call makes a new form, so nothing
    // carries over from one order to the next.
    pedido::ImpressaoVendaRelatorio() = [](int codigo) {
        relatorios::TfrmRelatorioImpressaoVenda f;
        return f.Documento(codigo);
    };

    Alvos::registrarArea("reports", tabela());
}
