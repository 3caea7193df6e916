#pragma once
// Projected budget view ("Orçamento Projetado"): the year's planned statement in the goal column
// and three simulations of a revenue increase; the increases and each fixed-cost category's value
// per simulator are typed in the side panel and stored in projetado.
#include "planning/forms/tela_programacao.h"
#include "planning/goals/demonstrativo.h"

#include <QVector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFrm_Programacao_Projetado : public TTelaProgramacao {
    Q_OBJECT
public:
    explicit TFrm_Programacao_Projetado(QWidget* owner);
    void onClose() override;
    void AbrirOrcamento();
    void Btn_SalvarClick();

    QComboBox* ComboBox_OrcamentoGeral;
    QPushButton* Btn_AtualizarCombo;
    QTreeWidget* VTT;
    QLabel* Lbl_CentroCusto;
    QLineEdit* Edt_Sim1;
    QLineEdit* Edt_Sim1_Por;
    QLineEdit* Edt_Sim2;
    QLineEdit* Edt_Sim2_Por;
    QLineEdit* Edt_Sim3;
    QLineEdit* Edt_Sim3_Por;
    QPushButton* Btn_Salvar;

protected:
    void Iniciar() override;

private:
    void Montar();
    void SelecionarLinha(QTreeWidgetItem* it);
    void HabilitarSimuladores(bool habilitado);

    QVector<int> OrcamentoGeralIdArray;
    QVector<TTreeDataProjetado> linhas;
    int idOrcamento = 0;
    QString ano;
};
