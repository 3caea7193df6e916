// The whole file through the writer component with the real block writers: every file written
// passes the structural self-check, the empty month included.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <utility>

#include "sped/efd/efd_bloco_0.h"
#include "sped/efd/efd_bloco_1.h"
#include "sped/efd/efd_bloco_9.h"
#include "sped/efd/efd_bloco_c.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "tests/sped/escritor_verificacao.h"
#include "tests/support/test_support.h"

namespace {

struct Arquivo {
    zeltest::TempDir tmp;
    TVorqSPEDFiscal s;
    QStringList erros;

    explicit Arquivo(int linhasBuffer = 1000)
    {
        s.SetArquivo(tmp.file(QStringLiteral("SpedFiscal.txt")));
        s.SetLinhasBuffer(linhasBuffer);
        s.SetDT_INI(QDate(2023, 3, 1));
        s.SetDT_FIN(QDate(2023, 3, 31));
        s.SetOnError([this](const QString& m) { erros << m; });
    }
    QByteArray Ler() const
    {
        QFile f(tmp.file(QStringLiteral("SpedFiscal.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A month with one participant, unit and item, one purchase note with an item and its summary,
// and the usual block 1.
void Preenche(TVorqSPEDFiscal& s)
{
    TBloco_0& b0 = s.Bloco_0();
    TRegistro0000* r0000 = b0.Registro0000New();
    r0000->NOME = QStringLiteral("EMPRESA TESTE LTDA");
    r0000->CNPJ = QStringLiteral("11222333000181");
    r0000->UF = QStringLiteral("SP");
    r0000->COD_MUN = 3550308;
    b0.Registro0001New()->IND_MOV = imComDados;
    b0.Registro0150New()->COD_PART = QStringLiteral("F1");
    b0.Registro0190New()->UNID = QStringLiteral("UN");
    b0.Registro0200New()->COD_ITEM = QStringLiteral("P1");

    TBloco_C& c = s.Bloco_C();
    c.RegistroC001New().IND_MOV = imComDados;
    TRegistroC100& n = c.RegistroC100New();
    n.IND_EMIT = edTerceiros;
    n.COD_PART = QStringLiteral("F1");
    n.COD_MOD = QStringLiteral("55");
    n.NUM_DOC = QStringLiteral("123");
    n.DT_DOC = QDate(2023, 3, 10);
    c.RegistroC170New();
    c.RegistroC190New();

    TBloco_1& b1 = s.Bloco_1();
    b1.Registro1001New()->IND_MOV = imComDados;
    TRegistro1010* r = b1.Registro1010New();
    for (QString* campo : {&r->IND_EXP, &r->IND_CCRF, &r->IND_COMB, &r->IND_USINA, &r->IND_VA, &r->IND_EE,
                           &r->IND_CART, &r->IND_FORM, &r->IND_AER})
        *campo = QStringLiteral("N");
}

} // namespace

TEST(EscritorArquivo, MesVazioComOsBlocosReais)
{
    Arquivo a;
    a.s.SaveFileTXT();
    const QByteArray bytes = a.Ler();
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(bytes), QStringList());
    const QStringList linhas = efd_teste::LinhasEFD(bytes);
    EXPECT_TRUE(linhas.contains(QStringLiteral("|0001|1|")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("|C001|1|")));
    EXPECT_TRUE(linhas.contains(QStringLiteral("|1001|1|")));
    EXPECT_EQ(linhas.last(), QStringLiteral("|9999|%1|").arg(linhas.size()));
    EXPECT_FALSE(a.s.Inicializado());
}

TEST(EscritorArquivo, MesComDadosConsistenteEIgualEmQualquerBuffer)
{
    QByteArray primeiro;
    for (int buffer : {1000, 2, 0}) {
        Arquivo a(buffer);
        Preenche(a.s);
        a.s.SaveFileTXT();
        const QByteArray bytes = a.Ler();
        EXPECT_EQ(efd_teste::VerificaEstruturaEFD(bytes), QStringList()) << buffer;
        const QString texto = QString::fromLatin1(bytes);
        for (const char* e : {"|9900|0150|1|", "|9900|0190|1|", "|9900|0200|1|", "|9900|C100|1|", "|9900|C170|1|",
                              "|9900|C190|1|", "|9900|1010|1|", "|1990|3|"})
            EXPECT_TRUE(texto.contains(QLatin1String(e))) << e;
        if (primeiro.isEmpty())
            primeiro = bytes;
        else
            EXPECT_EQ(bytes, primeiro) << buffer;
    }
}

// While a generation writes the file, every other writer of it is refused with a message and the
// file of that name is left as it is (another generation, a line writer's flush, a line writer's
// reset), the generation's lines going to a new file until it is whole; once the generation is
// done, the file is free again.
TEST(EscritorArquivo, OutroEscritorDoArquivoEmGeracaoEhRecusado)
{
    Arquivo a(2);
    Preenche(a.s);
    const QString nome = a.tmp.file(QStringLiteral("SpedFiscal.txt"));
    a.tmp.write(QStringLiteral("SpedFiscal.txt"), "arquivo do mês anterior");
    a.s.IniciaGeracao();
    a.s.WriteBloco_0();
    const QByteArray parcial = a.Ler();
    ASSERT_EQ(parcial, QByteArray("arquivo do mês anterior"));

    TVorqSPEDFiscal outra;
    outra.SetArquivo(nome);
    outra.SetDT_INI(QDate(2023, 3, 1));
    outra.SetDT_FIN(QDate(2023, 3, 31));
    TVorqTXTClass linhas;
    linhas.Delimitador = QStringLiteral("|");
    linhas.SetNomeArquivo(nome);
    linhas.Add(QStringLiteral("|0000|intrusa"));
    const std::pair<const char*, std::function<void()>> outros[] = {
        {"outra geração", [&] { outra.SaveFileTXT(); }},
        {"descarga de linhas", [&] { linhas.WriteBuffer(); }},
        {"recomeço de linhas", [&] { linhas.Reset(); }},
    };
    const QString esperada = QStringLiteral("O arquivo \"%1\" está sendo gravado por outra geração do SPED Fiscal. "
                                            "Aguarde o término dela ou escolha outro arquivo.")
                                 .arg(QDir::toNativeSeparators(nome));
    for (const auto& [caso, escrever] : outros) {
        SCOPED_TRACE(caso);
        QString mensagem;
        try {
            escrever();
        } catch (const EVorqTXTClassErro& e) {
            mensagem = e.Mensagem();
        }
        EXPECT_EQ(mensagem, esperada);
        EXPECT_EQ(a.Ler(), parcial);
    }
    EXPECT_FALSE(outra.Inicializado());

    a.s.WriteBloco_9();
    const QByteArray inteiro = a.Ler();
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(inteiro), QStringList());
    EXPECT_FALSE(efd_teste::LinhasEFD(inteiro).contains(QStringLiteral("|0000|intrusa|")));

    Preenche(outra);
    outra.SaveFileTXT();
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(a.Ler()), QStringList());
}

namespace {

QStringList Entradas(const zeltest::TempDir& tmp)
{
    return QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// The chosen name is a symbolic link to another file: the generation replaces the link by its own
// file, the user's alone, and the file the link pointed to is left as it was.
TEST(EscritorArquivo, NomeQueEhUmLinkNaoEhSeguido)
{
    Arquivo a;
    Preenche(a.s);
    a.tmp.write(QStringLiteral("alheio.txt"), "outro arquivo");
    const QString nome = a.tmp.file(QStringLiteral("SpedFiscal.txt"));
    ASSERT_TRUE(QFile::link(a.tmp.file(QStringLiteral("alheio.txt")), nome));
    a.s.SaveFileTXT();
    EXPECT_EQ(a.tmp.read(QStringLiteral("alheio.txt")), QByteArray("outro arquivo"));
    EXPECT_FALSE(QFileInfo(nome).isSymLink());
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(a.Ler()), QStringList());
    EXPECT_EQ(QFile::permissions(nome) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(Entradas(a.tmp), (QStringList{QStringLiteral("SpedFiscal.txt"), QStringLiteral("alheio.txt")}));
}

// A generation that stops (cancelled, or an error midway) leaves the file of that name as it was
// and nothing of its own behind; the next one writes it whole.
TEST(EscritorArquivo, GeracaoInterrompidaDeixaOArquivoComoEstava)
{
    Arquivo a(2);
    Preenche(a.s);
    a.tmp.write(QStringLiteral("SpedFiscal.txt"), "arquivo do mês anterior");
    a.s.IniciaGeracao();
    a.s.WriteBloco_0();
    a.s.WriteBloco_C(true);
    a.s.CancelaGeracao();
    EXPECT_EQ(a.Ler(), QByteArray("arquivo do mês anterior"));
    EXPECT_EQ(Entradas(a.tmp), QStringList{QStringLiteral("SpedFiscal.txt")});

    Preenche(a.s);
    a.s.SaveFileTXT();
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(a.Ler()), QStringList());
    EXPECT_EQ(Entradas(a.tmp), QStringList{QStringLiteral("SpedFiscal.txt")});
}

// A file in a folder that is not there yet: the generation makes the folders missing on the way
// (the user's alone), as a remittance does, instead of failing with the system's words.
TEST(EscritorArquivo, PastaQueFaltaEhCriada)
{
    Arquivo a;
    Preenche(a.s);
    const QString pasta = a.tmp.file(QStringLiteral("fiscal/2023-03"));
    a.s.SetArquivo(pasta + QStringLiteral("/SpedFiscal.txt"));
    a.s.SaveFileTXT();
    QFile f(pasta + QStringLiteral("/SpedFiscal.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(f.readAll()), QStringList());
    for (const QString& p : {a.tmp.file(QStringLiteral("fiscal")), pasta})
        EXPECT_EQ(QFile::permissions(p) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
            << p.toStdString();
}
