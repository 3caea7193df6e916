#include "support/test_support.h"

#include "platform/settings/registro.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <stdexcept>

namespace zeltest {

QString sourceDir() { return QStringLiteral(ZEL_SOURCE_DIR); }

TempDir::TempDir()
{
    if (!dir_.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

void TempDir::write(const QString& name, const QByteArray& data) const
{
    QFile f(file(name));
    QDir().mkpath(QFileInfo(f).absolutePath());
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + name.toStdString());
    f.write(data);
}

QByteArray TempDir::read(const QString& name) const
{
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

namespace {
QTemporaryDir*& pastaDoUsuario()
{
    static QTemporaryDir* d = nullptr;
    return d;
}
} // namespace

void PastasDoUsuarioPrivadas()
{
    if (pastaDoUsuario())
        return;
    // Removed when the program ends; a test that points the variables elsewhere puts them back.
    static QTemporaryDir pasta;
    if (!pasta.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    pastaDoUsuario() = &pasta;
    qputenv("XDG_CONFIG_HOME", pasta.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", pasta.filePath(QStringLiteral("dados")).toUtf8());
}

QString pastaDoUsuarioDeTeste() { return pastaDoUsuario() ? pastaDoUsuario()->path() : QString(); }

namespace {
class RegistroNovo : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        // Only the run's own file: a test that pointed the settings elsewhere keeps its own.
        const QString privada = pastaDoUsuarioDeTeste();
        const QString registro = zel::settings::Registro::caminhoPadrao();
        if (!privada.isEmpty() && registro.startsWith(privada + QLatin1Char('/')))
            QFile::remove(registro);
    }
};
} // namespace

void RegistroNovoACadaTeste()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new RegistroNovo);
}

int runProgram(const QString& program, const QStringList& args, QByteArray* out,
               const QByteArray& input, QByteArray* err)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return -1;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(300000);
    if (out)
        *out = p.readAllStandardOutput();
    if (err)
        *err = p.readAllStandardError();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace zeltest
