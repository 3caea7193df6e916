#pragma once
// Goals per product or seller ("Metas 2.0"): the working table of the chosen budget's goal rows,
// one month (or one range of months) at a time, edited row by row in the side panel.
#include "planning/forms/tela_programacao.h"
#include "planning/goals/metas_20.h"

#include <QVector>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

class TFrm_Metas_20 : public TTelaProgramacao {
    Q_OBJECT
public:
    explicit TFrm_Metas_20(QWidget* owner);
    void onClose() override {}

    void Btn_AtualizarComboClick(); // gerarMetasBD, AtualizarTitulos, ExibirGrupo(1)
    void SelecionarMes(int i);      // 0 .. 11
    void ExibirGrupo(int n);        // 1 .. 13
    void novaMeta();
    void salvar();
    void cancelar();
    void Acumular();

    QComboBox* ComboBox_OrcamentoGeral;
    QPushButton* Btn_AtualizarCombo;
    QTableWidget* DBGrid1;
    QTabWidget* PageControl1;
    QButtonGroup* ButtonGroup1;
    QButtonGroup* ButtonGroup2;
    QButtonGroup* ButtonGroup3;
    QLineEdit* Edit_Unidade;
    QLineEdit* Edit_FAT_AANT;
    QLineEdit* Edit_MET_AATU;
    QLineEdit* Edit_FAT_AATU;
    QPushButton* Btn_Novo;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancelar;

    TTabelaMetas20 tabela;

protected:
    void Iniciar() override;

private:
    void Exibir();
    void PreencherPainel();
    void SairEdicao(QLineEdit* e);
    int linhaAtual() const;

    QVector<int> OrcamentoGeralIdArray;
    int mes1 = 1, mes2 = 1;
    int pendente_ = -1; // row added by "Novo" and not yet edited
};
