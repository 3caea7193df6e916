#pragma once
// The cash flow frame (TFrm_Caixa_Fluxo, "Fluxo de Caixa"): open instalments under their
// accounts, coloured by due date, the totals line and the chart.
#include "financial/fluxo.h"
#include "financial/forms/tela_financeira.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

class TFrm_Caixa_Fluxo : public zel::financeiro::tela::TelaFinanceira {
    Q_OBJECT
public:
    explicit TFrm_Caixa_Fluxo(QWidget* parent = nullptr);
    void recarregar() override { Iniciar(); }
    void onClose() override;

    void Iniciar();
    bool Filtrar();
    // The print of the filtered rows (nothing when the filter refuses).
    bool Relatorio();
    zel::financeiro::FiltroFluxo Painel() const;
    const zel::financeiro::Fluxo& fluxo() const { return fluxo_; }

    QComboBox *ComboBox_Tipos, *Cmb_TipoDocumento, *Cmb_Sintetico, *Cmb_Analitico;
    QGroupBox *Panel_TipoDocumento, *Panel_CliFor, *Panel_Vendedor, *Panel_PlanoContas, *Panel_Emissao,
        *Panel_Vencimento;
    zel::ui::DateEdit *Edit_Emissao1, *Edit_Emissao2, *Edit_Vencimento1, *Edit_Vencimento2;
    QLineEdit *Edt_CliFor, *Edt_Vendedor;
    QPushButton *Btn_CliFor, *Btn_Vendedor, *Btn_Relatorio, *Btn_Filtrar;
    zel::financeiro::tela::GraficoFinanceiro* Grafico;

private:
    int cliForId_ = 0, vendedorId_ = 0;
    zel::financeiro::Fluxo fluxo_;
};
