/*
 * Maintains packaging records and the products packed in each, and offers searches over both. Each
 * maintenance form is driven by focus: leaving the code box loads or starts a record in the form's
 * dataset, the bound edits change that record, and the save button posts it inside runUnit. The
 * flag ocupado mutes the exit handlers while code moves focus or clears boxes, so a handler that
 * triggers such moves has to set it first. Search dialogs hand their result back through retorno,
 * which the caller reads after the modal loop ends.
 */
#include "commercial/legacy/forms/fvecademb_man.h"

#include "app/core/sistema_global.h"
#include "commercial/legacy/regras_legado.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"
#include "stock/legacy/forms/fescadpro_pes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zel::comercial::legado {

using zel::db::DataSet;

Tfvecademb_pes::Tfvecademb_pes(QWidget* parent)
    : TPesquisaPadrao(PesquisaEmbalagens(), {{"codigo", "Código", 60}, {"descricao", "Descrição", 300}}, parent,
                      QStringLiteral("Parâmetros para pesquisa"))
{
    setObjectName(QStringLiteral("Tfvecademb_pes"));
    resize(480, 400);
}

namespace {
// Describes the packaging report for the generic range-print form. Both queries take the bounds as
// :ini and :fim and include them, so a range from 10 to 10 prints the single packaging 10.
ConfigImpressaoFaixa configImpressaoEmbalagens()
{
    ConfigImpressaoFaixa c;
    c.nome = QStringLiteral("Tfvecademb_imp");
    c.caption = QStringLiteral("Relatório de embalagens");
    c.tabela = QStringLiteral("facademb");
    c.tamanhoCodigo = 4;
    c.tamanhoDescricao = 40;
    // The form holds one query sorted by code and another by description, so a range typed for one
    // order means nothing in the other.
    c.refazAoTrocarOrdem = true;
    c.naoEncontrado = QStringLiteral("Embalagem não cadastrada.");
    c.tituloRelatorio = QStringLiteral("Embalagens");
    c.rodape = QStringLiteral("Registro(s) impresso(s):");
    c.colunas = {{QStringLiteral("codigo"), QStringLiteral("Código"), 20},
                 {QStringLiteral("descricao"), QStringLiteral("Descrição"), 100},
                 {QStringLiteral("peso"), QStringLiteral("Peso (Kg)"), 30, 3}};
    c.sqlPorCodigo = QStringLiteral("SELECT * FROM facademb WHERE codigo >= :ini AND codigo <= :fim ORDER BY codigo");
    c.sqlPorDescricao = QStringLiteral("SELECT * FROM facademb WHERE descricao >= :ini AND descricao <= :fim ORDER BY descricao");
    return c;
}
} // namespace

Tfvecademb_imp::Tfvecademb_imp(QWidget* parent) : TImpressaoFaixa(configImpressaoEmbalagens(), parent) {}

