/*
 * Builds three filter dialogs in code and turns what the user fills in into a printed listing.
 * Each constructor creates its widgets, keeps the ones needed later in members and connects the
 * buttons through lambdas. On confirmation the handler checks the dates where its rules ask for
 * it, copies the widget values into plain data and gives Imprimir a function that prints from that
 * copy. It returns false when a check stops it, otherwise whatever Imprimir returns. The search
 * buttons pass code and name fields to EscolherParticipante or EscolherProduto, and the next
 * confirmation reads the codes from those same fields.
 */
#include "reports/listagens/forms/dialogos_fiscais.h"

#include "app/forms/util_controles.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "stock/seletor_produto.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace relatorios {


// --- invoices ------------------------------------------------------------------------------------

TfrmDialogoNotaFiscal::TfrmDialogoNotaFiscal(QWidget* pai)
    : TfrmDialogoListagem(QStringLiteral("Diálogo de Impressão - Nota Fiscal"), pai)
{
    setObjectName(QStringLiteral("frmDialogoNotaFiscal"));
    // Two nested layouts: v belongs to the dialog and p, below, to the single tab page. The
    // filters go into p, while botoes receives v, which keeps the buttons outside the tab.
    auto* v = new QVBoxLayout(this);
    auto* abas = new QTabWidget(this);
    auto* pagina = new QWidget(abas);
    abas->addTab(pagina, QStringLiteral("Pesquisar"));
    v->addWidget(abas);
    auto* p = new QVBoxLayout(pagina);

    auto* especificos = new QGroupBox(QStringLiteral(" Específicos: "), pagina);
    auto* ge = new QGridLayout(especificos);
    edtIdentificador = edit(especificos, "edtIdentificador");
    edtNumero = edit(especificos, "edtNumero");
    edtModelo = edit(especificos, "edtModelo");
    edtSerie = edit(especificos, "edtSerie");
    // Captions and edits are paired by position: index 1 puts "Número" in row 0 and edtNumero in
    // row 1 of column 1. Both lists must keep the same order, and the loop limit of 4 must follow
    // their length.
    const QStringList rotulos = {"Identificador", "Número", "Modelo", "Série"};
    QLineEdit* edits[] = {edtIdentificador, edtNumero, edtModelo, edtSerie};
    for (int i = 0; i < 4; ++i) {
        ge->addWidget(new QLabel(rotulos[i], especificos), 0, i);
        ge->addWidget(edits[i], 1, i);
    }
    auto* operacao = new QGroupBox(QStringLiteral(" Tipo de Operação: "), pagina);
    auto* go = new QHBoxLayout(operacao);
    ckbEntrada = nomeado(new QCheckBox(QStringLiteral("0 - Entrada"), operacao), "ckbEntrada");
    ckbSaida = nomeado(new QCheckBox(QStringLiteral("1 - Saída"), operacao), "ckbSaida");
    ckbEntradaProduto = nomeado(new QCheckBox(QStringLiteral("2 - Entrada de Produtos"), operacao), "ckbEntradaProduto");
    go->addWidget(ckbEntrada);
    go->addWidget(ckbSaida);
    go->addWidget(ckbEntradaProduto);
    // Created without a parent; addLayout below makes it a child of p, which then owns it. The
    // stretches 3 and 2 share the spare width between the two groups.
    auto* linha1 = new QHBoxLayout;
    linha1->addWidget(especificos, 3);
    linha1->addWidget(operacao, 2);
    p->addLayout(linha1);

    auto* periodo = new QGroupBox(QStringLiteral(" Período: "), pagina);
    auto* gp = new QHBoxLayout(periodo);
    rdgTipoPeriodo = nomeado(new GrupoOpcoes(QString(), {"Todos", "Emissão", "Saída/Entrada", "Contingência"}, 4, periodo),
                             "rdgTipoPeriodo");
    gp->addWidget(rdgTipoPeriodo, 1);
    gp->addWidget(new QLabel(QStringLiteral("Inicial"), periodo));
    edtInicial = campoData(periodo, "edtInicial");
    gp->addWidget(edtInicial);
    gp->addWidget(new QLabel(QStringLiteral("Final"), periodo));
    edtFinal = campoData(periodo, "edtFinal");
    gp->addWidget(edtFinal);
    p->addWidget(periodo);

    auto* participante = new QGroupBox(QStringLiteral(" Cliente/Fornecedor:  "), pagina);
    auto* gc = new QHBoxLayout(participante);
    edtCodigoParticipante = edit(participante, "edtCodigoParticipante", true);
    edtCodigoParticipante->setMaximumWidth(80);
    edtNomeParticipante = edit(participante, "edtNomeParticipante", true);
    btnPesquisarClienteFornecedor = botao(participante, QStringLiteral("..."), "btnPesquisarClienteFornecedor");
    gc->addWidget(edtCodigoParticipante);
    gc->addWidget(edtNomeParticipante, 1);
    gc->addWidget(btnPesquisarClienteFornecedor);
    p->addWidget(participante);

    auto* produto = new QGroupBox(QStringLiteral(" Produto:  "), pagina);
    auto* gpr = new QHBoxLayout(produto);
    edtCodigoProduto = edit(produto, "edtCodigoProduto");
    edtCodigoProduto->setMaximumWidth(80);
    edtNomeProduto = edit(produto, "edtNomeProduto");
    btnPesquisarProduto = botao(produto, QStringLiteral("..."), "btnPesquisarProduto");
    gpr->addWidget(edtCodigoProduto);
    gpr->addWidget(edtNomeProduto, 1);
    gpr->addWidget(btnPesquisarProduto);
    auto* cfop = new QGroupBox(QStringLiteral(" CFOP: "), pagina);
    auto* gf = new QHBoxLayout(cfop);
    edtCFOP = edit(cfop, "edtCFOP");
    gf->addWidget(edtCFOP);
    auto* linha2 = new QHBoxLayout;
    linha2->addWidget(produto, 4);
    linha2->addWidget(cfop, 1);
    p->addLayout(linha2);

    // Criterios passes on only the position chosen, from 0 for "Número" to 3 for
    // "Cliente/Fornecedor", so reordering the captions changes the sort that each index asks for.
    rdgOrdenacao = nomeado(new GrupoOpcoes(QStringLiteral(" Ordenação: "),
                                           {"Número", "Emissão", "Saída/Entrada", "Cliente/Fornecedor"}, 4, pagina),
                           "rdgOrdenacao");
    p->addWidget(rdgOrdenacao);
    auto* status = new QGroupBox(QStringLiteral(" Status: "), pagina);
    auto* gs = new QHBoxLayout(status);
    // The statuses are independent boxes, not an option group: several may be ticked at once, or
    // none, and each travels as its own flag in the criteria.
    ckbAberta = nomeado(new QCheckBox(QStringLiteral("Aberta"), status), "ckbAberta");
    ckbFaturada = nomeado(new QCheckBox(QStringLiteral("Faturada"), status), "ckbFaturada");
    ckbDenegada = nomeado(new QCheckBox(QStringLiteral("Denegada"), status), "ckbDenegada");
    ckbCancelada = nomeado(new QCheckBox(QStringLiteral("Cancelada"), status), "ckbCancelada");
    ckbInutilizada = nomeado(new QCheckBox(QStringLiteral("Inutilizada"), status), "ckbInutilizada");
    for (QCheckBox* c : {ckbAberta, ckbFaturada, ckbDenegada, ckbCancelada, ckbInutilizada})
        gs->addWidget(c);
    p->addWidget(status);
    auto* exibir = new QHBoxLayout;
    ckbExibirItens = nomeado(new QCheckBox(QStringLiteral("Exibir Itens"), pagina), "ckbExibirItens");
    ckbExibirFaturas = nomeado(new QCheckBox(QStringLiteral("Exibir Faturas"), pagina), "ckbExibirFaturas");
    exibir->addWidget(ckbExibirItens);
    exibir->addWidget(ckbExibirFaturas);
    exibir->addStretch();
    p->addLayout(exibir);

    // The lambda drops the result of btnOkClick. Code that needs to know whether the report was
    // shown has to call the method itself.
    botoes(v, QStringLiteral("OK"), QStringLiteral("Cancelar"), [this] { btnOkClick(); });
    connect(btnPesquisarClienteFornecedor, &QPushButton::clicked, this, [this] { btnPesquisarClienteFornecedorClick(); });
    connect(btnPesquisarProduto, &QPushButton::clicked, this, [this] { btnPesquisarProdutoClick(); });
    resize(760, 520);
}

