/*
 * Edits a grid's name together with its rows and columns, on three datasets of the stock data
 * module that both dialogs work on in place. The main dialog keeps the name in a plain box and
 * writes it on save, while its tabs show the row and column datasets directly. Adding or editing a
 * row or column first puts that dataset into insert or edit state, then loads and shows the small
 * item dialog, which posts or cancels that state. Pending row and column changes end in
 * AplicarGrade() on save or CancelarGrade() on cancel.
 */
#include "stock/forms/frm_cadastro_update_grade.h"

#include "platform/dialogs/dialogs.h"
#include "platform/ui/db_controls.h"
#include "stock/dm_estoque.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using zel::db::DataSet;

namespace {
// The pointer is dereferenced at once, so the data module must have created its datasets before a
// dialog here is built or used. The same holds for linhas() and colunas().
DataSet& grade()
{
    return *DM_Estoque().cdsGrade;
}
DataSet& linhas()
{
    return *DM_Estoque().cdsGradeLinha;
}
DataSet& colunas()
{
    return *DM_Estoque().cdsGradeColuna;
}

} // namespace

// ---- row or column ------------------------------------------------------------------------

TFrm_Cadastro_Update_Grade_Item::TFrm_Cadastro_Update_Grade_Item(DataSet* ds, const QString& prefixo,
                                                                 const QString& titulo, QWidget* parent)
    : TFrm_Cadastro_Model(parent), ds_(ds), prefixo_(prefixo)
{
    setWindowTitle(titulo);
    auto* f = new QFormLayout;
    edtSigla = new QLineEdit(this);
    edtSigla->setObjectName(QStringLiteral("edtSigla"));
    edtSigla->setMaxLength(50);
    edtNome = new QLineEdit(this);
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNome->setMaxLength(100);
    f->addRow(QStringLiteral("Sigla"), edtSigla);
    f->addRow(QStringLiteral("Descrição"), edtNome);
    corpo->addLayout(f);
    corpo->addStretch();
    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar"));
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
    resize(380, 150);
}

void TFrm_Cadastro_Update_Grade_Item::Carregar()
{
    // The prefix builds the field names: "grl" reads "grl_sigla" and "grl_nome", "grc" the
    // column's pair. The dataset must already stand on the record to show, because nothing here
    // moves it.
    edtSigla->setText(ds_->value(prefixo_ + QStringLiteral("_sigla")).toString());
    edtNome->setText(ds_->value(prefixo_ + QStringLiteral("_nome")).toString());
}

// False whenever the dataset is neither editing nor inserting, whatever the boxes hold. A fresh
// insert counts as changed even with both boxes blank; an edit counts only when a box differs from
// the record.
bool TFrm_Cadastro_Update_Grade_Item::alterado() const
{
    if (!ds_->editing())
        return false;
    return ds_->state() == DataSet::State::Insert ||
           edtSigla->text() != ds_->value(prefixo_ + QStringLiteral("_sigla")).toString() ||
           edtNome->text() != ds_->value(prefixo_ + QStringLiteral("_nome")).toString();
}

// Returns false with the record untouched and the dialog open when "Sigla" is blank. The close
// question runs this same method, so both ways of saving share one check.
bool TFrm_Cadastro_Update_Grade_Item::Btn_SalvarClick()
{
    // Trimming serves the test only: a box holding two spaces is refused, while the accepted text
    // is stored as typed.
    if (edtSigla->text().trimmed().isEmpty()) {
        zel::ui::AvisarCamposObrigatorios(QStringLiteral("Sigla "));
        return false;
    }
    // An insert begun by abrirItem() already counts as editing and must stay an insert; edit() is
    // only for a dataset that has left both states.
    if (!ds_->editing())
        ds_->edit();
    ds_->setValue(prefixo_ + QStringLiteral("_sigla"), edtSigla->text());
    ds_->setValue(prefixo_ + QStringLiteral("_nome"), edtNome->text());
    // The dialog is accepted only after post() has returned, so a post that throws never reports
    // the item as saved.
    ds_->post();
    accept();
    return true;
}

void TFrm_Cadastro_Update_Grade_Item::Btn_CancelarClick()
{
    // abrirItem() opened the insert or edit before showing the dialog, so it has to be closed
    // here; otherwise the dataset would stay in that state behind the closed window.
    if (ds_->editing())
        ds_->cancel();
    reject();
}

bool TFrm_Cadastro_Update_Grade_Item::FormCloseQuery()
{
    // With nothing changed no question is asked, but the edit state opened by abrirItem() still
    // has to be undone before the window goes.
    if (!alterado()) {
        if (ds_->editing())
            ds_->cancel();
        return true;
    }
    return zel::ui::PerguntarAoFechar([this] { return Btn_SalvarClick(); }, [this] { ds_->cancel(); });
}

void TFrm_Cadastro_Update_Grade_Item::closeEvent(QCloseEvent* e)
{
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
}

