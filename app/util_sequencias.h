#pragma once
// Named sequences, legacy counters and one-shot query routines of TUtil.
#include "platform/db/dataset.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace zel::db {
class Connection;
class DataSet;
}

namespace TUtil {

// Next value of a named sequence (IDENTIFICADOR), -1 when the row is missing. One atomic
// statement advances the row and answers with the new value (one round trip), so two users never
// get the same value. Inside the caller's unit of work (or transaction) it is part of it and given
// back by its rollback; on its own it is its own unit, retried after a deadlock or cluster
// conflict. A failure shows "Não foi possível gerar o código identificador. Motivo: ..." and
// raises SilentAbort, except a conflict inside a unit, passed on untouched for the unit to retry.
// TratarTransacao is kept for the callers: one statement needs no transaction of its own.
int GetSequence(const QString& NomeSequence, bool TratarTransacao = true);
int GetSequence(const QString& NomeSequence, bool TratarTransacao, zel::db::Connection& c);
// The first of Quantos (at least 1) consecutive values of a named sequence, taken by the same one
// statement as GetSequence, with its failures; -1 when the row is missing.
int GetSequenceBloco(const QString& NomeSequence, int Quantos, zel::db::Connection& c);
int GetSequenceAtual(const QString& NomeSequence, bool TratarTransacao = true);
// Sets the current value of a named sequence (the next GetSequence returns Valor + 1).
void AlterarSequence(const QString& Nome, int Valor, bool Transacao = true);
// Next value of a legacy counter (INCREMENTAL), creating it at 1, by one atomic statement in the
// caller's unit if any. On failure shows the error and raises SilentAbort: no value is returned
// that was not stored.
int Incrementar(zel::db::Connection& Connection, const QString& Campo);
// The next code of a table's column from its counter row (IDENTIFICADOR row `contador`), in place
// of max(coluna)+1 at each save: one atomic statement advances the row; the first use creates it
// past the table's highest code. Runs in the caller's unit of work; the id is noted with it, so a
// duplicate key on it (a code stored without the counter) makes the unit run again with the
// counter moved past the table. tabela and coluna are names from the caller's code.
int ProximoCodigo(zel::db::Connection& c, const QString& contador, const QString& tabela, const QString& coluna);
// The first of `quantos` (at least 1) consecutive codes taken the same way in one statement, each
// noted with the unit as ProximoCodigo notes its one.
int ProximosCodigos(zel::db::Connection& c, const QString& contador, const QString& tabela, const QString& coluna,
                    int quantos);
// Codes of several counters at once, in one statement when their rows are there: for each request
// the first of its `quantos` codes, taken and noted as ProximosCodigos takes them. Each counter is
// asked once.
struct PedidoCodigos {
    QString contador, tabela, coluna;
    int quantos = 1;
};
QList<int> ProximosCodigos(zel::db::Connection& c, const QList<PedidoCodigos>& pedidos);
// A code typed by hand: the counter is moved up to it, so it is not handed out later.
void ReservarCodigo(zel::db::Connection& c, const QString& contador, const QString& tabela, const QString& coluna,
                    int codigo);
int GetRandomTransacao();

// One-shot queries on the shared connection. Table and column names are the caller's code (checked
// to be plain names, never typed text); values are bound. A failure shows "Não foi possível
// carregar o valor da/do " + NomeTabela and gives the empty result.
// Open dataset of Sql; none when it has no row.
std::unique_ptr<zel::db::DataSet> GetDataSet(const QString& NomeTabela, const QString& Sql);
// Sql (plus " WHERE CampoChave = :CampoChave" when PreencheCampoChave) with the parameter
// CampoChave = ValorChave; without PreencheCampoChave, Sql must hold that parameter already.
std::unique_ptr<zel::db::DataSet> GetDataSet(const QString& NomeTabela, const QString& Sql,
                                             const QString& CampoChave, int ValorChave,
                                             bool PreencheCampoChave);
// "SELECT CamposRetorno FROM Tabela WHERE CampoChave = :CampoChave".
std::unique_ptr<zel::db::DataSet> GetDataSet(const QString& NomeTabela, const QString& Tabela,
                                             const QString& CampoChave, const QString& CamposRetorno,
                                             int ValorChave);
// CampoRetorno of the first row of Sql as integer; 0 when there is no row.
int GetValor(const QString& NomeTabela, const QString& Sql, const QString& CampoRetorno);
// CampoRetorno of the row of Tabela whose CampoChave is ValorPesquisa, as text; empty when none.
QString GetValor(const QString& NomeTabela, const QString& Tabela, const QString& CampoChave,
                 const QString& CampoRetorno, int ValorPesquisa);

// Search builder on a dataset; failures (bad SQL, a missing parameter) reach the caller.
// Appends Valor to the dataset's SQL (no separator); Inicial empties it (and its parameters) first.
void AddQuery(zel::db::DataSet& Query, const QString& Valor, bool Inicial);
void AddQueryParameters(zel::db::DataSet& Query, const QString& Nome, const QVariant& Valor);
// Sql with parameter Nome = Valor; a Null value appends " AND 1 = 0" instead, so no row comes back.
void AddQueryParams(zel::db::DataSet& Query, const QString& Sql, const QString& Nome, const QVariant& Valor);
void OpenQuery(zel::db::DataSet& Query);
void CloseQuery(zel::db::DataSet& Query);
// Reopens Query as SqlBase + " WHERE 1 = 1 " + Condicao + " AND N = :N " for each name N of
// Campos (split at commas and blanks) with the value of the same position in Valores.
zel::db::DataSet& PesquisarRegistro(zel::db::DataSet& Query, const QString& SqlBase, const QString& Condicao,
                                    const QString& Campos, const QVariantList& Valores);
// Copies NomeCampoDe of DataSetDe's current row into NomeCampoPara of DataSetPara as text, integer,
// number or date/time after Tipo; other types copy nothing.
void PreencherValor(zel::db::DataSet& DataSetPara, const QString& NomeCampoPara, const zel::db::DataSet& DataSetDe,
                    const QString& NomeCampoDe, zel::db::FieldType Tipo);

QString ParseToSql(const QString& Valor);
QString Parser(const QString& Coluna, const QString& ParserText, QChar SeparadorCampos);
QString UndoParser(const QString& Coluna, const QString& ParserText, QChar SeparadorCampos);
bool ExisteCampoDataSet(const zel::db::DataSet& DataSet, const QString& Campo);

} // namespace TUtil
