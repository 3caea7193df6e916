// Block C's consolidations and electronic coupons (C600 to C890): the order of each group's lines
// and their counts, the fixed widths, the profile-A checks of the utility consolidation, the void
// coupon's empty fields, children created without their parent, and a whole file holding every
// record group of the block that passes the structural self-check.
#include "escritor_verificacao.h"
#include "sped/efd/efd_bloco_0.h"
#include "sped/efd/efd_bloco_c.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

namespace {

using M = zel::texto::Moeda;
using efd_teste::CamposEFD;

// Drives a TBloco_C on its own against a TBloco_0 that it consults for the taxpayer's profile. A
// test builds records with the New calls, has escreve turn the tree into lines, then compares the
// lines in Conteudo, the counters in the block and the messages gathered in erros. SetUp leaves
// profile B, which brings no messages here, and a C001 already marked as having data, so a test
// adds just the records it is about.
class BlocoCConsolidacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        // registros and linhasDe split and match on this same bar, so another delimiter here would
        // leave them finding nothing.
        b.Delimitador = QStringLiteral("|");
        b.TrimString = true;
        // The mask is written with a point but the lines come out with a decimal comma: 980.4
        // becomes 980,40.
        b.CurMascara = QStringLiteral("#0.00");
        b.DT_INI = QDate(2026, 3, 1);
        b.DT_FIN = QDate(2026, 3, 31);
        // Messages are gathered instead of stopping the write, so a test can compare the complete
        // list and its order.
        b.OnError = [this](const QString& m) { erros << m; };
        // The block gets the address, not the values: a profile changed after SetUp is still the
        // one seen when the lines are written.
        b.SetBloco_0(&b0);
        b0.Registro0000()->IND_PERFIL = pfPerfilB;
        // Children are written only when C001 says there is data; without this line the expected
        // lines would shrink to C001 and C990.
        b.RegistroC001New().IND_MOV = imComDados;
    }

    // Writes C001 with the tree below it and then the closing C990. C990 has to come last, because
    // its count covers the lines already written plus itself.
    QStringList escreve()
    {
        b.WriteRegistroC001();
        b.WriteRegistroC990();
        return b.Conteudo;
    }
    // Reduces lines to their record names, to compare order alone. A line starts with a bar, so
    // section 0 is empty and section 1 is the name: "|C601|77|" gives "C601".
    static QStringList registros(const QStringList& linhas)
    {
        QStringList r;
        for (const QString& l : linhas)
            r << l.section(QLatin1Char('|'), 1, 1);
        return r;
    }
    // Matches the name with a bar on both sides, so "C60" would not pick up a C600 line. Lines
    // stay in file order. With no match the list is empty, and the callers' value(0) then yields
    // an empty string, which fails the comparison instead of reading out of range.
    QStringList linhasDe(const QString& reg) const
    {
        QStringList r;
        for (const QString& l : b.Conteudo)
            if (l.startsWith(QLatin1Char('|') + reg + QLatin1Char('|')))
                r << l;
        return r;
    }

    // A consolidation with one cancelled number, two items and one summary.
    void consolidacao()
    {
        // The New calls further down attach to the last parent created, so the C601, C610 and C690
        // records land under this C600. Codes given short are filled with zeros on the left: "6"
        // becomes 06, "355030" becomes 0355030 and the series "1" becomes 0001.
        TRegistroC600& r = b.RegistroC600New();
        r.COD_MOD = QStringLiteral("6");
        r.COD_MUN = QStringLiteral("355030");
        r.SER = QStringLiteral("1");
        r.COD_CONS = QStringLiteral("1");
        r.QTD_CONS = M::DeDouble(150);
        r.DT_DOC = QDate(2026, 3, 31);
        r.VL_DOC = M::DeDouble(980.4);
        b.RegistroC601New().NUM_DOC_CANC = QStringLiteral("77");
        TRegistroC610& i = b.RegistroC610New();
        i.COD_CLASS = QStringLiteral("101");
        i.COD_ITEM = QStringLiteral("EN");
        i.QTD = 1234.5678;
        i.ALIQ_ICMS = M::DeDouble(18);
        // An item with nothing set: it adds a second line to the same list, which tells a count
        // per line from a count per list.
        b.RegistroC610New();
        TRegistroC690& s = b.RegistroC690New();
        s.CST_ICMS = QStringLiteral("0");
        s.CFOP = QStringLiteral("5258");
        s.ALIQ_ICMS = M::DeDouble(18);
        // The amounts run from 1 to 6 in the order the line writes them, so two swapped columns
        // would show up in the expected text.
        s.VL_OPR = M::DeDouble(1);
        s.VL_BC_ICMS = M::DeDouble(2);
        s.VL_ICMS = M::DeDouble(3);
        s.VL_RED_BC = M::DeDouble(4);
        s.VL_BC_ICMS_ST = M::DeDouble(5);
        s.VL_ICMS_ST = M::DeDouble(6);
        s.COD_OBS = QStringLiteral("OBS");
    }

    // Declared before b, which is given its address, so it is destroyed after b.
    TBloco_0 b0;
    TBloco_C b;
    QStringList erros;
};

