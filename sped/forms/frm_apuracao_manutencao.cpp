/*
 * Edits the records of the SPED assessment, one dialog per record type, each bound to its own
 * dataset of DMManutencaoFiscal. A constructor hands the dataset to the shared base and then adds
 * its rows through the helpers, which bind each control straight to a field. Lists of codes start
 * blank and are filled when the dialog is shown, since they are read from datasets reopened at
 * that moment. The two adjustment editors also hold tabs of processes and documents, whose buttons
 * go through TApuracaoSPEDFiscal to prepare a child row, open its editor and reload the list.
 */
#include "sped/forms/frm_apuracao_manutencao.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/forms/controles_nf.h"
#include "platform/ui/db_controls.h"

#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::fiscal::telas::CampoNF;
using zel::fiscal::telas::DBRadioGroup;
using zel::fiscal::telas::Seguro;
using zel::sped::TApuracaoSPEDFiscal;
using zel::sped::TFilhoApuracao;
using zel::sped::telas::ColunasAuditoria;
using zel::ui::GridColumn;

namespace {

// Takes plain char literals and decodes them as UTF-8, which the accented captions need.
QStringList textos(std::initializer_list<const char*> l)
{
    QStringList r;
    for (const char* s : l)
        r << QString::fromUtf8(s);
    return r;
}

// Paired by position with the four captions of an origin radio group, so the fourth caption stores
// "9", not "3". The order here and in those caption lists has to change together.
const QStringList& valoresOrigem()
{
    static const QStringList v = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9")};
    return v;
}

} // namespace

// --- the month reference ----------------------------------------------------------------------------

TEditReferenciaMes::TEditReferenciaMes(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/9999;_"));
    setMaximumWidth(90);
    // textEdited fires for typing only, not for setText, so loading a record never writes back to
    // the dataset.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (carregando_ || !ds_ || !ds_->active())
            return;
        if (!ds_->editing())
            ds_->edit();
        QString digitos = text();
        digitos.remove(u'/');
        // If setValue makes the dataset emit one of the signals connected in bind, the flag turns
        // that carregar call into a no-op; otherwise it would rewrite the text and move the cursor
        // while the user types.
        carregando_ = true;
        // Only the digits are stored: "05/2024" becomes "052024". A field with nothing typed reads
        // as "/", which leaves no digits and is stored as a null value.
        ds_->setValue(campo_, digitos.isEmpty() ? QVariant() : QVariant(digitos));
        carregando_ = false;
    });
}

// Follows the dataset from here on: a change of record, a reset or a change of state reloads the
// text. Neither the dataset nor its lifetime is managed here. Bind once per control, as the
// connections add up.
void TEditReferenciaMes::bind(DataSet* ds, const QString& campo)
{
    ds_ = ds;
    campo_ = campo;
    connect(ds, &DataSet::recordChanged, this, [this] { carregar(); });
    connect(ds, &DataSet::dataReset, this, [this] { carregar(); });
    connect(ds, &DataSet::stateChanged, this, [this] { carregar(); });
    carregar();
}

void TEditReferenciaMes::carregar()
{
    if (carregando_)
        return;
    carregando_ = true;
    // A missing, closed or empty dataset shows as blank instead of being asked for a value.
    const QString v = ds_ && ds_->active() && !ds_->isEmpty() ? ds_->value(campo_).toString() : QString();
    // The input mask puts the slash back, so a stored "052024" is displayed as "05/2024".
    setText(v);
    carregando_ = false;
}

// --- base -------------------------------------------------------------------------------------------

TfrmManutencaoApuracao::TfrmManutencaoApuracao(QWidget* parent, const QString& Nome, const QString& Titulo, DataSet* ds)
    : TfrmManutencaoBase(parent)
{
    setObjectName(Nome);
    setWindowTitle(Titulo);
    // Has to be set before the derived constructor body runs, because Campo, Memo, Radio,
    // ListaCodigos and Referencia all bind to DsPrincipal.
    DsPrincipal = ds;
    // The layout belongs to Panel2, and rows appear in the order in which the helpers are called.
    form = new QFormLayout(Panel2);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
}

// Creates an edit named "edt" plus the field name and adds it as the next row. The width limits
// are applied in sequence, the last one winning, and callers may narrow the returned control
// further.
zel::ui::DBEdit* TfrmManutencaoApuracao::Campo(const QString& Rotulo, const QString& CampoNome, bool SomenteLeitura)
{
    auto* e = CampoNF(Panel2, DsPrincipal, CampoNome, QStringLiteral("edt") + CampoNome, SomenteLeitura);
    if (SomenteLeitura)
        e->setMaximumWidth(90);
    // Amounts and dates need no more room than their numbers.
    if (const zel::db::Field* f = DsPrincipal ? DsPrincipal->findField(CampoNome) : nullptr) {
        // A type limit replaces the read-only one: a read-only Float field ends at 160, not 90. A
        // field that findField does not return keeps the width it had.
        if (f->type() == zel::db::FieldType::Float)
            e->setMaximumWidth(160);
        else if (f->type() == zel::db::FieldType::Date || f->type() == zel::db::FieldType::DateTime)
            e->setMaximumWidth(110);
    }
    form->addRow(Rotulo, e);
    return e;
}

