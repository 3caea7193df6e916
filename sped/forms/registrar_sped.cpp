#include "sped/forms/registrar_sped.h"

#include "app/mainwindow/alvos.h"
#include "sped/acoes_sped.h"
#include "sped/forms/frm_apuracao_sped_fiscal.h"
#include "sped/forms/frm_sped_fiscal.h"

void RegistrarSped()
{
    using M = Modulo;
    using T = TipoAcao;
    Alvos::registrarArea(
        "sped", {{{Acao::AC_SPED_Fiscal, "SPED Fiscal", 6, 1, "SPED", "F_NF_TRIBUTACAO_NF", M::CadastroNF, "ShowSPED",
                   T::Abrir, "document-save-as"},
                  {},
                  [](QWidget* janela) { ShowSPED(janela); }},
                 {{Acao::AC_SPED_Apucacao, "Apuração SPED", 6, 2, "SPED", "F_NF_TRIBUTACAO_NF", M::CadastroNF,
                   "ShowSPEDApuracao", T::Abrir, "accessories-calculator"},
                  {},
                  [](QWidget* janela) { ShowApuracaoSPEDFiscal(janela); }}});
}
