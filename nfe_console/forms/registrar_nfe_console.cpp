#include "nfe_console/forms/registrar_nfe_console.h"

#include "app/mainwindow/alvos.h"
#include "nfe_console/acoes_nfe_console.h"
#include "nfe_console/forms/frm_entrada_xml.h"
#include "nfe_console/forms/registrar_console.h"

void RegistrarNFeConsole()
{
    // "XML" of the fiscal page: the inbound-document tool.
    Alvos::registrarArea("nfe_console", {{{Acao::AC_Distribuicao_DFe, "XML", 6, 10, "Cadastros", "F_NF_NOTA_FISCAL",
                                           Modulo::CadastroNF, "ShowDistribuicao", TipoAcao::Abrir, "text-html"},
                                          {},
                                          [](QWidget* janela) { ShowDistribuicao(janela); }}});
    // The note list's "Integração NF-e" and the voiding list's "Inutilizar" open the console.
    RegistrarConsoleNFe();
}
