#include "app/mainwindow/acoes.h"

namespace {
using M = Modulo;
using T = TipoAcao;
}

const std::vector<AbaPrincipal>& AbasPrincipal()
{
    static const std::vector<AbaPrincipal> abas = {
        {"ERP", "RbbAba_Principal", M::Inicial},
        {"Cadastro", "Rb_Categorias", M::Categorias},
        {"Financeiro ", "rb_Caixa", M::Caixa},
        {"Planejamento Financeiro", "rb_planejamento", M::Programacao},
        {"Estoque", "rb_Estoque", M::Estoque},
        {"Comercial", "rb_extra", M::Comercial},
        {"Fiscal", "rb_cadastronf", M::CadastroNF},
        {"Produção", "rb_mrpmec", M::MRP_MEC},
        {"Extra", "RibbonPage1", M::Extra},
        {"Relatório", "RibbonPage2", M::Relatorio},
    };
    return abas;
}

// Actions the original left without a check use the flag of their area where one exists
// (Clientes, Login, production, the financial and stock forms).
const std::vector<AcaoPrincipal>& AcoesPrincipal()
{
    static const std::vector<AcaoPrincipal> acoes = {
        // Cadastro
        {"AC_Cat_Pri_Pais", "País", 1, "Categorias Gerais", "F_PAIS", M::Categorias, "ShowPais", T::Abrir},
        {"AC_Cat_Ger_Estados", "Estados", 1, "Categorias Gerais", "F_ESTADO", M::Categorias, "ShowEstados", T::Abrir},
        {"AC_Cat_Ger_Cidades", "Cidades", 1, "Categorias Gerais", "F_CIDADE", M::Categorias, "ShowCidades", T::Abrir},
        {"AC_Cat_Ger_CatClienteFornecedor", "Categorias de Clientes/Fornecedores", 1, "Categorias Gerais",
         "F_CATEGORIAS_CLIENTES_FORNECEDORES", M::Categorias, "ShowCatClienteFornecedor", T::Abrir},
        {"AC_Cat_Ger_ClassClienteFornecedor", "Classificação Cliente/Fornecedor", 1, "Categorias Gerais",
         "F_CLASSIFICACAO_CLIENTES_FORNECEDORES", M::Categorias, "ShowClasClienteFornecedor", T::Abrir},
        {"AC_Cat_Ger_Cargos", "Cargos e Funções Vendedor", 1, "Categorias Gerais", "F_CARGOS_FUNCOES",
         M::Categorias, "ShowCargos", T::Abrir},
        {"AC_CAT_TabelaPreco", "Tabela Preço", 1, "Categorias Financeiras", "F_TABELA_PRECO", M::Categorias,
         "ShowTabelaPreco", T::Abrir},
        {"AC_Cat_Fin_Documentos", "Tipos de Documentos", 1, "Categorias Financeiras", "F_TIPOS_DOCUMENTOS",
         M::Categorias, "ShowDocumentos", T::Abrir},
        {"AC_Cat_Fin_Bancos", "Bancos", 1, "Categorias Financeiras", "F_BANCOS", M::Categorias, "ShowBancos", T::Abrir},
        {"AC_Cat_Fin_TipoContas", "Tipo de Contas", 1, "Categorias Financeiras", "F_TIPOS_CONTAS", M::Categorias,
         "ShowTipoConta", T::Abrir},
        {"AC_Cat_Fin_CentroCusto", "Centro de Custos", 1, "Categorias Financeiras", "F_PLANO_CONTAS", M::Categorias,
         "ShowCentroCustos", T::Abrir},
        {"Action5", "Lista de Contas Bancaria", 1, "Categorias Financeiras", "F_LISTA_CONTAS", M::Categorias,
         "ShowContas", T::Abrir},
        {"Action1", "Clientes", 1, "Categoria de Clientes e Fornecedores", "F_CLIENTES", M::Categorias,
         "ShowClientes", T::Abrir},
        {"Action2", "Fornecedores", 1, "Categoria de Clientes e Fornecedores", "F_FORNECEDORES", M::Categorias,
         "ShowFornecedores", T::Abrir},
        {"Action4", "Vendedores", 1, "Categoria de Clientes e Fornecedores", "F_VENDEDORES", M::Categorias,
         "ShowVendedores", T::Abrir},
        {"Action8", "Transportadores", 1, "Categoria de Clientes e Fornecedores", "F_TRANSPORTADORES",
         M::Categorias, "ShowTranportadores", T::Abrir},
        {"AC_Login", "Login", 1, "Empresa", "F_ADM", M::Categorias, "ShowLogin", T::Abrir},
        {"AC_Empresa", "Empresa", 1, "Empresa", "F_EMPRESA", M::Categorias, "ShowEmpresa", T::Abrir},
        // Financeiro
        {"AC_Caixa_ContasPagar", "Contas a Pagar", 2, "Financeiro ", "F_CONTAS_PAGAR", M::Caixa, "ShowContasPagar", T::Abrir},
        {"AC_Caixa_ContasReceber", "Contas Receber", 2, "Financeiro ", "F_CONTAS_RECEBER", M::Caixa,
         "ShowContasReceber", T::Abrir},
        {"AC_Caixa_Custodia", "Títulos Descontados", 2, "Financeiro ", "F_TITULOS_DESCONTADOS", M::Caixa,
         "ShowCustodia", T::Abrir},
        {"AC_Caixa_Fluxo", "Fluxo", 2, "Financeiro ", "F_FLUXO", M::Caixa, "ShowFluxo", T::Abrir},
        {"AC_Caixa_Caixa", "Caixa", 2, "Financeiro ", "F_CAIXA_CAIXA", M::Caixa, "ShowCaixa", T::Abrir},
        {"AC_Caixa_Tranferencia", "Tranferencia", 2, "Financeiro ", "F_TRANFERENCIAS", M::Caixa,
         "ShowTransferencia", T::Abrir},
        {"AC_Caixa_Calendario", "Calendário financeiro", 2, "Financeiro ", "F_CAIXA", M::Caixa, "Tfficalfin_man",
         T::Abrir},
        {"AC_Caixa_BaseMonetaria", "Base Monetaria", 2, "Financeiro ", "F_CAIXA", M::Caixa, "Tfficadbas_man",
         T::Abrir},
        {"AC_Caixa_Extrato", "Extrato Bancario", 2, "Financeiro ", "F_EXTRATO_BANCARIO", M::Caixa, "ShowExtrato",
         T::Abrir},
        {"AC_Caixa_Remessa", "Remessa", 2, "Integração Bancária", "F_FIN_REMESSA", M::Caixa, "ShowRemessa", T::Abrir},
        {"AC_Caixa_Retorno", "Retorno", 2, "Integração Bancária", "F_FIN_RETORNO", M::Caixa, "ShowRetorno", T::Abrir},
        // Planejamento Financeiro
        {"AC_Programacao_OrcamentoGeral", "Orçameto Geral", 3, "Planejamento Financeiro", "F_ORCAMENTO_GERAL",
         M::Programacao, "ShowOrcamentoGeral", T::Abrir},
        {"AC_Programacao_Metas", "Metas Financeira", 3, "Planejamento Financeiro", "F_METAS_FINANCEIRAS",
         M::Programacao, "ShowMetas", T::Abrir},
        {"AC_Programacao_MovimentoEstoque", "Movimento Estoque", 3, "Planejamento Financeiro",
         "F_MOVIMENTO_ESTOQUE", M::Programacao, "ShowMovimentoEstoque", T::Abrir},
        {"AC_Programacao_Orcamento", "Orçamento", 3, "Planejamento Financeiro", "F_ORCAMENTO", M::Programacao,
         "ShowOrcamento", T::Abrir},
        {"AC_Programacao_Projetado", "Projetado", 3, "Planejamento Financeiro", "F_PROJETADO", M::Programacao,
         "ShowProjetado", T::Abrir, "AC_Programacao_Projetado_2"},
        {"AC_Programacao_Consolidado", "Consolidado", 3, "Planejamento Financeiro", "F_CONSOLIDADO",
         M::Programacao, "ShowConsolidado", T::Abrir},
        {"AC_Pro_DRE", "DRE", 3, "Planejamento Financeiro", "F_DRE", M::Programacao, "ShowDRE", T::Abrir},
        {"AC_Programacao_FichaTecnica", "Ficha Técnica", 3, "Ficha Técnica", "F_FICHA_TECNICA", M::Programacao,
         "ShowFichaTecnica", T::Abrir},
        // Estoque
        {"AC_Estouque_SubGrupos", "Sub-Grupos", 4, "Estoque", "F_SUB_GRUPOS", M::Estoque, "ShowSubGrupo", T::Abrir},
        {"AC_Estoque_Produto", "Produtos", 4, "Estoque", "F_COMPRAS", M::Estoque, "ShowProduto", T::Abrir},
        {"Ac_Estoque_ImpSaldo", "Implatação de Saldo", 4, "Estoque", "F_ESTOQUE", M::Estoque, "Tfesimpsld_man",
         T::Abrir},
        {"actGrade", "Grade", 4, "Estoque", "F_COMPRAS", M::Estoque, "ShowGrade", T::Abrir},
        {"ACT_Tabela_Produto", "Tabela de Produto", 4, "Estoque", "F_COMPRAS", M::Estoque, "ShowTabelaProduto",
         T::Abrir},
        {"AC_Estoque_Movimento", "Movimento de Estoque", 4, "Estoque", "F_MOVIMENTO_ESTOQUE", M::Estoque,
         "ShowMovimentoEstoque", T::Abrir},
        // Comercial
        {"ACM_Comercial_Parametro_Pedido", "Parâmetro Pedido", 5, "Comercial", "F_COM_PARAMETRO_PEDIDO",
         M::Comercial, "ShowParametroPedido", T::Abrir},
        {"ACM_Comercial_Classificacao", "Classificacao", 5, "Comercial", "F_COM_CLASSIFICACAO", M::Comercial,
         "ShowClassificacao", T::Abrir},
        {"ACM_Comercial_Condicao", "Condição de Pagamento", 5, "Comercial", "F_COM_CONDICAO_PAGAMENTO",
         M::Comercial, "ShowCondicao", T::Abrir},
        {"AC_Extra_Orcamento", "Orcamento", 5, "Comercial", "F_ORCAMENTO_VENDA", M::Comercial, "ShowOrcamento",
         T::Abrir},
        {"ACM_Comercial_Pedido", "Pedido", 5, "Comercial", "F_COM_PEDIDO_VENDA", M::Comercial, "ShowPedido", T::Abrir},
        {"ACM_Comercial_Romaneio", "Romaneio", 5, "Comercial", "F_COM_ROMANEIO", M::Comercial, "ShowRomaneio",
         T::Abrir},
        // Fiscal
        {"AC_SPED_Fiscal", "SPED Fiscal", 6, "SPED", "F_NF_TRIBUTACAO_NF", M::CadastroNF, "ShowSPED", T::Abrir},
        {"AC_SPED_Apucacao", "Apuração SPED", 6, "SPED", "F_NF_TRIBUTACAO_NF", M::CadastroNF, "ShowSPEDApuracao",
         T::Abrir},
        {"ACM_NF_Parametro", "Parâmetros da NF", 6, "Cadastros", "F_NF_PARAMETRO_NF", M::CadastroNF,
         "ShowParametroNotaFiscal", T::Abrir},
        {"AC_CadNF_NCM", "NCM", 6, "Cadastros", "F_NF_NCM", M::CadastroNF, "ShowNcm", T::Abrir},
        {"AC_CFOP", "CFOP", 6, "Cadastros", "F_NF_CFOP", M::CadastroNF, "ShowCFOP", T::Abrir},
        {"AC_Cad_CFOP_Correspondencia", "CFOP Correspondência", 6, "Cadastros", "F_NF_TRIBUTACAO_CUST",
         M::CadastroNF, "ShowCFOPCorrespondenciaNF", T::Abrir},
        {"AC_CadNF_Tributacao_NF", "Tributação", 6, "Cadastros", "F_NF_TRIBUTACAO_NF", M::CadastroNF,
         "ShowTributacaoNF", T::Abrir},
        {"AC_CadNF_TributacaoCustIMCS_NF", "Tributação Cust. ICMS", 6, "Cadastros", "F_NF_TRIBUTACAO_CUST",
         M::CadastroNF, "ShowTributacaoICMSCustNF", T::Abrir},
        {"AC_CadNF_NF", "Nota Fiscal", 6, "Cadastros", "F_NF_NOTA_FISCAL", M::CadastroNF, "ShowNF", T::Abrir},
        {"AC_Distribuicao_DFe", "XML", 6, "Cadastros", "F_NF_NOTA_FISCAL", M::CadastroNF, "ShowDistribuicao",
         T::Abrir},
        {"AC_Cad_Inutilizacao", "Inutilização", 6, "Cadastros", "F_NF_INUTILIZACAO", M::CadastroNF,
         "ShowInutilizacao", T::Abrir},
        // Produção
        {"AC_MRP_MEC_ListaOProducao", "Lista Itens em Produção", 7, "MRP MEC", "F_PRODUCAO", M::MRP_MEC,
         "ShowListaProducao", T::Abrir},
        {"AC_MPR_MEC_Oproducao", "Ordem de Produção", 7, "MRP MEC", "F_PRODUCAO", M::MRP_MEC, "ShowOproducao",
         T::Abrir},
        {"AC_MRP_MEC_OCompra", "Relação de Ordem de Compra", 7, "MRP MEC", "F_PRODUCAO", M::MRP_MEC,
         "ShowLista_OCompra", T::Abrir},
        {"AC_MRP_MEC_OrdemCompra", "Ordem de Compra", 7, "MRP MEC", "F_PRODUCAO", M::MRP_MEC, "ShowOrdemCompra",
         T::Abrir},
        // Extra
        {"AC_Extra_Backup", "Backup", 8, "Extra", "F_BACKUP", M::Extra, "Backup", T::Backup},
        // Relatório
        {"ACM_RelatorioCliente", "Cliente", 9, "Geral", "F_CATEGORIAS_CLIENTES_FORNECEDORES", M::Relatorio,
         "ShowRelatorioCliente", T::Abrir},
        {"ACM_RelatorioFornecedor", "Fornecedor", 9, "Geral", "F_CATEGORIAS_CLIENTES_FORNECEDORES", M::Relatorio,
         "ShowRelatorioFornecedor", T::Abrir},
        {"ACM_RelatorioVendedor", "Vendedor", 9, "Geral", "F_CATEGORIAS_CLIENTES_FORNECEDORES", M::Relatorio,
         "ShowRelatorioVendedor", T::Abrir},
        {"ACM_RelatorioProduto", "Produto", 9, "Geral", "F_MOVIMENTO_ESTOQUE", M::Relatorio, "ShowRelatorioProduto",
         T::Abrir},
        {"ACM_RelatorioInventario", "Inventário", 9, "Geral", "F_MOVIMENTO_ESTOQUE", M::Relatorio,
         "ShowRelatorioInventario", T::Abrir},
        {"ACM_Relatorio_Pedido", "Pedido", 9, "Geral", "F_COM_PEDIDO_VENDA", M::Relatorio, "ShowRelatorioPedido",
         T::Abrir},
        {"ACM_Relatorio_Comissao", "Comissão", 9, "Geral", "F_NF_NOTA_FISCAL", M::Relatorio, "ShowRelatorioComissao",
         T::Abrir},
        {"ACM_Nota_Fiscal", "Nota Fiscal", 9, "Geral", "F_NF_NOTA_FISCAL", M::Relatorio, "ShowRelatorioNotaFiscal",
         T::Abrir},
        {"ACM_RelatorioEstimativa", "Estimativa Impostos", 9, "Geral", "F_NF_NOTA_FISCAL", M::Relatorio,
         "ShowRelatorioImpostos", T::Abrir},
        {"actLote", "Lote", 9, "Geral", "F_EMPRESA", M::Relatorio, "ShowRelatorioLote", T::Abrir},
        {"actProdutoPorPedido", "Produto Por Pedido", 9, "Geral", "F_EMPRESA", M::Relatorio,
         "ShowRelatorioProdutoPedido", T::Abrir},
        {"actRastreabilidade", "Rastreabilidade", 9, "Geral", "F_EMPRESA", M::Relatorio,
         "ShowRelatorioRastreabilidade", T::Abrir},

        // Actions without a button.
        {"AC_CAT_Parametros", "Parametros", -1, "", "F_PARAMETROS", M::Categorias, "ShowParametros", T::Abrir},
        {"AC_ParametroNF", "Parâmetros NF", -1, "", "F_EMPRESA", M::Categorias, "ShowParametroNotaFiscal", T::Abrir},
        {"ACM_Cor", "Cor", -1, "", "F_PRODUTOS", M::Categorias, "ShowCor", T::Abrir},
        {"ACM_Tamanho", "Tamanho", -1, "", "F_PRODUTOS", M::Categorias, "ShowTamanho", T::Abrir},
        {"ACM_CAT_TipoPagamento", "Tipo de Pagamento", -1, "", "F_COM_CONDICAO_PAGAMENTO", M::Comercial,
         "Tfveconpag_man", T::Abrir},
        {"AC_METAS", "Metas Financeira 2.0", -1, "", "F_METAS_FINANCEIRAS", M::Programacao, "ShowMetas_20", T::Abrir},
        {"AC_Caixa_Faturamento", "Faturamento", -1, "", "F_CAIXA", M::Caixa, "ShowFaturamento", T::Abrir},
        {"AC_Caixa_Analise", "Analise de Credito", -1, "", "F_CAIXA", M::Caixa, "Tffianacre_pes", T::Abrir},
        {"AC_Caixa_LiberaCliente", "Libera Cliente", -1, "", "F_CAIXA", M::Caixa, "Tffilibfat_man", T::Abrir},
        {"AC_Caixa_ValBaseMonetaria", "Valores da base monetaria", -1, "", "F_CAIXA", M::Caixa, "Tffivalbas_man",
         T::Abrir},
        {"AC_Estoque_MP", "Nota Fiscal", -1, "", "F_NFE", M::Estoque, "ShowMP", T::Abrir},
        {"AC_Estoque_Tiposaida", "Tipo de Saída", -1, "", "F_ESTOQUE", M::Estoque, "Tfestipsai_man", T::Abrir},
        {"ACM_Embalagem", "Embalagens", -1, "", "F_ESTOQUE", M::Estoque, "Tfvecademb_man", T::Abrir},
        {"ACM_Embagem_Prod", "Embalagens por produto", -1, "", "F_ESTOQUE", M::Estoque, "Tfveembpro_man", T::Abrir},
        {"AC_BancoDados", "Banco de Dados", -1, "", "F_BANCOS", M::Nenhum, "BancoDados", T::BancoDados},
        {"AC_CadNF_DetalhesTributacao", "Detalhes Tributacao", -1, "", "F_NF_DETALHES_TRIBUTACAO", M::CadastroNF,
         "ShowDetalhesTributacao", T::Abrir},
        {"AC_CadNF_Tributacao", "Tributacao", -1, "", "F_NF_TRIBUTACAO", M::CadastroNF, "ShowTributacao", T::Abrir},
        {"AC_CadNF_CST", "CST", -1, "", "F_NF_CST", M::CadastroNF, "ShowCst", T::Abrir},
        {"AC_CadNF_Operacao", "Operação", -1, "", "F_NF_OPERACAO", M::CadastroNF, "ShowOpercao", T::Abrir},
        {"AC_OBS", "Informações complementares", -1, "", "F_NF_NOTA_FISCAL", M::CadastroNF, "ShowOBS", T::Abrir},
        {"ACM_Cod_Bloq", "Tipos de Bloqueios", -1, "", "F_COM_PEDIDO_VENDA", M::Comercial, "Tfvecodblo_man", T::Abrir},
        {"ACM_Tipo_PDV", "Tipos de Pedido de Venda", -1, "", "F_COM_PEDIDO_VENDA", M::Comercial, "Tfutmanpad_man",
         T::Abrir},
        {"ACM_Atualiza_Transparencia", "Transparencia Fiscal", -1, "", "F_NF_NCM", M::Nenhum,
         "TFrm_Atualiza_Lei_Transp", T::Abrir},
        {"ACM_Atualiza_NCM", "NCM Produtos", -1, "", "F_NF_NCM", M::Nenhum, "AtualizaNCM", T::Manutencao},
        {"ACM_Atualiza_Prod_transp", "Aliq Produto Tranp Fiscal", -1, "", "F_NF_NCM", M::Nenhum,
         "AtualizaAliqTransparencia", T::Manutencao},
        {"ACM_FichaTecnica_MPrima", "Ficha Técnica Mat. Prima", -1, "", "F_FICHA_TECNICA", M::Nenhum,
         "AtualizaFichaTecnica", T::Manutencao},
        {"Ac_Estoque_Producao", "Produção", -1, "", "", M::Nenhum, "", T::Nada},
        {"Ac_Estoque_NotaFiscal", "Nota Fiscal", -1, "", "", M::Nenhum, "", T::Nada},
        {"Ac_Estoque_EmitirNF", "Emitir NF", -1, "", "", M::Nenhum, "", T::Nada},
        {"AC_Extra_PedVen", "Pedido de Venda", -1, "", "", M::Nenhum, "", T::Nada},
        {"ACM_PED_CPR", "Pedido de Compra", -1, "", "", M::Nenhum, "", T::Nada},
        // Handlers no action used in the original.
        {"AC_Clientes", "Clientes", -1, "", "F_CLIENTES", M::Categorias, "ShowClientes", T::Abrir},
        {"AC_Programacao_MetasFisica", "Metas Física", -1, "", "F_METAS_FISICAS", M::Programacao, "ShowMetasFisica",
         T::Abrir},
        {"ACM_CAT_ProdFor", "Produtos por Forncedor", -1, "", "F_COMPRAS", M::Nenhum, "Tfcpprofor_man", T::Abrir},
        {"ACM_Atualiza", "Atualização", -1, "", "", M::Nenhum, "Tfatualiza", T::Atualizacao},
    };
    return acoes;
}

const AcaoPrincipal* AcaoPorNome(const QString& nome)
{
    for (const AcaoPrincipal& a : AcoesPrincipal())
        if (nome == QLatin1String(a.nome))
            return &a;
    return nullptr;
}

QString TituloModulo(Modulo m)
{
    switch (m) {
    case Modulo::Categorias: return QStringLiteral("Cadastro");
    case Modulo::Comercial: return QStringLiteral("Comercial");
    case Modulo::Inicial: return QStringLiteral("Página Principal");
    case Modulo::ClienteFornecedor: return QStringLiteral("Cadastro");
    case Modulo::Contas: return QStringLiteral("Contas");
    case Modulo::Programacao: return QStringLiteral("Planejamento Financeiro");
    case Modulo::Caixa: return QStringLiteral("Financeiro");
    case Modulo::Estoque: return QStringLiteral("Estoque");
    case Modulo::Extra: return QStringLiteral("Extra");
    case Modulo::CadastroNF: return QStringLiteral("Fiscal");
    case Modulo::MRP_MEC: return QStringLiteral("Produção");
    case Modulo::Relatorio: return QStringLiteral("Relatório");
    case Modulo::Nenhum: break;
    }
    return {};
}
