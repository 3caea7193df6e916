#pragma once
// The process's peak resident memory, and its reset, for the benchmarks that report how far one
// operation raises it above the memory in use before it (Linux; elsewhere the peak stays the
// process's).
#include <QByteArray>
#include <QFile>
#include <QList>
#include <sys/resource.h>

namespace bench {

// The process's peak resident memory so far, in KB.
inline qint64 PicoKB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& linha : status.readAll().split('\n'))
            if (linha.startsWith("VmHWM:"))
                return linha.mid(6).trimmed().split(' ').value(0).toLongLong();
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return qint64(r.ru_maxrss);
}

// The peak brought down to the memory in use now, so the next peak is the operation's own,
// whatever an earlier size or the set-up reached.
inline void ZerarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// How far f raises the process's peak above the memory in use just before it, in MB.
template <class F>
double PicoDe(F&& f)
{
    ZerarPico();
    const qint64 antes = PicoKB();
    f();
    return double(PicoKB() - antes) / 1024.0;
}

} // namespace bench
