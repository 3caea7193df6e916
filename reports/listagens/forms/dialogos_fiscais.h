/*
 * Declares three dialogs that share the printing and button helpers of TfrmDialogoListagem and
 * differ in their filters and date rules. Their widgets are public members, created in the
 * constructors and owned by Qt through their parents, so callers may set or read them but must not
 * delete them. A confirmation handler reads the widgets, and its result tells whether the listing
 * went through.
 */
#pragma once
// The fiscal listings' filter dialogs: invoices ("Diálogo de Impressão - Nota Fiscal"), the tax
// forecast ("Diálogo de Impressão - Previsão de Impostos") and the commissions ("Comissão").
#include "reports/listagens/forms/dialogo_listagem.h"
#include "reports/listagens/listagem_fiscal.h"

class QCheckBox;
class QLineEdit;
namespace zel::ui { class DateEdit; }

namespace relatorios {

class TfrmDialogoNotaFiscal : public TfrmDialogoListagem {
    Q_OBJECT
public:
    explicit TfrmDialogoNotaFiscal(QWidget* pai = nullptr);
    QLineEdit *edtIdentificador, *edtNumero, *edtModelo, *edtSerie;
    QCheckBox *ckbEntrada, *ckbSaida, *ckbEntradaProduto;
    // Index 0 applies no period; above 0, btnOkClick requires both dates to pass the check.
    GrupoOpcoes* rdgTipoPeriodo;
    zel::ui::DateEdit *edtInicial, *edtFinal;
    QLineEdit *edtCodigoParticipante, *edtNomeParticipante;
    QPushButton* btnPesquisarClienteFornecedor;
    QLineEdit *edtCodigoProduto, *edtNomeProduto;
    QPushButton* btnPesquisarProduto;
    QLineEdit* edtCFOP;
    GrupoOpcoes* rdgOrdenacao;
    QCheckBox *ckbAberta, *ckbFaturada, *ckbDenegada, *ckbCancelada, *ckbInutilizada;
    QCheckBox *ckbExibirItens, *ckbExibirFaturas;
    // Goes to the listing beside the typed code; -1 until something sets it.
    int FCodigoProduto = -1;

    void FormShow();
    listagens::CriteriosNotaFiscal Criterios() const;
    bool btnOkClick();   // Filtrar and Imprimir; true when the report was shown
    void btnPesquisarClienteFornecedorClick();
    void btnPesquisarProdutoClick();
};

class TfrmDialogoImpostos : public TfrmDialogoListagem {
    Q_OBJECT
public:
    explicit TfrmDialogoImpostos(QWidget* pai = nullptr);
    zel::ui::DateEdit *edtInicial, *edtFinal;
    bool btnOkClick();
};

class TfrmDialogoComissao : public TfrmDialogoListagem {
    Q_OBJECT
public:
    explicit TfrmDialogoComissao(QWidget* pai = nullptr);
    QLineEdit *edtCodigoVendedor, *edtNomeVendedor;
    QPushButton *btnPesquisarVendedor, *btnLimparVendedor;
    zel::ui::DateEdit *edtInicial, *edtFinal;
    GrupoOpcoes* rdgPeriodo;
    // Same button as the inherited btnOk, assigned at the end of the constructor.
    QPushButton* btnGerar = nullptr;
    // Filter text of the latest run, empty when building the filter failed.
    QString DescricaoFiltro;

    bool btnGerarClick();   // Gerar
    void btnPesquisarVendedorClick();
    void btnLimparVendedorClick();
};

}  // namespace relatorios
