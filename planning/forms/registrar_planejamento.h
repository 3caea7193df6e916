#pragma once
// Registers the planning area's budget screens (budget header list, budget, income statement)
// as the targets of their ribbon actions.
void RegistrarPlanejamento();
