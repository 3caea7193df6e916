#include "fiscal/forms/registrar_fiscal.h"

#include "app/mainwindow/acoes_por_vir.h"
#include "app/mainwindow/alvos.h"
#include "fiscal/forms/frm_cadastro_nf_nf.h"

void RegistrarFiscal()
{
    Alvos::registrarFrame(QLatin1String(Acao::AC_CadNF_NF),
                          [](QWidget* painel) -> QWidget* { return new TFrm_CadastroNF_NF(painel); });
}
