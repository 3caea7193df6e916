#include "fiscal/forms/frm_cadastro_nf_nf.h"

#include "app/core/sistema_global.h"
#include "app/db/dm_bd.h"
#include "commercial/importacao/forms/frm_importacao_venda.h"
#include "fiscal/cfop_correspondencia.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/exclusao_nf.h"
#include "fiscal/status_nf.h"
#include "fiscal/forms/controles_nf.h"
#include "fiscal/forms/frm_carta_correcao.h"
#include "fiscal/forms/frm_importacao_nfe.h"
#include "fiscal/forms/frm_manutencao_nota_fiscal.h"
#include "fiscal/forms/lista_nota_fiscal.h"
#include "app/mainwindow/forms/controladores.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "platform/db/connection.h"
#include "platform/settings/registro.h"
#include "platform/ui/cadastro_dialogo.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

using zel::db::DataSet;
using zel::fiscal::telas::Seguro;
using zel::ui::Dialogs;

namespace {

TDMManutencaoFiscal& dm()
{
    return DMManutencaoFiscal();
}

} // namespace

// ------------------------------------------------------------------------------ seams

std::function<void(QDialog&)>& TFrm_CadastroNF_NF::ExibirEditor()
{
    static std::function<void(QDialog&)> f = [](QDialog& d) { zel::ui::Exibir(&d); };
    return f;
}

std::function<void(int, const QString&, const QString&)>& TFrm_CadastroNF_NF::AbrirConsoleNFe()
{
    // The issuance console belongs to the NF-e console area; until it registers here the user is
    // told it is not available.
    static std::function<void(int, const QString&, const QString&)> f = [](int, const QString&, const QString&) {
        Dialogs::instance().plain(TPri_Modulo::MsgIndisponivel(), QStringLiteral("Mensagem do Sistema"));
    };
    return f;
}

std::function<bool(TfrmImportacaoVenda&)>& TFrm_CadastroNF_NF::ExibirImportacaoVenda()
{
    static std::function<bool(TfrmImportacaoVenda&)> f = [](TfrmImportacaoVenda& d) {
        d.FormShow();
        return zel::ui::Exibir(&d) == QDialog::Accepted;
    };
    return f;
}

std::function<void(QDialog&)>& TFrm_CadastroNF_NF::ExibirCartas()
{
    static std::function<void(QDialog&)> f = [](QDialog& d) { zel::ui::Exibir(&d); };
    return f;
}

std::function<QDateTime()>& TFrm_CadastroNF_NF::Agora()
{
    static std::function<QDateTime()> f = [] { return QDateTime::currentDateTime(); };
    return f;
}

// ------------------------------------------------------------------------------ layout

