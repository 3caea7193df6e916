/*
 * Handles the choice of a base currency, its registration and its values by day. The value dialog
 * works with two data sets: one holds the rows of the chosen month, the other the single row being
 * typed. Control there follows the keyboard focus: leaving the code checks the base and loads the
 * month, leaving the date opens or creates the row, and saving posts it and reloads the month.
 * Handlers that move the focus themselves set flags first, so that the checks tied to leaving a
 * box do not run in the middle of their work.
 */
#include "registrations/forms/frm_base_monetaria.h"

#include "app/core/sistema_global.h"
#include "platform/text/texto.h"

#include "platform/db/dataset.h"
#include "registrations/base_monetaria.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

using zel::db::DataSet;

// ------------------------------------------------------------------------------- search

namespace {
ConfigPesquisa configBase()
{
    ConfigPesquisa c;
    c.caption = QStringLiteral("Pesquisa Base Monetária");
    c.colunas = QStringLiteral("codigo, descricao, sigla");
    c.tabela = QStringLiteral("base_monetaria");
    c.ordens = OrdensDescricaoCodigo(QStringLiteral("descricao"), QStringLiteral("codigo"));
    return c;
}
} // namespace

Tfficadbas_pes::Tfficadbas_pes(QWidget* parent)
    : TPesquisaPadrao(configBase(),
                      {{QStringLiteral("codigo"), QStringLiteral("Código")},
                       {QStringLiteral("descricao"), QStringLiteral("Descrição")},
                       {QStringLiteral("sigla"), QStringLiteral("Sigla")}},
                      parent)
{
    setObjectName(QStringLiteral("Tfficadbas_pes"));
    b_seleciona->setToolTip(QStringLiteral("Selecionar registro"));
    b_cancela->setToolTip(QStringLiteral("Cancelar seleção"));
    b_valores = addBotao(QStringLiteral("&Valores"), QStringLiteral("b_valores"));
    b_valores->setToolTip(QStringLiteral("Manutenção dos valores diários"));
    connect(b_valores, &QPushButton::clicked, this, [this] { b_valoresClick(); });
}

void Tfficadbas_pes::b_selecionaClick()
{
    TPesquisaPadrao::b_selecionaClick();
    // Both column lists of this dialog put sigla third, after codigo and descricao, which is why
    // position 2 is read. Reordering the columns would change what callers receive.
    sigla_retorno = resultados.value(2);
}

void Tfficadbas_pes::b_valoresClick()
{
    auto* f = new Tffivalbas_man(this);
    // With this mark codigoEnter leaves the search button as it is, so once a code has been
    // accepted the button is not enabled again.
    f->quem_chamou = QStringLiteral("PES");
    zel::ui::Exibir(f);
    // On true the dialog is finished and deleted here; otherwise it lives on as a child of this
    // window.
    if (zel::ui::ExibirModal())
        delete f;
}

// ------------------------------------------------------------------------------- base currency

namespace {
ConfigEditorCodigo configEditor()
{
    ConfigEditorCodigo c;
    c.caption = QStringLiteral("Base monetária");
    c.tabela = QStringLiteral("BASE_MONETARIA");
    c.codigoInteiro = true;
    // Matches the two characters that the code box of the daily-value dialog accepts.
    c.tamanhoCodigo = 2;
    c.datas = false;
    c.rotuloGravar = QStringLiteral("Salvar");
    return c;
}
} // namespace

Tfficadbas_man::Tfficadbas_man(QWidget* parent) : TEditorCodigo(configEditor(), parent)
{
    setObjectName(QStringLiteral("Tfficadbas_man"));
    b_novo->setText(QStringLiteral("&Novo (F2)"));
    b_excluir->setText(QStringLiteral("&Excluir (F3)"));
    sigla = new zel::ui::DBEdit(this);
    sigla->setObjectName(QStringLiteral("sigla"));
    sigla->bind(ds, QStringLiteral("SIGLA"));
    campos->addRow(QStringLiteral("Sigla"), sigla);
    criarPesquisa = [](QWidget* dono) -> TPesquisaPadrao* { return new Tfficadbas_pes(dono); };
}

