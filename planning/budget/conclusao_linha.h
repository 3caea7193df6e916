#pragma once
// The row completion of the budget and income-statement trees and the number-text routines the
// statement lines and the edit panel use. A row carries per month only its projected and
// realized figures; the completion derives the percentages (or, on rows of type "1" and "2",
// whose projected figure is a percentage of the month's revenue goal, the projected amount), the
// variations and the eleven accumulated periods, against the revenue totals of the budget.
#include "planning/budget/tree_data.h"

#include <QString>
#include <QStringList>
#include <array>

namespace planejamento {

// The revenue totals of a budget by period group (see tree_data.h): the goal (T_<g>_PRO) and the
// realized revenue (T_<g>_REA) as the query gives them ("12345,6"; empty counts as zero).
struct TotaisFaturamento {
    std::array<QString, QuantidadePeriodos> pro;
    std::array<QString, QuantidadePeriodos> rea;
    const QString& base(int grupo, Coluna c) const { return c == REA ? rea[size_t(grupo)] : pro[size_t(grupo)]; }
};

// A display text read as a number: every "." removed, empty as zero, "," the decimal separator.
// Anything else raises std::invalid_argument.
double ConverterValor(const QString& texto);
// The plain number text: at most 15 significant digits, "," decimal, no thousands separator.
QString TextoNumero(double valor);

QString Somar(const QStringList& textos);
QString Subtrair(const QString& a, const QString& b);                   // a - b
QString Diferenca(const QString& a, const QString& b);                  // a - b
QString Variacao(const QString& a, const QString& b);                   // a - b
QString Subtrair3(const QString& a, const QString& b, const QString& c);  // c - b - a
// "0" when total is 0; else value / total * 100 rounded to 2 places (halves to even).
QString Percentual(const QString& valor, const QString& total);
// percentage * total / 100, rounded to 2 places.
QString ValorDePercentual(const QString& percentual, const QString& total);
// "0" when projected is 0; else (realized / projected - 1) * 100, rounded to 2 places.
QString VariacaoPercentual(const QString& realizado, const QString& projetado);
// "0" when c is 0 or b / c is 0; else a / (b / c), rounded to 2 places.
QString DividirPorIndice(const QString& a, const QString& b, const QString& c);

// True for the types whose projected figure is a percentage of the revenue goal.
inline bool TipoPercentual(const QString& tipo) { return tipo == QLatin1String("1") || tipo == QLatin1String("2"); }

// Completes the row in place from its twelve projected and realized figures.
void AtualizarLinha(TTreeData& linha, const TotaisFaturamento& totais);
// The completed copy; the row given is left as it was.
TTreeData CalcularLinha(TTreeData linha, const TotaisFaturamento& totais);

} // namespace planejamento
