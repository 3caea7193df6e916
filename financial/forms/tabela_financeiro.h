#pragma once
// The financial area's table: its ribbon actions, their permission flags and the screens they
// open. The entry forms and dialogs open from the payables and receivables lists.
#include "app/mainwindow/alvos.h"

#include <vector>

const std::vector<Alvos::AcaoTela>& TabelaFinanceiro();
void RegistrarFinanceiro();
