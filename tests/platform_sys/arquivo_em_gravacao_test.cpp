// The one file writer leaves nothing behind and never works through something planted: the hidden
// partial file of a writer killed in the middle goes with the next writer of the name (one still
// being written stays), the name's lock file is never followed through a link nor taken from a
// folder, and names of any length the file system takes get hidden names it takes too.
#include "platform/sys/arquivo_em_gravacao.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <iostream>
#include <string>
#include <sys/stat.h>

namespace arquivo_em_gravacao_test {

using zel::sys::ArquivoEmGravacao;
using zel::sys::ErroGravacao;
using zel::sys::Publicacao;
using zel::sys::TravaDeNome;

// Every entry of the folder, hidden ones included, in byte order.
QStringList entradas(const QString& pasta)
{
    QStringList r = QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    r.sort();
    return r;
}

QStringList ordenadas(QStringList l)
{
    l.sort();
    return l;
}

QStringList ocultas(const QString& pasta)
{
    QStringList r;
    for (const QString& e : entradas(pasta))
        if (e.startsWith(QLatin1Char('.')))
            r << e;
    return r;
}

// A name of that many bytes in UTF-8, of the letter given (one, two or four bytes each) and then
// plain letters up to the size.
QString nomeDeBytes(int bytes, const QString& letra = QStringLiteral("a"))
{
    QString n;
    while (QFile::encodeName(n + letra).size() + 4 <= bytes)
        n += letra;
    while (QFile::encodeName(n).size() + 4 < bytes)
        n += QLatin1Char('x');
    return n + QStringLiteral(".txt");
}

// Another program writing the file named by ZELMORA_TESTE_ARQUIVO: it makes the partial file and
// writes into it, says "pronto", and publishes when told "publicar" (saying "publicado", or why
// not); it may be killed before.
TEST(ArquivoEmGravacaoOutroProcesso, DISABLED_Escrever)
{
    const QString nome = qEnvironmentVariable("ZELMORA_TESTE_ARQUIVO");
    ASSERT_FALSE(nome.isEmpty());
    ArquivoEmGravacao a(nome, Publicacao::Substituir);
    a.escrever("do outro processo\n");
    std::printf("pronto\n");
    std::fflush(stdout);
    std::string linha;
    std::getline(std::cin, linha);
    if (linha != "publicar")
        return;
    try {
        a.publicar();
        std::printf("publicado\n");
    } catch (const ErroGravacao& e) {
        std::printf("falhou: %s\n", e.what());
    }
    std::fflush(stdout);
}

std::unique_ptr<QProcess> outroEscritor(const QString& nome)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZELMORA_TESTE_ARQUIVO"), nome);
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_filter=ArquivoEmGravacaoOutroProcesso.DISABLED_Escrever"),
              QStringLiteral("--gtest_also_run_disabled_tests")});
    EXPECT_TRUE(p->waitForStarted(10000));
    // Its partial file is there once it says so.
    QByteArray saida;
    while (!saida.contains("pronto\n") && p->waitForReadyRead(20000))
        saida += p->readAllStandardOutput();
    EXPECT_TRUE(saida.contains("pronto\n")) << saida.constData() << p->readAllStandardError().constData();
    return p;
}

