/*
 * Shows two read-outs of stock out of range, one grid above the other, each under a bold framed
 * caption. The dialog runs no query itself: its constructor binds each grid to a dataset held by
 * the object it is given, so that object has to outlive the dialog.
 */
#include "app/mainwindow/forms/frm_estoque_minimo_maximo.h"

#include "app/mainwindow/estoque_minimo.h"
#include "platform/ui/db_controls.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// The label is created as a child of pai, so Qt deletes it with the dialog and the caller keeps no
// pointer. The font is copied, made bold and set back because font() gives a read-only reference.
QLabel* painel(const QString& texto, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::StyledPanel);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}
} // namespace

TfrmEstoqueMinimoMaximo::TfrmEstoqueMinimoMaximo(TEstoqueMinimo* dados, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEstoqueMinimoMaximo"));
    setWindowTitle(QStringLiteral("Estoque Mínimo e Máximo"));
    resize(829, 414);
    auto* v = new QVBoxLayout(this);
    v->addWidget(painel(QStringLiteral("Produtos com estoque abaixo do mínimo"), this));
    grdMinimo = new zel::ui::DBGrid(this);
    grdMinimo->setObjectName(QStringLiteral("grdMinimo"));
    v->addWidget(grdMinimo, 1);
    v->addWidget(painel(QStringLiteral("Produtos com estoque acima do máximo"), this));
    grdMaximo = new zel::ui::DBGrid(this);
    grdMaximo->setObjectName(QStringLiteral("grdMaximo"));
    v->addWidget(grdMaximo, 1);

    // The product id stays out of the columns shown.
    auto colunas = [](const QString& campoLimite, const QString& tituloLimite) {
        // Both grids share this list and differ only in the limit column, which sits right after
        // the stock balance so that the two figures can be compared side by side.
        return QList<zel::ui::GridColumn>{{QStringLiteral("codigo"), QStringLiteral("Código"), 80},
                                          {QStringLiteral("nome"), QStringLiteral("Nome"), 260},
                                          {QStringLiteral("uni_medida"), QStringLiteral("Unidade"), 60},
                                          {QStringLiteral("codigo_barras"), QStringLiteral("Código Barras"), 110},
                                          {QStringLiteral("saldo_fisico"), QStringLiteral("Saldo Físico"), 90},
                                          {campoLimite, tituloLimite, 90},
                                          {QStringLiteral("f_tipo"), QStringLiteral("Tipo"), 120}};
    };
    grdMinimo->bind(&dados->CDS_Estoque_Minimo, colunas(QStringLiteral("PRT_ESTOQUE_MINIMO"), QStringLiteral("Est. Mínimo")));
    grdMaximo->bind(&dados->CDS_Estoque_Maximo, colunas(QStringLiteral("PRT_ESTOQUE_MAXIMO"), QStringLiteral("Est. Máximo")));
}
