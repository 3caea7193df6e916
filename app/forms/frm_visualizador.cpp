#include "app/forms/frm_visualizador.h"

#include "app/filtros_colunas.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QVBoxLayout>

using zel::db::DataSet;

// ------------------------------------------------------------------------- TituloFiltroHeader

TituloFiltroHeader::TituloFiltroHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    setFont(f);
}

void TituloFiltroHeader::marcar(int coluna, bool filtrada)
{
    if (filtrada)
        marcadas_.insert(coluna);
    else
        marcadas_.remove(coluna);
    viewport()->update();
}

void TituloFiltroHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    option->palette.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x80));
    option->palette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    if (marcadas_.contains(logicalIndex)) {
        option->palette.setColor(QPalette::Button, QColor(0x00, 0xFF, 0x00));
        option->palette.setColor(QPalette::Window, QColor(0x00, 0xFF, 0x00));
    }
}

// --------------------------------------------------------------------------- Tfrm_vizu_filtro

Tfrm_vizu_filtro::Tfrm_vizu_filtro(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrm_vizu_filtro"));
    setWindowTitle(QStringLiteral("Friltros"));
    resize(260, 340);
    auto* v = new QVBoxLayout(this);
    valores = new QListWidget(this);
    valores->setObjectName(QStringLiteral("valores"));
    v->addWidget(valores, 1);
    auto* painel = new QHBoxLayout;
    chk_marcar = new QCheckBox(QStringLiteral("Marcar todos"), this);
    chk_marcar->setObjectName(QStringLiteral("chk_marcar"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setVisible(false);
    painel->addWidget(chk_marcar);
    painel->addWidget(ProgressBar1, 1);
    v->addLayout(painel);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &Tfrm_vizu_filtro::Timer1Timer);
    connect(chk_marcar, &QCheckBox::clicked, this, &Tfrm_vizu_filtro::chk_marcarClick);
}

void Tfrm_vizu_filtro::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Loading a long column takes a while: it starts once the dialog is on screen.
    if (!carregado_)
        Timer1->start();
}

void Tfrm_vizu_filtro::Timer1Timer()
{
    Timer1->stop();
    if (carregado_ || !dts)
        return;
    carregado_ = true;
    setWindowTitle(QStringLiteral("Filtro (") + nome_coluna.trimmed() + QLatin1Char(')'));
    repaint();
    const zel::db::Field* f = dts->findField(nome_campo);
    if (!f)
        return;
    const auto tipo = f->type();
    // The chosen values of this field, for checking the items.
    QSet<QString> escolhidos;
    const DataSet& filtros = TUtil::FiltrosColunas();
    for (int i = 0; i < filtros.recordCount(); ++i)
        if (filtros.valueAt(i, QStringLiteral("nome_campo")).toString() == nome_campo)
            escolhidos.insert(filtros.valueAt(i, QStringLiteral("valor_campo")).toString());
    ProgressBar1->setMaximum(dts->recordCount());
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(true);
    // The copy is ordered by this field (the viewer indexed it), so each value comes once.
    QString anterior;
    for (int i = 0; i < dts->recordCount(); ++i) {
        const QString valor = TUtil::TextoValorFiltro(dts->valueAt(i, nome_campo), tipo);
        if (i == 0 || valor != anterior) {
            auto* item = new QListWidgetItem(valor, valores);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(escolhidos.contains(valor) ? Qt::Checked : Qt::Unchecked);
        }
        anterior = valor;
        ProgressBar1->setValue(i + 1);
    }
    ProgressBar1->setVisible(false);
}

void Tfrm_vizu_filtro::chk_marcarClick()
{
    const bool marcar = chk_marcar->text() == QLatin1String("Marcar todos");
    for (int i = 0; i < valores->count(); ++i)
        valores->item(i)->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
    chk_marcar->setText(marcar ? QStringLiteral("Desmarcar todos") : QStringLiteral("Marcar todos"));
}

void Tfrm_vizu_filtro::FormClose()
{
    if (fechado_)
        return;
    fechado_ = true;
    Timer1->stop();
    DataSet& filtros = TUtil::FiltrosColunas();
    // Only a dialog that listed the values may change the column's choice, and only for the values
    // it listed: a chosen value hidden by another column's filter was not unchecked by the user.
    if (carregado_) {
        QSet<QString> listados;
        for (int i = 0; i < valores->count(); ++i)
            listados.insert(valores->item(i)->text());
        for (int i = filtros.recordCount() - 1; i >= 0; --i)
            if (filtros.valueAt(i, QStringLiteral("nome_campo")).toString() == nome_campo &&
                listados.contains(filtros.valueAt(i, QStringLiteral("valor_campo")).toString())) {
                filtros.moveTo(i);
                filtros.remove();
            }
        for (int i = 0; i < valores->count(); ++i)
            if (valores->item(i)->checkState() == Qt::Checked) {
                filtros.append();
                filtros.setValue(QStringLiteral("nome_campo"), nome_campo);
                filtros.setValue(QStringLiteral("valor_campo"), valores->item(i)->text());
                filtros.post();
            }
    }
    if (dts)
        TUtil::AplicarFiltros(*dts, filtros);
    emit filtroAplicado();
}

void Tfrm_vizu_filtro::closeEvent(QCloseEvent* e)
{
    FormClose();
    QDialog::closeEvent(e);
}

// ----------------------------------------------------------------------------- Tfutpegrid_pes

