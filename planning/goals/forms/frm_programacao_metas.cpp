/*
 * Lists a budget's goals as a tree, one row per unit under a TOTAL row, and edits one unit and
 * month at a time in a side panel. AbrirMetas reads the rows through dm, and AdicionarNo appends
 * each one to both the tree and registros, so row position links the two. Choosing a row or month
 * copies that record into the panel and notes its id in idPainel. Saving writes the panel to the
 * table and reloads everything. Months run 1 to 12 for MostrarMes but 0 to 11 for mes(), meses and
 * dm.
 */
#include "planning/goals/forms/frm_programacao_metas.h"

#include "app/formatacao.h"
#include "planning/goals/forms/comum_metas.h"
#include "planning/goals/numeros.h"
#include "platform/text/texto.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

using namespace metas_tela;

namespace {

// Eight leading columns (id, unit and six for the year) plus six for each of 12 months: 8 + 72 =
// 80. The headers and the column arithmetic below share this layout.
constexpr int kColunas = 80;
const QColor kCiano(211, 254, 252);

// Titles of one month's block. Their order must match the array v in AdicionarNo, because titles
// and cells are paired by position alone.
QStringList Cabecalhos(TipoMetas t, int)
{
    if (t == TipoMetas::Financeira)
        return {QStringLiteral("Faturamento Ano Anterior"), QStringLiteral("Metas Ano Atual"), QStringLiteral("Variação"),
                QStringLiteral("Faturamento Ano Atual"), QStringLiteral("Variação"), QStringLiteral("Pareto")};
    return {QStringLiteral("Fat. Mês A.A."), QStringLiteral("Met. Mês"), QStringLiteral("Variação"),
            QStringLiteral("Fat. Mês"), QStringLiteral("Variação"), QStringLiteral("Pareto")};
}

// A typed number: empty is 0; a text that is not a number stops the save.
double Ler(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return 0;
    const auto v = zel::texto::LerDouble(texto.trimmed());
    if (!v)
        throw std::invalid_argument(QStringLiteral("'%1' não é um valor numérico válido").arg(texto).toStdString());
    return *v;
}

} // namespace

