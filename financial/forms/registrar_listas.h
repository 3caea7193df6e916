#pragma once
// Installs the dialogs the payables and receivables lists open (entry forms, reversal, multiple
// payment's interest and new instalment); the lists themselves are in the financial table.
void RegistrarListasFinanceiro();
