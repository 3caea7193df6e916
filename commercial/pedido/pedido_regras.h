#pragma once
// Rules of the order screens that run without a screen: the item total, the freight spread over
// the items, the checks and save of the order header and of an item, the dimensional price, the
// manual close with its stock exits and the cancellation from the list.
#include "platform/db/dataset.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace pedido {

// The order list's filter panel.
struct FiltroPedido {
    QString numero, numeroCliente;
    int cliente = 0;                 // 0: any customer
    int condicional = 0;             // 0 all, 1 'N', 2 'C', 3 'E'
    bool aberta = false, parcialmente = false, baixado = false, cancelado = false;
    int periodo = 0;                 // 0 all, 1 order date, 2 delivery, 3 conditional date
    QDate de, ate;
};
// Reopens the order list with the filter: conditions in the panel's order, values bound.
void FiltrarPedidos(zel::db::DataSet& pedidos, const FiltroPedido& f);

struct ValoresItem {
    double quantidade = 0, valorUnitario = 0, desconto = 0, acrescimo = 0;
    double percIcms = 0, percIpi = 0, percIcmsSt = 0;
    double frete = 0, seguro = 0, outros = 0;
};

// Q×V − discount + surcharge + the three taxes on Q×V + freight + insurance + other; not rounded.
double TotalItem(const ValoresItem& v);
// VNI_TOTAL_ITEM of the item row being edited from its own columns.
void CalcularTotalItem(zel::db::DataSet& item);

// Spreads the order's freight percentage over every item: base = total − freight; total = base +
// base × perc / 100; freight = total − base. Each item is posted (applied at once).
void DistribuirFrete(zel::db::DataSet& itens, double percentualFrete);

// The order header checks of "Salvar" (and of the first "Novo" of an item). Refusals are warnings
// followed by a silent abort; the missing-customer list answers false. clienteAntes: the customer
// the row had when the edit began (invalid for a new order).
bool ValidarPedido(zel::db::DataSet& pedido, const QVariant& clienteAntes);
// Posts the header (id and number assigned) and, when the freight percentage changed, spreads it.
void SalvarPedido(zel::db::DataSet& pedido, zel::db::DataSet& itens, const QVariant& freteAntes);

// Item checks of the item editor's "Salvar": false with the field list shown once.
bool ValidarItem(const QString& statusPedido, zel::db::DataSet& item);
// The unit price of a product in a price table (0 when it has none there).
double PrecoTabela(int idProduto, int idTabela);
// The dimensional price: unit price := band price × length; without a band the message and false.
bool CalcularValorDimensional(zel::db::DataSet& item, int codigoTabelaProduto);
// The remark an item of a dimensional product is saved with.
QString ObservacaoDimensional(const QString& diametro, double comprimento);

// F3 on the order list: stock exits of what is left of each open item, the items and the order
// 'F', all in one unit of work. Silent when the company does not write orders off; warnings when
// no order or a wrong status is given. Answers true when the order was closed (the message shown).
bool FecharPedido(int idPedido, const QString& statusPedido);
// The order editor's abandon of a new order it stored only for its items: the order goes with its
// items and their grid cells in one unit of work, as long as it is still open and nothing was made
// of it (a note or a production order). True when nothing is left; a failure or refusal is shown
// as a warning "Não foi possível descartar o Pedido. Motivo: ..." and keeps everything.
bool DescartarPedido(int idPedido);
// "Cancelar" of the order list on its current row; true when cancelled.
bool CancelarPedidoLista(zel::db::DataSet& pedidos);

} // namespace pedido
