#pragma once
// The note follows the tax authority's answer: authorised ("F", stock posted again), cancelled
// ("C") or denied ("D", stock removed, instalments not paid cancelled, order links undone and the
// orders recomputed; a paid instalment keeps its payment and a warning names it once the note is
// stored). Each step is one unit of work; a failure shows the step's warning with the reason
// and aborts silently (zel::ui::SilentAbort), so nothing is ever reported as done when it is not.
#include <QString>

namespace zel::fiscal {

// Dispatch by the answer's cStat: 100 and 150 authorise, 101 and 155 cancel, 110 denies; any
// other code (204, 539, ...) changes nothing and shows nothing.
void AtualizarStatusNFe(int Identificador, int Status, const QString& Protocolo);
// "F" with NFE_FATURAMENTO_PROTOCOLO, the note's movements replaced by a fresh posting, committed
// together.
void AtualizarStatusNFeFaturada(int Identificador, const QString& Protocolo);
// "C" with NFE_CANCELAMENTO_PROTOCOLO; stock, unpaid instalments and order links undone.
void AtualizarStatusNFeCancelada(int Identificador, const QString& Protocolo);
// "D" with NFE_DENEGADO_PROTOCOLO; as the cancellation otherwise.
void AtualizarStatusNFeDenegada(int Identificador, const QString& Protocolo);

} // namespace zel::fiscal
