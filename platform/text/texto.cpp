#include "platform/text/texto.h"

#include <algorithm>

#include <QLocale>
#include <cmath>
#include <stdexcept>

namespace zel::texto {

// ---- XML --------------------------------------------------------------------------------

void EscaparXml(QStringView texto, QString& saida)
{
    saida.reserve(saida.size() + texto.size());
    for (QChar c : texto) {
        const QLatin1StringView e = EntidadeXml(c.unicode());
        if (e.isEmpty())
            saida.append(c);
        else
            saida.append(e);
    }
}

QString EscaparXml(QStringView texto)
{
    QString r;
    EscaparXml(texto, r);
    return r;
}

// ---- Digits -----------------------------------------------------------------------------

QString SomenteDigitos(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (EhDigito(c))
            r.append(c);
    return r;
}

void ConferirLimiteDeTexto(const QString& texto, qsizetype limite, const QString& campo)
{
    if (texto.size() <= limite)
        return;
    const qsizetype caracteres =
        texto.size() - std::count_if(texto.cbegin(), texto.cend(), [](QChar c) { return c.isLowSurrogate(); });
    if (caracteres > limite)
        throw std::runtime_error(QStringLiteral("O campo %1 tem %2 caracteres, acima do limite de %3 caracteres.")
                                     .arg(campo)
                                     .arg(caracteres)
                                     .arg(limite)
                                     .toStdString());
}

// ---- Rounding ---------------------------------------------------------------------------

namespace {

// Half away from zero at 'casas' places of a plain decimal text ("-12.345", "8", no exponent).
// Working on the text avoids binary surprises such as 1.005 -> 1.00.
double arredondarTexto(const QString& t, int casas)
{
    const bool negativo = t.startsWith(u'-');
    const QStringView digitos = negativo ? QStringView(t).mid(1) : QStringView(t);
    const qsizetype ponto = digitos.indexOf(u'.');
    const QStringView fracao = ponto < 0 ? QStringView() : digitos.mid(ponto + 1);
    QString mantidos = (ponto < 0 ? digitos : digitos.left(ponto)).toString();
    mantidos.append(fracao.left(casas));
    for (qsizetype k = fracao.size(); k < casas; ++k)
        mantidos.append(u'0');
    if (fracao.size() > casas && fracao[casas] >= u'5') {
        qsizetype i = mantidos.size() - 1;
        for (; i >= 0 && mantidos[i] == u'9'; --i)
            mantidos[i] = u'0';
        if (i < 0)
            mantidos.prepend(u'1');
        else
            mantidos[i] = QChar(mantidos[i].unicode() + 1);
    }
    const QString s = mantidos.left(mantidos.size() - casas) + u'.' + mantidos.right(casas);
    const double r = s.toDouble();
    return negativo ? -r : r;
}

// The value's 15-place decimal text: the digits the program-wide rounding has always cut.
double arredondarTexto15(double v, int casas) { return arredondarTexto(QString::number(v, 'f', 15), casas); }

} // namespace

double Arredondar(long double valor, int casas, Arredondamento modo)
{
    if (modo == Arredondamento::Comercial) {
        const double v = double(valor);
        return arredondarTexto15(arredondarTexto15(v, casas + 1), casas);
    }
    if (modo == Arredondamento::Decimal) {
        const double v = double(valor);
        if (!std::isfinite(v) || casas < 0 || casas > 15)
            return v;
        // The shortest text that reads back as the same double is the amount as it was typed
        // or stored (8.075, never the 8.07499999999999928946 of its binary value).
        const double r = arredondarTexto(QString::number(v, 'f', QLocale::FloatingPointShortest), casas);
        return r == 0 ? 0.0 : r;
    }
    long double p = 1.0L;
    for (int k = 0; k < casas; ++k)
        p *= 10.0L;
    // nearbyint follows the default rounding mode: nearest, ties to even.
    return double(std::nearbyint(valor * p) / p);
}

QString TextoNumero(double valor, int casas, const QLocale& local)
{
    return local.toString(Arredondar(valor, casas, Arredondamento::Decimal), 'f', casas);
}

namespace {
const QLocale& localBrasileiro()
{
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return br;
}
} // namespace

QString TextoNumero(double valor, int casas, bool agrupar)
{
    QLocale br = localBrasileiro();
    if (!agrupar)
        br.setNumberOptions(QLocale::OmitGroupSeparator);
    return TextoNumero(valor, casas, br);
}

QString TextoData(const QDate& data)
{
    return data.isValid() ? localBrasileiro().toString(data, QLocale::ShortFormat) : QString();
}

QString TextoHora(const QTime& hora)
{
    return hora.isValid() ? localBrasileiro().toString(hora, QLocale::ShortFormat) : QString();
}

QString TextoDataHora(const QDateTime& dataHora)
{
    return dataHora.isValid() ? localBrasileiro().toString(dataHora, QLocale::ShortFormat) : QString();
}

QString TextoDinheiro(double valor)
{
    if (!std::isfinite(valor))
        return QString::number(valor);
    return QStringLiteral("R$ ") + TextoNumero(valor, 2);
}

qint64 EmCentavos(double valor)
{
    // NaN, an infinity or a value too large for a double to hold its cents (from some 90 trillion
    // reais) is no amount: it would come out as the lowest 64-bit number, or cents off, and throw
    // every sum it joins off.
    constexpr double limite = 9007199254740992.0 / 100.0;   // 2^53 cents
    if (!std::isfinite(valor) || std::fabs(valor) >= limite)
        throw std::out_of_range(
            QStringLiteral("Valor que não é uma quantia em dinheiro: %1").arg(valor).toStdString());
    return qRound64(Arredondar(valor, 2, Arredondamento::Decimal) * 100.0);
}

// ---- Numbers in the Brazilian format ----------------------------------------------------

namespace {

bool ehBranco(QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; }

// "inf", "+inf", "-inf" or "nan" (not signed), any case.
bool lerEspecial(QStringView s, NumeroDecimal& n)
{
    bool negativo = false;
    QStringView r = s;
    if (!r.isEmpty() && (r[0] == u'+' || r[0] == u'-')) {
        negativo = r[0] == u'-';
        r = r.mid(1);
    }
    if (r.compare(QLatin1StringView("inf"), Qt::CaseInsensitive) == 0) {
        n.especial = NumeroDecimal::Especial::Infinito;
        n.negativo = negativo;
        return true;
    }
    if (r.size() == s.size() && r.compare(QLatin1StringView("nan"), Qt::CaseInsensitive) == 0) {
        n.especial = NumeroDecimal::Especial::NaN;
        return true;
    }
    return false;
}

} // namespace

std::optional<NumeroDecimal> LerNumero(QStringView texto, const FormatoNumero& formato)
{
    qsizetype i = 0;
    qsizetype f = texto.size();
    while (i < f && ehBranco(texto[i]))
        ++i;
    while (f > i && ehBranco(texto[f - 1]))
        --f;
    NumeroDecimal n;
    if (formato.infinitoENan && lerEspecial(texto.mid(i, f - i), n))
        return n;
    if (i < f && (texto[i] == u'+' || texto[i] == u'-')) {
        n.negativo = texto[i] == u'-';
        ++i;
    }
    const bool agrupado = formato.milhar == FormatoNumero::Milhar::Agrupado;
    bool virgula = false;
    int casas = 0;
    int grupo = 0;        // digits since the last thousands separator (or the start)
    bool separou = false; // a thousands separator was seen
    for (; i < f; ++i) {
        const QChar c = texto[i];
        if (EhDigito(c)) {
            n.digitos.append(c);
            if (virgula)
                ++casas;
            else
                ++grupo;
        } else if (c == formato.decimal && !virgula) {
            if (separou && grupo != 3)
                return std::nullopt;
            virgula = true;
        } else if (agrupado && !virgula && c == u'.') {
            // The first group has 1 to 3 digits, every later one exactly 3.
            if (grupo == 0 || grupo > 3 || (separou && grupo != 3))
                return std::nullopt;
            separou = true;
            grupo = 0;
        } else {
            break;
        }
    }
    if (n.digitos.isEmpty() || (separou && !virgula && grupo != 3))
        return std::nullopt;
    long expoente = 0;
    if (i < f && (texto[i] == u'e' || texto[i] == u'E')) {
        ++i;
        bool negativo = false;
        if (i < f && (texto[i] == u'+' || texto[i] == u'-')) {
            negativo = texto[i] == u'-';
            ++i;
        }
        if (i >= f)
            return std::nullopt;
        for (; i < f; ++i) {
            if (!EhDigito(texto[i]))
                return std::nullopt;
            if (expoente < 100000)
                expoente = expoente * 10 + (texto[i].unicode() - u'0');
        }
        if (negativo)
            expoente = -expoente;
    }
    if (i != f)
        return std::nullopt;
    n.expoente = int(expoente) - casas;
    return n;
}

std::optional<double> ParaDouble(const NumeroDecimal& n)
{
    switch (n.especial) {
    case NumeroDecimal::Especial::Infinito:
        return n.negativo ? -HUGE_VAL : HUGE_VAL;
    case NumeroDecimal::Especial::NaN:
        return std::nan("");
    case NumeroDecimal::Especial::Nenhum:
        break;
    }
    QString c;
    c.reserve(n.digitos.size() + 10);
    if (n.negativo)
        c.append(u'-');
    c.append(n.digitos);
    c.append(u'e');
    c.append(QString::number(n.expoente));
    // The C parser rounds correctly and reports overflow and underflow as failures.
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

namespace {

// The plain form: blanks, an optional sign, digits and at most one decimal mark (with digits on
// at least one side), no thousands mark, no exponent, at most 15 significant digits and 22
// places. Its digits as a whole number (below 2^53) and 10^places are then exact doubles, and
// IEEE division rounds their quotient correctly: the very double the full reader gives. False
// for any other text, which the full reader decides.
bool lerDoubleSimples(QStringView s, QChar marca, double& v)
{
    if (marca != u'.' && marca != u',')
        return false;
    const char16_t* d = reinterpret_cast<const char16_t*>(s.data());
    qsizetype i = 0, f = s.size();
    while (i < f && d[i] >= 1 && d[i] <= 32)
        ++i;
    while (f > i && d[f - 1] >= 1 && d[f - 1] <= 32)
        --f;
    bool negativo = false;
    if (i < f && (d[i] == u'-' || d[i] == u'+')) {
        negativo = d[i] == u'-';
        ++i;
    }
    static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char16_t m = marca.unicode();
    quint64 numero = 0;
    int significativos = 0, digitos = 0;
    qsizetype ponto = -1;
    for (qsizetype k = i; k < f; ++k) {
        const unsigned c = unsigned(d[k]) - u'0';
        if (c <= 9) {
            ++digitos;
            significativos += numero != 0 || c != 0;
            numero = numero * 10 + c;
        } else if (d[k] == m && ponto < 0) {
            ponto = k;
        } else {
            return false;
        }
    }
    const qsizetype casas = ponto < 0 ? 0 : f - ponto - 1;
    if (digitos == 0 || significativos > 15 || casas > 22)
        return false;
    v = double(qint64(numero)) / kPotencias[casas];
    if (negativo)
        v = -v;
    return true;
}

// Apart, so that the short path's call stays a small leaf.
[[gnu::noinline]] std::optional<double> lerDoubleCompleto(QStringView texto, const FormatoNumero& formato)
{
    const std::optional<NumeroDecimal> n = LerNumero(texto, formato);
    if (!n)
        return std::nullopt;
    return ParaDouble(*n);
}

} // namespace

NumeroDecimal ArredondarNumero(NumeroDecimal n, int casas)
{
    if (n.especial != NumeroDecimal::Especial::Nenhum || casas < 0 || casas > 15 || -n.expoente <= casas)
        return n;
    // Digits past the places asked go; the first of them decides, away from zero.
    const qsizetype cortar = qsizetype(-n.expoente - casas);
    const qsizetype ficam = n.digitos.size() - cortar;
    const bool sobe = ficam >= 0 && n.digitos[ficam].unicode() >= u'5';
    QString d = ficam > 0 ? n.digitos.left(ficam) : QStringLiteral("0");
    if (sobe) {
        qsizetype i = d.size() - 1;
        while (i >= 0 && d[i] == u'9')
            d[i--] = u'0';
        if (i < 0)
            d.prepend(u'1');
        else
            d[i] = QChar(char16_t(d[i].unicode() + 1));
    }
    n.digitos = d;
    n.expoente = -casas;
    if (std::all_of(d.cbegin(), d.cend(), [](QChar c) { return c == u'0'; }))
        n.negativo = false;
    return n;
}

std::optional<double> LerDoubleArredondado(QStringView texto, int casas, const FormatoNumero& formato)
{
    const std::optional<NumeroDecimal> n = LerNumero(texto, formato);
    if (!n)
        return std::nullopt;
    return ParaDouble(ArredondarNumero(*n, casas));
}

std::optional<double> LerDouble(QStringView texto, const FormatoNumero& formato)
{
    double v;
    if (lerDoubleSimples(texto, formato.decimal, v))
        return v;
    return lerDoubleCompleto(texto, formato);
}

} // namespace zel::texto
