/*
 * Edits the tax details of one state and, on a second page, the rules that replace them for single
 * NCMs. The chosen state drives everything: CarregarUF opens the details row and the rules for it,
 * and ufCarregada_ remembers which state is loaded so that repeated focus changes don't read it
 * again. The details are posted by the save button, while the rules are edited in Tfrm_regras, a
 * child dialog working on the same rules dataset. reset() returns the dialog to an empty state
 * before each showing and on closing, so one instance can be shown many times.
 */
#include "notes_legacy/forms/frm_detalhes_trib.h"

#include "notes_legacy/dm_cadastro_nf.h"
#include "notes_legacy/forms/frm_cadastros_nf.h"
#include "platform/dialogs/dialogs.h"
#include "registrations/forms/frm_catalogos.h"
#include "registrations/forms/frm_filtro_obs.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/forms/frm_filtro_ncm.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::ui::DBComboBox;
using zel::ui::DBEdit;
using zel::ui::Dialogs;
using zel::ui::EditorCadastro;

namespace {

// Used for the reduction base of both the state and its rules. The items are also the stored
// values, so a change of wording affects what is written to both tables.
const QStringList kTributacao3{QStringLiteral("Tributado"), QStringLiteral("Isento/Não tributado"),
                               QStringLiteral("Outros")};

// The NCM picker of the rules (the products' one), opened with a rule's NCM code; the picked code.
QString escolherNCM(const QString& codigo)
{
    // Created at the first use and kept for the rest of the run, so later calls reuse the same
    // window. Callers take an empty result as "nothing picked" and leave their field alone.
    static TFrm_Filtro_NCM* f = new TFrm_Filtro_NCM();
    const TFiltro r = f->ShowForm(codigo);
    return r.f_ncm;
}

// Declares one editor of the rules form with a fixed object name, which differs from the column
// name here. The items serve as both shown texts and stored values; for a text editor they stay
// empty.
EditorCadastro defEditor(const QString& rotulo, const QString& campo, const QString& nome,
                      EditorCadastro::Tipo tipo = EditorCadastro::Tipo::Texto, const QStringList& itens = {})
{
    EditorCadastro e;
    e.rotulo = rotulo;
    e.campo = campo;
    e.nomeObjeto = nome;
    e.tipo = tipo;
    e.itens = itens;
    e.valores = itens;
    return e;
}

} // namespace

// --- the rules editor ----------------------------------------------------------------------------

