/*
 * Builds the window that shows one production item with its raw materials and sectors, plus the
 * small dialogs opened from it to consume, add or edit a row. The forms share the datasets of the
 * data module DM_MRP_Mec, so a sub-dialog works on whatever row is current there and receives no
 * id. The main window appends a row or puts it in edit state before showing a row dialog, which
 * then either saves that row or cancels it. Status changes and most saving go to functions in the
 * producao namespace, after which the buttons are set again from the row's status.
 */
#include "stock/producao/forms/frm_mec_detalhesproducao.h"

#include "platform/dialogs/dialogs.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/producao/dm_mrp_mec.h"
#include "stock/producao/producao_regras.h"
#include "stock/seletor_produto.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::ui::DBEdit;

namespace {

// Makes an edit bound to one dataset field. It is read-only unless the caller passes false as the
// last argument, so an input field has to ask for it explicitly.
DBEdit* dbEdit(const char* nome, DataSet* ds, const char* campo, QWidget* pai, bool somenteLeitura = true)
{
    auto* e = new DBEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->bind(ds, QString::fromUtf8(campo));
    e->setReadOnly(somenteLeitura);
    return e;
}

QPushButton* botao(const QString& t, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(t, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

// Makes a read-only box with no dataset behind it. Its text has to be set and cleared by hand,
// which is why the dialogs using it do so in Exibir().
QLineEdit* caixa(const char* nome, QWidget* pai)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setReadOnly(true);
    return e;
}

// The close question of the sub-dialogs while their row is being inserted or edited.
void perguntarAoFechar(QCloseEvent* e, bool fechando, DataSet& ds, const std::function<bool()>& salvar)
{
    // No question is needed when a button is already closing the dialog, or when the row has no
    // pending insert or edit that could be lost.
    if (fechando || !ds.editing()) {
        e->accept();
        return;
    }
    // Starts as false so that the window stays open unless the question below ends with a positive
    // answer. An error raised while saving leaves it false too, and the typed data remains on
    // screen.
    bool pode = false;
    // The two callbacks are the ways out of a pending row: salvar stores it, and the lambda
    // cancels it in the dataset.
    Protegido([&] { pode = zel::ui::PerguntarAoFechar(salvar, [&ds] { ds.cancel(); }); });
    if (pode)
        e->accept();
    else
        e->ignore();
}

} // namespace

// ---- individual consumption -------------------------------------------------------------------

TFrm_Mec_DetalhesProducao_BaixaInividual::TFrm_Mec_DetalhesProducao_BaixaInividual(QWidget* parent)
    : zel::ui::TFrm_Cadastro_Model(parent)
{
    setObjectName(QStringLiteral("Frm_Mec_DetalhesProducao_BaixaInividual"));
    setWindowTitle(QStringLiteral("Materia Prima"));
    auto* f = new QFormLayout;
    corpo->addLayout(f);
    Edt_MateriaPrima = caixa("Edt_MateriaPrima", this);
    Edt_MateriaPrima->setMinimumWidth(260);
    Edt_Codigo = caixa("Edt_Codigo", this);
    Edt_Unidade = caixa("Edt_Unidade", this);
    // A plain edit, not bound to the dataset: the amount typed here is passed as text to
    // BaixaIndividual and does not touch the row while typing. That is also why Btn_Cancelar can
    // simply reject, with no dataset state to undo.
    Edt_QuantidadeBaixa = new QLineEdit(this);
    Edt_QuantidadeBaixa->setObjectName(QStringLiteral("Edt_QuantidadeBaixa"));
    f->addRow(QStringLiteral("Materia Prima"), Edt_MateriaPrima);
    f->addRow(QStringLiteral("Codigo"), Edt_Codigo);
    f->addRow(QStringLiteral("Uni. Medida"), Edt_Unidade);
    f->addRow(QStringLiteral("Quantidade Baixa"), Edt_QuantidadeBaixa);
    Btn_Baixar = addBotao(QStringLiteral("Baixar"), QStringLiteral("Btn_Baixar"));
    Btn_Cancelar = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar"));
    connect(Btn_Baixar, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_BaixarClick(); }); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { reject(); });
}

