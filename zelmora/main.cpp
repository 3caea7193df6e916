// zelmora: the desktop program.
#include "app/startup/forms/startup.h"
#include "app/util_excecao.h"
#include "fiscal_toolkit/forms/frm_seletor_certificado.h"
#include "platform/ui/aplicacao.h"
#include "platform/ui/dialogs_qt.h"
#include "zelmora/registrar_areas.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    zel::ui::Aplicacao app(argc, argv);
    // A failure no screen caught is shown as every other failure, and the program goes on.
    zel::ui::Aplicacao::TratarFalha() = [](const std::exception& e) { TUtil::TratarExcecao(e); };
    QApplication::setApplicationName(QStringLiteral("zelmora"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    zel::ui::InstalarDialogosQt();
    // The toolkit's certificate-store back-end asks the user through this dialog.
    vorq::InstalarSeletorCertificado();
    RegistrarAreas();
    Startup s;
    if (!s.run())
        return 0;
    return app.exec();
}
