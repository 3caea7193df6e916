#pragma once
// The product form's rules: the price/markup rule, the checks before a save, the code handed to a
// product saved without one, and the save itself (product row, kit rows, opening stock entry) as
// one unit of work. No widgets: the form calls these with what its boxes hold.
#include "platform/db/dataset.h"

#include <QObject>
#include <QString>
#include <optional>

namespace estoque::produto {

// "0.0000"-style text of the user's locale for a value with n decimals (Brazilian format).
QString FormatarNumero(double v, int casas);
// A number typed in the user's format; empty when the text is not one.
std::optional<double> LerNumero(const QString& texto);

// Leaving cost or markup (both boxes hold text): a markup of 100 or more, or below 0, is refused
// with its message (the markup becomes 0); otherwise, with cost and markup above 0, the sale price
// is cost × 100 ÷ (100 − markup).
struct ResultadoPreco {
    QString mensagem;                  // not empty: refused, markup reset to 0
    std::optional<double> valorVenda;  // set: the new sale price
};
ResultadoPreco AoSairCustoOuMarkup(const QString& custo, const QString& markup);
// Leaving the sale price (cost and sale hold text, both above 0): the markup text, "0.00" format.
std::optional<QString> AoSairValorVenda(const QString& custo, const QString& venda);

// What the checks before a save read from the form.
struct CamposProduto {
    QString codigo;
    QVariant id;             // null for a new product
    QString nome, unidade, ncm;
    QVariant tipoProduto;    // null: none chosen
    QString movimentaEstoque;
    QString textoTributacaoSaida;
};
// True when another product has the code ("SELECT count(id) ... codigo = ? and id <> ?"); a
// failing query counts as in use.
bool CodigoEmUso(const QString& codigo, const QVariant& id);
// The labels of the missing required fields, in the order of the checks ("Nome, Unidade de Medida, ").
QString CamposFaltando(const CamposProduto& c);

// The product row and the kit rows the form edits.
class DadosProduto : public QObject {
public:
    explicit DadosProduto(QObject* parent = nullptr);
    zel::db::DataSet* CDS_Produtos;     // materia_prima, one row
    zel::db::DataSet* CDS_Produto_Kit;  // MATERIA_PRIMA_COMPOSICAO of the product, with the item's code, name, unit
    // Opens the product (id null: no row) and its kit rows.
    void Abrir(const QVariant& id);
    void AbrirKit(const QVariant& idPai);
    // A new row with the form's defaults.
    void Novo();
};

// The tax data a product takes from the tax rules it names ("Tributação" of "Saída" and of
// "Entrada"): each rule's own tax columns become the product's columns of that direction
// (PTR_S_..., PTR_E_... by the same names after the prefix), its CFOP the product's CFOP of that
// direction; the exit rule's kind of taxation (ICMS or ISSQN) becomes the product's; the rule's
// NCM, CEST and item type fill those of the product that are still empty. A direction without a
// rule keeps what the product holds. The note items read these columns in the simple tax
// configuration. The row must be in insert or edit state.
void AplicarTributacoesProduto(zel::db::DataSet& p);

// Saves the product being edited with its pending kit changes, in one unit of work. A new
// product gets its id from the database, a code from "GEN_CODIGO_PRODUTO" ("000042") when none
// was typed, its kit rows linked to it, and its opening stock entry through estoque_movimento_pro
// with the primary entry type. Returns the new product's id (0 for an existing product).
// Raises the database's error; nothing stays half stored.
int GravarProduto(DadosProduto& d);

// Next free code from the sequence: six digits at least, drawn again while taken.
QString GerarCodigoProduto();

// The id of the primary type of a direction ("Entrada" / "Saida"); 0 when there is none.
int TipoPrimario(const QString& direcao);

} // namespace estoque::produto
