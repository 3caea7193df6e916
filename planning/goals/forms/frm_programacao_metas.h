#pragma once
// Financial goals ("Metas Financeira", metas_valores) and physical goals ("Metas Física",
// metas_fisica): per unit of a budget and per month last year, goal and this year, edited one unit
// and one month at a time in the side panel.
#include "planning/goals/metas.h"
#include "planning/forms/tela_programacao.h"

#include <QVector>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFrm_Programacao_Metas : public TTelaProgramacao {
    Q_OBJECT
public:
    explicit TFrm_Programacao_Metas(QWidget* owner, TipoMetas tipo = TipoMetas::Financeira);
    void onClose() override;

    void AbrirMetas();
    void MostrarMes(int mes); // 1 to 12
    void Btn_Valor_SalvarClick();
    void Btn_Valor_NovoClick();

    QComboBox* ComboBox_OrcamentoGeral;
    QPushButton* Btn_AtualizarCombo;
    QTreeWidget* VTT;
    QComboBox* ComboBox_Mes;
    QLineEdit* Edt_Unidade;
    QLineEdit* Edt_Fat_AANT;
    QLineEdit* Edt_Meta_AATU;
    QLineEdit* Edt_Evo1;
    QLineEdit* Edt_Fat_AATU;
    QLineEdit* Edt_Evo2;
    QPushButton* Btn_Valor_Novo;
    QPushButton* Btn_Valor_Salvar;

private:
    void Iniciar() override;
    void AdicionarNo(const TLinhaMeta& l);
    void PreencherEdicao(QTreeWidgetItem* it);
    void LimparEdicao(bool habilitado);
    void AtualizarEvolucao(QLineEdit* origem);
    int mes() const;

    TDM_Metas_Valores dm;
    QVector<int> OrcamentoGeralIdArray;
    QVector<TTreeDataMeta> registros; // by row of the tree (0: TOTAL)
    QString idPainel;                 // the row the panel was filled from
};

// The physical goals screen: the same screen on metas_fisica.
class TFrm_Metas_Fisica : public TFrm_Programacao_Metas {
    Q_OBJECT
public:
    explicit TFrm_Metas_Fisica(QWidget* owner) : TFrm_Programacao_Metas(owner, TipoMetas::Fisica) {}
};
