// zelmora: the desktop program.
#include "app/startup/forms/startup.h"
#include "fiscal_toolkit/forms/frm_seletor_certificado.h"
#include "platform/ui/dialogs_qt.h"
#include "registrations/forms/registrar_alvos.h"
#include "registrations/parties/forms/registrar_alvos_participantes.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zelmora"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    zel::ui::InstalarDialogosQt();
    // The toolkit's certificate-store back-end asks the user through this dialog.
    vorq::InstalarSeletorCertificado();
    RegistrarAlvosCadastros();
    RegistrarAlvosParticipantes();
    Startup s;
    if (!s.run())
        return 0;
    return app.exec();
}
