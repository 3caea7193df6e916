#pragma once
// Where a window opens: every top-level window is fitted into the screen it opens on, its frame
// (title bar included) inside the screen's free area, so its title bar, its close button, its
// buttons and its status bar can be reached. The program's application applies it to each
// window as it is shown.
#include <QMargins>
#include <QRect>
#include <functional>

class QWidget;

namespace zel::ui {

// The title bar the window manager adds above a window, counted while the manager has not said
// how tall it is (before the window first appears).
constexpr int kBarraDeTitulo = 30;

// The area windows may take: the free area of the window's screen (task bars left out). Tests
// replace it to stand for a screen they do not have.
std::function<QRect(const QWidget*)>& AreaDaTela();

// The frame around a window's inside: the one the window system reports, with at least a title
// bar above (unless the window asked for no frame).
QMargins MargensDaJanela(const QWidget* janela);

// Fits a top-level window's frame inside the area: made smaller when larger (never below its
// minimum size; what does not fit then scrolls inside), moved when part of it lies outside. A
// window without a parent that nobody placed is centred in the area; a dialog stays where Qt put
// it over its parent. Maximised, full-screen and minimised windows are
// left to the window manager.
void CaberNaTela(QWidget* janela);

// Whether CaberNaTela applies to the window when it is shown: ordinary windows and dialogs,
// not menus, pop-ups, tool tips or splash screens.
bool PosicionadaAoExibir(const QWidget* janela);

// The width a window needs for its whole title in the title bar the window manager draws above
// it: the title in a bold face of the program's font, with room for the bar's icon and buttons.
int LarguraParaOTitulo(const QWidget* janela);

// Widens a window (as CaberNaTela applies to) that is too narrow for its title, so the title bar
// does not cut it; as far as its maximum width allows, and CaberNaTela then keeps it on the screen.
void AlargarParaOTitulo(QWidget* janela);

} // namespace zel::ui