// Copies the current raw material row into the unbound boxes. This has to happen on every opening,
// because the main window keeps one instance of this dialog and the boxes would otherwise still
// show the previous material. The amount is cleared for the same reason.
void TFrm_Mec_DetalhesProducao_BaixaInividual::Exibir()
{
    DataSet& mp = *DM_MRP_Mec().CDS_DetalhesMateriaPrima;
    Edt_MateriaPrima->setText(mp.value(QStringLiteral("nome")).toString());
    Edt_Codigo->setText(mp.value(QStringLiteral("codigo")).toString());
    Edt_Unidade->setText(mp.value(QStringLiteral("uni_medida")).toString());
    Edt_QuantidadeBaixa->clear();
    zel::ui::Exibir(this);
}

// Closes the dialog only when BaixaIndividual returns true. On false it stays open with the typed
// amount, so the user can correct it.
void TFrm_Mec_DetalhesProducao_BaixaInividual::Btn_BaixarClick()
{
    if (producao::BaixaIndividual(DM_MRP_Mec(), Edt_QuantidadeBaixa->text()))
        accept();
}

// ---- added material ---------------------------------------------------------------------------

// ---- row dialogs ------------------------------------------------------------------------------

TFrm_Mec_DetalhesProducao_Linha::TFrm_Mec_DetalhesProducao_Linha(DataSet* TDM_MRP_Mec::*Dados, QWidget* parent)
    : zel::ui::TFrm_Cadastro_Model(parent), dados_(Dados)
{
}

// Adds the save and cancel buttons shared by the row dialogs. Each derived constructor calls it
// last, after creating its fields. The Salvar() reached from here is the one of the derived
// dialog, and its false result keeps the dialog open.
void TFrm_Mec_DetalhesProducao_Linha::CriarBotoes()
{
    Btn_Salvar = addBotao(QStringLiteral("Salvar"), QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = addBotao(QStringLiteral("Cancelar"), QStringLiteral("Btn_Cancelar"));
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] {
        Protegido([&] {
            if (Salvar()) {
                // While this flag is true, closeEvent accepts without asking, so a close event
                // arriving during accept() cannot raise the question again. It is set back
                // afterwards because the same dialog object is shown again later; left true, it
                // would silence the question on the next opening.
                fechando_ = true;
                accept();
                fechando_ = false;
            }
        });
    });
    // The pending insert or edit is dropped before the dialog goes away. Without the cancel, the
    // shared dataset would stay in edit state with a half-filled row after the dialog is gone.
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] {
        (DM_MRP_Mec().*dados_)->cancel();
        fechando_ = true;
        reject();
        fechando_ = false;
    });
}

// Covers closing by the window frame, where neither button has dealt with the row. dados_ is a
// pointer to member, so the dataset is looked up in the data module at this moment and the same
// code serves both the material and the sector dialogs.
void TFrm_Mec_DetalhesProducao_Linha::closeEvent(QCloseEvent* e)
{
    perguntarAoFechar(e, fechando_, *(DM_MRP_Mec().*dados_), [this] { return Salvar(); });
}

