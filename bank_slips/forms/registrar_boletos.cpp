#include "bank_slips/forms/registrar_boletos.h"

#include "app/mainwindow/alvos.h"
#include "bank_slips/acoes_boletos.h"
#include "bank_slips/boletos_receber.h"
#include "bank_slips/forms/frm_cadastrar_retorno.h"
#include "bank_slips/forms/frm_cadastro_remessa.h"
#include "bank_slips/impressao/componente_boleto.h"
#include "platform/report/forms/impressao.h"
#include "platform/ui/cadastro_dialogo.h"

#include <memory>

namespace {
using M = Modulo;
using T = TipoAcao;

// "Remessa": the remittance list in the financial work area; "Retorno": the return form, shown
// modally over the main window and freed.
const std::vector<Alvos::AcaoTela>& tabela()
{
    static const std::vector<Alvos::AcaoTela> t = {
        {{Acao::AC_Caixa_Remessa, "Remessa", 2, 10, "Integração Bancária",
          "F_FIN_REMESSA", M::Caixa, "ShowRemessa", T::Abrir, "network-transmit"},
         [](QWidget* painel) -> QWidget* { return new TFrm_Cadastro_Remessa(vorq::ComponenteBoleto(), painel); },
         {}},
        {{Acao::AC_Caixa_Retorno, "Retorno", 2, 11, "Integração Bancária",
          "F_FIN_RETORNO", M::Caixa, "ShowRetorno", T::Abrir, "network-receive"},
         {},
         [](QWidget* janela) {
             zel::ui::ExibirELiberar(std::make_unique<TfrmCadastrarRetorno>(vorq::ComponenteBoleto(), janela));
         }},
    };
    return t;
}
} // namespace

void RegistrarBoletos()
{
    Alvos::registrarArea("bank_slips", tabela());
    // the note cancellation tells the clerk what to do with the slips still at the bank
    vorq::InstalarPassoBaixaBoletos();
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
