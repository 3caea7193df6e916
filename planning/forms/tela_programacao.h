#pragma once
// The planning screen protocol: every screen of the planning area is a frame built with its owner
// that runs its own set-up (Iniciar: connect, open its lists, set its title, reset its controls)
// from the constructor and again from show (recarregar, when an instance that survived is shown
// again), tells its title (getTitulo) and closes what it opened in onClose, which the planning
// controller calls before it frees or hides the screen.
#include "platform/ui/tela.h"

#include <QFrame>
#include <QString>

class TTelaProgramacao : public QFrame, public zel::ui::Tela {
public:
    explicit TTelaProgramacao(QWidget* AOwner = nullptr) : QFrame(AOwner) {}

    QString getTitulo() const override { return titulo; }
    // The protocol's "show": the set-up again, then visible.
    void show()
    {
        Iniciar();
        setVisible(true);
    }
    void recarregar() override { Iniciar(); }

protected:
    // The screen's set-up; the subclass constructor calls it once its controls exist.
    virtual void Iniciar() = 0;
    QString titulo;
};
