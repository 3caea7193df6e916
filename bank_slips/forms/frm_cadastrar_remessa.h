#pragma once
// "Remessa Bancária": the open slip receivables of an account, filtered by issue or due date,
// ticked one by one and sent in a new remittance ("Gerar").
#include <QDialog>

class QButtonGroup;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace zel::ui {
class DBGrid;
class DateEdit;
}

namespace vorq {
class TRemessaBancaria;
class TVorqBoleto;
}

class TfrmCadastrarRemessa : public QDialog {
    Q_OBJECT
public:
    TfrmCadastrarRemessa(vorq::TVorqBoleto& Boleto, QWidget* parent = nullptr);

    void FormShow();
    void btnFiltrarClick();
    // A click on any cell of a row ticks or unticks it.
    void grdTituloCellClick(int Linha);
    void btnGerarClick();
    void btnFecharClick();

    vorq::TRemessaBancaria& Remessa() const { return *remessa_; }

    QComboBox* cbConta;
    QButtonGroup* rgPeriodo;   // 0 Todos, 1 Emissão, 2 Vencimento
    zel::ui::DateEdit* edtInicial;
    zel::ui::DateEdit* edtFinal;
    QPushButton* btnFiltrar;
    zel::ui::DBGrid* grdTitulo;
    QPushButton* btnGerar;
    QPushButton* btnFechar;

protected:
    void showEvent(QShowEvent* e) override;

private:
    vorq::TRemessaBancaria* remessa_;
    bool mostrado_ = false;
};
