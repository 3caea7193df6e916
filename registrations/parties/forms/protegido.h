#pragma once
// Runs a screen action: a failure is shown in an "Erro" box and ends the action (a silent abort
// ends it quietly), so no exception leaves a Qt event handler.
#include "platform/dialogs/dialogs.h"

#include <exception>

template <class F> void Protegido(F&& f)
{
    try {
        f();
    } catch (const zel::ui::SilentAbort&) {
    } catch (const std::exception& e) {
        zel::ui::Dialogs::instance().error(QString::fromUtf8(e.what()));
    }
}
