#pragma once
// Registers the payables and receivables lists on their ribbon actions (AC_Caixa_ContasPagar,
// AC_Caixa_ContasReceber; flags F_CONTAS_PAGAR, F_CONTAS_RECEBER).
void RegistrarListasFinanceiro();
