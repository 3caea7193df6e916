#pragma once
// The bank-account box of the slip screens, filled from the financial data module's account
// lookup (accounts that issue slips), closed and reopened each time: data = the account id.
class QComboBox;
#include <QVariant>

namespace boleto_telas {

void PreencherContas(QComboBox* Combo);
// The chosen account's id; null when none is chosen.
QVariant ContaEscolhida(const QComboBox* Combo);
// Chooses the account by id (tests and start-up); false when it is not listed.
bool EscolherConta(QComboBox* Combo, int Id);

} // namespace boleto_telas
