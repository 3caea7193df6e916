#pragma once
// The budget's stock movement ("Movimento de Estoque"): the opening stock of January and each
// month's entries and closing stock, with the cost of goods sold they give.
#include "planning/goals/movimento_estoque.h"
#include "planning/forms/tela_programacao.h"

#include <QVector>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFrm_Movimento_Estoque : public TTelaProgramacao {
    Q_OBJECT
public:
    explicit TFrm_Movimento_Estoque(QWidget* owner);
    void onClose() override;

    void AbrirOrcamento();
    void ExibirMes(int mes); // 1 to 12
    void Btn_Valor_SalvarClick();

    QComboBox* ComboBox_OrcamentoGeral;
    QPushButton* Btn_AtualizarCombo;
    QTreeWidget* VTT;
    QComboBox* ComboBox_Mes;
    QLabel* Lbl_Valor;
    QLineEdit* Edt_Valor;
    QPushButton* Btn_Valor_Salvar;

private:
    void Iniciar() override;
    void SelecionarLinha(QTreeWidgetItem* it);
    void HabilitarValor(bool habilitado);

    QVector<int> OrcamentoGeralIdArray;
    int idOrcamento = 0;
};
