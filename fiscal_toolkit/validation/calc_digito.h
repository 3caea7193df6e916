#pragma once
// Weighted check digit over a string of digits, read from the right.
#include <QString>

namespace vorq {

enum TVorqCalcDigFormula { frModulo11, frModulo10PIS, frModulo10 };

class TVorqCalcDigito {
public:
    TVorqCalcDigito() = default;

    QString Documento;              // the digits to weigh (a non-digit counts 0)
    int MultiplicadorInicial = 2;   // weight of the rightmost digit; the cycle returns to it
    int MultiplicadorFinal = 9;     // last weight of the cycle (below the first: descending)
    int MultiplicadorAtual = 0;     // optional starting weight, used only inside the range
    TVorqCalcDigFormula FormulaDigito = frModulo11;

    // Short names used by the bank layouts.
    int& MultIni() { return MultiplicadorInicial; }
    int& MultFim() { return MultiplicadorFinal; }
    int& MultAtu() { return MultiplicadorAtual; }

    int DigitoFinal() const { return digitoFinal_; }
    int SomaDigitos() const { return somaDigitos_; }
    int ModuloFinal() const { return moduloFinal_; }

    // Back to modulo 11 with weights 2..9 (document and results stay).
    void CalculoPadrao();
    void Calcular();

private:
    int digitoFinal_ = 0;
    int somaDigitos_ = 0;
    int moduloFinal_ = 0;
};

// The modulo-11 digit of Documento with the given weight range, as text.
QString CalcularModulo11(const QString& Documento, int MultiplicadorInicial = 2, int MultiplicadorFinal = 9);

} // namespace vorq