void Tfficadbas_man::codigoExit()
{
    if (ocupado)
        return;
    // An empty code is not passed to the base class: the focus returns to the box and the search
    // opens instead.
    if (codigo->text().trimmed().isEmpty()) {
        codigo->setFocus();
        PesquisaF4Execute();
        return;
    }
    // Moves the typed symbol into its field first, so the base handler starts from what is on the
    // screen.
    sigla->updateRecord();
    TEditorCodigo::codigoExit();
}

// ------------------------------------------------------------------------------- daily values

namespace {
void consistencia(const QString& t) { Consistencia(t); }
// The date box is both filled and parsed with this format, so it has to agree with the input mask
// set in the constructor.
const QString formatoData = QStringLiteral("dd/MM/yyyy");
} // namespace

Tffivalbas_man::Tffivalbas_man(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tffivalbas_man"));
    setWindowTitle(QStringLiteral("Valores diários da base monetaria"));
    cds_valor = new DataSet(this);
    cds_mes = new DataSet(this);
    base_monetaria::ConfigurarValores(*cds_valor, *cds_mes);

    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    edi_nov = new QPushButton(QStringLiteral("&Novo (F2)"), this);
    edi_exc = new QPushButton(QStringLiteral("&Excluir (F3)"), this);
    fer_pes = new QPushButton(QStringLiteral("&Pesquisar (F4)"), this);
    for (QPushButton* b : {edi_nov, edi_exc, fer_pes})
        barra->addWidget(b);
    barra->addStretch(1);
    v->addLayout(barra);
    // Makes a line edit whose object name equals the given name. A max of 0 keeps Qt's default
    // length limit.
    auto linha = [this](const char* nome, int max, bool soLeitura) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        if (max)
            e->setMaxLength(max);
        e->setReadOnly(soLeitura);
        return e;
    };
    auto* g1 = new QGroupBox(QStringLiteral("Base monetária para manutenção"), this);
    auto* f1 = new QFormLayout(g1);
    codigo = linha("codigo", 2, false);
    descricao = linha("descricao", 0, true);
    sigla = linha("sigla", 0, true);
    f1->addRow(QStringLiteral("Código"), codigo);
    f1->addRow(QStringLiteral("Descrição"), descricao);
    f1->addRow(QStringLiteral("Sigla"), sigla);
    v->addWidget(g1);
    auto* g2 = new QGroupBox(QStringLiteral("Valores cadastrados para a base monetária"), this);
    auto* f2 = new QFormLayout(g2);
    mes_ref = linha("mes_ref", 2, false);
    ano_ref = linha("ano_ref", 4, false);
    auto* mesAno = new QHBoxLayout;
    mesAno->addWidget(mes_ref);
    mesAno->addWidget(ano_ref);
    f2->addRow(QStringLiteral("Mês/Ano"), mesAno);
    grid_valores = new zel::ui::DBGrid(g2);
    grid_valores->setObjectName(QStringLiteral("grid_valores"));
    grid_valores->bind(cds_mes, {{QStringLiteral("DATA"), QStringLiteral("Data")},
                                 {QStringLiteral("VALOR"), QStringLiteral("Valor na data")}});
    f2->addRow(QStringLiteral("Valores do mês"), grid_valores);
    valor_medio = linha("valor_medio", 0, true);
    valor_mensal = linha("valor_mensal", 0, true);
    f2->addRow(QStringLiteral("Valor médio"), valor_medio);
    f2->addRow(QStringLiteral("Valor mensal"), valor_mensal);
    v->addWidget(g2);
    group_manutencao = new QGroupBox(QStringLiteral("Manutenção dos valores"), this);
    auto* f3 = new QFormLayout(group_manutencao);
    data = new QLineEdit(group_manutencao);
    data->setObjectName(QStringLiteral("data"));
    // In a Qt mask 9 is a required digit and 0 an optional one, so the first two year positions
    // may stay blank; dataExit decides whether the result is a date.
    data->setInputMask(QStringLiteral("99/99/0099"));
    valor = new zel::ui::DBEdit(group_manutencao);
    valor->setObjectName(QStringLiteral("valor"));
    valor->bind(cds_valor, QStringLiteral("VALOR"));
    f3->addRow(QStringLiteral("Data"), data);
    f3->addRow(QStringLiteral("Valor na data"), valor);
    b_finalizar = new QPushButton(QStringLiteral("&Finalizar"), group_manutencao);
    b_finalizar->setToolTip(QStringLiteral("Finalizar a digitação"));
    b_gravar = new QPushButton(QStringLiteral("&Salvar"), group_manutencao);
    b_gravar->setToolTip(QStringLiteral("Salva o registro"));
    // The two buttons take turns: entering the date enables Finalizar and disables Salvar, and
    // leaving it with a valid date whose row could be opened does the reverse.
    b_finalizar->setEnabled(false);
    b_gravar->setEnabled(false);
    auto* bts = new QHBoxLayout;
    bts->addWidget(b_finalizar);
    bts->addWidget(b_gravar);
    f3->addRow(bts);
    v->addWidget(group_manutencao);

    connect(edi_nov, &QPushButton::clicked, this, [this] { edi_novClick(); });
    connect(edi_exc, &QPushButton::clicked, this, [this] { edi_excClick(); });
    connect(fer_pes, &QPushButton::clicked, this, [this] { fer_pesClick(); });
    connect(b_gravar, &QPushButton::clicked, this, [this] { b_gravarClick(); });
    connect(b_finalizar, &QPushButton::clicked, this, [this] { b_finalizarClick(); });
    for (auto [k, fn] : {std::pair{Qt::Key_F2, &Tffivalbas_man::edi_novClick},
                         std::pair{Qt::Key_F3, &Tffivalbas_man::edi_excClick},
                         std::pair{Qt::Key_F4, &Tffivalbas_man::fer_pesClick}})
        connect(new QShortcut(QKeySequence(k), this), &QShortcut::activated, this, fn);
    for (QWidget* w : {static_cast<QWidget*>(codigo), static_cast<QWidget*>(mes_ref),
                       static_cast<QWidget*>(ano_ref), static_cast<QWidget*>(data), static_cast<QWidget*>(valor)})
        w->installEventFilter(this);
    // Tells whether the focus crossed the border of the group, whichever of its widgets is
    // involved. A null depois means no widget of the application took the focus, for example when
    // the user switches to another program, and that does not count as leaving.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* depois) {
        const bool dentroAntes = antes && group_manutencao->isAncestorOf(antes);
        const bool dentroDepois = depois && group_manutencao->isAncestorOf(depois);
        if (!dentroAntes && dentroDepois)
            group_manutencaoEnter();
        else if (dentroAntes && !dentroDepois && depois)
            group_manutencaoExit();
    });
    // The starting state is set once, here. showEvent does not call FormShow, so showing the
    // dialog again does not reset it.
    FormShow();
}

