/*
 * Builds data-bound inputs for tax rule forms and drives which ICMS inputs are visible, enabled or
 * emptied as the tax code changes. A control reads its column from the dataset and writes the
 * user's choice back to it, so the current row is the only state shared between controls.
 * ControlesICMS keeps its inputs in a hash keyed by column suffix, and the suffix lists of the
 * rules unit decide which of them each step touches. criar has to run before the other steps,
 * since they look their widgets up in that hash. Code and caption lists are matched by position.
 */
#include "fiscal/forms/frm_tributacao_base.h"

#include "fiscal/forms/frm_tributacao_regras.h"
#include "platform/ui/db_controls.h"

#include <QButtonGroup>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

namespace zel::fiscal::tributacao {

// Button ids are the item positions, so itens[i] is shown and valores[i] is stored; with valores
// {"S", "N"}, clicking the second button gives id 1 and writes "N". The group reloads on
// recordChanged and dataReset, which keeps the buttons in step when the row changes from
// elsewhere, and once here for the row already current.
DBRadioGroup::DBRadioGroup(const QString& titulo, db::DataSet* ds, const QString& campo, const QStringList& itens,
                           const QStringList& valores, QWidget* parent)
    : QGroupBox(titulo, parent), ds_(ds), campo_(campo), valores_(valores), grupo_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("rdg") + campo);
    auto* h = new QHBoxLayout(this);
    for (int i = 0; i < itens.size(); ++i) {
        auto* r = new QRadioButton(itens[i], this);
        r->setObjectName(objectName() + QString::number(i));
        grupo_->addButton(r, i);
        h->addWidget(r);
    }
    h->addStretch();
    connect(grupo_, &QButtonGroup::idClicked, this, [this](int id) {
        // An id past the end of valores_ has nothing to store, so a caption without a value is
        // ignored instead of being read out of range.
        if (carregando_ || !ds_ || !ds_->active() || id < 0 || id >= valores_.size())
            return;
        // The row goes into edit before the write; a row already in insert or edit keeps its
        // state.
        if (!ds_->editing())
            ds_->edit();
        ds_->setValue(campo_, valores_[id]);
        emit escolhido();
    });
    connect(ds, &db::DataSet::recordChanged, this, [this] { carregar(); });
    connect(ds, &db::DataSet::dataReset, this, [this] { carregar(); });
    carregar();
}

// An unknown value gives index -1, for which the group has no button, so nothing happens. Using
// click() runs the same idClicked path as the user, including the write and escolhido. Qt ignores
// click() on a disabled button, so a disabled group keeps its value.
void DBRadioGroup::escolher(const QString& valor)
{
    const int i = valores_.indexOf(valor);
    if (auto* b = grupo_->button(i))
        b->click();
}

void DBRadioGroup::carregar()
{
    carregando_ = true;
    // The editing test lets the column be read while a row is being inserted into a dataset that
    // still counts as empty. Without an open dataset, a row or the column, v stays empty.
    const QString v = ds_ && ds_->active() && (ds_->editing() || !ds_->isEmpty()) && ds_->findField(campo_)
                          ? ds_->field(campo_).asString()
                          : QString();
    const int i = valores_.indexOf(v);
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while
    // loading. Otherwise a value that matches no item (i = -1) would leave the previous row's
    // choice showing.
    grupo_->setExclusive(false);
    for (QAbstractButton* b : grupo_->buttons())
        b->setChecked(grupo_->id(b) == i);
    grupo_->setExclusive(true);
    carregando_ = false;
}

zel::ui::DBEdit* EditCampo(QWidget* dono, db::DataSet* ds, const QString& campo)
{
    auto* e = new zel::ui::DBEdit(dono);
    e->setObjectName(QStringLiteral("edt") + campo);
    e->bind(ds, campo);
    return e;
}

