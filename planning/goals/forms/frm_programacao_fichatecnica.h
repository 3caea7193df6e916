#pragma once
// Product cost sheet ("Ficha Técnica"): the finished product's component tabs, its costs, mark-up,
// ideal sale price, margins and the risk message of the proposed price.
#include "planning/goals/ficha_tecnica.h"
#include "planning/forms/tela_programacao.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TFrm_Programacao_AbaFicha;
class TFrm_Programacao_MatreriaPrima;
class TFrm_Programacao_Setores;

class TFrm_Programacao_FichaTecnica : public TTelaProgramacao {
    Q_OBJECT
public:
    explicit TFrm_Programacao_FichaTecnica(QWidget* owner);
    void onClose() override { onclose(); }
    void onclose();

    void Button2Click();          // choose the finished product
    void CarregarProduto();       // also "Atualizar"
    void Recalcular();
    void SalvarPreco();           // "Salvar" (both) and leaving either number box
    void Button3Click();          // "Salvar Tabela Preço"
    int id_produto_acabado = 0;

    QLineEdit* edt_produto_acabado;
    QPushButton* Button2;
    QPushButton* Btn_AtualizarCombo;
    QTabWidget* PageControl1;
    QLabel* Lbl_CustoProduto;
    QLabel* lbl_custo_fixo_direto;
    QLabel* Lbl_CustoTotalProduto;
    QLabel* Lbl_DespesasComercializacao;
    QLineEdit* Edt_LucroDesejado;
    QPushButton* Btn_Salvar;
    QLabel* Lbl_PrecoVendaTotalIdeal;
    QLabel* lbl_MargemContribuicao;
    QLabel* Lbl_LucroTotalPecas;
    QLineEdit* Edt_ValorPropostoNegociacao;
    QPushButton* Button1;
    QLabel* Lbl_LucroLiquidoProjetado;
    QLabel* Lbl_Msg_Lucro;
    QComboBox* DBLookupComboBox_Tabela;
    QPushButton* Button3;

    TFrm_Programacao_MatreriaPrima* Frm_MateriaPrima = nullptr;
    TFrm_Programacao_AbaFicha* Frm_ServicoTerceiro = nullptr;
    TFrm_Programacao_AbaFicha* Frm_Embalagem = nullptr;
    TFrm_Programacao_AbaFicha* Frm_MaoObra = nullptr;
    TFrm_Programacao_AbaFicha* Frm_Despesas = nullptr;
    TFrm_Programacao_Setores* Frm_Setores = nullptr;

private:
    void Iniciar() override;
    void HabilitarPreco(bool habilitado);
    QWidget* paineis_[6] = {};
};
