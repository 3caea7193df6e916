#pragma once
// The chart of cost centres: a tree of type groups, categories and items, and the dialog that
// writes a category or an item from plain editors.
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/tela.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class Tfrm_Categorias_Update_Centro_Custos : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit Tfrm_Categorias_Update_Centro_Custos(QWidget* parent = nullptr);

    QString status;   // "Novo" or "Editar"
    bool edicao = false;
    QVector<int> ItensIdArray;

    QRadioButton* RadioButton_Iten;
    QRadioButton* RadioButton_SubItens;
    QComboBox* ComboBox_Itens;
    QLineEdit* Edit_Nome;
    QLineEdit* Edt_Responsavel;
    QLineEdit* Edt_Telefone;
    QLineEdit* Edt_Ramal;
    QComboBox* ComboBox_Tipo;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancel;

    void Novo();
    void Editar_Cat(const QString& nome, const QString& tipo);
    void Editar_Item(const QString& nome, const QString& responsavel, const QString& telefone,
                     const QString& ramal, int id_cat);
    void RadioButton_ItenClick();
    void RadioButton_SubItensClick();
    void CarregarCategorias();
    bool Validar();
    void Salvar();
    void Btn_SalvarClick();
    void Btn_CancelClick();
    bool FormCloseQuery();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void modoItem(bool item);
    void limparEditores();
    QLabel *lblItens, *lblResponsavel, *lblTelefone, *lblRamal, *lblTipo;
};

class TFrm_Categorias_Centro_Custo : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    explicit TFrm_Categorias_Centro_Custo(QWidget* parent = nullptr);

    QPushButton* Btn_Novo;
    QPushButton* Btn_Editar;
    QPushButton* Btn_Excluir;
    QPushButton* Btn_Atualizar;
    QTreeWidget* TreeView_Centro_Custos;

    QString getTitulo() const override { return titulo; }
    void Inicializar();
    void onClose() override;
    void MontarArvore();
    void TreeView_Centro_CustosChange(QTreeWidgetItem* no);
    void Btn_NovoClick();
    void Btn_EditarClick();
    void Btn_ExcluirClick();
    void Btn_AtualizarClick();
    Tfrm_Categorias_Update_Centro_Custos* dialogo() const { return dlg_; }

protected:
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QString titulo;
    QPointer<Tfrm_Categorias_Update_Centro_Custos> dlg_;
    bool fechado_ = false;
};