Tfrm_regras::Tfrm_regras(DataSet* regras, QWidget* parent)
    : CadastroDialogo(regras, QStringLiteral("Regras "),
                      {defEditor(QStringLiteral("NCM"), QStringLiteral("CLASSIF_FISCAL"), QStringLiteral("DBE_NCM")),
                       defEditor(QStringLiteral(" Perc. ICMS"), QStringLiteral("ALIQUOTA_ICMS"), QStringLiteral("DBE_AliqICMS")),
                       defEditor(QStringLiteral("Perc. Redução ICMS"), QStringLiteral("PERC_ICMS"),
                              QStringLiteral("DBE_PercICMS")),
                       defEditor(QStringLiteral("Base alocação da redução"), QStringLiteral("TRIB_ICMS_RED"),
                              QStringLiteral("DBCB_TribICMSRed"), EditorCadastro::Tipo::Lista, kTributacao3),
                       defEditor(QStringLiteral("Situaçao do ICMS"), QStringLiteral("SITUACAO_ICMS"),
                              QStringLiteral("DBCB_SituacaoICMS"), EditorCadastro::Tipo::Lista,
                              {QStringLiteral("Normal"), QStringLiteral("Diferida"), QStringLiteral("Suspensa")}),
                       defEditor(QStringLiteral("ICMS ST cobrado anteriormente"), QStringLiteral("SUB_TRIB_ANT"),
                              QStringLiteral("DBCB_SubTribAnt"), EditorCadastro::Tipo::Lista,
                              {QStringLiteral("Não"), QStringLiteral("Sim")}),
                       defEditor(QStringLiteral("Aliq. Espec. ICMS ST"), QStringLiteral("ICMS_SUB_TRIB"),
                              QStringLiteral("DBE_IcmsSubTrib")),
                       defEditor(QStringLiteral("MVA ST"), QStringLiteral("PERC_MVA"), QStringLiteral("DBE_PercMVA"))},
                      parent)
{
    setObjectName(QStringLiteral("frm_regras"));
    tratarErro = MostrarFalhaGravacao;
    // "..." beside the NCM.
    QWidget* ncm = editor(QStringLiteral("CLASSIF_FISCAL"));
    // The NCM editor was already placed by the base class, so its row is taken over afterwards:
    // the box replaces the editor in its layout first, and then the editor and the button go into
    // the box. The layout item returned by replaceWidget belongs to the caller and is deleted.
    auto* caixa = new QWidget(this);
    auto* h = new QHBoxLayout(caixa);
    h->setContentsMargins(0, 0, 0, 0);
    Btn_NCM = new QPushButton(QStringLiteral("..."), caixa);
    Btn_NCM->setObjectName(QStringLiteral("Btn_NCM"));
    Btn_NCM->setFixedWidth(28);
    for (QFormLayout* f : findChildren<QFormLayout*>())
        if (f->indexOf(ncm) >= 0) {
            delete f->replaceWidget(ncm, caixa);
            break;
        }
    h->addWidget(ncm, 1);
    h->addWidget(Btn_NCM);
    connect(Btn_NCM, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_NCMClick(); }); });
    setMinimumWidth(420);
}

// Returns false to refuse the row, after telling the user why. The code is taken from the control,
// so it is the text now on screen that gets checked, while the state comes from the dataset, where
// Btn_AdicionarClick put it.
bool Tfrm_regras::Validar()
{
    DataSet* ds = dataSet();
    const QString ncm = qobject_cast<QLineEdit*>(editor(QStringLiteral("CLASSIF_FISCAL")))->text();
    // The search for a duplicate applies to new rows, since a rule being edited is already in the
    // table under its own state and code. A second rule for the same NCM in another state is
    // accepted, because the state is part of the search.
    if (ds->state() == DataSet::State::Insert &&
        TDM_CadastroNF::RegraNcmExiste(ds->field(QStringLiteral("UF")).asString(), ncm)) {
        Dialogs::instance().warning(QStringLiteral("Já existe um registro cadastrado para a NCM selecionada!"));
        return false;
    }
    if (ncm.isEmpty()) {
        zel::ui::AvisarCamposObrigatorios(QStringLiteral("NCM, "));
        return false;
    }
    return true;
}

void Tfrm_regras::Btn_NCMClick()
{
    auto* e = qobject_cast<QLineEdit*>(editor(QStringLiteral("CLASSIF_FISCAL")));
    // The picker opens on the code held by the record. Setting the text of the control is followed
    // by updateRecord, which carries the picked code into the dataset as if it had been typed.
    const QString codigo = escolherNCM(dataSet()->field(QStringLiteral("CLASSIF_FISCAL")).asString());
    if (!codigo.isEmpty()) {
        e->setText(codigo);
        if (auto* d = qobject_cast<DBEdit*>(e))
            d->updateRecord();
    }
}

// --- the details dialog --------------------------------------------------------------------------

std::function<QString()>& Tfrm_detalhes_trib::EscolherTexto()
{
    // One function object for the whole program, returned by reference, so assigning to the result
    // replaces the picker everywhere. A replacement must keep the contract of the default: the id
    // as text, or an empty text when nothing was picked.
    static std::function<QString()> f = [] {
        const TFiltroobs r = Frm_Filtro_obs().ShowForm();
        return r.F_retorno ? r.F_id : QString();
    };
    return f;
}

