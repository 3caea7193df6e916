/*
 * Edits one row of a configured table at a time, with the dataset state driving the screen: closed
 * means a blank form, Edit a row that was found, Insert a code not yet stored. Leaving the code
 * box opens the dataset for the typed key, the bound boxes change the row, and a successful save
 * or delete ends in Reset, which closes the dataset again. The exit checks share the ocupado flag
 * and do nothing while it is set. Derived editors adapt this by overriding the virtual methods and
 * assigning criarPesquisa.
 */
#include "app/config/forms/frm_editor_codigo.h"

#include "app/config/forms/ao_sair.h"
#include "app/config/forms/frm_pesquisa_padrao.h"
#include "app/config/registro_por_codigo.h"
#include "app/core/sistema_global.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/dialogs/dialogs.h"

#include <QCloseEvent>
#include <QDate>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using zel::db::DataSet;

void Consistencia(const QString& texto)
{
    zel::ui::Dialogs::instance().message(QStringLiteral("Consistência"), texto, zel::ui::Icon::Error,
                                         zel::ui::BtnOk);
}

// The first Reset runs in showEvent and not here, because a virtual call from this constructor
// would not reach a derived class's override.
TEditorCodigo::TEditorCodigo(const ConfigEditorCodigo& c, QWidget* parent) : QDialog(parent), cfg_(c)
{
    setWindowTitle(c.caption);
    ds = new DataSet(this);
    ConfigurarRegistroPorCodigo(*ds, c.tabela);

    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    b_novo = new QPushButton(QStringLiteral("&Novo"), this);
    b_novo->setObjectName(QStringLiteral("b_novo"));
    b_excluir = new QPushButton(QStringLiteral("&Excluir"), this);
    b_excluir->setObjectName(QStringLiteral("b_excluir"));
    b_pesquisa = new QPushButton(QStringLiteral("&Pesquisa"), this);
    b_pesquisa->setObjectName(QStringLiteral("b_pesquisa"));
    b_gravar = new QPushButton(c.rotuloGravar, this);
    b_gravar->setObjectName(QStringLiteral("b_gravar"));
    for (QPushButton* b : {b_novo, b_excluir, b_pesquisa, b_gravar})
        barra->addWidget(b);
    barra->addStretch(1);
    v->addLayout(barra);
    campos = new QFormLayout;
    v->addLayout(campos);
    codigo = new QLineEdit(this);
    codigo->setObjectName(QStringLiteral("codigo"));
    codigo->setMaxLength(c.tamanhoCodigo);
    // The length limit works together with the validator: with the default of 4 characters the
    // highest integer code is 9999, although the validator itself goes up to 99999999.
    if (c.codigoInteiro)
        codigo->setValidator(new QIntValidator(0, 99999999, codigo));
    campos->addRow(QStringLiteral("Código"), codigo);
    descricao = new zel::ui::DBEdit(this);
    descricao->setObjectName(QStringLiteral("descricao"));
    descricao->bind(ds, QStringLiteral("DESCRICAO"));
    campos->addRow(QStringLiteral("Descrição"), descricao);
    // Both date boxes are created even without c.datas, because Reset clears them unconditionally.
    data_cad = new QLineEdit(this);
    data_alt = new QLineEdit(this);
    data_cad->setReadOnly(true);
    data_alt->setReadOnly(true);
    if (c.datas) {
        v->addStretch(1);
        auto* rod = new QFormLayout;
        rod->addRow(QStringLiteral("Cadastramento do registro:"), data_cad);
        rod->addRow(QStringLiteral("Última alteração no registro:"), data_alt);
        v->addLayout(rod);
        auto mostrarDatas = [this] {
            data_cad->setText(ds->active() && ds->findField(QStringLiteral("DATA_CAD"))
                                  ? ds->field(QStringLiteral("DATA_CAD")).asString()
                                  : QString());
            data_alt->setText(ds->active() && ds->findField(QStringLiteral("DATA_ALT"))
                                  ? ds->field(QStringLiteral("DATA_ALT")).asString()
                                  : QString());
        };
        connect(ds, &DataSet::recordChanged, this, mostrarDatas);
        connect(ds, &DataSet::dataReset, this, mostrarDatas);
    } else {
        data_cad->hide();
        data_alt->hide();
    }

    connect(b_novo, &QPushButton::clicked, this, [this] { b_novoClick(); });
    connect(b_excluir, &QPushButton::clicked, this, [this] { b_excluirClick(); });
    connect(b_pesquisa, &QPushButton::clicked, this, [this] { PesquisaF4Execute(); });
    connect(b_gravar, &QPushButton::clicked, this, [this] { b_gravarClick(); });
    auto* f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(f4, &QShortcut::activated, this, [this] { PesquisaF4Execute(); });
    monitorarSaida(codigo, [this] { codigoExit(); });
    monitorarSaida(descricao, [this] { descricaoExit(); });
    codigo->installEventFilter(this);
}

void TEditorCodigo::monitorarSaida(QWidget* w, std::function<void()> aoSair) { AoSair(w, std::move(aoSair)); }

bool TEditorCodigo::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && o == codigo)
        codigoEnter();
    return QDialog::eventFilter(o, e);
}

// Spontaneous show events come from the window system, for example when a minimised window is
// restored; a Reset on those would discard the row being typed.
void TEditorCodigo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        Reset();
}

