#pragma once
// The program's global object: the company, permission and parameter records every screen reads,
// plus rounding, status labels and error display.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <exception>
#include <memory>

namespace zel::db {
class DataSet;
}

class TObj_DadosEmpresa {
public:
    QString razao, nome, cnpj, inscricao_estadual, inscricao_estadual_st, cnae, inscricao_municipal,
        regime_tributario, endereco, bairro, id_cidade, id_pais, numero, cep, telefone1, telefone2,
        telefone3, p_modalidade, p_pres_real, p_despesas_variaveis, p_despesas_fixas, p_margem_lucro,
        alicota_simples, cidade_ibge, cidade, uf, pais;
    int uf_ibge = 0;
    int pais_ibge = 0;
    int nf_ambiente = 0;
};

class TObj_DadosParametros {
public:
    TObj_DadosParametros() { zerar(); }
    void zerar();
    int F_nf_ambiente = 0;
    QString F_nf_modelo;
    int F_nf_formato_danfe = 0;
    int F_nf_serie = 0;
    QString F_nf_numero_certificado;
    QString F_logo_empresa;
    QString F_nf_email, f_nf_senha, F_nf_host, F_nf_emailhtml, f_nf_porta, f_nf_emailassunto,
        f_nf_smtp_seguro, f_nf_nome;
    QString f_data_ini_analise, f_data_fim_analise;
    int f_base_monetaria = 0;
};

// One 'S'/'N' flag per area (a null column loads as empty, which means "not allowed").
class TPermissoes {
public:
    TPermissoes();
    QString F_Login, F_Nome;
    QString F_ADM, F_CADASTRO, F_PAIS, F_ESTADO, F_CIDADE, F_CATEGORIAS_CLIENTES_FORNECEDORES,
        F_CARGOS_FUNCOES, F_CLASSIFICACAO_CLIENTES_FORNECEDORES, F_BANCOS, F_LISTA_CONTAS,
        F_TIPOS_DOCUMENTOS, F_TIPOS_CONTAS, F_PLANO_CONTAS, F_EMPRESA, F_CLIENTES, F_TRANSPORTADORES,
        F_FORNECEDORES, F_VENDEDORES, F_CAIXA, F_CONTAS_PAGAR, F_CONTAS_RECEBER, F_FLUXO,
        F_TITULOS_DESCONTADOS, F_CAIXA_CAIXA, F_EXTRATO_BANCARIO, F_PROGRAMACAO, F_ORCAMENTO_GERAL,
        F_METAS_FINANCEIRAS, F_METAS_FISICAS, F_MOVIMENTO_ESTOQUE, F_ORCAMENTO, F_CONSOLIDADO,
        F_PROJETADO, F_FICHA_TECNICA, F_ESTOQUE, F_MOVIMENTO_COMPRA, F_COMPRAS,
        F_MOVIMENTO_PRODUTO_ACABADO, F_PRODUTO_ACABADO, F_NFE, F_GERENCIAR_NOTAS, F_PRODUTOS,
        F_FIN_REMESSA, F_FIN_RETORNO, F_TABELA_PRECO, F_PARAMETROS, F_TRANFERENCIAS, F_SUB_GRUPOS,
        F_PRODUCAO, F_BACKUP, F_ORCAMENTO_VENDA, F_COM_PARAMETRO_PEDIDO, F_COM_CLASSIFICACAO,
        F_COM_CONDICAO_PAGAMENTO, F_COM_PEDIDO_VENDA, F_COM_ROMANEIO, F_NF_TRIBUTACAO, F_NF_CFOP,
        F_NF_NCM, F_NF_CST, F_NF_DETALHES_TRIBUTACAO, F_NF_OPERACAO, F_NF_PARAMETRO_NF,
        F_NF_CFOP_REFERENCIA, F_NF_TRIBUTACAO_NF, F_NF_TRIBUTACAO_CUST, F_NF_NOTA_FISCAL,
        F_NF_INUTILIZACAO, F_DRE;
    QString F_CAMINHO_ARQUIVO, F_USER_EMAIL, F_SENHA_EMAIL, F_AUTENTICA_EMAIL, F_HOST_EMAIL,
        F_SMTP_EMAIL;

    // The flags in field order with the log column each comes from.
    struct Flag {
        QString TPermissoes::*field;
        const char* column;
        const char* name;
    };
    static const Flag* flags(int* count);
    // The flag by its field name ("F_PRODUTOS"); nullptr when unknown.
    QString* flag(const QString& fieldName);
};

