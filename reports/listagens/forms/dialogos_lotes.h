#pragma once
// The batch dialogs: the batch balance ("Relatório de Lote") and the traceability of one batch
// ("Relatório de Rastreabilidade").
#include "reports/listagens/forms/dialogo_listagem.h"
#include "reports/listagens/listagem_lotes.h"

class QCheckBox;

namespace relatorios {

class TfrmDialogoRastreabilidadeLote : public TfrmDialogoListagem {
    Q_OBJECT
public:
    explicit TfrmDialogoRastreabilidadeLote(QWidget* pai = nullptr);
    int FCodigoProduto = -1;
    QLineEdit *edtCodigoProduto, *edtNomeProduto;
    QPushButton *btnPesquisarClienteFornecedor, *btnLimpar;
    zel::ui::DateEdit *edtInicial, *edtFinal;
    QCheckBox* ckbExibir;

    listagens::CriteriosLote Criterios() const;
    bool btnOkClick();
    void btnPesquisarClienteFornecedorClick();
    void btnLimparClick();
};

class TfrmDialogoRastreabilidade : public TfrmDialogoListagem {
    Q_OBJECT
public:
    explicit TfrmDialogoRastreabilidade(QWidget* pai = nullptr);
    QLineEdit* edtLote;
    bool btnOkClick();
};

}  // namespace relatorios
