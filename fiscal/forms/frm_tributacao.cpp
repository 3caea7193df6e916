/*
 * Builds the dialog that edits one tax rule, the dialog that edits one of its ICMS rows per state,
 * and the grid frame that joins the two. The controls are bound to data sets owned by the data
 * module, so the frame and both dialogs work on the same current row, and its insert or edit state
 * steers what they allow. On preparation each dialog reads the tax regime and sets up its inputs;
 * afterwards, leaving a tax code combo enables, disables or empties the inputs that depend on it.
 * Saving passes through AntesSalvar, which stops it by showing a message and throwing SilentAbort.
 * The frame sets the owner key on a new row before its editor opens, and the editor's duplicate
 * check relies on that key.
 */
#include "fiscal/forms/frm_tributacao.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/forms/frm_tributacao_regras.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"
#include "registrations/dm_manutencao_cadastro.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::ui::Dialogs;
using namespace zel::fiscal::tributacao;

namespace {

void mensagem(const QString& texto, zel::ui::Icon icone = zel::ui::Icon::Information)
{
    Dialogs::instance().message(QStringLiteral("Mensagem do Sistema"), texto, icone, zel::ui::BtnOk);
}

// Shows the message first and then throws, because the handlers that catch SilentAbort display
// nothing themselves. Being noreturn, it lets callers use it as a guard and carry on below without
// an else.
[[noreturn]] void recusar(const QString& texto, zel::ui::Icon icone = zel::ui::Icon::Information)
{
    mensagem(texto, icone);
    throw zel::ui::SilentAbort();
}

// An active data set also counts as having a row while it is being edited, even if it reports
// itself empty, so a rule still being typed in can be read. A null or closed data set gives false.
bool temLinha(const DataSet* ds) { return ds && ds->active() && (ds->editing() || !ds->isEmpty()); }

// A missing row or an unknown column gives an empty string, so callers can compare codes without
// checking first. Because of the trim, a field holding only blanks also fails the required-field
// check in AntesSalvar.
QString texto(const DataSet* ds, const QString& c)
{
    return temLinha(ds) && ds->findField(c) ? ds->field(c).asString().trimmed() : QString();
}

// The page is created without a parent; addTab hands it to the tab widget, which owns it from then
// on.
QWidget* pagina(QTabWidget* pai, const QString& titulo, const QString& nome)
{
    auto* w = new QWidget;
    w->setObjectName(nome);
    pai->addTab(w, titulo);
    return w;
}

// A column's display label, for the required-field warning.
const QHash<QString, QString>& rotulos()
{
    // The keys carry no TIC_ or TTT_ prefix, so one map serves both tables. A column added to the
    // required list needs an entry here, or its warning shows an empty name.
    static const QHash<QString, QString> r{{QStringLiteral("UF"), QStringLiteral("Estado")},
                                           {QStringLiteral("CFO_ID"), QStringLiteral("CFOP")},
                                           {QStringLiteral("ICMS_ORIG"), QStringLiteral("Origem")}};
    return r;
}

// The labels pair by position with the values of digitos(9): the third label, "2 - ...", goes with
// the value "2". Adding or moving an entry means keeping both lists in step.
QStringList origens()
{
    return {QStringLiteral("0 - Nacional"), QStringLiteral("1 - Estrangeira - Importação direta"),
            QStringLiteral("2 - Estrangeira - Adquirida no mercado interno"),
            QStringLiteral("3 - Nacional, conteúdo de importação superior a 40%"),
            QStringLiteral("4 - Nacional, produção conforme processos produtivos básicos"),
            QStringLiteral("5 - Nacional, conteúdo de importação inferior ou igual a 40%"),
            QStringLiteral("6 - Estrangeira - Importação direta, sem similar nacional"),
            QStringLiteral("7 - Estrangeira - Adquirida no mercado interno, sem similar nacional"),
            QStringLiteral("8 - Nacional, conteúdo de importação superior a 70%")};
}

// Gives "0" up to n - 1, so digitos(9) ends at "8"; zero gives an empty list.
QStringList digitos(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QString::number(i);
    return l;
}

} // namespace

// ===================================================================== state rows of a rule

