// zelmora: the desktop program.
#include "app/startup/startup.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zelmora"));
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    Startup s;
    if (!s.run())
        return 0;
    return app.exec();
}