TFrm_CadastroNF_NF::TFrm_CadastroNF_NF(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_CadastroNF_NF"));
    auto* raiz = new QHBoxLayout(this);
    auto* esquerda = new QVBoxLayout;
    auto botao = [this](const char* nome, const QString& texto) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    auto* cad = new QGroupBox(QStringLiteral("Cadastro"), this);
    auto* gc = new QGridLayout(cad);
    btnNovo = botao("btnNovo", QStringLiteral("Novo"));
    btnEditar = botao("btnEditar", QStringLiteral("Editar"));
    btnExcluir = botao("btnExcluir", QStringLiteral("Excluir"));
    btnIntegracao = botao("btnIntegracao", QStringLiteral("Integração NF-e"));
    btnCartaCorrecao = botao("btnCartaCorrecao", QStringLiteral("Carta de Correção"));
    btnImportacaoXML = botao("btnImportacaoXML", QStringLiteral("Importação XML"));
    btnImportarPedido = botao("btnImportarPedido", QStringLiteral("Imp. Pedido"));
    btnImportarItensPedido = botao("btnImportarItensPedido", QStringLiteral("Imp. Itens Pedido"));
    const QList<QPushButton*> botoes = {btnNovo,          btnEditar,         btnExcluir,        btnIntegracao,
                                        btnCartaCorrecao, btnImportacaoXML, btnImportarPedido, btnImportarItensPedido};
    for (int i = 0; i < botoes.size(); ++i)
        gc->addWidget(botoes[i], i / 2, i % 2);
    esquerda->addWidget(cad);

    auto* filtro = new QGroupBox(QStringLiteral("Filtro"), this);
    auto* vf = new QVBoxLayout(filtro);
    btnFiltrar = botao("btnFiltrar", QStringLiteral("Filtrar"));
    vf->addWidget(btnFiltrar);
    auto* cli = new QGroupBox(QStringLiteral("Cliente/Fornecedor"), filtro);
    auto* hc = new QHBoxLayout(cli);
    edtCodigoCliente = new QLineEdit(cli);
    edtCodigoCliente->setObjectName(QStringLiteral("edtCodigoCliente"));
    edtCodigoCliente->setFixedWidth(50);
    edtNomeCliente = new QLineEdit(cli);
    edtNomeCliente->setObjectName(QStringLiteral("edtNomeCliente"));
    edtNomeCliente->setReadOnly(true);
    btnCliente = botao("btnCliente", QStringLiteral("..."));
    btnCliente->setFixedWidth(28);
    hc->addWidget(edtCodigoCliente);
    hc->addWidget(edtNomeCliente, 1);
    hc->addWidget(btnCliente);
    vf->addWidget(cli);
    auto caixas = [&](const QString& titulo, const QList<QPair<QCheckBox**, QString>>& itens, int colunas) {
        auto* g = new QGroupBox(titulo, filtro);
        auto* l = new QGridLayout(g);
        for (int i = 0; i < itens.size(); ++i) {
            *itens[i].first = new QCheckBox(itens[i].second, g);
            l->addWidget(*itens[i].first, i / colunas, i % colunas);
        }
        vf->addWidget(g);
    };
    caixas(QStringLiteral("Status"),
           {{&chkAberta, QStringLiteral("Aberta")},
            {&chkFaturada, QStringLiteral("Faturada")},
            {&chkDenegada, QStringLiteral("Denegada")},
            {&chkCancelada, QStringLiteral("Cancelada")},
            {&chkInutilizada, QStringLiteral("Inutilizada")}},
           2);
    chkAberta->setObjectName(QStringLiteral("chkAberta"));
    chkFaturada->setObjectName(QStringLiteral("chkFaturada"));
    chkDenegada->setObjectName(QStringLiteral("chkDenegada"));
    chkCancelada->setObjectName(QStringLiteral("chkCancelada"));
    chkInutilizada->setObjectName(QStringLiteral("chkInutilizada"));
    // The kinds right under the statuses, so both stay in sight on a 1366x768 screen (the period
    // and the number come after).
    caixas(QStringLiteral("Tipo"),
           {{&chkSaida, QStringLiteral("1 - Saída")},
            {&chkEntradaProdutos, QStringLiteral("2 - Entrada de Produtos")},
            {&chkEntrada, QStringLiteral("0 - Entrada")}},
           1);
    chkSaida->setObjectName(QStringLiteral("chkSaida"));
    chkEntradaProdutos->setObjectName(QStringLiteral("chkEntradaProdutos"));
    chkEntrada->setObjectName(QStringLiteral("chkEntrada"));
    auto* periodo = new QGroupBox(QStringLiteral("Período"), filtro);
    auto* lp = new QGridLayout(periodo);
    auto* rg = new QGroupBox(QStringLiteral(" Período: "), periodo);
    auto* lrg = new QGridLayout(rg);
    rgPeriodo = new QButtonGroup(this);
    const QStringList periodos = {QStringLiteral("Todos"), QStringLiteral("Emissão"), QStringLiteral("Saída/Entrada"),
                                  QStringLiteral("Contingência")};
    for (int i = 0; i < periodos.size(); ++i) {
        auto* r = new QRadioButton(periodos[i], rg);
        rgPeriodo->addButton(r, i);
        lrg->addWidget(r, i / 2, i % 2);
    }
    rgPeriodo->button(0)->setChecked(true);
    lp->addWidget(rg, 0, 0, 1, 2);
    edtInicial = new QDateEdit(QDate::currentDate(), periodo);
    edtFinal = new QDateEdit(QDate::currentDate(), periodo);
    for (auto* d : {edtInicial, edtFinal}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    edtInicial->setObjectName(QStringLiteral("edtInicial"));
    edtFinal->setObjectName(QStringLiteral("edtFinal"));
    lp->addWidget(new QLabel(QStringLiteral("Inicial"), periodo), 1, 0);
    lp->addWidget(new QLabel(QStringLiteral("Final"), periodo), 1, 1);
    lp->addWidget(edtInicial, 2, 0);
    lp->addWidget(edtFinal, 2, 1);
    vf->addWidget(periodo);
    auto* numero = new QGroupBox(QStringLiteral("Número"), filtro);
    auto* ln = new QVBoxLayout(numero);
    Edt_codigo = new QLineEdit(numero);
    Edt_codigo->setObjectName(QStringLiteral("Edt_codigo"));
    ln->addWidget(Edt_codigo);
    vf->addWidget(numero);
    esquerda->addWidget(filtro);
    esquerda->addStretch();
    auto* painel = new QWidget(this);
    painel->setLayout(esquerda);
    auto* rolagem = new QScrollArea(this);
    rolagem->setWidget(painel);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setFixedWidth(330);
    raiz->addWidget(rolagem);

    auto* reg = new QGroupBox(QStringLiteral("Registros"), this);
    auto* vr = new QVBoxLayout(reg);
    grdNotaFiscal = new zel::ui::DBGrid(reg);
    grdNotaFiscal->setObjectName(QStringLiteral("grdNotaFiscal"));
    grdNotaFiscal->bind(Lista(), {{QStringLiteral("NFE_ID"), QStringLiteral("Identificador"), 95},
                                  {QStringLiteral("NFE_STATUS_DESCRICAO"), QStringLiteral("Status"), 80},
                                  {QStringLiteral("NFE_NNF"), QStringLiteral("Número"), 85},
                                  {QStringLiteral("NFE_TPNF"), QStringLiteral("Tipo"), 75},
                                  {QStringLiteral("NFE_DEMI"), QStringLiteral("Emissão"), 80},
                                  {QStringLiteral("NFE_VALOR_TOTAL"), QStringLiteral("Valor Total"), 90},
                                  {QStringLiteral("NFE_HEMI"), QStringLiteral("Hora Emissão"), 100},
                                  {QStringLiteral("NFE_DSAIENT"), QStringLiteral("Data Saída/Entrada"), 130},
                                  {QStringLiteral("NFE_CFOP"), QStringLiteral("CFOP"), 50},
                                  {QStringLiteral("PRT_NOME"), QStringLiteral("Cliente/Fornecedor"), 220},
                                  {QStringLiteral("NFE_CHAVE"), QStringLiteral("Chave"), 300},
                                  {QStringLiteral("NFE_FINNFE"), QStringLiteral("Finalidade"), 70},
                                  {QStringLiteral("NFE_IDDEST"), QStringLiteral("Destinatário"), 80},
                                  {QStringLiteral("NFE_MOD"), QStringLiteral("Modelo"), 55},
                                  {QStringLiteral("NFE_SERIE"), QStringLiteral("Série"), 45},
                                  {QStringLiteral("NFE_TPEMIS"), QStringLiteral("Tipo Emissão"), 85},
                                  {QStringLiteral("NFE_TPNF_TIPO"), QStringLiteral("Tipo"), 40},
                                  {QStringLiteral("PRT_ID"), QStringLiteral("Cód. Cliente/Fornecedor"), 140}});
    vr->addWidget(grdNotaFiscal);
    raiz->addWidget(reg, 1);

    connect(btnNovo, &QPushButton::clicked, this, Seguro([this] { Novo(); }));
    connect(btnEditar, &QPushButton::clicked, this, Seguro([this] { Editar(); }));
    connect(btnExcluir, &QPushButton::clicked, this, Seguro([this] { Excluir(); }));
    connect(btnIntegracao, &QPushButton::clicked, this, Seguro([this] { IntegracaoNFe(); }));
    connect(btnCartaCorrecao, &QPushButton::clicked, this, Seguro([this] { CartaCorrecao(); }));
    connect(btnImportacaoXML, &QPushButton::clicked, this, Seguro([this] { ImportacaoXML(); }));
    connect(btnImportarPedido, &QPushButton::clicked, this, Seguro([this] { ImportarPedido(); }));
    connect(btnImportarItensPedido, &QPushButton::clicked, this, Seguro([this] { ImportarItensPedido(); }));
    connect(btnFiltrar, &QPushButton::clicked, this, Seguro([this] { Filtrar(); }));
    connect(btnCliente, &QPushButton::clicked, this, Seguro([this] { EscolherParticipante(); }));
    connect(grdNotaFiscal, &QAbstractItemView::doubleClicked, this, Seguro([this] { Editar(); }));
    // Whatever ticks a box (the clerk, or an import showing its notes) is the filter of the next
    // opening too.
    for (QCheckBox* c : {chkAberta, chkFaturada, chkDenegada, chkCancelada, chkInutilizada, chkSaida, chkEntradaProdutos,
                         chkEntrada})
        connect(c, &QCheckBox::toggled, this, [this] { guardarFiltro(); });
    connect(rgPeriodo, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
        if (marcado)
            guardarFiltro();
    });
    // Notes another screen stored (an import) show at once, whatever the filter.
    zel::fiscal::OuvirNotasGravadas(this, [this](const QList<int>& notas) {
        Seguro([this, notas] {
            if (Lista()->active())
                MostrarNotasGravadas(notas);
        })();
    });

    Seguro([this] { Preparar(); })();
}

