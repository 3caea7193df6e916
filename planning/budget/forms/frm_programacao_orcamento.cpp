/*
 * Shows one budget as a tree grid with an edit panel beside it, and serves two screens from one
 * base: the budget, where figures are typed, and the income statement, which shows only realized
 * figures. TDemonstrativo owns the node tree; ModeloArvoreOrcamento holds a reference to it and
 * hands raw node pointers to the view, so a rebuild of the tree must sit between inicioReset and
 * fimReset. Choosing a budget rebuilds the tree, choosing a month swaps the visible column group,
 * and focusing a row fills the boxes. Saving passes the typed texts to TDemonstrativo::Salvar and
 * then repaints. Both prints leave through the replaceable SaidaRelatorio.
 */
#include "planning/budget/forms/frm_programacao_orcamento.h"

#include "app/db/dm_bd.h"
#include "app/formatacao.h"
#include "planning/dm_programacao.h"
#include "planning/forms/frm_nivel_relatorio.h"
#include "planning/forms/visualizacao_planejamento.h"
#include "platform/dialogs/dialogs.h"
#include "platform/report/documento.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QRegularExpressionValidator>
#include <QTreeView>
#include <QVBoxLayout>

using namespace planejamento;

namespace {

// The position in this list is the period group number used by the month combo, the model's
// columns and Salvar, so the order must not change. January has no accumulated entry; from
// February on each month is followed by its "AC" one, so group 3 is "Março" and group 4 "AC
// Março".
const char* const kPeriodos[QuantidadePeriodos] = {
    "Janeiro", "Fevereiro", "AC Fevereiro", "Março", "AC Março", "Abri", "AC Abri", "Maio", "AC Maio",
    "Junho", "AC Junho", "Julho", "AC Julho", "Agosto", "AC Agosto", "Setembro", "AC Setembro",
    "Outubro", "AC Outubro", "Novembro", "AC Novembro", "Dezembro", "AC Dezembro"};

// Column kinds within a period group of the tree grid.
int deslocamento(int coluna) { return (coluna - ModeloArvoreOrcamento::PrimeiraColunaPeriodo) % ModeloArvoreOrcamento::ColunasPorPeriodo; }
// With nine columns to a period, the column 22 places after the first period column gives 22 / 9 =
// group 2 ("AC Fevereiro") and 22 % 9 = offset 4, the realized value. Neither function means
// anything outside the range tested by ehColunaPeriodo.
int grupoDaColuna(int coluna) { return (coluna - ModeloArvoreOrcamento::PrimeiraColunaPeriodo) / ModeloArvoreOrcamento::ColunasPorPeriodo; }
// The period columns end where ColunaTipo begins, so the type and source columns must stay after
// them.
bool ehColunaPeriodo(int coluna)
{
    return coluna >= ModeloArvoreOrcamento::PrimeiraColunaPeriodo && coluna < ModeloArvoreOrcamento::ColunaTipo;
}
// Within a group the offsets run in three blocks of separator, value and percentage: 0 to 2
// projected, 3 to 5 realized, 6 to 8 variation.
bool ehSeparador(int d) { return d == 0 || d == 3 || d == 6; }
bool ehPercentual(int d) { return d == 2 || d == 5 || d == 8; }
// Separators have no figure and would fall into the default as POR_VAR, so callers must rule them
// out with ehSeparador first.
Coluna colunaDe(int d)
{
    switch (d) {
    case 1: return PRO;
    case 2: return POR_PRO;
    case 4: return REA;
    case 5: return POR_REA;
    case 7: return VAR;
    default: return POR_VAR;
    }
}

// Cells as the style paints them (background by row style), with the grid's horizontal line in
// silver under each row.
class LinhaGradeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(p, option, index);
        // The pen is restored afterwards because the view paints all its cells with the same
        // painter.
        p->save();
        p->setPen(QColor(192, 192, 192));
        p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        p->restore();
    }
};

// Reports a failure caught in a slot, so that the exception does not travel on into Qt's event
// loop.
void mostrarErro(const std::exception& e)
{
    zel::ui::Dialogs::instance().error(QString::fromStdString(e.what()));
}

} // namespace

// ---- tree model ------------------------------------------------------------------------------

ModeloArvoreOrcamento::ModeloArvoreOrcamento(ArvoreOrcamento& arvore, QObject* parent)
    : QAbstractItemModel(parent), arvore_(arvore), titulos_(QuantidadeColunas)
{
}

// An invalid index gives null, which callers use as "no row"; the pointer in a valid one is good
// only while the tree keeps its nodes.
NoArvore* ModeloArvoreOrcamento::no(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<NoArvore*>(index.internalPointer()) : nullptr;
}

QModelIndex ModeloArvoreOrcamento::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || column < 0 || column >= QuantidadeColunas)
        return {};
    // An invalid parent stands for the invisible root, whose children are the statement's top
    // lines.
    const auto& filhos = parent.isValid() ? no(parent)->filhos : arvore_.raizes();
    if (row >= int(filhos.size()))
        return {};
    return createIndex(row, column, filhos[size_t(row)].get());
}

