#pragma once
// Registers the stock screens with the ribbon's actions (product list, movement list,
// sub-groups, the reports page's inventory) and installs the product pickers.
void RegistrarTelasEstoque();
