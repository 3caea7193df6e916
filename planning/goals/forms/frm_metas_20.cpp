/*
 * Shows a budget's goals as a table of units by month and lets one row's month be edited in a side
 * panel. Choosing a budget and pressing the update button builds the in-memory table, and Exibir
 * draws it; month buttons only change which six columns are visible and which month the panel
 * addresses. An edited box goes to the table when it is left, and the row is stored when salvar is
 * called. The members mes1 and pendente_ tie the parts together: the month being edited, counted
 * from 1, and the index of a new row that cancelar may still remove.
 */
#include "planning/goals/forms/frm_metas_20.h"

#include "app/formatacao.h"
#include "planning/goals/forms/comum_metas.h"
#include "planning/goals/metas.h"
#include "platform/text/texto.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

using namespace metas_tela;

namespace {

const char* const kSiglas[12] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun", "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
// Order matters: position k here is the column offset inside a month's group and also the second
// index of l.v in Exibir.
const char* const kCamposNome[6] = {"_FAT_AANT", "_MET_AATU", "_VARIACAO1", "_FAT_AATU", "_VARIACAO2", "_PARETO"};
// Column 0 is the unit, columns 1 to 78 are 13 groups of 6 (twelve months and the accumulated
// one), so the row's type lands in 79.
constexpr int kColunaTipo = 79;

// Button ids are the month indices 0 to 11, laid out in two rows of six: id 7 goes to the second
// row, second column. The group is exclusive and starts with one button checked, so checkedId() +
// 1 gives a month from 1 to 12.
QButtonGroup* grupoMeses(QWidget* pai, QGridLayout* g, int linha)
{
    auto* b = new QButtonGroup(pai);
    b->setExclusive(true);
    for (int i = 0; i < 12; ++i) {
        auto* p = new QPushButton(QLatin1String(kSiglas[i]), pai);
        p->setCheckable(true);
        p->setMaximumWidth(44);
        b->addButton(p, i);
        g->addWidget(p, linha + i / 6, i % 6);
    }
    b->button(0)->setChecked(true);
    return b;
}

// No value gives an empty text, not a zero. Monthly amounts use the plain form because the panel
// shows the same texts and lerNumero has to read them back; the accumulated group is for display
// and uses the currency format.
QString texto(const std::optional<double>& v, int k, bool acumulado)
{
    if (!v)
        return QString();
    if (k == VARIACAO1 || k == VARIACAO2 || k == PARETO)
        return FloatToPercentual(*v);
    if (acumulado)
        return FloatToMoeda(*v);
    return zel::texto::TextoNumero(*v, 2, false);
}

// A typed number: decimal comma, no thousands point; anything else is the conversion error.
std::optional<double> lerNumero(const QString& t)
{
    // Text made of blanks alone means no value and empties the cell. SairEdicao has already turned
    // away a box with nothing in it.
    const QString s = t.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    const auto v = zel::texto::LerDouble(s);
    if (!v)
        throw std::invalid_argument(QStringLiteral("'%1' não é um valor numérico válido").arg(t).toStdString());
    return v;
}

} // namespace