TFrm_Mec_DetalhesProducao_BaixaAdicional::TFrm_Mec_DetalhesProducao_BaixaAdicional(QWidget* parent)
    : TFrm_Mec_DetalhesProducao_Linha(&TDM_MRP_Mec::CDS_DetalhesMateriaPrima, parent)
{
    setObjectName(QStringLiteral("Frm_Mec_DetalhesProducao_BaixaAdicional"));
    setWindowTitle(QStringLiteral("Materia Prima"));
    auto* f = new QFormLayout;
    corpo->addLayout(f);
    auto* h = new QHBoxLayout;
    // Unbound because the row stores id_materiaprima while the user needs to see a name.
    // Btn_MateriaPrimaClick fills both together.
    Edt_MateriaPrima = caixa("Edt_MateriaPrima", this);
    Edt_MateriaPrima->setMinimumWidth(260);
    Btn_MateriaPrima = botao(QStringLiteral("..."), "Btn_MateriaPrima", this);
    Btn_MateriaPrima->setFixedWidth(30);
    h->addWidget(Edt_MateriaPrima, 1);
    h->addWidget(Btn_MateriaPrima);
    f->addRow(QStringLiteral("Materia Prima"), h);
    DBEdit_Quantidade = dbEdit("DBEdit_Quantidade", DM_MRP_Mec().CDS_DetalhesMateriaPrima, "quantidade", this, false);
    f->addRow(QStringLiteral("Quantidade"), DBEdit_Quantidade);
    CriarBotoes();
    connect(Btn_MateriaPrima, &QPushButton::clicked, this, [this] { Protegido([&] { Btn_MateriaPrimaClick(); }); });
}

// Expects the caller to have appended the new row already. Only the name box is cleared here,
// since the quantity edit is bound and follows the dataset.
void TFrm_Mec_DetalhesProducao_BaixaAdicional::Exibir()
{
    Edt_MateriaPrima->clear();
    zel::ui::Exibir(this);
}

// Lets the user pick the product for the new row. The id goes into the dataset and the name into
// the box, so the two must be changed together.
void TFrm_Mec_DetalhesProducao_BaixaAdicional::Btn_MateriaPrimaClick()
{
    DataSet& mp = *DM_MRP_Mec().CDS_DetalhesMateriaPrima;
    const TFiltro r = estoque::seletor::EscolherProduto(mp.field(QStringLiteral("id_materiaprima")).asString());
    // Leaving the picker without a choice keeps the material chosen earlier, both in the row and
    // on screen.
    if (!r.F_retorno || r.F_id.isEmpty())
        return;
    // The row is normally still in insert state from the append in Btn_NovoMateriaClick. This
    // covers the case where it is not, since a field is about to be written.
    if (!mp.editing())
        mp.edit();
    mp.setValue(QStringLiteral("id_materiaprima"), r.F_id.toInt());
    Edt_MateriaPrima->setText(r.F_nome);
}

// Pushes the typed quantity into the row first, then hands over to SalvarMaterialAdicional. If the
// edit refuses its text, nothing is saved and the dialog stays open.
bool TFrm_Mec_DetalhesProducao_BaixaAdicional::Salvar()
{
    if (!DBEdit_Quantidade->updateRecord())
        return false;
    return producao::SalvarMaterialAdicional(DM_MRP_Mec(), DBEdit_Quantidade->text());
}

// ---- sector detail ----------------------------------------------------------------------------

TFrm_Mec_DetalhesProducao_SetorInividual::TFrm_Mec_DetalhesProducao_SetorInividual(QWidget* parent)
    : TFrm_Mec_DetalhesProducao_Linha(&TDM_MRP_Mec::CDS_DetalhesSetores, parent)
{
    setObjectName(QStringLiteral("Frm_Mec_DetalhesProducao_SetorInividual"));
    setWindowTitle(QStringLiteral("Produção"));
    DataSet* st = DM_MRP_Mec().CDS_DetalhesSetores;
    auto* f = new QFormLayout;
    corpo->addLayout(f);
    DBEdit_Prazo = dbEdit("DBEdit_Prazo", st, "prazo", this, false);
    DBEdit_Obs = dbEdit("DBEdit_Obs", st, "obs", this, false);
    DBEdit_Obs->setMinimumWidth(280);
    f->addRow(QStringLiteral("Prazo de Entrega"), DBEdit_Prazo);
    f->addRow(QStringLiteral("Observação"), DBEdit_Obs);
    CriarBotoes();
}

void TFrm_Mec_DetalhesProducao_SetorInividual::Exibir() { zel::ui::Exibir(this); }