// Another writer of the name killed in the middle leaves its partial file (its owner's alone); the
// next writer of the name removes it and leaves only the file. One still being written is left
// alone, and publishes its own file afterwards. Long names too.
TEST(ArquivoEmGravacao, ParcialDeEscritorMortoSaiComOProximoEODeUmVivoFica)
{
    const struct {
        const char* caso;
        QString nome;
        bool morto;
    } casos[] = {
        {"morto", QStringLiteral("SpedFiscal.txt"), true},
        {"vivo", QStringLiteral("SpedFiscal.txt"), false},
        {"morto, nome de 250 bytes", nomeDeBytes(250), true},
        {"vivo, nome de 255 bytes com acentos", nomeDeBytes(255, QStringLiteral("ç")), false},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        zeltest::TempDir tmp;
        const QString nome = tmp.file(k.nome);
        // Another name's partial file in the same folder is not this name's.
        tmp.write(QStringLiteral(".outro.txt.0123abcd.tmp"), "de outro nome");
        auto outro = outroEscritor(nome);
        const QStringList parciais = ocultas(tmp.path()).filter(QStringLiteral(".tmp"));
        ASSERT_EQ(parciais.size(), 2) << parciais.join(' ').toStdString();
        QString parcial;
        for (const QString& p : parciais)
            if (!p.startsWith(QStringLiteral(".outro.txt.")))
                parcial = p;
        EXPECT_EQ(QFile::permissions(tmp.file(parcial)) &
                      ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (k.morto) {
            outro->kill();
            ASSERT_TRUE(outro->waitForFinished(10000));
            EXPECT_TRUE(QFileInfo::exists(tmp.file(parcial)));
        }

        zel::sys::gravarArquivo(nome, "deste processo\n", Publicacao::Substituir);
        EXPECT_EQ(tmp.read(k.nome), QByteArray("deste processo\n"));
        if (k.morto) {
            EXPECT_EQ(entradas(tmp.path()), ordenadas({QStringLiteral(".outro.txt.0123abcd.tmp"), k.nome}));
        } else {
            EXPECT_TRUE(QFileInfo::exists(tmp.file(parcial)));
            outro->write("publicar\n");
            outro->closeWriteChannel();
            ASSERT_TRUE(outro->waitForFinished(20000));
            EXPECT_TRUE(outro->readAllStandardOutput().contains("publicado"));
            EXPECT_EQ(tmp.read(k.nome), QByteArray("do outro processo\n"));
            EXPECT_EQ(entradas(tmp.path()), ordenadas({QStringLiteral(".outro.txt.0123abcd.tmp"), k.nome}));
        }
    }
}

// What looks like this name's partial file but is a link, a folder or a name of another pattern is
// nothing the writer made: it stays as it is, and what a link points to is never touched.
TEST(ArquivoEmGravacao, SoParciaisDoProprioNomeSaem)
{
    zeltest::TempDir tmp;
    tmp.write(QStringLiteral("alheio.txt"), "alheio");
    ASSERT_TRUE(QFile::link(tmp.file(QStringLiteral("alheio.txt")), tmp.file(QStringLiteral(".r.txt.00000001.tmp"))));
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral(".r.txt.00000002.tmp")));
    tmp.write(QStringLiteral(".r.txt.0000000g.tmp"), "não é hexadecimal");
    tmp.write(QStringLiteral(".r.txt.000000001.tmp"), "nove algarismos");
    tmp.write(QStringLiteral(".r.txt.00000003.tmp"), "deixado por um escritor morto");
    zel::sys::gravarArquivo(tmp.file(QStringLiteral("r.txt")), "novo", Publicacao::SomenteNovo);
    EXPECT_EQ(entradas(tmp.path()),
              ordenadas({QStringLiteral(".r.txt.00000001.tmp"), QStringLiteral(".r.txt.000000001.tmp"),
                         QStringLiteral(".r.txt.00000002.tmp"), QStringLiteral(".r.txt.0000000g.tmp"),
                         QStringLiteral("alheio.txt"), QStringLiteral("r.txt")}));
    EXPECT_EQ(tmp.read(QStringLiteral("alheio.txt")), QByteArray("alheio"));
    EXPECT_TRUE(QFileInfo(tmp.file(QStringLiteral(".r.txt.00000002.tmp"))).isDir());
}

