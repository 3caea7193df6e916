// The test database's credentials reach the command-line client through option files that only
// their owner reads and that are gone when the call ends.
#include "support/test_db.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(ArquivoOpcoes, SoDoDonoEApagadoAoFim)
{
    zeltest::TempDir tmp;
    const QByteArray antes = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    QString nome;
    {
        QTemporaryFile f;
        zeltest::writeOptionFile(f);
        nome = f.fileName();
        EXPECT_TRUE(nome.startsWith(tmp.path()));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(nome).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_FALSE(QFile::exists(nome));

    // A database made, used and dropped leaves no option file behind.
    const QString banco = zeltest::createDatabase("opcoes");
    zeltest::runSql(banco, "SELECT 1");
    zeltest::dropDatabase(banco);
    const QStringList restos = QDir(tmp.path()).entryList({"*.cnf"}, QDir::Files | QDir::Hidden);
    if (antes.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", antes);
    EXPECT_TRUE(restos.isEmpty()) << restos.join(' ').toStdString();
}
