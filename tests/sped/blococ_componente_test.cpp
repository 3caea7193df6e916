// Block C inside the writer component: the document check that skips C100 records, the write
// events of the item and bill lists, the checks that depend on block 0's profile and layout, and
// a whole file of block C records passing the structural self-check.
#include "escritor_verificacao.h"
#include "sped/efd/efd_bloco_0.h"
#include "sped/efd/efd_bloco_c.h"
#include "sped/efd/efd_bloco_d.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

namespace {

// Runs block C through the whole component and judges it by the file it produces. SetUp points the
// component at a temporary folder and a fixed month, collects its messages in erros and marks the
// block as having data. Tests then add records and handlers, and only afterwards call linhasC or
// SaveFileTXT, because checks and events run during writing. Any profile must also be set before
// that.
class BlocoCComponente : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.SetPath(pasta.path());
        s.SetArquivo(QStringLiteral("efd.txt"));
        s.SetDT_INI(QDate(2026, 3, 1));
        s.SetDT_FIN(QDate(2026, 3, 31));
        s.SetOnError([this](const QString& m) { erros << m; });
        s.Bloco_C().RegistroC001New().IND_MOV = imComDados;
    }

    // Writes only block C (block 0 with its opening records) and returns block C's lines.
    QStringList linhasC()
    {
        // Generation has to be started before a single block can be written. The file is never
        // finished with SaveFileTXT on this path, so the helper is asked for the file or the one
        // still being generated.
        s.IniciaGeracao();
        s.WriteBloco_C(true);
        const QByteArray arquivo = efd_teste::ArquivoOuEmGeracao(pasta.file(QStringLiteral("efd.txt")));
        // ASSERT_FALSE cannot be used here, as it returns without a value and this function
        // returns a list.
        EXPECT_FALSE(arquivo.isEmpty());
        QStringList r;
        for (const QString& l : efd_teste::LinhasEFD(arquivo))
            if (l.startsWith(QLatin1String("|C")))
                r << l;
        return r;
    }
    static QStringList registros(const QStringList& linhas)
    {
        QStringList r;
        for (const QString& l : linhas)
            r << l.section(QLatin1Char('|'), 1, 1);
        return r;
    }
    void perfil(TVorqIndPerfil p) { s.Bloco_0().Registro0000()->IND_PERFIL = p; }

    // Declared before s so that it is destroyed after it: the folder outlives the component that
    // writes into it.
    zeltest::TempDir pasta;
    TVorqSPEDFiscal s;
    QStringList erros;
};

TEST_F(BlocoCComponente, ChecagemPulaDocumentosEAMarcaPassaDeUmParaOutro)
{
    TBloco_C& c = s.Bloco_C();
    for (int n = 1; n <= 3; ++n) {
        TRegistroC100& r = c.RegistroC100New();
        r.COD_MOD = QStringLiteral("01");
        r.NUM_DOC = QString::number(n);
        c.RegistroC190New();
    }
    QStringList vistos;
    // The flag is passed by reference and is not reset between documents, so a handler must assign
    // it on every call. One that only set it to true for document 2 would skip document 3 as well.
    s.ChecksBloco_C().OnCheckRegistroC100 = [&](TRegistroEFD* reg, bool& pular) {
        auto* r = static_cast<TRegistroC100*>(reg);
        vistos << r->NUM_DOC + (pular ? "*" : "");
        pular = r->NUM_DOC == QLatin1String("2");
    };
    const QStringList l = linhasC();
    EXPECT_EQ(vistos, (QStringList{"1", "2", "3*"})); // the flag the handler left reaches the next
    // The skipped document takes its C190 with it, and neither is counted: two pairs plus C001 and
    // C990 make six lines.
    EXPECT_EQ(registros(l), (QStringList{"C001", "C100", "C190", "C100", "C190", "C990"}));
    EXPECT_EQ(c.RegistroC100Count, 2);
    EXPECT_EQ(c.RegistroC190Count, 2);
    EXPECT_EQ(l.last(), "|C990|6|");
}

TEST_F(BlocoCComponente, EventosDasLinhasDeItens)
{
    TBloco_C& c = s.Bloco_C();
    c.RegistroC100New().COD_MOD = QStringLiteral("01");
    c.RegistroC170New().NUM_ITEM = QStringLiteral("1");
    c.RegistroC170New().NUM_ITEM = QStringLiteral("2");
    c.RegistroC100New().COD_MOD = QStringLiteral("01"); // no items: the OnBefore still fires
    TEventsBloco_C& ev = s.EventsBloco_C();
    int antes = 0;
    // Fires once per C100, ahead of its item list, and not once per item: two documents give 2
    // calls, although the first has two items and the second none.
    ev.OnBeforeWriteRegistroC170 = [&](QString& l) {
        ++antes;
        l = QStringLiteral("|ANTES|");
    };
    // Called for each item with the line still lacking its closing delimiter, which is why "|X" is
    // appended without one and the line ends in "|X|".
    ev.OnWriteRegistroC170 = [](QString& l) {
        if (l.startsWith(QLatin1String("|C170|2|")))
            l.clear(); // dropped, and so not counted
        else
            l += QStringLiteral("|X");
    };
    const QStringList l = linhasC();
    EXPECT_EQ(antes, 2);
    EXPECT_EQ(registros(l), (QStringList{"C001", "C100", "C170", "C100", "C990"}));
    EXPECT_TRUE(l[2].endsWith("|X|")) << l[2].toStdString();
    EXPECT_EQ(c.RegistroC170Count, 1);
    EXPECT_EQ(c.RegistroC990().QTD_LIN_C, 5); // C001, 2 x C100, the C170 written, C990: the extra lines count nowhere
    // Counted in the raw file because linhasC filters these lines out. They are written as the
    // handler set them, once per document.
    EXPECT_EQ(efd_teste::ArquivoOuEmGeracao(pasta.file(QStringLiteral("efd.txt"))).count("|ANTES|\r\n"), 2);
}

