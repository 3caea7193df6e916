// Where the program keeps the documents it writes by itself: under the user's data folder, the
// settings staying in the configuration folder, and what earlier versions kept beside the settings
// moved there, once.
#include "platform/sys/system.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The user's folders of the run pointed at a temporary place through the variables that name them.
class PastasDoUsuario : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            antes.append({v, qgetenv(v)});
        qputenv("XDG_DATA_HOME", tmp.file("dados").toUtf8());
        qputenv("XDG_CONFIG_HOME", tmp.file("config").toUtf8());
        zel::sys::setUserDataDir(QString());
    }
    void TearDown() override
    {
        for (const auto& [v, valor] : antes)
            if (valor.isNull())
                qunsetenv(v);
            else
                qputenv(v, valor);
    }
    static QFileDevice::Permissions dosOutros(const QString& arquivo)
    {
        return QFile::permissions(arquivo) & (QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }

    zeltest::TempDir tmp;
    QList<std::pair<const char*, QByteArray>> antes;
};

} // namespace

TEST_F(PastasDoUsuario, DocumentosVaoParaAPastaDeDadosEOsDeVersoesAnterioresSaoMovidosUmaVez)
{
    EXPECT_EQ(zel::sys::userDataDir(), tmp.file("dados/zelmora"));
    EXPECT_EQ(zel::sys::oldUserDataDir(), tmp.file("config/zelmora"));

    // What an earlier version kept beside the settings, the settings themselves, and what the new
    // place already holds: a log of the same name and contents, a backup of the same name with
    // other contents, and a folder where the old place has a file.
    const QString chave = QStringLiteral("35240311222333000181550010000001231000001238");
    const QString proc = "xml_autorizados/11222333000181/202403/" + chave + "-procNFe.xml";
    const struct {
        QString nome;
        QByteArray conteudo;
    } documentos[] = {
        {proc, "<nfeProc/>"},
        {"Logs/123-env-lot.xml", "<enviNFe/>"},
        {"Log/log-01032026.txt", "mensagens"},
        {"Documentos/Download/202403/Down/" + chave + "-nfe.xml", "<nfeProc/>"},
        {"Boleto/11222333000181/boleto.pdf", "%PDF"},
        {"arquivos_nf/pdf/nota.pdf", "%PDF"},
    };
    for (const auto& d : documentos)
        tmp.write("config/zelmora/" + d.nome, d.conteudo);
    QFile::setPermissions(tmp.file("config/zelmora/" + proc), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    tmp.write("config/zelmora/backup/Backup_1.ang", "dump antigo");
    tmp.write("config/zelmora/temp.xml", "<resposta/>");
    tmp.write("config/zelmora/registro.ini", "[HKEY_CURRENT_USER\\TALVORENFE]\r\n");
    tmp.write("config/zelmora/certificados/empresa.pfx", "pfx");
    tmp.write("dados/zelmora/Logs/123-env-lot.xml", "<enviNFe/>");
    tmp.write("dados/zelmora/backup/Backup_1.ang", "dump novo");
    QDir().mkpath(tmp.file("dados/zelmora/temp.xml"));

    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_EQ(zel::sys::moveOldUserData(), QStringList());
        for (const auto& d : documentos) {
            EXPECT_EQ(tmp.read("dados/zelmora/" + d.nome), d.conteudo) << d.nome.toStdString();
            EXPECT_FALSE(QFileInfo::exists(tmp.file("config/zelmora/" + d.nome))) << d.nome.toStdString();
        }
        EXPECT_EQ(dosOutros(tmp.file("dados/zelmora/" + proc)), QFileDevice::Permissions());
        // A name taken by other contents: beside it, nothing lost.
        EXPECT_EQ(tmp.read("dados/zelmora/backup/Backup_1-anterior.ang"), "dump antigo");
        EXPECT_EQ(tmp.read("dados/zelmora/temp-anterior.xml"), "<resposta/>");
        EXPECT_EQ(QDir(tmp.file("dados/zelmora/Logs")).entryList(QDir::Files), QStringList{"123-env-lot.xml"});
        // The settings stay where they are.
        EXPECT_EQ(QDir(tmp.file("config/zelmora")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  (QStringList{"certificados", "registro.ini"}));
        EXPECT_EQ(tmp.read("config/zelmora/certificados/empresa.pfx"), "pfx");
    }
    EXPECT_EQ(tmp.read("dados/zelmora/backup/Backup_1.ang"), "dump novo");
    EXPECT_EQ(QFile::permissions(tmp.file("dados/zelmora")) &
                  (QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());

    // A folder set for the run is not where the user's documents go: nothing moves.
    tmp.write("config/zelmora/Logs/outro.xml", "<x/>");
    zel::sys::setUserDataDir(tmp.file("teste"));
    EXPECT_TRUE(zel::sys::moveOldUserData().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(tmp.file("config/zelmora/Logs/outro.xml")));
    zel::sys::setUserDataDir(QString());
}
