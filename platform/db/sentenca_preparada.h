#pragma once
// A statement prepared once on a session and executed many times through the client library
// itself. The SQL driver resets a prepared statement on the server before every execution, one
// more round trip each time; a statement whose last result was read to its end needs no reset, so
// here one execution is one round trip.
#include "platform/db/connection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace zel::db {

class SentencaPreparada {
public:
    // Prepares sql (with ? or :name placeholders) on the session of db; throws DbError. A statement outlives
    // its session harmlessly: once the session is closed its executions fail with the client's
    // "statement closed" (2056).
    SentencaPreparada(const QSqlDatabase& db, const QString& sql);
    ~SentencaPreparada();
    SentencaPreparada(const SentencaPreparada&) = delete;
    SentencaPreparada& operator=(const SentencaPreparada&) = delete;

    // Runs the statement with params bound in order; on failure false, with the error in erro.
    // The first row is kept when the statement gives rows; the rest is read and dropped, so the
    // session is free for the next statement.
    bool executar(const QVariantList& params, DbError& erro);
    qint64 linhasAfetadas() const { return linhas_; }
    // What LAST_INSERT_ID(expr) or an AUTO_INCREMENT set; invalid when nothing did.
    QVariant idInserido() const { return id_; }
    // The first column of the first row; invalid when there was no row.
    QVariant primeiroValor() const { return linha_.isEmpty() ? QVariant() : linha_.first(); }
    // The first row, column by column and typed as primeiroValor; empty when there was no row.
    const QVariantList& primeiraLinha() const { return linha_; }
    // The names of the columns the statement gives (empty for one that gives no rows).
    const QStringList& colunas() const { return colunas_; }

private:
    struct Estado;
    std::unique_ptr<Estado> e_;
    qint64 linhas_ = 0;
    QVariant id_;
    QVariantList linha_;
    QStringList colunas_;
};

} // namespace zel::db
