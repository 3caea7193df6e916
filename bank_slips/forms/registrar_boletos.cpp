#include "bank_slips/forms/registrar_boletos.h"

#include "app/mainwindow/acoes_por_vir.h"
#include "app/mainwindow/alvos.h"
#include "bank_slips/forms/frm_cadastrar_retorno.h"
#include "bank_slips/forms/frm_cadastro_remessa.h"
#include "bank_slips/impressao/componente_boleto.h"
#include "platform/report/forms/impressao.h"
#include "platform/ui/cadastro_dialogo.h"

#include <memory>

void RegistrarBoletos()
{
    // "Remessa": the remittance list in the financial work area
    Alvos::registrarFrame(QLatin1String(Acao::AC_Caixa_Remessa), [](QWidget* painel) -> QWidget* {
        return new TFrm_Cadastro_Remessa(vorq::ComponenteBoleto(), painel);
    });
    // "Retorno": the return form, shown modally over the main window and freed
    Alvos::registrarForm(QLatin1String(Acao::AC_Caixa_Retorno), [](QWidget* janela) {
        zel::ui::ExibirELiberar(std::make_unique<TfrmCadastrarRetorno>(vorq::ComponenteBoleto(), janela));
    });
    // slips go to the preview or the printer of the report engine
    vorq::TVorqBoletoFCFortes::Saida() = [](const zel::report::Documento& Doc, bool Preview, bool,
                                            const QString& Impressora, int Copias) {
        if (Preview) {
            zel::report::visualiza(Doc);
            return;
        }
        zel::report::OpcoesImpressao o;
        o.impressora = Impressora;
        o.copias = Copias;
        zel::report::imprime(Doc, o);
    };
}