TFrameLinhasUF::TFrameLinhasUF(Tabela t, DataSet* regra, QWidget* parent) : QWidget(parent), t_(t), regra_(regra)
{
    // The table picked here settles four things that must agree: the data set, the rule's key
    // column, the owner column in the rows and, further down, the prefix of the grid columns.
    const bool cust = t == Tabela::CustICMSUF;
    linhas_ = cust ? DMManutencaoCadastro().cdsTributacaoCustICMSUF : DMManutencaoCadastro().cdsTributacaoICMSUF;
    chaveRegra_ = cust ? QStringLiteral("TCI_ID") : QStringLiteral("TRT_ID");
    // This name is used twice: as the parameter that filters the rows in Recarregar and as the
    // column that Novo fills with the rule's key.
    dono_ = cust ? QStringLiteral("TTT_TCI_ID") : QStringLiteral("TIC_TRT_ID");
    auto* v = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    // The tooltips name F2, F6 and F3, but the buttons get no shortcut here; the rule dialog's
    // keyPressEvent turns those keys into clicks.
    auto botao = [&](const char* nome, const QString& texto, const QString& dica) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setText(texto);
        b->setToolTip(dica);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        barra->addWidget(b);
        return b;
    };
    btnNovo = botao("btnNovo", QStringLiteral("Novo"), QStringLiteral("Novo - F2"));
    btnExcluir = botao("btnExcluir", QStringLiteral("Excluir"), QStringLiteral("Excluir - F6"));
    btnEditar = botao("btnEditar", QStringLiteral("Editar"), QStringLiteral("Editar - F3"));
    barra->addStretch();
    v->addLayout(barra);
    grdUF = new zel::ui::DBGrid(this);
    grdUF->setObjectName(QStringLiteral("grdUF"));
    // The column list below holds only suffixes, so "UF" becomes TIC_UF for a rule's rows and
    // TTT_UF for a custom rule's rows.
    const QString p = cust ? QStringLiteral("TTT_") : QStringLiteral("TIC_");
    QList<zel::ui::GridColumn> cols;
    const QList<QPair<QString, QString>> colunas = {
        {QStringLiteral("ID"), QStringLiteral("Código")},
        {QStringLiteral("UF"), QStringLiteral("Estado")},
        {QStringLiteral("CFO_ID"), QStringLiteral("CFOP")},
        {QStringLiteral("ICMS_ORIG"), QStringLiteral("Origem")},
        {QStringLiteral("ICMS_CST"), QStringLiteral("CST")},
        {QStringLiteral("ICMS_CSOSN"), QStringLiteral("CSOSN")},
        {QStringLiteral("ICMS_MODBC"), QStringLiteral("Modalidade")},
        {QStringLiteral("ICMS_PREDBC"), QStringLiteral("Redução BC (%)")},
        {QStringLiteral("ICMS_PICMS"), QStringLiteral("ICMS (%)")},
        {QStringLiteral("ICMS_PINTERESTADUAL"), QStringLiteral("Interestadual (%)")},
        {QStringLiteral("ICMS_MOTDESICMS"), QStringLiteral("Motivo Desoneração")},
        {QStringLiteral("ICMS_IPI_INCLUSO"), QStringLiteral("IPI Incluso")},
        {QStringLiteral("ICMS_MODBCST"), QStringLiteral("Modalidade ST")},
        {QStringLiteral("ICMS_PMVAST"), QStringLiteral("Margem (%)")},
        {QStringLiteral("ICMS_PREDBCST"), QStringLiteral("Redução BC ST (%)")},
        {QStringLiteral("ICMS_PICMSST"), QStringLiteral("ICMS ST (%)")},
        {QStringLiteral("ICMS_UFST"), QStringLiteral("UF ST")},
        {QStringLiteral("ICMS_PCREDSN"), QStringLiteral("Crédito SN (%)")},
        {QStringLiteral("ICMS_PFCP"), QStringLiteral("FCP (%)")},
        {QStringLiteral("ICMS_PALIQUOTA_DESTINO"), QStringLiteral("Destino (%)")}};
    for (const auto& c : colunas)
        cols << zel::ui::GridColumn{p + c.first, c.second, c.first == QLatin1String("UF") ? 50 : 90};
    grdUF->bind(linhas_, cols);
    v->addWidget(grdUF);
    // SilentAbort means the user has already been told, so it ends here. It must not leave the
    // slot, since Qt does not support exceptions passing through its event loop from a handler.
    connect(btnNovo, &QToolButton::clicked, this, [this] {
        try { Novo(); } catch (const zel::ui::SilentAbort&) {}
    });
    connect(btnEditar, &QToolButton::clicked, this, [this] {
        try { Editar(); } catch (const zel::ui::SilentAbort&) {}
    });
    connect(btnExcluir, &QToolButton::clicked, this, [this] {
        try { Excluir(); } catch (const zel::ui::SilentAbort&) {}
    });
}

void TFrameLinhasUF::Recarregar()
{
    // Closing comes first, so a rule without a row or with a null key leaves the grid closed
    // instead of showing the rows of the rule loaded before.
    linhas_->close();
    if (temLinha(regra_) && !regra_->field(chaveRegra_).isNull()) {
        linhas_->setParam(dono_, regra_->field(chaveRegra_).value());
        linhas_->open();
    }
}

// Returns true or does not return at all: a refusal leaves through SilentAbort, which is why Novo
// and Editar ignore the result.
bool TFrameLinhasUF::regraInserida()
{
    // State rows point to their rule by key, so a rule still being inserted has to be saved first.
    // A rule in edit passes, since it is already stored.
    if (regra_->state() == DataSet::State::Insert)
        recusar(t_ == Tabela::CustICMSUF
                    ? QStringLiteral("A Tributação deverá estar inserida para cadastrar o ICMS X UF. Favor verificar.")
                    : QStringLiteral("A Tributação deverá estar inserida para cadastrar o ICMS. Favor verificar."));
    return true;
}

void TFrameLinhasUF::abrirEditor()
{
    // At most one editor is kept. If the previous one has already deleted itself, the QPointer is
    // null and this delete does nothing.
    delete editor.data();
    auto* e = new TfrmManutencaoTributacaoICMSUF(t_, linhas_, window());
    editor = e;
    const int r = zel::ui::Exibir(e);
    // After a modal run the dialog is finished, so it is deleted here, and the result was taken
    // beforehand. The rows are read again only when the editor was accepted.
    if (zel::ui::ExibirModal()) {
        delete e;
        if (r == QDialog::Accepted)
            Recarregar();
    } else {
        // Shown non-modally, the dialog outlives this call and deletes itself on closing, which
        // also resets the editor pointer. The rows are not reloaded on this path.
        e->setAttribute(Qt::WA_DeleteOnClose);
    }
}

void TFrameLinhasUF::Novo()
{
    regraInserida();
    // The rows may still be closed, for example when the rule had no key at the last reload, and
    // append needs them open.
    if (!linhas_->active())
        Recarregar();
    linhas_->append();
    // Ties the new row to its rule before the editor opens. The editor has no control for this
    // column, yet its AntesSalvar reads it to look for another row of the same state.
    linhas_->setValue(dono_, regra_->field(chaveRegra_).value());
    abrirEditor();
}

void TFrameLinhasUF::Editar()
{
    regraInserida();
    if (!linhas_->active() || linhas_->isEmpty())
        recusar(QStringLiteral("Favor selecionar o ICMS X UF para editar. Favor verificar."));
    // The state must be set before the editor is built: its AoPreparar tells a new row from a
    // saved one by Insert or Edit, and locks the state combo for a saved row.
    linhas_->edit();
    abrirEditor();
}

