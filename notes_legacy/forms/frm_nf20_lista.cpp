/*
 * Builds the document list and turns its filter panels into a parameterised SQL condition for the
 * shared data module, whose dataset feeds the grid. MontaFiltro checks the expanded panels and
 * collects text and bound values, FiltraLista opens the list with them and remembers them, and
 * CarregaLista reopens with the remembered condition, resets the panels and filters again. The
 * edit and send buttons act on the dataset's current row and, like the other action buttons, hand
 * the work to callbacks in one static table. The widgets must exist before the first CarregaLista,
 * so the constructor calls it last.
 */
#include "notes_legacy/forms/frm_nf20_lista.h"

#include "notes_legacy/dm_nf_20.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/checked_combo_box.h"
#include "platform/ui/db_controls.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace {

void avisar(const QString& texto) { zel::ui::Dialogs::instance().information(texto); }

void indisponivel() { avisar(QStringLiteral("Esta área do sistema ainda não está disponível.")); }

// Wraps a control in a titled box whose check mark doubles as the expand switch. A checkable group
// box starts checked, so a new panel is open until expandir closes it. The layout takes ownership
// of both the box and its contents.
QGroupBox* painel(const QString& titulo, QWidget* conteudo, QVBoxLayout* onde)
{
    auto* g = new QGroupBox(titulo);
    g->setCheckable(true);
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(4, 2, 4, 2);
    l->addWidget(conteudo);
    // A collapsed panel hides its contents.
    QObject::connect(g, &QGroupBox::toggled, conteudo, &QWidget::setVisible);
    onde->addWidget(g);
    return g;
}

// Returns an invalid date for incomplete or impossible input: an untouched mask yields just the
// slashes, and "31/02/2020" names no real day. MontaFiltro relies on isValid to refuse both.
QDate lerData(const QString& texto) { return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy")); }

} // namespace

// One table serves every instance of the frame and is created on the first call. It is returned by
// reference and the click handlers look it up each time, so an action installed after the buttons
// were built still takes effect.
TFrm_Estoque_MP::Acoes& TFrm_Estoque_MP::acoes()
{
    static Acoes a;
    return a;
}

