/*
 * Builds a statement of debits and credits per party from the filter panels and shows it as a
 * tree, with one root per party and its instalments below. Painel copies the widgets into a plain
 * filter, MontarFiltroFaturamento accepts or refuses it, and CarregarFaturamento loads the rows.
 * AplicarFiltro runs these steps and keeps the result in mostrado_, from which the report is
 * printed. IniciarFaturamento sets the panels back to their defaults and applies the filter; it
 * runs at the end of the constructor and again on refresh.
 */
#include "financial/forms/frm_caixa_faturamento.h"

#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/checked_combo_box.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace zel::financeiro;
using namespace zel::financeiro::tela;

namespace {
// The order matches the headings given to arvore. cTotal is not a column but their count, 7, which
// Negrito and Pintar receive to cover columns 0 to 6.
enum Coluna { cCliente, cHistorico, cDocumento, cEmissao, cVencimento, cDebito, cCredito, cTotal };
}

TFrm_Caixa_Faturamento::TFrm_Caixa_Faturamento(QWidget* parent)
    : TelaFinanceira(QStringLiteral("TFrm_Caixa_Faturamento"), QStringLiteral("Faturamento"), parent)
{
    // ParDatas and LinhaParte create the widgets and store them in the members passed as their
    // last arguments. Those members have no value before these calls, so the connections and
    // IniciarFaturamento must come later.
    Panel_Vencimento = NovoPainel(QStringLiteral("Data Vencimento"),
                                  ParDatas("Edit_Vencimento1", "Edit_Vencimento2", Edit_Vencimento1, Edit_Vencimento2));
    Panel_Emissao = NovoPainel(QStringLiteral("Data Emissão"), ParDatas("Edit_Emissao1", "Edit_Emissao2", Edit_Emissao1, Edit_Emissao2));
    Panel_Vendedor = NovoPainel(QStringLiteral("Vendedor"), LinhaParte("Edt_Vendedor", "Btn_Vendedor", Edt_Vendedor, Btn_Vendedor));
    Panel_CliFor = NovoPainel(QStringLiteral("Fornecedor/Cliente"),
                              LinhaParte("Edt_Fornecedor", "Btn_Fornecedor", Edt_Fornecedor, Btn_Fornecedor));
    auto* lDoc = new QVBoxLayout;
    ComboBox_TipoDoc = new QComboBox;
    ComboBox_TipoDoc->setObjectName(QStringLiteral("ComboBox_TipoDoc"));
    lDoc->addWidget(ComboBox_TipoDoc);
    Panel_TipoDoc = NovoPainel(QStringLiteral("Tipo Documento"), lDoc);
    auto* lPlano = new QFormLayout;
    DBLookupComb_CatPlanoContas = new QComboBox;
    DBLookupComb_PlanoContas = new QComboBox;
    DBLookupComb_CatPlanoContas->setObjectName(QStringLiteral("DBLookupComb_CatPlanoContas"));
    DBLookupComb_PlanoContas->setObjectName(QStringLiteral("DBLookupComb_PlanoContas"));
    lPlano->addRow(QStringLiteral("Sintético"), DBLookupComb_CatPlanoContas);
    lPlano->addRow(QStringLiteral("Analítico"), DBLookupComb_PlanoContas);
    Panel_PlanoContas = NovoPainel(QStringLiteral("Plano de Contas"), lPlano);
    auto* lTipo = new QVBoxLayout;
    CheckedComboBox_Status = new zel::ui::TCheckedComboBox;
    CheckedComboBox_Status->setObjectName(QStringLiteral("CheckedComboBox_Status"));
    lTipo->addWidget(CheckedComboBox_Status);
    Panel_TipoConta = NovoPainel(QStringLiteral("Tipo de Conta"), lTipo);
    for (QGroupBox* g : {Panel_Vencimento, Panel_Emissao, Panel_Vendedor, Panel_CliFor, Panel_TipoDoc, Panel_PlanoContas,
                         Panel_TipoConta})
        painel(g);
    // "Tipo de Conta" never stays collapsed.
    connect(Panel_TipoConta, &QGroupBox::toggled, this, [this](bool on) {
        if (!on)
            Expandir(Panel_TipoConta, true);
    });
    Btn_Relatorio = botaoFiltro("Btn_Relatorio", QStringLiteral("Relatorio"));
    connect(Btn_Relatorio, &QPushButton::clicked, this, [this] { Relatorio(); });
    Btn_Filtrar = botaoFiltro("Btn_Filtrar", QStringLiteral("Filtrar"));
    arvore({QStringLiteral("Cliente"), QStringLiteral("Historico"), QStringLiteral("Documento"), QStringLiteral("Emissão"),
            QStringLiteral("Vencimento"), QStringLiteral("Debito"), QStringLiteral("Credito")},
           {}, false);
    VTT->setColumnWidth(cCliente, 220);
    VTT->setColumnWidth(cHistorico, 200);
    connect(Btn_Atualizar, &QPushButton::clicked, this, [this] { IniciarFaturamento(); });
    connect(Btn_Filtrar, &QPushButton::clicked, this, [this] { AplicarFiltro(); });
    connect(Btn_Fornecedor, &QPushButton::clicked, this, [this] { EscolherParte(false, fornecedoresId_, Edt_Fornecedor); });
    connect(Btn_Vendedor, &QPushButton::clicked, this, [this] { EscolherParte(true, vendedorId_, Edt_Vendedor); });
    // activated fires on a user's choice and not when code changes the index, so refilling the
    // categories in IniciarFaturamento does not run this query.
    connect(DBLookupComb_CatPlanoContas, &QComboBox::activated, this, [this] {
        const int cat = DBLookupComb_CatPlanoContas->currentData().toInt();
        DBLookupComb_PlanoContas->clear();
        zel::db::Query q(QStringLiteral("SELECT id, nome FROM centro_custo WHERE id_cat=:c ORDER BY id"));
        q.bind("c", cat);
        q.exec();
        while (q.next())
            DBLookupComb_PlanoContas->addItem(q.value(1).toString(), q.value(0));
        // A combo box selects its first item when it is filled from empty. Without this line
        // Painel would report that item as chosen, although the user picked only a category; with
        // it, itemId stays -1.
        DBLookupComb_PlanoContas->setCurrentIndex(-1);
    });
    // Must stay last: it uses the panels, combos and tree created above.
    IniciarFaturamento();
}

