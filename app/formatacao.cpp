#include "app/formatacao.h"

#include "platform/sys/system.h"

#include <QLocale>
#include <QProcess>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Money is a fixed-point amount with four decimals held in 64 bits.
constexpr int kCasasMoeda = 4;

bool ehBranco(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }
bool ehDigito(QChar c) { return c >= u'0' && c <= u'9'; }

[[noreturn]] void erroConversao(const QString& texto, const char* tipo)
{
    throw std::invalid_argument(
        QStringLiteral("'%1' is not a valid %2").arg(texto, QLatin1String(tipo)).toStdString());
}

// A number in the Brazilian format: blanks around, optional sign, digits with an optional decimal
// comma, optional exponent. No thousands separators.
struct NumeroDecimal {
    bool negativo = false;
    QString digitos; // mantissa digits, decimal comma removed
    int expoente = 0; // value = digitos * 10^expoente
};

bool lerNumero(const QString& texto, NumeroDecimal* n)
{
    int i = 0;
    const int fim = texto.size();
    while (i < fim && ehBranco(texto[i]))
        ++i;
    int f = fim;
    while (f > i && ehBranco(texto[f - 1]))
        --f;
    if (i < f && (texto[i] == u'+' || texto[i] == u'-')) {
        n->negativo = texto[i] == u'-';
        ++i;
    }
    bool algum = false;
    bool virgula = false;
    int casas = 0;
    for (; i < f; ++i) {
        const QChar c = texto[i];
        if (c >= u'0' && c <= u'9') {
            n->digitos.append(c);
            algum = true;
            if (virgula)
                ++casas;
        } else if (c == u',' && !virgula) {
            virgula = true;
        } else {
            break;
        }
    }
    if (!algum)
        return false;
    long exp = 0;
    if (i < f && (texto[i] == u'e' || texto[i] == u'E')) {
        ++i;
        bool expNeg = false;
        if (i < f && (texto[i] == u'+' || texto[i] == u'-')) {
            expNeg = texto[i] == u'-';
            ++i;
        }
        if (i >= f)
            return false;
        for (; i < f; ++i) {
            const QChar c = texto[i];
            if (c < u'0' || c > u'9')
                return false;
            if (exp < 100000)
                exp = exp * 10 + (c.unicode() - u'0');
        }
        if (expNeg)
            exp = -exp;
    }
    if (i != f)
        return false;
    n->expoente = int(exp) - casas;
    return true;
}

// Number text to four-decimal units; rounding of surplus decimals to even, as the fixed-point
// conversion does.
qint64 textoParaUnidades(const QString& original)
{
    NumeroDecimal n;
    if (!lerNumero(original, &n))
        erroConversao(original, "floating point value");
    QString d = n.digitos;
    int i = 0;
    while (i < d.size() - 1 && d[i] == u'0')
        ++i;
    d = d.mid(i);
    const int escala = n.expoente + kCasasMoeda;
    unsigned __int128 v = 0;
    if (d == QLatin1String("0")) {
        v = 0;
    } else if (escala >= 0) {
        if (d.size() + escala > 20)
            erroConversao(original, "floating point value");
        for (QChar c : d)
            v = v * 10 + (c.unicode() - u'0');
        for (int k = 0; k < escala; ++k)
            v *= 10;
    } else {
        const int corte = -escala;
        if (corte <= d.size()) {
            const QString inteira = d.left(d.size() - corte);
            const QString resto = d.mid(d.size() - corte);
            if (inteira.size() > 20)
                erroConversao(original, "floating point value");
            for (QChar c : inteira)
                v = v * 10 + (c.unicode() - u'0');
            // Compare the cut digits with one half.
            int cmp = 0;
            if (resto[0] > u'5')
                cmp = 1;
            else if (resto[0] < u'5')
                cmp = -1;
            else
                for (int k = 1; k < resto.size(); ++k)
                    if (resto[k] != u'0') {
                        cmp = 1;
                        break;
                    }
            if (cmp > 0 || (cmp == 0 && (v % 2) == 1))
                ++v;
        }
    }
    const unsigned __int128 limite =
        n.negativo ? (unsigned __int128)std::numeric_limits<qint64>::max() + 1
                   : (unsigned __int128)std::numeric_limits<qint64>::max();
    if (v > limite)
        erroConversao(original, "floating point value");
    if (n.negativo)
        return v == limite ? std::numeric_limits<qint64>::min() : -qint64(v);
    return qint64(v);
}

QString floatParaTexto(long double v);

qint64 valorParaUnidades(double valor)
{
    const long double u = std::nearbyint((long double)valor * 10000.0L);
    // Beyond the 64-bit fixed-point range (or not a number at all).
    if (!std::isfinite(valor) || u >= 9223372036854775808.0L || u < -9223372036854775808.0L)
        erroConversao(floatParaTexto(valor), "currency value");
    return qint64(u);
}

// Formats four-decimal units with the given decimals (2 or 4), halves rounded away from zero,
// thousands points when asked, decimal comma.
QString formatarUnidades(qint64 unidades, int casas, bool agrupar, const QString& sufixo = {})
{
    const bool negativo = unidades < 0;
    quint64 m = negativo ? quint64(0) - quint64(unidades) : quint64(unidades);
    quint64 div = 1;
    for (int k = casas; k < kCasasMoeda; ++k)
        div *= 10;
    if (div > 1) {
        const quint64 resto = m % div;
        m /= div;
        if (resto * 2 >= div)
            ++m;
    }
    quint64 fator = 1;
    for (int k = 0; k < casas; ++k)
        fator *= 10;
    const QString inteira = QString::number(m / fator);
    QString fracao = QString::number(m % fator).rightJustified(casas, u'0');
    QString out;
    if (agrupar) {
        const int n = inteira.size();
        for (int k = 0; k < n; ++k) {
            if (k > 0 && (n - k) % 3 == 0)
                out.append(u'.');
            out.append(inteira[k]);
        }
    } else {
        out = inteira;
    }
    if (casas > 0)
        out += u',' + fracao;
    if (negativo && m != 0)
        out.prepend(u'-');
    return out + sufixo;
}

