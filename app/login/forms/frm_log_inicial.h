#pragma once
// The login window: pick a company database from the settings' list, check login and password in
// table log and load the user's permission flags into the global object.
#include <QDialog>
#include <QStringList>

class TConfiguracao;
class QComboBox;
class QLineEdit;
class QPushButton;

class TFrm_Log_Inicial : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Log_Inicial(const TConfiguracao& config, QWidget* parent = nullptr);

    QComboBox* cbEmpresa;
    QLineEdit* Edt_Login;
    QLineEdit* Edt_Senha;
    QPushButton* Btn_Logar;
    QPushButton* Button1;

    QStringList FListaBancos;
    bool Logado() const { return logado_; }

    void FormShow();
    void Btn_LogarClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    const TConfiguracao& config_;
    bool logado_ = false;
};
