// SICOOB remittance files: CNAB 400 and CNAB 240 records compared with lines built by hand from
// the bank's position tables, the counts of the trailers, and numbering that starts again in
// every file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "sicoob_fixture.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace sicoob_remessa {

// Writes real remittance files into a temporary folder and compares their lines with expected
// ones. A test fills titles, calls Arquivo() with a file number and a layout, and gets the lines
// back in file order. Expected lines are built with LinhaFixa::Em(), whose positions count from 1
// as in the bank's tables, while mid() and at() count from 0, so position 148 is read as mid(147).
// Titles stay in the slip after a file is written, which lets a test write the same ones again.
struct SicoobRemessa : ::testing::Test, teste_cnab::BoletoSicoob {
    QTemporaryDir pasta;

    // The folder belongs to this fixture, and QTemporaryDir deletes it with its contents when the
    // test ends, so no file is left for another test to find.
    void SetUp() override { boleto.DirArqRemessa = pasta.path(); }

    // The file written by the component, split into its lines (every line ends in CR LF).
    QStringList Arquivo(int numero, TVorqLayoutRemessa layout)
    {
        boleto.LayoutRemessa = layout;
        // The number is part of the name, so two files written in one test do not overwrite each
        // other.
        boleto.NomeArqRemessa = QStringLiteral("sicoob%1.rem").arg(numero);
        return teste_cnab::LinhasDoArquivo(boleto.GerarRemessa(numero));
    }
};

// The headers carry the day the file is written, so the expected text has to be made at run time.
QString Hoje6() { return QDate::currentDate().toString(QStringLiteral("ddMMyy")); }
QString Hoje8() { return QDate::currentDate().toString(QStringLiteral("ddMMyyyy")); }

// One title with interest, fine, protest and messages, compared over the full 400 positions, so
// that a value one column off shows up as well as a wrong one.
TEST_F(SicoobRemessa, Cnab400ConformeATabelaDePosicoes)
{
    TVorqTitulo& t = Titulo(QStringLiteral("1"));
    t.ValorMoraJuros = 0.05;
    t.PercentualMulta = 2;
    t.setDataProtesto(QDate(2025, 4, 15));
    t.Mensagem << QStringLiteral("  Pagar ate o vencimento ") << QStringLiteral(" apos, multa de 2% e juros");
    const QStringList linhas = Arquivo(37, c400);
    ASSERT_EQ(linhas.size(), 3);

    // The name fills positions 47 to 76 and is pushed to the right: 9 blanks and 21 characters
    // make 30. The é stays small while the other letters become capitals. File number 37 takes
    // seven digits at 101.
    const QString header = LinhaFixa(400)
                               .Em(1, QStringLiteral("01REMESSA01COBRANÇA"))
                               .Em(27, QStringLiteral("30692000012345"))
                               .Em(47, QStringLiteral("         ZELMORA COMéRCIO LTDA"))
                               .Em(77, QStringLiteral("756BANCOOBCED"))
                               .Em(95, Hoje6())
                               .Em(101, QStringLiteral("0000037"))
                               .Em(395, QStringLiteral("000001"))
                               .Texto();
    EXPECT_EQ(linhas[0], header);

    // Interest is written as a monthly rate with four decimals: 0.05 a day x 30 / 150.75 is
    // 0.9950%, hence 009950 at 161, followed by the 2% fine as 020000. The messages are trimmed,
    // put in capitals, joined without a blank and cut at 40 characters. The 05 at 392 is the
    // number of days from the due date, 10/04, to the protest on 15/04.
    LinhaFixa d(400);
    d.Em(1, QStringLiteral("10211222333000181"))
        .Em(18, QStringLiteral("30692000123456000000"))
        .Em(38, QStringLiteral("CTRL-1234"))
        .Em(63, QStringLiteral("000000000011"))
        .Em(75, QStringLiteral("0100"))
        .Em(86, QStringLiteral("0000000000000000"))
        .Em(106, QStringLiteral("20101"))
        .Em(111, QStringLiteral("NF1234"))
        .Em(121, QStringLiteral("1004250000000015075"))
        .Em(140, QStringLiteral("75630692010200325"))
        .Em(157, QStringLiteral("0000009950020000"))
        .Em(173, QStringLiteral("2000000"))
        .Em(180, QStringLiteral("0000000000000"))
        .Em(193, QStringLiteral("9") + QString(25, QLatin1Char('0')))
        .Em(219, QStringLiteral("0211444777000161"))
        .Em(235, QStringLiteral("PADARIA SAO JOAO LTDA"))
        .Em(275, QStringLiteral("RUA DAS FLORES 10"))
        .Em(312, QStringLiteral("CENTRO"))
        .Em(327, QStringLiteral("80010000"))
        .Em(335, QStringLiteral("CURITIBA"))
        .Em(350, QStringLiteral("PR"))
        .Em(352, QStringLiteral("PAGAR ATE O VENCIMENTOAPOS, MULTA DE 2% "))
        .Em(392, QStringLiteral("05"))
        .Em(395, QStringLiteral("000002"));
    EXPECT_EQ(linhas[1], d.Texto());
    EXPECT_EQ(linhas[2], LinhaFixa(400).Em(1, QStringLiteral("9")).Em(395, QStringLiteral("000003")).Texto());
}