// isVisible() is false until the dialog is on screen, so a call made before it is shown leaves the
// focus where it was.
void TfrmDialogoNotaFiscal::FormShow()
{
    if (edtIdentificador->isEnabled() && edtIdentificador->isVisible())
        edtIdentificador->setFocus();
    ckbExibirItens->setVisible(true);
    ckbExibirFaturas->setVisible(true);
}

// Takes a snapshot of the form and validates nothing; the date check is in btnOkClick, which runs
// it before calling this. Text is trimmed, so a field holding only spaces arrives as empty text,
// and number-like fields such as the model and series stay as text.
listagens::CriteriosNotaFiscal TfrmDialogoNotaFiscal::Criterios() const
{
    listagens::CriteriosNotaFiscal c;
    c.identificador = edtIdentificador->text().trimmed();
    c.numero = edtNumero->text().trimmed();
    c.modelo = edtModelo->text().trimmed();
    c.serie = edtSerie->text().trimmed();
    c.entrada = ckbEntrada->isChecked();
    c.saida = ckbSaida->isChecked();
    c.entradaProduto = ckbEntradaProduto->isChecked();
    c.tipoPeriodo = rdgTipoPeriodo->itemIndex();
    c.inicial = edtInicial->date();
    c.final = edtFinal->date();
    c.codigoParticipante = edtCodigoParticipante->text().trimmed();
    c.codigoProduto = edtCodigoProduto->text().trimmed();
    // The product travels in two forms: the text of the code field and this member, which is also
    // handed to EscolherProduto and holds -1 from construction.
    c.FCodigoProduto = FCodigoProduto;
    c.cfop = edtCFOP->text().trimmed();
    c.ordenacao = rdgOrdenacao->itemIndex();
    c.aberta = ckbAberta->isChecked();
    c.faturada = ckbFaturada->isChecked();
    c.denegada = ckbDenegada->isChecked();
    c.cancelada = ckbCancelada->isChecked();
    c.inutilizada = ckbInutilizada->isChecked();
    c.exibirItens = ckbExibirItens->isChecked();
    c.exibirFaturas = ckbExibirFaturas->isChecked();
    return c;
}

