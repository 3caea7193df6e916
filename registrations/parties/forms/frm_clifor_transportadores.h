#pragma once
// Carriers: the paged list "Transportadores" and the dialog "Casdastro de Transportadores".
#include "platform/ui/cadastro_lista.h"
#include "registrations/parties/forms/frm_clifor_dialogo.h"

class TFrm_ClieFor_Update_Transportadores : public TFrm_ClieFor_Dialogo {
    Q_OBJECT
public:
    explicit TFrm_ClieFor_Update_Transportadores(QWidget* parent = nullptr);
    void FormShow();
    // Choosing a state sets uf and, at once, cidade to the first city of that state.
    void EstadoChange();
    bool Validar() override;
    void Btn_SalvarClick() override;

protected:
    void showEvent(QShowEvent* e) override;
    void aposConsultaCNPJ(int, int, const QString&) override {}
};

zel::ui::CadastroLista* CriarListaTransportadores(QWidget* parent);
