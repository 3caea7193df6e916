/*
 * Runs modal searches that fill a grid through the legacy queries and give the chosen row back as
 * plain strings. The shared base builds the filter box, the order list, the grid and the buttons,
 * and sends each click through one wrapper that turns exceptions into a message, while the two
 * derived dialogs supply the query and copy the row. Executar returns once the dialog has ended,
 * and the caller then reads the return fields, which stay empty when no row was taken. The search
 * for one supplier queries as it opens, so its supplier code must be set beforehand.
 */
#include "stock/legacy/forms/fescadpro_pes.h"

#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using estoque::legado::Ordem;

// One hook serves both kinds of search. It is returned by reference so that it can be assigned or
// emptied, and once set it stays in force for later Executar calls until it is emptied.
std::function<void(TPesquisaLegadoEstoque&)>& TPesquisaLegadoEstoque::Simulador()
{
    static std::function<void(TPesquisaLegadoEstoque&)> f;
    return f;
}

TPesquisaLegadoEstoque::TPesquisaLegadoEstoque(const QString& nome, const QString& caption,
                                               const QList<zel::ui::GridColumn>& colunas, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(nome);
    setWindowTitle(caption);
    cds_pesq = new zel::db::DataSet(this);
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    procura = new QLineEdit(this);
    procura->setObjectName(QStringLiteral("procura"));
    ordem = new QComboBox(this);
    ordem->setObjectName(QStringLiteral("ordem"));
    ordem->addItems({QStringLiteral("Descrição"), QStringLiteral("Código")});
    // addItems makes the first entry current, so the selection is taken off again. Until an entry
    // is picked, ordemEscolhida gives Ordem::Nenhuma.
    ordem->setCurrentIndex(-1);
    b_aplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    b_aplicar->setObjectName(QStringLiteral("b_aplicar"));
    g->addWidget(new QLabel(QStringLiteral("Parametrização"), this), 0, 0);
    g->addWidget(procura, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Ordenação"), this), 0, 1);
    g->addWidget(ordem, 1, 1);
    g->addWidget(b_aplicar, 1, 2);
    g->setColumnStretch(0, 1);
    v->addLayout(g);
    grid_pesq = new zel::ui::DBGrid(this);
    grid_pesq->setObjectName(QStringLiteral("grid_pesq"));
    grid_pesq->bind(cds_pesq, colunas);
    v->addWidget(grid_pesq, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    b_seleciona = new QPushButton(QStringLiteral("&Selecionar"), this);
    b_seleciona->setObjectName(QStringLiteral("b_seleciona"));
    b_seleciona->setDefault(true);
    b_cancela = new QPushButton(QStringLiteral("&Cancelar"), this);
    b_cancela->setObjectName(QStringLiteral("b_cancela"));
    h->addWidget(b_seleciona);
    h->addWidget(b_cancela);
    v->addLayout(h);
    resize(640, 420);
    // Wraps a click method as a slot. The call through the member pointer is virtual, so the
    // derived override runs although the connection is made in the base constructor. Exceptions
    // must end here, because Qt does not support them passing through its signal delivery;
    // SilentAbort ends the action without a message.
    auto protegido = [this](void (TPesquisaLegadoEstoque::*f)()) {
        return [this, f] {
            try {
                (this->*f)();
            } catch (const zel::ui::SilentAbort&) {
            } catch (const std::exception& e) {
                zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
            }
        };
    };
    connect(b_aplicar, &QPushButton::clicked, this, protegido(&TPesquisaLegadoEstoque::b_aplicarClick));
    connect(procura, &QLineEdit::returnPressed, this, protegido(&TPesquisaLegadoEstoque::b_aplicarClick));
    connect(b_seleciona, &QPushButton::clicked, this, protegido(&TPesquisaLegadoEstoque::b_selecionaClick));
    connect(grid_pesq, &QAbstractItemView::doubleClicked, this, protegido(&TPesquisaLegadoEstoque::b_selecionaClick));
    connect(b_cancela, &QPushButton::clicked, this, protegido(&TPesquisaLegadoEstoque::b_cancelaClick));
}

int TPesquisaLegadoEstoque::Executar()
{
    // With a hook installed the dialog is really shown, so showEvent and its first query still
    // run. The result stays Rejected unless the hook leads to accept().
    if (Simulador()) {
        show();
        Simulador()(*this);
        hide();
        return result();
    }
    return zel::ui::Exibir(this);
}

void TPesquisaLegadoEstoque::b_cancelaClick()
{
    reject();
}

Ordem TPesquisaLegadoEstoque::ordemEscolhida() const
{
    // The indexes follow the order in which the constructor adds the entries; the two must change
    // together.
    switch (ordem->currentIndex()) {
    case 0:
        return Ordem::Descricao;
    case 1:
        return Ordem::Codigo;
    default:
        return Ordem::Nenhuma;
    }
}

// ------------------------------------------------------------------------ products

Tfescadpro_pes::Tfescadpro_pes(QWidget* parent)
    : TPesquisaLegadoEstoque(QStringLiteral("fescadpro_pes"), QStringLiteral("Pesquisa de Produtos"),
                             {{QStringLiteral("codigo"), QStringLiteral("Código"), 90},
                              {QStringLiteral("nome"), QStringLiteral("Descrição"), 380},
                              {QStringLiteral("uni_medida"), QStringLiteral("Unidade"), 70}},
                             parent)
{
}

void Tfescadpro_pes::b_aplicarClick()
{
    // The search works on a local copy of the text, and whatever that copy holds afterwards goes
    // back into the box, also when ErroCodigo is raised. The rethrow skips the move of focus to
    // the grid.
    QString t = procura->text();
    try {
        estoque::legado::PesquisarProdutos(*cds_pesq, ordemEscolhida(), t);
    } catch (const estoque::legado::ErroCodigo&) {
        procura->setText(t);
        throw;
    }
    procura->setText(t);
    grid_pesq->setFocus();
}

void Tfescadpro_pes::b_selecionaClick()
{
    // With a closed or empty result the dialog still ends as accepted but the fields stay empty,
    // so acceptance alone does not prove that a row was chosen.
    if (cds_pesq->active() && !cds_pesq->isEmpty()) {
        retorno = cds_pesq->value(QStringLiteral("codigo")).toString();
        desc_retorno = cds_pesq->value(QStringLiteral("nome")).toString();
        unid_retorno = cds_pesq->value(QStringLiteral("uni_medida")).toString();
    }
    accept();
}

EscolhaProdutoLegado PesquisarProdutoLegado(QWidget* dono)
{
    Tfescadpro_pes p(dono);
    p.Executar();
    EscolhaProdutoLegado r;
    // The choice is judged by the returned code and not by the result of Executar, which covers
    // both a cancelled dialog and a selection made on an empty grid.
    r.escolhido = !p.retorno.isEmpty();
    r.codigo = p.retorno;
    r.nome = p.desc_retorno;
    r.unidade = p.unid_retorno;
    return r;
}

// ------------------------------------------------------------------------ items per supplier

Tfrm_pesq_mat_for::Tfrm_pesq_mat_for(QWidget* parent)
    : TPesquisaLegadoEstoque(QStringLiteral("frm_pesq_mat_for"), QStringLiteral("Materiais por fornecedor"),
                             {{QStringLiteral("MATERIAL"), QStringLiteral("Material"), 100},
                              {QStringLiteral("DESC_PRODUTO"), QStringLiteral("Descrição"), 220},
                              {QStringLiteral("DESCRICAO_MAT"), QStringLiteral("Descrição no fornecedor"), 220},
                              {QStringLiteral("UNIDADE"), QStringLiteral("Unid."), 50},
                              {QStringLiteral("FATOR_TRANSF"), QStringLiteral("Fator"), 70, 2},
                              {QStringLiteral("TOLER_MAIOR"), QStringLiteral("Toler. (+)"), 70, 2},
                              {QStringLiteral("TOLER_MENOR"), QStringLiteral("Toler. (-)"), 70, 2},
                              {QStringLiteral("PERC_IPI"), QStringLiteral("% IPI"), 70, 4},
                              {QStringLiteral("PERC_ICMS"), QStringLiteral("% ICMS"), 70, 4},
                              {QStringLiteral("LOTE_MIN_COMPRA"), QStringLiteral("Lote mín."), 80, 3},
                              {QStringLiteral("LEAD_TIME"), QStringLiteral("Lead time"), 70},
                              {QStringLiteral("ULT_PEDIDO"), QStringLiteral("Últ. pedido"), 90},
                              {QStringLiteral("VLR_PEDIDO"), QStringLiteral("Vlr. pedido"), 90, 2},
                              {QStringLiteral("QTD_PEDIDO"), QStringLiteral("Qtd. pedido"), 90, 3}},
                             parent)
{
}

void Tfrm_pesq_mat_for::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A spontaneous event comes from the window system, for example when a minimized window is
    // restored. Skipping it keeps the order and the rows the user already has.
    if (e->spontaneous())
        return;
    ordem->setCurrentIndex(0);
    // This query does not start from a click, so the wrapper of the base constructor does not
    // cover it and errors are reported here.
    try {
        atualiza_registros();
    } catch (const std::exception& ex) {
        zel::ui::Dialogs::instance().error(QString::fromUtf8(ex.what()));
    }
}

void Tfrm_pesq_mat_for::atualiza_registros()
{
    // A supplier text that is not a number becomes 0 through toInt. Any order other than Codigo,
    // including none chosen, falls back to Descricao.
    estoque::legado::PesquisarMateriaisFornecedor(*cds_pesq, fornecedor.toInt(),
                                                  ordemEscolhida() == Ordem::Codigo ? Ordem::Codigo : Ordem::Descricao,
                                                  procura->text());
}

void Tfrm_pesq_mat_for::b_selecionaClick()
{
    if (cds_pesq->active() && !cds_pesq->isEmpty()) {
        retorno = cds_pesq->value(QStringLiteral("MATERIAL")).toString();
        // The description returned is the one recorded for the supplier, not the product name
        // shown in DESC_PRODUTO.
        desc_retorno = cds_pesq->value(QStringLiteral("DESCRICAO_MAT")).toString();
    }
    accept();
}

void Tfrm_pesq_mat_for::b_cancelaClick()
{
    retorno.clear();
    desc_retorno.clear();
    reject();
}