TEST_F(BlocoCComponente, AvisosPeloPerfilDoBlocoZero)
{
    perfil(pfPerfilA);
    TBloco_C& c = s.Bloco_C();
    c.RegistroC300New();
    c.RegistroC310New();
    c.RegistroC320New();
    c.RegistroC321New();
    c.RegistroC350New(); // profile A: sales notes are expected, nothing said
    TRegistroC500& conta = c.RegistroC500New();
    conta.COD_MOD = QStringLiteral("06");
    conta.COD_CONS = QStringLiteral("01");
    c.RegistroC510New();
    // Run only for the messages it triggers. They are warnings: writing goes on after the one for
    // C300, so the later ones arrive too, in writing order.
    linhasC();
    const QString msg = QStringLiteral(
        "O Registro%1, não deve ser gerado em movimentações de saída, no PerfilA, conforme ATO COTEPE 09/08");
    erros.removeIf([](const QString& m) { return !m.startsWith(QLatin1String("O RegistroC")); }); // block 0's own
    EXPECT_EQ(erros, (QStringList{msg.arg("C300"), msg.arg("C310"), msg.arg("C320"), msg.arg("C321")}));

    // A second component with its own message list, so that nothing reported under profile A can
    // mix with profile B's messages.
    TVorqSPEDFiscal b;
    QStringList errosB;
    b.SetPath(pasta.path());
    b.SetArquivo(QStringLiteral("b.txt"));
    b.SetDT_INI(QDate(2026, 3, 1));
    b.SetDT_FIN(QDate(2026, 3, 31));
    b.SetOnError([&](const QString& m) { errosB << m; });
    b.Bloco_0().Registro0000()->IND_PERFIL = pfPerfilB;
    b.Bloco_C().RegistroC001New().IND_MOV = imComDados;
    // Profile B reverses the outcome for these two: C300 passes silently and C350 is reported.
    b.Bloco_C().RegistroC300New();
    b.Bloco_C().RegistroC350New();
    b.Bloco_C().RegistroC500New().COD_MOD = QStringLiteral("06");
    b.Bloco_C().RegistroC510New();
    b.Bloco_C().RegistroC500New().COD_MOD = QStringLiteral("06"); // no items: no profile message
    b.IniciaGeracao();
    b.WriteBloco_C(true);
    errosB.removeIf([](const QString& m) { return !m.startsWith(QLatin1String("O RegistroC")); });
    // One C510 message for two C500 records shows that the item triggers it and not the bill. The
    // text is compared exactly, including the space before the comma after "PerfilB".
    EXPECT_EQ(errosB, (QStringList{"O RegistroC350, não deve ser gerado em movimentações de saída, no PerfilB, "
                                   "conforme ATO COTEPE 09/08",
                                   "O RegistroC510, não deve ser gerado em movimentações de entrada nem saída, no "
                                   "PerfilB , conforme ATO COTEPE 09/08"}));
}

TEST_F(BlocoCComponente, ChaveDoC113PelaVersaoDoLeiaute)
{
    // Both runs fill in CHV_DOCe. Version 109 must end the line at the date and leave the key out,
    // while version 110 appends it as the last field.
    for (const auto& [versao, final] : {std::pair{vlVersao109, QString("|01032026|")},
                                        std::pair{vlVersao110, QString("|01032026|CHAVE|")}}) {
        TVorqSPEDFiscal x;
        x.SetPath(pasta.path());
        x.SetArquivo(QStringLiteral("c113.txt"));
        x.SetDT_INI(QDate(2026, 3, 1));
        x.SetDT_FIN(QDate(2026, 3, 31));
        x.Bloco_0().Registro0000()->COD_VER = versao;
        x.Bloco_C().RegistroC001New().IND_MOV = imComDados;
        x.Bloco_C().RegistroC100New();
        x.Bloco_C().RegistroC110New();
        TRegistroC113& r = x.Bloco_C().RegistroC113New();
        r.DT_DOC = QDate(2026, 3, 1);
        r.CHV_DOCe = QStringLiteral("CHAVE");
        x.IniciaGeracao();
        x.WriteBloco_C(true);
        const QStringList linhas =
            efd_teste::LinhasEFD(efd_teste::ArquivoOuEmGeracao(pasta.file(QStringLiteral("c113.txt"))));
        const auto it = std::find_if(linhas.begin(), linhas.end(), [](const QString& l) { return l.startsWith("|C113|"); });
        // Must stop the test here, since the next line dereferences the iterator.
        ASSERT_NE(it, linhas.end());
        EXPECT_TRUE(it->endsWith(final)) << it->toStdString();
    }
}

