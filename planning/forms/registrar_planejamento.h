#pragma once
// Registers the planning area's table (the ribbon actions of the planning page and the goal
// screens, with their flags) and sets the budget screens' factories (budget header list, budget,
// income statement) as the targets of their actions; RegistrarTelasMetas sets the goal screens'.
void RegistrarPlanejamento();