// Eight titles differ in document kind, and the first two also in the fields checked one by one
// below.
TEST_F(SicoobRemessa, Cnab400CamposQueDependemDoTitulo)
{
    struct Caso {
        const char* especie;
        const char* codigo;
    };
    // " NP " shows that blanks around the kind are ignored, and "RC" that a kind without a code is
    // written as it stands.
    const Caso especies[] = {{"DM", "01"}, {"NP", "02"}, {"NS", "03"}, {"CS", "04"}, {"ND", "11"},
                             {"DS", "12"}, {" NP ", "02"}, {"RC", "RC"}};
    for (const auto& e : especies) {
        TVorqTitulo& t = Titulo(QStringLiteral("2"));
        t.EspecieDoc = QLatin1String(e.especie);
    }
    TVorqTitulo& t = boleto.ListadeBoletos()[0];
    t.setParcela(3);
    t.Aceite = atSim;
    t.Sacado.Pessoa = pFisica;
    t.DataDesconto = QDate(2025, 4, 1);
    t.ValorDesconto = 5.5;
    t.Instrucao1 = QStringLiteral("7");
    t.OcorrenciaOriginal.Tipo = toRemessaCancelarInstrucaoProtesto;
    boleto.ListadeBoletos()[1].Sacado.Pessoa = pOutras;
    boleto.ListadeBoletos()[1].OcorrenciaOriginal.Tipo = toRemessaConcederDesconto;
    boleto.Cedente().ResponEmissao = tbBancoEmite;
    const QStringList linhas = Arquivo(1, c400);
    ASSERT_EQ(linhas.size(), 10);
    // The header is record 1, so title i stands in line i + 1 with sequence number i + 2.
    // Positions 106 and 173 turn from 2 to 1 when the bank issues the slip.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(linhas[i + 1].mid(147, 2), QLatin1String(especies[i].codigo)) << especies[i].especie;
        EXPECT_EQ(linhas[i + 1].mid(394, 6), QStringLiteral("%1").arg(i + 2, 6, 10, QLatin1Char('0')));
        EXPECT_EQ(linhas[i + 1].at(105), QLatin1Char('1'));
        EXPECT_EQ(linhas[i + 1].at(172), QLatin1Char('1'));
    }
    EXPECT_EQ(linhas[1].mid(74, 2), QStringLiteral("03"));
    EXPECT_EQ(linhas[1].mid(108, 2), QStringLiteral("19"));
    EXPECT_EQ(linhas[1].mid(149, 1), QStringLiteral("1"));
    EXPECT_EQ(linhas[1].mid(156, 4), QStringLiteral("0700"));
    // Six digits of date and thirteen of value: 01/04/25 and 5.50 as 550 cents.
    EXPECT_EQ(linhas[1].mid(173, 19), QStringLiteral("0104250000000000550"));
    EXPECT_EQ(linhas[1].mid(218, 2), QStringLiteral("01"));
    EXPECT_EQ(linhas[1].mid(391, 2), QStringLiteral("00"));
    // pOutras gives person type 99 here; in CNAB 240 the same person gives 9.
    EXPECT_EQ(linhas[2].mid(218, 2), QStringLiteral("99"));
    EXPECT_EQ(linhas[2].mid(108, 2), QStringLiteral("01"));
    EXPECT_EQ(linhas[9], LinhaFixa(400).Em(1, QStringLiteral("9")).Em(395, QStringLiteral("000010")).Texto());
}

