/*
 * Lists payable and receivable accounts with their instalments in a coloured tree, and sums them
 * up in a totals label and a chart. Painel gathers the filter from the widgets, MontarFiltroFluxo
 * accepts or refuses it, and CarregarFluxo returns the nodes, the totals text and the two amounts.
 * Filtrar runs that chain and redraws everything from fluxo_, so tree, label and chart come from
 * one load. Iniciar restores the default filter and calls Filtrar, both when the frame is built
 * and on refresh.
 */
#include "financial/forms/frm_caixa_fluxo.h"

#include "financial/relatorios_financeiro.h"

#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zel::financeiro;
using namespace zel::financeiro::tela;

namespace {
// The order must match the headings given to arvore and the value array in Linha. cTotal is the
// number of columns, 13, and not a column itself.
enum Coluna { cTipo, cTipoDoc, cReceberDe, cStatus, cNumero, cVenc, cDataPaga, cCredito, cDebito, cId, cFonte,
              cFrequencia, cVendedor, cTotal };

// Fills one tree row, for an account or an instalment alike; the record's own F_Fonte code decides
// how it is coloured.
void Linha(QTreeWidgetItem* it, const TTreeDataFluxo& d)
{
    // Sized by cTotal and filled in enum order: v[3] is the status because cStatus is 3. A new
    // column needs its value here at the same position, or the texts after it move to the wrong
    // columns.
    const QString v[cTotal] = {d.F_Tipo, d.F_TipoConta, d.F_ReceberDe, d.F_Status, d.F_Numero, d.F_Vencimento,
                               d.F_DataPaga, d.F_Credito, d.F_Debito, d.F_ID, d.F_Fonte, d.F_Frequencia, d.F_Vendedor};
    for (int c = 0; c < cTotal; ++c)
        it->setText(c, v[c]);
    it->setTextAlignment(cCredito, Qt::AlignRight | Qt::AlignVCenter);
    it->setTextAlignment(cDebito, Qt::AlignRight | Qt::AlignVCenter);
    // Green: later, yellow: due today, red: overdue; accounts whole, instalments in "Status".
    const QString& f = d.F_Fonte;
    const QColor verde(153, 255, 102), amarelo(255, 255, 153), vermelho(255, 117, 117);
    // Codes 1, 6 and 4 colour the whole row, while 3, 7 and 2 pass cStatus and colour that cell
    // only. An overdue instalment, code 2, is therefore red in column 3 alone. A row with another
    // code keeps the default colours.
    if (f == QLatin1String("1"))
        Pintar(it, cTotal, verde);
    else if (f == QLatin1String("6"))
        Pintar(it, cTotal, amarelo);
    else if (f == QLatin1String("4"))
        Pintar(it, cTotal, vermelho);
    else if (f == QLatin1String("3"))
        Pintar(it, cTotal, verde, cStatus);
    else if (f == QLatin1String("7"))
        Pintar(it, cTotal, amarelo, cStatus);
    else if (f == QLatin1String("2"))
        Pintar(it, cTotal, vermelho, cStatus);
}
} // namespace

