/*
 * Runs the cash book screen: a column of filters beside a two-level tree, with a totals line and a
 * chart. Filtrar is the centre: it takes a snapshot of the widgets from Painel, has it turned into
 * a query, loads the book and redraws tree, totals and chart from it. Iniciar puts the filters
 * back to their first values and ends in Filtrar, and Relatorio filters again before it prints.
 * The last good query and book stay in consulta_ and livro_, so the print and the accessors match
 * what is on screen.
 */
#include "financial/forms/frm_caixa_caixa.h"

#include "financial/forms/relatorio_caixa.h"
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
// The order is shared by three places: this enum, the array in Linha and the header labels given
// to arvore. A new column goes into all three at the same position, before cTotal, which as the
// last entry counts the 15 columns.
enum Coluna { cTipo, cTipoDoc, cReceberDe, cStatus, cNumero, cVenc, cDataPaga, cCredito, cDebito, cId, cFonte,
              cFrequencia, cVendedor, cAcrescimos, cDescontos, cTotal };

void Linha(QTreeWidgetItem* it, const TTreeDataCaixa& d)
{
    // Filled by position, not by name. An array initialised with too few values still compiles and
    // leaves the last cells blank, so a field missed here shows up only as shifted or empty
    // columns.
    const QString v[cTotal] = {d.F_Tipo, d.F_TipoConta, d.F_ReceberDe, d.F_Status, d.F_Numero, d.F_Vencimento,
                               d.F_DataPaga, d.F_Credito, d.F_Debito, d.F_ID, d.F_Fonte, d.F_Frequencia,
                               d.F_Vendedor, d.F_Acrescimos, d.F_Descontos};
    for (int c = 0; c < cTotal; ++c)
        it->setText(c, v[c]);
    it->setTextAlignment(cCredito, Qt::AlignRight | Qt::AlignVCenter);
    it->setTextAlignment(cDebito, Qt::AlignRight | Qt::AlignVCenter);
}
} // namespace

TFrm_Caixa_Caixa::TFrm_Caixa_Caixa(QWidget* parent)
    : TelaFinanceira(QStringLiteral("TFrm_Caixa_Caixa"), QStringLiteral("Caixa"), parent)
{
    auto* lTipo = new QVBoxLayout;
    ComboBox_Tipos = new QComboBox;
    ComboBox_Tipos->setObjectName(QStringLiteral("ComboBox_Tipos"));
    ComboBox_Tipos->addItems({QStringLiteral("Todas"), QStringLiteral("Receitas"), QStringLiteral("Despesas")});
    lTipo->addWidget(ComboBox_Tipos);
    // "Tipo" and "Caixa do Dia" have no on/off state in the filter: Painel sends their values each
    // time and Iniciar does not collapse them, unlike the five panels that follow.
    painel(NovoPainel(QStringLiteral("Tipo"), lTipo, false));
    painel(NovoPainel(QStringLiteral("Caixa do Dia"), ParDatas("Edit_Data1", "Edit_Data2", Edit_Data1, Edit_Data2), false));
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
    for (QGroupBox* g : {Panel_CliFor, Panel_Vendedor, Panel_PlanoContas, Panel_Emissao, Panel_Vencimento})
        painel(g);
    Btn_Relatorio = botaoFiltro("Btn_Relatorio", QStringLiteral("Relatorio"));
    Btn_Filtrar = botaoFiltro("Btn_Filtrar", QStringLiteral("Filtrar"));
    // The labels follow the Coluna order, because Linha writes each cell by its column number. The
    // second list names columns by the same enum.
    arvore({QStringLiteral("Tipo"), QStringLiteral("Tipo Documento"), QStringLiteral("Fornecedor/Cliente"),
            QStringLiteral("Status"), QStringLiteral("Número"), QStringLiteral("Vencimento"), QStringLiteral("Data Paga"),
            QStringLiteral("Crédito"), QStringLiteral("Débito"), QStringLiteral("id"), QStringLiteral("font"),
            QStringLiteral("Frequencia"), QStringLiteral("Vendedor"), QStringLiteral("Acrescimos"),
            QStringLiteral("Descontos")},
           {cDataPaga, cId, cFonte, cFrequencia, cVendedor, cAcrescimos, cDescontos}, true);
    Lbl_Totais->setText(QStringLiteral("Total a Pagar R$ 00,00"));
    Grafico = new GraficoFinanceiro(QStringLiteral("Caixa"));
    centro()->addWidget(Grafico);

    connect(Btn_Atualizar, &QPushButton::clicked, this, [this] { Iniciar(); });
    // Filtrar's result can be dropped here, since it has already shown the message of an invalid
    // filter.
    connect(Btn_Filtrar, &QPushButton::clicked, this, [this] { Filtrar(); });
    connect(Btn_Relatorio, &QPushButton::clicked, this, [this] { Relatorio(); });
    // The flag tells the two uses apart: false for supplier/customer, true for the seller. Each
    // goes with its own id member and edit.
    connect(Btn_CliFor, &QPushButton::clicked, this, [this] { EscolherParte(false, cliForId_, Edt_CliFor); });
    connect(Btn_Vendedor, &QPushButton::clicked, this, [this] { EscolherParte(true, vendedorId_, Edt_Vendedor); });
    // Every item of the chart of accounts, whatever the category (both conditions then apply).
    connect(Cmb_Sintetico, &QComboBox::activated, this, [this] {
        // activated fires on a user's choice only, so refilling Cmb_Sintetico in Iniciar does not
        // load this list.
        CarregarCombo(Cmb_Analitico, QStringLiteral("SELECT id, nome FROM centro_custo ORDER BY id"));
    });
    // Has to come last: it touches the filter widgets, the tree, the totals label and the chart,
    // which must all exist by then.
    Iniciar();
}

