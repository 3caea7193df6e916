/*
 * Picker dialogs that let the user choose a tax code or an operation and hand the choice back as a
 * small result struct or, in one case, a bool plus the current row of a shared dataset. Two ways
 * of searching are used: some pickers run a new LIKE query for the typed text, while the ones
 * built on TFrm_Filtro_Codigo load the whole list once and move the current row to a matching
 * number. A showing clears status, positions CDS_Filtro, calls exibir, and then reads the current
 * row before the dataset is closed. The pickers are reused between showings, so whatever the last
 * one left behind has to be reset first.
 */
#include "notes_legacy/forms/frm_filtros_nf.h"

#include "app/config/pesquisa_sql.h"
#include "notes_legacy/dm_cadastro_nf.h"
#include "platform/dialogs/dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

using zel::db::DataSet;

namespace {
const QString kDigiteValor = QStringLiteral("Digite um valor para pesquisar!");

} // namespace

// --- CST ---------------------------------------------------------------------------------------

TFrm_Filtro_CST::TFrm_Filtro_CST(QWidget* parent)
    : TFrm_Filtro_Base(QStringLiteral("CST IPI"),
                       {{QStringLiteral("cst"), QStringLiteral("Codigo"), 80},
                        {QStringLiteral("descricao"), QStringLiteral("Descrição"), 460}},
                       parent)
{
    setObjectName(QStringLiteral("Frm_Filtro_CST"));
    // textEdited fires only for the user's own typing, so the clear() in executar does not run a
    // query of its own.
    connect(Edt_Pesquisa, &QLineEdit::textEdited, this, [this](const QString& t) { Pesquisar(t); });
}

// Runs the query again for the given text, matching it against description or code. It is reached
// from typing, from the button and from executar; unlike the button, typing may pass an empty
// text.
void TFrm_Filtro_CST::Pesquisar(const QString& texto)
{
    // The statement is changed only while the dataset is closed, and the parameters are set after
    // the SQL that names them.
    CDS_Filtro->close();
    CDS_Filtro->clearParams();
    CDS_Filtro->setSql(QStringLiteral("SELECT cst, descricao FROM nf_cst WHERE descricao LIKE :p1 ESCAPE '\\\\' "
                                      "OR cst LIKE :p2 ESCAPE '\\\\' ORDER BY descricao"));
    const QString p = PadraoContem(texto);
    CDS_Filtro->setParam(QStringLiteral("p1"), p);
    CDS_Filtro->setParam(QStringLiteral("p2"), p);
    CDS_Filtro->open();
}

void TFrm_Filtro_CST::Btn_PesquisarClick()
{
    if (Edt_Pesquisa->text().isEmpty()) {
        zel::ui::Dialogs::instance().information(kDigiteValor);
        return;
    }
    Pesquisar(Edt_Pesquisa->text());
}

// Queries before showing, so the grid opens already filled for texto. The fields are filled from
// the current row whatever status says, so a caller must test F_retorno before using F_id.
TFiltrocst TFrm_Filtro_CST::executar(const QString& texto)
{
    // The instance is reused: without this reset a choice confirmed last time would still count if
    // the user now leaves without choosing.
    status = false;
    Edt_Pesquisa->clear();
    Pesquisar(texto);
    CDS_Filtro->first();
    exibir();
    TFiltrocst r;
    if (CDS_Filtro->active() && !CDS_Filtro->isEmpty()) {
        r.F_id = CDS_Filtro->field(QStringLiteral("cst")).asString();
        r.F_nome = CDS_Filtro->field(QStringLiteral("descricao")).asString();
    }
    r.F_retorno = status;
    CDS_Filtro->close();
    return r;
}

TFiltrocst TFrm_Filtro_CST::ShowForm()
{
    return executar(QString());
}

TFiltrocst TFrm_Filtro_CST::ShowForm(const QString& codigo)
{
    return executar(codigo);
}

// --- pickers by code ---------------------------------------------------------------------------

