#pragma once
// The purchasing screens the production module's controller opens in its work area: the
// purchase-need list, the purchase-order list (with its editor), and the dialog that turns
// sales-order items into a production order. Each frame implements zel::ui::Tela (title,
// reload, close); the controller owns it through the work panel it passes as parent.
class QWidget;

namespace compras {

// "Relação de Ordem de Compra": per material, what approved production still needs to buy.
QWidget* ShowLista_OCompra(QWidget* painel);

// "Ordem de Compra": the purchase orders with their filters, "Novo" and "Editar".
QWidget* ShowOrdemCompra(QWidget* painel);

// "Importação de Pedido de Venda", opened by "Importar" of the production-order list: shown
// modally and freed; true when a production order was created (the caller reloads its list).
bool ShowImportacaoVendaProducao(QWidget* dono);

} // namespace compras
