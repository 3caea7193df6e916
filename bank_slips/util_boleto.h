#pragma once
// Stored codes of the bank account's slip settings to the slip component's kinds.
#include "bank_slips/vorq_tipos.h"

#include <QString>

namespace TUtil {

// A bank number ("1", "001", "0033") to the layout of that bank: 001 Banco do Brasil,
// 003 Banco da Amazônia, 004 Banco do Nordeste, 008/033/353 Santander, 021 Banestes,
// 041 Banrisul, 070 BRB, 085 Cecred, 104 Caixa, 237 Bradesco, 320 Bic, 341 Itaú, 389 Mercantil,
// 399 HSBC, 422 Safra, 748 Sicredi, 756 SICOOB. Any other number, and text that is no number,
// raises EVorqBoleto naming it.
vorq::TVorqTipoCobranca GetBanco(const QString& Value);
// 2 booklet, 3 invoice, 4 with delivery receipt; any other the standard layout.
vorq::TVorqBolLayOut GetLayoutBoleto(int Codigo);
// 1..4 client issues, bank issues, bank reissues, bank does not reissue (others: client issues).
vorq::TVorqResponEmissao GetResponsavelEmissao(int Codigo);
// 1..5 simple, linked, pledged, discounted, vendor (others: simple).
vorq::TVorqCaracTitulo GetCaracTitulo(int Codigo);

} // namespace TUtil
