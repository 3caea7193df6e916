#pragma once
// Small helpers shared by every test suite.
#include <QString>
#include <QTemporaryDir>
#include <string>

namespace zeltest {

// Root of the source tree (fixtures, db/ scripts).
QString sourceDir();

// A private temporary folder removed when the object goes away.
class TempDir {
public:
    TempDir();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const QByteArray& data) const;
    QByteArray read(const QString& name) const;
private:
    QTemporaryDir dir_;
};

// Points the run's user folders (settings with the registry stand-in, data) at a private temporary
// folder, so that no test reads or writes the user's own; each test program's main calls it first.
void PastasDoUsuarioPrivadas();
// That folder (empty before the call).
QString pastaDoUsuarioDeTeste();
// Each test starts as a user who never ran the program: the registry stand-in of that folder is
// emptied before every test (what one screen kept, a filter say, never reaches the next test of
// the same program). Each test program's main calls it after gtest's initialisation.
void RegistroNovoACadaTeste();

// Runs a program with an argument vector; returns its exit code, stdout in *out when given.
int runProgram(const QString& program, const QStringList& args, QByteArray* out = nullptr,
               const QByteArray& input = {}, QByteArray* err = nullptr);

} // namespace zeltest
