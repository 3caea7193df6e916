#pragma once
// Consolidated budget view ("Orçamento Consolidado"): the realized statement of the budget's year,
// month by month, with year totals and shares of the year's revenue. Read only.
#include "planning/forms/tela_programacao.h"
#include "planning/goals/demonstrativo.h"

#include "platform/db/dataset.h"
#include "platform/report/documento.h"

#include <QVector>
#include <functional>
#include <memory>

class QComboBox;
class QPushButton;
class QTreeWidget;

class TFrm_Consolidado : public TTelaProgramacao {
    Q_OBJECT
public:
    explicit TFrm_Consolidado(QWidget* owner);
    void onClose() override;
    void AbrirOrcamento();
    void btnImprimirClick();
    // Where the print goes: the planning preview, or what a test puts in its place.
    static std::function<void(const zel::report::Documento&, QWidget*)>& SaidaRelatorio();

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
    std::unique_ptr<zel::db::DataSet> cdsConsolidado;
};
