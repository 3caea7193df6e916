#pragma once
// The report page's operations: each opens one report's dialog (created for this use, modal,
// released when it closes). The main window's report controller shows the page's work area
// ("Relatório") before a dialog opens when it is not showing yet, and the ribbon actions test
// the user's permission flag before they call these.
class QWidget;

class TPri_Relatorio {
public:
    static void ShowRelatorioCliente(QWidget* janela);
    static void ShowRelatorioFornecedor(QWidget* janela);
    static void ShowRelatorioVendedor(QWidget* janela);
    static void ShowRelatorioProduto(QWidget* janela);
    static void ShowRelatorioInventario(QWidget* janela);
    static void ShowRelatorioLote(QWidget* janela);
    static void ShowRelatorioRastreabilidade(QWidget* janela);
    static void ShowRelatorioNotaFiscal(QWidget* janela);
    static void ShowRelatorioImpostos(QWidget* janela);
    static void ShowRelatorioComissao(QWidget* janela);
    static void ShowRelatorioPedido(QWidget* janela);
    static void ShowRelatorioProdutoPedido(QWidget* janela);
};
