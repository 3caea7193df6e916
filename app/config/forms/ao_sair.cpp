#include "app/config/forms/ao_sair.h"

#include <QFocusEvent>

namespace {
class FiltroSaida : public QObject {
public:
    FiltroSaida(QObject* dono, std::function<void()> fn) : QObject(dono), fn_(std::move(fn)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
            if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
                fn_();
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> fn_;
};
} // namespace

void AoSair(QWidget* w, std::function<void()> fn) { w->installEventFilter(new FiltroSaida(w, std::move(fn))); }