TFrm_Filtro_Codigo::TFrm_Filtro_Codigo(const QString& caption, const QList<zel::ui::GridColumn>& colunas,
                                       QWidget* parent)
    : TFrm_Filtro_Base(caption, colunas, parent)
{
    // No button is needed here, since each change of the text moves the row within the rows
    // already loaded.
    Btn_Pesquisar->hide();
    Edt_Pesquisa->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edt_Pesquisa));
    connect(Edt_Pesquisa, &QLineEdit::textChanged, this, [this](const QString& t) { Localizar(t); });
}

// Moves to the first row whose code equals the typed number; it neither filters nor matches
// prefixes. With only 5101 and 5102 loaded, typing 5, 51 and 510 leaves the row alone, and 5102
// then moves it.
void TFrm_Filtro_Codigo::Localizar(const QString& texto)
{
    if (!CDS_Filtro->active())
        return;
    bool ok = false;
    const qlonglong n = texto.toLongLong(&ok);
    // Empty text, or a number too large for 64 bits, is searched as 0, so it lands on a code such
    // as "00" if there is one.
    const qlonglong procurado = ok ? n : 0;
    // Codes are compared as numbers (an IPI CST "01" is 1); without an equal code the row stays.
    for (int i = 0; i < CDS_Filtro->recordCount(); ++i) {
        bool numero = false;
        const qlonglong c = CDS_Filtro->valueAt(i, campoCodigo).toString().trimmed().toLongLong(&numero);
        // The numero test keeps out codes that are not numbers: they convert to 0 and would
        // otherwise match an empty search.
        if (numero && c == procurado) {
            CDS_Filtro->moveTo(i);
            return;
        }
    }
}

// Common start of a showing. A null codigo leaves the first row current, while an empty string
// still goes through Localizar and looks for code 0. A dataset that is already open is not read
// again.
void TFrm_Filtro_Codigo::preparar(const QString* codigo)
{
    if (!CDS_Filtro->active())
        CDS_Filtro->open();
    status = false;
    // Clearing emits textChanged, which would call Localizar with an empty text; the signals are
    // held back so that only codigo decides the starting row.
    Edt_Pesquisa->blockSignals(true);
    Edt_Pesquisa->clear();
    Edt_Pesquisa->blockSignals(false);
    CDS_Filtro->first();
    if (codigo)
        Localizar(*codigo);
}

TFrm_Filtro_CFOP::TFrm_Filtro_CFOP(QWidget* parent)
    : TFrm_Filtro_Codigo(QStringLiteral("CFOP"),
                         {{QStringLiteral("codigo"), QStringLiteral("Codigo"), 70},
                          {QStringLiteral("nat_op"), QStringLiteral("Natureza"), 420},
                          {QStringLiteral("tipo"), QStringLiteral("Tipo"), 50}},
                         parent)
{
    setObjectName(QStringLiteral("Frm_Filtro_CFOP"));
    // Set once, because preparar only opens the dataset. The order by code also decides which row
    // is first.
    CDS_Filtro->setSql(QStringLiteral("SELECT codigo, nat_op, tipo FROM nf_cfop ORDER BY codigo"));
}

// Closes the dataset after copying the row, so the next showing reads the table again.
TFiltro TFrm_Filtro_CFOP::executar(const QString* codigo)
{
    preparar(codigo);
    exibir();
    TFiltro r;
    if (!CDS_Filtro->isEmpty()) {
        r.F_id = CDS_Filtro->field(QStringLiteral("codigo")).asString();
        r.F_nome = CDS_Filtro->field(QStringLiteral("nat_op")).asString();
    }
    r.F_retorno = status;
    CDS_Filtro->close();
    return r;
}

TFiltro TFrm_Filtro_CFOP::ShowForm()
{
    return executar(nullptr);
}

TFiltro TFrm_Filtro_CFOP::ShowForm(const QString& codigo)
{
    return executar(&codigo);
}

TFrm_Filtro_CSTIPI::TFrm_Filtro_CSTIPI(QWidget* parent)
    : TFrm_Filtro_Codigo(QStringLiteral("CST IPI"),
                         {{QStringLiteral("codigo"), QStringLiteral("Codigo"), 70},
                          {QStringLiteral("descricao"), QStringLiteral("Descrição"), 420}},
                         parent)
{
    setObjectName(QStringLiteral("Frm_Filtro_CSTIPI"));
    CDS_Filtro->setSql(QStringLiteral("SELECT codigo, descricao FROM nf_cst_ipi ORDER BY codigo"));
}

