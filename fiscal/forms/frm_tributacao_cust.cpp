/*
 * Edits one custom ICMS rule on three tabs: general data, ECF settings and the rows per state. The
 * controls are bound to the dataset of the registrations data module, so the form holds no copy of
 * the values. The base form calls the overridden hooks: AoPreparar adapts the controls to the
 * row's state, AposExibir places the focus, and AntesSalvar can stop a save by throwing. While the
 * state tab is in front, F2, F3 and F6 act on its rows.
 */
#include "fiscal/forms/frm_tributacao_cust.h"

#include "fiscal/dm_manutencao_fiscal.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/db_controls.h"
#include "registrations/dm_manutencao_cadastro.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using zel::db::DataSet;
using namespace zel::fiscal::tributacao;

// DsPrincipal is set here because the hooks and the key handler work through it. The first tab
// already comes from the base form and is only renamed; the other two are added after it.
TfrmManutencaoTributacaoCustICMS::TfrmManutencaoTributacaoCustICMS(QWidget* parent) : TfrmManutencaoBase(parent)
{
    setObjectName(QStringLiteral("frmManutencaoTributacaoCustICMS"));
    setWindowTitle(QStringLiteral("Tributacao Customizada ICMS"));
    DataSet* ds = DMManutencaoCadastro().cdsTributacaoCustICMS;
    DsPrincipal = ds;
    FCampoFocoInicial = QStringLiteral("TCI_DESCRICAO");

    pgcManutencao->setTabText(0, QStringLiteral("Geral"));
    auto* f = new QFormLayout(Panel2);
    auto* codigo = EditCampo(Panel2, ds, QStringLiteral("TCI_ID"));
    // The code is shown for reference and can't be typed over.
    codigo->setReadOnly(true);
    f->addRow(QStringLiteral("Código"), codigo);
    f->addRow(QStringLiteral("Descrição"), EditCampo(Panel2, ds, QStringLiteral("TCI_DESCRICAO")));
    rdgTCI_TIPO = new DBRadioGroup(QStringLiteral(" Tipo: "), ds, QStringLiteral("TCI_TIPO"),
                                   {QStringLiteral("Saída"), QStringLiteral("Entrada")},
                                   {QStringLiteral("S"), QStringLiteral("E")}, Panel2);
    rdgTCI_SITUACAO = new DBRadioGroup(QStringLiteral(" Situação: "), ds, QStringLiteral("TCI_SITUACAO"),
                                       {QStringLiteral("Ativo"), QStringLiteral("Inativo")},
                                       {QStringLiteral("A"), QStringLiteral("I")}, Panel2);
    auto* radios = new QHBoxLayout;
    radios->addWidget(rdgTCI_TIPO);
    radios->addWidget(rdgTCI_SITUACAO);
    f->addRow(radios);

    // Created without a parent, since addTab hands the page over to the tab widget.
    tabECF = new QWidget;
    tabECF->setObjectName(QStringLiteral("tabECF"));
    pgcManutencao->addTab(tabECF, QStringLiteral("ECF"));
    auto* fe = new QFormLayout(tabECF);
    fe->addRow(new DBRadioGroup(QStringLiteral(" IPPT: "), ds, QStringLiteral("TCI_IPPT"),
                                {QStringLiteral("Próprio"), QStringLiteral("Terceiro")},
                                {QStringLiteral("P"), QStringLiteral("T")}, tabECF));
    // Stored letters don't all follow the captions: "Não Tributado" is kept as "F" and "ISSQN" as
    // "N". Both lists have to keep the same order.
    fe->addRow(new DBRadioGroup(QStringLiteral(" Situação Tributária: "), ds, QStringLiteral("TCI_PAF_P_ST"),
                                {QStringLiteral("Tributado"), QStringLiteral("Substituição"), QStringLiteral("Isento"),
                                 QStringLiteral("Não Tributado"), QStringLiteral("ISSQN")},
                                {QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("I"), QStringLiteral("F"),
                                 QStringLiteral("N")},
                                tabECF));
    fe->addRow(new DBRadioGroup(QStringLiteral(" IAT: "), ds, QStringLiteral("TCI_IAT"),
                                {QStringLiteral("Arredondamento"), QStringLiteral("Truncamento")},
                                {QStringLiteral("A"), QStringLiteral("T")}, tabECF));
    fe->addRow(QStringLiteral("Totalizador Parcial"), EditCampo(tabECF, ds, QStringLiteral("TCI_TOTALIZADOR_PARCIAL")));
    fe->addRow(QStringLiteral("ICMS ST"), EditCampo(tabECF, ds, QStringLiteral("TCI_ICMS_ST")));

    tabICMSUF = new QWidget;
    tabICMSUF->setObjectName(QStringLiteral("tabICMSUF"));
    pgcManutencao->addTab(tabICMSUF, QStringLiteral("ICMS X UF"));
    // The frame receives the rule's dataset as its master and is told to work on the per-state
    // table of custom rules.
    frmUF = new TFrameLinhasUF(TFrameLinhasUF::Tabela::CustICMSUF, ds, tabICMSUF);
    (new QVBoxLayout(tabICMSUF))->addWidget(frmUF);
    resize(820, 520);
}

