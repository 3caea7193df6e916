#pragma once
// "Importação de Pedido de Venda": sales orders with quantity still to invoice, their open items
// (several can be selected), the colour/size grid of an item, and the import of the selected items
// into a new production order.
#include "platform/db/dataset.h"
#include "platform/ui/db_controls.h"
#include "stock/compras/importacao_venda.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
namespace zel::ui {
class DateEdit;
}

class TfrmImportacaoVendaProducao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportacaoVendaProducao(QWidget* parent = nullptr);

    void FormShow();
    void Filtrar();
    void VendaMudou();
    void VisualizarGrade();
    bool Importar();
    void ClienteClick();
    void LimparCliente();
    // The selected items in selection order (rows of cdsVendaItemImportar).
    QList<int> linhasSelecionadas() const;
    void selecionarLinhas(const QList<int>& linhas);

    zel::db::DataSet* cdsVendaImportar;
    zel::db::DataSet* cdsVendaItemImportar;
    QLineEdit* edtNumero;
    QLineEdit *edtCodigoCliente, *edtNomeCliente;
    QPushButton *btnCliente, *btnLimparCliente;
    QComboBox* cbPeriodo;
    zel::ui::DateEdit *edtInicial, *edtFinal;
    QPushButton* btnFiltrar;
    zel::ui::DBGrid* grdVenda;
    zel::ui::DBGrid* grdItens;
    QPushButton *btnVisualizarGrade, *btnImportar, *btnCancelar;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void atualizarBotaoGrade();
    QList<int> ordemSelecao_;
};
