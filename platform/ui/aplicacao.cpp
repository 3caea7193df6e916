#include "platform/ui/aplicacao.h"

#include "platform/dialogs/dialogs.h"
#include "platform/ui/dialogo_arquivo.h"
#include "platform/ui/janela_na_tela.h"
#include "platform/ui/traducoes_qt.h"

#include <QWidget>

#include <stdexcept>

namespace zel::ui {

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv)
{
    // Every text a user sees is Portuguese: Qt's own in its translations, and its own file dialog
    // rather than the desktop's, which speaks the desktop's language.
    CarregarTraducoesQt();
    setAttribute(Qt::AA_DontUseNativeDialogs);
}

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
        // A window is fitted into the screen once its own show handler has sized and placed it,
        // before it appears.
        if (event->type() == QEvent::Show && !event->spontaneous() && receiver->isWidgetType()
            && static_cast<QWidget*>(receiver)->isWindow()) {
            TraduzirJanelaQt(static_cast<QWidget*>(receiver));
            PrepararDialogoArquivo(static_cast<QWidget*>(receiver));
            const bool r = QApplication::notify(receiver, event);
            AlargarParaOTitulo(static_cast<QWidget*>(receiver));
            CaberNaTela(static_cast<QWidget*>(receiver));
            return r;
        }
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
