/*
 * Lets the user find a row and hands its column values back as strings. Showing the window clears
 * the last choice, applying builds the SQL from config, the chosen order and the search text and
 * opens cds_pesq, and selecting copies the current row before the window closes. The caller then
 * reads retorno, where empty means no choice. The generic variant takes its table and title from
 * public fields that must be filled before it is shown.
 */
#include "app/config/forms/frm_pesquisa_padrao.h"

#include "platform/dialogs/dialogs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TPesquisaPadrao::TPesquisaPadrao(const ConfigPesquisa& c, const QList<zel::ui::GridColumn>& grade,
                                 QWidget* parent, const QString& rotuloProcura)
    : QDialog(parent), config(c)
{
    setWindowTitle(c.caption);
    auto* v = new QVBoxLayout(this);
    auto* topo = new QGridLayout;
    procura = new QLineEdit(this);
    procura->setObjectName(QStringLiteral("procura"));
    ordem = new QComboBox(this);
    ordem->setObjectName(QStringLiteral("ordem"));
    // Items keep the order of c.ordens, because b_aplicarClick hands the combo index to
    // MontarPesquisa.
    for (const OrdemPesquisa& o : c.ordens)
        ordem->addItem(o.nome);
    b_aplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    b_aplicar->setObjectName(QStringLiteral("b_aplicar"));
    topo->addWidget(new QLabel(rotuloProcura, this), 0, 0);
    topo->addWidget(procura, 1, 0);
    topo->addWidget(new QLabel(QStringLiteral("Ordenação"), this), 0, 1);
    topo->addWidget(ordem, 1, 1);
    topo->addWidget(b_aplicar, 1, 2);
    v->addLayout(topo);
    cds_pesq = new zel::db::DataSet(this);
    grid_pesq = new zel::ui::DBGrid(this);
    grid_pesq->setObjectName(QStringLiteral("grid_pesq"));
    grid_pesq->bind(cds_pesq, grade);
    v->addWidget(grid_pesq, 1);
    // addBotao appends to botoes_, so this row must exist before the first call.
    botoes_ = new QHBoxLayout;
    botoes_->addStretch(1);
    b_seleciona = addBotao(QStringLiteral("&Selecionar"), QStringLiteral("b_seleciona"));
    b_cancela = addBotao(QStringLiteral("&Cancelar"), QStringLiteral("b_cancela"));
    v->addLayout(botoes_);
    connect(b_aplicar, &QPushButton::clicked, this, [this] { b_aplicarClick(); });
    connect(b_seleciona, &QPushButton::clicked, this, [this] { b_selecionaClick(); });
    connect(b_cancela, &QPushButton::clicked, this, [this] { b_cancelaClick(); });
    connect(procura, &QLineEdit::returnPressed, this, [this] { b_aplicarClick(); });
    connect(grid_pesq, &QAbstractItemView::doubleClicked, this, [this] { b_selecionaClick(); });
}

TPesquisaPadrao::~TPesquisaPadrao() = default;

QPushButton* TPesquisaPadrao::addBotao(const QString& caption, const QString& nome)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(nome);
    botoes_->addWidget(b);
    return b;
}

// Clearing here makes a cancelled search return an empty retorno instead of the previous choice;
// the search text is left alone.
void TPesquisaPadrao::FormShow()
{
    retorno.clear();
    desc_retorno.clear();
    resultados.clear();
    ordem->setCurrentIndex(0);
    procura->setFocus();
}

void TPesquisaPadrao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TPesquisaPadrao::b_aplicarClick()
{
    if (config.tabela.isEmpty())
        return;
    SqlPesquisa s;
    try {
        // currentIndex is -1 for an empty combo, which qMax turns into 0. The dataset is still
        // untouched here, so a conversion error leaves the previous results in the grid.
        s = MontarPesquisa(config, qMax(0, ordem->currentIndex()), procura->text());
    } catch (const ErroConversao& e) {
        zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
        return;
    }
    cds_pesq->close();
    // Parameters of the previous search must go, since the new SQL may not use the same ones.
    cds_pesq->clearParams();
    cds_pesq->setSql(s.sql);
    for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
        cds_pesq->setParam(it.key(), it.value());
    cds_pesq->open();
    grid_pesq->setFocus();
}

// Column order decides the result: a row 7, "Geral", "12" gives retorno "7", desc_retorno "Geral"
// and all three in resultados. value() yields an empty string for a missing column. With no row
// the window just closes.
void TPesquisaPadrao::b_selecionaClick()
{
    if (cds_pesq->active() && !cds_pesq->isEmpty()) {
        resultados.clear();
        for (int i = 0; i < cds_pesq->fieldCount(); ++i)
            resultados << cds_pesq->fieldAt(i).asString();
        retorno = resultados.value(0);
        desc_retorno = resultados.value(1);
    }
    close();
}

void TPesquisaPadrao::b_cancelaClick() { close(); }

void TPesquisaPadrao::closeEvent(QCloseEvent* e)
{
    cds_pesq->close();
    QDialog::closeEvent(e);
}

namespace {
ConfigPesquisa configGenerica()
{
    ConfigPesquisa c;
    c.colunas = QStringLiteral("codigo, descricao");
    c.ordens = OrdensDescricaoCodigo(QStringLiteral("descricao"), QStringLiteral("codigo"));
    return c;
}
} // namespace

Tfutpespad_pes::Tfutpespad_pes(QWidget* parent)
    : TPesquisaPadrao(configGenerica(),
                      {{QStringLiteral("codigo"), QStringLiteral("Código"), 60},
                       {QStringLiteral("descricao"), QStringLiteral("Descrição"), 518}},
                      parent, QStringLiteral("Parâmetros para pesquisa"))
{
    setObjectName(QStringLiteral("Tfutpespad_pes"));
}

// Runs in place of the base version. A refused table name leaves config.tabela empty, which makes
// b_aplicarClick return before building any SQL.
void Tfutpespad_pes::FormShow()
{
    setWindowTitle(QStringLiteral("Pesquisa (") + titulo.trimmed() + QLatin1Char(')'));
    retorno.clear();
    desc_retorno.clear();
    // The table comes from the calling code; only a plain name is accepted.
    config.tabela = IdentificadorValido(arquivo) ? arquivo : QString();
    // "NORMAL" waits for the user to apply; any other value selects the second order and searches
    // at once.
    if (tipo_form == QLatin1String("NORMAL")) {
        ordem->setCurrentIndex(0);
        procura->setFocus();
    } else {
        ordem->setCurrentIndex(1);
        if (!config.tabela.isEmpty())
            b_aplicarClick();
    }
}
