#pragma once
// The financial area's table: the screen each of its ribbon actions opens (the actions and their
// permission flags are declared with the main window's actions, app/mainwindow/acoes_por_vir).
// Every frame is built anew each time its action runs (TPri_Caixa frees the one shown before).
// The payables and receivables lists are registered by RegistrarListasFinanceiro; the bank-slip
// actions ("Remessa", "Retorno") by the bank-slip area when it lands.
#include "app/mainwindow/alvos.h"

#include <vector>

struct TelaFinanceiro {
    const char* acao;
    Alvos::FabricaFrame frame = {};
    Alvos::AbrirForm form = {};
};

const std::vector<TelaFinanceiro>& TabelaFinanceiro();
void RegistrarFinanceiro();
