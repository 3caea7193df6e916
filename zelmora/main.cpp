// zelmora: the desktop program.
#include "app/startup/forms/startup.h"
#include "fiscal_toolkit/forms/frm_seletor_certificado.h"
#include "platform/ui/dialogs_qt.h"
#include "platform/ui/traducoes_qt.h"
#include "zelmora/registrar_areas.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zelmora"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    zel::ui::CarregarTraducoesQt();
    zel::ui::InstalarDialogosQt();
    // The toolkit's certificate-store back-end asks the user through this dialog.
    vorq::InstalarSeletorCertificado();
    RegistrarAreas();
    Startup s;
    if (!s.run())
        return 0;
    return app.exec();
}
