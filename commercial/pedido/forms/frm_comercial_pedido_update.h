#pragma once
// "Pedido de Venda": the order editor on the current row of cdsPedido, with its items.
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"

#include <QVariant>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFrm_Comercial_Pedido_Itens;

class TFrm_Comercial_Pedido_Update : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Comercial_Pedido_Update(QWidget* parent = nullptr);

    zel::ui::DBEdit *DBEdit_Numero, *DBEdit_NumeroCliente, *DBEdit_Data, *DBEdit_DataEntrega, *DBEdit_Frete,
        *DBEdit_DataCondicional;
    QLineEdit *Edt_Vendedor, *Edt_Cliente, *Edt_Transportador, *Edt_Total;
    QPushButton *Btn_Vendedor, *Btn_LimparVendedor, *Btn_Cliente, *Btn_LimparCliente, *Btn_Transportador,
        *Btn_LimparTransportador;
    zel::ui::DBComboBox *DBLookup_Classificacao, *DBLookup_Condicao, *DBLookup_Tabela, *DBCombo_TipoFrete;
    zel::ui::DBMemo* DBMemo_Observacao;
    QButtonGroup *Rg_Condicional, *Rg_Status;
    QPushButton *Btn_NovoItem, *Btn_EditarItem, *Btn_ExcluirItem, *Btn_Salvar, *Btn_Cancelar;
    zel::ui::DBGrid* DBGrid_Itens;
    TFrm_Comercial_Pedido_Itens* itens = nullptr;   // created on first use

    // A new order (defaults of the data module) / the current order; then shown modally.
    void novoShow();
    void editShow();
    void FormShow();
    // True when the order was saved and the form closed.
    bool Btn_SalvarClick();
    // "Cancelar", Esc and the close box: when something was typed or added since the order was
    // shown, the question of a form closed with a change pending (Yes saves, No drops, Cancel
    // stays). Dropping a new order that was stored for its items removes it with them.
    void Btn_CancelarClick();
    void Btn_NovoItemClick();
    void Btn_EditarItemClick();
    void Btn_ExcluirItemClick();
    void EscolherParticipante(const QString& tipo);   // "vendedor", "cliente", "transportadora"
    void LimparParticipante(const QString& tipo);
    void ExibirTotal();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void escreverEditores();
    void carregarRadios();
    void AbrirItens();
    bool GarantirPedidoSalvo();
    bool salvar();
    // A new order stored only for its first items, never saved by the user.
    bool guardadoSoPelosItens() const;
    bool pendente() const;
    void descartar();
    QVariant clienteAntes_, freteAntes_;
    bool pedidoNovo_ = false, salvoPeloUsuario_ = false;
    zel::ui::RetratoRegistro retrato_;   // the order row as shown
};