// The dataset is created before the widgets because the edits bind to it during construction.
// Reset comes last, since it touches the boxes and buttons built here and leaves the form waiting
// for a code.
Tfvecademb_man::Tfvecademb_man(QWidget* parent) : TLegadoBase(QStringLiteral("Tfvecademb_man"), QStringLiteral("Embalagem"), parent)
{
    // The query is keyed by one code, so the dataset holds just the record being maintained. It
    // stays closed until codigoExit supplies the parameter.
    cds_facademb = zel::db::NovaCadeia(this, QStringLiteral("SELECT * FROM FACADEMB WHERE codigo = :codigo"), QStringLiteral("FACADEMB"), {QStringLiteral("CODIGO")}, false);
    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    b_novo = botao(QStringLiteral("Novo registro/Cancelar (F9)"), QStringLiteral("b_novo"), barra);
    b_excluir = botao(QStringLiteral("Excluir registro (F6)"), QStringLiteral("b_excluir"), barra);
    b_pesquisa = botao(QStringLiteral("Pesquisar registros (F4)"), QStringLiteral("b_pesquisa"), barra);
    b_imprimir = botao(QStringLiteral("Impressão relatório (Ctrl+P)"), QStringLiteral("b_imprimir"), barra);
    barra->addStretch(1);
    v->addLayout(barra);
    auto* g = new QGroupBox(QStringLiteral("Embalagem"), this);
    auto* f = new QFormLayout(g);
    codigo = CaixaNumero(g, QStringLiteral("codigo"), 4, 70);
    descricao = new zel::ui::DBEdit(g);
    descricao->setObjectName(QStringLiteral("descricao"));
    descricao->bind(cds_facademb, QStringLiteral("DESCRICAO"));
    peso = new zel::ui::DBEdit(g);
    peso->setObjectName(QStringLiteral("peso"));
    peso->bind(cds_facademb, QStringLiteral("PESO"));
    peso->setMaximumWidth(120);
    pontoDecimal(peso);
    f->addRow(QStringLiteral("Código"), codigo);
    f->addRow(QStringLiteral("Descrição"), descricao);
    f->addRow(QStringLiteral("Peso (Kg)"), peso);
    v->addWidget(g);
    v->addStretch(1);
    auto* rod = new QFormLayout;
    data_cad = new QLineEdit(this);
    data_alt = new QLineEdit(this);
    for (QLineEdit* e : {data_cad, data_alt}) {
        e->setReadOnly(true);
        e->setMaximumWidth(110);
    }
    rod->addRow(QStringLiteral("Cadastramento do registro:"), data_cad);
    rod->addRow(QStringLiteral("Última alteração no registro:"), data_alt);
    auto* baixo = new QHBoxLayout;
    baixo->addLayout(rod);
    baixo->addStretch(1);
    b_gravar = botao(QStringLiteral("&Gravar"), QStringLiteral("b_gravar"), baixo);
    b_sair = botao(QStringLiteral("Sai&r (Ctrl+S)"), QStringLiteral("b_sair"), baixo);
    v->addLayout(baixo);
    resize(600, 300);
    connect(b_novo, &QPushButton::clicked, this, [this] { Novo(); });
    connect(b_excluir, &QPushButton::clicked, this, [this] { Excluir(); });
    connect(b_pesquisa, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(b_imprimir, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(b_gravar, &QPushButton::clicked, this, [this] { b_gravarClick(); });
    connect(b_sair, &QPushButton::clicked, this, [this] { close(); });
    aoEntrar(codigo, [this] { codigoEnter(); });
    aoSair(codigo, [this] { codigoExit(); });
    aoSair(descricao, [this] { descricaoExit(); });
    Reset();
}

// Returns the form to its starting state: pending edits dropped, dataset closed, boxes empty, and
// only the code box ready for typing. Runs on opening, on closing, after a save or delete, and
// from Novo.
void Tfvecademb_man::Reset()
{
    // The previous value is kept and restored rather than set to false, because Novo and Excluir
    // call this with ocupado already true and still need it true when it returns.
    const bool antes = ocupado;
    ocupado = true;
    // An open edit is cancelled before the close, so that unsaved typing is discarded
    // deliberately.
    if (cds_facademb->active() && cds_facademb->editing())
        cds_facademb->cancel();
    cds_facademb->close();
    for (QLineEdit* e : {codigo, static_cast<QLineEdit*>(descricao), static_cast<QLineEdit*>(peso), data_cad, data_alt})
        e->clear();
    descricao->setEnabled(false);
    peso->setEnabled(false);
    b_gravar->setEnabled(false);
    // Moving the focus can fire the exit handler of the box being left, which is why this happens
    // while ocupado is still true. Otherwise the description just cleared would be reported as
    // invalid.
    codigo->setFocus();
    ocupado = antes;
}

void Tfvecademb_man::AoAbrir()
{
    Reset();
}

void Tfvecademb_man::AoFechar()
{
    Reset();
}

void Tfvecademb_man::codigoEnter()
{
    // Leaving the code box with a valid code turns the search off, and coming back turns it on
    // again. A form whose quem_chamou is PES is left out, so its search button is not re-enabled
    // here.
    if (quem_chamou != QLatin1String("PES"))
        b_pesquisa->setEnabled(true);
}

// Loads the record for the typed code, or starts a new one when the code does not exist. The user
// is not told which happened; the dataset state, Edit or Insert, carries the difference and
// Excluir depends on it.
void Tfvecademb_man::codigoExit()
{
    if (ocupado)
        return;
    const QString t = codigo->text().trimmed();
    if (t.isEmpty()) {
        Consistencia(QStringLiteral("Código inválido."), codigo);
        return;
    }
    // The number, not the text, is used for the lookup and as the key of a new record, so 0012 and
    // 12 reach the same packaging.
    const int cod = t.toInt();
    try {
        // Leaving the code box a second time reloads the record, so changes not yet saved are
        // dropped here.
        if (cds_facademb->active() && cds_facademb->editing())
            cds_facademb->cancel();
        cds_facademb->close();
        cds_facademb->setParam(QStringLiteral("codigo"), cod);
        cds_facademb->open();
        if (!cds_facademb->isEmpty())
            cds_facademb->edit();
        else {
            // The key has no bound edit of its own, since codigo is a plain box, so it must be
            // written into the new record by hand.
            cds_facademb->append();
            cds_facademb->setValue(QStringLiteral("CODIGO"), cod);
        }
    } catch (const std::exception& e) {
        TSistema_Global::ShowErro(e);
        codigo->setFocus();
        return;
    }
    // The two dates are for display only and are copied once per load; the boxes are read-only and
    // not bound to the dataset.
    data_cad->setText(cds_facademb->field(QStringLiteral("DATA_CAD")).asString());
    data_alt->setText(cds_facademb->field(QStringLiteral("DATA_ALT")).asString());
    descricao->setEnabled(true);
    peso->setEnabled(true);
    b_gravar->setEnabled(true);
    // From here until the code box is entered again or the form is reset, the search is off, so a
    // chosen code cannot replace the one whose record is being edited.
    b_pesquisa->setEnabled(false);
}

// Checks the description only while a record is being edited; with nothing loaded, an empty box is
// normal. The save repeats the check, because this handler runs only when the box loses focus.
void Tfvecademb_man::descricaoExit()
{
    if (ocupado || !cds_facademb->active() || !cds_facademb->editing())
        return;
    if (descricao->text().trimmed().isEmpty())
        Consistencia(QStringLiteral("Descrição inválida."), descricao);
}

void Tfvecademb_man::b_gravarClick()
{
    // The order matters: GravarControles is called only once the dataset is known to be open and
    // in edit or insert state.
    if (!cds_facademb->active() || !cds_facademb->editing() || !GravarControles())
        return;
    if (descricao->text().trimmed().isEmpty()) {
        Consistencia(QStringLiteral("Descrição inválida."), descricao);
        return;
    }
    try {
        // CarimbarDatas works on the record still being edited, so it has to come before the post.
        CarimbarDatas(*cds_facademb);
        zel::db::runUnit(cds_facademb->connection(), [&] { cds_facademb->post(); });
    } catch (const std::exception& e) {
        TSistema_Global::ShowErro(e);
        // After a failed save the form is not reset, so the user keeps the typed values and can
        // try again.
        return;
    }
    Reset();
}

void Tfvecademb_man::Novo()
{
    // Reset restores the value it found, here true, so the flag is released explicitly afterwards.
    ocupado = true;
    Reset();
    ocupado = false;
}

// Deletes the loaded record after confirmation. The flag is raised before the question is asked,
// because the dialog takes the focus and would otherwise set off the exit checks.
void Tfvecademb_man::Excluir()
{
    ocupado = true;
    // Only state Edit qualifies, meaning the record came from the table. A code that codigoExit
    // has just appended is in Insert state and has no stored row to delete, so no question is
    // asked.
    if (cds_facademb->active() && cds_facademb->state() == DataSet::State::Edit && !codigo->text().trimmed().isEmpty() &&
        Confirmacao(QStringLiteral("Deseja excluir o registro?"))) {
        try {
            // codigoExit leaves the record in edit mode, so the edit is ended first and the
            // removal acts on the row as it was loaded.
            cds_facademb->cancel();
            zel::db::runUnit(cds_facademb->connection(), [&] { cds_facademb->remove(); });
            Reset();
        } catch (const std::exception& e) {
            TSistema_Global::ShowErro(e);
        }
    }
    ocupado = false;
}

// Lets the user pick a packaging and puts its code in the box. The record is not loaded here; that
// happens in codigoExit when the box is left.
void Tfvecademb_man::Pesquisar()
{
    if (!b_pesquisa->isEnabled())
        return;
    auto* p = new Tfvecademb_pes(this);
    zel::ui::Exibir(p);
    // The result is read and the dialog deleted only when ExibirModal returns true. Otherwise the
    // dialog remains a child of this form, which then owns it. An empty retorno means nothing was
    // chosen and the typed code stays.
    if (zel::ui::ExibirModal()) {
        if (!p->retorno.isEmpty())
            codigo->setText(p->retorno);
        delete p;
    }
}

void Tfvecademb_man::Imprimir()
{
    auto* p = new Tfvecademb_imp(this);
    zel::ui::Exibir(p);
    if (zel::ui::ExibirModal())
        delete p;
    // The form is cleared after printing, so a record that was being edited is dropped without
    // being saved.
    Novo();
}

// Tells whether a product code exists, showing a message itself when it is blank or unknown, so
// callers only need to react to false. Surrounding spaces are ignored. An invalid scalar is taken
// to mean that no row matched.
bool VerificaProduto(const QString& codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty()) {
        TLegadoBase::Consistencia(QStringLiteral("Código do produto inválido."));
        return false;
    }
    if (!zel::db::Query::scalar(QStringLiteral("SELECT id FROM materia_prima WHERE codigo = :codigo"), {{"codigo", c}}).isValid()) {
        TLegadoBase::Consistencia(QStringLiteral("Produto não cadastrado."));
        return false;
    }
    return true;
}

// ----------------------------------------------------------------------------- per product

Tfveembpro_man::Tfveembpro_man(QWidget* parent)
    : TLegadoBase(QStringLiteral("Tfveembpro_man"), QStringLiteral("Embalagens por produto"), parent)
{
    // The left join keeps a line visible even when its product is no longer in materia_prima; its
    // name and unit are then empty. Writes go to FAEMBPRO, where packaging and product together
    // form the key.
    cds_faembpro = zel::db::NovaCadeia(this, QStringLiteral(
        "SELECT e.*, m.nome, m.uni_medida FROM FAEMBPRO e LEFT JOIN materia_prima m ON m.codigo = e.CODIGO_PRO "
        "WHERE e.CODIGO_EMB = :codigo ORDER BY e.CODIGO_EMB, e.CODIGO_PRO"), QStringLiteral("FAEMBPRO"), {QStringLiteral("CODIGO_EMB"), QStringLiteral("CODIGO_PRO")}, false);
    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    b_novo = botao(QStringLiteral("Novo registro/Cancelar (F9)"), QStringLiteral("b_novo"), barra);
    b_excluir = botao(QStringLiteral("Excluir registro (F6)"), QStringLiteral("b_excluir"), barra);
    b_pesquisa = botao(QStringLiteral("Pesquisar (F4)"), QStringLiteral("b_pesquisa"), barra);
    b_imprimir = botao(QStringLiteral("Impressão (Ctrl+P)"), QStringLiteral("b_imprimir"), barra);
    barra->addStretch(1);
    b_sair = botao(QStringLiteral("Sai&r (Ctrl+S)"), QStringLiteral("b_sair"), barra);
    v->addLayout(barra);
    auto* gEmb = new QGroupBox(QStringLiteral("Embalagem"), this);
    auto* he = new QHBoxLayout(gEmb);
    codigo_emb = CaixaNumero(gEmb, QStringLiteral("codigo_emb"), 4, 70);
    desc_embalagem = new QLabel(gEmb);
    desc_embalagem->setObjectName(QStringLiteral("desc_embalagem"));
    peso_embalagem = new QLabel(gEmb);
    peso_embalagem->setObjectName(QStringLiteral("peso_embalagem"));
    he->addWidget(new QLabel(QStringLiteral("Código"), gEmb));
    he->addWidget(codigo_emb);
    he->addWidget(desc_embalagem, 1);
    he->addWidget(new QLabel(QStringLiteral("Peso (Kg)"), gEmb));
    he->addWidget(peso_embalagem);
    v->addWidget(gEmb);
    group_produto = new QGroupBox(QStringLiteral("Produtos"), this);
    group_produto->setObjectName(QStringLiteral("group_produto"));
    auto* gp = new QGridLayout(group_produto);
    produto = new QLineEdit(group_produto);
    produto->setObjectName(QStringLiteral("produto"));
    produto->setMaxLength(15);
    desc_produto = new QLineEdit(group_produto);
    desc_produto->setReadOnly(true);
    unidade = new QLineEdit(group_produto);
    unidade->setReadOnly(true);
    unidade->setMaximumWidth(50);
    auto edit = [&](const char* nome, const char* campo) {
        auto* e = new zel::ui::DBEdit(group_produto);
        e->setObjectName(QLatin1String(nome));
        e->bind(cds_faembpro, QLatin1String(campo));
        e->setMaximumWidth(100);
        return e;
    };
    quantidade = edit("quantidade", "QUANTIDADE");
    marg_menos = edit("marg_menos", "MARG_MENOS");
    marg_mais = edit("marg_mais", "MARG_MAIS");
    pontoDecimal(quantidade);
    // Captions and widgets are paired by position, so both lists must keep the same order and the
    // length of six that the loop assumes.
    const QStringList rot{"Produto", "Descrição do produto", "Quantidade", "Unid.", "% Toler. (-)", "% Toler. (+)"};
    QWidget* ws[] = {produto, desc_produto, quantidade, unidade, marg_menos, marg_mais};
    for (int i = 0; i < 6; ++i) {
        gp->addWidget(new QLabel(rot[i], group_produto), 0, i);
        gp->addWidget(ws[i], 1, i);
    }
    gp->setColumnStretch(1, 1);
    auto* hb = new QHBoxLayout;
    hb->addStretch(1);
    b_gravar = botao(QStringLiteral("&Gravar"), QStringLiteral("b_gravar"), hb);
    b_finalizar = botao(QStringLiteral("&Finalizar"), QStringLiteral("b_finalizar"), hb);
    gp->addLayout(hb, 2, 0, 1, 6);
    grid_produtos = new zel::ui::DBGrid(group_produto);
    grid_produtos->setObjectName(QStringLiteral("grid_produtos"));
    grid_produtos->bind(cds_faembpro, {{"CODIGO_PRO", "Produto", 100}, {"nome", "Descrição do produto", 260},
                                       {"QUANTIDADE", "Quantidade", 90, 3}, {"uni_medida", "Unid.", 50},
                                       {"MARG_MENOS", "% Toler. (-)", 85}, {"MARG_MAIS", "% Toler. (+)", 85}});
    gp->addWidget(grid_produtos, 3, 0, 1, 6);
    v->addWidget(group_produto, 1);
    resize(780, 520);
    connect(b_novo, &QPushButton::clicked, this, [this] { Novo(); });
    connect(b_excluir, &QPushButton::clicked, this, [this] { Excluir(); });
    connect(b_pesquisa, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(b_gravar, &QPushButton::clicked, this, [this] { b_gravarClick(); });
    connect(b_finalizar, &QPushButton::clicked, this, [this] { b_finalizarClick(); });
    connect(b_sair, &QPushButton::clicked, this, [this] { close(); });
    // A click makes that row current and copies its code to the product box. Excluir relies on
    // both: it removes the current row, but only if the box is not empty.
    connect(grid_produtos, &QAbstractItemView::clicked, this, [this] {
        if (cds_faembpro->active() && !cds_faembpro->isEmpty())
            produto->setText(cds_faembpro->value(QStringLiteral("CODIGO_PRO")).toString());
    });
    aoSair(codigo_emb, [this] { codigo_embExit(); });
    // focoNoProduto means that the user is working on the lines rather than on the packaging. It
    // stays true while the focus moves to other boxes of the group, and Novo, Excluir and
    // Pesquisar choose their action by it.
    aoEntrar(produto, [this] {
        focoNoProduto = true;
        produtoEnter();
    });
    aoSair(produto, [this] { produtoExit(); });
    aoSair(quantidade, [this] { quantidadeExit(); });
    // The signal covers the whole application, so the tests narrow it to focus going from inside
    // the product group to another widget of this form. A null widget, as when another program is
    // activated, or a widget in a separate dialog window does not count as leaving the group.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* agora) {
        if (antes && agora && group_produto->isAncestorOf(antes) && !group_produto->isAncestorOf(agora) &&
            isAncestorOf(agora))
            group_produtoExit();
    });
    Reset();
}