TFrm_CadastroNF_NF::~TFrm_CadastroNF_NF() = default;

DataSet* TFrm_CadastroNF_NF::Lista()
{
    return DMPesquisaFiscal().cdsNotaFiscal;
}

void TFrm_CadastroNF_NF::onClose()
{
    Lista()->close();
    dm().cdsNotaFiscal->close();
}

// ------------------------------------------------------------------------------ behaviour

void TFrm_CadastroNF_NF::Preparar()
{
    DM_Bd().Conecta(true, true);
    carregandoFiltro_ = true;
    const auto fim = qScopeGuard([this] { carregandoFiltro_ = false; });
    auto p = dm().GetParametros();
    if (p && !p->isEmpty()) {
        auto s = [&p](const char* c) { return p->value(QLatin1String(c)).toString() == QLatin1String("S"); };
        chkEntrada->setChecked(s("PNF_FILTRO_ENTRADA"));
        chkSaida->setChecked(s("PNF_FILTRO_SAIDA"));
        chkEntradaProdutos->setChecked(s("PNF_FILTRO_ENTRADA_PRODUTO"));
        chkAberta->setChecked(s("PNF_FILTRO_ABERTA"));
        chkFaturada->setChecked(s("PNF_FILTRO_FATURADA"));
        chkDenegada->setChecked(s("PNF_FILTRO_DENEGADA"));
        chkCancelada->setChecked(s("PNF_FILTRO_CANCELADA"));
        chkInutilizada->setChecked(s("PNF_FILTRO_INUTILIZADA"));
        const int periodo = p->value(QStringLiteral("PNF_FILTRO_TIPO_PERIODO")).toInt();
        if (periodo >= 0 && periodo <= 3)
            rgPeriodo->button(periodo)->setChecked(true);
        const QDate hoje = QDate::currentDate();
        edtInicial->setDate(hoje.addDays(-p->value(QStringLiteral("PNF_FILTRO_INICIAL")).toInt()));
        edtFinal->setDate(hoje.addDays(p->value(QStringLiteral("PNF_FILTRO_FINAL")).toInt()));
    }
    lerFiltroGuardado();
    titulo_ = QStringLiteral("Nota Fiscal");
    Edt_codigo->clear();
    Filtrar();
}

