#pragma once
// The bank-slip area's registration: its table of ribbon actions ("Remessa", "Retorno") with
// their screens, and the paper and preview output of the slip printer.
void RegistrarBoletos();
