#pragma once
// The program's clock: local time is the company's zone, never the machine's.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <cstdlib>
#include <ctime>

namespace zel::sys {

// Brasília's offset from UTC, the program's clock until it knows the company's state.
inline constexpr int kDeslocamentoBrasilia = -3 * 3600;

// Makes local time run at a fixed offset from UTC (seconds east of it; Brazil keeps no daylight
// saving since 2019): TZ names it as a POSIX rule, so no zone file is looked at, and every local
// time of the process (Qt's current time, conversions, the C library) follows at once.
inline void FixarFusoDoPrograma(int SegundosLesteUTC)
{
    // POSIX counts the other way: "<-03>3" is three hours west of UTC.
    const int a = qAbs(SegundosLesteUTC);
    const QString hm = a % 3600 == 0 ? QString::asprintf("%d", a / 3600)
                                     : QString::asprintf("%d:%02d", a / 3600, a % 3600 / 60);
    const QString nome = a % 3600 == 0 ? QString::asprintf("%02d", a / 3600)
                                       : QString::asprintf("%02d%02d", a / 3600, a % 3600 / 60);
    const QByteArray tz = (QStringLiteral("<") + (SegundosLesteUTC < 0 ? u'-' : u'+') + nome + QStringLiteral(">") +
                           (SegundosLesteUTC > 0 ? QStringLiteral("-") : QString()) + hm)
                              .toLatin1();
    if (qgetenv("TZ") == tz)
        return;
    qputenv("TZ", tz);
    tzset();
}

// The program's clock starts at Brasília's, whatever the machine's zone (TZ included); the
// company's state sets it once the company is known (vorq::DefinirUFEmpresa). Called by every
// main before any thread starts.
inline void FixarFusoHorarioLocal() { FixarFusoDoPrograma(kDeslocamentoBrasilia); }

// An offset east of UTC, in seconds, as "+hh:mm" / "-hh:mm".
inline QString TextoDoDeslocamento(int segundos)
{
    const int m = qAbs(segundos) / 60;
    return QString::asprintf("%c%02d:%02d", segundos < 0 ? '-' : '+', m / 60, m % 60);
}

// The offset of local time now (what the database session is told).
inline QString DeslocamentoLocalTexto() { return TextoDoDeslocamento(QDateTime::currentDateTime().offsetFromUtc()); }

} // namespace zel::sys
