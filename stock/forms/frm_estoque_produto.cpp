/*
 * Builds the paged product list and keeps it in step with the last accepted filter. The
 * constructor wires the widgets and ends in Inicializar, which clears the criteria and runs
 * Filtrar; that turns the panels into a filter through MontarFiltro, stores it in filtro_, goes
 * back to the first page and calls carregarPagina. Paging and the reload after a product was saved
 * call carregarPagina alone, so they reuse filtro_ and ignore criteria typed since then. The row
 * buttons act on the current row of CDS_ListaProdutos and do nothing while the list is closed or
 * empty.
 */
#include "stock/forms/frm_estoque_produto.h"

#include "platform/dialogs/dialogs.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/forms/frm_categorias_update_produtos.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zel::db::DataSet;

namespace {
// A criterion panel: ticking its title expands it (and makes the criterion apply).
QGroupBox* painel(const QString& titulo, const char* nome, QWidget* dono)
{
    auto* g = new QGroupBox(titulo, dono);
    g->setObjectName(QLatin1String(nome));
    g->setCheckable(true);
    g->setChecked(false);
    return g;
}
// Only direct children are switched, as hiding a widget also hides what it contains. The group box
// itself stays visible, so its title can still be ticked.
void mostrarConteudo(QGroupBox* g, bool on)
{
    for (QWidget* w : g->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setVisible(on);
}
} // namespace

// Returns a reference to one function shared by all instances of the list, so assigning through it
// installs the handler. It is created empty on the first call, which makes it usable however early
// the installer runs.
std::function<void(QWidget*, int)>& TFrm_Estoque_Produto::AbrirLote()
{
    static std::function<void(QWidget*, int)> f;
    return f;
}
std::function<void(QWidget*, int)>& TFrm_Estoque_Produto::AbrirGrade()
{
    static std::function<void(QWidget*, int)> f;
    return f;
}

TFrm_Estoque_Produto::TFrm_Estoque_Produto(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Estoque_Produto"));
    CDS_ListaProdutos = new DataSet(this);
    auto* h = new QHBoxLayout(this);

    auto* esquerdo = new QGroupBox(QStringLiteral("Cadastro"), this);
    esquerdo->setFixedWidth(230);
    auto* v = new QVBoxLayout(esquerdo);
    auto botao = [&](const QString& t, const char* nome, QWidget* pai, QLayout* l) {
        auto* b = new QPushButton(t, pai);
        b->setObjectName(QLatin1String(nome));
        l->addWidget(b);
        return b;
    };
    Btn_Novo = botao(QStringLiteral("Novo"), "Btn_Novo", esquerdo, v);
    Btn_Editar = botao(QStringLiteral("Editar"), "Btn_Editar", esquerdo, v);
    Btn_Atualizar = botao(QStringLiteral("Atualizar"), "Btn_Atualizar", esquerdo, v);
    btnLote = botao(QStringLiteral("Lote"), "btnLote", esquerdo, v);
    btnGrade = botao(QStringLiteral("Grade"), "btnGrade", esquerdo, v);

    auto editPainel = [&](QGroupBox*& g, QLineEdit*& e, const QString& titulo, const char* nomeG, const char* nomeE) {
        g = painel(titulo, nomeG, esquerdo);
        auto* l = new QVBoxLayout(g);
        e = new QLineEdit(g);
        e->setObjectName(QLatin1String(nomeE));
        l->addWidget(e);
        v->addWidget(g);
    };
    editPainel(Cat_CodigoBarras, Edt_CodigoBarras, QStringLiteral("Codigo de Barras"), "Cat_CodigoBarras", "Edt_CodigoBarras");
    editPainel(Cat_Codigo, Edt_Codigo, QStringLiteral("Codigo"), "Cat_Codigo", "Edt_Codigo");
    editPainel(Cat_Nome, Edt_Nome, QStringLiteral("Nome"), "Cat_Nome", "Edt_Nome");
    Cat_Tipo = painel(QStringLiteral("Tipo"), "Cat_Tipo", esquerdo);
    auto* lt = new QVBoxLayout(Cat_Tipo);
    CheckBox_Mp = new QCheckBox(QStringLiteral("Materia Prima"), Cat_Tipo);
    CheckBox_Mp->setObjectName(QStringLiteral("CheckBox_Mp"));
    CheckBox_PA = new QCheckBox(QStringLiteral("Produto Acabado"), Cat_Tipo);
    CheckBox_PA->setObjectName(QStringLiteral("CheckBox_PA"));
    lt->addWidget(CheckBox_Mp);
    lt->addWidget(CheckBox_PA);
    v->addWidget(Cat_Tipo);
    // "Filtro" cannot be collapsed.
    Cat_Filtro = new QGroupBox(QStringLiteral("Filtro"), esquerdo);
    Cat_Filtro->setObjectName(QStringLiteral("Cat_Filtro"));
    auto* lf = new QVBoxLayout(Cat_Filtro);
    Btn_Filtro = botao(QStringLiteral("Filtrar"), "Btn_Filtro", Cat_Filtro, lf);
    v->addWidget(Cat_Filtro);
    for (QGroupBox* g : {Cat_CodigoBarras, Cat_Codigo, Cat_Nome, Cat_Tipo})
        connect(g, &QGroupBox::toggled, this, [g](bool on) { mostrarConteudo(g, on); });

    Lbl_Pg = new QLabel(esquerdo);
    Lbl_Pg->setObjectName(QStringLiteral("Lbl_Pg"));
    v->addWidget(Lbl_Pg);
    Btn_Anterior = botao(QStringLiteral("Página Anterior <<"), "Btn_Anterior", esquerdo, v);
    Btn_Proxima = botao(QStringLiteral("Proxima Página >>"), "Btn_Proxima", esquerdo, v);
    v->addStretch(1);
    h->addWidget(esquerdo);

    auto* direito = new QGroupBox(QStringLiteral("Registros"), this);
    auto* vd = new QVBoxLayout(direito);
    DBGrid1 = new zel::ui::DBGrid(direito);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->bind(CDS_ListaProdutos, {{QStringLiteral("codigo"), QStringLiteral("Codigo"), 90},
                                      {QStringLiteral("codigo_barras"), QStringLiteral("Codigo Barras"), 120},
                                      {QStringLiteral("nome"), QStringLiteral("Nome"), 300},
                                      {QStringLiteral("uni_medida"), QStringLiteral("Unidade Medida"), 115},
                                      {QStringLiteral("f_tipo"), QStringLiteral("Tipo"), 160},
                                      {QStringLiteral("saldo_fisico"), QStringLiteral("Saldo Fisico"), 110, 4}});
    vd->addWidget(DBGrid1);
    h->addWidget(direito, 1);

    // Turns a member function into a slot that runs inside Protegido. The lambda takes no
    // arguments, so the same wrapper fits clicked(bool) and doubleClicked(QModelIndex); Qt drops
    // the surplus ones.
    auto p = [this](auto f) { return [this, f] { Protegido([&] { (this->*f)(); }); }; };
    connect(Btn_Novo, &QPushButton::clicked, this, p(&TFrm_Estoque_Produto::Btn_NovoClick));
    connect(Btn_Editar, &QPushButton::clicked, this, p(&TFrm_Estoque_Produto::Btn_EditarClick));
    connect(Btn_Atualizar, &QPushButton::clicked, this, p(&TFrm_Estoque_Produto::Btn_AtualizarClick));
    connect(btnLote, &QPushButton::clicked, this, p(&TFrm_Estoque_Produto::btnLoteClick));
    connect(btnGrade, &QPushButton::clicked, this, p(&TFrm_Estoque_Produto::btnGradeClick));
    connect(Btn_Filtro, &QPushButton::clicked, this, p(&TFrm_Estoque_Produto::Btn_FiltroClick));
    connect(Btn_Anterior, &QPushButton::clicked, this, p(&TFrm_Estoque_Produto::Btn_AnteriorClick));
    connect(Btn_Proxima, &QPushButton::clicked, this, p(&TFrm_Estoque_Produto::Btn_ProximaClick));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, p(&TFrm_Estoque_Produto::Btn_EditarClick));

