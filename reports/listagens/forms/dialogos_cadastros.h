#pragma once
// The party dialog (customers, suppliers or sellers, by Tipo) and the product dialog
// ("Relatório de Produto") of the listings.
#include "reports/listagens/forms/dialogo_listagem.h"

class QGroupBox;

namespace relatorios {

class TfrmDialogoPessoa : public TfrmDialogoListagem {
    Q_OBJECT
public:
    explicit TfrmDialogoPessoa(QWidget* pai = nullptr);
    QString Tipo;   // "cliente", "fornecedor" or "vendedor", set before showing
    QGroupBox* GroupBox4;
    QLineEdit *edtCodigoParticipante, *edtNomeParticipante;
    QPushButton* btnPesquisarClienteFornecedor;

    void FormShow();   // captions from Tipo
    bool btnOkClick();
    void btnPesquisarClienteFornecedorClick();
};

class TfrmDialogoProduto : public TfrmDialogoListagem {
    Q_OBJECT
public:
    explicit TfrmDialogoProduto(QWidget* pai = nullptr);
    int FCodigoProduto = -1;
    QLineEdit *edtCodigoProduto, *edtNomeProduto;
    QPushButton* btnPesquisarClienteFornecedor;

    bool btnOkClick();
    void btnPesquisarClienteFornecedorClick();
};

}  // namespace relatorios
