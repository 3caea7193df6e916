#pragma once
// "Grade": the quantity of each colour/size cell of one document item. It shows a grid built by
// TDM_Bd::MontarGrade, optionally checks that the cells add up to the item's quantity, and writes
// the filled cells (Linha, Coluna, Quantidade) into a result dataset.
#include "platform/db/dataset.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class QStatusBar;
class QTabWidget;

class TfrmGrade : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGrade(QWidget* parent = nullptr);

    bool FHabilitarEdicao = true;
    bool FPreencherResultado = false;
    bool FValidarTotal = false;
    bool FLimparResultado = true;
    double FValorPreenchidoTotal = 0;
    int FCodigoGrade = 0;
    zel::db::DataSet* FQuery = nullptr;            // quantities to show (Linha, Coluna, Quantidade)
    zel::db::DataSet* FQueryResultado = nullptr;   // receives the filled cells

    // Builds the grid (what showing the dialog does); Executar shows it modally after that.
    void FormShow();
    int Executar();
    // "OK - F12": checks the total and fills the result; true when the dialog closed with OK.
    bool BtnOkClick();
    void BtnCancelarClick();

    zel::db::DataSet* cdsGrade;   // the grid dataset (CODIGO, DESCRICAO, one field per column)
    QLabel* lbQuantidade;
    QWidget* pnlTopo;
    QTabWidget* pgcGrade;
    QTableWidget* grdGrade;
    QPushButton* btnOk;
    QPushButton* btnCancelar;
    QStatusBar* stbGrade;

    // Tests run this while the dialog is shown (not modally).
    static std::function<void(TfrmGrade&)>& AoExibir();

private:
    void lerCelulas();
};
