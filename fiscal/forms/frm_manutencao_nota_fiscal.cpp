#include "fiscal/forms/frm_manutencao_nota_fiscal.h"

#include "commercial/pedido/dm_manutencao_comercial.h"
#include "financial/dm_caixa.h"
#include "financial/forms/frm_caixa_update_conta.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/dm_pesquisa_fiscal.h"
#include "fiscal/exclusao_nf.h"
#include "fiscal/forms/controles_nf.h"
#include "fiscal/forms/frm_manutencao_nota_fiscal_item.h"
#include "fiscal/forms/frm_manutencao_nota_fiscal_referencia.h"
#include "fiscal/valores_nota.h"
#include "platform/db/connection.h"
#include "platform/text/moeda.h"
#include "platform/text/texto.h"
#include "platform/ui/cadastro_dialogo.h"
#include "registrations/parties/forms/frm_filtro_clifor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using zel::db::DataSet;
using zel::fiscal::telas::CampoNF;
using zel::fiscal::telas::DBRadioGroup;
using zel::fiscal::telas::NotaFiscalAberta;
using zel::fiscal::telas::Seguro;
using zel::ui::DBComboBox;
using zel::ui::DBEdit;
using zel::ui::Dialogs;

namespace {

TDMManutencaoFiscal& dm()
{
    return DMManutencaoFiscal();
}

DataSet* notaDs()
{
    return dm().cdsNotaFiscal;
}

QStringList lista(std::initializer_list<const char*> l)
{
    QStringList r;
    for (const char* x : l)
        r << QString::fromUtf8(x);
    return r;
}

// Values are the captions' leading codes ("1 – Saída" stores "1").
QStringList codigosDe(const QStringList& itens)
{
    QStringList r;
    for (const QString& i : itens)
        r << i.section(QLatin1Char(' '), 0, 0);
    return r;
}

DBComboBox* combo(QWidget* pai, const char* nome, const char* campo, const QStringList& itens)
{
    auto* cb = new DBComboBox(pai);
    cb->setObjectName(QLatin1String(nome));
    cb->bind(notaDs(), QLatin1String(campo), itens, codigosDe(itens));
    return cb;
}

// A box of rows of label/input pairs.
struct Par {
    QString rotulo;
    QWidget* w;
    int span = 1;
};
QGroupBox* caixa(QWidget* pai, const QString& titulo, const QList<QList<Par>>& linhas)
{
    auto* g = new QGroupBox(titulo, pai);
    auto* l = new QGridLayout(g);
    l->setHorizontalSpacing(8);
    l->setVerticalSpacing(4);
    for (int r = 0; r < linhas.size(); ++r) {
        int c = 0;
        for (const Par& p : linhas[r]) {
            if (!p.rotulo.isEmpty())
                l->addWidget(new QLabel(p.rotulo, g), r, c, Qt::AlignRight | Qt::AlignVCenter);
            l->addWidget(p.w, r, c + 1, 1, p.span);
            c += 1 + p.span;
        }
    }
    return g;
}

QPushButton* botao(QWidget* pai, const QString& texto, const char* nome, int largura = 0)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    if (largura)
        b->setFixedWidth(largura);
    return b;
}

QWidget* linhaBotoes(QWidget* pai, const QList<QPushButton*>& botoes)
{
    auto* w = new QWidget(pai);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* b : botoes)
        h->addWidget(b);
    h->addStretch();
    return w;
}

void reabrirPorNota(DataSet* ds, const QString& parametro, const QVariant& nota)
{
    ds->close();
    if (nota.isNull() || !nota.isValid())
        return;
    ds->setParam(parametro, nota);
    ds->open();
}

[[noreturn]] void recusar(const QString& texto)
{
    Dialogs::instance().warning(texto);
    throw zel::ui::SilentAbort();
}

} // namespace

// ------------------------------------------------------------------------------ seams

std::function<bool(QDialog&)>& TfrmManutencaoNotaFiscal::ExibirEditor()
{
    static std::function<bool(QDialog&)> f = [](QDialog& d) { return zel::ui::Exibir(&d) == QDialog::Accepted; };
    return f;
}

std::function<void(QDialog&, bool)>& TfrmManutencaoNotaFiscal::ExibirFinanceiro()
{
    static std::function<void(QDialog&, bool)> f = [](QDialog& d, bool) {
        if (auto* c = qobject_cast<TFrm_Caixa_Update_Conta*>(&d))
            c->Exibir();
    };
    return f;
}

std::function<TfrmManutencaoNotaFiscal::Escolha(const QString&, int)>& TfrmManutencaoNotaFiscal::EscolherParte()
{
    static std::function<Escolha(const QString&, int)> f = [](const QString& tipo, int atual) {
        const QString codigo = atual > 0 ? QString::number(atual) : QString();
        TFiltro r;
        if (tipo == QLatin1String("transportadora"))
            r = Frm_Filtro_Transportadora().ShowForm(codigo);
        else
            r = Frm_Filtro_CliFor().ShowForm(codigo, tipo);
        return Escolha{r.F_retorno, r.F_id.toInt(), r.F_nome};
    };
    return f;
}

// ------------------------------------------------------------------------------ layout

TfrmManutencaoNotaFiscal::TfrmManutencaoNotaFiscal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmManutencaoNotaFiscal"));
    setWindowTitle(QStringLiteral("Nota Fiscal"));
    montar();
    resize(1040, 700);
}

TfrmManutencaoNotaFiscal::~TfrmManutencaoNotaFiscal() = default;