// A refused title must leave no file behind, not even a partial one, so both refusals come before
// the check on the disk.
TEST_F(SicoobRemessa, Cnab400RecusasSemArquivo)
{
    TVorqTitulo& t = Titulo(QStringLiteral("1"));
    t.setCarteira(QString());
    boleto.LayoutRemessa = c400;
    boleto.NomeArqRemessa = QStringLiteral("recusada.rem");
    try {
        boleto.GerarRemessa(1);
        ADD_FAILURE();
    } catch (const EVorqBoleto& e) {
        // the refused title is named
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Título "))) << e.Mensagem().toStdString();
        // (the slip refuses it before the file's record does)
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral(": Carteira Inválida."))) << e.Mensagem().toStdString();
    }
    t.setCarteira(QStringLiteral("1"));
    // Protest days have two positions in this layout, and 120 does not fit.
    t.setDataProtesto(t.Vencimento().addDays(120));
    EXPECT_THROW(boleto.GerarRemessa(1), EVorqBoleto);
    EXPECT_FALSE(QFile::exists(pasta.filePath(QStringLiteral("recusada.rem"))));
}

// One title gives eight lines: file header, lot header, segments P, Q, R and S, lot trailer and
// file trailer. Unlike CNAB 400, this layout keeps the capitals and small letters of names,
// addresses and messages.
TEST_F(SicoobRemessa, Cnab240ConformeATabelaDePosicoes)
{
    TVorqTitulo& t = Titulo(QStringLiteral("1"));
    t.ValorMoraJuros = 1.50;
    t.DataMoraJuros = QDate(2025, 4, 11);
    t.PercentualMulta = 2;
    t.ValorDesconto = 3;
    t.DataDesconto = QDate(2025, 4, 5);
    t.TipoDesconto = tdValorFixoAteDataInformada;
    t.setDataProtesto(QDate(2025, 4, 20));
    t.Mensagem << QStringLiteral("Primeira linha da mensagem do boleto que passa de quarenta")
               << QStringLiteral("Segunda linha");
    const QStringList linhas = Arquivo(58, c240);
    ASSERT_EQ(linhas.size(), 8);
    for (const QString& l : linhas)
        EXPECT_EQ(l.size(), 240);

    // Positions 152 to 157, right after the date, hold the time of generation. No fixed text could
    // match them, so the header is compared in two pieces around them.
    EXPECT_EQ(linhas[0].left(151).toStdString(), LinhaFixa(240)
                                       .Em(1, QStringLiteral("75600000"))
                                       .Em(18, QStringLiteral("211222333000181"))
                                       .Em(53, QStringLiteral("0306920000000123456"))
                                       .Em(73, QStringLiteral("Zelmora Comércio Ltda"))
                                       .Em(103, QStringLiteral("SICOOB"))
                                       .Em(143, QStringLiteral("1") + Hoje8())
                                       .Texto()
                                       .left(151).toStdString());
    EXPECT_EQ(linhas[0].mid(157), LinhaFixa(240).Em(158, QStringLiteral("00000108700000")).Texto().mid(157));
    // File number 58 is expected here at 184, with eight digits; the file header has 000001 at
    // 158.
    EXPECT_EQ(linhas[1], LinhaFixa(240)
                             .Em(1, QStringLiteral("75600011R01  045 2011222333000181"))
                             .Em(54, QStringLiteral("0306920000000123456"))
                             .Em(74, QStringLiteral("Zelmora Comércio Ltda"))
                             .Em(184, QStringLiteral("00000058") + Hoje8() + QStringLiteral("00000000"))
                             .Texto());

    // Dates have eight digits and amounts fifteen, the last two of them cents. The 1 and 10 at 221
    // are the protest in calendar days, from 10/04 to 20/04. Interest is the daily amount itself,
    // 1.50 as 150, not a rate as in CNAB 400.
    const QString p = LinhaFixa(240)
                          .Em(1, QStringLiteral("7560001300001P 01"))
                          .Em(18, QStringLiteral("0306920000000123456"))
                          .Em(38, QStringLiteral("00000000110101")) // nosso + digit, "01", modality
                          .Em(52, QStringLiteral("4"))
                          .Em(58, QStringLiteral("10 22NF1234"))
                          .Em(78, QStringLiteral("10042025000000000015075"))
                          .Em(101, QStringLiteral("00000 02N20032025"))
                          .Em(118, QStringLiteral("111042025000000000000150"))
                          .Em(142, QStringLiteral("105042025000000000000300"))
                          .Em(166, QString(30, QLatin1Char('0')))
                          .Em(196, QStringLiteral("ctrl-1234"))
                          .Em(221, QStringLiteral("1100"))
                          .Em(228, QStringLiteral("090000000000"))
                          .Texto();
    EXPECT_EQ(linhas[2], p);
    // The test sets no interest code; the 1 follows from the title having an interest amount.
    EXPECT_EQ(t.CodigoMora(), QStringLiteral("1"));

    // The address includes "sala 2", which the CNAB 400 record leaves out. Without a guarantor,
    // the fields from 154 to 169 are zeros.
    const QString q = LinhaFixa(240)
                          .Em(1, QStringLiteral("7560001300002Q 012011444777000161"))
                          .Em(34, QStringLiteral("Padaria Sao Joao ltda"))
                          .Em(74, QStringLiteral("Rua das Flores 10 sala 2"))
                          .Em(114, QStringLiteral("Centro"))
                          .Em(129, QStringLiteral("80010000Curitiba"))
                          .Em(152, QStringLiteral("PR0000000000000000"))
                          .Em(210, QStringLiteral("000"))
                          .Texto();
    EXPECT_EQ(linhas[3], q);

    // No date was given for the fine, so it starts on 11/04, one day after the due date, with 2%
    // written as 200. Messages get 40 characters each, which cuts the first after "que" and puts
    // the second at 140.
    const QString r = LinhaFixa(240)
                          .Em(1, QStringLiteral("7560001300003R 01"))
                          .Em(18, QString(48, QLatin1Char('0')))
                          .Em(66, QStringLiteral("211042025000000000000200"))
                          .Em(100, QStringLiteral("Primeira linha da mensagem do boleto queSegunda linha"))
                          .Em(200, QStringLiteral("0000000000000000"))
                          .Em(217, QString(12, QLatin1Char('0')))
                          .Em(231, QStringLiteral("0"))
                          .Texto();
    EXPECT_EQ(linhas[4], r);
    EXPECT_EQ(linhas[5], LinhaFixa(240).Em(1, QStringLiteral("7560001300004S 013")).Texto());

    // The lot counts its own header and trailer, 4 + 2 = 6 records for one title. The file trailer
    // adds the two file records and reaches 8.
    EXPECT_EQ(linhas[6], LinhaFixa(240)
                             .Em(1, QStringLiteral("75600015"))
                             .Em(18, QStringLiteral("000006000001") + QString(86, QLatin1Char('0')))
                             .Texto());
    EXPECT_EQ(linhas[7], LinhaFixa(240).Em(1, QStringLiteral("75699999"))
                             .Em(18, QStringLiteral("000001000008000000")).Texto());
}