// The index returned has column 0 whatever the child's column, in line with rowCount, which gives
// children to column 0 only.
QModelIndex ModeloArvoreOrcamento::parent(const QModelIndex& child) const
{
    NoArvore* n = no(child);
    if (!n || !n->pai)
        return {};
    NoArvore* p = n->pai;
    int linha = 0;
    if (p->pai) {
        linha = p->linha();
    } else {
        // A top line has no parent node to be counted under, so its row is found by searching the
        // roots for the pointer.
        const auto& r = arvore_.raizes();
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i].get() == p)
                linha = int(i);
    }
    return createIndex(linha, 0, p);
}

// The way back from a node to an index, used to focus a row from code. A null node, or a top node
// that is not in this tree, gives an invalid index.
QModelIndex ModeloArvoreOrcamento::indiceDe(NoArvore* n, int coluna) const
{
    if (!n)
        return {};
    if (!n->pai) {
        const auto& r = arvore_.raizes();
        for (size_t i = 0; i < r.size(); ++i)
            if (r[i].get() == n)
                return createIndex(int(i), coluna, n);
        return {};
    }
    return createIndex(n->linha(), coluna, n);
}

int ModeloArvoreOrcamento::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only the first column has children; without this the other cells of a row
    // would each report the same children again.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(parent.isValid() ? no(parent)->filhos.size() : arvore_.raizes().size());
}

int ModeloArvoreOrcamento::columnCount(const QModelIndex&) const { return QuantidadeColunas; }

QString ModeloArvoreOrcamento::Texto(const TTreeData& l, int coluna)
{
    switch (coluna) {
    case 0: return l.F_Id_Centro_Custo;
    case 1: return l.F_Unidade;
    case 2: return l.F_Nivel;
    case ColunaTipo: return l.F_Tipo;
    case ColunaFonte: return l.F_fonte;
    default: break;
    }
    // Must come before deslocamento and grupoDaColuna, whose results are meaningless for a column
    // outside the periods.
    if (!ehColunaPeriodo(coluna))
        return QString();
    const int d = deslocamento(coluna);
    if (ehSeparador(d))
        return QString();
    return l.valor(grupoDaColuna(coluna), colunaDe(d));
}

// Picks the colour by the row's source first and by the column second. The lighter "digitavel"
// shade marks cells that take typing: the projected percentage of the product cost, and the
// projected and realized values of an investment line. An invalid colour means the cell keeps the
// view's normal background.
QColor ModeloArvoreOrcamento::Fundo(const TTreeData& l, int coluna)
{
    const QColor forte(132, 190, 255), medio(170, 210, 255), claro(206, 230, 255), digitavel(211, 254, 255),
        valor(211, 254, 252);
    const bool periodo = ehColunaPeriodo(coluna);
    // Outside the periods the offset is -1, which matches none of the tests below, so the other
    // columns of the product cost and investment rows get the plain shade.
    const int d = periodo ? deslocamento(coluna) : -1;
    if (periodo && ehSeparador(d))
        return {};
    const QString& f = l.F_fonte;
    if (f == Fonte::Faturamento)
        return forte;
    if (f == Fonte::Grupo || f == Fonte::Calculada)
        return medio;
    if (f == Fonte::Categoria)
        return claro;
    if (f == Fonte::CustoProduto)
        return d == 2 ? digitavel : medio;
    if (f == Fonte::Investimento)
        return d == 1 || d == 4 ? digitavel : medio;
    // What remains are rows of none of the sources tested above: values in one shade, percentages
    // in a lighter one.
    if (periodo)
        return ehPercentual(d) ? claro : valor;
    // The caption column keeps its own colour.
    return coluna == 1 ? valor : QColor();
}

