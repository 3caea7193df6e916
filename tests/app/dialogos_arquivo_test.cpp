// Where the program's file dialogs start: the folder last used or the user's documents, or a
// folder the caller proposes when the user sees it; never the program's folder, the program's data
// folder (logs, kept documents) or another hidden one. And a check over the sources that every
// file dialog of the program is made through that one helper.
#include "platform/settings/registro.h"
#include "platform/sys/system.h"
#include "platform/ui/dialogo_arquivo.h"
#include "support/test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A line that makes a file dialog by itself (a static chooser of Qt's, one on the stack, one
// allocated): comments and mere mentions of the type (a pointer, an enum value, a cast) are not.
bool FazDialogoProprio(QString linha)
{
    const qsizetype comentario = linha.indexOf(QStringLiteral("//"));
    if (comentario >= 0)
        linha.truncate(comentario);
    static const QRegularExpression proprio(
        QStringLiteral(R"(QFileDialog\s*::\s*get\w+\s*\(|\bnew\s+QFileDialog\b|make_(unique|shared)\s*<\s*QFileDialog\s*>)"
                       R"(|\bQFileDialog\s+\w+\s*[({;])"));
    return proprio.match(linha).hasMatch();
}

class PastaDosDialogos : public ::testing::Test {
protected:
    void SetUp() override
    {
        zel::sys::setProgramDir(tmp.file("programa"));
        zel::sys::setUserDataDir(tmp.file("dados/zelmora"));
        zel::sys::setUserDocumentsDir(tmp.file("Documentos"));
        for (const char* p : {"programa/Docs", "dados/zelmora/Logs", "Documentos", "notas/2024", "casa/.oculta/xml"})
            QDir().mkpath(tmp.file(p));
    }
    void TearDown() override
    {
        zel::sys::setProgramDir(QString());
        zel::sys::setUserDataDir(QString());
        zel::sys::setUserDocumentsDir(QString());
    }
    zeltest::TempDir tmp;
};

} // namespace

TEST_F(PastaDosDialogos, ComecaOndeOUsuarioGuardaSeusArquivos)
{
    // Nothing picked yet this run: the documents.
    zel::sys::rememberFileDialogDir(tmp.file("Documentos"));
    const QString documentos = QDir::cleanPath(tmp.file("Documentos"));
    const struct {
        const char* caso;
        QString proposta;
        QString inicio;
    } casos[] = {
        {"nenhuma", QString(), documentos},
        {"pasta dos logs, dentro da pasta de dados", tmp.file("dados/zelmora/Logs"), documentos},
        {"pasta do programa", tmp.file("programa/Docs"), documentos},
        {"pasta oculta", tmp.file("casa/.oculta/xml"), documentos},
        {"pasta que não existe", tmp.file("sumida/de/vez"), documentos},
        {"pasta que o usuário vê", tmp.file("notas/2024"), QDir::cleanPath(tmp.file("notas/2024"))},
        {"arquivo numa pasta que o usuário vê", tmp.file("notas/2024/a-nfe.xml"), QDir::cleanPath(tmp.file("notas/2024"))},
    };
    for (const auto& c : casos)
        EXPECT_EQ(zel::ui::PastaInicialDialogo(c.proposta), c.inicio) << c.caso;

    // The folder of the last file picked comes before the documents, and before a proposal of them.
    const auto d = zel::ui::NovoDialogoArquivo(nullptr, QStringLiteral("Selecione"), tmp.file("dados/zelmora/Logs"),
                                               QStringLiteral("Arquivos XML (*.xml)"));
    EXPECT_EQ(d->directory().absolutePath(), documentos);
    emit d->filesSelected({tmp.file("notas/2024/a-nfe.xml")});
    for (const QString& proposta : {QString(), tmp.file("dados/zelmora/Logs"), tmp.file("Documentos")})
        EXPECT_EQ(zel::ui::PastaInicialDialogo(proposta), QDir::cleanPath(tmp.file("notas/2024")))
            << proposta.toStdString();

    // A dialog not made by the helper (Qt's own, another library's) is set right as it shows.
    QFileDialog alheio(nullptr, QString(), tmp.file("dados/zelmora/Logs"));
    zel::ui::PrepararDialogoArquivo(&alheio);
    EXPECT_EQ(alheio.directory().absolutePath(), QDir::cleanPath(tmp.file("notas/2024")));
}

