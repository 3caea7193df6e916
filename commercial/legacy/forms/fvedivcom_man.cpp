/*
 * Lets the user split an item's commission among representatives, pick a sales-team member, and
 * search sellers and price tables. In the split dialog, opening loads the item's figures and rows,
 * leaving the representative box puts a row into edit or insert, leaving the percentage box
 * computes its value, and saving posts it and clears the boxes for the next one. Finishing checks
 * the rows together and sets finalizado, without which the dialog refuses to close. The ocupado
 * flag keeps the leave handlers quiet while the code itself clears the boxes and moves the focus.
 */
#include "commercial/legacy/forms/fvedivcom_man.h"

#include "app/core/sistema_global.h"
#include "commercial/legacy/regras_legado.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zel::comercial::legado {

using zel::db::DataSet;

Tfvecadrep_pes::Tfvecadrep_pes(QWidget* parent)
    : TPesquisaPadrao(PesquisaVendedores(), {{"id", "Código", 60}, {"nome", "Descrição", 320}}, parent,
                      QStringLiteral("Parâmetros para pesquisa"))
{
    setObjectName(QStringLiteral("Tfvecadrep_pes"));
    resize(480, 400);
}

// The configuration carries no query of its own, because Aplicar builds one on each run. The order
// of the two entries matters: Aplicar takes index 0 as a search by start date and anything else as
// a search by name.
Tfvecadpre_pes::Tfvecadpre_pes(QWidget* parent)
    : TPesquisaPadrao(ConfigPesquisa{QStringLiteral("Pesquisa Tabela de Preço"), {}, {}, {}, {},
                                     {{QStringLiteral("Data inicial"), OrdemPesquisa::Tipo::Texto, {}, {}},
                                      {QStringLiteral("Nome"), OrdemPesquisa::Tipo::Texto, {}, {}}}},
                      {{"id", "ID", 50}, {"nome", "Tabela", 200}, {"data_inicio", "Validade inicial", 100},
                       {"data_fim", "Validade final", 100}},
                      parent, QStringLiteral("Parâmetros para pesquisa"))
{
    setObjectName(QStringLiteral("Tfvecadpre_pes"));
    data_inicio = new QLineEdit(this);
    data_inicio->setObjectName(QStringLiteral("data_inicio"));
    // An untouched mask still returns its two slashes as text, so an empty date is refused in
    // Aplicar as invalid instead of meaning "no filter".
    data_inicio->setInputMask(QStringLiteral("99/99/0099;_"));
    data_inicio->setMaximumWidth(110);
    auto* h = new QHBoxLayout;
    h->addWidget(new QLabel(QStringLiteral("Data ínicio"), this));
    h->addWidget(data_inicio);
    h->addStretch(1);
    // The cast relies on the base class having installed a QVBoxLayout; position 1 puts the date
    // row right after the layout's first item.
    static_cast<QVBoxLayout*>(layout())->insertLayout(1, h);
    // The table has no search text: the date or nothing filters it.
    procura->hide();
    // Aplicar throws on an invalid date and database calls may throw too. The exception is caught
    // here because Qt does not support exceptions leaving a slot.
    connect(b_aplicar, &QPushButton::clicked, this, [this] {
        try {
            Aplicar();
        } catch (const std::exception& e) {
            zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        }
    });
    resize(520, 400);
}