TFrm_Programacao_Metas::TFrm_Programacao_Metas(QWidget* owner, TipoMetas tipo) : TTelaProgramacao(owner), dm(tipo)
{
    setObjectName(tipo == TipoMetas::Financeira ? QStringLiteral("TFrm_Programacao_Metas")
                                                : QStringLiteral("TFrm_Metas_Fisica"));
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
    VTT->setColumnCount(kColunas);
    VTT->setRootIsDecorated(false);
    VTT->setSelectionBehavior(QAbstractItemView::SelectRows);
    VTT->setSelectionMode(QAbstractItemView::SingleSelection);
    VTT->setUniformRowHeights(true);
    QStringList cab{QStringLiteral("id"), QStringLiteral("Unidade"), QStringLiteral("Fat. AC A."),
                    QStringLiteral("Meta AC A."), QStringLiteral("Variação"), QStringLiteral("Met A. Atual"),
                    QStringLiteral("Fat. A. Atual"), QStringLiteral("Variação")};
    for (int m = 0; m < 12; ++m)
        cab << Cabecalhos(tipo, m);
    VTT->setHeaderLabels(cab);
    VTT->setColumnHidden(0, true);
    VTT->setColumnWidth(1, 150);
    const bool fisica = tipo == TipoMetas::Fisica;
    const int largAno[6] = {85, 75, 75, 70, 75, 75};
    // The year columns are filled for both types but shown only for physical goals. largAno starts
    // at column 2, so column 5 takes largAno[3] = 70.
    for (int c = 2; c < 8; ++c) {
        VTT->setColumnHidden(c, !fisica);
        VTT->setColumnWidth(c, fisica ? largAno[c - 2] : 150);
    }
    corpo->addWidget(VTT, 1);

    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Panel_Edicao"));
    painel->setFixedWidth(250);
    auto* f = new QFormLayout(painel);
    f->setRowWrapPolicy(QFormLayout::WrapAllRows);
    ComboBox_Mes = new QComboBox(painel);
    ComboBox_Mes->setObjectName(QStringLiteral("ComboBox_Mes"));
    for (const auto& n : MesesNomes)
        ComboBox_Mes->addItem(n);
    auto edit = [&](const char* nome, const QString& rotulo, bool numero) {
        auto* e = new QLineEdit(painel);
        e->setObjectName(QLatin1String(nome));
        if (numero) {
            e->setText(QStringLiteral("0"));
            SomenteNumeros(e);
            EsvaziarZeroAoEntrar(e);
        }
        f->addRow(rotulo, e);
        return e;
    };
    f->addRow(QStringLiteral("Mês"), ComboBox_Mes);
    Edt_Unidade = edit("Edt_Unidade", QStringLiteral("Únidade"), false);
    Edt_Fat_AANT = edit("Edt_Fat_AANT", QStringLiteral("Faturamento Ano Anterior"), true);
    Edt_Meta_AATU = edit("Edt_Meta_AATU", QStringLiteral("Meta Ano Atual"), true);
    Edt_Evo1 = edit("Edt_Evo1", QStringLiteral("Evolução Prevista"), false);
    Edt_Evo1->setReadOnly(true);
    Edt_Fat_AATU = edit("Edt_Fat_AATU", QStringLiteral("Faturamento Ano Atual"), true);
    Edt_Evo2 = edit("Edt_Evo2", QStringLiteral("Evolução Prevista"), false);
    Edt_Evo2->setReadOnly(true);
    auto* botoes = new QHBoxLayout;
    Btn_Valor_Novo = new QPushButton(QStringLiteral("Novo"), painel);
    Btn_Valor_Novo->setObjectName(QStringLiteral("Btn_Valor_Novo"));
    Btn_Valor_Salvar = new QPushButton(QStringLiteral("Salvar"), painel);
    Btn_Valor_Salvar->setObjectName(QStringLiteral("Btn_Valor_Salvar"));
    botoes->addWidget(Btn_Valor_Novo);
    botoes->addWidget(Btn_Valor_Salvar);
    f->addRow(botoes);
    corpo->addWidget(painel);
    raiz->addLayout(corpo, 1);
    setTabOrder(ComboBox_Mes, Edt_Unidade);
    setTabOrder(Edt_Unidade, Edt_Fat_AANT);
    setTabOrder(Edt_Fat_AANT, Edt_Meta_AATU);
    setTabOrder(Edt_Meta_AATU, Edt_Evo1);
    setTabOrder(Edt_Evo1, Edt_Fat_AATU);
    setTabOrder(Edt_Fat_AATU, Edt_Evo2);
    setTabOrder(Edt_Evo2, Btn_Valor_Novo);
    setTabOrder(Btn_Valor_Novo, Btn_Valor_Salvar);

    // activated fires on a choice by the user, even of the same entry, and not when code sets the
    // index, so Iniciar can reset a combo box without loading anything.
    connect(ComboBox_OrcamentoGeral, &QComboBox::activated, this, [this] { AbrirMetas(); });
    connect(Btn_AtualizarCombo, &QPushButton::clicked, this, [this] { AbrirMetas(); });
    // The list index is 0-based and MostrarMes counts from 1. The panel is refilled because its
    // values belong to the month shown before; otherwise a save would write them to the newly
    // chosen month.
    connect(ComboBox_Mes, &QComboBox::activated, this, [this](int i) {
        MostrarMes(i + 1);
        if (VTT->currentItem())
            PreencherEdicao(VTT->currentItem());
    });
    connect(VTT, &QTreeWidget::itemSelectionChanged, this, [this] {
        const auto sel = VTT->selectedItems();
        if (!sel.isEmpty())
            PreencherEdicao(sel.first());
    });
    // textEdited reports typing only, so the setText calls in PreencherEdicao and LimparEdicao do
    // not start a recalculation.
    for (QLineEdit* e : {Edt_Fat_AANT, Edt_Meta_AATU, Edt_Fat_AATU})
        connect(e, &QLineEdit::textEdited, this, [this, e] { AtualizarEvolucao(e); });
    connect(Btn_Valor_Salvar, &QPushButton::clicked, this, [this] { Btn_Valor_SalvarClick(); });
    connect(Btn_Valor_Novo, &QPushButton::clicked, this, [this] { Btn_Valor_NovoClick(); });
    // Entering the unit box of a new row empties its placeholder.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* agora) {
        // The leading space counts: this text must stay equal to the one TDM_Metas_Valores::Novo
        // inserts.
        if (agora == Edt_Unidade && Edt_Unidade->text() == QLatin1String(" Novo"))
            Edt_Unidade->clear();
    });
    // A virtual call in a constructor reaches this class's Iniciar, even while a TFrm_Metas_Fisica
    // is being built. It comes last because it uses the widgets created above.
    Iniciar();
}

void TFrm_Programacao_Metas::Iniciar()
{
    titulo = dm.tipo() == TipoMetas::Financeira ? QStringLiteral("Metas Financeira") : QStringLiteral("Metas Física");
    OrcamentoGeralIdArray = CarregarOrcamentos(ComboBox_OrcamentoGeral);
    Btn_AtualizarCombo->setEnabled(false);
    VTT->clear();
    registros.clear();
    ComboBox_Mes->setCurrentIndex(0);
    MostrarMes(1);
    LimparEdicao(false);
}

void TFrm_Programacao_Metas::onClose() { VTT->clear(); }

