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

class SentencaPreparada {
public:
    // The code of an execution refused because the statement's columns are no longer those it was
    // prepared with: prepared again, it runs.
    static constexpr int kColunasMudaram = -9001;
    // Prepares sql (with ? or :name placeholders) on the session of db; throws DbError. A statement outlives
    // its session harmlessly: once the session is closed its executions fail with the client's
    // "statement closed" (2056).
    SentencaPreparada(const QSqlDatabase& db, const QString& sql);
    ~SentencaPreparada();
    SentencaPreparada(const SentencaPreparada&) = delete;
    SentencaPreparada& operator=(const SentencaPreparada&) = delete;

    // What an execution keeps of the rows: the first, typed as primeiroValor; or every row, with
    // the values and the description of the columns the SQL driver gave for the same statement.
    enum class Leitura { PrimeiraLinha, TodasComoODriver };
    // Runs the statement with params bound in order; on failure false, with the error in erro.
    // The rows come in the execution's own round trip; what is not kept is dropped, so the session
    // is free for the next statement.
    bool executar(const QVariantList& params, DbError& erro, Leitura leitura = Leitura::PrimeiraLinha);
    qint64 linhasAfetadas() const { return linhas_; }
    // What LAST_INSERT_ID(expr) or an AUTO_INCREMENT set; invalid when nothing did.
    QVariant idInserido() const { return id_; }
    // The first column of the first row; invalid when there was no row.
    QVariant primeiroValor() const { return linha_.isEmpty() ? QVariant() : linha_.first(); }
    // The first row, column by column and typed as primeiroValor; empty when there was no row.
    const QVariantList& primeiraLinha() const { return linha_; }
    // The names of the columns the statement gives (empty for one that gives no rows).
    const QStringList& colunas() const { return colunas_; }
    // After Leitura::TodasComoODriver: every row, handed over once (the statement, kept for its next
    // execution, keeps none of them: a month's rows would otherwise stay in memory as long as it is
    // kept), and the columns described as the driver describes them (no values); an empty record for
    // a statement that gives no rows.
    QList<QVariantList> tomarLinhas() { return std::exchange(todas_, {}); }
    const QSqlRecord& registro() const { return registro_; }
    bool daLinhas() const { return !colunas_.isEmpty(); }

    // The text the server prepares: each ":name" outside quoted text made a "?"; in nomes, when
    // given, the names in the order they appear (a name written twice is there twice).
    static QByteArray Posicional(const QString& sql, QStringList* nomes = nullptr);

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
    qint64 linhas_ = 0;
    QVariant id_;
    QVariantList linha_;
    QStringList colunas_;
    QList<QVariantList> todas_;
    QSqlRecord registro_;
};

} // namespace zel::db
