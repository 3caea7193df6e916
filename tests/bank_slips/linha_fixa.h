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

} // namespace teste_cnab
