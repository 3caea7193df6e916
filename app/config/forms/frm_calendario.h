#pragma once
// The date picker with its date calculator, and the read-only notes window of a sales order.
#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Tfrm_calendario : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_calendario(QWidget* parent = nullptr);
    QCalendarWidget* calendario;
    QLineEdit* data_ini;
    QLineEdit* num_dias;
    QLineEdit* data_fim;
    QString data_sel;
    bool branco = false;

    void FormShow();
    void SelecionarCalendarioClick();
    void DataEmBrancoClick();
    void SelecionarDataClick(QLineEdit* caixa);
    void data_iniExit();
    void data_fimExit();
    void num_diasExit();

private:
    static bool vazia(const QLineEdit* e);
    static QDate data(const QLineEdit* e);
};

// Creates the date picker, shows it modally and returns the chosen date (empty: blank or none).
QString chama_calendario();

class Tffacadnot_obs : public QDialog {
    Q_OBJECT
public:
    explicit Tffacadnot_obs(QWidget* parent = nullptr);
    QLineEdit* pedido;
    QPlainTextEdit* descricao_fat;
    QPushButton* b_sair;
};
