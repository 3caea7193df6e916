#pragma once
// Installs the stock screens' pickers and dialogs (product pickers, grid and lot views, the NCM
// picker of the product form, the product picker of the price tables' composition screen) and
// the inventory print.
void RegistrarTelasEstoque();
