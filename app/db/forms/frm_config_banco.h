#pragma once
// The database settings dialog: server address and port, saved through the program's settings
// object (config.ini); the shared connection takes them at its next opening.
#include <QDialog>

class TConfiguracao;

class QLineEdit;
class QPushButton;

class TFrm_ConfigBanco : public QDialog {
    Q_OBJECT
public:
    TFrm_ConfigBanco(TConfiguracao& config, QWidget* parent = nullptr);
    // On the settings of the shared data module.
    explicit TFrm_ConfigBanco(QWidget* parent = nullptr);
    QLineEdit* Edt_Ip;
    QLineEdit* Edt_Porta;
    QPushButton* Btn_Testar;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancelar;

    bool testabanco(const QString& ip, const QString& porta);
    void salvaparametros();
    void cria();
    void incializa();
    void verifica();
    bool cancelado() const { return cancelado_; }

private:
    TConfiguracao& config_;
    bool cancelado_ = false;
};
