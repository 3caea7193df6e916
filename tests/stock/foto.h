#pragma once
// With ZELMORA_SCREENSHOT_DIR set, a widget's picture is saved there to be checked by eye.
#include <QDir>
#include <QWidget>

inline void fotografar(QWidget& w, const QString& nome)
{
    const QString dir = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w.show();
    w.grab().save(dir + QLatin1Char('/') + nome + QStringLiteral(".png"));
}
