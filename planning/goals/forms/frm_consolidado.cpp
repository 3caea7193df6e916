/*
 * Shows the consolidated statement of a chosen budget as a tree and prints it. Choosing a budget
 * or pressing the refresh button leads to AbrirOrcamento, which loads the figures, has
 * MontarConsolidado turn them into rows and keeps these in linhas. Both the tree and the printed
 * report are built from linhas, so printing reads no budget figures again. OrcamentoGeralIdArray
 * runs parallel to the combo's entries and turns a position into a budget id.
 */
#include "planning/goals/forms/frm_consolidado.h"

#include "planning/dm_programacao.h"
#include "planning/goals/carregar_demonstrativo.h"
#include "planning/goals/forms/comum_metas.h"
#include "planning/goals/metas.h"
#include "planning/goals/relatorio_consolidado.h"
#include "planning/forms/visualizacao_planejamento.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace metas_tela;

TFrm_Consolidado::TFrm_Consolidado(QWidget* owner) : TTelaProgramacao(owner)
{
    setObjectName(QStringLiteral("TFrm_Consolidado"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(Cabecalho(this));
    auto* topo = new QHBoxLayout;
    auto* l2 = new QLabel(QStringLiteral("Orçamento Geral"), this);
    l2->setObjectName(QStringLiteral("Label2"));
    ComboBox_OrcamentoGeral = new QComboBox(this);
    ComboBox_OrcamentoGeral->setObjectName(QStringLiteral("ComboBox_OrcamentoGeral"));
    ComboBox_OrcamentoGeral->setMinimumWidth(260);
    Btn_AtualizarCombo = new QPushButton(QStringLiteral("Atualizar"), this);
    Btn_AtualizarCombo->setObjectName(QStringLiteral("Btn_AtualizarCombo"));
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    topo->addWidget(l2);
    topo->addWidget(ComboBox_OrcamentoGeral);
    topo->addWidget(Btn_AtualizarCombo);
    topo->addWidget(btnImprimir);
    topo->addStretch();
    raiz->addLayout(topo);
    VTT = new QTreeWidget(this);
    VTT->setObjectName(QStringLiteral("VTT"));
    // Column layout: 0 row id (hidden), 1 description, 2 to 13 the months, 14 total, 15
    // percentage, 16 row type (hidden). AbrirOrcamento fills the cells by these same numbers.
    VTT->setColumnCount(17);
    QStringList cab{QString(), QString()};
    for (const auto& n : MesesNomes)
        cab << n;
    cab << QStringLiteral("Total") << QStringLiteral("Porcentagem") << QString();
    VTT->setHeaderLabels(cab);
    VTT->setColumnHidden(0, true);
    VTT->setColumnHidden(16, true);
    // Column 0 is hidden, so the branches and expand arrows are moved to the first visible column.
    VTT->setTreePosition(1);
    VTT->setColumnWidth(1, 240);
    for (int c = 2; c < 15; ++c)
        VTT->setColumnWidth(c, 88);
    VTT->setColumnWidth(15, 90);
    VTT->setSelectionBehavior(QAbstractItemView::SelectRows);
    raiz->addWidget(VTT, 1);
    // The activated signal comes only from the user, also when the same entry is picked again, so
    // filling the combo from code opens nothing.
    connect(ComboBox_OrcamentoGeral, &QComboBox::activated, this, [this] { AbrirOrcamento(); });
    connect(Btn_AtualizarCombo, &QPushButton::clicked, this, [this] { AbrirOrcamento(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    // Comes last because it uses the combo, the button and the tree created above.
    Iniciar();
}

// Returns the screen to its starting state. Refresh stays disabled until a budget has been picked,
// as there is nothing to reload before that.
void TFrm_Consolidado::Iniciar()
{
    OrcamentoGeralIdArray = CarregarOrcamentos(ComboBox_OrcamentoGeral);
    Btn_AtualizarCombo->setEnabled(false);
    titulo = QStringLiteral("Orçamento Consolidado");
    VTT->clear();
    linhas.clear();
}

void TFrm_Consolidado::onClose()
{
    DM_Programacao().FecharOrcamento();
    VTT->clear();
}

void TFrm_Consolidado::AbrirOrcamento()
{
    Btn_AtualizarCombo->setEnabled(true);
    // The old rows go first, so a failed opening leaves an empty tree and not the previous
    // budget's figures.
    VTT->clear();
    linhas.clear();
    const int i = ComboBox_OrcamentoGeral->currentIndex();
    // The budget is looked up again by id, which also supplies its year; a position outside the
    // list counts as not found.
    const auto orc = i >= 0 && i < OrcamentoGeralIdArray.size() ? orcamentos::Localizar(OrcamentoGeralIdArray[i])
                                                                : std::nullopt;
    if (!orc) {
        Mensagem(QStringLiteral("Ocorreu um erro ao abrir orçamento, tente novamente!"));
        return;
    }
    linhas = MontarConsolidado(CarregarConsolidado(orc->id, orc->ano));
    // Holds one item per entry of linhas, at the same index, so that pai can be used to find the
    // parent item. This works because a group row comes before its category rows, and because each
    // item is appended before the loop can continue early.
    QVector<QTreeWidgetItem*> itens;
    const QColor faixa(211, 254, 255), total(206, 230, 255);
    for (const auto& l : linhas) {
        auto* it = l.pai >= 0 ? new QTreeWidgetItem(itens[l.pai]) : new QTreeWidgetItem(VTT);
        itens.append(it);
        it->setText(0, l.F_ID);
        it->setText(1, l.F_Unidade);
        for (int m = 0; m < 12; ++m)
            it->setText(2 + m, l.meses[m]);
        it->setText(14, l.F_TOTAL);
        it->setText(15, l.F_VAR);
        it->setText(16, l.F_Tipo);
        for (int c = 2; c < 16; ++c)
            it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // The revenue row is painted and set in bold across its full width, so it skips the
        // banding below.
        if (l.F_ID == QLatin1String("FAT")) {
            Pintar(it, 17, total);
            Negrito(it, 17, 10);
            continue;
        }
        // Shades every second month: column 3 is the second month and column 13 the twelfth.
        for (int c : {3, 5, 7, 9, 11, 13})
            it->setBackground(c, faixa);
        it->setBackground(14, total);
        it->setBackground(15, total);
    }
    VTT->expandAll();
}

// Returns a reference to one function shared by all instances, so assigning to it redirects the
// report output for each of them; it starts as the planning preview.
std::function<void(const zel::report::Documento&, QWidget*)>& TFrm_Consolidado::SaidaRelatorio()
{
    static std::function<void(const zel::report::Documento&, QWidget*)> f = &VisualizarPlanejamento;
    return f;
}

void TFrm_Consolidado::btnImprimirClick()
{
    // The dataset is created anew for each print, so rows from an earlier one cannot pile up.
    cdsConsolidado = consolidado::CriarCdsConsolidado();
    consolidado::Preencher(*cdsConsolidado, linhas);
    SaidaRelatorio()(consolidado::Documento(*cdsConsolidado, QString()), this);
}