Tfrm_detalhes_trib::Tfrm_detalhes_trib(QWidget* parent) : TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("frm_detalhes_trib"));
    setWindowTitle(QStringLiteral("Detalhes da Tributação"));
    panel_buttons->hide();

    CDS_Estados = new DataSet(this);
    CDS_Estados->setSql(QStringLiteral("SELECT UF, NOME FROM ESTADOS ORDER BY NOME"));
    CDS_Detalhes = new DataSet(this);
    CDS_Detalhes->setSql(QStringLiteral(
        "SELECT id, uf, aliquota_icms, aliq_interna, incentivo_icms, texto_inc_icms, repasse_icms, icms_frete, "
        "perc_seguro, perc_seguro_dentro, trib_icms_red, convenio_sub, reg_conv_subst, margem_lucro, red_base_icms, "
        "texto_sub, ie_substituto FROM nf_detalhes_trib WHERE uf = :uf"));
    // The details are updated by state, matching the query that reads one state at a time. The
    // rules below use their own id instead, as one state can have many of them.
    CDS_Detalhes->setUpdateTable(QStringLiteral("nf_detalhes_trib"), {QStringLiteral("uf")});
    CDS_Detalhes->setApplyOnPost(true, false);
    CDS_Regras = new DataSet(this);
    CDS_Regras->setSql(QStringLiteral(
        "SELECT id, UF, CLASSIF_FISCAL, PERC_ICMS, TRIB_ICMS_RED, ALIQUOTA_ICMS, PERC_MVA, SITUACAO_ICMS, "
        "SUB_TRIB_ANT, ICMS_SUB_TRIB FROM nf_ncm_uf WHERE UF = :uf ORDER BY CLASSIF_FISCAL"));
    CDS_Regras->setUpdateTable(QStringLiteral("nf_ncm_uf"), {QStringLiteral("id")});
    CDS_Regras->setAutoIncField(QStringLiteral("id"));
    CDS_Regras->setApplyOnPost(true, false);
    // Deleting a rule is sent to the database at once, as posting one is, so the rules don't wait
    // for the "Salvar" of the first page.
    CDS_Regras->setApplyOnDelete(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    corpo->addWidget(PageControl1);

    // First page: the state's details.
    auto* p1 = new QWidget;
    auto* v1 = new QVBoxLayout(p1);
    auto* gCadastro = new QGroupBox(QStringLiteral("Cadastro de Detalhes da Tributação"), p1);
    auto* vCad = new QVBoxLayout(gCadastro);
    auto* fUF = new QFormLayout;
    DBLCB_UF = new QComboBox(gCadastro);
    DBLCB_UF->setObjectName(QStringLiteral("DBLCB_UF"));
    DBLCB_UF->setMinimumWidth(200);
    // The dialog watches the drop-down's events: losing the focus is what loads the chosen state,
    // not the change of selection. Moving through the list with the arrow keys therefore doesn't
    // read each state passed.
    DBLCB_UF->installEventFilter(this);
    fUF->addRow(QStringLiteral("UF"), DBLCB_UF);
    vCad->addLayout(fUF);

    // Makes one bound editor of the details. The "DBE_" prefix plus the column is the name edit()
    // looks for, and the event filter lets the dialog know which field has the focus. The editor
    // is returned so that the caller can still limit its length.
    auto adicionar = [this](QFormLayout* f, QWidget* dono, const QString& rotulo, const QString& campo) {
        auto* e = new DBEdit(dono);
        e->setObjectName(QStringLiteral("DBE_") + campo);
        e->bind(CDS_Detalhes, campo);
        e->installEventFilter(this);
        e->setMaximumWidth(200);
        f->addRow(rotulo, e);
        return e;
    };
    auto lista = [this](QFormLayout* f, QWidget* dono, const QString& rotulo, const QString& campo,
                        const QStringList& itens) {
        auto* c = new DBComboBox(dono);
        c->setObjectName(QStringLiteral("DBCB_") + campo);
        c->bind(CDS_Detalhes, campo, itens, itens);
        c->setMaximumWidth(200);
        f->addRow(rotulo, c);
    };
    auto* gIcms = new QGroupBox(QStringLiteral("Informações do I.C.M.S."), gCadastro);
    auto* fI = new QFormLayout(gIcms);
    adicionar(fI, gIcms, QStringLiteral("Aliquota operações interestaduais"), QStringLiteral("aliquota_icms"));
    adicionar(fI, gIcms, QStringLiteral("% incentivo REDUÇÃO base do ICMS"), QStringLiteral("incentivo_icms"));
    adicionar(fI, gIcms, QStringLiteral("Código texto legal emissão N.F. c/ redução"), QStringLiteral("texto_inc_icms"));
    adicionar(fI, gIcms, QStringLiteral("% redução de preço REPASSE do ICMS"), QStringLiteral("repasse_icms"));
    adicionar(fI, gIcms, QStringLiteral("Alíquota do ICMS sobre frete CIF"), QStringLiteral("icms_frete"));
    adicionar(fI, gIcms, QStringLiteral("% Seguro de carga (operações interestaduais)"), QStringLiteral("perc_seguro"));
    lista(fI, gIcms, QStringLiteral("Base para alocação da redução"), QStringLiteral("trib_icms_red"), kTributacao3);
    adicionar(fI, gIcms, QStringLiteral("Aliquota operações dentro do estado"), QStringLiteral("aliq_interna"));
    adicionar(fI, gIcms, QStringLiteral("% Seguro de carga (operações dentro do estado)"),
              QStringLiteral("perc_seguro_dentro"));
    vCad->addWidget(gIcms);
    auto* gSub = new QGroupBox(QStringLiteral("Informações da substituição tributária"), gCadastro);
    auto* fS = new QFormLayout(gSub);
    lista(fS, gSub, QStringLiteral("Possui convênio substituição tributária?"), QStringLiteral("convenio_sub"),
          {QStringLiteral("Sim"), QStringLiteral("Não")});
    adicionar(fS, gSub, QStringLiteral("Registro convênio substituição tributária"), QStringLiteral("reg_conv_subst"))
        ->setMaxLength(25);
    adicionar(fS, gSub, QStringLiteral("%MARGEM LUCRO cálculo substituição tributária"), QStringLiteral("margem_lucro"));
    adicionar(fS, gSub, QStringLiteral("Percentual de redução na base ICMS substit."), QStringLiteral("red_base_icms"));
    adicionar(fS, gSub, QStringLiteral("Inscrição estadual substituição tributária"), QStringLiteral("ie_substituto"))
        ->setMaxLength(18);
    adicionar(fS, gSub, QStringLiteral("Código texto legal emissão N.F. com substit."), QStringLiteral("texto_sub"));
    vCad->addWidget(gSub);
    v1->addWidget(gCadastro);
    auto* b1 = new QHBoxLayout;
    Btn_PesquisaTexto = new QToolButton(p1);
    Btn_PesquisaTexto->setObjectName(QStringLiteral("Btn_PesquisaTexto"));
    // The button leaves the focus on the text field it searches for.
    Btn_PesquisaTexto->setFocusPolicy(Qt::NoFocus);
    auto* acaoTexto = new QAction(QStringLiteral("Pesquisar (F4)"), this);
    acaoTexto->setShortcut(QKeySequence(Qt::Key_F4));
    // F4 works while the focus is in the dialog or one of its children, which requires the action
    // to be added to the dialog itself. The tool button takes the same action as its default, so
    // key and click both arrive at PesquisarTexto through a single connection.
    acaoTexto->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(acaoTexto);
    Btn_PesquisaTexto->setDefaultAction(acaoTexto);
    Btn_Salvar = new QPushButton(QStringLiteral("Salvar"), p1);
    Btn_Salvar->setObjectName(QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = new QPushButton(QStringLiteral("Cancelar"), p1);
    Btn_Cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
    b1->addWidget(Btn_PesquisaTexto);
    b1->addStretch(1);
    b1->addWidget(Btn_Salvar);
    b1->addWidget(Btn_Cancelar);
    v1->addLayout(b1);
    PageControl1->addTab(p1, QStringLiteral("Detalhes da Tributação"));

    // Second page: the NCM rules of the state.
    auto* p2 = new QWidget;
    auto* v2 = new QVBoxLayout(p2);
    auto* hF = new QHBoxLayout;
    hF->addWidget(new QLabel(QStringLiteral("NCM"), p2));
    Edt_FiltroNCM = new QLineEdit(p2);
    Edt_FiltroNCM->setObjectName(QStringLiteral("Edt_FiltroNCM"));
    hF->addWidget(Edt_FiltroNCM);
    Btn_FiltroNCM = new QPushButton(QStringLiteral("..."), p2);
    Btn_FiltroNCM->setObjectName(QStringLiteral("Btn_FiltroNCM"));
    Btn_FiltroNCM->setFixedWidth(28);
    hF->addWidget(Btn_FiltroNCM);
    hF->addStretch(1);
    v2->addLayout(hF);
    DBGrid_Regras = new zel::ui::DBGrid(p2);
    DBGrid_Regras->setObjectName(QStringLiteral("DBGrid_Regras"));
    DBGrid_Regras->bind(CDS_Regras, {{QStringLiteral("CLASSIF_FISCAL"), QStringLiteral("NCM"), 90},
                                     {QStringLiteral("ALIQUOTA_ICMS"), QStringLiteral("Perc. ICMS"), 85},
                                     {QStringLiteral("PERC_ICMS"), QStringLiteral("Perc. Redução ICMS"), 140},
                                     {QStringLiteral("TRIB_ICMS_RED"), QStringLiteral("Base de alocacão"), 135},
                                     {QStringLiteral("SITUACAO_ICMS"), QStringLiteral("Situação ICMS"), 105},
                                     {QStringLiteral("ICMS_SUB_TRIB"), QStringLiteral("Aliquota Especial ST"), 145},
                                     {QStringLiteral("PERC_MVA"), QStringLiteral("Perc MVA"), 80}});
    v2->addWidget(DBGrid_Regras, 1);
    auto* b2 = new QHBoxLayout;
    Btn_Adicionar = new QPushButton(QStringLiteral("Adicionar"), p2);
    Btn_Adicionar->setObjectName(QStringLiteral("Btn_Adicionar"));
    Btn_Editar = new QPushButton(QStringLiteral("Editar"), p2);
    Btn_Editar->setObjectName(QStringLiteral("Btn_Editar"));
    Btn_Excluir = new QPushButton(QStringLiteral("Excluir"), p2);
    Btn_Excluir->setObjectName(QStringLiteral("Btn_Excluir"));
    Btn_Cancelar2 = new QPushButton(QStringLiteral("Cancelar"), p2);
    Btn_Cancelar2->setObjectName(QStringLiteral("Btn_Cancelar2"));
    b2->addWidget(Btn_Adicionar);
    b2->addWidget(Btn_Editar);
    b2->addWidget(Btn_Excluir);
    b2->addStretch(1);
    b2->addWidget(Btn_Cancelar2);
    v2->addLayout(b2);
    PageControl1->addTab(p2, QStringLiteral("NCM  com regras diferenciadas"));

    // Being a child of this dialog, the rules form is deleted with it. It also means that a search
    // through the children of this dialog reaches the editors of that form.
    frm_regras = new Tfrm_regras(CDS_Regras, this);
    // The rules grid shows all its columns.
    setMinimumWidth(840);

    connect(acaoTexto, &QAction::triggered, this, [this] { Protegido([&] { PesquisarTexto(); }); });
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_SalvarClick(); }); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
    connect(Btn_Cancelar2, &QPushButton::clicked, this, [this] { close(); });
    connect(Btn_Adicionar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_AdicionarClick(); }); });
    connect(Btn_Editar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_EditarClick(); }); });
    connect(Btn_Excluir, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_ExcluirClick(); }); });
    connect(Btn_FiltroNCM, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_FiltroNCMClick(); }); });
    // Reacts to each change of the text, including those made by code: a picked NCM filters the
    // grid by just being set, and clearing the text in reset() takes the filter off.
    connect(Edt_FiltroNCM, &QLineEdit::textChanged, this, [this](const QString& t) { FiltrarRegras(t); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { Protegido([&] { paginaMudou(i); }); });
}