// Same course as the CFOP picker, with the description as the name.
TFiltrocstipi TFrm_Filtro_CSTIPI::executar(const QString* codigo)
{
    preparar(codigo);
    exibir();
    TFiltrocstipi r;
    if (!CDS_Filtro->isEmpty()) {
        r.F_id = CDS_Filtro->field(QStringLiteral("codigo")).asString();
        r.F_nome = CDS_Filtro->field(QStringLiteral("descricao")).asString();
    }
    r.F_retorno = status;
    CDS_Filtro->close();
    return r;
}

TFiltrocstipi TFrm_Filtro_CSTIPI::ShowForm()
{
    return executar(nullptr);
}

TFiltrocstipi TFrm_Filtro_CSTIPI::ShowForm(const QString& codigo)
{
    return executar(&codigo);
}

TFrm_Cadastro_Filtro_CFOP::TFrm_Cadastro_Filtro_CFOP(QWidget* parent)
    : TFrm_Filtro_Codigo(QStringLiteral("CFOP"),
                         {{QStringLiteral("codigo"), QStringLiteral("Codigo"), 70},
                          {QStringLiteral("nat_op"), QStringLiteral("Natureza"), 420},
                          {QStringLiteral("tipo"), QStringLiteral("Tipo"), 50}},
                         parent)
{
    setObjectName(QStringLiteral("Frm_Cadastro_Filtro_CFOP"));
    // The grid shows the data module's chain, whose current row the caller reads.
    CDS_Filtro = DM_CadastroNF().CDS_Filtro_CFOP;
    // The grid has to be bound again because CDS_Filtro now points to another dataset; preparar
    // and Localizar follow the pointer by themselves.
    DBGrid1->bind(CDS_Filtro, {{QStringLiteral("codigo"), QStringLiteral("Codigo"), 70},
                               {QStringLiteral("nat_op"), QStringLiteral("Natureza"), 420},
                               {QStringLiteral("tipo"), QStringLiteral("Tipo"), 50}});
}

// Leaves the dataset open, since the caller takes the choice from its current row. The next
// showing therefore reuses the loaded rows.
bool TFrm_Cadastro_Filtro_CFOP::ShowForm()
{
    preparar(nullptr);
    exibir();
    return status;
}

// The code plays no part: this overload also starts on the first row.
bool TFrm_Cadastro_Filtro_CFOP::ShowForm(const QString&)
{
    return ShowForm();
}

// --- operations --------------------------------------------------------------------------------

TFrm_Filtro_Operacao::TFrm_Filtro_Operacao(QWidget* parent)
    : TFrm_Filtro_Base(QStringLiteral("Operação"),
                       {{QStringLiteral("id"), QStringLiteral("ID"), 60},
                        {QStringLiteral("descricao_op"), QStringLiteral("Descrição"), 420},
                        {QStringLiteral("tipo"), QStringLiteral("Tipo"), 50}},
                       parent)
{
    setObjectName(QStringLiteral("Frm_Filtro_Operacao"));
}

namespace {
// The trailing space matters, as a WHERE clause is appended directly to this text.
const QString kColunasOperacao = QStringLiteral(
    "SELECT id, descricao_op, tipo, f_ativo, f_calc_custo, f_atualiza_estoque, id_cst_pis, id_cst_cofins "
    "FROM nf_operacao ");
}