// Every record group of the block in one file: the self-check finds the block's count, the 9900
// lines and the file's total right.
TEST_F(BlocoCComponente, ArquivoCompletoPassaNaVerificacao)
{
    TBloco_C& c = s.Bloco_C();
    for (int n = 1; n <= 3; ++n) {
        TRegistroC100& r = c.RegistroC100New();
        r.COD_MOD = QStringLiteral("55");
        r.CHV_NFE = QStringLiteral("K");
        c.RegistroC170New();
        c.RegistroC170New();
        c.RegistroC190New();
    }
    // Created after the loop, so these exist once and not per document, which matters for the
    // total checked at the end.
    c.RegistroC110New();
    c.RegistroC113New();
    c.RegistroC140New();
    c.RegistroC141New();
    c.RegistroC300New();
    c.RegistroC320New();
    c.RegistroC321New();
    c.RegistroC350New();
    c.RegistroC370New();
    c.RegistroC500New().COD_MOD = QStringLiteral("06");
    c.RegistroC510New();
    c.RegistroC590New();
    s.SaveFileTXT();
    QFile f(pasta.file(QStringLiteral("efd.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray arquivo = f.readAll();
    // The self-check returns a list of the problems it found, so an empty list means the file
    // passed.
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(arquivo), QStringList());
    EXPECT_TRUE(arquivo.contains("|9900|C170|6|\r\n"));
    // C001 and C990 give 2, the three documents 4 lines each, C110 to C141 another 4, the C300
    // group 3, C350 and C370 2, and the C500 group 3: 26 in all. Adding a record above changes
    // this number.
    EXPECT_TRUE(arquivo.contains("|C990|26|\r\n"));
}

} // namespace

// A handler that empties a record's line drops that line from the file, and every count (the
// record's 9900 entry, the block's x990, 9999) leaves it out, in blocks 0, C and D alike: the
// file passes its self-check. The children of a dropped line are written and counted as usual.
TEST_F(BlocoCComponente, LinhaEsvaziadaPeloEventoNaoEContadaEmNenhumBloco)
{
    TBloco_0& zero = s.Bloco_0();
    zero.Registro0001New()->IND_MOV = imComDados;
    for (const char* item : {"1", "2", "3"})
        zero.Registro0200New()->COD_ITEM = QLatin1String(item);
    // Created while item 3 is the latest 0200, the very item whose line the handler empties.
    zero.Registro0206New()->COD_COMB = QStringLiteral("910101001");
    s.EventsBloco_0().SetOnWriteRegistro0200([](QString& l) {
        if (l.startsWith(QLatin1String("|0200|3|")))
            l.clear();
    });
    s.EventsBloco_0().SetOnWriteRegistro0206([](QString& l) { l.clear(); });

    TBloco_C& c = s.Bloco_C();
    c.RegistroC100New().COD_MOD = QStringLiteral("01");
    c.RegistroC170New().NUM_ITEM = QStringLiteral("1");
    c.RegistroC170New().NUM_ITEM = QStringLiteral("2");
    c.RegistroC171New().NUM_TANQUE = QStringLiteral("7"); // under the dropped item
    s.EventsBloco_C().OnWriteRegistroC170 = [](QString& l) {
        if (l.startsWith(QLatin1String("|C170|2|")))
            l.clear();
    };

    auto& d = dynamic_cast<TBloco_D&>(s.Bloco_D());
    d.RegistroD001()->IND_MOV = imComDados;
    d.RegistroD100New()->NUM_DOC = QStringLiteral("10");
    d.RegistroD100New()->NUM_DOC = QStringLiteral("11");
    s.EventsBloco_D().SetEvento(TEventsBloco_D::WriteD100, [](QString& l) {
        // Looks for the number anywhere in the line, so it picks out the second document only as
        // long as no other field of the first one holds exactly 11.
        if (l.contains(QLatin1String("|11|")))
            l.clear();
    });

    s.SaveFileTXT();
    QFile f(pasta.file(QStringLiteral("efd.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray arquivo = f.readAll();
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(arquivo), QStringList());
    const QStringList l = efd_teste::LinhasEFD(arquivo);
    EXPECT_TRUE(l.contains("|9900|0200|2|"));
    // Every 0206 line was emptied, so the record must have no 9900 entry whatever, not one with a
    // count of zero.
    EXPECT_TRUE(l.filter("|9900|0206|").isEmpty());
    EXPECT_TRUE(l.contains("|9900|C170|1|"));
    // The parent C170 line is gone from the file, yet its C171 is still written and counted.
    EXPECT_TRUE(l.contains("|9900|C171|1|"));
    EXPECT_TRUE(l.contains("|9900|D100|1|"));
}
