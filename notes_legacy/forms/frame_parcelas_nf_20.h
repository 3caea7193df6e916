#pragma once
// The "Fatura" tab of the older notes' editors: the generator panel "Parcelas" that splits the
// document's total into instalments, and the list panel in the same place with the instalments
// of the working copy and "Novo", "Editar", "Excluir", "Limpara Tudo".
#include "platform/db/dataset.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TFrm_Estoque_Mp_Update_Parcelas;
namespace zel::ui {
class DBGrid;
}

class TFrame_Parcelas_NF20 : public QWidget {
    Q_OBJECT
public:
    // parcelas: CDS_Temp_Parcelas; documentos: the document types, asked for when pedeDocumento
    // (entry document and sales note; the exit document has no "Documento").
    TFrame_Parcelas_NF20(zel::db::DataSet* parcelas, zel::db::DataSet* documentos, bool pedeDocumento,
                         QWidget* parent = nullptr);

    QGroupBox* Pnl_Gerador;   // "Parcelas": the generator
    QLineEdit* Edt_Total;
    QLineEdit* Edt_NumeroParcelas;
    QLineEdit* Edt_ValorParcela;   // read-only preview
    QComboBox* CB_Frequencia;
    QLineEdit* Edt_Vencimento;
    QLineEdit* Edt_NumeroInicial;
    QComboBox* DBLCB_Documento;   // null without pedeDocumento
    QPushButton* Btn_GerarParcelas;
    QGroupBox* Pnl_Lista;   // "Parcelas": the list
    zel::ui::DBGrid* DBGrid_Parcelas;
    QPushButton* Btn_Novo;
    QPushButton* Btn_Editar;
    QPushButton* Btn_Excluir;
    QPushButton* Btn_LimparTudo;

    // A new document: the working copy emptied, the generator shown on "Mensal".
    void Novo();
    // A document with instalments: the list shown.
    void MostrarLista();
    void Btn_GerarParcelasClick();
    void AtualizarPrevia();
    void Btn_NovoClick();
    void Btn_EditarClick();
    void Btn_ExcluirClick();
    void Btn_LimparTudoClick();

    // The instalment dialog (made on first use).
    TFrm_Estoque_Mp_Update_Parcelas* dialogo();

private:
    void mostrar(bool lista);
    zel::db::DataSet* parcelas_;
    zel::db::DataSet* documentos_;
    bool pedeDocumento_;
    TFrm_Estoque_Mp_Update_Parcelas* dialogo_ = nullptr;
};