void TfrmManutencaoNotaFiscal::montar()
{
    DataSet* n = notaDs();
    auto c = [n](QWidget* pai, const char* campo, const char* nome = nullptr, bool leitura = false) {
        return CampoNF(pai, n, QLatin1String(campo), nome ? QLatin1String(nome) : QString(), leitura);
    };
    auto* raiz = new QVBoxLayout(this);
    pgcNotaFiscal = new QTabWidget(this);
    pgcNotaFiscal->setObjectName(QStringLiteral("pgcNotaFiscal"));
    raiz->addWidget(pgcNotaFiscal, 1);

    // --- Cabeçalho
    tbsCabecalho = new QWidget;
    auto* lc = new QGridLayout(tbsCabecalho);
    auto* identificador = c(tbsCabecalho, "NFE_ID", "edtIdentificador", true);
    cbxTipoOperacao = combo(tbsCabecalho, "cbxTipoOperacao", "NFE_TPNF",
                            lista({"0 – Entrada", "1 – Saída", "2 - Entrada de Produtos"}));
    cbxTipoEmissao = combo(tbsCabecalho, "cbxTipoEmissao", "NFE_TPEMIS",
                           lista({"1 - Normal", "2 - Contingência FS", "3 - Contingência SCAN", "4 - Contingência DPEC",
                                  "5 - Contingência FS-DA", "6 - Contingência SVC-AN", "7 - Contingência SVC-RS"}));
    auto* pagamento = combo(tbsCabecalho, "cbxFormaPagamento", "NFE_INDPAG",
                            lista({"0 – Pagamento à vista", "1 – Pagamento à prazo", "2 - Outros"}));
    lc->addWidget(caixa(tbsCabecalho, QStringLiteral(" Específicos: "),
                        {{{QStringLiteral("Modelo"), c(tbsCabecalho, "NFE_MOD", "edtModelo")},
                          {QStringLiteral("Série"), c(tbsCabecalho, "NFE_SERIE", "edtSerie")},
                          {QStringLiteral("Número"), c(tbsCabecalho, "NFE_NNF", "edtNumero")},
                          {QStringLiteral("Subsérie"), c(tbsCabecalho, "NFE_SUBSERIE", "edtSubserie")},
                          {QStringLiteral("Identificador"), identificador}},
                         {{QStringLiteral("Tipo de Operação"), cbxTipoOperacao, 3},
                          {QStringLiteral("Tipo de Emissão"), cbxTipoEmissao, 3}},
                         {{QStringLiteral("Forma de Pagamento"), pagamento, 3}}}),
                  0, 0, 1, 2);
    // A time box holds a whole "hh:mm:ss"; the emission's shows the time of its date and time
    // (the date is the box beside it).
    auto hora = [](zel::ui::DBEdit* e) {
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")) + 16);
        return e;
    };
    auto* horaEmissao = hora(c(tbsCabecalho, "NFE_HEMI", "edtHoraEmissao"));
    horaEmissao->setTimeOfDayOnly(true);
    lc->addWidget(caixa(tbsCabecalho, QStringLiteral(" Período: "),
                        {{{QStringLiteral("Emissão"), c(tbsCabecalho, "NFE_DEMI", "edtDataEmissao")},
                          {QStringLiteral("Hora"), horaEmissao}},
                         {{QStringLiteral("Saída/Entrada"), c(tbsCabecalho, "NFE_DSAIENT", "edtDataSaida")},
                          {QStringLiteral("Hora"), hora(c(tbsCabecalho, "NFE_HSAIENT", "edtHoraSaida"))}},
                         {{QStringLiteral("Movimentação"), c(tbsCabecalho, "NFE_DATA_REGISTRO", "edtMovimentacao")}}}),
                  1, 0);
    auto* consumidor = new DBRadioGroup(QStringLiteral(" Consumidor Final? "), tbsCabecalho);
    consumidor->setObjectName(QStringLiteral("rgConsumidorFinal"));
    consumidor->bind(n, QStringLiteral("NFE_INDFINAL"), {QStringLiteral("Sim"), QStringLiteral("Não")},
                     {QStringLiteral("1"), QStringLiteral("0")}, 2);
    auto* cfop = new QWidget(tbsCabecalho);
    auto* hcfop = new QHBoxLayout(cfop);
    hcfop->setContentsMargins(0, 0, 0, 0);
    auto* edtCFOP = c(cfop, "NFE_CFOP", "edtCFOP");
    edtCFOP->setMaximumWidth(70);
    hcfop->addWidget(edtCFOP);
    hcfop->addWidget(c(cfop, "CFO_DESCRICAO", "edtDescricaoCFOP", true), 1);
    lc->addWidget(caixa(tbsCabecalho, QStringLiteral(" Finalidade: "),
                        {{{QStringLiteral("Nat. da Oper. (CFOP)"), cfop, 3}},
                         {{QStringLiteral("Finalidade de Emissão"),
                           combo(tbsCabecalho, "cbxFinalidade", "NFE_FINNFE",
                                 lista({"1 - Normal", "2 - Complementar", "3 - Ajuste", "4 - Devolução"}))},
                          {QStringLiteral("Presença do Comprador"),
                           combo(tbsCabecalho, "cbxPresenca", "NFE_INDPRES",
                                 lista({"0 - Não se aplica", "1 - Operação presencial", "2 - Não presencial, Internet",
                                        "3 - Não presencial, Teleatendimento", "4 - NFC-e com entrega a domicílio",
                                        "9 - Não presencial, outros"}))}},
                         {{QStringLiteral("Destino da Operação"),
                           combo(tbsCabecalho, "cbxDestino", "NFE_IDDEST",
                                 lista({"1 - Operação interna", "2 - Operação interestadual", "3 - Operação com exterior"}))},
                          {QString(), consumidor}}}),
                  1, 1);
    auto parte = [&](const char* campoId, const char* campoNome, const char* nomeBotao, QPushButton*& b,
                     QPushButton** limpar = nullptr, const char* nomeLimpar = nullptr) {
        auto* w = new QWidget(tbsCabecalho);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        auto* id = c(w, campoId, nullptr, true);
        id->setMaximumWidth(70);
        h->addWidget(id);
        h->addWidget(c(w, campoNome, nullptr, true), 1);
        b = botao(w, QStringLiteral("..."), nomeBotao, 28);
        h->addWidget(b);
        if (limpar) {
            *limpar = botao(w, QStringLiteral("-"), nomeLimpar, 28);
            h->addWidget(*limpar);
        }
        return w;
    };
    lc->addWidget(caixa(tbsCabecalho, QStringLiteral(" Participantes: "),
                        {{{QStringLiteral("Cliente/Fornecedor"),
                           parte("NFE_PRT_ID", "NOME", "btnParticipante", btnParticipante)}},
                         {{QStringLiteral("Vendedor"),
                           parte("NFE_VENDEDOR_PRT_ID", "NOME_VENDEDOR", "btnVendedor", btnVendedor)}}}),
                  2, 0, 1, 2);
    lc->addWidget(caixa(tbsCabecalho, QStringLiteral(" Chave: "),
                        {{{QStringLiteral("Chave de Acesso"), c(tbsCabecalho, "NFE_CHAVE", "edtChave")}}}),
                  3, 0, 1, 2);
    edtJustificativa = c(tbsCabecalho, "NFE_XJUST", "edtJustificativa");
    lc->addWidget(caixa(tbsCabecalho, QStringLiteral(" Contingência: "),
                        {{{QStringLiteral("Data"), c(tbsCabecalho, "NFE_DHCONT", "edtDataContingencia")},
                          {QStringLiteral("Hora"), hora(c(tbsCabecalho, "NFE_HCONT", "edtHoraContingencia"))},
                          {QStringLiteral("Justificativa"), edtJustificativa, 5}}}),
                  4, 0, 1, 2);
    auto* situacao = new QHBoxLayout;
    auto* status = new DBRadioGroup(QStringLiteral(" Status: "), tbsCabecalho);
    status->setObjectName(QStringLiteral("rgStatus"));
    status->bind(n, QStringLiteral("NFE_STATUS"),
                 lista({"Aberta", "Faturada", "Denegada", "Cancelada", "Inutilizada"}), lista({"A", "F", "D", "C", "I"}), 5);
    status->setSomenteLeitura(true);
    auto* criacao = new DBRadioGroup(QStringLiteral(" Tipo de Criação"), tbsCabecalho);
    criacao->setObjectName(QStringLiteral("rgTipoCriacao"));
    criacao->bind(n, QStringLiteral("NFE_TIPO_CADASTRO"), lista({"Manual", "Importado"}), lista({"M", "I"}), 2);
    criacao->setSomenteLeitura(true);
    auto* extemporanea = new zel::ui::DBCheckBox(QStringLiteral("Extemporânea"), tbsCabecalho);
    extemporanea->setObjectName(QStringLiteral("chkExtemporanea"));
    extemporanea->bind(n, QStringLiteral("NFE_EXTEPORANEA"));
    situacao->addWidget(status, 3);
    situacao->addWidget(criacao, 1);
    situacao->addWidget(extemporanea);
    lc->addLayout(situacao, 5, 0, 1, 2);
    lc->setRowStretch(6, 1);
    pgcNotaFiscal->addTab(tbsCabecalho, QStringLiteral("Cabeçalho"));

    // --- Específicos
    tbsEspecificos = new QWidget;
    auto* le = new QVBoxLayout(tbsEspecificos);
    pgcEspecificos = new QTabWidget(tbsEspecificos);
    auto* configuracao = new QWidget;
    auto* lcf = new QVBoxLayout(configuracao);
    auto chk = [n](QWidget* pai, const QString& texto, const char* campo, const char* nome) {
        auto* b = new zel::ui::DBCheckBox(texto, pai);
        b->setObjectName(QLatin1String(nome));
        b->bind(n, QLatin1String(campo));
        return b;
    };
    auto* enderecos = new QHBoxLayout;
    enderecos->addWidget(chk(configuracao, QStringLiteral("Endereço de Entrega diferente do destinatário"),
                             "NFE_ENT_ENDERECO", "chkEnderecoEntrega"));
    enderecos->addWidget(chk(configuracao, QStringLiteral("Endereço de Retirada diferente do emitente"),
                             "NFE_RET_ENDERECO", "chkEnderecoRetirada"));
    enderecos->addStretch();
    lcf->addLayout(enderecos);
    lcf->addWidget(caixa(configuracao, QStringLiteral(" Exportação: "),
                         {{{QStringLiteral("UF de Embarque"), c(configuracao, "NFE_EXPORTA_UFEMBARQ")},
                           {QStringLiteral("Local de Embarque"), c(configuracao, "NFE_EXPORTA_XLOCEMBARQ"), 3}}}));
    lcf->addWidget(caixa(configuracao, QStringLiteral(" Compra: "),
                         {{{QStringLiteral("Nota de Empenho"), c(configuracao, "NFE_COMPRA_XNEMP")},
                           {QStringLiteral("Pedido"), c(configuracao, "NFE_COMPRA_XPED")},
                           {QStringLiteral("Contrato"), c(configuracao, "NFE_COMPRA_XCONT")}}}));
    lcf->addWidget(caixa(configuracao, QStringLiteral(" Livro Fiscal: "),
                         {{{QStringLiteral("Código de Antecipação"), c(configuracao, "NFE_SINTEGRA_CODIGO_ANTECIPACA")}}}));
    lcf->addStretch();
    pgcEspecificos->addTab(configuracao, QStringLiteral("Configuração"));
    auto* consumo = new QWidget;
    auto* lco = new QVBoxLayout(consumo);
    lco->addWidget(chk(consumo, QStringLiteral("Nota Fiscal de Consumo"), "NFE_CONSUMO", "chkNotaConsumo"));
    lco->addWidget(caixa(consumo, QStringLiteral(" Consumo: "),
                         {{{QStringLiteral("Tipo de Ligação"),
                            combo(consumo, "cbxTipoLigacao", "NFE_TIPO_LIGACAO",
                                  lista({"", "1 - Monofásico", "2 - Bifásico", "3 - Trifásico"}))},
                           {QStringLiteral("Grupo de Tensão"),
                            combo(consumo, "cbxGrupoTensao", "NFE_GRUPO_TENSAO",
                                  lista({"", "01 - A1 - Alta Tensão (230kV ou mais)", "02 - A2 - Alta Tensão (88 a 138kV)",
                                         "03 - A3 - Alta Tensão (69kV)", "04 - A3a - Alta Tensão (30kV a 44kV)",
                                         "05 - A4 - Alta Tensão (2,3kV a 25kV)", "06 - AS - Alta Tensão Subterrâneo",
                                         "07 - B1 - Residencial", "08 - B1 - Residencial Baixa Renda",
                                         "09 - B2 - Rural", "10 - B2 - Cooperativa de Eletrificação Rural",
                                         "11 - B2 - Serviço Público de Irrigação", "12 - B3 - Demais Classes",
                                         "13 - B4a - Iluminação Pública - rede de distribuição",
                                         "14 - B4b - Iluminação Pública - bulbo de lâmpada"}))}}}));
    lco->addStretch();
    pgcEspecificos->addTab(consumo, QStringLiteral("Consumo"));
    le->addWidget(pgcEspecificos);
    pgcNotaFiscal->addTab(tbsEspecificos, QStringLiteral("Específicos"));

    // --- Produtos e Serviços
    tbsProdutos = new QWidget;
    auto* lp = new QVBoxLayout(tbsProdutos);
    btnNovoItem = botao(tbsProdutos, QStringLiteral("Novo Item (F2)"), "btnNovoItem");
    btnEditarItem = botao(tbsProdutos, QStringLiteral("Editar Item (F3)"), "btnEditarItem");
    btnExcluirItem = botao(tbsProdutos, QStringLiteral("Excluir Item (F6)"), "btnExcluirItem");
    lp->addWidget(linhaBotoes(tbsProdutos, {btnNovoItem, btnEditarItem, btnExcluirItem}));
    grdItens = new zel::ui::DBGrid(tbsProdutos);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    grdItens->bind(ListaItens(), {{QStringLiteral("NFI_NITEM"), QStringLiteral("Item"), 40},
                                  {QStringLiteral("PTR_CODIGO_INTERNO"), QStringLiteral("Cód. Produto"), 90},
                                  {QStringLiteral("PTR_NOME"), QStringLiteral("Produto"), 220},
                                  {QStringLiteral("NFI_NCM"), QStringLiteral("NCM"), 75},
                                  {QStringLiteral("NFI_CFOP"), QStringLiteral("CFOP"), 45},
                                  {QStringLiteral("NFI_ICMS_CST"), QStringLiteral("CST"), 40},
                                  {QStringLiteral("NFI_ICMS_CSOSN"), QStringLiteral("CSOSN"), 50},
                                  {QStringLiteral("UND_NOME"), QStringLiteral("Unidade"), 55},
                                  {QStringLiteral("NFI_QCOM"), QStringLiteral("Quantidade"), 80, 4},
                                  {QStringLiteral("NFI_VUNCOM"), QStringLiteral("Unitário"), 80},
                                  {QStringLiteral("NFI_VPROD"), QStringLiteral("Total"), 85},
                                  {QStringLiteral("NFI_ICMS_VBC"), QStringLiteral("BC ICMS"), 80},
                                  {QStringLiteral("NFI_ICMS_VICMS"), QStringLiteral("ICMS"), 70},
                                  {QStringLiteral("NFI_IPI_VIPI"), QStringLiteral("IPI"), 70},
                                  {QStringLiteral("NFI_ICMS_PICMS"), QStringLiteral("% ICMS"), 55},
                                  {QStringLiteral("NFI_IPI_PIPI"), QStringLiteral("% IPI"), 50}});
    lp->addWidget(grdItens, 1);
    auto* totais = new QGroupBox(QStringLiteral(" Totais: "), tbsProdutos);
    auto* lt = new QGridLayout(totais);
    auto total = [&](const QString& rotulo, const char* nome, int col, QLabel*& l) {
        lt->addWidget(new QLabel(rotulo, totais), 0, col);
        l = new QLabel(totais);
        l->setObjectName(QLatin1String(nome));
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        lt->addWidget(l, 1, col);
    };
    total(QStringLiteral("Desconto"), "lblDesconto", 0, lblDesconto);
    total(QStringLiteral("Base ICMS"), "lblBaseICMS", 1, lblBaseICMS);
    total(QStringLiteral("ICMS"), "lblICMS", 2, lblICMS);
    total(QStringLiteral("IPI"), "lblIPI", 3, lblIPI);
    total(QStringLiteral("ICMS ST"), "lblICMSST", 4, lblICMSST);
    total(QStringLiteral("Frete"), "lblFrete", 5, lblFrete);
    total(QStringLiteral("Seguro"), "lblSeguro", 6, lblSeguro);
    total(QStringLiteral("Total"), "lblTotal", 7, lblTotal);
    lp->addWidget(totais);
    pgcNotaFiscal->addTab(tbsProdutos, QStringLiteral("Produtos e Serviços"));

    // --- Referência
    tbsReferencia = new QWidget;
    auto* lr = new QVBoxLayout(tbsReferencia);
    btnNovaReferencia = botao(tbsReferencia, QStringLiteral("Novo (F2)"), "btnNovaReferencia");
    btnEditarReferencia = botao(tbsReferencia, QStringLiteral("Editar (F3)"), "btnEditarReferencia");
    btnExcluirReferencia = botao(tbsReferencia, QStringLiteral("Excluir (F6)"), "btnExcluirReferencia");
    lr->addWidget(linhaBotoes(tbsReferencia, {btnNovaReferencia, btnEditarReferencia, btnExcluirReferencia}));
    grdReferencia = new zel::ui::DBGrid(tbsReferencia);
    grdReferencia->setObjectName(QStringLiteral("grdReferencia"));
    grdReferencia->bind(dm().cdsNotaFiscalReferencia, {{QStringLiteral("NFR_TIPO"), QStringLiteral("Tipo"), 45},
                                                       {QStringLiteral("NFR_REFNFE"), QStringLiteral("Chave Referenciada"), 320},
                                                       {QStringLiteral("NFR_REFNF_MOD"), QStringLiteral("Modelo"), 60},
                                                       {QStringLiteral("NFR_REFNF_SERIE"), QStringLiteral("Série"), 50},
                                                       {QStringLiteral("NFR_REFNF_NNF"), QStringLiteral("Número"), 90},
                                                       {QStringLiteral("NFR_REFNF_AAMM"), QStringLiteral("Emissão"), 70},
                                                       {QStringLiteral("NFR_REFECF_NCOO"), QStringLiteral("COO"), 70}});
    lr->addWidget(grdReferencia, 1);
    pgcNotaFiscal->addTab(tbsReferencia, QStringLiteral("Referência"));

    // --- Transporte
    tbsTransporte = new QWidget;
    auto* ltr = new QGridLayout(tbsTransporte);
    auto* transportadora = new QWidget(tbsTransporte);
    {
        auto* h = new QHBoxLayout(transportadora);
        h->setContentsMargins(0, 0, 0, 0);
        auto* id = c(transportadora, "NFE_TRANSP_PRT_ID", "edtTransportadora", true);
        id->setMaximumWidth(70);
        h->addWidget(id);
        h->addWidget(c(transportadora, "NOME_TRANSPORTADORA", "edtNomeTransportadora", true), 1);
        btnTransportadora = botao(transportadora, QStringLiteral("..."), "btnTransportadora", 28);
        btnLimparTransportadora = botao(transportadora, QStringLiteral("-"), "btnLimparTransportadora", 28);
        h->addWidget(btnTransportadora);
        h->addWidget(btnLimparTransportadora);
    }
    ltr->addWidget(caixa(tbsTransporte, QStringLiteral(" Transportador: "),
                         {{{QStringLiteral("Modalidade do Frete"),
                            combo(tbsTransporte, "cbxModalidadeFrete", "NFE_TRANSP_MODFRETE",
                                  lista({"0 - Por conta do emitente", "1 - Por conta do destinatário/remetente",
                                         "2 - Por conta de terceiros", "3 - Transporte próprio por conta do remetente",
                                         "4 - Transporte próprio por conta do destinatário", "9 - Sem frete"}))}},
                          {{QStringLiteral("Transportadora"), transportadora}}}),
                   0, 0, 1, 2);
    ltr->addWidget(caixa(tbsTransporte, QStringLiteral(" Veículo: "),
                         {{{QStringLiteral("Placa"), c(tbsTransporte, "NFE_VEICTRANSP_PLACA")},
                           {QStringLiteral("UF"), c(tbsTransporte, "NFE_VEICTRANSP_UF")},
                           {QStringLiteral("RNTC"), c(tbsTransporte, "NFE_VEICTRANSP_RNTC")}}}),
                   1, 0);
    ltr->addWidget(caixa(tbsTransporte, QStringLiteral(" Reboque: "),
                         {{{QString(), chk(tbsTransporte, QStringLiteral("Possui Reboque"), "NFE_REBOQUE_POSSUI", "chkReboque"), 3}},
                          {{QStringLiteral("Placa"), c(tbsTransporte, "NFE_REBOQUE_PLACA")},
                           {QStringLiteral("UF"), c(tbsTransporte, "NFE_REBOQUE_UF")},
                           {QStringLiteral("RNTC"), c(tbsTransporte, "NFE_REBOQUE_RNTC")}},
                          {{QStringLiteral("Vagão"), c(tbsTransporte, "NFE_REBOQUE_VAGAO")},
                           {QStringLiteral("Balsa"), c(tbsTransporte, "NFE_REBOQUE_BALSA")}}}),
                   1, 1);
    ltr->addWidget(caixa(tbsTransporte, QStringLiteral(" Volumes: "),
                         {{{QString(), chk(tbsTransporte, QStringLiteral("Possui Volumes"), "NFE_VOL_POSSUI", "chkVolumes"), 3}},
                          {{QStringLiteral("Quantidade"), c(tbsTransporte, "NFE_VOL_QVOL")},
                           {QStringLiteral("Espécie"), c(tbsTransporte, "NFE_VOL_ESP")},
                           {QStringLiteral("Marca"), c(tbsTransporte, "NFE_VOL_MARCA")}},
                          {{QStringLiteral("Numeração"), c(tbsTransporte, "NFE_VOL_NVOL")},
                           {QStringLiteral("Peso Líquido"), c(tbsTransporte, "NFE_VOL_PESOL")},
                           {QStringLiteral("Peso Bruto"), c(tbsTransporte, "NFE_VOL_PESOB")}}}),
                   2, 0);
    ltr->addWidget(caixa(tbsTransporte, QStringLiteral(" Retenção ICMS Transporte: "),
                         {{{QString(), chk(tbsTransporte, QStringLiteral("Possui Retenção"), "NFE_RETTRANSP_VSERV_POSSUI",
                                            "chkRetencaoTransporte"), 3}},
                          {{QStringLiteral("Valor Serviço"), c(tbsTransporte, "NFE_RETTRANSP_VSERV")},
                           {QStringLiteral("BC Retenção"), c(tbsTransporte, "NFE_RETTRANSP_VBCRET")},
                           {QStringLiteral("Alíquota"), c(tbsTransporte, "NFE_RETTRANSP_PICMSRET")}},
                          {{QStringLiteral("ICMS Retido"), c(tbsTransporte, "NFE_RETTRANSP_VICMSRET")},
                           {QStringLiteral("CFOP"), c(tbsTransporte, "NFE_RETTRANSP_CFOP")},
                           {QStringLiteral("Município"), c(tbsTransporte, "NFE_RETTRANSP_CMUNFG")}}}),
                   2, 1);
    auto* conhecimento = new DBRadioGroup(QStringLiteral(" Tipo de Conhecimento "), tbsTransporte);
    conhecimento->setObjectName(QStringLiteral("rgTipoConhecimento"));
    conhecimento->bind(n, QStringLiteral("NFE_CTE_TIPO"), lista({"0 - CT-e Normal", "1 - CT-e Complementar"}),
                       lista({"0", "1"}), 2);
    conhecimento->setToolTip(QStringLiteral("Utilizado no bloco D100 do SPED Contribuições"));
    ltr->addWidget(conhecimento, 3, 0);
    auto* lacres = new QGroupBox(QStringLiteral(" Lacres: "), tbsTransporte);
    auto* ll = new QVBoxLayout(lacres);
    btnNovoLacre = botao(lacres, QStringLiteral("Novo"), "btnNovoLacre");
    btnGravarLacre = botao(lacres, QStringLiteral("Gravar"), "btnGravarLacre");
    auto* numeroLacre = CampoNF(lacres, dm().cdsNotaFiscalLacre, QStringLiteral("NFL_NLACRE"), QStringLiteral("edtNumeroLacre"));
    auto* hl = new QHBoxLayout;
    hl->addWidget(new QLabel(QStringLiteral("Número do Lacre"), lacres));
    hl->addWidget(numeroLacre, 1);
    hl->addWidget(btnNovoLacre);
    hl->addWidget(btnGravarLacre);
    ll->addLayout(hl);
    grdLacre = new zel::ui::DBGrid(lacres);
    grdLacre->setObjectName(QStringLiteral("grdLacre"));
    grdLacre->bind(dm().cdsNotaFiscalLacre, {{QStringLiteral("NFL_NLACRE"), QStringLiteral("Número do Lacre"), 300}});
    grdLacre->setMaximumHeight(110);
    ll->addWidget(grdLacre);
    ltr->addWidget(lacres, 3, 1, 2, 1);
    ltr->setRowStretch(5, 1);
    pgcNotaFiscal->addTab(tbsTransporte, QStringLiteral("Transporte"));

    // --- Informações Adicionais
    tbsInformacoesAdicionais = new QWidget;
    auto* li = new QVBoxLayout(tbsInformacoesAdicionais);
    pgcInformacoesAdicionais = new QTabWidget(tbsInformacoesAdicionais);
    auto* info = new QWidget;
    auto* lin = new QVBoxLayout(info);
    auto memo = [n](QWidget* pai, const char* campo, const char* nome) {
        auto* m = new zel::ui::DBMemo(pai);
        m->setObjectName(QLatin1String(nome));
        m->bind(n, QLatin1String(campo));
        return m;
    };
    lin->addWidget(new QLabel(QStringLiteral("Informações Adicionais de Interesse do Fisco"), info));
    lin->addWidget(memo(info, "NFE_INFADFISCO", "mmoInformacoesFisco"));
    lin->addWidget(new QLabel(QStringLiteral("Informações Complementares de Interesse do Contribuinte"), info));
    lin->addWidget(memo(info, "NFE_NFCPL", "mmoInformacoesComplementares"));
    pgcInformacoesAdicionais->addTab(info, QStringLiteral("Informações Adicionais"));
    tbsProcesso = new QWidget;
    auto* lpr = new QVBoxLayout(tbsProcesso);
    btnNovoProcesso = botao(tbsProcesso, QStringLiteral("Novo (F2)"), "btnNovoProcesso");
    btnEditarProcesso = botao(tbsProcesso, QStringLiteral("Editar (F3)"), "btnEditarProcesso");
    btnExcluirProcesso = botao(tbsProcesso, QStringLiteral("Excluir (F6)"), "btnExcluirProcesso");
    lpr->addWidget(linhaBotoes(tbsProcesso, {btnNovoProcesso, btnEditarProcesso, btnExcluirProcesso}));
    grdProcesso = new zel::ui::DBGrid(tbsProcesso);
    grdProcesso->setObjectName(QStringLiteral("grdProcesso"));
    grdProcesso->bind(dm().cdsNotaFiscalProcesso, {{QStringLiteral("NFP_ID"), QStringLiteral("Código"), 70},
                                                   {QStringLiteral("NFP_NPROC"), QStringLiteral("Número do Processo"), 260},
                                                   {QStringLiteral("NFP_INDPROC"), QStringLiteral("Origem"), 70}});
    lpr->addWidget(grdProcesso, 1);
    pgcInformacoesAdicionais->addTab(tbsProcesso, QStringLiteral("Processo Referenciado"));
    li->addWidget(pgcInformacoesAdicionais);
    pgcNotaFiscal->addTab(tbsInformacoesAdicionais, QStringLiteral("Informações Adicionais"));

    // --- Totais
    tbsTotais = new QWidget;
    auto* lto = new QVBoxLayout(tbsTotais);
    auto t = [&](const char* campo) { return c(tbsTotais, campo, nullptr, true); };
    lto->addWidget(caixa(tbsTotais, QStringLiteral(" ICMS: "),
                         {{{QStringLiteral("BC ICMS"), t("cNFE_vBC")},
                           {QStringLiteral("Valor ICMS"), t("cNFE_vICMS")},
                           {QStringLiteral("BC ST"), t("cNFE_BCST")},
                           {QStringLiteral("Valor ST"), t("cNFE_vST")}},
                          {{QStringLiteral("Produtos"), t("cNFE_vProd")},
                           {QStringLiteral("Frete"), t("cNFE_vFrete")},
                           {QStringLiteral("Seguro"), t("cNFE_vSeg")},
                           {QStringLiteral("Desconto"), t("cNFE_vDesc")}},
                          {{QStringLiteral("Imp. Importação"), t("cNFE_vII")},
                           {QStringLiteral("IPI"), t("cNFE_vIPI")},
                           {QStringLiteral("PIS"), t("cNFE_vPIS")},
                           {QStringLiteral("COFINS"), t("cNFE_COFINS")}},
                          {{QStringLiteral("Outros"), t("cNFE_vOutro")},
                           {QStringLiteral("ICMS Desonerado"), t("cNFE_vICMSDeson")},
                           {QStringLiteral("Valor Total da NF-e"), t("cNFE_vNF")}}}));
    lto->addWidget(caixa(tbsTotais, QStringLiteral(" ISSQN: "),
                         {{{QStringLiteral("Serviços"), t("cNFE_ISS_vServ")},
                           {QStringLiteral("BC ISS"), t("cNFE_ISS_vBC")},
                           {QStringLiteral("Valor ISS"), t("cNFE_ISS_vISS")},
                           {QStringLiteral("PIS"), t("cNFE_ISS_vPIS")}},
                          {{QStringLiteral("COFINS"), t("cNFE_ISS_vCOFINS")},
                           {QStringLiteral("Dedução"), t("cNFE_ISS_vDeducao")},
                           {QStringLiteral("Outros"), t("cNFE_ISS_vOutro")},
                           {QStringLiteral("Retenção ISS"), t("cNFE_ISS_vISSRet")}},
                          {{QStringLiteral("Desc. Incondicional"), t("cNFE_ISS_vDescIncond")},
                           {QStringLiteral("Desc. Condicional"), t("cNFE_ISS_vDescCond")},
                           {QStringLiteral("Competência"), c(tbsTotais, "NFE_DCOMPET")},
                           {QStringLiteral("Regime Especial"), c(tbsTotais, "NFE_CREGTRIB")}}}));
    lto->addWidget(caixa(tbsTotais, QStringLiteral(" Retenções: "),
                         {{{QString(), chk(tbsTotais, QStringLiteral("Possui Retenção"), "NFE_POSSUI_RETENCAO", "chkPossuiRetencao"), 3}},
                          {{QStringLiteral("PIS"), c(tbsTotais, "NFE_VRETPIS")},
                           {QStringLiteral("COFINS"), c(tbsTotais, "NFE_VRETCOFINS")},
                           {QStringLiteral("CSLL"), c(tbsTotais, "NFE_VRETCSLL")}},
                          {{QStringLiteral("Base IRRF"), c(tbsTotais, "NFE_VBCIRRF")},
                           {QStringLiteral("IRRF"), c(tbsTotais, "NFE_VIRRF")}},
                          {{QStringLiteral("Base Previdência"), c(tbsTotais, "NFE_VBCRETPREV")},
                           {QStringLiteral("Previdência"), c(tbsTotais, "NFE_VRETPREV")}}}));
    lto->addStretch();
    pgcNotaFiscal->addTab(tbsTotais, QStringLiteral("Totais"));

    // --- Financeiro
    tbsFinanceiro = new QWidget;
    auto* lf = new QVBoxLayout(tbsFinanceiro);
    btnGerarFinanceiro = botao(tbsFinanceiro, QStringLiteral("Gerar Financeiro"), "btnGerarFinanceiro");
    lf->addWidget(linhaBotoes(tbsFinanceiro, {btnGerarFinanceiro}));
    grdFinanceiro = new zel::ui::DBGrid(tbsFinanceiro);
    grdFinanceiro->setObjectName(QStringLiteral("grdFinanceiro"));
    grdFinanceiro->bind(dm().cdsLancamento, {{QStringLiteral("numero"), QStringLiteral("Número"), 90},
                                             {QStringLiteral("vencimento"), QStringLiteral("Vencimento"), 90},
                                             {QStringLiteral("valor"), QStringLiteral("Valor"), 90},
                                             {QStringLiteral("status"), QStringLiteral("Status"), 90},
                                             {QStringLiteral("data_paga"), QStringLiteral("Pagamento"), 90},
                                             {QStringLiteral("total_pago"), QStringLiteral("Total Pago"), 90},
                                             {QStringLiteral("obs"), QStringLiteral("Observação"), 250}});
    lf->addWidget(grdFinanceiro, 1);
    pgcNotaFiscal->addTab(tbsFinanceiro, QStringLiteral("Financeiro"));

    // --- bottom buttons
    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    btnSalvar = botao(this, QStringLiteral("Salvar"), "btnSalvar");
    btnSalvar->setDefault(true);
    btnCancelar = botao(this, QStringLiteral("Cancelar"), "btnCancelar");
    rodape->addWidget(btnSalvar);
    rodape->addWidget(btnCancelar);
    raiz->addLayout(rodape);

    auto liga = [this](QPushButton* b, std::function<void()> f) { connect(b, &QPushButton::clicked, this, Seguro(f)); };
    liga(btnSalvar, [this] { Salvar(true); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    liga(btnParticipante, [this] { EscolherParticipante(false); });
    liga(btnVendedor, [this] { EscolherParticipante(true); });
    liga(btnTransportadora, [this] { EscolherTransportadora(); });
    liga(btnLimparTransportadora, [] {
        DataSet* n = notaDs();
        if (!n->editing())
            return;
        n->setValue(QStringLiteral("NFE_TRANSP_PRT_ID"), QVariant());
        n->setValue(QStringLiteral("NOME_TRANSPORTADORA"), QVariant());
    });
    liga(btnNovoItem, [this] { NovoItem(); });
    liga(btnEditarItem, [this] { EditarItem(); });
    liga(btnExcluirItem, [this] { ExcluirItem(); });
    liga(btnNovaReferencia, [this] { NovaReferencia(); });
    liga(btnEditarReferencia, [this] { EditarReferencia(); });
    liga(btnExcluirReferencia, [this] { ExcluirReferencia(); });
    liga(btnNovoProcesso, [this] { NovoProcesso(); });
    liga(btnEditarProcesso, [this] { EditarProcesso(); });
    liga(btnExcluirProcesso, [this] { ExcluirProcesso(); });
    liga(btnNovoLacre, [this] { NovoLacre(); });
    liga(btnGravarLacre, [this] { GravarLacres(); });
    liga(btnGerarFinanceiro, [this] { GerarFinanceiro(); });
    connect(grdItens, &QAbstractItemView::doubleClicked, this, Seguro([this] { EditarItem(); }));
    connect(pgcNotaFiscal, &QTabWidget::currentChanged, this, Seguro([this] { aoMudarPagina(); }));
    connect(pgcInformacoesAdicionais, &QTabWidget::currentChanged, this, Seguro([this] { aoMudarPagina(); }));
    connect(cbxTipoEmissao, &QComboBox::activated, this, Seguro([this] { SairTipoEmissao(); }));

    // Short codes, dates and times get boxes of their size; names and texts take the rest.
    const std::pair<const char*, int> larguras[] = {
        {"edtModelo", 50},        {"edtSerie", 50},         {"edtNumero", 100},      {"edtSubserie", 50},
        {"edtIdentificador", 80}, {"edtHoraEmissao", 75},   {"edtHoraSaida", 75},    {"edtDataContingencia", 100},
        {"edtHoraContingencia", 75}};
    for (const auto& [nome, largura] : larguras)
        if (auto* e = findChild<DBEdit*>(QLatin1String(nome)))
            e->setMaximumWidth(largura);
    for (const char* nome : {"edtDataEmissao", "edtDataSaida", "edtMovimentacao"})
        if (auto* e = findChild<DBEdit*>(QLatin1String(nome)))
            e->setMinimumWidth(95);
    zel::fiscal::telas::CaixaNumeroNF(findChild<DBEdit*>(QStringLiteral("edtNumero")));
    zel::fiscal::telas::CaixaSerieNF(findChild<DBEdit*>(QStringLiteral("edtSerie")));
}

// ------------------------------------------------------------------------------ behaviour

DataSet* TfrmManutencaoNotaFiscal::ListaItens()
{
    return DMPesquisaFiscal().cdsNotaFiscalItem;
}

bool TfrmManutencaoNotaFiscal::notaEmInsercao() const
{
    return notaDs()->state() == DataSet::State::Insert;
}

QVariant TfrmManutencaoNotaFiscal::notaId() const
{
    DataSet* n = notaDs();
    if (!n->active() || (!n->editing() && n->isEmpty()))
        return {};
    return n->value(QStringLiteral("NFE_ID"));
}

void TfrmManutencaoNotaFiscal::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
}

void TfrmManutencaoNotaFiscal::FormShow()
{
    pgcNotaFiscal->setCurrentIndex(0);
    ListaItens()->close();
    dm().cdsNotaFiscalReferencia->close();
    dm().cdsNotaFiscalLacre->close();
    dm().cdsNotaFiscalProcesso->close();
    btnParticipante->setFocus();
    empresa_ = dm().GetEmpresa();
    notaNova_ = notaEmInsercao();
    salvaPeloUsuario_ = false;
    retrato_.tirar(*notaDs());
}

bool TfrmManutencaoNotaFiscal::notaGuardadaSoPelosItens() const
{
    DataSet* n = notaDs();
    return notaNova_ && !salvaPeloUsuario_ && n->active() && n->state() != DataSet::State::Insert &&
           !n->value(QStringLiteral("NFE_ID")).isNull();
}

bool TfrmManutencaoNotaFiscal::pendente() const
{
    return notaGuardadaSoPelosItens() || retrato_.alterado(*notaDs());
}

void TfrmManutencaoNotaFiscal::descartar()
{
    // A failure is shown by the discard; the note then stays in the list, open and without
    // number, where "Excluir" takes it.
    if (notaGuardadaSoPelosItens())
        zel::fiscal::DescartarNotaFiscal(notaDs()->value(QStringLiteral("NFE_ID")).toInt());
    notaNova_ = false;
}

void TfrmManutencaoNotaFiscal::reject()
{
    zel::ui::EntregarEdicao(this);
    if (pendente() && !zel::ui::PerguntarAoFechar([this] { return Salvar(true); }, [this] { descartar(); }))
        return;
    DataSet* n = notaDs();
    if (n->active() && n->editing())
        n->cancel();
    QDialog::reject();
}

void TfrmManutencaoNotaFiscal::aoMudarPagina()
{
    QWidget* p = pgcNotaFiscal->currentWidget();
    if (p == tbsProdutos) {
        CarregarItens();
        CarregarTotais();
        cbxTipoOperacao->setEnabled(!ListaItens()->active() || ListaItens()->isEmpty());
    } else if (p == tbsReferencia) {
        CarregarReferencias();
    } else if (p == tbsTransporte) {
        CarregarLacres();
    } else if (p == tbsInformacoesAdicionais) {
        CarregarProcessos();
    } else if (p == tbsFinanceiro) {
        CarregarFinanceiro();
    }
}

void TfrmManutencaoNotaFiscal::CarregarItens()
{
    reabrirPorNota(ListaItens(), QStringLiteral("NFI_NFE_ID"), notaId());
}

bool TfrmManutencaoNotaFiscal::listaDaNota() const
{
    const QVariant id = notaId();
    const DataSet* l = ListaItens();
    return !id.isNull() && l->active() && l->param(QStringLiteral("NFI_NFE_ID")) == id;
}

zel::fiscal::TotaisNF TfrmManutencaoNotaFiscal::totaisDaLista() const
{
    // Each row read as its item, the cursor put back where it was: the grid is told nothing.
    zel::fiscal::TotaisNF t;
    DataSet* l = ListaItens();
    const QSignalBlocker calado(l);
    const int atual = l->recNo();
    for (int i = 0; i < l->recordCount(); ++i) {
        l->moveTo(i);
        t.Somar(zel::fiscal::ValoresItemNF::DaLinha(*l));
    }
    if (atual >= 0)
        l->moveTo(atual);
    // A supplier's note kept at its written totals shows them.
    t.Escritos(*notaDs());
    return t;
}

void TfrmManutencaoNotaFiscal::CarregarTotais()
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    auto moeda = [&br](double v) { return QStringLiteral("R$ ") + zel::texto::TextoNumero(v, 2, br); };
    using T = zel::fiscal::TotaisNF;
    const struct {
        QLabel* rotulo;
        const char* soma;
        zel::texto::Moeda T::*total;
    } rotulos[] = {{lblDesconto, "NFI_VDESC", &T::vDesc},      {lblBaseICMS, "NFI_ICMS_VBC", &T::vBC},
                   {lblICMS, "NFI_ICMS_VICMS", &T::vICMS},     {lblIPI, "NFI_IPI_VIPI", &T::vIPI},
                   {lblICMSST, "NFI_ICMS_VICMSST", &T::vST},   {lblFrete, "NFI_VFRETE", &T::vFrete},
                   {lblSeguro, "NFI_VSEG", &T::vSeg},          {lblTotal, "VALOR_TOTAL", &T::vNF}};
    for (const auto& r : rotulos)
        r.rotulo->setText(moeda(0));
    const QVariant id = notaId();
    if (id.isNull())
        return;
    // The list holds every item as stored: the totals are its rows' sums, by the same rules as the
    // sums the server would make.
    if (listaDaNota()) {
        const T t = totaisDaLista();
        for (const auto& r : rotulos)
            r.rotulo->setText(moeda((t.*r.total).ParaDouble()));
        return;
    }
    auto t = dm().GetTotalNFE(id.toInt());
    if (!t || t->isEmpty())
        return;
    for (const auto& r : rotulos)
        r.rotulo->setText(moeda(t->value(QLatin1String(r.soma)).toDouble()));
}

