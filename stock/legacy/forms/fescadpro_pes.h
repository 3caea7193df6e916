#pragma once
// The older searches of the purchasing and stock screens: "Pesquisa de Produtos" (code, name and
// unit of a product) and "Materiais por fornecedor" (the items recorded for one supplier). Each
// use creates a new dialog, shows it modally and reads the public fields (retorno empty: nothing
// chosen).
#include "platform/db/dataset.h"
#include "platform/ui/db_controls.h"
#include "stock/legacy/pesquisas_legado.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

class TPesquisaLegadoEstoque : public QDialog {
    Q_OBJECT
public:
    QLineEdit* procura;          // "Parametrização"
    QComboBox* ordem;            // "Ordenação": "Descrição", "Código"
    QPushButton* b_aplicar;
    zel::ui::DBGrid* grid_pesq;
    QPushButton* b_seleciona;
    QPushButton* b_cancela;
    zel::db::DataSet* cds_pesq;
    QString retorno, desc_retorno;

    // Shows the dialog modally; tests install a simulator that runs in place of the modal loop.
    int Executar();
    static std::function<void(TPesquisaLegadoEstoque&)>& Simulador();

    virtual void b_aplicarClick() = 0;
    virtual void b_selecionaClick() = 0;
    virtual void b_cancelaClick();

protected:
    TPesquisaLegadoEstoque(const QString& nome, const QString& caption, const QList<zel::ui::GridColumn>& colunas,
                           QWidget* parent);
    estoque::legado::Ordem ordemEscolhida() const;
};

class Tfescadpro_pes : public TPesquisaLegadoEstoque {
    Q_OBJECT
public:
    explicit Tfescadpro_pes(QWidget* parent = nullptr);
    QString unid_retorno;
    void b_aplicarClick() override;
    void b_selecionaClick() override;
};

class Tfrm_pesq_mat_for : public TPesquisaLegadoEstoque {
    Q_OBJECT
public:
    explicit Tfrm_pesq_mat_for(QWidget* parent = nullptr);
    QString fornecedor;   // set by the caller before showing
    void atualiza_registros();
    void b_aplicarClick() override { atualiza_registros(); }
    void b_selecionaClick() override;
    void b_cancelaClick() override;

protected:
    void showEvent(QShowEvent* e) override;
};

// What a caller of the product search gets back.
struct EscolhaProdutoLegado {
    bool escolhido = false;
    QString codigo, nome, unidade;
};
// Creates the product search, shows it modally, reads its fields and releases it.
EscolhaProdutoLegado PesquisarProdutoLegado(QWidget* dono);
