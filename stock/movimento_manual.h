#pragma once
// Manual stock movements: the checks of the quantity and valued dialogs and their postings
// through the server procedure estoque_movimento_pro (the quantity entry always under the primary
// type of the chosen direction).
#include <QString>

namespace estoque::movimento {

// The eight arguments of estoque_movimento_pro, in its order.
struct ArgumentosMovimento {
    int p_id_produto = 0;
    double p_entrada_fisico = 0;
    double p_saida_fisico = 0;
    double p_entrada_uni_financeiro = 0;
    double p_saida_uni_financeiro = 0;
    int p_id_cliente_fornecedor = 0;
    int p_id_nf = 0;
    int p_id_tipo = 0;
};
// Calls the procedure with bound arguments (inside the caller's unit of work when one is open).
void EstoqueMovimentoPro(const ArgumentosMovimento& a);

// Labels of the failing checks of the quantity dialog, in order: "Produto,", "Quantidade,",
// "Valor é Invalido,", "Tipo, " (empty: all good).
QString ValidarQuantidade(int idProduto, const QString& quantidade, int idTipo);

// The direction of a movement type ("Entrada", "Saida"; empty when the type does not exist).
QString DirecaoTipo(int idTipo);

// Posts a manual entry or exit of q at unit value v for the product, as the type's direction
// says, under the primary type of that direction. Returns the arguments passed (nothing is posted
// for a type of another direction: p_id_produto is then 0).
ArgumentosMovimento LancarManual(int idProduto, int idTipoEscolhido, double q, double v);

// Labels of the failing checks of the valued dialog, in order: "Produto,", "Valor,",
// "Valor é Invalido,", "Tipo, ", "Cliente/Fornecedor," (empty: all good).
QString ValidarPreco(int idProduto, const QString& valor, int idTipo, int idCliFor);

// Records a new last purchase and sale price of the product: a movement of the chosen type and
// party that moves no quantity (so no balance and no amount), with v as both unit values, dated
// now. Returns the arguments passed.
ArgumentosMovimento LancarUltimoPreco(int idProduto, int idTipo, int idCliFor, double v);

} // namespace estoque::movimento