// The folder of the last file picked is kept in the user's settings: the next run of the program
// starts there; the first run starts in the documents; a kept folder that is gone, or one in the
// program's folder, is not used.
TEST_F(PastaDosDialogos, LembraAUltimaPastaDeUmaExecucaoParaAOutra)
{
    // The user's own settings and data, as a run of the program has them (no folder set for a test).
    const QByteArray configuracao = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", tmp.file("config").toUtf8());
    zel::sys::setUserDataDir(QString());
    const QString documentos = QDir::cleanPath(tmp.file("Documentos"));
    const auto novaExecucao = [] { zel::sys::forgetFileDialogDir(); };

    novaExecucao();
    EXPECT_EQ(zel::ui::PastaInicialDialogo(), documentos);
    {
        const auto d = zel::ui::NovoDialogoArquivo(nullptr, QStringLiteral("Selecione"), QString(), QString());
        EXPECT_EQ(d->directory().absolutePath(), documentos);
        emit d->filesSelected({tmp.file("notas/2024/a-nfe.xml")});
    }
    novaExecucao();
    EXPECT_EQ(zel::ui::PastaInicialDialogo(), QDir::cleanPath(tmp.file("notas/2024")));
    EXPECT_TRUE(QFile::exists(tmp.file("config/zelmora/registro.ini")));
    // A folder chosen in a folder dialog, then gone by the next run: the documents again.
    QDir().mkpath(tmp.file("notas/2025"));
    zel::sys::rememberFileDialogDir(tmp.file("notas/2025"));
    QDir(tmp.file("notas/2025")).removeRecursively();
    novaExecucao();
    EXPECT_EQ(zel::ui::PastaInicialDialogo(), documentos);
    // The program's folder is never kept: the folder picked before it is.
    zel::sys::rememberFileDialogDir(tmp.file("notas/2024/b-nfe.xml"));
    zel::sys::rememberFileDialogDir(tmp.file("programa/Docs/x.xml"));
    novaExecucao();
    EXPECT_EQ(zel::ui::PastaInicialDialogo(), QDir::cleanPath(tmp.file("notas/2024")));

    novaExecucao();
    if (configuracao.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", configuracao);
}

// A test that names no settings or data folder of its own still keeps off the user's: the last
// folder of a dialog goes to the test run's private registry file.
TEST(DialogosDoPrograma, UmTesteNaoGravaNasConfiguracoesDoUsuario)
{
    const QString privada = zeltest::pastaDoUsuarioDeTeste();
    ASSERT_FALSE(privada.isEmpty());
    zel::sys::setUserDataDir(QString());
    const QString registro = zel::settings::Registro::caminhoPadrao();
    EXPECT_TRUE(registro.startsWith(privada + QLatin1Char('/'))) << registro.toStdString();
    EXPECT_TRUE(zel::sys::userDataDir().startsWith(privada + QLatin1Char('/'))) << zel::sys::userDataDir().toStdString();

    zeltest::TempDir tmp;
    QDir().mkpath(tmp.file("notas"));
    zel::sys::rememberFileDialogDir(tmp.file("notas/a-nfe.xml"));
    QFile f(registro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(QDir::cleanPath(tmp.file("notas"))));
    zel::sys::forgetFileDialogDir();
}

TEST(DialogosDoPrograma, OVerificadorReconheceUmDialogoFeitoPorFora)
{
    const struct {
        const char* linha;
        bool proprio;
    } casos[] = {
        {"return QFileDialog::getOpenFileName(this, t, p, f);", true},
        {"    const QString f = QFileDialog :: getSaveFileName(", true},
        {"QFileDialog::getExistingDirectory(pai, QString(), inicio, QFileDialog::ShowDirsOnly);", true},
        {"QFileDialog d(this, QStringLiteral(\"Backup\"));", true},
        {"QFileDialog dlg;", true},
        {"auto d = std::make_unique<QFileDialog>(Pai, Titulo, Pasta, Filtro);", true},
        {"auto* d = new QFileDialog(this);", true},
        {"d->setAcceptMode(QFileDialog::AcceptSave);", false},
        {"static std::unique_ptr<QFileDialog> DialogoArquivo(QWidget* Pai);", false},
        {"auto* d = qobject_cast<QFileDialog*>(janela);", false},
        {"class QFileDialog;", false},
        {"#include <QFileDialog>", false},
        {"// QFileDialog::getOpenFileName would start in the program's folder", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FazDialogoProprio(QString::fromLatin1(c.linha)), c.proprio) << c.linha;
}

// Every file dialog of the program starts through the helper: no source outside it makes one. The
// NF-e library for outside programs (talvorenfe) shares no code with the program and keeps its own.
TEST(DialogosDoPrograma, TodosPassamPeloAuxiliar)
{
    const QDir raiz(QStringLiteral(ZEL_SOURCE_DIR));
    const QStringList fora{QStringLiteral("tests"), QStringLiteral("bench"), QStringLiteral("talvorenfe")};
    const QString auxiliar = QStringLiteral("platform/ui/dialogo_arquivo.cpp");
    QStringList achados;
    int lidos = 0;
    for (const QString& area : raiz.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (fora.contains(area) || area.startsWith(QLatin1String("build")) || area.startsWith(QLatin1Char('.')))
            continue;
        QDirIterator it(raiz.filePath(area), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString arquivo = it.next();
            const QString nome = raiz.relativeFilePath(arquivo);
            if (nome == auxiliar)
                continue;
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nome.toStdString();
            ++lidos;
            int n = 0;
            for (const QByteArray& linha : f.readAll().split('\n')) {
                ++n;
                if (FazDialogoProprio(QString::fromUtf8(linha)))
                    achados << QStringLiteral("%1:%2: %3").arg(nome).arg(n).arg(QString::fromUtf8(linha).trimmed());
            }
        }
    }
    EXPECT_GT(lidos, 100);
    EXPECT_TRUE(achados.isEmpty()) << "Diálogos de arquivo fora de platform/ui/dialogo_arquivo:\n"
                                   << achados.join(QLatin1Char('\n')).toStdString();
}