bool Tffivalbas_man::eventFilter(QObject* o, QEvent* e)
{
    // Focus changes that come from activating or deactivating the window are ignored. Otherwise a
    // message box or a switch to another program would run the exit checks and raise further
    // messages.
    const bool sai = e->type() == QEvent::FocusOut &&
                     static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason;
    if (e->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason) {
        if (o == codigo)
            codigoEnter();
        else if (o == data)
            dataEnter();
    }
    if (sai) {
        if (o == codigo)
            codigoExit();
        else if (o == mes_ref)
            mes_refExit();
        else if (o == ano_ref)
            ano_refExit();
        else if (o == data)
            dataExit();
        else if (o == valor)
            valorExit();
    }
    // The event is passed on in every case, so the boxes still do their own focus handling.
    return QDialog::eventFilter(o, e);
}

void Tffivalbas_man::showEvent(QShowEvent* e) { QDialog::showEvent(e); }

void Tffivalbas_man::FormShow()
{
    LimparTela();
    ocupado = finalizando = dentroManutencao = false;
    mes_ref->setText(QDate::currentDate().toString(QStringLiteral("MM")));
    ano_ref->setText(QDate::currentDate().toString(QStringLiteral("yyyy")));
}

// Discards an unfinished row and empties the screen except for month and year, which stay for the
// next base.
void Tffivalbas_man::LimparTela()
{
    if (cds_valor->active() && cds_valor->editing())
        cds_valor->cancel();
    cds_valor->close();
    cds_mes->close();
    for (QLineEdit* e : {codigo, descricao, sigla, data, static_cast<QLineEdit*>(valor), valor_medio, valor_mensal})
        e->clear();
    codigo->setFocus();
}

