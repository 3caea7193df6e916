/*
 * Declares, area by area, the actions of the stock, commercial, financial, fiscal, reporting and
 * related screens. Each call hands one table to DeclararAcoes, which tags its entries with the
 * folder name and merges them into the common table. Page and position decide where a button
 * lands, so several areas can fill one page, and one area can fill several. Entries with page -1
 * have no button and stay in the order of these calls. The function can run once per table
 * lifetime: a second run throws on the first name unless EsquecerAcoes has emptied the table.
 */
#include "app/mainwindow/acoes_por_vir.h"

#include "app/mainwindow/acoes.h"

namespace {
using M = Modulo;
using T = TipoAcao;
} // namespace

// Actions the original left without a check use the flag of their area where one exists
// (production, the financial and stock forms).
void DeclararAcoesPorVir()
{
    // Each call is checked and rolled back on its own. If a later area clashes, the exception
    // leaves the areas before it declared, so a caller that catches it has a partly filled table.
    // The folder name is kept as a pointer, which is why it is passed as a literal.
    auto area = [](const char* pasta, const std::vector<AcaoPrincipal>& acoes) { DeclararAcoes(pasta, acoes); };
    // The price tables are registrations, but their composition screen picks products with the
    // product picker of stock/: they land with it.
    area("stock", {
        {Acao::AC_CAT_TabelaPreco, "Tabela Preço", 1, 7, "Categorias Financeiras",
         "F_TABELA_PRECO", M::Categorias, "ShowTabelaPreco", T::Abrir, "x-office-spreadsheet"},
        {Acao::AC_Estouque_SubGrupos, "Sub-Grupos", 4, 1, "Estoque",
         "F_SUB_GRUPOS", M::Estoque, "ShowSubGrupo", T::Abrir, "folder"},
        {Acao::AC_Estoque_Produto, "Produtos", 4, 2, "Estoque",
         "F_COMPRAS", M::Estoque, "ShowProduto", T::Abrir, "package-x-generic"},
        {Acao::Ac_Estoque_ImpSaldo, "Implatação de Saldo", 4, 3, "Estoque",
         "F_ESTOQUE", M::Estoque, "Tfesimpsld_man", T::Abrir, "document-new"},
        {Acao::actGrade, "Grade", 4, 4, "Estoque",
         "F_COMPRAS", M::Estoque, "ShowGrade", T::Abrir, "x-office-spreadsheet-template"},
        {Acao::ACT_Tabela_Produto, "Tabela de Produto", 4, 5, "Estoque",
         "F_COMPRAS", M::Estoque, "ShowTabelaProduto", T::Abrir, "x-office-spreadsheet"},
        {Acao::AC_Estoque_Movimento, "Movimento de Estoque", 4, 6, "Estoque",
         "F_MOVIMENTO_ESTOQUE", M::Estoque, "ShowMovimentoEstoque", T::Abrir, "media-seek-forward"},
        {Acao::AC_MRP_MEC_ListaOProducao, "Lista Itens em Produção", 7, 1, "MRP MEC",
         "F_PRODUCAO", M::MRP_MEC, "ShowListaProducao", T::Abrir, "format-justify-fill"},
        {Acao::AC_MPR_MEC_Oproducao, "Ordem de Produção", 7, 2, "MRP MEC",
         "F_PRODUCAO", M::MRP_MEC, "ShowOproducao", T::Abrir, "applications-system"},
        {Acao::AC_MRP_MEC_OCompra, "Relação de Ordem de Compra", 7, 3, "MRP MEC",
         "F_PRODUCAO", M::MRP_MEC, "ShowLista_OCompra", T::Abrir, "edit-find"},
        {Acao::AC_MRP_MEC_OrdemCompra, "Ordem de Compra", 7, 4, "MRP MEC",
         "F_PRODUCAO", M::MRP_MEC, "ShowOrdemCompra", T::Abrir, "document-new"},
        {Acao::ACM_CAT_ProdFor, "Produtos por Forncedor", -1, 0, "",
         "F_COMPRAS", M::Nenhum, "Tfcpprofor_man", T::Abrir}
    });
    // The folder and the module are separate things: this table also holds actions of the Caixa
    // and Estoque controllers, such as AC_Caixa_Analise and ACM_Embalagem. The last six entries
    // have no button, so their repeated position 0 is no clash. Some of them share the flag of a
    // button: ACM_CAT_TipoPagamento opens with the right for payment conditions, and ACM_Cod_Bloq
    // with the right for sales orders. Withdrawing one of those flags closes both screens.
    area("commercial", {
        {Acao::ACM_Comercial_Parametro_Pedido, "Parâmetro Pedido", 5, 1, "Comercial",
         "F_COM_PARAMETRO_PEDIDO", M::Comercial, "ShowParametroPedido", T::Abrir, "preferences-system"},
        {Acao::ACM_Comercial_Classificacao, "Classificacao", 5, 2, "Comercial",
         "F_COM_CLASSIFICACAO", M::Comercial, "ShowClassificacao", T::Abrir, "format-justify-fill"},
        {Acao::ACM_Comercial_Condicao, "Condição de Pagamento", 5, 3, "Comercial",
         "F_COM_CONDICAO_PAGAMENTO", M::Comercial, "ShowCondicao", T::Abrir, "x-office-calendar"},
        {Acao::AC_Extra_Orcamento, "Orcamento", 5, 4, "Comercial",
         "F_ORCAMENTO_VENDA", M::Comercial, "ShowOrcamento", T::Abrir, "accessories-calculator"},
        {Acao::ACM_Comercial_Pedido, "Pedido", 5, 5, "Comercial",
         "F_COM_PEDIDO_VENDA", M::Comercial, "ShowPedido", T::Abrir, "document-new"},
        {Acao::ACM_Comercial_Romaneio, "Romaneio", 5, 6, "Comercial",
         "F_COM_ROMANEIO", M::Comercial, "ShowRomaneio", T::Abrir, "mail-send-receive"},
        {Acao::ACM_CAT_TipoPagamento, "Tipo de Pagamento", -1, 0, "",
         "F_COM_CONDICAO_PAGAMENTO", M::Comercial, "Tfveconpag_man", T::Abrir},
        {Acao::AC_Caixa_Analise, "Analise de Credito", -1, 0, "", "F_CAIXA", M::Caixa, "Tffianacre_pes", T::Abrir},
        {Acao::AC_Caixa_LiberaCliente, "Libera Cliente", -1, 0, "", "F_CAIXA", M::Caixa, "Tffilibfat_man", T::Abrir},
        {Acao::ACM_Embalagem, "Embalagens", -1, 0, "", "F_ESTOQUE", M::Estoque, "Tfvecademb_man", T::Abrir},
        {Acao::ACM_Embagem_Prod, "Embalagens por produto", -1, 0, "",
         "F_ESTOQUE", M::Estoque, "Tfveembpro_man", T::Abrir},
        {Acao::ACM_Cod_Bloq, "Tipos de Bloqueios", -1, 0, "",
         "F_COM_PEDIDO_VENDA", M::Comercial, "Tfvecodblo_man", T::Abrir}
    });
    // Fills page 2 at positions 1 to 7 and 9. Positions only give the order, so the free 8 leaves
    // no hole in the sorting, and an action placed there would come between the calendar and the
    // bank statement. F_CAIXA and F_CAIXA_CAIXA are two different flags: the first guards the
    // calendar and AC_Caixa_Faturamento, the second the "Caixa" button. The group text ends in a
    // space in all eight buttons; a new button of this group needs the same text.
    area("financial", {
        {Acao::AC_Caixa_ContasPagar, "Contas a Pagar", 2, 1, "Financeiro ",
         "F_CONTAS_PAGAR", M::Caixa, "ShowContasPagar", T::Abrir, "go-previous"},
        {Acao::AC_Caixa_ContasReceber, "Contas Receber", 2, 2, "Financeiro ",
         "F_CONTAS_RECEBER", M::Caixa, "ShowContasReceber", T::Abrir, "go-next"},
        {Acao::AC_Caixa_Custodia, "Títulos Descontados", 2, 3, "Financeiro ",
         "F_TITULOS_DESCONTADOS", M::Caixa, "ShowCustodia", T::Abrir, "emblem-important"},
        {Acao::AC_Caixa_Fluxo, "Fluxo", 2, 4, "Financeiro ",
         "F_FLUXO", M::Caixa, "ShowFluxo", T::Abrir, "view-refresh"},
        {Acao::AC_Caixa_Caixa, "Caixa", 2, 5, "Financeiro ",
         "F_CAIXA_CAIXA", M::Caixa, "ShowCaixa", T::Abrir, "accessories-calculator"},
        {Acao::AC_Caixa_Tranferencia, "Tranferencia", 2, 6, "Financeiro ",
         "F_TRANFERENCIAS", M::Caixa, "ShowTransferencia", T::Abrir, "media-seek-forward"},
        {Acao::AC_Caixa_Calendario, "Calendário financeiro", 2, 7, "Financeiro ",
         "F_CAIXA", M::Caixa, "Tfficalfin_man", T::Abrir, "x-office-calendar"},
        {Acao::AC_Caixa_Extrato, "Extrato Bancario", 2, 9, "Financeiro ",
         "F_EXTRATO_BANCARIO", M::Caixa, "ShowExtrato", T::Abrir, "document-print-preview"},
        {Acao::AC_Caixa_Faturamento, "Faturamento", -1, 0, "", "F_CAIXA", M::Caixa, "ShowFaturamento", T::Abrir}
    });
    // Page 6 is shared by three tables of this function: this one takes positions 4 and 5, sped
    // takes 1 and 2, and nfe_console takes 10. After sorting, the SPED buttons come first although
    // they are declared later. The other five actions have no button and can be reached only by
    // name or by walking the table. AC_OBS uses the flag of the "XML" button, F_NF_NOTA_FISCAL.
    area("fiscal", {
        {Acao::AC_CadNF_NCM, "NCM", 6, 4, "Cadastros", "F_NF_NCM", M::CadastroNF, "ShowNcm", T::Abrir, "edit-find"},
        {Acao::AC_CFOP, "CFOP", 6, 5, "Cadastros",
         "F_NF_CFOP", M::CadastroNF, "ShowCFOP", T::Abrir, "format-justify-left"},
        {Acao::AC_CadNF_DetalhesTributacao, "Detalhes Tributacao", -1, 0, "",
         "F_NF_DETALHES_TRIBUTACAO", M::CadastroNF, "ShowDetalhesTributacao", T::Abrir},
        {Acao::AC_CadNF_Tributacao, "Tributacao", -1, 0, "",
         "F_NF_TRIBUTACAO", M::CadastroNF, "ShowTributacao", T::Abrir},
        {Acao::AC_CadNF_CST, "CST", -1, 0, "", "F_NF_CST", M::CadastroNF, "ShowCst", T::Abrir},
        {Acao::AC_CadNF_Operacao, "Operação", -1, 0, "", "F_NF_OPERACAO", M::CadastroNF, "ShowOpercao", T::Abrir},
        {Acao::AC_OBS, "Informações complementares", -1, 0, "",
         "F_NF_NOTA_FISCAL", M::CadastroNF, "ShowOBS", T::Abrir}
    });
    // Continues page 2 after the financial table, whose last position is 9. Moving a financial
    // button to 10 or 11 would make this call throw, since DeclararAcoes compares places across
    // areas. The two actions have a flag each, so sending and reading files can be granted
    // separately.
    area("bank_slips", {
        {Acao::AC_Caixa_Remessa, "Remessa", 2, 10, "Integração Bancária",
         "F_FIN_REMESSA", M::Caixa, "ShowRemessa", T::Abrir, "network-transmit"},
        {Acao::AC_Caixa_Retorno, "Retorno", 2, 11, "Integração Bancária",
         "F_FIN_RETORNO", M::Caixa, "ShowRetorno", T::Abrir, "network-receive"}
    });
    // Carries the group name of the fiscal table's buttons, "Cadastros", although it belongs to
    // another folder. Position 10 sorts it after NCM at 4 and CFOP at 5, and leaves 6 to 9 free
    // between them.
    area("nfe_console", {
        {Acao::AC_Distribuicao_DFe, "XML", 6, 10, "Cadastros",
         "F_NF_NOTA_FISCAL", M::CadastroNF, "ShowDistribuicao", T::Abrir, "text-html"}
    });
    // Neither action has a button, so both land in the unsorted tail of the table, after the
    // fiscal entries without one. ACM_Atualiza_Transparencia belongs to no module, for which
    // TituloModulo returns an empty title, and it shares F_NF_NCM with the NCM screen.
    area("notes_legacy", {
        {Acao::AC_Estoque_MP, "Nota Fiscal", -1, 0, "", "F_NFE", M::Estoque, "ShowMP", T::Abrir},
        {Acao::ACM_Atualiza_Transparencia, "Transparencia Fiscal", -1, 0, "",
         "F_NF_NCM", M::Nenhum, "TFrm_Atualiza_Lei_Transp", T::Abrir}
    });
    // Both buttons depend on F_NF_TRIBUTACAO_NF, so they are allowed or refused together. It is
    // not the F_NF_TRIBUTACAO that guards AC_CadNF_Tributacao in the fiscal table.
    area("sped", {
        {Acao::AC_SPED_Fiscal, "SPED Fiscal", 6, 1, "SPED",
         "F_NF_TRIBUTACAO_NF", M::CadastroNF, "ShowSPED", T::Abrir, "document-save-as"},
        {Acao::AC_SPED_Apucacao, "Apuração SPED", 6, 2, "SPED",
         "F_NF_TRIBUTACAO_NF", M::CadastroNF, "ShowSPEDApuracao", T::Abrir, "accessories-calculator"}
    });
    // Operation names are unique only together with their module: "ShowMovimentoEstoque" also
    // occurs in the stock table and "ShowOrcamento" in the commercial one, each with another
    // controller. The stock movement action shares its flag with the stock table's as well, while
    // the two budget actions have different flags. "Projetado" is the one entry here that names a
    // second button; that field follows the icon in the struct, so an icon has to be given before
    // it. AC_METAS shares its flag with AC_Programacao_Metas, so both versions of the goals screen
    // follow one right.
    area("planning", {
        {Acao::AC_Programacao_OrcamentoGeral, "Orçameto Geral", 3, 1, "Planejamento Financeiro",
         "F_ORCAMENTO_GERAL", M::Programacao, "ShowOrcamentoGeral", T::Abrir, "x-office-spreadsheet"},
        {Acao::AC_Programacao_Metas, "Metas Financeira", 3, 2, "Planejamento Financeiro",
         "F_METAS_FINANCEIRAS", M::Programacao, "ShowMetas", T::Abrir, "emblem-favorite"},
        {Acao::AC_Programacao_MovimentoEstoque, "Movimento Estoque", 3, 3, "Planejamento Financeiro",
         "F_MOVIMENTO_ESTOQUE", M::Programacao, "ShowMovimentoEstoque", T::Abrir, "package-x-generic"},
        {Acao::AC_Programacao_Orcamento, "Orçamento", 3, 4, "Planejamento Financeiro",
         "F_ORCAMENTO", M::Programacao, "ShowOrcamento", T::Abrir, "accessories-calculator"},
        {Acao::AC_Programacao_Projetado, "Projetado", 3, 5, "Planejamento Financeiro",
         "F_PROJETADO", M::Programacao, "ShowProjetado", T::Abrir,
         "x-office-presentation", "AC_Programacao_Projetado_2"},
        {Acao::AC_Programacao_Consolidado, "Consolidado", 3, 6, "Planejamento Financeiro",
         "F_CONSOLIDADO", M::Programacao, "ShowConsolidado", T::Abrir, "x-office-drawing"},
        {Acao::AC_Pro_DRE, "DRE", 3, 7, "Planejamento Financeiro",
         "F_DRE", M::Programacao, "ShowDRE", T::Abrir, "x-office-document"},
        {Acao::AC_Programacao_FichaTecnica, "Ficha Técnica", 3, 8, "Ficha Técnica",
         "F_FICHA_TECNICA", M::Programacao, "ShowFichaTecnica", T::Abrir, "document-properties"},
        {Acao::AC_METAS, "Metas Financeira 2.0", -1, 0, "",
         "F_METAS_FINANCEIRAS", M::Programacao, "ShowMetas_20", T::Abrir},
        {Acao::AC_Programacao_MetasFisica, "Metas Física", -1, 0, "",
         "F_METAS_FISICAS", M::Programacao, "ShowMetasFisica", T::Abrir}
    });
    // Fills page 9 from 1 to 12 without gaps, so a report added in the middle means renumbering
    // those after it. The reports reuse the flags of the data they show instead of having their
    // own: the first three follow the customer and supplier right, the next two the stock movement
    // right, and "Pedido" the sales order right. Commission, invoice and tax estimate share
    // F_NF_NOTA_FISCAL, and the last three share F_EMPRESA. Changing one of these flags for a user
    // therefore changes several reports at once, and in some cases a screen of another area.
    area("reports", {
        {Acao::ACM_RelatorioCliente, "Cliente", 9, 1, "Geral",
         "F_CATEGORIAS_CLIENTES_FORNECEDORES", M::Relatorio, "ShowRelatorioCliente", T::Abrir, "system-users"},
        {Acao::ACM_RelatorioFornecedor, "Fornecedor", 9, 2, "Geral",
         "F_CATEGORIAS_CLIENTES_FORNECEDORES", M::Relatorio, "ShowRelatorioFornecedor", T::Abrir, "package-x-generic"},
        {Acao::ACM_RelatorioVendedor, "Vendedor", 9, 3, "Geral",
         "F_CATEGORIAS_CLIENTES_FORNECEDORES", M::Relatorio, "ShowRelatorioVendedor", T::Abrir, "contact-new"},
        {Acao::ACM_RelatorioProduto, "Produto", 9, 4, "Geral",
         "F_MOVIMENTO_ESTOQUE", M::Relatorio, "ShowRelatorioProduto", T::Abrir, "package-x-generic"},
        {Acao::ACM_RelatorioInventario, "Inventário", 9, 5, "Geral",
         "F_MOVIMENTO_ESTOQUE", M::Relatorio, "ShowRelatorioInventario", T::Abrir, "x-office-spreadsheet"},
        {Acao::ACM_Relatorio_Pedido, "Pedido", 9, 6, "Geral",
         "F_COM_PEDIDO_VENDA", M::Relatorio, "ShowRelatorioPedido", T::Abrir, "document-print"},
        {Acao::ACM_Relatorio_Comissao, "Comissão", 9, 7, "Geral",
         "F_NF_NOTA_FISCAL", M::Relatorio, "ShowRelatorioComissao", T::Abrir, "accessories-calculator"},
        {Acao::ACM_Nota_Fiscal, "Nota Fiscal", 9, 8, "Geral",
         "F_NF_NOTA_FISCAL", M::Relatorio, "ShowRelatorioNotaFiscal", T::Abrir, "document-print"},
        {Acao::ACM_RelatorioEstimativa, "Estimativa Impostos", 9, 9, "Geral",
         "F_NF_NOTA_FISCAL", M::Relatorio, "ShowRelatorioImpostos", T::Abrir, "x-office-presentation"},
        {Acao::actLote, "Lote", 9, 10, "Geral",
         "F_EMPRESA", M::Relatorio, "ShowRelatorioLote", T::Abrir, "package-x-generic"},
        {Acao::actProdutoPorPedido, "Produto Por Pedido", 9, 11, "Geral",
         "F_EMPRESA", M::Relatorio, "ShowRelatorioProdutoPedido", T::Abrir, "document-print-preview"},
        {Acao::actRastreabilidade, "Rastreabilidade", 9, 12, "Geral",
         "F_EMPRESA", M::Relatorio, "ShowRelatorioRastreabilidade", T::Abrir, "edit-find"}
    });
}