// Brings the form back to waiting for a packaging code, dropping an unsaved line. Lines already
// posted are not affected.
void Tfveembpro_man::Reset()
{
    const bool antes = ocupado;
    ocupado = true;
    if (cds_faembpro->active() && cds_faembpro->editing())
        cds_faembpro->cancel();
    cds_faembpro->close();
    for (QLineEdit* e : {codigo_emb, produto, desc_produto, unidade, static_cast<QLineEdit*>(quantidade),
                         static_cast<QLineEdit*>(marg_menos), static_cast<QLineEdit*>(marg_mais)})
        e->clear();
    desc_embalagem->clear();
    peso_embalagem->clear();
    group_produto->setEnabled(false);
    // codigo_embExit disables this button while a packaging is loaded, so this is where leaving
    // through it becomes possible again.
    b_sair->setEnabled(true);
    b_imprimir->setEnabled(true);
    b_pesquisa->setEnabled(true);
    b_gravar->setEnabled(false);
    b_finalizar->setEnabled(false);
    focoNoProduto = false;
    codigo_emb->setFocus();
    ocupado = antes;
}

void Tfveembpro_man::AoAbrir()
{
    Reset();
}

void Tfveembpro_man::AoFechar()
{
    Reset();
}

// Loads the lines of the typed packaging and opens the product group. An empty box is let through
// silently, while an unknown code is reported and leaves the group disabled.
void Tfveembpro_man::codigo_embExit()
{
    if (ocupado || codigo_emb->text().trimmed().isEmpty())
        return;
    zel::db::Query q(QStringLiteral("SELECT codigo, descricao, peso FROM FACADEMB WHERE codigo = :codigo ORDER BY codigo"));
    q.bind(QStringLiteral("codigo"), codigo_emb->text().trimmed().toInt()).exec();
    if (!q.next()) {
        Consistencia(QStringLiteral("Código de embalagem inválido."), codigo_emb);
        return;
    }
    b_pesquisa->setEnabled(false);
    b_sair->setEnabled(false);
    b_imprimir->setEnabled(false);
    // The box takes the stored code in place of the typed text, and produtoExit later reads it
    // back as the key of new lines.
    codigo_emb->setText(q.value(0).toString());
    desc_embalagem->setText(q.value(1).toString());
    peso_embalagem->setText(FormatarNumero(q.value(2).toDouble(), 3));
    cds_faembpro->close();
    cds_faembpro->setParam(QStringLiteral("codigo"), q.value(0).toInt());
    cds_faembpro->open();
    produto->setText(cds_faembpro->isEmpty() ? QString() : cds_faembpro->value(QStringLiteral("CODIGO_PRO")).toString());
    group_produto->setEnabled(true);
}

