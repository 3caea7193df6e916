#pragma once
// The cash book frame (TFrm_Caixa_Caixa, "Caixa"): the filter column, the tree of accounts and
// cash transfers with their paid instalments, the totals line with the opening and closing
// balances, the chart, and the two cash prints.
#include "financial/forms/tela_financeira.h"
#include "financial/livro_caixa.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

class TFrm_Caixa_Caixa : public zel::financeiro::tela::TelaFinanceira {
    Q_OBJECT
public:
    explicit TFrm_Caixa_Caixa(QWidget* parent = nullptr);
    void recarregar() override { Iniciar(); }
    void onClose() override;

    // Reset: every filter back to its first value (today's cash), then filter.
    void Iniciar();
    // Shows the filter's message and returns false when it is invalid; else rebuilds the tree.
    bool Filtrar();
    // The report: the type chooser (Data / Vencimento), then the print of r_caixa or r_caixa_1.
    void Relatorio();
    zel::financeiro::FiltroCaixa Painel() const;
    const zel::financeiro::LivroCaixa& livro() const { return livro_; }
    zel::financeiro::ConsultaCaixa consulta() const { return consulta_; }

    QComboBox* ComboBox_Tipos;
    zel::ui::DateEdit *Edit_Data1, *Edit_Data2, *Edit_Emissao1, *Edit_Emissao2, *Edit_Vencimento1, *Edit_Vencimento2;
    QGroupBox *Panel_CliFor, *Panel_Vendedor, *Panel_PlanoContas, *Panel_Emissao, *Panel_Vencimento;
    QLineEdit *Edt_CliFor, *Edt_Vendedor;
    QPushButton *Btn_CliFor, *Btn_Vendedor, *Btn_Relatorio, *Btn_Filtrar;
    QComboBox *Cmb_Sintetico, *Cmb_Analitico;
    zel::financeiro::tela::GraficoFinanceiro* Grafico;

private:
    int cliForId_ = 0, vendedorId_ = 0;
    zel::financeiro::LivroCaixa livro_;
    zel::financeiro::ConsultaCaixa consulta_;
};
