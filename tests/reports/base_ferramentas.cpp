/*
 * Turns exported reports back into plain lists of strings that the tests can compare. PDFs go
 * through pdftotext and are cut into pages and lines; spreadsheets are unzipped one part at a time
 * and their XML is walked twice, first for the shared string table and then for the sheet, whose
 * cells point into that table. The external programs must be installed where the tests run. A
 * failed PDF conversion or an empty sheet is reported as a test failure, but the functions still
 * return whatever they could read.
 */
#include "base_ferramentas.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace zeltest::relatorios {

QList<QStringList> paginasPdf(const QString& pdf)
{
    QByteArray out;
    EXPECT_EQ(zeltest::runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &out), 0);
    QList<QStringList> r;
    QStringList paginas = QString::fromUtf8(out).split(QChar('\f'));
    // pdftotext ends each page with a form feed, so two pages "A\fB\f" split into three pieces.
    // The blank last piece is dropped, or the page count would be one too high.
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    for (const QString& p : paginas) {
        QStringList l;
        for (const QString& s : p.split(QLatin1Char('\n')))
            if (!s.simplified().isEmpty())
                l << s.simplified();
        r << l;
    }
    return r;
}

QString textoPdf(const QString& pdf)
{
    QStringList t;
    for (const QStringList& p : paginasPdf(pdf))
        t << p.join(QLatin1Char('\n'));
    return t.join(QLatin1Char('\n'));
}

namespace {

QByteArray parte(const QString& xlsx, const char* nome)
{
    QByteArray out;
    // The exit status is not checked here; linhasPlanilha tests that the sheet itself came out
    // non-empty.
    zeltest::runProgram(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QLatin1String(nome)}, &out);
    return out;
}

// Column letters of a cell reference ("C12" -> 2).
int coluna(const QString& ref)
{
    int c = 0;
    for (QChar ch : ref) {
        if (!ch.isLetter())
            break;
        // Base 26 with digits from 1 to 26: "AB" gives 1, then 1 * 26 + 2 = 28, so index 27. The
        // row digits end the loop, and a reference without letters gives -1.
        c = c * 26 + (ch.toUpper().unicode() - 'A' + 1);
    }
    return c - 1;
}

} // namespace

QList<QStringList> linhasPlanilha(const QString& xlsx)
{
    QStringList compartilhados;
    {
        QXmlStreamReader x(parte(xlsx, "xl/sharedStrings.xml"));
        QString atual;
        bool dentro = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                dentro = true;
                atual.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && dentro) {
                // A string with mixed formatting is stored as several text runs inside one entry,
                // so the runs are joined until the entry closes. Entries keep their file order
                // because cells refer to them by index.
                atual += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                compartilhados << atual;
                dentro = false;
            }
        }
    }
    const QByteArray folha = parte(xlsx, "xl/worksheets/sheet1.xml");
    EXPECT_FALSE(folha.isEmpty()) << xlsx.toStdString();
    QList<QStringList> linhas;
    QXmlStreamReader x(folha);
    // Sorted by column index, so the last key is the rightmost cell present.
    QMap<int, QString> celulas;
    QString tipo, ref;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("row")) {
            celulas.clear();
        } else if (x.isStartElement() && x.name() == QLatin1String("c")) {
            tipo = x.attributes().value(QStringLiteral("t")).toString();
            ref = x.attributes().value(QStringLiteral("r")).toString();
        } else if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
            const QString v = x.readElementText();
            // Type "s" means that the cell holds an index into the shared strings; an index out of
            // range reads as empty text. Other cells keep the text as stored, inline strings
            // included.
            celulas[coluna(ref)] = tipo == QLatin1String("s") ? compartilhados.value(v.toInt()) : v;
        } else if (x.isEndElement() && x.name() == QLatin1String("row")) {
            QStringList l;
            // Sheets may leave out empty cells. With only A and C present the last key is 2, so
            // three texts are returned and B is empty, which keeps later columns in their places.
            const int n = celulas.isEmpty() ? 0 : celulas.lastKey() + 1;
            for (int i = 0; i < n; ++i)
                l << celulas.value(i);
            linhas << l;
        }
    }
    return linhas;
}

void guardarParaVer(const QString& arquivo)
{
    if (qEnvironmentVariableIsEmpty("ZEL_PDF_DIR"))
        return;
    const QString destino = qEnvironmentVariable("ZEL_PDF_DIR") + QLatin1Char('/') + QFileInfo(arquivo).fileName();
    // QFile::copy refuses to overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(destino);
    QFile::copy(arquivo, destino);
}

} // namespace zeltest::relatorios
