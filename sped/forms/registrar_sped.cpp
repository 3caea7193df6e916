#include "sped/forms/registrar_sped.h"

#include "app/mainwindow/acoes_por_vir.h"
#include "app/mainwindow/alvos.h"
#include "sped/forms/frm_apuracao_sped_fiscal.h"
#include "sped/forms/frm_sped_fiscal.h"

void RegistrarSped()
{
    Alvos::registrarForm(QLatin1String(Acao::AC_SPED_Fiscal), [](QWidget* janela) { ShowSPED(janela); });
    Alvos::registrarForm(QLatin1String(Acao::AC_SPED_Apucacao),
                         [](QWidget* janela) { ShowApuracaoSPEDFiscal(janela); });
}
