#pragma once
// The justification of a cancellation: "Informe o motivo do cancelamento", one edit box,
// "Salvar" (15 characters or more) and "Sair".
#include "notes_legacy/nf20_envio.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TFrm_NF_Cancelar : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_NF_Cancelar(QWidget* parent = nullptr);

    QLineEdit* Edt_Motivo;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Sair;
    FCancelamento resposta;

    // Clears the box and the answer, shows the dialog modally and returns the answer.
    FCancelamento CancelamentoShow();
    void Btn_SalvarClick();
    void Btn_SairClick();
};