void TFrm_Caixa_Caixa::onClose() { VTT->clear(); }

void TFrm_Caixa_Caixa::Iniciar()
{
    titulo_ = QStringLiteral("Caixa");
    try {
        CarregarCombo(Cmb_Sintetico, QStringLiteral("SELECT id, nome FROM centro_custo_cat ORDER BY id"));
        // Left empty until the user picks a category; meanwhile Painel reports itemId as -1.
        Cmb_Analitico->clear();
    } catch (const std::exception&) {
        // the filter below reports the failure
    }
    for (QGroupBox* g : {Panel_CliFor, Panel_Vendedor, Panel_PlanoContas, Panel_Emissao, Panel_Vencimento})
        Expandir(g, false);
    ComboBox_Tipos->setCurrentIndex(0);
    // Both ends are today, so the first view covers a single day.
    Edit_Data1->setDate(QDate::currentDate());
    Edit_Data2->setDate(QDate::currentDate());
    Grafico->Pizza(false);
    Edt_CliFor->clear();
    Edt_Vendedor->clear();
    // The ids go together with the names above. Painel sends the ids, so one left behind would
    // filter by a party whose name is no longer shown.
    cliForId_ = vendedorId_ = 0;
    try {
        // A failed load throws, while an invalid filter only returns false. Catching here lets the
        // constructor finish, and the screen open, when the load fails.
        Filtrar();
    } catch (const std::exception&) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Ocorreu um erro, atualize os registros manualmente!"));
    }
}

// Copies the widgets as they stand and checks nothing; MontarFiltroCaixa judges the result. Values
// of a switched-off panel are copied too, next to the flag that says it is off.
FiltroCaixa TFrm_Caixa_Caixa::Painel() const
{
    FiltroCaixa f;
    // The visible label itself is the filter value, so rewording an item of ComboBox_Tipos changes
    // what MontarFiltroCaixa receives.
    f.tipo = ComboBox_Tipos->currentIndex() >= 0 ? ComboBox_Tipos->currentText() : QString();
    f.dia1 = Edit_Data1->text();
    f.dia2 = Edit_Data2->text();
    f.cliFor = Panel_CliFor->isChecked();
    f.cliForId = cliForId_;
    f.vendedor = Panel_Vendedor->isChecked();
    f.vendedorId = vendedorId_;
    f.planoContas = Panel_PlanoContas->isChecked();
    // toInt gives 0 for missing data, so "nothing chosen" is sent as -1 to keep the two apart.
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

bool TFrm_Caixa_Caixa::Filtrar()
{
    const ConsultaCaixa c = MontarFiltroCaixa(Painel());
    if (!c.ok) {
        zel::ui::Dialogs::instance().warning(c.mensagem);
        return false;
    }
    // Loaded into a local before any member or the tree changes. If this throws, the previous
    // query, book and rows stay together as they were.
    LivroCaixa l = CarregarLivroCaixa(c);
    consulta_ = c;
    livro_ = l;
    VTT->clear();
    for (const NoCaixa& n : livro_.nos) {
        auto* raiz = new QTreeWidgetItem(VTT);
        Linha(raiz, n.raiz);
        // Bold type and the button colour mark the parent rows only; the child rows keep the plain
        // look.
        Negrito(raiz, cTotal);
        Pintar(raiz, cTotal, palette().color(QPalette::Button));
        for (const TTreeDataCaixa& d : n.filhos)
            Linha(new QTreeWidgetItem(raiz), d);
        // Each pass moves the current row, so the last parent row ends up current; an empty book
        // leaves none.
        VTT->setCurrentItem(raiz);
    }
    Lbl_Totais->setText(livro_.totais);
    // Doubles serve the chart only. The totals text comes ready made from the book.
    const double o = livro_.saldoInicial.ParaDouble(), p = livro_.pago.ParaDouble(), r = livro_.recebido.ParaDouble(),
                 fim = livro_.saldoFinal.ParaDouble();
    // The closing balance changes colour below zero: 0 is still blue, -0.01 is red.
    Grafico->Definir({{QStringLiteral("Saldo Inicial"), o, QColor(128, 0, 128)},
                      {QStringLiteral("Contas a Pagar"), p, QColor(Qt::yellow)},
                      {QStringLiteral("Contas a Receber"), r, QColor(Qt::green)},
                      {QStringLiteral("Saldo Final"), fim, fim >= 0 ? QColor(Qt::blue) : QColor(Qt::red)}});
    return true;
}

void TFrm_Caixa_Caixa::Relatorio()
{
    // An invalid filter stops the print, its message already shown. Otherwise consulta_ has just
    // been set, so the paper and the tree come from the same query.
    if (!Filtrar())
        return;
    relatorio_caixa::Imprimir(this, consulta_);
}
