#pragma once
// Picker of the additional-information texts of the notes (nf_adicional).
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"

class QLineEdit;

struct TFiltroobs {
    QString F_id;
    QString F_nome;
    bool F_retorno = false;
};

class TFrm_Filtro_obs : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Filtro_obs(QWidget* parent = nullptr);

    QLineEdit* Edt_Pesquisa;
    QPushButton* btn_pesquisa;
    zel::ui::DBGrid* DBGrid1;
    QPushButton* Button1;   // "Ok"
    QPushButton* Button2;   // "Cancelar"
    zel::db::DataSet* CDS_Filtro_OBS;
    bool status = false;

    TFiltroobs ShowForm();
    TFiltroobs ShowForm(const QString& codigo);
    void PrepararLista();
    void btn_pesquisaClick();
    void Button1Click();
    void Button2Click();

private:
    TFiltroobs resultado();
};

// The one picker of the program (created on first use, lives for the whole run).
TFrm_Filtro_obs& Frm_Filtro_obs();