// Shortest plain float text with the decimal comma (15 significant digits at most, exponent
// written as "E" when the general format needs one).
QString floatParaTexto(long double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    QString s = QLocale::c().toString(double(v), 'g', 15);
    s.replace(u'.', u',');
    const int e = s.indexOf(u'e');
    if (e >= 0) {
        QString exp = s.mid(e + 1);
        const bool neg = exp.startsWith(u'-');
        if (exp.startsWith(u'+') || neg)
            exp = exp.mid(1);
        while (exp.size() > 1 && exp.startsWith(u'0'))
            exp = exp.mid(1);
        s = s.left(e) + u'E' + (neg ? QStringLiteral("-") : QString()) + exp;
    }
    return s;
}

} // namespace

quint32 CorRGB(quint8 red, quint8 green, quint8 blue)
{
    return quint32(red) | (quint32(green) << 8) | (quint32(blue) << 16);
}

QString AplicarMascara(QString texto, const QString& mascara)
{
    // 1-based positions over the text's length at the start; literals inserted move the rest on.
    const int n = texto.size();
    for (int i = 0; i < n; ++i) {
        if (i >= mascara.size() || i >= texto.size())
            continue; // beyond the mask (or the shortened text): left as typed
        if (mascara[i] == u'9' && !ehDigito(texto[i]) && texto.size() == mascara.size() + 1)
            texto.remove(i, 1);
        if (i < texto.size() && mascara[i] != u'9' && ehDigito(texto[i]))
            texto.insert(i, mascara[i]);
    }
    return texto;
}

QString RetirarPontos(const QString& texto)
{
    if (texto.isEmpty())
        return QStringLiteral("0,0");
    QString s = texto;
    s.remove(u'.');
    return s;
}

double ArredondarCasas(long double valor, quint8 casas)
{
    if (casas > 20)
        throw std::out_of_range("ArredondarCasas: decimals out of range");
    long double p = 1.0L;
    for (int k = 0; k < casas; ++k)
        p *= 10.0L;
    // nearbyint follows the default rounding mode: nearest, ties to even.
    return double(std::nearbyint(valor * p) / p);
}

QString StrToMoeda(const QString& texto)
{
    return formatarUnidades(textoParaUnidades(texto.isEmpty() ? QStringLiteral("0,0") : texto), 2,
                            true);
}

QString FloatToMoeda(double valor) { return formatarUnidades(valorParaUnidades(valor), 2, true); }

QString StrToMoeda4(const QString& texto, int)
{
    return formatarUnidades(textoParaUnidades(texto.isEmpty() ? QStringLiteral("0,0") : texto), 4,
                            true);
}

QString FloatToMoeda4(int, double valor) { return formatarUnidades(valorParaUnidades(valor), 4, true); }

QString StrToPercentual(const QString& texto)
{
    return formatarUnidades(textoParaUnidades(texto.isEmpty() ? QStringLiteral("0,0") : texto), 2,
                            false, QStringLiteral("%"));
}

QString FloatToPercentual(double valor)
{
    return formatarUnidades(valorParaUnidades(valor), 2, false, QStringLiteral("%"));
}

QString PercentualToStr(const QString& texto)
{
    QString s = texto.isEmpty() ? QStringLiteral("0,0") : texto;
    s.remove(u'.');
    s.remove(u'%');
    NumeroDecimal n;
    if (!lerNumero(s, &n))
        erroConversao(s, "floating point value");
    // Validated above: only digits, one comma, sign and exponent remain, so the C parser reads it.
    QString c = s.trimmed();
    c.replace(u',', u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    if (!ok || !std::isfinite(v))
        erroConversao(s, "floating point value");
    return floatParaTexto(ArredondarCasas(v, 2));
}

int ExecutarProcesso(const QString& programa, const QStringList& argumentos, bool esperar,
                     qint64* processId)
{
    if (esperar)
        return zel::sys::runProcess(programa, argumentos, -1).exitCode;
    qint64 pid = 0;
    if (QProcess::startDetached(programa, argumentos, QString(), &pid) && processId)
        *processId = pid;
    return -1;
}

QString GetIPLocal() { return zel::sys::localIPv4(); }

const QString FrequenciaDescricao[12] = {
    QStringLiteral("Uma única vez"), QStringLiteral("Diariamente"),   QStringLiteral("Semanal"),
    QStringLiteral("A cada 10 dias"), QStringLiteral("A cada 15 dias"), QStringLiteral("A cada 28 dias"),
    QStringLiteral("Mensal"),         QStringLiteral("Bimestral"),     QStringLiteral("Trimestral"),
    QStringLiteral("Quadrimestral"),  QStringLiteral("Semestral"),     QStringLiteral("Anual")};

const QString FrequenciaCodigo[12] = {
    QStringLiteral("fuuv"), QStringLiteral("fd"), QStringLiteral("fs"),  QStringLiteral("fc10"),
    QStringLiteral("fc15"), QStringLiteral("fc28"), QStringLiteral("fm"), QStringLiteral("fb"),
    QStringLiteral("ft"),   QStringLiteral("fq"), QStringLiteral("fse"), QStringLiteral("fa")};