void TfrmManutencaoNotaFiscal::CarregarReferencias()
{
    reabrirPorNota(dm().cdsNotaFiscalReferencia, QStringLiteral("NFR_NFE_ID"), notaId());
}

void TfrmManutencaoNotaFiscal::CarregarLacres()
{
    reabrirPorNota(dm().cdsNotaFiscalLacre, QStringLiteral("NFL_NFE_ID"), notaId());
}

void TfrmManutencaoNotaFiscal::CarregarProcessos()
{
    reabrirPorNota(dm().cdsNotaFiscalProcesso, QStringLiteral("NFP_NFE_ID"), notaId());
}

void TfrmManutencaoNotaFiscal::CarregarFinanceiro()
{
    reabrirPorNota(dm().cdsLancamento, QStringLiteral("CPR_NFE_ID"), notaId());
}

void TfrmManutencaoNotaFiscal::SairTipoEmissao()
{
    DataSet* n = notaDs();
    if (!n->editing())
        return;
    if (n->value(QStringLiteral("NFE_TPEMIS")).toInt() == 1) {
        n->setValue(QStringLiteral("NFE_DHCONT"), QVariant());
        n->setValue(QStringLiteral("NFE_HCONT"), QVariant());
        n->setValue(QStringLiteral("NFE_XJUST"), QVariant());
    } else {
        const QDateTime agora = QDateTime::currentDateTime();
        n->setValue(QStringLiteral("NFE_DHCONT"), agora);
        // The column keeps whole seconds, and is read as the text "hh:mm:ss": a time with its
        // milliseconds would show "hh:mm:ss.zzz", cut by the box.
        n->setValue(QStringLiteral("NFE_HCONT"), agora.time().toString(QStringLiteral("hh:mm:ss")));
        edtJustificativa->setFocus();
    }
}