// ---- grid ---------------------------------------------------------------------------------

namespace {
// A tab with its three buttons above the grid of the rows (or columns).
QWidget* Aba(QTabWidget* abas, const QString& titulo, DataSet* ds, const QString& prefixo, QPushButton*& novo,
             QPushButton*& editar, QPushButton*& excluir, zel::ui::DBGrid*& grid, const QString& quais)
{
    auto* pagina = new QWidget(abas);
    auto* v = new QVBoxLayout(pagina);
    auto* botoes = new QHBoxLayout;
    // The three buttons and the grid are references to the caller's pointers, so this call is what
    // fills the dialog's members. They may be connected only after Aba() has run.
    novo = new QPushButton(QStringLiteral("Nova ") + quais, pagina);
    // The object name joins the verb and `quais`: "btnNova" + "Linha" gives "btnNovaLinha", the
    // same as the member's name.
    novo->setObjectName(QStringLiteral("btnNova") + quais);
    editar = new QPushButton(QStringLiteral("Editar ") + quais, pagina);
    editar->setObjectName(QStringLiteral("btnEditar") + quais);
    excluir = new QPushButton(QStringLiteral("Excluir ") + quais, pagina);
    excluir->setObjectName(QStringLiteral("btnExcluir") + quais);
    for (QPushButton* b : {novo, editar, excluir})
        botoes->addWidget(b);
    botoes->addStretch();
    v->addLayout(botoes);
    grid = new zel::ui::DBGrid(pagina);
    grid->bind(ds, {{prefixo + QStringLiteral("_sigla"), QStringLiteral("Sigla"), 120},
                    {prefixo + QStringLiteral("_nome"), QStringLiteral("Descrição"), 300}});
    v->addWidget(grid, 1);
    abas->addTab(pagina, titulo);
    return pagina;
}
} // namespace

TFrm_Cadastro_Update_Grade::TFrm_Cadastro_Update_Grade(QWidget* parent)
    : TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("Frm_Cadastro_Update_Grade"));
    setWindowTitle(QStringLiteral("Cadastro de Grade"));
    auto* f = new QFormLayout;
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(100);
    f->addRow(QStringLiteral("Descricao"), edtDescricao);
    corpo->addLayout(f);

    auto* abas = new QTabWidget(this);
    // Both tabs differ only in dataset, field prefix and captions. The grids are bound to the
    // shared datasets for the dialog's whole life, so a posted or removed item needs no copying
    // back.
    Aba(abas, QStringLiteral("Linha"), &linhas(), QStringLiteral("grl"), btnNovaLinha, btnEditarLinha,
        btnExcluirLinha, grdLinhas, QStringLiteral("Linha"));
    Aba(abas, QStringLiteral("Coluna"), &colunas(), QStringLiteral("grc"), btnNovaColuna, btnEditarColuna,
        btnExcluirColuna, grdColunas, QStringLiteral("Coluna"));
    corpo->addWidget(abas, 1);

    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar"));
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
    connect(btnNovaLinha, &QPushButton::clicked, this, [this] { btnNovaLinhaClick(); });
    connect(btnEditarLinha, &QPushButton::clicked, this, [this] { btnEditarLinhaClick(); });
    connect(btnExcluirLinha, &QPushButton::clicked, this, [this] { btnExcluirLinhaClick(); });
    connect(btnNovaColuna, &QPushButton::clicked, this, [this] { btnNovaColunaClick(); });
    connect(btnEditarColuna, &QPushButton::clicked, this, [this] { btnEditarColunaClick(); });
    connect(btnExcluirColuna, &QPushButton::clicked, this, [this] { btnExcluirColunaClick(); });
    // A double click takes the same path as "Editar", including its test for an empty dataset.
    connect(grdLinhas, &QAbstractItemView::doubleClicked, this, [this] { btnEditarLinhaClick(); });
    connect(grdColunas, &QAbstractItemView::doubleClicked, this, [this] { btnEditarColunaClick(); });
    resize(560, 420);
}

void TFrm_Cadastro_Update_Grade::Carregar()
{
    edtDescricao->setText(grade().value(QStringLiteral("grd_nome")).toString());
}

int TFrm_Cadastro_Update_Grade::Executar()
{
    // The box is not bound to the dataset, so it has to be filled from the current grid before
    // each showing; otherwise a reused dialog would show the previous name.
    Carregar();
    return zel::ui::Exibir(this);
}

// Two sources count as changes: the grid's own record, when inserted or renamed, and pending
// changes in the rows or columns. The second part is tested even when the grid is not in edit
// state.
bool TFrm_Cadastro_Update_Grade::alterado() const
{
    const DataSet& g = grade();
    return (g.editing() && (g.state() == DataSet::State::Insert ||
                            edtDescricao->text() != g.value(QStringLiteral("grd_nome")).toString())) ||
           linhas().changeCount() > 0 || colunas().changeCount() > 0;
}

