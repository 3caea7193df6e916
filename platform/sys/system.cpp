#include "platform/sys/system.h"

#include <QCoreApplication>
#include <QDir>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <sys/file.h>

namespace zel::sys {

namespace {
QString& overrideDir()
{
    static QString d;
    return d;
}
} // namespace

QString programDir()
{
    if (!overrideDir().isEmpty())
        return overrideDir();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramDir(const QString& dir) { overrideDir() = dir; }

QString programFile(const QString& name) { return QDir(programDir()).filePath(name); }

namespace {
QString& overrideDataDir()
{
    static QString d;
    return d;
}
} // namespace

QString userDataDir()
{
    if (!overrideDataDir().isEmpty())
        return overrideDataDir();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/zelmora");
}

void setUserDataDir(const QString& dir) { overrideDataDir() = dir; }

QString userDataFile(const QString& name) { return QDir(userDataDir()).filePath(name); }

namespace {
QString& overrideDocumentsDir()
{
    static QString d;
    return d;
}
} // namespace

QString userDocumentsDir()
{
    if (!overrideDocumentsDir().isEmpty())
        return overrideDocumentsDir();
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return pasta.isEmpty() || !QDir(pasta).exists() ? QDir::homePath() : pasta;
}

void setUserDocumentsDir(const QString& dir) { overrideDocumentsDir() = dir; }

bool lockFileExclusive(int handle)
{
    int r;
    do
        r = ::flock(handle, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

QString hostName() { return QHostInfo::localHostName(); }

QString localIPv4()
{
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    return QStringLiteral("127.0.0.1");
}

ProcessResult runProcess(const QString& program, const QStringList& args, int timeoutMs,
                         const QByteArray& input)
{
    ProcessResult r;
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.start();
    if (!p.waitForStarted(30000))
        return r;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        return r;
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

QString findProgram(const QStringList& names, const QStringList& extraDirs)
{
    for (const QString& n : names) {
        if (!extraDirs.isEmpty()) {
            const QString f = QStandardPaths::findExecutable(n, extraDirs);
            if (!f.isEmpty())
                return f;
        }
        const QString f = QStandardPaths::findExecutable(n);
        if (!f.isEmpty())
            return f;
    }
    return {};
}

} // namespace zel::sys
