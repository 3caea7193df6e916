#pragma once
// "Saida": the modal editor of a new raw-material exit document, with its items ("Itens") and
// the "Fatura" tab. Everything is written when the form is saved.
#include "notes_legacy/documento_saida.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TFrame_Parcelas_NF20;
namespace zel::ui {
class DBGrid;
}

// "Itens": one item of the working copy, on its current row in insert or edit state.
class TFrm_Estoque_MP_Saida_Update_Itens : public QDialog {
    Q_OBJECT
public:
    // idParte: the document's party, used by the item calculation.
    TFrm_Estoque_MP_Saida_Update_Itens(zel::db::DataSet* itens, int idParte, QWidget* parent = nullptr);

    QLineEdit* Edt_Produto;
    QComboBox* CB_TabelaPreco;
    QLineEdit* Edt_Quantidade;
    QLineEdit* Edt_ValorUnitario;
    QLineEdit* Edt_Frete;
    QLineEdit* Edt_Desconto;
    QLineEdit* Edt_ValorTotal;
    QLineEdit* Edt_Operacao;
    QLineEdit* Edt_Aliquota;
    // Read only: the rest of the calculation's result.
    QLineEdit* Edt_BaseIcms;
    QLineEdit* Edt_ValorIcms;
    QLineEdit* Edt_ValorIpi;
    QLineEdit* Edt_AliquotaIpi;
    QLineEdit* Edt_BaseIcmsSt;
    QLineEdit* Edt_ValorIcmsSt;
    QLineEdit* Edt_Cst;
    QLineEdit* Edt_Ncm;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancelar;

    // Runs the item calculation from the edits into the item.
    void Calcular();
    // The product's price in the chosen price table (0 when it has none there).
    void precovenda();
    // The item's required fields; posts it on success.
    bool Valida();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { close(); }
    // The up and down arrows move to the previous and the next control.
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void paraItem();
    void mostrar();
    zel::db::DataSet* itens_;
    int idParte_;
    bool fechando_ = false;
};

class TFrm_Estoque_MP_Saida : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Estoque_MP_Saida(QWidget* parent = nullptr);

    // Opens the form for a new exit document.
    void NovoShowModal();

    QTabWidget* PageControl;
    QLineEdit* Edt_Numero;
    QLineEdit* Edt_Serie;
    QLineEdit* Edt_Operacao;
    QLineEdit* Edt_Cliente;
    QLineEdit* Edt_Transportadora;
    QLineEdit* Edt_DataEmissao;
    QLineEdit* Edt_DataSaida;
    QLineEdit* Edt_HoraSaida;
    QLineEdit* Edt_BaseIcms;
    QLineEdit* Edt_ValorIcms;
    QLineEdit* Edt_BaseIcmsSub;
    QLineEdit* Edt_ValorIcmsSub;
    QLineEdit* Edt_TotalProdutos;
    QLineEdit* Edt_Frete;
    QLineEdit* Edt_Seguro;
    QLineEdit* Edt_Desconto;
    QLineEdit* Edt_OutrasDespesas;
    QLineEdit* Edt_ValorIpi;
    QLineEdit* Edt_TotalNota;
    QLineEdit* Edt_Chave;
    QLineEdit* Edt_PesoBruto;
    QLineEdit* Edt_PesoLiquido;
    QLineEdit* Edt_Historico;
    QComboBox* CB_Documento;
    QLineEdit* Edt_Vendedor;
    QComboBox* CB_Tipo;
    QComboBox* CB_Categoria;
    QComboBox* CB_CentroCusto;
    zel::ui::DBGrid* DBGrid_Itens;
    QPushButton* Btn_NovoItem;
    QPushButton* Btn_EditarItem;
    QPushButton* Btn_ExcluirItem;
    QPushButton* Btn_Salvar;
    QPushButton* Btn_Cancelar;
    TFrame_Parcelas_NF20* Frame_Parcelas;

    // The document as typed on the form.
    saida::Documento Documento() const;
    void Btn_NovoItemClick();
    void Btn_EditarItemClick();
    void Btn_ExcluirItemClick();
    // Check and save; the form closes when both succeed.
    bool Salvar();
    // Whether the form holds typed data not saved.
    bool Pendente() const { return pendente_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override { close(); }

private:
    void editarItem(bool novo);
    void carregarCentros();
    bool pendente_ = false;
    bool salvo_ = false;
};

// "Nova Saida" of the documents list: the form is made once and kept, and opened for a new
// document each time.
void AbrirNovaSaida(QWidget* janela);