TFrm_Estoque_MP::TFrm_Estoque_MP(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_Estoque_MP"));
    auto* raiz = new QHBoxLayout(this);

    auto* cadastro = new QGroupBox(QStringLiteral("Cadastro"));
    auto* esquerda = new QVBoxLayout(cadastro);
    auto botao = [&](const QString& t) {
        auto* b = new QPushButton(t);
        esquerda->addWidget(b);
        return b;
    };
    Btn_NovaEntrada = botao(QStringLiteral("Nova Entrada"));
    Btn_NovaSaida = botao(QStringLiteral("Nova Saida"));
    Btn_NovaNota = botao(QStringLiteral("Nova Nota"));
    Btn_Editar = botao(QStringLiteral("Editar"));
    Btn_Enviar = botao(QStringLiteral("Enviar"));
    Btn_MultiNotas = botao(QStringLiteral("MultiNotas"));

    Cbx_Status = new zel::ui::TCheckedComboBox;
    Cbx_Status->setSelectAllCaption(QStringLiteral("Marcar todos"));
    Cbx_Status->setSelectNoneCaption(QStringLiteral("Desmarcar todos"));
    // Each entry shows the readable name but carries the status code as its data. checkedData
    // later returns those codes, which are what the query compares with.
    for (const char* st : {nf20::StatusEdicao, nf20::StatusEnviado, nf20::StatusErroValidacao,
                           nf20::StatusCancelada, nf20::StatusConfirmada})
        Cbx_Status->addCheckItem(nf20::StatusNome(QString::fromLatin1(st)), QString::fromLatin1(st));
    Pnl_Status = painel(QStringLiteral("Status"), Cbx_Status, esquerda);

    auto* tipo = new QWidget;
    auto* lt = new QHBoxLayout(tipo);
    lt->setContentsMargins(0, 0, 0, 0);
    Chk_Entrada = new QCheckBox(QStringLiteral("Entrada"));
    Chk_Saida = new QCheckBox(QStringLiteral("Saida"));
    lt->addWidget(Chk_Entrada);
    lt->addWidget(Chk_Saida);
    Pnl_Tipo = painel(QStringLiteral("Tipo"), tipo, esquerda);

    Edt_Numero = new QLineEdit;
    Pnl_Numero = painel(QStringLiteral("Numero"), Edt_Numero, esquerda);

    // Creates the box and button and stores them through the references, so the members are set
    // while the panel is being built. The box is read only because its text must match an id that
    // only the picker supplies.
    auto escolha = [](QLineEdit*& edt, QPushButton*& btn) {
        auto* w = new QWidget;
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        edt = new QLineEdit;
        edt->setReadOnly(true);
        btn = new QPushButton(QStringLiteral("..."));
        btn->setFixedWidth(28);
        l->addWidget(edt);
        l->addWidget(btn);
        return w;
    };
    Pnl_CliFor = painel(QStringLiteral("Fornecedor/Cliente"), escolha(Edt_CliFor, Btn_CliFor), esquerda);
    Pnl_Vendedor = painel(QStringLiteral("Vendedor"), escolha(Edt_Vendedor, Btn_Vendedor), esquerda);

    auto* datas = new QWidget;
    auto* ld = new QHBoxLayout(datas);
    ld->setContentsMargins(0, 0, 0, 0);
    Edt_DataIni = new QLineEdit;
    Edt_DataFim = new QLineEdit;
    // The mask forces two, two and four digits but does not check that they form a real date;
    // lerData does that when the filter is built.
    for (QLineEdit* e : {Edt_DataIni, Edt_DataFim})
        e->setInputMask(QStringLiteral("99/99/9999;_"));
    ld->addWidget(new QLabel(QStringLiteral("Intervalo de")));
    ld->addWidget(Edt_DataIni);
    ld->addWidget(new QLabel(QStringLiteral("Até")));
    ld->addWidget(Edt_DataFim);
    Pnl_Data = painel(QStringLiteral("Data Emissão"), datas, esquerda);

    Btn_Filtrar = new QPushButton(QStringLiteral("Filtrar"));
    Pnl_Filtro = painel(QStringLiteral("Filtro"), Btn_Filtrar, esquerda);
    esquerda->addStretch();

    // "Status" and "Filtro" cannot be collapsed.
    for (QGroupBox* g : {Pnl_Status, Pnl_Filtro})
        connect(g, &QGroupBox::toggled, g, [g](bool on) {
            // Unchecking is undone at once. The connection made in painel runs first and hides the
            // contents, then setChecked(true) emits toggled again and shows them. If this slot
            // were connected before that one, the outer hide would come last and leave a checked
            // panel with hidden contents.
            if (!on)
                g->setChecked(true);
        });

    auto* registros = new QGroupBox(QStringLiteral("Registros"));
    auto* direita = new QVBoxLayout(registros);
    DBGrid_Registros = new zel::ui::DBGrid;
    // The grid is tied once to the shared module's dataset. Later code just reopens that dataset
    // and does not fill the grid itself.
    DBGrid_Registros->bind(DM_NF_20().CDS_Gerencia_Movimentacao,
                           {{QStringLiteral("numero"), QStringLiteral("Numero"), 80},
                            {QStringLiteral("f_tipo_nome"), QStringLiteral("Tipo"), 80},
                            {QStringLiteral("status_nome"), QStringLiteral("Status"), 110},
                            {QStringLiteral("nome_clifor"), QStringLiteral("Cliente/Fornecedor"), 200},
                            {QStringLiteral("data_emissao"), QStringLiteral("Data de Emissão"), 110}});
    direita->addWidget(DBGrid_Registros);

    cadastro->setFixedWidth(320);
    raiz->addWidget(cadastro);
    raiz->addWidget(registros, 1);

    connect(Btn_NovaEntrada, &QPushButton::clicked, this, &TFrm_Estoque_MP::Btn_NovaEntradaClick);
    connect(Btn_NovaSaida, &QPushButton::clicked, this, &TFrm_Estoque_MP::Btn_NovaSaidaClick);
    connect(Btn_NovaNota, &QPushButton::clicked, this, &TFrm_Estoque_MP::Btn_NovaNotaClick);
    connect(Btn_Editar, &QPushButton::clicked, this, &TFrm_Estoque_MP::Btn_EditarClick);
    connect(Btn_Enviar, &QPushButton::clicked, this, &TFrm_Estoque_MP::Btn_EnviarClick);
    connect(Btn_MultiNotas, &QPushButton::clicked, this, &TFrm_Estoque_MP::AbreMultiNotas);
    connect(Btn_CliFor, &QPushButton::clicked, this, &TFrm_Estoque_MP::Btn_CliForClick);
    connect(Btn_Vendedor, &QPushButton::clicked, this, &TFrm_Estoque_MP::Btn_VendedorClick);
    // A failure of the server must not escape through the event loop.
    connect(Btn_Filtrar, &QPushButton::clicked, this, [this] {
        try {
            FiltraLista();
        } catch (const std::exception&) {
            avisar(QStringLiteral("Ocorreu um erro, atualize os registros manualmente!"));
        }
    });

    // Comes last because the load touches the panels, edits and status box created above.
    CarregaLista();
}