bool TfrmDialogoNotaFiscal::btnOkClick()
{
    // A period chosen asks for both its dates, as the order listing does.
    if (rdgTipoPeriodo->itemIndex() > 0) {
        // DatasValidas signals a refused period by throwing SilentAbort. The catch turns that into
        // a plain false before any criteria are read, so the dialog stays usable and nothing is
        // printed; other exceptions pass through.
        try {
            TUtil::DatasValidas(edtInicial, edtFinal);
        } catch (const zel::ui::SilentAbort&) {
            return false;
        }
    }
    // The lambda captures its own copy of the criteria, so printing depends neither on this local
    // variable nor on later edits to the widgets.
    const listagens::CriteriosNotaFiscal c = Criterios();
    return Imprimir([c] { return listagens::ImprimirNotaFiscal(c); });
}

void TfrmDialogoNotaFiscal::btnPesquisarClienteFornecedorClick()
{
    // "all" is passed here where the commission dialog passes "vendedor" to the same helper, since
    // this field takes customers and suppliers alike.
    EscolherParticipante(QStringLiteral("all"), edtCodigoParticipante, edtNomeParticipante);
}

void TfrmDialogoNotaFiscal::btnPesquisarProdutoClick()
{
    // The member goes along with the two fields because Criterios sends both it and the code text
    // to the listing.
    EscolherProduto(FCodigoProduto, edtCodigoProduto, edtNomeProduto);
}

// --- tax forecast ----------------------------------------------------------------------------------

TfrmDialogoImpostos::TfrmDialogoImpostos(QWidget* pai)
    : TfrmDialogoListagem(QStringLiteral("Diálogo de Impressão - Previsão de Impostos"), pai)
{
    setObjectName(QStringLiteral("frmDialogoImpostos"));
    auto* v = new QVBoxLayout(this);
    auto* abas = new QTabWidget(this);
    auto* pagina = new QWidget(abas);
    abas->addTab(pagina, QStringLiteral("Pesquisar"));
    v->addWidget(abas);
    // Same nesting as in the invoice dialog: the dates go in the page layout, the buttons in the
    // outer one.
    auto* p = new QVBoxLayout(pagina);
    auto* periodo = new QGroupBox(QStringLiteral(" Período: "), pagina);
    auto* g = new QHBoxLayout(periodo);
    g->addWidget(new QLabel(QStringLiteral("Inicial"), periodo));
    edtInicial = campoData(periodo, "edtInicial");
    g->addWidget(edtInicial);
    g->addSpacing(12);
    g->addWidget(new QLabel(QStringLiteral("Final"), periodo));
    edtFinal = campoData(periodo, "edtFinal");
    g->addWidget(edtFinal);
    g->addStretch();
    p->addWidget(periodo);
    p->addStretch();
    botoes(v, QStringLiteral("OK"), QStringLiteral("Cancelar"), [this] { btnOkClick(); });
    resize(380, 170);
}

// There is no period option here, so both dates are checked on every confirmation. ValidarImpostos
// returns the message to show, and empty text means the period was accepted.
bool TfrmDialogoImpostos::btnOkClick()
{
    const QString aviso = listagens::ValidarImpostos(edtInicial->date(), edtFinal->date());
    if (!aviso.isEmpty()) {
        zel::ui::Dialogs::instance().plain(aviso);
        // The focus goes to the initial date whichever of the two caused the message.
        edtInicial->setFocus();
        return false;
    }
    // Two plain dates are enough for this listing, so they are captured by value instead of going
    // through a criteria structure.
    const QDate de = edtInicial->date(), ate = edtFinal->date();
    return Imprimir([de, ate] { return listagens::ImprimirImpostos(de, ate); });
}

