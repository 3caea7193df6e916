#pragma once
// The program's one slip component with its printer linked, shared by the slip screens (and by
// whoever prints or writes slips through the receivable slip routines). Created on first use.
#include "bank_slips/impressao/vorq_boleto_fc.h"

namespace vorq {

TVorqBoleto& ComponenteBoleto();
TVorqBoletoFCFortes& ImpressoraBoleto();

} // namespace vorq