QVariant ModeloArvoreOrcamento::data(const QModelIndex& index, int role) const
{
    NoArvore* n = no(index);
    if (!n)
        return {};
    const TTreeData& l = n->dados;
    switch (role) {
    case Qt::DisplayRole:
        return Texto(l, index.column());
    case Qt::BackgroundRole: {
        const QColor c = Fundo(l, index.column());
        // An empty QVariant lets the style use its default background; an invalid QColor must not
        // be handed over as if it were one.
        return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::FontRole:
        if (l.F_fonte == Fonte::Faturamento) {
            QFont f;
            f.setBold(true);
            f.setPointSize(10);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole:
        if (ehColunaPeriodo(index.column()))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant ModeloArvoreOrcamento::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= QuantidadeColunas)
        return {};
    // The caption column has a fixed title; the period titles are put in titulos_ by ExibirColunas
    // when a month is first shown.
    if (section == 1)
        return QStringLiteral("Plano de Contas");
    return titulos_[section];
}

void ModeloArvoreOrcamento::setTitulo(int coluna, const QString& titulo)
{
    // The comparison avoids a header repaint when the same month is shown again with the same
    // titles.
    if (coluna >= 0 && coluna < QuantidadeColunas && titulos_[coluna] != titulo) {
        titulos_[coluna] = titulo;
        emit headerDataChanged(Qt::Horizontal, coluna, coluna);
    }
}

// For changed figures in an unchanged set of nodes, since no index is remapped here. The
// dataChanged range spans only the top lines; the layout signals make the view refresh the nested
// rows too. After nodes are added or removed a model reset is needed instead.
void ModeloArvoreOrcamento::valoresMudaram()
{
    emit layoutAboutToBeChanged();
    emit layoutChanged();
    emit dataChanged(index(0, 0), index(rowCount() - 1, QuantidadeColunas - 1));
}

// ---- screen ----------------------------------------------------------------------------------

TFrm_Programacao_OrcamentoBase::TFrm_Programacao_OrcamentoBase(QWidget* AOwner, bool somenteRealizado)
    : TTelaProgramacao(AOwner), somenteRealizado_(somenteRealizado),
      dem_(std::make_unique<TDemonstrativo>(DM_Programacao()))
{
    // The model keeps a reference to the tree inside dem_, so dem_ has to exist before it and must
    // not be replaced while the model lives.
    modelo_ = new ModeloArvoreOrcamento(dem_->VTT, this);
    montar();
}

TFrm_Programacao_OrcamentoBase::~TFrm_Programacao_OrcamentoBase()
{
    // The view lets go of the model before the tree goes.
    VTT->setModel(nullptr);
}

void TFrm_Programacao_OrcamentoBase::montar()
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    Panel3 = new QLabel(QStringLiteral("Registros"), this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setAlignment(Qt::AlignCenter);
    Panel3->setStyleSheet(QStringLiteral("background-color: #4a6f9c; color: white; font-weight: bold; padding: 4px;"));
    raiz->addWidget(Panel3);

    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(6, 6, 6, 6);
    Label12 = new QLabel(QStringLiteral("Orçamento Geral"), this);
    ComboBox_OrcamentoGeral = new QComboBox(this);
    ComboBox_OrcamentoGeral->setObjectName(QStringLiteral("ComboBox_OrcamentoGeral"));
    ComboBox_OrcamentoGeral->setEditable(false);
    ComboBox_OrcamentoGeral->setMinimumWidth(260);
    Btn_AtualizarCombo = new QPushButton(QStringLiteral("Atualizar"), this);
    Btn_AtualizarCombo->setObjectName(QStringLiteral("Btn_AtualizarCombo"));
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    // The second print: the statement as the screen shows it, as a picture.
    btnImprimirTela = new QPushButton(QStringLiteral("Imprimir Tela"), this);
    btnImprimirTela->setObjectName(QStringLiteral("btnImprimirTela"));
    barra->addWidget(Label12);
    barra->addWidget(ComboBox_OrcamentoGeral);
    barra->addWidget(Btn_AtualizarCombo);
    barra->addWidget(btnImprimir);
    barra->addWidget(btnImprimirTela);
    barra->addStretch();
    raiz->addLayout(barra);

    auto* corpo = new QHBoxLayout;
    corpo->setContentsMargins(0, 0, 0, 0);
    VTT = new QTreeView(this);
    VTT->setObjectName(QStringLiteral("VTT"));
    VTT->setModel(modelo_);
    VTT->setSelectionBehavior(QAbstractItemView::SelectRows);
    VTT->setSelectionMode(QAbstractItemView::SingleSelection);
    VTT->setEditTriggers(QAbstractItemView::NoEditTriggers);
    VTT->setUniformRowHeights(true);
    VTT->setAllColumnsShowFocus(true);
    VTT->header()->setStretchLastSection(false);
    VTT->header()->setSectionsMovable(false);
    VTT->setItemDelegate(new LinhaGradeDelegate(VTT));
    // These columns carry the row's id, level, type and source and are never shown. As column 0 is
    // among them, the expand marks have to be moved to the caption column with setTreePosition.
    for (int c : {0, 2, int(ModeloArvoreOrcamento::ColunaTipo), int(ModeloArvoreOrcamento::ColunaFonte)})
        VTT->setColumnHidden(c, true);
    VTT->setColumnWidth(1, somenteRealizado_ ? 300 : 200);
    corpo->addWidget(VTT, 1);

    Panel_Orcamento = new QWidget(this);
    Panel_Orcamento->setObjectName(QStringLiteral("Panel_Orcamento"));
    Panel_Orcamento->setFixedWidth(260);
    auto* p = new QGridLayout(Panel_Orcamento);
    Label3 = new QLabel(QStringLiteral("Mês"), Panel_Orcamento);
    ComboBox_Mes = new QComboBox(Panel_Orcamento);
    ComboBox_Mes->setObjectName(QStringLiteral("ComboBox_Mes"));
    // Filled before the combo's signal is connected, so adding the first item does not trigger a
    // month change on a half-built screen.
    for (const char* per : kPeriodos)
        ComboBox_Mes->addItem(QString::fromUtf8(per));
    p->addWidget(Label3, 0, 0);
    p->addWidget(ComboBox_Mes, 0, 1, 1, 2);
    Lbl_PlanoContas = new QLabel(Panel_Orcamento);
    Lbl_PlanoContas->setObjectName(QStringLiteral("Lbl_PlanoContas"));
    QFont negrito = Lbl_PlanoContas->font();
    negrito.setBold(true);
    Lbl_PlanoContas->setFont(negrito);
    Lbl_PlanoContas->setWordWrap(true);
    p->addWidget(Lbl_PlanoContas, 1, 0, 1, 3);
    // Only digits and one comma: the figures are typed without sign or thousands points.
    auto* validador = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*,?[0-9]*")), this);
    // Collects the widgets that the income statement hides. The month label and combo are left out
    // on purpose of the list, so the month can be chosen on both screens.
    QList<QWidget*> edicao{Lbl_PlanoContas};
    // Builds one labelled box on grid row r and returns it. The event filter is what brings focus
    // changes to entrouEm, and each widget made is added to edicao.
    auto linha = [&](int r, const char* nome, const char* rotulo, bool percentual) {
        auto* l = new QLabel(QString::fromUtf8(rotulo), Panel_Orcamento);
        auto* e = new QLineEdit(Panel_Orcamento);
        e->setObjectName(QLatin1String(nome));
        e->setValidator(validador);
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
        p->addWidget(l, r, 0);
        p->addWidget(e, r, 1);
        edicao << l << e;
        if (percentual) {
            auto* pc = new QLabel(QStringLiteral("%"), Panel_Orcamento);
            p->addWidget(pc, r, 2);
            edicao << pc;
        }
        return e;
    };
    Edt_Projetado = linha(2, "Edt_Projetado", "Projetado", false);
    Edt_Pro_Persentual = linha(3, "Edt_Pro_Persentual", "Percentual", true);
    Edt_Realizado = linha(4, "Edt_Realizado", "Realizado", false);
    Edt_Rea_Persentual = linha(5, "Edt_Rea_Persentual", "Percentual", true);
    Edt_Variacao = linha(6, "Edt_Variacao", "Variação", false);
    Edt_Var_Persentual = linha(7, "Edt_Var_Persentual", "Percentual", true);
    Edt_Variacao->setReadOnly(true);
    Edt_Var_Persentual->setReadOnly(true);
    Btn_Salvar = new QPushButton(QStringLiteral("Salvar"), Panel_Orcamento);
    Btn_Salvar->setObjectName(QStringLiteral("Btn_Salvar"));
    p->addWidget(Btn_Salvar, 8, 1);
    edicao << Btn_Salvar;
    p->setRowStretch(9, 1);
    corpo->addWidget(Panel_Orcamento);
    raiz->addLayout(corpo, 1);

    // The income statement keeps the edit panel but never shows it.
    if (somenteRealizado_)
        for (QWidget* w : edicao)
            w->setVisible(false);

    // Clearing the choice gives index -1 and opens nothing. Picking the budget already chosen
    // raises no signal either, which is why Btn_AtualizarCombo calls the same method to read it
    // again.
    connect(ComboBox_OrcamentoGeral, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && !ComboBox_OrcamentoGeral->signalsBlocked())
            AbrirOrcamento();
    });
    connect(Btn_AtualizarCombo, &QPushButton::clicked, this, [this] { AbrirOrcamento(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(btnImprimirTela, &QPushButton::clicked, this, [this] { btnImprimirTelaClick(); });
    connect(ComboBox_Mes, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        // The combo counts from 0 and ExibirMes from 1. The focused row is then shown again
        // because the boxes hold the figures of one month only.
        ExibirMes(i + 1);
        if (NoArvore* n = NoFocado())
            ExibirLinha(n->dados);
    });
    // Has to be connected after setModel, because the view creates a new selection model each time
    // it is given a model.
    connect(VTT->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& atual) {
        if (NoArvore* n = modelo_->no(atual))
            ExibirLinha(n->dados);
    });
    // textEdited fires for typing but not for setText, so editado can write into the other boxes
    // without calling itself again.
    connect(Edt_Projetado, &QLineEdit::textEdited, this, [this] { editado(Edt_Projetado); });
    connect(Edt_Realizado, &QLineEdit::textEdited, this, [this] { editado(Edt_Realizado); });
    connect(Edt_Pro_Persentual, &QLineEdit::textEdited, this, [this] { editado(Edt_Pro_Persentual); });
    connect(Btn_Salvar, &QPushButton::clicked, this, [this] { Btn_SalvarClick(); });
}

// Brings the built screen to its starting state: connection open, budget list loaded, January
// shown, no budget chosen, tree and edit panel empty. A database error is shown and the rest still
// runs, so the screen opens anyway.
void TFrm_Programacao_OrcamentoBase::Iniciar()
{
    DM_Bd().Conecta(true, true);
    TDM_Programacao& dm = DM_Programacao();
    try {
        const zel::db::DataSet& orc = *dm.CDS_Orcamento_Geral;
        // The id comes from the row the list dataset already stands on, if it is open and has
        // rows; this happens before CarregarOrcamentos loads the list again.
        dm.AbrirTotalFaturamento(orc.active() && !orc.isEmpty() ? orc.field(QStringLiteral("id")).asString() : QString());
        titulo = QStringLiteral("Orçamento");
        CarregarOrcamentos();
    } catch (const std::exception& e) {
        mostrarErro(e);
    }
    // Signals are held back so that the month is shown once, by the direct call to ExibirMes, even
    // when the combo already stood at 0.
    ComboBox_Mes->blockSignals(true);
    ComboBox_Mes->setCurrentIndex(0);
    ComboBox_Mes->blockSignals(false);
    ExibirMes(1);
    VTT->setTreePosition(1);
    HabilitarEdicao(false);
    modelo_->inicioReset();
    dem_->LimparArvore();
    modelo_->fimReset();
    ComboBox_OrcamentoGeral->blockSignals(true);
    ComboBox_OrcamentoGeral->setCurrentIndex(-1);
    ComboBox_OrcamentoGeral->blockSignals(false);
}

void TFrm_Programacao_OrcamentoBase::onClose() { DM_Programacao().FecharOrcamento(); }

// Fills the combo and OrcamentoGeralIdArray side by side: the id at position i belongs to combo
// item i, and AbrirOrcamento relies on that. Sorting or filtering one without the other would open
// the wrong budget.
void TFrm_Programacao_OrcamentoBase::CarregarOrcamentos()
{
    TDM_Programacao& dm = DM_Programacao();
    dm.AbrirOrcamentosGerais();
    zel::db::DataSet& ds = *dm.CDS_Orcamento_Geral;
    OrcamentoGeralIdArray.clear();
    ComboBox_OrcamentoGeral->blockSignals(true);
    ComboBox_OrcamentoGeral->clear();
    for (ds.first(); !ds.eof(); ds.next()) {
        ComboBox_OrcamentoGeral->addItem(ds.field(QStringLiteral("nome")).asString());
        OrcamentoGeralIdArray << ds.field(QStringLiteral("id")).asInteger();
    }
    ComboBox_OrcamentoGeral->setCurrentIndex(-1);
    ComboBox_OrcamentoGeral->blockSignals(false);
    // With no budget chosen there is nothing to refresh or print; AbrirOrcamento turns the three
    // buttons on.
    Btn_AtualizarCombo->setEnabled(false);
    btnImprimir->setEnabled(false);
    btnImprimirTela->setEnabled(false);
}

// Rebuilds the tree for the budget chosen in the combo. An index outside the id list leaves the
// tree empty and ends in the same message as a budget that is not found.
void TFrm_Programacao_OrcamentoBase::AbrirOrcamento()
{
    Btn_AtualizarCombo->setEnabled(true);
    btnImprimir->setEnabled(true);
    btnImprimirTela->setEnabled(true);
    const int i = ComboBox_OrcamentoGeral->currentIndex();
    bool achou = false;
    // The old nodes are freed below while the view still holds pointers to them, so the reset must
    // start before that and be closed on the error path as well.
    modelo_->inicioReset();
    try {
        dem_->LimparArvore();
        if (i >= 0 && i < OrcamentoGeralIdArray.size())
            achou = dem_->AbrirOrcamento(OrcamentoGeralIdArray[i]);
    } catch (const std::exception& e) {
        modelo_->fimReset();
        VTT->expandAll();
        mostrarErro(e);
        return;
    }
    modelo_->fimReset();
    VTT->expandAll();
    // The reset leaves no current row, so the boxes are emptied and locked until a row is focused
    // again.
    HabilitarEdicao(false);
    if (!achou)
        zel::ui::Dialogs::instance().information(QStringLiteral("Ocorreu um erro ao abrir orçamento, tente novamente!"));
}

// Takes the month counted from 1. All groups are hidden before one is shown, so at most one is
// visible, and a number out of range leaves none.
void TFrm_Programacao_OrcamentoBase::ExibirMes(int k)
{
    for (int g = 0; g < QuantidadePeriodos; ++g)
        ExibirColunas(g, false);
    if (k >= 1 && k <= QuantidadePeriodos)
        ExibirColunas(k - 1, true);
}

// Shows or hides the columns of one period; group 2, for example, starts 2 * 9 = 18 columns after
// the first period column. Titles and widths are set on showing, not on hiding.
void TFrm_Programacao_OrcamentoBase::ExibirColunas(int grupo, bool mostrar)
{
    const int c0 = ModeloArvoreOrcamento::PrimeiraColunaPeriodo + grupo * ModeloArvoreOrcamento::ColunasPorPeriodo;
    if (!mostrar) {
        for (int d = 0; d < ModeloArvoreOrcamento::ColunasPorPeriodo; ++d)
            VTT->setColumnHidden(c0 + d, true);
        return;
    }
    static const char* const titulos[9] = {"", "Projetado", "Percentual", "", "Realizado", "Percentual",
                                           "", "Variação", "Percentual"};
    const int wValor = somenteRealizado_ ? 140 : 120;
    const int wPerc = somenteRealizado_ ? 120 : 80;
    for (int d = 0; d < ModeloArvoreOrcamento::ColunasPorPeriodo; ++d) {
        modelo_->setTitulo(c0 + d, QString::fromUtf8(titulos[d]));
        // The income statement keeps offsets 3 to 5 only: the separator, the realized value and
        // its percentage.
        VTT->setColumnHidden(c0 + d, somenteRealizado_ && (d < 3 || d > 5));
        VTT->setColumnWidth(c0 + d, ehSeparador(d) ? 20 : ehPercentual(d) ? wPerc : wValor);
    }
}

// Empties the caption and the boxes whether it switches on or off, so callers must fill them
// afterwards.
void TFrm_Programacao_OrcamentoBase::HabilitarEdicao(bool ligado)
{
    Lbl_PlanoContas->clear();
    for (QLineEdit* e : {Edt_Projetado, Edt_Pro_Persentual, Edt_Realizado, Edt_Rea_Persentual, Edt_Variacao, Edt_Var_Persentual}) {
        e->clear();
        e->setEnabled(ligado);
    }
    Btn_Salvar->setEnabled(ligado);
}

// Narrows what HabilitarEdicao(true) opened, according to the row's type and level. The tests are
// not exclusive and the last match wins; a row that matches none keeps its projected and realized
// boxes open.
void TFrm_Programacao_OrcamentoBase::HabilitarPorTipo(const QString& tipo, const TTreeData& l)
{
    auto definir = [&](bool pro, bool rea, bool proPerc, bool reaPerc) {
        Edt_Projetado->setEnabled(pro);
        Edt_Realizado->setEnabled(rea);
        Edt_Pro_Persentual->setEnabled(proPerc);
        Edt_Rea_Persentual->setEnabled(reaPerc);
    };
    // For percentage types the projected percentage is what is typed, and the amount follows from
    // it in editado.
    if (TipoPercentual(tipo))
        definir(false, false, true, false);
    if ((tipo == QLatin1String("3") || tipo == QLatin1String("4")) && l.F_Nivel == QLatin1String("2"))
        definir(true, false, false, false);
    if (tipo == QLatin1String("4") && l.F_Nivel == QLatin1String("0"))
        definir(true, true, false, false);
    Edt_Variacao->setEnabled(false);
    Edt_Var_Persentual->setEnabled(false);
}

// Loads the focused row into the panel for the month in the combo. The order matters: open all
// boxes, narrow them by type, then apply the product cost and accumulated period rules, and only
// then write the texts, since HabilitarEdicao clears them.
void TFrm_Programacao_OrcamentoBase::ExibirLinha(const TTreeData& l)
{
    Lbl_PlanoContas->setText(l.F_Unidade);
    if (!TDemonstrativo::Editavel(l)) {
        HabilitarEdicao(false);
        return;
    }
    HabilitarEdicao(true);
    HabilitarPorTipo(l.F_Tipo, l);
    // For the product cost the only box not locked here is the projected percentage.
    if (l.F_Id_Centro_Custo == QLatin1String("custoproduto")) {
        for (QLineEdit* e : {Edt_Projetado, Edt_Realizado, Edt_Rea_Persentual, Edt_Variacao, Edt_Var_Persentual})
            e->setEnabled(false);
        Btn_Salvar->setEnabled(true);
    }
    const int g = ComboBox_Mes->currentIndex();
    // An accumulated period is locked but still shown: there is no return here, so its figures are
    // written into the disabled boxes below.
    if (EhAcumulado(g))
        HabilitarEdicao(false);
    if (g < 0)
        return;
    // Set again because HabilitarEdicao has cleared the caption by now.
    Lbl_PlanoContas->setText(l.F_Unidade);
    try {
        Edt_Projetado->setText(RetirarPontos(l.valor(g, PRO)));
        Edt_Pro_Persentual->setText(PercentualToStr(l.valor(g, POR_PRO)));
        Edt_Realizado->setText(RetirarPontos(l.valor(g, REA)));
        Edt_Rea_Persentual->setText(PercentualToStr(l.valor(g, POR_REA)));
        Edt_Variacao->setText(RetirarPontos(l.valor(g, VAR)));
        Edt_Var_Persentual->setText(PercentualToStr(l.valor(g, POR_VAR)));
    } catch (const std::exception& e) {
        mostrarErro(e);
    }
    // The texts just loaded were not derived from a typed percentage, so the extra rounding in
    // editado starts switched off for each row shown.
    percentualDigitado_ = false;
}

// The month's revenue total that percentages are taken of: the field T_, the group's code, then
// _REA for the realized column and _PRO for any other. Without a month, or in an accumulated
// period, the text is empty.
QString TFrm_Programacao_OrcamentoBase::baseMes(Coluna c) const
{
    const int g = ComboBox_Mes->currentIndex();
    if (g < 0 || EhAcumulado(g))
        return QString();
    return DM_Programacao().TotalFat(QStringLiteral("T_%1_%2").arg(CodigoGrupo(g), c == REA ? QStringLiteral("REA") : QStringLiteral("PRO")));
}

// Keeps the boxes consistent while one is typed in. A projected or realized value updates its own
// percentage, a projected percentage updates the projected value, and the variation is then worked
// out from both values. Nothing is saved here.
void TFrm_Programacao_OrcamentoBase::editado(QLineEdit* origem)
{
    // A text that cannot be read yet (a lone comma) leaves the other boxes as they are.
    try {
        if (origem == Edt_Projetado) {
            Edt_Pro_Persentual->setText(Percentual(Edt_Projetado->text(), baseMes(PRO)));
            percentualDigitado_ = false;
        } else if (origem == Edt_Realizado) {
            Edt_Rea_Persentual->setText(Percentual(Edt_Realizado->text(), baseMes(REA)));
        } else if (origem == Edt_Pro_Persentual) {
            QString valor;
            try {
                const double g = ConverterValor(baseMes(PRO));
                const double p = ConverterValor(Edt_Pro_Persentual->text());
                // With a revenue of 2000 and 12,5 typed, 2000 * 12,5 = 25000, and divided by 100
                // that gives 250 as the projected value.
                valor = TextoNumero(ArredondarCasas(ArredondarCasas(g * p, 2) / 100, 2));
            } catch (const std::exception&) {
                // If the revenue or the percentage cannot be converted, the projected value
                // becomes 0 and the variation is still computed.
                valor = QStringLiteral("0");
            }
            Edt_Projetado->setText(valor);
            percentualDigitado_ = true;
        }
        // Realized minus projected: 300 realized against 250 projected gives 50. When less is
        // realized the result is negative, which the read-only box can show because setText is not
        // held back by the validator.
        double variacao = ConverterValor(Edt_Realizado->text()) - ConverterValor(Edt_Projetado->text());
        // Stays in force after a percentage was typed, even if the realized value is edited next,
        // until a projected value is typed or a row is shown again.
        if (percentualDigitado_)
            variacao = ArredondarCasas(variacao, 2);
        Edt_Variacao->setText(TextoNumero(variacao));
        Edt_Var_Persentual->setText(VariacaoPercentual(Edt_Realizado->text(), Edt_Projetado->text()));
    } catch (const std::exception&) {
    }
}

// Empties a box that holds zero when it gets the focus, so the user need not delete the 0 first.
// clear does not raise textEdited, so the other boxes keep their texts.
void TFrm_Programacao_OrcamentoBase::entrouEm(QLineEdit* e)
{
    if (!e->isEnabled() || e->isReadOnly())
        return;
    try {
        if (ConverterValor(e->text()) == 0)
            e->clear();
    } catch (const std::exception&) {
    }
}

bool TFrm_Programacao_OrcamentoBase::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn)
        if (auto* le = qobject_cast<QLineEdit*>(o))
            entrouEm(le);
    // The event is only observed; passing it on lets the box handle its focus as usual.
    return TTelaProgramacao::eventFilter(o, e);
}

