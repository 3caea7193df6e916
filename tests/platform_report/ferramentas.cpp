#include "ferramentas.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace zeltest::relatorio {

QStringList paginasTexto(const QString& pdf) {
    QByteArray out;
    EXPECT_EQ(runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, &out), 0);
    QStringList pgs = QString::fromUtf8(out).split(QLatin1Char('\f'));
    if (!pgs.isEmpty() && pgs.last().trimmed().isEmpty()) pgs.removeLast();
    return pgs;
}

QMap<QString, QString> infoPdf(const QString& pdf) {
    QByteArray out;
    EXPECT_EQ(runProgram(QStringLiteral("pdfinfo"), {pdf}, &out), 0);
    QMap<QString, QString> m;
    for (const QString& l : QString::fromUtf8(out).split(QLatin1Char('\n'))) {
        const int i = l.indexOf(QLatin1Char(':'));
        if (i > 0) m.insert(l.left(i).trimmed(), l.mid(i + 1).trimmed());
    }
    return m;
}

QList<Palavra> palavras(const QString& pdf) {
    QByteArray out;
    EXPECT_EQ(runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}, &out), 0);
    QList<Palavra> ps;
    static const QRegularExpression rePag(QStringLiteral("<page "));
    static const QRegularExpression rePal(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int pagina = 0;
    const double k = 25.4 / 72.0;
    for (const QString& l : QString::fromUtf8(out).split(QLatin1Char('\n'))) {
        if (l.contains(rePag)) ++pagina;
        const auto m = rePal.match(l);
        if (m.hasMatch())
            ps.push_back({m.captured(5), m.captured(1).toDouble() * k, m.captured(2).toDouble() * k,
                          m.captured(3).toDouble() * k, m.captured(4).toDouble() * k, pagina});
    }
    return ps;
}

Palavra palavra(const QList<Palavra>& ps, const QString& texto, int pagina) {
    for (const Palavra& p : ps)
        if (p.texto == texto && (pagina == 0 || p.pagina == pagina)) return p;
    ADD_FAILURE() << "palavra ausente: " << texto.toStdString() << " (página " << pagina << ")";
    return {};
}

QStringList codigosLidos(const QString& pdf, int pagina, int dpi) {
    const QString base = QFileInfo(pdf).absolutePath() + QStringLiteral("/lido");
    EXPECT_EQ(runProgram(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                      QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
                                                      QString::number(pagina), QStringLiteral("-singlefile"), pdf, base}),
              0);
    QByteArray out;
    runProgram(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), base + QStringLiteral(".png")}, &out);
    QStringList r = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return r;
}

}  // namespace zeltest::relatorio
