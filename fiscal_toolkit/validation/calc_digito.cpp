/*
 * Weighs the digits of a text from the right with a cycling weight and turns the sum into a check
 * digit. The caller sets the public fields, runs Calcular and then reads the results, which stay
 * until the next run. Weights and formula persist too, so an instance reused for another rule
 * needs CalculoPadrao first.
 */
#include "fiscal_toolkit/validation/calc_digito.h"

namespace vorq {

void TVorqCalcDigito::CalculoPadrao()
{
    MultiplicadorInicial = 2;
    MultiplicadorFinal = 9;
    MultiplicadorAtual = 0;
    FormulaDigito = frModulo11;
}

void TVorqCalcDigito::Calcular()
{
    somaDigitos_ = 0;
    moduloFinal_ = 0;
    digitoFinal_ = 0;
    const bool desce = MultiplicadorFinal < MultiplicadorInicial;
    // The optional starting weight counts only inside an ascending range, as the callers set it.
    int peso = (MultiplicadorInicial <= MultiplicadorAtual && MultiplicadorAtual <= MultiplicadorFinal)
                   ? MultiplicadorAtual
                   : MultiplicadorInicial;
    // With weights 2..9, "12" gives 2*2 + 1*3 = 7, so the modulo 11 digit is 11 - 7 = 4.
    for (qsizetype i = Documento.size() - 1; i >= 0; --i) {
        const ushort c = Documento[i].unicode();
        const int valor = (c >= '0' && c <= '9') ? c - '0' : 0;
        int p = peso * valor;
        // A two-digit product counts as the sum of its digits: 7*2 = 14 adds 5.
        if (FormulaDigito == frModulo10 && p > 9)
            p = p / 10 + p % 10;
        somaDigitos_ += p;
        if (desce) {
            --peso;
            if (peso < MultiplicadorFinal)
                peso = MultiplicadorInicial;
        } else {
            ++peso;
            if (peso > MultiplicadorFinal)
                peso = MultiplicadorInicial;
        }
    }
    switch (FormulaDigito) {
    case frModulo11:
    // Shares the modulo 11 arithmetic in spite of its name. Remainders 0 and 1 would give 11 and
    // 10, which are not single digits, so both become 0.
    case frModulo10PIS:
        moduloFinal_ = somaDigitos_ % 11;
        digitoFinal_ = moduloFinal_ < 2 ? 0 : 11 - moduloFinal_;
        break;
    case frModulo10:
        moduloFinal_ = somaDigitos_ % 10;
        digitoFinal_ = moduloFinal_ == 0 ? 0 : 10 - moduloFinal_;
        break;
    }
}

QString CalcularModulo11(const QString& Documento, int MultiplicadorInicial, int MultiplicadorFinal)
{
    TVorqCalcDigito m;
    m.Documento = Documento;
    m.MultiplicadorInicial = MultiplicadorInicial;
    m.MultiplicadorFinal = MultiplicadorFinal;
    m.FormulaDigito = frModulo11;
    m.Calcular();
    return QString::number(m.DigitoFinal());
}

} // namespace vorq