NoArvore* TFrm_Programacao_OrcamentoBase::NoFocado() const { return modelo_->no(VTT->currentIndex()); }

void TFrm_Programacao_OrcamentoBase::FocarNo(NoArvore* no)
{
    // Column 1 is used because column 0 is hidden. A null node gives an invalid index, which
    // leaves no row current.
    VTT->setCurrentIndex(modelo_->indiceDe(no, 1));
}

// Saves the focused row for the month in the combo. An exception leaves the grid as it was; any
// returned result refreshes it, and all but Salvo also show their message.
void TFrm_Programacao_OrcamentoBase::Btn_SalvarClick()
{
    zel::ui::Dialogs& d = zel::ui::Dialogs::instance();
    if (ComboBox_OrcamentoGeral->currentIndex() < 0) {
        d.information(TDemonstrativo::Mensagem(TDemonstrativo::Resultado::SemOrcamento));
        return;
    }
    NoArvore* n = NoFocado();
    // Rows of a percentage type store the percentage, not the amount derived from it, so the text
    // comes from the other box.
    const QString projetado = n && TipoPercentual(n->dados.F_Tipo) ? Edt_Pro_Persentual->text() : Edt_Projetado->text();
    TDemonstrativo::Resultado r;
    try {
        r = dem_->Salvar(n, ComboBox_Mes->currentIndex(), projetado, Edt_Realizado->text());
    } catch (const std::exception& e) {
        mostrarErro(e);
        return;
    }
    modelo_->valoresMudaram();
    if (r != TDemonstrativo::Resultado::Salvo)
        d.information(TDemonstrativo::Mensagem(r));
}