// In a destructor the virtual call resolves to this class's own onClose, so the list is closed
// even when nobody called it before. It may therefore run twice for one frame.
TFrm_Estoque_MP::~TFrm_Estoque_MP() { onClose(); }

// QWidget::show is not virtual, so the reload happens only when this is called through the frame's
// own type; a call through a QWidget pointer skips it.
void TFrm_Estoque_MP::show()
{
    CarregaLista();
    QWidget::show();
}

void TFrm_Estoque_MP::onClose()
{
    // The data module stays; only the list this frame opened is closed.
    DM_NF_20().CDS_Gerencia_Movimentacao->close();
}

// Setting the check state is enough: toggled fires on a real change and the connection from painel
// shows or hides the contents.
void TFrm_Estoque_MP::expandir(QGroupBox* p, bool aberto)
{
    p->setChecked(aberto);
}

// Returns the frame to its starting filter. The ticked statuses survive, while number, party and
// seller are cleared. The dates and type ticks keep their contents but do not count while their
// panels are collapsed.
void TFrm_Estoque_MP::CarregaLista()
{
    try {
        TDM_NF_20& dm = DM_NF_20();
        // The connection comes first because the next call opens a query. On the first load the
        // condition and its parameters are still empty; later they hold the last filter that
        // opened successfully.
        dm.Conecta(true, true);
        dm.AbrirGerencia(condicao_, params_);
        titulo = QStringLiteral("Entradas e Saidas");
        expandir(Pnl_Status, true);
        expandir(Pnl_Filtro, true);
        // Collapsing these panels takes them out of the condition, so the filter run at the end of
        // the load depends on the status panel alone.
        for (QGroupBox* g : {Pnl_Tipo, Pnl_CliFor, Pnl_Vendedor, Pnl_Data, Pnl_Numero})
            expandir(g, false);
        Edt_Numero->clear();
        Edt_CliFor->clear();
        Edt_Vendedor->clear();
        FornecedoresId = 0;
        VendedorId = 0;
        // A status panel without a ticked status would refuse every filter: it starts with all.
        if (Cbx_Status->checkedCount() == 0)
            Cbx_Status->checkAll(true);
        // Runs after the resets and replaces the remembered condition, so a party or date filter
        // from before the load is no longer in force afterwards.
        FiltraLista();
    } catch (const std::exception&) {
        avisar(QStringLiteral("Ocorreu um erro, atualize os registros manualmente!"));
    }
}

// Returns false when the filter was refused; MontaFiltro has then already told the user why, and
// the list on screen stays as it was. Database errors are left to the callers, which catch them.
bool TFrm_Estoque_MP::FiltraLista()
{
    const TFiltro_SQLNF f = MontaFiltro();
    if (!f.F_Retorno)
        return false;
    DM_NF_20().AbrirGerencia(f.F_sql_filtro, f.params);
    // Stored only after the query opened. If AbrirGerencia throws, the previous condition stays
    // available for the next reload.
    condicao_ = f.F_sql_filtro;
    params_ = f.params;
    return true;
}