// --- commissions -----------------------------------------------------------------------------------

TfrmDialogoComissao::TfrmDialogoComissao(QWidget* pai) : TfrmDialogoListagem(QStringLiteral("Comissão"), pai)
{
    setObjectName(QStringLiteral("frmDialogoComissao"));
    // This dialog has no tab page; groups and buttons share one layout owned by the dialog.
    auto* v = new QVBoxLayout(this);
    auto* vendedor = new QHBoxLayout;
    vendedor->addWidget(new QLabel(QStringLiteral("Vendedor"), this));
    edtCodigoVendedor = edit(this, "edtCodigoVendedor", true);
    edtCodigoVendedor->setMaximumWidth(70);
    edtNomeVendedor = edit(this, "edtNomeVendedor", true);
    btnPesquisarVendedor = botao(this, QStringLiteral("..."), "btnPesquisarVendedor");
    btnLimparVendedor = botao(this, QStringLiteral("-"), "btnLimparVendedor");
    vendedor->addWidget(edtCodigoVendedor);
    vendedor->addWidget(edtNomeVendedor, 1);
    vendedor->addWidget(btnPesquisarVendedor);
    vendedor->addWidget(btnLimparVendedor);
    v->addLayout(vendedor);
    auto* linha = new QHBoxLayout;
    auto* datas = new QGroupBox(QStringLiteral(" Datas: "), this);
    auto* gd = new QHBoxLayout(datas);
    edtInicial = campoData(datas, "edtInicial");
    edtFinal = campoData(datas, "edtFinal");
    gd->addWidget(edtInicial);
    gd->addWidget(new QLabel(QStringLiteral("Até"), datas));
    gd->addWidget(edtFinal);
    rdgPeriodo = nomeado(new GrupoOpcoes(QStringLiteral(" Período: "), {"Todos", "Emissão"}, 2, this), "rdgPeriodo");
    linha->addWidget(datas);
    linha->addWidget(rdgPeriodo);
    v->addLayout(linha);
    botoes(v, QStringLiteral("Gerar"), QStringLiteral("Cancelar"), [this] { btnGerarClick(); });
    // btnGerar is a second pointer to the confirmation button, not a new one. The assignment must
    // come after botoes, which receives the "Gerar" caption for that button, and the object name
    // is then changed to match the member.
    btnGerar = btnOk;
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    connect(btnPesquisarVendedor, &QPushButton::clicked, this, [this] { btnPesquisarVendedorClick(); });
    connect(btnLimparVendedor, &QPushButton::clicked, this, [this] { btnLimparVendedorClick(); });
    resize(520, 170);
}

// Runs in three steps: check the period, work out the filter description, then print. Only the
// first can end the method early with false.
bool TfrmDialogoComissao::btnGerarClick()
{
    if (rdgPeriodo->itemIndex() == 1) {
        try {
            TUtil::DatasValidas(edtInicial, edtFinal);
        } catch (const zel::ui::SilentAbort&) {
            return false;
        }
    }
    // The criteria are filled here directly, since this dialog has no separate method for it. The
    // seller's code is trimmed, while the name is taken exactly as displayed.
    listagens::CriteriosComissao c;
    c.periodo = rdgPeriodo->itemIndex();
    c.inicial = edtInicial->date();
    c.final = edtFinal->date();
    c.codigoVendedor = edtCodigoVendedor->text().trimmed();
    c.nomeVendedor = edtNomeVendedor->text();
    // The description is a by-product kept in the member. If the filter cannot be built, the text
    // is cleared so that none remains from an earlier run, and the method still goes on to
    // Imprimir, whose result is what the caller gets.
    try {
        DescricaoFiltro = listagens::FiltrarComissao(c).descricao;
    } catch (const std::exception&) {
        DescricaoFiltro.clear();
    }
    return Imprimir([c] { return listagens::ImprimirComissao(c); });
}

void TfrmDialogoComissao::btnPesquisarVendedorClick()
{
    // Same helper as in the invoice dialog, asked for "vendedor" and given this dialog's own pair
    // of fields.
    EscolherParticipante(QStringLiteral("vendedor"), edtCodigoVendedor, edtNomeVendedor);
}

// Code and name are emptied together so that the name shown cannot outlive its code; the next run
// then sends both as empty text.
void TfrmDialogoComissao::btnLimparVendedorClick()
{
    edtCodigoVendedor->clear();
    edtNomeVendedor->clear();
}

}  // namespace relatorios
