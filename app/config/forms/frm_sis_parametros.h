#pragma once
// The general parameters screen ("Parametros") over the row of parametros with id 1.
#include "platform/ui/cadastro_dialogo.h"

class QLineEdit;
class QPushButton;

class TFrm_Sis_Parametros : public zel::ui::CadastroDialogo {
    Q_OBJECT
public:
    // parametros: "SELECT * FROM parametros WHERE id=1", applied at once after each post.
    explicit TFrm_Sis_Parametros(zel::db::DataSet* parametros, QWidget* parent = nullptr);

    QLineEdit* Edt_Logo;
    QPushButton* Btn_Logo;
    QPushButton* Btn_Pesquisar;
    QLineEdit* Edt_Banco;           // ICMS-credit bank account: code, name, branch, number
    QLineEdit* Edt_Banco_Nome;
    QLineEdit* Edt_Banco_Agencia;
    QLineEdit* Edt_Banco_Numero;

    void FormShow();
    void cod_pag_cred_icmsExit();
    void Edt_BancoExit();
    void Btn_PesquisarClick();
    void PesquisarBanco();
    void PesquisarDocumento();
    void Btn_LogoClick();
    void GravarParametros();
};
