#pragma once
// The local time zone, settled once at start-up.
#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace zel::sys {

// With TZ unset, the C library looks at /etc/localtime again (a stat) for every date-time it
// converts to or from local time, thousands of times in a month's EFD. Naming that same file in TZ
// keeps what local time means (Qt reads ":/etc/localtime" as the system's zone too) and lets the
// zone be read once; a change of the machine's zone is then seen at the next start. A TZ the user
// set, even empty, is kept. Called by every main before any thread starts.
inline void FixarFusoHorarioLocal()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    tzset();
}

} // namespace zel::sys
