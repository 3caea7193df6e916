// The writer component: opening a generation, the block order and passes, the 9900 entries and
// line counts of block 9, the date gates of blocks G and K, failures and cancelling.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "sped/efd/efd_bloco_1.h"
#include "sped/efd/efd_bloco_9.h"
#include "tests/sped/escritor_blocos_teste.h"
#include "tests/sped/escritor_verificacao.h"
#include "tests/support/test_support.h"

using efd_teste::TSpedTeste;

namespace escritor_componente_test {

QByteArray Ler(const QString& nome)
{
    QFile f(nome);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The REG of each line of the file, in order.
QStringList Registros(const QByteArray& arquivo)
{
    QStringList r;
    // One entry per line of the file, even a repeated REG, so positions and counts in the list are
    // those of the file. A line without fields gives an empty entry instead of reading out of
    // range.
    for (const QString& l : efd_teste::LinhasEFD(arquivo))
        r << efd_teste::CamposEFD(l).value(0);
    return r;
}

// Reads the entries held in memory by block 9, not the file, so a test can look at them before
// block 9 is written. Each becomes REG=count, as in 0150=3, in the order in which the writer
// gathered them.
QStringList Entradas9900(TVorqSPEDFiscal& s)
{
    QStringList r;
    for (const TRegistro9900* e : *s.Bloco_9().Registro9900())
        r << QStringLiteral("%1=%2").arg(e->REG_BLC).arg(e->QTD_REG_BLC);
    return r;
}

// A component on a past month, writing into a temporary folder, with every problem collected.
struct Gerador {
    // Declared before the component, so it is destroyed after it: the folder is still there while
    // the component is torn down.
    zeltest::TempDir tmp;
    TSpedTeste s;
    QStringList erros;

    // Takes the first day of a month and sets the period to the whole of it, so that by default
    // the opening checks have nothing to report. The error callback holds this object's address,
    // so a Gerador must stay where it was built.
    explicit Gerador(QDate inicio = QDate(2023, 3, 1))
    {
        s.SetPath(tmp.path());
        s.SetArquivo(QStringLiteral("SpedFiscal.txt"));
        s.SetDT_INI(inicio);
        s.SetDT_FIN(QDate(inicio.year(), inicio.month(), inicio.daysInMonth()));
        s.SetOnError([this](const QString& m) { erros << m; });
        // Block 0 starts with data, and its 9900 entry for 0100 is given as 1 whether the line was
        // written or not, so one such record is queued to make the two agree.
        s.Teste(u'0').Acrescenta(QStringLiteral("0100"));
    }
    QString Nome() const { return tmp.file(QStringLiteral("SpedFiscal.txt")); }
    // Used in the middle of a generation as well as after it, so it goes through the helper
    // instead of opening the final name directly.
    QByteArray Arquivo() const { return efd_teste::ArquivoOuEmGeracao(Nome()); }
};

TEST(EscritorComponente, ValoresIniciaisESetters)
{
    TSpedTeste s;
    EXPECT_EQ(s.About(), QStringLiteral("VorqSpedFiscal Ver: 1.02"));
    EXPECT_EQ(s.LinhasBuffer(), 1000);
    EXPECT_EQ(s.Delimitador(), QStringLiteral("|"));
    EXPECT_EQ(s.CurMascara(), QStringLiteral("#0.00"));
    EXPECT_TRUE(s.TrimString());
    EXPECT_TRUE(s.Path().endsWith(QDir::separator()));
    EXPECT_TRUE(s.Arquivo().isEmpty());
    EXPECT_FALSE(s.Inicializado());

    // Each setter must refuse an empty value with its own text. The actions work on the same
    // component, so the checks after the loop can tell whether a refused value got in.
    struct Caso {
        std::function<void()> acao;
        QString mensagem;
    } casos[] = {
        {[&] { s.SetDelimitador(QString()); }, QStringLiteral("Campo não pode ser vazio!")},
        {[&] { s.SetPath(QString()); }, QStringLiteral("Campo não pode ser vazio!")},
        {[&] { s.SetCurMascara(QString()); },
         QStringLiteral("Campo não pode ser vazio! Para deixar sem mascara digite #")},
    };
    for (const auto& c : casos) {
        try {
            c.acao();
            // Reached only when the setter did not throw; the failure is recorded and the loop
            // goes on to the next case.
            ADD_FAILURE() << "esperava a exceção " << c.mensagem.toStdString();
        } catch (const EVorqSPEDFiscalException& e) {
            EXPECT_EQ(e.Mensagem(), c.mensagem);
        }
    }
    EXPECT_EQ(s.Delimitador(), QStringLiteral("|")); // the previous values survive
    EXPECT_EQ(s.CurMascara(), QStringLiteral("#0.00"));

    // Settings reach every block, block 1 and block 9 included.
    s.SetDelimitador(QStringLiteral(";"));
    s.SetCurMascara(QStringLiteral("#"));
    s.SetTrimString(false);
    // The list type is spelled out because the addresses have different pointer types, from which
    // a plain braced list could not be deduced.
    for (TVorqSPED* b : std::initializer_list<TVorqSPED*>{&s.Bloco_D(), &s.Bloco_1(), &s.Bloco_9(), &s.Teste(u'C')}) {
        EXPECT_EQ(b->Delimitador, QStringLiteral(";"));
        EXPECT_EQ(b->CurMascara, QStringLiteral("#"));
        EXPECT_FALSE(b->TrimString);
    }
    // A negative buffer size is brought up to 0 and not refused.
    s.SetLinhasBuffer(-3);
    EXPECT_EQ(s.LinhasBuffer(), 0);

    // The period goes to every block, which hears of it (block 0 copies it to its 0000).
    s.SetDT_INI(QDate(2023, 3, 1));
    s.SetDT_FIN(QDate(2023, 3, 31));
    EXPECT_EQ(s.Bloco_K().DT_INI, QDate(2023, 3, 1));
    EXPECT_EQ(s.Bloco_9().DT_FIN, QDate(2023, 3, 31));
    // Must stop the test when the list is empty, since last() needs an element. Only the latest
    // notice is compared, so what a block heard while just one of the dates was set does not
    // matter.
    ASSERT_FALSE(s.Teste(u'0').Periodos.isEmpty());
    EXPECT_EQ(s.Teste(u'0').Periodos.last(), qMakePair(QDate(2023, 3, 1), QDate(2023, 3, 31)));
}

// Nothing is generated here, so the folders need not exist. A bare file name keeps the current
// path, while a name with a folder replaces it and only the last part stays as the file name; a
// path given without its final separator gets one.
TEST(EscritorComponente, ArquivoComPastaMudaOCaminho)
{
    TSpedTeste s;
    s.SetPath(QStringLiteral("/tmp/inicial"));
    EXPECT_EQ(s.Path(), QStringLiteral("/tmp/inicial/"));
    s.SetArquivo(QStringLiteral("efd.txt"));
    EXPECT_EQ(s.Path(), QStringLiteral("/tmp/inicial/"));
    EXPECT_EQ(s.Arquivo(), QStringLiteral("efd.txt"));
    s.SetArquivo(QStringLiteral("/tmp/saida/efd2.txt"));
    EXPECT_EQ(s.Path(), QStringLiteral("/tmp/saida/"));
    EXPECT_EQ(s.Arquivo(), QStringLiteral("efd2.txt"));
}

// The requirements are checked one at a time: first date, last date, then file name. Each step
// supplies just the value the previous message asked for, and a refused opening leaves the
// component closed. The path is set from the start, which shows that a folder without a file name
// is not enough.
TEST(EscritorComponente, IniciaGeracaoSemPeriodoOuArquivoLevantaErro)
{
    zeltest::TempDir tmp;
    TSpedTeste s;
    s.SetPath(tmp.path());
    const auto mensagem = [&] {
        try {
            s.IniciaGeracao();
        } catch (const EVorqSPEDFiscalException& e) {
            return e.Mensagem();
        }
        // An opening that did not throw gives an empty text, which matches none of the expected
        // messages.
        return QString();
    };
    EXPECT_EQ(mensagem(), QStringLiteral("Informe a data inicial das informações contidas no arquivo!"));
    s.SetDT_INI(QDate(2023, 1, 1));
    EXPECT_EQ(mensagem(), QStringLiteral("Informe a data final das informações contidas no arquivo!"));
    s.SetDT_FIN(QDate(2023, 1, 31));
    EXPECT_EQ(mensagem(), QStringLiteral("Caminho ou nome do arquivo não informado!"));
    EXPECT_FALSE(s.Inicializado());

    try {
        // Writing a block does not open the generation by itself; the caller has to do it first,
        // unless it uses SaveFileTXT.
        s.WriteBloco_C(true);
        FAIL() << "esperava a exceção";
    } catch (const EVorqSPEDFiscalException& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Métodos \"IniciaGeracao\" não foi executado"));
    }
}