namespace {

// The user's filter of the note list, one registry key per login.
QString chaveFiltro()
{
    const auto& p = Sistema_Global().permissoes;
    const QString login = p ? p->F_Login.trimmed() : QString();
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\Zelmora\\Nota Fiscal\\Filtro\\") +
           QString::fromLatin1(QUrl::toPercentEncoding(login));
}

const QString kStatus = QStringLiteral("Status"), kTipos = QStringLiteral("Tipos"), kPeriodo = QStringLiteral("Periodo");

} // namespace

void TFrm_CadastroNF_NF::guardarFiltro()
{
    if (carregandoFiltro_)
        return;
    QString status, tipos;
    const std::pair<QCheckBox*, QChar> caixasStatus[] = {{chkAberta, u'A'}, {chkFaturada, u'F'}, {chkDenegada, u'D'},
                                                         {chkCancelada, u'C'}, {chkInutilizada, u'I'}};
    for (const auto& [caixa, codigo] : caixasStatus)
        if (caixa->isChecked())
            status += codigo;
    const std::pair<QCheckBox*, QChar> caixasTipo[] = {{chkEntrada, u'0'}, {chkSaida, u'1'}, {chkEntradaProdutos, u'2'}};
    for (const auto& [caixa, codigo] : caixasTipo)
        if (caixa->isChecked())
            tipos += codigo;
    try {
        zel::settings::Registro r;
        const QString chave = chaveFiltro();
        r.escreveTexto(chave, kStatus, status);
        r.escreveTexto(chave, kTipos, tipos);
        r.escreveTexto(chave, kPeriodo, QString::number(std::max(0, rgPeriodo->checkedId())));
    } catch (const std::exception&) {
        // Settings that cannot be written: the filter holds for this opening only.
    }
}