    // Must stay last: Inicializar uses the panels, edits, page label and paging buttons, whose
    // pointers are set only by the code above.
    Inicializar();
}

TFrm_Estoque_Produto::~TFrm_Estoque_Produto() = default;

void TFrm_Estoque_Produto::Inicializar()
{
    titulo = QStringLiteral("Produtos");
    for (QGroupBox* g : {Cat_CodigoBarras, Cat_Codigo, Cat_Nome, Cat_Tipo}) {
        g->setChecked(false);
        // Hidden explicitly because toggled fires only on a change. On the first call the panels
        // are already unchecked, so setChecked(false) emits nothing and their contents would stay
        // visible.
        mostrarConteudo(g, false);
    }
    Edt_CodigoBarras->clear();
    Edt_Codigo->clear();
    Edt_Nome->clear();
    CheckBox_Mp->setChecked(false);
    CheckBox_PA->setChecked(false);
    // The constructor calls this method too, so an exception leaving here would abort the creation
    // of the screen. A SilentAbort ends without a message; other standard exceptions ask the user
    // to refresh by hand.
    try {
        Filtrar();
    } catch (const zel::ui::SilentAbort&) {
    } catch (const std::exception&) {
        zel::ui::Dialogs::instance().plain(QStringLiteral("Ocorreu um erro, atualize os registros manualmente!"));
    }
}