void TfrmManutencaoNotaFiscal::EscolherParticipante(bool vendedor)
{
    DataSet* n = notaDs();
    const char* campoId = vendedor ? "NFE_VENDEDOR_PRT_ID" : "NFE_PRT_ID";
    const Escolha e = EscolherParte()(vendedor ? QStringLiteral("vendedor") : QStringLiteral("all"),
                                      n->value(QLatin1String(campoId)).toInt());
    if (!e.escolhido)
        return;
    if (!n->editing())
        n->edit();
    n->setValue(QLatin1String(campoId), e.id);
    n->setValue(vendedor ? QStringLiteral("NOME_VENDEDOR") : QStringLiteral("NOME"), e.nome);
}

void TfrmManutencaoNotaFiscal::EscolherTransportadora()
{
    DataSet* n = notaDs();
    const Escolha e = EscolherParte()(QStringLiteral("transportadora"), n->value(QStringLiteral("NFE_TRANSP_PRT_ID")).toInt());
    if (!e.escolhido)
        return;
    if (!n->editing())
        n->edit();
    n->setValue(QStringLiteral("NFE_TRANSP_PRT_ID"), e.id);
    n->setValue(QStringLiteral("NOME_TRANSPORTADORA"), e.nome);
}

// --- items

void TfrmManutencaoNotaFiscal::NovoItem()
{
    if (notaEmInsercao() && !Salvar(false))
        return;
    if (!NotaFiscalAberta())
        return;
    DataSet* item = dm().cdsNotaFiscalItem;
    // A new item needs no read: the chain opens empty on the fields it knows, and the list,
    // which holds every item of the note, gives the next number.
    item->setParam(QStringLiteral("NFI_ID"), -1);
    if (!item->reopenWith({})) {
        item->close();
        item->open();
    }
    if (listaDaNota()) {
        int maior = 0;
        for (int i = 0; i < ListaItens()->recordCount(); ++i)
            maior = std::max(maior, ListaItens()->valueAt(i, QStringLiteral("NFI_NITEM")).toInt());
        dm().ProximoItemConhecido = maior + 1;
    }
    item->append();
    dm().ProximoItemConhecido.reset();
    // The item belongs to this note from the start: the product's defaults are taken for the
    // note's direction and participant.
    item->setValue(QStringLiteral("NFI_NFE_ID"), notaId());
    bool salvo = false;
    {
        TfrmManutencaoNotaFiscalItem editor(this);
        editor.UsarLeituras(leituras_);
        salvo = ExibirEditor()(editor);
    }
    mostrarItem(salvo);
}

