#pragma once
// The main window: caption with the company and a work area.
#include <QMainWindow>

class QLabel;

class TFrm_Principal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrm_Principal(QWidget* parent = nullptr);
    QLabel* Lbl_Empresa;
    void atualizarEmpresa();
};
