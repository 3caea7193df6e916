#pragma once
// Consolidated budget view ("Orçamento Consolidado"): the realized statement of the budget's year,
// month by month, with year totals and shares of the year's revenue. Read only.
#include "planning/forms/tela_programacao.h"
#include "planning/goals/demonstrativo.h"

#include <QVector>

class QComboBox;
class QPushButton;
class QTreeWidget;

class TFrm_Consolidado : public TTelaProgramacao {
    Q_OBJECT
public:
    explicit TFrm_Consolidado(QWidget* owner);
    void onClose() override;
    void AbrirOrcamento();

    QComboBox* ComboBox_OrcamentoGeral;
    QPushButton* Btn_AtualizarCombo;
    QPushButton* btnImprimir;
    QTreeWidget* VTT;
    // The rows shown, in tree order (what the print lists).
    const QVector<TTreeDataConsolidado>& Linhas() const { return linhas; }

protected:
    void Iniciar() override;

private:
    QVector<int> OrcamentoGeralIdArray;
    QVector<TTreeDataConsolidado> linhas;
};