// Returns a reference to one function object shared by both screens, so assigning to it replaces
// the dialog, for instance in a test. An empty optional means the user cancelled.
std::function<std::optional<NivelRelatorio>(QWidget*)>& TFrm_Programacao_OrcamentoBase::EscolherNivel()
{
    static std::function<std::optional<NivelRelatorio>(QWidget*)> f = [](QWidget* dono) -> std::optional<NivelRelatorio> {
        TfrmNivelRelatorio dlg(dono);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        // The dialog's item number is cast directly, so the order of its items must match the
        // values of NivelRelatorio.
        return NivelRelatorio(dlg.ItemIndex());
    };
    return f;
}

// Replaceable in the same way as EscolherNivel; both print buttons send their finished document
// through it.
std::function<void(const zel::report::Documento&, QWidget*)>& TFrm_Programacao_OrcamentoBase::SaidaRelatorio()
{
    static std::function<void(const zel::report::Documento&, QWidget*)> f = &VisualizarPlanejamento;
    return f;
}

// Prints the statement as a report: asks for the level, copies the tree's rows for the chosen
// period into the print dataset and builds the document from it. Cancelling the level dialog stops
// before anything is filled.
void TFrm_Programacao_OrcamentoBase::btnImprimirClick()
{
    const std::optional<NivelRelatorio> nivel = EscolherNivel()(this);
    if (!nivel)
        return;
    try {
        const int g = std::max(0, ComboBox_Mes->currentIndex());
        if (!cds_)   // one print dataset per screen, emptied and refilled by each print
            cds_ = somenteRealizado_ ? CriarCdsDRE() : CriarCdsOrcamento();
        if (somenteRealizado_)
            PreencherDRE(*cds_, dem_->VTT, g, *nivel);
        else
            PreencherOrcamento(*cds_, dem_->VTT, g, *nivel);
        filtro_ = FiltroRelatorio(ComboBox_OrcamentoGeral->currentText(), ComboBox_Mes->currentText());
        const zel::report::Documento doc =
            somenteRealizado_ ? DocumentoDRE(*cds_, filtro_) : DocumentoOrcamento(*cds_, filtro_);
        SaidaRelatorio()(doc, this);
    } catch (const std::exception& e) {
        mostrarErro(e);
    }
}