// Drops the tree rows only. mostrado_ keeps the last statement, but Relatorio loads a new one
// before it prints.
void TFrm_Caixa_Faturamento::onClose() { VTT->clear(); }

// Returns the screen to its starting state: due date and account type expanded, the other panels
// collapsed, no party or seller chosen, and both account types ticked.
void TFrm_Caixa_Faturamento::IniciarFaturamento()
{
    titulo_ = QStringLiteral("Faturamento");
    try {
        CarregarCombo(ComboBox_TipoDoc, QStringLiteral("SELECT id, nome FROM documentos ORDER BY nome"));
        CarregarCombo(DBLookupComb_CatPlanoContas, QStringLiteral("SELECT id, nome FROM centro_custo_cat ORDER BY id"));
        // The analytic list depends on the chosen category, so it stays empty until the user picks
        // one.
        DBLookupComb_PlanoContas->clear();
    } catch (const std::exception&) {
    }
    for (QGroupBox* g : {Panel_Emissao, Panel_Vendedor, Panel_CliFor, Panel_TipoDoc, Panel_PlanoContas})
        Expandir(g, false);
    Expandir(Panel_TipoConta, true);
    Expandir(Panel_Vencimento, true);
    Edit_Vencimento1->setDate(DataInicialFaturamento());
    Edit_Vencimento2->setDate(QDate::currentDate());
    Edt_Fornecedor->clear();
    Edt_Vendedor->clear();
    fornecedoresId_ = vendedorId_ = 0;
    // Cleared first because this method runs on each refresh and would otherwise add the two items
    // again. Their order matters: Painel reads item 0 as payable and item 1 as receivable.
    CheckedComboBox_Status->clearCheckItems();
    CheckedComboBox_Status->addCheckItem(QStringLiteral("Contas Pagar"), QStringLiteral("despesa"), true);
    CheckedComboBox_Status->addCheckItem(QStringLiteral("Contas Receber"), QStringLiteral("receita"), true);
    // A failed load becomes a warning, so the constructor still completes and the user can try
    // again with the refresh button.
    try {
        AplicarFiltro();
    } catch (const std::exception&) {
        zel::ui::Dialogs::instance().warning(QStringLiteral("Ocorreu um erro, atualize os registros manualmente!"));
    }
}

