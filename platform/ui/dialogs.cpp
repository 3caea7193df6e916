/*
 * Shows message boxes through one replaceable Dialogs object. The shortcuts such as information
 * and confirm all end in the virtual message(), which opens a Qt box or, in ScriptedDialogs,
 * answers from a prepared list without showing anything. The pointer g_current selects the
 * implementation, and while it is null the Qt one serves.
 */
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace zel::ui {

namespace {

class QtDialogs : public Dialogs {
public:
    int message(const QString& caption, const QString& text, Icon icon, int buttons) override
    {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(caption.isEmpty() ? QApplication::applicationName() : caption);
        box.setText(text);
        switch (icon) {
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
        case Icon::Error: box.setIcon(QMessageBox::Critical); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::None: break;
        }
        struct Map { int ours; QMessageBox::StandardButton theirs; const char* label; };
        const Map map[] = {{BtnYes, QMessageBox::Yes, "Sim"},
                           {BtnNo, QMessageBox::No, "Não"},
                           {BtnOk, QMessageBox::Ok, "OK"},
                           {BtnCancel, QMessageBox::Cancel, "Cancelar"}};
        // buttons is a bit mask: BtnYes | BtnNo adds "Sim" and "Não", in the table's order. The
        // same table turns Qt's result back into our constant.
        for (const auto& m : map)
            if (buttons & m.ours)
                box.addButton(m.theirs)->setText(QString::fromUtf8(m.label));
        const int r = box.exec();
        for (const auto& m : map)
            if (r == m.theirs)
                return m.ours;
        // Reached when the result matches no table entry: the most cautious button offered is
        // answered, Cancel before No, and BtnOk when neither was offered.
        return (buttons & BtnCancel) ? BtnCancel : (buttons & BtnNo) ? BtnNo : BtnOk;
    }
};

QtDialogs& qtDialogs()
{
    static QtDialogs d;
    return d;
}

// Not owned: whoever installs an object must keep it alive until another replaces it.
Dialogs* g_current = nullptr;

} // namespace

Dialogs& Dialogs::instance() { return g_current ? *g_current : qtDialogs(); }
void Dialogs::setInstance(Dialogs* d) { g_current = d; }

void Dialogs::information(const QString& text, const QString& caption)
{
    message(caption, text, Icon::Information, BtnOk);
}
void Dialogs::warning(const QString& text, const QString& caption)
{
    message(caption, text, Icon::Warning, BtnOk);
}
void Dialogs::error(const QString& text, const QString& caption)
{
    message(caption, text, Icon::Error, BtnOk);
}
void Dialogs::plain(const QString& text, const QString& caption)
{
    message(caption, text, Icon::None, BtnOk);
}
int Dialogs::confirm(const QString& text, const QString& caption, int buttons, Icon icon)
{
    return message(caption, text, icon, buttons);
}

// previous_ is read before this object installs itself, so scripts can be nested; they must be
// destroyed in reverse order of creation for each to restore the right one.
ScriptedDialogs::ScriptedDialogs() : previous_(g_current) { Dialogs::setInstance(this); }
ScriptedDialogs::~ScriptedDialogs() { Dialogs::setInstance(previous_); }

int ScriptedDialogs::message(const QString& caption, const QString& text, Icon icon, int buttons)
{
    int a = 0;
    if (!script_.empty()) {
        // A scripted answer is consumed once and returned as given, without being compared with
        // buttons.
        a = script_.front();
        script_.erase(script_.begin());
    } else {
        // With the script used up, the first offered button in this order answers: BtnNo |
        // BtnCancel gives BtnNo. The answer stays 0 if none of the four is offered.
        for (int b : {BtnYes, BtnOk, BtnNo, BtnCancel})
            if (buttons & b) {
                a = b;
                break;
            }
    }
    shown_.push_back({caption, text, icon, buttons, a});
    return a;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList l;
    for (const auto& s : shown_)
        l << s.text;
    return l;
}

} // namespace zel::ui