// These findings go to the error callback and do not stop the opening, unlike the missing values,
// which throw. The period from 15 to 10 March 2022 breaks three rules at once: it does not start
// on day 1, it ends before it starts, and it does not end on day 31.
TEST(EscritorComponente, ChecagemInicialRelataNaOrdemESegue)
{
    Gerador g;
    g.s.SetDT_INI(QDate(2022, 3, 15));
    g.s.SetDT_FIN(QDate(2022, 3, 10));
    g.s.IniciaGeracao();
    EXPECT_TRUE(g.s.Inicializado());
    EXPECT_EQ(g.erros, QStringList({
                           QStringLiteral("CHECAGEM INICIAL: A data inicial deve corresponder ao primeiro dia do mês informado!"),
                           QStringLiteral("CHECAGEM INICIAL: A data final deve se maior que a data inicial!"),
                           QStringLiteral("CHECAGEM INICIAL: A data final deve corresponder ao último dia do mês informado!"),
                       }));

    // A period that ends after today names both dates in the short date format.
    Gerador f;
    const QDate hoje = QDate::currentDate();
    // Only the year and month are taken from this date, so the shortening of the day by addMonths
    // (31 January gives the last day of February) does no harm. The period is the whole next
    // month, which meets the other rules and leaves a single message.
    const QDate fim = hoje.addMonths(1);
    f.s.SetDT_INI(QDate(fim.year(), fim.month(), 1));
    f.s.SetDT_FIN(QDate(fim.year(), fim.month(), fim.daysInMonth()));
    f.s.IniciaGeracao();
    EXPECT_EQ(f.erros, QStringList{QStringLiteral("CHECAGEM INICIAL: A data final \"%1\" não pode ser superior a data atual \"%2\"!")
                                       .arg(QDate(fim.year(), fim.month(), fim.daysInMonth()).toString(QStringLiteral("dd/MM/yyyy")),
                                            hoje.toString(QStringLiteral("dd/MM/yyyy")))});

    // A second IniciaGeracao while open does nothing (no new checks, the file is not deleted).
    f.s.WriteBloco_0();
    const QByteArray antes = f.Arquivo();
    f.s.IniciaGeracao();
    EXPECT_EQ(f.erros.size(), 1);
    EXPECT_EQ(f.Arquivo(), antes);
}