zel::ui::DBMemo* TfrmManutencaoApuracao::Memo(const QString& Rotulo, const QString& CampoNome)
{
    auto* m = new zel::ui::DBMemo(Panel2);
    m->setObjectName(QStringLiteral("mmo") + CampoNome);
    m->bind(DsPrincipal, CampoNome);
    m->setMaximumHeight(70);
    form->addRow(Rotulo, m);
    return m;
}

// Itens are the captions and Valores what is stored for them, matched by position, so both lists
// need the same length and order.
DBRadioGroup* TfrmManutencaoApuracao::Radio(const QString& Titulo, const QString& CampoNome, const QStringList& Itens,
                                            const QStringList& Valores, int Colunas)
{
    auto* r = new DBRadioGroup(Titulo, Panel2);
    r->setObjectName(QStringLiteral("rg") + CampoNome);
    r->bind(DsPrincipal, CampoNome, Itens, Valores, Colunas);
    // Added without a label, so the group spans both form columns; its own frame carries the
    // title.
    form->addRow(r);
    return r;
}

zel::ui::DBComboBox* TfrmManutencaoApuracao::ListaCodigos(const QString& Rotulo, const QString& CampoNome)
{
    auto* cb = new zel::ui::DBComboBox(Panel2);
    cb->setObjectName(QStringLiteral("cb") + CampoNome);
    // Only a blank entry for now. The real codes come from PreencherCodigos, which binds this same
    // combo again once the dialog is shown.
    cb->bind(DsPrincipal, CampoNome, {QString()}, {QString()});
    cb->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Asks for room for about 30 characters even while the list is still blank, because the codes
    // arrive after the form has been laid out.
    cb->setMinimumContentsLength(30);
    form->addRow(Rotulo, cb);
    return cb;
}

TEditReferenciaMes* TfrmManutencaoApuracao::Referencia(const QString& Rotulo, const QString& CampoNome)
{
    auto* e = new TEditReferenciaMes(Panel2);
    e->setObjectName(QStringLiteral("edt") + CampoNome);
    e->bind(DsPrincipal, CampoNome);
    form->addRow(Rotulo, e);
    return e;
}

// Turns the rows of a code dataset into combo entries: the user sees code and description, the
// record stores the key. A row with key 7, code "12" and description "Multa" shows as "12 - Multa"
// and stores "7". Rows are read by index. Campo is the field of the edited record, while Chave,
// Codigo and Descricao are fields of ds.
void TfrmManutencaoApuracao::PreencherCodigos(zel::ui::DBComboBox* cb, DataSet* ds, const QString& Campo,
                                              const QString& Chave, const QString& Codigo, const QString& Descricao)
{
    // Both lists start with a blank entry so that the user can choose no code, and so that
    // captions and values stay aligned. A closed ds leaves just this entry.
    QStringList itens{QString()}, valores{QString()};
    if (ds->active())
        for (int i = 0; i < ds->recordCount(); ++i) {
            itens << ds->valueAt(i, Codigo).toString() + QStringLiteral(" - ") + ds->valueAt(i, Descricao).toString();
            valores << ds->valueAt(i, Chave).toString();
        }
    // The target dataset is taken from the window that contains the combo, so the combo has to sit
    // inside a TfrmManutencaoBase dialog; anywhere else the cast fails and it is bound to no
    // dataset.
    auto* principal = qobject_cast<TfrmManutencaoBase*>(cb->window());
    cb->bind(principal ? principal->DsPrincipal : nullptr, Campo, itens, valores);
}

// --- simple editors ---------------------------------------------------------------------------------

TfrmManutencaoE110::TfrmManutencaoE110(QWidget* parent)
    : TfrmManutencaoApuracao(parent, QStringLiteral("frmManutencaoE110"), QStringLiteral("Saldo Credor Anterior"),
                             DMManutencaoFiscal().cdsE110)
{
    Campo(QStringLiteral("Código"), QStringLiteral("E10_ID"), true);
    Campo(QStringLiteral("Ano"), QStringLiteral("E10_ANO"), true);
    Campo(QStringLiteral("Mês"), QStringLiteral("E10_MES"), true);
    Campo(QStringLiteral("Valor"), QStringLiteral("E10_VALOR"));
    // The amount is the single field open to typing here, since code, year and month are
    // read-only, so the focus starts on it.
    FCampoFocoInicial = QStringLiteral("E10_VALOR");
    resize(380, 260);
}

