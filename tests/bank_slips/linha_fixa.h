#pragma once
// Fixed-width lines for the bank layouts' tests: expected remittance lines and hand-made return
// files written field by field at the manuals' positions, independently of the record engine.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <string>

namespace teste_cnab {

// A blank line of the given width with texts placed at 1-based positions.
class LinhaFixa {
public:
    explicit LinhaFixa(int tamanho) : texto_(tamanho, QLatin1Char(' ')) {}
    LinhaFixa& Em(int posicao, const QString& valor)
    {
        texto_.replace(posicao - 1, valor.size(), valor);
        return *this;
    }
    LinhaFixa& Num(int posicao, int tamanho, qint64 valor)
    {
        return Em(posicao, QStringLiteral("%1").arg(valor, tamanho, 10, QLatin1Char('0')));
    }
    LinhaFixa& Data6(int posicao, const QDate& d) { return Em(posicao, d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000")); }
    LinhaFixa& Data8(int posicao, const QDate& d) { return Em(posicao, d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000")); }
    LinhaFixa& Cent(int posicao, int tamanho, double reais) { return Num(posicao, tamanho, qRound64(reais * 100)); }
    const QString& Texto() const { return texto_; }

private:
    QString texto_;
};

// A run of zeros, as the layouts fill unused numeric fields.
inline QString Zeros(int n) { return QString(n, QLatin1Char('0')); }

// Lines compare as std::string so that a failure prints them.
inline std::string S(const QString& s) { return s.toStdString(); }

// The lines of a file, each closed by CR LF.
inline QByteArray Juntar(const QStringList& linhas)
{
    QByteArray r;
    for (const QString& l : linhas)
        r += l.toLatin1() + "\r\n";
    return r;
}

// A hand-made CNAB 400 file whose lines were put in or taken out by a test, whole again: every
// record numbered one by one in positions 395-400.
inline QStringList Numerados400(QStringList linhas)
{
    for (qsizetype i = 0; i < linhas.size(); ++i)
        if (linhas[i].size() == 400)
            linhas[i].replace(394, 6, QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')));
    return linhas;
}

// The same for a hand-made CNAB 240 file: each batch trailer (record 5) counting the records of
// its batch from its header (record 1), the file trailer (record 9) the batches and the records.
inline QStringList Contados240(QStringList linhas)
{
    int lote = 0, lotes = 0;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QString& l = linhas[i];
        if (l.size() != 240)
            continue;
        const QChar tipo = l.at(7);
        if (tipo == QLatin1Char('1')) {
            lote = 1;
            ++lotes;
        } else if (tipo == QLatin1Char('5')) {
            l.replace(17, 6, QStringLiteral("%1").arg(++lote, 6, 10, QLatin1Char('0')));
        } else if (tipo == QLatin1Char('9')) {
            l.replace(17, 12, QStringLiteral("%1%2").arg(lotes, 6, 10, QLatin1Char('0')).arg(i + 1, 6, 10, QLatin1Char('0')));
        } else if (tipo != QLatin1Char('0')) {
            ++lote;
        }
    }
    return linhas;
}

// A hand-made return of either width with its controls filled in (Numerados400, Contados240).
inline QStringList Controlados(const QStringList& linhas)
{
    if (!linhas.isEmpty() && linhas.first().size() == 400)
        return Numerados400(linhas);
    return Contados240(linhas);
}

} // namespace teste_cnab