// Asking for D brings out 0 and C first, in file order. Blocks C and D have no data here and give
// two lines each, which with the four of block 0 makes 8; the second call finds D already written
// and adds nothing.
TEST(EscritorComponente, EscreverUmBlocoEscreveOsAnteriores)
{
    Gerador g;
    g.s.IniciaGeracao();
    g.s.WriteBloco_D();
    EXPECT_EQ(Registros(g.Arquivo()),
              QStringList({"0000", "0001", "0100", "0990", "C001", "C990", "D001", "D990"}));
    g.s.WriteBloco_D();
    EXPECT_EQ(Registros(g.Arquivo()).size(), 8);
}

TEST(EscritorComponente, BlocosGEKPorData)
{
    // First day of the period and whether blocks G and K are expected for it. December 2010 has
    // neither, June 2015 has G alone, and January 2016 has both.
    struct Caso {
        QDate inicio;
        bool temG, temK;
    } casos[] = {
        {QDate(2010, 12, 1), false, false},
        {QDate(2015, 6, 1), true, false},
        {QDate(2016, 1, 1), true, true},
    };
    for (const auto& c : casos) {
        Gerador g(c.inicio);
        // G and K are given data in every case, so when they are absent the date is the cause and
        // not an empty block.
        g.s.Teste(u'G').IndMov = imComDados;
        g.s.Teste(u'G').Acrescenta(QStringLiteral("G110"));
        g.s.Teste(u'K').IndMov = imComDados;
        g.s.Teste(u'K').Acrescenta(QStringLiteral("K100"));
        // 0300 gets its entry whenever block 0 wrote it, before 2011 too.
        g.s.Teste(u'0').Acrescenta(QStringLiteral("0300"));
        g.s.SaveFileTXT();
        const QByteArray a = g.Arquivo();
        const QStringList regs = Registros(a);
        EXPECT_EQ(regs.contains("G001"), c.temG) << c.inicio.toString().toStdString();
        EXPECT_EQ(regs.contains("G110"), c.temG);
        EXPECT_EQ(regs.contains("K001"), c.temK);
        const QString texto = QString::fromLatin1(a);
        // A block left out by date must leave its 9900 entries out too, or block 9 would count
        // records that the file does not have.
        EXPECT_EQ(texto.contains("|9900|G001|"), c.temG);
        EXPECT_EQ(texto.contains("|9900|K001|"), c.temK);
        EXPECT_TRUE(texto.contains("|9900|0300|1|"));
        EXPECT_EQ(efd_teste::VerificaEstruturaEFD(a), QStringList()) << c.inicio.toString().toStdString();
    }
}