void TfrmManutencaoNotaFiscal::EditarItem()
{
    if (notaEmInsercao())
        return;
    DataSet* lista = ListaItens();
    if (!lista->active() || lista->isEmpty())
        return;
    DataSet* item = dm().cdsNotaFiscalItem;
    item->setParam(QStringLiteral("NFI_ID"), lista->value(QStringLiteral("NFI_ID")));
    // The list's row holds the item whole, with its product's columns: the chain opens on it with
    // no read. An item whose product is gone is not opened, as the chain's own read finds none.
    if (lista->value(QStringLiteral("PTR_ID")).isNull() || !item->reopenWith({lista->rowValues()})) {
        item->close();
        item->open();
    }
    if (item->isEmpty())
        return;
    item->first();
    item->edit();
    bool salvo = false;
    {
        TfrmManutencaoNotaFiscalItem editor(this);
        editor.UsarLeituras(leituras_);
        salvo = ExibirEditor()(editor);
    }
    mostrarItem(salvo);
}

void TfrmManutencaoNotaFiscal::mostrarItem(bool salvo)
{
    DataSet* item = dm().cdsNotaFiscalItem;
    if (!salvo)
        return;
    if (listaDaNota() && item->active() && !item->editing() && !item->isEmpty()) {
        // The row as the item chain holds it after the save, under the list's names too.
        QVariantMap linha = item->rowValues();
        linha.insert(QStringLiteral("PTR_ID"), linha.value(QStringLiteral("NFI_PRD_ID")));
        linha.insert(QStringLiteral("PTR_NOME"), linha.value(QStringLiteral("NOME")));
        linha.insert(QStringLiteral("PTR_CODIGO_INTERNO"), linha.value(QStringLiteral("CODIGO")));
        linha.insert(QStringLiteral("UND_NOME"), linha.value(QStringLiteral("NFI_UCOM")));
        ListaItens()->putRow(QStringLiteral("NFI_ID"), linha);
    } else {
        CarregarItens();
    }
    CarregarTotais();
    if (listaDaNota())
        TDMManutencaoFiscal::PreencherTotaisNotaFiscal(*notaDs(), totaisDaLista());
    else
        dm().cdsNotaFiscalCalcFields(*notaDs());
}

