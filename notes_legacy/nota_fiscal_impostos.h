#pragma once
// Tax and stock routines of the sales-note editor: ICMS, ICMS substitution, IPI and PIS/COFINS of
// one item, read from the older tax registrations (per-state details, NCM, per-state NCM rules),
// the company and the party. Rates are percentages; roundings are to 2 places.
#include <QString>

namespace zel::db {
class DataSet;
}

namespace nota_fiscal {

// What the editor keeps of its pickers while it is open; each text empty until chosen.
struct Contexto {
    int idCliente = 0;   // 0: no party chosen
    QString contribuinte, consumidor, simples, produtor, inscricao, liminar;
    int idFornecedor = 0;
    QString inscricaoFornecedor;
    QString zonaFranca, consumo, cstPis, cstCofins;   // of the item's operation
    int tipoFrete = 9;                                // of the header
    // The ICMS carried inside its own base (nothing sets it yet).
    bool icmsNaBase = false;
};

// The party's flags as its picker gives them, for a note opened with its party already chosen.
void CarregarParte(Contexto& ctx, int idCliente);

// The state of the company (empresa 1, through its city).
QString UfEmpresa();
// The state of a party's NF-e address (first or second address as end_nfe says).
QString UfParte(int idCliente);

// Product arguments are materia_prima ids.
double verifica_aliquota_icms(const QString& uf, int produto, const QString& consumo_cliente,
                              const QString& consumo_operacao, const QString& flag_zf,
                              const QString& contribuinte_icms);
// tipo "PERC": the percentage as text ("0" when none); otherwise the reduction's taxation text.
QString verifica_reducao_icms(const QString& tipo, const QString& uf, int produto, const QString& flag_simples,
                              const QString& inscricao_produtor, const QString& inscricao_estadual,
                              const QString& modalidade, const QString& contribuinte_icms);
double verifica_aliquota_icms_frete(const QString& uf);
// simples: the party's Simples Nacional flag ("Sim" takes the Simples MVA of the state rule).
double substituicao_tributaria_mva(int produto, const QString& uf, const QString& simples = QString());
double substituicao_tributaria_reducao(int produto, const QString& uf);
double verifica_aliquota_interna_icms(const QString& uf, int produto);

// imposto: "PIS" or "COFINS".
double calcula_base_pis_cofins(const QString& imposto, double valor_total, double icms_substituto, double valor_ipi,
                               double valor_pedagio, int item_estoque, const QString& cst_imposto);
double calcula_valor_pis_cofins(const QString& imposto, int item_estoque, double base_imposto, double qtde_imposto,
                                const QString& cst_imposto);
double retorna_aliquota_pis_cofins(const QString& imposto, int item_estoque, const QString& cst_imposto);

// The product's current physical stock against a quantity; tells the user when it is short.
bool VerificaEstoque(const QString& id_produto, double quantidade);
// One stock movement of the product, "Saida" or "Entrada", valued at the last purchase price.
bool BaixaEstoque(const QString& id_produto, const QString& tipo, const QString& numero_nota,
                  const QString& id_cliefor, double saida_fisico, double entrada_fisico,
                  double ultimo_preco_compra_db, double ultimo_preco_venda_db);

// The item's merchandise: valor_merc_tot = quantity x unit value, valor_merc_liq and valor_total
// that less the discount.
void CalculaMercadoria(zel::db::DataSet& item);

// The item calculation as the editor runs it while the user moves through the item's fields. It
// keeps the working ICMS base and reduction between calls. The item is the current row of the
// note's stored items, in insert or edit state.
class TImpostosItem {
public:
    Contexto ctx;
    double base = 0;            // the working ICMS base
    double reducaoValor = 0;    // the part of the base taken by the reduction
    QString reducaoTexto;       // the reduction's taxation text

    // The rule arguments when no party is chosen: a contributor that is no producer, with the
    // supplier's registration and "Não" for the free-zone and consumption flags.
    QString uf() const;
    QString contribuinte() const;
    QString produtor() const;
    QString inscricao() const;
    QString zonaFranca() const;

    void calcula_base1_icms(const zel::db::DataSet& item);
    double calcula_valor1_icms(const zel::db::DataSet& item, const QString& flag_red_icms,
                               const QString& flag_consumo, const QString& flag_zf);

    // Entering the item's ICMS base, ICMS value and IPI value.
    void EntrarBaseIcms(zel::db::DataSet& item);
    void EntrarValorIcms(zel::db::DataSet& item);
    static void EntrarValorIpi(zel::db::DataSet& item);
    // Leaving the IPI base: the refusal text, empty when the base may stay.
    static QString SairBaseIpi(const zel::db::DataSet& item);

    // The ICMS and IPI taxation texts of an operation.
    static QString TributacaoIcms(const QVariant& idOperacao);
    static QString TributacaoIpi(const QVariant& idOperacao);
};

} // namespace nota_fiscal
