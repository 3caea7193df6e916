// CNAB files as bytes: Windows-1252 with CR LF after every line, return files decoded and split
// with their faults named, file names kept inside their folder, the default remittance name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bank_slips/cnab/arquivo_cnab.h"
#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/cnab/remessa_retorno.h"

using namespace zel::cnab;

namespace {

TEST(CnabArquivos, RemessaEmWindows1252ComCrLfDepoisDeCadaLinha)
{
    const QString a = QStringLiteral("ação") + QString(6, QLatin1Char(' '));
    const QString b = QString(10, QLatin1Char('9'));
    // An item may carry two records joined by a line break (a CNAB 240 block).
    const QByteArray bytes = CodificarRemessa({a, b + QStringLiteral("\r\n") + b}, 10);
    QByteArray esperado("a\xE7\xE3o      \r\n9999999999\r\n9999999999\r\n");
    EXPECT_EQ(bytes, esperado);

    // A character outside Windows-1252, even one of two UTF-16 halves, keeps the line's width.
    const QString emoji = QStringLiteral("x\U0001F600xxxxxxx");
    ASSERT_EQ(emoji.size(), 10);
    EXPECT_EQ(CodificarRemessa({emoji}, 10), QByteArray("x??xxxxxxx\r\n"));
    EXPECT_EQ(CodificarRemessa({QStringLiteral("\u20AC\u0141        ")}, 10), QByteArray("\x80?        \r\n"));

    try {
        CodificarRemessa({a, QStringLiteral("curta")}, 10);
        FAIL();
    } catch (const ErroCnab& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Linha 2 do arquivo de remessa com 5 posições; o layout pede 10."));
    }
}

TEST(CnabArquivos, RetornoDividoEmLinhasNosTresFinaisDeLinha)
{
    EXPECT_EQ(LinhasRetorno("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(LinhasRetorno("a\r\nb\r\n"), (QStringList{"a", "b"}));
    // The DOS end-of-file mark some bank programs leave.
    EXPECT_EQ(LinhasRetorno("a\r\nb\r\n\x1A"), (QStringList{"a", "b"}));
    EXPECT_TRUE(LinhasRetorno("").isEmpty());
    // Windows-1252 and UTF-8 both read as the same text.
    EXPECT_EQ(LinhasRetorno("S\xC3\x83O PAULO"), QStringList{QStringLiteral("SÃO PAULO")});
    EXPECT_EQ(LinhasRetorno("S\xC3O PAULO"), QStringList{QStringLiteral("SÃO PAULO")});
    // A byte Windows-1252 does not define is named by its line.
    try {
        LinhasRetorno("ok\r\nS\xC3O\x81\r\n");
        FAIL();
    } catch (const ErroCnab& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Arquivo de retorno com caractere inválido na linha 2."));
    }
}

TEST(CnabArquivos, RetornoLidoAosPedacosDaAsMesmasLinhasQueInteiro)
{
    // Cut in two at every point, as a file read a piece at a time (a CR ending the first piece
    // with its LF in the next included): the lines of the whole.
    for (const QByteArray& texto : {QByteArray("ab\r\ncd\ne\rf\r\n\x1A\x1A"), QByteArray("ab\r\n\r\ncd\r"),
                                    QByteArray("\r\nx\x1Ay\n\x1A")}) {
        const QStringList inteiro = LinhasRetorno(texto);
        for (qsizetype corte = 0; corte <= texto.size(); ++corte) {
            QStringList linhas;
            const qsizetype usados = CortarLinhasAscii(QByteArrayView(texto).first(corte), false, linhas);
            ASSERT_LE(usados, corte);
            CortarLinhasAscii(QByteArrayView(texto).sliced(usados), true, linhas);
            EXPECT_EQ(linhas, inteiro) << texto.toStdString() << " cut at " << corte;
        }
    }
}

TEST(CnabArquivos, ArquivoDeRetornoMaiorQueUmPedacoELidoInteiro)
{
    // A first line one byte short of a mebibyte, so its CR ends the first piece read and its LF
    // begins the next; then a plain file and one in Windows-1252 whose accent comes only after
    // the first piece.
    QTemporaryDir pasta;
    const QByteArray longa((1 << 20) - 1, 'A');
    const struct {
        QByteArray fim;
        QString ultima;
    } casos[] = {{QByteArray("b\r\n\x1A"), QStringLiteral("b")}, {QByteArray("S\xC3O\r\n"), QStringLiteral("SÃO")}};
    for (const auto& c : casos) {
        const QString nome = QDir(pasta.path()).filePath(QStringLiteral("longo.ret"));
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(longa + "\r\n" + c.fim);
        f.close();
        EXPECT_EQ(vorq::LinhasArquivoRetorno(nome), (QStringList{QString::fromLatin1(longa), c.ultima}));
    }
}

TEST(CnabArquivos, NomesDeArquivoFicamDentroDaPasta)
{
    struct Caso {
        QString nome, esperado;
    };
    const Caso casos[] = {
        {QStringLiteral("REM001.TXT"), QStringLiteral("REM001.TXT")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("passwd")},
        {QStringLiteral("C:\\cnab\\REM001.TXT"), QStringLiteral("REM001.TXT")},
        {QStringLiteral(".."), QString()},
        {QStringLiteral("..rem"), QStringLiteral("rem")},
        {QStringLiteral("remessa março?.rem"), QStringLiteral("remessa_mar_o_.rem")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NomeArquivoSeguro(c.nome), c.esperado) << c.nome.toStdString();
}

TEST(CnabArquivos, NomePadraoDaRemessaUsaOPrimeiroContadorLivre)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QDate dia(2025, 3, 25);
    const QString primeiro = NomeRemessaPadrao(pasta.path(), dia);
    EXPECT_EQ(QFileInfo(primeiro).fileName(), QStringLiteral("cb250301.rem"));
    QFile(primeiro).open(QIODevice::WriteOnly);
    EXPECT_EQ(QFileInfo(NomeRemessaPadrao(pasta.path(), dia)).fileName(), QStringLiteral("cb250302.rem"));

    // With 01 to 99 taken there is no free name: refused rather than overwriting one.
    for (int i = 2; i <= 99; ++i)
        QFile(QDir(pasta.path()).filePath(QStringLiteral("cb2503%1.rem").arg(i, 2, 10, QLatin1Char('0'))))
            .open(QIODevice::WriteOnly);
    EXPECT_THROW(NomeRemessaPadrao(pasta.path(), dia), ErroCnab);
}

TEST(CnabArquivos, ArquivoECriadoNovoENuncaPassaPorUmNomeQueJaExiste)
{
    QTemporaryDir pasta;
    const QDir d(pasta.path());
    const QString nome = d.filePath(QStringLiteral("r.rem"));
    GravarArquivoNovo(nome, "remessa");
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("remessa"));
    f.close();

    // Whatever holds the name refuses the file and stays as it was: a file, a folder, a link to a
    // file, a dangling link (whose target is never created).
    ASSERT_TRUE(d.mkdir(QStringLiteral("pasta.rem")));
    ASSERT_TRUE(QFile::link(nome, d.filePath(QStringLiteral("ligado.rem"))));
    ASSERT_TRUE(QFile::link(d.filePath(QStringLiteral("fora/alvo.rem")), d.filePath(QStringLiteral("solto.rem"))));
    for (const char* ocupado : {"r.rem", "pasta.rem", "ligado.rem", "solto.rem"}) {
        SCOPED_TRACE(ocupado);
        const QString caminho = d.filePath(QString::fromLatin1(ocupado));
        EXPECT_TRUE(NomeOcupado(caminho));
        EXPECT_THROW(GravarArquivoNovo(caminho, "outra"), ErroCnab);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("remessa"));
    EXPECT_FALSE(QFileInfo::exists(d.filePath(QStringLiteral("fora/alvo.rem"))));
    // nothing half written or temporary is left behind
    EXPECT_EQ(d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"ligado.rem", "pasta.rem", "r.rem", "solto.rem"}));
    EXPECT_THROW(GravarArquivoNovo(d.filePath(QStringLiteral("nao/existe/r.rem")), "x"), ErroCnab);
}

} // namespace