TfrmManutencaoE112::TfrmManutencaoE112(QWidget* parent)
    : TfrmManutencaoApuracao(parent, QStringLiteral("frmManutencaoE112"), QStringLiteral("Apuração de ICMS - Processos"),
                             DMManutencaoFiscal().cdsE112)
{
    Campo(QStringLiteral("Código"), QStringLiteral("E12_ID"), true);
    Campo(QStringLiteral("Documento Arrecadação"), QStringLiteral("E12_DOCUMENTO_ARRECADACAO"));
    Campo(QStringLiteral("Número do Processo"), QStringLiteral("E12_NUMERO_PROCESSO"));
    // The captions and valoresOrigem run in parallel: choosing "9 - Outros" stores "9".
    Radio(QStringLiteral(" Indicador de Origem do Processo: "), QStringLiteral("E12_INDICADOR_ORIGEM_PROCESSO"),
          textos({"0 - Sefaz", "1 - Justiça Federal", "2 - Justiça Estadual", "9 - Outros"}), valoresOrigem(), 4);
    Campo(QStringLiteral("Processo"), QStringLiteral("E12_PROCESSO"));
    Memo(QStringLiteral("Descrição Complementar"), QStringLiteral("E12_DESCRICAO_COMPLEMENTAR"));
    FCampoFocoInicial = QStringLiteral("E12_DOCUMENTO_ARRECADACAO");
    resize(600, 400);
}

TfrmManutencaoE113::TfrmManutencaoE113(QWidget* parent)
    : TfrmManutencaoApuracao(parent, QStringLiteral("frmManutencaoE113"),
                             QStringLiteral("Apuração SPED Fiscal - Documentos Fiscais"), DMManutencaoFiscal().cdsE113)
{
    // Set on the returned edit, so it overrides any width that Campo chose from the field type.
    Campo(QStringLiteral("Modelo"), QStringLiteral("E13_COD_MOD"))->setMaximumWidth(60);
    Campo(QStringLiteral("Série"), QStringLiteral("E13_SERIE"))->setMaximumWidth(60);
    Campo(QStringLiteral("Subserie"), QStringLiteral("E13_SUBSERIE"))->setMaximumWidth(60);
    Campo(QStringLiteral("Número do Documento"), QStringLiteral("E13_NUMERO_DOCUMENTO"));
    Campo(QStringLiteral("Valor do Ajuste"), QStringLiteral("E13_VL_AJ_ITEM"));
    Campo(QStringLiteral("Data do Documento"), QStringLiteral("E13_DATA_DOCUMENTO"))->setMaximumWidth(110);
    Campo(QStringLiteral("Código"), QStringLiteral("E13_ID"), true);
    // Participant and product are not chosen here.
    for (const char* r : {"Participante", "Produto"}) {
        auto* l = new QLabel(QString::fromUtf8(r), Panel2);
        l->setVisible(false);
    }
    FCampoFocoInicial = QStringLiteral("E13_COD_MOD");
    resize(460, 330);
}

TfrmManutencaoE116::TfrmManutencaoE116(QWidget* parent)
    : TfrmManutencaoApuracao(parent, QStringLiteral("frmManutencaoE116"),
                             QStringLiteral("Obrigações do ICMS Recolhido ou a Recolher"), DMManutencaoFiscal().cdsE116)
{
    Campo(QStringLiteral("Código"), QStringLiteral("E16_ID"), true);
    // Kept in a member because AbrirListaCodigos fills it later; what the record stores is the
    // SIR_ID key, not the visible code.
    cbObrigacao = ListaCodigos(QStringLiteral("Obrigação a Recolher"), QStringLiteral("E16_SIR_ID"));
    Campo(QStringLiteral("Valor"), QStringLiteral("E16_VL_OR"));
    Campo(QStringLiteral("Data de Vencimento"), QStringLiteral("E16_DT_VCTO"))->setMaximumWidth(110);
    Campo(QStringLiteral("Código da Receita"), QStringLiteral("E16_COD_REC"));
    Campo(QStringLiteral("Número do Processo"), QStringLiteral("E16_NUM_PROC"));
    Campo(QStringLiteral("Descrição do Processo"), QStringLiteral("E16_PROC"));
    Campo(QStringLiteral("Texto Complementar"), QStringLiteral("E16_TXT_COMPL"));
    // Month and year in one masked edit, stored without the slash.
    edtReferencia = Referencia(QStringLiteral("Referência"), QStringLiteral("E16_MES_REF"));
    rgOrigem = Radio(QStringLiteral(" Origem do Processo: "), QStringLiteral("E16_IND_PROC"),
                     textos({"0 - SEFAZ", "1 - Justiça Federal", "2 - Justiça Estadual", "9 - Outros"}),
                     valoresOrigem(), 4);
    FCampoFocoInicial = QStringLiteral("E16_VL_OR");
    resize(620, 460);
}

// Closing and reopening makes the list reflect the table as it is now, not as it was when the
// dataset was last opened.
void TfrmManutencaoE116::AbrirListaCodigos()
{
    DataSet* ds = DMManutencaoFiscal().cdsObrigacaoRecolher;
    ds->close();
    ds->open();
    PreencherCodigos(cbObrigacao, ds, QStringLiteral("E16_SIR_ID"), QStringLiteral("SIR_ID"),
                     QStringLiteral("SIR_CODIGO"), QStringLiteral("SIR_DESCRICAO"));
}

