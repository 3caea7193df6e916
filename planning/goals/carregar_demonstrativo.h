#pragma once
// Reads what the consolidated and projected statements of a budget need, through the planning
// data module: revenue, the chart of accounts with each category's figures, the cost of goods
// sold, the investments and the stored simulations (projetado).
#include "planning/goals/demonstrativo.h"

#include <QString>

// Realized figures of the budget's year: revenue from the goal rows, categories summed over their
// accounts, cost of goods sold from the budget's stock movement, paid investments.
TEntradaConsolidado CarregarConsolidado(int idOrcamento, const QString& ano);

// Goals: revenue goal, categories (taxes and variable costs as their monthly percentages of the
// month's revenue goal), cost of product, investments, and the stored simulations.
TEntradaProjetado CarregarProjetado(int idOrcamento, const QString& ano);

namespace projetado {

// Stores the three values of one key of the budget: "pro_sinetico" (the revenue increases) or a
// fixed-cost category id. Empty texts store empty values; a text that is not a number raises
// std::invalid_argument before anything is written. One row per budget and key.
void Salvar(int idOrcamento, const QString& chave, const QString& sim1, const QString& sim2, const QString& sim3);

} // namespace projetado
