#pragma once
// Names of the ribbon actions the reports area declares (forms/registrar_relatorios.cpp).
namespace Acao {
inline constexpr char ACM_RelatorioCliente[] = "ACM_RelatorioCliente";
inline constexpr char ACM_RelatorioFornecedor[] = "ACM_RelatorioFornecedor";
inline constexpr char ACM_RelatorioVendedor[] = "ACM_RelatorioVendedor";
inline constexpr char ACM_RelatorioProduto[] = "ACM_RelatorioProduto";
inline constexpr char ACM_RelatorioInventario[] = "ACM_RelatorioInventario";
inline constexpr char ACM_Relatorio_Pedido[] = "ACM_Relatorio_Pedido";
inline constexpr char ACM_Relatorio_Comissao[] = "ACM_Relatorio_Comissao";
inline constexpr char ACM_Nota_Fiscal[] = "ACM_Nota_Fiscal";
inline constexpr char ACM_RelatorioEstimativa[] = "ACM_RelatorioEstimativa";
inline constexpr char actLote[] = "actLote";
inline constexpr char actProdutoPorPedido[] = "actProdutoPorPedido";
inline constexpr char actRastreabilidade[] = "actRastreabilidade";
} // namespace Acao
