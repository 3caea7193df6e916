// Picture of the main window for scripts/screenshot.sh (runs only when ZELMORA_SCREENSHOT names
// the PNG to write, under a real X server such as xvfb-run).
#include "mainwindow_fixture.h"

#include "platform/ui/ribbon.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QEventLoop>
#include <QTimer>

TEST_F(MainWindowTest, Screenshot)
{
    const QString destino = qEnvironmentVariable("ZELMORA_SCREENSHOT");
    if (destino.isEmpty())
        GTEST_SKIP() << "ZELMORA_SCREENSHOT not set";
    TFrm_Principal& w = abrir();
    QScreen* tela = QGuiApplication::primaryScreen();
    w.setGeometry(tela->availableGeometry());   // no window manager to maximise it
    auto foto = [&](const QString& arquivo) {
        QEventLoop espera;   // let the window map and paint
        QTimer::singleShot(1000, &espera, &QEventLoop::quit);
        espera.exec();
        QPixmap p = tela->grabWindow(0);
        if (p.isNull() || QGuiApplication::platformName() == "offscreen")
            p = w.grab();
        return p.save(arquivo, "PNG");
    };
    ASSERT_TRUE(foto(destino));
    // The same window on the registrations page, to show the ribbon's buttons.
    w.Ribbon_Menu_Principal->setCurrentIndex(1);
    QString segundo = destino;
    segundo.replace(QRegularExpression("\\.png$"), "");
    ASSERT_TRUE(foto(segundo + "_cadastro.png"));
}
