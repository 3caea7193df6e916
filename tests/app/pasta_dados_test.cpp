// Where the program keeps the documents it writes by itself: under the user's data folder, the
// settings staying in the configuration folder, and what earlier versions kept beside the settings
// moved there, once.
#include "platform/sys/system.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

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

namespace {

// Runs the move as an ordinary user: the test may run as root, whom no permission bit stops from
// reading a folder. The tree is handed to that user first; the result comes back through a pipe.
QStringList moverComoUsuarioComum(const QStringList& raizes)
{
    if (::geteuid() != 0)
        return zel::sys::moveOldUserData();
    constexpr uid_t kNinguem = 65534;
    for (const QString& r : raizes)
        zeltest::runProgram("chown", {"-R", "65534:65534", r});
    int canal[2];
    if (::pipe(canal) != 0)
        return {"pipe"};
    const pid_t filho = ::fork();
    if (filho == 0) {
        ::close(canal[0]);
        int codigo = 1;
        if (::setgid(kNinguem) == 0 && ::setuid(kNinguem) == 0) {
            const QByteArray saida = zel::sys::moveOldUserData().join(QLatin1Char('\n')).toUtf8();
            codigo = ::write(canal[1], saida.constData(), size_t(saida.size())) == saida.size() ? 0 : 1;
        }
        ::_exit(codigo);
    }
    ::close(canal[1]);
    QByteArray lido;
    char buf[4096];
    for (ssize_t n; (n = ::read(canal[0], buf, sizeof buf)) > 0;)
        lido.append(buf, n);
    ::close(canal[0]);
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return {"o processo da mudança falhou"};
    return lido.isEmpty() ? QStringList() : QString::fromUtf8(lido).split(QLatin1Char('\n'));
}

} // namespace

// The earlier folder on another file system than the new one (where a move is a copy): a link
// among the documents arrives as a link, its target neither read nor copied; a folder that cannot
// be read stays and is named once (the folder holding it not named again), at one start only: the
// next start names only what is newly left behind.
TEST_F(PastasDoUsuario, MudancaNaoSegueLinksENomeiaOQueNaoPodeMover)
{
    QTemporaryDir outroSistema(QStringLiteral("/dev/shm/zel-pasta-antiga-XXXXXX"));
    if (!outroSistema.isValid() || QFileInfo(QStringLiteral("/dev/shm")).canonicalFilePath().isEmpty())
        GTEST_SKIP() << "needs /dev/shm as a second file system";
    qputenv("XDG_CONFIG_HOME", outroSistema.filePath("config").toUtf8());
    const QString antiga = outroSistema.filePath("config/zelmora");
    tmp.write("segredo.txt", "dados de outro programa");
    tmp.write("pasta-alheia/x.txt", "x");
    const auto escrever = [&](const QString& nome, const QByteArray& conteudo) {
        QDir().mkpath(QFileInfo(antiga + "/" + nome).path());
        QFile f(antiga + "/" + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    };
    escrever("Logs/1-env-lot.xml", "<enviNFe/>");
    escrever("Boleto/fechada/boleto.pdf", "%PDF");
    ASSERT_TRUE(QFile::link(tmp.file("segredo.txt"), antiga + "/Logs/ligado.txt"));
    ASSERT_TRUE(QFile::link(tmp.file("pasta-alheia"), antiga + "/Logs/pasta-ligada"));
    ASSERT_TRUE(QFile::link(tmp.file("segredo.txt"), antiga + "/temp.xml"));
    ASSERT_TRUE(QFile::setPermissions(antiga + "/Boleto/fechada", QFileDevice::Permissions()));
    // A link planted where the program keeps what it has told: never read nor written through.
    ASSERT_TRUE(QDir().mkpath(tmp.file("dados/zelmora")));
    ASSERT_TRUE(QFile::link(tmp.file("segredo.txt"), tmp.file("dados/zelmora/.mudanca-nao-movidos")));

    const QStringList naoMovidos = moverComoUsuarioComum({tmp.path(), outroSistema.path()});
    const QStringList naSegunda = moverComoUsuarioComum({tmp.path(), outroSistema.path()});
    escrever("Log/fechada/log.txt", "mensagens");
    ASSERT_TRUE(QFile::setPermissions(antiga + "/Log/fechada", QFileDevice::Permissions()));
    const QStringList naTerceira = moverComoUsuarioComum({tmp.path(), outroSistema.path()});
    for (const char* fechada : {"/Boleto/fechada", "/Log/fechada"})
        QFile::setPermissions(antiga + QLatin1String(fechada),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    EXPECT_EQ(naoMovidos, QStringList{antiga + "/Boleto/fechada"});
    EXPECT_EQ(naSegunda, QStringList());
    EXPECT_EQ(naTerceira, QStringList{antiga + "/Log/fechada"});
    const QString nova = tmp.file("dados/zelmora");
    EXPECT_FALSE(QFileInfo(nova + "/.mudanca-nao-movidos").isSymLink());
    EXPECT_EQ(tmp.read("dados/zelmora/Logs/1-env-lot.xml"), "<enviNFe/>");
    for (const char* ligado : {"Logs/ligado.txt", "Logs/pasta-ligada", "temp.xml"}) {
        SCOPED_TRACE(ligado);
        const QFileInfo i(nova + "/" + QLatin1String(ligado));
        EXPECT_TRUE(i.isSymLink());
        EXPECT_FALSE(QFileInfo::exists(antiga + "/" + QLatin1String(ligado)));
    }
    EXPECT_EQ(QFileInfo(nova + "/Logs/ligado.txt").symLinkTarget(), tmp.file("segredo.txt"));
    EXPECT_EQ(tmp.read("segredo.txt"), "dados de outro programa");
    EXPECT_TRUE(QFileInfo::exists(antiga + "/Boleto/fechada/boleto.pdf"));
    EXPECT_FALSE(QFileInfo::exists(nova + "/Boleto/fechada/boleto.pdf"));
}