// Builds the header, the table and the two tabs of month buttons, then connects them and calls
// Iniciar last, since that uses the combo and the table. Table cells cannot be edited in place;
// values enter through the panel.
TFrm_Metas_20::TFrm_Metas_20(QWidget* owner) : TTelaProgramacao(owner)
{
    setObjectName(QStringLiteral("TFrm_Metas_20"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(Cabecalho(this));
    auto* topo = new QHBoxLayout;
    auto* l7 = new QLabel(QStringLiteral("Orçamento Geral"), this);
    l7->setObjectName(QStringLiteral("Label7"));
    ComboBox_OrcamentoGeral = new QComboBox(this);
    ComboBox_OrcamentoGeral->setObjectName(QStringLiteral("ComboBox_OrcamentoGeral"));
    ComboBox_OrcamentoGeral->setMinimumWidth(260);
    Btn_AtualizarCombo = new QPushButton(QStringLiteral("Atualizar"), this);
    Btn_AtualizarCombo->setObjectName(QStringLiteral("Btn_AtualizarCombo"));
    topo->addWidget(l7);
    topo->addWidget(ComboBox_OrcamentoGeral);
    topo->addWidget(Btn_AtualizarCombo);
    topo->addStretch();
    raiz->addLayout(topo);

    auto* corpo = new QHBoxLayout;
    DBGrid1 = new QTableWidget(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumnCount(80);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setVisible(false);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->setColumnWidth(0, 200);
    for (int c = 1; c <= 78; ++c)
        DBGrid1->setColumnWidth(c, 118);
    DBGrid1->setColumnHidden(kColunaTipo, true);
    corpo->addWidget(DBGrid1, 1);

    auto* lado = new QWidget(this);
    lado->setFixedWidth(300);
    auto* lv = new QVBoxLayout(lado);
    PageControl1 = new QTabWidget(lado);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* mensal = new QWidget(PageControl1);
    auto* gm = new QGridLayout(mensal);
    ButtonGroup1 = grupoMeses(mensal, gm, 0);
    auto* f = new QFormLayout;
    f->setRowWrapPolicy(QFormLayout::WrapAllRows);
    auto edit = [&](const char* nome, const QString& rotulo) {
        auto* e = new QLineEdit(mensal);
        e->setObjectName(QLatin1String(nome));
        f->addRow(rotulo, e);
        return e;
    };
    Edit_Unidade = edit("Edit_Unidade", QStringLiteral("Unidade"));
    Edit_FAT_AANT = edit("Edit_FAT_AANT", QStringLiteral("Faturamento Ano Anterior"));
    Edit_MET_AATU = edit("Edit_MET_AATU", QStringLiteral("Metas Ano Atual"));
    Edit_FAT_AATU = edit("Edit_FAT_AATU", QStringLiteral("Faturamento Ano Atual"));
    gm->addLayout(f, 2, 0, 1, 6);
    auto* bl = new QHBoxLayout;
    Btn_Novo = new QPushButton(QStringLiteral("Novo"), mensal);
    Btn_Novo->setObjectName(QStringLiteral("Btn_Novo"));
    Btn_Salvar = new QPushButton(QStringLiteral("Salvar"), mensal);
    Btn_Salvar->setObjectName(QStringLiteral("Btn_Salvar"));
    Btn_Cancelar = new QPushButton(QStringLiteral("Cancelar"), mensal);
    Btn_Cancelar->setObjectName(QStringLiteral("Btn_Cancelar"));
    bl->addWidget(Btn_Novo);
    bl->addWidget(Btn_Salvar);
    bl->addWidget(Btn_Cancelar);
    gm->addLayout(bl, 3, 0, 1, 6);
    gm->setRowStretch(4, 1);
    PageControl1->addTab(mensal, QStringLiteral("Mês a Mês"));
    auto* acumulado = new QWidget(PageControl1);
    auto* ga = new QGridLayout(acumulado);
    ga->addWidget(new QLabel(QStringLiteral("De:"), acumulado), 0, 0, 1, 6);
    ButtonGroup2 = grupoMeses(acumulado, ga, 1);
    ga->addWidget(new QLabel(QStringLiteral("Até:"), acumulado), 3, 0, 1, 6);
    ButtonGroup3 = grupoMeses(acumulado, ga, 4);
    ga->setRowStretch(6, 1);
    PageControl1->addTab(acumulado, QStringLiteral("Acumulado"));
    lv->addWidget(PageControl1);
    corpo->addWidget(lado);
    raiz->addLayout(corpo, 1);

    connect(Btn_AtualizarCombo, &QPushButton::clicked, this, [this] { Btn_AtualizarComboClick(); });
    connect(ButtonGroup1, &QButtonGroup::idClicked, this, [this](int i) { SelecionarMes(i); });
    // Just the "Até" buttons start the accumulation. A new "De" month is taken into account at the
    // next click there.
    connect(ButtonGroup3, &QButtonGroup::idClicked, this, [this] { Acumular(); });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { PreencherPainel(); });
    // editingFinished comes on Enter or when the box loses the focus. The box is captured so that
    // one handler can tell which field to write.
    for (QLineEdit* e : {Edit_Unidade, Edit_FAT_AANT, Edit_MET_AATU, Edit_FAT_AATU})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { SairEdicao(e); });
    connect(Btn_Novo, &QPushButton::clicked, this, [this] { novaMeta(); });
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { salvar(); });
    connect(Btn_Cancelar, &QPushButton::clicked, this, [this] { cancelar(); });
    // The titles have to exist before a budget is opened: Btn_AtualizarComboClick changes the text
    // of the header items created here, and horizontalHeaderItem gives null for a column without
    // one.
    QStringList cab{QStringLiteral("Unidade")};
    for (int g = 0; g < 13; ++g)
        for (int k = 0; k < 6; ++k)
            cab << (g < 12 ? MesesAbrev[g] : QStringLiteral("ACU")) + QLatin1String(kCamposNome[k]);
    cab << QStringLiteral("tipo");
    DBGrid1->setHorizontalHeaderLabels(cab);
    Iniciar();
}

