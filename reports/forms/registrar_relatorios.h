#pragma once
// Registers the report area: the twelve actions of the "Relatório" page open their dialogs, the
// report preview with its PDF and spreadsheet exports, and the company-framed prints the planning
// screens and the order list use.
void RegistrarRelatorios();