// The two lists are parallel: itens holds what is shown and valores what goes into the column at
// the same position.
zel::ui::DBComboBox* ComboCampo(QWidget* dono, db::DataSet* ds, const QString& campo, const QStringList& itens,
                                const QStringList& valores)
{
    auto* c = new zel::ui::DBComboBox(dono);
    c->setObjectName(QStringLiteral("cbx") + campo);
    // Long captions (CST descriptions) must not widen the dialog past the screen.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the size policy above, the width hint comes from these 14 characters and not from the
    // longest item.
    c->setMinimumContentsLength(14);
    c->bind(ds, campo, itens, valores);
    // The list itself opens as wide as its longest caption (up to most of the screen), and each
    // caption can be read whole in its tip.
    for (int i = 0; i < c->count(); ++i)
        c->setItemData(i, c->itemText(i), Qt::ToolTipRole);
    // Runs after bind because the hint is measured on the filled list. A hint of 900 gives 924
    // pixels, while 1300 would give 1324 and is held at 1200.
    c->view()->setMinimumWidth(std::min(c->view()->sizeHintForColumn(0) + 24, 1200));
    return c;
}

namespace {

// Joins code and text by position, as in "101 - Tributada com permissão de crédito". A code
// without a text gets an empty one, since value(i) tolerates a short list.
QStringList rotulados(const QStringList& codigos, const QStringList& textos)
{
    QStringList r;
    for (int i = 0; i < codigos.size(); ++i)
        r << codigos[i] + QStringLiteral(" - ") + textos.value(i);
    return r;
}

} // namespace

// The order must match ItensCST entry for entry: "11" is at index 2, so it takes the third
// caption. Adding or moving a code here without doing the same there shifts the captions of the
// codes after it.
const QStringList& CodigosCST()
{
    static const QStringList c{"00", "10", "11", "20", "30", "40", "41", "42", "50", "51", "60", "70", "90", "91"};
    return c;
}

// The three codes of the system's own ("11", "42", "91") are captioned with the national code they
// stand for and the group they add.
QStringList ItensCST()
{
    // Two captions can start with the same national code, so the stored value can't be recovered
    // from the text; only the position tells "41" (index 6) from "42" (index 7).
    return {QStringLiteral("00 – Tributada integralmente"),
            QStringLiteral("10 - Tributada e com cobrança do ICMS por substituição tributária"),
            QStringLiteral("10 - Tributada e com cobrança do ICMS por substituição tributária(Grupo de partilha do ICMS "
                           "entre a UF de origem e UF de destino ou a UF definida na legislação)"),
            QStringLiteral("20 - Com redução de base de cálculo"),
            QStringLiteral("30 - Isenta ou não tributada e com cobrança do ICMS por substituição tributária"),
            QStringLiteral("40 - Isenta"),
            QStringLiteral("41 - Não tributada"),
            QStringLiteral("41 - Não tributada (Grupo de repasse de ICMS ST retido anteriormente em operações "
                           "interestaduais com repasses através do Substituto Tributário)"),
            QStringLiteral("50 - Suspensão"),
            QStringLiteral("51 - Diferimento"),
            QStringLiteral("60 - ICMS cobrado anteriormente por substituição tributária"),
            QStringLiteral("70 - Com redução de base de cálculo e cobrança do ICMS por substituição tributária"),
            QStringLiteral("90 - Outros"),
            QStringLiteral("90 - Outros (Grupo de partilha do ICMS entre a UF de origem e UF de destino ou a UF "
                           "definida na legislação)")};
}

