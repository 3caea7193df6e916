#pragma once
// "Atualização do Sistema": the pending update scripts and the button that runs them.
#include "app/updates/atualizacao.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QStatusBar;
class QTimer;
namespace zel::ui {
class DBGrid;
}

class Tfatualiza : public QDialog {
    Q_OBJECT
public:
    explicit Tfatualiza(QWidget* parent = nullptr);
    ~Tfatualiza() override;

    TAtualizacao dados;
    zel::ui::DBGrid* DBGrid1;
    QLabel* Lbl_Quantidade;
    QPushButton* Btn_Cadastro;
    QPushButton* Btn_Processar;
    QStatusBar* StatusBar1;
    QStatusBar* StatusBar2;
    QTimer* Timer1;

    // How the registration window is run; tests replace it.
    std::function<void(QDialog&)> executarModal;

    void FormShow();
    void Btn_CadastroClick();
    // Disables the button and defers the run to a 1 ms one-shot timer.
    void Btn_ProcessarClick();
    // The run itself (the timer's tick); returns its outcome.
    TAtualizacao::Resultado Timer1Timer();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
};
