/*
 * Lets the user pick one party or one product, or none, and prints the matching listing. The boxes
 * are read only, so their content comes from the pickers. On OK the choice is copied into a
 * closure that Imprimir runs, and the dialog remains open with the choice intact for another
 * print. The party dialog serves three kinds and needs Tipo set, then FormShow, before it is
 * displayed; the product dialog needs no preparation.
 */
#include "reports/listagens/forms/dialogos_cadastros.h"

#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "reports/listagens/listagem_cadastros.h"
#include "stock/seletor_produto.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace relatorios {

namespace {

// The pointers are taken by reference because the members have no value until this function
// creates the controls. It also installs the group's layout, so the group must not have one yet.
// Only the name box stretches when the dialog widens.
void linhaEscolha(QGroupBox* g, QLineEdit*& codigo, const char* nCodigo, QLineEdit*& nome, const char* nNome,
                  QPushButton*& pesquisa, const char* nPesquisa)
{
    auto* h = new QHBoxLayout(g);
    codigo = edit(g, nCodigo, true);
    codigo->setMaximumWidth(80);
    nome = edit(g, nNome, true);
    pesquisa = botao(g, QStringLiteral("..."), nPesquisa);
    h->addWidget(codigo);
    h->addWidget(nome, 1);
    h->addWidget(pesquisa);
}

}  // namespace

TfrmDialogoPessoa::TfrmDialogoPessoa(QWidget* pai) : TfrmDialogoListagem(QStringLiteral("Diálogo de Impressão"), pai)
{
    setObjectName(QStringLiteral("frmDialogoPessoa"));
    auto* v = new QVBoxLayout(this);
    GroupBox4 = nomeado(new QGroupBox(this), "GroupBox4");
    linhaEscolha(GroupBox4, edtCodigoParticipante, "edtCodigoParticipante", edtNomeParticipante, "edtNomeParticipante",
                 btnPesquisarClienteFornecedor, "btnPesquisarClienteFornecedor");
    v->addWidget(GroupBox4);
    // The lambda drops the bool of btnOkClick, since the button callback returns nothing; the
    // result is there for direct callers.
    botoes(v, QStringLiteral("OK"), QStringLiteral("Cancelar"), [this] { btnOkClick(); });
    connect(btnPesquisarClienteFornecedor, &QPushButton::clicked, this, [this] { btnPesquisarClienteFornecedorClick(); });
    resize(460, 120);
}

void TfrmDialogoPessoa::FormShow()
{
    // The comparison is exact, including case. The same text later selects the picker's kind and
    // the listing to print, so a new kind has to be accepted in all three places.
    if (Tipo == QLatin1String("cliente")) {
        setWindowTitle(QStringLiteral("Diálogo de Impressão - Cliente"));
        GroupBox4->setTitle(QStringLiteral("Cliente"));
    } else if (Tipo == QLatin1String("fornecedor")) {
        setWindowTitle(QStringLiteral("Diálogo de Impressão - Fornecedor"));
        GroupBox4->setTitle(QStringLiteral("Fornecedor"));
    } else if (Tipo == QLatin1String("vendedor")) {
        setWindowTitle(QStringLiteral("Diálogo de Impressão - Vendedor"));
        GroupBox4->setTitle(QStringLiteral("Vendedor"));
    }
}

bool TfrmDialogoPessoa::btnOkClick()
{
    // Both values are copied before the print, so the closure does not depend on the dialog's
    // controls. With no party picked the code is an empty text.
    const QString tipo = Tipo, codigo = edtCodigoParticipante->text().trimmed();
    return Imprimir([tipo, codigo] { return listagens::ImprimirPessoa(tipo, codigo); });
}

void TfrmDialogoPessoa::btnPesquisarClienteFornecedorClick()
{
    EscolherParticipante(Tipo, edtCodigoParticipante, edtNomeParticipante);
}

TfrmDialogoProduto::TfrmDialogoProduto(QWidget* pai) : TfrmDialogoListagem(QStringLiteral("Relatório de Produto"), pai)
{
    setObjectName(QStringLiteral("frmDialogoProduto"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGroupBox(QStringLiteral(" Produto:  "), this);
    linhaEscolha(g, edtCodigoProduto, "edtCodigoProduto", edtNomeProduto, "edtNomeProduto",
                 btnPesquisarClienteFornecedor, "btnPesquisarClienteFornecedor");
    v->addWidget(g);
    botoes(v, QStringLiteral("OK"), QStringLiteral("Cancelar"), [this] { btnOkClick(); });
    connect(btnPesquisarClienteFornecedor, &QPushButton::clicked, this, [this] { btnPesquisarClienteFornecedorClick(); });
    resize(460, 120);
}

bool TfrmDialogoProduto::btnOkClick()
{
    // The box decides whether the stored id counts. If the picker returned id 42 and the box shows
    // its code, 42 is printed; in an untouched dialog the box is empty and -1 goes out, the value
    // that stands for no product chosen.
    const int codigo = edtCodigoProduto->text().trimmed().isEmpty() ? -1 : FCodigoProduto;
    return Imprimir([codigo] { return listagens::ImprimirProduto(codigo); });
}

void TfrmDialogoProduto::btnPesquisarClienteFornecedorClick()
{
    // The id is passed by reference and changes together with the two boxes. A cancelled search
    // keeps all three, so the earlier product stays selected.
    EscolherProduto(FCodigoProduto, edtCodigoProduto, edtNomeProduto);
}

}  // namespace relatorios
