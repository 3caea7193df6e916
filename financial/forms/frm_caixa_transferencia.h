#pragma once
// Transfers between accounts and the cash: the list frame (TFrm_Caixa_Transferencia,
// "Transferencia") and the entry dialog (TFrm_Caixa_Transferencia_Update).
#include "financial/forms/tela_financeira.h"
#include "financial/transferencia.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
namespace zel::ui {
class RetratoJanela;
}

class TFrm_Caixa_Transferencia_Update : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Caixa_Transferencia_Update(QWidget* parent = nullptr);
    // A new transfer dated today, both sides unmarked.
    void Novo();
    // "Salvar": checks, stores and closes; false (dialog kept) when refused.
    bool Btn_SalvarClick();
    void Btn_CancelarClick();
    zel::financeiro::TransferenciaEntrada Entrada() const;
    int idGravado() const { return id_; }

    QLineEdit *Edt_Data, *Edt_Historico, *Edt_Numero, *Edt_Valor;
    QComboBox *Cmb_ContaDebito, *Cmb_ContaCredito;
    QCheckBox *Chk_CaixaDebito, *Chk_CaixaCredito;
    QPushButton *Btn_Salvar, *Btn_Cancelar;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool pendente_ = false;
    int id_ = 0;
    zel::ui::RetratoJanela* retrato_;
};

class TFrm_Caixa_Transferencia : public zel::financeiro::tela::TelaFinanceira {
    Q_OBJECT
public:
    explicit TFrm_Caixa_Transferencia(QWidget* parent = nullptr);
    void recarregar() override { Iniciar(); }
    void onClose() override;

    void Iniciar();
    bool Filtrar();
    // The print of the filtered rows (nothing when the filter refuses).
    bool Relatorio();
    // "Novo": the entry dialog, then the list again.
    void Btn_NovoClick();
    zel::financeiro::FiltroTransferencia Painel() const;

    QComboBox *Cmb_Tipo, *Cmb_Conta;
    QCheckBox *Chk_Conta, *Chk_Numero, *Chk_Data;
    QLineEdit* Edt_Numero;
    zel::ui::DateEdit *Edit_De, *Edit_Ate;
    QPushButton *Btn_Novo, *Btn_Filtrar, *Btn_Relatorio;
    TFrm_Caixa_Transferencia_Update* entrada = nullptr;
    // Runs with the dialog shown instead of its modal loop (tests).
    static std::function<void(TFrm_Caixa_Transferencia_Update&)>& AoExibir();
};