void TFrm_Filtro_Operacao::Btn_PesquisarClick()
{
    if (Edt_Pesquisa->text().isEmpty()) {
        zel::ui::Dialogs::instance().information(kDigiteValor);
        return;
    }
    CDS_Filtro->close();
    CDS_Filtro->clearParams();
    // The parentheses keep the active and type conditions applying to all three LIKE tests, since
    // AND binds tighter than OR. The id is cast to text so that it can be matched by pattern too.
    CDS_Filtro->setSql(kColunasOperacao
                       + QStringLiteral("WHERE (tipo LIKE :p1 ESCAPE '\\\\' OR descricao_op LIKE :p2 ESCAPE '\\\\' "
                                        "OR CAST(id AS CHAR) LIKE :p3 ESCAPE '\\\\') AND f_ativo = 'S' "
                                        "AND tipo = :tipo ORDER BY descricao_op"));
    const QString p = PadraoContem(Edt_Pesquisa->text());
    CDS_Filtro->setParam(QStringLiteral("p1"), p);
    CDS_Filtro->setParam(QStringLiteral("p2"), p);
    CDS_Filtro->setParam(QStringLiteral("p3"), p);
    CDS_Filtro->setParam(QStringLiteral("tipo"), f_tipo);
    CDS_Filtro->open();
}

// Copies the current row and status, then closes the dataset, so it must run after exibir and only
// once per showing. With no row the text fields keep their defaults. The PIS and COFINS codes are
// filled only when comPisCofins is set.
TFiltro_Operacao TFrm_Filtro_Operacao::resultado(bool comPisCofins)
{
    TFiltro_Operacao r;
    if (CDS_Filtro->active() && !CDS_Filtro->isEmpty()) {
        auto t = [this](const char* c) { return CDS_Filtro->field(QLatin1String(c)).asString(); };
        r.F_id = t("id");
        r.F_descricao_op = t("descricao_op");
        r.F_tipo = t("tipo");
        r.F_f_ativo = t("f_ativo");
        r.F_f_calc_custo = t("f_calc_custo");
        r.F_f_atualiza_estoque = t("f_atualiza_estoque");
        if (comPisCofins) {
            r.F_cst_pis = t("id_cst_pis");
            r.F_cst_cofins = t("id_cst_cofins");
        }
    }
    r.F_retorno = status;
    CDS_Filtro->close();
    return r;
}

// Opens with an empty grid; rows appear only after a search, which is limited to this type.
TFiltro_Operacao TFrm_Filtro_Operacao::ShowForm(const QString& tipo)
{
    f_tipo = tipo.toUpper();
    CDS_Filtro->close();
    status = false;
    Edt_Pesquisa->clear();
    exibir();
    return resultado(false);
}

// Starts on the one operation with this id, whatever its type or active flag. The type is still
// kept in f_tipo, because a search made from the open dialog uses it.
TFiltro_Operacao TFrm_Filtro_Operacao::ShowForm(const QString& codigo, const QString& tipo)
{
    f_tipo = tipo.toUpper();
    CDS_Filtro->close();
    CDS_Filtro->clearParams();
    CDS_Filtro->setSql(kColunasOperacao + QStringLiteral("WHERE id = :id"));
    bool ok = false;
    const int id = codigo.trimmed().toInt(&ok);
    // Text that is not an integer, such as "12a" or an empty code, becomes -1 instead of stopping
    // the showing.
    CDS_Filtro->setParam(QStringLiteral("id"), ok ? id : -1);
    CDS_Filtro->open();
    status = false;
    Edt_Pesquisa->clear();
    CDS_Filtro->first();
    exibir();
    return resultado(true);
}

// --- the single instances ----------------------------------------------------------------------

TFrm_Filtro_CST& Frm_Filtro_CST()
{
    // Created on the first call, so QApplication must already exist by then. It is held by pointer
    // and never deleted, which means no widget destructor runs during static destruction at exit.
    static auto* f = new TFrm_Filtro_CST;
    return *f;
}

TFrm_Filtro_CFOP& Frm_Filtro_CFOP()
{
    static auto* f = new TFrm_Filtro_CFOP;
    return *f;
}

TFrm_Filtro_CSTIPI& Frm_Filtro_CSTIPI()
{
    static auto* f = new TFrm_Filtro_CSTIPI;
    return *f;
}

TFrm_Cadastro_Filtro_CFOP& Frm_Cadastro_Filtro_CFOP()
{
    // The constructor takes its dataset from DM_CadastroNF(), so the first call here also reaches
    // for the data module.
    static auto* f = new TFrm_Cadastro_Filtro_CFOP;
    return *f;
}

TFrm_Filtro_Operacao& Frm_Filtro_Operacao()
{
    static auto* f = new TFrm_Filtro_Operacao;
    return *f;
}
