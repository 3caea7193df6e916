#pragma once
// The commercial listings' filter dialogs: the orders ("Filtrar Pedido") and the products per
// order ("Relatório de Produto").
#include "reports/listagens/forms/dialogo_listagem.h"
#include "reports/listagens/listagem_comercial.h"

class QCheckBox;
class QComboBox;

namespace relatorios {

class TfrmDialogoPedido : public TfrmDialogoListagem {
    Q_OBJECT
public:
    explicit TfrmDialogoPedido(QWidget* pai = nullptr);
    QLineEdit *edtCodigo, *edtNumero, *edtNumeroCliente;
    zel::ui::DateEdit *edtInicial, *edtFinal;
    GrupoOpcoes *rdgPeriodo, *rdgTipo, *rgCondicional;
    QLineEdit *edtCodigoCliente, *edtNomeCliente;
    QPushButton *Btn_Pesquisa_Cliente, *btnLimparCliente;
    QLineEdit *edtCodigoVendedor, *edtNomeVendedor;
    QPushButton *btnPesquisarVendedor, *btnLimparVendedor;
    QComboBox* lkpClassificacao;   // CLO_DESCRICAO shown, CLO_ID as item data
    QPushButton* btnLimparClassificacao;
    QCheckBox* ckbExibirItens;

    void FormShow();   // focus, classification list reopened
    listagens::CriteriosPedido Criterios() const;
    bool btnOkClick();   // Filtrar and Imprimir; true when the report was shown
    void Btn_Pesquisa_ClienteClick();
    void btnPesquisarVendedorClick();
    void btnLimparClienteClick();
    void btnLimparVendedorClick();
    void btnLimparClassificacaoClick();
};

class TfrmDialogoProdutoPedido : public TfrmDialogoListagem {
    Q_OBJECT
public:
    explicit TfrmDialogoProdutoPedido(QWidget* pai = nullptr);
    zel::ui::DateEdit *edtInicial, *edtFinal;
    bool btnOkClick();
};

}  // namespace relatorios
