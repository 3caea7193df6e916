#pragma once
// The payable and receivable entry ("Contas a Pagar" / "Contas a Receber"): the header of a new
// account, the instalment generator, single-instalment adjustments and the three postings. One
// class for both twins, told apart by the kind.
#include "financial/gerador_parcelas.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
namespace zel::ui {
class RetratoJanela;
class DBEdit;
class DBMemo;
class DBGrid;
class DateEdit;
} // namespace zel::ui

class TFrm_Caixa_Update_Conta : public QDialog {
    Q_OBJECT
public:
    // The caller (the payables and receivables lists, the note's financial page) has appended the
    // header row to CDS_Conta_PagarReceber before showing the form.
    TFrm_Caixa_Update_Conta(TipoConta tipo, QWidget* parent = nullptr);
    TipoConta tipo() const { return tipo_; }

    // Prepares the form for the header row (FormShow) and shows it.
    void Exibir();
    void FormShow();

    void Btn_GerarParcelasClick();
    void Btn_EditarClick();
    void Btn_NovoClick();
    void Btn_ExcluirClick();
    void Btn_LimparTudoClick();
    void Btn_AbertoClick();
    void Btn_CaixaClick();
    void Btn_BancoClick();
    void Btn_CancelarClick();
    void Btn_FornecedorClick();
    void Btn_VendedorClick();

    bool ValidarConta();
    // Saves with the status given; true when stored (the form then closes).
    bool GravarConta(const QString& status, int idConta = 0, const QString& numeroBanco = QString(),
                     int idDocumentoPg = 0);
    void AtualizarValorParcela();

    // Controls, named as the screen's components.
    QTabWidget* PageControl;
    zel::ui::DBEdit* Edt_Fornecedor;
    zel::ui::DBEdit* DBEdt_Historico;
    zel::ui::DBEdit* DBEdt_Emissao;
    zel::ui::DBEdit* DBEdt_Numero;
    zel::ui::DBEdit* Edt_Vendedor;
    QButtonGroup* RG_Tipo;
    QComboBox* Cb_CatCentroCusto;   // payables only
    QComboBox* Cb_CentroCusto;      // payables only
    zel::ui::DBEdit* DBEdt_Competencia;
    zel::ui::DBEdit* DBEdt_NumDocSerie;
    zel::ui::DBEdit* DBEdt_Portador;
    zel::ui::DBEdit* DBEdt_CodBarra;
    zel::ui::DBMemo* DBMemo_Obs;
    QWidget* Panel_Gerar;
    QLineEdit* Edt_Total;
    QLineEdit* Edt_NumParcelas;
    QLineEdit* Edt_ValorParcela;
    QComboBox* Cb_Frequencia;
    zel::ui::DateEdit* Edt_Vencimento;
    QLineEdit* Edt_NumeroInicial;
    QComboBox* Cb_Documento;
    QLabel* Lbl_Conta;              // receivables only
    QComboBox* Cb_Conta;            // receivables only
    QWidget* Panel_Parcelas;
    zel::ui::DBGrid* Grid_Parcelas;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;   // Esc asks as the close button does

private:
    void montar();
    bool contaDeNota() const;
    void tipoPlanoEscolhido();
    void documentoEscolhido();
    TipoConta tipo_;
    bool gravada_ = false;
    zel::ui::RetratoJanela* retrato_;
};

// The twins, as the lists and the note side name them.
class TFrm_Caixa_Update_ContasPagar : public TFrm_Caixa_Update_Conta {
    Q_OBJECT
public:
    explicit TFrm_Caixa_Update_ContasPagar(QWidget* parent = nullptr)
        : TFrm_Caixa_Update_Conta(TipoConta::Pagar, parent) {}
};
class TFrm_Caixa_Update_ContasReceber : public TFrm_Caixa_Update_Conta {
    Q_OBJECT
public:
    explicit TFrm_Caixa_Update_ContasReceber(QWidget* parent = nullptr)
        : TFrm_Caixa_Update_Conta(TipoConta::Receber, parent) {}
};
