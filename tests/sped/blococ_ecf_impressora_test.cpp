// Block C's fiscal-printer records (C400 to C495): the depth-first order of a printer's tree and its
// counts, the widths that depend on the period, the empty fields, the checks against block 0 (profile,
// item list, state), the C460/C470 line events and the creation of a child without its parent.
#include "escritor_verificacao.h"
#include "sped/efd/efd_bloco_0.h"
#include "sped/efd/efd_bloco_c.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

namespace blococ_ecf_impressora_test {

using M = zel::texto::Moeda;
using efd_teste::CamposEFD;

// Exercises the printer records on a TBloco_C whose checks read a TBloco_0. Profile C and state SP
// are the quiet start: neither the profile messages nor the Bahia notice appears unless a test
// changes them. The item list of block 0 starts empty, so a C425 is reported until its item is
// registered. Tests build the tree parent first, write it, and compare Conteudo, the counters and
// erros.
class BlocoCImpressora : public ::testing::Test {
protected:
    void SetUp() override
    {
        b.Delimitador = QStringLiteral("|");
        b.TrimString = true;
        b.CurMascara = QStringLiteral("#0.00");
        b.DT_INI = QDate(2026, 3, 1);
        b.DT_FIN = QDate(2026, 3, 31);
        b.OnError = [this](const QString& m) { erros << m; };
        // Only the address is handed over, so tests may still change the profile or add items to
        // b0 before writing.
        b.SetBloco_0(&b0);
        b0.Registro0000()->IND_PERFIL = pfPerfilC;
        b0.Registro0000()->UF = QStringLiteral("SP");
        b.RegistroC001New().IND_MOV = imComDados;
    }

    // Writes the tree and then C990, which counts the lines before it and its own. The records
    // leave their lists as they are written, but Conteudo keeps the lines.
    QStringList escreve()
    {
        b.WriteRegistroC001();
        b.WriteRegistroC990();
        return b.Conteudo;
    }
    static QStringList registros(const QStringList& linhas)
    {
        QStringList r;
        for (const QString& l : linhas)
            r << l.section(QLatin1Char('|'), 1, 1);
        return r;
    }
    // Gives only the first line of a record, so where there are several, as with C425, the later
    // ones go unchecked by it. A null string comes back when there is none, and it fails a
    // comparison with an expected line.
    QString linhaDe(const QString& reg) const
    {
        for (const QString& l : b.Conteudo)
            if (l.startsWith(QLatin1Char('|') + reg + QLatin1Char('|')))
                return l;
        return QString();
    }