void Tffivalbas_man::LimparValor()
{
    if (cds_valor->active() && cds_valor->editing())
        cds_valor->cancel();
    // Closing the row before the focus moves matters: valorExit then finds no row in edit and does
    // not complain about a half-typed value.
    cds_valor->close();
    data->clear();
    valor->clear();
    // If the date box did not have the focus yet, this leads to dataEnter, which fills in today's
    // date.
    data->setFocus();
}

void Tffivalbas_man::codigoEnter()
{
    if (quem_chamou != QLatin1String("PES"))
        fer_pes->setEnabled(true);
}

void Tffivalbas_man::codigoExit()
{
    if (ocupado)
        return;
    const QString t = codigo->text().trimmed();
    if (t.isEmpty()) {
        codigo->setFocus();
        fer_pesClick();
        return;
    }
    // Text that is not a number converts to 0 and goes through the same existence check as a real
    // code.
    const base_monetaria::Base base = base_monetaria::Ler(t.toInt());
    if (!base.existe) {
        consistencia(QStringLiteral("Base monetária não cadastrada."));
        codigo->setFocus();
        return;
    }
    descricao->setText(base.descricao);
    sigla->setText(base.sigla);
    // A base for which Vigente is true takes no daily values. Its description and symbol are
    // already on the screen by then; what is skipped is the loading of the month.
    if (base_monetaria::Vigente(t.toInt())) {
        consistencia(QStringLiteral("Associação de valores não permitida - base monetária vigente."));
        codigo->setFocus();
        return;
    }
    fer_pes->setEnabled(false);
    AtualizarValores();
}

void Tffivalbas_man::mes_refExit()
{
    if (ocupado)
        return;
    // Empty or non-numeric text converts to 0 and fails the range check. A valid month does not
    // reload the list by itself; that waits for the next AtualizarValores.
    const int m = mes_ref->text().toInt();
    if (m < 1 || m > 12) {
        consistencia(QStringLiteral("Mês de referência inválido."));
        mes_ref->setFocus();
    }
}

void Tffivalbas_man::ano_refExit()
{
    if (ocupado)
        return;
    if (ano_ref->text().toInt() < 1900) {
        consistencia(QStringLiteral("Ano de referência inválido."));
        ano_ref->setFocus();
    }
}

void Tffivalbas_man::group_manutencaoEnter() { dentroManutencao = true; }

void Tffivalbas_man::group_manutencaoExit()
{
    // While a row is being edited the group may not be left: the focus goes back to the date and
    // dentroManutencao stays true.
    if (cds_valor->active() && cds_valor->editing()) {
        consistencia(QStringLiteral("Finalize a digitação do valor da base na data."));
        data->setFocus();
        return;
    }
    dentroManutencao = false;
}

void Tffivalbas_man::dataEnter()
{
    b_finalizar->setEnabled(true);
    b_gravar->setEnabled(false);
    // Returning to the date starts a new entry, so a pending row is dropped. When ocupado is set
    // the caller is already doing the clearing.
    if (!ocupado)
        LimparValor();
    // An empty masked box still returns its slashes, so the text "//" has to count as empty before
    // today's date is filled in.
    if (data->text().remove(QLatin1Char('/')).trimmed().isEmpty())
        data->setText(QDate::currentDate().toString(formatoData));
}

