#pragma once
// The registrations area's table: its ribbon actions (names in registrations/acoes_cadastros.h),
// their permission flags and the screens they open, catalogues, price tables, cost centres,
// accounts, base currencies, parameters, parties and the company form.
#include "app/mainwindow/alvos.h"

#include <vector>

const std::vector<Alvos::AcaoTela>& TabelaCadastros();
// Registers the table (actions and screens) and hands the party picker to the company form.
void RegistrarCadastros();