QImage TFrm_Programacao_OrcamentoBase::ImagemDemonstrativo() const
{
    // A copy of the tree with the screen's columns, widths and open rows, tall and wide enough to
    // show every row without scrolling, painted off the screen.
    struct ArvoreImpressa : QTreeView {
        using QTreeView::rowHeight;
    } copia;
    // The copy must be shown to get a real layout and row heights; this attribute lets show do
    // that without a window appearing.
    copia.setAttribute(Qt::WA_DontShowOnScreen);
    copia.setFont(VTT->font());
    // The model is shared, not copied; open rows, widths and hidden columns belong to each view,
    // so they are carried over one by one.
    copia.setModel(modelo_);
    copia.setItemDelegate(new LinhaGradeDelegate(&copia));
    copia.setSelectionMode(QAbstractItemView::NoSelection);
    copia.setFocusPolicy(Qt::NoFocus);
    copia.setUniformRowHeights(true);
    copia.setFrameShape(QFrame::NoFrame);
    copia.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    copia.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    copia.header()->setStretchLastSection(false);
    copia.setTreePosition(1);
    int largura = 0;
    for (int c = 0; c < modelo_->columnCount(); ++c) {
        copia.setColumnHidden(c, VTT->isColumnHidden(c));
        copia.setColumnWidth(c, VTT->columnWidth(c));
        if (!VTT->isColumnHidden(c))
            largura += VTT->columnWidth(c);
    }
    // Opens in the copy what is open on the screen. It does not go below a closed row, as nothing
    // there is visible.
    std::function<void(const QModelIndex&)> abrir = [&](const QModelIndex& pai) {
        for (int r = 0; r < modelo_->rowCount(pai); ++r) {
            const QModelIndex i = modelo_->index(r, 0, pai);
            if (VTT->isExpanded(i)) {
                copia.expand(i);
                abrir(i);
            }
        }
    };
    abrir(QModelIndex());
    copia.resize(std::max(largura, 1), 200);
    copia.show();
    copia.doItemsLayout();
    const int titulos = copia.header()->sizeHint().height();
    QStringList fins{QString::number(titulos)};
    int altura = titulos;
    // Walks the visible rows and notes the bottom of each, starting from the header's. A header of
    // 25 and two rows of 20 give "25,45,65" and a height of 65. An empty tree leaves just the
    // header.
    for (QModelIndex i = modelo_->index(0, 1); i.isValid(); i = copia.indexBelow(i)) {
        altura += copia.rowHeight(i);
        fins << QString::number(altura);
    }
    // Now that the full height is known, the copy is enlarged so that no row is cut off, and laid
    // out again before painting.
    copia.resize(std::max(largura, 1), altura);
    copia.doItemsLayout();
    const qreal escala = 2;   // sharp enough on paper
    QImage imagem(QSize(std::max(largura, 1), altura) * escala, QImage::Format_ARGB32_Premultiplied);
    // The image has twice the pixels each way, but with this ratio painting still uses the view's
    // own units; 65 high becomes 130 pixels.
    imagem.setDevicePixelRatio(escala);
    imagem.fill(Qt::white);
    copia.render(&imagem);
    // The row bottoms travel inside the image as text. They are in unscaled units, so a reader
    // working in pixels has to multiply them by the device pixel ratio.
    imagem.setText(QStringLiteral("linhas"), fins.join(QLatin1Char(',')));
    return imagem;
}