TEST_F(BlocoCConsolidacao, ConsolidacaoDeContasComFilhosEmOrdem)
{
    consolidacao();
    const QStringList linhas = escreve();
    EXPECT_EQ(registros(linhas), (QStringList{"C001", "C600", "C601", "C610", "C610", "C690", "C990"}));
    EXPECT_EQ(b.RegistroC990().QTD_LIN_C, 7); // the five lines, C001 and C990
    EXPECT_EQ(linhasDe("C600").value(0),
              QStringLiteral("|C600|06|0355030|0001|000|01|150,00|0,00|31032026|980,40|0,00|0,00|0,00|0,00|0,00|0,00|"
                             "0,00|0,00|0,00|0,00|0,00|0,00|"));
    EXPECT_EQ(linhasDe("C601").value(0), QStringLiteral("|C601|77|"));
    // QTD and ALIQ_ICMS go through the writer's mask like any money field.
    EXPECT_EQ(linhasDe("C610").value(0),
              QStringLiteral("|C610|0101|EN|1234,57||0,00|0,00|000|0000|18,00|0,00|0,00|0,00|0,00|0,00|0,00||"));
    EXPECT_EQ(linhasDe("C690").value(0),
              QStringLiteral("|C690|000|5258|18,00|1,00|2,00|3,00|4,00|5,00|6,00|OBS|"));
    EXPECT_EQ(b.RegistroC600Count, 1);
    EXPECT_EQ(b.RegistroC601Count, 1);
    EXPECT_EQ(b.RegistroC610Count, 2);
    EXPECT_EQ(b.RegistroC690Count, 1);
    // The pass empties the lists it writes, while the counters above keep their totals.
    EXPECT_EQ(b.RegistroC001().RegistroC600.Count(), 0);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString(); // profile B reports nothing
}

// The profile message belongs to a list, not to a record: two C600 share one message and so do the
// two C610. The messages warn and do not block, hence eight lines: C001, two C600, C601, two C610,
// C690 and C990.
TEST_F(BlocoCConsolidacao, ConsolidacaoNoPerfilAAvisaUmaVezPorLista)
{
    b0.Registro0000()->IND_PERFIL = pfPerfilA;
    consolidacao();
    b.RegistroC600New(); // no children: only the list of C600 itself spoke for it
    escreve();
    // Compared character by character, so the space before the comma after PerfilA is part of the
    // text.
    const QString msg = QStringLiteral("O Registro%1, não deve ser gerado em movimentações de entrada nem saída, no "
                                       "PerfilA , conforme ATO COTEPE 09/08");
    EXPECT_EQ(erros, (QStringList{msg.arg("C600"), msg.arg("C601"), msg.arg("C610"), msg.arg("C690")}));
    EXPECT_EQ(b.RegistroC990().QTD_LIN_C, 8); // every line written all the same
}

TEST_F(BlocoCConsolidacao, NotasDeFornecimentoComResumoPorEstado)
{
    TRegistroC700& r = b.RegistroC700New();
    r.COD_MOD = QStringLiteral("6");
    r.SER = QStringLiteral("A");
    r.NRO_ORD_INI = 42;
    r.NRO_ORD_FIN = 1234567890; // longer than nine digits: cut
    r.DT_DOC_INI = QDate(2026, 3, 1);
    r.DT_DOC_FIN = QDate(2026, 3, 31);
    r.NOM_MEST = QStringLiteral("MESTRE.TXT");
    TRegistroC790& a = b.RegistroC790New();
    a.CFOP = QStringLiteral("5253");
    // Both C791 go under the first C790, the last one in existence at this point. The second C790
    // is created afterwards and has no children, which gives the order C790, C791, C791, C790.
    b.registroC791New().UF = QStringLiteral("MG");
    TRegistroC791& rj = b.registroC791New();
    rj.UF = QStringLiteral("RJ");
    rj.VL_ICMS_ST = M::DeDouble(7.5);
    b.RegistroC790New().CFOP = QStringLiteral("5258");
    escreve();
    EXPECT_EQ(registros(b.Conteudo), (QStringList{"C001", "C700", "C790", "C791", "C791", "C790", "C990"}));
    EXPECT_EQ(linhasDe("C700").value(0), QStringLiteral("|C700|06|000A|000000042|123456789|01032026|31032026|MESTRE.TXT||"));
    EXPECT_EQ(linhasDe("C790").value(0), QStringLiteral("|C790|000|5253|0,00|0,00|0,00|0,00|0,00|0,00|0,00||"));
    EXPECT_EQ(linhasDe("C791"), (QStringList{"|C791|MG|0,00|0,00|", "|C791|RJ|0,00|7,50|"}));
    EXPECT_EQ(b.RegistroC700Count, 1);
    EXPECT_EQ(b.RegistroC790Count, 2);
    EXPECT_EQ(b.RegistroC791Count, 2);
}

