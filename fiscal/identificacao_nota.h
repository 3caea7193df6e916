#pragma once
// How a screen names the note it acts on, so the clerk sees which one before anything is sent or
// stored: its number, series and access key, read from the note's row.
#include <QString>

namespace zel::fiscal {

// "NF-e nº 000000123, série 1, chave 3524 0311 ... 5770" ("..., ainda sem chave de acesso" before
// the note is signed); empty when there is no such note.
QString IdentificacaoNota(int Identificador);

// The note's key as stored (44 digits; empty when it has none or there is no such note).
QString ChaveDaNota(int Identificador);

} // namespace zel::fiscal