    TBloco_0 b0;
    TBloco_C b;
    QStringList erros;
};

TEST_F(BlocoCImpressora, ArvoreDaImpressoraEscritaEmProfundidadeEContada)
{
    // Comes before the printer in the file, as C500 comes after it, so the expected order also
    // checks where C400 sits among its neighbours.
    b.RegistroC300New().COD_MOD = QStringLiteral("02");
    TRegistroC400& ecf = b.RegistroC400New();
    ecf.COD_MOD = QStringLiteral("2D");
    ecf.ECF_MOD = QStringLiteral("MP-4000");
    ecf.ECF_FAB = QStringLiteral("BE0512");
    ecf.ECF_CX = QStringLiteral("1");
    TRegistroC405& z = b.RegistroC405New();
    z.DT_DOC = QDate(2026, 3, 2);
    // The three counters have different widths: 1 becomes 001, 27 becomes 000027 and 123 becomes
    // 000000123.
    z.CRO = 1;
    z.CRZ = 27;
    z.NUM_COO_FIN = 123;
    z.GT_FIN = M::DeDouble(1500.5);
    z.VL_BRT = M::DeDouble(320);
    b.RegistroC410New().VL_PIS = M::DeDouble(1.65);
    b.RegistroC420New().COD_TOT_PAR = QStringLiteral("T1700");
    b.RegistroC425New().COD_ITEM = QStringLiteral("1");
    b.RegistroC425New().COD_ITEM = QStringLiteral("2");
    // A child of C405 and not of C420, although a C420 was created last. It is therefore written
    // after both C425 lines, once the C420 branch is finished.
    TRegistroC460& cupom = b.RegistroC460New();
    cupom.COD_MOD = QStringLiteral("2D");
    cupom.NUM_DOC = QStringLiteral("45");
    TRegistroC470& item = b.registroC470New();
    item.COD_ITEM = QStringLiteral("1");
    // The C470 quantity has three decimal places whatever the money mask says: 2 becomes 2,000,
    // while the rate of 18 becomes 18,00.
    item.QTD = 2;
    item.CST_ICMS = QStringLiteral("0");
    item.CFOP = QStringLiteral("5102");
    item.ALIQ_ICMS = M::DeDouble(18);
    b.RegistroC490New().CFOP = QStringLiteral("5102");
    // Outside the printer's tree: C495 has its own list directly under C001, which is checked at
    // the end, and needs no parent created first.
    b.RegistroC495New().COD_ITEM = QStringLiteral("1");
    TRegistroC500& conta = b.RegistroC500New();
    conta.COD_MOD = QStringLiteral("06");
    conta.COD_CONS = QStringLiteral("01");

    const QStringList linhas = escreve();
    EXPECT_EQ(registros(linhas), (QStringList{"C001", "C300", "C400", "C405", "C410", "C420", "C425", "C425", "C460",
                                              "C470", "C490", "C495", "C500", "C990"}));
    // C001, C300, the printer's nine lines, C495, C500 and C990 itself.
    EXPECT_EQ(b.RegistroC990().QTD_LIN_C, 14);
    EXPECT_EQ(linhas.last(), QStringLiteral("|C990|14|"));
    EXPECT_EQ(linhaDe("C400"), QStringLiteral("|C400|2D|MP-4000|BE0512|1|"));
    EXPECT_EQ(linhaDe("C405"), QStringLiteral("|C405|02032026|001|000027|000000123|1500,50|320,00|"));
    EXPECT_EQ(linhaDe("C410"), QStringLiteral("|C410|1,65|0,00|"));
    // A coupon with no situation set goes out as 00. Its missing date and zero amounts are left
    // empty instead of being written as 0,00.
    EXPECT_EQ(linhaDe("C460"), QStringLiteral("|C460|2D|00|000000045|||||||"));
    EXPECT_EQ(linhaDe("C470"), QStringLiteral("|C470|1|2,000|0,000||0,00|000|5102|18,00|0,00|0,00|"));

    // Reads the counters by record name. C425 is the one with two lines, which shows that lines
    // are counted and not lists.
    const std::pair<const char*, int> contagens[] = {{"C400", 1}, {"C405", 1}, {"C410", 1},
                                                     {"C420", 1}, {"C425", 2}, {"C460", 1},
                                                     {"C470", 1}, {"C490", 1}, {"C495", 1}};
    for (const auto& [reg, esperado] : contagens)
        EXPECT_EQ(b.ContagemRegistro(QLatin1String(reg)), esperado) << reg;
    EXPECT_EQ(b.RegistroC001().RegistroC400.Count(), 0);
    EXPECT_EQ(b.RegistroC001().RegistroC495.Count(), 0);
    // Item "1" is also used by the C470 and the C495, but only the two C425 are checked against
    // record 0200 here.
    EXPECT_EQ(erros, (QStringList{"(C-C425) ITENS: O código do item \"1\" não existe no registro 0200!",
                                  "(C-C425) ITENS: O código do item \"2\" não existe no registro 0200!"}));

    // A second pass adds to the counters.
    b.RegistroC400New();
    // The first pass took the old C405 out along with its C400, so both parents have to be created
    // again before a new coupon.
    b.RegistroC405New();
    b.RegistroC460New();
    b.WriteRegistroC001();
    EXPECT_EQ(b.RegistroC400Count, 2);
    EXPECT_EQ(b.RegistroC460Count, 2);
    // Still 1, because no item was added for the second pass and the first one's item is not
    // written again.
    EXPECT_EQ(b.RegistroC470Count, 1);
}

TEST_F(BlocoCImpressora, LarguraDosNumerosDeCupomPeloPeriodo)
{
    // The widths change between these two starting dates. In a period starting in September 2013
    // the numbers have six digits, and from October they have nine: 123 goes from 000123 to
    // 000000123.
    for (const auto& [inicio, coo, doc] : {std::tuple{QDate(2013, 9, 1), "000123", "000045"},
                                           std::tuple{QDate(2013, 10, 1), "000000123", "000000045"}}) {
        // A new block for each date, without block 0 and without C990, so only C001, C400, C405
        // and C460 are written and they sit at indexes 0 to 3.
        TBloco_C c;
        c.Delimitador = QStringLiteral("|");
        c.CurMascara = QStringLiteral("#0.00");
        c.DT_INI = inicio;
        c.RegistroC001New().IND_MOV = imComDados;
        c.RegistroC400New();
        c.RegistroC405New().NUM_COO_FIN = 123;
        c.RegistroC460New().NUM_DOC = QStringLiteral("45");
        c.WriteRegistroC001();
        ASSERT_EQ(c.Conteudo.size(), 4);
        EXPECT_EQ(CamposEFD(c.Conteudo[2])[4], QLatin1String(coo)) << inicio.toString().toStdString();
        EXPECT_EQ(CamposEFD(c.Conteudo[3])[3], QLatin1String(doc)) << inicio.toString().toStdString();
    }
}

TEST_F(BlocoCImpressora, TotalizadorSemNumeroECupomSemValores)
{
    b.RegistroC400New();
    b.RegistroC405New();
    // A totalizer number of zero means that there is none and is written empty; 3 is written with
    // two digits, as 03.
    b.RegistroC420New().NR_TOT = 0;
    b.RegistroC420New().NR_TOT = 3;
    TRegistroC460& cancelado = b.RegistroC460New();
    // Being cancelled does not remove this coupon's date, and the regular coupon below shows the
    // other half: a missing date is empty and only its non-zero PIS appears.
    cancelado.COD_SIT = sdCancelado;
    cancelado.DT_DOC = QDate(2026, 3, 5);
    TRegistroC460& regular = b.RegistroC460New();
    regular.COD_SIT = sdRegular;
    regular.VL_PIS = M::DeDouble(0.5);
    escreve();

    QStringList c420, c460;
    for (const QString& l : b.Conteudo) {
        if (l.startsWith(QLatin1String("|C420|")))
            c420 << CamposEFD(l)[3];
        if (l.startsWith(QLatin1String("|C460|")))
            c460 << l;
    }
    EXPECT_EQ(c420, (QStringList{"", "03"}));
    // VL_DOC, VL_PIS and VL_COFINS are empty whenever zero, whatever the situation; the date stays.
    EXPECT_EQ(c460, (QStringList{"|C460||02|000000000|05032026||||||", "|C460||00|000000000|||0,50||||"}));
}

TEST_F(BlocoCImpressora, ItensDoTotalizadorConferidosComOCadastroEPerfil)
{
    // Registered before the write, so of the two items below only "X" is missing from the list.
    b0.Registro0200New()->COD_ITEM = QStringLiteral("1");
    b0.Registro0000()->IND_PERFIL = pfPerfilA;
    b.RegistroC400New();
    b.RegistroC405New();
    b.RegistroC420New();
    b.RegistroC425New().COD_ITEM = QStringLiteral("1");
    b.RegistroC425New().COD_ITEM = QStringLiteral("X");
    b.RegistroC420New(); // no items: no profile message
    escreve();
    // The profile message is given once for the C425 list and comes before the messages about its
    // items.
    EXPECT_EQ(erros, (QStringList{"O RegistroC425, não deve ser gerado em movimentações de saída, no PerfilA, conforme "
                                  "ATO COTEPE 09/08",
                                  "(C-C425) ITENS: O código do item \"X\" não existe no registro 0200!"}));
    EXPECT_EQ(b.RegistroC425Count, 2); // written either way
    EXPECT_EQ(b.Conteudo.filter(QStringLiteral("|C425|")).size(), 2);
}

// Under profile B the coupons and their items each bring a message, once per list that has
// records. Two coupons share one C460 message and two items share one C470 message; the coupon
// without items and the C405 without coupons add none.
TEST_F(BlocoCImpressora, CuponsNoPerfilB)
{
    b0.Registro0000()->IND_PERFIL = pfPerfilB;
    b.RegistroC400New();
    b.RegistroC405New();
    b.RegistroC460New();
    b.registroC470New();
    b.registroC470New();
    b.RegistroC460New(); // no items: its C470 list says nothing
    b.RegistroC405New(); // no coupons: nothing
    escreve();
    const QString msg = QStringLiteral(
        "O Registro%1, não deve ser gerado em movimentações de saída, no PerfilB, conforme ATO COTEPE 09/08");
    EXPECT_EQ(erros, (QStringList{msg.arg("C460"), msg.arg("C470")}));
    EXPECT_EQ(b.RegistroC470Count, 2);
}

TEST_F(BlocoCImpressora, ResumoDeItensNaBahiaAPartirDe2014)
{
    struct Caso {
        QString uf;
        QDate inicio;
        bool comC495;
        bool avisa;
    };
    // The notice needs three things together: state BA, a period starting on or after 1 January
    // 2014, and C495 records. The first case has them all, and each of the others lacks one.
    for (const Caso& k : {Caso{"BA", QDate(2014, 1, 1), true, true}, Caso{"BA", QDate(2013, 12, 1), true, false},
                          Caso{"BA", QDate(2014, 1, 1), false, false}, Caso{"SP", QDate(2014, 1, 1), true, false}}) {
        // Created before c and handed to it by address, so it outlives the block that consults it.
        TBloco_0 zero;
        zero.Registro0000()->UF = k.uf;
        TBloco_C c;
        QStringList avisos;
        c.Delimitador = QStringLiteral("|");
        c.DT_INI = k.inicio;
        c.OnError = [&](const QString& m) { avisos << m; };
        c.SetBloco_0(&zero);
        c.RegistroC001New().IND_MOV = imComDados;
        if (k.comC495) {
            // Two records but one notice expected: the warning is for the list. Both lines are
            // still written and counted.
            c.RegistroC495New();
            c.RegistroC495New();
        }
        c.WriteRegistroC001();
        const QStringList esperado =
            k.avisa ? QStringList{"A partir de 01/01/2014, os contribuintes situados na Bahia obrigados a este registro "
                                  "devem apresentar o registro C425."}
                    : QStringList();
        EXPECT_EQ(avisos, esperado) << k.uf.toStdString() << " " << k.inicio.toString().toStdString();
        EXPECT_EQ(c.RegistroC495Count, k.comC495 ? 2 : 0);
    }
}

// The search compares the text exactly, upper and lower case included: with only "abc" in the
// list, "ABC" is not found. An empty list simply answers false.
TEST_F(BlocoCImpressora, LocalizaImpressoraPeloNumeroDeFabricacao)
{
    TRegistroC400List lista;
    EXPECT_FALSE(lista.LocalizaRegistro(QStringLiteral("ABC")));
    lista.New()->ECF_FAB = QStringLiteral("abc");
    EXPECT_FALSE(lista.LocalizaRegistro(QStringLiteral("ABC")));
    lista.New()->ECF_FAB = QStringLiteral("ABC");
    EXPECT_TRUE(lista.LocalizaRegistro(QStringLiteral("ABC")));
}

TEST_F(BlocoCImpressora, FilhoSemPaiFalhaSemTocarNaArvore)
{
    TBloco_C c;
    // Each failing call lacks its own direct parent, while the levels above it are added step by
    // step: C405 needs a C400, C410 a C405, C425 a C420 and C470 a C460.
    EXPECT_THROW(c.RegistroC405New(), std::out_of_range);
    c.RegistroC400New();
    EXPECT_THROW(c.RegistroC410New(), std::out_of_range);
    c.RegistroC405New();
    EXPECT_THROW(c.RegistroC425New(), std::out_of_range);
    EXPECT_THROW(c.registroC470New(), std::out_of_range);
    // The failed C425 did not create the missing C420 on the way.
    EXPECT_EQ(c.RegistroC001().RegistroC400.Ultimo()->RegistroC405.Ultimo()->RegistroC420.Count(), 0);
}

// The line events of the coupons, through the writer component that owns them.
class BlocoCImpressoraEventos : public ::testing::Test {
protected:
    // The handlers hang from the writer, so here the block is the one owned by s and is reached
    // through Bloco_C.
    void SetUp() override
    {
        s.SetPath(pasta.path());
        s.SetArquivo(QStringLiteral("efd.txt"));
        s.SetDT_INI(QDate(2026, 3, 1));
        s.SetDT_FIN(QDate(2026, 3, 31));
        s.Bloco_C().RegistroC001New().IND_MOV = imComDados;
    }
    // Generates block C into the file and gives back its lines. Handlers must be in place before
    // the call, since the lines pass through them during the write. IniciaGeracao comes first to
    // start the file.
    QStringList linhasC()
    {
        s.IniciaGeracao();
        s.WriteBloco_C(true);
        const QByteArray arquivo = efd_teste::ArquivoOuEmGeracao(pasta.file(QStringLiteral("efd.txt")));
        // A non-fatal check, because the fatal ones of the test library return without a value and
        // cannot be used in a function that returns a list.
        EXPECT_FALSE(arquivo.isEmpty());
        // From C001 to C990, handlers' own lines included.
        QStringList r;
        // Turns on at C001 and stays on, so a handler's line such as "|ANTES|" is kept although it
        // belongs to no record. C990 is added before the loop stops.
        bool dentro = false;
        for (const QString& l : efd_teste::LinhasEFD(arquivo)) {
            dentro = dentro || l.startsWith(QLatin1String("|C001|"));
            if (dentro)
                r << l;
            if (l.startsWith(QLatin1String("|C990|")))
                break;
        }
        return r;
    }

