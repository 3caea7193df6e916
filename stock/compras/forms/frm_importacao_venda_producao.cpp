#include "stock/compras/forms/frm_importacao_venda_producao.h"

#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/cadastro_dialogo.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "registrations/parties/forms/protegido.h"
#include "stock/compras/forms/telas_compras.h"
#include "stock/forms/frm_grade.h"
#include "stock/producao/dm_mrp_mec.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::ui::Dialogs;

namespace {

QPushButton* botao(const QString& t, const char* nome, QWidget* pai)
{
    auto* b = new QPushButton(t, pai);
    b->setObjectName(QLatin1String(nome));
    return b;
}

compras::GradeImportacao gradeDoModulo()
{
    compras::GradeImportacao g;
    g.buffer = DM_MRP_Mec().cdsVendaItemGradeImportar;
    g.padrao = [](int vniId) { return DM_MRP_Mec().GetVendaItemGradeImportarDefault(vniId); };
    return g;
}

} // namespace

TfrmImportacaoVendaProducao::TfrmImportacaoVendaProducao(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImportacaoVendaProducao"));
    setWindowTitle(QStringLiteral("Importação de Pedido de Venda"));
    cdsVendaImportar = new DataSet(this);
    cdsVendaItemImportar = new DataSet(this);
    auto* v = new QVBoxLayout(this);
    auto* filtro = new QHBoxLayout;
    auto* gNumero = new QGroupBox(QStringLiteral("Número"), this);
    auto* hn = new QHBoxLayout(gNumero);
    edtNumero = new QLineEdit(gNumero);
    edtNumero->setObjectName(QStringLiteral("edtNumero"));
    edtNumero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edtNumero));
    hn->addWidget(edtNumero);
    filtro->addWidget(gNumero);
    auto* gCliente = new QGroupBox(QStringLiteral("Cliente"), this);
    auto* hc = new QHBoxLayout(gCliente);
    edtCodigoCliente = new QLineEdit(gCliente);
    edtCodigoCliente->setObjectName(QStringLiteral("edtCodigoCliente"));
    edtCodigoCliente->setReadOnly(true);
    edtCodigoCliente->setMaximumWidth(70);
    edtNomeCliente = new QLineEdit(gCliente);
    edtNomeCliente->setObjectName(QStringLiteral("edtNomeCliente"));
    edtNomeCliente->setReadOnly(true);
    btnCliente = botao(QStringLiteral("..."), "btnCliente", gCliente);
    btnCliente->setFixedWidth(30);
    btnLimparCliente = botao(QStringLiteral("-"), "btnLimparCliente", gCliente);
    btnLimparCliente->setFixedWidth(30);
    hc->addWidget(edtCodigoCliente);
    hc->addWidget(edtNomeCliente, 1);
    hc->addWidget(btnCliente);
    hc->addWidget(btnLimparCliente);
    filtro->addWidget(gCliente, 1);
    auto* gPeriodo = new QGroupBox(QStringLiteral(" Período: "), this);
    auto* gp = new QGridLayout(gPeriodo);
    cbPeriodo = new QComboBox(gPeriodo);
    cbPeriodo->setObjectName(QStringLiteral("cbPeriodo"));
    cbPeriodo->addItems({QStringLiteral("Todos"), QStringLiteral("Cadastro"), QStringLiteral("Entrega")});
    edtInicial = new zel::ui::DateEdit(gPeriodo);
    edtInicial->setObjectName(QStringLiteral("edtInicial"));
    edtFinal = new zel::ui::DateEdit(gPeriodo);
    edtFinal->setObjectName(QStringLiteral("edtFinal"));
    gp->addWidget(cbPeriodo, 0, 0, 2, 1);
    gp->addWidget(new QLabel(QStringLiteral("Inicial"), gPeriodo), 0, 1);
    gp->addWidget(edtInicial, 1, 1);
    gp->addWidget(new QLabel(QStringLiteral("Final"), gPeriodo), 0, 2);
    gp->addWidget(edtFinal, 1, 2);
    filtro->addWidget(gPeriodo);
    btnFiltrar = botao(QStringLiteral("Filtrar"), "btnFiltrar", this);
    btnFiltrar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    filtro->addWidget(btnFiltrar, 0, Qt::AlignBottom);
    v->addLayout(filtro);

    grdVenda = new zel::ui::DBGrid(this);
    grdVenda->setObjectName(QStringLiteral("grdVenda"));
    grdVenda->bind(cdsVendaImportar, {{QStringLiteral("VND_ID"), QStringLiteral("Código"), 60},
                                      {QStringLiteral("VND_NUMERO"), QStringLiteral("Número"), 80},
                                      {QStringLiteral("VND_NUMERO_CLIENTE"), QStringLiteral("Nº Cliente"), 80},
                                      {QStringLiteral("VND_PRT_CLIENTE_ID"), QStringLiteral("Cód. Cliente"), 80},
                                      {QStringLiteral("NOME_CLIENTE"), QStringLiteral("Cliente"), 220},
                                      {QStringLiteral("VND_DATA_VALIDADE"), QStringLiteral("Validade"), 90},
                                      {QStringLiteral("VND_DATA_ENTREGA"), QStringLiteral("Entrega"), 90},
                                      {QStringLiteral("VND_TIPO_FRETE"), QStringLiteral("Tipo Frete"), 200},
                                      {QStringLiteral("VND_PRR_ID_COMPRADOR"), QStringLiteral("Cód. Comprador"), 100},
                                      {QStringLiteral("PRR_NOME"), QStringLiteral("Comprador"), 100},
                                      {QStringLiteral("NOME_TRANSPORTADORA"), QStringLiteral("Transportadora"), 160},
                                      {QStringLiteral("CLO_DESCRICAO"), QStringLiteral("Classificação"), 120},
                                      {QStringLiteral("VND_TIPO"), QStringLiteral("Situação"), 100},
                                      {QStringLiteral("VND_ENVIADO"), QStringLiteral("Enviado"), 70},
                                      {QStringLiteral("VND_DATA_CADASTRO"), QStringLiteral("Cadastro"), 90},
                                      {QStringLiteral("CDP_DESCRICAO"), QStringLiteral("Condição de Pagamento"), 160},
                                      {QStringLiteral("FUN_NOME"), QStringLiteral("Vendedor"), 160},
                                      {QStringLiteral("VND_CRIADO_POR"), QStringLiteral("Criado por"), 90},
                                      {QStringLiteral("VND_CRIADO_EM"), QStringLiteral("Criado em"), 130},
                                      {QStringLiteral("VND_ALTERADO_POR"), QStringLiteral("Alterado por"), 90},
                                      {QStringLiteral("VND_ALTERADO_EM"), QStringLiteral("Alterado em"), 130}});
    grdVenda->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(grdVenda, 1);
    auto* gItens = new QGroupBox(QStringLiteral("Itens"), this);
    auto* vi = new QVBoxLayout(gItens);
    grdItens = new zel::ui::DBGrid(gItens);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->bind(cdsVendaItemImportar, {{QStringLiteral("VNI_ID"), QStringLiteral("Código"), 60},
                                          {QStringLiteral("VNI_ITEM"), QStringLiteral("Item"), 50},
                                          {QStringLiteral("VNI_PTR_ID"), QStringLiteral("Cód. Produto"), 80},
                                          {QStringLiteral("PTR_CODIGO_INTERNO"), QStringLiteral("Código Interno"), 100},
                                          {QStringLiteral("PTR_NOME"), QStringLiteral("Produto"), 240},
                                          {QStringLiteral("PTR_ID_UNIDADE_PRODUTO"), QStringLiteral("Unidade"), 60},
                                          {QStringLiteral("VNI_QUANTIDADE"), QStringLiteral("Quantidade"), 90, 4},
                                          {QStringLiteral("VNI_DATA_ENTREGA"), QStringLiteral("Entrega"), 90},
                                          {QStringLiteral("VNI_OBSERVACAO"), QStringLiteral("Observação"), 200},
                                          {QStringLiteral("VNI_CRIADO_POR"), QStringLiteral("Criado por"), 90},
                                          {QStringLiteral("VNI_CRIADO_EM"), QStringLiteral("Criado em"), 130},
                                          {QStringLiteral("VNI_ALTERADO_POR"), QStringLiteral("Alterado por"), 90},
                                          {QStringLiteral("VNI_ALTERADO_EM"), QStringLiteral("Alterado em"), 130},
                                          {QStringLiteral("VNI_VOI_ID"), QStringLiteral("Orçamento"), 80}});
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->setSelectionMode(QAbstractItemView::MultiSelection);
    vi->addWidget(grdItens);
    v->addWidget(gItens, 1);
    auto* hb = new QHBoxLayout;
    btnVisualizarGrade = botao(QStringLiteral("Visualizar Grade"), "btnVisualizarGrade", this);
    hb->addWidget(btnVisualizarGrade);
    hb->addStretch(1);
    btnImportar = botao(QStringLiteral("Importar para Produção"), "btnImportar", this);
    btnImportar->setDefault(true);
    btnCancelar = botao(QStringLiteral("Cancelar"), "btnCancelar", this);
    hb->addWidget(btnImportar);
    hb->addWidget(btnCancelar);
    v->addLayout(hb);
    resize(1100, 680);
    setWindowState(windowState() | Qt::WindowMaximized);

    connect(btnFiltrar, &QPushButton::clicked, this, [this] { Protegido([&] { Filtrar(); }); });
    connect(btnCliente, &QPushButton::clicked, this, [this] { Protegido([&] { ClienteClick(); }); });
    connect(btnLimparCliente, &QPushButton::clicked, this, [this] { LimparCliente(); });
    connect(btnVisualizarGrade, &QPushButton::clicked, this, [this] { Protegido([&] { VisualizarGrade(); }); });
    connect(btnImportar, &QPushButton::clicked, this, [this] { Protegido([&] { Importar(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(cdsVendaImportar, &DataSet::recordChanged, this, [this] { Protegido([&] { VendaMudou(); }); });
    connect(cdsVendaItemImportar, &DataSet::recordChanged, this, [this] { atualizarBotaoGrade(); });
    connect(grdItens->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& marcadas, const QItemSelection& desmarcadas) {
                for (const QModelIndex& i : desmarcadas.indexes())
                    ordemSelecao_.removeAll(i.row());
                for (const QModelIndex& i : marcadas.indexes())
                    if (!ordemSelecao_.contains(i.row()))
                        ordemSelecao_ << i.row();
            });
    atualizarBotaoGrade();
}

void TfrmImportacaoVendaProducao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        Protegido([&] { FormShow(); });
}

void TfrmImportacaoVendaProducao::FormShow()
{
    if (!cdsVendaImportar->active() || cdsVendaImportar->isEmpty())
        cdsVendaItemImportar->close();
    DataSet* b = DM_MRP_Mec().cdsVendaItemGradeImportar;
    b->setFiltered(false);
    b->createDataSet();
}

void TfrmImportacaoVendaProducao::Filtrar()
{
    compras::FiltroVendaImportar f;
    f.numero = edtNumero->text();
    f.codigoCliente = edtCodigoCliente->text();
    f.periodo = static_cast<compras::FiltroVendaImportar::Periodo>(qMax(0, cbPeriodo->currentIndex()));
    f.de = edtInicial->date();
    f.ate = edtFinal->date();
    compras::AbrirVendasImportar(*cdsVendaImportar, f);
    VendaMudou();
}

void TfrmImportacaoVendaProducao::VendaMudou()
{
    const int venda = cdsVendaImportar->active() && !cdsVendaImportar->isEmpty()
                          ? cdsVendaImportar->value(QStringLiteral("VND_ID")).toInt()
                          : 0;
    if (venda == 0) {
        cdsVendaItemImportar->close();
        ordemSelecao_.clear();
        atualizarBotaoGrade();
        return;
    }
    if (cdsVendaItemImportar->active() && cdsVendaItemImportar->param(QStringLiteral("VNI_VND_ID")).toInt() == venda)
        return;
    compras::AbrirItensVendaImportar(*cdsVendaItemImportar, venda);
    grdItens->clearSelection();
    ordemSelecao_.clear();
    if (!cdsVendaItemImportar->isEmpty()) {
        cdsVendaItemImportar->first();
        selecionarLinhas({0});
    }
    atualizarBotaoGrade();
}

void TfrmImportacaoVendaProducao::atualizarBotaoGrade()
{
    btnVisualizarGrade->setVisible(cdsVendaItemImportar->active() && !cdsVendaItemImportar->isEmpty()
                                   && cdsVendaItemImportar->value(QStringLiteral("PTR_UTILIZAR_GRADE")).toString()
                                          == QLatin1String("S"));
}

QList<int> TfrmImportacaoVendaProducao::linhasSelecionadas() const
{
    return ordemSelecao_;
}

void TfrmImportacaoVendaProducao::selecionarLinhas(const QList<int>& linhas)
{
    grdItens->clearSelection();
    ordemSelecao_.clear();
    auto* m = grdItens->selectionModel();
    for (int r : linhas)
        m->select(grdItens->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TfrmImportacaoVendaProducao::ClienteClick()
{
    const TFiltro r = Frm_Filtro_CliFor().ShowForm(QStringLiteral("all"));
    if (r.F_retorno) {
        edtCodigoCliente->setText(r.F_id);
        edtNomeCliente->setText(r.F_nome);
    }
}

void TfrmImportacaoVendaProducao::LimparCliente()
{
    edtCodigoCliente->clear();
    edtNomeCliente->clear();
}

void TfrmImportacaoVendaProducao::VisualizarGrade()
{
    if (!cdsVendaItemImportar->active() || cdsVendaItemImportar->isEmpty()) {
        Dialogs::instance().information(QStringLiteral("Favor selecionar pelo menos um item da Venda."));
        return;
    }
    if (cdsVendaItemImportar->value(QStringLiteral("PTR_UTILIZAR_GRADE")).toString() != QLatin1String("S")) {
        Dialogs::instance().information(QStringLiteral("Será exibido grade somente para os itens que possuem grade."));
        return;
    }
    const int vni = cdsVendaItemImportar->value(QStringLiteral("VNI_ID")).toInt();
    TDM_MRP_Mec& dm = DM_MRP_Mec();
    DataSet* b = dm.cdsVendaItemGradeImportar;
    b->setFilter([vni](const zel::db::RowRef& r) { return r.value(QStringLiteral("CodigoItem")).toInt() == vni; });
    b->setFiltered(true);
    std::unique_ptr<DataSet> padrao;
    DataSet* inicio = b;
    if (b->isEmpty()) {
        padrao = dm.GetVendaItemGradeImportarDefault(vni);
        inicio = padrao.get();
    }
    dm.cdsVendaItemGrade->createDataSet();
    TfrmGrade g(this);
    g.FCodigoGrade = cdsVendaItemImportar->value(QStringLiteral("PTR_GRD_ID")).toInt();
    g.FHabilitarEdicao = true;
    g.FQuery = inicio;
    g.FPreencherResultado = true;
    g.FQueryResultado = dm.cdsVendaItemGrade;
    g.FValidarTotal = true;
    g.FValorPreenchidoTotal = cdsVendaItemImportar->value(QStringLiteral("VNI_QUANTIDADE")).toDouble();
    if (g.Executar() != QDialog::Accepted)
        return;
    while (!b->isEmpty()) {
        b->first();
        b->remove();
    }
    DataSet* r = dm.cdsVendaItemGrade;
    for (int i = 0; i < r->recordCount(); ++i) {
        b->append();
        b->setValue(QStringLiteral("CodigoItem"), vni);
        b->setValue(QStringLiteral("Linha"), r->valueAt(i, QStringLiteral("Linha")));
        b->setValue(QStringLiteral("Coluna"), r->valueAt(i, QStringLiteral("Coluna")));
        b->setValue(QStringLiteral("Quantidade"), r->valueAt(i, QStringLiteral("Quantidade")));
        b->post();
    }
}

bool TfrmImportacaoVendaProducao::Importar()
{
    QList<compras::ItemSelecionado> itens;
    if (cdsVendaItemImportar->active())
        for (int r : linhasSelecionadas()) {
            if (r < 0 || r >= cdsVendaItemImportar->recordCount())
                continue;
            compras::ItemSelecionado i;
            i.vniId = cdsVendaItemImportar->valueAt(r, QStringLiteral("VNI_ID")).toInt();
            i.item = cdsVendaItemImportar->valueAt(r, QStringLiteral("VNI_ITEM")).toInt();
            i.nome = cdsVendaItemImportar->valueAt(r, QStringLiteral("PTR_NOME")).toString();
            i.quantidade = cdsVendaItemImportar->valueAt(r, QStringLiteral("VNI_QUANTIDADE")).toDouble();
            i.usaGrade = cdsVendaItemImportar->valueAt(r, QStringLiteral("PTR_UTILIZAR_GRADE")).toString() == QLatin1String("S");
            itens << i;
        }
    const bool temVenda = cdsVendaImportar->active() && !cdsVendaImportar->isEmpty();
    const int venda = temVenda ? cdsVendaImportar->value(QStringLiteral("VND_ID")).toInt() : 0;
    const QString uf = temVenda ? cdsVendaImportar->value(QStringLiteral("ESTADO_CLIENTE")).toString() : QString();
    compras::GradeImportacao g = gradeDoModulo();
    const bool ok = compras::ImportarParaProducao(venda, uf, itens, g, [](int v, const QStringList& ids) {
        return DM_MRP_Mec().GerarOrdemProducao(v, ids);
    });
    if (ok)
        accept();
    return ok;
}

namespace compras {

bool ShowImportacaoVendaProducao(QWidget* dono)
{
    auto* d = new TfrmImportacaoVendaProducao(dono);
    const bool ok = zel::ui::Exibir(d) == QDialog::Accepted;
    if (zel::ui::ExibirModal())
        delete d;
    return ok;
}

} // namespace compras
