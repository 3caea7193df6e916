#pragma once
// The bank-slip area's registration: the screens of its ribbon actions ("Remessa", "Retorno")
// and the paper and preview output of the slip printer.
void RegistrarBoletos();