class TSistema_Global {
public:
    TSistema_Global();
    ~TSistema_Global();

    std::unique_ptr<TObj_DadosEmpresa> PDadosEmpresa;
    std::unique_ptr<TPermissoes> permissoes;
    std::unique_ptr<TObj_DadosParametros> PDadosParametros;

    void getDadosEmpresaBanco();
    void getDadosParametrosBanco();
    void getDadosPermissoes();

    static double Arredonda(double valor_arred, int casas_arred);
    static QString GetST_Label(const QString& status);
    static void ShowErro(const std::exception& e);
    // The exception's class as written in the code, without namespaces ("DbError").
    static QString NomeClasse(const std::exception& e);

    // Sends one message through the SMTP service; errors reach the caller. Returns what was sent
    // (to whom, with what attached), for the user.
    QString envia_email(const QString& mail_endereco, const QString& mail_nome,
                        const QString& mail_destinatario, const QString& mail_assunto,
                        const QString& mail_mensagem, const QString& mail_arquivo_anexo,
                        const QString& mail_host, const QString& mail_user, const QString& mail_pass,
                        const QString& mail_conexao_segura, const QString& mail_porta_smtp,
                        bool mail_confirmacao_leitura, const QString& email_copias);

    void onClose();

    // --- ICMS and tax-substitution look-ups (sistema_global_icms.cpp); rates in percent, a
    // missing row gives 0 (or the default text) ---
    double verifica_aliquota_icms(int cod_estab, const QString& uf, const QString& produto,
                                  const QString& consumo_cliente, const QString& consumo_operacao,
                                  const QString& flag_zf, const QString& contribuinte_icms);
    double verifica_aliquota_interna_icms(const QString& uf, const QString& produto);
    double verifica_aliquota_interna_icms_compras(const QString& uf_fornec, const QString& uf_estab,
                                                  double perc_icms);
    double verifica_aliquota_icms_frete(const QString& uf);
    // tipo "PERC": the percentage as text ("0" when none); otherwise the tax code ("" when none)
    QString verifica_reducao_icms(int cod_estab, const QString& tipo, const QString& uf,
                                  const QString& produto, const QString& flag_simples,
                                  const QString& inscricao_produtor, const QString& inscricao_estadual,
                                  const QString& modalidade, const QString& contribuinte_icms);
    double substituicao_tributaria_mva(const QString& produto, const QString& uf);
    double substituicao_tributaria_reducao(const QString& produto, const QString& uf);
    int verifica_texto_substituicao_tributaria(const QString& uf, const QString& produto);
    int verifica_texto_reducao_icms(const QString& uf, const QString& produto);

    // --- IPI look-up (sistema_global_impostos.cpp) ---
    double verifica_aliquota_ipi(const QString& produto);

    // --- sales-order rules (sistema_global_pedidos.cpp); dates as text in dd/MM/yyyy ---
    // Splits an item's commission among its sellers; the rounding remainder lands on the last.
    void calcula_distribuicao_comissao(const QString& tipo, int cod_estab, int codigo, int item,
                                       double base_comissao, double valor_comissao);
    double verifica_ultimo_preco(int cod_estab, int cliente, const QString& codigo_produto,
                                 const QString& data_ref, const QString& ficha_tecnica);
    QString verifica_ultima_condicao_pagamento(int cod_estab, int cliente, const QString& data_ref);
    bool verifica_produto_cadastrado_tabela_precos(int cod_estab, const QString& tabela, const QString& produto,
                                                   const QString& flag_tabprecos, const QString& obriga_tabprecos);
    double verifica_tabela_preco(const QString& tabela, const QString& codigo_produto);
    // Rebuilds the order's blocks from the reasons in force; true when any blocks it.
    bool bloqueia_pedido(int cod_estab, int pedido, int cliente, double valor_total_pedido, bool concedeu_desconto,
                         bool comissao_maior, int representante_pedido, int representante_cliente,
                         bool unit_dif_tab);
    void gera_registro_bloqueio(int cod_estab, int pedido, int bloqueio);

