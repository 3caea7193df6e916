#pragma once
// The financial area's table: its ribbon actions (names in financial/acoes_financeiro.h), their
// permission flags and the screens they open. Every frame is built anew each time its action runs
// (TPri_Caixa frees the one shown before). The bank-slip actions ("Remessa", "Retorno") are the
// bank-slip area's. RegistrarListasFinanceiro installs the dialogs the payables and receivables
// lists open.
#include "app/mainwindow/alvos.h"

#include <vector>

const std::vector<Alvos::AcaoTela>& TabelaFinanceiro();
void RegistrarFinanceiro();
