/*
 * Shows the items in production as a filtered list and opens the detail of the current one. The
 * constructor builds the criteria panel and the grid, then Inicializar sets default criteria and
 * runs Filtrar, which turns the criteria into SQL and reopens CDS_ListaProducao in the shared data
 * module. The grid, the detail, the product picker and the report work from that module, so the
 * dataset's current row decides what the detail opens. Picking a product changes the criteria
 * alone; the list follows at the next Filtrar. onClose releases the datasets and the detail
 * dialog.
 */
#include "stock/producao/forms/frm_mec_listaproducao.h"

#include "platform/dialogs/dialogs.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/producao/dm_mrp_mec.h"
#include "stock/producao/dm_mrp_rmec.h"
#include "stock/producao/forms/frm_mec_detalhesproducao.h"
#include "stock/producao/forms/saida_relatorio.h"
#include "stock/producao/producao_regras.h"
#include "stock/seletor_produto.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using zel::db::DataSet;

namespace {
// Creates a push button with its object name. The name goes through QLatin1String, so it has to be
// plain ASCII, while the caption may hold accents. The anonymous namespace keeps this helper apart
// from others with the same name.
QPushButton* botao(const QString& t, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(t, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}
} // namespace

TFrm_Mec_ListaProducao::TFrm_Mec_ListaProducao(QWidget* parent) : QWidget(parent), dm_(DM_MRP_Mec())
{
    setObjectName(QStringLiteral("Frm_Mec_ListaProducao"));
    auto* h = new QHBoxLayout(this);
    auto* esquerdo = new QGroupBox(QStringLiteral("Cadastro"), this);
    esquerdo->setFixedWidth(260);
    auto* v = new QVBoxLayout(esquerdo);
    Btn_Atualizar = botao(QStringLiteral("Atualizar"), "Btn_Atualizar", esquerdo);
    Btn_Detalhes = botao(QStringLiteral("Detalhes"), "Btn_Detalhes", esquerdo);
    v->addWidget(Btn_Atualizar);
    v->addWidget(Btn_Detalhes);

    CheckBox_Prazo = new QCheckBox(QStringLiteral("Prazo Entrega"), esquerdo);
    CheckBox_Prazo->setObjectName(QStringLiteral("CheckBox_Prazo"));
    v->addWidget(CheckBox_Prazo);
    auto* wPrazo = new QWidget(esquerdo);
    auto* g = new QGridLayout(wPrazo);
    g->setContentsMargins(0, 0, 0, 0);
    Edit_Data1 = new QLineEdit(wPrazo);
    Edit_Data1->setObjectName(QStringLiteral("Edit_Data1"));
    Edit_Data1->setMaxLength(10);
    Edit_Data2 = new QLineEdit(wPrazo);
    Edit_Data2->setObjectName(QStringLiteral("Edit_Data2"));
    g->addWidget(new QLabel(QStringLiteral("Intervalo de"), wPrazo), 0, 0);
    g->addWidget(Edit_Data1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Até"), wPrazo), 1, 0);
    g->addWidget(Edit_Data2, 1, 1);
    v->addWidget(wPrazo);
    // Hides the date fields with their box. The typed dates stay in the hidden fields, and Filtrar
    // passes them on together with the state of the box.
    connect(CheckBox_Prazo, &QCheckBox::toggled, wPrazo, &QWidget::setVisible);

    CheckBox_Produto = new QCheckBox(QStringLiteral("Produto"), esquerdo);
    CheckBox_Produto->setObjectName(QStringLiteral("CheckBox_Produto"));
    v->addWidget(CheckBox_Produto);
    auto* wProduto = new QWidget(esquerdo);
    auto* hp = new QHBoxLayout(wProduto);
    hp->setContentsMargins(0, 0, 0, 0);
    Edt_Produto = new QLineEdit(wProduto);
    Edt_Produto->setObjectName(QStringLiteral("Edt_Produto"));
    Edt_Produto->setReadOnly(true);
    Btn_Produto = botao(QStringLiteral("..."), "Btn_Produto", wProduto);
    Btn_Produto->setFixedWidth(30);
    hp->addWidget(Edt_Produto, 1);
    hp->addWidget(Btn_Produto);
    v->addWidget(wProduto);
    connect(CheckBox_Produto, &QCheckBox::toggled, wProduto, &QWidget::setVisible);

    auto* gFiltro = new QGroupBox(QStringLiteral("Filtro"), esquerdo);
    auto* vf = new QVBoxLayout(gFiltro);
    Btn_Relatorio = botao(QStringLiteral("Relatorio"), "Btn_Relatorio", gFiltro);
    Btn_Filtrar = botao(QStringLiteral("Filtrar"), "Btn_Filtrar", gFiltro);
    vf->addWidget(Btn_Relatorio);
    vf->addWidget(Btn_Filtrar);
    v->addWidget(gFiltro);
    v->addStretch(1);
    h->addWidget(esquerdo);

    auto* direito = new QGroupBox(QStringLiteral("Registros"), this);
    auto* vd = new QVBoxLayout(direito);
    DBGrid1 = new zel::ui::DBGrid(direito);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->bind(dm_.CDS_ListaProducao, {{QStringLiteral("id_orcamento"), QStringLiteral("ID Ordem de Produção"), 170},
                                          {QStringLiteral("id"), QStringLiteral("ID"), 60},
                                          {QStringLiteral("nome"), QStringLiteral("Produto Acabado"), 260},
                                          {QStringLiteral("codigo"), QStringLiteral("Código"), 90},
                                          {QStringLiteral("uni_medida"), QStringLiteral("Unidade de Medida"), 145},
                                          {QStringLiteral("quantidade"), QStringLiteral("Quantidade"), 100, 4}});
    vd->addWidget(DBGrid1);
    h->addWidget(direito, 1);

    // Turns a void member function into a slot that runs under Protegido. The pointer f is copied
    // into the slot because p has returned long before the click. Filtrar returns bool and does
    // not fit this pointer type, so it gets a lambda of its own.
    auto p = [this](void (TFrm_Mec_ListaProducao::*f)()) { return [this, f] { Protegido([&] { (this->*f)(); }); }; };
    connect(Btn_Detalhes, &QPushButton::clicked, this, p(&TFrm_Mec_ListaProducao::Btn_DetalhesClick));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, p(&TFrm_Mec_ListaProducao::Btn_DetalhesClick));
    connect(Btn_Produto, &QPushButton::clicked, this, p(&TFrm_Mec_ListaProducao::Btn_ProdutoClick));
    connect(Btn_Relatorio, &QPushButton::clicked, this, p(&TFrm_Mec_ListaProducao::Btn_RelatorioClick));
    connect(Btn_Filtrar, &QPushButton::clicked, this, [this] { Protegido([&] { Filtrar(); }); });

    // Runs last because it writes to the widgets created above and relies on the toggled
    // connections to show or hide the panels.
    Inicializar();
}

TFrm_Mec_ListaProducao::~TFrm_Mec_ListaProducao() = default;

void TFrm_Mec_ListaProducao::Inicializar()
{
    titulo = QStringLiteral("Lista Itens em Produção");
    id_produto.clear();
    Edt_Produto->clear();
    // The delivery date criterion starts switched on, so the first Filtrar is already limited to
    // the interval filled in below.
    CheckBox_Prazo->setChecked(true);
    CheckBox_Produto->setChecked(false);
    // The toggled signal only fires on a change: make the panels match their boxes.
    Edit_Data1->parentWidget()->setVisible(true);
    Edt_Produto->parentWidget()->setVisible(false);
    // Two levels of try: a failing GetDataEntrega falls back to today's date and the list still
    // loads, while a failure later on shows "Erro". SilentAbort ends the loading without a
    // message.
    try {
        QDate d;
        try {
            d = dm_.GetDataEntrega();
        } catch (const std::exception&) {
            d = QDate::currentDate();
        }
        // Day first with two digits, so 5 March 2024 becomes 05/03/2024: ten characters, which
        // just fits the maximum length of Edit_Data1.
        Edit_Data1->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
        Edit_Data2->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        Filtrar();
    } catch (const zel::ui::SilentAbort&) {
    } catch (const std::exception&) {
        zel::ui::Dialogs::instance().plain(QStringLiteral("Erro"));
    }
}

// Hands the criteria to MontarFiltroListaProducao and opens the list with the SQL and parameters
// it returns. When the criteria are refused, its message is shown and the list on screen stays as
// it was. With no product chosen, id_produto is empty and toInt gives 0.
bool TFrm_Mec_ListaProducao::Filtrar()
{
    producao::CriteriosListaProducao c;
    c.prazo = CheckBox_Prazo->isChecked();
    c.data1 = Edit_Data1->text();
    c.data2 = Edit_Data2->text();
    c.produto = CheckBox_Produto->isChecked();
    c.nomeProduto = Edt_Produto->text();
    c.idProduto = id_produto.toInt();
    const producao::TFiltro_SQL f = producao::MontarFiltroListaProducao(c);
    if (!f.F_Retorno) {
        zel::ui::Dialogs::instance().plain(f.mensagem);
        return false;
    }
    dm_.AbrirListaProducao(f.F_sql_filtro, f.parametros);
    return true;
}

void TFrm_Mec_ListaProducao::Btn_DetalhesClick()
{
    DataSet& l = *dm_.CDS_ListaProducao;
    if (!l.active() || l.isEmpty())
        return;
    // The detail is opened by item id, not by order number; a row without a positive id opens
    // nothing.
    const int id = l.field(QStringLiteral("id")).asInteger();
    if (id <= 0)
        return;
    // Created on first use and kept for later ones. The QPointer goes back to null when the dialog
    // is deleted, so a new one is made after onClose.
    if (!detalhes_)
        detalhes_ = new TFrm_Mec_DetalhesProducao(this);
    detalhes_->ShowForm(id);
}

void TFrm_Mec_ListaProducao::Btn_ProdutoClick()
{
    DataSet& l = *dm_.CDS_ListaProducao;
    // The picker starts from the product of the current grid row, not from the product chosen
    // earlier as criterion. A cancelled choice leaves the criterion unchanged.
    const QString atual = l.active() && !l.isEmpty() ? l.field(QStringLiteral("id_produto")).asString() : QString();
    const TFiltro r = estoque::seletor::EscolherProduto(atual);
    if (r.F_retorno && !r.F_id.isEmpty()) {
        id_produto = r.F_id;
        Edt_Produto->setText(r.F_nome);
    }
}

void TFrm_Mec_ListaProducao::Btn_RelatorioClick()
{
    // The report receives the data module and none of the screen's criteria, so text typed but not
    // yet applied with Filtrar is not passed to it.
    const zel::report::Documento doc = DM_MRP_RMec().RelatorioListaProducao(dm_);
    producao::SaidaRelatorio()(this, doc, QStringLiteral("Lista Itens em Produção"));
}

void TFrm_Mec_ListaProducao::onClose()
{
    dm_.CDS_ListaProducao->close();
    // Drops edits still pending in the detail's datasets, which belong to the shared module and
    // outlive this window.
    for (DataSet* ds : {dm_.CDS_DetalhesProducao, dm_.CDS_DetalhesMateriaPrima, dm_.CDS_DetalhesSetores})
        ds->cancel();
    // Deleting a null pointer does nothing, so this also holds when no detail was ever opened.
    delete detalhes_.data();
}
