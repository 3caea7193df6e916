#pragma once
// "Item": the order item editor on the current row of cdsPedidoItem.
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"

class QComboBox;
class QLabel;
class QPushButton;

class TFrm_Comercial_Pedido_Itens : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Comercial_Pedido_Itens(QWidget* parent = nullptr);

    zel::ui::DBEdit *DBEdit_Codigo, *DBEdit_Produto, *DBEdit_Item, *DBEdit_Quantidade, *DBEdit_ValorUnitario,
        *DBEdit_Desconto, *DBEdit_Acrescimo, *DBEdit_ICMS, *DBEdit_IPI, *DBEdit_ICMSST, *DBEdit_Frete,
        *DBEdit_Seguro, *DBEdit_Outros, *DBEdit_Total, *DBEdit_DataEntrega, *DBEdit_Faturada, *DBEdit_Comprimento;
    zel::ui::DBComboBox *DBLookup_Tabela, *DBLookup_Cor, *DBLookup_Tamanho, *DBLookup_Diametro;
    QPushButton *Btn_Produto, *Btn_Grade, *Btn_Salvar, *Btn_Cancelar;
    QLabel *Lbl_Cor, *Lbl_Tamanho, *Lbl_Diametro, *Lbl_Comprimento;

    int FCodigoTabelaProduto = -1;

    // What showing the form does (also run by tests in place of the modal loop).
    void FormShow();
    void Btn_ProdutoClick();
    void AplicarPrecoTabela();
    void CalcularTotalItem();
    void CalcularValorDimensional();
    void Btn_GradeClick();
    // True when the item was saved (the form then closes).
    bool Btn_SalvarClick();
    // "Cancelar", Esc and the close box: when something was typed (the item or its grid cells)
    // since the form was shown, the question of a form closed with a change pending (Yes saves,
    // No drops, Cancel stays).
    void Btn_CancelarClick();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QStringList celulasGrade() const;
    void descartar();
    zel::ui::RetratoRegistro retrato_;   // the item row as shown
    QStringList gradeAntes_;             // its grid cells as shown
    void escreverEditores();
    void ExibirDimensoes(bool mostrar);
    void carregarProduto(bool novoProduto);
    bool ConferirGrade(bool obrigatorio);
    zel::db::DataSet* item() const;
};