// Runs at every show event, and a dialog can receive more than one. That is harmless to the list,
// because PreencherCodigos builds it anew each time instead of appending.
void TfrmManutencaoE116::showEvent(QShowEvent* e)
{
    TfrmManutencaoBase::showEvent(e);
    // Seguro returns a callable, so the trailing parentheses run it at once; the button
    // connections further down hand it over without calling it.
    Seguro([this] { AbrirListaCodigos(); })();
}

TfrmManutencaoE210::TfrmManutencaoE210(QWidget* parent)
    : TfrmManutencaoApuracao(parent, QStringLiteral("frmManutencaoE210"),
                             QStringLiteral("Saldo Credor Por Período Anterior"), DMManutencaoFiscal().cdsE210)
{
    Campo(QStringLiteral("Código"), QStringLiteral("E210_ID"), true);
    // The 26 states and the Federal District. There is no blank entry, unlike the lists made by
    // ListaCodigos.
    const QStringList ufs = textos({"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                                    "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"});
    // Built by hand because the choices are fixed: ListaCodigos would make a wide, initially blank
    // combo waiting to be filled from a dataset. The name still follows the "cb" plus field name
    // pattern.
    auto* cb = new zel::ui::DBComboBox(Panel2);
    cb->setObjectName(QStringLiteral("cbE210_UF"));
    cb->bind(DsPrincipal, QStringLiteral("E210_UF"), ufs);
    cb->setMaximumWidth(70);
    form->addRow(QStringLiteral("Estado"), cb);
    Campo(QStringLiteral("Valor"), QStringLiteral("E210_VALOR"));
    // The state can be chosen on this form, so the focus starts there and not on the amount.
    FCampoFocoInicial = QStringLiteral("E210_UF");
    resize(380, 230);
}

// Opened by TfrmManutencaoE220 for its processes, as TfrmManutencaoE112 is by TfrmManutencaoE111.
TfrmManutencaoE230::TfrmManutencaoE230(QWidget* parent)
    : TfrmManutencaoApuracao(parent, QStringLiteral("frmManutencaoE230"), QStringLiteral("E230 - Informação Adicional"),
                             DMManutencaoFiscal().cdsE230)
{
    Campo(QStringLiteral("Código"), QStringLiteral("E230_ID"), true);
    Campo(QStringLiteral("Número Documento de Arrecadação"), QStringLiteral("E230_NUM_DA"));
    Campo(QStringLiteral("Número do Processo"), QStringLiteral("E230_NUM_PROC"));
    Campo(QStringLiteral("Processo"), QStringLiteral("E230_PROC"));
    Campo(QStringLiteral("Descrição Complementar"), QStringLiteral("E230_TXT_COMPL"));
    Radio(QStringLiteral(" Origem do Processo: "), QStringLiteral("E230_IND_PROC"),
          textos({"0- Sefaz", "1- Justiça Federal", "2- Justiça Estadual", "9- Outros"}), valoresOrigem(), 4);
    FCampoFocoInicial = QStringLiteral("E230_NUM_DA");
    resize(600, 340);
}

// Has the same rows as TfrmManutencaoE113 over the E240 fields, so a change to the layout of one
// usually concerns the other.
TfrmManutencaoE240::TfrmManutencaoE240(QWidget* parent)
    : TfrmManutencaoApuracao(parent, QStringLiteral("frmManutencaoE240"), QStringLiteral("Identificação dos Documentos"),
                             DMManutencaoFiscal().cdsE240)
{
    Campo(QStringLiteral("Modelo"), QStringLiteral("E240_MODELO"))->setMaximumWidth(60);
    Campo(QStringLiteral("Série"), QStringLiteral("E240_SERIE"))->setMaximumWidth(60);
    Campo(QStringLiteral("Subserie"), QStringLiteral("E240_SUBSERIE"))->setMaximumWidth(60);
    Campo(QStringLiteral("Número do Documento"), QStringLiteral("E240_NUMERO_DOCUMENTO"));
    Campo(QStringLiteral("Valor do Ajuste"), QStringLiteral("E240_VALOR"));
    Campo(QStringLiteral("Data do Documento"), QStringLiteral("E240_DATA_DOCUMENTO"))->setMaximumWidth(110);
    Campo(QStringLiteral("Código"), QStringLiteral("E240_ID"), true);
    for (const char* r : {"Participante", "Produto"}) {
        auto* l = new QLabel(QString::fromUtf8(r), Panel2);
        l->setVisible(false);
    }
    FCampoFocoInicial = QStringLiteral("E240_MODELO");
    resize(460, 330);
}

// The counterpart of TfrmManutencaoE116 over the E250 fields, with the due date placed near the
// end and its own dataset of obligations.
TfrmManutencaoE250::TfrmManutencaoE250(QWidget* parent)
    : TfrmManutencaoApuracao(parent, QStringLiteral("frmManutencaoE250"),
                             QStringLiteral("Obrigações do ICMS Recolhido ou a Recolher"), DMManutencaoFiscal().cdsE250)
{
    Campo(QStringLiteral("Código"), QStringLiteral("E250_ID"), true);
    cbObrigacao = ListaCodigos(QStringLiteral("Código da Obrigação a Recolher"), QStringLiteral("E250_SIR_ID"));
    Campo(QStringLiteral("Valor"), QStringLiteral("E250_VALOR"));
    Campo(QStringLiteral("Código da Receita"), QStringLiteral("E250_CODIGO_RECEITA"));
    Campo(QStringLiteral("Número do Processo"), QStringLiteral("E250_NUMERO_PROCESSO"));
    Campo(QStringLiteral("Processo"), QStringLiteral("E250_PROCESSO"));
    Campo(QStringLiteral("Texto Complementar"), QStringLiteral("E250_TEXTO_COMPLEMENTAR"));
    edtReferencia = Referencia(QStringLiteral("Referência"), QStringLiteral("E250_MES_REFERENCIA"));
    Campo(QStringLiteral("Vencimento"), QStringLiteral("E250_DATA_VENCIMENTO"))->setMaximumWidth(110);
    Radio(QStringLiteral(" Indicador da Origem do Processo: "), QStringLiteral("E250_ORIGEM_PROCESSO"),
          textos({"0 - SEFAZ", "1 - Justiça Federal", "2 - Justiça Estadual", "9- Outros"}), valoresOrigem(), 4);
    FCampoFocoInicial = QStringLiteral("E250_VALOR");
    resize(620, 460);
}

void TfrmManutencaoE250::AbrirListaCodigos()
{
    // A different dataset from the one TfrmManutencaoE116 uses, though read through the same SIR_
    // columns, so reopening one does not disturb the other.
    DataSet* ds = DMManutencaoFiscal().cdsObrigacaoRecolherE250;
    ds->close();
    ds->open();
    PreencherCodigos(cbObrigacao, ds, QStringLiteral("E250_SIR_ID"), QStringLiteral("SIR_ID"),
                     QStringLiteral("SIR_CODIGO"), QStringLiteral("SIR_DESCRICAO"));
}

void TfrmManutencaoE250::showEvent(QShowEvent* e)
{
    TfrmManutencaoBase::showEvent(e);
    Seguro([this] { AbrirListaCodigos(); })();
}

TfrmManutencaoE510::TfrmManutencaoE510(QWidget* parent)
    : TfrmManutencaoApuracao(parent, QStringLiteral("frmManutencaoE510"), QStringLiteral("Saldo Anterior"),
                             DMManutencaoFiscal().cdsE510)
{
    Campo(QStringLiteral("Código"), QStringLiteral("E510_ID"), true);
    Campo(QStringLiteral("Mês"), QStringLiteral("E510_MES"), true);
    Campo(QStringLiteral("Ano"), QStringLiteral("E510_ANO"), true);
    Campo(QStringLiteral("Valor"), QStringLiteral("E510_VALOR"));
    // Month and year are read-only here, so the amount is where typing starts.
    FCampoFocoInicial = QStringLiteral("E510_VALOR");
    resize(380, 260);
}

TfrmManutencaoE530::TfrmManutencaoE530(QWidget* parent)
    : TfrmManutencaoApuracao(parent, QStringLiteral("frmManutencaoE530"), QStringLiteral("Ajuste de IPI"),
                             DMManutencaoFiscal().cdsE530)
{
    Campo(QStringLiteral("Código"), QStringLiteral("E530_ID"), true);
    Campo(QStringLiteral("Ano"), QStringLiteral("E530_ANO"), true);
    Campo(QStringLiteral("Mês"), QStringLiteral("E530_MES"), true);
    // The direction of the adjustment is a field of its own: "0" for a debit and "1" for a credit,
    // kept apart from the amount in E530_VL_AJ.
    Radio(QStringLiteral(" Indicador do Tipo de Ajuste: "), QStringLiteral("E530_IND_AJ"),
          textos({"0- Ajuste a débito", "1- Ajuste a crédito"}), {QStringLiteral("0"), QStringLiteral("1")}, 2);
    Campo(QStringLiteral("Valor Ajuste"), QStringLiteral("E530_VL_AJ"));
    cbAjuste = ListaCodigos(QStringLiteral("Ajuste"), QStringLiteral("E530_AIP_ID"));
    // Reuses valoresOrigem although the captions differ: PER/DCOMP stores "2" and the last choice
    // "9".
    Radio(QStringLiteral(" Origem do Documento: "), QStringLiteral("E530_IND_DOC"),
          textos({"0 - Processo Judicial", "1 - Processo Administrativo", "2 - PER/DCOMP", "9 – Outros"}),
          valoresOrigem(), 4);
    Campo(QStringLiteral("Número Documento"), QStringLiteral("E530_NUM_DOC"));
    Memo(QStringLiteral("Descrição do Ajuste"), QStringLiteral("E530_DESCR_AJ"));
    FCampoFocoInicial = QStringLiteral("E530_VL_AJ");
    resize(680, 460);
}

void TfrmManutencaoE530::AbrirListaCodigos()
{
    DataSet* ds = DMManutencaoFiscal().cdsApuracaoIPI;
    ds->close();
    ds->open();
    // The visible text comes from AIP_DETALHAMENTO, while the key written to the record is AIP_ID.
    PreencherCodigos(cbAjuste, ds, QStringLiteral("E530_AIP_ID"), QStringLiteral("AIP_ID"),
                     QStringLiteral("AIP_CODIGO"), QStringLiteral("AIP_DETALHAMENTO"));
}

void TfrmManutencaoE530::showEvent(QShowEvent* e)
{
    TfrmManutencaoBase::showEvent(e);
    Seguro([this] { AbrirListaCodigos(); })();
}

// --- adjustments with processes and documents ---------------------------------------------------------

TfrmManutencaoAjusteComFilhos::TfrmManutencaoAjusteComFilhos(QWidget* parent, const QString& Nome,
                                                             const QString& Titulo, DataSet* ds,
                                                             TFilhoApuracao fProcessos, TFilhoApuracao fDocumentos,
                                                             const QString& PaginaProcessos,
                                                             const QString& PaginaDocumentos)
    : TfrmManutencaoApuracao(parent, Nome, Titulo, ds), fProcessos_(fProcessos), fDocumentos_(fDocumentos)
{
    // Chooses the grid columns by child type. Each case ends with the audit columns under the
    // prefix of that child, so the prefix has to match the fields listed above it.
    auto colunas = [](TFilhoApuracao f) -> QList<GridColumn> {
        QList<GridColumn> c;
        switch (f) {
        case TFilhoApuracao::E112:
            c = {{"E12_ID", "Código", 60},
                 {"E12_DOCUMENTO_ARRECADACAO", "Documento Arrecadação", 150},
                 {"E12_NUMERO_PROCESSO", "Número do Processo", 120},
                 {"E12_INDICADOR_ORIGEM_PROCESSO", "Origem", 60},
                 {"E12_PROCESSO", "Processo", 150},
                 {"E12_DESCRICAO_COMPLEMENTAR", "Descrição Complementar", 200}};
            return c + ColunasAuditoria(QStringLiteral("E12_"));
        case TFilhoApuracao::E113:
            // PRT_NOME, PTR_CODIGO_INTERNO and PTR_NOME carry no E13_ prefix: the dataset behind
            // the list has to supply the participant and product names next to the document's own
            // fields.
            c = {{"E13_ID", "Código", 60},         {"E13_PRT_ID", "Id. Participante", 90},
                 {"PRT_NOME", "Participante", 160}, {"E13_COD_MOD", "Modelo", 60},
                 {"E13_SERIE", "Série", 50},        {"E13_SUBSERIE", "Subserie", 60},
                 {"E13_NUMERO_DOCUMENTO", "Número do Documento", 120},
                 {"E13_DATA_DOCUMENTO", "Data do Documento", 100},
                 {"E13_PTR_ID", "Id. Produto", 80}, {"PTR_CODIGO_INTERNO", "Código Produto", 90},
                 {"PTR_NOME", "Produto", 160},      {"E13_VL_AJ_ITEM", "Valor do Ajuste", 100}};
            return c + ColunasAuditoria(QStringLiteral("E13_"));
        case TFilhoApuracao::E230:
            c = {{"E230_ID", "Código", 60},
                 {"E230_NUM_DA", "Número Documento de Arrecadação", 180},
                 {"E230_NUM_PROC", "Número do Processo", 120},
                 {"E230_IND_PROC", "Origem", 60},
                 {"E230_PROC", "Processo", 150},
                 {"E230_TXT_COMPL", "Descrição Complementar", 200}};
            return c + ColunasAuditoria(QStringLiteral("E230_"));
        case TFilhoApuracao::E240:
            c = {{"E240_ID", "Código", 60},          {"E240_PRT_ID", "Id. Participante", 90},
                 {"PRT_NOME", "Participante", 160},  {"E240_MODELO", "Modelo", 60},
                 {"E240_SERIE", "Série", 50},        {"E240_SUBSERIE", "Subserie", 60},
                 {"E240_NUMERO_DOCUMENTO", "Número do Documento", 120},
                 {"E240_DATA_DOCUMENTO", "Data do Documento", 100},
                 {"E240_PTR_ID", "Id. Produto", 80}, {"PTR_CODIGO_INTERNO", "Código Produto", 90},
                 {"PTR_NOME", "Produto", 160},       {"E240_VALOR", "Valor do Ajuste", 100}};
            // The link to the parent adjustment is added after the audit columns, which makes it
            // the last column of the grid.
            return c + ColunasAuditoria(QStringLiteral("E240_")) + QList<GridColumn>{{"E240_E220_ID", "Ajuste", 60}};
        }
        // Reached only by a type without a case above, whose grid then gets no columns.
        return c;
    };
    // Builds one tab and wires its buttons. The outer lambda may capture by reference because it
    // is used only inside this constructor, but the click handlers outlive it and therefore
    // capture f by value.
    auto pagina = [&](TFilhoApuracao f, const QString& titulo, const QString& nome) {
        // nome fixes the widget names, such as "btnNovoProcessos" or "grdDocumentos",
        // independently of the tab title, which differs between the two adjustment editors.
        auto p = zel::sped::telas::CriarPaginaRegistros(pgcManutencao, nome, TApuracaoSPEDFiscal::ListaFilho(f),
                                                        colunas(f));
        pgcManutencao->addTab(p.pagina, titulo);
        connect(p.btnNovo, &QToolButton::clicked, this, Seguro([this, f] { Novo(f); }));
        connect(p.btnEditar, &QToolButton::clicked, this, Seguro([this, f] { Editar(f); }));
        connect(p.btnExcluir, &QToolButton::clicked, this, Seguro([this, f] { Excluir(f); }));
        return p;
    };
    // The call order is the tab order, with processes ahead of documents.
    Processos = pagina(fProcessos, PaginaProcessos, QStringLiteral("Processos"));
    Documentos = pagina(fDocumentos, PaginaDocumentos, QStringLiteral("Documentos"));
}

// Passes the adjustment's dataset with each child type, so both lists are loaded for the
// adjustment being edited. Derived editors call it when shown; Novo and Editar reload just the
// list they changed.
void TfrmManutencaoAjusteComFilhos::CarregarFilhos()
{
    TApuracaoSPEDFiscal::CarregarFilhos(fProcessos_, DsPrincipal);
    TApuracaoSPEDFiscal::CarregarFilhos(fDocumentos_, DsPrincipal);
}

// Prepares the new child row first and opens the editor second, because the editor binds to a
// dataset that must already hold that row. If preparation returns false, no editor opens and the
// list stays as it is.
void TfrmManutencaoAjusteComFilhos::Novo(TFilhoApuracao f)
{
    if (!TApuracaoSPEDFiscal::PrepararNovoFilho(f, DsPrincipal))
        return;
    std::unique_ptr<QDialog> d = EditorFilho(f);
    // This call has to last until the user is done, since the editor is destroyed right after it.
    // A replacement set by a test must therefore neither keep the pointer nor delete it.
    zel::sped::telas::ExibirEditorApuracao()(d.get());
    // Destroyed before the reload, so that no control of the editor is still bound and listening
    // while the rows are replaced.
    d.reset();
    // The outcome of the dialog is not examined: the list is reloaded after a cancel as well as
    // after a save.
    TApuracaoSPEDFiscal::CarregarFilhos(f, DsPrincipal);
}

// Follows the same sequence as Novo, except that PrepararEdicaoFilho readies an existing row; when
// it returns false nothing is shown.
void TfrmManutencaoAjusteComFilhos::Editar(TFilhoApuracao f)
{
    if (!TApuracaoSPEDFiscal::PrepararEdicaoFilho(f, DsPrincipal))
        return;
    std::unique_ptr<QDialog> d = EditorFilho(f);
    zel::sped::telas::ExibirEditorApuracao()(d.get());
    d.reset();
    TApuracaoSPEDFiscal::CarregarFilhos(f, DsPrincipal);
}

// Leaves the whole deletion to TApuracaoSPEDFiscal and, unlike Novo and Editar, passes no parent
// dataset and requests no reload.
void TfrmManutencaoAjusteComFilhos::Excluir(TFilhoApuracao f)
{
    TApuracaoSPEDFiscal::ExcluirFilho(f);
}

// The base constructor has already created both tabs when this body runs; the rows added here go
// to the form in Panel2. E112 and E113 are the child types that later come back as the argument of
// EditorFilho.
TfrmManutencaoE111::TfrmManutencaoE111(QWidget* parent)
    : TfrmManutencaoAjusteComFilhos(parent, QStringLiteral("frmManutencaoE111"),
                                    QStringLiteral("Manutenção de Ajuste/Benefício/Incentivo"),
                                    DMManutencaoFiscal().cdsE111, TFilhoApuracao::E112, TFilhoApuracao::E113,
                                    QStringLiteral("Processos"), QStringLiteral("Documentos Fiscais"))
{
    Campo(QStringLiteral("Código"), QStringLiteral("E11_ID"), true);
    Campo(QStringLiteral("Descrição"), QStringLiteral("E11_DESCRICAO"));
    Campo(QStringLiteral("Valor"), QStringLiteral("E11_VALOR"));
    cbAjuste = ListaCodigos(QStringLiteral("Código do Ajuste"), QStringLiteral("E11_AAI_ID"));
    FCampoFocoInicial = QStringLiteral("E11_DESCRICAO");
    resize(760, 420);
}

void TfrmManutencaoE111::AbrirListaCodigos()
{
    auto& dm = DMManutencaoFiscal();
    DataSet* ds = dm.cdsSPEDAjusteApuracaoICMS;
    ds->close();
    // The parameter is set between close and open so that the query runs with it. The codes
    // offered are those for the state of the company, whereas TfrmManutencaoE220 goes by the state
    // of the row.
    ds->setParam(QStringLiteral("AAI_UF"), dm.GetEmpresaUF());
    ds->open();
    PreencherCodigos(cbAjuste, ds, QStringLiteral("E11_AAI_ID"), QStringLiteral("AAI_ID"), QStringLiteral("AAI_CODIGO"),
                     QStringLiteral("AAI_DESCRICAO"));
}

void TfrmManutencaoE111::showEvent(QShowEvent* e)
{
    TfrmManutencaoBase::showEvent(e);
    // Codes and child lists share one Seguro call, with the codes first; an exception while
    // opening them means CarregarFilhos is not reached.
    Seguro([this] {
        AbrirListaCodigos();
        CarregarFilhos();
    })();
}

// Anything other than E112 gets the document editor, which is enough because the constructor
// registers just E112 and E113. A further child type would need its own branch.
std::unique_ptr<QDialog> TfrmManutencaoE111::EditorFilho(TFilhoApuracao f)
{
    // The editor has both a Qt parent and a unique_ptr. The pointer deletes it first, and a
    // destroyed QObject removes itself from its parent, so it is not deleted twice.
    if (f == TFilhoApuracao::E112)
        return std::make_unique<TfrmManutencaoE112>(this);
    return std::make_unique<TfrmManutencaoE113>(this);
}

TfrmManutencaoE220::TfrmManutencaoE220(QWidget* parent)
    : TfrmManutencaoAjusteComFilhos(parent, QStringLiteral("frmManutencaoE220"),
                                    QStringLiteral("Ajuste/Benefício/Incentivo ST"), DMManutencaoFiscal().cdsE220,
                                    TFilhoApuracao::E230, TFilhoApuracao::E240, QStringLiteral("Processos"),
                                    QStringLiteral("Identificação dos Documentos"))
{
    Campo(QStringLiteral("Código"), QStringLiteral("E220_ID"), true);
    // Read-only, and the source of the state by which AbrirListaCodigos selects the adjustment
    // codes.
    Campo(QStringLiteral("UF"), QStringLiteral("E220_UF"), true);
    Campo(QStringLiteral("Ano"), QStringLiteral("E220_ANO"), true);
    Campo(QStringLiteral("Mês"), QStringLiteral("E220_MES"), true);
    cbAjuste = ListaCodigos(QStringLiteral("Ajuste"), QStringLiteral("E220_AAI_ID"));
    Memo(QStringLiteral("Descrição Complementar"), QStringLiteral("E220_DESCRICAO_COMPLEMENTAR"));
    Campo(QStringLiteral("Valor"), QStringLiteral("E220_VALOR"));
    FCampoFocoInicial = QStringLiteral("E220_VALOR");
    resize(760, 460);
}

void TfrmManutencaoE220::AbrirListaCodigos()
{
    auto& dm = DMManutencaoFiscal();
    DataSet* ds = dm.cdsSPEDAjusteApuracaoE220;
    ds->close();
    // The row's state, also while it is being inserted (the new row is not in the dataset's rows yet).
    const bool temLinha = DsPrincipal->active() && (DsPrincipal->editing() || !DsPrincipal->isEmpty());
    // Without a current row an empty text is passed as the state; reading the field is avoided
    // because there is no record to read it from.
    ds->setParam(QStringLiteral("AAI_UF"),
                 temLinha ? DsPrincipal->value(QStringLiteral("E220_UF")).toString() : QString());
    ds->open();
    PreencherCodigos(cbAjuste, ds, QStringLiteral("E220_AAI_ID"), QStringLiteral("AAI_ID"),
                     QStringLiteral("AAI_CODIGO"), QStringLiteral("AAI_DESCRICAO"));
}

// The codes depend on the state of the current row, so they are read at show time, when the
// dataset is positioned, and the child lists follow.
void TfrmManutencaoE220::showEvent(QShowEvent* e)
{
    TfrmManutencaoBase::showEvent(e);
    Seguro([this] {
        AbrirListaCodigos();
        CarregarFilhos();
    })();
}

// Works like its TfrmManutencaoE111 counterpart: E230 opens the process editor and the other
// registered type, E240, the document editor. The caller owns the result.
std::unique_ptr<QDialog> TfrmManutencaoE220::EditorFilho(TFilhoApuracao f)
{
    if (f == TFilhoApuracao::E230)
        return std::make_unique<TfrmManutencaoE230>(this);
    return std::make_unique<TfrmManutencaoE240>(this);
}