void TFrm_CadastroNF_NF::lerFiltroGuardado()
{
    QString status, tipos, periodo;
    try {
        const zel::settings::Registro r;
        const QString chave = chaveFiltro();
        if (!r.valorExiste(chave, kTipos))
            return;
        status = r.leTexto(chave, kStatus);
        tipos = r.leTexto(chave, kTipos);
        periodo = r.leTexto(chave, kPeriodo);
    } catch (const std::exception&) {
        return;
    }
    const std::pair<QCheckBox*, QChar> caixas[] = {{chkAberta, u'A'}, {chkFaturada, u'F'}, {chkDenegada, u'D'},
                                                   {chkCancelada, u'C'}, {chkInutilizada, u'I'}};
    for (const auto& [caixa, codigo] : caixas)
        caixa->setChecked(status.contains(codigo));
    chkEntrada->setChecked(tipos.contains(u'0'));
    chkSaida->setChecked(tipos.contains(u'1'));
    chkEntradaProdutos->setChecked(tipos.contains(u'2'));
    bool ok = false;
    const int tipoPeriodo = periodo.toInt(&ok);
    if (ok && tipoPeriodo >= 0 && tipoPeriodo <= 3)
        rgPeriodo->button(tipoPeriodo)->setChecked(true);
}

void TFrm_CadastroNF_NF::Filtrar(int nota)
{
    // The clerk's own filter: the notes of the last notice go by it from now on.
    recentes_.clear();
    filtrar(nota > 0 ? QList<int>{nota} : QList<int>{});
    if (nota > 0)
        Lista()->locate(QStringLiteral("NFE_ID"), nota);
}

