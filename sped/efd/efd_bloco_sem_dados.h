#pragma once
// The writer put in a slot the component was given no writer for (tests build it so): its opening
// record without data and its line count, |D001|1| and |D990|2|, so that every file is complete.
#include "sped/efd/efd_txt.h"

class TBlocoSemDados : public TBlocoEFD {
public:
    explicit TBlocoSemDados(QChar ALetra) : FLetra(ALetra) {}

    QChar Letra() const { return FLetra; }
    TVorqIndMov IndMovAbertura() const override { return imSemDados; }
    void WriteAbertura() override;
    void WriteEncerramento() override;
    int ContagemRegistro(const QString&) const override { return 0; }
    int QtdLinhas() const override { return FQtdLin; }
    void ZeraQtdLinhas() override { FQtdLin = 0; }
    void LimpaRegistros() override;

private:
    QChar FLetra;
    int FQtdLin = 0;
};
