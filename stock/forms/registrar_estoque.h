#pragma once
// Registers the stock area's screens on the "Estoque" ribbon actions (app/mainwindow/alvos.h).
void RegistrarEstoque();
