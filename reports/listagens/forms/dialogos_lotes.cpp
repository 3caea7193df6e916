/*
 * Builds two batch dialogs and sends their filters to the printing functions. The balance dialog
 * gathers product, expiry dates and a stock option into a criteria structure; the traceability
 * dialog needs only the text of one batch. In both, the confirmation button calls btnOkClick,
 * which copies the values into a lambda and returns the result of Imprimir.
 */
#include "reports/listagens/forms/dialogos_lotes.h"

#include "platform/ui/br_edits.h"
#include "stock/seletor_produto.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace relatorios {

TfrmDialogoRastreabilidadeLote::TfrmDialogoRastreabilidadeLote(QWidget* pai)
    : TfrmDialogoListagem(QStringLiteral("Relatório de Lote"), pai)
{
    setObjectName(QStringLiteral("frmDialogoRastreabilidadeLote"));
    auto* v = new QVBoxLayout(this);
    auto* produto = new QGroupBox(QStringLiteral(" Produto:  "), this);
    auto* hp = new QHBoxLayout(produto);
    edtCodigoProduto = edit(produto, "edtCodigoProduto", true);
    edtCodigoProduto->setMaximumWidth(80);
    edtNomeProduto = edit(produto, "edtNomeProduto", true);
    // Despite its name, this button searches for a product: its handler calls EscolherProduto.
    btnPesquisarClienteFornecedor = botao(produto, QStringLiteral("..."), "btnPesquisarClienteFornecedor");
    btnLimpar = botao(produto, QStringLiteral("-"), "btnLimpar");
    hp->addWidget(edtCodigoProduto);
    hp->addWidget(edtNomeProduto, 1);
    hp->addWidget(btnPesquisarClienteFornecedor);
    hp->addWidget(btnLimpar);
    v->addWidget(produto);
    auto* vencimento = new QGroupBox(QStringLiteral(" Vencimento: "), this);
    auto* hv = new QHBoxLayout(vencimento);
    edtInicial = campoData(vencimento, "edtInicial");
    edtFinal = campoData(vencimento, "edtFinal");
    hv->addWidget(edtInicial);
    hv->addWidget(new QLabel(QStringLiteral("Até"), vencimento));
    hv->addWidget(edtFinal);
    hv->addStretch();
    v->addWidget(vencimento);
    ckbExibir = nomeado(new QCheckBox(QStringLiteral("Exibir somente com estoque"), this), "ckbExibir");
    // Starts ticked, so unless the user changes it the listing is limited to batches with stock.
    ckbExibir->setChecked(true);
    v->addWidget(ckbExibir);
    // botoes is called after the filter groups have been added to v, so the buttons come below
    // them.
    botoes(v, QStringLiteral("OK"), QStringLiteral("Cancelar"), [this] { btnOkClick(); });
    connect(btnPesquisarClienteFornecedor, &QPushButton::clicked, this, [this] { btnPesquisarClienteFornecedorClick(); });
    connect(btnLimpar, &QPushButton::clicked, this, [this] { btnLimparClick(); });
    resize(480, 210);
}

// Copies the form without checking it. The product goes both as trimmed code text and as
// FCodigoProduto, which is -1 from construction, and the dates go as they stand in the edits.
listagens::CriteriosLote TfrmDialogoRastreabilidadeLote::Criterios() const
{
    listagens::CriteriosLote c;
    c.codigoProduto = edtCodigoProduto->text().trimmed();
    c.FCodigoProduto = FCodigoProduto;
    c.somenteComEstoque = ckbExibir->isChecked();
    c.inicial = edtInicial->date();
    c.final = edtFinal->date();
    return c;
}

// Makes no check of its own before printing; the lambda keeps a copy of the criteria, so it does
// not read the widgets again.
bool TfrmDialogoRastreabilidadeLote::btnOkClick()
{
    const listagens::CriteriosLote c = Criterios();
    return Imprimir([c] { return listagens::ImprimirLotes(c); });
}

void TfrmDialogoRastreabilidadeLote::btnPesquisarClienteFornecedorClick()
{
    // Both fields and the member are handed over together because Criterios reads the code from
    // one and FCodigoProduto from the other.
    EscolherProduto(FCodigoProduto, edtCodigoProduto, edtNomeProduto);
}

void TfrmDialogoRastreabilidadeLote::btnLimparClick()
{
    edtCodigoProduto->clear();
    edtNomeProduto->clear();
}

TfrmDialogoRastreabilidade::TfrmDialogoRastreabilidade(QWidget* pai)
    : TfrmDialogoListagem(QStringLiteral("Relatório de Rastreabilidade"), pai)
{
    setObjectName(QStringLiteral("frmDialogoRastreabilidade"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGroupBox(QStringLiteral(" Lote:  "), this);
    auto* h = new QHBoxLayout(g);
    edtLote = edit(g, "edtLote");
    h->addWidget(edtLote);
    v->addWidget(g);
    botoes(v, QStringLiteral("OK"), QStringLiteral("Cancelar"), [this] { btnOkClick(); });
    resize(340, 120);
}

bool TfrmDialogoRastreabilidade::btnOkClick()
{
    // The text is copied first so the lambda holds its own value and needs no access to the edit.
    const QString lote = edtLote->text();
    return Imprimir([lote] { return listagens::ImprimirRastreabilidade(lote); });
}

}  // namespace relatorios
