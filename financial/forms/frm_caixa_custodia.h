#pragma once
// The receivable titles selection dialogs: the hand-over selection of a multiple payment
// (TFrm_Caixa_Selecmultiplos) and the custody batch (TFrm_Caixa_ContasReceber_Custodia). One
// dialog told apart by the mode; the custody adds the batch number, the account and "Salvar".
#include "financial/selecao_titulos.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace zel::ui {
class DateEdit;
}

class TFrm_Caixa_SelecaoTitulos : public QDialog {
    Q_OBJECT
public:
    // selecao: the buffer the caller reads back; nullptr: the dialog's own.
    TFrm_Caixa_SelecaoTitulos(zel::financeiro::SelecaoModo modo, zel::financeiro::SelecaoTitulos* selecao,
                              QWidget* parent = nullptr);
    const zel::financeiro::SelecaoTitulos& selecao() const { return *selecao_; }

    void Iniciar();
    bool Filtrar();
    // A tick changed on an instalment row (the tree's check box).
    void Marcar(QTreeWidgetItem* parcela, bool marcado);
    void Remover(int linha);
    bool Salvar();   // custody only

    zel::financeiro::PainelSelecao Painel() const;

    QCheckBox *Chk_TipoDoc, *Chk_Cliente, *Chk_Vendedor, *Chk_Emissao, *Chk_Vencimento;
    QComboBox* ComboBox_TipoDoc;
    QLineEdit *Edt_Fornecedor, *Edt_Vendedor, *Edt_Total, *Edt_Bordero;
    QComboBox* Cmb_Conta;
    zel::ui::DateEdit *Edit_Emissao1, *Edit_Emissao2, *Edit_Vencimento1, *Edit_Vencimento2;
    QPushButton *Btn_Filtrar, *Btn_Remover, *Btn_Salvar, *Btn_Fechar, *Btn_Fornecedor, *Btn_Vendedor;
    QTreeWidget* VTT;
    QTableWidget* Grid_Selecionadas;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void preencherSelecionadas();
    void escolher(bool vendedor);

    zel::financeiro::SelecaoModo modo_;
    zel::financeiro::SelecaoTitulos proprio_;
    zel::financeiro::SelecaoTitulos* selecao_;
    int clienteId_ = 0, vendedorId_ = 0;
    bool enchendo_ = false;
};

class TFrm_Caixa_Selecmultiplos : public TFrm_Caixa_SelecaoTitulos {
    Q_OBJECT
public:
    TFrm_Caixa_Selecmultiplos(zel::financeiro::SelecaoTitulos& s, QWidget* parent = nullptr)
        : TFrm_Caixa_SelecaoTitulos(zel::financeiro::SelecaoModo::Repasse, &s, parent) {}
};

class TFrm_Caixa_ContasReceber_Custodia : public TFrm_Caixa_SelecaoTitulos {
    Q_OBJECT
public:
    explicit TFrm_Caixa_ContasReceber_Custodia(QWidget* parent = nullptr)
        : TFrm_Caixa_SelecaoTitulos(zel::financeiro::SelecaoModo::Custodia, nullptr, parent) {}
};
