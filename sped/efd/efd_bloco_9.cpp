/*
 * Writes the closing lines of the file from figures others have put into its records. The calls
 * must run 9001, 9900, 9990, 9999, since the first two build the total that 9990 prints; 9999
 * prints a figure set from outside.
 */
#include "sped/efd/efd_bloco_9.h"

TBloco_9::TBloco_9()
{
    CriaRegistros();
}

TBloco_9::~TBloco_9() = default;

void TBloco_9::CriaRegistros()
{
    FRegistro9001 = std::make_unique<TRegistro9001>();
    FRegistro9900 = std::make_unique<TRegistro9900List>();
    FRegistro9990 = std::make_unique<TRegistro9990>();
    FRegistro9999 = std::make_unique<TRegistro9999>();
}

void TBloco_9::LimpaRegistros()
{
    // Replaces the objects, so pointers taken from the getters before this call are dead.
    CriaRegistros();
    Conteudo.clear();
}

void TBloco_9::WriteRegistro9001()
{
    if (!FRegistro9001)
        return;
    Add(LFill(QStringLiteral("9001")) + LFill(int(FRegistro9001->IND_MOV), 0));
    FRegistro9990->QTD_LIN_9 += 1;
}

void TBloco_9::WriteRegistro9900()
{
    if (!FRegistro9900)
        return;
    for (const TRegistro9900* r : *FRegistro9900)
        Add(LFill(QStringLiteral("9900")) + LFill(r->REG_BLC) + LFill(r->QTD_REG_BLC, 0));
    // The 2 stands for the 9990 and 9999 lines, written later without counting themselves.
    FRegistro9990->QTD_LIN_9 += FRegistro9900->Count() + 2;
}

void TBloco_9::WriteRegistro9990()
{
    if (!FRegistro9990)
        return;
    // With 20 entries the total is 1 + 20 + 2 = 23.
    Add(LFill(QStringLiteral("9990")) + LFill(FRegistro9990->QTD_LIN_9, 0));
}

void TBloco_9::WriteRegistro9999()
{
    if (!FRegistro9999)
        return;
    Add(LFill(QStringLiteral("9999")) + LFill(FRegistro9999->QTD_LIN, 0));
}