// A void coupon (cancelled, denied, voided number) leaves its zero values and its missing date empty;
// a regular one writes zeros; non-zero values are written whatever the situation.
TEST_F(BlocoCConsolidacao, CupomEletronicoCanceladoERegular)
{
    // One coupon and the texts its line must show. pisTexto is the text expected for amounts left
    // at zero, and is compared with both VL_PIS and VL_COFINS_ST.
    struct Caso {
        TVorqCodSit sit;
        QDate data;
        double valor;
        QString sitTexto, dataTexto, valorTexto, pisTexto;
    };
    // The third case shows that emptiness is decided field by field: a cancelled coupon worth 10
    // writes its date and 10,00 yet leaves the zero PIS empty. The second shows that a missing
    // date is empty on a regular coupon too.
    const Caso casos[] = {
        {sdCancelado, QDate(), 0, "02", "", "", ""},
        {sdRegular, QDate(), 0, "00", "", "0,00", "0,00"},
        {sdCancelado, QDate(2026, 3, 9), 10, "02", "09032026", "10,00", ""},
        {sdDoctoDenegado, QDate(), 0, "04", "", "", ""},
        {sdExtempRegular, QDate(2026, 3, 9), 0, "01", "09032026", "0,00", "0,00"},
    };
    // The cases share one block, and the loop below pairs line i with case i, so creation order
    // must survive the writing.
    for (const Caso& k : casos) {
        TRegistroC800& r = b.RegistroC800New();
        r.COD_MOD = QStringLiteral("59");
        r.COD_SIT = k.sit;
        r.NUM_CFE = QStringLiteral("321");
        r.DT_DOC = k.data;
        r.VL_CFE = M::DeDouble(k.valor);
        r.NR_SAT = QStringLiteral("9001234567"); // ten characters: the first nine are written
    }
    escreve();
    const QStringList linhas = linhasDe("C800");
    // Fatal on a mismatch, because an extra line would make the loop read past the end of casos.
    ASSERT_EQ(linhas.size(), int(std::size(casos)));
    for (int i = 0; i < linhas.size(); ++i) {
        const QStringList c = CamposEFD(linhas[i]);
        // Index 0 is the record name, so the 17 entries end at 16. A shorter line stops the test
        // here, before the fixed indexes are read.
        ASSERT_EQ(c.size(), 17) << linhas[i].toStdString();
        EXPECT_EQ(c[1], QLatin1String("59"));
        EXPECT_EQ(c[2], casos[i].sitTexto);
        EXPECT_EQ(c[3], QLatin1String("000321"));
        EXPECT_EQ(c[4], casos[i].dataTexto) << i;
        EXPECT_EQ(c[5], casos[i].valorTexto) << i;
        EXPECT_EQ(c[6], casos[i].pisTexto) << i; // VL_PIS, always zero here
        EXPECT_EQ(c[9], QLatin1String("900123456"));
        EXPECT_EQ(c[16], casos[i].pisTexto) << i; // VL_COFINS_ST, the last field
    }
    EXPECT_EQ(b.RegistroC800Count, int(std::size(casos)));
}

TEST_F(BlocoCConsolidacao, CupomComResumoEResumoDiarioDoEquipamento)
{
    b.RegistroC800New().COD_MOD = QStringLiteral("59");
    TRegistroC850& s = b.RegistroC850New();
    s.CST_ICMS = QStringLiteral("60");
    s.CFOP = QStringLiteral("5405");
    s.VL_OPR = M::DeDouble(12.3);
    s.COD_OBS = QStringLiteral("X");
    // Not a child of the coupon above: C860 opens a group of its own, and the two C890 that follow
    // belong to it.
    TRegistroC860& d = b.RegistroC860New();
    d.COD_MOD = QStringLiteral("59");
    d.NR_SAT = QStringLiteral("900123456");
    d.DT_DOC = QDate(2026, 3, 2);
    d.DOC_INI = QStringLiteral("1");
    d.DOC_FIN = QStringLiteral("99");
    b.RegistroC890New().CFOP = QStringLiteral("5102");
    b.RegistroC890New().CFOP = QStringLiteral("5405");
    escreve();
    EXPECT_EQ(registros(b.Conteudo), (QStringList{"C001", "C800", "C850", "C860", "C890", "C890", "C990"}));
    EXPECT_EQ(linhasDe("C850").value(0), QStringLiteral("|C850|060|5405|0,00|12,30|0,00|0,00|X|"));
    EXPECT_EQ(linhasDe("C860").value(0), QStringLiteral("|C860|59|900123456|02032026|1|99|"));
    EXPECT_EQ(linhasDe("C890").value(1), QStringLiteral("|C890|000|5405|0,00|0,00|0,00|0,00||"));
    EXPECT_EQ(b.RegistroC850Count, 1);
    EXPECT_EQ(b.RegistroC860Count, 1);
    EXPECT_EQ(b.RegistroC890Count, 2);
    EXPECT_EQ(b.RegistroC990().QTD_LIN_C, 7);
}