    // --- validation, numbering, date, money-base and text utilities (sistema_global_utilidades.cpp) ---
    bool verifica_produto(const QString& origem);
    double VerificaEstoque(int id_produto);
    int sugere_ultimo_movimento(int cod_estab, int movimento);
    int verifica_ultimo_movimento(int cod_estab, int movimento);
    void volta_numeracao_movimento(int cod_estab, int movimento, int registro);
    void atualiza_item_fornecedor(int fornecedor, const QString& tipo_material, const QString& material,
                                  const QString& data_mov, double unit_mov, double qtde_mov,
                                  const QString& tipo_mov);
    double pega_valor_base(int base_monetaria, const QDate& data_ref, double valor);
    // Raises std::runtime_error when the rules never give an acceptable date.
    QDate verifica_vencimento_documento(const QString& flag_final_semana, const QDate& data_venc,
                                        int num_dias, const QString& cod_vencto,
                                        const QString& flag_antecipa, const QString& dias_permitidos,
                                        const QString& multiplos);
    // Weekday digits (Sunday = 1) of the current row's flag_seg ... flag_dom that read "Sim".
    static QString monta_dias_permitidos(const zel::db::DataSet& dataset);
    static QDate retorna_periodo_inicial(const QDateTime& data_ref);
    static QDateTime retorna_final_periodo(const QDateTime& data_ref);
    bool valida_campo(const QString& tipo, const QString& valor, const QString& mostra_erro);
    static int Localiza_string(const QString& conteudo, const QString& procurado, int ocorrencia);
    static bool isST_Aberta(const QString& status);
    static bool isST_Paga(const QString& status);
    static bool isST_Inativa(const QString& status);
    static bool isST_CustodiaAberta(const QString& status);
    static bool isST_CustodiaPaga(const QString& status);
    static QString zero_esquerda(const QString& valor, int tam);
    static QString Remove_Char(const QString& Char);
    static QString RetMesExt(const QString& mes);
    static QString tira_acentos(const QString& palavra);
    static QString formata_tamanho_string(const QString& valor_str, int tamanho,
                                          const QString& alinhamento, const QString& caracter);
    static QString formata_valor(double valor, int tam, int num_dec);

    // --- IPI text, ISS and PIS/COFINS look-ups (sistema_global_tributos.cpp); imposto is "PIS"
    // or "COFINS"; tax situation "03" taxes per unit of quantity ---
    int verifica_texto_isencao_ipi(const QString& produto);
    // The product's rate, else the customer's, else the establishment's parameters'.
    double verifica_aliquota_iss(int cod_estab, int cliente, const QString& produto);
    double calcula_base_pis_cofins(const QString& imposto, double valor_total, double icms_substituto,
                                   double valor_ipi, double valor_pedagio, const QString& item_estoque,
                                   const QString& cst_imposto);
    double calcula_valor_pis_cofins(const QString& imposto, int cod_estab, const QString& item_estoque,
                                    double base_imposto, double qtde_imposto, const QString& cst_imposto);
    double retorna_aliquota_pis_cofins(const QString& imposto, int cod_estab, const QString& item_estoque,
                                       const QString& cst_imposto);

    // --- more sales-order rules (sistema_global_vendas.cpp) ---
    // The seller's commission adjusted by the seller's rules on the distance from the table price.
    double verifica_percentual_comissao(int cod_estab, const QString& produto, int cliente, int representante,
                                        double valor_venda, double preco_tabela);
    double verifica_ultima_comissao(int cod_estab, int cliente, int representante, const QString& codigo_produto,
                                    const QString& data_ref);
    // Quantity of the product in invoice requests not yet issued whose operation moves stock.
    double verifica_solicitacoes_faturamento_produto(int cod_estab, const QString& produto,
                                                     const QString& controla_lote);
    bool verifica_produto_controlado_policia_federal(const QString& produto);
    // True when the sale may go ahead; a refusal is shown and gives false.
    bool verifica_controle_policia_federal(const QString& produto, int cliente, int transportadora,
                                           int transp_redesp);
    // True when the carrier (its code) may carry controlled products.
    bool verifica_controle_policia_federal_transportadora(int transportadora);
    // An invoice took quantidade of an order item that earlier took quantidade_ant: the item's
    // invoiced quantity and the order's status follow.
    void baixa_pedido_venda(int cod_estab, int pedido, int item, double quantidade, double quantidade_ant);

    // --- money base and set-up (sistema_global_vendas.cpp) ---
    // True for the company's own base, or when the older value table has that base on that date.
    bool verifica_valor_base(int base_monetaria, const QDate& data_ref);
    // (Re)creates the company, permission and parameter records.
    void inicializar();
};

// The one instance (created at start-up before any form or data module).
TSistema_Global& Sistema_Global();
void CriarSistemaGlobal();
