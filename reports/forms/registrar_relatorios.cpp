#include "reports/forms/registrar_relatorios.h"

#include "app/mainwindow/acoes_por_vir.h"
#include "app/mainwindow/alvos.h"
#include "commercial/pedido/impressao_venda.h"
#include "planning/budget/relatorio_orcamento.h"
#include "planning/forms/visualizacao_planejamento.h"
#include "planning/goals/relatorio_consolidado.h"
#include "reports/base/relatorio_base.h"
#include "reports/forms/pri_relatorio.h"
#include "reports/listagens/forms/abrir_relatorios.h"
#include "reports/pedido/relatorio_impressao_venda.h"
#include "reports/planejamento/relatorios_planejamento.h"

namespace {

template <class Form>
zel::report::Documento imprimir(zel::db::DataSet& cds, const QString& filtro)
{
    Form f(cds);
    f.lbFiltro->texto = filtro;
    return f.Documento();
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
    pedido::ImpressaoVendaRelatorio() = [](int codigo) {
        relatorios::TfrmRelatorioImpressaoVenda f;
        return f.Documento(codigo);
    };

    const struct {
        const char* acao;
        void (*abrir)(QWidget*);
    } acoes[] = {
        {Acao::ACM_RelatorioCliente, &TPri_Relatorio::ShowRelatorioCliente},
        {Acao::ACM_RelatorioFornecedor, &TPri_Relatorio::ShowRelatorioFornecedor},
        {Acao::ACM_RelatorioVendedor, &TPri_Relatorio::ShowRelatorioVendedor},
        {Acao::ACM_RelatorioProduto, &TPri_Relatorio::ShowRelatorioProduto},
        {Acao::ACM_RelatorioInventario, &TPri_Relatorio::ShowRelatorioInventario},
        {Acao::actLote, &TPri_Relatorio::ShowRelatorioLote},
        {Acao::actRastreabilidade, &TPri_Relatorio::ShowRelatorioRastreabilidade},
        {Acao::ACM_Nota_Fiscal, &TPri_Relatorio::ShowRelatorioNotaFiscal},
        {Acao::ACM_RelatorioEstimativa, &TPri_Relatorio::ShowRelatorioImpostos},
        {Acao::ACM_Relatorio_Comissao, &TPri_Relatorio::ShowRelatorioComissao},
        {Acao::ACM_Relatorio_Pedido, &TPri_Relatorio::ShowRelatorioPedido},
        {Acao::actProdutoPorPedido, &TPri_Relatorio::ShowRelatorioProdutoPedido},
    };
    for (const auto& a : acoes)
        Alvos::registrarForm(QLatin1String(a.acao), a.abrir);
}
