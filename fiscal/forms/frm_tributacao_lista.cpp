/*
 * Shows a dataset in a grid and opens an editor on its current row, with the dataset, columns and
 * editor supplied by a Config. The three factory functions at the end differ only in that Config.
 * New and edit put the shared dataset in insert or edit first and then build the dialog, which
 * works on that same row. A modal dialog that closes with the row still in edit has it cancelled.
 * Refusals are shown to the user and then thrown as SilentAbort, which the button connections
 * catch.
 */
#include "fiscal/forms/frm_tributacao_lista.h"

#include "app/config/dm_manutencao_configuracao.h"
#include "app/db/dm_bd.h"
#include "fiscal/forms/frm_cfop_correspondencia.h"
#include "fiscal/forms/frm_tributacao.h"
#include "fiscal/forms/frm_tributacao_cust.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"
#include "registrations/dm_manutencao_cadastro.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using zel::ui::Dialogs;

// Keeps its own copy of the Config, so the caller's may be a local. The dataset is opened before
// the constructor returns, which means cfg_.ds must already be valid.
TFrm_CadastroNF_ListaRegras::TFrm_CadastroNF_ListaRegras(const Config& c, QWidget* parent)
    : QWidget(parent), cfg_(c), titulo_(c.titulo)
{
    setObjectName(c.nome);
    auto* h = new QHBoxLayout(this);
    auto* cadastro = new QGroupBox(QStringLiteral("Cadastro"), this);
    cadastro->setObjectName(QStringLiteral("Panel_Cadastro"));
    auto* v = new QVBoxLayout(cadastro);
    auto botao = [&](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, cadastro);
        b->setObjectName(QLatin1String(nome));
        v->addWidget(b);
        return b;
    };
    Btn_Novo = botao("Btn_Novo", QStringLiteral("Novo"));
    Btn_Editar = botao("Btn_Editar", QStringLiteral("Editar"));
    Btn_Atualizar = botao("Btn_Atualizar", QStringLiteral("Atualizar"));
    v->addStretch();
    cadastro->setFixedWidth(140);
    h->addWidget(cadastro);
    auto* registros = new QGroupBox(QStringLiteral("Registros"), this);
    registros->setObjectName(QStringLiteral("Panel_Registros"));
    auto* vr = new QVBoxLayout(registros);
    DBGrid1 = new zel::ui::DBGrid(registros);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    vr->addWidget(DBGrid1);
    h->addWidget(registros, 1);
    // Wraps a handler so that SilentAbort ends at the slot, since exceptions must not travel
    // through Qt's event loop. Other exceptions are not caught here. Code that calls the Btn_
    // methods directly has to handle the abort itself.
    auto seguro = [](auto f) {
        return [f] {
            try {
                f();
            } catch (const zel::ui::SilentAbort&) {
            }
        };
    };
    connect(Btn_Novo, &QPushButton::clicked, this, seguro([this] { Btn_NovoClick(); }));
    connect(Btn_Editar, &QPushButton::clicked, this, seguro([this] { Btn_EditarClick(); }));
    connect(Btn_Atualizar, &QPushButton::clicked, this, seguro([this] { Btn_AtualizarClick(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, seguro([this] { Btn_EditarClick(); }));
    Carregar();
}

// Binds the grid, connects and only then opens the dataset. Closing first makes an already open
// dataset load again. The title returns to the configured one, dropping what setTitulo had put
// there.
void TFrm_CadastroNF_ListaRegras::Carregar()
{
    DBGrid1->bind(cfg_.ds, cfg_.colunas);
    DM_Bd().Conecta(true, true);
    cfg_.ds->close();
    cfg_.ds->open();
    titulo_ = cfg_.titulo;
}

void TFrm_CadastroNF_ListaRegras::onClose()
{
    // A row left in insert or edit is cancelled before the dataset closes, so unfinished changes
    // are dropped.
    if (cfg_.ds->editing())
        cfg_.ds->cancel();
    cfg_.ds->close();
    // The QPointer is null once the dialog is gone, and deleting null does nothing.
    delete editor.data();
}

// Expects the row to be in insert or edit already. An editor still held from an earlier call is
// deleted first, so the frame has one at a time.
void TFrm_CadastroNF_ListaRegras::abrirEditor()
{
    delete editor.data();
    QDialog* d = cfg_.criarEditor(this);
    editor = d;
    zel::ui::Exibir(d);
    // When dialogs aren't run modally, Exibir returns with the dialog still open. The dialog then
    // deletes itself on closing, which also clears the QPointer, and the cancel below is not
    // reached because the user may still be editing.
    if (!zel::ui::ExibirModal()) {
        d->setAttribute(Qt::WA_DeleteOnClose);
        return;
    }
    delete d;
    // Closed without saving: the row is left as it was.
    if (cfg_.ds->editing())
        cfg_.ds->cancel();
}

void TFrm_CadastroNF_ListaRegras::Btn_NovoClick()
{
    if (!cfg_.ds->active()) {
        Dialogs::instance().plain(QStringLiteral("Favor selecionar no mínimo uma Tributação. Favor verificar."));
        throw zel::ui::SilentAbort();
    }
    // The insert starts before the editor is built, because the custom ICMS editor reads the
    // dataset's state to decide whether the direction can be changed.
    cfg_.ds->append();
    abrirEditor();
}

void TFrm_CadastroNF_ListaRegras::Btn_EditarClick()
{
    if (!cfg_.ds->active()) {
        Dialogs::instance().plain(QStringLiteral("Favor atualizar a pesquisa primeiro. Favor verificar."));
        throw zel::ui::SilentAbort();
    }
    // Checked after active() so that a closed list and an open list without rows get different
    // messages. Past both tests there is a row to put in edit.
    if (cfg_.ds->isEmpty()) {
        Dialogs::instance().plain(QStringLiteral("Favor selecionar no mínimo uma Tributação. Favor verificar."));
        throw zel::ui::SilentAbort();
    }
    cfg_.ds->edit();
    abrirEditor();
}

// Lighter than Carregar: it only reopens the dataset, without binding the grid, connecting or
// resetting the title.
void TFrm_CadastroNF_ListaRegras::Btn_AtualizarClick()
{
    cfg_.ds->close();
    cfg_.ds->open();
}

// Each column entry gives the field, its heading and its width. The editor is passed as a
// function, so a dialog is created only when a row is opened, with the list as its parent.
TFrm_CadastroNF_ListaRegras* CriarListaTributacao(QWidget* parent)
{
    TFrm_CadastroNF_ListaRegras::Config c;
    c.nome = QStringLiteral("Frm_CadastroNF_TributacaoNF");
    c.titulo = QStringLiteral("Tributação");
    c.ds = DMManutencaoCadastro().cdsTributacao;
    c.colunas = {{QStringLiteral("TRT_ID"), QStringLiteral("Código"), 60},
                 {QStringLiteral("TRT_DESCRICAO"), QStringLiteral("Descrição"), 320},
                 {QStringLiteral("TRT_TIPO"), QStringLiteral("Tipo"), 64},
                 {QStringLiteral("TRT_SITUACAO"), QStringLiteral("Situação"), 70}};
    c.criarEditor = [](QWidget* dono) -> QDialog* { return new TfrmManutencaoTributacao(dono); };
    return new TFrm_CadastroNF_ListaRegras(c, parent);
}

// Shares its title with the tax rule list; the object name is what tells the two frames apart.
TFrm_CadastroNF_ListaRegras* CriarListaTributacaoCustICMS(QWidget* parent)
{
    TFrm_CadastroNF_ListaRegras::Config c;
    c.nome = QStringLiteral("Frm_CadastroNF_TributacaoCustICMSNF");
    c.titulo = QStringLiteral("Tributação");
    c.ds = DMManutencaoCadastro().cdsTributacaoCustICMS;
    c.colunas = {{QStringLiteral("TCI_ID"), QStringLiteral("Código"), 60},
                 {QStringLiteral("TCI_DESCRICAO"), QStringLiteral("Descrição"), 176},
                 {QStringLiteral("TCI_SITUACAO"), QStringLiteral("Situação"), 70},
                 {QStringLiteral("TCI_TIPO"), QStringLiteral("Tipo"), 64}};
    c.criarEditor = [](QWidget* dono) -> QDialog* { return new TfrmManutencaoTributacaoCustICMS(dono); };
    return new TFrm_CadastroNF_ListaRegras(c, parent);
}

// Takes its dataset from the configuration data module, unlike the other two lists, which use the
// registrations one.
TFrm_CadastroNF_ListaRegras* CriarListaCFOPCorrespondencia(QWidget* parent)
{
    TFrm_CadastroNF_ListaRegras::Config c;
    c.nome = QStringLiteral("Frm_CadastroNF_CFOPReferenciaNF");
    c.titulo = QStringLiteral("CFOP Correspondência");
    c.ds = DMManutencaoConfiguracao().cdsCFOPCorrespondencia;
    c.colunas = {{QStringLiteral("PCC_ID"), QStringLiteral("Código"), 60},
                 {QStringLiteral("PCC_CFO_DE_ID"), QStringLiteral("CFOP De"), 90},
                 {QStringLiteral("PCC_CFO_ATE_ID"), QStringLiteral("CFOP Para"), 90}};
    c.criarEditor = [](QWidget* dono) -> QDialog* { return new TfrmManutencaoConfiguracaoCFOPCorrespondencia(dono); };
    return new TFrm_CadastroNF_ListaRegras(c, parent);
}