// Either returns a complete condition with F_Retorno true or shows one message and returns an
// empty result. The first failed check ends the work, so the user sees one problem at a time.
TFiltro_SQLNF TFrm_Estoque_MP::MontaFiltro()
{
    TFiltro_SQLNF r;
    // Resetting the result also discards parameters that earlier panels had already inserted, so a
    // refused filter carries neither text nor values.
    auto recusa = [&](const char* texto) {
        avisar(QString::fromUtf8(texto));
        r = TFiltro_SQLNF{};
        return r;
    };

    if (!Pnl_Status->isChecked())
        return recusa("Filtro Status deve estar selecionado");
    const QVariantList status = Cbx_Status->checkedData();
    if (status.isEmpty())
        return recusa("Selecione ao menos um status");
    QStringList marcas;
    // Every ticked status gets its own placeholder, because one bound value cannot stand for a
    // list. Two ticks give "( m.status IN (:st0, :st1) )" with the parameters st0 and st1.
    for (int i = 0; i < status.size(); ++i) {
        const QString nome = QStringLiteral("st%1").arg(i);
        marcas << QLatin1Char(':') + nome;
        r.params.insert(nome, status.at(i));
    }
    const QString condStatus = QStringLiteral("( m.status IN (%1) )").arg(marcas.join(QStringLiteral(", ")));

    QString condCliFor, condVendedor, condNumero, condData, condTipo;
    if (Pnl_CliFor->isChecked()) {
        // An expanded panel without a chosen party is refused rather than ignored, since zero
        // means that nothing was picked.
        if (FornecedoresId <= 0)
            return recusa("Selecione um Fornecedor/Cliente para filtrar");
        condCliFor = QStringLiteral("m.id_cliente_fornecedor = :clifor");
        r.params.insert(QStringLiteral("clifor"), FornecedoresId);
    }
    if (Pnl_Numero->isChecked()) {
        if (Edt_Numero->text().trimmed().isEmpty())
            return recusa("Preencha o campo Número para filtrar");
        condNumero = QStringLiteral("m.numero = :numero");
        r.params.insert(QStringLiteral("numero"), Edt_Numero->text().trimmed());
    }
    if (Pnl_Data->isChecked()) {
        // Both ends are required. BETWEEN includes both, so entering the same day twice selects
        // that single day.
        const QDate de = lerData(Edt_DataIni->text()), ate = lerData(Edt_DataFim->text());
        if (!de.isValid() || !ate.isValid())
            return recusa("Data de emissão é invadida");
        condData = QStringLiteral("m.data_emissao BETWEEN :data_ini AND :data_fim");
        r.params.insert(QStringLiteral("data_ini"), de);
        r.params.insert(QStringLiteral("data_fim"), ate);
    }
    if (Pnl_Vendedor->isChecked()) {
        if (VendedorId <= 0)
            return recusa("Selecione uma Vendedor para filtrar");
        condVendedor = QStringLiteral("m.id_vendedor = :vendedor");
        r.params.insert(QStringLiteral("vendedor"), VendedorId);
    }
    if (Pnl_Tipo->isChecked()) {
        if (!Chk_Entrada->isChecked() && !Chk_Saida->isChecked())
            return recusa("Marque ao menos um campo Tipo para filtrar");
        QStringList tipos;
        if (Chk_Saida->isChecked())
            tipos << QStringLiteral("(m.f_tipo = '1')");
        if (Chk_Entrada->isChecked())
            tipos << QStringLiteral("(m.f_tipo = '0')");
        // The outer parentheses are needed because "or" binds more loosely than "and". With both
        // boxes ticked the text is "((m.f_tipo = '1') or (m.f_tipo = '0'))", which can then be
        // joined to the other conditions unchanged.
        condTipo = QLatin1Char('(') + tipos.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }

    QStringList partes;
    for (const QString& c : {condCliFor, condStatus, condVendedor, condNumero, condData, condTipo})
        if (!c.isEmpty())
            partes << c;
    // Collapsed panels left their text empty and were skipped. The status condition is always
    // present here, so the joined text is never empty.
    r.F_sql_filtro = partes.join(QStringLiteral(" and "));
    r.F_Retorno = true;
    return r;
}

