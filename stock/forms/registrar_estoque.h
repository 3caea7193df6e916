#pragma once
// Registers the stock area's table (its ribbon actions and screens, app/mainwindow/alvos.h) and
// installs its pickers, dialogs and prints.
void RegistrarEstoque();
