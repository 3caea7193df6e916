/*
 * Provides the Qt message box behind the Dialogs service and registers it, together with the wait
 * window, when InstalarDialogosQt runs. Each message() call builds a modal box from the button
 * mask, waits for the user and translates Qt's result back to the service's constants.
 */
#include "platform/ui/dialogs_qt.h"

#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace zel::ui {

namespace {

class QtDialogs : public Dialogs {
public:
    int message(const QString& caption, const QString& text, Icon icon, int buttons, int defaultButton) override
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
        for (const auto& m : map)
            if (buttons & m.ours) {
                // A defaultButton that is not in the mask is never matched here, so the choice of
                // default is then left to QMessageBox.
                QPushButton* b = box.addButton(m.theirs);
                b->setText(QString::fromUtf8(m.label));
                // The default button also takes the focus: Enter and Space both answer with it.
                if (m.ours == defaultButton)
                    box.setDefaultButton(b);
            }
        const int r = box.exec();
        for (const auto& m : map)
            if (r == m.theirs)
                return m.ours;
        // For a result outside the table, Cancel is preferred, then No, then BtnOk.
        return (buttons & BtnCancel) ? BtnCancel : (buttons & BtnNo) ? BtnNo : BtnOk;
    }
};

} // namespace

void InstalarWaitWindowQt();

void InstalarDialogosQt()
{
    // Static because setDefault receives its address: the object has to outlive this call.
    static QtDialogs d;
    Dialogs::setDefault(&d);
    InstalarWaitWindowQt();
}

} // namespace zel::ui