void TfrmManutencaoNotaFiscal::ExcluirItem()
{
    if (!NotaFiscalAberta())
        return;
    DataSet* lista = ListaItens();
    if (!lista->active() || lista->isEmpty()) {
        Dialogs::instance().warning(QStringLiteral("É necessário selecionar um item para que seja excluído."));
        return;
    }
    if (!zel::fiscal::telas::ConfirmarExclusaoRegistro())
        return;
    const bool escritos = zel::fiscal::GuardaTotaisEscritos(*notaDs());
    if (escritos && !zel::fiscal::telas::ConfirmarTotaisPelosItens(
                        QStringLiteral("Excluindo este item, os totais da nota passam a ser a soma dos itens restantes."),
                        QStringLiteral("Deseja excluir o item?")))
        return;
    const int id = lista->value(QStringLiteral("NFI_ID")).toInt();
    const QVariant pedido = lista->value(QStringLiteral("NFI_VNI_ID"));
    try {
        zel::db::runUnit(zel::db::Connection::shared(), [&] {
            zel::fiscal::ExcluirNotaFiscalItem(id);
            if (!pedido.isNull() && pedido.toInt() > 0) {
                DMManutencaoComercial().AtualizarStatusVendaPorVendaItem(pedido.toInt(), false);
                DMManutencaoComercial().AtualizarStatusVendaItemPorVendaItem(pedido.toInt(), false);
            }
        });
    } catch (const zel::ui::SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        recusar(QStringLiteral("Não foi possível excluir o item da Nota Fiscal. Motivo: ") + QString::fromUtf8(e.what()));
    }
    // The delete took the written totals away: the note shown is booked by its items too.
    if (escritos)
        zel::fiscal::SemTotaisEscritos(*notaDs());
    CarregarItens();
    CarregarTotais();
    dm().cdsNotaFiscalCalcFields(*notaDs());
}