// Writes both edits to the row and posts it. It works on the edit state opened by
// Btn_DetalhesSetorClick, so that call has to come first.
bool TFrm_Mec_DetalhesProducao_SetorInividual::Salvar()
{
    DataSet& st = *DM_MRP_Mec().CDS_DetalhesSetores;
    if (!DBEdit_Prazo->updateRecord() || !DBEdit_Obs->updateRecord())
        return false;
    // The id is read before posting because the post may leave the cursor on another row. For
    // example, with sector 7 being edited, 7 is kept here and located again below, so the grid and
    // the sector buttons still refer to sector 7.
    const int id = st.field(QStringLiteral("id")).asInteger();
    zel::db::runUnit(zel::db::Connection::shared(), [&] { st.post(); });
    st.locate(QStringLiteral("id"), id);
    return true;
}

// ---- added sector -----------------------------------------------------------------------------

TFrm_Mec_DetalhesProducao_SetorAdicional::TFrm_Mec_DetalhesProducao_SetorAdicional(QWidget* parent)
    : TFrm_Mec_DetalhesProducao_Linha(&TDM_MRP_Mec::CDS_DetalhesSetores, parent)
{
    setObjectName(QStringLiteral("Frm_Mec_DetalhesProducao_SetorAdicional"));
    setWindowTitle(QStringLiteral("Setor"));
    DataSet* st = DM_MRP_Mec().CDS_DetalhesSetores;
    auto* f = new QFormLayout;
    corpo->addLayout(f);
    DBEdit_Setor = dbEdit("DBEdit_Setor", st, "setor", this, false);
    DBEdit_Setor->setMaxLength(40);
    DBEdit_Setor->setMinimumWidth(280);
    DBEdit_Prazo = dbEdit("DBEdit_Prazo", st, "prazo", this, false);
    DBEdit_Obs = dbEdit("DBEdit_Obs", st, "obs", this, false);
    f->addRow(QStringLiteral("Setor"), DBEdit_Setor);
    f->addRow(QStringLiteral("Prazo de Entrega"), DBEdit_Prazo);
    f->addRow(QStringLiteral("Observação"), DBEdit_Obs);
    CriarBotoes();
}

void TFrm_Mec_DetalhesProducao_SetorAdicional::Exibir() { zel::ui::Exibir(this); }

// Stops at the first edit that refuses its text. Values taken from the edits before it are then
// already in the row, but the row is still pending, so the user can correct the field or cancel
// everything.
bool TFrm_Mec_DetalhesProducao_SetorAdicional::Salvar()
{
    for (DBEdit* e : {DBEdit_Setor, DBEdit_Prazo, DBEdit_Obs})
        if (!e->updateRecord())
            return false;
    return producao::SalvarSetorAdicional(DM_MRP_Mec());
}

// ---- the detail -------------------------------------------------------------------------------