void TFrm_CadastroNF_NF::MostrarNotasGravadas(const QList<int>& notas)
{
    if (notas.isEmpty()) {
        FiltrarMantendoSelecao();
        return;
    }
    // The kind and status boxes the new notes need are ticked, so "Filtrar" keeps showing them;
    // with no box of a group ticked, the group already lets every note through.
    QStringList marcas;
    QVariantMap p;
    QStringList ids;
    for (int i = 0; i < notas.size(); ++i) {
        ids << QStringLiteral(":N%1").arg(i);
        p.insert(QStringLiteral("N%1").arg(i), notas[i]);
    }
    zel::db::Query q(QStringLiteral("SELECT DISTINCT NFE_TPNF, NFE_STATUS FROM NOTA_FISCAL WHERE NFE_ID IN (%1)")
                         .arg(ids.join(QStringLiteral(", "))));
    q.bindAll(p);
    q.exec();
    const QList<QCheckBox*> tipos = {chkEntrada, chkSaida, chkEntradaProdutos};
    const QList<QPair<QString, QCheckBox*>> status = {{QStringLiteral("A"), chkAberta},
                                                      {QStringLiteral("F"), chkFaturada},
                                                      {QStringLiteral("D"), chkDenegada},
                                                      {QStringLiteral("C"), chkCancelada},
                                                      {QStringLiteral("I"), chkInutilizada}};
    auto algumaMarcada = [](const auto& caixas) {
        for (QCheckBox* c : caixas)
            if (c->isChecked())
                return true;
        return false;
    };
    QList<QCheckBox*> caixasStatus;
    for (const auto& s : status)
        caixasStatus << s.second;
    const bool filtraTipo = algumaMarcada(tipos), filtraStatus = algumaMarcada(caixasStatus);
    auto marcar = [&marcas](QCheckBox* c) {
        if (c && !c->isChecked()) {
            c->setChecked(true);
            marcas << QStringLiteral("\"%1\"").arg(c->text());
        }
    };
    while (q.next()) {
        const int tipo = q.value(0).toInt();
        if (filtraTipo && tipo >= 0 && tipo < tipos.size())
            marcar(tipos[tipo]);
        if (filtraStatus)
            for (const auto& s : status)
                if (s.first == q.value(1).toString())
                    marcar(s.second);
    }
    recentes_ = notas;
    filtrar(recentes_);
    Lista()->locate(QStringLiteral("NFE_ID"), notas.last());
    if (!marcas.isEmpty())
        Dialogs::instance().information(QStringLiteral("O filtro da lista passou a mostrar as notas importadas: ") +
                                        marcas.join(QStringLiteral(", ")) + QStringLiteral(" marcado(s)."));
}

void TFrm_CadastroNF_NF::filtrar(const QList<int>& incluir)
{
    zel::fiscal::FiltroNotaFiscal f;
    f.Numero = Edt_codigo->text().trimmed();
    f.CodigoParticipante = edtCodigoCliente->text().trimmed().toInt();
    f.Aberta = chkAberta->isChecked();
    f.Faturada = chkFaturada->isChecked();
    f.Denegada = chkDenegada->isChecked();
    f.Cancelada = chkCancelada->isChecked();
    f.Inutilizada = chkInutilizada->isChecked();
    f.Entrada = chkEntrada->isChecked();
    f.Saida = chkSaida->isChecked();
    f.EntradaProdutos = chkEntradaProdutos->isChecked();
    f.Periodo = rgPeriodo->checkedId();
    f.De = edtInicial->date();
    f.Ate = edtFinal->date();
    f.Incluidas = incluir;
    QVariantMap params;
    const QString condicao = zel::fiscal::CondicaoFiltroNotaFiscal(f, params);
    DMPesquisaFiscal().CarregarNotaFiscal(condicao, params);
}

void TFrm_CadastroNF_NF::FiltrarMantendoSelecao()
{
    DataSet* l = Lista();
    const QVariant selecionada = l->active() && !l->isEmpty() ? l->value(QStringLiteral("NFE_ID")) : QVariant();
    filtrar(recentes_);
    if (selecionada.isValid() && l->active() && !l->isEmpty())
        l->locate(QStringLiteral("NFE_ID"), selecionada);
}

void TFrm_CadastroNF_NF::EscolherParticipante()
{
    DataSet* n = dm().cdsNotaFiscal;
    const QString atual = n->active() && !n->isEmpty() ? n->value(QStringLiteral("NFE_PRT_ID")).toString() : QString();
    const TFiltro r = Frm_Filtro_CliFor().ShowForm(atual, QStringLiteral("all"));
    if (!r.F_retorno)
        return;
    edtCodigoCliente->setText(r.F_id);
    edtNomeCliente->setText(r.F_nome);
}