Tfutpegrid_pes::Tfutpegrid_pes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfutpegrid_pes"));
    setWindowTitle(QStringLiteral("Visualizador"));
    setWindowState(Qt::WindowMaximized);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    lprocura = new QLabel(this);
    lprocura->setObjectName(QStringLiteral("lprocura"));
    procura = new QLineEdit(this);
    procura->setObjectName(QStringLiteral("procura"));
    b_procura = new QPushButton(QStringLiteral("Pesquisar"), this);
    b_procura->setObjectName(QStringLiteral("b_procura"));
    b_procura->setToolTip(QStringLiteral("Pesquisar conteúdo na coluna especificada"));
    topo->addWidget(lprocura);
    topo->addWidget(procura, 1);
    topo->addWidget(b_procura);
    v->addLayout(topo);
    grid_pes = new zel::ui::DBGrid(this);
    grid_pes->setObjectName(QStringLiteral("grid_pes"));
    titulos = new TituloFiltroHeader(grid_pes);
    grid_pes->setHorizontalHeader(titulos);
    titulos->setStretchLastSection(true);
    grid_pes->setToolTip(
        QStringLiteral("Clique com o mouse sobre o título da coluna para selecioná-la para pesquisa"));
    v->addWidget(grid_pes, 1);
    connect(titulos, &QHeaderView::sectionClicked, this, &Tfutpegrid_pes::grid_pesTitleClick);
    connect(b_procura, &QPushButton::clicked, this, &Tfutpegrid_pes::b_procuraClick);
    connect(procura, &QLineEdit::returnPressed, this, &Tfutpegrid_pes::b_procuraClick);
}

void Tfutpegrid_pes::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!mostrado_)
        FormShow();
}

QString Tfutpegrid_pes::campoColuna(int coluna) const
{
    const auto& cols = grid_pes->dataModel()->columns();
    return coluna >= 0 && coluna < cols.size() ? cols[coluna].field : QString();
}

QString Tfutpegrid_pes::tituloColuna(int coluna) const
{
    return grid_pes->dataModel()->headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString();
}

void Tfutpegrid_pes::FormShow()
{
    mostrado_ = true;
    copia_ = std::make_unique<DataSet>(this);
    QList<zel::ui::GridColumn> colunas;
    QStringList campos;
    if (dataset_origem) {
        for (int i = 0; i < dataset_origem->fieldCount(); ++i) {
            const zel::db::Field& f = dataset_origem->fieldAt(i);
            if (f.calculated())
                continue;
            copia_->addField(f.name(), f.type(), f.size(), f.displayLabel());
            colunas.append({f.name(), f.displayLabel(), 0});
            campos << f.name();
        }
    }
    copia_->createDataSet();
    if (dataset_origem)
        for (int r = 0; r < dataset_origem->recordCount(); ++r) {
            copia_->append();
            for (const QString& c : campos)
                copia_->setValue(c, dataset_origem->valueAt(r, c));
            copia_->post();
        }
    grid_pes->bind(copia_.get(), colunas);
    if (coluna_procura < 0 || coluna_procura >= colunas.size())
        coluna_procura = 0;
    lprocura->setText(QStringLiteral("Pesquisar na coluna: ") + tituloColuna(coluna_procura));
    if (!colunas.isEmpty())
        copia_->setIndexFieldNames(campoColuna(coluna_procura));
    copia_->first();
    for (int c = 0; c < colunas.size(); ++c)
        marcarTitulo(c);
    TUtil::AplicarFiltros(*copia_, TUtil::FiltrosColunas());
}

void Tfutpegrid_pes::marcarTitulo(int coluna)
{
    const QString campo = campoColuna(coluna);
    const DataSet& filtros = TUtil::FiltrosColunas();
    bool tem = false;
    for (int i = 0; i < filtros.recordCount() && !tem; ++i)
        tem = filtros.valueAt(i, QStringLiteral("nome_campo")).toString() == campo;
    titulos->marcar(coluna, tem);
}

void Tfutpegrid_pes::grid_pesTitleClick(int coluna)
{
    const QString campo = campoColuna(coluna);
    if (campo.isEmpty() || !copia_)
        return;
    lprocura->setText(QStringLiteral("Pesquisar na coluna: ") + tituloColuna(coluna));
    coluna_procura = coluna;
    copia_->setIndexFieldNames(campo);
    if (copia_->isEmpty())
        return;
    auto* d = new Tfrm_vizu_filtro(this);
    const QPoint p = grid_pes->mapToGlobal(QPoint(0, 0));
    d->move(p.x() + 22, p.y() + 28);
    d->nome_campo = campo;
    d->nome_coluna = tituloColuna(coluna);
    d->dts = copia_.get();
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &Tfrm_vizu_filtro::filtroAplicado, this, [this, coluna] { marcarTitulo(coluna); });
    filtro_aberto = d;
    zel::ui::Exibir(d);
}

void Tfutpegrid_pes::b_procuraClick()
{
    if (!copia_ || copia_->isEmpty())
        return;
    const QString campo = campoColuna(coluna_procura);
    const zel::db::Field* f = copia_->findField(campo);
    if (!f)
        return;
    const QString texto = procura->text();
    // The search starts after the current record: the one on screen was already seen.
    for (int i = copia_->recNo() + 1; i < copia_->recordCount(); ++i)
        if (TUtil::TextoValorFiltro(copia_->valueAt(i, campo), f->type()).contains(texto, Qt::CaseSensitive)) {
            copia_->moveTo(i);
            return;
        }
    zel::ui::Dialogs::instance().plain(QStringLiteral("Conteúdo não encontrado na coluna especificada."));
    copia_->first();
}
