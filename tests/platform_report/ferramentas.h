#pragma once
// Reading printed pages back with the PDF and bar-code tools (poppler-utils, zbar-tools).
#include "support/test_support.h"

#include <QString>
#include <QStringList>

namespace zeltest::relatorio {

// Text of a PDF (pdftotext -layout), page by page (split at form feeds).
QStringList paginasTexto(const QString& pdf);
// pdfinfo's "Campo: valor" lines as a map.
QMap<QString, QString> infoPdf(const QString& pdf);

struct Palavra {
    QString texto;
    double xMin, yMin, xMax, yMax;   // millimetres from the page's top-left corner
    int pagina;                      // 1-based
};
// Every word with its box (pdftotext -bbox).
QList<Palavra> palavras(const QString& pdf);
// The first word equal to `texto`; fails the test when absent.
Palavra palavra(const QList<Palavra>& ps, const QString& texto, int pagina = 0);

// Bar codes read by zbarimg from page `pagina` rendered at `dpi`.
QStringList codigosLidos(const QString& pdf, int pagina, int dpi = 300);

}  // namespace zeltest::relatorio
