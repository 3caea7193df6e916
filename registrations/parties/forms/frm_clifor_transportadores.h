#pragma once
// Carriers: the paged list "Transportadores" and the dialog "Casdastro de Transportadores".
#include "platform/ui/cadastro_lista.h"
#include "registrations/parties/forms/frm_clifor_dialogo.h"

class TFrm_ClieFor_Update_Transportadores : public TFrm_ClieFor_Dialogo {
    Q_OBJECT
public:
    explicit TFrm_ClieFor_Update_Transportadores(QWidget* parent = nullptr);
    void FormShow();
    // Choosing a state sets uf and lists its cities; a chosen city of another state is cleared.
    void EstadoChange();
    // Choosing a city stores its name in cidade beside id_municipio.
    void CidadeChange();
    bool Validar() override;
    void Btn_SalvarClick() override;

protected:
    void showEvent(QShowEvent* e) override;
    void aposConsultaCNPJ(int, int, const QString&) override {}

private:
    static QVariant NomeCidade(const QVariant& idCidade);
};

zel::ui::CadastroLista* CriarListaTransportadores(QWidget* parent);