void TFrm_CadastroNF_NF::Novo()
{
    if (!Lista()->active()) {
        Dialogs::instance().plain(QStringLiteral("Favor selecionar no mínimo uma Nota Fiscal. Favor verificar."));
        return;
    }
    DataSet* n = dm().cdsNotaFiscal;
    n->close();
    n->setParam(QStringLiteral("NFE_ID"), -1);
    n->open();
    n->append();
    {
        TfrmManutencaoNotaFiscal editor(this);
        editor.FormShow();
        ExibirEditor()(editor);
    }
    Filtrar();
}

void TFrm_CadastroNF_NF::Editar()
{
    DataSet* l = Lista();
    if (!l->active() || l->isEmpty()) {
        Dialogs::instance().plain(QStringLiteral("Favor selecionar no mínimo uma Nota Fiscal. Favor verificar."));
        return;
    }
    DataSet* n = dm().cdsNotaFiscal;
    n->close();
    n->setParam(QStringLiteral("NFE_ID"), l->value(QStringLiteral("NFE_ID")));
    n->open();
    if (n->isEmpty()) {
        Dialogs::instance().plain(QStringLiteral("Nota Fiscal não foi encontrada. Favor verificar."));
        return;
    }
    n->edit();
    {
        TfrmManutencaoNotaFiscal editor(this);
        editor.FormShow();
        ExibirEditor()(editor);
    }
    FiltrarMantendoSelecao();
}

void TFrm_CadastroNF_NF::CartaCorrecao()
{
    DataSet* l = Lista();
    if (!l->active() || l->isEmpty()) {
        Dialogs::instance().warning(QStringLiteral("Favor selecionar no mínimo uma Nota Fiscal."));
        return;
    }
    TfrmGeracaoCartaCorrecao cartas(DMPesquisaFiscal().cdsCartaCorrecao, l->value(QStringLiteral("NFE_ID")).toInt(), this);
    ExibirCartas()(cartas);
}

void TFrm_CadastroNF_NF::ImportacaoXML()
{
    AbrirConsoleNFe()(0, QString(), QString());
    FiltrarMantendoSelecao();
}

void TFrm_CadastroNF_NF::ImportarPedido()
{
    TfrmImportacaoVenda f(this);
    f.FTipoNF = importacao::TTipoNF::tnfNF;
    if (ExibirImportacaoVenda()(f))
        Filtrar(f.FCodigoNotaFiscal);
}

void TFrm_CadastroNF_NF::ImportarItensPedido()
{
    DataSet* l = Lista();
    if (!l->active() || l->isEmpty())
        return;
    if (l->value(QStringLiteral("NFE_STATUS")).toString() != QLatin1String("A")) {
        Dialogs::instance().warning(QStringLiteral("O Status da Nota Fiscal deverá ser \"Aberta\". Favor verificar."));
        return;
    }
    if (l->value(QStringLiteral("NFE_TPNF_INT")).toInt() != 1) {
        Dialogs::instance().warning(
            QStringLiteral("A Nota Fiscal deverá ser de saída para realizar a importação. Favor verificar."));
        return;
    }
    const int nota = l->value(QStringLiteral("NFE_ID")).toInt();
    TfrmImportacaoVenda f(this);
    f.FTipoNF = importacao::TTipoNF::tnfNF;
    f.FCodigoParticipante = l->value(QStringLiteral("PRT_ID")).toInt();
    f.FCodigoNotaFiscal = nota;
    if (ExibirImportacaoVenda()(f))
        Filtrar(nota);
}