    // Declared before s, so the folder still exists while the writer is destroyed.
    zeltest::TempDir pasta;
    TVorqSPEDFiscal s;
};

TEST_F(BlocoCImpressoraEventos, CupomApagadoPeloEventoNaoContaEMantemItens)
{
    TBloco_C& c = s.Bloco_C();
    c.RegistroC400New();
    c.RegistroC405New();
    c.RegistroC460New().NUM_DOC = QStringLiteral("1");
    c.registroC470New().COD_ITEM = QStringLiteral("A");
    c.RegistroC460New().NUM_DOC = QStringLiteral("2");
    c.registroC470New();
    // Receives the finished line by reference, and emptying it drops the line. The number is
    // already padded to nine digits here, so coupon "1" has to be matched as 000000001.
    s.EventsBloco_C().OnWriteRegistroC460 = [](QString& l) {
        if (l.contains(QLatin1String("|000000001")))
            l.clear();
    };
    // What this handler puts in the string becomes a line of its own ahead of the coupon's items;
    // the one below does the same after them.
    s.EventsBloco_C().OnBeforeWriteRegistroC470 = [](QString& l) { l = QStringLiteral("|ANTES|"); };
    s.EventsBloco_C().OnAfterWriteRegistroC470 = [](QString& l) { l = QStringLiteral("|DEPOIS|"); };
    // The closing bar is added after the handler has run: the text gains "|X" and the file shows
    // "|X|".
    s.EventsBloco_C().OnWriteRegistroC470 = [](QString& l) { l += QStringLiteral("|X"); };

    const QStringList linhas = linhasC();
    QStringList regs;
    for (const QString& l : linhas)
        regs << l.section(QLatin1Char('|'), 1, 1);
    // The first coupon's line is gone, its item stays; the second coupon had one item added after it.
    EXPECT_EQ(regs, (QStringList{"C001", "C400", "C405", "ANTES", "C470", "DEPOIS", "C460", "ANTES", "C470", "DEPOIS",
                                 "C990"}));
    // Index 4 is the first item: C001, C400, C405 and the handler's line come before it.
    EXPECT_TRUE(linhas[4].endsWith(QLatin1String("|X|"))) << linhas[4].toStdString();
    // Neither the dropped coupon nor the handlers' own lines are counted.
    EXPECT_EQ(c.RegistroC460Count, 1);
    // The total of 7 in C990 is made up of C001, C400, C405, one C460, two C470 and C990 itself.
    EXPECT_EQ(c.RegistroC470Count, 2);
    EXPECT_EQ(linhas.last(), QStringLiteral("|C990|7|"));
}

TEST_F(BlocoCImpressoraEventos, EventoAntesDosItensTambemParaCupomSemItens)
{
    TBloco_C& c = s.Bloco_C();
    c.RegistroC400New();
    c.RegistroC405New();
    c.RegistroC460New();
    int antes = 0;
    // Fires for the coupon and not for an item, so a coupon with an empty item list still gives
    // one call.
    s.EventsBloco_C().OnBeforeWriteRegistroC470 = [&](QString&) { ++antes; };
    linhasC();
    EXPECT_EQ(antes, 1);
}

} // namespace blococ_ecf_impressora_test