TFrm_Caixa_Fluxo::TFrm_Caixa_Fluxo(QWidget* parent)
    : TelaFinanceira(QStringLiteral("TFrm_Caixa_Fluxo"), QStringLiteral("Fluxo de Caixa"), parent)
{
    auto* lTipo = new QVBoxLayout;
    ComboBox_Tipos = new QComboBox;
    ComboBox_Tipos->setObjectName(QStringLiteral("ComboBox_Tipos"));
    // Painel passes the selected text itself to the filter, not its index, so changing a label
    // here also changes the value the filter receives.
    ComboBox_Tipos->addItems({QStringLiteral("Todas"), QStringLiteral("Receitas"), QStringLiteral("Despesas")});
    lTipo->addWidget(ComboBox_Tipos);
    // No pointer to this panel is kept: Painel reads the combo directly, so the type counts in
    // each filter.
    painel(NovoPainel(QStringLiteral("Tipo"), lTipo, false));
    auto* lDoc = new QVBoxLayout;
    Cmb_TipoDocumento = new QComboBox;
    Cmb_TipoDocumento->setObjectName(QStringLiteral("Cmb_TipoDocumento"));
    lDoc->addWidget(Cmb_TipoDocumento);
    Panel_TipoDocumento = NovoPainel(QStringLiteral("Tipo Documento"), lDoc);
    // LinhaParte, like ParDatas below, creates the widgets and stores them in the members passed
    // last, which have no value until then.
    Panel_CliFor = NovoPainel(QStringLiteral("Fornecedor/Cliente"), LinhaParte("Edt_CliFor", "Btn_CliFor", Edt_CliFor, Btn_CliFor));
    Panel_Vendedor = NovoPainel(QStringLiteral("Vendedor"), LinhaParte("Edt_Vendedor", "Btn_Vendedor", Edt_Vendedor, Btn_Vendedor));
    auto* lPlano = new QFormLayout;
    Cmb_Sintetico = new QComboBox;
    Cmb_Analitico = new QComboBox;
    Cmb_Sintetico->setObjectName(QStringLiteral("Cmb_Sintetico"));
    Cmb_Analitico->setObjectName(QStringLiteral("Cmb_Analitico"));
    lPlano->addRow(QStringLiteral("Sintético"), Cmb_Sintetico);
    lPlano->addRow(QStringLiteral("Analítico"), Cmb_Analitico);
    Panel_PlanoContas = NovoPainel(QStringLiteral("Plano de Contas"), lPlano);
    Panel_Emissao = NovoPainel(QStringLiteral("Data Emissão"), ParDatas("Edit_Emissao1", "Edit_Emissao2", Edit_Emissao1, Edit_Emissao2));
    Panel_Vencimento = NovoPainel(QStringLiteral("Data Vencimento"),
                                  ParDatas("Edit_Vencimento1", "Edit_Vencimento2", Edit_Vencimento1, Edit_Vencimento2));
    for (QGroupBox* g : {Panel_TipoDocumento, Panel_CliFor, Panel_Vendedor, Panel_PlanoContas, Panel_Emissao, Panel_Vencimento})
        painel(g);
    Btn_Relatorio = botaoFiltro("Btn_Relatorio", QStringLiteral("Relatorio"));
    connect(Btn_Relatorio, &QPushButton::clicked, this, [this] { Relatorio(); });
    Btn_Filtrar = botaoFiltro("Btn_Filtrar", QStringLiteral("Filtrar"));
    arvore({QStringLiteral("Tipo"), QStringLiteral("Tipo Documento"), QStringLiteral("Fornecedor/Cliente"),
            QStringLiteral("Status"), QStringLiteral("Número"), QStringLiteral("Vencimento"), QStringLiteral("Data Paga"),
            QStringLiteral("Crédito"), QStringLiteral("Débito"), QStringLiteral("id"), QStringLiteral("font"),
            QStringLiteral("Frequencia"), QStringLiteral("Vendedor")},
           {cDataPaga, cId, cFonte, cFrequencia, cVendedor}, true);
    // Has to exist before Iniciar runs, since Iniciar and Filtrar both use the chart without a
    // null check.
    Grafico = new GraficoFinanceiro(QStringLiteral("Fluxo de Caixa"));
    centro()->addWidget(Grafico);

    connect(Btn_Atualizar, &QPushButton::clicked, this, [this] { Iniciar(); });
    connect(Btn_Filtrar, &QPushButton::clicked, this, [this] { Filtrar(); });
    connect(Btn_CliFor, &QPushButton::clicked, this, [this] { EscolherParte(false, cliForId_, Edt_CliFor); });
    connect(Btn_Vendedor, &QPushButton::clicked, this, [this] { EscolherParte(true, vendedorId_, Edt_Vendedor); });
    connect(Cmb_Sintetico, &QComboBox::activated, this, [this] {
        CarregarCombo(Cmb_Analitico, QStringLiteral("SELECT id, nome FROM centro_custo ORDER BY id"));
    });
    Iniciar();
}

// Clears the tree only; fluxo_ and the chart keep the last load until Filtrar runs again.
void TFrm_Caixa_Fluxo::onClose() { VTT->clear(); }

// Puts the filter back to its default: the due date panel is expanded from DataInicialFluxo() to
// today, the other collapsible panels are closed, and the type is "Todas".
void TFrm_Caixa_Fluxo::Iniciar()
{
    titulo_ = QStringLiteral("Fluxo de Caixa");
    // If a lookup fails to load, the error is swallowed and the lists after it are not refilled,
    // but the reset and the query below still run.
    try {
        CarregarCombo(Cmb_Sintetico, QStringLiteral("SELECT id, nome FROM centro_custo_cat ORDER BY id"));
        Cmb_Analitico->clear();
        CarregarCombo(Cmb_TipoDocumento, QStringLiteral("SELECT id, nome FROM documentos ORDER BY nome"));
    } catch (const std::exception&) {
    }
    for (QGroupBox* g : {Panel_TipoDocumento, Panel_CliFor, Panel_Vendedor, Panel_PlanoContas, Panel_Emissao})
        Expandir(g, false);
    Expandir(Panel_Vencimento, true);
    Edit_Vencimento1->setDate(DataInicialFluxo());
    Edit_Vencimento2->setDate(QDate::currentDate());
    ComboBox_Tipos->setCurrentIndex(0);
    Grafico->Pizza(false);
    Edt_CliFor->clear();
    Edt_Vendedor->clear();
    // The ids are cleared together with the two edits, because the filter uses the ids and not the
    // names shown.
    cliForId_ = vendedorId_ = 0;
    // Turns a failed load into a warning, so the frame can still be built and refreshed later.
    try {
        Filtrar();
    } catch (const std::exception&) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Ocorreu um erro, atualize os registros manualmente!"));
    }
}

