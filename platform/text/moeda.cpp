#include "platform/text/moeda.h"

#include "platform/text/texto.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace zel::texto {

namespace {

using U128 = unsigned __int128;
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

} // namespace

std::optional<Moeda> Moeda::TentarDeDouble(double valor)
{
    // Scaled in extended precision so that the product itself is not rounded first.
    const long double u = std::nearbyint((long double)valor * (long double)Escala);
    if (!std::isfinite(valor) || u >= 9223372036854775808.0L || u < -9223372036854775808.0L)
        return std::nullopt;
    return Moeda(qint64(u));
}

Moeda Moeda::DeDouble(double valor)
{
    const std::optional<Moeda> m = TentarDeDouble(valor);
    if (!m)
        throw std::out_of_range("Moeda: value beyond the fixed-point range");
    return *m;
}

std::optional<Moeda> Moeda::DeTexto(QStringView texto)
{
    const std::optional<NumeroDecimal> n = LerNumero(texto, FormatoNumero::Brasileiro());
    if (!n)
        return std::nullopt;
    QStringView d = n->digitos;
    while (d.size() > 1 && d[0] == u'0')
        d = d.mid(1);
    const int escala = n->expoente + Casas;
    U128 v = 0;
    if (d == u"0") {
        v = 0;
    } else if (escala >= 0) {
        if (d.size() + escala > 20)
            return std::nullopt;
        for (QChar c : d)
            v = v * 10 + (c.unicode() - u'0');
        for (int k = 0; k < escala; ++k)
            v *= 10;
    } else if (-escala <= d.size()) {
        const qsizetype corte = -escala;
        const QStringView inteira = d.left(d.size() - corte);
        const QStringView resto = d.mid(d.size() - corte);
        if (inteira.size() > 20)
            return std::nullopt;
        for (QChar c : inteira)
            v = v * 10 + (c.unicode() - u'0');
        // The cut digits against one half: above rounds up, exactly half goes to even.
        int cmp = resto[0] > u'5' ? 1 : resto[0] < u'5' ? -1 : 0;
        for (qsizetype k = 1; cmp == 0 && k < resto.size(); ++k)
            if (resto[k] != u'0')
                cmp = 1;
        if (cmp > 0 || (cmp == 0 && (v % 2) == 1))
            ++v;
    }
    const U128 limite = n->negativo ? U128(kMax) + 1 : U128(kMax);
    if (v > limite)
        return std::nullopt;
    if (n->negativo)
        return Moeda(v == limite ? kMin : -qint64(v));
    return Moeda(qint64(v));
}

Moeda Moeda::operator+(Moeda o) const
{
    qint64 r = 0;
    if (__builtin_add_overflow(unidades_, o.unidades_, &r))
        throw std::overflow_error("Moeda: sum beyond the fixed-point range");
    return Moeda(r);
}

Moeda Moeda::operator-(Moeda o) const
{
    qint64 r = 0;
    if (__builtin_sub_overflow(unidades_, o.unidades_, &r))
        throw std::overflow_error("Moeda: difference beyond the fixed-point range");
    return Moeda(r);
}

Moeda Moeda::operator-() const { return Moeda() - *this; }

Moeda Moeda::operator*(Moeda o) const
{
    const __int128 p = __int128(unidades_) * o.unidades_;
    __int128 q = p / Escala;
    const __int128 resto = p % Escala;
    const __int128 dobro = (resto < 0 ? -resto : resto) * 2;
    if (dobro > Escala || (dobro == Escala && (q % 2) != 0))
        q += p < 0 ? -1 : 1;
    if (q > kMax || q < kMin)
        throw std::overflow_error("Moeda: product beyond the fixed-point range");
    return Moeda(qint64(q));
}

Moeda Moeda::Arredondada(int casas) const
{
    qint64 passo = 1;
    for (int k = qBound(0, casas, int(Casas)); k < Casas; ++k)
        passo *= 10;
    qint64 q = unidades_ / passo;
    const qint64 resto = unidades_ % passo;
    if (resto != 0 && (resto < 0 ? -resto : resto) * 2 >= passo)
        q += resto < 0 ? -1 : 1;
    qint64 r = 0;
    if (__builtin_mul_overflow(q, passo, &r))
        throw std::overflow_error("Moeda: rounded amount beyond the fixed-point range");
    return Moeda(r);
}

quint64 Moeda::Magnitude(int casas) const
{
    casas = qBound(0, casas, int(Casas));
    quint64 m = unidades_ < 0 ? quint64(0) - quint64(unidades_) : quint64(unidades_);
    quint64 div = 1;
    for (int k = casas; k < Casas; ++k)
        div *= 10;
    if (div > 1) {
        const quint64 resto = m % div;
        m /= div;
        if (resto * 2 >= div)
            ++m;
    }
    return m;
}

QString Moeda::Texto(int casas, bool agrupar) const
{
    casas = qBound(0, casas, int(Casas));
    const bool negativo = unidades_ < 0;
    const quint64 m = Magnitude(casas);
    quint64 fator = 1;
    for (int k = 0; k < casas; ++k)
        fator *= 10;
    const QString inteira = QString::number(m / fator);
    QString out;
    if (agrupar) {
        const qsizetype n = inteira.size();
        for (qsizetype k = 0; k < n; ++k) {
            if (k > 0 && (n - k) % 3 == 0)
                out.append(u'.');
            out.append(inteira[k]);
        }
    } else {
        out = inteira;
    }
    if (casas > 0)
        out += u',' + QString::number(m % fator).rightJustified(casas, u'0');
    if (negativo && m != 0)
        out.prepend(u'-');
    return out;
}

} // namespace zel::texto