void TFrm_Programacao_OrcamentoBase::btnImprimirTelaClick()
{
    try {
        // This local hides the member of the same name that Iniciar sets, which stays unchanged.
        const QString titulo = somenteRealizado_ ? QStringLiteral("DRE - Demonstração do Resultado do Exercício")
                                                 : QStringLiteral("Programação - Orçamento");
        filtro_ = FiltroRelatorio(ComboBox_OrcamentoGeral->currentText(), ComboBox_Mes->currentText());
        SaidaRelatorio()(DocumentoProjetoProgramacao(ImagemDemonstrativo(), titulo, filtro_), this);
    } catch (const std::exception& e) {
        mostrarErro(e);
    }
}

// The editable variant: false keeps the edit boxes and all nine columns of a period. Iniciar runs
// here, after the base has built the widgets it works on.
TFrm_Programacao_Orcamento::TFrm_Programacao_Orcamento(QWidget* AOwner) : TFrm_Programacao_OrcamentoBase(AOwner, false)
{
    setObjectName(QStringLiteral("Frm_Programacao_Orcamento"));
    Iniciar();
}

// The read-only variant: true hides the edit boxes, limits each period to its realized columns and
// selects the income statement's report, while loading and opening work as in the budget screen.
TFrm_Programacao_Dre::TFrm_Programacao_Dre(QWidget* AOwner) : TFrm_Programacao_OrcamentoBase(AOwner, true)
{
    setObjectName(QStringLiteral("Frm_Programacao_Dre"));
    Iniciar();
}