// Copies the panels without judging them. Values of collapsed panels are copied too, and the flag
// beside them tells whether the panel is in use. With nothing selected, the document type gives 0,
// while category and item give -1.
FiltroFaturamento TFrm_Caixa_Faturamento::Painel() const
{
    FiltroFaturamento f;
    f.tipoContaExpandido = Panel_TipoConta->isChecked();
    f.contasPagar = CheckedComboBox_Status->isChecked(0);
    f.contasReceber = CheckedComboBox_Status->isChecked(1);
    f.tipoDocumento = Panel_TipoDoc->isChecked();
    f.tipoDocumentoId = ComboBox_TipoDoc->currentIndex() >= 0 ? ComboBox_TipoDoc->currentData().toInt() : 0;
    f.cliFor = Panel_CliFor->isChecked();
    f.cliForId = fornecedoresId_;
    f.vendedor = Panel_Vendedor->isChecked();
    f.vendedorId = vendedorId_;
    f.planoContas = Panel_PlanoContas->isChecked();
    f.categoriaId = DBLookupComb_CatPlanoContas->currentIndex() >= 0 ? DBLookupComb_CatPlanoContas->currentData().toInt() : -1;
    f.itemId = DBLookupComb_PlanoContas->currentIndex() >= 0 ? DBLookupComb_PlanoContas->currentData().toInt() : -1;
    f.emissao = Panel_Emissao->isChecked();
    f.emissao1 = Edit_Emissao1->text();
    f.emissao2 = Edit_Emissao2->text();
    f.vencimento = Panel_Vencimento->isChecked();
    f.vencimento1 = Edit_Vencimento1->text();
    f.vencimento2 = Edit_Vencimento2->text();
    return f;
}

bool TFrm_Caixa_Faturamento::AplicarFiltro()
{
    // A refused filter returns before the tree or mostrado_ changes, so the previous statement
    // stays on screen.
    const ConsultaFaturamento c = MontarFiltroFaturamento(Painel());
    if (!c.F_Retorno) {
        zel::ui::Dialogs::instance().warning(c.mensagem);
        return false;
    }
    // Loaded in full before the old rows are cleared: if this throws, the tree and mostrado_ still
    // hold the same earlier statement.
    const QVector<NoFaturamento> v = CarregarFaturamento(c);
    mostrado_ = v;
    VTT->clear();
    for (const NoFaturamento& n : v) {
        // Constructing the item with VTT as parent adds it to the tree, which then owns it; the
        // instalments are added under their root in the same way.
        auto* raiz = new QTreeWidgetItem(VTT, QStringList{n.parte.f_historico, n.parte.f_cnpj, QString(),
                                                          n.parte.f_emissao, QString(), n.parte.f_debito,
                                                          n.parte.f_credito});
        Negrito(raiz, cTotal);
        Pintar(raiz, cTotal, palette().color(QPalette::Button));
        for (const TTreeDataFaturamento& l : n.parcelas) {
            // The first column stays empty because the root above already names the party.
            auto* it = new QTreeWidgetItem(raiz, QStringList{QString(), l.f_cnpj, l.f_numero_doc, l.f_emissao,
                                                             l.f_vencimento, l.f_debito, l.f_credito});
            for (int c2 : {cDebito, cCredito})
                it->setTextAlignment(c2, Qt::AlignRight | Qt::AlignVCenter);
        }
        for (int c2 : {cDebito, cCredito})
            raiz->setTextAlignment(c2, Qt::AlignRight | Qt::AlignVCenter);
    }
    return true;
}

// Names only the expanded date panels, due date first, with four spaces between the two. With both
// collapsed the line is empty; the other filters are not mentioned.
QString TFrm_Caixa_Faturamento::DescricaoFiltro() const
{
    QStringList partes;
    if (Panel_Vencimento->isChecked())
        partes << QStringLiteral("Vencimento: ") + Edit_Vencimento1->text() + QStringLiteral(" a ") + Edit_Vencimento2->text();
    if (Panel_Emissao->isChecked())
        partes << QStringLiteral("Emissão: ") + Edit_Emissao1->text() + QStringLiteral(" a ") + Edit_Emissao2->text();
    return partes.join(QStringLiteral("    "));
}

bool TFrm_Caixa_Faturamento::Relatorio()
{
    // Applies the filter again so that changes made in the panels since the last load reach the
    // print. On refusal AplicarFiltro has already shown the reason, and nothing is printed.
    if (!AplicarFiltro())
        return false;
    // The statement the screen now shows, under this screen's own filter.
    SaidaRelatorio()(GerarRelatorioFaturamento(mostrado_, DescricaoFiltro()), this);
    return true;
}
