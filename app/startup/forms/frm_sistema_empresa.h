#pragma once
// The first-company form, forced at start-up while the company row is missing.
#include "platform/ui/db_controls.h"

#include <QDialog>

class QPushButton;

class TFrm_SistemaEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_SistemaEmpresa(QWidget* parent = nullptr);

    zel::ui::DBEdit* Edt_Razao;
    zel::ui::DBEdit* Edt_CNPJ;
    zel::ui::DBEdit* Edt_Telefone;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancel;

    static bool localizaEmpresa();
    void FormShow();
    void Btn_SalvarClick();
    bool ValidaCampos();
    bool cancelado() const { return cancelado_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool cancelado_ = false;
};