// Finds an editor by the name given in the constructor. A column shown as a drop-down has the
// prefix "DBCB_" and gives null here, as does an unknown column.
DBEdit* Tfrm_detalhes_trib::edit(const QString& campo) const
{
    return findChild<DBEdit*>(QStringLiteral("DBE_") + campo);
}

// An empty text stands for "no state selected", and callers test for that before loading or
// saving.
QString Tfrm_detalhes_trib::ufEscolhida() const
{
    return DBLCB_UF->currentIndex() < 0 ? QString() : DBLCB_UF->currentData().toString();
}

// Pending changes are cancelled before the datasets close. ufCarregada_ must be emptied along with
// them: otherwise showing the same state again would make CarregarUF believe it is still loaded
// and leave the datasets closed.
void Tfrm_detalhes_trib::reset()
{
    if (CDS_Detalhes->editing())
        CDS_Detalhes->cancel();
    CDS_Detalhes->close();
    CDS_Regras->close();
    ufCarregada_.clear();
    // Nothing is loaded again when the drop-down loses the focus as the dialog closes.
    DBLCB_UF->setCurrentIndex(-1);
    // The search is recursive and takes in the rules form, so the dataset is compared to touch the
    // editors of the details alone.
    for (DBEdit* e : findChildren<DBEdit*>())
        if (e->dataSet() == CDS_Detalhes)
            e->clear();
    Edt_FiltroNCM->clear();
}

