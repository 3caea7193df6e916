#pragma once
// Stored codes of the bank account's slip settings to the slip component's kinds.
#include "bank_slips/vorq_tipos.h"

#include <QString>

namespace TUtil {

// A bank number ("1", "001", "0033"; text that is no number counts as 1) to its layout:
// 001 Banco do Brasil, 033/353/008 Santander, 104 Caixa, 237 Bradesco, 341 Itaú, 389 Mercantil,
// 748 Sicredi, 756 SICOOB, 041 Banrisul, 021 Banestes; any other the HSBC layout.
vorq::TVorqTipoCobranca GetBanco(const QString& Value);
// 2 booklet, 3 invoice, 4 with delivery receipt; any other the standard layout.
vorq::TVorqBolLayOut GetLayoutBoleto(int Codigo);
// 1..4 client issues, bank issues, bank reissues, bank does not reissue (others: client issues).
vorq::TVorqResponEmissao GetResponsavelEmissao(int Codigo);
// 1..5 simple, linked, pledged, discounted, vendor (others: simple).
vorq::TVorqCaracTitulo GetCaracTitulo(int Codigo);

} // namespace TUtil
