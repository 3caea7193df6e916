#pragma once
// "Entrada": the modal editor of a raw-material entry document (an NF-e of model 55 received
// from a supplier) with its items, instalments, transport and observations. The header is edited
// in place on CDS_Movimentacao_MP, the rest on the data module's working copies; everything is
// written when the form is saved.
#include "notes_legacy/documento_entrada.h"

#include <QDialog>
#include <QHash>
#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TFrame_Parcelas_NF20;
class TFrm_Estoque_MP_Entrada_Update_Itens;
namespace zel::ui {
class CadastroDialogo;
class DBEdit;
class DBGrid;
class DBMemo;
class DBComboBox;
}

class TFrm_Estoque_MP_Entrada : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Estoque_MP_Entrada(QWidget* parent = nullptr);
    ~TFrm_Estoque_MP_Entrada() override;

    // Opens the form for a new entry document.
    void NovoShowModal();
    // Opens the stored entry document, editable or read-only by its status.
    void EditarShowModal(int idMovimentacao);

    // The checks before saving: the totals questions, then the required data.
    bool Valida();
    // Check and save; true when the document was stored (the form then closes).
    bool Salvar();
    bool Editavel() const { return editavel_; }
    // The id the last save stored (0 before any).
    int IdSalvo() const { return idSalvo_; }

    QTabWidget* PageControl;
    // "Nota"
    zel::ui::DBEdit* DBEdt_Numero;
    zel::ui::DBEdit* DBEdt_Serie;
    QLineEdit* Edt_Operacao;           // read only: the operation's id and description
    QPushButton* Btn_Operacao;
    zel::ui::DBEdit* DBEdt_Cliente;
    QLineEdit* Edt_NomeCliente;
    QPushButton* Btn_Cliente;
    zel::ui::DBEdit* DBEdt_DataEmissao;
    zel::ui::DBEdit* DBEdt_DataSaida;
    zel::ui::DBEdit* DBEdt_HoraSaida;
    zel::ui::DBEdit* DBEdt_Chave;
    zel::ui::DBEdit* DBEdt_Vendedor;
    QLineEdit* Edt_NomeVendedor;
    QPushButton* Btn_Vendedor;
    zel::ui::DBEdit* DBEdt_Frete;
    zel::ui::DBEdit* DBEdt_OutrasDespesas;
    // The read-only totals by column of the header ("valor_total_nota", ...).
    QLineEdit* total(const QString& campo) const { return totais_.value(campo); }
    // "Fatura"
    TFrame_Parcelas_NF20* Frame_Parcelas;
    QLabel* Lbl_SemFatura;             // "Operação selecionada não gera fatura!"
    QRadioButton* Rb_Compra;
    QRadioButton* Rb_AtivoPassivo;
    QRadioButton* Rb_Despesa;
    zel::ui::DBComboBox* DBCB_FormaPagamento;
    QComboBox* CB_Categoria;
    QComboBox* CB_CentroCusto;
    // "Transporte"
    zel::ui::DBComboBox* DBCB_TipoFrete;
    zel::ui::DBGrid* DBGrid_Reboque;
    zel::ui::DBEdit* DBEdt_Transportadora;
    QLineEdit* Edt_NomeTransportadora;
    QPushButton* Btn_Transportadora;
    zel::ui::DBEdit* DBEdt_Placa;
    zel::ui::DBEdit* DBEdt_UF;
    zel::ui::DBEdit* DBEdt_RNTC;
    // "Observações"
    zel::ui::DBGrid* DBGrid_ObsCont;
    zel::ui::DBGrid* DBGrid_ObsFisco;
    zel::ui::DBMemo* DBMemo_Informacoes;
    QPushButton* Btn_Informacoes;
    // "Itens da nota"
    zel::ui::DBGrid* DBGrid_Itens;
    QPushButton* Btn_Visualizar;
    QPushButton* Btn_NovoItem;
    QPushButton* Btn_EditarItem;
    QPushButton* Btn_ExcluirItem;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancelar;
    QPushButton* Btn_Emitir;           // saves like "Salvar"
    QPushButton* Btn_EmitirFechado;    // shown for a closed document; does nothing

    TFrm_Estoque_MP_Entrada_Update_Itens* EditorItens() const { return frmItens_; }

    void Btn_OperacaoClick();
    void Btn_ClienteClick();
    void Btn_VendedorClick();
    void Btn_TransportadoraClick();
    void Btn_InformacoesClick();
    // A chosen additional-information text joined to the field.
    void AdicionarInformacao(const QString& texto);
    void Btn_NovoItemClick();
    void Btn_EditarItemClick();
    void Btn_VisualizarClick();
    void Btn_ExcluirItemClick();
    // Leaving "Valor do Frete" or "Outras Depesas": shared among the items, totals again.
    void RateiaFrete();
    void Btn_CancelarClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { close(); }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void preparar();
    void setEditavel(bool editavel);
    void carregarListas();
    void carregarCentros();
    void mostrarCabecalho();
    void mostrarParcelasTitulo();
    void escreverCampos();
    void recalcularItens();
    void totais();
    bool exigeOperacaoEParte();
    void abrirEditorItem(std::function<void()> aoFechar);
    void tipoPlanoContas(const QString& tipo);
    void editarLinha(zel::db::DataSet* ds, zel::ui::CadastroDialogo* d, bool novo);
    void excluirLinha(zel::db::DataSet* ds);

    nota_entrada::Sequencias seq_;
    bool editavel_ = true;
    bool fechando_ = false;
    bool carregando_ = false;
    int idSalvo_ = 0;
    QWidget* pgNota_ = nullptr;
    QWidget* pgFatura_ = nullptr;
    QHash<QString, QLineEdit*> totais_;
    TFrm_Estoque_MP_Entrada_Update_Itens* frmItens_ = nullptr;
    std::function<void()> aoFecharItem_;
    std::unique_ptr<zel::ui::CadastroDialogo> frmReboque_, frmObsCont_, frmObsFisco_;
};

// The documents list's "Nova Entrada" and "Editar" on an entry document: one form, made on first
// use and kept, opened for the document each time.
void AbrirNovaEntrada(QWidget* janela);
void AbrirEditarEntrada(QWidget* janela, int idMovimentacao);