// Checks for a row before asking, so the user never confirms a deletion that has nothing to
// delete. Any answer other than yes leaves the row untouched.
void TFrameLinhasUF::Excluir()
{
    if (!linhas_->active() || linhas_->isEmpty())
        recusar(QStringLiteral("É necessário selecionar um ICMS X UF para ser excluído. Favor verificar."));
    if (Dialogs::instance().confirm(QStringLiteral("Você deseja excluir este registro?"),
                                    QStringLiteral("Excluir Registro")) != zel::ui::BtnYes)
        return;
    try {
        linhas_->remove();
    } catch (const std::exception& e) {
        // A deletion that fails, for instance because the database refuses it, is reported with
        // its reason and then turned into SilentAbort, which the click handler swallows without a
        // second message.
        Dialogs::instance().warning(QStringLiteral("Não foi possível excluir o ICMS X UF. Motivo: ") +
                                    QString::fromUtf8(e.what()));
        throw zel::ui::SilentAbort();
    }
}

// ===================================================================== the rule editor

TfrmManutencaoTributacao::TfrmManutencaoTributacao(QWidget* parent) : TfrmManutencaoBase(parent)
{
    setObjectName(QStringLiteral("frmManutencaoTributacao"));
    setWindowTitle(QStringLiteral("Tributação"));
    // This is the data module's own data set, not a copy. The caller moves it to the wanted rule
    // and into insert or edit, and the controls below follow it.
    DataSet* ds = DMManutencaoCadastro().cdsTributacao;
    DsPrincipal = ds;
    FCampoFocoInicial = QStringLiteral("TRT_DESCRICAO");
    // The data set and the prefix are set before icms.criar runs further down, because criar is
    // passed neither of them. The prefix is what lets the same ICMS controls serve the TRT_, TIC_
    // and TTT_ columns.
    icms.ds = ds;
    icms.prefixo = QStringLiteral("TRT_");

    // Header above the pages.
    auto* cab = new QWidget(this);
    auto* fc = new QFormLayout(cab);
    auto* codigo = EditCampo(cab, ds, QStringLiteral("TRT_ID"));
    codigo->setReadOnly(true);
    fc->addRow(QStringLiteral("Código"), codigo);
    fc->addRow(QStringLiteral("Descrição"), EditCampo(cab, ds, QStringLiteral("TRT_DESCRICAO")));
    auto* radios = new QHBoxLayout;
    // In these radio groups the captions and the stored values pair by position, so "Saída" stores
    // "S" and "Entrada" stores "E".
    rdgTRT_TIPO = new DBRadioGroup(QStringLiteral(" Tipo: "), ds, QStringLiteral("TRT_TIPO"),
                                   {QStringLiteral("Saída"), QStringLiteral("Entrada")},
                                   {QStringLiteral("S"), QStringLiteral("E")}, cab);
    rdgTRT_SITUACAO = new DBRadioGroup(QStringLiteral(" Situação: "), ds, QStringLiteral("TRT_SITUACAO"),
                                       {QStringLiteral("Ativo"), QStringLiteral("Inativo")},
                                       {QStringLiteral("A"), QStringLiteral("I")}, cab);
    radios->addWidget(rdgTRT_TIPO);
    radios->addWidget(rdgTRT_SITUACAO);
    fc->addRow(radios);
    // The base form's layout already holds the pages, so the header goes in at position 0 to stand
    // above them.
    if (auto* v = qobject_cast<QVBoxLayout*>(layout()))
        v->insertWidget(0, cab);

    // "Geral"
    pgcManutencao->setTabText(0, QStringLiteral("Geral"));
    tabGeral = tabSheet1;
    auto* vg = new QVBoxLayout(Panel2);
    auto* fg = new QFormLayout;
    lblCFOP = new QLabel(QStringLiteral("CFOP"), Panel2);
    fg->addRow(lblCFOP, EditCampo(Panel2, ds, QStringLiteral("TRT_CFOP")));
    vg->addLayout(fg);
    grpTributacao = new QGroupBox(QStringLiteral(" Tributação: "), Panel2);
    grpTributacao->setObjectName(QStringLiteral("grpTributacao"));
    auto* ft = new QFormLayout(grpTributacao);
    ft->addRow(QStringLiteral("NCM"), EditCampo(grpTributacao, ds, QStringLiteral("TRT_NCM")));
    ft->addRow(QStringLiteral("CEST"), EditCampo(grpTributacao, ds, QStringLiteral("TRT_CEST")));
    ft->addRow(QStringLiteral("Tipo do Item"), EditCampo(grpTributacao, ds, QStringLiteral("TRT_TIPO_ITEM")));
    vg->addWidget(grpTributacao);
    vg->addStretch();

    // "Tributos"
    tabTributos = pagina(pgcManutencao, QStringLiteral("Tributos"), QStringLiteral("tabTributos"));
    auto* vt = new QVBoxLayout(tabTributos);
    // The stored "0" and "1" are compared as text in paginasPorTipo and SairTipoTributacao, so
    // changing them here means changing them there as well.
    rdgTRT_TIPO_TRIBUTACAO = new DBRadioGroup(QStringLiteral(" Tipo de Tirbutação: "), ds,
                                              QStringLiteral("TRT_TIPO_TRIBUTACAO"),
                                              {QStringLiteral("ICMS"), QStringLiteral("ISSQN")},
                                              {QStringLiteral("0"), QStringLiteral("1")}, tabTributos);
    vt->addWidget(rdgTRT_TIPO_TRIBUTACAO);
    pgcTributos = new QTabWidget(tabTributos);
    pgcTributos->setObjectName(QStringLiteral("pgcTributos"));
    vt->addWidget(pgcTributos);

    tabICMS = pagina(pgcTributos, QStringLiteral("ICMS"), QStringLiteral("tabICMS"));
    auto* hi = new QHBoxLayout(tabICMS);
    auto* fi = new QFormLayout;
    fi->addRow(QStringLiteral("Origem"), ComboCampo(tabICMS, ds, QStringLiteral("TRT_ICMS_ORIG"), origens(), digitos(9)));
    icms.criar(tabICMS, fi);
    hi->addLayout(fi);
    auto* grpDifal = new QGroupBox(QStringLiteral(" Interestadual + Consumidor Final + Não Contribuinte: "), tabICMS);
    auto* fd = new QFormLayout(grpDifal);
    fd->addRow(QStringLiteral("FCP (%)"), EditCampo(grpDifal, ds, QStringLiteral("TRT_ICMS_PFCP")));
    fd->addRow(QStringLiteral("Destino (%)"), EditCampo(grpDifal, ds, QStringLiteral("TRT_ICMS_PALIQUOTA_DESTINO")));
    auto* vd = new QVBoxLayout;
    vd->addWidget(grpDifal);
    vd->addStretch();
    hi->addLayout(vd);

    // This page has the same caption as tabICMS on purpose of display only: AoPreparar leaves just
    // one of the two visible, depending on the configuration.
    tabICMSUF = pagina(pgcTributos, QStringLiteral("ICMS"), QStringLiteral("tabICMSUF"));
    // The frame receives the rule's data set, not a key, so it reads the current key whenever it
    // reloads or adds a row.
    frmUF = new TFrameLinhasUF(TFrameLinhasUF::Tabela::ICMSUF, ds, tabICMSUF);
    (new QVBoxLayout(tabICMSUF))->addWidget(frmUF);

    tabIPI = pagina(pgcTributos, QStringLiteral("IPI"), QStringLiteral("tabIPI"));
    auto* fp = new QFormLayout(tabIPI);
    fp->addRow(QStringLiteral("Enquadramento"), EditCampo(tabIPI, ds, QStringLiteral("TRT_IPI_CLENQ")));
    fp->addRow(QStringLiteral("CNPJ do produtor da mercadoria"), EditCampo(tabIPI, ds, QStringLiteral("TRT_IPI_CNPJPROD")));
    fp->addRow(QStringLiteral("Selo"), EditCampo(tabIPI, ds, QStringLiteral("TRT_IPI_CSELO")));
    fp->addRow(QStringLiteral("Quantidade do Selo"), EditCampo(tabIPI, ds, QStringLiteral("TRT_IPI_QSELO")));
    fp->addRow(QStringLiteral("Enquadramento Legal"), EditCampo(tabIPI, ds, QStringLiteral("TRT_IPI_CENQ")));
    // The same list serves as captions and as values, so what the user sees is exactly the code
    // kept in the column. The leading zeros are part of the code.
    const QStringList cstIPI{"00", "01", "02", "03", "04", "05", "49", "50", "51", "52", "53", "54", "55", "99"};
    fp->addRow(QStringLiteral("CST"), ComboCampo(tabIPI, ds, QStringLiteral("TRT_IPI_CST"), cstIPI, cstIPI));
    edtIPI = EditCampo(tabIPI, ds, QStringLiteral("TRT_IPI_PIPI"));
    fp->addRow(QStringLiteral("IPI (%)"), edtIPI);
    rdgTRT_IPI_FRETE = new DBRadioGroup(QStringLiteral(" Frete por Interligada: "), ds, QStringLiteral("TRT_IPI_FRETE"),
                                        {QStringLiteral("Sim"), QStringLiteral("Não")},
                                        {QStringLiteral("S"), QStringLiteral("N")}, tabIPI);
    fp->addRow(rdgTRT_IPI_FRETE);

    QStringList cstPis;
    // Codes are padded to two digits in base 10, so 1 becomes "01" while 49 stays "49". PIS and
    // COFINS share the finished list.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 49, 50, 51, 52, 53, 54, 55, 56, 60, 61, 62, 63, 64, 65, 66, 67, 70, 71,
                  72, 73, 74, 75, 98, 99})
        cstPis << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    // PIS and COFINS pages differ only in title and columns, so one builder makes both. The two
    // rate inputs come back through the pointer arguments, because aplicarPISCOFINS later enables
    // them by the tax code.
    auto pisCofins = [&](const QString& titulo, const char* nome, const char* cst, const char* aliq, const char* st,
                         QWidget** eAliq, QWidget** eST) {
        QWidget* tab = pagina(pgcTributos, titulo, QLatin1String(nome));
        auto* v = new QVBoxLayout(tab);
        auto* n = new QGroupBox(QStringLiteral(" Normal: "), tab);
        auto* fn = new QFormLayout(n);
        fn->addRow(QStringLiteral("CST"), ComboCampo(n, ds, QLatin1String(cst), cstPis, cstPis));
        *eAliq = EditCampo(n, ds, QLatin1String(aliq));
        fn->addRow(titulo + QStringLiteral(" (%)"), *eAliq);
        v->addWidget(n);
        auto* s = new QGroupBox(QStringLiteral(" Substituição Tributária: "), tab);
        auto* fs = new QFormLayout(s);
        *eST = EditCampo(s, ds, QLatin1String(st));
        fs->addRow(titulo + QStringLiteral(" ST (%)"), *eST);
        v->addWidget(s);
        v->addStretch();
        return tab;
    };
    tabPIS = pisCofins(QStringLiteral("PIS"), "tabPIS", "TRT_PIS_CST", "TRT_PIS_PPIS", "TRT_PISST_PPIS", &edtPIS, &edtPISST);
    tabCOFINS = pisCofins(QStringLiteral("COFINS"), "tabCOFINS", "TRT_COFINS_CST", "TRT_COFINS_PCOFINS",
                          "TRT_COFINSST_PCOFINS", &edtCOFINS, &edtCOFINSST);

    tabISSQN = pagina(pgcTributos, QStringLiteral("ISSQN"), QStringLiteral("tabISSQN"));
    auto* fs = new QFormLayout(tabISSQN);
    fs->addRow(QStringLiteral("Alíquota (%)"), EditCampo(tabISSQN, ds, QStringLiteral("TRT_ISSQN_VALIQ")));
    fs->addRow(new DBRadioGroup(QStringLiteral(" Código de Tributação: "), ds, QStringLiteral("TRT_ISSQN_CSITTRIB"),
                                {QStringLiteral("Normal"), QStringLiteral("Retida"), QStringLiteral("Substituta"),
                                 QStringLiteral("Isenta")},
                                {QStringLiteral("N"), QStringLiteral("R"), QStringLiteral("S"), QStringLiteral("I")},
                                tabISSQN));
    fs->addRow(QStringLiteral("Código do Serviço"), EditCampo(tabISSQN, ds, QStringLiteral("TRT_ISSQN_CSERVICO")));
    fs->addRow(QStringLiteral("País"), EditCampo(tabISSQN, ds, QStringLiteral("TRT_ISSQN_CPAIS")));
    fs->addRow(QStringLiteral("Processo"), EditCampo(tabISSQN, ds, QStringLiteral("TRT_ISSQN_NPROCESSO")));
    // Here "Não" is stored as "2", not as "0" or "N" as in other groups; code that tests this
    // column has to compare with "1" and "2".
    fs->addRow(new DBRadioGroup(QStringLiteral(" Incentivo Fiscal? "), ds, QStringLiteral("TRT_ISSQN_INDINCENTIVO"),
                                {QStringLiteral("Sim"), QStringLiteral("Não")}, {QStringLiteral("1"), QStringLiteral("2")},
                                tabISSQN));
    fs->addRow(QStringLiteral("Município do Fato Gerador"), EditCampo(tabISSQN, ds, QStringLiteral("TRT_ISSQN_CMUNFG")));
    fs->addRow(QStringLiteral("Item da Lista de Serviços"), EditCampo(tabISSQN, ds, QStringLiteral("TRT_ISSQN_CLISTSERV")));
    fs->addRow(QStringLiteral("Exigibilidade"),
               ComboCampo(tabISSQN, ds, QStringLiteral("TRT_ISSQN_INDISS"),
                          {QStringLiteral("1 - Exigível"), QStringLiteral("2 - Não incidência"), QStringLiteral("3 - Isenção"),
                           QStringLiteral("4 - Exportação"), QStringLiteral("5 - Imunidade"),
                           QStringLiteral("6 - Exigibilidade Suspensa por Decisão Judicial"),
                           QStringLiteral("7 - Exigibilidade Suspensa por Processo Administrativo")},
                          {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}));
    fs->addRow(QStringLiteral("Município de Incidência"), EditCampo(tabISSQN, ds, QStringLiteral("TRT_ISSQN_CMUN")));

    tabECF = pagina(pgcManutencao, QStringLiteral("ECF"), QStringLiteral("tabECF"));
    auto* fe = new QFormLayout(tabECF);
    fe->addRow(new DBRadioGroup(QStringLiteral(" IPPT: "), ds, QStringLiteral("TRT_IPPT"),
                                {QStringLiteral("Próprio"), QStringLiteral("Terceiro")},
                                {QStringLiteral("P"), QStringLiteral("T")}, tabECF));
    // The values do not follow the captions' initials: "Não Tributado" is stored as "F" and "N"
    // stands for "ISSQN".
    fe->addRow(new DBRadioGroup(QStringLiteral(" Situação Tributária: "), ds, QStringLiteral("TRT_PAF_P_ST"),
                                {QStringLiteral("Tributado"), QStringLiteral("Substituição"), QStringLiteral("Isento"),
                                 QStringLiteral("Não Tributado"), QStringLiteral("ISSQN")},
                                {QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("F"),
                                 QStringLiteral("N")},
                                tabECF));
    fe->addRow(new DBRadioGroup(QStringLiteral(" IAT: "), ds, QStringLiteral("TRT_IAT"),
                                {QStringLiteral("Arredondamento"), QStringLiteral("Truncamento")},
                                {QStringLiteral("A"), QStringLiteral("T")}, tabECF));
    fe->addRow(QStringLiteral("Totalizador Parcial"), EditCampo(tabECF, ds, QStringLiteral("TRT_TOTALIZADOR_PARCIAL")));
    fe->addRow(QStringLiteral("ICMS ST"), EditCampo(tabECF, ds, QStringLiteral("TRT_ICMS_ST")));

    // The tax type acts as soon as an option is chosen, unlike the tax code combos, which act when
    // focus leaves them through AoSairControle.
    connect(rdgTRT_TIPO_TRIBUTACAO, &DBRadioGroup::escolhido, this, [this] { SairTipoTributacao(); });
    resize(820, 640);
}

