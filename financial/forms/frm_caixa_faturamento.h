#pragma once
// The billing statement frame (TFrm_Caixa_Faturamento, "Faturamento"): per party, every
// instalment as a debit (receivables) or credit (payables), with the party's totals.
#include "financial/faturamento.h"
#include "financial/forms/tela_financeira.h"

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace zel::ui {
class TCheckedComboBox;
}

class TFrm_Caixa_Faturamento : public zel::financeiro::tela::TelaFinanceira {
    Q_OBJECT
public:
    explicit TFrm_Caixa_Faturamento(QWidget* parent = nullptr);
    void recarregar() override { IniciarFaturamento(); }
    void onClose() override;

    void IniciarFaturamento();
    bool AplicarFiltro();
    // "Relatório de Faturamento": the statement as the filter shows it (nothing when the filter
    // refuses).
    bool Relatorio();
    zel::financeiro::FiltroFaturamento Painel() const;

    QGroupBox *Panel_Vencimento, *Panel_Emissao, *Panel_Vendedor, *Panel_CliFor, *Panel_TipoDoc, *Panel_PlanoContas,
        *Panel_TipoConta;
    zel::ui::DateEdit *Edit_Vencimento1, *Edit_Vencimento2, *Edit_Emissao1, *Edit_Emissao2;
    QLineEdit *Edt_Vendedor, *Edt_Fornecedor;
    QPushButton *Btn_Vendedor, *Btn_Fornecedor, *Btn_Filtrar, *Btn_Relatorio;
    QComboBox *ComboBox_TipoDoc, *DBLookupComb_CatPlanoContas, *DBLookupComb_PlanoContas;
    zel::ui::TCheckedComboBox* CheckedComboBox_Status;

private:
    // The line under the print's title: the date filters applied.
    QString DescricaoFiltro() const;
    int fornecedoresId_ = 0, vendedorId_ = 0;
    QVector<zel::financeiro::NoFaturamento> mostrado_;   // what the tree shows
};