TEST(EscritorComponente, EntradasDoBloco0ComESemDados)
{
    {
        Gerador g;
        g.s.Teste(u'0').IndMov = imSemDados;
        g.s.IniciaGeracao();
        g.s.WriteBloco_0();
        // The queued 0100 is neither written nor listed: without data, block 0 is only its opening
        // and closing records.
        EXPECT_EQ(Entradas9900(g.s), QStringList({"0000=1", "0001=1", "0990=1"}));
    }
    {
        Gerador g;
        g.s.Teste(u'0').Pendentes.clear(); // no 0100 line at all
        g.s.Teste(u'0').Acrescenta(QStringLiteral("0150"), 3);
        g.s.Teste(u'0').Acrescenta(QStringLiteral("0200"), 2);
        g.s.IniciaGeracao();
        g.s.WriteBloco_0();
        // With data, 0100 is listed as 1 even though no such line was queued, while 0150 and 0200
        // carry the real counts. A type with no lines, such as 0190, gets no entry.
        EXPECT_EQ(Entradas9900(g.s), QStringList({"0000=1", "0001=1", "0100=1", "0150=3", "0200=2", "0990=1"}));
    }
}

TEST(EscritorComponente, BlocoCEmPassagens)
{
    Gerador g;
    // Seen through the base type, whose Gravado and Conteudo tell whether the block is closed and
    // whether lines are still waiting in memory.
    TBlocoEFD& c = g.s.Teste(u'C');
    g.s.Teste(u'C').IndMov = imComDados;
    g.s.IniciaGeracao();
    for (int lote = 0; lote < 3; ++lote) {
        g.s.Teste(u'C').Acrescenta(QStringLiteral("C100"));
        g.s.Teste(u'C').Acrescenta(QStringLiteral("C170"), 2);
        g.s.WriteBloco_C(false);
        // The argument false keeps the block open, with no C990 yet, so that the next pass can add
        // to it.
        EXPECT_FALSE(c.Gravado);
        EXPECT_TRUE(c.Conteudo.isEmpty()); // every pass flushes its lines
    }
    g.s.Teste(u'C').Acrescenta(QStringLiteral("C100"));
    g.s.Teste(u'C').Acrescenta(QStringLiteral("C190"));
    g.s.WriteBloco_C(true);
    EXPECT_TRUE(c.Gravado);
    g.s.WriteBloco_C(true); // written: nothing more
    g.s.WriteBloco_9();
    const QByteArray a = g.Arquivo();
    // Skips the four lines of block 0 and takes the 13 of block C plus the one after them. C001
    // appears once although there were four passes, and D001 directly after C990 shows that the
    // repeated closing call wrote nothing.
    EXPECT_EQ(Registros(a).mid(4, 14),
              QStringList({"C001", "C100", "C170", "C170", "C100", "C170", "C170", "C100", "C170", "C170", "C100",
                           "C190", "C990", "D001"}));
    EXPECT_EQ(Registros(a).count("C990"), 1);
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(a), QStringList());
    const QString texto = QString::fromLatin1(a);
    EXPECT_TRUE(texto.contains("|9900|C100|4|\r\n|9900|C170|6|\r\n|9900|C190|1|\r\n|9900|C990|1|"));
    // The line count runs over all the passes: C001, three passes of 3 lines, a last one of 2, and
    // C990 itself make 1 + 9 + 2 + 1 = 13.
    EXPECT_TRUE(texto.contains("|C990|13|"));

    // With C001 without data the first pass closes the block.
    Gerador h;
    h.s.IniciaGeracao();
    // Even with false the block is closed, since a block declared without data has no later
    // records to wait for.
    h.s.WriteBloco_C(false);
    EXPECT_TRUE(h.s.Teste(u'C').Gravado);
    EXPECT_EQ(Registros(h.Arquivo()).mid(4), QStringList({"C001", "C990"}));
}

