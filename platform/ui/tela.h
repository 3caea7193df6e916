#pragma once
// What the work-area controllers ask of a screen they manage: its title for the area's
// sub-title, a reload when an existing instance is shown again, and the close before it is
// freed. Frames implement it; the controllers call it directly.
#include <QString>

namespace zel::ui {

class Tela {
public:
    virtual ~Tela() = default;
    // The text the area frame shows as its sub-title; empty: the action's caption is used.
    virtual QString getTitulo() const = 0;
    // Runs before an existing instance is made visible again. Nothing by default: frames that
    // close their datasets when hidden reopen them when shown.
    virtual void recarregar() {}
    // Closes what the screen opened (datasets, dialogs it created) before it is freed.
    virtual void onClose() {}
};

} // namespace zel::ui