// Entering the product box always means starting afresh: the search and finish buttons come on,
// save goes off, and NovaLinha clears the line. When code moved the focus here with ocupado set,
// the caller clears the line itself, so it is not done twice.
void Tfveembpro_man::produtoEnter()
{
    b_pesquisa->setEnabled(true);
    b_finalizar->setEnabled(true);
    b_gravar->setEnabled(false);
    if (!ocupado)
        NovaLinha();
}

// Abandons the line being edited and empties its boxes, but keeps the dataset open so that the
// packaging's other lines stay in the grid.
void Tfveembpro_man::NovaLinha()
{
    if (cds_faembpro->active() && cds_faembpro->editing())
        cds_faembpro->cancel();
    for (QLineEdit* e : {produto, desc_produto, unidade, static_cast<QLineEdit*>(quantidade),
                         static_cast<QLineEdit*>(marg_menos), static_cast<QLineEdit*>(marg_mais)})
        e->clear();
    produto->setFocus();
}

// Turns the typed product into the line being edited. A product already in the packaging is opened
// for change, and any other gets a new line, so a product is not entered twice for the same
// packaging.
void Tfveembpro_man::produtoExit()
{
    if (finalizando || ocupado || !cds_faembpro->active())
        return;
    if (!VerificaProduto(produto->text())) {
        produto->setFocus();
        return;
    }
    zel::db::Query q(QStringLiteral("SELECT codigo, nome, uni_medida FROM materia_prima WHERE codigo = :codigo"));
    q.bind(QStringLiteral("codigo"), produto->text().trimmed()).exec();
    q.next();
    // The code as stored replaces the typed text, so the search through the lines and the key of a
    // new line use the same spelling.
    const QString cod = q.value(0).toString();
    produto->setText(cod);
    // A line still being edited is cancelled before the search, because moveTo and append need to
    // start from a settled record.
    if (cds_faembpro->editing())
        cds_faembpro->cancel();
    const int emb = codigo_emb->text().toInt();
    bool achou = false;
    for (int i = 0; i < cds_faembpro->recordCount(); ++i)
        if (cds_faembpro->valueAt(i, QStringLiteral("CODIGO_PRO")).toString() == cod) {
            cds_faembpro->moveTo(i);
            achou = true;
            break;
        }
    try {
        if (achou)
            cds_faembpro->edit();
        else {
            cds_faembpro->append();
            cds_faembpro->setValue(QStringLiteral("CODIGO_EMB"), emb);
            cds_faembpro->setValue(QStringLiteral("CODIGO_PRO"), cod);
            // Name and unit belong to the joined product table. They are filled in by hand so that
            // the grid can show them for a new line without the query being run again.
            cds_faembpro->setValue(QStringLiteral("nome"), q.value(1));
            cds_faembpro->setValue(QStringLiteral("uni_medida"), q.value(2));
            // Zero is only a starting value: b_gravarClick refuses a quantity that is not above
            // zero, so the user must type one before the line can be saved.
            cds_faembpro->setValue(QStringLiteral("QUANTIDADE"), 0);
            cds_faembpro->setValue(QStringLiteral("MARG_MENOS"), 0);
            cds_faembpro->setValue(QStringLiteral("MARG_MAIS"), 0);
        }
    } catch (const std::exception& e) {
        TSistema_Global::ShowErro(e);
        produto->setFocus();
        return;
    }
    desc_produto->setText(q.value(1).toString());
    unidade->setText(q.value(2).toString());
    // With a line open, the user must save it or abandon it; finishing and searching stay off
    // until the product box is entered again.
    b_finalizar->setEnabled(false);
    b_gravar->setEnabled(true);
    b_pesquisa->setEnabled(false);
}

