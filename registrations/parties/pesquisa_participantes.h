#pragma once
// The statements of the party and carrier pickers: each call points the picker's dataset at the
// rows to show and opens it. Typed text is matched with "contains" and bound, never a wildcard.
#include <QString>

namespace zel::db {
class DataSet;
}

namespace participantes {

// The one party (any kind) whose id is the typed code; a code that is not a whole number gives an
// empty list.
void AbrirPesquisaPorCodigo(zel::db::DataSet& ds, const QString& codigo);
// Parties whose company, document or name contain the text, by name. tipo "cliente", "fornecedor"
// or "vendedor": that kind and "todos"; "all": customers, suppliers and "todos"; else every kind.
void PesquisarParticipantes(zel::db::DataSet& ds, const QString& tipo, const QString& texto);

// The carrier whose code is the typed one (empty list when not a whole number).
void AbrirTransportadoraPorCodigo(zel::db::DataSet& ds, const QString& codigo);
// Carriers whose name, company name or document contain the text, by name.
void PesquisarTransportadoras(zel::db::DataSet& ds, const QString& texto);

// The older searches: only parties of exactly that kind ("todos" rows are not found), by the order
// chosen: 0 company, 1 name, 2 document (each containing the text, sorted by that column), 3 ids
// from id on; any other order lists the kind unsorted.
void PesquisarParticipantesLegado(zel::db::DataSet& ds, const QString& tipo, int ordem, const QString& texto,
                                  int id);

} // namespace participantes
