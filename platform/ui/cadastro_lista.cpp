/*
 * Shows a dataset in a grid with buttons to add, edit, refresh and delete, plus optional paging
 * and search. The behaviour comes from the hooks in cfg_: they load pages, count rows and create
 * the dialog. Inicializar resets the paging state and CarregarPagina then reads the page and
 * updates the label and buttons. Adding or editing first puts the dataset in the right state and
 * then opens the dialog on it. Hiding the list closes its resources, and showing it again starts
 * over.
 */
#include "platform/ui/cadastro_lista.h"

#include "platform/ui/cadastro_dialogo.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QShowEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace zel::ui {

CadastroLista::CadastroLista(const ConfigLista& c, QWidget* parent) : QWidget(parent), cfg_(c)
{
    n_registros = c.registrosPorPagina;
    // The area frame's sub-title reads it.
    setWindowTitle(c.titulo);
    auto* h = new QHBoxLayout(this);
    auto* esquerdo = new QGroupBox(QStringLiteral("Cadastro"), this);
    painelEsquerdo = new QVBoxLayout(esquerdo);
    // Buttons stack in the order of these calls, so moving a call moves the button.
    auto botao = [&](const QString& t, const char* nome) {
        auto* b = new QPushButton(t, esquerdo);
        b->setObjectName(QLatin1String(nome));
        painelEsquerdo->addWidget(b);
        return b;
    };
    Btn_Novo = botao(QStringLiteral("Novo"), "Btn_Novo");
    Btn_Editar = botao(QStringLiteral("Editar"), "Btn_Editar");
    Btn_Atualizar = botao(QStringLiteral("Atualizar"), "Btn_Atualizar");
    Btn_Excluir = botao(QStringLiteral("Excluir"), "Btn_Excluir");
    // Stays hidden until other code shows it; its click handler checks cfg_.excluir as well.
    Btn_Excluir->setVisible(false);
    // These controls are made only for a paged list, which is why later methods test them before
    // use.
    if (c.paginada) {
        Lbl_Pg = new QLabel(esquerdo);
        Lbl_Pg->setObjectName(QStringLiteral("Lbl_Pg"));
        painelEsquerdo->addWidget(Lbl_Pg);
        Btn_Anterior = botao(QStringLiteral("Página Anterior <<"), "Btn_Anterior");
        Btn_PG_Proxi = botao(QStringLiteral("Proxima Página >>"), "Btn_PG_Proxi");
        painelEsquerdo->addWidget(new QLabel(QStringLiteral("Pesquisar"), esquerdo));
        Edt_Pesquisa = new QLineEdit(esquerdo);
        Edt_Pesquisa->setObjectName(QStringLiteral("Edt_Pesquisa"));
        painelEsquerdo->addWidget(Edt_Pesquisa);
        Button1 = botao(QStringLiteral("Pesquisar"), "Button1");
        connect(Btn_Anterior, &QPushButton::clicked, this, [this] { Btn_AnteriorClick(); });
        connect(Btn_PG_Proxi, &QPushButton::clicked, this, [this] { Btn_PG_ProxiClick(); });
        connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    }
    painelEsquerdo->addStretch(1);
    h->addWidget(esquerdo);

    auto* direito = new QGroupBox(QStringLiteral("Registros"), this);
    auto* v = new QVBoxLayout(direito);
    DBGrid1 = new DBGrid(direito);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    v->addWidget(DBGrid1);
    h->addWidget(direito, 1);
    if (c.ds)
        DBGrid1->bind(c.ds, c.colunas);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("Editar"), this, [this] { Btn_EditarClick(); });
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this position in viewport coordinates, so the viewport does the
    // mapping; mapping from the grid itself would shift the menu by the headers.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(p)); });

    connect(Btn_Novo, &QPushButton::clicked, this, [this] { Btn_NovoClick(); });
    connect(Btn_Editar, &QPushButton::clicked, this, [this] { Btn_EditarClick(); });
    connect(Btn_Atualizar, &QPushButton::clicked, this, [this] { Btn_AtualizarClick(); });
    connect(Btn_Excluir, &QPushButton::clicked, this, [this] { Btn_ExcluirClick(); });

    // Comes last because loading a page already uses the label, the paging buttons and the search
    // box.
    Inicializar();
}

CadastroLista::~CadastroLista() = default;

// Returns to the first page and forgets the count, so the next load counts again. The hook runs
// first, before any page is read.
void CadastroLista::Inicializar()
{
    if (cfg_.inicializar)
        cfg_.inicializar();
    pg = 0;
    n_registros = cfg_.registrosPorPagina;
    contado_ = false;
    if (cfg_.paginada)
        CarregarPagina();
}

// Loads explicitly because setVisible on a list already on screen triggers no show event.
void CadastroLista::mostrar()
{
    Inicializar();
    setVisible(true);
}

// The fechar hook runs while the dialog still exists. If no dialog was made, the delete does
// nothing.
void CadastroLista::onClose()
{
    if (cfg_.fechar)
        cfg_.fechar();
    delete dlg_.data();
}

void CadastroLista::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // Spontaneous hides come from the window system, such as minimising, and do not close the
    // list. fechado_ keeps onClose from running twice for one closing.
    if (!e->spontaneous() && !fechado_) {
        onClose();
        fechado_ = true;
    }
}