TEST_F(SicoobRemessa, Cnab240MultaComADataDaMultaNaoADosJuros)
{
    // Interest from 11/04, fine from 15/04: segment R carries the fine's date. A fine without a
    // date runs from the day after the due date (10/04); no fine, no date.
    struct Caso {
        // A zero fine has to clear the date too, as the third case shows.
        double multa;
        QDate dataMulta;
        const char* r66a74;
    };
    const Caso casos[] = {
        {2, QDate(2025, 4, 15), "215042025"},
        {2, QDate(), "211042025"},
        {0, QDate(2025, 4, 15), "000000000"},
    };
    for (const Caso& c : casos) {
        TVorqTitulo& t = Titulo(QStringLiteral("1"));
        t.ValorMoraJuros = 1.50;
        t.DataMoraJuros = QDate(2025, 4, 11);
        t.PercentualMulta = c.multa;
        t.DataMulta = c.dataMulta;
    }
    const QStringList linhas = Arquivo(1, c240);
    for (size_t i = 0; i < std::size(casos); ++i) {
        // Two header lines and segments P and Q come before the first R, at index 4, and every
        // title takes four lines, so the next ones are at 8 and 12.
        const QString& r = linhas[int(4 + 4 * i)];
        ASSERT_EQ(r.mid(13, 1), QStringLiteral("R"));
        EXPECT_EQ(r.mid(65, 9), QLatin1String(casos[i].r66a74)) << i;
    }
}

