#include "platform/ui/janela_na_tela.h"

#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace zel::ui {

std::function<QRect(const QWidget*)>& AreaDaTela()
{
    static std::function<QRect(const QWidget*)> f = [](const QWidget* janela) {
        QScreen* tela = janela ? janela->screen() : nullptr;
        if (!tela)
            tela = QGuiApplication::primaryScreen();
        return tela ? tela->availableGeometry() : QRect();
    };
    return f;
}

QMargins MargensDaJanela(const QWidget* janela)
{
    QMargins m;
    if (const QWindow* w = janela ? janela->windowHandle() : nullptr)
        m = w->frameMargins();
    if (janela && !(janela->windowFlags() & Qt::FramelessWindowHint))
        m.setTop(std::max(m.top(), kBarraDeTitulo));
    return m;
}

bool PosicionadaAoExibir(const QWidget* janela)
{
    if (!janela || !janela->isWindow())
        return false;
    switch (janela->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

int LarguraParaOTitulo(const QWidget* janela)
{
    // The bar's icon and its minimise, maximise and close buttons, with the bar's margins.
    constexpr int kIconeEBotoes = 150;
    if (!janela || janela->windowTitle().isEmpty())
        return 0;
    QFont fonte = janela->font();
    fonte.setBold(true);
    return QFontMetrics(fonte).horizontalAdvance(janela->windowTitle()) + kIconeEBotoes;
}

void AlargarParaOTitulo(QWidget* janela)
{
    if (!PosicionadaAoExibir(janela) || janela->windowFlags() & Qt::FramelessWindowHint
        || janela->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const int largura = std::min(LarguraParaOTitulo(janela), janela->maximumWidth());
    if (janela->width() < largura)
        janela->resize(largura, janela->height());
}

namespace {

// The start of a span of length n inside [inicio, inicio + total): moved in from the far edge
// first, so that when it cannot fit the near edge (where the title is) stays in.
int dentro(int pos, int n, int inicio, int total)
{
    pos = std::min(pos, inicio + total - n);
    return std::max(pos, inicio);
}

} // namespace

void CaberNaTela(QWidget* janela)
{
    if (!PosicionadaAoExibir(janela)
        || janela->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QRect area = AreaDaTela()(janela);
    if (area.isEmpty())
        return;
    const QMargins m = MargensDaJanela(janela);
    const QSize maximo = area.size().shrunkBy(m);
    if (janela->width() > maximo.width() || janela->height() > maximo.height())
        janela->resize(janela->size().boundedTo(maximo));   // resize keeps the minimum size

    const QSize quadro = janela->size().grownBy(m);
    // A dialog Qt has already placed over its parent keeps that place (when it fits).
    const bool posta = janela->testAttribute(Qt::WA_Moved)
        || (janela->parentWidget() && qobject_cast<const QDialog*>(janela));
    const QPoint canto = posta ? janela->geometry().topLeft() - QPoint(m.left(), m.top())
                               : area.center() - QPoint(quadro.width() / 2, quadro.height() / 2);
    const QPoint novo(dentro(canto.x(), quadro.width(), area.left(), area.width()),
                      dentro(canto.y(), quadro.height(), area.top(), area.height()));
    // Placed by its inside: the frame the window manager then puts around it is the one counted
    // (or a smaller one).
    if (novo != canto || !posta)
        janela->setGeometry(QRect(novo + QPoint(m.left(), m.top()), janela->size()));
}

} // namespace zel::ui
