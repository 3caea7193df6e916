/*
 * Holds action component names as compile-time strings, so that a table row and a lookup can share
 * one spelling. Alvos::registrarArea turns an action's name into a QString key, so the text of the
 * constant is what has to match, letter for letter and in the same case; here each text equals its
 * identifier. The names are plain ASCII, which the QLatin1String conversion carries over
 * unchanged. Being inline constexpr, they can be included from several sources and still have one
 * definition. Including the header declares no action: that takes a call to DeclararAcoesPorVir.
 */
#pragma once
// Names of the actions of the areas whose folders do not exist yet. Their buttons are on the
// ribbon, guarded by their flags, and say the area is not available yet; when an area lands, its
// names move to its own acoes header and its declarations to its own table.
namespace Acao {
// stock/
inline constexpr char AC_CAT_TabelaPreco[] = "AC_CAT_TabelaPreco";
// The spelling "Estouque" is part of the key; "AC_Estoque_SubGrupos" would be a different action
// to a lookup.
inline constexpr char AC_Estouque_SubGrupos[] = "AC_Estouque_SubGrupos";
inline constexpr char AC_Estoque_Produto[] = "AC_Estoque_Produto";
// QString keys are case-sensitive, so the lower-case c counts: "AC_Estoque_ImpSaldo" does not find
// this name.
inline constexpr char Ac_Estoque_ImpSaldo[] = "Ac_Estoque_ImpSaldo";
inline constexpr char actGrade[] = "actGrade";
inline constexpr char ACT_Tabela_Produto[] = "ACT_Tabela_Produto";
inline constexpr char AC_Estoque_Movimento[] = "AC_Estoque_Movimento";
inline constexpr char AC_MRP_MEC_ListaOProducao[] = "AC_MRP_MEC_ListaOProducao";
// This name has MPR where its neighbours have MRP, so a search for the prefix "AC_MRP_MEC_" passes
// it by.
inline constexpr char AC_MPR_MEC_Oproducao[] = "AC_MPR_MEC_Oproducao";
inline constexpr char AC_MRP_MEC_OCompra[] = "AC_MRP_MEC_OCompra";
// A key of its own beside AC_MRP_MEC_OCompra; the two cannot stand in for each other.
inline constexpr char AC_MRP_MEC_OrdemCompra[] = "AC_MRP_MEC_OrdemCompra";
inline constexpr char ACM_CAT_ProdFor[] = "ACM_CAT_ProdFor";

// commercial/
inline constexpr char ACM_Comercial_Parametro_Pedido[] = "ACM_Comercial_Parametro_Pedido";
inline constexpr char ACM_Comercial_Classificacao[] = "ACM_Comercial_Classificacao";
inline constexpr char ACM_Comercial_Condicao[] = "ACM_Comercial_Condicao";
inline constexpr char AC_Extra_Orcamento[] = "AC_Extra_Orcamento";
inline constexpr char ACM_Comercial_Pedido[] = "ACM_Comercial_Pedido";
inline constexpr char ACM_Comercial_Romaneio[] = "ACM_Comercial_Romaneio";
inline constexpr char ACM_CAT_TipoPagamento[] = "ACM_CAT_TipoPagamento";
// The group, not the prefix, tells the folder: AC_Caixa_ names stand here, under financial/ and
// under bank_slips/.
inline constexpr char AC_Caixa_Analise[] = "AC_Caixa_Analise";
inline constexpr char AC_Caixa_LiberaCliente[] = "AC_Caixa_LiberaCliente";
inline constexpr char ACM_Embalagem[] = "ACM_Embalagem";
inline constexpr char ACM_Embagem_Prod[] = "ACM_Embagem_Prod";
inline constexpr char ACM_Cod_Bloq[] = "ACM_Cod_Bloq";

// financial/
inline constexpr char AC_Caixa_ContasPagar[] = "AC_Caixa_ContasPagar";
inline constexpr char AC_Caixa_ContasReceber[] = "AC_Caixa_ContasReceber";
inline constexpr char AC_Caixa_Custodia[] = "AC_Caixa_Custodia";
inline constexpr char AC_Caixa_Fluxo[] = "AC_Caixa_Fluxo";
inline constexpr char AC_Caixa_Caixa[] = "AC_Caixa_Caixa";
inline constexpr char AC_Caixa_Tranferencia[] = "AC_Caixa_Tranferencia";
inline constexpr char AC_Caixa_Calendario[] = "AC_Caixa_Calendario";
inline constexpr char AC_Caixa_Extrato[] = "AC_Caixa_Extrato";
inline constexpr char AC_Caixa_Faturamento[] = "AC_Caixa_Faturamento";

// fiscal/
inline constexpr char ACM_NF_Parametro[] = "ACM_NF_Parametro";
inline constexpr char AC_CadNF_NCM[] = "AC_CadNF_NCM";
inline constexpr char AC_CFOP[] = "AC_CFOP";
inline constexpr char AC_Cad_CFOP_Correspondencia[] = "AC_Cad_CFOP_Correspondencia";
inline constexpr char AC_CadNF_Tributacao_NF[] = "AC_CadNF_Tributacao_NF";
inline constexpr char AC_CadNF_TributacaoCustIMCS_NF[] = "AC_CadNF_TributacaoCustIMCS_NF";
inline constexpr char AC_CadNF_NF[] = "AC_CadNF_NF";
inline constexpr char AC_Cad_Inutilizacao[] = "AC_Cad_Inutilizacao";
// Not an alias of ACM_NF_Parametro at the top of this group: the texts differ, so each needs its
// own table row.
inline constexpr char AC_ParametroNF[] = "AC_ParametroNF";
inline constexpr char AC_CadNF_DetalhesTributacao[] = "AC_CadNF_DetalhesTributacao";
// This text is also the beginning of AC_CadNF_Tributacao_NF, so names must be compared whole, not
// by prefix.
inline constexpr char AC_CadNF_Tributacao[] = "AC_CadNF_Tributacao";
inline constexpr char AC_CadNF_CST[] = "AC_CadNF_CST";
inline constexpr char AC_CadNF_Operacao[] = "AC_CadNF_Operacao";
inline constexpr char AC_OBS[] = "AC_OBS";

// bank_slips/
inline constexpr char AC_Caixa_Remessa[] = "AC_Caixa_Remessa";
inline constexpr char AC_Caixa_Retorno[] = "AC_Caixa_Retorno";

// nfe_console/
inline constexpr char AC_Distribuicao_DFe[] = "AC_Distribuicao_DFe";

// notes_legacy/
inline constexpr char AC_Estoque_MP[] = "AC_Estoque_MP";
inline constexpr char ACM_Atualiza_Transparencia[] = "ACM_Atualiza_Transparencia";

// sped/
inline constexpr char AC_SPED_Fiscal[] = "AC_SPED_Fiscal";
inline constexpr char AC_SPED_Apucacao[] = "AC_SPED_Apucacao";

// planning/
inline constexpr char AC_Programacao_OrcamentoGeral[] = "AC_Programacao_OrcamentoGeral";
inline constexpr char AC_Programacao_Metas[] = "AC_Programacao_Metas";
inline constexpr char AC_Programacao_MovimentoEstoque[] = "AC_Programacao_MovimentoEstoque";
inline constexpr char AC_Programacao_Orcamento[] = "AC_Programacao_Orcamento";
inline constexpr char AC_Programacao_Projetado[] = "AC_Programacao_Projetado";
inline constexpr char AC_Programacao_Consolidado[] = "AC_Programacao_Consolidado";
inline constexpr char AC_Pro_DRE[] = "AC_Pro_DRE";
inline constexpr char AC_Programacao_FichaTecnica[] = "AC_Programacao_FichaTecnica";
// AC_METAS, AC_Programacao_Metas and AC_Programacao_MetasFisica are three separate keys; changing
// one leaves the other two as they are.
inline constexpr char AC_METAS[] = "AC_METAS";
inline constexpr char AC_Programacao_MetasFisica[] = "AC_Programacao_MetasFisica";

// reports/
inline constexpr char ACM_RelatorioCliente[] = "ACM_RelatorioCliente";
inline constexpr char ACM_RelatorioFornecedor[] = "ACM_RelatorioFornecedor";
inline constexpr char ACM_RelatorioVendedor[] = "ACM_RelatorioVendedor";
inline constexpr char ACM_RelatorioProduto[] = "ACM_RelatorioProduto";
inline constexpr char ACM_RelatorioInventario[] = "ACM_RelatorioInventario";
inline constexpr char ACM_Relatorio_Pedido[] = "ACM_Relatorio_Pedido";
inline constexpr char ACM_Relatorio_Comissao[] = "ACM_Relatorio_Comissao";
inline constexpr char ACM_Nota_Fiscal[] = "ACM_Nota_Fiscal";
inline constexpr char ACM_RelatorioEstimativa[] = "ACM_RelatorioEstimativa";
// The act names lack the ACM_ prefix of the other names in this group, so a prefix test does not
// gather the whole group.
inline constexpr char actLote[] = "actLote";
inline constexpr char actProdutoPorPedido[] = "actProdutoPorPedido";
inline constexpr char actRastreabilidade[] = "actRastreabilidade";

} // namespace Acao

// Declares the actions of the areas to come (acoes_por_vir.cpp), each under the folder that will
// hold it.
void DeclararAcoesPorVir();