// Both files are written from the same two titles, so any difference in the second would come from
// a count left over by the first.
TEST_F(SicoobRemessa, Cnab240DoisTitulosEContagemQueRecomecaNoProximoArquivo)
{
    Titulo(QStringLiteral("1"));
    Titulo(QStringLiteral("2"));
    for (int arquivo = 1; arquivo <= 2; ++arquivo) {
        const QStringList linhas = Arquivo(arquivo, c240);
        ASSERT_EQ(linhas.size(), 12);
        const char segmentos[] = "PQRSPQRS";
        for (int i = 0; i < 8; ++i) {
            // The five-digit number runs on through the lot and does not restart with a title: the
            // second title's P is 00005. The segment letter follows at position 14.
            EXPECT_EQ(linhas[i + 2].mid(8, 6), QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')) + QLatin1Char(segmentos[i]))
                << "arquivo " << arquivo;
        }
        // Eight segments and the two lot records make 10, for 2 titles; with the file header and
        // trailer the file has 12.
        EXPECT_EQ(linhas[10].mid(17, 12), QStringLiteral("000010000002"));
        EXPECT_EQ(linhas[11].mid(17, 12), QStringLiteral("000001000012"));
    }
}

TEST_F(SicoobRemessa, Cnab240CamposQueDependemDoTitulo)
{
    TVorqTitulo& a = Titulo(QStringLiteral("1"));
    a.ValorMoraJuros = 1.50; // no interest date
    TVorqTitulo& b = Titulo(QStringLiteral("2"));
    b.setCodigoMora(QStringLiteral("2"));
    // With code 2 the field is scaled by 10000 instead of 100: 0.0333 becomes 333, where the 1.50
    // of code 1 becomes 150.
    b.ValorMoraJuros = 0.0333;
    b.EspecieDoc = QStringLiteral("DMI");
    b.setTipoDiasProtesto(diUteis);
    b.setDataProtesto(QDate(2025, 4, 17)); // Thursday a week later: 5 working days
    b.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("123.456.789-09");
    b.Sacado.SacadoAvalista.Pessoa = pFisica;
    b.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Joao Avalista");
    b.OcorrenciaOriginal.Tipo = toRemessaCancelarDesconto;
    TVorqTitulo& c = Titulo(QStringLiteral("3"));
    c.EspecieDoc = QStringLiteral("NP");
    c.Sacado.Pessoa = pOutras;
    boleto.Cedente().ResponEmissao = tbBancoEmite;
    const QStringList l = Arquivo(1, c240);
    ASSERT_EQ(l.size(), 16);
    const QString &pa = l[2], &pb = l[6], &qb = l[7], &pc = l[10], &qc = l[11];
    // The bank issues: no nosso número in P, issue code 1.
    for (const QString* p : {&pa, &pb, &pc}) {
        // The blanks cover positions 38 to 57, so the modality and the 4 at 52 disappear together
        // with the number.
        EXPECT_EQ(p->mid(37, 20), QString(20, QLatin1Char(' ')));
        EXPECT_EQ(p->mid(60, 1), QStringLiteral("1"));
    }
    EXPECT_EQ(pa.mid(117, 24), QStringLiteral("100000000000000000000150"));
    EXPECT_EQ(pb.mid(117, 24), QStringLiteral("200000000000000000000333"));
    EXPECT_EQ(pa.mid(106, 2), QStringLiteral("02"));
    EXPECT_EQ(pb.mid(106, 2), QStringLiteral("03"));
    // The kind codes belong to the layout: NP is 02 in CNAB 400 but has no code here and is
    // written as it stands, while DM is 02 and DMI is 03.
    EXPECT_EQ(pc.mid(106, 2), QStringLiteral("NP"));
    EXPECT_EQ(pc.mid(117, 24), QStringLiteral("000000000000000000000000"));
    EXPECT_EQ(c.CodigoMora(), QStringLiteral("0"));
    // Without a protest date the code is 3 and the days are 00.
    EXPECT_EQ(pa.mid(220, 3), QStringLiteral("300"));
    EXPECT_EQ(pb.mid(220, 3), QStringLiteral("205")); // working days, as code 2 says
    EXPECT_EQ(pb.mid(15, 2), QStringLiteral("08"));
    EXPECT_EQ(qb.mid(15, 2), QStringLiteral("08"));
    // Person type, fifteen digits of document and thirty of name. The dots and hyphen of the CPF
    // are dropped and its 11 digits get four zeros in front.
    EXPECT_EQ(qb.mid(153, 46), QStringLiteral("1000012345678909Joao Avalista                 "));
    EXPECT_EQ(qc.mid(17, 1), QStringLiteral("9"));
    EXPECT_EQ(qc.mid(153, 1), QStringLiteral("0"));
    EXPECT_EQ(l[4].mid(65, 24), QString(24, QLatin1Char('0'))); // no fine
}

// The same titles are written in both layouts, because one type can have different codes: a
// granted discount is 01 in CNAB 400 and 07 in CNAB 240. toRemessaDispensarJuros shows the
// fallback to 01.
TEST_F(SicoobRemessa, CodigosDeOcorrenciaPorLayout)
{
    struct Caso {
        TVorqTipoOcorrencia tipo;
        const char* c400;
        const char* c240;
    };
    const Caso casos[] = {
        {toRemessaBaixar, "02", "02"},
        {toRemessaConcederAbatimento, "04", "04"},
        {toRemessaCancelarAbatimento, "05", "05"},
        {toRemessaConcederDesconto, "01", "07"},
        {toRemessaCancelarDesconto, "01", "08"},
        {toRemessaAlterarVencimento, "06", "06"},
        {toRemessaProtestar, "09", "09"},
        {toRemessaCancelarInstrucaoProtestoBaixa, "18", "01"},
        {toRemessaCancelarInstrucaoProtesto, "19", "10"},
        {toRemessaAlterarNumeroControle, "08", "01"},
        {toRemessaOutrasOcorrencias, "31", "31"},
        {toRemessaRegistrar, "01", "01"},
        {toRemessaDispensarJuros, "01", "01"},
    };
    for (const auto& c : casos)
        Titulo(QStringLiteral("1")).OcorrenciaOriginal.Tipo = c.tipo;
    const QStringList l400 = Arquivo(1, c400);
    const QStringList l240 = Arquivo(2, c240);
    for (size_t i = 0; i < std::size(casos); ++i) {
        EXPECT_EQ(l400[int(1 + i)].mid(108, 2), QLatin1String(casos[i].c400)) << i;
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(l240[int(2 + 4 * i) + s].mid(15, 2), QLatin1String(casos[i].c240)) << i << "/" << s;
    }
}

// The bad title comes second on purpose: a count kept from the first title's four segments would
// make the next file start at 00005P instead of 00001P.
TEST_F(SicoobRemessa, ArquivoInterrompidoNaoDeixaContagemParaOProximo)
{
    Titulo(QStringLiteral("1"));
    TVorqTitulo& b = Titulo(QStringLiteral("2"));
    b.ValorDocumento = -1;
    EXPECT_THROW(Arquivo(1, c240), EVorqBoleto);
    // The title is still in the slip after the failure, so correcting its value is enough to write
    // the next file.
    b.ValorDocumento = 10;
    const QStringList l = Arquivo(2, c240);
    ASSERT_EQ(l.size(), 12);
    EXPECT_EQ(l[2].mid(8, 6), QStringLiteral("00001P"));
    EXPECT_EQ(l[9].mid(8, 6), QStringLiteral("00008S"));
}

// "12" is a piece of the accepted list "012", so looking it up as plain text would let it pass.
// The field has one position, and the code has to be a single character.
TEST_F(SicoobRemessa, Cnab240RecusaCodigoDeMoraForaDoLayout)
{
    TVorqTitulo& t = Titulo(QStringLiteral("1"));
    t.setCodigoMora(QStringLiteral("12"));
    t.ValorMoraJuros = 1;
    boleto.LayoutRemessa = c240;
    EXPECT_THROW(boleto.GerarRemessa(1), EVorqBoleto);
}

} // namespace sicoob_remessa