void Tfveembpro_man::quantidadeExit()
{
    if (ocupado || !cds_faembpro->active() || !cds_faembpro->editing())
        return;
    // Text that cannot be read as a number leaves q at 0 and so gets the same message as a typed 0
    // or a negative quantity.
    double q = 0;
    try {
        q = LerNumeroDigitado(quantidade->text());
    } catch (const std::invalid_argument&) {
    }
    if (q <= 0)
        Consistencia(QStringLiteral("Quantidade inválida."), quantidade);
}

// Runs when the focus leaves the product group for another part of the form. With no line open it
// just ends line mode; with one open it warns the user and keeps line mode on, so that Novo and
// Excluir still act on the line.
void Tfveembpro_man::group_produtoExit()
{
    focoNoProduto = false;
    if (finalizando || ocupado || !cds_faembpro->active() || !cds_faembpro->editing())
        return;
    Consistencia(QStringLiteral("Finalize a digitação dos itens."), produto);
    focoNoProduto = true;
}

void Tfveembpro_man::b_gravarClick()
{
    if (!cds_faembpro->active() || !cds_faembpro->editing() || !GravarControles())
        return;
    // The value is read from the dataset after GravarControles, so the check applies to what will
    // be posted and holds even if quantidadeExit never ran.
    if (cds_faembpro->value(QStringLiteral("QUANTIDADE")).toDouble() <= 0) {
        Consistencia(QStringLiteral("Quantidade inválida."), quantidade);
        return;
    }
    try {
        CarimbarDatas(*cds_faembpro);
        zel::db::runUnit(cds_faembpro->connection(), [&] { cds_faembpro->post(); });
    } catch (const std::exception& e) {
        TSistema_Global::ShowErro(e);
        return;
    }
    // Each line is committed by itself, and the form then goes straight to the next one. The flag
    // stops the focus change from running the exit checks on the emptied boxes and from making
    // produtoEnter clear the line again.
    ocupado = true;
    NovaLinha();
    ocupado = false;
    b_gravar->setEnabled(false);
    b_finalizar->setEnabled(true);
}

