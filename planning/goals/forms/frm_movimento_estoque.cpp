/*
 * Shows a budget's stock movement as a tree of rows by month and lets the user change one cell at
 * a time. Choosing a budget or pressing Atualizar runs AbrirOrcamento, which rebuilds the tree
 * from stored data; picking a row or a month then copies that cell into the side panel. Saving
 * writes the value and runs AbrirOrcamento again, so the figures shown come from a fresh read.
 * idOrcamento links these steps: 0 means no budget is open and blocks saving.
 */
#include "planning/goals/forms/frm_movimento_estoque.h"

#include "app/formatacao.h"
#include "planning/goals/forms/comum_metas.h"
#include "planning/goals/metas.h"
#include "platform/text/texto.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

using namespace metas_tela;

TFrm_Movimento_Estoque::TFrm_Movimento_Estoque(QWidget* owner) : TTelaProgramacao(owner)
{
    setObjectName(QStringLiteral("TFrm_Movimento_Estoque"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(Cabecalho(this));
    auto* topo = new QHBoxLayout;
    auto* l1 = new QLabel(QStringLiteral("Orçamento Geral"), this);
    l1->setObjectName(QStringLiteral("Label1"));
    ComboBox_OrcamentoGeral = new QComboBox(this);
    ComboBox_OrcamentoGeral->setObjectName(QStringLiteral("ComboBox_OrcamentoGeral"));
    ComboBox_OrcamentoGeral->setMinimumWidth(260);
    Btn_AtualizarCombo = new QPushButton(QStringLiteral("Atualizar"), this);
    Btn_AtualizarCombo->setObjectName(QStringLiteral("Btn_AtualizarCombo"));
    topo->addWidget(l1);
    topo->addWidget(ComboBox_OrcamentoGeral);
    topo->addWidget(Btn_AtualizarCombo);
    topo->addStretch();
    raiz->addLayout(topo);

    auto* corpo = new QHBoxLayout;
    VTT = new QTreeWidget(this);
    VTT->setObjectName(QStringLiteral("VTT"));
    // Columns 0 to 3 hold id, level, caption and total, and 4 to 15 hold the months. ExibirMes,
    // SelecionarLinha and AbrirOrcamento rely on this layout, so a column added before the months
    // would shift what they read and show.
    VTT->setColumnCount(16);
    QStringList cab{QStringLiteral("id"), QString(), QStringLiteral("Movimento de Estoque"), QString()};
    for (const auto& n : MesesNomes)
        cab << n;
    VTT->setHeaderLabels(cab);
    // The caption column is the tree column.
    VTT->setTreePosition(2);
    for (int c : {0, 1, 3})
        VTT->setColumnHidden(c, true);
    VTT->setColumnWidth(2, 340);
    for (int c = 4; c < 16; ++c)
        VTT->setColumnWidth(c, 200);
    VTT->setSelectionBehavior(QAbstractItemView::SelectRows);
    corpo->addWidget(VTT, 1);

    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Panel5"));
    painel->setFixedWidth(260);
    auto* pv = new QVBoxLayout(painel);
    auto* l3 = new QLabel(QStringLiteral("Mês"), painel);
    l3->setObjectName(QStringLiteral("Label3"));
    ComboBox_Mes = new QComboBox(painel);
    ComboBox_Mes->setObjectName(QStringLiteral("ComboBox_Mes"));
    for (const auto& n : MesesNomes)
        ComboBox_Mes->addItem(n);
    Lbl_Valor = new QLabel(painel);
    Lbl_Valor->setObjectName(QStringLiteral("Lbl_Valor"));
    Lbl_Valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edt_Valor = new QLineEdit(QStringLiteral("0"), painel);
    Edt_Valor->setObjectName(QStringLiteral("Edt_Valor"));
    EsvaziarZeroAoEntrar(Edt_Valor);
    Btn_Valor_Salvar = new QPushButton(QStringLiteral("Salvar"), painel);
    Btn_Valor_Salvar->setObjectName(QStringLiteral("Btn_Valor_Salvar"));
    pv->addWidget(l3);
    pv->addWidget(ComboBox_Mes);
    pv->addSpacing(12);
    pv->addWidget(Lbl_Valor);
    pv->addWidget(Edt_Valor);
    pv->addWidget(Btn_Valor_Salvar);
    pv->addStretch();
    corpo->addWidget(painel);
    raiz->addLayout(corpo, 1);

    connect(ComboBox_OrcamentoGeral, &QComboBox::activated, this, [this] { AbrirOrcamento(); });
    connect(Btn_AtualizarCombo, &QPushButton::clicked, this, [this] { AbrirOrcamento(); });
    // The panel shows the cell where the current row meets the chosen month, so a change of either
    // runs the same steps. Without a current row, only the visible column changes.
    auto mudou = [this] {
        ExibirMes(ComboBox_Mes->currentIndex() + 1);
        if (VTT->currentItem())
            SelecionarLinha(VTT->currentItem());
    };
    connect(ComboBox_Mes, &QComboBox::activated, this, mudou);
    connect(VTT, &QTreeWidget::currentItemChanged, this, mudou);
    connect(Btn_Valor_Salvar, &QPushButton::clicked, this, [this] { Btn_Valor_SalvarClick(); });
    Iniciar();
}

void TFrm_Movimento_Estoque::Iniciar()
{
    VTT->clear();
    titulo = QStringLiteral("Movimento de Estoque");
    OrcamentoGeralIdArray = CarregarOrcamentos(ComboBox_OrcamentoGeral);
    idOrcamento = 0;
    Btn_AtualizarCombo->setEnabled(false);
    ComboBox_Mes->setCurrentIndex(0);
    ExibirMes(1);
    HabilitarValor(false);
}

void TFrm_Movimento_Estoque::onClose() { VTT->clear(); }

// Shows one month column and hides the other eleven. With mes counted from 1, January is column 4
// and December is 12 + 3 = 15, so a combo index needs 1 added first.
void TFrm_Movimento_Estoque::ExibirMes(int mes)
{
    for (int c = 4; c < 16; ++c)
        VTT->setColumnHidden(c, c != mes + 3);
}

// Clears the caption and the value whichever way it switches, so callers must fill them in after
// this call, not before.
void TFrm_Movimento_Estoque::HabilitarValor(bool habilitado)
{
    Lbl_Valor->clear();
    Edt_Valor->clear();
    Edt_Valor->setEnabled(habilitado);
    Btn_Valor_Salvar->setEnabled(habilitado);
}

void TFrm_Movimento_Estoque::AbrirOrcamento()
{
    Btn_AtualizarCombo->setEnabled(true);
    // Keeps currentItemChanged from reaching the panel while rows are removed and added; the
    // blocker lasts until the method returns.
    const QSignalBlocker b(VTT);
    VTT->clear();
    HabilitarValor(false);
    const int i = ComboBox_OrcamentoGeral->currentIndex();
    // A combo position is also a position in OrcamentoGeralIdArray. A position outside the array
    // and an id that Localizar doesn't find end alike: empty tree, disabled panel and idOrcamento
    // at 0.
    const auto orc = i >= 0 && i < OrcamentoGeralIdArray.size() ? orcamentos::Localizar(OrcamentoGeralIdArray[i])
                                                                : std::nullopt;
    if (!orc) {
        idOrcamento = 0;
        Mensagem(QStringLiteral("Ocorreu um erro ao abrir orçamento, tente novamente!"));
        return;
    }
    idOrcamento = orc->id;
    const auto linhas = MontarLinhasEstoque(movimento_estoque::Abrir(idOrcamento));
    QTreeWidgetItem* grupo = nullptr;
    for (int n = 0; n < linhas.size(); ++n) {
        const auto& l = linhas[n];
        // Rows 0 and 1 go to the top level, row 1 becomes the group, and rows from 2 on are its
        // children, so the order given by MontarLinhasEstoque sets the tree's shape.
        auto* it = n >= 2 && grupo ? new QTreeWidgetItem(grupo) : new QTreeWidgetItem(VTT);
        if (n == 1)
            grupo = it;
        it->setText(0, l.F_Id);
        it->setText(1, l.F_Nivel);
        it->setText(2, l.F_Nome);
        it->setText(3, l.F_TOTAL);
        for (int m = 0; m < 12; ++m) {
            it->setText(4 + m, l.meses[m]);
            it->setTextAlignment(4 + m, Qt::AlignRight | Qt::AlignVCenter);
        }
        if (l.F_Nivel == QLatin1String("0") || l.F_Id.isEmpty())
            Negrito(it, 16);
    }
    VTT->expandAll();
}

void TFrm_Movimento_Estoque::SelecionarLinha(QTreeWidgetItem* it)
{
    const QString id = it->text(0);
    if (id.isEmpty() || it->text(1) == QLatin1String("0")) {
        HabilitarValor(false);
        Lbl_Valor->setText(it->text(2));
        return;
    }
    // The row with id 1 takes a value only in January (combo index 0); the save repeats this test.
    HabilitarValor(id != QLatin1String("1") || ComboBox_Mes->currentIndex() == 0);
    Lbl_Valor->setText(it->text(2));
    Edt_Valor->setText(RetirarPontos(it->text(ComboBox_Mes->currentIndex() + 4)));
}

void TFrm_Movimento_Estoque::Btn_Valor_SalvarClick()
{
    if (ComboBox_OrcamentoGeral->currentIndex() < 0 || idOrcamento == 0) {
        Mensagem(QStringLiteral("Antes você deve escolher um orçamento!"));
        return;
    }
    QTreeWidgetItem* it = VTT->currentItem();
    // Counts from 0 and goes to Salvar that way, unlike the 1 to 12 that ExibirMes takes.
    const int mes = ComboBox_Mes->currentIndex();
    if (!it || it->text(0).isEmpty() || it->text(1) == QLatin1String("0")
        || (it->text(0) == QLatin1String("1") && mes != 0)) {
        Mensagem(QStringLiteral("Antes você deve escolher um item!"));
        return;
    }
    const QString t = Edt_Valor->text().trimmed();
    double v = 0;
    // Blank text is saved as 0. Text that can't be read as a number throws before Salvar, so
    // nothing is written.
    if (!t.isEmpty()) {
        const auto lido = zel::texto::LerDouble(t);
        if (!lido)
            throw std::invalid_argument(QStringLiteral("'%1' não é um valor numérico válido").arg(t).toStdString());
        v = *lido;
    }
    movimento_estoque::Salvar(idOrcamento, it->text(0), mes, v);
    // Rebuilding drops the current row and disables the panel, so a row must be picked again
    // before the next edit; the chosen month stays.
    AbrirOrcamento();
}
