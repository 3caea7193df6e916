#pragma once
// "Lote por Produto": the lots of one product with what entered, left, is reserved on open exit
// notes and remains, and the expiry. Shown from the product list (view only) and used by the NF-e
// lot editor to pick a lot.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QStatusBar;
class QComboBox;
namespace zel::ui {
class DateEdit;
class DBGrid;
}

class TfrmLoteProdutoEstoque : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLoteProdutoEstoque(QWidget* parent = nullptr);

    int FCodigoProduto = 0;
    int FCodigoNotaFiscalItemLote = -1;   // the item-lot row being edited: no reservation against itself
    bool FVisualizar = true;              // view only: a double click does not choose

    void FormShow();                      // what showing does: rebuild the list
    int Executar();
    void btnPesquisarClick();             // rebuilds the list from the filters
    void grdLoteDblClick();               // chooses the current lot when picking

    QLineEdit* edtLote;
    zel::ui::DateEdit* edtVencimentoDe;
    zel::ui::DateEdit* edtVencimentoAte;
    QPushButton* btnPesquisar;
    QComboBox* cbxSituacao;               // present in the layout, hidden, no effect
    zel::ui::DBGrid* grdLote;
    QStatusBar* stbLote;

    static std::function<void(TfrmLoteProdutoEstoque&)>& AoExibir();
};
