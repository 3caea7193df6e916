#pragma once
// The multiple payment and receipt window (TFrm_Caixa_pagamentomultiplos and its receivable twin):
// one account's open instalments, the way of payment, new instalments and, for a payable, the
// receivable titles handed over to the supplier.
#include "financial/pagamento_multiplo.h"
#include "financial/selecao_titulos.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QComboBox;
class QWidget;

class TFrm_Caixa_pagamentomultiplos : public QDialog {
    Q_OBJECT
public:
    TFrm_Caixa_pagamentomultiplos(zel::financeiro::TipoConta tipo, int idConta,
                                  const zel::financeiro::TFiltro_SQL& filtroLista, QWidget* parent = nullptr);

    void IniciarTela();
    void MostrarPagina(int i);
    int pagina() const;
    // Adds a node to VTT_Novo ("Novo" after its dialog).
    void AdicionarNova(const zel::financeiro::NovaParcela& n);
    void Btn_SalvarClick();
    void AtualizarTotais();

    // The interest/discount dialog and the new-instalment dialog of the area (set by its
    // registration). Each edits its arguments and returns true when confirmed.
    static std::function<bool(QWidget*, QString& juros, QString& descontos)>& DialogoJuros();
    static std::function<bool(QWidget*, zel::financeiro::NovaParcela&)>& DialogoNovaParcela();

    QTreeWidget *VTT_Parcelas, *VTT_Novo;
    QLineEdit *Edt_TotalSelecionado, *Edt_Total, *Edt_TotalCaixa, *Edt_Total_receber, *Edt_NumeroBanco;
    QComboBox *DBLookupComboBox_Conta, *DBComboBox_Doc;
    QStackedWidget* PGC_Pagamentos;
    QLabel* Lbl_Pagina;
    QPushButton *Btn_Salvar, *Btn_Voltar, *Btn_Fechar, *Btn_JurosDescontos, *Btn_NovoParcela,
        *Btn_EditarParcela, *Btn_ExcluirParcela, *Btn_Selecionar, *Btn_ExcluirTitulo;
    QTableWidget* Grid_Terceiros;
    QWidget* Panel_ParcelasNovas;
    zel::financeiro::SelecaoTitulos terceiros;

private:
    void CarregarParcelas();
    void preencherTerceiros();
    QVector<zel::financeiro::ParcelaMarcada> marcadas() const;
    QVector<zel::financeiro::NovaParcela> novas() const;

    zel::financeiro::TipoConta tipo_;
    int idConta_;
    zel::financeiro::TFiltro_SQL filtro_;
};