const QStringList& EstadosTributacao()
{
    static const QStringList e{"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                               "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    return e;
}

// The texts in ItensCSOSN follow this order; "500" at index 8 gets the ninth text there.
const QStringList& CodigosCSOSN()
{
    static const QStringList c{"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"};
    return c;
}

QStringList ItensCSOSN()
{
    return rotulados(CodigosCSOSN(),
                     {QStringLiteral("Tributada com permissão de crédito"),
                      QStringLiteral("Tributada sem permissão de crédito"),
                      QStringLiteral("Isenção do ICMS para faixa de receita bruta"),
                      QStringLiteral("Tributada com permissão de crédito e com cobrança do ICMS por ST"),
                      QStringLiteral("Tributada sem permissão de crédito e com cobrança do ICMS por ST"),
                      QStringLiteral("Isenção do ICMS para faixa de receita bruta e com cobrança do ICMS por ST"),
                      QStringLiteral("Imune"), QStringLiteral("Não tributada"),
                      QStringLiteral("ICMS cobrado anteriormente por ST ou por antecipação"), QStringLiteral("Outros")});
}

// A column that is already null returns early, so clearing it again doesn't put an untouched row
// in edit.
void Esvaziar(db::DataSet* ds, const QString& coluna)
{
    if (!ds || !ds->active() || !ds->findField(coluna) || ds->field(coluna).isNull())
        return;
    if (!ds->editing())
        ds->edit();
    ds->setValue(coluna, QVariant());
}

// Run once per instance, after ds, prefixo and linhaUF are set: they fix the column names and the
// rows created, and a later change to them would not reach the widgets.
void ControlesICMS::criar(QWidget* dono, QFormLayout* f)
{
    lblCST = new QLabel(QStringLiteral("CST"), dono);
    lblCST->setObjectName(QStringLiteral("lbl") + prefixo + QStringLiteral("CST"));
    // Both code combos sit in one holder and so take a single form row under lblCST; aplicarRegime
    // then swaps them without moving the rest of the form.
    auto* codigos = new QWidget(dono);
    auto* hc = new QHBoxLayout(codigos);
    hc->setContentsMargins(0, 0, 0, 0);
    auto* cst = ComboCampo(codigos, ds, coluna(QStringLiteral("CST")), ItensCST(), CodigosCST());
    auto* csosn = ComboCampo(codigos, ds, coluna(QStringLiteral("CSOSN")), ItensCSOSN(), CodigosCSOSN());
    hc->addWidget(cst);
    hc->addWidget(csosn);
    campos.insert(QStringLiteral("CST"), cst);
    campos.insert(QStringLiteral("CSOSN"), csosn);
    f->addRow(lblCST, codigos);
    auto* modbc = ComboCampo(dono, ds, coluna(QStringLiteral("MODBC")),
                             {QStringLiteral("0 - Margem Valor Agregado (%)"), QStringLiteral("1 - Pauta (Valor)"),
                              QStringLiteral("2 - Preço Tabelado Máx. (valor)"), QStringLiteral("3 - Valor da operação")},
                             {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    campos.insert(QStringLiteral("MODBC"), modbc);
    f->addRow(QStringLiteral("Modalidade"), modbc);
    // Creates the edit, registers it under its suffix and adds its row. Parent and layout are
    // parameters because the same helper fills both the main form and the substitution group.
    auto edit = [&](const char* sufixo, const QString& rotulo, QWidget* pai, QFormLayout* onde) {
        auto* e = EditCampo(pai, ds, coluna(QLatin1String(sufixo)));
        campos.insert(QLatin1String(sufixo), e);
        onde->addRow(rotulo, e);
    };
    edit("PREDBC", QStringLiteral("Redução BC ICMS (%)"), dono, f);
    edit("PICMS", QStringLiteral("Alíquota ICMS (%)"), dono, f);
    edit("MOTDESICMS", QStringLiteral("Motivo Desoneração"), dono, f);
    // Exists only for per-state rows and is not put in campos, so the enable and disable steps
    // don't reach it.
    if (linhaUF)
        f->addRow(QStringLiteral("Alíquota Interestadual (%)"),
                  EditCampo(dono, ds, coluna(QStringLiteral("PINTERESTADUAL"))));
    edit("PCREDSN", linhaUF ? QStringLiteral("Aíquota ICMS Crédito (%)") : QStringLiteral("Alíquota ICMS (%)"), dono, f);
    auto* incluso = new DBRadioGroup(QStringLiteral(" IPI Incluso na Base de Cáculo?  "), ds,
                                     coluna(QStringLiteral("IPI_INCLUSO")), {QStringLiteral("Sim"), QStringLiteral("Não")},
                                     {QStringLiteral("S"), QStringLiteral("N")}, dono);
    campos.insert(QStringLiteral("IPI_INCLUSO"), incluso);
    f->addRow(incluso);

    // The group's inputs are registered in campos one by one, so the rules can enable some of them
    // while others stay off.
    grpST = new QGroupBox(QStringLiteral(" Substituição Tributária: "), dono);
    grpST->setObjectName(QStringLiteral("grp") + prefixo + QStringLiteral("ST"));
    auto* fs = new QFormLayout(grpST);
    auto* modst = ComboCampo(grpST, ds, coluna(QStringLiteral("MODBCST")),
                             {QStringLiteral("0 - Preço tabelado ou máximo sugerido"),
                              QStringLiteral("1 - Lista Negativa (valor)"), QStringLiteral("2 - Lista Positiva (valor)"),
                              QStringLiteral("3 - Lista Neutra (valor)"), QStringLiteral("4 - Margem Valor Agregado (%)"),
                              QStringLiteral("5 - Pauta (valor)")},
                             {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                              QStringLiteral("4"), QStringLiteral("5")});
    campos.insert(QStringLiteral("MODBCST"), modst);
    fs->addRow(QStringLiteral("Modalidade"), modst);
    edit("PMVAST", QStringLiteral("Margem Adicionada (%)"), grpST, fs);
    edit("PREDBCST", QStringLiteral("Redução BC ICMS ST (%)"), grpST, fs);
    edit("PICMSST", QStringLiteral("ICMS ST (%)"), grpST, fs);
    auto* ufst = ComboCampo(grpST, ds, coluna(QStringLiteral("UFST")), EstadosTributacao(), EstadosTributacao());
    campos.insert(QStringLiteral("UFST"), ufst);
    fs->addRow(QStringLiteral("UF ST"), ufst);
    f->addRow(grpST);
}

// Returns an empty code when there is no row to read. The value is trimmed so that padding, as in
// "00 ", doesn't stop it from matching "00" in the rules.
QString ControlesICMS::codigo(int crt) const
{
    if (!ds || !ds->active() || (!ds->editing() && ds->isEmpty()))
        return {};
    return ds->field(coluna(crt == 1 ? QStringLiteral("CSOSN") : QStringLiteral("CST"))).asString().trimmed();
}

// Needs criar to have run, as the label and both combos are used without a null check. Only
// visibility changes; the column of the hidden combo keeps its value.
void ControlesICMS::aplicarRegime(int crt)
{
    lblCST->setText(crt == 1 ? QStringLiteral("CSOSN") : QStringLiteral("CST"));
    campos.value(QStringLiteral("CST"))->setVisible(crt != 1);
    campos.value(QStringLiteral("CSOSN"))->setVisible(crt == 1);
}

// Suffixes with no widget in campos are skipped. The values stay in the row; emptying them is left
// to limpar.
void ControlesICMS::desabilitar()
{
    for (const QString& s : CamposICMS())
        if (QWidget* w = campos.value(s))
            w->setEnabled(false);
}

// Only switches inputs on. After a code change desabilitar has to come first, or inputs allowed by
// the previous code would remain enabled.
void ControlesICMS::habilitar(int crt)
{
    for (const QString& s : CamposICMSHabilitados(crt, codigo(crt), linhaUF))
        if (QWidget* w = campos.value(s))
            w->setEnabled(true);
}

// Does nothing outside edit or insert, because Esvaziar would otherwise put a row that is merely
// being viewed in edit. The list is worked out from the current code before the first column is
// emptied.
void ControlesICMS::limpar(int crt)
{
    if (!ds || !ds->editing())
        return;
    for (const QString& s : CamposICMSLimpar(crt, codigo(crt), linhaUF))
        Esvaziar(ds, coluna(s));
}

} // namespace zel::fiscal::tributacao
