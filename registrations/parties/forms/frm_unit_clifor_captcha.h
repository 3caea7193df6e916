#pragma once
// The captcha dialog ("Pesquisar") of the public registry lookup: shows the captcha image of the
// CNPJ or CPF lookup (kept in memory), takes the typed text; its lookup components then run the
// query with the same session.
#include "registrations/lookups/vorq_consulta_cnpj.h"
#include "registrations/lookups/vorq_consulta_cpf.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class Tfrm_Unit_ClieFor_Captcha : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Unit_ClieFor_Captcha(QWidget* parent = nullptr);

    QString TipoPessoa;
    vorq::TVorqConsultaCNPJ ConsultaCNPJ;
    vorq::TVorqConsultaCPF ConsultaCPF;

    QLabel* Img_Captcha;
    QLabel* Lbl_AtualizarCaptcha;
    QLineEdit* Edt_Captcha;
    QPushButton* Btn_Consultar;
    QPushButton* Btn_Cancelar;

    QString captcha() const;
    // Fetches the image of the lookup matching TipoPessoa; a failure is shown, leaves no image and
    // returns false.
    bool AtualizarCaptcha();
    void Btn_ConsultarClick();
    void Btn_CancelarClick();
    // Fetches the captcha and runs the dialog: modally, or through the tests' simulator (which
    // returns the result). When the captcha cannot be fetched the dialog is not shown: Rejected.
    int Executar();
    static std::function<int(Tfrm_Unit_ClieFor_Captcha&)>& Simulador();
};