void TFrm_Metas_20::Iniciar()
{
    titulo = QStringLiteral("Metas 2.0");
    ExibirGrupo(1);
    OrcamentoGeralIdArray = CarregarOrcamentos(ComboBox_OrcamentoGeral);
    Exibir();
}

// Gives -1 both when no row is selected and when the selected row is outside the table data, so
// callers can index tabela.linhas after one test.
int TFrm_Metas_20::linhaAtual() const
{
    const int r = DBGrid1->currentRow();
    return r >= 0 && r < tabela.linhas.size() ? r : -1;
}

// Groups count from 1: 1 to 12 are months and 13 is the accumulated one. Group 3, for example,
// leaves columns 13 to 18 visible. The unit column and the hidden type column are outside the
// loop.
void TFrm_Metas_20::ExibirGrupo(int n)
{
    for (int c = 1; c <= 78; ++c)
        DBGrid1->setColumnHidden(c, c < 6 * (n - 1) + 1 || c > 6 * n);
}

// Button ids start at 0, while groups and mes1 start at 1. mes1 has to be set before the panel is
// filled, because the panel reads that month.
void TFrm_Metas_20::SelecionarMes(int i)
{
    ExibirGrupo(i + 1);
    mes1 = i + 1;
    PreencherPainel();
}

void TFrm_Metas_20::Btn_AtualizarComboClick()
{
    const int i = ComboBox_OrcamentoGeral->currentIndex();
    if (i < 0 || i >= OrcamentoGeralIdArray.size())
        return; // no budget chosen: the table stays as it is
    // The budget is read again by id, and without a result the current table is kept.
    const auto o = metas20::Orcamento(OrcamentoGeralIdArray[i]);
    if (!o) {
        Mensagem(QStringLiteral("Ocorreu um erro ao abrir orçamento, tente novamente!"));
        return;
    }
    // The table is rebuilt, so an index held in pendente_ would point into the old rows; it is
    // dropped.
    tabela.Montar(o->id, metas20::Ler(*o));
    pendente_ = -1;
    // AtualizarTitulos: the money columns named after the budget's year.
    const int ano = o->ano.toInt();
    // Each group starts at column 6 * g + 1, so the accumulated one (g = 12) covers 73 to 78. For
    // a budget of 2024 the titles read "Faturamento 2023", "Metas 2024" and "Faturamento 2024".
    for (int g = 0; g < 13; ++g) {
        const int c = 6 * g + 1;
        const bool acu = g == 12;
        const QStringList t{QStringLiteral("Faturamento %1").arg(ano - 1), QStringLiteral("Metas %1").arg(ano),
                            acu ? QStringLiteral("Variação Acu.") : QStringLiteral("Variação"),
                            QStringLiteral("Faturamento %1").arg(ano),
                            acu ? QStringLiteral("Variação 2 Acu.") : QStringLiteral("Variação 2"),
                            acu ? QStringLiteral("Pareto Acu.") : QStringLiteral("Pareto")};
        for (int k = 0; k < 6; ++k)
            DBGrid1->horizontalHeaderItem(c + k)->setText(t[k]);
    }
    Exibir();
    ExibirGrupo(1);
}