TEST(EscritorComponente, PassagensDoBlocoCIguaisAoArquivoDeUmaVez)
{
    // Builds the same month either in passes or at once and returns its bytes, which outlive the
    // temporary folder. In passes, block C is written after n = 6, 13 and 20, and the last four
    // groups go with the closing call. The test writer numbers records by type across passes, so a
    // counter restarted between passes would change the bytes.
    const auto gera = [](bool emLotes, int linhasBuffer) {
        Gerador g;
        g.s.SetLinhasBuffer(linhasBuffer);
        g.s.Teste(u'C').IndMov = imComDados;
        g.s.IniciaGeracao();
        g.s.WriteBloco_0();
        for (int n = 0; n < 25; ++n) {
            g.s.Teste(u'C').Acrescenta(QStringLiteral("C100"));
            // From 0 to 3 lines, so some groups have no C170 at all; a count of 0 writes nothing.
            g.s.Teste(u'C').Acrescenta(QStringLiteral("C170"), n % 4);
            g.s.Teste(u'C').Acrescenta(QStringLiteral("C190"));
            if (emLotes && n % 7 == 6)
                g.s.WriteBloco_C(false);
        }
        g.s.WriteBloco_C(true);
        g.s.WriteBloco_9();
        g.s.CancelaGeracao();
        return g.Arquivo();
    };
    // The reference: a single pass with a large buffer. It is checked by itself first, as the
    // comparisons below would also hold between equally wrong files.
    const QByteArray deUmaVez = gera(false, 1000);
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(deUmaVez), QStringList());
    EXPECT_EQ(gera(true, 1000), deUmaVez);
    // A buffer of 3 lines is smaller than a pass, and 0 is the lowest size the setter allows;
    // neither may change a byte.
    EXPECT_EQ(gera(true, 3), deUmaVez);
    EXPECT_EQ(gera(false, 0), deUmaVez);
}

TEST(EscritorComponente, Bloco9ContaAsPropriasEntradas)
{
    // 37 entries gathered for blocks 0 to 1: the list ends with 41, and 9900 carries 41.
    Gerador g(QDate(2016, 5, 1));
    for (const char* r : {"0150", "0190", "0200"})
        g.s.Teste(u'0').Acrescenta(QLatin1String(r));
    g.s.Teste(u'C').IndMov = imComDados;
    for (const char* r : {"C100", "C101", "C105", "C110", "C111", "C112", "C113", "C114", "C115", "C116", "C120",
                          "C170", "C190"})
        g.s.Teste(u'C').Acrescenta(QLatin1String(r));
    g.s.Teste(u'E').IndMov = imComDados; // E100 and E110 always, even with 0
    // Declared with data but given no G110, so G adds only its opening and closing entries, unlike
    // E.
    g.s.Teste(u'G').IndMov = imComDados;
    g.s.Bloco_1().Registro1001()->IND_MOV = imComDados;
    g.s.Bloco_1().Registro1010New();
    g.s.IniciaGeracao();
    g.s.WriteBloco_1();
    const int antes = g.s.Bloco_9().Registro9900()->Count();
    // Block 0 gives 7 entries, C 15 (13 types, C001 and C990), D 2, E 4, G, H and K 2 each, and
    // block 1 gives 3: 7 + 15 + 2 + 4 + 6 + 3 = 37.
    EXPECT_EQ(antes, 37);
    g.s.WriteBloco_9();
    const QStringList e = Entradas9900(g.s);
    ASSERT_EQ(e.size(), 41);
    // The entry for 9900 counts itself and the three around it, so its quantity is only known once
    // the final size of the list is: 37 + 4 = 41.
    EXPECT_EQ(e.mid(37), QStringList({"9001=1", "9900=41", "9990=1", "9999=1"}));
    EXPECT_TRUE(e.contains("E100=0"));
    EXPECT_TRUE(e.contains("E110=0"));
    const QByteArray a = g.Arquivo();
    const QStringList linhas = efd_teste::LinhasEFD(a);
    EXPECT_EQ(linhas.last(), QStringLiteral("|9999|%1|").arg(linhas.size()));
    EXPECT_EQ(linhas[linhas.size() - 2], QStringLiteral("|9990|44|")); // 9001, 41 lines of 9900, 9990, 9999
}

