/*
 * Modal search dialogs that let the user pick a party or a carrier and return it as a TFiltro. The
 * base class builds the window, buttons and grid, while each derived class supplies its columns,
 * its search and the copying of the chosen row. A ShowForm call clears the previous use, may
 * preload a row by code, shows the dialog, copies the current row and closes the data set. The
 * accessors at the end hand out one reused instance of each dialog, which is why that clearing
 * matters.
 */
#include "registrations/parties/forms/frm_filtro_clifor.h"

#include "platform/dialogs/dialogs.h"
#include "registrations/parties/forms/protegido.h"
#include "registrations/parties/pesquisa_participantes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zel::db::DataSet;

TFrm_Filtro_Base::TFrm_Filtro_Base(const QString& caption, const QList<zel::ui::GridColumn>& colunas, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    auto* lbl = new QLabel(QStringLiteral("Pesquisa"), this);
    Edt_Pesquisa = new QLineEdit(this);
    Edt_Pesquisa->setObjectName(QStringLiteral("Edt_Pesquisa"));
    lbl->setBuddy(Edt_Pesquisa);
    Btn_Pesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    Btn_Pesquisar->setObjectName(QStringLiteral("Btn_Pesquisar"));
    topo->addWidget(lbl);
    topo->addWidget(Edt_Pesquisa, 1);
    topo->addWidget(Btn_Pesquisar);
    v->addLayout(topo);
    CDS_Filtro = new DataSet(this);
    DBGrid1 = new zel::ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The grid is bound once, here. Later searches reopen the same CDS_Filtro, so every query used
    // by a derived class has to return the columns named in its list.
    DBGrid1->bind(CDS_Filtro, colunas);
    v->addWidget(DBGrid1, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    Btn_Ok = new QPushButton(QStringLiteral("Ok"), this);
    Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
    Btn_Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Btn_Cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
    botoes->addWidget(Btn_Ok);
    botoes->addWidget(Btn_Cancelar);
    v->addLayout(botoes);
    resize(640, 420);

    // The call is made at click time, when the derived object is complete, so it reaches the
    // derived class's own search.
    connect(Btn_Pesquisar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_PesquisarClick(); }); });
    connect(Edt_Pesquisa, &QLineEdit::returnPressed, this, [this] { Protegido([&] { Btn_PesquisarClick(); }); });
    connect(Btn_Ok, &QPushButton::clicked, this, [this] { Btn_OkClick(); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { Btn_OkClick(); });
}

// Returns a reference so that a caller can install a function. One is shared by all filter
// dialogs; while it is set, exibir calls it with the dialog instead of opening a modal loop, and
// it can drive the public controls and buttons. Empty, the default, means normal display.
std::function<void(TFrm_Filtro_Base&)>& TFrm_Filtro_Base::Simulador()
{
    static std::function<void(TFrm_Filtro_Base&)> s;
    return s;
}

void TFrm_Filtro_Base::Btn_OkClick()
{
    // Set before accept, because executar reads status as soon as the modal loop ends.
    status = true;
    accept();
}

void TFrm_Filtro_Base::Btn_CancelarClick()
{
    status = false;
    reject();
}

void TFrm_Filtro_Base::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The instance is reused, so focus would otherwise stay where the last use left it. Each
    // showing starts in the search box.
    Edt_Pesquisa->setFocus();
}

void TFrm_Filtro_Base::exibir()
{
    if (Simulador())
        Simulador()(*this);
    else
        exec();
}

// ---------------------------------------------------------------------------------------------

TFrm_Filtro_CliFor::TFrm_Filtro_CliFor(QWidget* parent)
    : TFrm_Filtro_Base(QStringLiteral("Pesquisa"),
                       {{QStringLiteral("cnpj_cpf"), QStringLiteral("CNPJ/CPF"), 130},
                        {QStringLiteral("nome"), QStringLiteral("Nome"), 220},
                        {QStringLiteral("empresa"), QStringLiteral("Empresa"), 220}},
                       parent)
{
    setObjectName(QStringLiteral("Frm_Filtro_CliFor"));
}

// The pointer separates "no code given" from an empty code: only a non-null pointer triggers the
// preload. With a single argument the string here is the kind, whereas in the carrier dialog it is
// the code.
TFiltro TFrm_Filtro_CliFor::ShowForm(const QString& codigo, const QString& ftipo) { return executar(&codigo, ftipo); }
TFiltro TFrm_Filtro_CliFor::ShowForm(const QString& ftipo) { return executar(nullptr, ftipo); }

