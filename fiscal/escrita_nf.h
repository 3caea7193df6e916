#pragma once
// How the fiscal data module's writers treat their Transacao flag: true runs the work as a unit of
// its own on the shared connection and, when it fails, shows "Não foi possível ... Motivo: " with
// the failure and ends the action quietly; false runs it in the caller's unit, where a failure
// becomes a DbError with the same text (a conflict the caller's unit retries passes untouched).
#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace zel::db {
class Connection;
}

namespace zel::fiscal {

void EscreverNF(bool Transacao, const QString& Motivo, const std::function<void()>& Corpo);

// New note item rows, each as the one-row insert of the note items takes it (its texts checked the
// same way), written in the caller's unit in a few multi-row statements kept prepared on the
// session.
void InserirItensNotaFiscal(const QList<QVariantMap>& Itens, zel::db::Connection& c);

} // namespace zel::fiscal