void Tffivalbas_man::dataExit()
{
    // b_finalizarClick moves the focus through the date box and away again; without this test the
    // emptied date would be reported as invalid.
    if (finalizando)
        return;
    const QDate d = QDate::fromString(data->text(), formatoData);
    if (!d.isValid()) {
        consistencia(QStringLiteral("Data inválida."));
        data->setFocus();
        return;
    }
    if (cds_valor->active() && cds_valor->editing())
        cds_valor->cancel();
    cds_valor->close();
    cds_valor->setParam(QStringLiteral("base_monetaria"), codigo->text().toInt());
    cds_valor->setParam(QStringLiteral("data"), d);
    try {
        cds_valor->open();
        // An existing row for base and date is edited, otherwise one is appended with its key
        // already set. The new value starts at 0, which valorExit refuses, so a positive number
        // has to be typed.
        if (!cds_valor->isEmpty()) {
            cds_valor->edit();
        } else {
            cds_valor->append();
            cds_valor->setValue(QStringLiteral("BASE_MONETARIA"), codigo->text().toInt());
            cds_valor->setValue(QStringLiteral("DATA"), d);
            cds_valor->setValue(QStringLiteral("VALOR"), 0.0);
        }
    } catch (const std::exception&) {
        // When the row cannot be opened or prepared the buttons keep their state and the user
        // stays on the date.
        data->setFocus();
        return;
    }
    b_finalizar->setEnabled(false);
    b_gravar->setEnabled(true);
    fer_pes->setEnabled(false);
}

void Tffivalbas_man::valorExit()
{
    if (ocupado || !cds_valor->active() || !cds_valor->editing())
        return;
    // The field is read on the next line, so the typed text has to reach it first.
    valor->updateRecord();
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(cds_valor->field(QStringLiteral("VALOR")).asFloat() > 0)) {
        consistencia(QStringLiteral("Valor da base monetária inválido."));
        valor->setFocus();
    }
}

void Tffivalbas_man::b_gravarClick()
{
    if (!cds_valor->active() || !cds_valor->editing())
        return;
    valor->updateRecord();
    try {
        zel::db::runUnit(cds_valor->connection(), [this] { cds_valor->post(); });
    } catch (const std::exception& e) {
        TSistema_Global::ShowErro(e);
        return;   // the row stays as typed
    }
    // The month is reloaded first, so the list, the mean and the last value include the row just
    // saved; then the boxes are emptied for the next date.
    AtualizarValores();
    LimparValor();
}

void Tffivalbas_man::b_finalizarClick()
{
    // Must be set before LimparValor, because setting the focus to the date and then to the code
    // makes the date box lose it, and dataExit has to stay quiet.
    finalizando = true;
    LimparValor();
    codigo->setFocus();
    finalizando = false;
    b_finalizar->setEnabled(false);
}

void Tffivalbas_man::edi_novClick()
{
    // Keeps the exit checks of code, month, year and value silent while the focus moves. Inside
    // the maintenance group only date and value are cleared; elsewhere the whole screen is.
    ocupado = true;
    if (dentroManutencao)
        LimparValor();
    else
        LimparTela();
    ocupado = false;
}

