// zelmora: the desktop program.
#include "app/startup/startup.h"
#include "registrations/registrar_alvos.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zelmora"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    RegistrarAlvosCadastros();
    Startup s;
    if (!s.run())
        return 0;
    return app.exec();
}