// The flag keeps the exit checks quiet while Reset moves the focus, so closing with an empty code
// or description raises no message.
void TEditorCodigo::closeEvent(QCloseEvent* e)
{
    ocupado = true;
    Reset();
    ds->close();
    ocupado = false;
    QDialog::closeEvent(e);
}

// The order matters: a pending edit is cancelled and the dataset closed before the boxes are
// cleared and the focus moves. A descricaoExit caused by the focus change then finds no active
// dataset and returns.
void TEditorCodigo::Reset()
{
    if (ds->active() && ds->editing())
        ds->cancel();
    ds->close();
    codigo->clear();
    descricao->clear();
    data_cad->clear();
    data_alt->clear();
    b_gravar->setEnabled(false);
    codigo->setFocus();
}

void TEditorCodigo::codigoEnter()
{
    if (quem_chamou != QLatin1String("PES"))
        b_pesquisa->setEnabled(true);
}

// Leaving the box with a code reads the row anew, even if it is already loaded, and drops edits
// not yet saved. With integer codes "0007" becomes key 7: a match replaces the text with the
// stored CODIGO, while no match starts an insert with CODIGO 7 and leaves the text as typed.
void TEditorCodigo::codigoExit()
{
    if (ocupado)
        return;
    const QString t = codigo->text().trimmed();
    if (t.isEmpty()) {
        if (cfg_.codigoVazioAvisa)
            Consistencia(QStringLiteral("Código inválido."));
        codigo->setFocus();
        return;
    }
    const QVariant chave = cfg_.codigoInteiro ? QVariant(t.toInt()) : QVariant(t);
    if (ds->active() && ds->editing())
        ds->cancel();
    ds->close();
    ds->setParam(QStringLiteral("codigo"), chave);
    try {
        ds->open();
        if (!ds->isEmpty()) {
            ds->edit();
            codigo->setText(ds->field(QStringLiteral("CODIGO")).asString());
        } else {
            ds->append();
            ds->setValue(QStringLiteral("CODIGO"), chave);
        }
    } catch (const std::exception& e) {
        TSistema_Global::ShowErro(e);
        codigo->setFocus();
        return;
    }
    aposCarregar();
    b_gravar->setEnabled(true);
    b_pesquisa->setEnabled(false);
}

// Checks only while a row is being edited or inserted, so tabbing through a blank form gives no
// message.
void TEditorCodigo::descricaoExit()
{
    if (ocupado || !ds->active() || !ds->editing())
        return;
    if (descricao->text().trimmed().isEmpty()) {
        Consistencia(QStringLiteral("Descrição inválida."));
        descricao->setFocus();
    }
}

void TEditorCodigo::b_gravarClick()
{
    if (ocupado || !ds->active() || !ds->editing() || !podeGravar())
        return;
    // updateRecord stands before && so that it runs for every box even after one was refused; the
    // other way round, the first refusal would leave later boxes unwritten.
    bool aceitos = true;
    for (zel::ui::DBEdit* e : findChildren<zel::ui::DBEdit*>())
        aceitos = e->updateRecord() && aceitos;
    // A refused date or number was already reported: nothing is saved.
    if (!aceitos)
        return;
    try {
        // An insert stamps DATA_CAD and a later save DATA_ALT; the date has to be set before post
        // to go out with the same write.
        if (cfg_.datas)
            ds->setValue(ds->state() == DataSet::State::Insert ? QStringLiteral("DATA_CAD")
                                                               : QStringLiteral("DATA_ALT"),
                         QDate::currentDate());
        zel::db::runUnit(ds->connection(), [&] { ds->post(); });
    } catch (const std::exception& e) {
        // The row stays as typed.
        TSistema_Global::ShowErro(e);
        return;
    }
    Reset();
}

void TEditorCodigo::b_novoClick()
{
    ocupado = true;
    Reset();
    ocupado = false;
}

// The flag is set before the question because the message box takes the focus, which could
// otherwise run the exit checks. A row in Insert state is not in the table yet, so no question is
// asked for it.
void TEditorCodigo::b_excluirClick()
{
    ocupado = true;
    if (ds->active() && !ds->isEmpty() && !codigo->text().trimmed().isEmpty() &&
        ds->state() != DataSet::State::Insert) {
        if (zel::ui::Dialogs::instance().message(QStringLiteral("Confirmação"),
                                                 QStringLiteral("Deseja excluir o registro?"),
                                                 zel::ui::Icon::Question,
                                                 zel::ui::BtnYes | zel::ui::BtnNo) == zel::ui::BtnYes) {
            try {
                ds->cancel();
                zel::db::runUnit(ds->connection(), [&] { ds->remove(); });
                Reset();
            } catch (const std::exception& e) {
                // Refused (a row that others use): said, and the row stays loaded for editing.
                TSistema_Global::ShowErro(e);
                // The cancel above ended the edit state, and without that state b_gravarClick
                // would return at once.
                if (ds->active() && !ds->isEmpty() && !ds->editing())
                    ds->edit();
            }
        }
    }
    ocupado = false;
}

// A disabled button blocks F4 as well. The chosen code is just put in the box; its row loads when
// the cursor leaves the box and codigoExit runs.
void TEditorCodigo::PesquisaF4Execute()
{
    if (!criarPesquisa || !b_pesquisa->isEnabled())
        return;
    TPesquisaPadrao* p = criarPesquisa(this);
    zel::ui::Exibir(p);
    if (zel::ui::ExibirModal()) {
        if (!p->retorno.isEmpty())
            codigo->setText(p->retorno);
        delete p;
    }
}