// 0-based month. A combo box without a current entry gives -1, which is turned into 0, January.
int TFrm_Programacao_Metas::mes() const { return qMax(0, ComboBox_Mes->currentIndex()); }

// Hides the month columns and reveals the six of month m. All twelve months are already in the
// tree, so changing month needs no query.
void TFrm_Programacao_Metas::MostrarMes(int m)
{
    const bool fisica = dm.tipo() == TipoMetas::Fisica;
    const int larg[6] = {150, 150, 100, 150, 100, 100};
    const int largF[6] = {80, 70, 70, 70, 70, 70};
    for (int c = 8; c < kColunas; ++c)
        VTT->setColumnHidden(c, true);
    for (int k = 0; k < 6; ++k) {
        // March gives 8 + 6 * 2 = 20, so columns 20 to 25 appear; December ends at 79, the last
        // column.
        const int c = 8 + 6 * (m - 1) + k;
        VTT->setColumnHidden(c, false);
        VTT->setColumnWidth(c, fisica ? largF[k] : larg[k]);
    }
    for (int i = 0; i < VTT->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = VTT->topLevelItem(i);
        for (int c = 8; c < kColunas; ++c)
            it->setTextAlignment(c, fisica ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
    }
}

// Adds the record and the tree row together. PreencherEdicao finds records by row number, so
// filling one without the other, or sorting the tree, would load a different unit from the one
// highlighted.
void TFrm_Programacao_Metas::AdicionarNo(const TLinhaMeta& l)
{
    const TTreeDataMeta r = MontarRegistroMeta(l);
    registros.append(r);
    auto* it = new QTreeWidgetItem(VTT);
    it->setText(0, r.F_Id);
    it->setText(1, r.F_Unidade);
    const QString ano[6] = {r.T_FAT_AANT, r.T_MET_AATU, r.T_EVO_FATAANT_METAATU, r.T_METFAT_AATU, r.T_FAT_AATU,
                            r.T_EVO_FATAATU_METAATU};
    for (int k = 0; k < 6; ++k)
        it->setText(2 + k, ano[k]);
    const bool fisica = dm.tipo() == TipoMetas::Fisica;
    for (int m = 0; m < 12; ++m) {
        const auto& x = r.meses[m];
        const QString v[6] = {x.FAT_AANT, x.MET_AATU, x.EVO_FATAANT_METAATU, x.FAT_AATU, x.EVO_FATATU_METAATU, x.PARETO};
        for (int k = 0; k < 6; ++k) {
            const int c = 8 + 6 * m + k;
            it->setText(c, v[k]);
            it->setTextAlignment(c, fisica ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
            if (k == 2 || k == 4)
                it->setBackground(c, kCiano);
        }
    }
    it->setBackground(1, kCiano);
    it->setBackground(4, kCiano);
    it->setBackground(7, kCiano);
    for (int c = 2; c < 8; ++c) {
        QFont fo = it->font(c);
        fo.setBold(true);
        it->setFont(c, fo);
    }
    // Painted after the cell backgrounds above; in the other order those would cover the total
    // row's colour.
    if (r.F_Id == QLatin1String("TOTAL")) {
        Pintar(it, kColunas, Cor(132, 190, 255));
        Negrito(it, kColunas);
    }
}

// Reloads the chosen budget. Old rows, records and panel are dropped before the lookup, so a
// failure leaves an empty tree and a disabled panel, not the previous budget's data.
void TFrm_Programacao_Metas::AbrirMetas()
{
    Btn_AtualizarCombo->setEnabled(true);
    VTT->clear();
    registros.clear();
    LimparEdicao(false);
    const int i = ComboBox_OrcamentoGeral->currentIndex();
    const auto orc = i >= 0 && i < OrcamentoGeralIdArray.size() ? orcamentos::Localizar(OrcamentoGeralIdArray[i])
                                                                : std::nullopt;
    if (!orc) {
        Mensagem(QStringLiteral("Ocorreu um erro ao abrir orçamento, tente novamente!"));
        return;
    }
    // Keeps the rebuild from calling PreencherEdicao. It lasts until the function returns, so a
    // caller that selects a row afterwards does fill the panel.
    const QSignalBlocker b(VTT);
    // The total goes in first and is therefore row 0 of both the tree and registros, which the
    // save relies on when it rejects linha <= 0.
    AdicionarNo(dm.Totais(orc->id));
    for (const TLinhaMeta& l : dm.Linhas(orc->id))
        AdicionarNo(l);
    // After a rebuild no row is focused: the panel never holds the cleared values of a row it
    // does not show, so they can never be saved over it.
    VTT->setCurrentItem(nullptr);
    VTT->clearSelection();
    MostrarMes(mes() + 1);
}

// Emptying idPainel is what blocks a save. To fill the panel, set idPainel and the texts after
// this call, as PreencherEdicao does.
void TFrm_Programacao_Metas::LimparEdicao(bool habilitado)
{
    idPainel.clear();
    for (QLineEdit* e : {Edt_Fat_AANT, Edt_Meta_AATU, Edt_Evo1, Edt_Fat_AATU, Edt_Evo2})
        e->setText(QStringLiteral("0"));
    Edt_Unidade->clear();
    for (QLineEdit* e : {Edt_Unidade, Edt_Fat_AANT, Edt_Meta_AATU, Edt_Evo1, Edt_Fat_AATU, Edt_Evo2})
        e->setEnabled(habilitado);
}

// Loads the record at the item's row for the month in the combo box. TOTAL is a calculated row
// with no table id, so it only empties and disables the panel.
void TFrm_Programacao_Metas::PreencherEdicao(QTreeWidgetItem* it)
{
    const int linha = VTT->indexOfTopLevelItem(it);
    if (linha < 0 || linha >= registros.size())
        return;
    const TTreeDataMeta& r = registros[linha];
    if (r.F_Id == QLatin1String("TOTAL") || r.F_Id.isEmpty()) {
        LimparEdicao(false);
        return;
    }
    LimparEdicao(true);
    idPainel = r.F_Id;
    const auto& x = r.meses[mes()];
    Edt_Unidade->setText(r.F_Unidade);
    Edt_Fat_AANT->setText(RetirarPontos(x.FAT_AANT));
    Edt_Meta_AATU->setText(RetirarPontos(x.MET_AATU));
    Edt_Fat_AATU->setText(RetirarPontos(x.FAT_AATU));
    Edt_Evo1->setText(PercentualToStr(x.EVO_FATAANT_METAATU));
    Edt_Evo2->setText(PercentualToStr(x.EVO_FATATU_METAATU));
}

// Previews a variation while the user types. This year's revenue is set against the goal in
// Edt_Evo2; an edit of the goal or of last year's revenue sets those two against each other in
// Edt_Evo1. Neither result is saved.
void TFrm_Programacao_Metas::AtualizarEvolucao(QLineEdit* origem)
{
    const double a = metas::Num(Edt_Fat_AANT->text());
    const double b = metas::Num(Edt_Meta_AATU->text());
    const double c = metas::Num(Edt_Fat_AATU->text());
    if (origem == Edt_Fat_AATU)
        Edt_Evo2->setText(metas::TextoSimples(metas::Variacao(c, b)));
    else
        Edt_Evo1->setText(metas::TextoSimples(metas::Variacao(b, a)));
}

void TFrm_Programacao_Metas::Btn_Valor_SalvarClick()
{
    if (ComboBox_OrcamentoGeral->currentIndex() < 0) {
        Mensagem(QStringLiteral("Antes você deve escolher um orçamento!"));
        return;
    }
    QTreeWidgetItem* it = VTT->currentItem();
    const int linha = it ? VTT->indexOfTopLevelItem(it) : -1;
    // Row 0 is the total and -1 means no current row. The id comparison confirms that the panel
    // was filled from this row, since Qt tracks the current item and the selection separately.
    if (linha <= 0 || linha >= registros.size() || registros[linha].F_Id != idPainel || idPainel.isEmpty()) {
        Mensagem(QStringLiteral("Antes você deve escolher um item!"));
        return;
    }
    // All three are parsed before anything is written; a bad number throws here and leaves the
    // month unchanged.
    const double a = Ler(Edt_Fat_AANT->text());
    const double b = Ler(Edt_Meta_AATU->text());
    const double c = Ler(Edt_Fat_AATU->text());
    // A copy, because AbrirMetas empties idPainel and the id is still needed to find the row.
    const QString id = idPainel;
    if (!dm.SalvarMes(id.toInt(), Edt_Unidade->text(), mes(), a, b, c)) {
        Mensagem(QStringLiteral("Não foi possível salvar dados!"));
        return;
    }
    // Rows are ordered by unit name, so a renamed unit may move; it is found again by id, not by
    // position.
    AbrirMetas();
    for (int i = 0; i < VTT->topLevelItemCount(); ++i)
        if (VTT->topLevelItem(i)->text(0) == id) {
            // Fires itemSelectionChanged, which refills the panel from the reloaded record.
            VTT->setCurrentItem(VTT->topLevelItem(i));
            VTT->setFocus();
            break;
        }
}

// Inserts a row with the placeholder name and reloads. The returned id is not used, so the user
// selects the new row to edit it.
void TFrm_Programacao_Metas::Btn_Valor_NovoClick()
{
    const int i = ComboBox_OrcamentoGeral->currentIndex();
    if (i < 0 || i >= OrcamentoGeralIdArray.size()) {
        Mensagem(QStringLiteral("Antes você deve escolher um orçamento!"));
        return;
    }
    dm.Novo(OrcamentoGeralIdArray[i]);
    AbrirMetas();
}
