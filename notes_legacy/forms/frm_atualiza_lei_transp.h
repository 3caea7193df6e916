#pragma once
// "Atualiza aliquotas NCM - Lei Transparência Fiscal": reads a spreadsheet of tax-burden rates
// per NCM into the grid and writes the national and import rates of the registered NCMs.
#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

class TFrm_Atualiza_Lei_Transp : public QDialog {
    Q_OBJECT
public:
    explicit TFrm_Atualiza_Lei_Transp(QWidget* parent = nullptr);

    // The file-open dialog; returns the chosen file, empty when cancelled. Tests replace it.
    std::function<QString()> escolherArquivo;

    QPushButton* Btn_Leitura;
    QPushButton* Btn_Gerar;
    QPushButton* Btn_Sair;
    QLabel* lbl_linha;
    QLabel* lbl_coluna;
    QTableWidget* grid_reg;
    QProgressBar* ProgressBar1;

    // Fills the grid from the first worksheet of the file; raises ErroXlsx on a bad file (the
    // grid is then left as it was).
    bool XlsToStringGrid(QTableWidget* AGrid, const QString& AXLSFile);
    void Btn_LeituraClick();
    void Btn_GerarClick();
};