bool TfrmManutencaoTributacao::emManutencao() const { return DsPrincipal && DsPrincipal->editing(); }

// Type "0" enables the ICMS page and disables ISSQN; "1" does the reverse. With no type chosen
// yet, both are disabled. The per-state page is not touched here.
void TfrmManutencaoTributacao::paginasPorTipo()
{
    const QString tipo = texto(DsPrincipal, QStringLiteral("TRT_TIPO_TRIBUTACAO"));
    tabICMS->setEnabled(tipo == QLatin1String("0"));
    tabISSQN->setEnabled(tipo == QLatin1String("1"));
}

void TfrmManutencaoTributacao::AoPreparar()
{
    // The regime and the configuration are read on every preparation, before anything that depends
    // on them: the ICMS inputs need FCRT and the choice of ICMS page needs FTipoTributacao.
    FCRT = DMManutencaoFiscal().GetCRT();
    FTipoTributacao = DMManutencaoFiscal().GetParametroTributacaoTipoTributacao();
    icms.aplicarRegime(FCRT);
    // The inputs are matched to the stored tax codes only while the rule is in insert or edit,
    // since aplicarIPI may also write to the row.
    if (emManutencao()) {
        aplicarIPI();
        icms.desabilitar();
        icms.habilitar(FCRT);
        // Passing false for limpar means that opening a rule only sets what is enabled and leaves
        // the stored PIS and COFINS rates alone. They are emptied only once the user leaves the
        // tax code combo.
        aplicarPISCOFINS("TRT_PIS_CST", edtPIS, edtPISST, false, "TRT_PIS_PPIS");
        aplicarPISCOFINS("TRT_COFINS_CST", edtCOFINS, edtCOFINSST, false, "TRT_COFINS_PCOFINS");
    }
    paginasPorTipo();
    // Only "S" selects the rule's own ICMS page. Any other value, an empty one included, selects
    // the page with the rows per state.
    const bool composta = FTipoTributacao != QLatin1String("S");
    pgcTributos->setTabVisible(pgcTributos->indexOf(tabICMS), !composta);
    pgcTributos->setTabVisible(pgcTributos->indexOf(tabICMSUF), composta);
    grpTributacao->setToolTip(composta ? QStringLiteral(" Campos Auxiliares dos Produtos (serão migrados para os produtos "
                                                        "ao selecionar as tributações): ")
                                       : QStringLiteral(" Tributação: "));
    lblCFOP->setToolTip(composta ? QStringLiteral("CFOP (Utilizado em Itens de Nota Fiscal com ISSQN)")
                                 : QStringLiteral("CFOP"));
    // A saved rule keeps its direction.
    rdgTRT_TIPO->setEnabled(!(DsPrincipal && DsPrincipal->state() == DataSet::State::Edit));
    // Comes after the page choice and runs in either configuration. A rule with a null key leaves
    // the grid closed.
    frmUF->Recarregar();
}

