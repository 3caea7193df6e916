#pragma once
// Registers the stock screens with the ribbon's actions (product list, movement list,
// sub-groups) and installs the product pickers and the inventory print.
void RegistrarTelasEstoque();
