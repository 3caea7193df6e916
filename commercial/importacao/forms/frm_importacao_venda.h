#pragma once
// "Importação de Pedido de Venda": the orders with something left to invoice, the open items of
// the chosen order, the grid cells to take, and "Importar para NF". The note list opens it.
#include "commercial/importacao/importacao_venda.h"
#include "platform/ui/db_controls.h"

#include <QDialog>

class QButtonGroup;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TfrmImportacaoVenda : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportacaoVenda(QWidget* parent = nullptr);
    int FCodigoNotaFiscal = 0;
    int FCodigoParticipante = 0;
    importacao::TTipoNF FTipoNF = importacao::TTipoNF::tnfNF;

    QLineEdit *edtNumero, *edtCodigoCliente, *edtNomeCliente;
    QPushButton *btnCliente, *btnLimparCliente, *btnFiltrar, *btnImportar, *btnCancelar, *btnGrade;
    QButtonGroup* rgPeriodo;
    QDateEdit *edtInicial, *edtFinal;
    zel::ui::DBGrid *grdVendas, *grdItens;

    void FormShow();
    void FiltrarVendas();
    void AbrirItensVenda();
    void VisualizarGrade();
    // True when the items were imported (the form then closes with OK).
    bool ImportarItens();
};
