/*
 * Writes the opening and closing records of a block without data, each counted, so the closing one
 * shows 2.
 */
#include "sped/efd/efd_bloco_sem_dados.h"

void TBlocoSemDados::WriteAbertura()
{
    Add(LFill(QString(FLetra) + QStringLiteral("001")) + LFill(int(imSemDados), 0));
    ++FQtdLin;
}

void TBlocoSemDados::WriteEncerramento()
{
    ++FQtdLin;
    Add(LFill(QString(FLetra) + QStringLiteral("990")) + LFill(FQtdLin, 0));
}

void TBlocoSemDados::LimpaRegistros()
{
    TVorqSPED::LimpaRegistros();
    FQtdLin = 0;
}
