#include "nfe_console/forms/registrar_console.h"

#include "fiscal/forms/frm_cadastro_nf_nf.h"
#include "fiscal/forms/frm_inutilizacao.h"
#include "nfe_console/forms/frm_console_nfe.h"
#include "nfe_console/forms/frm_status_nfe.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QLineEdit>
#include <memory>

namespace {

void abrir(QWidget* pai, TTipoIntegracaoNF modo, int id = 0, const QString& numero = {}, const QString& chave = {})
{
    auto f = std::make_unique<TfrmIntegracaoNFe>(pai);
    f->SetTipoIntegracaoNF(modo);
    if (modo == tiEnvio) {
        f->edtIdentificador->setText(QString::number(id));
        f->edtNumero->setText(numero);
        f->edtChave->setText(chave);
    }
    zel::ui::ExibirELiberar(std::move(f));
}

} // namespace

void RegistrarConsoleNFe()
{
    InstalarJanelaStatus();
    // The note list opens the console for a note, or with no note for the import of files.
    TFrm_CadastroNF_NF::AbrirConsoleNFe() = [](int id, const QString& numero, const QString& chave) {
        if (id == 0)
            abrir(nullptr, tiImportacao);
        else
            abrir(nullptr, tiEnvio, id, numero, chave);
    };
    TFrm_CadastroNF_Inutilizacao::AbrirConsoleInutilizacao() = [](QWidget* pai) { abrir(pai, tiInutilizacao); };
}