// Ends work on this packaging and returns to the code box. Nothing is saved here, since lines are
// posted one at a time by b_gravarClick. Both flags are up because Reset moves the focus out of
// the product group.
void Tfveembpro_man::b_finalizarClick()
{
    finalizando = true;
    ocupado = true;
    Reset();
    ocupado = false;
    b_finalizar->setEnabled(false);
    finalizando = false;
}

// Cancels in two steps: while working on lines it abandons only the current one and keeps the
// packaging; otherwise it clears the whole form.
void Tfveembpro_man::Novo()
{
    ocupado = true;
    if (focoNoProduto && cds_faembpro->active())
        NovaLinha();
    else
        Reset();
    ocupado = false;
}

// Removes one line or all of them, depending on focoNoProduto. With packaging 5 loaded and the
// user on a line, only that line goes; once the focus has left the group, the question covers
// every line of packaging 5. The packaging record itself is not touched.
void Tfveembpro_man::Excluir()
{
    if (!cds_faembpro->active())
        return;
    ocupado = true;
    if (focoNoProduto) {
        // A line in Insert state is not stored yet, so there is nothing to remove; Novo is the way
        // to drop it.
        if (!cds_faembpro->isEmpty() && !produto->text().trimmed().isEmpty() &&
            cds_faembpro->state() != DataSet::State::Insert && Confirmacao(QStringLiteral("Deseja excluir o item?"))) {
            try {
                cds_faembpro->cancel();
                zel::db::runUnit(cds_faembpro->connection(), [&] { cds_faembpro->remove(); });
                NovaLinha();
            } catch (const std::exception& e) {
                TSistema_Global::ShowErro(e);
            }
        }
    } else if (Confirmacao(QStringLiteral("Deseja excluir todos os itens cadastrados?"))) {
        if (cds_faembpro->editing())
            cds_faembpro->cancel();
        try {
            // All of the packaging's lines go, or none.
            zel::db::runUnit(cds_faembpro->connection(), [&] {
                // Each removal shortens the dataset, so the loop takes the first row again until
                // none is left instead of stepping through positions.
                while (!cds_faembpro->isEmpty()) {
                    cds_faembpro->first();
                    cds_faembpro->remove();
                }
            });
            Reset();
        } catch (const std::exception& e) {
            TSistema_Global::ShowErro(e);
        }
    }
    ocupado = false;
}