void TFrm_Metas_20::Exibir()
{
    // Resizing and reselecting would otherwise fire currentCellChanged and refill the panel while
    // the user is working in it. A caller that wants the panel refreshed cannot count on Exibir
    // for it.
    const QSignalBlocker b(DBGrid1);
    const int atual = DBGrid1->currentRow();
    DBGrid1->setRowCount(int(tabela.linhas.size()));
    const QColor par(206, 230, 255), impar(255, 255, 255), total(100, 190, 255);
    for (int r = 0; r < tabela.linhas.size(); ++r) {
        const auto& l = tabela.linhas[r];
        auto celula = [&](int c, const QString& t) {
            // Items are created the first time a cell is drawn and reused later, so style and
            // alignment are set again on each pass: a row index may now hold another kind of row.
            auto* it = DBGrid1->item(r, c);
            if (!it) {
                it = new QTableWidgetItem;
                DBGrid1->setItem(r, c, it);
            }
            it->setText(t);
            if (c > 0)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            it->setBackground(l.total() ? total : (r % 2 ? par : impar));
            QFont f = it->font();
            f.setBold(l.total());
            it->setFont(f);
        };
        celula(0, l.unidade);
        // The value for group g and field k goes to column 1 + 6 * g + k; for g = 2 and k = 3 that
        // is column 16.
        for (int g = 0; g < 13; ++g)
            for (int k = 0; k < 6; ++k)
                celula(1 + 6 * g + k, texto(l.v[g][k], k, g == GrupoAcumulado));
        celula(kColunaTipo, l.tipo);
    }
    // The selection is restored by index, provided that row still exists.
    if (atual >= 0 && atual < DBGrid1->rowCount())
        DBGrid1->setCurrentCell(atual, 0);
}

// Copies the selected row's values for month mes1 to the boxes and enables them by row type. Types
// 1 and 2 allow just the previous year's revenue and the goal to be changed; types 3 and 4 allow
// all four boxes. With no row selected the panel is left alone.
void TFrm_Metas_20::PreencherPainel()
{
    const int r = linhaAtual();
    if (r < 0)
        return;
    const auto& l = tabela.linhas[r];
    const auto& x = l.v[mes1 - 1];
    auto preencher = [&] {
        Edit_Unidade->setText(l.unidade);
        Edit_FAT_AANT->setText(texto(x[FAT_AANT], FAT_AANT, false));
        Edit_MET_AATU->setText(texto(x[MET_AATU], MET_AATU, false));
        Edit_FAT_AATU->setText(texto(x[FAT_AATU], FAT_AATU, false));
    };
    if (l.tipo == QLatin1String("1") || l.tipo == QLatin1String("2")) {
        preencher();
        Edit_Unidade->setEnabled(false);
        Edit_FAT_AATU->setEnabled(false);
        Edit_FAT_AANT->setEnabled(true);
        Edit_MET_AATU->setEnabled(true);
    } else if (l.tipo == QLatin1String("3") || l.tipo == QLatin1String("4")) {
        preencher();
        for (QLineEdit* e : {Edit_Unidade, Edit_FAT_AANT, Edit_MET_AATU, Edit_FAT_AATU})
            e->setEnabled(true);
    }
    // Tested last so that it overrides what was set above: the totals row shows empty, disabled
    // boxes.
    if (l.total())
        for (QLineEdit* e : {Edit_Unidade, Edit_FAT_AANT, Edit_MET_AATU, Edit_FAT_AATU}) {
            e->clear();
            e->setEnabled(false);
        }
}

void TFrm_Metas_20::SairEdicao(QLineEdit* e)
{
    const int r = linhaAtual();
    // An empty box is ignored and the table keeps its value. This is also why clearing the boxes
    // in novaMeta, salvar and cancelar does not erase data.
    if (r < 0 || tabela.linhas[r].total() || e->text().isEmpty())
        return;
    // The change goes to the table in memory, for month mes1; storing it is left to salvar. A text
    // that is not a number throws before the assignment, so the old value survives.
    auto& l = tabela.linhas[r];
    auto& x = l.v[mes1 - 1];
    if (e == Edit_Unidade)
        l.unidade = e->text();
    else if (e == Edit_FAT_AANT)
        x[FAT_AANT] = lerNumero(e->text());
    else if (e == Edit_MET_AATU)
        x[MET_AATU] = lerNumero(e->text());
    else
        x[FAT_AATU] = lerNumero(e->text());
    // Of the four boxes, just the current year's revenue calls for the share to be worked out
    // again; the variations are redone after any change.
    if (e == Edit_FAT_AATU)
        tabela.CalcularPareto(r);
    tabela.CalcularVariacoes(r);
    // Once a value has been taken, the new row no longer counts as pending and cancelar will not
    // remove it.
    pendente_ = -1;
    Exibir();
}

