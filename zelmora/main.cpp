// zelmora: the desktop program.
#include "app/startup/forms/startup.h"
#include "app/util_excecao.h"
#include "fiscal_toolkit/forms/frm_seletor_certificado.h"
#include "platform/sys/fuso_horario.h"
#include "platform/ui/aplicacao.h"
#include "platform/ui/dialogs_qt.h"
#include "zelmora/registrar_areas.h"

#include <QApplication>
#include <QLocale>

#ifdef ZELMORA_GANCHOS_TESTE
#include <QKeyEvent>
#include <QTimer>
#include <cstdio>

// Only in builds with the tests: with ZELMORA_TESTE_ESC_LOGIN set, Esc is pressed in the login
// window once it is up, as the user does, so a test can run the program to its login window and
// close it.
static void EscNoLogin(QApplication& app)
{
    if (qEnvironmentVariableIsEmpty("ZELMORA_TESTE_ESC_LOGIN"))
        return;
    auto* t = new QTimer(&app);
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, t, [t] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != QLatin1String("Frm_Log_Inicial"))
            return;
        t->stop();
        std::fputs("zelmora: Esc na janela de login\n", stderr);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w->focusWidget() ? w->focusWidget() : w, &esc);
    });
    t->start();
}
#endif

int main(int argc, char** argv)
{
    zel::sys::FixarFusoHorarioLocal();
    zel::ui::Aplicacao app(argc, argv);
    // A failure no screen caught is shown as every other failure, and the program goes on.
    zel::ui::Aplicacao::TratarFalha() = [](const std::exception& e) { TUtil::TratarExcecao(e); };
    QApplication::setApplicationName(QStringLiteral("zelmora"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    zel::ui::InstalarDialogosQt();
    // The toolkit's certificate-store back-end asks the user through this dialog.
    vorq::InstalarSeletorCertificado();
    RegistrarAreas();
#ifdef ZELMORA_GANCHOS_TESTE
    EscNoLogin(app);
#endif
    Startup s;
    if (!s.run())
        return 0;
    return app.exec();
}
