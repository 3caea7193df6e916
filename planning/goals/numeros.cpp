/*
 * Converts between display texts and numbers and computes the guarded ratios of the planning
 * figures.
 */
#include "planning/goals/numeros.h"

#include "app/formatacao.h"
#include "platform/text/texto.h"

#include <QLocale>

namespace metas {

double Num(const QString& texto)
{
    QString s = texto.trimmed();
    // Points are dropped wherever they stand: "1.234,50%" becomes "1234,50".
    s.remove(u'.');
    s.remove(u'%');
    if (s.isEmpty())
        return 0;
    return zel::texto::LerDouble(s).value_or(0);
}

double Variacao(double a, double b) { return b == 0 ? 0 : ArredondarCasas((a - b) / b * 100.0L, 2); }

double Participacao(double valor, double base)
{
    return base == 0 ? 0 : ArredondarCasas(valor / base * 100.0L, 2);
}

double PontoEquilibrio(double custosFixos, double margem, double faturamento)
{
    if (faturamento == 0)
        return 0;
    // With fixed costs 300, margin 400 and revenue 1000 the proportion is 0.4 and the result 750.
    const double proporcao = margem / faturamento;
    if (proporcao == 0)
        return 0;
    return ArredondarCasas(custosFixos / proporcao, 2);
}

QString TextoSimples(double v)
{
    QString s = QLocale::c().toString(v, 'g', 15);
    s.replace(u'.', u',');
    return s;
}

} // namespace metas
