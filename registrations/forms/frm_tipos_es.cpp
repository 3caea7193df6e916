#include "registrations/forms/frm_tipos_es.h"

#include "app/config/forms/frm_pesquisa_padrao.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QStringList tributacoes = {QStringLiteral("Tributado"), QStringLiteral("Isento/Não tributado"),
                                 QStringLiteral("Outros")};

ConfigEditorCodigo config(bool saida)
{
    ConfigEditorCodigo c;
    c.caption = saida ? QStringLiteral("Tipo de saída") : QStringLiteral("Tipos de entrada");
    c.tabela = saida ? QStringLiteral("ESTIPSAI") : QStringLiteral("ESTIPENT");
    c.codigoInteiro = true;
    c.tamanhoCodigo = 4;
    c.rotuloGravar = QStringLiteral("&Salvar");
    return c;
}
} // namespace

TEditorTipoES::TEditorTipoES(bool saida, QWidget* parent) : TEditorCodigo(config(saida), parent), saida_(saida)
{
    setObjectName(saida ? QStringLiteral("Tfestipsai_man") : QStringLiteral("Tfestipent_man"));
    b_excluir->setToolTip(QStringLiteral("Excluir registro"));
    b_gravar->setToolTip(QStringLiteral("Salvar  registro"));
    cod_trib_ipi = new zel::ui::DBComboBox(this);
    cod_trib_ipi->setObjectName(QStringLiteral("cod_trib_ipi"));
    cod_trib_ipi->bind(ds, QStringLiteral("COD_TRIB_IPI"), tributacoes);
    cod_trib_icms = new zel::ui::DBComboBox(this);
    cod_trib_icms->setObjectName(QStringLiteral("cod_trib_icms"));
    cod_trib_icms->bind(ds, QStringLiteral("COD_TRIB_ICMS"), tributacoes);
    campos->addRow(saida ? QStringLiteral("Tributação I.P.I.") : QStringLiteral("Tributação de I.P.I."), cod_trib_ipi);
    campos->addRow(saida ? QStringLiteral("Tributação I.C.M.S.") : QStringLiteral("Tributação de I.C.M.S."),
                   cod_trib_icms);
    monitorarSaida(cod_trib_ipi, [this] { tributacaoExit(cod_trib_ipi); });
    monitorarSaida(cod_trib_icms, [this] { tributacaoExit(cod_trib_icms); });
    if (saida) {
        grupo_baixa = new QGroupBox(
            QStringLiteral("Parametrização para o faturamento (tipo de baixa do estoque)"), this);
        grupo_baixa->setObjectName(QStringLiteral("grupo_baixa"));
        auto* v = new QVBoxLayout(grupo_baixa);
        tipo_baixa = new QButtonGroup(this);
        const char* opcoes[] = {
            "Vendas, retornos ou saídas de itens com baixa de estoque (estoque físico e lotes)",
            "Retornos de insumos consumidos na produção (somente lotes)",
            "Devolução de lotes rejeitados com baixa de estoque (estoque fisico e lotes)"};
        for (int i = 0; i < 3; ++i) {
            auto* r = new QRadioButton(QString::fromUtf8(opcoes[i]), grupo_baixa);
            tipo_baixa->addButton(r, i + 1);
            v->addWidget(r);
            r->installEventFilter(this);
        }
        connect(tipo_baixa, &QButtonGroup::idClicked, this, [this](int id) {
            if (ds->active() && ds->editing())
                ds->setValue(QStringLiteral("TIPO_BAIXA"), id);
        });
        auto mostrar = [this] {
            const int v = ds->active() && ds->findField(QStringLiteral("TIPO_BAIXA"))
                              ? ds->field(QStringLiteral("TIPO_BAIXA")).asInteger()
                              : 0;
            tipo_baixa->setExclusive(false);
            for (QAbstractButton* b : tipo_baixa->buttons())
                b->setChecked(tipo_baixa->id(b) == v);
            tipo_baixa->setExclusive(true);
        };
        connect(ds, &zel::db::DataSet::recordChanged, this, mostrar);
        connect(ds, &zel::db::DataSet::dataReset, this, mostrar);
        campos->addRow(grupo_baixa);
    }
    criarPesquisa = [saida](QWidget* dono) { return CriarPesquisaTipoES(saida, dono); };
}

bool TEditorTipoES::eventFilter(QObject* o, QEvent* e)
{
    // The editor filters other widgets' events too: only a button of the group is one of its buttons.
    auto* botao = qobject_cast<QAbstractButton*>(o);
    if (tipo_baixa && botao && tipo_baixa->buttons().contains(botao)) {
        if (e->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason)
            tipo_baixaEnter();
        if (e->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason) {
            QWidget* novo = QApplication::focusWidget();
            if (!novo || novo->parentWidget() != grupo_baixa)
                tipo_baixaExit();
        }
    }
    return TEditorCodigo::eventFilter(o, e);
}

void TEditorTipoES::aposCarregar() {}

void TEditorTipoES::tributacaoExit(zel::ui::DBComboBox* lista)
{
    if (ocupado || !ds->active() || !ds->editing())
        return;
    if (lista->currentIndex() < 0) {
        Consistencia(QStringLiteral("Código de tributação inválido."));
        lista->setFocus();
    }
}

void TEditorTipoES::tipo_baixaEnter()
{
    if (ds->active() && ds->editing() && ds->field(QStringLiteral("TIPO_BAIXA")).isNull())
        ds->setValue(QStringLiteral("TIPO_BAIXA"), 1);
}