// Every block is present even with nothing to report. Blocks 0 to 1 take 17 lines, 3 for block 0
// and 2 for each of the other seven. Those 17 types and the four of block 9 make 21 lines of 9900,
// and with 9001, 9990 and 9999 the file has 17 + 21 + 3 = 41 lines.
TEST(EscritorComponente, MesVazioDaArquivoMinimoCompleto)
{
    Gerador g;
    g.s.Teste(u'0').IndMov = imSemDados;
    g.s.SaveFileTXT();
    const QByteArray a = g.Arquivo();
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(a), QStringList());
    EXPECT_EQ(Registros(a), QStringList({"0000", "0001", "0990", "C001", "C990", "D001", "D990", "E001", "E990",
                                         "G001", "G990", "H001", "H990", "K001", "K990", "1001", "1990", "9001",
                                         "9900", "9900", "9900", "9900", "9900", "9900", "9900", "9900", "9900",
                                         "9900", "9900", "9900", "9900", "9900", "9900", "9900", "9900", "9900",
                                         "9900", "9900", "9900", "9990", "9999"}));
    const QStringList linhas = efd_teste::LinhasEFD(a);
    // The 1 after C001 says that the block has no data; the 2 in C990 counts the opening line and
    // C990 itself.
    EXPECT_EQ(linhas[3], QStringLiteral("|C001|1|"));
    EXPECT_EQ(linhas[4], QStringLiteral("|C990|2|"));
    EXPECT_EQ(linhas[15], QStringLiteral("|1001|1|"));
    EXPECT_EQ(linhas[16], QStringLiteral("|1990|2|"));
    EXPECT_EQ(linhas.last(), QStringLiteral("|9999|41|"));
    EXPECT_FALSE(g.s.Inicializado());
}

// The block's exception reaches the caller with its own type, and by then the generation is closed
// and each test writer has been cleared exactly once.
TEST(EscritorComponente, FalhaNoBlocoDGuardaOEscritoELimpaTudo)
{
    Gerador g;
    g.s.Teste(u'C').IndMov = imComDados;
    g.s.Teste(u'C').Acrescenta(QStringLiteral("C100"));
    // Makes D throw on opening, before it adds a line, when blocks 0 and C are already complete.
    g.s.Teste(u'D').FalharAoEscrever = true;
    EXPECT_THROW(g.s.SaveFileTXT(), std::runtime_error);
    EXPECT_EQ(Registros(g.Arquivo()), QStringList({"0000", "0001", "0100", "0990", "C001", "C100", "C990"}));
    EXPECT_FALSE(g.s.Inicializado());
    for (QChar l : QStringLiteral("0CDEGHK"))
        EXPECT_EQ(g.s.Teste(l).Limpezas, 1);
    EXPECT_TRUE(g.s.Teste(u'C').Pendentes.empty());

    // Called again, a new file from empty records.
    g.s.Teste(u'D').FalharAoEscrever = false;
    g.s.SaveFileTXT();
    const QByteArray a = g.Arquivo();
    // The clearing also dropped the counts and queued records, so C opens again without its
    // earlier C100. Its IndMov is not part of the clearing and stays as the test set it.
    EXPECT_FALSE(Registros(a).contains("C100"));
    EXPECT_EQ(Registros(a).first(), QStringLiteral("0000"));
    EXPECT_EQ(Registros(a).count("0000"), 1);
}

TEST(EscritorComponente, CancelarDeixaOArquivoParcial)
{
    Gerador g;
    g.s.IniciaGeracao();
    // The closing call also writes block 0 first, so two whole blocks exist when the generation is
    // cancelled.
    g.s.WriteBloco_C(true);
    g.s.CancelaGeracao();
    EXPECT_FALSE(g.s.Inicializado());
    EXPECT_EQ(Registros(g.Arquivo()), QStringList({"0000", "0001", "0100", "0990", "C001", "C990"}));

    // A new generation starts the file again: the old one is replaced, not appended to.
    g.s.Teste(u'0').Acrescenta(QStringLiteral("0100"));
    // The first generation used up the queued 0100. Without a new one, the 9900 entry for 0100
    // would still say 1 and count a line absent from the file.
    g.s.SaveFileTXT();
    EXPECT_EQ(Registros(g.Arquivo()).count("0000"), 1);
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(g.Arquivo()), QStringList());
}

} // namespace escritor_componente_test