// Something planted under the lock file's name is never used: a link (to a file or to nowhere) is
// not followed, a folder or a pipe is not taken; the clerk reads which hidden file is in the way,
// not the system's words, and the planted entry and what it points to stay as they were.
TEST(TravaDeNome, LinkPastaOuOutraCoisaNoNomeDaTravaERecusadaPeloNome)
{
    const struct {
        const char* caso;
        std::function<void(const zeltest::TempDir&, const QString&)> plantar;
        const char* motivo;
    } casos[] = {
        {"link para um arquivo",
         [](const zeltest::TempDir& t, const QString& trava) { QFile::link(t.file(QStringLiteral("alheio.txt")), trava); },
         "é um atalho (link simbólico), que o programa não segue"},
        {"link para lugar nenhum",
         [](const zeltest::TempDir& t, const QString& trava) { QFile::link(t.file(QStringLiteral("nada/aqui")), trava); },
         "é um atalho (link simbólico), que o programa não segue"},
        {"pasta", [](const zeltest::TempDir&, const QString& trava) { QDir().mkdir(trava); }, "é uma pasta"},
        {"pipe", [](const zeltest::TempDir&, const QString& trava) { ::mkfifo(QFile::encodeName(trava).constData(), 0600); },
         "não é um arquivo comum"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        zeltest::TempDir tmp;
        tmp.write(QStringLiteral("alheio.txt"), "alheio");
        const QString trava = tmp.file(QStringLiteral(".SpedFiscal.txt.trava"));
        k.plantar(tmp, trava);
        const QStringList antes = entradas(tmp.path());
        QString motivo;
        try {
            TravaDeNome t(tmp.file(QStringLiteral("SpedFiscal.txt")));
        } catch (const ErroGravacao& e) {
            motivo = e.motivo();
        }
        EXPECT_EQ(motivo, QStringLiteral("o arquivo de controle \".SpedFiscal.txt.trava\" desta pasta, que reserva o nome "
                                         "durante a gravação, %1. Apague-o e tente novamente.")
                              .arg(QString::fromUtf8(k.motivo)));
        EXPECT_EQ(entradas(tmp.path()), antes);
        EXPECT_EQ(tmp.read(QStringLiteral("alheio.txt")), QByteArray("alheio"));
        EXPECT_FALSE(QFileInfo::exists(tmp.file(QStringLiteral("nada"))));
    }
}

// Every name the file system takes (up to 255 bytes, whatever its letters) is written and held:
// its hidden names stay within the limit, two long names alike in their first 250 bytes get
// hidden names of their own (both held at once), and nothing but the file is left.
TEST(ArquivoEmGravacao, NomesAteOLimiteDoSistemaDeArquivos)
{
    const struct {
        const char* caso;
        QString nome;
    } casos[] = {
        {"240 bytes", nomeDeBytes(240)},
        {"243 bytes", nomeDeBytes(243)},
        {"248 bytes", nomeDeBytes(248)},
        {"250 bytes", nomeDeBytes(250)},
        {"255 bytes", nomeDeBytes(255)},
        {"255 bytes de letras de dois bytes", nomeDeBytes(255, QStringLiteral("ç"))},
        {"254 bytes de letras de quatro bytes", nomeDeBytes(254, QString::fromUtf8("\xF0\x9F\x93\x84"))},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        zeltest::TempDir tmp;
        const QString nome = tmp.file(k.nome);
        // The same name but its last letters: its hidden names must not be this one's.
        const QString vizinho = tmp.file(k.nome.left(k.nome.size() - 5) + QStringLiteral("y.txt"));
        {
            TravaDeNome t(nome);
            TravaDeNome u(vizinho);
            const QStringList travas = ocultas(tmp.path());
            ASSERT_EQ(travas.size(), 2) << travas.join(' ').toStdString();
            for (const QString& o : travas) {
                EXPECT_LE(QFile::encodeName(o).size(), 255);
                EXPECT_TRUE(o.endsWith(QStringLiteral(".trava")));
            }
            ArquivoEmGravacao a(nome, Publicacao::SomenteNovo);
            a.escrever("inteiro");
            for (const QString& o : ocultas(tmp.path()))
                EXPECT_LE(QFile::encodeName(o).size(), 255);
            a.publicar();
        }
        EXPECT_EQ(tmp.read(k.nome), QByteArray("inteiro"));
        EXPECT_EQ(entradas(tmp.path()), QStringList{k.nome});
    }
}

} // namespace arquivo_em_gravacao_test