void TfrmManutencaoTributacaoCustICMS::AoPreparar()
{
    // A saved custom rule keeps its direction.
    rdgTCI_TIPO->setEnabled(DsPrincipal->state() != DataSet::State::Edit);
    // Loads the state rows again for the rule now being prepared, as the frame was built along
    // with the form.
    frmUF->Recarregar();
}

void TfrmManutencaoTributacaoCustICMS::AposExibir()
{
    // The lookup may find no control for the column, in which case the focus stays where it is.
    if (QWidget* w = controleDoCampo(QStringLiteral("TCI_DESCRICAO")))
        w->setFocus();
}

void TfrmManutencaoTributacaoCustICMS::AntesSalvar()
{
    TfrmManutencaoBase::AntesSalvar();
    DataSet* ds = DsPrincipal;
    // Only a saved rule being edited is checked; one in insert passes even when inactive. The
    // product lookup comes last, so it runs only when the situation is "I": saving with "A" skips
    // it.
    if (ds->state() == DataSet::State::Edit && ds->field(QStringLiteral("TCI_SITUACAO")).asString() == QLatin1String("I") &&
        DMManutencaoFiscal().ExisteTributacaoCustProduto(ds->field(QStringLiteral("TCI_ID")).value().toInt())) {
        zel::ui::Dialogs::instance().message(
            QStringLiteral("Mensagem do Sistema"),
            QStringLiteral("Essa tributação customizada não poderá ser \"Inativa\" pois já existe produto que está "
                           "utilizando. Favor verificar."),
            zel::ui::Icon::Information, zel::ui::BtnOk);
        // The user has just read the reason, so the abort carries no text of its own. Returning
        // normally here would let the save go on.
        throw zel::ui::SilentAbort();
    }
}

void TfrmManutencaoTributacaoCustICMS::keyPressEvent(QKeyEvent* e)
{
    // Keys pressed with a modifier, such as Shift+F2, or on another tab go straight to the base
    // form.
    if (pgcManutencao->currentWidget() == tabICMSUF && e->modifiers() == Qt::NoModifier) {
        QToolButton* b = e->key() == Qt::Key_F2 ? frmUF->btnNovo
                         : e->key() == Qt::Key_F6 ? frmUF->btnExcluir
                         : e->key() == Qt::Key_F3 ? frmUF->btnEditar
                                                  : nullptr;
        if (b) {
            // The shortcut obeys the button: a disabled or hidden one isn't clicked, and F3 also
            // needs the rule's dataset open. The key is consumed either way, so the base form
            // doesn't act on F2, F3 or F6 while this tab is in front.
            if (b->isEnabled() && b->isVisible() && (b != frmUF->btnEditar || DsPrincipal->active()))
                b->click();
            return;
        }
    }
    TfrmManutencaoBase::keyPressEvent(e);
}
