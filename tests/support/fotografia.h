#pragma once
// Pictures of the screens, checked by eye: with ZELMORA_SCREENSHOT_DIR naming a folder, the widget
// is shown, its pending events run, and its picture saved there as <nome>.png; without it nothing
// happens.
#include <QApplication>
#include <QDir>
#include <QString>
#include <QWidget>

namespace zeltest {

inline void Fotografar(QWidget& w, const QString& nome)
{
    const QString pasta = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    if (pasta.isEmpty())
        return;
    QDir().mkpath(pasta);
    w.show();
    QApplication::processEvents();
    w.grab().save(pasta + QLatin1Char('/') + nome + QStringLiteral(".png"));
}

} // namespace zeltest