// Rebuilds the search from the chosen order and runs it. An invalid date throws before the dataset
// is touched, so the previous result stays in the grid.
void Tfvecadpre_pes::Aplicar()
{
    const bool porData = ordem->currentIndex() == 0;
    // Stays a null date when searching by name; the date box is then not read at all.
    QDate d;
    if (porData) {
        d = QDate::fromString(data_inicio->text(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            throw std::invalid_argument(("'" + data_inicio->text() + "' não é uma data válida").toStdString());
    }
    const SqlPesquisa s = PesquisaTabelasPreco(porData, d);
    // The SQL can differ from one run to the next, so the old parameters are cleared before the
    // new ones are set; otherwise a date left from an earlier run could remain bound to a query by
    // name.
    cds_pesq->close();
    cds_pesq->clearParams();
    cds_pesq->setSql(s.sql);
    for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
        cds_pesq->setParam(it.key(), it.value());
    cds_pesq->open();
    grid_pesq->setFocus();
}

// ------------------------------------------------------------------------------ split

Tfvedivcom_man::Tfvedivcom_man(QWidget* parent)
    : TLegadoBase(QStringLiteral("Tfvedivcom_man"), QStringLiteral("Divisão de comissão entre representante"), parent)
{
    // The five listed columns identify a row: document type, establishment, document number, item
    // and representative. razao_social comes from the join, not from VEDIVCOM, and the LEFT JOIN
    // keeps split rows whose representative is not in facadrep.
    cds_vedivcom = zel::db::NovaCadeia(this, QStringLiteral(
        "SELECT d.*, r.razao_social FROM VEDIVCOM d LEFT JOIN facadrep r ON r.codigo = d.REPRESENTANTE "
        "WHERE d.TIPO = :tipo AND d.COD_ESTAB = :cod_estab AND d.CODIGO = :codigo AND d.ITEM = :item "
        "ORDER BY d.REPRESENTANTE"), QStringLiteral("VEDIVCOM"), {QStringLiteral("TIPO"), QStringLiteral("COD_ESTAB"),
                                                              QStringLiteral("CODIGO"), QStringLiteral("ITEM"),
                                                              QStringLiteral("REPRESENTANTE")}, false);
    auto* v = new QVBoxLayout(this);
    lbl_cabecalho = new QLabel(this);
    lbl_cabecalho->setObjectName(QStringLiteral("lbl_cabecalho"));
    QFont f = lbl_cabecalho->font();
    f.setBold(true);
    lbl_cabecalho->setFont(f);
    v->addWidget(lbl_cabecalho);
    auto* g = new QGridLayout;
    // Deliberately not bound to REPRESENTANTE: the typed code chooses which row to edit, and
    // binding it would change the key of the current row instead.
    representante = CaixaNumero(this, QStringLiteral("representante"), 4, 70);
    desc_representante = new QLabel(this);
    desc_representante->setObjectName(QStringLiteral("desc_representante"));
    perc_comiss = new zel::ui::DBEdit(this);
    perc_comiss->setObjectName(QStringLiteral("perc_comiss"));
    perc_comiss->bind(cds_vedivcom, QStringLiteral("PERC_COMISS"));
    perc_comiss->setMaximumWidth(90);
    pontoDecimal(perc_comiss);
    valor_comiss = new zel::ui::DBEdit(this);
    valor_comiss->setObjectName(QStringLiteral("valor_comiss"));
    valor_comiss->bind(cds_vedivcom, QStringLiteral("VALOR_COMISS"));
    // Read-only because perc_comissExit derives it from the percentage and the base.
    valor_comiss->setReadOnly(true);
    valor_comiss->setMaximumWidth(110);
    // No layout is passed, since the button is placed in the grid beside the code box below.
    b_pesquisa = botao(QStringLiteral("..."), QStringLiteral("b_pesquisa"), nullptr);
    b_pesquisa->setMaximumWidth(30);
    g->addWidget(new QLabel(QStringLiteral("Representante"), this), 0, 0);
    g->addWidget(representante, 1, 0);
    g->addWidget(b_pesquisa, 1, 1);
    g->addWidget(desc_representante, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("% Comissão"), this), 0, 3);
    g->addWidget(perc_comiss, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Valor comissão"), this), 0, 4);
    g->addWidget(valor_comiss, 1, 4);
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    grid_comissao = new zel::ui::DBGrid(this);
    grid_comissao->setObjectName(QStringLiteral("grid_comissao"));
    grid_comissao->bind(cds_vedivcom, {{"REPRESENTANTE", "Representante", 90}, {"razao_social", "Razão social", 220},
                                       {"BASE_COMISS", "Base", 90}, {"PERC_COMISS", "% Comissão", 80},
                                       {"VALOR_COMISS", "Valor", 90}});
    v->addWidget(grid_comissao, 1);
    auto* h = new QHBoxLayout;
    b_gravar = botao(QStringLiteral("&Gravar"), QStringLiteral("b_gravar"), h);
    b_excluir = botao(QStringLiteral("&Excluir (F6)"), QStringLiteral("b_excluir"), h);
    b_limpar = botao(QStringLiteral("&Limpar (F9)"), QStringLiteral("b_limpar"), h);
    h->addStretch(1);
    b_finalizar = botao(QStringLiteral("&Finalizar"), QStringLiteral("b_finalizar"), h);
    v->addLayout(h);
    resize(640, 400);
    connect(b_gravar, &QPushButton::clicked, this, [this] { b_gravarClick(); });
    connect(b_excluir, &QPushButton::clicked, this, [this] { Excluir(); });
    connect(b_limpar, &QPushButton::clicked, this, [this] { b_limparClick(); });
    connect(b_finalizar, &QPushButton::clicked, this, [this] { b_finalizarClick(); });
    connect(b_pesquisa, &QPushButton::clicked, this, [this] { Pesquisar(); });
    aoSair(representante, [this] { representanteExit(); });
    aoSair(perc_comiss, [this] { perc_comissExit(); });
}

void Tfvedivcom_man::AoAbrir()
{
    FormShow();
}

// Takes the item's figures from header_source and loads its split rows. When header_source is null
// or closed, the figures keep their earlier values, which are zeros on a first opening.
void Tfvedivcom_man::FormShow()
{
    // Reset on each opening, so a dialog shown a second time has to pass the final check again.
    finalizado = false;
    if (header_source && header_source->active()) {
        // The caller's kind decides the column names: a "SOLICITAÇÃO" keeps its value in
        // vlr_comiss, the others in valor_comiss.
        const bool solicitacao = quem_chamou == QLatin1String("SOLICITAÇÃO");
        base_ = header_source->value(QStringLiteral("base_comiss")).toDouble();
        perc_ = header_source->value(QStringLiteral("perc_comiss")).toDouble();
        valor_ = header_source->value(solicitacao ? QStringLiteral("vlr_comiss") : QStringLiteral("valor_comiss")).toDouble();
        estab_ = header_source->value(QStringLiteral("cod_estab")).toInt();
        item_ = header_source->value(QStringLiteral("item")).toInt();
        // The number column is solicitacao for "SOLICITAÇÃO", pedido for "PEDIDO" and orcamento
        // for any other caller, so a new document kind needs its own branch here.
        const QString campo = solicitacao ? QStringLiteral("solicitacao")
                              : quem_chamou == QLatin1String("PEDIDO") ? QStringLiteral("pedido")
                                                                              : QStringLiteral("orcamento");
        numero_ = header_source->value(campo).toInt();
    }
    lbl_cabecalho->setText(CabecalhoComissao(base_, perc_, valor_));
    cds_vedivcom->close();
    // The same text is written to TIPO in new rows, so it must stay identical between loading and
    // saving or saved rows would not be found again.
    cds_vedivcom->setParam(QStringLiteral("tipo"), quem_chamou);
    cds_vedivcom->setParam(QStringLiteral("cod_estab"), estab_);
    cds_vedivcom->setParam(QStringLiteral("codigo"), numero_);
    cds_vedivcom->setParam(QStringLiteral("item"), item_);
    cds_vedivcom->open();
    b_limparClick();
}

// Checks the typed code against facadrep, then opens its row: an existing split row goes into
// edit, otherwise a new one is appended with zero percentage and value. An empty or unknown code
// is reported and no row is opened.
void Tfvedivcom_man::representanteExit()
{
    if (ocupado)
        return;
    const QString t = representante->text().trimmed();
    if (t.isEmpty()) {
        Consistencia(QStringLiteral("Código do representante inválido."), representante);
        return;
    }
    zel::db::Query q(QStringLiteral("SELECT codigo, razao_social FROM facadrep WHERE codigo = :codigo"));
    q.bind(QStringLiteral("codigo"), t.toInt()).exec();
    if (!q.next()) {
        Consistencia(QStringLiteral("Representante não cadastrado."), representante);
        return;
    }
    const int cod = q.value(0).toInt();
    desc_representante->setText(q.value(1).toString());
    try {
        // Going back to the code box and leaving it again reaches this point with a row still
        // open. Its unsaved changes are dropped before the cursor moves to another row.
        if (cds_vedivcom->editing())
            cds_vedivcom->cancel();
        // Looking for the code first keeps one row per representative in the split; a repeated
        // code edits the row already there.
        if (cds_vedivcom->locate(QStringLiteral("REPRESENTANTE"), cod))
            cds_vedivcom->edit();
        else {
            cds_vedivcom->append();
            cds_vedivcom->setValue(QStringLiteral("TIPO"), quem_chamou);
            cds_vedivcom->setValue(QStringLiteral("COD_ESTAB"), estab_);
            cds_vedivcom->setValue(QStringLiteral("CODIGO"), numero_);
            cds_vedivcom->setValue(QStringLiteral("ITEM"), item_);
            cds_vedivcom->setValue(QStringLiteral("REPRESENTANTE"), cod);
            // The name is not part of VEDIVCOM; it is set so that the grid can show it before the
            // rows are read again.
            cds_vedivcom->setValue(QStringLiteral("razao_social"), q.value(1));
            // A new row takes its base from the document item, while an existing row keeps the
            // base it was saved with.
            cds_vedivcom->setValue(QStringLiteral("BASE_COMISS"), base_);
            cds_vedivcom->setValue(QStringLiteral("PERC_COMISS"), 0);
            cds_vedivcom->setValue(QStringLiteral("VALOR_COMISS"), 0);
        }
    } catch (const std::exception& e) {
        TSistema_Global::ShowErro(e);
        return;
    }
    perc_comiss->setEnabled(true);
    b_gravar->setEnabled(true);
    b_excluir->setEnabled(true);
    // With a row open, the search is blocked so that it cannot replace the code shown on screen;
    // b_limparClick enables it again.
    b_pesquisa->setEnabled(false);
}

// Recomputes the row's commission value. It uses the base stored in the row, not base_, so an
// older row is calculated on its own base.
void Tfvedivcom_man::perc_comissExit()
{
    if (ocupado || !cds_vedivcom->editing())
        return;
    // Moves the typed text into the dataset first; without it the calculation below would read the
    // previous percentage. If the text is not accepted, the value stays as it was.
    if (!perc_comiss->updateRecord())
        return;
    cds_vedivcom->setValue(QStringLiteral("VALOR_COMISS"),
                           ValorComissao(cds_vedivcom->value(QStringLiteral("PERC_COMISS")).toDouble(),
                                         cds_vedivcom->value(QStringLiteral("BASE_COMISS")).toDouble()));
}

void Tfvedivcom_man::b_gravarClick()
{
    if (!cds_vedivcom->editing())
        return;
    // Saving through a shortcut or Esc may not take the focus out of the percentage box, so the
    // value is brought up to date here as well.
    perc_comissExit();
    try {
        zel::db::runUnit(cds_vedivcom->connection(), [&] { cds_vedivcom->post(); });
    } catch (const std::exception& e) {
        TSistema_Global::ShowErro(e);
        // Returns before b_limparClick, which would cancel the row and empty the boxes, so the
        // typed data stays on screen after a failure.
        return;
    }
    b_limparClick();
}

// Removes the row opened by representanteExit. The button state is checked here because Excluir is
// a virtual method that can be called without the button; a row merely highlighted in the grid is
// therefore not deleted.
void Tfvedivcom_man::Excluir()
{
    if (!b_excluir->isEnabled() || !cds_vedivcom->active() || cds_vedivcom->isEmpty())
        return;
    if (!Confirmacao(QStringLiteral("Deseja excluir o registro?")))
        return;
    try {
        // A row still being inserted is not in the table yet, so cancelling it is enough. An
        // existing row has its pending edit cancelled first and is then deleted inside a unit of
        // work.
        if (cds_vedivcom->state() == DataSet::State::Insert) {
            cds_vedivcom->cancel();
        } else {
            cds_vedivcom->cancel();
            zel::db::runUnit(cds_vedivcom->connection(), [&] { cds_vedivcom->remove(); });
        }
    } catch (const std::exception& e) {
        TSistema_Global::ShowErro(e);
        return;
    }
    b_limparClick();
}

// Returns the dialog to its starting state: any open row is cancelled, the code box and search are
// available, and percentage, save and delete wait for a valid code. FormShow, saving and deleting
// all end here.
void Tfvedivcom_man::b_limparClick()
{
    // Moving the focus below can trigger representanteExit, which would complain about the code
    // box just emptied; the flag makes it return at once.
    ocupado = true;
    if (cds_vedivcom->active() && cds_vedivcom->editing())
        cds_vedivcom->cancel();
    representante->clear();
    desc_representante->clear();
    perc_comiss->clear();
    valor_comiss->clear();
    perc_comiss->setEnabled(false);
    b_gravar->setEnabled(false);
    b_excluir->setEnabled(false);
    b_pesquisa->setEnabled(true);
    representante->setFocus();
    ocupado = false;
}

// Posts a row still being typed, then checks the whole split against the item's percentage and the
// principal representative. An empty message from ChecarDivisaoComissao means the split is
// accepted; otherwise the dialog stays open at the code box.
void Tfvedivcom_man::b_finalizarClick()
{
    if (cds_vedivcom->editing())
        b_gravarClick();
    QList<LinhaComissao> linhas;
    // Reads by row index, so the dataset's current row does not have to move.
    for (int i = 0; i < cds_vedivcom->recordCount(); ++i)
        linhas << LinhaComissao{cds_vedivcom->valueAt(i, QStringLiteral("REPRESENTANTE")).toInt(),
                                cds_vedivcom->valueAt(i, QStringLiteral("PERC_COMISS")).toDouble()};
    const QString msg = ChecarDivisaoComissao(linhas, perc_, rep_principal, desc_rep_principal);
    if (!msg.isEmpty()) {
        Consistencia(msg, representante);
        return;
    }
    // Must be set before close(), since closeEvent ignores the request while it is false.
    finalizado = true;
    close();
}

// Puts the chosen code and name on screen only. The row itself is opened by representanteExit,
// when the user leaves the code box.
void Tfvedivcom_man::Pesquisar()
{
    if (!b_pesquisa->isEnabled())
        return;
    auto* p = new Tfvecadrep_pes(this);
    zel::ui::Exibir(p);
    if (zel::ui::ExibirModal()) {
        // An empty retorno means nothing was chosen, and whatever was in the box stays.
        if (!p->retorno.isEmpty()) {
            representante->setText(p->retorno);
            desc_representante->setText(p->desc_retorno);
        }
        delete p;
    }
}

void Tfvedivcom_man::closeEvent(QCloseEvent* e)
{
    // Only a split that passed "Finalizar" lets the dialog close.
    if (!finalizado) {
        e->ignore();
        return;
    }
    cds_vedivcom->close();
    TLegadoBase::closeEvent(e);
}

// The base reject is not called, so Esc does not dismiss the dialog or get past the check in
// closeEvent. With no row being edited it does nothing.
void Tfvedivcom_man::reject()
{
    // Esc saves the row being typed, as "Gravar" does.
    b_gravarClick();
}

// ------------------------------------------------------------------------------ sales team

Tfveequipe_man::Tfveequipe_man(QWidget* parent) : TLegadoBase(QStringLiteral("Tfveequipe_man"), QStringLiteral("Equipe de Vendas"), parent)
{
    // facadrep is joined twice: m gives each member's name, while t is the team's own
    // representative and supplies the price table. Members without a facadrep record are left out
    // by the inner join.
    cds_equipe = new DataSet(this);
    cds_equipe->setSql(QStringLiteral(
        "SELECT e.cod_representante AS codigo, m.razao_social AS descricao, t.tabela_preco FROM VEEQPREP e "
        "INNER JOIN facadrep m ON m.codigo = e.cod_representante INNER JOIN facadrep t ON t.codigo = e.representante "
        "WHERE e.representante = :representante ORDER BY m.razao_social"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    representante_eqp = CaixaNumero(this, QStringLiteral("representante_eqp"), 4, 70);
    desc_representante_eqp = new QLabel(this);
    desc_representante_eqp->setObjectName(QStringLiteral("desc_representante_eqp"));
    tabela_preco = new QLabel(this);
    tabela_preco->setObjectName(QStringLiteral("tabela_preco"));
    g->addWidget(new QLabel(QStringLiteral("Representante"), this), 0, 0);
    g->addWidget(representante_eqp, 0, 1);
    g->addWidget(desc_representante_eqp, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Tabela de preço"), this), 1, 0);
    g->addWidget(tabela_preco, 1, 1, 1, 2);
    g->setColumnStretch(2, 1);
    v->addLayout(g);
    grid_equipe = new zel::ui::DBGrid(this);
    grid_equipe->setObjectName(QStringLiteral("grid_equipe"));
    grid_equipe->bind(cds_equipe, {{"codigo", "Código", 70}, {"descricao", "Descrição", 300}});
    v->addWidget(grid_equipe, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    b_finalizar = botao(QStringLiteral("&Finalizar"), QStringLiteral("b_finalizar"), h);
    v->addLayout(h);
    resize(460, 360);
    // Closing stores nothing: the choice is simply the code left in representante_eqp.
    connect(b_finalizar, &QPushButton::clicked, this, [this] { close(); });
    connect(grid_equipe, &QAbstractItemView::clicked, this, [this] {
        if (cds_equipe->active() && !cds_equipe->isEmpty()) {
            representante_eqp->setText(cds_equipe->value(QStringLiteral("codigo")).toString());
            desc_representante_eqp->setText(cds_equipe->value(QStringLiteral("descricao")).toString());
        }
    });
    aoEntrar(representante_eqp, [this] { representante_eqpEnter(); });
    aoSair(representante_eqp, [this] { representante_eqpExit(); });
}

void Tfveequipe_man::AoAbrir()
{
    FormShow();
}

// Loads the team of representante, whose text becomes 0 if it is empty or not a number. A code
// already in the member box is checked again, as it may not belong to this team.
void Tfveequipe_man::FormShow()
{
    cds_equipe->close();
    cds_equipe->setParam(QStringLiteral("representante"), representante.trimmed().toInt());
    cds_equipe->open();
    if (!representante_eqp->text().trimmed().isEmpty())
        representante_eqpExit();
    // Read separately because cds_equipe returns no rows for a team without members, and it
    // carries only the price table's id, not its name.
    const QVariant t = zel::db::Query::scalar(
        QStringLiteral("SELECT CONCAT(p.id, ' - ', p.nome) FROM facadrep r LEFT JOIN tabela_preco p ON p.id = r.tabela_preco "
                       "WHERE r.codigo = :codigo"),
        {{"codigo", representante.trimmed().toInt()}});
    tabela_preco->setText(t.toString());
}

// Proposes the default only for an empty box, so a typed code is kept; 0 stands for no default.
// The proposal is checked on leaving like any typed code.
void Tfveequipe_man::representante_eqpEnter()
{
    if (representante_eqp->text().trimmed().isEmpty() && representante_default != 0)
        representante_eqp->setText(QString::number(representante_default));
}

// Accepts only members of the loaded team, even if the code exists in facadrep. An empty box is
// allowed and just clears the name.
void Tfveequipe_man::representante_eqpExit()
{
    const QString t = representante_eqp->text().trimmed();
    if (t.isEmpty()) {
        desc_representante_eqp->clear();
        return;
    }
    if (!cds_equipe->active() || !cds_equipe->locate(QStringLiteral("codigo"), t.toInt())) {
        desc_representante_eqp->clear();
        Consistencia(QStringLiteral("Representante da equipe não cadastrado."), representante_eqp);
        return;
    }
    desc_representante_eqp->setText(cds_equipe->value(QStringLiteral("descricao")).toString());
}

} // namespace zel::comercial::legado
