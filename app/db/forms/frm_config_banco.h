#pragma once
// The database settings dialog: server address and port written to config.ini.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TFrm_ConfigBanco : public QDialog {
    Q_OBJECT
public:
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
    bool cancelado_ = false;
};