void CadastroLista::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Reloads only after a real closing. The search box is cleared first because CarregarPagina
    // reads its text.
    if (fechado_ && !e->spontaneous()) {
        fechado_ = false;
        if (Edt_Pesquisa)
            Edt_Pesquisa->clear();
        Inicializar();
    }
}

// Supports two sets of hooks: abrirPagina with contar, where the count is kept between pages, or
// carregarPagina, which returns the total on each load. With neither, nothing is loaded.
void CadastroLista::CarregarPagina()
{
    const QString s = Edt_Pesquisa ? Edt_Pesquisa->text() : QString();
    if (cfg_.abrirPagina && cfg_.contar) {
        // Moving between pages reuses the count; a different search text or a cleared contado_
        // forces a new one.
        if (!contado_ || s != pesquisaContada_) {
            total_ = cfg_.contar(s);
            pesquisaContada_ = s;
            contado_ = true;
        }
        // A limit of 0 turns this off. With a limit of 1000 and a total of 1001, the label says
        // there are more than 1.000 records instead of giving a page count.
        const bool acimaDoLimite = cfg_.limiteContagem > 0 && total_ > cfg_.limiteContagem;
        bool haMais = cfg_.abrirPagina(s, pg * n_registros, n_registros);
        // Rows deleted since the count can leave the page past the end: show the last one.
        if (pg > 0 && cfg_.ds && cfg_.ds->isEmpty() && !acimaDoLimite) {
            // Rounds up to find the last page index: 100 rows at 50 a page give 149 / 50 - 1 = 1.
            // With 0 rows the result is -1, which max raises to 0.
            pg = int(std::max<qint64>(0, (total_ + n_registros - 1) / n_registros - 1));
            haMais = cfg_.abrirPagina(s, pg * n_registros, n_registros);
        }
        if (Lbl_Pg) {
            if (acimaDoLimite) {
                const QLocale br(QLocale::Portuguese, QLocale::Brazil);
                Lbl_Pg->setText(QStringLiteral("Página %1 (mais de %2 registros)")
                                    .arg(br.toString(pg + 1), br.toString(cfg_.limiteContagem)));
            } else {
                const qint64 paginas = (total_ + n_registros - 1) / n_registros;
                Lbl_Pg->setText(QStringLiteral("Página %1 de %2").arg(pg + 1).arg(paginas));
            }
        }
        if (Btn_Anterior)
            Btn_Anterior->setEnabled(pg > 0);
        // Uses the answer of abrirPagina rather than the count, so it also works above the
        // counting limit.
        if (Btn_PG_Proxi)
            Btn_PG_Proxi->setEnabled(haMais);
        return;
    }
    if (!cfg_.carregarPagina)
        return;
    const qint64 total = cfg_.carregarPagina(s, pg * n_registros, n_registros);
    // Dividing as doubles keeps the fraction for rounding up: 120 rows at 50 a page give 2.4, so 3
    // pages.
    const qint64 paginas = qint64(std::ceil(double(total) / double(n_registros)));
    if (Lbl_Pg)
        Lbl_Pg->setText(QStringLiteral("Página %1 de %2").arg(pg + 1).arg(paginas));
    if (Btn_Anterior)
        Btn_Anterior->setEnabled(pg > 0);
    if (Btn_PG_Proxi)
        Btn_PG_Proxi->setEnabled(pg + 1 < paginas);
}

// The dialog is created on first use and kept for later ones. An exibirDialogo hook takes over the
// showing completely, including any preparation.
void CadastroLista::abrirDialogo()
{
    if (!dlg_ && cfg_.criarDialogo)
        dlg_ = cfg_.criarDialogo(this);
    if (!dlg_)
        return;
    if (cfg_.exibirDialogo) {
        cfg_.exibirDialogo(dlg_);
        return;
    }
    if (auto* d = qobject_cast<CadastroDialogo*>(dlg_.data()))
        d->Preparar();
    Exibir(dlg_);
}

void CadastroLista::Btn_NovoClick()
{
    cfg_.ds->append();
    // Defaults are filled in before the dialog is shown, so they belong to its snapshot and
    // closing an untouched new row asks nothing.
    if (cfg_.aposNovo)
        cfg_.aposNovo();
    abrirDialogo();
}

void CadastroLista::Btn_EditarClick()
{
    // Editing an empty list starts a new row.
    if (cfg_.ds->isEmpty()) {
        cfg_.ds->append();
        if (cfg_.aposNovo)
            cfg_.aposNovo();
    } else {
        cfg_.ds->edit();
    }
    abrirDialogo();
}

// Only drops the count; rereading the rows is left to the atualizar hook.
void CadastroLista::Btn_AtualizarClick()
{
    contado_ = false;
    if (cfg_.atualizar)
        cfg_.atualizar();
}

// pg must be above 0 here; CarregarPagina keeps the button disabled on the first page.
void CadastroLista::Btn_AnteriorClick()
{
    --pg;
    CarregarPagina();
}

void CadastroLista::Btn_PG_ProxiClick()
{
    ++pg;
    CarregarPagina();
}

void CadastroLista::Button1Click()
{
    // The old page number may not exist in the new result, so a search starts at the first page.
    pg = 0;
    contado_ = false;
    CarregarPagina();
}

void CadastroLista::Btn_ExcluirClick()
{
    // The user is asked only when deletion is enabled and there is a row to delete.
    if (!cfg_.excluir || cfg_.ds->isEmpty())
        return;
    if (ConfirmarExclusao())
        cfg_.ds->remove();
}

} // namespace zel::ui