void TfrmManutencaoTributacao::AposExibir()
{
    // The lookup may find no control for the column, in which case focus stays where it is.
    if (QWidget* w = controleDoCampo(QStringLiteral("TRT_DESCRICAO")))
        w->setFocus();
}

void TfrmManutencaoTributacao::SairTipoTributacao()
{
    // The pages follow the chosen type even outside insert or edit; the return below guards only
    // the part that writes to the row or changes the ICMS inputs.
    paginasPorTipo();
    if (!emManutencao())
        return;
    const QString tipo = texto(DsPrincipal, QStringLiteral("TRT_TIPO_TRIBUTACAO"));
    if (tipo == QLatin1String("1")) {
        // A rule taxed by ISSQN keeps no ICMS data. The origin is emptied by its full column name,
        // while the other columns come as suffixes that icms.coluna turns into names.
        Esvaziar(DsPrincipal, QStringLiteral("TRT_ICMS_ORIG"));
        for (const QString& s : CamposICMSLimparISSQN())
            Esvaziar(DsPrincipal, icms.coluna(s));
    } else if (tipo == QLatin1String("0")) {
        // Back on ICMS, only the code combo is opened: CSOSN when the regime is 1, CST otherwise.
        // The remaining inputs wait until a code is chosen and SairICMS runs. The lookup result is
        // used directly, so criar must have registered both names in campos.
        icms.desabilitar();
        icms.campos.value(FCRT == 1 ? QStringLiteral("CSOSN") : QStringLiteral("CST"))->setEnabled(true);
    }
}