void TFrm_Metas_20::novaMeta()
{
    const int r = linhaAtual();
    for (QLineEdit* e : {Edit_Unidade, Edit_FAT_AANT, Edit_MET_AATU, Edit_FAT_AATU})
        e->clear();
    // With no row selected, the last row of the table serves as the reference for the new one.
    const int n = tabela.Novo(r < 0 ? int(tabela.linhas.size()) - 1 : r);
    auto& l = tabela.linhas[n];
    if (l.tipo.isEmpty()) {
        // Next to the totals row a new row is a typed row of the budget's kind.
        const bool vendedor = std::any_of(tabela.linhas.begin(), tabela.linhas.end(), [](const TLinhaMeta20& x) {
            return x.tipo == QLatin1String("2") || x.tipo == QLatin1String("4");
        });
        // One row of type 2 or 4 is enough to make the new row a 4; in a table without them it
        // becomes a 3. Both types leave the whole panel open for typing.
        l.tipo = vendedor ? QStringLiteral("4") : QStringLiteral("3");
    }
    // A row that came without a budget takes the id from the first row, so that it belongs to the
    // budget on screen.
    if (l.id_orcamento == 0 && !tabela.linhas.isEmpty())
        l.id_orcamento = tabela.linhas.first().id_orcamento;
    pendente_ = n;
    // Exibir has to come first: it gives the table widget the extra row that is then selected.
    Exibir();
    DBGrid1->setCurrentCell(n, 0);
}

void TFrm_Metas_20::salvar()
{
    const int r = linhaAtual();
    if (r < 0 || tabela.linhas[r].total())
        return; // the totals row is no goal row
    // The row's seq is noted first and used to find the row again after the totals are redone, so
    // the reselection does not depend on its index.
    const int seq = tabela.linhas[r].seq;
    metas20::Salvar(tabela.linhas[r]);
    pendente_ = -1;
    tabela.CalcularTotais();
    tabela.CalcularParetos();
    Exibir();
    for (int i = 0; i < tabela.linhas.size(); ++i)
        if (tabela.linhas[i].seq == seq && !tabela.linhas[i].total())
            DBGrid1->setCurrentCell(i, 0);
    // Done after the reselection, which may have filled the panel. The boxes end up empty until a
    // selection or month change fills them again.
    for (QLineEdit* e : {Edit_Unidade, Edit_FAT_AANT, Edit_MET_AATU, Edit_FAT_AATU})
        e->clear();
}

void TFrm_Metas_20::cancelar()
{
    for (QLineEdit* e : {Edit_Unidade, Edit_FAT_AANT, Edit_MET_AATU, Edit_FAT_AATU})
        e->clear();
    // Removes just a new row that is still pending. Other rows stay, with the values SairEdicao
    // has already put in them. The bounds test protects removeAt should the table have become
    // shorter.
    if (pendente_ >= 0 && pendente_ < tabela.linhas.size()) {
        tabela.linhas.removeAt(pendente_);
        pendente_ = -1;
        Exibir();
    }
}

// From "Fev" (id 1) to "Abr" (id 3) accumulates months 2 to 4. mes1 is borrowed for the start
// month and must be put back afterwards, or edits in the panel would go to the wrong month.
void TFrm_Metas_20::Acumular()
{
    mes1 = ButtonGroup2->checkedId() + 1;
    mes2 = ButtonGroup3->checkedId() + 1;
    tabela.Acumular(mes1, mes2);
    // The panel keeps addressing the month chosen in the monthly tab.
    mes1 = ButtonGroup1->checkedId() + 1;
    Exibir();
    // Group 13 is the accumulated one, columns 73 to 78, just redrawn by Exibir.
    ExibirGrupo(13);
}
