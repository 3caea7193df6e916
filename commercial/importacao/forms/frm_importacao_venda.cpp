#include "commercial/importacao/forms/frm_importacao_venda.h"

#include "commercial/pedido/dm_manutencao_comercial.h"
#include "platform/dialogs/dialogs.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"
#include "stock/forms/frm_grade.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

using zel::db::DataSet;

namespace {
TDMManutencaoComercial& dm()
{
    return DMManutencaoComercial();
}
template <class F> auto seguro(F f)
{
    return [f] {
        try {
            f();
        } catch (const zel::ui::SilentAbort&) {
        } catch (const std::exception& e) {
            zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        }
    };
}
} // namespace

TfrmImportacaoVenda::TfrmImportacaoVenda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImportacaoVenda"));
    setWindowTitle(QStringLiteral("Importação de Pedido de Venda"));
    auto* v = new QVBoxLayout(this);
    auto* filtro = new QGroupBox(QStringLiteral("Filtro"), this);
    auto* hf = new QHBoxLayout(filtro);
    hf->addWidget(new QLabel(QStringLiteral("Número"), filtro));
    edtNumero = new QLineEdit(filtro);
    edtNumero->setObjectName(QStringLiteral("edtNumero"));
    edtNumero->setFixedWidth(90);
    hf->addWidget(edtNumero);
    hf->addWidget(new QLabel(QStringLiteral("Cliente"), filtro));
    edtCodigoCliente = new QLineEdit(filtro);
    edtCodigoCliente->setReadOnly(true);
    edtCodigoCliente->setFixedWidth(50);
    edtNomeCliente = new QLineEdit(filtro);
    edtNomeCliente->setReadOnly(true);
    btnCliente = new QPushButton(QStringLiteral("..."), filtro);
    btnLimparCliente = new QPushButton(QStringLiteral("-"), filtro);
    btnCliente->setFixedWidth(26);
    btnLimparCliente->setFixedWidth(26);
    hf->addWidget(edtCodigoCliente);
    hf->addWidget(edtNomeCliente, 1);
    hf->addWidget(btnCliente);
    hf->addWidget(btnLimparCliente);
    auto* per = new QGroupBox(QStringLiteral(" Período: "), filtro);
    auto* hp = new QHBoxLayout(per);
    rgPeriodo = new QButtonGroup(per);
    int i = 0;
    for (const QString& t : {QStringLiteral("Todos"), QStringLiteral("Cadastro"), QStringLiteral("Entrega")}) {
        auto* r = new QRadioButton(t, per);
        rgPeriodo->addButton(r, i++);
        hp->addWidget(r);
    }
    rgPeriodo->button(0)->setChecked(true);
    edtInicial = new QDateEdit(QDate::currentDate().addDays(-30), per);
    edtFinal = new QDateEdit(QDate::currentDate(), per);
    for (auto* d : {edtInicial, edtFinal}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    hp->addWidget(new QLabel(QStringLiteral("Inicial"), per));
    hp->addWidget(edtInicial);
    hp->addWidget(new QLabel(QStringLiteral("Final"), per));
    hp->addWidget(edtFinal);
    hf->addWidget(per);
    btnFiltrar = new QPushButton(QStringLiteral("Filtrar"), filtro);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    hf->addWidget(btnFiltrar);
    v->addWidget(filtro);

    grdVendas = new zel::ui::DBGrid(this);
    grdVendas->setObjectName(QStringLiteral("grdVendas"));
    grdVendas->bind(dm().cdsVendaImportar, {{QStringLiteral("VND_ID"), QStringLiteral("Código"), 55},
                                            {QStringLiteral("VND_NUMERO"), QStringLiteral("Número"), 70},
                                            {QStringLiteral("VND_NUMERO_CLIENTE"), QStringLiteral("OC do Cliente"), 105},
                                            {QStringLiteral("VND_PRT_CLIENTE_ID"), QStringLiteral("Cód. Cliente"), 90},
                                            {QStringLiteral("NOME_CLIENTE"), QStringLiteral("Cliente"), 220},
                                            {QStringLiteral("VND_DATA_VALIDADE"), QStringLiteral("Validade"), 80},
                                            {QStringLiteral("VND_DATA_ENTREGA"), QStringLiteral("Entrega"), 80},
                                            {QStringLiteral("VND_TIPO_FRETE"), QStringLiteral("Tipo de Frete"), 200},
                                            {QStringLiteral("VND_PRR_ID_COMPRADOR"), QStringLiteral("Cód. Comprador"), 115},
                                            {QStringLiteral("PRR_NOME"), QStringLiteral("Comprador"), 100},
                                            {QStringLiteral("VND_PRT_TRANSPORTADORA_ID"), QStringLiteral("Cód. Transportadora"), 145},
                                            {QStringLiteral("NOME_TRANSPORTADORA"), QStringLiteral("Transportadora"), 160},
                                            {QStringLiteral("VND_CLO_ID"), QStringLiteral("Cód. Classificação"), 135},
                                            {QStringLiteral("CLO_DESCRICAO"), QStringLiteral("Classificação"), 110},
                                            {QStringLiteral("VND_TIPO"), QStringLiteral("Situação"), 100},
                                            {QStringLiteral("VND_ENVIADO"), QStringLiteral("Enviado"), 55},
                                            {QStringLiteral("VND_DATA_CADASTRO"), QStringLiteral("Data"), 80},
                                            {QStringLiteral("VND_CDP_ID"), QStringLiteral("Cód. Condição"), 110},
                                            {QStringLiteral("CDP_DESCRICAO"), QStringLiteral("Condição"), 120},
                                            {QStringLiteral("VND_FUN_ID"), QStringLiteral("Cód. Vendedor"), 110},
                                            {QStringLiteral("FUN_NOME"), QStringLiteral("Vendedor"), 140},
                                            {QStringLiteral("VND_CRIADO_POR"), QStringLiteral("Criado por"), 95},
                                            {QStringLiteral("VND_CRIADO_EM"), QStringLiteral("Criado em"), 130},
                                            {QStringLiteral("VND_ALTERADO_POR"), QStringLiteral("Alterado por"), 105},
                                            {QStringLiteral("VND_ALTERADO_EM"), QStringLiteral("Alterado em"), 130}});
    grdVendas->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(grdVendas, 1);
    auto* gi = new QGroupBox(QStringLiteral("Itens"), this);
    auto* vi = new QVBoxLayout(gi);
    grdItens = new zel::ui::DBGrid(gi);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->bind(dm().cdsVendaItemImportar, {{QStringLiteral("VNI_ID"), QStringLiteral("Código"), 55},
                                               {QStringLiteral("VNI_ITEM"), QStringLiteral("Item"), 40},
                                               {QStringLiteral("VNI_PTR_ID"), QStringLiteral("Cód. Produto"), 95},
                                               {QStringLiteral("PTR_CODIGO_INTERNO"), QStringLiteral("Código Interno"), 110},
                                               {QStringLiteral("PTR_NOME"), QStringLiteral("Produto"), 240},
                                               {QStringLiteral("PTR_ID_UNIDADE_PRODUTO"), QStringLiteral("Un."), 40},
                                               {QStringLiteral("VNI_QUANTIDADE"), QStringLiteral("Quantidade"), 90, 4},
                                               {QStringLiteral("VNI_VALOR_UNITARIO"), QStringLiteral("Valor Unitário"), 105},
                                               {QStringLiteral("VNI_DESCONTO"), QStringLiteral("Desconto"), 70},
                                               {QStringLiteral("VNI_ACRESCIMO"), QStringLiteral("Acréscimo"), 70},
                                               {QStringLiteral("VNI_PERCENTUAL_ICMS"), QStringLiteral("ICMS %"), 60},
                                               {QStringLiteral("VNI_PERCENTUAL_IPI"), QStringLiteral("IPI %"), 60},
                                               {QStringLiteral("VNI_PERCENTUAL_ICMS_ST"), QStringLiteral("ICMS ST %"), 70},
                                               {QStringLiteral("VNI_FRETE"), QStringLiteral("Frete"), 70},
                                               {QStringLiteral("VNI_SEGURO"), QStringLiteral("Seguro"), 70},
                                               {QStringLiteral("VNI_OUTROS"), QStringLiteral("Outros"), 70},
                                               {QStringLiteral("VNI_TOTAL_ITEM"), QStringLiteral("Total"), 80},
                                               {QStringLiteral("VNI_DATA_ENTREGA"), QStringLiteral("Entrega"), 80},
                                               {QStringLiteral("VNI_OBSERVACAO"), QStringLiteral("Observação"), 160},
                                               {QStringLiteral("VNI_CRIADO_POR"), QStringLiteral("Criado por"), 95},
                                               {QStringLiteral("VNI_CRIADO_EM"), QStringLiteral("Criado em"), 130},
                                               {QStringLiteral("VNI_ALTERADO_POR"), QStringLiteral("Alterado por"), 105},
                                               {QStringLiteral("VNI_ALTERADO_EM"), QStringLiteral("Alterado em"), 130},
                                               {QStringLiteral("VNI_VOI_ID"), QStringLiteral("Item Orçamento"), 115}});
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->setSelectionMode(QAbstractItemView::MultiSelection);
    vi->addWidget(grdItens);
    v->addWidget(gi, 1);
    auto* botoes = new QHBoxLayout;
    btnGrade = new QPushButton(QStringLiteral("Visualizar Grade"), this);
    btnGrade->setObjectName(QStringLiteral("btnGrade"));
    botoes->addWidget(btnGrade);
    botoes->addStretch();
    btnImportar = new QPushButton(QStringLiteral("Importar para NF"), this);
    btnImportar->setObjectName(QStringLiteral("btnImportar"));
    btnImportar->setDefault(true);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnImportar);
    botoes->addWidget(btnCancelar);
    v->addLayout(botoes);

    connect(btnFiltrar, &QPushButton::clicked, this, seguro([this] { FiltrarVendas(); }));
    auto* ctrlF = new QShortcut(QKeySequence(QStringLiteral("Ctrl+F")), this);
    connect(ctrlF, &QShortcut::activated, this, seguro([this] { FiltrarVendas(); }));
    connect(btnCliente, &QPushButton::clicked, this, seguro([this] {
                const TFiltro f = Frm_Filtro_CliFor().ShowForm(QStringLiteral("all"));
                if (f.F_retorno) {
                    edtCodigoCliente->setText(f.F_id);
                    edtNomeCliente->setText(f.F_nome);
                }
            }));
    connect(btnLimparCliente, &QPushButton::clicked, this, [this] {
        edtCodigoCliente->clear();
        edtNomeCliente->clear();
    });
    connect(dm().cdsVendaImportar, &DataSet::recordChanged, this, [this] { AbrirItensVenda(); });
    connect(dm().cdsVendaItemImportar, &DataSet::recordChanged, this, [this] {
        auto* it = dm().cdsVendaItemImportar;
        btnGrade->setVisible(it->active() && !it->isEmpty() &&
                             it->value(QStringLiteral("PTR_UTILIZAR_GRADE")).toString() == QLatin1String("S"));
    });
    connect(btnGrade, &QPushButton::clicked, this, seguro([this] { VisualizarGrade(); }));
    connect(btnImportar, &QPushButton::clicked, this, seguro([this] { ImportarItens(); }));
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(1100, 620);
}