void Tfrm_detalhes_trib::show_tributacao(const QString& pUF)
{
    // Starting from an empty state drops whatever an earlier showing left behind, before the
    // drop-down is filled again. The states are read at each call, so a newly registered one
    // appears.
    reset();
    PageControl1->setCurrentIndex(0);
    CDS_Estados->close();
    CDS_Estados->open();
    DBLCB_UF->clear();
    for (int i = 0; i < CDS_Estados->recordCount(); ++i)
        DBLCB_UF->addItem(CDS_Estados->valueAt(i, QStringLiteral("NOME")).toString(),
                          CDS_Estados->valueAt(i, QStringLiteral("UF")));
    // An unknown code makes findData return -1, which is the same as no selection: the dialog then
    // opens as it does for "Novo".
    DBLCB_UF->setCurrentIndex(pUF.isEmpty() ? -1 : DBLCB_UF->findData(pUF));
    DBLCB_UF->setFocus();
    // A state given is loaded as leaving the drop-down for the interstate rate would.
    if (!ufEscolhida().isEmpty()) {
        // Loading here also sets ufCarregada_, so when the drop-down later loses the focus for the
        // same state, CarregarUF returns at once and the values being typed are kept.
        CarregarUF();
        edit(QStringLiteral("aliquota_icms"))->setFocus();
    }
    zel::ui::Exibir(this);
}

