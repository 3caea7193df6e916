#pragma once
// Fixed-point money with four decimal places in 64 bits, for the amounts that are summed and
// compared exactly (invoice totals, the money formats): no binary fractions, so 0.1 + 0.2 is 0.3.

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace zel::texto {

class Moeda {
public:
    static constexpr int Casas = 4;
    static constexpr qint64 Escala = 10000;

    constexpr Moeda() = default;
    static constexpr Moeda DeUnidades(qint64 unidades) { return Moeda(unidades); }

    // The nearest amount, ties to even; empty when the value is not finite or beyond the range.
    static std::optional<Moeda> TentarDeDouble(double valor);
    // The same, raising std::out_of_range where TentarDeDouble is empty.
    static Moeda DeDouble(double valor);
    // A number in the Brazilian format without thousands separators ("-1234,5", "1,5E3"); surplus
    // decimals rounded ties to even. Empty when it is not such a number or beyond the range.
    static std::optional<Moeda> DeTexto(QStringView texto);

    constexpr qint64 Unidades() const { return unidades_; }
    double ParaDouble() const { return double(unidades_) / double(Escala); }

    // Arithmetic beyond the range raises std::overflow_error; products round ties to even.
    Moeda operator+(Moeda o) const;
    Moeda operator-(Moeda o) const;
    Moeda operator-() const;
    Moeda operator*(Moeda o) const;
    Moeda& operator+=(Moeda o) { return *this = *this + o; }
    Moeda& operator-=(Moeda o) { return *this = *this - o; }
    constexpr auto operator<=>(const Moeda&) const = default;

    // The amount at "casas" decimals (0 to 4), rounded half away from zero as Texto rounds them
    // (2.675 at 2 is 2.68); beyond the range raises std::overflow_error.
    Moeda Arredondada(int casas) const;

    // The absolute amount at "casas" decimals (0 to 4), rounded as Texto rounds it, counted in
    // units of the last decimal: 2.675 at 2 is 268. Never overflows, the lowest amount included.
    quint64 Magnitude(int casas) const;

    // Decimal comma, "casas" decimals (0 to 4; dropped ones rounded half away from zero), thousands
    // points when agrupar: Moeda(1234.5).Texto(2) is "1.234,50".
    QString Texto(int casas = Casas, bool agrupar = true) const;

private:
    constexpr explicit Moeda(qint64 unidades) : unidades_(unidades) {}
    qint64 unidades_ = 0;
};

} // namespace zel::texto