void TfrmImportacaoVenda::FormShow()
{
    if (!dm().cdsVendaImportar->active())
        dm().cdsVendaItemImportar->close();
    dm().cdsVendaItemGradeImportar->createDataSet();
    btnGrade->setVisible(false);
}

void TfrmImportacaoVenda::FiltrarVendas()
{
    auto* ds = dm().cdsVendaImportar;
    ds->close();
    ds->clearParams();
    QString sql = TDMManutencaoComercial::SqlVendaImportar();
    const QString numero = edtNumero->text().trimmed();
    if (!numero.isEmpty()) {
        // The order list shows the number with its six digits ("000001"); a clerk types "1".
        bool digitos = false;
        const qlonglong n = numero.toLongLong(&digitos);
        sql += QStringLiteral(" AND (VND_NUMERO = :VND_NUMERO OR VND_NUMERO = :VND_NUMERO_ZEROS) ");
        ds->setParam(QStringLiteral("VND_NUMERO"), numero);
        ds->setParam(QStringLiteral("VND_NUMERO_ZEROS"),
                     digitos && n >= 0 ? QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')) : numero);
    }
    if (edtCodigoCliente->text().toInt() > 0) {
        sql += QStringLiteral(" AND VND_PRT_CLIENTE_ID = :VND_PRT_CLIENTE_ID ");
        ds->setParam(QStringLiteral("VND_PRT_CLIENTE_ID"), edtCodigoCliente->text().toInt());
    }
    const int periodo = rgPeriodo->checkedId();
    if (periodo == 1 || periodo == 2) {
        sql += periodo == 1 ? QStringLiteral("AND (VND_DATA_CADASTRO BETWEEN :DE AND :ATE)")
                            : QStringLiteral("AND (VND_DATA_ENTREGA BETWEEN :DE AND :ATE)");
        ds->setParam(QStringLiteral("DE"), edtInicial->date());
        ds->setParam(QStringLiteral("ATE"), edtFinal->date());
    }
    ds->setSql(sql);
    ds->open();
    AbrirItensVenda();
}

void TfrmImportacaoVenda::AbrirItensVenda()
{
    auto* v = dm().cdsVendaImportar;
    auto* it = dm().cdsVendaItemImportar;
    it->close();
    if (!v->active() || v->isEmpty())
        return;
    it->setParam(QStringLiteral("VNI_VND_ID"), v->value(QStringLiteral("VND_ID")).toInt());
    it->open();
    if (!it->isEmpty())
        grdItens->selectRow(0);
}

void TfrmImportacaoVenda::VisualizarGrade()
{
    auto* it = dm().cdsVendaItemImportar;
    auto& dlg = zel::ui::Dialogs::instance();
    if (!it->active() || it->isEmpty()) {
        dlg.information(QStringLiteral("Favor selecionar pelo menos um item da Venda."));
        return;
    }
    if (it->value(QStringLiteral("PTR_UTILIZAR_GRADE")).toString() != QLatin1String("S")) {
        dlg.information(QStringLiteral("Será exibido grade somente para os itens que possuem grade."));
        return;
    }
    const int item = it->value(QStringLiteral("VNI_ID")).toInt();
    auto* escolhidas = dm().cdsVendaItemGradeImportar;
    DataSet origem;
    origem.addField(QStringLiteral("Linha"), zel::db::FieldType::Integer);
    origem.addField(QStringLiteral("Coluna"), zel::db::FieldType::Integer);
    origem.addField(QStringLiteral("Quantidade"), zel::db::FieldType::Float);
    origem.createDataSet();
    auto copiar = [&](DataSet& de, bool filtrar) {
        for (int i = 0; i < de.recordCount(); ++i) {
            if (filtrar && de.valueAt(i, QStringLiteral("CodigoItem")).toInt() != item)
                continue;
            origem.append();
            for (const char* c : {"Linha", "Coluna", "Quantidade"})
                origem.setValue(QLatin1String(c), de.valueAt(i, QLatin1String(c)));
            origem.post();
        }
    };
    copiar(*escolhidas, true);
    if (origem.isEmpty()) {
        auto resto = dm().GetVendaItemGradeImportarDefault(item);
        copiar(*resto, false);
    }
    dm().cdsVendaItemGrade->createDataSet();
    TfrmGrade g(this);
    g.FCodigoGrade = it->value(QStringLiteral("PTR_GRD_ID")).toInt();
    g.FHabilitarEdicao = true;
    g.FQuery = &origem;
    g.FPreencherResultado = true;
    g.FQueryResultado = dm().cdsVendaItemGrade;
    g.FValidarTotal = true;
    g.FValorPreenchidoTotal = it->value(QStringLiteral("VNI_QUANTIDADE")).toDouble();
    if (g.Executar() != QDialog::Accepted)
        return;
    // CopiarGradeEscolhida: the item's chosen cells replaced by the dialog's.
    for (int i = escolhidas->recordCount() - 1; i >= 0; --i) {
        escolhidas->moveTo(i);
        if (escolhidas->value(QStringLiteral("CodigoItem")).toInt() == item)
            escolhidas->remove();
    }
    auto* r = dm().cdsVendaItemGrade;
    for (int i = 0; i < r->recordCount(); ++i) {
        escolhidas->append();
        escolhidas->setValue(QStringLiteral("CodigoItem"), item);
        for (const char* c : {"Linha", "Coluna", "Quantidade"})
            escolhidas->setValue(QLatin1String(c), r->valueAt(i, QLatin1String(c)));
        escolhidas->post();
    }
}

bool TfrmImportacaoVenda::ImportarItens()
{
    auto* v = dm().cdsVendaImportar;
    QList<int> linhas;
    if (grdItens->selectionModel())
        for (const QModelIndex& ix : grdItens->selectionModel()->selectedRows())
            linhas << ix.row();
    const auto itens = dm().cdsVendaItemImportar->active()
                           ? importacao::ItensSelecionados(*dm().cdsVendaItemImportar, linhas)
                           : QList<importacao::ItemSelecionado>();
    importacao::Importacao imp;
    imp.FCodigoNotaFiscal = FCodigoNotaFiscal;
    imp.FCodigoParticipante = FCodigoParticipante;
    imp.FTipoNF = FTipoNF;
    const int venda = v->active() && !v->isEmpty() ? v->value(QStringLiteral("VND_ID")).toInt() : 0;
    const QString uf = v->active() && !v->isEmpty() ? v->value(QStringLiteral("ESTADO_CLIENTE")).toString() : QString();
    importacao::ImportarItens(imp, venda, uf, itens, *dm().cdsVendaItemGradeImportar);
    FCodigoNotaFiscal = imp.FCodigoNotaFiscal;
    accept();
    return true;
}
