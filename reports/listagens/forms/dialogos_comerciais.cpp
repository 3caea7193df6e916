/*
 * Collects the filters of the order listing and of the listing of products by order. In the order
 * dialog, FormShow loads the classifications, the pickers and clear buttons change the boxes, and
 * OK checks the dates, gathers everything into one criteria value and prints from that copy. The
 * second dialog has only a date range, so it goes from the check straight to the print. In both, a
 * SilentAbort from the date check ends the click without printing and leaves the dialog open.
 */
#include "reports/listagens/forms/dialogos_comerciais.h"

#include "app/forms/util_controles.h"
#include "commercial/pedido/dm_manutencao_comercial.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace relatorios {

// The filters sit on a grid of four columns: text boxes and dates in rows 0 and 1, radio groups in
// rows 2 to 4, party and classification lines in rows 5 to 7. A new filter needs a free row, or
// the rows below it have to move.
TfrmDialogoPedido::TfrmDialogoPedido(QWidget* pai) : TfrmDialogoListagem(QStringLiteral("Filtrar Pedido"), pai)
{
    setObjectName(QStringLiteral("frmDialogoPedido"));
    auto* v = new QVBoxLayout(this);
    auto* abas = new QTabWidget(this);
    auto* pagina = new QWidget(abas);
    abas->addTab(pagina, QStringLiteral("Pesquisar"));
    v->addWidget(abas);
    auto* grupo = new QGroupBox(QStringLiteral(" Pesquisar: "), pagina);
    auto* p = new QVBoxLayout(pagina);
    p->addWidget(grupo);
    auto* g = new QGridLayout(grupo);

    edtCodigo = edit(grupo, "edtCodigo");
    edtNumero = edit(grupo, "edtNumero");
    edtNumeroCliente = edit(grupo, "edtNumeroCliente");
    g->addWidget(new QLabel(QStringLiteral("Código"), grupo), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Número"), grupo), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("OC do Cliente"), grupo), 0, 2);
    g->addWidget(edtCodigo, 1, 0);
    g->addWidget(edtNumero, 1, 1);
    g->addWidget(edtNumeroCliente, 1, 2);
    auto* datas = new QGroupBox(QStringLiteral(" Datas: "), grupo);
    auto* gd = new QHBoxLayout(datas);
    edtInicial = campoData(datas, "edtInicial");
    edtFinal = campoData(datas, "edtFinal");
    gd->addWidget(edtInicial);
    gd->addWidget(new QLabel(QStringLiteral("Até"), datas));
    gd->addWidget(edtFinal);
    // Occupies column 3 across both the label row and the box row. This is what makes the grid
    // four columns wide, and why the later rows span 4.
    g->addWidget(datas, 0, 3, 2, 1);

    rdgPeriodo = nomeado(new GrupoOpcoes(QStringLiteral(" Período: "),
                                         {"Todos", "Cadastro", "Validade", "Entrega", "Condicional"}, 5, grupo),
                         "rdgPeriodo");
    g->addWidget(rdgPeriodo, 2, 0, 1, 4);
    rdgTipo = nomeado(new GrupoOpcoes(QStringLiteral(" Tipo: "),
                                      {"Todos", "Aberto", "Parcialmente", "Fechado", "Cancelado"}, 5, grupo),
                      "rdgTipo");
    g->addWidget(rdgTipo, 3, 0, 1, 4);
    rgCondicional = nomeado(new GrupoOpcoes(QStringLiteral(" Condicional: "),
                                            {"Todos", "Não Condicional", "Condiciional", "Entregue"}, 4, grupo),
                            "rgCondicional");
    g->addWidget(rgCondicional, 4, 0, 1, 4);

    // Builds one party line and stores its controls in the members passed by reference. It
    // captures the constructor's locals by reference, so it can only be used while the constructor
    // runs. The boxes are read only, which is why each line has a "-" button to empty them.
    auto parte = [&](int linha, const QString& rotulo, QLineEdit*& codigo, const char* nCodigo, QLineEdit*& nome,
                     const char* nNome, QPushButton*& pesquisa, const char* nPesquisa, QPushButton*& limpa,
                     const char* nLimpa) {
        auto* h = new QHBoxLayout;
        auto* l = new QLabel(rotulo, grupo);
        l->setMinimumWidth(80);
        h->addWidget(l);
        codigo = edit(grupo, nCodigo, true);
        codigo->setMaximumWidth(70);
        nome = edit(grupo, nNome, true);
        pesquisa = botao(grupo, QStringLiteral("..."), nPesquisa);
        limpa = botao(grupo, QStringLiteral("-"), nLimpa);
        h->addWidget(codigo);
        h->addWidget(nome, 1);
        h->addWidget(pesquisa);
        h->addWidget(limpa);
        g->addLayout(h, linha, 0, 1, 4);
    };
    parte(5, QStringLiteral("Cliente"), edtCodigoCliente, "edtCodigoCliente", edtNomeCliente, "edtNomeCliente",
          Btn_Pesquisa_Cliente, "Btn_Pesquisa_Cliente", btnLimparCliente, "btnLimparCliente");
    parte(6, QStringLiteral("Vendedor"), edtCodigoVendedor, "edtCodigoVendedor", edtNomeVendedor, "edtNomeVendedor",
          btnPesquisarVendedor, "btnPesquisarVendedor", btnLimparVendedor, "btnLimparVendedor");
    auto* h = new QHBoxLayout;
    auto* l = new QLabel(QStringLiteral("Classificação"), grupo);
    l->setMinimumWidth(80);
    h->addWidget(l);
    // Stays empty until FormShow fills it, so constructing the dialog does not touch the database.
    lkpClassificacao = nomeado(new QComboBox(grupo), "lkpClassificacao");
    btnLimparClassificacao = botao(grupo, QStringLiteral("-"), "btnLimparClassificacao");
    h->addWidget(lkpClassificacao, 1);
    h->addWidget(btnLimparClassificacao);
    g->addLayout(h, 7, 0, 1, 4);
    ckbExibirItens = nomeado(new QCheckBox(QStringLiteral("Exibir Itens"), pagina), "ckbExibirItens");
    p->addWidget(ckbExibirItens);

    botoes(v, QStringLiteral("OK"), QStringLiteral("Cancelar"), [this] { btnOkClick(); });
    connect(Btn_Pesquisa_Cliente, &QPushButton::clicked, this, [this] { Btn_Pesquisa_ClienteClick(); });
    connect(btnPesquisarVendedor, &QPushButton::clicked, this, [this] { btnPesquisarVendedorClick(); });
    connect(btnLimparCliente, &QPushButton::clicked, this, [this] { btnLimparClienteClick(); });
    connect(btnLimparVendedor, &QPushButton::clicked, this, [this] { btnLimparVendedorClick(); });
    connect(btnLimparClassificacao, &QPushButton::clicked, this, [this] { btnLimparClassificacaoClick(); });
    resize(720, 480);
}

void TfrmDialogoPedido::FormShow()
{
    if (edtCodigo->isEnabled() && edtCodigo->isVisible())
        edtCodigo->setFocus();
    zel::db::DataSet& cls = *DMManutencaoComercial().cdsClassificacao;
    // Closing before opening forces a new read, so classifications changed since the last opening
    // appear. The dataset belongs to the data module, not to this dialog.
    cls.close();
    cls.open();
    // Without this, a second FormShow on the same dialog would list every classification twice.
    lkpClassificacao->clear();
    // The user sees the description while the id travels as the item's data, so Criterios can read
    // both from the selected entry without going back to the dataset.
    for (int i = 0; i < cls.recordCount(); ++i)
        lkpClassificacao->addItem(cls.valueAt(i, QStringLiteral("CLO_DESCRICAO")).toString(),
                                  cls.valueAt(i, QStringLiteral("CLO_ID")));
    // A combo box selects its first entry by itself when items are added to an empty list. Without
    // this reset, the listing would be filtered by the first classification although the user
    // chose none.
    lkpClassificacao->setCurrentIndex(-1);
    ckbExibirItens->setVisible(true);
}

listagens::CriteriosPedido TfrmDialogoPedido::Criterios() const
{
    listagens::CriteriosPedido c;
    c.codigo = edtCodigo->text().trimmed();
    c.numero = edtNumero->text().trimmed();
    c.numeroCliente = edtNumeroCliente->text().trimmed();
    c.periodo = rdgPeriodo->itemIndex();
    c.inicial = edtInicial->date();
    c.final = edtFinal->date();
    c.codigoCliente = edtCodigoCliente->text().trimmed();
    c.nomeCliente = edtNomeCliente->text();
    c.codigoVendedor = edtCodigoVendedor->text().trimmed();
    c.nomeVendedor = edtNomeVendedor->text();
    // With no selection the index is -1 and both classification fields keep their initial values,
    // so description and id are either both taken or both left alone.
    if (lkpClassificacao->currentIndex() >= 0) {
        c.classificacao = lkpClassificacao->currentText();
        c.codigoClassificacao = lkpClassificacao->currentData();
    }
    c.tipo = rdgTipo->itemIndex();
    c.condicional = rgCondicional->itemIndex();
    c.exibirItens = ckbExibirItens->isChecked();
    return c;
}

bool TfrmDialogoPedido::btnOkClick()
{
    if (rdgPeriodo->itemIndex() > 0) {
        try {
            TUtil::DatasValidas(edtInicial, edtFinal);
        } catch (const zel::ui::SilentAbort&) {
            return false;
        }
    }
    // The criteria are fixed here and copied into the closure, so the print works from the state
    // at the moment of the click.
    const listagens::CriteriosPedido c = Criterios();
    return Imprimir([c] { return listagens::ImprimirPedidos(c); });
}

void TfrmDialogoPedido::Btn_Pesquisa_ClienteClick()
{
    // The kind is fixed here, unlike in the party dialog, where it follows Tipo.
    EscolherParticipante(QStringLiteral("cliente"), edtCodigoCliente, edtNomeCliente);
}

void TfrmDialogoPedido::btnPesquisarVendedorClick()
{
    EscolherParticipante(QStringLiteral("vendedor"), edtCodigoVendedor, edtNomeVendedor);
}

void TfrmDialogoPedido::btnLimparClienteClick()
{
    // Code and name are cleared together because Criterios passes both on; clearing only the code
    // would leave the name of a client who no longer filters the orders.
    edtCodigoCliente->clear();
    edtNomeCliente->clear();
}

void TfrmDialogoPedido::btnLimparVendedorClick()
{
    edtCodigoVendedor->clear();
    edtNomeVendedor->clear();
}

void TfrmDialogoPedido::btnLimparClassificacaoClick()
{
    // Returns to the same unselected state that FormShow leaves, while the loaded entries stay
    // available.
    lkpClassificacao->setCurrentIndex(-1);
}

// Has nothing to load, so there is no FormShow and the dialog can be shown as soon as it is
// constructed.
TfrmDialogoProdutoPedido::TfrmDialogoProdutoPedido(QWidget* pai)
    : TfrmDialogoListagem(QStringLiteral("Relatório de Produto"), pai)
{
    setObjectName(QStringLiteral("frmDialogoProdutoPedido"));
    auto* v = new QVBoxLayout(this);
    auto* periodo = new QGroupBox(QStringLiteral(" Período:  "), this);
    auto* g = new QHBoxLayout(periodo);
    edtInicial = campoData(periodo, "edtInicial");
    edtFinal = campoData(periodo, "edtFinal");
    g->addWidget(edtInicial);
    g->addWidget(new QLabel(QStringLiteral("Até"), periodo));
    g->addWidget(edtFinal);
    g->addStretch();
    v->addWidget(periodo);
    botoes(v, QStringLiteral("OK"), QStringLiteral("Cancelar"), [this] { btnOkClick(); });
    resize(340, 130);
}

bool TfrmDialogoProdutoPedido::btnOkClick()
{
    try {
        TUtil::DatasValidas(edtInicial, edtFinal);
    } catch (const zel::ui::SilentAbort&) {
        return false;
    }
    // The dates are read only after the check has passed and are copied, so the closure does not
    // refer to the edit boxes.
    const QDate de = edtInicial->date(), ate = edtFinal->date();
    return Imprimir([de, ate] { return listagens::ImprimirProdutoPedido(de, ate); });
}

}  // namespace relatorios
