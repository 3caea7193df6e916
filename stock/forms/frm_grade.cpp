#include "stock/forms/frm_grade.h"

#include "app/db/dm_bd.h"
#include "app/formatacao.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

using zel::db::DataSet;

namespace {
constexpr int kPrimeiraQuantidade = 2;   // CODIGO and DESCRICAO come first

double arred4(double v)
{
    return std::round(v * 10000.0) / 10000.0;
}
} // namespace

std::function<void(TfrmGrade&)>& TfrmGrade::AoExibir()
{
    static std::function<void(TfrmGrade&)> f;
    return f;
}

TfrmGrade::TfrmGrade(QWidget* parent) : QDialog(parent), cdsGrade(new DataSet(this))
{
    setObjectName(QStringLiteral("frmGrade"));
    setWindowTitle(QStringLiteral("Grade"));
    resize(640, 420);
    auto* raiz = new QVBoxLayout(this);

    pnlTopo = new QWidget(this);
    auto* topo = new QHBoxLayout(pnlTopo);
    lbQuantidade = new QLabel(pnlTopo);
    lbQuantidade->setObjectName(QStringLiteral("lbQuantidade"));
    QFont f = lbQuantidade->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    lbQuantidade->setFont(f);
    topo->addWidget(lbQuantidade);
    topo->addStretch();
    raiz->addWidget(pnlTopo);

    pgcGrade = new QTabWidget(this);
    grdGrade = new QTableWidget(pgcGrade);
    grdGrade->setObjectName(QStringLiteral("grdGrade"));
    grdGrade->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    grdGrade->verticalHeader()->setVisible(false);
    pgcGrade->addTab(grdGrade, QStringLiteral("Exibição"));
    raiz->addWidget(pgcGrade, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    btnOk = new QPushButton(QStringLiteral("OK - F12"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    rodape->addWidget(btnOk);
    rodape->addWidget(btnCancelar);
    raiz->addLayout(rodape);
    stbGrade = new QStatusBar(this);
    raiz->addWidget(stbGrade);

    connect(btnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    // F12 anywhere in the dialog, also while a cell is being typed.
    auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    f12->setContext(Qt::WindowShortcut);
    connect(f12, &QShortcut::activated, this, [this] { BtnOkClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
}

void TfrmGrade::FormShow()
{
    const QStringList siglas = DM_Bd().MontarGrade(FCodigoGrade, *cdsGrade, FQuery);
    grdGrade->clear();
    grdGrade->setColumnCount(cdsGrade->fieldCount());
    grdGrade->setRowCount(cdsGrade->recordCount());
    QStringList titulos{QStringLiteral("CODIGO"), QStringLiteral(".")};
    titulos << siglas;
    grdGrade->setHorizontalHeaderLabels(titulos);
    for (int r = 0; r < cdsGrade->recordCount(); ++r) {
        for (int c = 0; c < cdsGrade->fieldCount(); ++c) {
            auto* item = new QTableWidgetItem;
            const QVariant v = cdsGrade->valueAt(r, cdsGrade->fieldAt(c).name());
            if (c < kPrimeiraQuantidade) {
                item->setData(Qt::DisplayRole, v);
                item->setFlags(Qt::ItemIsEnabled);
                if (c == 1) {
                    QFont f = item->font();
                    f.setBold(true);
                    item->setFont(f);
                    item->setBackground(palette().button());
                }
            } else {
                item->setData(Qt::EditRole, v.isNull() ? 0.0 : v.toDouble());
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
                if (FHabilitarEdicao)
                    fl |= Qt::ItemIsEditable;
                item->setFlags(fl);
            }
            grdGrade->setItem(r, c, item);
        }
    }
    grdGrade->setColumnHidden(0, true);
    grdGrade->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grdGrade->setEditTriggers(FHabilitarEdicao ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);

    pnlTopo->setVisible(FValidarTotal);
    lbQuantidade->setText(QStringLiteral("Quantidade.............: ") +
                          zel::texto::TextoNumero(FValorPreenchidoTotal, 2));
    if (grdGrade->rowCount() > 0)
        grdGrade->setCurrentCell(0, grdGrade->columnCount() > kPrimeiraQuantidade ? kPrimeiraQuantidade : 1);
    grdGrade->setFocus();
}

int TfrmGrade::Executar()
{
    FormShow();
    if (!zel::ui::ExibirModal()) {
        show();
        if (AoExibir())
            AoExibir()(*this);
        return result();
    }
    return exec();
}

void TfrmGrade::lerCelulas()
{
    for (int r = 0; r < grdGrade->rowCount() && r < cdsGrade->recordCount(); ++r) {
        cdsGrade->moveTo(r);
        cdsGrade->edit();
        for (int c = kPrimeiraQuantidade; c < grdGrade->columnCount(); ++c) {
            const QTableWidgetItem* it = grdGrade->item(r, c);
            cdsGrade->setValue(cdsGrade->fieldAt(c).name(), it ? it->data(Qt::EditRole).toDouble() : 0.0);
        }
        cdsGrade->post();
    }
}

bool TfrmGrade::BtnOkClick()
{
    lerCelulas();
    if (FValidarTotal) {
        double soma = 0;
        for (int r = 0; r < cdsGrade->recordCount(); ++r)
            for (int c = kPrimeiraQuantidade; c < cdsGrade->fieldCount(); ++c)
                soma += cdsGrade->valueAt(r, cdsGrade->fieldAt(c).name()).toDouble();
        // Cells are typed with four places: a split such as 3,3333 + 3,3333 + 3,3334 of 10 is
        // exact at that precision, however the floating sum comes out.
        // A refusal: the cells are not taken, so it is told as a warning, not as news.
        if (arred4(soma) != arred4(FValorPreenchidoTotal)) {
            zel::ui::Dialogs::instance().warning(QStringLiteral("A quantidade total [") +
                                                 FloatToMoeda4(4, FValorPreenchidoTotal) +
                                                 QStringLiteral("] está diferente ") +
                                                 QStringLiteral("da quantidade preenchida na grade [") +
                                                 FloatToMoeda4(4, soma) + QStringLiteral("]. Favor verificar."));
            return false;
        }
    }
    if (FPreencherResultado && FQueryResultado) {
        if (!FQueryResultado->active())
            FQueryResultado->createDataSet();
        if (FLimparResultado)
            while (!FQueryResultado->isEmpty()) {
                FQueryResultado->first();
                FQueryResultado->remove();
            }
        for (int r = 0; r < cdsGrade->recordCount(); ++r)
            for (int c = kPrimeiraQuantidade; c < cdsGrade->fieldCount(); ++c) {
                const QString campo = cdsGrade->fieldAt(c).name();
                const double v = cdsGrade->valueAt(r, campo).toDouble();
                if (v <= 0)
                    continue;
                FQueryResultado->append();
                FQueryResultado->setValue(QStringLiteral("Linha"), cdsGrade->valueAt(r, QStringLiteral("CODIGO")).toInt());
                FQueryResultado->setValue(QStringLiteral("Coluna"), campo.toInt());
                FQueryResultado->setValue(QStringLiteral("Quantidade"), v);
                FQueryResultado->post();
            }
    }
    accept();
    return true;
}

void TfrmGrade::BtnCancelarClick()
{
    reject();
}