void Tffivalbas_man::edi_excClick()
{
    ocupado = true;
    if (dentroManutencao) {
        // A row that dataExit has just appended is in Insert state and not yet in the table, so
        // there is nothing to delete and no question is asked.
        if (cds_valor->active() && !cds_valor->isEmpty() && cds_valor->state() != DataSet::State::Insert &&
            QDate::fromString(data->text(), formatoData).isValid() &&
            zel::ui::Dialogs::instance().message(QStringLiteral("Confirmação"),
                                                 QStringLiteral("Deseja excluir o valor da base monetária na data?"),
                                                 zel::ui::Icon::Question,
                                                 zel::ui::BtnYes | zel::ui::BtnNo) == zel::ui::BtnYes) {
            try {
                // dataExit left the row in edit state. The edit is cancelled first, so that remove
                // works on the stored row.
                cds_valor->cancel();
                zel::db::runUnit(cds_valor->connection(), [this] { cds_valor->remove(); });
                LimparValor();
                AtualizarValores();
            } catch (const std::exception& e) {
                TSistema_Global::ShowErro(e);
                // After a failed delete the row returns to edit state, as dataExit had left it, so
                // the user can go on typing and save.
                if (cds_valor->active() && !cds_valor->isEmpty() && !cds_valor->editing())
                    cds_valor->edit();
            }
        }
    } else {
        consistencia(QStringLiteral("Função não permitida."));
        LimparTela();
    }
    ocupado = false;
}

void Tffivalbas_man::fer_pesClick()
{
    // The search opens when the code has the focus or the dialog is not visible yet; otherwise the
    // call just reloads the month. codigoExit sets the focus back to the code before calling,
    // which meets this test.
    if (codigo->hasFocus() || !isVisible()) {
        auto* p = new Tfficadbas_pes(this);
        // That button would open another daily-value dialog from within this one.
        p->b_valores->setEnabled(false);
        zel::ui::Exibir(p);
        if (zel::ui::ExibirModal()) {
            // An empty retorno keeps the code, description and symbol already on the screen.
            if (!p->retorno.isEmpty()) {
                codigo->setText(p->retorno);
                descricao->setText(p->desc_retorno);
                sigla->setText(p->sigla_retorno);
            }
            delete p;
        }
    }
    AtualizarValores();
}

void Tffivalbas_man::AtualizarValores()
{
    // QDate is invalid for a month outside 1 to 12, so the check below also covers values that
    // mes_refExit has not tested.
    const QDate inicio(ano_ref->text().toInt(), mes_ref->text().toInt(), 1);
    if (codigo->text().isEmpty() || descricao->text().isEmpty() || sigla->text().isEmpty() ||
        ano_ref->text().isEmpty() || mes_ref->text().isEmpty() || !inicio.isValid()) {
        consistencia(QStringLiteral("Incoerência nos parâmetros informados."));
        codigo->setFocus();
        return;
    }
    // One month forward and one day back gives the last day of any month: for 02/2024 that is 1
    // March minus one day, 29 February.
    const QDate fim = inicio.addMonths(1).addDays(-1);
    cds_mes->close();
    cds_mes->setParam(QStringLiteral("base_monetaria"), codigo->text().toInt());
    cds_mes->setParam(QStringLiteral("data_ini"), inicio);
    cds_mes->setParam(QStringLiteral("data_fim"), fim);
    cds_mes->open();
    // The mean is taken over the rows found, not over the days of the month, and the monthly value
    // is the last row in the order of cds_mes. Rows of 2.0, 2.5 and 3.0 give a mean of 2.5 and a
    // monthly value of 3.0; with no rows both show zero.
    long double soma = 0, ultimo = 0;
    int n = 0;
    for (int i = 0; i < cds_mes->recordCount(); ++i) {
        const double v = cds_mes->valueAt(i, QStringLiteral("VALOR")).toDouble();
        soma += v;
        ultimo = v;
        ++n;
    }
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    valor_medio->setText(zel::texto::TextoNumero(double(n > 0 ? soma / n : 0), 6, br));
    valor_mensal->setText(zel::texto::TextoNumero(double(ultimo), 6, br));
}

void Tffivalbas_man::closeEvent(QCloseEvent* e)
{
    // Both flags are set before anything is closed and are not reset here, so focus events during
    // closing do not run the box checks.
    ocupado = finalizando = true;
    if (cds_valor->active() && cds_valor->editing())
        cds_valor->cancel();
    cds_valor->close();
    cds_mes->close();
    QDialog::closeEvent(e);
}