TFiltro TFrm_Filtro_CliFor::executar(const QString* codigo, const QString& ftipo)
{
    CDS_Filtro->close();
    // Must be reset on each use: closing the window with Esc rejects the dialog without passing
    // through Btn_CancelarClick, and an Ok from the previous use would otherwise still count.
    status = false;
    Edt_Pesquisa->clear();
    // Kept in a member because the search button needs it later, while exibir is running.
    tipo = ftipo;
    if (codigo) {
        // The current party whatever its kind; an empty or unknown code gives an empty list.
        participantes::AbrirPesquisaPorCodigo(*CDS_Filtro, *codigo);
    }
    exibir();

    TFiltro r;
    // The row is copied whatever the answer. Opened with a known code and then cancelled, the
    // result has F_retorno false but still carries that party's id and name, so callers must test
    // F_retorno first.
    r.F_retorno = status;
    if (CDS_Filtro->active() && !CDS_Filtro->isEmpty()) {
        // These columns go beyond those in the grid, so both the search by code and the search by
        // text must select them.
        auto t = [this](const char* f) { return CDS_Filtro->field(QLatin1String(f)).asString(); };
        r.F_id = t("id");
        r.F_nome = t("nome");
        r.F_consumidor = t("consumidor_final");
        r.F_contribuinte = t("contribuinte_icms");
        r.F_simples = t("simples_nacional");
        r.F_produtor = t("inscricao_produtor");
        r.F_incricao = t("rg_inscestadual");
        r.F_liminar = t("liminar_sub");
    }
    CDS_Filtro->close();
    return r;
}

void TFrm_Filtro_CliFor::Btn_PesquisarClick()
{
    // Empty text is passed on to the search, unlike in the carrier dialog, which asks for a value
    // first.
    participantes::PesquisarParticipantes(*CDS_Filtro, tipo, Edt_Pesquisa->text());
}

// ---------------------------------------------------------------------------------------------

TFrm_Filtro_Transportadora::TFrm_Filtro_Transportadora(QWidget* parent)
    : TFrm_Filtro_Base(QStringLiteral("Transportadora"),
                       {{QStringLiteral("cgccpf"), QStringLiteral("CNPJ/CPF"), 130},
                        {QStringLiteral("nome"), QStringLiteral("Nome"), 220},
                        {QStringLiteral("razaosocial"), QStringLiteral("Razão Social"), 220}},
                       parent)
{
    setObjectName(QStringLiteral("Frm_Filtro_Transportadora"));
}

TFiltro TFrm_Filtro_Transportadora::ShowForm(const QString& codigo) { return executar(&codigo); }
TFiltro TFrm_Filtro_Transportadora::ShowForm() { return executar(nullptr); }

TFiltro TFrm_Filtro_Transportadora::executar(const QString* codigo)
{
    CDS_Filtro->close();
    status = false;
    Edt_Pesquisa->clear();
    if (codigo) {
        participantes::AbrirTransportadoraPorCodigo(*CDS_Filtro, *codigo);
    }
    exibir();
    TFiltro r;
    r.F_retorno = status;
    if (CDS_Filtro->active() && !CDS_Filtro->isEmpty()) {
        // For carriers the id comes from the column codigo, not id. Only the id and the name are
        // filled; the tax fields of TFiltro keep their initial values.
        r.F_id = CDS_Filtro->field(QStringLiteral("codigo")).asString();
        r.F_nome = CDS_Filtro->field(QStringLiteral("nome")).asString();
    }
    CDS_Filtro->close();
    return r;
}

void TFrm_Filtro_Transportadora::Btn_PesquisarClick()
{
    // The early return leaves rows already in the grid untouched, so a preloaded carrier can still
    // be confirmed.
    if (Edt_Pesquisa->text().isEmpty()) {
        zel::ui::Dialogs::instance().information(QStringLiteral("Digite um valor para pesquisar!"));
        return;
    }
    participantes::PesquisarTransportadoras(*CDS_Filtro, Edt_Pesquisa->text());
}

TFrm_Filtro_CliFor& Frm_Filtro_CliFor()
{
    // Created on the first call, so the QApplication must exist by then. It has no parent and
    // lives for the rest of the run, and all callers share its state.
    static TFrm_Filtro_CliFor* f = new TFrm_Filtro_CliFor();
    return *f;
}

TFrm_Filtro_Transportadora& Frm_Filtro_Transportadora()
{
    static TFrm_Filtro_Transportadora* f = new TFrm_Filtro_Transportadora();
    return *f;
}