// The current id goes to the picker as text, "0" when none is set. Cancelling leaves the earlier
// id and name together; accepting replaces both, which keeps the box and the filter value in step.
void TFrm_Estoque_MP::Btn_CliForClick()
{
    const TFiltro f = Frm_Filtro_CliFor().ShowForm(QString::number(FornecedoresId), QStringLiteral("all"));
    if (!f.F_retorno)
        return;
    FornecedoresId = f.F_id.toInt();
    Edt_CliFor->setText(f.F_nome);
}

void TFrm_Estoque_MP::Btn_VendedorClick()
{
    const TFiltro f = Frm_Filtro_CliFor().ShowForm(QString::number(VendedorId), QStringLiteral("vendedor"));
    if (!f.F_retorno)
        return;
    VendedorId = f.F_id.toInt();
    Edt_Vendedor->setText(f.F_nome);
}

// Runs an action that needs no row and reloads as soon as it returns, which also resets the filter
// panels. An uninstalled action is an empty function, and calling one would throw, so it is tested
// first.
void TFrm_Estoque_MP::executar(const std::function<void(QWidget*)>& acao)
{
    if (!acao) {
        indisponivel();
        return;
    }
    acao(window());
    CarregaLista();
}

void TFrm_Estoque_MP::Btn_NovaEntradaClick() { executar(acoes().novaEntrada); }
void TFrm_Estoque_MP::Btn_NovaSaidaClick() { executar(acoes().novaSaida); }
void TFrm_Estoque_MP::Btn_NovaNotaClick() { executar(acoes().novaNota); }

// Counts only fully selected rows and gives 0 when the grid has no selection model. Callers refuse
// more than one; with 0 or 1 they go on with the dataset's current row.
int TFrm_Estoque_MP::linhasSelecionadas() const
{
    const QItemSelectionModel* s = DBGrid_Registros->selectionModel();
    return s ? int(s->selectedRows().size()) : 0;
}

void TFrm_Estoque_MP::Btn_EditarClick()
{
    if (linhasSelecionadas() > 1) {
        avisar(QStringLiteral("Para edição, selecione apenas um regitro!"));
        return;
    }
    zel::db::DataSet* ds = DM_NF_20().CDS_Gerencia_Movimentacao;
    if (!ds->active() || ds->recNo() < 0)
        return;
    // Id and type are read before the action runs, because the action or the reload may change the
    // current row.
    const int id = ds->value(QStringLiteral("id")).toInt();
    const QString tipo = ds->value(QStringLiteral("f_tipo")).toString();
    std::function<void(QWidget*, int)> acao;
    if (tipo == QLatin1String(nf20::TipoEntrada))
        acao = acoes().editarEntrada;
    else if (tipo == QLatin1String(nf20::TipoSaida))
        acao = acoes().editarSaida;
    else {
        // A row of neither known type has no editor, so the list is just read again.
        CarregaLista();
        return;
    }
    if (!acao) {
        indisponivel();
        return;
    }
    acao(window(), id);
    CarregaLista();
}

// Unlike editing, this does not look at the document type and does not reload the list when the
// action returns.
void TFrm_Estoque_MP::Btn_EnviarClick()
{
    if (linhasSelecionadas() > 1) {
        avisar(QStringLiteral("Para enviar, selecione apenas um regitro!"));
        return;
    }
    zel::db::DataSet* ds = DM_NF_20().CDS_Gerencia_Movimentacao;
    if (!ds->active() || ds->recNo() < 0)
        return;
    if (!acoes().enviar) {
        indisponivel();
        return;
    }
    acoes().enviar(window(), ds->value(QStringLiteral("id")).toInt());
}

void TFrm_Estoque_MP::AbreMultiNotas()
{
    if (!acoes().multiNotas) {
        indisponivel();
        return;
    }
    acoes().multiNotas(window());
}

// The frame is created as a child of the given widget, which therefore deletes it.
QWidget* CriarListaNF20(QWidget* painel) { return new TFrm_Estoque_MP(painel); }
