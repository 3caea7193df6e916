#include "nfe_console/forms/registrar_nfe_console.h"

#include "app/mainwindow/acoes_por_vir.h"
#include "app/mainwindow/alvos.h"
#include "nfe_console/forms/frm_entrada_xml.h"
#include "nfe_console/forms/registrar_console.h"

void RegistrarNFeConsole()
{
    Alvos::registrarForm(QLatin1String(Acao::AC_Distribuicao_DFe), [](QWidget* janela) { ShowDistribuicao(janela); });
    // The note list's "Integração NF-e" and the voiding list's "Inutilizar" open the console.
    RegistrarConsoleNFe();
}
