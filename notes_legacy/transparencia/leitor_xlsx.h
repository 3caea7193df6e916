#pragma once
// A small reader of the first worksheet of an .xlsx file (a zip of XML parts): the cell values
// from A1 to the last used cell, as text. Sizes are bounded, XML is read without a document type
// or network access, and any damaged file gives an ErroXlsx saying what and where.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <stdexcept>

class ErroXlsx : public std::runtime_error {
public:
    explicit ErroXlsx(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

struct PlanilhaXlsx {
    int linhas = 0;   // the last used row (1-based); 0 for an empty sheet
    int colunas = 0;  // the last used column (1-based)
    // celulas[r][c]: row r + 1, column c + 1; linhas x colunas, empty text for empty cells
    QVector<QVector<QString>> celulas;
};

struct LimitesXlsx {
    qint64 arquivo = 64LL * 1024 * 1024;     // the file itself
    qint64 parte = 64LL * 1024 * 1024;       // one unpacked part
    qint64 celulas = 4LL * 1024 * 1024;      // rows x columns of the used range
    int entradas = 10000;                    // entries of the zip's directory
};

// Numbers are given in the Brazilian format (decimal comma); shared texts and inline texts as
// they are; a formula's cached value as its value.
PlanilhaXlsx LerPrimeiraPlanilha(const QByteArray& arquivo, const LimitesXlsx& limites = {});
PlanilhaXlsx LerPrimeiraPlanilhaArquivo(const QString& caminho, const LimitesXlsx& limites = {});
