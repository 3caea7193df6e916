#pragma once
// The stock area's table: its ribbon actions (names in stock/acoes_estoque.h), their permission
// flags and the screens they open: the "Estoque" page, the "Produção" page and the older stock
// forms without a button.
#include "app/mainwindow/alvos.h"

#include <vector>

const std::vector<Alvos::AcaoTela>& TabelaEstoque();
