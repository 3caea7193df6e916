#pragma once
// The start page: "Página Principal" with a picture filling its work panel.
#include "app/mainwindow/forms/frm_model_principal.h"

class TFrm_Inicial : public TFrm_Model_Principal {
    Q_OBJECT
public:
    explicit TFrm_Inicial(QWidget* parent = nullptr);
    QWidget* Image1;
    // The text drawn over the picture (the company's name).
    void setEmpresa(const QString& nome);
};