TEST_F(BlocoCConsolidacao, FilhoSemPaiFalha)
{
    // A fresh block, without the C001 that SetUp opens in b. RegistroC700New works on it all the
    // same, so what throws is the missing direct parent.
    TBloco_C c;
    EXPECT_THROW(c.RegistroC601New(), std::out_of_range);
    EXPECT_THROW(c.RegistroC790New(), std::out_of_range);
    c.RegistroC700New();
    // A C700 exists by now, but C791 hangs from C790 and there is none: having the grandparent is
    // not enough.
    EXPECT_THROW(c.registroC791New(), std::out_of_range);
    EXPECT_THROW(c.RegistroC850New(), std::out_of_range);
    EXPECT_THROW(c.RegistroC890New(), std::out_of_range);
}

// Every record group the block knows, written through the writer component into one file.
TEST(BlocoCConsolidacaoArquivo, ArquivoComTodosOsGruposPassaNaVerificacao)
{
    // Declared before the writer, so the folder is removed after the writer is gone.
    zeltest::TempDir pasta;
    TVorqSPEDFiscal s;
    s.SetPath(pasta.path());
    s.SetArquivo(QStringLiteral("efd.txt"));
    s.SetDT_INI(QDate(2026, 3, 1));
    s.SetDT_FIN(QDate(2026, 3, 31));
    TBloco_C& c = s.Bloco_C();
    c.RegistroC001New().IND_MOV = imComDados;
    TRegistroC100& n = c.RegistroC100New();
    n.COD_MOD = QStringLiteral("55");
    // A model 55 note with a blank key is reported as an error; any text is enough to keep that
    // check quiet.
    n.CHV_NFE = QStringLiteral("K");
    c.RegistroC170New();
    c.RegistroC190New();
    // From here on the calls follow the depth-first order of the file, since a child attaches to
    // the last parent created. C470 and C890 are created twice, so their totals differ from the
    // rest.
    c.RegistroC400New();
    c.RegistroC405New();
    c.RegistroC410New();
    c.RegistroC420New();
    c.RegistroC425New();
    c.RegistroC460New();
    c.registroC470New();
    c.registroC470New();
    c.RegistroC490New();
    c.RegistroC495New();
    c.RegistroC600New();
    c.RegistroC601New();
    c.RegistroC610New();
    c.RegistroC690New();
    c.RegistroC700New();
    c.RegistroC790New();
    c.registroC791New();
    c.RegistroC800New();
    c.RegistroC850New();
    c.RegistroC860New();
    c.RegistroC890New();
    c.RegistroC890New();
    s.SaveFileTXT();

    // Read back without text mode, so the line ends stay as the carriage return and line feed that
    // the searches below look for.
    QFile f(pasta.file(QStringLiteral("efd.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray arquivo = f.readAll();
    EXPECT_EQ(efd_teste::VerificaEstruturaEFD(arquivo), QStringList());
    for (const char* entrada : {"|9900|C400|1|", "|9900|C405|1|", "|9900|C410|1|", "|9900|C420|1|", "|9900|C425|1|",
                                "|9900|C460|1|", "|9900|C470|2|", "|9900|C490|1|", "|9900|C495|1|", "|9900|C600|1|",
                                "|9900|C601|1|", "|9900|C610|1|", "|9900|C690|1|", "|9900|C700|1|", "|9900|C790|1|",
                                "|9900|C791|1|", "|9900|C800|1|", "|9900|C850|1|", "|9900|C860|1|", "|9900|C890|2|"})
        EXPECT_TRUE(arquivo.contains(QByteArray(entrada) + "\r\n")) << entrada;
    // C001, C100 with its two children, 22 lines of the new groups and C990.
    EXPECT_TRUE(arquivo.contains("|C990|27|\r\n"));
}

} // namespace
