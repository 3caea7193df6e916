/*
 * Does the arithmetic of the budget rows on display texts: the routines parse their operands with
 * ConverterValor, compute in double and return plain text through TextoNumero. AtualizarLinha
 * completes a whole row with them. It settles the projected amounts and their percentages first,
 * then the monthly variations, then the accumulated periods, because the later stages read what
 * the earlier ones wrote. Text that is not a number raises std::invalid_argument, which passes out
 * to the caller.
 */
#include "planning/budget/conclusao_linha.h"

#include "app/formatacao.h"
#include "platform/text/texto.h"

#include <QLocale>
#include <cmath>
#include <stdexcept>

namespace planejamento {

double ConverterValor(const QString& texto)
{
    // Dots go first as thousands separators: "1.234,5" reads as 1234.5, and "12.5" would read as
    // 125, so decimals must reach here with a comma.
    const QString s = RetirarPontos(texto);
    const std::optional<double> v = zel::texto::LerDouble(s);
    if (!v)
        throw std::invalid_argument(QStringLiteral("'%1' is not a valid floating point value").arg(s).toStdString());
    return *v;
}

QString TextoNumero(double valor)
{
    // Also turns a negative zero into "0".
    if (valor == 0)
        return QStringLiteral("0");
    // Fifteen digits hide binary residue: 0.1 + 0.2 gives "0,3".
    QString s = QLocale::c().toString(valor, 'g', 15);
    s.replace(u'.', u',');
    s.replace(u'e', u'E');
    return s;
}

QString Somar(const QStringList& textos)
{
    double s = 0;
    for (const QString& t : textos)
        s += ConverterValor(t);
    return TextoNumero(s);
}

QString Subtrair(const QString& a, const QString& b) { return TextoNumero(ConverterValor(a) - ConverterValor(b)); }
QString Diferenca(const QString& a, const QString& b) { return Subtrair(a, b); }
QString Variacao(const QString& a, const QString& b) { return Subtrair(a, b); }

QString Subtrair3(const QString& a, const QString& b, const QString& c)
{
    return TextoNumero(ConverterValor(c) - ConverterValor(b) - ConverterValor(a));
}

QString Percentual(const QString& valor, const QString& total)
{
    const double t = ConverterValor(total);
    if (t == 0)
        return QStringLiteral("0");
    return TextoNumero(ArredondarCasas(ConverterValor(valor) / t * 100, 2));
}

QString ValorDePercentual(const QString& percentual, const QString& total)
{
    return TextoNumero(ArredondarCasas(ConverterValor(percentual) * ConverterValor(total) / 100, 2));
}

QString VariacaoPercentual(const QString& realizado, const QString& projetado)
{
    const double p = ConverterValor(projetado);
    if (p == 0)
        return QStringLiteral("0");
    // 90 realized against 120 projected gives -25.
    return TextoNumero(ArredondarCasas((ConverterValor(realizado) / p - 1) * 100, 2));
}

QString DividirPorIndice(const QString& a, const QString& b, const QString& c)
{
    const double vc = ConverterValor(c);
    if (vc == 0)
        return QStringLiteral("0");
    const double indice = ConverterValor(b) / vc;
    if (indice == 0)
        return QStringLiteral("0");
    // For 300, 40 and 100 the index is 0.4 and the result 750.
    return TextoNumero(ArredondarCasas(ConverterValor(a) / indice, 2));
}

// For types 1 and 2 the projected months must hold the percentage on entry and hold the amount on
// return, so a second call without restoring them would take the amount for a percentage.
void AtualizarLinha(TTreeData& l, const TotaisFaturamento& t)
{
    // 1. Projected figures: a percentage of the goal becomes the amount, or the amount gets its
    // percentage.
    if (TipoPercentual(l.F_Tipo)) {
        for (int m = 1; m <= 12; ++m)
            l.mes(m, POR_PRO) = StrToPercentual(RetirarPontos(l.mes(m, PRO)));
        // 5 on a goal of 200000 becomes 10000.
        for (int m = 1; m <= 12; ++m)
            l.mes(m, PRO) = StrToMoeda(ValorDePercentual(PercentualToStr(l.mes(m, POR_PRO)), t.pro[size_t(GrupoMes(m))]));
    } else {
        for (int m = 1; m <= 12; ++m)
            l.mes(m, POR_PRO) = StrToPercentual(Percentual(l.mes(m, PRO), t.pro[size_t(GrupoMes(m))]));
    }
    for (int m = 1; m <= 12; ++m) {
        const int g = GrupoMes(m);
        l.valor(g, VAR) = StrToMoeda(Variacao(l.valor(g, REA), l.valor(g, PRO)));
        l.valor(g, POR_REA) = StrToPercentual(Percentual(l.valor(g, REA), t.rea[size_t(g)]));
        l.valor(g, POR_VAR) = StrToPercentual(VariacaoPercentual(l.valor(g, REA), l.valor(g, PRO)));
    }
    // 5 - 10. Accumulated periods: running sums of the months, percentages against the
    // accumulated totals.
    for (int m = 2; m <= 12; ++m) {
        const int a = GrupoAcumulado(m);
        QStringList rea, pro;
        for (int i = 1; i <= m; ++i) {
            rea << l.mes(i, REA);
            pro << l.mes(i, PRO);
        }
        l.valor(a, REA) = StrToMoeda(Somar(rea));
        l.valor(a, PRO) = StrToMoeda(Somar(pro));
        l.valor(a, VAR) = StrToMoeda(Variacao(l.valor(a, REA), l.valor(a, PRO)));
        l.valor(a, POR_VAR) = StrToPercentual(VariacaoPercentual(l.valor(a, REA), l.valor(a, PRO)));
        // Taken from summed amounts, not averaged: 10000 of 100000 and 15000 of 300000 give 25000
        // of 400000, which is 6.25.
        l.valor(a, POR_PRO) = StrToPercentual(Percentual(l.valor(a, PRO), t.pro[size_t(a)]));
        l.valor(a, POR_REA) = StrToPercentual(Percentual(l.valor(a, REA), t.rea[size_t(a)]));
    }
}

TTreeData CalcularLinha(TTreeData linha, const TotaisFaturamento& totais)
{
    AtualizarLinha(linha, totais);
    return linha;
}

} // namespace planejamento