// Reads the widgets without checking them; the dates go on as text for MontarFiltroFluxo to judge.
// With nothing selected, the document type is 0 and category and item are -1. Ids of collapsed
// panels are passed as well, next to a flag that is false.
FiltroFluxo TFrm_Caixa_Fluxo::Painel() const
{
    FiltroFluxo f;
    f.tipo = ComboBox_Tipos->currentIndex() >= 0 ? ComboBox_Tipos->currentText() : QString();
    f.tipoDocumento = Panel_TipoDocumento->isChecked();
    f.tipoDocumentoId = Cmb_TipoDocumento->currentIndex() >= 0 ? Cmb_TipoDocumento->currentData().toInt() : 0;
    f.cliFor = Panel_CliFor->isChecked();
    f.cliForId = cliForId_;
    f.vendedor = Panel_Vendedor->isChecked();
    f.vendedorId = vendedorId_;
    f.planoContas = Panel_PlanoContas->isChecked();
    f.categoriaId = Cmb_Sintetico->currentIndex() >= 0 ? Cmb_Sintetico->currentData().toInt() : -1;
    f.itemId = Cmb_Analitico->currentIndex() >= 0 ? Cmb_Analitico->currentData().toInt() : -1;
    f.emissao = Panel_Emissao->isChecked();
    f.emissao1 = Edit_Emissao1->text();
    f.emissao2 = Edit_Emissao2->text();
    f.vencimento = Panel_Vencimento->isChecked();
    f.vencimento1 = Edit_Vencimento1->text();
    f.vencimento2 = Edit_Vencimento2->text();
    return f;
}

bool TFrm_Caixa_Fluxo::Filtrar()
{
    // On refusal the method leaves before fluxo_, the tree or the chart is touched, so the earlier
    // result stays visible.
    const ConsultaFluxo c = MontarFiltroFluxo(Painel());
    if (!c.ok) {
        zel::ui::Dialogs::instance().warning(c.mensagem);
        return false;
    }
    // Comes before the clear, so a load that throws leaves the old rows in place.
    fluxo_ = CarregarFluxo(c);
    VTT->clear();
    for (const NoFluxo& n : fluxo_.nos) {
        auto* raiz = new QTreeWidgetItem(VTT);
        Linha(raiz, n.raiz);
        Negrito(raiz, cTotal);
        for (const TTreeDataFluxo& d : n.filhos)
            Linha(new QTreeWidgetItem(raiz), d);
        // Moves the focus on with each account, so the last one ends up current; an empty result
        // leaves nothing focused.
        VTT->setCurrentItem(raiz);
    }
    Lbl_Totais->setText(fluxo_.totais);
    // Converted to double for the chart only; the label uses the text that came with the load.
    // With 300 to pay and 500 to receive the balance is 200, drawn blue. With the amounts swapped
    // it is -200, drawn red, and a balance of exactly zero is blue.
    const double p = fluxo_.aPagar.ParaDouble(), r = fluxo_.aReceber.ParaDouble();
    Grafico->Definir({{QStringLiteral("Contas a Pagar"), p, QColor(Qt::yellow)},
                      {QStringLiteral("Contas a Receber"), r, QColor(Qt::green)},
                      {QStringLiteral("Saldo"), r - p, r - p >= 0 ? QColor(Qt::blue) : QColor(Qt::red)}});
    return true;
}

bool TFrm_Caixa_Fluxo::Relatorio()
{
    // Refreshes the screen first and stops if the filter is refused, with the warning already
    // shown by Filtrar.
    if (!Filtrar())
        return false;
    // The report takes a query and not the loaded nodes, so the filter is built again from the
    // same panels that Filtrar has just accepted.
    SaidaRelatorio()(GerarRelatorioFluxo(MontarFiltroFluxo(Painel())), this);
    return true;
}
