#pragma once
// The account statement frame (TFrm_Categoria_Extrato, "Extrato"): an account and a range, and
// the rows of r_extrato1 with the running balance.
#include "financial/extrato.h"
#include "financial/forms/tela_financeira.h"

class QComboBox;

class TFrm_Categoria_Extrato : public zel::financeiro::tela::TelaFinanceira {
    Q_OBJECT
public:
    explicit TFrm_Categoria_Extrato(QWidget* parent = nullptr);
    void recarregar() override { Iniciar(); }
    void onClose() override;

    // Accounts reloaded, nothing chosen, both dates today; the grid is left as it is.
    void Iniciar();
    // "Filtra": false (with the message, if any) when the statement was not read.
    bool Filtrar();
    // The print of the filtered rows (nothing when the filter refuses).
    bool Relatorio();
    const QVector<zel::financeiro::LinhaExtrato>& linhas() const { return linhas_; }

    zel::ui::DateEdit *Edit_De, *Edit_Ate;
    QComboBox* Cmb_Conta;
    QPushButton *Btn_Filtra, *Btn_Relatorio;

private:
    QVector<zel::financeiro::LinhaExtrato> linhas_;
};
