#pragma once
// Named sequences, legacy counters and one-shot query routines of TUtil.
#include <QString>
#include <QVariant>

namespace zel::db {
class Connection;
class DataSet;
}

namespace TUtil {

// Next value of a named sequence (IDENTIFICADOR), -1 when the row is missing. The row is locked
// while it is read and advanced, so two users never get the same value; with TratarTransacao
// false it runs inside the caller's transaction.
int GetSequence(const QString& NomeSequence, bool TratarTransacao = true);
int GetSequence(const QString& NomeSequence, bool TratarTransacao, zel::db::Connection& c);
int GetSequenceAtual(const QString& NomeSequence, bool TratarTransacao = true);
// Sets the current value of a named sequence (the next GetSequence returns Valor + 1).
void AlterarSequence(const QString& Nome, int Valor, bool Transacao = true);
// Next value of a legacy counter (INCREMENTAL), creating it at 1. Joins the caller's transaction
// instead of committing it.
int Incrementar(zel::db::Connection& Connection, const QString& Campo);
int GetRandomTransacao();

QString ParseToSql(const QString& Valor);
QString Parser(const QString& Coluna, const QString& ParserText, QChar SeparadorCampos);
QString UndoParser(const QString& Coluna, const QString& ParserText, QChar SeparadorCampos);
bool ExisteCampoDataSet(const zel::db::DataSet& DataSet, const QString& Campo);

} // namespace TUtil
