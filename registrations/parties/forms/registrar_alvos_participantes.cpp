#include "registrations/parties/forms/registrar_alvos_participantes.h"

#include "app/company/forms/frm_principal_empresa.h"
#include "app/mainwindow/alvos.h"
#include "platform/ui/cadastro_dialogo.h"
#include "registrations/parties/forms/frm_clifor_cliente.h"
#include "registrations/parties/forms/frm_clifor_fornecedor.h"
#include "registrations/parties/forms/frm_clifor_transportadores.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"

#include <memory>

void RegistrarAlvosParticipantes()
{
    Alvos::registrarFrame(QStringLiteral("Action1"), [](QWidget* painel) -> QWidget* { return CriarListaClientes(painel); });
    Alvos::registrarFrame(QStringLiteral("Action2"), [](QWidget* painel) -> QWidget* { return CriarListaFornecedores(painel); });
    Alvos::registrarFrame(QStringLiteral("Action4"), [](QWidget* painel) -> QWidget* { return CriarListaVendedores(painel); });
    Alvos::registrarFrame(QStringLiteral("Action8"), [](QWidget* painel) -> QWidget* { return CriarListaTransportadores(painel); });
    Alvos::registrarForm(QStringLiteral("AC_Empresa"), [](QWidget* janela) {
        auto f = std::make_unique<TFrm_Principal_Empresa>(janela);
        zel::ui::Exibir(f.get());
        if (!zel::ui::ExibirModal())
            f.release()->setAttribute(Qt::WA_DeleteOnClose);
    });
    TFrm_Principal_Empresa::PesquisarParticipante() = [](QString& id, QString& nome) {
        const TFiltro r = Frm_Filtro_CliFor().ShowForm(QString(), QStringLiteral("all"));
        if (!r.F_retorno)
            return false;
        id = r.F_id;
        nome = r.F_nome;
        return true;
    };
}
