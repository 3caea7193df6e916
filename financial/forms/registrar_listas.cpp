#include "financial/forms/registrar_listas.h"

#include "app/mainwindow/acoes_por_vir.h"
#include "app/mainwindow/alvos.h"
#include "financial/forms/frm_caixa_contas.h"

void RegistrarListasFinanceiro()
{
    Alvos::registrarFrame(QLatin1String(Acao::AC_Caixa_ContasPagar),
                          [](QWidget* painel) -> QWidget* { return new TFrm_Caixa_ContasPagar(painel); });
    Alvos::registrarFrame(QLatin1String(Acao::AC_Caixa_ContasReceber),
                          [](QWidget* painel) -> QWidget* { return new TFrm_Caixa_ContasReceber(painel); });
}
