#pragma once
// The small "Processando..." window shown around long synchronous jobs.
#include <QString>

namespace zel::ui {

class WaitWindow {
public:
    // Creates the one window when none is shown, sets its text and paints it at once.
    static void show(const QString& descricao);
    static void close();
    static bool visible();
    static QString text();
};

} // namespace zel::ui
