#include "fiscal/forms/frm_manutencao_nota_fiscal_item.h"

#include "commercial/pedido/dm_manutencao_comercial.h"
#include "fiscal/calculo_imposto_contexto.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/estoque_nf.h"
#include "fiscal/forms/controles_nf.h"
#include "fiscal/forms/frm_manutencao_nota_fiscal_di.h"
#include "fiscal/valores_nota.h"
#include "registrations/dm_pesquisa_cadastro.h"
#include "stock/dm_estoque.h"
#include "stock/forms/frm_filtro_ncm.h"
#include "stock/forms/frm_filtro_produto.h"
#include "stock/forms/frm_grade.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

using zel::db::DataSet;
using zel::fiscal::CalculoImpostoItem;
using zel::fiscal::ItemDeDataSet;
using zel::fiscal::ItemParaDataSet;
using zel::fiscal::telas::CampoNF;
using zel::fiscal::telas::DBRadioGroup;
using zel::fiscal::telas::Seguro;
using zel::ui::DBComboBox;
using zel::ui::DBEdit;
using zel::ui::Dialogs;

namespace {

TDMManutencaoFiscal& dm()
{
    return DMManutencaoFiscal();
}

DataSet* itemDs()
{
    return dm().cdsNotaFiscalItem;
}

DataSet* notaDs()
{
    return dm().cdsNotaFiscal;
}

[[noreturn]] void recusar(const QString& texto)
{
    Dialogs::instance().warning(texto);
    throw zel::ui::SilentAbort();
}

// The tax inputs whose availability the engine decides (the others are always open).
const QSet<QString>& colunasGovernadas()
{
    static const QSet<QString> s = [] {
        QSet<QString> r;
        for (const char* c :
             {"NFI_ICMS_IPI_INCLUSO", "NFI_ICMS_MODBC", "NFI_ICMS_MODBCST", "NFI_ICMS_MOTDESICMS", "NFI_ICMS_PBCOP",
              "NFI_ICMS_PCREDSN", "NFI_ICMS_PDIF", "NFI_ICMS_PICMS", "NFI_ICMS_PICMSST", "NFI_ICMS_PMVAST",
              "NFI_ICMS_PREDBC", "NFI_ICMS_PREDBCST", "NFI_ICMS_UFST", "NFI_ICMS_VBC", "NFI_ICMS_VBCST",
              "NFI_ICMS_VBCSTDEST", "NFI_ICMS_VBCSTRET", "NFI_ICMS_VCREDICMSSN", "NFI_ICMS_VICMS",
              "NFI_ICMS_VICMSDESON", "NFI_ICMS_VICMSDIF", "NFI_ICMS_VICMSOP", "NFI_ICMS_VICMSST",
              "NFI_ICMS_VICMSSTDEST", "NFI_ICMS_VICMSSTRET", "NFI_IPI_FRETE", "NFI_IPI_PIPI", "NFI_IPI_QUNID",
              "NFI_IPI_TIPO_CALCULO", "NFI_IPI_VBC", "NFI_IPI_VIPI", "NFI_IPI_VUNID", "NFI_ISSQN_CLISTSERV",
              "NFI_ISSQN_CMUN", "NFI_ISSQN_CMUNFG", "NFI_ISSQN_CSITTRIB", "NFI_ISSQN_VALIQ", "NFI_ISSQN_VBC",
              "NFI_ISSQN_VISSQN"})
            r.insert(QLatin1String(c));
        for (const char* t : {"PIS", "COFINS"}) {
            const QString p = QLatin1String(t);
            const QString aliq = p == QLatin1String("PIS") ? QStringLiteral("PPIS") : QStringLiteral("PCOFINS");
            const QString valor = p == QLatin1String("PIS") ? QStringLiteral("VPIS") : QStringLiteral("VCOFINS");
            for (const QString& g : {p, p + QStringLiteral("ST")})
                for (const QString& c : {QStringLiteral("TIPO_CALCULO"), QStringLiteral("VBC"), aliq,
                                         QStringLiteral("QBCPROD"), QStringLiteral("VALIQPROD"), valor})
                    r.insert(QStringLiteral("NFI_") + g + QLatin1Char('_') + c);
        }
        return r;
    }();
    return s;
}

QStringList codigos(std::initializer_list<const char*> c)
{
    QStringList r;
    for (const char* x : c)
        r << QLatin1String(x);
    return r;
}

QStringList comVazio(QStringList l)
{
    l.prepend(QString());
    return l;
}

// One input of a tax table: label, column, component name, and the list of codes when it is a
// selector (captions "code - text" when given, else the code itself).
struct Entrada {
    const char* rotulo;
    const char* coluna;
    const char* nome = nullptr;
    QStringList itens = {};
    QStringList valores = {};
};

const QStringList kCSTICMS = codigos({"00", "10", "11", "20", "30", "40", "41", "42", "50", "51", "60", "70", "90", "91"});
const QStringList kCSOSN = codigos({"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"});
const QStringList kCSTIPI = codigos({"00", "01", "02", "03", "04", "05", "49", "50", "51", "52", "53", "54", "55", "99"});
const QStringList kCSTPISCOFINS =
    codigos({"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56", "60",
             "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"});

} // namespace

// ------------------------------------------------------------------------------ seams

std::function<int(int)>& TfrmManutencaoNotaFiscalItem::EscolherProduto()
{
    static std::function<int(int)> f = [](int atual) {
        auto& p = Frm_Filtro_ProdutoPAMA();
        const TFiltro r = atual > 0 ? p.ShowForm(QString::number(atual)) : p.ShowForm();
        return r.F_retorno ? r.F_id.toInt() : 0;
    };
    return f;
}

std::function<QString(const QString&)>& TfrmManutencaoNotaFiscalItem::EscolherNCM()
{
    static std::function<QString(const QString&)> f = [](const QString& atual) {
        TFrm_Filtro_NCM p;
        const TFiltro r = p.ShowForm(atual);
        return r.F_retorno ? r.F_descricao : QString();
    };
    return f;
}

std::function<bool(TfrmManutencaoBase&)>& TfrmManutencaoNotaFiscalItem::ExibirEditor()
{
    static std::function<bool(TfrmManutencaoBase&)> f = [](TfrmManutencaoBase& d) {
        return zel::ui::Exibir(&d) == QDialog::Accepted;
    };
    return f;
}

std::function<bool(int, double, DataSet*, DataSet*)>& TfrmManutencaoNotaFiscalItem::EditarGradeDialogo()
{
    static std::function<bool(int, double, DataSet*, DataSet*)> f = [](int grade, double total, DataSet* linhas,
                                                                        DataSet* resultado) {
        TfrmGrade g;
        g.FCodigoGrade = grade;
        g.FHabilitarEdicao = true;
        g.FQuery = linhas;
        g.FPreencherResultado = true;
        g.FQueryResultado = resultado;
        g.FValidarTotal = true;
        g.FValorPreenchidoTotal = total;
        return g.Executar() == QDialog::Accepted;
    };
    return f;
}

// ------------------------------------------------------------------------------ layout

TfrmManutencaoNotaFiscalItem::TfrmManutencaoNotaFiscalItem(QWidget* parent) : TfrmManutencaoBase(parent)
{
    setObjectName(QStringLiteral("frmManutencaoNotaFiscalItem"));
    setWindowTitle(QStringLiteral("Produto e Serviço"));
    DsPrincipal = itemDs();
    cores_ = zel::db::NovaCadeia(this, QStringLiteral("SELECT codigo, nome FROM Cor ORDER BY nome"));
    tamanhos_ = zel::db::NovaCadeia(this, QStringLiteral("SELECT codigo, descricao FROM TAMANHO ORDER BY descricao"));
    diametros_ = zel::db::NovaCadeia(
        this, QStringLiteral("SELECT DISTINCT tpi_descricao_diametro FROM TABELA_PRODUTO_ITEM WHERE tpi_tbp_id = :tpi_tbp_id "
                             "ORDER BY tpi_descricao_diametro"));
    diametros_->setParam(QStringLiteral("tpi_tbp_id"), -1);
    calc_ = std::make_unique<CalculoImpostoItem>(item_, ctx_);
    montar();
    resize(980, 640);
}

TfrmManutencaoNotaFiscalItem::~TfrmManutencaoNotaFiscalItem() = default;

void TfrmManutencaoNotaFiscalItem::registrar(const QString& coluna, QWidget* w)
{
    controles_.insert(coluna.toUpper(), w);
}

namespace {

// A box of label/input pairs in `colunas` columns; inputs are registered by column.
QGroupBox* caixa(QWidget* pai, const QString& titulo, const QList<Entrada>& entradas, int colunas,
                 const std::function<void(const QString&, QWidget*)>& registrar)
{
    auto* g = new QGroupBox(titulo, pai);
    auto* l = new QGridLayout(g);
    l->setHorizontalSpacing(8);
    l->setVerticalSpacing(4);
    DataSet* ds = itemDs();
    for (int i = 0; i < entradas.size(); ++i) {
        const Entrada& e = entradas[i];
        QWidget* w;
        const QString coluna = QLatin1String(e.coluna);
        const QString nome = e.nome ? QLatin1String(e.nome) : QString();
        if (!e.itens.isEmpty()) {
            auto* cb = new DBComboBox(g);
            cb->setObjectName(nome.isEmpty() ? QStringLiteral("lkp") + coluna : nome);
            cb->bind(ds, coluna, e.itens, e.valores);
            w = cb;
        } else {
            w = CampoNF(g, ds, coluna, nome);
        }
        registrar(coluna, w);
        const int linha = i / colunas, col = (i % colunas) * 2;
        l->addWidget(new QLabel(QString::fromUtf8(e.rotulo), g), linha, col);
        l->addWidget(w, linha, col + 1);
    }
    for (int c = 0; c < colunas; ++c)
        l->setColumnStretch(c * 2 + 1, 1);
    return g;
}

} // namespace