void TEditorTipoES::tipo_baixaExit()
{
    if (ocupado || !ds->active() || !ds->editing())
        return;
    if (ds->field(QStringLiteral("TIPO_BAIXA")).isNull()) {
        Consistencia(QStringLiteral("Tipo de baixa do estoque inválido."));
        tipo_baixa->buttons().first()->setFocus();
    }
}

TPesquisaPadrao* CriarPesquisaTipoES(bool saida, QWidget* parent)
{
    ConfigPesquisa c;
    c.caption = saida ? QStringLiteral("Pesquisa tipo de saida") : QStringLiteral("Pesquisa Tipo de entrada");
    c.colunas = QStringLiteral("codigo, descricao");
    c.tabela = saida ? QStringLiteral("estipsai") : QStringLiteral("estipent");
    c.ordens = OrdensDescricaoCodigo(QStringLiteral("descricao"), QStringLiteral("codigo"));
    auto* p = new TPesquisaPadrao(c, {{QStringLiteral("codigo"), QStringLiteral("Código"), 50},
                                      {QStringLiteral("descricao"), QStringLiteral("Descrição"), 390}},
                                  parent);
    p->setObjectName(saida ? QStringLiteral("Tfestipsai_pes") : QStringLiteral("Tfestipent_pes"));
    return p;
}

TPesquisaPadrao* CriarPesquisaOperacoes(QWidget* parent)
{
    ConfigPesquisa c;
    c.caption = QStringLiteral("Pesquisa Operações");
    c.colunas = QStringLiteral("id, descricao_op, f_ativo");
    c.tabela = QStringLiteral("nf_operacao");
    c.ordens = {{QStringLiteral("Descrição"), OrdemPesquisa::Tipo::Texto, QStringLiteral("descricao_op"),
                 QStringLiteral("descricao_op")},
                {QStringLiteral("Código"), OrdemPesquisa::Tipo::CodigoIgual, QStringLiteral("id"), QString()}};
    auto* p = new TPesquisaPadrao(c, {{QStringLiteral("id"), QStringLiteral("Código"), 50},
                                      {QStringLiteral("descricao_op"), QStringLiteral("Descrição"), 346},
                                      {QStringLiteral("f_ativo"), QStringLiteral("Situação"), 60}},
                                  parent);
    p->setObjectName(QStringLiteral("Tfnfoperac_pes"));
    return p;
}

namespace {
ConfigPesquisa configTipoCompra()
{
    ConfigPesquisa c;
    c.caption = QStringLiteral("Pesquisa tiipo de compra");
    c.colunas = QStringLiteral("codigo, descricao, situacao, "
                               "CONCAT_WS(', ', cfo_dentro, cfo_fora, cfo_exterior) AS cfos");
    c.tabela = QStringLiteral("tipo_compra");
    c.ordens = {{QStringLiteral("Descrição"), OrdemPesquisa::Tipo::Texto, QStringLiteral("descricao"),
                 QStringLiteral("cod_estab, descricao")},
                {QStringLiteral("Código"), OrdemPesquisa::Tipo::CodigoMaiorIgual, QStringLiteral("codigo"),
                 QStringLiteral("cod_estab, codigo")}};
    return c;
}
} // namespace

Tfcptipcpr_pes::Tfcptipcpr_pes(QWidget* parent)
    : TPesquisaPadrao(configTipoCompra(),
                      {{QStringLiteral("codigo"), QStringLiteral("Código"), 50},
                       {QStringLiteral("descricao"), QStringLiteral("Descrição"), 300},
                       {QStringLiteral("situacao"), QStringLiteral("Situação"), 80}},
                      parent)
{
    setObjectName(QStringLiteral("Tfcptipcpr_pes"));
    chk_inativos = new QCheckBox(QStringLiteral("Mostrar tipos de compra inativos"), this);
    chk_inativos->setObjectName(QStringLiteral("chk_inativos"));
    if (auto* v = qobject_cast<QVBoxLayout*>(layout()))
        v->insertWidget(1, chk_inativos);
    connect(chk_inativos, &QCheckBox::toggled, this, [this] { aplicarFiltro(); });
    aplicarFiltro();
}

void Tfcptipcpr_pes::aplicarFiltro()
{
    config.filtroFixo = chk_inativos->isChecked()
                            ? QStringLiteral("cod_estab = :cod_estab AND situacao IN ('Ativo', 'Inativo')")
                            : QStringLiteral("cod_estab = :cod_estab AND situacao = 'Ativo'");
    config.paramsFixos = {{QStringLiteral("cod_estab"), cod_estab.trimmed().toInt()}};
}

void Tfcptipcpr_pes::FormShow()
{
    TPesquisaPadrao::FormShow();
    aplicarFiltro();   // the establishment the caller set
}

TPesquisaPadrao* CriarPesquisaEstados(QWidget* parent)
{
    ConfigPesquisa c;
    c.caption = QStringLiteral("Pesquisa Estados");
    c.colunas = QStringLiteral("uf, nome");
    c.tabela = QStringLiteral("estados");
    c.ordens = {{QStringLiteral("Sigla"), OrdemPesquisa::Tipo::Texto, QStringLiteral("uf"), QStringLiteral("uf")},
                {QStringLiteral("Descrição"), OrdemPesquisa::Tipo::Texto, QStringLiteral("nome"),
                 QStringLiteral("nome")}};
    auto* p = new TPesquisaPadrao(c, {{QStringLiteral("uf"), QStringLiteral("Sigla")},
                                      {QStringLiteral("nome"), QStringLiteral("Descrição")}},
                                  parent);
    p->setObjectName(QStringLiteral("Tfgeestado_pes"));
    return p;
}