TFrm_Mec_DetalhesProducao::TFrm_Mec_DetalhesProducao(QWidget* parent)
    : zel::ui::TFrm_Cadastro_Model(parent), dm_(DM_MRP_Mec())
{
    setObjectName(QStringLiteral("Frm_Mec_DetalhesProducao"));
    setWindowTitle(QStringLiteral("Detalhes Produção"));
    DataSet* it = dm_.CDS_DetalhesProducao;

    auto* gProduto = new QGroupBox(QStringLiteral("Produto Acabado"), this);
    auto* g = new QGridLayout(gProduto);
    DBEdit_Ordem = dbEdit("DBEdit_Ordem", it, "id_orcamento", gProduto);
    DBEdit_ID = dbEdit("DBEdit_ID", it, "id", gProduto);
    DBEdit_Produto = dbEdit("DBEdit_Produto", it, "nome", gProduto);
    DBEdit_Codigo = dbEdit("DBEdit_Codigo", it, "codigo", gProduto);
    DBEdit_Unidade = dbEdit("DBEdit_Unidade", it, "uni_medida", gProduto);
    DBEdit_Quantidade = dbEdit("DBEdit_Quantidade", it, "quantidade", gProduto);
    DBEdit_DataInicio = dbEdit("DBEdit_DataInicio", it, "data_inicio", gProduto);
    DBEdit_DataFim = dbEdit("DBEdit_DataFim", it, "data_fim", gProduto);
    DBEdit_DataEntrega = dbEdit("DBEdit_DataEntrega", it, "data_entrega", gProduto);
    DBEdit_Lote = dbEdit("DBEdit_Lote", it, "lote", gProduto);
    // The one editable field of this group. Its text is pushed to the row by gravarVencimento()
    // before each item action.
    DBEdit_Vencimento = dbEdit("DBEdit_Vencimento", it, "data_vencimento", gProduto, false);
    // Grid position of one label and its edit. The label goes in coluna and the edit in the next
    // column. A largura of 3 marks the wide edit, which spans five columns: the product name has
    // its label in column 0 and its edit in columns 1 to 5, while Quantidade at column 4 has its
    // edit in column 5 alone.
    struct Par {
        const char* rotulo;
        QWidget* w;
        int linha, coluna, largura;
    };
    const Par pares[] = {
        {"Ordem de Produção", DBEdit_Ordem, 0, 0, 1}, {"ID", DBEdit_ID, 0, 2, 1},
        {"Produto Acabado", DBEdit_Produto, 1, 0, 3}, {"Codigo Produto", DBEdit_Codigo, 2, 0, 1},
        {"Uni. Medida", DBEdit_Unidade, 2, 2, 1},      {"Quantidade", DBEdit_Quantidade, 2, 4, 1},
        {"Data Inicio", DBEdit_DataInicio, 3, 0, 1},  {"Data Fim", DBEdit_DataFim, 3, 2, 1},
        {"Data Entrega", DBEdit_DataEntrega, 3, 4, 1}, {"Lote", DBEdit_Lote, 4, 0, 1},
        {"Vencimento", DBEdit_Vencimento, 4, 2, 1},
    };
    for (const Par& p : pares) {
        g->addWidget(new QLabel(QString::fromUtf8(p.rotulo), gProduto), p.linha, p.coluna);
        g->addWidget(p.w, p.linha, p.coluna + 1, 1, p.largura == 3 ? 5 : 1);
    }
    auto* bi = new QVBoxLayout;
    Btn_Inicializar = botao(QStringLiteral("Inicializar"), "Btn_Inicializar", gProduto);
    Btn_Finalizar = botao(QStringLiteral("Finalizar"), "Btn_Finalizar", gProduto);
    Btn_Cancelar = botao(QStringLiteral("Cancelar"), "Btn_Cancelar", gProduto);
    for (QPushButton* b : {Btn_Inicializar, Btn_Finalizar, Btn_Cancelar})
        bi->addWidget(b);
    bi->addStretch(1);
    // Column 6 is the first one free to the right of the fields, and the span of five rows matches
    // field rows 0 to 4. A field row added below would need a larger span here.
    g->addLayout(bi, 0, 6, 5, 1);
    corpo->addWidget(gProduto);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* pMateria = new QWidget(PageControl1);
    auto* hm = new QHBoxLayout(pMateria);
    DBGrid_MateriaPrima = new zel::ui::DBGrid(pMateria);
    DBGrid_MateriaPrima->setObjectName(QStringLiteral("DBGrid_MateriaPrima"));
    DBGrid_MateriaPrima->bind(dm_.CDS_DetalhesMateriaPrima,
                              {{QStringLiteral("f_tipo"), QStringLiteral("Tipo"), 80},
                               {QStringLiteral("codigo"), QStringLiteral("Codigo"), 80},
                               {QStringLiteral("nome"), QStringLiteral("Materia Prima"), 200},
                               {QStringLiteral("uni_medida"), QStringLiteral("Uni. Medida"), 80},
                               {QStringLiteral("quantidade_original"), QStringLiteral("Quantidade Padrão"), 135, 4},
                               {QStringLiteral("quantidade"), QStringLiteral("Quantidade Usada"), 130, 4},
                               {QStringLiteral("quantidade_adicional"), QStringLiteral("Quantidade Adicional"), 150, 4}});
    hm->addWidget(DBGrid_MateriaPrima, 1);
    auto* vm = new QVBoxLayout;
    Btn_NovoMateria = botao(QStringLiteral("Novo"), "Btn_NovoMateria", pMateria);
    Btn_BaixaIndividual = botao(QStringLiteral("Baixa individual"), "Btn_BaixaIndividual", pMateria);
    vm->addWidget(Btn_NovoMateria);
    vm->addWidget(Btn_BaixaIndividual);
    vm->addStretch(1);
    hm->addLayout(vm);
    PageControl1->addTab(pMateria, QStringLiteral("Materia Prima"));

    auto* pSetor = new QWidget(PageControl1);
    auto* hs = new QHBoxLayout(pSetor);
    DBGrid_Setores = new zel::ui::DBGrid(pSetor);
    DBGrid_Setores->setObjectName(QStringLiteral("DBGrid_Setores"));
    DBGrid_Setores->bind(dm_.CDS_DetalhesSetores, {{QStringLiteral("f_tipo"), QStringLiteral("Tipo"), 80},
                                                   {QStringLiteral("setor"), QStringLiteral("Setor"), 160},
                                                   {QStringLiteral("f_status"), QStringLiteral("Status"), 100},
                                                   {QStringLiteral("data_inicio"), QStringLiteral("Data Inicio"), 90},
                                                   {QStringLiteral("data_fim"), QStringLiteral("Data Fim"), 90},
                                                   {QStringLiteral("prazo"), QStringLiteral("Prazo"), 90},
                                                   {QStringLiteral("obs"), QStringLiteral("Observação"), 200}});
    hs->addWidget(DBGrid_Setores, 1);
    auto* vs = new QVBoxLayout;
    Btn_DetalhesSetor = botao(QStringLiteral("Detalhes"), "Btn_DetalhesSetor", pSetor);
    Btn_IniciarSetor = botao(QStringLiteral("Iniciar"), "Btn_IniciarSetor", pSetor);
    Btn_FinalizarSetor = botao(QStringLiteral("Finalizar"), "Btn_FinalizarSetor", pSetor);
    Btn_CancelarSetor = botao(QStringLiteral("Cancelar"), "Btn_CancelarSetor", pSetor);
    Btn_NovoSetor = botao(QStringLiteral("Novo"), "Btn_NovoSetor", pSetor);
    for (QPushButton* b : {Btn_DetalhesSetor, Btn_IniciarSetor, Btn_FinalizarSetor, Btn_CancelarSetor, Btn_NovoSetor})
        vs->addWidget(b);
    vs->addStretch(1);
    hs->addLayout(vs);
    PageControl1->addTab(pSetor, QStringLiteral("Produção"));
    corpo->addWidget(PageControl1, 1);
    Btn_Fechar = addBotao(QStringLiteral("Fechar"), QStringLiteral("Btn_Fechar"));
    resize(1040, 600);

    // Turns a click method into a slot that runs under Protegido, so the handlers connected
    // through it get the same error handling. The method pointer is captured by value because the
    // slot runs long after p is gone.
    auto p = [this](void (TFrm_Mec_DetalhesProducao::*f)()) { return [this, f] { Protegido([&] { (this->*f)(); }); }; };
    connect(Btn_Inicializar, &QPushButton::clicked, this, p(&TFrm_Mec_DetalhesProducao::Btn_InicializarClick));
    connect(Btn_Cancelar, &QPushButton::clicked, this, p(&TFrm_Mec_DetalhesProducao::Btn_CancelarClick));
    connect(Btn_Finalizar, &QPushButton::clicked, this, p(&TFrm_Mec_DetalhesProducao::Btn_FinalizarClick));
    connect(Btn_NovoMateria, &QPushButton::clicked, this, p(&TFrm_Mec_DetalhesProducao::Btn_NovoMateriaClick));
    connect(Btn_BaixaIndividual, &QPushButton::clicked, this, p(&TFrm_Mec_DetalhesProducao::Btn_BaixaIndividualClick));
    connect(Btn_DetalhesSetor, &QPushButton::clicked, this, p(&TFrm_Mec_DetalhesProducao::Btn_DetalhesSetorClick));
    connect(Btn_NovoSetor, &QPushButton::clicked, this, p(&TFrm_Mec_DetalhesProducao::Btn_NovoSetorClick));
    connect(Btn_IniciarSetor, &QPushButton::clicked, this, p(&TFrm_Mec_DetalhesProducao::Btn_IniciarSetorClick));
    connect(Btn_FinalizarSetor, &QPushButton::clicked, this, p(&TFrm_Mec_DetalhesProducao::Btn_FinalizarSetorClick));
    connect(Btn_CancelarSetor, &QPushButton::clicked, this, p(&TFrm_Mec_DetalhesProducao::Btn_CancelarSetorClick));
    connect(Btn_Fechar, &QPushButton::clicked, this, [this] { accept(); });
    // The sector buttons depend on the current sector, so they are set again both when the cursor
    // moves and when the dataset is reloaded. With this as context, Qt drops the connections when
    // the form is destroyed, which matters because the dataset belongs to the data module and not
    // to the form.
    connect(dm_.CDS_DetalhesSetores, &DataSet::recordChanged, this, [this] { AjustarBotoesSetor(); });
    connect(dm_.CDS_DetalhesSetores, &DataSet::dataReset, this, [this] { AjustarBotoesSetor(); });
}

