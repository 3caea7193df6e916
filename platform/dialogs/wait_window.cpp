#include "platform/dialogs/wait_window.h"

namespace zel::ui {

namespace {
WaitWindow::Display* g_display = nullptr;
bool g_visible = false;
QString g_text;
} // namespace

void WaitWindow::show(const QString& descricao)
{
    g_visible = true;
    g_text = descricao;
    if (g_display)
        g_display->show(descricao);
}

void WaitWindow::close()
{
    if (g_display && g_visible)
        g_display->close();
    g_visible = false;
    g_text.clear();
}

bool WaitWindow::visible() { return g_visible; }

QString WaitWindow::text() { return g_text; }

void WaitWindow::setDisplay(Display* d) { g_display = d; }

} // namespace zel::ui
