#pragma once
// The production module's purchasing screens: the purchase-need list, the purchase-order list
// with its filter panels, the purchase-order editor and its item editor.
#include "platform/db/dataset.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/tela.h"
#include "stock/compras/ordem_compra.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
namespace zel::ui {
class DateEdit;
class NumberEdit;
class RetratoJanela;
}

// "Relação de Ordem de Compra": read-only list of the purchase needs.
class TFrm_Mec_Lista_OCompra : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    explicit TFrm_Mec_Lista_OCompra(QWidget* parent = nullptr);
    QString getTitulo() const override { return titulo; }
    void recarregar() override { Inicializar(); }
    void onClose() override {}
    void Inicializar();

    QString titulo;
    zel::db::DataSet* CDS_ListaOC;
    QPushButton* Btn_Atualizar;
    QPushButton* Btn_Relatorio;
    zel::ui::DBGrid* DBGrid1;
    // "Relatorio": the production prints install it; nothing installed hides the button.
    static std::function<void(QWidget* dono)>& Imprimir();
};

class TFrm_Mec_Ordem_Compra_Update;
class TFrm_Mec_Ordem_Compra_Cadastro_Itens;

// "Ordem de Compra": the purchase orders of the filter; "Novo" and "Editar" open the editor.
class TFrm_Mec_Ordem_Compra : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    explicit TFrm_Mec_Ordem_Compra(QWidget* parent = nullptr);
    ~TFrm_Mec_Ordem_Compra() override;
    QString getTitulo() const override { return titulo; }
    void recarregar() override { Inicializar(); }
    void onClose() override;

    void Inicializar();
    bool Filtrar();
    void Btn_EditarClick();
    void Btn_NovoClick();
    void Btn_ClienteClick();
    TFrm_Mec_Ordem_Compra_Update* editor();

    QString titulo;
    QString id_cliente;   // the chosen party id, as text
    zel::db::DataSet* CDS_Ordem_Compra;
    QPushButton *Btn_Atualizar, *Btn_Editar, *Btn_Novo, *Btn_Filtrar, *Btn_Cliente;
    QGroupBox *Panel_Cliente, *Panel_ID, *Panel_Data, *Panel_Status;
    QLineEdit *Edt_Cliente, *Edt_ID, *Edt_Status;
    zel::ui::DateEdit *Edt_Data1, *Edt_Data2;
    zel::ui::DBGrid* DBGrid1;

private:
    QPointer<TFrm_Mec_Ordem_Compra_Update> editor_;
};

// "Cadastro Ordem de Compra".
class TFrm_Mec_Ordem_Compra_Update : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Mec_Ordem_Compra_Update(QWidget* parent = nullptr);
    ~TFrm_Mec_Ordem_Compra_Update() override;

    void novoShow();
    void editShow(int idOrdemCompra);
    void AplicarEstado();
    void RecalcularTotais();

    void Btn_SalvarClick();
    void Btn_AprovadoClick();
    void Btn_RecebidoClick();
    void Btn_CancelarClick();
    void Btn_ClienteClick();
    void Btn_NovoItemClick();
    void Btn_EditarItemClick();
    void Btn_ExcluirItemClick();
    TFrm_Mec_Ordem_Compra_Cadastro_Itens* editorItens();

    compras::OrdemCompra ordem;
    bool salvo = false;          // the last show ended with the order stored
    zel::db::DataSet* CDS_Tmp_Ordem_Compra_Itens;
    QLineEdit *Edt_Numero, *Edt_Data, *Edt_Cliente, *Edt_Status, *Edt_DataBaixa;
    QPushButton* Btn_Cliente;
    zel::ui::DBGrid* DBGrid_Itens;
    QPushButton *Btn_NovoItem, *Btn_EditarItem, *Btn_ExcluirItem;
    QLineEdit *Edt_TotalProdutos, *Edt_Total;
    zel::ui::NumberEdit *Edt_Desconto, *Edt_Acrescimo;
    QPushButton *Btn_Cancelar, *Btn_Salvar, *Btn_Aprovado, *Btn_Recebido;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void carregarBuffer();
    void lerBuffer();
    bool executar(const std::function<bool()>& acao);
    void mostrar();
    bool emEdicao_ = false;
    zel::ui::RetratoJanela* retrato_;
    QPointer<TFrm_Mec_Ordem_Compra_Cadastro_Itens> itens_;
};

// "Cadastro de Itens": one row of the editor's buffer.
class TFrm_Mec_Ordem_Compra_Cadastro_Itens : public QDialog {
    Q_OBJECT
public:
    TFrm_Mec_Ordem_Compra_Cadastro_Itens(zel::db::DataSet* buffer, QWidget* parent = nullptr);
    // Shows the buffer's current row (already in insert or edit state).
    void mostrar();
    void CalcularTotal();
    void Btn_ProdutoClick();
    bool Btn_SalvarClick();
    void Btn_CancelarClick();

    zel::db::DataSet* buffer;
    QLineEdit* Edt_Produto;
    QPushButton* Btn_Produto;
    zel::ui::NumberEdit* Edt_ValorUnitario;
    QLineEdit* Edt_Quantidade;
    QLineEdit* Edt_Total;
    QPushButton *Btn_Salvar, *Btn_Cancelar;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool fechando_ = false;
};
