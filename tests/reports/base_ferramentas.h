#pragma once
// Reading the reports back as a user would see them: the PDF's text per page (pdftotext) and the
// spreadsheet's rows (the sheet XML inside the .xlsx, unzipped).
#include "support/test_support.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zeltest::relatorios {

// The text of each page (pdftotext -layout), each line with its runs of blanks made single and
// empty lines left out.
QList<QStringList> paginasPdf(const QString& pdf);
// Every page's lines joined, for "contains" checks.
QString textoPdf(const QString& pdf);
// The rows of the first sheet, each as its cells' texts left to right (numbers as the sheet
// stores them, "12.5").
QList<QStringList> linhasPlanilha(const QString& xlsx);
// Copies a file to $ZEL_PDF_DIR when set, to look at it.
void guardarParaVer(const QString& arquivo);

} // namespace zeltest::relatorios
