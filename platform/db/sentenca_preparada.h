#pragma once
// A statement prepared once on a session and executed many times through the client library
// itself. The SQL driver resets a prepared statement on the server before every execution, one
// more round trip each time; a statement whose last result was read to its end needs no reset, so
// here one execution is one round trip.
#include "platform/db/connection.h"

#include <QByteArray>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <utility>

namespace zel::db {

// What one execution answered. Its rows are typed by the columns that execution described, never
// by those of an earlier one: a column whose type another session changed is read as it is now.
struct RespostaDaSentenca {
    qint64 linhasAfetadas = 0;
    // What LAST_INSERT_ID(expr) or an AUTO_INCREMENT set; invalid when nothing did.
    QVariant idInserido;
    // The names of the columns the statement gives (empty for one that gives no rows).
    QStringList colunas;
    // After Leitura::PrimeiraLinha: the first row, column by column; empty when there was no row.
    QVariantList primeiraLinha;
    // After Leitura::TodasComoODriver: every row, and the columns described as the driver describes
    // them (no values); an empty record for a statement that gives no rows.
    QList<QVariantList> linhas;
    QSqlRecord registro;

    // The first column of the first row; invalid when there was no row.
    QVariant primeiroValor() const { return primeiraLinha.isEmpty() ? QVariant() : primeiraLinha.first(); }
};

class SentencaPreparada {
public:
    // The code of an execution refused because the statement's columns are no longer as many as it
    // was prepared with (the client library refuses such an answer): prepared again, it runs.
    static constexpr int kColunasMudaram = -9001;
    // Prepares sql (with ? or :name placeholders) on the session of db; throws DbError. A statement outlives
    // its session harmlessly: once the session is closed its executions fail with the client's
    // "statement closed" (2056).
    SentencaPreparada(const QSqlDatabase& db, const QString& sql);
    ~SentencaPreparada();
    SentencaPreparada(const SentencaPreparada&) = delete;
    SentencaPreparada& operator=(const SentencaPreparada&) = delete;

    // What an execution keeps of the rows: the first, integers as 64 bits; or every row, each value
    // of the type the SQL driver gives a column of its kind, with the columns described as the
    // driver describes them.
    enum class Leitura { PrimeiraLinha, TodasComoODriver };
    // Runs the statement with params bound in order; on failure false, with the error in erro.
    // The rows come in the execution's own round trip; what is not kept is dropped, so the session
    // is free for the next statement.
    bool executar(const QVariantList& params, DbError& erro, Leitura leitura = Leitura::PrimeiraLinha);
    // The answer of the last execution, handed over once: the statement, kept for its next
    // execution, keeps none of its rows (a month's rows would otherwise stay in memory as long as
    // it is kept).
    RespostaDaSentenca tomarResposta() { return std::exchange(r_, {}); }

    // Runs sql once on the session of db without keeping it prepared, for when the server will keep
    // no more prepared statements: the values go in the statement's text as literals the client
    // library escapes for the session (numbers and dates as such, bytes in hexadecimal), and the
    // answer is read and typed as executar reads and types it.
    static bool ExecutarSemManter(const QSqlDatabase& db, const QString& sql, const QVariantList& params,
                                  DbError& erro, Leitura leitura, RespostaDaSentenca& r);

    // The text the server prepares: each ":name" outside quoted text made a "?"; in nomes, when
    // given, the names in the order they appear (a name written twice is there twice).
    static QByteArray Posicional(const QString& sql, QStringList* nomes = nullptr);

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
    RespostaDaSentenca r_;
};

} // namespace zel::db
