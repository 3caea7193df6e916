#pragma once
// Number texts of the planning screens: values travel as Brazilian display texts ("1.234,50",
// "12,50%") and are read back for every computation. Every division here is guarded: a zero
// divisor gives 0.
#include <QString>

namespace metas {

// A display text as a number: thousands points and a trailing "%" dropped, decimal comma; an
// empty text or one that is not a number counts as 0.
double Num(const QString& texto);

// (a − b) ÷ b × 100 rounded to 2 places, 0 when b is 0 (goal against last year, revenue against
// goal).
double Variacao(double a, double b);

// value ÷ base × 100 rounded to 2 places; 0 when the base is 0.
double Participacao(double valor, double base);

// Break-even revenue: fixed costs ÷ (margin ÷ revenue) rounded to 2 places; 0 when the revenue or
// the margin is 0.
double PontoEquilibrio(double custosFixos, double margem, double faturamento);

// The plain number text of the platform's float-to-text conversion: decimal comma, no thousands
// points, no fixed count of decimals (1234.5 -> "1234,5").
QString TextoSimples(double v);

} // namespace metas