bool TFrm_Cadastro_Update_Grade::Validar()
{
    if (edtDescricao->text().trimmed().isEmpty()) {
        zel::ui::AvisarCamposObrigatorios(QStringLiteral("Descricao "));
        return false;
    }
    return true;
}

bool TFrm_Cadastro_Update_Grade::Btn_SalvarClick()
{
    if (!Validar())
        return false;
    // The deletes first: storing the grid reads its rows and columns again.
    DM_Estoque().AplicarGrade();
    DataSet& g = grade();
    // gravarGradeNova() may have posted a new grid and reopened it, so the record can be
    // inserting, editing or browsing here; only the last needs edit().
    if (!g.editing())
        g.edit();
    g.setValue(QStringLiteral("grd_nome"), edtDescricao->text());
    g.post();
    accept();
    return true;
}

void TFrm_Cadastro_Update_Grade::Btn_CancelarClick()
{
    // The grid's own edit and the pending row and column changes are undone separately, as
    // cancel() on the grid's dataset is a different step from CancelarGrade().
    if (grade().editing())
        grade().cancel();
    DM_Estoque().CancelarGrade();
    reject();
}

bool TFrm_Cadastro_Update_Grade::FormCloseQuery()
{
    if (!alterado()) {
        if (grade().editing())
            grade().cancel();
        return true;
    }
    // The discard callback repeats the steps of Btn_CancelarClick() without its reject(), because
    // the window is already closing.
    return zel::ui::PerguntarAoFechar([this] { return Btn_SalvarClick(); },
                             [] {
                                 if (grade().editing())
                                     grade().cancel();
                                 DM_Estoque().CancelarGrade();
                             });
}

void TFrm_Cadastro_Update_Grade::closeEvent(QCloseEvent* e)
{
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
}

// Returns true when items may be added. A grid that has its key passes untouched, even with a
// changed name in the box; a new one needs a valid name and is posted.
bool TFrm_Cadastro_Update_Grade::gravarGradeNova()
{
    DataSet& g = grade();
    // A new grid is stored first, so its rows and columns get its key; until it has a name none
    // can be added (a row without its grid would be lost).
    if (g.state() == DataSet::State::Insert || g.field(QStringLiteral("grd_id")).isNull()) {
        if (!Validar())
            return false;
        if (!g.editing())
            g.edit();
        g.setValue(QStringLiteral("grd_nome"), edtDescricao->text());
        g.post();
        // Back to edit state, so the dialog goes on as if an existing grid had been opened. The
        // next "Nova Linha" finds state Edit and a filled key and skips this block.
        g.edit();
    }
    return true;
}

// `dlg` is a reference to dlgLinha or dlgColuna, so the dialog created here is kept for next time.
// It holds on to the `ds` of its first call, so each pointer must always come with the same
// dataset.
void TFrm_Cadastro_Update_Grade::abrirItem(DataSet* ds, TFrm_Cadastro_Update_Grade_Item*& dlg, bool novo)
{
    if (novo) {
        if (!gravarGradeNova())
            return;
        // Must follow gravarGradeNova(), since the new item belongs to the grid's key, and come
        // before Carregar(), which reads the boxes from the new record.
        ds->append();
    } else {
        if (ds->isEmpty())
            return;
        ds->edit();
    }
    if (!dlg) {
        // Comparing addresses works because linhas() returns the module's own object, not a copy.
        const bool linha = ds == &linhas();
        dlg = new TFrm_Cadastro_Update_Grade_Item(
            ds, linha ? QStringLiteral("grl") : QStringLiteral("grc"),
            linha ? QStringLiteral("Cadastro de Grade - Linha") : QStringLiteral("Cadastro de Grade - Coluna"), this);
        dlg->setObjectName(linha ? QStringLiteral("Frm_Cadastro_Update_Grade_Linha")
                                 : QStringLiteral("Frm_Cadastro_Update_Coluna"));
    }
    dlg->Carregar();
    zel::ui::Exibir(dlg);
}

void TFrm_Cadastro_Update_Grade::btnNovaLinhaClick()
{
    abrirItem(&linhas(), dlgLinha, true);
}
void TFrm_Cadastro_Update_Grade::btnEditarLinhaClick()
{
    abrirItem(&linhas(), dlgLinha, false);
}
void TFrm_Cadastro_Update_Grade::btnExcluirLinhaClick()
{
    // The empty test keeps remove() from running without a current record. The removal stays
    // pending and makes alterado() true.
    if (!linhas().isEmpty())
        linhas().remove();
}
void TFrm_Cadastro_Update_Grade::btnNovaColunaClick()
{
    abrirItem(&colunas(), dlgColuna, true);
}
void TFrm_Cadastro_Update_Grade::btnEditarColunaClick()
{
    abrirItem(&colunas(), dlgColuna, false);
}
void TFrm_Cadastro_Update_Grade::btnExcluirColunaClick()
{
    if (!colunas().isEmpty())
        colunas().remove();
}
