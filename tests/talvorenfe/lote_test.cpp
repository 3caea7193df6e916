/*
 * Checks how signed notes are gathered into a numbered batch file and how the source files are
 * renamed once they are in it. A typical test writes small files, calls GeraLote, then compares
 * its return code, the batch text, the file names left behind and the dialogs recorded in
 * dialogos. The codes seen here are 1 for a written batch, 2 for nothing to send, 0 for a
 * cancelled list and -1 for a failure.
 */
#include "talvorenfe/lote.h"

#include "tests/talvorenfe/configuracao_ambiente.h"

using namespace tv;

class LoteTest : public AmbienteTalvore {
protected:
    // The trailing slash is needed because callers append file names to this path directly.
    QString assinados() const { return arquivo("nfe/arquivos/assinado/"); }
    void Assinado(const QString& nome, const QByteArray& conteudo) { Escreve(assinados() + nome, conteudo); }
};

TEST_F(LoteTest, Lote42ComOsArquivosQueComecamPorNFe)
{
    // The XML declaration is dropped but the line break after it stays, so the expected batch has
    // a blank line before the first note and none before the second. Each note ends in exactly one
    // CRLF, whether or not its file had one.
    Assinado("NFe111-assinado.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<NFe><infNFe>1</infNFe></NFe>\r\n");
    Assinado("NFe222-assinado.xml", "<?xml version=\"1.0\"?><NFe>2</NFe>");
    Assinado("nfe333-assinado.xml", "<NFe>3</NFe>");
    Assinado("CTe444-assinado.xml", "<CTe>4</CTe>");
    Assinado("NFe555.xml", "<NFe>5</NFe>");

    EXPECT_EQ(GeraLote(42, "", false), 1);
    EXPECT_EQ(le(arquivo("nfe/lotes/000000000042-env-lot.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\">\r\n"
              " <idLote>000000000042</idLote>\r\n"
              "\r\n"
              "<NFe><infNFe>1</infNFe></NFe>\r\n"
              "<NFe>2</NFe>\r\n"
              "</enviNFe>\r\n");
    // In NFe111-assinado.xml the last 12 characters, "assinado.xml", give way to
    // "000000000042-env-lot.xml". The lower-case nfe333, the CTe file and the name without
    // "-assinado" are not picked and keep their names.
    const QStringList restantes = QDir(assinados()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(restantes, (QStringList{"CTe444-assinado.xml", "NFe111-000000000042-env-lot.xml",
                                      "NFe222-000000000042-env-lot.xml", "NFe555.xml", "nfe333-assinado.xml"}));
    EXPECT_TRUE(dialogos.mostrados.isEmpty());
    // The files already in a batch are not picked again.
    EXPECT_EQ(GeraLote(43, "", false), 2);
    EXPECT_FALSE(QFile::exists(arquivo("nfe/lotes/000000000043-env-lot.xml")));
}

TEST_F(LoteTest, PastaVaziaNaoGravaNada)
{
    // The list is requested here, yet an empty folder returns 2 before a dialog opens.
    EXPECT_EQ(GeraLote(1, "", true), 2);
    EXPECT_TRUE(dialogos.mostrados.isEmpty());
    EXPECT_TRUE(QDir(arquivo("nfe/lotes")).entryList(QDir::Files).isEmpty());
}

TEST_F(LoteTest, ListaCanceladaOuSemMarcados)
{
    Assinado("NFe1-assinado.xml", "<NFe>1</NFe>");
    Assinado("NFe2-assinado.xml", "<NFe>2</NFe>");
    dialogos.respostaLista = mrCancelar;
    EXPECT_EQ(GeraLote(7, "", true), 0);
    ASSERT_EQ(dialogos.mostrados.size(), 1);
    EXPECT_EQ(dialogos.mostrados[0].titulo, "NFe Assinadas | " + assinados());
    EXPECT_EQ(dialogos.mostrados[0].texto, "NFe1-assinado.xml\nNFe2-assinado.xml");
    EXPECT_FALSE(QFile::exists(arquivo("nfe/lotes/000000000007-env-lot.xml")));

    dialogos.respostaLista = mrOk;
    dialogos.marcarNaLista = {"NFe2-assinado.xml"};
    EXPECT_EQ(GeraLote(7, "", true), 1);
    EXPECT_TRUE(le(arquivo("nfe/lotes/000000000007-env-lot.xml")).contains("<NFe>2</NFe>"));
    EXPECT_TRUE(QFile::exists(assinados() + "NFe1-assinado.xml"));
    EXPECT_TRUE(QFile::exists(assinados() + "NFe2-000000000007-env-lot.xml"));

    // Confirming with nothing marked is not a cancel: the result is 1 and the batch holds only its
    // envelope.
    dialogos.marcarNaLista = {};
    EXPECT_EQ(GeraLote(8, "", true), 1);
    EXPECT_EQ(le(arquivo("nfe/lotes/000000000008-env-lot.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\">\r\n"
              " <idLote>000000000008</idLote>\r\n"
              "</enviNFe>\r\n");
    EXPECT_TRUE(QFile::exists(assinados() + "NFe1-assinado.xml"));
}

TEST_F(LoteTest, ArquivoDoHostPerdeOsUltimos12Caracteres)
{
    const QString nome = pasta.file("nota-do-host.xml");
    Escreve(nome, "<NFe>h</NFe>\r\n");
    // The minus sign of the number supplies the hyphen in the new name: "nota" + "-000000000042" +
    // "-env-lot.xml".
    EXPECT_EQ(GeraLote(-42, nome, false), 1);
    EXPECT_TRUE(le(arquivo("nfe/lotes/-000000000042-env-lot.xml")).contains(" <idLote>-000000000042</idLote>\r\n<NFe>h</NFe>\r\n"));
    EXPECT_FALSE(QFile::exists(nome));
    EXPECT_TRUE(QFile::exists(pasta.file("nota-000000000042-env-lot.xml"))); // "-do-host.xml" is cut
}

TEST_F(LoteTest, FalhaAoGravarAvisaEDevolveMenosUm)
{
    Assinado("NFe1-assinado.xml", "<NFe>1</NFe>");
    // Without the output folder the batch cannot be created, and the signed file must then keep
    // its name.
    QDir(arquivo("nfe/lotes")).removeRecursively();
    EXPECT_EQ(GeraLote(42, "", false), -1);
    ASSERT_EQ(dialogos.mostrados.size(), 1);
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith("Erro 97 - GerarLote.\rNão foi possível criar o arquivo "));
    EXPECT_TRUE(QFile::exists(assinados() + "NFe1-assinado.xml"));

    // A file that cannot be read is still renamed, and the batch stops there.
    QDir().mkpath(arquivo("nfe/lotes"));
    // Emptied so that index 0 below is the message of the second failure.
    dialogos.mostrados.clear();
    const QString ausente = pasta.file("sumiu-assinado.xml");
    EXPECT_EQ(GeraLote(43, ausente, false), -1);
    EXPECT_TRUE(dialogos.mostrados[0].texto.startsWith("Erro 97 - GerarLote.\rNão foi possível abrir o arquivo "));
}

TEST_F(LoteTest, NumeroDoLoteEmDozeDigitos)
{
    EXPECT_EQ(NumeroLoteTexto(42), "000000000042");
    EXPECT_EQ(NumeroLoteTexto(-42), "-000000000042");
    EXPECT_EQ(NumeroLoteTexto(2147483647), "002147483647");
    // The minimum int is written as a subtraction because 2147483648 does not fit an int literal;
    // its magnitude must still print in full.
    EXPECT_EQ(NumeroLoteTexto(-2147483647 - 1), "-002147483648");
}