TFrm_Mec_DetalhesProducao::~TFrm_Mec_DetalhesProducao() = default;

// Loads the item before anything else, because the button state is read from the loaded row. The
// first tab is selected again since an instance shown a second time would keep the last one used.
void TFrm_Mec_DetalhesProducao::ShowForm(int id)
{
    producao::AbrirDetalhes(dm_, id);
    AjustarBotoesItem();
    PageControl1->setCurrentIndex(0);
    zel::ui::Exibir(this);
}

// Sets the buttons from the item's status. Item actions that do not apply are hidden, while the
// buttons of both tabs are only enabled or disabled. Must run after each change of item status.
void TFrm_Mec_DetalhesProducao::AjustarBotoesItem()
{
    const producao::BotoesItem b = producao::BotoesDoItem(dm_.CDS_DetalhesProducao->value(QStringLiteral("status")).toString());
    Btn_Inicializar->setVisible(b.inicializar);
    Btn_Cancelar->setVisible(b.cancelar);
    Btn_Finalizar->setVisible(b.finalizar);
    for (QPushButton* w : {Btn_NovoMateria, Btn_BaixaIndividual, Btn_DetalhesSetor, Btn_IniciarSetor, Btn_FinalizarSetor,
                           Btn_CancelarSetor, Btn_NovoSetor})
        w->setEnabled(b.paginas);
    // Visibility of the sector actions depends on the sector's own status, separately from the
    // enabling above. A start button can therefore be visible for its sector and still disabled
    // because of the item.
    AjustarBotoesSetor();
}

