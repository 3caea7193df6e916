#pragma once
// Number voiding: whether a note already holds a number of a range, and the record of a voiding
// the tax authority accepted (the range row and one placeholder note "I" per number).
#include <QDateTime>
#include <QString>

namespace zel::fiscal {

// True when any note of the model and series (compared as numbers when they are digits, so "001"
// and "1" are one series) has a number from Inicio to Fim, whatever its status.
bool ExisteNFGeradaInutilizacao(const QString& Modelo, const QString& Serie, int Inicio, int Fim);

// Records an accepted voiding. Transacao true: the range row is stored in a unit of its own first
// (the voiding is done at the tax authority and must not be lost), then the placeholder notes in
// another; a failure shows "Não foi possível atualizar a Inutilização da NFe. Motivo: ..." and ends
// in SilentAbort. Transacao false: both in the caller's unit, a failure raises DbError with that text.
void InserirInutilizacaoNF(const QString& Justificativa, int Ano, int Modelo, int Serie, int NumeroInicial,
                           int NumeroFinal, const QString& Protocolo, const QDateTime& DataRecebimento,
                           const QString& Motivo, int Status, bool Transacao);

} // namespace zel::fiscal