void Tfrm_detalhes_trib::CarregarUF()
{
    const QString uf = ufEscolhida();
    // Leaving the drop-down without changing it must not disturb the form. With "SP" loaded and
    // "SP" still selected nothing happens; going from "SP" to "RJ" passes this test, and unsaved
    // changes to "SP" are then cancelled.
    if (uf.isEmpty() || uf == ufCarregada_)
        return;
    if (CDS_Detalhes->editing())
        CDS_Detalhes->cancel();
    CDS_Detalhes->close();
    CDS_Detalhes->setParam(QStringLiteral("uf"), uf);
    CDS_Detalhes->open();
    // A state that has a row is put into edit, and one that has none gets a new row carrying its
    // code. Either way the dataset ends up being edited, which is the condition Btn_SalvarClick
    // checks first.
    if (!CDS_Detalhes->isEmpty()) {
        CDS_Detalhes->edit();
    } else {
        CDS_Detalhes->append();
        CDS_Detalhes->setValue(QStringLiteral("uf"), uf);
    }
    CDS_Regras->close();
    CDS_Regras->setParam(QStringLiteral("uf"), uf);
    CDS_Regras->open();
    // The filter text may have been typed before this state was chosen, so it is applied again to
    // the newly opened rules.
    FiltrarRegras(Edt_FiltroNCM->text());
    // Recorded last: if opening one of the datasets raises an error, the state doesn't count as
    // loaded and the next attempt reads it again.
    ufCarregada_ = uf;
}

