#pragma once
// The budget's stock movement ("Movimento de Estoque"): the opening stock of January and each
// month's entries and closing stock, with the cost of goods sold they give.
#include "planning/goals/movimento_estoque.h"
#include "platform/ui/tela.h"

#include <QVector>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFrm_Movimento_Estoque : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    explicit TFrm_Movimento_Estoque(QWidget* owner);
    QString getTitulo() const override { return titulo; }
    void recarregar() override { Inicializar(); }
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
    void Inicializar();
    void SelecionarLinha(QTreeWidgetItem* it);
    void HabilitarValor(bool habilitado);

    QString titulo;
    QVector<int> OrcamentoGeralIdArray;
    int idOrcamento = 0;
};
