/*
 * Filters key presses so that a plain Enter moves the focus along the window's tab order and goes
 * no further. install() puts one shared filter, owned by the window, on the window and the widgets
 * it has at that moment.
 */
#include "platform/ui/enter_as_tab.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

namespace zel::ui {

void EnterAsTab::install(QWidget* window)
{
    auto* f = new EnterAsTab(window);
    window->installEventFilter(f);
    for (QWidget* w : window->findChildren<QWidget*>())
        w->installEventFilter(f);
}

bool EnterAsTab::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(ev);
    // The keypad's Enter carries KeypadModifier, so that one is ignored; Shift+Enter or Ctrl+Enter
    // passes through untouched.
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || k->modifiers() & ~Qt::KeypadModifier)
        return false;
    auto* w = qobject_cast<QWidget*>(obj);
    // Multi-line editors keep their Enter; buttons are pressed by Enter as usual.
    if (!w || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPushButton*>(w))
        return false;
    if (QWidget* top = w->window()) {
        QWidget* cur = top->focusWidget() ? top->focusWidget() : w;
        QWidget* next = cur->nextInFocusChain();
        // The focus chain is a ring: coming back to cur ends the search when no other widget can
        // take the focus.
        while (next && next != cur && (!next->isEnabled() || !next->isVisible() || !(next->focusPolicy() & Qt::TabFocus)))
            next = next->nextInFocusChain();
        if (next)
            next->setFocus(Qt::TabFocusReason);
    }
    // Consumed even if the focus stayed put, so the dialog's default button does not receive this
    // Enter.
    return true;
}

} // namespace zel::ui
