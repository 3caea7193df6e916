#include "nfe_console/forms/frm_status_nfe.h"

#include "nfe_console/dm_fiscal.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QPointer<TfrmStatus>& referencia()
{
    static QPointer<TfrmStatus> f;
    return f;
}

} // namespace

TfrmStatus::TfrmStatus(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmStatus"));
    setFixedSize(481, 45);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("pnl1"));
    painel->setStyleSheet(QStringLiteral("QFrame#pnl1 { background: white; border: 2px solid black; }"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(painel);
    auto* lp = new QVBoxLayout(painel);
    lp->setContentsMargins(2, 2, 2, 2);
    lp->setSpacing(0);

    lbl1 = new QLabel(QStringLiteral("Status da Comunicação com a SEFAZ"), painel);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setFixedHeight(17);
    lbl1->setAlignment(Qt::AlignCenter);
    lbl1->setStyleSheet(QStringLiteral("background: silver; color: white; font-family: Tahoma; font-size: 13px;"));
    lblStatus = new QLabel(painel);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setStyleSheet(QStringLiteral("background: grey;"));
    lp->addWidget(lbl1);
    lp->addWidget(lblStatus, 1);
}

TfrmStatus* frmStatus()
{
    return referencia().data();
}

void InstalarJanelaStatus()
{
    TDMFiscal::TJanelaStatus& j = TDMFiscal::JanelaStatus();
    j.Mostrar = [](const TDMFiscal::TTextoStatus& t) {
        QPointer<TfrmStatus>& f = referencia();
        if (!f) {
            f = new TfrmStatus(nullptr);
            // Lives with the application, never freed before it ends.
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, f.data(), &QObject::deleteLater);
            if (QScreen* s = QGuiApplication::primaryScreen())
                f->move(s->availableGeometry().center() - f->rect().center());
        }
        f->lbl1->setText(t.titulo);
        f->lblStatus->setText(t.texto);
        f->show();
        f->raise();
    };
    j.Ocultar = [] {
        if (QPointer<TfrmStatus>& f = referencia())
            f->hide();
    };
}
