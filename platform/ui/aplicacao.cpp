#include "platform/ui/aplicacao.h"

#include "platform/dialogs/dialogs.h"

#include <stdexcept>

namespace zel::ui {

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

std::function<void(const std::exception&)>& Aplicacao::TratarFalha()
{
    static std::function<void(const std::exception&)> f = [](const std::exception& e) {
        Dialogs::instance().error(QString::fromUtf8(e.what()));
    };
    return f;
}

namespace {
// A failure while showing the failure must not end the program either.
void mostrar(const std::exception& e)
{
    try {
        if (auto& f = Aplicacao::TratarFalha())
            f(e);
    } catch (...) {
    }
}
} // namespace

bool Aplicacao::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const SilentAbort&) {
    } catch (const std::exception& e) {
        mostrar(e);
    } catch (...) {
        mostrar(std::runtime_error("Erro desconhecido"));
    }
    return false;
}

} // namespace zel::ui