void Tfrm_detalhes_trib::paginaMudou(int i)
{
    if (i != 1)
        return;
    if (ufEscolhida().isEmpty()) {
        // Going back to the first page raises currentChanged again, and this method is entered
        // with 0 and leaves at its first test. The switch comes before the message, so the rules
        // page is not left showing behind it.
        PageControl1->setCurrentIndex(0);
        Dialogs::instance().information(QStringLiteral("É necessario selecionar um UF antes!"));
        return;
    }
    // The page can be changed before the drop-down has lost the focus, so the load is asked for
    // here too. It does nothing if the state is already loaded.
    CarregarUF();
}

void Tfrm_detalhes_trib::Btn_SalvarClick()
{
    if (!CDS_Detalhes->editing())
        return;
    if (ufEscolhida().isEmpty()) {
        zel::ui::AvisarCamposObrigatorios(QStringLiteral("UF "));
        return;
    }
    bool aceitos = true;
    // Each editor is asked to hand its text to the record before the post. updateRecord stands on
    // the left of && so that it runs for every editor of the details; the other way round, the
    // first refusal would keep the remaining ones from being called. One refusal is enough to stop
    // the save.
    for (DBEdit* e : findChildren<DBEdit*>())
        if (e->dataSet() == CDS_Detalhes)
            aceitos = e->updateRecord() && aceitos;
    if (!aceitos)
        return;
    // Written for new and existing rows alike. It plays no part in finding the row to update,
    // which goes by the state.
    CDS_Detalhes->setValue(QStringLiteral("id"), -1);
    try {
        // The post runs as one unit on the dataset's connection. An error is caught here so that
        // it is shown as a write failure, rather than leaving this method and reaching the wrapper
        // of the click.
        zel::db::runUnit(CDS_Detalhes->connection(), [this] { CDS_Detalhes->post(); });
    } catch (const std::exception& e) {
        MostrarFalhaGravacao(e);
    }
}

void Tfrm_detalhes_trib::Btn_CancelarClick()
{
    if (CDS_Detalhes->editing())
        CDS_Detalhes->cancel();
    close();
}

void Tfrm_detalhes_trib::PesquisarTexto()
{
    // campoTexto_ is set by eventFilter when one of the two legal-text fields gets the focus and
    // cleared when another bound editor does, so the search does nothing from a rate field, for
    // example. The datasets must also have been opened for a state.
    if (!campoTexto_ || !CDS_Detalhes->active())
        return;
    const QString id = EscolherTexto()();
    if (id.isEmpty())
        return;
    // The cast relies on eventFilter storing nothing but DBEdit objects in campoTexto_.
    auto* e = static_cast<DBEdit*>(campoTexto_.data());
    if (!CDS_Detalhes->editing())
        CDS_Detalhes->edit();
    // The picker gives the id as text and the column receives a number: "12" is stored as 12. The
    // column name comes from the field itself, so the same code serves both legal texts.
    CDS_Detalhes->setValue(e->fieldName(), id.toInt());
}

void Tfrm_detalhes_trib::FiltrarRegras(const QString& texto)
{
    if (texto.isEmpty()) {
        CDS_Regras->setFiltered(false);
        return;
    }
    // Matches the text anywhere in the code, not just at its start: "2203" keeps "22030000", and
    // so does "0300". The text is copied into the predicate because the dataset goes on using it
    // after this method returns.
    CDS_Regras->setFilter([texto](const zel::db::RowRef& r) {
        return r.value(QStringLiteral("CLASSIF_FISCAL")).toString().contains(texto, Qt::CaseInsensitive);
    });
    CDS_Regras->setFiltered(true);
}