// The order matters: inputs opened for the previous code are closed first, then those of the new
// code are opened, and only then are values cleared, with the new code already in effect.
void TfrmManutencaoTributacao::SairICMS()
{
    icms.desabilitar();
    icms.habilitar(FCRT);
    icms.limpar(FCRT);
}

// The IPI code decides on the rate and the freight option together, but only the rate is emptied
// when the code does not allow one. The write is skipped outside insert or edit, so viewing a rule
// changes nothing.
void TfrmManutencaoTributacao::aplicarIPI()
{
    const bool h = IPIAliquotaHabilitada(texto(DsPrincipal, QStringLiteral("TRT_IPI_CST")));
    edtIPI->setEnabled(h);
    rdgTRT_IPI_FRETE->setEnabled(h);
    if (!h && emManutencao())
        Esvaziar(DsPrincipal, QStringLiteral("TRT_IPI_PIPI"));
}

void TfrmManutencaoTributacao::SairIPI() { aplicarIPI(); }

// Serves PIS and COFINS alike, and both follow the PIS rules for the tax code. cst and coluna are
// column names; limpar says whether the rate may be emptied as well as disabled.
void TfrmManutencaoTributacao::aplicarPISCOFINS(const char* cst, QWidget* aliquota, QWidget* st, bool limpar,
                                                const char* coluna)
{
    const QString c = texto(DsPrincipal, QLatin1String(cst));
    aliquota->setEnabled(PISAliquotaHabilitada(c));
    // The ST rate stays open whatever the code says; only the normal rate depends on it.
    st->setEnabled(true);
    // Emptying has its own test, separate from the one that enables the input, so a disabled rate
    // is not necessarily an emptied one.
    if (limpar && emManutencao() && PISLimparAliquota(c))
        Esvaziar(DsPrincipal, QLatin1String(coluna));
}

// Passes true for limpar because the user has just left the combo, so a rate that no longer fits
// the new code may go.
void TfrmManutencaoTributacao::SairPIS() { aplicarPISCOFINS("TRT_PIS_CST", edtPIS, edtPISST, true, "TRT_PIS_PPIS"); }

void TfrmManutencaoTributacao::SairCOFINS()
{
    aplicarPISCOFINS("TRT_COFINS_CST", edtCOFINS, edtCOFINSST, true, "TRT_COFINS_PCOFINS");
}

// Called with the control that lost focus. Anything that is not a data-bound combo is ignored, and
// combos are told apart by column name, so renaming a column in the constructor also means
// changing it here.
void TfrmManutencaoTributacao::AoSairControle(QWidget* w)
{
    auto* c = qobject_cast<zel::ui::DBComboBox*>(w);
    if (!c)
        return;
    const QString f = c->fieldName();
    // Either code leads to the same step; SairICMS passes on the regime, which tells the ICMS
    // controls which of the two applies.
    if (f == QLatin1String("TRT_ICMS_CST") || f == QLatin1String("TRT_ICMS_CSOSN"))
        SairICMS();
    else if (f == QLatin1String("TRT_IPI_CST"))
        SairIPI();
    else if (f == QLatin1String("TRT_PIS_CST"))
        SairPIS();
    else if (f == QLatin1String("TRT_COFINS_CST"))
        SairCOFINS();
}