// Shows the actions that fit the status of the current sector. It also runs from dataset signals,
// so it must cope with a dataset that is closed or has no rows; the status is then passed as a
// null string and no field is read.
void TFrm_Mec_DetalhesProducao::AjustarBotoesSetor()
{
    DataSet& st = *dm_.CDS_DetalhesSetores;
    const QString s = st.active() && !st.isEmpty() ? st.value(QStringLiteral("status")).toString() : QString();
    const producao::BotoesSetor b = producao::BotoesDoSetor(s);
    Btn_IniciarSetor->setVisible(b.iniciar);
    Btn_FinalizarSetor->setVisible(b.finalizar);
    Btn_CancelarSetor->setVisible(b.cancelar);
}

// Moves the typed expiry date from the edit into the current item row. The item actions call it
// first so that they work on what is on screen, even if the edit has not yet written its text.
void TFrm_Mec_DetalhesProducao::gravarVencimento() { DBEdit_Vencimento->updateRecord(); }

// The order matters, here and in the two handlers below: the expiry date is written, the rule
// changes the item, and only then are the buttons read from the new status.
void TFrm_Mec_DetalhesProducao::Btn_InicializarClick()
{
    gravarVencimento();
    producao::InicializarItem(dm_);
    AjustarBotoesItem();
}

