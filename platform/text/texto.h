#pragma once
// The one text and number toolkit every layer above reaches: XML escaping, the digit filter,
// decimal rounding and the Brazilian number reader. No widgets, no database: Qt Core only.
// The names the program's areas use (VorqUtil::SomenteDigitos, TUtil::SomenteNumeros,
// TSistema_Global::Arredonda, StrToMoeda, ...) are entry points onto these.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

namespace zel::texto {

// ---- XML --------------------------------------------------------------------------------

// The entity that stands for one of the five markup characters (& < > " '), or an empty view
// for any other character. The writers that clean text in one pass call it per character, so it
// is inline.
inline QLatin1StringView EntidadeXml(char16_t c)
{
    switch (c) {
    case u'&': return QLatin1StringView("&amp;");
    case u'<': return QLatin1StringView("&lt;");
    case u'>': return QLatin1StringView("&gt;");
    case u'"': return QLatin1StringView("&quot;");
    case u'\'': return QLatin1StringView("&#39;");
    default: return {};
    }
}

// Text with & < > " ' written as entities, fit for element text and for attribute values.
void EscaparXml(QStringView texto, QString& saida); // appends
QString EscaparXml(QStringView texto);

// ---- Digits -----------------------------------------------------------------------------

inline bool EhDigito(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// The characters 0-9 of the text, in order.
QString SomenteDigitos(const QString& texto);

// ---- Column limits ----------------------------------------------------------------------

// Throws std::runtime_error "O campo <campo> tem N caracteres, acima do limite de L caracteres."
// when the text holds more than limite characters, counted as a database column counts them (a
// pair of surrogates is one).
void ConferirLimiteDeTexto(const QString& texto, qsizetype limite, const QString& campo);

// ---- Rounding ---------------------------------------------------------------------------

enum class Arredondamento {
    // Nearest, ties to even, on the binary value scaled in extended precision.
    ParMaisProximo,
    // Half away from zero on the value's decimal text (15 places), first to one place more and
    // then to the places asked: 0.1249 to 2 places gives 0.13, 1.005 gives 1.01.
    Comercial,
    // Half away from zero once, on the shortest decimal text that reads back as the same double,
    // never giving -0: 2.675 to 2 places gives 2.68 and 8.075 gives 8.08 (not the 2.67 and 8.07
    // of the binary fractions just below them), 0.1249 gives 0.12. Values that are not finite and
    // places beyond 15 are left as they are.
    Decimal,
};

double Arredondar(long double valor, int casas, Arredondamento modo);

// The text of every number the program shows or writes into a sentence: the value at 'casas'
// places (0 to 15) rounded once by Arredondar(..., Decimal), in the locale's format.
QString TextoNumero(double valor, int casas, const QLocale& local);
// The same in the Brazilian format: decimal comma, thousands points unless 'agrupar' is false.
QString TextoNumero(double valor, int casas, bool agrupar = true);
// An amount in a sentence: "R$ " and the value at two places as TextoNumero shows it
// ("R$ 100.000.000,00", "R$ -0,06"); a value that is not finite as it is ("nan", "inf").
QString TextoDinheiro(double valor);
// The value in whole cents as TextoNumero shows it at two places (2.675 is 268), for listings
// that add shown amounts up exactly. A value that is no amount whose cents a double holds (NaN,
// an infinity, from +-2^53 cents, some 90 trillion reais, on) raises std::out_of_range.
qint64 EmCentavos(double valor);

// ---- Dates in sentences --------------------------------------------------------------------

// A date, a time of day, or both, in the Brazilian format whatever the machine's locale
// ("16/12/2026", "14:35", "16/12/2026 14:35"); empty when not valid.
QString TextoData(const QDate& data);
QString TextoHora(const QTime& hora);
QString TextoDataHora(const QDateTime& dataHora);

// ---- Numbers in the Brazilian format ----------------------------------------------------

// What a number text may hold besides the sign, the digits, one decimal separator and an
// exponent ("e" or "E", optional sign, digits). Blanks (codes 1 to 32) around it are ignored.
struct FormatoNumero {
    enum class Milhar {
        Nenhum,  // no thousands separator: a "." is an error
        Agrupado // "." between groups of three digits of the integer part (1.234.567,89)
    };
    QChar decimal = u',';
    Milhar milhar = Milhar::Nenhum;
    bool infinitoENan = false; // also "inf", "-inf" and "nan" in any case

    static FormatoNumero Brasileiro() { return {}; }
    static FormatoNumero BrasileiroComMilhar() { return {u',', Milhar::Agrupado, true}; }
    static FormatoNumero C() { return {u'.', Milhar::Nenhum, true}; }
};

// A number as read, digit for digit: value = (negativo ? -1 : 1) * digitos * 10^expoente.
struct NumeroDecimal {
    bool negativo = false;
    QString digitos; // at least one digit, leading zeros kept
    int expoente = 0;
    enum class Especial { Nenhum, Infinito, NaN } especial = Especial::Nenhum;
};

std::optional<NumeroDecimal> LerNumero(QStringView texto, const FormatoNumero& formato = {});

// The nearest double; empty when the text is not a number of the format or its value is beyond
// the range of a double (too large, or so small that it would read as zero). A plain text
// ("-12.50": sign, up to 15 significant digits, one decimal mark) is read on a short path that
// gives the same double bit for bit.
std::optional<double> LerDouble(QStringView texto, const FormatoNumero& formato = {});
std::optional<double> ParaDouble(const NumeroDecimal& numero);
// The number at 'casas' places (0 to 15), rounded half away from zero once, on its digits as
// written: "1,0049999999999999" to 2 places is 1.00 (not the 1.01 of the double it reads as,
// 1.005), "-0,004" is 0. A number with no more places, and infinities and NaN, as they are.
NumeroDecimal ArredondarNumero(NumeroDecimal numero, int casas);
// What a typed amount is: the text read as LerNumero reads it, rounded by ArredondarNumero, then
// the nearest double; empty as LerDouble is.
std::optional<double> LerDoubleArredondado(QStringView texto, int casas, const FormatoNumero& formato = {});

} // namespace zel::texto