estoque::TFiltro_SQL TFrm_Estoque_Produto::MontarFiltro()
{
    estoque::CriteriosProduto c;
    // The texts are copied even from collapsed panels; the flag beside each one tells whether its
    // criterion applies.
    c.codigoBarras = Cat_CodigoBarras->isChecked();
    c.textoCodigoBarras = Edt_CodigoBarras->text();
    c.codigo = Cat_Codigo->isChecked();
    c.textoCodigo = Edt_Codigo->text();
    c.nome = Cat_Nome->isChecked();
    c.textoNome = Edt_Nome->text();
    c.tipo = Cat_Tipo->isChecked();
    c.materiaPrima = CheckBox_Mp->isChecked();
    c.produtoAcabado = CheckBox_PA->isChecked();
    return estoque::MontarFiltroProdutos(c);
}

bool TFrm_Estoque_Produto::Filtrar()
{
    const estoque::TFiltro_SQL f = MontarFiltro();
    // A refused criterion returns before filtro_ and pagina are touched, so the rows on screen and
    // the paging still belong to the previous filter.
    if (!f.F_Retorno) {
        zel::ui::Dialogs::instance().plain(f.mensagem);
        return false;
    }
    filtro_ = f;
    // The old page number may lie beyond the end of the new result, so a new filter starts at the
    // first page.
    pagina = 0;
    carregarPagina();
    return true;
}

void TFrm_Estoque_Produto::carregarPagina()
{
    // pagina counts from 0 and the label from 1. With 500 rows per page, pagina 2 skips 2 * 500 =
    // 1000 rows and shows "Página 3".
    haMais_ = estoque::AbrirListaProdutos(*CDS_ListaProdutos, filtro_, pagina * registrosPorPagina, registrosPorPagina);
    Lbl_Pg->setText(QStringLiteral("Página %1").arg(pagina + 1));
    Btn_Anterior->setEnabled(pagina > 0);
    Btn_Proxima->setEnabled(haMais_);
}

void TFrm_Estoque_Produto::Btn_AnteriorClick()
{
    if (pagina == 0)
        return;
    --pagina;
    carregarPagina();
}

void TFrm_Estoque_Produto::Btn_ProximaClick()
{
    // haMais_ comes from the last load; without further rows the page number must not move.
    if (!haMais_)
        return;
    ++pagina;
    carregarPagina();
    // With exactly 1000 matching products, pagina 1 is full and may still announce more. Stepping
    // to pagina 2 skips 1000 rows and finds none, so the code returns to pagina 1 and reads rows
    // 501 to 1000 again.
    if (CDS_ListaProdutos->isEmpty() && pagina > 0) {   // the full page was the last one
        --pagina;
        carregarPagina();
        // Has to follow carregarPagina, which sets the button from haMais_ and could enable it
        // again.
        Btn_Proxima->setEnabled(false);
    }
}

void TFrm_Estoque_Produto::Btn_NovoClick()
{
    // The dialog is created on first use and then shared with Btn_EditarClick. dlg_ is a QPointer,
    // so it reads null again once the dialog is deleted, and the next click builds a new one.
    if (!dlg_)
        dlg_ = new TFrm_Categorias_Update_Produtos(this);
    if (dlg_->ShowNovo())
        carregarPagina();
}

void TFrm_Estoque_Produto::Btn_EditarClick()
{
    if (!CDS_ListaProdutos->active() || CDS_ListaProdutos->isEmpty())
        return;
    if (!dlg_)
        dlg_ = new TFrm_Categorias_Update_Produtos(this);
    // The id and the balance come from the current grid row, so the balance handed over is the one
    // read at the last load. The page is read again only when the dialog reports true, and pagina
    // stays as it was.
    if (dlg_->ShowEditar(CDS_ListaProdutos->value(QStringLiteral("id")).toInt(),
                         CDS_ListaProdutos->value(QStringLiteral("saldo_fisico")).toDouble()))
        carregarPagina();
}

void TFrm_Estoque_Produto::btnLoteClick()
{
    // The handler is tested as well, because calling an empty std::function throws
    // bad_function_call.
    if (!CDS_ListaProdutos->active() || CDS_ListaProdutos->isEmpty() || !AbrirLote())
        return;
    AbrirLote()(this, CDS_ListaProdutos->value(QStringLiteral("id")).toInt());
}

void TFrm_Estoque_Produto::btnGradeClick()
{
    if (!CDS_ListaProdutos->active() || CDS_ListaProdutos->isEmpty() || !AbrirGrade())
        return;
    AbrirGrade()(this, CDS_ListaProdutos->value(QStringLiteral("id")).toInt());
}

void TFrm_Estoque_Produto::onClose()
{
    CDS_ListaProdutos->close();
    // Deleting a null pointer does nothing, so this also holds when the dialog was never opened.
    // Afterwards dlg_ is null and the screen can open a fresh one.
    delete dlg_.data();
}