void TFrm_Mec_DetalhesProducao::Btn_CancelarClick()
{
    gravarVencimento();
    producao::CancelarItem(dm_);
    AjustarBotoesItem();
}

void TFrm_Mec_DetalhesProducao::Btn_FinalizarClick()
{
    gravarVencimento();
    producao::FinalizarItem(dm_);
    AjustarBotoesItem();
}

// The dialog is created on first use and kept for later openings. The append comes before Exibir()
// so that the bound quantity edit shows the new row; saving or cancelling in the dialog ends that
// insert.
void TFrm_Mec_DetalhesProducao::Btn_NovoMateriaClick()
{
    if (!baixaAdicional_)
        baixaAdicional_ = new TFrm_Mec_DetalhesProducao_BaixaAdicional(this);
    dm_.CDS_DetalhesMateriaPrima->append();
    baixaAdicional_->Exibir();
}

// With no material rows there is nothing to consume, and the dialog would have no current row to
// copy its texts from.
void TFrm_Mec_DetalhesProducao::Btn_BaixaIndividualClick()
{
    if (dm_.CDS_DetalhesMateriaPrima->isEmpty())
        return;
    if (!baixaIndividual_)
        baixaIndividual_ = new TFrm_Mec_DetalhesProducao_BaixaInividual(this);
    baixaIndividual_->Exibir();
}

void TFrm_Mec_DetalhesProducao::Btn_DetalhesSetorClick()
{
    if (dm_.CDS_DetalhesSetores->isEmpty())
        return;
    if (!setorIndividual_)
        setorIndividual_ = new TFrm_Mec_DetalhesProducao_SetorInividual(this);
    // Puts the current sector in edit state before the dialog appears. Salvar() relies on it to
    // post, and closeEvent relies on it to know that there is something to ask about.
    dm_.CDS_DetalhesSetores->edit();
    setorIndividual_->Exibir();
}

void TFrm_Mec_DetalhesProducao::Btn_NovoSetorClick()
{
    if (!setorAdicional_)
        setorAdicional_ = new TFrm_Mec_DetalhesProducao_SetorAdicional(this);
    // Starts the new sector row that the bound edits will fill. If the dialog is cancelled, its
    // cancel button removes this pending row again.
    dm_.CDS_DetalhesSetores->append();
    setorAdicional_->Exibir();
}

// The chosen sector reaches the rules only through dm_, as no id is passed. The buttons are
// refreshed explicitly afterwards, so they follow the new status even if the action leaves the
// cursor on the same row. The finish and cancel handlers work the same way.
void TFrm_Mec_DetalhesProducao::Btn_IniciarSetorClick()
{
    producao::AplicarAcaoSetor(dm_, producao::AcaoSetor::Iniciar);
    AjustarBotoesSetor();
}

void TFrm_Mec_DetalhesProducao::Btn_FinalizarSetorClick()
{
    producao::AplicarAcaoSetor(dm_, producao::AcaoSetor::Finalizar);
    AjustarBotoesSetor();
}

void TFrm_Mec_DetalhesProducao::Btn_CancelarSetorClick()
{
    producao::AplicarAcaoSetor(dm_, producao::AcaoSetor::Cancelar);
    AjustarBotoesSetor();
}
