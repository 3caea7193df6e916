#pragma once
// "Saida": the modal editor of a sales note of the older model (an exit note of model "55") with
// its items and their tax calculation, instalments, transport, trailers and observations. It edits
// the data module's header and stored items in place and writes everything when saved.
#include "notes_legacy/forms/frm_filtros_nf.h"
#include "notes_legacy/nota_fiscal_impostos.h"
#include "registrations/parties/filtro.h"

#include <QDialog>
#include <QHash>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TFrame_Parcelas_NF20;
namespace zel::ui {
class DBComboBox;
class DBEdit;
class DBGrid;
class DBMemo;
}

class TFrm_Estoque_MP_NotaFiscal : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Estoque_MP_NotaFiscal(QWidget* parent = nullptr);
    ~TFrm_Estoque_MP_NotaFiscal() override;

    void NovoShowModal();
    void EditarShowModal(int id_movimentacao);

    QTabWidget* PageControl;
    QWidget* Tab_Nota;
    QWidget* Tab_Itens;
    QWidget* Tab_Fatura;
    QWidget* Tab_Transporte;
    QWidget* Tab_Observacoes;
    // The header's and the current item's edits by column name.
    QHash<QString, zel::ui::DBEdit*> EdtNota;
    QHash<QString, zel::ui::DBEdit*> EdtItem;
    QLineEdit* Edt_Cliente;
    QLineEdit* Edt_Vendedor;
    QLineEdit* Edt_Fornecedor;
    QLineEdit* Edt_Transportadora;
    QPushButton* Btn_Cliente;
    QPushButton* Btn_Vendedor;
    QPushButton* Btn_Fornecedor;
    QPushButton* Btn_Transportadora;
    QPushButton* Btn_Produto;
    QPushButton* Btn_Operacao;
    QRadioButton* RB_Frete[4];
    QGroupBox* RG_TipoFrete;
    zel::ui::DBGrid* DBGrid_Itens;
    QGroupBox* Pnl_Item;
    zel::ui::DBComboBox* CB_TabelaPreco;
    QPushButton* Btn_Visualizar;
    QPushButton* Btn_NovoItem;
    QPushButton* Btn_EditarItem;
    QPushButton* Btn_ExcluirItem;
    QPushButton* Btn_GravarItem;
    QPushButton* Btn_Finalizar;
    TFrame_Parcelas_NF20* Frame_Parcelas;
    QLabel* Lbl_SemFatura;
    zel::ui::DBComboBox* CB_TipoPlanoContas;
    zel::ui::DBComboBox* CB_FormaPagamento;
    zel::ui::DBGrid* DBGrid_Reboque;
    zel::ui::DBGrid* DBGrid_ObsFisco;
    zel::ui::DBGrid* DBGrid_ObsCont;
    zel::ui::DBMemo* Memo_InfAdicionais;
    QPushButton* Btn_InfAdicionais;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancelar;
    QPushButton* Btn_Emitir;           // while editing: no action
    QPushButton* Btn_EmitirLeitura;    // read-only form: marks quem_chamou

    // The tax routines with the working values of the pickers.
    nota_fiscal::TImpostosItem Impostos;
    QString quem_chamou;

    void HabilitarEdicao(bool sim);
    // "S"/"s" shows the instalments; anything else "Operação selecionada não gera fatura!".
    void PainelFatura(const QString& flag);

    // Pickers (their choice passed in, so tests can drive them).
    void EscolherCliente(const TFiltro& r);
    void EscolherFornecedor(const TFiltro& r);
    void EscolherTransportadora(const TFiltro& r);
    void AplicarEscolha(const TFiltro& r, const char* coluna, QLineEdit* caixa, const char* onde,
                        const std::function<void()>& contexto);
    void EscolherVendedor(const TFiltro& r);
    void EscolherOperacao(const TFiltro_Operacao& r);
    void EscolherProduto(const TFiltro& r);
    void AcrescentarInformacao(const QString& texto);

    void Btn_NovoItemClick();
    void Btn_EditarItemClick();
    void Btn_VisualizarClick();
    void Btn_ExcluirItemClick();
    void Btn_GravarItemClick();
    void Btn_FinalizarClick();
    // "Salvar": the save; true when stored.
    bool Salvar();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { close(); }
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void abrir();
    void mostrarNomes();
    void carregarTabelas();
    bool pendente() const;
    void novoEmCopia(zel::db::DataSet* ds, bool novo, int qual);
    void excluirEmCopia(zel::db::DataSet* ds);
    void focoEntrou(const QString& campo);
    bool focoSaiu(const QString& campo);
    bool editando_ = true;
    bool salvo_ = false;
};

// "Nova Nota" and "Editar" of an exit note in the documents list.
void AbrirNovaNota(QWidget* janela);
void AbrirEditarNota(QWidget* janela, int id);