// --- referenced documents

void TfrmManutencaoNotaFiscal::NovaReferencia()
{
    if (notaEmInsercao() || !NotaFiscalAberta())
        return;
    DataSet* r = dm().cdsNotaFiscalReferencia;
    if (!r->active())
        CarregarReferencias();
    r->append();
    r->setValue(QStringLiteral("NFR_NFE_ID"), notaId());
    r->setValue(QStringLiteral("NFR_TIPO"), QStringLiteral("A"));
    TfrmManutencaoNotaFiscalReferencia editor(this);
    if (ExibirEditor()(editor))
        CarregarReferencias();
}

void TfrmManutencaoNotaFiscal::EditarReferencia()
{
    if (!NotaFiscalAberta())
        return;
    DataSet* r = dm().cdsNotaFiscalReferencia;
    if (notaEmInsercao() || !r->active() || r->isEmpty())
        return;
    r->edit();
    TfrmManutencaoNotaFiscalReferencia editor(this);
    if (ExibirEditor()(editor))
        CarregarReferencias();
}

void TfrmManutencaoNotaFiscal::ExcluirReferencia()
{
    if (!NotaFiscalAberta())
        return;
    DataSet* r = dm().cdsNotaFiscalReferencia;
    if (!r->active() || r->isEmpty()) {
        Dialogs::instance().warning(
            QStringLiteral("É necessário selecionar uma Nota Fiscal Referenciada para que seja excluída."));
        return;
    }
    if (!zel::fiscal::telas::ConfirmarExclusaoRegistro())
        return;
    const int id = r->value(QStringLiteral("NFR_ID")).toInt();
    try {
        zel::db::runUnit(zel::db::Connection::shared(), [&] { zel::fiscal::ExcluirNotaFiscalReferencia(id); });
    } catch (const std::exception& e) {
        recusar(QStringLiteral("Não foi possível excluir a Nota Fiscal Referenciada. Motivo: ") + QString::fromUtf8(e.what()));
    }
    CarregarReferencias();
}

// --- referenced processes

