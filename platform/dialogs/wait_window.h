#pragma once
// The small "Processando..." window shown around long synchronous jobs. Rules call it without
// knowing whether a screen exists: the state lives here, and the program installs the window
// that shows it (platform/ui).
#include <QString>

namespace zel::ui {

class WaitWindow {
public:
    // Shows the one window (created when none is shown) with this text and paints it at once.
    static void show(const QString& descricao);
    static void close();
    static bool visible();
    static QString text();

    // What paints the window; not owned. Without one, nothing is painted.
    class Display {
    public:
        virtual ~Display() = default;
        virtual void show(const QString& descricao) = 0;
        virtual void close() = 0;
    };
    static void setDisplay(Display* d);
};

} // namespace zel::ui
