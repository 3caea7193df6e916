/*
 * Declares the production order screen in three levels: a list frame opens an order editor, and
 * the editor holds an item dialog and a production detail dialog. The list, the order editor and
 * the item dialog each keep a reference to a TDM_MRP_Mec, so orders and items travel through its
 * datasets instead of through method arguments. Child dialogs are held in QPointers, which turn
 * null when a dialog is destroyed.
 */
#pragma once
// Production orders: the list frame with its filter panels, the order editor (header, items held
// in memory until the order is saved, approve/reject/finish) and the item editor.
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"
#include "platform/ui/tela.h"
#include "stock/producao/forms/frm_mec_detalhesproducao.h"
#include "registrations/parties/filtro.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDM_MRP_Mec;


namespace zel::ui {
class DateEdit;
class DBEdit;
class DBMemo;
}

// Party picker used by the production screens (installed by the area; tests replace it).
using EscolherParteProducao = std::function<TFiltro(QWidget* dono, const QString& codigo, const QString& tipo)>;
EscolherParteProducao& EscolherParteMRP();

// Works on one row of the in-memory item buffer, so saving here does not store the order.
// SalvarItemOrdem in producao_regras.cpp holds the rules for such a row: product and quantity are
// required.
class TFrm_Mec_OProducao_Cadastro_Itens : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Mec_OProducao_Cadastro_Itens(QWidget* parent = nullptr);
    // Loads the price tables and the boxes from the buffer row being edited or inserted.
    void Exibir();
    void Btn_ProdutoClick();
    void BuscarPreco();
    void CalcularTotal();
    void Btn_SalvarClick();
    void Btn_CancelarClick();

    QLineEdit* Edt_Produto;
    QPushButton* Btn_Produto;
    zel::ui::DBEdit* DBEdit_Quantidade;
    zel::ui::DBComboBox* DBLookupComboBox_Tabela;
    zel::ui::DBEdit* DBEdit_DataEntrega;
    zel::ui::DBEdit* DBEdit_Vencimento;
    // May be left blank: SalvarItemOrdem then asks for a new lot, and it refuses a lot that is
    // already in use.
    zel::ui::DBEdit* DBEdit_Lote;
    zel::ui::DBEdit* DBEdit_ValorUnitario;   // hidden
    zel::ui::DBEdit* DBEdit_Total;           // hidden
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancelar;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Held by reference and not owned, so the data module has to outlive the dialog.
    TDM_MRP_Mec& dm_;
    bool fechando_ = false;
};

// The rules for such an order are in producao_regras.cpp: EstadoDoEditor maps the status to what
// may be edited, CamposFaltandoOrdem names what is missing and SalvarOrdemProducao writes the
// header and the buffered items together.
class TFrm_Mec_OProducao_Cadastro_Update : public zel::ui::TFrm_Cadastro_Model {
    Q_OBJECT
public:
    explicit TFrm_Mec_OProducao_Cadastro_Update(QWidget* parent = nullptr);
    void novoShow();
    void editShow();
    // State rules of the order status (on new, on edit, after approving and rejecting).
    void AplicarEstado();
    bool Validar();
    bool Salvar();
    void RecalcularTotais();

    void Btn_SalvarClick();
    void Btn_AprovarClick();
    void Btn_ReprovarClick();
    void Btn_FinalizarClick();
    void Btn_FecharClick();
    void Btn_NovoItemClick();
    void Btn_EditarItemClick();
    void Btn_ExcluirItemClick();
    void Btn_DetalhesClick();
    void Btn_ClienteClick();
    void Btn_VendedorClick();