void Tfrm_detalhes_trib::Btn_FiltroNCMClick()
{
    // The picker starts at the selected rule's code, or empty if there is none. The picked code
    // goes into the filter box, whose textChanged signal does the filtering; cancelling keeps the
    // present filter.
    QString atual;
    if (CDS_Regras->active() && !CDS_Regras->isEmpty())
        atual = CDS_Regras->field(QStringLiteral("CLASSIF_FISCAL")).asString();
    const QString codigo = escolherNCM(atual);
    if (!codigo.isEmpty())
        Edt_FiltroNCM->setText(codigo);
}

void Tfrm_detalhes_trib::Btn_AdicionarClick()
{
    // The rules dataset is open only once a state has been loaded, so this test also stands for "a
    // state is chosen".
    if (!CDS_Regras->active())
        return;
    frm_regras->Preparar();
    frm_regras->show();
    CDS_Regras->append();
    // The rule must carry its state: Validar looks for duplicates by it, and the query of this
    // page reads rules by it, so a rule without one would not come back to the grid.
    CDS_Regras->setValue(QStringLiteral("UF"), ufEscolhida());
}

void Tfrm_detalhes_trib::Btn_EditarClick()
{
    if (!CDS_Regras->active() || CDS_Regras->isEmpty())
        return;
    frm_regras->Preparar();
    frm_regras->show();
    CDS_Regras->edit();
    CDS_Regras->setValue(QStringLiteral("UF"), ufEscolhida());
}

void Tfrm_detalhes_trib::Btn_ExcluirClick()
{
    if (!CDS_Regras->active() || CDS_Regras->isEmpty())
        return;
    // Any answer other than yes leaves the rule in place. The removal reaches the database
    // immediately, so the "Cancelar" button can't bring the rule back.
    if (Dialogs::instance().confirm(QStringLiteral("Você tem certeza que deseja excluir o item selecionado?")) !=
        zel::ui::BtnYes)
        return;
    zel::db::runUnit(CDS_Regras->connection(), [this] { CDS_Regras->remove(); });
}

// The rules form is closed first because it works on a dataset that reset() is about to close. If
// it refuses to close, this dialog stays open too and keeps its data. All ways of closing pass
// through here, which is why Btn_Cancelar2 needs no more than close().
void Tfrm_detalhes_trib::closeEvent(QCloseEvent* e)
{
    if (frm_regras->isVisible() && !frm_regras->close()) {
        e->ignore();
        return;
    }
    reset();
    e->accept();
}

bool Tfrm_detalhes_trib::eventFilter(QObject* o, QEvent* e)
{
    // Leaving the drop-down loads the state. The load goes through Protegido because it can raise
    // a database error, and this is called from Qt's event handling, which exceptions must not
    // cross.
    if (o == DBLCB_UF && e->type() == QEvent::FocusOut)
        Protegido([&] { CarregarUF(); });
    if (e->type() == QEvent::FocusIn && qobject_cast<DBEdit*>(o)) {
        const QString campo = static_cast<DBEdit*>(o)->fieldName();
        // Remembers the field F4 will fill. Focus on any other watched editor sets it to null, so
        // a later search can't write into a text field the user has already left for a rate.
        campoTexto_ = (campo == QLatin1String("texto_inc_icms") || campo == QLatin1String("texto_sub"))
                          ? static_cast<QWidget*>(o)
                          : nullptr;
    }
    // The event is always passed on, since this method just observes; swallowing a focus event
    // would keep the control from reacting to it.
    return TFrm_Cadastro_Model::eventFilter(o, e);
}

Tfrm_detalhes_trib& frm_detalhes_trib()
{
    // Created at the first call and kept until the program ends, without a parent window. The
    // state list doesn't use this instance: its criarDialogo makes a dialog of its own.
    static auto* f = new Tfrm_detalhes_trib;
    return *f;
}
