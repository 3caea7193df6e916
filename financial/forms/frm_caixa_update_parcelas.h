#pragma once
// The generated-instalment dialog ("Cadastro Parcelas") of the entry forms: edits the current row
// of the work table CDS_Temp_Parcelas before the account is saved.
#include <QDialog>

class QComboBox;
class QLineEdit;

// One class for both twins (TFrm_Caixa_Update_Parcelas_ContasPagar / _ContasReceber).
class TFrm_Caixa_Update_Parcelas : public QDialog {
    Q_OBJECT
public:
    // The row must be in edit or insert state when the dialog is shown.
    explicit TFrm_Caixa_Update_Parcelas(QWidget* parent = nullptr);
    // Loads the row's values into the boxes and shows the dialog.
    void Exibir();

    // Checks the boxes; on success writes them to the row, posts it and closes.
    bool Btn_SalvarClick();
    void Btn_CancelarClick();

    QLineEdit* Edt_Numero;
    QLineEdit* Edt_Vencimento;
    QLineEdit* Edt_Valor;
    QComboBox* Cb_Documento;
    QLineEdit* Edt_Obs;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;   // Esc asks as the close button does
};
using TFrm_Caixa_Update_Parcelas_ContasPagar = TFrm_Caixa_Update_Parcelas;
using TFrm_Caixa_Update_Parcelas_ContasReceber = TFrm_Caixa_Update_Parcelas;