    QLineEdit* Edt_Status;
    zel::ui::DBEdit* DBEdit_Numero;
    zel::ui::DBEdit* DBEdit_Data;
    QLineEdit* Edt_Cliente;
    QPushButton* Btn_Cliente;
    QLineEdit* Edt_Vendedor;
    QPushButton* Btn_Vendedor;
    zel::ui::DBEdit* DBEdit_Lote;   // hidden
    zel::ui::DBEdit* DBEdit_PrazoEntrega;
    zel::ui::DBEdit* DBEdit_Validade;
    zel::ui::DBEdit* DBEdit_Frete;
    zel::ui::DBEdit* DBEdit_AprovadoEm;
    zel::ui::DBEdit* DBEdit_AprovadoPor;
    zel::ui::DBMemo* DBMemo_Obs;
    zel::ui::DBEdit* DBEdit_Pagamento;
    zel::ui::DBEdit* DBEdit_Garantia;
    QGroupBox* GroupBox_Totais;   // hidden
    zel::ui::DBEdit* DBEdit_TotalProduto;
    zel::ui::DBEdit* DBEdit_Desconto;
    zel::ui::DBEdit* DBEdit_Acrescimo;
    zel::ui::DBEdit* DBEdit_Total;
    zel::ui::DBGrid* DBGrid_Itens;
    QPushButton* Btn_NovoItem;
    QPushButton* Btn_EditarItem;
    QPushButton* Btn_ExcluirItem;
    QPushButton* Btn_Detalhes;
    QPushButton* Btn_Fechar;
    QPushButton* Btn_Aprovar;
    QPushButton* Btn_Reprovar;
    QPushButton* Btn_Finalizar;
    QPushButton* Btn_Salvar;

    // Null until the item dialog has been created, and null again once it is destroyed, so callers
    // must test the result.
    TFrm_Mec_OProducao_Cadastro_Itens* dialogoItens() const { return itens_; }
    TFrm_Mec_DetalhesProducao* dialogoDetalhes() const { return detalhes_; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void escreverTodos();
    void carregarStatus();
    TDM_MRP_Mec& dm_;
    QPointer<TFrm_Mec_OProducao_Cadastro_Itens> itens_;
    QPointer<TFrm_Mec_DetalhesProducao> detalhes_;
    // Plain pointers without ownership. Unlike the QPointers above, they do not notice a destroyed
    // widget, so the widgets listed here must live as long as the list is used.
    QList<QWidget*> editaveis_;
    bool fechando_ = false;
};

// QWidget has to stay the first base class, because Qt's moc requires the QObject side to come
// first under multiple inheritance.
class TFrm_Mec_OProducao : public QWidget, public zel::ui::Tela {
    Q_OBJECT
public:
    explicit TFrm_Mec_OProducao(QWidget* parent = nullptr);
    ~TFrm_Mec_OProducao() override;

    QString getTitulo() const override { return titulo; }
    // A reload runs the same set-up again, so Inicializar must tolerate being called more than
    // once on a living frame.
    void recarregar() override { Inicializar(); }
    void onClose() override;

    void Inicializar();
    // MontarFiltroOProducao holds the rules for these criteria: a ticked box without a usable
    // value is refused with a message, and no ticked box means no restriction.
    bool Filtrar();
    void Btn_EditarClick();
    void Btn_NovoClick();
    void Btn_ImportarClick();
    void Btn_RelatorioClick();
    void Btn_ClienteClick();
    void Btn_VendedorClick();

    QString titulo;
    // Kept apart from the names shown in the boxes: the filter rules test the name for being empty
    // but compare orders by id.
    QString id_cliente, id_vendedor;
    QPushButton* Btn_Atualizar;
    QPushButton* Btn_Editar;
    QPushButton* Btn_Novo;
    QPushButton* Btn_Importar;
    QCheckBox* CheckBox_Cliente;
    QLineEdit* Edt_Cliente;
    QPushButton* Btn_Cliente;
    QCheckBox* CheckBox_Vendedor;
    QLineEdit* Edt_Vendedor;
    QPushButton* Btn_Vendedor;
    QCheckBox* CheckBox_ID;
    QLineEdit* Edt_ID;
    QCheckBox* CheckBox_Prazo;
    QLineEdit* Edit_Data1;
    QLineEdit* Edit_Data2;
    QPushButton* Btn_Filtrar;
    QPushButton* Btn_Relatorio;
    zel::ui::DBGrid* DBGrid1;

    TFrm_Mec_OProducao_Cadastro_Update* dialogoEditor() const { return editor_; }

    // "Importar": the sales-order import dialog (installed by the purchasing screens; none: the
    // button says the screen is not available). True when an order was created.
    static std::function<bool(QWidget* dono)>& Importar();

private:
    TFrm_Mec_OProducao_Cadastro_Update* editor();
    TDM_MRP_Mec& dm_;
    QPointer<TFrm_Mec_OProducao_Cadastro_Update> editor_;
};
