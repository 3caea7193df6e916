#pragma once
// The program's QApplication: an exception that escapes an event handler is shown to the user
// instead of ending the program (and the unsaved work with it), every window is widened for its
// title and fitted into its screen as it is shown (platform/ui/janela_na_tela.h), and Qt's own
// texts and dialogs are in Portuguese (platform/ui/traducoes_qt.h).
#include <QApplication>
#include <exception>
#include <functional>

namespace zel::ui {

class Aplicacao : public QApplication {
    Q_OBJECT
public:
    Aplicacao(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows a failure that reached the event loop; the program installs its own translation.
    // Default: the exception's text in an "Erro" box.
    static std::function<void(const std::exception&)>& TratarFalha();
};

} // namespace zel::ui
