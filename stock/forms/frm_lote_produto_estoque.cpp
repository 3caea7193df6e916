#include "stock/forms/frm_lote_produto_estoque.h"

#include "platform/ui/br_edits.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/db_controls.h"
#include "stock/dm_estoque.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {
// A date box with its calendar button; the box may stay empty.
QWidget* comCalendario(zel::ui::DateEdit* edit, QWidget* pai)
{
    auto* w = new QWidget(pai);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(edit);
    auto* b = new QToolButton(w);
    b->setText(QStringLiteral("..."));
    auto* menu = new QMenu(b);
    auto* cal = new QCalendarWidget(menu);
    cal->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto* acao = new QWidgetAction(menu);
    acao->setDefaultWidget(cal);
    menu->addAction(acao);
    b->setMenu(menu);
    b->setPopupMode(QToolButton::InstantPopup);
    QObject::connect(cal, &QCalendarWidget::clicked, edit, [edit, menu](const QDate& d) {
        edit->setDate(d);
        menu->close();
    });
    l->addWidget(b);
    return w;
}
} // namespace

std::function<void(TfrmLoteProdutoEstoque&)>& TfrmLoteProdutoEstoque::AoExibir()
{
    static std::function<void(TfrmLoteProdutoEstoque&)> f;
    return f;
}

TfrmLoteProdutoEstoque::TfrmLoteProdutoEstoque(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLoteProdutoEstoque"));
    setWindowTitle(QStringLiteral("Lote por Produto"));
    resize(760, 460);
    auto* raiz = new QVBoxLayout(this);

    auto* topo = new QGridLayout;
    topo->addWidget(new QLabel(QStringLiteral("Lote"), this), 0, 0);
    edtLote = new QLineEdit(this);
    edtLote->setObjectName(QStringLiteral("edtLote"));
    edtLote->setMaxLength(20);
    topo->addWidget(edtLote, 1, 0);
    topo->addWidget(new QLabel(QStringLiteral("Vencimento"), this), 0, 1, 1, 3);
    edtVencimentoDe = new zel::ui::DateEdit(this);
    edtVencimentoDe->setObjectName(QStringLiteral("edtVencimentoDe"));
    edtVencimentoAte = new zel::ui::DateEdit(this);
    edtVencimentoAte->setObjectName(QStringLiteral("edtVencimentoAte"));
    topo->addWidget(comCalendario(edtVencimentoDe, this), 1, 1);
    topo->addWidget(new QLabel(QStringLiteral("a"), this), 1, 2);
    topo->addWidget(comCalendario(edtVencimentoAte, this), 1, 3);
    cbxSituacao = new QComboBox(this);
    cbxSituacao->addItems({QStringLiteral("Todos"), QStringLiteral("Aberto"), QStringLiteral("Baixado")});
    cbxSituacao->setVisible(false);
    topo->addWidget(cbxSituacao, 1, 4);
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    topo->addWidget(btnPesquisar, 1, 5);
    topo->setColumnStretch(0, 1);
    raiz->addLayout(topo);

    grdLote = new zel::ui::DBGrid(this);
    grdLote->setObjectName(QStringLiteral("grdLote"));
    grdLote->bind(DM_Estoque().CDS_Lote_Produto_Estoque,
                  {{QStringLiteral("lote"), QStringLiteral("Lote"), 160},
                   {QStringLiteral("entrada"), QStringLiteral("Entrada"), 100},
                   {QStringLiteral("saida"), QStringLiteral("Saída"), 100},
                   {QStringLiteral("reservado"), QStringLiteral("Reservado"), 100},
                   {QStringLiteral("restante"), QStringLiteral("Restante"), 100},
                   {QStringLiteral("vencimento"), QStringLiteral("Vencimento"), 110}});
    raiz->addWidget(grdLote, 1);
    stbLote = new QStatusBar(this);
    raiz->addWidget(stbLote);

    connect(btnPesquisar, &QPushButton::clicked, this, [this] { btnPesquisarClick(); });
    connect(grdLote, &QAbstractItemView::doubleClicked, this, [this] { grdLoteDblClick(); });
}

void TfrmLoteProdutoEstoque::FormShow()
{
    btnPesquisarClick();
}

int TfrmLoteProdutoEstoque::Executar()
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

void TfrmLoteProdutoEstoque::btnPesquisarClick()
{
    // Dates count only when both boxes hold one.
    DM_Estoque().AbrirLoteProdutoEstoque(FCodigoProduto, FCodigoNotaFiscalItemLote, edtLote->text(),
                                         edtVencimentoDe->date(), edtVencimentoAte->date());
    const int lotes = DM_Estoque().CDS_Lote_Produto_Estoque->recordCount();
    stbLote->showMessage(lotes == 1 ? QStringLiteral("1 lote") : QStringLiteral("%1 lotes").arg(lotes));
}

void TfrmLoteProdutoEstoque::grdLoteDblClick()
{
    if (FVisualizar || DM_Estoque().CDS_Lote_Produto_Estoque->isEmpty())
        return;
    accept();
}