void Tfveembpro_man::Pesquisar()
{
    if (!b_pesquisa->isEnabled())
        return;
    if (focoNoProduto || produto->hasFocus()) {
        // From the product box: the older product search; the chosen code is checked and its
        // line loaded as when the box is left.
        const EscolhaProdutoLegado r = PesquisarProdutoLegado(this);
        // Setting the text does not make the box lose focus, so produtoExit is called directly to
        // check the code and open its line.
        if (r.escolhido) {
            produto->setText(r.codigo);
            produtoExit();
        }
        return;
    }
    // Outside line mode, the search serves only the packaging box; with the focus anywhere else it
    // does nothing.
    if (!codigo_emb->hasFocus())
        return;
    auto* p = new Tfvecademb_pes(this);
    zel::ui::Exibir(p);
    if (zel::ui::ExibirModal()) {
        if (!p->retorno.isEmpty())
            codigo_emb->setText(p->retorno);
        delete p;
    }
}

Tfveembpro_pes::Tfveembpro_pes(QWidget* parent)
    : TLegadoBase(QStringLiteral("Tfveembpro_pes"), QStringLiteral("Pesquisa de embalagens por produto"), parent)
{
    cds_pesq = new DataSet(this);
    // The inner join lists only packagings that still exist in facademb, so the description shown
    // always comes from a real record.
    cds_pesq->setSql(QStringLiteral("SELECT p.*, e.descricao FROM faembpro p INNER JOIN facademb e ON e.codigo = p.codigo_emb "
                                    "WHERE p.codigo_pro = :codigo_pro ORDER BY p.codigo_pro, p.codigo_emb"));
    auto* v = new QVBoxLayout(this);
    grid_pesq = new zel::ui::DBGrid(this);
    grid_pesq->setObjectName(QStringLiteral("grid_pesq"));
    grid_pesq->bind(cds_pesq, {{"CODIGO_EMB", "Código", 60}, {"descricao", "Descrição", 200}, {"QUANTIDADE", "Quantidade", 90, 3},
                               {"MARG_MENOS", "%Tolerância (-)", 100}, {"MARG_MAIS", "%Tolerância (+)", 100}});
    v->addWidget(grid_pesq, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    b_seleciona = botao(QStringLiteral("&Selecionar"), QStringLiteral("b_seleciona"), h);
    b_cancela = botao(QStringLiteral("&Cancelar"), QStringLiteral("b_cancela"), h);
    v->addLayout(h);
    connect(b_seleciona, &QPushButton::clicked, this, [this] { b_selecionaClick(); });
    connect(b_cancela, &QPushButton::clicked, this, [this] { close(); });
    resize(600, 360);
}

void Tfveembpro_pes::AoAbrir()
{
    FormShow();
}

// Runs the query again each time the form opens. The member produto must already hold the product
// code, as it is the only filter.
void Tfveembpro_pes::FormShow()
{
    cds_pesq->close();
    cds_pesq->setParam(QStringLiteral("codigo_pro"), produto);
    cds_pesq->open();
}

void Tfveembpro_pes::b_selecionaClick()
{
    // The choice is copied before close, because AoFechar closes the dataset. With an empty list,
    // or when the form is cancelled, retorno and desc_retorno keep the values they had.
    if (cds_pesq->active() && !cds_pesq->isEmpty()) {
        retorno = cds_pesq->value(QStringLiteral("CODIGO_EMB")).toString();
        desc_retorno = cds_pesq->value(QStringLiteral("descricao")).toString();
    }
    close();
}

void Tfveembpro_pes::AoFechar()
{
    cds_pesq->close();
}

} // namespace zel::comercial::legado
