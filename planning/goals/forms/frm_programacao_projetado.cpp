/*
 * Shows a budget's planned statement as an indented tree, with the goal and three simulators side
 * by side, and edits the simulators' inputs in a side panel. AbrirOrcamento sets idOrcamento and
 * ano, then Montar fills linhas and builds one tree item per entry. Each item carries its index
 * into linhas, and selection and saving use that index to get back to the data. Saving stores the
 * typed texts and runs Montar again, so the rows shown come from what was stored.
 */
#include "planning/goals/forms/frm_programacao_projetado.h"

#include "app/formatacao.h"
#include "planning/dm_programacao.h"
#include "planning/goals/carregar_demonstrativo.h"
#include "planning/goals/forms/comum_metas.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using namespace metas_tela;

namespace {
// Column 0 (id), 14 (type) and 15 (style code) are hidden. Column 1 is the description, 3 and 4
// the goal, 6-7, 9-10 and 12-13 the simulators, and 2, 5, 8 and 11 are narrow separators.
constexpr int kColunas = 16;
}

TFrm_Programacao_Projetado::TFrm_Programacao_Projetado(QWidget* owner) : TTelaProgramacao(owner)
{
    setObjectName(QStringLiteral("TFrm_Programacao_Projetado"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(Cabecalho(this));
    auto* topo = new QHBoxLayout;
    auto* l8 = new QLabel(QStringLiteral("Orçamento Geral"), this);
    l8->setObjectName(QStringLiteral("Label8"));
    ComboBox_OrcamentoGeral = new QComboBox(this);
    ComboBox_OrcamentoGeral->setObjectName(QStringLiteral("ComboBox_OrcamentoGeral"));
    ComboBox_OrcamentoGeral->setMinimumWidth(260);
    Btn_AtualizarCombo = new QPushButton(QStringLiteral("Atualizar"), this);
    Btn_AtualizarCombo->setObjectName(QStringLiteral("Btn_AtualizarCombo"));
    topo->addWidget(l8);
    topo->addWidget(ComboBox_OrcamentoGeral);
    topo->addWidget(Btn_AtualizarCombo);
    topo->addStretch();
    raiz->addLayout(topo);

    auto* corpo = new QHBoxLayout;
    VTT = new QTreeWidget(this);
    VTT->setObjectName(QStringLiteral("VTT"));
    VTT->setColumnCount(kColunas);
    VTT->setHeaderLabels({QString(), QStringLiteral("Unidade"), QString(), QStringLiteral("Meta"), QStringLiteral("%"),
                          QString(), QStringLiteral("Aumento Fat."), QStringLiteral("%"), QString(),
                          QStringLiteral("Aumento Fat."), QStringLiteral("%"), QString(), QStringLiteral("Aumento Fat."),
                          QStringLiteral("%"), QString(), QString()});
    for (int c : {0, 14, 15})
        VTT->setColumnHidden(c, true);
    // By default the indentation and expand arrows are drawn in column 0, which is hidden here.
    VTT->setTreePosition(1);
    VTT->setColumnWidth(1, 260);
    for (int c : {2, 5, 8, 11})
        VTT->setColumnWidth(c, 20);
    for (int c : {3, 6, 9, 12})
        VTT->setColumnWidth(c, 110);
    for (int c : {4, 7, 10, 13})
        VTT->setColumnWidth(c, 70);
    VTT->setSelectionBehavior(QAbstractItemView::SelectRows);
    corpo->addWidget(VTT, 1);

    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Panel_Orcamento"));
    painel->setFixedWidth(260);
    auto* g = new QGridLayout(painel);
    Lbl_CentroCusto = new QLabel(QStringLiteral("PlanoContas"), painel);
    Lbl_CentroCusto->setObjectName(QStringLiteral("Lbl_CentroCusto"));
    Lbl_CentroCusto->setWordWrap(true);
    QFont f = Lbl_CentroCusto->font();
    f.setBold(true);
    Lbl_CentroCusto->setFont(f);
    g->addWidget(Lbl_CentroCusto, 0, 0, 1, 2);
    // Addresses of the members, so the loop can create and assign all six boxes. Simulator k has
    // its captions in grid row 1 + 2k and its boxes in 2 + 2k; k = 2 ends at row 6, leaving row 7
    // for the button.
    QLineEdit** valores[3] = {&Edt_Sim1, &Edt_Sim2, &Edt_Sim3};
    QLineEdit** pers[3] = {&Edt_Sim1_Por, &Edt_Sim2_Por, &Edt_Sim3_Por};
    for (int k = 0; k < 3; ++k) {
        g->addWidget(new QLabel(QStringLiteral("Simulador %1").arg(k + 1), painel), 1 + 2 * k, 0);
        g->addWidget(new QLabel(QStringLiteral("Porcentagem"), painel), 1 + 2 * k, 1);
        *valores[k] = new QLineEdit(painel);
        (*valores[k])->setObjectName(QStringLiteral("Edt_Sim%1").arg(k + 1));
        *pers[k] = new QLineEdit(painel);
        (*pers[k])->setObjectName(QStringLiteral("Edt_Sim%1_Por").arg(k + 1));
        (*pers[k])->setEnabled(false);
        for (QLineEdit* e : {*valores[k], *pers[k]}) {
            SomenteNumeros(e);
            EsvaziarZeroAoEntrar(e);
        }
        g->addWidget(*valores[k], 2 + 2 * k, 0);
        g->addWidget(*pers[k], 2 + 2 * k, 1);
    }
    Btn_Salvar = new QPushButton(QStringLiteral("Salvar"), painel);
    Btn_Salvar->setObjectName(QStringLiteral("Btn_Salvar"));
    g->addWidget(Btn_Salvar, 7, 0, 1, 2);
    g->setRowStretch(8, 1);
    corpo->addWidget(painel);
    raiz->addLayout(corpo, 1);

    connect(ComboBox_OrcamentoGeral, &QComboBox::activated, this, [this] { AbrirOrcamento(); });
    connect(Btn_AtualizarCombo, &QPushButton::clicked, this, [this] { AbrirOrcamento(); });
    connect(VTT, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* it) {
        // The current item can become null, for instance when the tree loses its rows.
        if (it)
            SelecionarLinha(it);
    });
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
    Iniciar();
}

void TFrm_Programacao_Projetado::Iniciar()
{
    OrcamentoGeralIdArray = CarregarOrcamentos(ComboBox_OrcamentoGeral);
    Btn_AtualizarCombo->setEnabled(false);
    titulo = QStringLiteral("Orçamento Projetado");
    VTT->clear();
    linhas.clear();
    // Zero stands for no open budget and makes Btn_SalvarClick refuse.
    idOrcamento = 0;
}

void TFrm_Programacao_Projetado::onClose()
{
    DM_Programacao().FecharOrcamento();
    VTT->clear();
}

// Also wipes the caption and all six boxes, so their texts have to be set after this call.
void TFrm_Programacao_Projetado::HabilitarSimuladores(bool h)
{
    Lbl_CentroCusto->clear();
    for (QLineEdit* e : {Edt_Sim1, Edt_Sim2, Edt_Sim3, Edt_Sim1_Por, Edt_Sim2_Por, Edt_Sim3_Por}) {
        e->clear();
        e->setEnabled(h);
    }
    Btn_Salvar->setEnabled(h);
}

// On failure idOrcamento returns to 0 and the tree stays empty, so a save cannot reach the budget
// opened before. The refresh button is enabled first and remains available for another try.
void TFrm_Programacao_Projetado::AbrirOrcamento()
{
    Btn_AtualizarCombo->setEnabled(true);
    VTT->clear();
    linhas.clear();
    const int i = ComboBox_OrcamentoGeral->currentIndex();
    const auto orc = i >= 0 && i < OrcamentoGeralIdArray.size() ? orcamentos::Localizar(OrcamentoGeralIdArray[i])
                                                                : std::nullopt;
    if (!orc) {
        idOrcamento = 0;
        Mensagem(QStringLiteral("Ocorreu um erro ao abrir orçamento, tente novamente!"));
        return;
    }
    idOrcamento = orc->id;
    ano = orc->ano;
    Montar();
}

// Rebuilds linhas and the tree from stored data, on opening and after a save. Signals are blocked
// so that SelecionarLinha does not run while the items and linhas are being replaced.
void TFrm_Programacao_Projetado::Montar()
{
    const QSignalBlocker b(VTT);
    VTT->clear();
    linhas = MontarProjetado(CarregarProjetado(idOrcamento, ano));
    QVector<QTreeWidgetItem*> itens;
    for (int n = 0; n < linhas.size(); ++n) {
        const auto& l = linhas[n];
        // Parents must come before their children in linhas, because itens[l.pai] exists only once
        // that entry has been handled. A negative pai makes a top-level row.
        auto* it = l.pai >= 0 ? new QTreeWidgetItem(itens[l.pai]) : new QTreeWidgetItem(VTT);
        itens.append(it);
        // A nested row's position under its parent does not give its place in linhas, so the item
        // keeps the index.
        it->setData(0, Qt::UserRole, n);
        it->setText(0, l.F_id_cat);
        it->setText(1, l.F_Unidade);
        it->setText(3, l.F_Metas);
        it->setText(4, l.F_Met_Per);
        for (int k = 0; k < 3; ++k) {
            // Simulator k takes columns 6 + 3k and 7 + 3k: k = 1 fills 9 and 10.
            it->setText(6 + 3 * k, l.F_Fat[k]);
            it->setText(7 + 3 * k, l.F_Fat_Per[k]);
        }
        it->setText(14, l.F_Tipo);
        it->setText(15, l.F_Font);
        for (int c = 3; c < 14; ++c)
            it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        const QString& fo = l.F_Font;
        // F_Font picks the background, and separators are skipped. Code 1 lightens the percentage
        // columns and code 4 the value columns, while 2, 3, 5 and 6 use one colour across the row.
        // Any other code leaves cor invalid and the default background in place.
        for (int c = 1; c < 14; ++c) {
            if (c == 2 || c == 5 || c == 8 || c == 11)
                continue;
            QColor cor;
            if (fo == QLatin1String("1"))
                cor = (c == 4 || c == 7 || c == 10 || c == 13) ? QColor(211, 254, 255) : QColor(132, 190, 255);
            else if (fo == QLatin1String("2") || fo == QLatin1String("3") || fo == QLatin1String("5"))
                cor = QColor(170, 210, 255);
            else if (fo == QLatin1String("4"))
                cor = (c == 3 || c == 6 || c == 9 || c == 12) ? QColor(211, 254, 255) : QColor(206, 230, 255);
            else if (fo == QLatin1String("6"))
                cor = QColor(206, 230, 255);
            if (cor.isValid())
                it->setBackground(c, cor);
        }
        if (fo == QLatin1String("1"))
            Negrito(it, kColunas, 10);
    }
    VTT->expandAll();
    // This clears the caption, so the default text is put back afterwards.
    HabilitarSimuladores(false);
    Lbl_CentroCusto->setText(QStringLiteral("PlanoContas"));
}

// Copies a row into the panel. A row without F_id_cat can be viewed but not edited. Type 3 is
// entered as amounts and the other types as percentages, so one group of boxes is enabled;
// Btn_SalvarClick makes the same choice, and the two must agree.
void TFrm_Programacao_Projetado::SelecionarLinha(QTreeWidgetItem* it)
{
    const int n = it->data(0, Qt::UserRole).toInt();
    if (n < 0 || n >= linhas.size())
        return;
    const auto& l = linhas[n];
    if (!l.F_id_cat.isEmpty()) {
        HabilitarSimuladores(true);
        const bool fixo = l.F_Tipo == QLatin1String("3");
        for (QLineEdit* e : {Edt_Sim1, Edt_Sim2, Edt_Sim3})
            e->setEnabled(fixo);
        for (QLineEdit* e : {Edt_Sim1_Por, Edt_Sim2_Por, Edt_Sim3_Por})
            e->setEnabled(!fixo);
    } else {
        HabilitarSimuladores(false);
    }
    Lbl_CentroCusto->setText(l.F_Unidade);
    QLineEdit* v[3] = {Edt_Sim1, Edt_Sim2, Edt_Sim3};
    QLineEdit* p[3] = {Edt_Sim1_Por, Edt_Sim2_Por, Edt_Sim3_Por};
    for (int k = 0; k < 3; ++k) {
        v[k]->setText(l.F_Font == QLatin1String("1") ? l.F_Fat[k] : RetirarPontos(l.F_Fat[k]));
        p[k]->setText(PercentualToStr(l.F_Fat_Per[k]));
    }
}

void TFrm_Programacao_Projetado::Btn_SalvarClick()
{
    QTreeWidgetItem* it = VTT->currentItem();
    const int n = it ? it->data(0, Qt::UserRole).toInt() : -1;
    if (!it || n < 0 || n >= linhas.size() || idOrcamento == 0 || linhas[n].F_id_cat.isEmpty()) {
        Mensagem(QStringLiteral("Antes você deve escolher um item!"));
        return;
    }
    // A copy, not a reference: Montar replaces linhas, and l is used again below to find the row.
    const TTreeDataProjetado l = linhas[n];
    if (l.F_Tipo == QLatin1String("3"))
        projetado::Salvar(idOrcamento, l.F_id_cat, Edt_Sim1->text(), Edt_Sim2->text(), Edt_Sim3->text());
    else
        projetado::Salvar(idOrcamento, l.F_id_cat, Edt_Sim1_Por->text(), Edt_Sim2_Por->text(), Edt_Sim3_Por->text());
    Montar();
    // The saved row is chosen again.
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].F_id_cat == l.F_id_cat) {
            // Rows are nested, so the whole tree is walked to find the item that holds index i.
            QTreeWidgetItemIterator iter(VTT);
            for (; *iter; ++iter)
                if ((*iter)->data(0, Qt::UserRole).toInt() == i) {
                    // The signal blocker in Montar has ended by now, so this runs SelecionarLinha
                    // and the panel shows the reloaded values.
                    VTT->setCurrentItem(*iter);
                    break;
                }
            break;
        }
}