void TfrmManutencaoNotaFiscal::NovoProcesso()
{
    if (notaEmInsercao() || !NotaFiscalAberta())
        return;
    DataSet* p = dm().cdsNotaFiscalProcesso;
    if (!p->active())
        CarregarProcessos();
    p->append();
    p->setValue(QStringLiteral("NFP_NFE_ID"), notaId());
    p->setValue(QStringLiteral("NFP_INDPROC"), 0);
    TfrmManutencaoNotaFiscalProcesso editor(this);
    if (ExibirEditor()(editor))
        CarregarProcessos();
}

void TfrmManutencaoNotaFiscal::EditarProcesso()
{
    if (!NotaFiscalAberta())
        return;
    DataSet* p = dm().cdsNotaFiscalProcesso;
    if (notaEmInsercao() || !p->active() || p->isEmpty())
        return;
    p->edit();
    TfrmManutencaoNotaFiscalProcesso editor(this);
    if (ExibirEditor()(editor))
        CarregarProcessos();
}

void TfrmManutencaoNotaFiscal::ExcluirProcesso()
{
    if (!NotaFiscalAberta())
        return;
    DataSet* p = dm().cdsNotaFiscalProcesso;
    if (!p->active() || p->isEmpty()) {
        Dialogs::instance().warning(QStringLiteral("É necessário selecionar um processo para que seja excluído. "));
        return;
    }
    if (!zel::fiscal::telas::ConfirmarExclusaoRegistro())
        return;
    const int id = p->value(QStringLiteral("NFP_ID")).toInt();
    try {
        zel::db::runUnit(zel::db::Connection::shared(), [&] { zel::fiscal::ExcluirNotaFiscalProcesso(id); });
    } catch (const std::exception& e) {
        recusar(QStringLiteral("Não foi possível excluir o processo. Motivo: ") + QString::fromUtf8(e.what()));
    }
    CarregarProcessos();
}

// --- seals

void TfrmManutencaoNotaFiscal::NovoLacre()
{
    if (notaEmInsercao() || !NotaFiscalAberta())
        return;
    DataSet* l = dm().cdsNotaFiscalLacre;
    if (!l->active())
        CarregarLacres();
    l->append();
}

void TfrmManutencaoNotaFiscal::GravarLacres()
{
    if (!NotaFiscalAberta())
        return;
    DataSet* l = dm().cdsNotaFiscalLacre;
    try {
        if (l->editing())
            zel::db::runUnit(l->connection(), [l] { l->post(); });
    } catch (const std::exception& e) {
        recusar(QStringLiteral("Não foi possível gravar os lacres. Motivo: ") + QString::fromUtf8(e.what()));
    }
    CarregarLacres();
}

// --- financial entries

void TfrmManutencaoNotaFiscal::GerarFinanceiro()
{
    DataSet* n = notaDs();
    const int id = notaId().toInt();
    // The account carries the note's number: the note must have been saved with it (a new note
    // stored only for its items has none yet, and a number typed since is not the note's).
    const QString numero =
        notaEmInsercao() || notaGuardadaSoPelosItens()
            ? QString()
            : zel::db::Query::scalar(QStringLiteral("SELECT NFE_NNF FROM NOTA_FISCAL WHERE NFE_ID = :ID"),
                                     {{QStringLiteral("ID"), id}})
                  .toString()
                  .trimmed();
    if (numero.isEmpty() || numero != n->value(QStringLiteral("NFE_NNF")).toString().trimmed())
        recusar(QStringLiteral("É necessário salvar a nota fiscal para após incluir o financeiro. Favor verificar."));
    if (zel::db::Query::scalar(QStringLiteral("SELECT COUNT(*) FROM contas_pagar_receber WHERE CPR_NFE_ID = :ID"),
                               {{QStringLiteral("ID"), id}})
            .toInt() > 0)
        recusar(QStringLiteral("Para refazer as parcelas é necessário entrar na tela de contas a pagar/receber. Favor "
                               "verificar."));
    TDM_Caixa& caixa = DM_Caixa();
    DataSet* conta = caixa.CDS_Conta_PagarReceber;
    TDM_Caixa::AbrirPorId(conta, QVariant());
    conta->append();
    const bool saida = n->value(QStringLiteral("NFE_TPNF")).toInt() == 1;
    conta->setValue(QStringLiteral("emissao"), n->value(QStringLiteral("NFE_DEMI")));
    conta->setValue(QStringLiteral("id_cli_for"), n->value(QStringLiteral("NFE_PRT_ID")));
    conta->setValue(QStringLiteral("nome_cli_for"), n->value(QStringLiteral("NOME")));
    conta->setValue(QStringLiteral("numero"), numero);
    conta->setValue(QStringLiteral("historico"), (saida ? QStringLiteral("Nota Fiscal de Saída: ")
                                                        : QStringLiteral("Nota Fiscal de Entrada: ")) +
                                                     numero);
    conta->setValue(QStringLiteral("CPR_NFE_ID"), id);
    conta->setValue(QStringLiteral("id_vendedor"), n->value(QStringLiteral("NFE_VENDEDOR_PRT_ID")));
    conta->setValue(QStringLiteral("nome_vendedor"), n->value(QStringLiteral("NOME_VENDEDOR")));
    dm().cdsNotaFiscalCalcFields(*n);
    // The note total its NF-e carries: the sum of its items at cents, shown as the amount it is.
    const QString total = zel::texto::Moeda::DeDouble(n->value(QStringLiteral("cNFE_vNF")).toDouble()).Texto(2);
    std::unique_ptr<TFrm_Caixa_Update_Conta> editor;
    if (saida)
        editor = std::make_unique<TFrm_Caixa_Update_ContasReceber>(this);
    else
        editor = std::make_unique<TFrm_Caixa_Update_ContasPagar>(this);
    editor->FormShow();
    editor->Edt_Total->setText(total);
    editor->Edt_ValorParcela->setText(total);
    ExibirFinanceiro()(*editor, saida);
    CarregarFinanceiro();
}

// --- save and keys

bool TfrmManutencaoNotaFiscal::Salvar(bool MostrarMensagem)
{
    // What the control under edit holds goes into its field first.
    for (DBEdit* e : findChildren<DBEdit*>())
        if (!e->isReadOnly() && !e->updateRecord())
            return false;
    for (auto* m : findChildren<zel::ui::DBMemo*>())
        m->updateRecord();
    QString campoRecusado;
    // The silent save before the first item takes no number: a note abandoned afterwards gives
    // nothing back, and "Salvar" numbers it.
    const bool ok = dm().GravarNotaFiscal(MostrarMensagem, &campoRecusado, MostrarMensagem);
    // The item editors read the note's tax context again once the note is stored anew.
    if (ok)
        leituras_.contexto.reset();
    if (ok && MostrarMensagem) {
        salvaPeloUsuario_ = true;
        retrato_.tirar(*notaDs());
    }
    if (!ok && !campoRecusado.isEmpty())
        for (DBEdit* e : findChildren<DBEdit*>())
            if (e->fieldName().compare(campoRecusado, Qt::CaseInsensitive) == 0) {
                e->setFocus();
                break;
            }
    return ok;
}

void TfrmManutencaoNotaFiscal::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() == Qt::ControlModifier && (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown)) {
        const int k = pgcNotaFiscal->count();
        pgcNotaFiscal->setCurrentIndex((pgcNotaFiscal->currentIndex() + (e->key() == Qt::Key_PageUp ? -1 : 1) + k) % k);
        return;
    }
    QWidget* p = pgcNotaFiscal->currentWidget();
    std::function<void()> novo, editar, excluir;
    if (p == tbsProdutos) {
        novo = [this] { NovoItem(); };
        editar = [this] { EditarItem(); };
        excluir = [this] { ExcluirItem(); };
    } else if (p == tbsReferencia) {
        novo = [this] { NovaReferencia(); };
        editar = [this] { EditarReferencia(); };
        excluir = [this] { ExcluirReferencia(); };
    } else if (p == tbsInformacoesAdicionais && pgcInformacoesAdicionais->currentWidget() == tbsProcesso) {
        novo = [this] { NovoProcesso(); };
        editar = [this] { EditarProcesso(); };
        excluir = [this] { ExcluirProcesso(); };
    }
    if (novo && e->modifiers() == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_F2: Seguro(novo)(); return;
        case Qt::Key_F3:
        case Qt::Key_Return:
        case Qt::Key_Enter: Seguro(editar)(); return;
        case Qt::Key_F6: Seguro(excluir)(); return;
        default: break;
        }
    }
    QDialog::keyPressEvent(e);
}
