#pragma once
// Tax-transparency rates per NCM read from a spreadsheet and written into nf_ncm.
#include "notes_legacy/transparencia/leitor_xlsx.h"

#include <QString>
#include <QVector>
#include <stdexcept>

// The grid as the import dialog holds it: grid row k - 1 is spreadsheet row k (row 0 the
// headings), grid column c is spreadsheet column c (column 0 stays empty).
using GradeTransparencia = QVector<QVector<QString>>;

inline constexpr int kColunaNcm = 1;
inline constexpr int kColunaAliqNacional = 2;
inline constexpr int kColunaAliqImportacao = 3;

GradeTransparencia GradeDaPlanilha(const PlanilhaXlsx& planilha);

// A rate that is no number, or no percentage (negative, above 100); linha is the spreadsheet's row.
class ErroAliquotaTransparencia : public std::runtime_error {
public:
    ErroAliquotaTransparencia(const QString& texto, int linha)
        : std::runtime_error(texto.toStdString()), texto_(texto), linha_(linha) {}
    const QString& texto() const { return texto_; }
    int linha() const { return linha_; }

private:
    QString texto_;
    int linha_;
};

// For every row after the headings whose code (blanks trimmed) is registered in nf_ncm, sets
// perc_aliq_nacional and perc_aliq_importacao of every row with that code from columns 2 and 3
// (decimal comma); unregistered codes are skipped. All rows are written in one transaction: a
// rate that is no number or lies outside 0 to 100 raises ErroAliquotaTransparencia and nothing
// of the sheet is written. Returns the number of grid rows applied.
int GravarAliquotasTransparencia(const GradeTransparencia& grade);