void TfrmManutencaoTributacao::AntesSalvar()
{
    // The base checks run first, and an exception from them skips the ones below.
    TfrmManutencaoBase::AntesSalvar();
    DataSet* ds = DsPrincipal;
    // An empty answer means the combination is accepted; otherwise it is the text to show. The
    // CFOP goes in as the raw field value, while the codes go in as trimmed text.
    const QString m = VerificarTributacao(texto(ds, QStringLiteral("TRT_TIPO")), ds->field(QStringLiteral("TRT_CFOP")).value(),
                                          texto(ds, QStringLiteral("TRT_IPI_CST")), texto(ds, QStringLiteral("TRT_PIS_CST")),
                                          texto(ds, QStringLiteral("TRT_COFINS_CST")));
    if (!m.isEmpty()) {
        Dialogs::instance().warning(m);
        throw zel::ui::SilentAbort();
    }
    // Only a saved rule can already be used by products, so a new one may be stored as inactive at
    // once. The product lookup comes last in the condition and runs only when the first two parts
    // hold.
    if (ds->state() == DataSet::State::Edit && texto(ds, QStringLiteral("TRT_SITUACAO")) == QLatin1String("I") &&
        DMManutencaoFiscal().ExisteTributacaoProduto(ds->field(QStringLiteral("TRT_ID")).value().toInt()))
        recusar(QStringLiteral("Essa tributação não poderá ser \"Inativa\" pois já existe produto que está utilizando. "
                               "Favor verificar."));
}

void TfrmManutencaoTributacao::keyPressEvent(QKeyEvent* e)
{
    // The keys work only while the per-state page is the one in front on both tab levels and no
    // modifier is held; Shift+F2, for instance, goes on to the base form.
    if (pgcManutencao->currentWidget() == tabTributos && pgcTributos->currentWidget() == tabICMSUF &&
        e->modifiers() == Qt::NoModifier) {
        QToolButton* b = e->key() == Qt::Key_F2 ? frmUF->btnNovo
                         : e->key() == Qt::Key_F6 ? frmUF->btnExcluir
                         : e->key() == Qt::Key_F3 ? frmUF->btnEditar
                                                  : nullptr;
        // The key is consumed even if the button is disabled or hidden, so the base form never
        // gives F2, F3 or F6 another meaning on this page. Using click() goes through the slots
        // that catch SilentAbort.
        if (b) {
            if (b->isEnabled() && b->isVisible())
                b->click();
            return;
        }
    }
    TfrmManutencaoBase::keyPressEvent(e);
}

// ===================================================================== a state row

TfrmManutencaoTributacaoICMSUF::TfrmManutencaoTributacaoICMSUF(TFrameLinhasUF::Tabela t, DataSet* linhas,
                                                               QWidget* parent)
    : TfrmManutencaoBase(parent), t_(t)
{
    const bool cust = t == TFrameLinhasUF::Tabela::CustICMSUF;
    setObjectName(cust ? QStringLiteral("frmManutencaoTributacaoCustICMSUF") : QStringLiteral("frmManutencaoTributacaoICMSUF"));
    setWindowTitle(cust ? QStringLiteral("Tributação Customizada ICMS X UF") : QStringLiteral("Tributação ICMS X UF"));
    // The state row, not the rule, is the main data set of this dialog, so the state tests in
    // AoPreparar and AntesSalvar refer to the row.
    DsPrincipal = linhas;
    icms.ds = linhas;
    icms.prefixo = cust ? QStringLiteral("TTT_") : QStringLiteral("TIC_");
    icms.linhaUF = true;

    auto* cab = new QWidget(this);
    auto* fc = new QFormLayout(cab);
    auto* codigo = EditCampo(cab, linhas, col("ID"));
    codigo->setReadOnly(true);
    fc->addRow(QStringLiteral("Código"), codigo);
    if (auto* v = qobject_cast<QVBoxLayout*>(layout()))
        v->insertWidget(0, cab);

    pgcManutencao->setTabText(0, QStringLiteral("Configuração"));
    auto* h = new QHBoxLayout(Panel2);
    auto* f = new QFormLayout;
    cbxUF = ComboCampo(Panel2, linhas, col("UF"), EstadosTributacao(), EstadosTributacao());
    f->addRow(QStringLiteral("Estado"), cbxUF);
    f->addRow(QStringLiteral("CFOP"), EditCampo(Panel2, linhas, col("CFO_ID")));
    f->addRow(QStringLiteral("Origem"), ComboCampo(Panel2, linhas, col("ICMS_ORIG"), origens(), digitos(9)));
    auto* grp = new QGroupBox(QStringLiteral(" Tributação: "), Panel2);
    auto* fg = new QFormLayout(grp);
    icms.criar(grp, fg);
    // A neutral caption until AoPreparar knows the regime and replaces it with "CSOSN" or "CST".
    icms.lblCST->setText(QStringLiteral("CST/CSOSN"));
    f->addRow(grp);
    h->addLayout(f);
    auto* lado = new QVBoxLayout;
    auto* difal = new QGroupBox(QStringLiteral(" Interestadual + Consumidor Final + Não Contribuinte: "), Panel2);
    auto* fd = new QFormLayout(difal);
    fd->addRow(QStringLiteral("FCP (%)"), EditCampo(difal, linhas, col("ICMS_PFCP")));
    fd->addRow(QStringLiteral("Destino (%)"), EditCampo(difal, linhas, col("ICMS_PALIQUOTA_DESTINO")));
    lado->addWidget(difal);
    btnCarregarAliquotas = new QToolButton(Panel2);
    btnCarregarAliquotas->setObjectName(QStringLiteral("btnCarregarAliquotas"));
    btnCarregarAliquotas->setText(QStringLiteral("Carregar Alíquotas"));
    btnCarregarAliquotas->setToolTip(QStringLiteral("Ctrl + A - Carregar Alíquotas"));
    lado->addWidget(btnCarregarAliquotas);
    lado->addStretch();
    h->addLayout(lado);
    connect(btnCarregarAliquotas, &QToolButton::clicked, this, [this] { CarregarAliquotas(); });
    resize(760, 600);
}

