/*
 * Holds three stock dialogs: a balance enquiry, the detail list it opens, and an invoice search.
 * In the enquiry, b_aplicarClick has ConsultarSaldo work with two data sets owned by the dialog,
 * shows the three totals and enables a detail button for each set that has rows; AbrirDetalhe then
 * displays the same set without another search. In the invoice search, b_aplicarClick gathers the
 * fields into a criterion for PesquisarNotas, and b_selecionaClick copies the chosen row into the
 * retorno fields before accepting. User actions mostly pass through Protegido, and failed field
 * checks report through Consistencia.
 */
#include "stock/legacy/forms/frm_saldo_estoque.h"

#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/cadastro_dialogo.h"
#include "registrations/parties/forms/fcpcadfor_pes.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/legacy/forms/fescadpro_pes.h"
#include "stock/legacy/pesquisas_legado.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zel::ui::Dialogs;

namespace {

// The focus moves after the message call, so the user is sent back to the field that failed. foco
// may be null, and then only the message is shown.
void Consistencia(const QString& texto, QWidget* foco)
{
    Dialogs::instance().message(QStringLiteral("Consistência"), texto, zel::ui::Icon::Error, zel::ui::BtnOk);
    if (foco)
        foco->setFocus();
}

// Read-only boxes serve for descriptions, which code fills from a lookup or a search. The parent
// widget owns the result, so callers keep plain pointers and delete nothing.
QLineEdit* caixa(const char* nome, QWidget* pai, bool somenteLeitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(somenteLeitura);
    return e;
}

QPushButton* botao(const QString& t, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(t, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

} // namespace

// ------------------------------------------------------------------------ balance enquiry

Tfrm_saldo_estoque::Tfrm_saldo_estoque(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_saldo_estoque"));
    setWindowTitle(QStringLiteral("Consulta Saldo do Estoque"));
    cds_pdv = new zel::db::DataSet(this);
    cds_fat = new zel::db::DataSet(this);
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    produto = caixa("produto", this);
    produto->setMaxLength(15);
    desc_produto = caixa("desc_produto", this, true);
    b_pesquisa = botao(QStringLiteral("..."), "b_pesquisa", this);
    b_pesquisa->setFixedWidth(30);
    b_aplicar = botao(QStringLiteral("&Aplicar"), "b_aplicar", this);
    g->addWidget(new QLabel(QStringLiteral("Produto"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Descrição"), this), 0, 2);
    g->addWidget(produto, 1, 0);
    g->addWidget(b_pesquisa, 1, 1);
    g->addWidget(desc_produto, 1, 2);
    g->addWidget(b_aplicar, 1, 3);
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    auto* gs = new QGroupBox(this);
    auto* f = new QGridLayout(gs);
    // Builds one row of caption, right-aligned value and optional detail button, and returns the
    // value label. With a null b no button is made and nomeBotao is not read, as for the current
    // balance in row 0; otherwise the new button is stored through b, disabled until
    // b_aplicarClick finds rows for it.
    auto linha = [&](int r, const QString& rot, const char* nome, QPushButton** b, const char* nomeBotao) {
        f->addWidget(new QLabel(rot, gs), r, 0);
        auto* l = new QLabel(gs);
        l->setObjectName(QLatin1String(nome));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(120);
        f->addWidget(l, r, 1);
        if (b) {
            *b = botao(QStringLiteral(">"), nomeBotao, gs);
            (*b)->setFixedWidth(30);
            (*b)->setEnabled(false);
            f->addWidget(*b, r, 2);
        }
        return l;
    };
    lbl_saldo = linha(0, QStringLiteral("Saldo atual:"), "lbl_saldo", nullptr, nullptr);
    lbl_pedido = linha(1, QStringLiteral("Pedido de Vendas:"), "lbl_pedido", &b_pdv, "b_pdv");
    lbl_faturamento = linha(2, QStringLiteral("Faturamento:"), "lbl_faturamento", &b_fat, "b_fat");
    f->setColumnStretch(3, 1);
    v->addWidget(gs);
    v->addStretch(1);
    resize(560, 220);
    connect(b_aplicar, &QPushButton::clicked, this, [this] { Protegido([&] { b_aplicarClick(); }); });
    connect(b_pesquisa, &QPushButton::clicked, this, [this] { Protegido([&] { PesquisarProduto(); }); });
    connect(b_pdv, &QPushButton::clicked, this, [this] { Protegido([&] { AbrirDetalhe(true); }); });
    connect(b_fat, &QPushButton::clicked, this, [this] { Protegido([&] { AbrirDetalhe(false); }); });
}

void Tfrm_saldo_estoque::keyPressEvent(QKeyEvent* e)
{
    // F4 opens the search only while the cursor is in the product box, and returns so that QDialog
    // does not see the key. Any other key goes on to QDialog, which keeps Esc and Enter working as
    // usual.
    if (e->key() == Qt::Key_F4 && produto->hasFocus()) {
        Protegido([&] { PesquisarProduto(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

void Tfrm_saldo_estoque::PesquisarProduto()
{
    const EscolhaProdutoLegado r = PesquisarProdutoLegado(this);
    // Leaving the search without a choice keeps both boxes as they were. A choice fills code and
    // name only; the totals and detail buttons change when b_aplicarClick runs.
    if (r.escolhido) {
        produto->setText(r.codigo);
        desc_produto->setText(r.nome);
    }
}

void Tfrm_saldo_estoque::b_aplicarClick()
{
    // Both data sets go along with the trimmed code because they feed the detail lists later. This
    // call has to come before the isEmpty tests below, which decide whether each detail button can
    // be pressed.
    const estoque::legado::SaldoEstoque s = estoque::legado::ConsultarSaldo(produto->text().trimmed(), *cds_pdv, *cds_fat);
    lbl_saldo->setText(estoque::legado::FormatarSaldo(s.saldoAtual));
    lbl_pedido->setText(estoque::legado::FormatarSaldo(s.pedidoVendas));
    lbl_faturamento->setText(estoque::legado::FormatarSaldo(s.faturamento));
    // The detail lists have rows to show now.
    b_pdv->setEnabled(!cds_pdv->isEmpty());
    b_fat->setEnabled(!cds_fat->isEmpty());
    if (desc_produto->text().isEmpty() && s.idProduto > 0)
        desc_produto->setText(zel::db::Query::scalar(QStringLiteral("SELECT nome FROM materia_prima WHERE id = :id"),
                                                     {{QStringLiteral("id"), s.idProduto}})
                                  .toString());
}

void Tfrm_saldo_estoque::AbrirDetalhe(bool pedidos)
{
    // Header line of either list: code 123 with name Cola and unit KG gives "  Item: 123 (Cola) -
    // UND: KG". If the unit lookup brings no value, toString yields an empty text and the line
    // ends after "UND: ".
    const QString cab = QStringLiteral("  Item: ") + produto->text() + QStringLiteral(" (") + desc_produto->text()
                        + QStringLiteral(") - UND: ")
                        + zel::db::Query::scalar(QStringLiteral("SELECT uni_medida FROM materia_prima WHERE codigo = :c"),
                                                 {{QStringLiteral("c"), produto->text().trimmed()}})
                              .toString();
    if (pedidos) {
        // The dialog lives on the stack and is gone when this block ends, while cds_pdv belongs to
        // the enquiry and keeps its rows, so the list can be opened again without a new Aplicar.
        Tfrm_estoque_detalhe d(QStringLiteral("Relação de Pedido de Venda"), cds_pdv,
                               {{QStringLiteral("cod_estab"), QStringLiteral("Estab"), 50},
                                {QStringLiteral("pedido"), QStringLiteral("Pedido"), 70},
                                {QStringLiteral("data_pedido"), QStringLiteral("Data"), 90},
                                {QStringLiteral("situacao"), QStringLiteral("Situação"), 110},
                                {QStringLiteral("cliente"), QStringLiteral("Cliente"), 70},
                                {QStringLiteral("empresa"), QStringLiteral("Razão social"), 220},
                                {QStringLiteral("quantidade_abe"), QStringLiteral("Qtde. aberta"), 100, 3}},
                               cab, this);
        d.setObjectName(QStringLiteral("frm_estoque_pdv"));
        zel::ui::Exibir(&d);
    } else {
        Tfrm_estoque_detalhe d(QStringLiteral("Relação de Faturamentos"), cds_fat,
                               {{QStringLiteral("cod_estab"), QStringLiteral("Estab"), 50},
                                {QStringLiteral("solicitacao"), QStringLiteral("Solicitação"), 80},
                                {QStringLiteral("nota_fiscal"), QStringLiteral("Nota fiscal"), 80},
                                {QStringLiteral("serie"), QStringLiteral("Série"), 50},
                                {QStringLiteral("data_fat"), QStringLiteral("Data"), 90},
                                {QStringLiteral("cod_cliente"), QStringLiteral("Cliente"), 70},
                                {QStringLiteral("quantidade"), QStringLiteral("Quantidade"), 100, 3}},
                               cab, this);
        d.setObjectName(QStringLiteral("frm_estoque_fat"));
        zel::ui::Exibir(&d);
    }
}

// Shared by both detail lists, so title, columns and header text come from the caller, which also
// sets the object name. ds is only bound to the grid, not taken over: it must outlive this dialog,
// and its rows must already be loaded because nothing here opens it.
Tfrm_estoque_detalhe::Tfrm_estoque_detalhe(const QString& caption, zel::db::DataSet* ds,
                                           const QList<zel::ui::GridColumn>& colunas, const QString& texto, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    auto* v = new QVBoxLayout(this);
    cabecalho = new QLabel(texto, this);
    cabecalho->setObjectName(QStringLiteral("cabecalho"));
    v->addWidget(cabecalho);
    grid = new zel::ui::DBGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->bind(ds, colunas);
    v->addWidget(grid, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    auto* fechar = botao(QStringLiteral("&Fechar"), "b_fechar", this);
    h->addWidget(fechar);
    v->addLayout(h);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    resize(760, 360);
}

// ------------------------------------------------------------------------ invoice search

std::function<void(Tffacadnot_pes&)>& Tffacadnot_pes::Simulador()
{
    // One function object for the whole program, created empty on the first call. Callers assign
    // through the returned reference; once set, it drives each later Executar, on any instance,
    // until an empty function is assigned.
    static std::function<void(Tffacadnot_pes&)> f;
    return f;
}

Tffacadnot_pes::Tffacadnot_pes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ffacadnot_pes"));
    setWindowTitle(QStringLiteral("Pesquisa Fatura"));
    cds_pesq = new zel::db::DataSet(this);
    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    cod_estab = caixa("cod_estab", this);
    cod_estab->setMaxLength(4);
    cod_estab->setMaximumWidth(60);
    topo->addWidget(new QLabel(QStringLiteral("Estabelecimento"), this));
    topo->addWidget(cod_estab);
    topo->addWidget(new QLabel(QStringLiteral("Opções de consulta"), this));
    opcao = new QComboBox(this);
    opcao->setObjectName(QStringLiteral("opcao"));
    // The order of these entries is part of the search: b_aplicarClick casts the index to
    // OpcaoNota, so "Data", at index 3, is sent as value 3. Adding or moving an entry requires the
    // same change in the enum.
    opcao->addItems({QStringLiteral("Nota fiscal/Série"), QStringLiteral("Cliente"), QStringLiteral("Fornecedor"),
                     QStringLiteral("Data"), QStringLiteral("Solicitação"), QStringLiteral("Situação")});
    topo->addWidget(opcao);
    topo->addStretch(1);
    v->addLayout(topo);
    auto* gc = new QGroupBox(QStringLiteral("Critério"), this);
    auto* g = new QGridLayout(gc);
    nota_fiscal = caixa("nota_fiscal", gc);
    serie = caixa("serie", gc);
    serie->setMaximumWidth(60);
    cliente = caixa("cliente", gc);
    desc_cliente = caixa("desc_cliente", gc, true);
    fornecedor = caixa("fornecedor", gc);
    desc_fornecedor = caixa("desc_fornecedor", gc, true);
    b_pesq_fornecedor = botao(QStringLiteral("..."), "b_pesq_fornecedor", gc);
    b_pesq_fornecedor->setFixedWidth(30);
    data_inicio = new zel::ui::DateEdit(gc);
    data_inicio->setObjectName(QStringLiteral("data_inicio"));
    solicitacao = caixa("solicitacao", gc);
    situacao = new QComboBox(gc);
    situacao->setObjectName(QStringLiteral("situacao"));
    // Unlike the search option, this choice travels as its text through currentText, so the
    // wording counts here and the order does not.
    situacao->addItems({QStringLiteral("Emitida"), QStringLiteral("Não emitida"), QStringLiteral("Cancelada")});
    g->addWidget(new QLabel(QStringLiteral("Nota fiscal/Série"), gc), 0, 0);
    g->addWidget(nota_fiscal, 0, 1);
    g->addWidget(serie, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Cliente"), gc), 1, 0);
    g->addWidget(cliente, 1, 1);
    g->addWidget(desc_cliente, 1, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Fornecedor"), gc), 2, 0);
    g->addWidget(fornecedor, 2, 1);
    g->addWidget(desc_fornecedor, 2, 2, 1, 2);
    g->addWidget(b_pesq_fornecedor, 2, 4);
    g->addWidget(new QLabel(QStringLiteral("Data início"), gc), 3, 0);
    g->addWidget(data_inicio, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Solicitação"), gc), 4, 0);
    g->addWidget(solicitacao, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Situação"), gc), 5, 0);
    g->addWidget(situacao, 5, 1);
    b_aplicar = botao(QStringLiteral("&Aplicar"), "b_aplicar", gc);
    g->addWidget(b_aplicar, 5, 3);
    g->setColumnStretch(3, 1);
    v->addWidget(gc);
    grid = new zel::ui::DBGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->bind(cds_pesq, {{QStringLiteral("solicitacao"), QStringLiteral("Solicitação"), 80},
                          {QStringLiteral("nota_fiscal"), QStringLiteral("Nota fiscal"), 80},
                          {QStringLiteral("serie"), QStringLiteral("Série"), 50},
                          {QStringLiteral("data_fat"), QStringLiteral("Data"), 90},
                          {QStringLiteral("cod_cliente"), QStringLiteral("Cliente"), 60},
                          {QStringLiteral("razao_cliente"), QStringLiteral("Razão social"), 180},
                          {QStringLiteral("cod_fornecedor"), QStringLiteral("Fornec."), 60},
                          {QStringLiteral("razao_fornecedor"), QStringLiteral("Razão social"), 180},
                          {QStringLiteral("desc_condicao_pagto"), QStringLiteral("Cond. pagto"), 120}});
    v->addWidget(grid, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    b_seleciona = botao(QStringLiteral("&Selecionar"), "b_seleciona", this);
    b_cancela = botao(QStringLiteral("&Cancelar"), "b_cancela", this);
    h->addWidget(b_seleciona);
    h->addWidget(b_cancela);
    v->addLayout(h);
    resize(900, 520);
    connect(b_aplicar, &QPushButton::clicked, this, [this] { Protegido([&] { b_aplicarClick(); }); });
    connect(b_seleciona, &QPushButton::clicked, this, [this] { Protegido([&] { b_selecionaClick(); }); });
    connect(grid, &QAbstractItemView::doubleClicked, this, [this] { Protegido([&] { b_selecionaClick(); }); });
    connect(b_cancela, &QPushButton::clicked, this, &QDialog::reject);
    // editingFinished comes on Enter or when the box loses focus, not on setText, so the customer
    // check follows the user's typing and is not started by values that code puts in the box.
    connect(cliente, &QLineEdit::editingFinished, this, [this] { Protegido([&] { clienteExit(); }); });
    connect(fornecedor, &QLineEdit::editingFinished, this, [this] { Protegido([&] { fornecedorExit(); }); });
    connect(b_pesq_fornecedor, &QPushButton::clicked, this, [this] {
        Protegido([&] {
            // The establishment is handed over before the search is shown, and the result is read
            // after Exibir returns. An empty retorno means nothing was chosen, and the supplier
            // fields stay as they are.
            Tfcpcadfor_pes p(this);
            p.cod_estab = cod_estab->text();
            zel::ui::Exibir(&p);
            if (!p.retorno.isEmpty()) {
                // setText does not emit editingFinished, so fornecedorExit will not fetch the name
                // at this point; the description has to be set here along with the code.
                fornecedor->setText(p.retorno);
                desc_fornecedor->setText(p.desc_retorno);
            }
        });
    });
    // Called directly so the establishment box already has its default when the dialog first
    // appears.
    cod_estabEnter();
}

int Tffacadnot_pes::Executar()
{
    // With a simulator set, the dialog is shown without waiting for the user, the function works
    // on it, and result() reports what accept or reject left. If the function calls
    // b_selecionaClick, the result is Accepted; if it calls neither, a new dialog still holds 0,
    // which is Rejected. Without a simulator, Exibir shows the dialog and supplies the result.
    if (Simulador()) {
        show();
        Simulador()(*this);
        hide();
        return result();
    }
    return zel::ui::Exibir(this);
}

void Tffacadnot_pes::cod_estabEnter()
{
    // Fills in establishment 1 only if the box is empty and that row exists in empresa. When there
    // is no such row the scalar is not valid and the box stays empty, which b_aplicarClick sends
    // as 0.
    if (cod_estab->text().isEmpty()) {
        const QVariant id = zel::db::Query::scalar(QStringLiteral("SELECT id FROM empresa WHERE id = 1"));
        if (id.isValid())
            cod_estab->setText(id.toString());
    }
}

bool Tffacadnot_pes::clienteExit()
{
    // A blank code is refused before the lookup, with its own message; blanks alone count as empty
    // because of trimmed().
    if (cliente->text().trimmed().isEmpty()) {
        Consistencia(QStringLiteral("Código do cliente inválido."), cliente);
        return false;
    }
    const QString nome = estoque::legado::NomeParticipante(QStringLiteral("cliente"), cliente->text());
    // Set before the test on purpose: an unknown code gives an empty name, and that clears the
    // description of the customer shown before. The bool serves direct callers, since the signal
    // connection drops it.
    desc_cliente->setText(nome);
    if (nome.isEmpty()) {
        Consistencia(QStringLiteral("Cliente não cadastrado."), cliente);
        return false;
    }
    return true;
}

bool Tffacadnot_pes::fornecedorExit()
{
    if (fornecedor->text().trimmed().isEmpty()) {
        Consistencia(QStringLiteral("Código do fornecedor inválido."), fornecedor);
        return false;
    }
    // Same order as in clienteExit, with the lookup switched to suppliers: the description is
    // replaced even when the name comes back empty, so an old supplier name does not stay beside
    // an unknown code.
    const QString nome = estoque::legado::NomeParticipante(QStringLiteral("fornecedor"), fornecedor->text());
    desc_fornecedor->setText(nome);
    if (nome.isEmpty()) {
        Consistencia(QStringLiteral("Fornecedor não cadastrado."), fornecedor);
        return false;
    }
    return true;
}

void Tffacadnot_pes::b_aplicarClick()
{
    // All the criteria are copied whichever option is chosen; c.opcao travels with them to tell
    // PesquisarNotas which search is wanted. Establishment text that is empty or not a number
    // becomes 0.
    estoque::legado::CriterioNota c;
    c.estabelecimento = cod_estab->text().toInt();
    // currentIndex is -1 when the combo has no selection; qMax turns that into 0, the first entry,
    // so the cast does not receive a negative value.
    c.opcao = static_cast<estoque::legado::OpcaoNota>(qMax(0, opcao->currentIndex()));
    c.nota = nota_fiscal->text();
    c.serie = serie->text();
    c.cliente = cliente->text();
    c.fornecedor = fornecedor->text();
    c.data = data_inicio->date();
    c.solicitacao = solicitacao->text();
    c.situacao = situacao->currentText();
    // A false return means the search did not accept the criterion, and the user gets one general
    // warning that does not say which field caused it.
    if (!estoque::legado::PesquisarNotas(*cds_pesq, c))
        Dialogs::instance().warning(QStringLiteral("Problemas com os parâmetros para pesquisa."));
}

void Tffacadnot_pes::b_selecionaClick()
{
    // The search hands its choice back so a caller can use it (the older screens' shape).
    if (cds_pesq->active() && !cds_pesq->isEmpty()) {
        // cod_estab is not among the grid's columns, yet it is read from the row, so the search
        // must keep returning it. For the two numbers, toInt turns a null or non-numeric value
        // into 0.
        cod_estab_retorno = cds_pesq->value(QStringLiteral("cod_estab")).toString();
        solicitacao_retorno = cds_pesq->value(QStringLiteral("solicitacao")).toInt();
        nf_retorno = cds_pesq->value(QStringLiteral("nota_fiscal")).toInt();
        serie_retorno = cds_pesq->value(QStringLiteral("serie")).toString();
    }
    // Runs with or without a row: if nothing was searched or found, the dialog still ends as
    // Accepted and the retorno fields keep their former values. Accepted alone therefore does not
    // tell a caller that an invoice was picked.
    accept();
}