void TfrmManutencaoNotaFiscalItem::montar()
{
    auto reg = [this](const QString& c, QWidget* w) { registrar(c, w); };
    pgcManutencao->setTabText(0, QStringLiteral("Manutenção"));
    tbsManutencao = tabSheet1;
    auto* lm = new QVBoxLayout(Panel2);
    lm->setContentsMargins(0, 0, 0, 0);
    lm->addWidget(montarManutencao());

    tbsTributos = new QWidget;
    auto* lt = new QVBoxLayout(tbsTributos);
    lt->addWidget(montarTributos(), 1);
    auto* rodape = new QHBoxLayout;
    auto* regime = new DBRadioGroup(QStringLiteral(" Regime Tributário: "), tbsTributos);
    regime->setObjectName(QStringLiteral("rdgRegimeTributario"));
    regime->bind(itemDs(), QStringLiteral("NFI_CRT"),
                 {QStringLiteral("1 - Simples Nacional"), QStringLiteral("2 - Simples Nacional - excesso de sublimite"),
                  QStringLiteral("3 - Regime Normal")},
                 {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 3);
    auto* tipo = new DBRadioGroup(QStringLiteral(" Tipo de Tributação: "), tbsTributos);
    tipo->setObjectName(QStringLiteral("rdgTipoTributacao"));
    tipo->bind(itemDs(), QStringLiteral("NFI_TIPO_TRIBUTACAO"), {QStringLiteral("ICMS"), QStringLiteral("ISSQN")},
               {QStringLiteral("0"), QStringLiteral("1")}, 2);
    reg(QStringLiteral("NFI_CRT"), regime);
    reg(QStringLiteral("NFI_TIPO_TRIBUTACAO"), tipo);
    connect(regime, &DBRadioGroup::alterado, this, [this] { SairDaColuna(QStringLiteral("NFI_CRT")); });
    connect(tipo, &DBRadioGroup::alterado, this, [this] { SairDaColuna(QStringLiteral("NFI_TIPO_TRIBUTACAO")); });
    rodape->addWidget(regime, 3);
    rodape->addWidget(tipo, 1);
    lt->addLayout(rodape);
    auto* aprox = new QHBoxLayout;
    lblTotalTributos = new QLabel(QStringLiteral("Total aprox. tributos"), tbsTributos);
    edtTotalTributos = CampoNF(tbsTributos, itemDs(), QStringLiteral("NFI_VTOTTRIB"), QStringLiteral("edtTotalTributos"));
    edtTotalTributos->setMaximumWidth(120);
    lblLegendaTributos = new QLabel(QStringLiteral("Valor aproximado total de tributos federais, estaduais e municipiais "
                                                   "conforme Lei nº 12.741/12"),
                                    tbsTributos);
    aprox->addWidget(lblTotalTributos);
    aprox->addWidget(edtTotalTributos);
    aprox->addWidget(lblLegendaTributos, 1);
    lt->addLayout(aprox);
    pgcManutencao->addTab(tbsTributos, QStringLiteral("Tributos"));

    tbsLote = montarLista(grdLote, dm().cdsNotaFiscalLote,
                          {{QStringLiteral("NFL_LOTE"), QStringLiteral("Lote"), 140},
                           {QStringLiteral("NFL_QUANTIDADE"), QStringLiteral("Quantidade"), 90, 4},
                           {QStringLiteral("NFL_DATA_FABRICACAO"), QStringLiteral("Fabricação"), 90},
                           {QStringLiteral("NFL_DATA_VENCIMENTO"), QStringLiteral("Vencimento"), 90},
                           {QStringLiteral("NFL_PRECO_MAXIMO"), QStringLiteral("Preço Máximo Consumidor"), 150}},
                          btnNovoLote, btnEditarLote, btnExcluirLote, QStringLiteral("Lote"));
    pgcManutencao->addTab(tbsLote, QStringLiteral("Lote"));

    tbsTransporte = new QWidget;
    auto* ltr = new QVBoxLayout(tbsTransporte);
    auto* frete = new DBRadioGroup(QStringLiteral(" Indicador da Natureza do Frete: "), tbsTransporte);
    frete->setObjectName(QStringLiteral("rdgNaturezaFrete"));
    frete->bind(itemDs(), QStringLiteral("NFI_IND_NAT_FRT"),
                {QStringLiteral("0 - Operações de vendas com ônus suportado pelo estabelecimento cedente"),
                 QStringLiteral("1 - Operações de vendas com ônus suportado pelo adquirente"),
                 QStringLiteral("2 - Operações de compras (bens para revenda, matérias-prima e outros produtos)"),
                 QStringLiteral("3 - Operações de compras (bens para revenda, matérias-prima e outros produtos) com "
                                "ônus suportado pelo adquirente"),
                 QStringLiteral("4 - Transferência de produtos acabados entre estabelecimentos da pessoa jurídica"),
                 QStringLiteral("5 - Transferência de produtos em elaboração entre estabelecimentos da pessoa jurídica"),
                 QStringLiteral("9 - Outras")},
                codigos({"0", "1", "2", "3", "4", "5", "9"}));
    ltr->addWidget(frete);
    ltr->addStretch();
    pgcManutencao->addTab(tbsTransporte, QStringLiteral("Transporte"));

    tbsImportacao = new QWidget;
    auto* li = new QVBoxLayout(tbsImportacao);
    li->addWidget(montarLista(grdDI, dm().cdsNotaFiscalDI,
                              {{QStringLiteral("NFD_NDI"), QStringLiteral("Número DI"), 110},
                               {QStringLiteral("NFD_DDI"), QStringLiteral("Data de Registro"), 100},
                               {QStringLiteral("NFD_XLOCDESEMB"), QStringLiteral("Local de Desembarque"), 200},
                               {QStringLiteral("NFD_UFDESEMB"), QStringLiteral("UF Desembaraço"), 100},
                               {QStringLiteral("NFD_DDESEMB"), QStringLiteral("Data do Desembaraço"), 120}},
                              btnNovaDI, btnEditarDI, btnExcluirDI, QStringLiteral("DI")),
                  3);
    auto* tituloAdicao = new QLabel(QStringLiteral("Adições"), tbsImportacao);
    tituloAdicao->setStyleSheet(QStringLiteral("font-weight: bold;"));
    li->addWidget(tituloAdicao);
    li->addWidget(montarLista(grdAdicao, dm().cdsNotaFiscalAdicao,
                              {{QStringLiteral("NFA_NADICAO"), QStringLiteral("Número da Adição"), 120},
                               {QStringLiteral("NFA_NSEQADICC"), QStringLiteral("Sequencial do Item"), 120},
                               {QStringLiteral("NFA_CFABRICANTE"), QStringLiteral("Fabricante Estrangeiro"), 200},
                               {QStringLiteral("NFA_VDESCDI"), QStringLiteral("Desconto do Item"), 120}},
                              btnNovaAdicao, btnEditarAdicao, btnExcluirAdicao, QStringLiteral("Adicao")),
                  2);
    pgcManutencao->addTab(tbsImportacao, QStringLiteral("Importação"));

    tbsExportacao = montarLista(grdExportacao, dm().cdsNotaFiscalExportacao,
                                {{QStringLiteral("NFX_ID"), QStringLiteral("Código"), 70},
                                 {QStringLiteral("NFX_NDRAW"), QStringLiteral("Drawback"), 120},
                                 {QStringLiteral("NFX_NRE"), QStringLiteral("Número do Registro de Exportação"), 200},
                                 {QStringLiteral("NFX_CHNFE"), QStringLiteral("Chave de Acesso"), 300},
                                 {QStringLiteral("NFX_QEXPORT"), QStringLiteral("Quantidade do Item"), 120, 4}},
                                btnNovaExportacao, btnEditarExportacao, btnExcluirExportacao, QStringLiteral("Exportacao"));
    pgcManutencao->addTab(tbsExportacao, QStringLiteral("Exportação"));

    tbsGerais = new QWidget;
    auto* lg = new QVBoxLayout(tbsGerais);
    lg->addWidget(caixa(tbsGerais, QStringLiteral(" Gerais: "),
                        {{"EAN", "NFI_CEAN"},
                         {"EX TIPI", "NFI_EXTIPI"},
                         {"Pedido de Compra", "NFI_XPED"},
                         {"Item do Pedido", "NFI_NITEMPED"},
                         {"Quantidade Tributável", "NFI_QTRIB"},
                         {"Unitário Tributável", "NFI_VUNTRIB"},
                         {"Natureza da Base de Crédito", "NFI_NAT_BC_CRED", "lkpNaturezaBaseCredito",
                          comVazio(codigos({"00", "01", "02", "03", "04", "05"})),
                          comVazio(codigos({"00", "01", "02", "03", "04", "05"}))}},
                        2, reg));
    auto* automatico = new DBRadioGroup(QStringLiteral(" Cálculo Automático de Impostos: "), tbsGerais);
    automatico->setObjectName(QStringLiteral("rdgCalculoAutomatico"));
    automatico->bind(itemDs(), QStringLiteral("NFI_CALCULO_AUTOMATICO"), {QStringLiteral("Sim"), QStringLiteral("Não")},
                     {QStringLiteral("S"), QStringLiteral("N")}, 2);
    automatico->setVisible(false);
    lg->addWidget(automatico);
    lg->addStretch();
    pgcManutencao->addTab(tbsGerais, QStringLiteral("Gerais"));

    tbsInformacoesAdicionais = new QWidget;
    auto* la = new QVBoxLayout(tbsInformacoesAdicionais);
    auto* memo = new zel::ui::DBMemo(tbsInformacoesAdicionais);
    memo->setObjectName(QStringLiteral("mmoInformacoesAdicionais"));
    memo->bind(itemDs(), QStringLiteral("NFI_INFADPROD"));
    la->addWidget(memo);
    pgcManutencao->addTab(tbsInformacoesAdicionais, QStringLiteral("Informações Adicionais"));

    connect(pgcManutencao, &QTabWidget::currentChanged, this, Seguro([this] { aoMudarPagina(pgcManutencao->currentIndex()); }));
    connect(btnPesquisarProduto, &QPushButton::clicked, this, Seguro([this] { PesquisarProduto(); }));
    connect(btnPesquisarNCM, &QPushButton::clicked, this, Seguro([this] { PesquisarNCM(); }));
    connect(btnVisualizarGrade, &QPushButton::clicked, this, Seguro([this] { ConferirGrade(false); }));
    auto liga = [this](QPushButton* b, void (TfrmManutencaoNotaFiscalItem::*m)()) {
        connect(b, &QPushButton::clicked, this, Seguro([this, m] { (this->*m)(); }));
    };
    liga(btnNovoLote, &TfrmManutencaoNotaFiscalItem::NovoLote);
    liga(btnEditarLote, &TfrmManutencaoNotaFiscalItem::EditarLote);
    liga(btnExcluirLote, &TfrmManutencaoNotaFiscalItem::ExcluirLote);
    liga(btnNovaDI, &TfrmManutencaoNotaFiscalItem::NovaDeclaracaoImportacao);
    liga(btnEditarDI, &TfrmManutencaoNotaFiscalItem::EditarDeclaracaoImportacao);
    liga(btnExcluirDI, &TfrmManutencaoNotaFiscalItem::ExcluirDeclaracaoImportacao);
    liga(btnNovaAdicao, &TfrmManutencaoNotaFiscalItem::NovaAdicao);
    liga(btnEditarAdicao, &TfrmManutencaoNotaFiscalItem::EditarAdicao);
    liga(btnExcluirAdicao, &TfrmManutencaoNotaFiscalItem::ExcluirAdicao);
    liga(btnNovaExportacao, &TfrmManutencaoNotaFiscalItem::NovaExportacao);
    liga(btnEditarExportacao, &TfrmManutencaoNotaFiscalItem::EditarExportacao);
    liga(btnExcluirExportacao, &TfrmManutencaoNotaFiscalItem::ExcluirExportacao);
    // The additions follow the current declaration.
    connect(dm().cdsNotaFiscalDI, &DataSet::recordChanged, this, [this] {
        DataSet* di = dm().cdsNotaFiscalDI;
        if (di->active() && !di->isEmpty() && !di->editing() && !di->field(QStringLiteral("NFD_ID")).isNull())
            AbrirAdicoes();
    });
    connect(dm().cdsNotaFiscalDI, &DataSet::dataReset, this, [] {
        DataSet* di = dm().cdsNotaFiscalDI;
        if ((!di->active() || di->isEmpty()) && dm().cdsNotaFiscalAdicao->active())
            dm().cdsNotaFiscalAdicao->close();
    });
}

QWidget* TfrmManutencaoNotaFiscalItem::montarManutencao()
{
    auto* w = new QWidget(Panel2);
    auto* l = new QVBoxLayout(w);
    DataSet* ds = itemDs();
    auto reg = [this](const QString& c, QWidget* x) { registrar(c, x); };

    auto* produto = new QGroupBox(QStringLiteral(" Produto/Serviço: "), w);
    auto* gp = new QGridLayout(produto);
    gp->setHorizontalSpacing(8);
    auto* nitem = CampoNF(produto, ds, QStringLiteral("NFI_NITEM"), QStringLiteral("edtItem"), true);
    nitem->setMaximumWidth(50);
    auto* prdId = CampoNF(produto, ds, QStringLiteral("NFI_PRD_ID"), QStringLiteral("edtCodigoProduto"), true);
    prdId->setMaximumWidth(70);
    auto* codigo = CampoNF(produto, ds, QStringLiteral("CODIGO"), QStringLiteral("edtCodigoInterno"), true);
    codigo->setMaximumWidth(110);
    auto* nome = CampoNF(produto, ds, QStringLiteral("NOME"), QStringLiteral("edtNomeProduto"), true);
    btnPesquisarProduto = new QPushButton(QStringLiteral("..."), produto);
    btnPesquisarProduto->setObjectName(QStringLiteral("btnPesquisarProduto"));
    btnPesquisarProduto->setFixedWidth(28);
    gp->addWidget(new QLabel(QStringLiteral("Item"), produto), 0, 0);
    gp->addWidget(nitem, 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Produto"), produto), 0, 2);
    auto* hp = new QHBoxLayout;
    hp->addWidget(prdId);
    hp->addWidget(btnPesquisarProduto);
    hp->addWidget(codigo);
    hp->addWidget(nome, 1);
    gp->addLayout(hp, 0, 3, 1, 5);
    auto* ucom = CampoNF(produto, ds, QStringLiteral("NFI_UCOM"), QStringLiteral("edtUnidadeComercial"));
    ucom->setMaximumWidth(60);
    auto* ncm = CampoNF(produto, ds, QStringLiteral("NFI_NCM"), QStringLiteral("edtNCM"));
    btnPesquisarNCM = new QPushButton(QStringLiteral("..."), produto);
    btnPesquisarNCM->setObjectName(QStringLiteral("btnPesquisarNCM"));
    btnPesquisarNCM->setFixedWidth(28);
    auto* cest = CampoNF(produto, ds, QStringLiteral("NFI_CEST"), QStringLiteral("edtCEST"));
    edtCFOP = CampoNF(produto, ds, QStringLiteral("NFI_CFOP"), QStringLiteral("edtCFOP"));
    edtCFOP->setMaximumWidth(70);
    gp->addWidget(new QLabel(QStringLiteral("Unidade"), produto), 1, 0);
    gp->addWidget(ucom, 1, 1);
    gp->addWidget(new QLabel(QStringLiteral("NCM"), produto), 1, 2);
    auto* hn = new QHBoxLayout;
    hn->addWidget(ncm);
    hn->addWidget(btnPesquisarNCM);
    gp->addLayout(hn, 1, 3);
    gp->addWidget(new QLabel(QStringLiteral("CEST"), produto), 1, 4);
    gp->addWidget(cest, 1, 5);
    gp->addWidget(new QLabel(QStringLiteral("CFOP"), produto), 1, 6);
    gp->addWidget(edtCFOP, 1, 7);
    lkpTabelaPreco = new DBComboBox(produto);
    lkpTabelaPreco->setObjectName(QStringLiteral("lkpTabelaPreco"));
    auto* indtot = new zel::ui::DBCheckBox(QStringLiteral("Compõe valor"), produto);
    indtot->setObjectName(QStringLiteral("chkCompoeValor"));
    indtot->bind(ds, QStringLiteral("NFI_INDTOT"), QStringLiteral("1"), QStringLiteral("0"));
    auto* estoque = new zel::ui::DBCheckBox(QStringLiteral("Atualizar Estoque"), produto);
    estoque->setObjectName(QStringLiteral("chkAtualizarEstoque"));
    estoque->bind(ds, QStringLiteral("NFI_ATUALIZAR_ESTOQUE"));
    btnVisualizarGrade = new QPushButton(QStringLiteral("Visualizar Grade"), produto);
    btnVisualizarGrade->setObjectName(QStringLiteral("btnVisualizarGrade"));
    gp->addWidget(new QLabel(QStringLiteral("Tabela de Preço"), produto), 2, 0);
    gp->addWidget(lkpTabelaPreco, 2, 1, 1, 3);
    gp->addWidget(indtot, 2, 4, 1, 2);
    gp->addWidget(estoque, 2, 6);
    gp->addWidget(btnVisualizarGrade, 2, 7);
    auto* tipoItem = new DBComboBox(produto);
    tipoItem->setObjectName(QStringLiteral("lkpTipoItem"));
    tipoItem->bind(ds, QStringLiteral("NFI_TIPO_ITEM"),
                   comVazio(codigos({"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "99"})),
                   comVazio(codigos({"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "99"})));
    tipoItem->setVisible(false);
    gp->setColumnStretch(3, 2);
    gp->setColumnStretch(5, 1);
    l->addWidget(produto);

    auto* valores = caixa(w, QStringLiteral(" Quantidades e Valores: "),
                          {{"Quantidade", "NFI_QCOM", "edtQuantidadeComercial"},
                           {"Valor Unitário", "NFI_VUNCOM", "edtValorUnitario"},
                           {"Valor Produto", "NFI_VPROD", "edtValorProduto"},
                           {"Frete", "NFI_VFRETE", "edtFrete"},
                           {"Seguro", "NFI_VSEG", "edtSeguro"},
                           {"Desconto", "NFI_VDESC", "edtDesconto"},
                           {"Outros", "NFI_VOUTRO", "edtOutros"},
                           {"Total", "NFI_VALOR_CALCULADO_TOTAL", "edtValorTotal"}},
                          4, reg);
    edtQuantidadeComercial = qobject_cast<DBEdit*>(ControleDaColuna(QStringLiteral("NFI_QCOM")));
    // The product value and the total follow the quantity as it is typed, as leaving the box
    // would work them out; a quantity half typed waits for the next key, and what is wrong is
    // told when the box is left.
    connect(edtQuantidadeComercial, &QLineEdit::textEdited, this, [this] {
        if (!itemDs()->editing() || !edtQuantidadeComercial->updateRecordQuietly())
            return;
        try {
            SairDaColuna(QStringLiteral("NFI_QCOM"));
        } catch (const std::exception&) {
        }
    });
    edtValorUnitario = qobject_cast<DBEdit*>(ControleDaColuna(QStringLiteral("NFI_VUNCOM")));
    edtValorProduto = qobject_cast<DBEdit*>(ControleDaColuna(QStringLiteral("NFI_VPROD")));
    zel::fiscal::telas::SomenteLeitura(qobject_cast<DBEdit*>(ControleDaColuna(QStringLiteral("NFI_VALOR_CALCULADO_TOTAL"))));
    // The product value is typed only on a complementary note (set at each opening); each load of
    // the field would otherwise open it again.
    auto manterValorProduto = [this] { edtValorProduto->setReadOnly(valorProdutoFixo_); };
    connect(ds, &DataSet::recordChanged, edtValorProduto, manterValorProduto);
    connect(ds, &DataSet::dataReset, edtValorProduto, manterValorProduto);
    connect(ds, &DataSet::stateChanged, edtValorProduto, manterValorProduto);
    l->addWidget(valores);

    auto* linha = new QHBoxLayout;
    gbGrade = new QGroupBox(QStringLiteral(" Grade: "), w);
    gbGrade->setObjectName(QStringLiteral("gbGrade"));
    auto* lgr = new QGridLayout(gbGrade);
    lkpTamanho = new DBComboBox(gbGrade);
    lkpTamanho->setObjectName(QStringLiteral("lkpTamanho"));
    lkpCor = new DBComboBox(gbGrade);
    lkpCor->setObjectName(QStringLiteral("lkpCor"));
    lgr->addWidget(new QLabel(QStringLiteral("Tamanho"), gbGrade), 0, 0);
    lgr->addWidget(lkpTamanho, 0, 1);
    lgr->addWidget(new QLabel(QStringLiteral("Cor"), gbGrade), 1, 0);
    lgr->addWidget(lkpCor, 1, 1);
    linha->addWidget(gbGrade, 1);
    linha->addWidget(caixa(w, QStringLiteral(" Conversão: "),
                           {{"Unidade", "NFI_UNIDADE_CONVERSAO", "edtUnidadeConversao"},
                            {"Fator", "NFI_FATOR_CONVERSAO", "edtFatorConversao"},
                            {"Nº FCI", "NFI_NFCI", "edtFCI"}},
                           3, reg),
                     1);
    gbDimensional = new QGroupBox(QStringLiteral(" Dimensional: "), w);
    gbDimensional->setObjectName(QStringLiteral("gbDimensional"));
    auto* ld = new QGridLayout(gbDimensional);
    edtComprimento = CampoNF(gbDimensional, ds, QStringLiteral("nfi_comprimento"), QStringLiteral("edtComprimento"));
    lkpDiametro = new DBComboBox(gbDimensional);
    lkpDiametro->setObjectName(QStringLiteral("lkpDiametro"));
    ld->addWidget(new QLabel(QStringLiteral("Diâmetro"), gbDimensional), 0, 0);
    ld->addWidget(lkpDiametro, 0, 1);
    ld->addWidget(new QLabel(QStringLiteral("Comprimento"), gbDimensional), 1, 0);
    ld->addWidget(edtComprimento, 1, 1);
    linha->addWidget(gbDimensional, 1);
    l->addLayout(linha);
    l->addStretch();
    return w;
}

QWidget* TfrmManutencaoNotaFiscalItem::montarTributos()
{
    auto reg = [this](const QString& c, QWidget* x) { registrar(c, x); };
    auto* abas = new QTabWidget;
    abas->setObjectName(QStringLiteral("pgcTributos"));
    auto pagina = [&](const QString& titulo) {
        auto* conteudo = new QWidget;
        auto* l = new QVBoxLayout(conteudo);
        l->setContentsMargins(4, 4, 4, 4);
        auto* rolagem = new QScrollArea;
        rolagem->setWidgetResizable(true);
        rolagem->setFrameShape(QFrame::NoFrame);
        rolagem->setWidget(conteudo);
        abas->addTab(rolagem, titulo);
        return std::make_pair(static_cast<QWidget*>(rolagem), l);
    };
    DataSet* ds = itemDs();

    // ICMS
    auto [icms, li] = pagina(QStringLiteral("ICMS"));
    pgcICMS = icms;
    auto* sit = new QHBoxLayout;
    sit->addWidget(new QLabel(QStringLiteral("Origem"), icms));
    auto* origem = new DBComboBox(icms);
    origem->setObjectName(QStringLiteral("lkpOrigem"));
    const QStringList origens = codigos({"0", "1", "2", "3", "4", "5", "6", "7", "8"});
    origem->bind(ds, QStringLiteral("NFI_ICMS_ORIG"), comVazio(origens), comVazio(origens));
    registrar(QStringLiteral("NFI_ICMS_ORIG"), origem);
    sit->addWidget(origem);
    lblSituacao = new QLabel(QStringLiteral("CST"), icms);
    lblSituacao->setObjectName(QStringLiteral("lblSituacao"));
    sit->addSpacing(16);
    sit->addWidget(lblSituacao);
    lkpTributacaoICMS = new DBComboBox(icms);
    lkpTributacaoICMS->setObjectName(QStringLiteral("lkpTributacaoICMS"));
    lkpTributacaoICMS->bind(ds, QStringLiteral("NFI_ICMS_CST"), comVazio(kCSTICMS), comVazio(kCSTICMS));
    lkpCSOSN = new DBComboBox(icms);
    lkpCSOSN->setObjectName(QStringLiteral("lkpCSOSN"));
    lkpCSOSN->bind(ds, QStringLiteral("NFI_ICMS_CSOSN"), comVazio(kCSOSN), comVazio(kCSOSN));
    registrar(QStringLiteral("NFI_ICMS_CST"), lkpTributacaoICMS);
    registrar(QStringLiteral("NFI_ICMS_CSOSN"), lkpCSOSN);
    sit->addWidget(lkpTributacaoICMS);
    sit->addWidget(lkpCSOSN);
    auto* incluso = new DBRadioGroup(QStringLiteral(" IPI na Base: "), icms);
    incluso->setObjectName(QStringLiteral("rdgIPIIncluso"));
    incluso->bind(ds, QStringLiteral("NFI_ICMS_IPI_INCLUSO"), {QStringLiteral("Sim"), QStringLiteral("Não")},
                  {QStringLiteral("S"), QStringLiteral("N")}, 2);
    registrar(QStringLiteral("NFI_ICMS_IPI_INCLUSO"), incluso);
    connect(incluso, &DBRadioGroup::alterado, this, [this] { calcular([](CalculoImpostoItem& c) { c.AoAlterarIPIIncluso(); }); });
    sit->addSpacing(16);
    sit->addWidget(incluso);
    sit->addStretch();
    li->addLayout(sit);
    const QStringList modbc = codigos({"0", "1", "2", "3"});
    li->addWidget(caixa(icms, QStringLiteral(" ICMS: "),
                        {{"Modalidade BC", "NFI_ICMS_MODBC", "lkpModalidadeBC",
                          comVazio({QStringLiteral("0 - Margem Valor Agregado (%)"), QStringLiteral("1 - Pauta (valor)"),
                                    QStringLiteral("2 - Preço Tabelado Máx. (valor)"), QStringLiteral("3 - Valor da Operação")}),
                          comVazio(modbc)},
                         {"Redução BC (%)", "NFI_ICMS_PREDBC", "edtICMSReducaoICMS"},
                         {"BC Operação Própria (%)", "NFI_ICMS_PBCOP", "edtICMSBCOperacaoPropria"},
                         {"Base de Cálculo", "NFI_ICMS_VBC", "edtICMSBC"},
                         {"Alíquota (%)", "NFI_ICMS_PICMS", "edtICMSAliquota"},
                         {"Valor ICMS", "NFI_ICMS_VICMS", "edtICMSValor"},
                         {"Motivo Desoneração", "NFI_ICMS_MOTDESICMS", "edtMotivoDesoneracao"},
                         {"ICMS Desonerado", "NFI_ICMS_VICMSDESON", "edtICMSDesonerado"},
                         {"ICMS da Operação", "NFI_ICMS_VICMSOP", "edtVICMSOp"},
                         {"Diferimento (%)", "NFI_ICMS_PDIF", "edtPDif"},
                         {"ICMS Diferido", "NFI_ICMS_VICMSDIF", "edtVICMSDif"},
                         {"Crédito SN (%)", "NFI_ICMS_PCREDSN", "edtICMSSNAliquota"},
                         {"Valor Crédito SN", "NFI_ICMS_VCREDICMSSN", "edtICMSSNValorCredito"}},
                        3, reg));
    const QStringList modbcst = codigos({"0", "1", "2", "3", "4", "5", "6"});
    li->addWidget(caixa(icms, QStringLiteral(" ICMS ST: "),
                        {{"Modalidade BC ST", "NFI_ICMS_MODBCST", "lkpModalidadeBCST",
                          comVazio({QStringLiteral("0 - Preço tabelado ou máximo sugerido"),
                                    QStringLiteral("1 - Lista Negativa (valor)"), QStringLiteral("2 - Lista Positiva (valor)"),
                                    QStringLiteral("3 - Lista Neutra (valor)"), QStringLiteral("4 - Margem Valor Agregado (%)"),
                                    QStringLiteral("5 - Pauta (valor)"), QStringLiteral("6 - Valor da Operação")}),
                          comVazio(modbcst)},
                         {"Margem Adicionada (%)", "NFI_ICMS_PMVAST", "edtICMSSTMargemAdicionada"},
                         {"Redução BC ST (%)", "NFI_ICMS_PREDBCST", "edtICMSSTReducaoBC"},
                         {"Base de Cálculo ST", "NFI_ICMS_VBCST", "edtICMSSTBC"},
                         {"Alíquota ST (%)", "NFI_ICMS_PICMSST", "edtICMSSTPercentual"},
                         {"Valor ICMS ST", "NFI_ICMS_VICMSST", "edtICMSSTValor"},
                         {"UF ST", "NFI_ICMS_UFST", "edtICMSUFST"},
                         {"BC ST Retido", "NFI_ICMS_VBCSTRET", "edtICMSBCSTRetido"},
                         {"ICMS ST Retido", "NFI_ICMS_VICMSSTRET", "edtICMSSTRetido"},
                         {"BC ST Destino", "NFI_ICMS_VBCSTDEST", "edtICMSBCSTDestino"},
                         {"ICMS ST Destino", "NFI_ICMS_VICMSSTDEST", "edtICMSSTDestino"}},
                        3, reg));
    gbICMSInterestadual = caixa(icms, QStringLiteral(" ICMS Interestadual: "),
                                {{"BC UF Destino (R$)", "NFI_ICMS_DIFAL_VBCUFDEST"},
                                 {"FCP UF Destino (%)", "NFI_ICMS_DIFAL_PFCPUFDEST"},
                                 {"ICMS UF Destino (%)", "NFI_ICMS_DIFAL_PICMSUFDEST"},
                                 {"ICMS Inter (%)", "NFI_ICMS_DIFAL_PICMSINTER"},
                                 {"ICMS Partilha (%)", "NFI_ICMS_DIFAL_PICMSINTERPART"},
                                 {"FCP UF Destino (R$)", "NFI_ICMS_DIFAL_VFCPUFDEST"},
                                 {"ICMS UF Destino (R$)", "NFI_ICMS_DIFAL_VICMSUFDEST"},
                                 {"ICMS UF Remetente (R$)", "NFI_ICMS_DIFAL_VICMSUFREMET"}},
                                4, reg);
    gbICMSInterestadual->setObjectName(QStringLiteral("gbICMSInterestadual"));
    li->addWidget(gbICMSInterestadual);
    li->addStretch();

    // IPI
    auto [ipi, lp] = pagina(QStringLiteral("IPI"));
    auto* topoIPI = new QHBoxLayout;
    topoIPI->addWidget(new QLabel(QStringLiteral("CST"), ipi));
    auto* cstIPI = new DBComboBox(ipi);
    cstIPI->setObjectName(QStringLiteral("lkpCSTIPI"));
    cstIPI->bind(ds, QStringLiteral("NFI_IPI_CST"), comVazio(kCSTIPI), comVazio(kCSTIPI));
    registrar(QStringLiteral("NFI_IPI_CST"), cstIPI);
    topoIPI->addWidget(cstIPI);
    auto* calculoIPI = new DBRadioGroup(QStringLiteral(" Tipo de Cálculo: "), ipi);
    calculoIPI->setObjectName(QStringLiteral("rdgIPICalculo"));
    calculoIPI->bind(ds, QStringLiteral("NFI_IPI_TIPO_CALCULO"), {QStringLiteral("Percentual"), QStringLiteral("Em Valor")},
                     {QStringLiteral("0"), QStringLiteral("1")}, 2);
    registrar(QStringLiteral("NFI_IPI_TIPO_CALCULO"), calculoIPI);
    auto* freteIPI = new DBRadioGroup(QStringLiteral(" Frete na Base: "), ipi);
    freteIPI->setObjectName(QStringLiteral("rdgFreteInterligada"));
    freteIPI->bind(ds, QStringLiteral("NFI_IPI_FRETE"), {QStringLiteral("Sim"), QStringLiteral("Não")},
                   {QStringLiteral("S"), QStringLiteral("N")}, 2);
    registrar(QStringLiteral("NFI_IPI_FRETE"), freteIPI);
    topoIPI->addWidget(calculoIPI);
    topoIPI->addWidget(freteIPI);
    topoIPI->addStretch();
    lp->addLayout(topoIPI);
    lp->addWidget(caixa(ipi, QStringLiteral(" IPI: "),
                        {{"Base de Cálculo", "NFI_IPI_VBC", "edtIPIBC"},
                         {"Alíquota (%)", "NFI_IPI_PIPI", "edtIPIPercentual"},
                         {"Quantidade", "NFI_IPI_QUNID", "edtIPIQuantidade"},
                         {"Valor Unidade", "NFI_IPI_VUNID", "edtIPIUnitario"},
                         {"Valor IPI", "NFI_IPI_VIPI", "edtIPIValor"},
                         {"Código Enquadramento", "NFI_IPI_CENQ", "edtIPICodigoEnquadramento"},
                         {"Classe Enquadramento", "NFI_IPI_CLENQ", "edtIPIClasseEnquadramento"},
                         {"Código do Selo", "NFI_IPI_CSELO", "edtIPISelo"},
                         {"Quantidade de Selos", "NFI_IPI_QSELO", "edtIPIQuantidadeSelo"},
                         {"CNPJ Produtor", "NFI_IPI_CNPJPROD", "edtIPICNPJProdutor"}},
                        2, reg));
    lp->addStretch();

    // PIS and COFINS, twins.
    auto contribuicao = [&](const QString& t, const char* aliq, const char* valor, const char* prefixo) {
        auto [pag, lc] = pagina(t);
        const QString p = QLatin1String(prefixo);
        auto* topo = new QHBoxLayout;
        topo->addWidget(new QLabel(QStringLiteral("CST"), pag));
        auto* cst = new DBComboBox(pag);
        cst->setObjectName(t == QLatin1String("PIS") ? QStringLiteral("lkpCSTPIS") : QStringLiteral("lkpCSTCofins"));
        cst->bind(ds, QStringLiteral("NFI_%1_CST").arg(t), comVazio(kCSTPISCOFINS), comVazio(kCSTPISCOFINS));
        registrar(QStringLiteral("NFI_%1_CST").arg(t), cst);
        topo->addWidget(cst);
        topo->addStretch();
        lc->addLayout(topo);
        for (const QString& g : {t, t + QStringLiteral("ST")}) {
            const bool st = g.endsWith(QLatin1String("ST"));
            auto* tipo = new DBRadioGroup(QStringLiteral(" Tipo de Cálculo: "), pag);
            tipo->setObjectName(QStringLiteral("rdg%1%2TipoCalculo").arg(p, st ? QStringLiteral("ST") : QString()));
            tipo->bind(ds, QStringLiteral("NFI_%1_TIPO_CALCULO").arg(g), {QStringLiteral("Percentual"), QStringLiteral("Em Valor")},
                       {QStringLiteral("0"), QStringLiteral("1")}, 2);
            registrar(QStringLiteral("NFI_%1_TIPO_CALCULO").arg(g), tipo);
            const QString sufixo = st ? QStringLiteral("ST") : QString();
            const QByteArray n1 = QStringLiteral("edt%1%2BC").arg(p, sufixo).toLatin1();
            const QByteArray n2 = QStringLiteral("edt%1%2Aliquota").arg(p, sufixo).toLatin1();
            const QByteArray n3 = QStringLiteral("edt%1%2Quantidade").arg(p, sufixo).toLatin1();
            const QByteArray n4 = QStringLiteral("edt%1%2ValorUnitario").arg(p, sufixo).toLatin1();
            const QByteArray n5 = QStringLiteral("edt%1%2Valor").arg(p, sufixo).toLatin1();
            const QByteArray c1 = QStringLiteral("NFI_%1_VBC").arg(g).toLatin1();
            const QByteArray c2 = QStringLiteral("NFI_%1_%2").arg(g, QLatin1String(aliq)).toLatin1();
            const QByteArray c3 = QStringLiteral("NFI_%1_QBCPROD").arg(g).toLatin1();
            const QByteArray c4 = QStringLiteral("NFI_%1_VALIQPROD").arg(g).toLatin1();
            const QByteArray c5 = QStringLiteral("NFI_%1_%2").arg(g, QLatin1String(valor)).toLatin1();
            auto* box = caixa(pag, st ? QStringLiteral(" %1 ST: ").arg(t) : QStringLiteral(" %1: ").arg(t),
                              {{"Base de Cálculo", c1.constData(), n1.constData()},
                               {"Alíquota (%)", c2.constData(), n2.constData()},
                               {"Quantidade", c3.constData(), n3.constData()},
                               {"Alíquota (R$)", c4.constData(), n4.constData()},
                               {"Valor", c5.constData(), n5.constData()}},
                              3, reg);
            static_cast<QGridLayout*>(box->layout())->addWidget(tipo, 2, 2, 1, 4);
            lc->addWidget(box);
        }
        lc->addStretch();
    };
    contribuicao(QStringLiteral("PIS"), "PPIS", "VPIS", "PIS");
    contribuicao(QStringLiteral("COFINS"), "PCOFINS", "VCOFINS", "COFINS");

    auto [ii, lii] = pagina(QStringLiteral("Imposto de Importação"));
    lii->addWidget(caixa(ii, QStringLiteral(" Imposto de Importação: "),
                         {{"Base de Cálculo", "NFI_II_VBC"},
                          {"Despesas Aduaneiras", "NFI_II_VDESPADU"},
                          {"Valor II", "NFI_II_VII"},
                          {"Valor IOF", "NFI_II_VIOF"}},
                         2, reg));
    lii->addStretch();

    auto [iss, lis] = pagina(QStringLiteral("ISSQN"));
    pgcISSQN = iss;
    lis->addWidget(caixa(iss, QStringLiteral(" ISSQN: "),
                         {{"Base de Cálculo", "NFI_ISSQN_VBC", "edtISSQNBC"},
                          {"Alíquota (%)", "NFI_ISSQN_VALIQ", "edtISSQNAliquota"},
                          {"Valor ISSQN", "NFI_ISSQN_VISSQN", "edtISSQNValor"},
                          {"Município Fato Gerador", "NFI_ISSQN_CMUNFG"},
                          {"Lista de Serviço", "NFI_ISSQN_CLISTSERV"},
                          {"Situação Tributária", "NFI_ISSQN_CSITTRIB"},
                          {"Dedução", "NFI_ISSQN_VDEDUCAO"},
                          {"Outro", "NFI_ISSQN_VOUTRO"},
                          {"Desconto Incondicional", "NFI_ISSQN_VDESCINCOND"},
                          {"Desconto Condicional", "NFI_ISSQN_VDESCCOND"},
                          {"Retenção ISS", "NFI_ISSQN_VISSRET"},
                          {"Exigibilidade", "NFI_ISSQN_INDISS"},
                          {"Código do Serviço", "NFI_ISSQN_CSERVICO"},
                          {"Município Incidência", "NFI_ISSQN_CMUN"},
                          {"País Prestação", "NFI_ISSQN_CPAIS"},
                          {"Processo", "NFI_ISSQN_NPROCESSO"},
                          {"Incentivo Fiscal", "NFI_ISSQN_INDINCENTIVO"}},
                         3, reg));
    lis->addStretch();

    auto [dev, ldv] = pagina(QStringLiteral("IPI Devolução"));
    ldv->addWidget(caixa(dev, QStringLiteral(" IPI Devolvido: "),
                         {{"Percentual Devolução (%)", "NFI_IPI_PDEVOL", "edtPercentualDevolucao"},
                          {"IPI Total", "NFI_IPI_VALOR_IPI_TOTAL", "edtIPIDevolucaoTotal"},
                          {"IPI Devolvido", "NFI_IPI_VIPIDEVOL", "edtIPIDevolvido"}},
                         3, reg));
    ldv->addStretch();

    // Selectors run their sequence when chosen (the base dispatcher sees edits only).
    for (const char* c : {"NFI_ICMS_CST", "NFI_ICMS_CSOSN", "NFI_IPI_CST", "NFI_PIS_CST", "NFI_COFINS_CST"}) {
        auto* cb = qobject_cast<DBComboBox*>(ControleDaColuna(QLatin1String(c)));
        const QString coluna = QLatin1String(c);
        connect(cb, &QComboBox::activated, this, [this, coluna] { SairDaColuna(coluna); });
    }
    for (const char* c : {"NFI_IPI_TIPO_CALCULO", "NFI_IPI_FRETE", "NFI_PIS_TIPO_CALCULO", "NFI_PISST_TIPO_CALCULO",
                          "NFI_COFINS_TIPO_CALCULO", "NFI_COFINSST_TIPO_CALCULO"}) {
        auto* rg = qobject_cast<DBRadioGroup*>(ControleDaColuna(QLatin1String(c)));
        const QString coluna = QLatin1String(c);
        connect(rg, &DBRadioGroup::alterado, this, [this, coluna] { SairDaColuna(coluna); });
    }
    return abas;
}

QWidget* TfrmManutencaoNotaFiscalItem::montarLista(zel::ui::DBGrid*& grid, DataSet* ds,
                                                   const QList<zel::ui::GridColumn>& colunas, QPushButton*& novo,
                                                   QPushButton*& editar, QPushButton*& excluir, const QString& prefixo)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* botoes = new QHBoxLayout;
    auto botao = [&](const QString& texto, const QString& nome) {
        auto* b = new QPushButton(texto, w);
        b->setObjectName(nome);
        botoes->addWidget(b);
        return b;
    };
    novo = botao(QStringLiteral("Novo"), QStringLiteral("btnNovo") + prefixo);
    editar = botao(QStringLiteral("Editar"), QStringLiteral("btnEditar") + prefixo);
    excluir = botao(QStringLiteral("Excluir"), QStringLiteral("btnExcluir") + prefixo);
    botoes->addStretch();
    l->addLayout(botoes);
    grid = new zel::ui::DBGrid(w);
    grid->setObjectName(QStringLiteral("grd") + prefixo);
    grid->bind(ds, colunas);
    l->addWidget(grid, 1);
    return w;
}

// ------------------------------------------------------------------------------ tax engine

void TfrmManutencaoNotaFiscalItem::calcular(const std::function<void(CalculoImpostoItem&)>& f)
{
    DataSet* ds = itemDs();
    item_ = ItemDeDataSet(*ds);
    calc_->EmEdicao = ds->editing();
    f(*calc_);
    if (ds->editing()) {
        ItemParaDataSet(item_, *ds);
        // The item's total is worked out on the row as it stands, not only once it is posted.
        dm().cdsNotaFiscalItemCalcFields(*ds);
    }
    aplicarEstados();
}

void TfrmManutencaoNotaFiscalItem::aplicarEstados()
{
    const auto& governadas = colunasGovernadas();
    for (auto it = controles_.cbegin(); it != controles_.cend(); ++it)
        if (governadas.contains(it.key()))
            it.value()->setEnabled(calc_->Habilitado(it.key()));
    pgcICMS->setEnabled(calc_->Habilitado(QLatin1String(zel::fiscal::PAGINA_ICMS)));
    pgcISSQN->setEnabled(calc_->Habilitado(QLatin1String(zel::fiscal::PAGINA_ISSQN)));
    if (!calc_->RotuloSituacao().isEmpty())
        lblSituacao->setText(calc_->RotuloSituacao());
    lkpTributacaoICMS->setVisible(calc_->CSTVisivel());
    lkpCSOSN->setVisible(calc_->CSOSNVisivel());
    lkpTributacaoICMS->setEnabled(calc_->CSTVisivel());
    lkpCSOSN->setEnabled(calc_->CSOSNVisivel());
}

void TfrmManutencaoNotaFiscalItem::SairDaColuna(const QString& coluna)
{
    const QString c = coluna.toUpper();
    if (c == QLatin1String("NFI_CFOP")) {
        if (itemDs()->editing())
            zel::fiscal::AtualizarIndicadorEstoque(*itemDs());
        return;
    }
    if (c == QLatin1String("NFI_COMPRIMENTO")) {
        CalcularValorDimensional();
        return;
    }
    if (c == QLatin1String("NFI_UCOM")) {
        calcular([](CalculoImpostoItem& k) { k.AoAlterarUnidadeComercial(); });
        return;
    }
    calcular([&c](CalculoImpostoItem& k) { k.AoSairCampo(c); });
}

void TfrmManutencaoNotaFiscalItem::AoSairControle(QWidget* w)
{
    QString coluna;
    if (w == lkpDiametro) {
        Seguro([this] { CalcularValorDimensional(); })();
        return;
    }
    if (w == lkpTabelaPreco) {
        // A new price table re-applies the product (its price comes from the table).
        Seguro([this] {
            DataSet* ds = itemDs();
            const QVariant t = ds->value(QStringLiteral("NFI_TBP_ID"));
            if (t.isNull() || ds->value(QStringLiteral("NFI_PRD_ID")).isNull() || t == tabelaLida_)
                return;
            tabelaLida_ = t;
            // A written item keeps the price its document wrote.
            if (calc_->ValoresEscritos)
                return;
            calcular([ds, this](CalculoImpostoItem& k) { zel::fiscal::SelecionarProduto(*ds, item_, k); });
        })();
        return;
    }
    if (auto* e = qobject_cast<DBEdit*>(w)) {
        // The typed text reaches the field before the engine reads it.
        if (!e->updateRecord())
            return;
        coluna = e->fieldName();
    }
    if (coluna.isEmpty())
        return;
    try {
        SairDaColuna(coluna);
    } catch (const zel::ui::SilentAbort&) {
    } catch (const std::exception& ex) {
        Dialogs::instance().error(QString::fromUtf8(ex.what()));
    }
}

// ------------------------------------------------------------------------------ opening

void TfrmManutencaoNotaFiscalItem::recarregarListas()
{
    Leituras& l = *leituras_;
    if (!l.lidas) {
        const auto ler = [](DataSet* ds, const QString& chave, const QString& texto) {
            Lista r{{QString()}, {QString()}};
            ds->close();
            ds->open();
            for (int i = 0; i < ds->recordCount(); ++i) {
                r.valores << ds->valueAt(i, chave).toString();
                r.itens << ds->valueAt(i, texto).toString();
            }
            return r;
        };
        l.cores = ler(cores_, QStringLiteral("codigo"), QStringLiteral("nome"));
        l.tamanhos = ler(tamanhos_, QStringLiteral("codigo"), QStringLiteral("descricao"));
        l.tabelasPreco = ler(DMPesquisaCadastro().CDS_TabelaPreco, QStringLiteral("id"), QStringLiteral("nome"));
        dm().GetParametroNotaFiscalClassificacaoECFOP(l.classificacao, l.tipoCFOP);
        l.lidas = true;
    }
    lkpCor->bind(itemDs(), QStringLiteral("NFI_COR"), l.cores.itens, l.cores.valores);
    lkpTamanho->bind(itemDs(), QStringLiteral("NFI_TAMANHO"), l.tamanhos.itens, l.tamanhos.valores);
    lkpTabelaPreco->bind(itemDs(), QStringLiteral("NFI_TBP_ID"), l.tabelasPreco.itens, l.tabelasPreco.valores);
}

void TfrmManutencaoNotaFiscalItem::reabrirDiametros()
{
    diametros_->close();
    diametros_->setParam(QStringLiteral("tpi_tbp_id"), FCodigoTabelaProduto);
    diametros_->open();
    QStringList itens{QString()};
    for (int i = 0; i < diametros_->recordCount(); ++i)
        itens << diametros_->valueAt(i, QStringLiteral("tpi_descricao_diametro")).toString();
    lkpDiametro->bind(itemDs(), QStringLiteral("nfi_diametro_descricao"), itens, itens);
}

void TfrmManutencaoNotaFiscalItem::exibirGrupoDimensional(bool exibir)
{
    gbDimensional->setVisible(exibir);
}

void TfrmManutencaoNotaFiscalItem::AoPreparar()
{
    auto& d = dm();
    DataSet* ds = itemDs();
    DataSet* nota = notaDs();
    recarregarListas();
    const bool complementar = nota->value(QStringLiteral("NFE_FINNFE")).toInt() == 2;
    valorProdutoFixo_ = !complementar;
    edtValorProduto->setReadOnly(valorProdutoFixo_);
    edtValorProduto->setStyleSheet(complementar ? QString() : QStringLiteral("background: palette(window);"));
    const bool ocultarAproximado = leituras_->classificacao == QLatin1String("I");
    lblTotalTributos->setVisible(!ocultarAproximado);
    edtTotalTributos->setVisible(!ocultarAproximado);
    lblLegendaTributos->setVisible(!ocultarAproximado);
    pgcManutencao->setCurrentIndex(0);
    const int notaId = nota->value(QStringLiteral("NFE_ID")).toInt();
    if (!leituras_->contexto || leituras_->notaDoContexto != notaId) {
        leituras_->contexto = zel::fiscal::CarregarContextoTributacao(notaId);
        leituras_->notaDoContexto = notaId;
    }
    ctx_ = *leituras_->contexto;
    ctx_.FTipoNotaFiscalBuscarCFOP = leituras_->tipoCFOP;
    gbICMSInterestadual->setVisible(calc_->ExibirICMSInterestadual());
    d.cdsNotaFiscalDI->close();
    CarregarGrade();
    gbGrade->setVisible(ds->value(QStringLiteral("PTR_UTILIZAR_GRADE")).toString() == QLatin1String("S"));
    // An item of a note taken from outside shows and keeps what the document wrote.
    calc_->ValoresEscritos = ds->state() != DataSet::State::Insert && zel::fiscal::NotaDeFora(*nota);
    if (ds->state() == DataSet::State::Insert)
        calcular([](CalculoImpostoItem& k) { k.AoAbrirNovoItem(); });
    else
        calcular([](CalculoImpostoItem& k) { k.AoAbrirItemExistente(); });
    tabelaLida_ = ds->value(QStringLiteral("NFI_TBP_ID"));
    exibirGrupoDimensional(false);
    FCodigoTabelaProduto = -1;
    const QVariant produto = ds->value(QStringLiteral("NFI_PRD_ID"));
    if (!produto.isNull()) {
        // The item's row brings its product's price table; a row made otherwise has it read.
        QVariant tabela;
        if (const zel::db::Field* f = ds->findField(QStringLiteral("PTR_PRODUTO_TABELA"));
            f && produto == ds->field(QStringLiteral("NFI_PRD_ID")).oldValue()) {
            tabela = f->value();
        } else {
            auto p = d.GetProduto(produto.toInt());
            tabela = p && !p->isEmpty() ? p->value(QStringLiteral("ptr_produto_tabela")) : QVariant();
        }
        if (tabela.isNull() || tabela.toInt() <= 0) {
            edtQuantidadeComercial->setFocus();
        } else {
            FCodigoTabelaProduto = tabela.toInt();
            reabrirDiametros();
            exibirGrupoDimensional(true);
            lkpDiametro->setFocus();
        }
    }
}

void TfrmManutencaoNotaFiscalItem::AposExibir()
{
    if (pgcManutencao->currentIndex() == 0 && itemDs()->value(QStringLiteral("NFI_PRD_ID")).isNull())
        btnPesquisarProduto->setFocus();
}

void TfrmManutencaoNotaFiscalItem::aoMudarPagina(int i)
{
    QWidget* p = pgcManutencao->widget(i);
    if (p == tbsImportacao)
        AbrirDeclaracoesImportacao();
    else if (p == tbsExportacao)
        AbrirExportacoes();
    else if (p == tbsLote) {
        AbrirLotes();
        DataSet* lotes = dm().cdsNotaFiscalLote;
        btnPesquisarProduto->setEnabled(!lotes->active() || lotes->isEmpty());
    }
}

void TfrmManutencaoNotaFiscalItem::keyPressEvent(QKeyEvent* e)
{
    if (pgcManutencao->currentWidget() == tbsExportacao && e->modifiers() == Qt::NoModifier) {
        auto rodar = [](auto f) { Seguro(f)(); };
        switch (e->key()) {
        case Qt::Key_F2: rodar([this] { NovaExportacao(); }); return;
        case Qt::Key_F3:
        case Qt::Key_Return:
        case Qt::Key_Enter: rodar([this] { EditarExportacao(); }); return;
        case Qt::Key_F6: rodar([this] { ExcluirExportacao(); }); return;
        default: break;
        }
    }
    TfrmManutencaoBase::keyPressEvent(e);
}

// ------------------------------------------------------------------------------ product

void TfrmManutencaoNotaFiscalItem::PesquisarProduto()
{
    DataSet* ds = itemDs();
    const int escolhido = EscolherProduto()(ds->value(QStringLiteral("NFI_PRD_ID")).toInt());
    if (escolhido <= 0)
        return;
    auto& d = dm();
    auto p = d.GetProduto(escolhido);
    if (!p || p->isEmpty())
        return;
    if (!ds->editing())
        ds->edit();
    ds->setValue(QStringLiteral("NFI_PRD_ID"), escolhido);
    ds->setValue(QStringLiteral("NOME"), p->value(QStringLiteral("nome")));
    ds->setValue(QStringLiteral("CODIGO"), p->value(QStringLiteral("codigo")));
    for (const char* c : {"PTR_UTILIZAR_GRADE", "PTR_GRD_ID", "PTR_PRODUTO_TABELA"})
        if (ds->findField(QLatin1String(c)))
            ds->setValue(QLatin1String(c), p->value(QLatin1String(c)));
    gbGrade->setVisible(p->value(QStringLiteral("PTR_UTILIZAR_GRADE")).toString() == QLatin1String("S"));
    if (calc_->ValoresEscritos) {
        // The item as its document wrote it is only tied to the own product: its price and
        // taxes stay the document's; its stock follows the product and the CFOP.
        zel::fiscal::AtualizarIndicadorEstoque(*ds);
        edtQuantidadeComercial->setFocus();
        return;
    }
    // The product's sale price ("Valor de Venda" of the product form).
    ds->setValue(QStringLiteral("NFI_VUNCOM"), p->value(QStringLiteral("PRT_VALOR_VENDA")));
    ds->setValue(QStringLiteral("NFI_VUNTRIB"), p->value(QStringLiteral("PRT_VALOR_VENDA")));
    try {
        calcular([ds, this](CalculoImpostoItem& k) { zel::fiscal::SelecionarProduto(*ds, item_, k); });
    } catch (const zel::ui::SilentAbort&) {
        // The party's data stopped the defaults; the product stays chosen.
        aplicarEstados();
    }
    const QVariant tabela = p->value(QStringLiteral("ptr_produto_tabela"));
    if (tabela.isNull() || tabela.toInt() <= 0) {
        FCodigoTabelaProduto = -1;
        exibirGrupoDimensional(false);
        edtQuantidadeComercial->setFocus();
    } else {
        FCodigoTabelaProduto = tabela.toInt();
        ds->setValue(QStringLiteral("NFI_VUNCOM"), QVariant());
        reabrirDiametros();
        exibirGrupoDimensional(true);
        lkpDiametro->setFocus();
    }
}

void TfrmManutencaoNotaFiscalItem::PesquisarNCM()
{
    DataSet* ds = itemDs();
    const QString ncm = EscolherNCM()(ds->value(QStringLiteral("NFI_NCM")).toString());
    if (ncm.isEmpty())
        return;
    if (!ds->editing())
        ds->edit();
    ds->setValue(QStringLiteral("NFI_NCM"), ncm);
}

void TfrmManutencaoNotaFiscalItem::CalcularValorDimensional()
{
    DataSet* ds = itemDs();
    const double comprimento = ds->value(QStringLiteral("nfi_comprimento")).toDouble();
    const QString diametro = ds->value(QStringLiteral("nfi_diametro_descricao")).toString();
    if (comprimento <= 0 || diametro.isEmpty() || FCodigoTabelaProduto < 0)
        return;
    const double v = DMPesquisaCadastro().GetProdutoValorDimensional(FCodigoTabelaProduto, diametro, comprimento);
    if (v == -1) {
        Dialogs::instance().plain(
            QStringLiteral("Não existe faixa de valores para o diâmetro e comprimento marcados. Favor verificar."));
        return;
    }
    if (!ds->editing())
        ds->edit();
    ds->setValue(QStringLiteral("NFI_VUNCOM"), comprimento * v);
}

// ------------------------------------------------------------------------------ grid

namespace {

const char* const kColunasGrade[] = {"Linha", "Coluna", "Quantidade"};

void esvaziar(DataSet* g)
{
    while (!g->isEmpty()) {
        g->first();
        g->remove();
    }
}

} // namespace

void TfrmManutencaoNotaFiscalItem::CarregarGrade()
{
    DataSet* g = dm().cdsNotaFiscalItemGrade;
    esvaziar(g);
    gradeCarregada_.clear();
    DataSet* ds = itemDs();
    if (ds->state() != DataSet::State::Edit || ds->field(QStringLiteral("NFI_ID")).isNull())
        return;
    // The item's row brings its stored grid; a row made otherwise has it read.
    QList<QVariantList> gravada;
    if (const zel::db::Field* f = ds->findField(QStringLiteral("GRADE_LINHAS")))
        gravada = TDMManutencaoFiscal::LinhasDaGradeLidas(f->oldValue());
    else
        gravada = TDMManutencaoFiscal::LinhasDaGrade(*dm().GetNotaFiscalItemGrade(ds->value(QStringLiteral("NFI_ID")).toInt()));
    for (const QVariantList& linha : gravada) {
        g->append();
        for (int i = 0; i < int(std::size(kColunasGrade)); ++i)
            g->setValue(QLatin1String(kColunasGrade[i]), linha.value(i));
        g->post();
    }
    gradeCarregada_ = TDMManutencaoFiscal::LinhasDaGrade(*g);
}

double TfrmManutencaoNotaFiscalItem::GetTotalGrade() const
{
    return dm().cdsNotaFiscalItemGrade->sum(QStringLiteral("Quantidade"));
}

double TfrmManutencaoNotaFiscalItem::GetQuantidadeConvertida() const
{
    const DataSet* ds = itemDs();
    const double q = ds->value(QStringLiteral("NFI_QCOM")).toDouble();
    const double fator = ds->value(QStringLiteral("NFI_FATOR_CONVERSAO")).toDouble();
    return fator != 0 ? q * fator : q;
}

void TfrmManutencaoNotaFiscalItem::ConferirGrade(bool validar)
{
    produtoConferido_ = itemDs()->value(QStringLiteral("NFI_PRD_ID")).toInt();
    const auto p = dm().GetProdutoGrade(produtoConferido_);
    if (GradeConferida(p, validar))
        return;
    AbrirGrade(p.gradeId, validar);
}

void TfrmManutencaoNotaFiscalItem::AbrirGrade(int gradeId, bool validar)
{
    DataSet* ds = itemDs();
    DataSet* grade = dm().cdsNotaFiscalItemGrade;
    const double total = GetQuantidadeConvertida();
    // The rows shown: what was typed in this opening, else what is stored.
    std::unique_ptr<DataSet> gravada;
    DataSet* linhas = grade;
    if (grade->isEmpty() && !ds->field(QStringLiteral("NFI_ID")).isNull()) {
        gravada = dm().GetNotaFiscalItemGrade(ds->value(QStringLiteral("NFI_ID")).toInt());
        linhas = gravada.get();
    }
    const bool ok = EditarGradeDialogo()(gradeId, total, linhas, grade);
    if (!ok && validar) {
        Dialogs::instance().error(QStringLiteral("A quantidade não está válida. Favor verificar."));
        throw zel::ui::SilentAbort();
    }
}

bool TfrmManutencaoNotaFiscalItem::GradeConferida(const TDMManutencaoFiscal::ProdutoGrade& p, bool validar)
{
    produtoComLote_ = p.lote;
    if (!p.grade) {
        esvaziar(dm().cdsNotaFiscalItemGrade);
        return true;
    }
    return validar && GradeFecha();
}

bool TfrmManutencaoNotaFiscalItem::GradeFecha() const
{
    return std::fabs(GetQuantidadeConvertida() - GetTotalGrade()) < 0.00005;
}

// ------------------------------------------------------------------------------ satellites

bool TfrmManutencaoNotaFiscalItem::itemJaGravado() const
{
    const DataSet* ds = itemDs();
    return ds->state() != DataSet::State::Insert && !ds->field(QStringLiteral("NFI_ID")).isNull();
}

bool TfrmManutencaoNotaFiscalItem::editarSatelite(TfrmManutencaoBase& editor)
{
    return ExibirEditor()(editor);
}

void TfrmManutencaoNotaFiscalItem::excluirSatelite(DataSet* ds, const QString& falha)
{
    if (!zel::fiscal::telas::ConfirmarExclusaoRegistro())
        return;
    try {
        zel::db::runUnit(ds->connection(), [ds] { ds->remove(); });
    } catch (const zel::ui::SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        ds->refresh();
        recusar(falha + QString::fromUtf8(e.what()));
    }
}

namespace {

void reabrir(DataSet* ds, const QString& parametro, const QVariant& chave)
{
    if (chave.isNull() || !chave.isValid())
        return;
    ds->close();
    ds->setParam(parametro, chave);
    ds->open();
}

bool temLinha(const DataSet* ds)
{
    return ds->active() && !ds->isEmpty();
}

} // namespace

void TfrmManutencaoNotaFiscalItem::AbrirDeclaracoesImportacao()
{
    reabrir(dm().cdsNotaFiscalDI, QStringLiteral("NFD_NFI_ID"), itemDs()->value(QStringLiteral("NFI_ID")));
}

void TfrmManutencaoNotaFiscalItem::NovaDeclaracaoImportacao()
{
    if (!zel::fiscal::telas::NotaFiscalAberta())
        throw zel::ui::SilentAbort();
    DataSet* di = dm().cdsNotaFiscalDI;
    if (!itemJaGravado() || !di->active())
        return;
    TfrmManutencaoNotaFiscalDI editor(this);
    di->append();
    if (editarSatelite(editor))
        AbrirDeclaracoesImportacao();
}

void TfrmManutencaoNotaFiscalItem::EditarDeclaracaoImportacao()
{
    if (!zel::fiscal::telas::NotaFiscalAberta())
        throw zel::ui::SilentAbort();
    DataSet* di = dm().cdsNotaFiscalDI;
    if (!itemJaGravado() || !temLinha(di))
        return;
    TfrmManutencaoNotaFiscalDI editor(this);
    di->edit();
    if (editarSatelite(editor))
        AbrirDeclaracoesImportacao();
}

void TfrmManutencaoNotaFiscalItem::ExcluirDeclaracaoImportacao()
{
    if (!zel::fiscal::telas::NotaFiscalAberta())
        throw zel::ui::SilentAbort();
    DataSet* di = dm().cdsNotaFiscalDI;
    if (!temLinha(di))
        return;
    excluirSatelite(di, QStringLiteral("Não foi possível excluir o Documento de Importação. Motivo: "));
    AbrirDeclaracoesImportacao();
    if (!temLinha(di) && dm().cdsNotaFiscalAdicao->active())
        dm().cdsNotaFiscalAdicao->close();
}

void TfrmManutencaoNotaFiscalItem::AbrirAdicoes()
{
    DataSet* di = dm().cdsNotaFiscalDI;
    if (!temLinha(di))
        return;
    reabrir(dm().cdsNotaFiscalAdicao, QStringLiteral("NFA_NFD_ID"), di->value(QStringLiteral("NFD_ID")));
}

void TfrmManutencaoNotaFiscalItem::NovaAdicao()
{
    if (!zel::fiscal::telas::NotaFiscalAberta())
        throw zel::ui::SilentAbort();
    DataSet* di = dm().cdsNotaFiscalDI;
    if (!itemJaGravado() || !temLinha(di))
        return;
    DataSet* a = dm().cdsNotaFiscalAdicao;
    if (!a->active())
        AbrirAdicoes();
    TfrmManutencaoNotaFiscalAdicao editor(this);
    a->append();
    a->setValue(QStringLiteral("NFA_NFD_ID"), di->value(QStringLiteral("NFD_ID")));
    if (editarSatelite(editor))
        AbrirAdicoes();
}

void TfrmManutencaoNotaFiscalItem::EditarAdicao()
{
    if (!zel::fiscal::telas::NotaFiscalAberta())
        throw zel::ui::SilentAbort();
    DataSet* a = dm().cdsNotaFiscalAdicao;
    if (!itemJaGravado() || !temLinha(dm().cdsNotaFiscalDI) || !temLinha(a))
        return;
    TfrmManutencaoNotaFiscalAdicao editor(this);
    a->edit();
    if (editarSatelite(editor))
        AbrirAdicoes();
}

void TfrmManutencaoNotaFiscalItem::ExcluirAdicao()
{
    if (!zel::fiscal::telas::NotaFiscalAberta())
        throw zel::ui::SilentAbort();
    DataSet* a = dm().cdsNotaFiscalAdicao;
    if (!temLinha(a))
        return;
    excluirSatelite(a, QStringLiteral("Não foi possível excluir a Adição. Motivo: "));
    AbrirAdicoes();
}

void TfrmManutencaoNotaFiscalItem::AbrirExportacoes()
{
    reabrir(dm().cdsNotaFiscalExportacao, QStringLiteral("NFI_ID"), itemDs()->value(QStringLiteral("NFI_ID")));
}

void TfrmManutencaoNotaFiscalItem::NovaExportacao()
{
    if (!zel::fiscal::telas::NotaFiscalAberta())
        throw zel::ui::SilentAbort();
    DataSet* x = dm().cdsNotaFiscalExportacao;
    if (!itemJaGravado())
        return;
    if (!x->active())
        AbrirExportacoes();
    TfrmManutencaoNotaFiscalExportacao editor(this);
    x->append();
    if (editarSatelite(editor))
        AbrirExportacoes();
}

void TfrmManutencaoNotaFiscalItem::EditarExportacao()
{
    if (!zel::fiscal::telas::NotaFiscalAberta())
        throw zel::ui::SilentAbort();
    DataSet* x = dm().cdsNotaFiscalExportacao;
    if (!itemJaGravado() || !temLinha(x))
        return;
    TfrmManutencaoNotaFiscalExportacao editor(this);
    x->edit();
    if (editarSatelite(editor))
        AbrirExportacoes();
}

void TfrmManutencaoNotaFiscalItem::ExcluirExportacao()
{
    if (!zel::fiscal::telas::NotaFiscalAberta())
        throw zel::ui::SilentAbort();
    DataSet* x = dm().cdsNotaFiscalExportacao;
    if (!temLinha(x))
        return;
    excluirSatelite(x, QStringLiteral("Não foi possível excluir a Exportação. Motivo: "));
    AbrirExportacoes();
}

void TfrmManutencaoNotaFiscalItem::AbrirLotes()
{
    reabrir(dm().cdsNotaFiscalLote, QStringLiteral("NFL_NFI_ID"), itemDs()->value(QStringLiteral("NFI_ID")));
}

void TfrmManutencaoNotaFiscalItem::NovoLote()
{
    if (!zel::fiscal::telas::NotaFiscalAberta())
        throw zel::ui::SilentAbort();
    DataSet* l = dm().cdsNotaFiscalLote;
    if (!itemJaGravado() || !l->active())
        return;
    TfrmManutencaoNotaFiscalLote editor(this);
    l->append();
    if (editarSatelite(editor))
        AbrirLotes();
}

void TfrmManutencaoNotaFiscalItem::EditarLote()
{
    if (!zel::fiscal::telas::NotaFiscalAberta())
        throw zel::ui::SilentAbort();
    DataSet* l = dm().cdsNotaFiscalLote;
    if (!itemJaGravado() || !temLinha(l))
        return;
    TfrmManutencaoNotaFiscalLote editor(this);
    l->edit();
    if (editarSatelite(editor))
        AbrirLotes();
}

void TfrmManutencaoNotaFiscalItem::ExcluirLote()
{
    if (!zel::fiscal::telas::NotaFiscalAberta())
        throw zel::ui::SilentAbort();
    DataSet* l = dm().cdsNotaFiscalLote;
    if (!temLinha(l))
        return;
    // Giving the batch back (entry) or taking it out again (exit) must not leave it negative.
    const double b = DM_Estoque().GetEstoqueLote(itemDs()->value(QStringLiteral("NFI_PRD_ID")).toInt(),
                                                 l->value(QStringLiteral("NFL_ID")).toInt(),
                                                 l->value(QStringLiteral("NFL_LOTE")).toString());
    const double q = l->value(QStringLiteral("NFL_QUANTIDADE")).toDouble();
    const double r = notaDs()->value(QStringLiteral("NFE_TPNF")).toInt() == 1 ? b - q : b + q;
    if (r < 0)
        recusar(QStringLiteral("Excluíndo o registro o estoque do lote ficará negativo. Favor verificar."));
    excluirSatelite(l, QStringLiteral("Não foi possível excluir o Lote. Motivo: "));
    AbrirLotes();
}

// ------------------------------------------------------------------------------ save

void TfrmManutencaoNotaFiscalItem::AntesSalvar()
{
    DataSet* ds = itemDs();
    DataSet* nota = notaDs();
    if (nota->value(QStringLiteral("NFE_STATUS")).toString() != QLatin1String("A"))
        recusar(zel::fiscal::telas::MensagemNotaNaoAberta());
    const int tipo = nota->value(QStringLiteral("NFE_TPNF")).toInt();
    if (ds->editing()) {
        if (ds->value(QStringLiteral("NFI_PIS_CST")).toString() != ds->value(QStringLiteral("NFI_COFINS_CST")).toString())
            recusar(QStringLiteral("O CST de PIS e CONFINS deverão ser o mesmo. Favor verificar."));
        const int cfop = ds->value(QStringLiteral("NFI_CFOP")).toInt();
        if ((tipo == 0 || tipo == 2) && cfop >= 5000)
            recusar(QStringLiteral("Nota Fiscal de Entrada com CFOP de Saída. Favor verificar."));
        if (tipo == 1 && cfop < 5000)
            recusar(QStringLiteral("Nota Fiscal de Saída com CFOP de Entrada. Favor verificar."));
        if (nota->value(QStringLiteral("NFE_FINNFE")).toInt() != 2 && ds->value(QStringLiteral("NFI_QCOM")).toDouble() <= 0)
            recusar(QStringLiteral("A quantidade deverá ser maior que zero. Favor verificar."));
        const bool temUnidade = !ds->value(QStringLiteral("NFI_UNIDADE_CONVERSAO")).toString().trimmed().isEmpty();
        const double fator = ds->value(QStringLiteral("NFI_FATOR_CONVERSAO")).toDouble();
        if (temUnidade && fator <= 0)
            recusar(QStringLiteral("Selecionando uma unidade de medida é necessário selecionar um fator de conversão "
                                   "maior que zero. Favor verificar."));
        if (!temUnidade && fator > 0)
            recusar(QStringLiteral("Selecionando um fator de conversão é necessário selecionar uma unidade de medida. "
                                   "Favor verificar."));
    }
    if (ds->state() == DataSet::State::Edit && !ds->field(QStringLiteral("NFI_ID")).isNull()) {
        const zel::db::Field& q = ds->field(QStringLiteral("NFI_QCOM"));
        const QVariant pedido = ds->value(QStringLiteral("NFI_VNI_ID"));
        if (!pedido.isNull() && pedido.toInt() > 0 && std::fabs(q.asFloat() - q.oldValue().toDouble()) > 0.00005 &&
            DMManutencaoComercial().GetUltrapassouQuantidade(pedido.toInt(), ds->value(QStringLiteral("NFI_ID")).toInt(),
                                                             -1, -1, q.asFloat()))
            recusar(QStringLiteral("A quantidade alterada ultrapassou a quantidade do Pedido de Venda. Favor verificar."));
    }
    if (ds->state() == DataSet::State::Insert) {
        // The key itself is taken inside the save's unit (the item chain's before-post).
        ds->setValue(QStringLiteral("NFI_NFE_ID"), nota->value(QStringLiteral("NFE_ID")));
        ds->setValue(QStringLiteral("NFI_IPI_FRETE"), QStringLiteral("N"));
    }
    if (nota->value(QStringLiteral("NFE_MOD")).toString() == QLatin1String("55")) {
        item_ = ItemDeDataSet(*ds);
        const QString m = calc_->ValidarCodigoEnquadramento(QStringLiteral("55"));
        if (!m.isEmpty())
            recusar(m);
    }
    // A note booked at the totals written in it is booked by its items once an item's amounts
    // change: the clerk is told so, and may keep things as they are.
    if (zel::fiscal::GuardaTotaisEscritos(*nota) && zel::fiscal::ValoresDoItemMudaram(*ds) &&
        !zel::fiscal::telas::ConfirmarTotaisPelosItens(
            ds->state() == DataSet::State::Insert
                ? QStringLiteral("Incluindo este item, os totais da nota passam a ser a soma dos seus itens.")
                : QStringLiteral("Os valores deste item foram alterados: ao salvar, os totais da nota passam a ser a "
                                 "soma dos seus itens."),
            QStringLiteral("Deseja salvar o item?")))
        throw zel::ui::SilentAbort();
    // An item saved in the editor's own unit has its grid checked inside it, on the product's
    // flags read there: a new item's by the call that locks the note, an item already stored by
    // the call that writes its grid (Gravar, AposGravar). When the flags the form holds (as the
    // product was picked or the item opened) show a grid that does not hold the quantity, that
    // check would stop the unit to ask for it: it is asked first, on those flags.
    const bool inserindo = ds->state() == DataSet::State::Insert;
    gradeDoDialogo_.reset();
    gradeNaGravacao_ = FTratarTransacao == TTratarTransacao::ttTratar && !ds->field(QStringLiteral("NFI_NFE_ID")).isNull() &&
                       (inserindo || !ds->field(QStringLiteral("NFI_ID")).isNull());
    if (!gradeNaGravacao_)
        ConferirGrade(true);
    else if (ds->value(QStringLiteral("PTR_UTILIZAR_GRADE")).toString() == QLatin1String("S") && !GradeFecha()) {
        gradeDoDialogo_ = ds->value(QStringLiteral("PTR_GRD_ID")).toInt();
        AbrirGrade(*gradeDoDialogo_, true);
    }
    if (!inserindo)
        decidirGravarGrade();
}

void TfrmManutencaoNotaFiscalItem::decidirGravarGrade()
{
    // An item already stored keeps its stored grid when neither the grid nor what it adds up to
    // changed since the opening, as its row keeps the columns not changed: a grid and quantity
    // another clerk saved meanwhile stay together. Rows loaded and then emptied by the check (the
    // product has no grid now) are deleted.
    const DataSet* ds = itemDs();
    const auto mudou = [ds](const char* coluna) {
        const zel::db::Field& f = ds->field(QLatin1String(coluna));
        return f.value() != f.oldValue();
    };
    const QList<QVariantList> linhas = TDMManutencaoFiscal::LinhasDaGrade(*dm().cdsNotaFiscalItemGrade);
    gravarGrade_ = linhas != gradeCarregada_ ||
                   (!linhas.isEmpty() && (mudou("NFI_PRD_ID") || mudou("NFI_QCOM") || mudou("NFI_FATOR_CONVERSAO")));
}

namespace {
// A grid that asks the clerk, found inside the save's unit: the unit stops with nothing written.
struct GradeAConferir : zel::ui::SilentAbort {};
} // namespace

bool TfrmManutencaoNotaFiscalItem::gradeAceita(const TDMManutencaoFiscal::ProdutoGrade& p)
{
    produtoConferido_ = itemDs()->value(QStringLiteral("NFI_PRD_ID")).toInt();
    produtoLido_ = p;
    if (!conferirNaGravacao_) {
        GradeConferida(p, false);
        return true;
    }
    return GradeConferida(p, true) && !(p.grade && gradeDoDialogo_ && *gradeDoDialogo_ != p.gradeId);
}

void TfrmManutencaoNotaFiscalItem::Gravar()
{
    if (!gradeNaGravacao_) {
        TfrmManutencaoBase::Gravar();
        return;
    }
    // A new item's grid rows go with the call that locks the note and takes the key, and the check
    // runs on the flags that call brings, before the row is written; an item already stored has its
    // grid written and checked after its row (AposGravar). A grid that asks the clerk ends the unit
    // with nothing written; its dialog runs outside any unit, and the save goes again.
    DataSet* ds = itemDs();
    const bool inserindo = ds->state() == DataSet::State::Insert;
    conferirNaGravacao_ = true;
    {
        auto& ler = dm().ProdutoDoItemNovoLido;
        auto& linhas = dm().GradeDoItemNovo;
        if (inserindo) {
            ler = [this](const TDMManutencaoFiscal::ProdutoGrade& p) {
                if (!gradeAceita(p))
                    throw GradeAConferir();
            };
            linhas = TDMManutencaoFiscal::LinhasDaGrade(*dm().cdsNotaFiscalItemGrade);
        }
        const auto desligar = qScopeGuard([&ler, &linhas] {
            ler = nullptr;
            linhas.reset();
        });
        try {
            TfrmManutencaoBase::Gravar();
            return;
        } catch (const GradeAConferir&) {
        }
    }
    // The flags the unit read are as fresh as another read would be.
    conferirNaGravacao_ = false;
    gradeDoDialogo_.reset();
    if (!GradeConferida(produtoLido_, true))
        AbrirGrade(produtoLido_.gradeId, true);
    if (!inserindo)
        decidirGravarGrade();
    TfrmManutencaoBase::Gravar();
}

void TfrmManutencaoNotaFiscalItem::AposGravar()
{
    DataSet* ds = itemDs();
    const QVariant pedido = ds->value(QStringLiteral("NFI_VNI_ID"));
    if (!pedido.isNull() && pedido.toInt() > 0) {
        DMManutencaoComercial().AtualizarStatusVendaItemPorVendaItem(pedido.toInt(), false);
        DMManutencaoComercial().AtualizarStatusVendaPorVendaItem(pedido.toInt(), false);
    }
    const bool novo = TipoManutencao == TTipoManutencao::tmmInsercao;
    const int item = ds->value(QStringLiteral("NFI_ID")).toInt();
    if (gradeNaGravacao_ && !novo) {
        std::optional<QList<QVariantList>> linhas;
        if (gravarGrade_)
            linhas = TDMManutencaoFiscal::LinhasDaGrade(*dm().cdsNotaFiscalItemGrade);
        if (!gradeAceita(dm().GravarGradeConferida(item, ds->value(QStringLiteral("NFI_PRD_ID")).toInt(), linhas)))
            throw GradeAConferir();
        return;
    }
    // A new item saved in the editor's unit had its rows stored by the call that took its key.
    if ((novo && !dm().GradeDoItemNovo) || gravarGrade_)
        dm().GravarNotaFiscalItemGrade(item, *dm().cdsNotaFiscalItemGrade, novo);
}

void TfrmManutencaoNotaFiscalItem::guardarGradeNaLinha()
{
    // The item's row keeps what this save found and left stored, for an editor opened on the row
    // again (the note editor's list takes the row): the product's grid flags as the save's unit
    // read them, and the grid rows: none when that product has no grid, the rows written when
    // they were, and otherwise the rows as they were.
    DataSet* ds = itemDs();
    if (!ds->findField(QStringLiteral("GRADE_LINHAS")) || ds->editing() || ds->isEmpty())
        return;
    QVariantMap linha{{QStringLiteral("NFI_ID"), ds->value(QStringLiteral("NFI_ID"))}};
    if (gradeNaGravacao_) {
        linha.insert(QStringLiteral("PTR_UTILIZAR_GRADE"), produtoLido_.grade ? QStringLiteral("S") : QStringLiteral("N"));
        linha.insert(QStringLiteral("PTR_GRD_ID"), produtoLido_.gradeId > 0 ? QVariant(produtoLido_.gradeId) : QVariant());
    }
    const bool semGrade = gradeNaGravacao_ && !produtoLido_.grade;
    if (semGrade || TipoManutencao == TTipoManutencao::tmmInsercao || gravarGrade_) {
        const QList<QVariantList> linhas =
            semGrade ? QList<QVariantList>() : TDMManutencaoFiscal::LinhasDaGrade(*dm().cdsNotaFiscalItemGrade);
        linha.insert(QStringLiteral("GRADE_LINHAS"),
                     linhas.isEmpty() ? QVariant() : QVariant(TDMManutencaoFiscal::TextoDaGrade(linhas)));
    }
    ds->putRow(QStringLiteral("NFI_ID"), linha);
}

void TfrmManutencaoNotaFiscalItem::AposSalvar()
{
    guardarGradeNaLinha();
    // The grid in memory is emptied, and with it the rows a later save compares it with.
    esvaziar(dm().cdsNotaFiscalItemGrade);
    gradeCarregada_.clear();
    if (TipoManutencao != TTipoManutencao::tmmInsercao || notaDs()->value(QStringLiteral("NFE_TPNF")).toInt() != 1)
        return;
    DataSet* ds = itemDs();
    const int produto = ds->value(QStringLiteral("NFI_PRD_ID")).toInt();
    // The grid check before the save read the product already.
    if (produto == produtoConferido_ ? produtoComLote_ : DM_Estoque().GetMateriaPrimaPossuiLote(produto))
        zel::fiscal::GerarLoteNotaFiscalItem(ds->value(QStringLiteral("NFI_ID")).toInt(),
                                             ds->value(QStringLiteral("NFI_QCOM")).toDouble(), true);
}