// Expects everything after the table prefix: "ICMS_PFCP" gives TIC_ICMS_PFCP or TTT_ICMS_PFCP. It
// works only once icms.prefixo is set, which is why the constructor does that before creating
// controls.
QString TfrmManutencaoTributacaoICMSUF::col(const char* sufixo) const { return icms.prefixo + QLatin1String(sufixo); }

void TfrmManutencaoTributacaoICMSUF::AoPreparar()
{
    FCRT = DMManutencaoFiscal().GetCRT();
    icms.aplicarRegime(FCRT);
    icms.lblCST->setText(FCRT == 1 ? QStringLiteral("CSOSN") : QStringLiteral("CST"));
    // A saved row keeps its state.
    const bool nova = DsPrincipal->state() == DataSet::State::Insert;
    // The duplicate check in AntesSalvar runs only for new rows, and it can rely on this lock: a
    // saved row cannot be moved to a state that already has one.
    cbxUF->setEnabled(nova);
    cbxUF->setFocusPolicy(nova ? Qt::StrongFocus : Qt::NoFocus);
    auto empresa = DMManutencaoFiscal().GetEmpresa();
    // Kept for CarregarAliquotas, where it is the origin of the rates. Without a company row it
    // stays empty.
    uf_ = empresa && !empresa->isEmpty() ? empresa->value(QStringLiteral("EMP_UF")).toString() : QString();
    // The state combo of a saved row is disabled and cannot take focus, so typing starts at the
    // CFOP instead.
    FCampoFocoInicial = nova ? col("UF") : col("CFO_ID");
}

void TfrmManutencaoTributacaoICMSUF::SairICMS()
{
    icms.desabilitar();
    icms.habilitar(FCRT);
    icms.limpar(FCRT);
}

// The names are built through icms.coluna, so the same test works for both tables, whichever
// prefix the dialog was given.
void TfrmManutencaoTributacaoICMSUF::AoSairControle(QWidget* w)
{
    if (auto* c = qobject_cast<zel::ui::DBComboBox*>(w))
        if (c->fieldName() == icms.coluna(QStringLiteral("CST")) || c->fieldName() == icms.coluna(QStringLiteral("CSOSN")))
            SairICMS();
}

// With the company in SP and a row for RJ, PICMS receives the rate SP to SP, PINTERESTADUAL the
// rate SP to RJ, and PICMSST the rate RJ to RJ. Values already typed in are overwritten.
void TfrmManutencaoTributacaoICMSUF::CarregarAliquotas()
{
    DataSet* ds = DsPrincipal;
    // The button and Ctrl+A both lead here without checking the state first, and values can be set
    // only in insert or edit.
    if (!ds->editing())
        return;
    const QString destino = texto(ds, col("UF"));
    // Writes only to an input that exists and is enabled, so a rate that the current tax code
    // rules out is not filled in behind the user's back.
    auto escrever = [&](const char* sufixo, double v) {
        if (QWidget* w = icms.campos.value(QLatin1String(sufixo)); w && w->isEnabled())
            ds->setValue(icms.coluna(QLatin1String(sufixo)), v);
    };
    escrever("PICMS", DMManutencaoFiscal().GetAliquotaInterestadual(uf_, uf_));
    const double inter = DMManutencaoFiscal().GetAliquotaInterestadual(uf_, destino);
    ds->setValue(icms.coluna(QStringLiteral("PINTERESTADUAL")), inter);   // never disabled
    escrever("PICMSST", DMManutencaoFiscal().GetAliquotaInterestadual(destino, destino));
}

void TfrmManutencaoTributacaoICMSUF::AntesSalvar()
{
    TfrmManutencaoBase::AntesSalvar();
    DataSet* ds = DsPrincipal;
    // Required: the state, and for a rule's rows also the CFOP and the origin.
    QStringList obrigatorios{QStringLiteral("UF")};
    // Rows of a custom rule may leave the CFOP and the origin blank; for them only the state is
    // required.
    if (t_ == TFrameLinhasUF::Tabela::ICMSUF)
        obrigatorios << QStringLiteral("CFO_ID") << QStringLiteral("ICMS_ORIG");
    for (const QString& s : obrigatorios)
        if (texto(ds, icms.prefixo + s).isEmpty()) {
            // Stops at the first blank field in list order, so the user gets one warning at a
            // time, with the focus already on the input to fill.
            Dialogs::instance().warning(QStringLiteral("Preencha o campo \" ") + rotulos().value(s) + QLatin1Char('"'));
            if (QWidget* w = controleDoCampo(icms.prefixo + s))
                w->setFocus();
            throw zel::ui::SilentAbort();
        }
    // A row in edit cannot change its state, and searching for its state would find the row
    // itself, so the duplicate search is for new rows only.
    if (ds->state() != DataSet::State::Insert)
        return;
    const bool cust = t_ == TFrameLinhasUF::Tabela::CustICMSUF;
    // The rule's key, written by TFrameLinhasUF::Novo right after the append. The same state may
    // appear under different rules, so the search needs the key together with the state.
    const int dono = ds->field(cust ? QStringLiteral("TTT_TCI_ID") : QStringLiteral("TIC_TRT_ID")).value().toInt();
    const QString uf = texto(ds, col("UF"));
    const bool existe = cust ? DMManutencaoFiscal().PossuiTributacaoCustEstado(dono, uf)
                             : DMManutencaoFiscal().PossuiTributacaoEstado(dono, uf);
    if (existe) {
        mensagem(QStringLiteral("Já existe configuração de ICMS para este estado. Favor verificar."));
        // Focus goes back to the state, the value to change, before the exception stops the save.
        // The row stays in insert, so the other entries are kept.
        cbxUF->setFocus();
        throw zel::ui::SilentAbort();
    }
}

void TfrmManutencaoTributacaoICMSUF::keyPressEvent(QKeyEvent* e)
{
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+A is passed on. The dialog sees the key
    // only when the focused control has not used it itself.
    if (e->key() == Qt::Key_A && e->modifiers() == Qt::ControlModifier) {
        CarregarAliquotas();
        return;
    }
    TfrmManutencaoBase::keyPressEvent(e);
}
