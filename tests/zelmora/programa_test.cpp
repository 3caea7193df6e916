// The program binary itself, run as the user runs it: from its own folder with its config.ini.
#include "../app/app_fixture.h"

#include <QFile>
#include <QProcess>

using ProgramaTest = AppDbTest;

// Closing the login window (Esc) ends the program cleanly: every data module is gone before
// Qt's own registries are torn down at exit.
TEST_F(ProgramaTest, EscNaJanelaDeLoginEncerraSemErro)
{
    const QString programa = dir->file("zelmora");
    ASSERT_TRUE(QFile::copy(ZELMORA_BIN, programa));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZELMORA_TESTE_ESC_LOGIN", "1");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir->path());
    p.start(programa, {});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(p.waitForFinished(300000)) << "the program did not end";   // a guard, not a measure
    const QString erros = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_TRUE(erros.contains("zelmora: Esc na janela de login")) << erros.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << erros.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << erros.toStdString();
}
