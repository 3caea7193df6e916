#pragma once
// One production item from start to finish: its data, its materials (with individual
// consumption and added materials) and its production sectors, with the item's start, cancel
// and finish and the sectors' start, finish and cancel.
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"

#include <QPointer>

class QLineEdit;
class QPushButton;
class QTabWidget;
class TDM_MRP_Mec;

namespace zel::ui {
class DBEdit;
}

// "Baixa individual": the typed quantity consumed from the current material row.
class TFrm_Mec_DetalhesProducao_BaixaInividual : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Mec_DetalhesProducao_BaixaInividual(QWidget* parent = nullptr);
    void Exibir();
    void Btn_BaixarClick();
    QLineEdit* Edt_MateriaPrima;
    QLineEdit* Edt_Codigo;
    QLineEdit* Edt_Unidade;
    QLineEdit* Edt_QuantidadeBaixa;
    QPushButton* Btn_Baixar;
    QPushButton* Btn_Cancelar;
};

// The row dialogs of the detail: "Salvar" saves the row of their dataset and closes, "Cancelar"
// cancels it, and closing the window while the row is edited asks first.
class TFrm_Mec_DetalhesProducao_Linha : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    virtual bool Salvar() = 0;
    QPushButton* Btn_Salvar = nullptr;
    QPushButton* Btn_Cancelar = nullptr;

protected:
    TFrm_Mec_DetalhesProducao_Linha(zel::db::DataSet* TDM_MRP_Mec::*Dados, QWidget* parent);
    // Adds "Salvar" and "Cancelar" and wires them; called once the dialog's fields are laid out.
    void CriarBotoes();
    void closeEvent(QCloseEvent* e) override;

private:
    zel::db::DataSet* TDM_MRP_Mec::*dados_;
    bool fechando_ = false;
};

// A material added by the user ("Novo" of the materials page).
class TFrm_Mec_DetalhesProducao_BaixaAdicional : public TFrm_Mec_DetalhesProducao_Linha {
    Q_OBJECT
public:
    explicit TFrm_Mec_DetalhesProducao_BaixaAdicional(QWidget* parent = nullptr);
    void Exibir();
    bool Salvar() override;
    void Btn_MateriaPrimaClick();
    QLineEdit* Edt_MateriaPrima;
    QPushButton* Btn_MateriaPrima;
    zel::ui::DBEdit* DBEdit_Quantidade;
};

// Deadline and remarks of the current sector ("Detalhes" of the sectors page).
class TFrm_Mec_DetalhesProducao_SetorInividual : public TFrm_Mec_DetalhesProducao_Linha {
    Q_OBJECT
public:
    explicit TFrm_Mec_DetalhesProducao_SetorInividual(QWidget* parent = nullptr);
    void Exibir();
    bool Salvar() override;
    zel::ui::DBEdit* DBEdit_Prazo;
    zel::ui::DBEdit* DBEdit_Obs;
};

// A sector added by the user ("Novo" of the sectors page).
class TFrm_Mec_DetalhesProducao_SetorAdicional : public TFrm_Mec_DetalhesProducao_Linha {
    Q_OBJECT
public:
    explicit TFrm_Mec_DetalhesProducao_SetorAdicional(QWidget* parent = nullptr);
    void Exibir();
    bool Salvar() override;
    zel::ui::DBEdit* DBEdit_Setor;
    zel::ui::DBEdit* DBEdit_Prazo;
    zel::ui::DBEdit* DBEdit_Obs;
};

class TFrm_Mec_DetalhesProducao : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Mec_DetalhesProducao(QWidget* parent = nullptr);
    ~TFrm_Mec_DetalhesProducao() override;
    void ShowForm(int id);
    // The item's buttons from its status; the sector buttons from the current sector's.
    void AjustarBotoesItem();
    void AjustarBotoesSetor();

    void Btn_InicializarClick();
    void Btn_CancelarClick();
    void Btn_FinalizarClick();
    void Btn_NovoMateriaClick();
    void Btn_BaixaIndividualClick();
    void Btn_DetalhesSetorClick();
    void Btn_NovoSetorClick();
    void Btn_IniciarSetorClick();
    void Btn_FinalizarSetorClick();
    void Btn_CancelarSetorClick();

    zel::ui::DBEdit* DBEdit_Ordem;
    zel::ui::DBEdit* DBEdit_ID;
    zel::ui::DBEdit* DBEdit_Produto;
    zel::ui::DBEdit* DBEdit_Codigo;
    zel::ui::DBEdit* DBEdit_Unidade;
    zel::ui::DBEdit* DBEdit_Quantidade;
    zel::ui::DBEdit* DBEdit_DataInicio;
    zel::ui::DBEdit* DBEdit_DataFim;
    zel::ui::DBEdit* DBEdit_DataEntrega;
    zel::ui::DBEdit* DBEdit_Lote;
    zel::ui::DBEdit* DBEdit_Vencimento;
    QPushButton* Btn_Inicializar;
    QPushButton* Btn_Finalizar;
    QPushButton* Btn_Cancelar;
    QTabWidget* PageControl1;
    zel::ui::DBGrid* DBGrid_MateriaPrima;
    QPushButton* Btn_NovoMateria;
    QPushButton* Btn_BaixaIndividual;
    zel::ui::DBGrid* DBGrid_Setores;
    QPushButton* Btn_DetalhesSetor;
    QPushButton* Btn_IniciarSetor;
    QPushButton* Btn_FinalizarSetor;
    QPushButton* Btn_CancelarSetor;
    QPushButton* Btn_NovoSetor;
    QPushButton* Btn_Fechar;

    TFrm_Mec_DetalhesProducao_BaixaInividual* dialogoBaixaIndividual() const { return baixaIndividual_; }
    TFrm_Mec_DetalhesProducao_BaixaAdicional* dialogoBaixaAdicional() const { return baixaAdicional_; }
    TFrm_Mec_DetalhesProducao_SetorInividual* dialogoSetorIndividual() const { return setorIndividual_; }
    TFrm_Mec_DetalhesProducao_SetorAdicional* dialogoSetorAdicional() const { return setorAdicional_; }

private:
    void gravarVencimento();
    TDM_MRP_Mec& dm_;
    QPointer<TFrm_Mec_DetalhesProducao_BaixaInividual> baixaIndividual_;
    QPointer<TFrm_Mec_DetalhesProducao_BaixaAdicional> baixaAdicional_;
    QPointer<TFrm_Mec_DetalhesProducao_SetorInividual> setorIndividual_;
    QPointer<TFrm_Mec_DetalhesProducao_SetorAdicional> setorAdicional_;
};