void TFrm_CadastroNF_NF::IntegracaoNFe()
{
    DataSet* l = Lista();
    if (!l->active() || l->isEmpty()) {
        Dialogs::instance().warning(QStringLiteral("Favor selecionar no mínimo uma Nota Fiscal."));
        return;
    }
    QVariantMap nota;
    for (int i = 0; i < l->fieldCount(); ++i)
        nota.insert(l->fieldAt(i).name(), l->fieldAt(i).value());
    const QString falha = zel::fiscal::VerificarIntegracaoNFe(nota, Agora()(), zel::fiscal::ConsultasIntegracao::DoBanco());
    if (!falha.isEmpty()) {
        Dialogs::instance().warning(falha);
        return;
    }
    const int id = nota.value(QStringLiteral("NFE_ID")).toInt();
    if (nota.value(QStringLiteral("NFE_TPNF_TIPO")).toInt() == 2 ||
        nota.value(QStringLiteral("NFE_TIPO_CADASTRO")).toString() == QLatin1String("I")) {
        // Entries of products and imported notes are booked without transmission: the clerk is
        // told what that does before it is done, and told when there is nothing to do.
        const QString numero = nota.value(QStringLiteral("NFE_NNF")).toString().trimmed();
        // An entry of products is booked with entry CFOPs only: one whose items carry the
        // supplier's exit CFOP is named, with the way to the correspondence; a booked one is
        // offered the same road.
        const auto cadastrar = TelasImportacaoPadrao(this).CadastrarCorrespondenciaCFOP;
        const bool entradaAberta = dm().GetNotaFiscalAbertaEntrada(id);
        if (entradaAberta &&
            !zel::fiscal::LevarAoCFOPDeEntrada(
                {id},
                QStringLiteral("A Nota Fiscal %1 não foi escriturada: itens seus têm CFOP de saída, e na entrada o CFOP "
                               "deve começar com 1, 2 ou 3.")
                    .arg(numero),
                cadastrar)) {
            FiltrarMantendoSelecao();
            return;
        }
        if (!entradaAberta && !dm().GetNotaFiscalAbertaSaida(id)) {
            if (!zel::fiscal::ItensComCFOPDeSaida({id}).isEmpty()) {
                zel::fiscal::LevarAoCFOPDeEntrada(
                    {id},
                    QStringLiteral("A Nota Fiscal %1 foi escriturada com itens de CFOP de saída, e na entrada o CFOP deve "
                                   "começar com 1, 2 ou 3: o SPED Fiscal recusa o seu mês.")
                        .arg(numero),
                    cadastrar);
                FiltrarMantendoSelecao();
                return;
            }
            Dialogs::instance().information(
                QStringLiteral("A Nota Fiscal %1 não foi alterada: somente uma nota aberta de entrada de produtos ou "
                               "de saída é escriturada pela Integração NF-e sem transmissão.")
                    .arg(numero));
            return;
        }
        if (Dialogs::instance().confirm(
                QStringLiteral("A Nota Fiscal %1 não é transmitida à SEFAZ: a Integração NF-e apenas a escritura, "
                               "passando o seu status de \"Aberta\" para \"Faturada\" e lançando o seu estoque.\r"
                               "Deseja continuar?")
                    .arg(numero))
            != zel::ui::BtnYes)
            return;
        if (dm().GetNotaFiscalAbertaEntrada(id)) {
            dm().NotaFiscalLoteValidado(id);
            zel::fiscal::AtualizarStatusNFeFaturada(id, QString());
        }
        if (dm().GetNotaFiscalAbertaSaida(id)) {
            dm().NotaFiscalLoteValidado(id);
            zel::fiscal::AtualizarStatusNFeFaturada(id, QString());
        }
        Dialogs::instance().information(
            QStringLiteral("A Nota Fiscal %1 foi escriturada: status \"Faturada\".").arg(numero));
    } else {
        AbrirConsoleNFe()(id, nota.value(QStringLiteral("NFE_NNF")).toString(), nota.value(QStringLiteral("NFE_CHAVE")).toString());
    }
    // The note acted on stays the selected one once the console closes.
    FiltrarMantendoSelecao();
}

void TFrm_CadastroNF_NF::Excluir()
{
    DataSet* l = Lista();
    const int id = l->active() && !l->isEmpty() ? l->value(QStringLiteral("NFE_ID")).toInt() : 0;
    if (zel::fiscal::ExcluirNotaFiscalLista(id, l))
        Filtrar();
}
