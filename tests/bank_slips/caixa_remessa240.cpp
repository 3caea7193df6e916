// Caixa CNAB 240 remittance: every record compared with lines built by hand from the bank's
// position tables, the batch counts and totals per file, and the whole file through the slip
// component.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bank_slips/cnab/arquivo_cnab.h"
#include "bank_slips/vorq_titulo.h"
#include "boleto_teste.h"
#include "caixa_fixture.h"

using namespace vorq;
using teste_cnab::BoletoCaixa;
using teste_cnab::LinhaFixa;

namespace caixa_remessa240 {

// A zero-filled amount field of 15 digits, for the optional values that are not set.
const QString Z15(15, QLatin1Char('0'));

// Date, time and remittance number are parameters because they change from run to run; the rest is
// fixed by the fixture. The block at 53 holds branch 01234, its digit 5 and the beneficiary code
// 123456.
QString HeaderArquivo(const QDate& hoje, const QString& hora, int remessa, const QString& ambiente = QStringLiteral("REMESSA-PRODUCAO"))
{
    return LinhaFixa(240)
        .Em(1, QStringLiteral("10400000"))
        .Em(18, QStringLiteral("211222333000181"))
        .Em(33, QString(20, QLatin1Char('0')))
        .Em(53, QStringLiteral("012345123456"))
        .Em(65, QStringLiteral("00000000"))
        .Em(73, QStringLiteral("Zelmora Comércio Ltda"))
        .Em(103, QStringLiteral("CAIXA ECONOMICA FEDERAL"))
        .Em(143, QStringLiteral("1"))
        .Data8(144, hoje)
        .Em(152, hora)
        .Num(158, 6, remessa)
        .Em(164, QStringLiteral("05000000"))
        .Em(192, ambiente)
        .Texto();
}

QString HeaderLote(const QDate& hoje, int remessa)
{
    // The beneficiary code appears twice in this record, at 34 and again at 60 after the branch
    // and its digit. A change to the code has to reach both places.
    return LinhaFixa(240)
        .Em(1, QStringLiteral("10400011R0100030 2"))
        .Em(19, QStringLiteral("011222333000181"))
        .Em(34, QStringLiteral("123456"))
        .Em(40, QString(14, QLatin1Char('0')))
        .Em(54, QStringLiteral("012345123456"))
        .Em(66, QStringLiteral("00000000"))
        .Em(74, QStringLiteral("Zelmora Comércio Ltda"))
        .Num(184, 8, remessa)
        .Data8(192, hoje)
        .Em(200, QStringLiteral("00000000"))
        .Texto();
}

// Segment P of the fixture's title with nothing optional set.
LinhaFixa SegmentoP(int seq, const QString& movimento = QStringLiteral("01"))
{
    // Returned as a LinhaFixa and not as text, so that a test can write over the fields it changes
    // and leave the rest as they are.
    LinhaFixa l(240);
    // At 41 the modality 14 joins the 15 digits of the nosso número. At 78 come the due date,
    // 10042025, and 150.75 as 15 digits of centavos. The 3 at 118 and the 3 at 221 are what the
    // record carries when there are no juros and no protest.
    l.Em(1, QStringLiteral("10400013"))
        .Num(9, 5, seq)
        .Em(14, QStringLiteral("P "))
        .Em(16, movimento)
        .Em(18, QStringLiteral("012345123456"))
        .Em(30, QString(11, QLatin1Char('0')))
        .Em(41, QStringLiteral("14000000000000123"))
        .Em(58, QStringLiteral("11220NF1234"))
        .Em(78, QStringLiteral("10042025000000000015075"))
        .Em(101, QStringLiteral("00000002N20032025300000000"))
        .Em(127, Z15)
        .Em(142, QStringLiteral("000000000"))
        .Em(151, Z15 + Z15 + Z15)
        .Em(196, QStringLiteral("ctrl-1234"))
        .Em(221, QStringLiteral("300200009"))
        .Em(230, QString(10, QLatin1Char('0')));
    return l;
}

QString SegmentoQ(int seq)
{
    // The movement code at 16 is fixed at 01 here; a test with another movement checks that field
    // by itself.
    return LinhaFixa(240)
        .Em(1, QStringLiteral("10400013"))
        .Num(9, 5, seq)
        .Em(14, QStringLiteral("Q 012011444777000161"))
        .Em(34, QStringLiteral("Padaria Sao Joao ltda"))
        .Em(74, QStringLiteral("Rua das Flores 10 sala 2"))
        .Em(114, QStringLiteral("Centro"))
        .Em(129, QStringLiteral("80010000Curitiba"))
        .Em(152, QStringLiteral("PR0"))
        .Em(155, Z15)
        .Texto();
}

LinhaFixa SegmentoR(int seq)
{
    // Segment R is expected even when no fine is set: the fine's code, date and amount, from 66 to
    // 89, are then zeros. The e-mail at 180 is the one the fixture gave the title.
    LinhaFixa l(240);
    l.Em(1, QStringLiteral("10400013"))
        .Num(9, 5, seq)
        .Em(14, QStringLiteral("R 01"))
        .Em(18, QString(48, QLatin1Char('0')))
        .Em(66, QStringLiteral("000000000"))
        .Em(75, Z15)
        .Em(180, QStringLiteral("financeiro@padaria.com.br"));
    return l;
}

// Both trailers as a single text, since the component delivers them as one item. The batch count
// includes the batch header and trailer, and the file count adds the two file records: one title
// with P, Q and R gives 5 and 7. The total is passed in centavos, 15075 for 150.75.
QString Trailers(int registrosLote, int titulos, qint64 centavos, int registrosArquivo)
{
    return LinhaFixa(240)
               .Em(1, QStringLiteral("10400015"))
               .Num(18, 6, registrosLote)
               .Num(24, 6, titulos)
               .Num(30, 17, centavos)
               .Em(47, QString(46, QLatin1Char('0')))
               .Texto() +
           QStringLiteral("\r\n") +
           LinhaFixa(240).Em(1, QStringLiteral("10499999")).Num(18, 6, 1).Num(24, 6, registrosArquivo).Texto();
}

// The items of a remittance as the slip component builds them.
QStringList Gerar(BoletoCaixa& b, int remessa = 42)
{
    return teste_cnab::ItensRemessa240(b.boleto, remessa);
}

// An item may hold several records joined by CR LF: the two headers, the segments of a title or
// the two trailers.
QStringList Linhas(const QString& item) { return item.split(QStringLiteral("\r\n")); }

TEST(CaixaRemessa240, OneTitleWithoutMessagesIsPQRWithItsCounts)
{
    BoletoCaixa b;
    b.Titulo();
    const QDate hoje = QDate::currentDate();
    const QStringList itens = Gerar(b);
    // One item for the headers, one for the title and one for the trailers. The assertion protects
    // the indexes used below.
    ASSERT_EQ(itens.size(), 3);

    const QStringList cab = Linhas(itens[0]);
    ASSERT_EQ(cab.size(), 2);
    // The time of generation cannot be known beforehand, so it is read from the header, checked to
    // be a real time and then used in the expected line. Index 151 is position 152, because mid
    // counts from 0.
    const QString hora = cab[0].mid(151, 6);
    EXPECT_TRUE(QTime::fromString(hora, QStringLiteral("HHmmss")).isValid()) << hora.toStdString();
    EXPECT_EQ(cab[0], HeaderArquivo(hoje, hora, 42));
    EXPECT_EQ(cab[1], HeaderLote(hoje, 42));

    const QStringList det = Linhas(itens[1]);
    ASSERT_EQ(det.size(), 3);
    EXPECT_EQ(det[0], SegmentoP(1).Texto());
    EXPECT_EQ(det[1], SegmentoQ(2));
    EXPECT_EQ(det[2], SegmentoR(3).Texto());
    EXPECT_EQ(itens[2], Trailers(5, 1, 15075, 7));
    // Count and total are back at zero once the file is finished, so that the next one does not
    // add to them.
    EXPECT_EQ(b.Caixa().QtRegLote(), 0);
    EXPECT_EQ(b.Caixa().ValorTotalDocs(), 0);
}

TEST(CaixaRemessa240, WholeFileThroughTheComponent)
{
    BoletoCaixa b;
    QTemporaryDir pasta;
    b.boleto.LayoutRemessa = c240;
    b.boleto.DirArqRemessa = pasta.path();
    b.boleto.NomeArqRemessa = QStringLiteral("caixa.rem");
    b.Titulo();
    b.Titulo(QStringLiteral("SR"), QStringLiteral("456"), 10.5).Mensagem << QStringLiteral("Não receber após o vencimento");
    const QString nome = b.boleto.GerarRemessa(7);
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = zel::cnab::LinhasRetorno(f.readAll());
    // Two headers, three segments of the first title, four of the second, whose message adds an S,
    // and two trailers.
    ASSERT_EQ(linhas.size(), 11);
    for (const QString& l : linhas)
        EXPECT_EQ(l.size(), 240);
    QStringList segmentos;
    // The details lie between the two headers and the two trailers. Taking positions 9 to 14 shows
    // the sequence number with the segment letter, and the numbering must continue across titles.
    for (int i = 2; i < 9; ++i)
        segmentos << linhas[i].mid(8, 6);
    EXPECT_EQ(segmentos, QStringList({"00001P", "00002Q", "00003R", "00004P", "00005Q", "00006R", "00007S"}));
    // The batch has seven details plus its header and trailer, 9 records, and the total is 15075 +
    // 1050 = 16125 centavos.
    EXPECT_EQ(linhas[9], Linhas(Trailers(9, 2, 16125, 11))[0]);
    EXPECT_EQ(linhas[10], Linhas(Trailers(9, 2, 16125, 11))[1]);
    EXPECT_EQ(linhas[5].mid(40, 2), QStringLiteral("24"));
}

TEST(CaixaRemessa240, MessagesGoIntoSegmentS)
{
    {
        BoletoCaixa b;
        b.Titulo().Mensagem << QStringLiteral("Primeira linha") << QStringLiteral("Segunda linha");
        const QStringList itens = Gerar(b);
        const QStringList det = Linhas(itens[1]);
        ASSERT_EQ(det.size(), 4);
        // Up to two messages are joined with " / " into one text starting at 21, with 00 at 161
        // after its 140 positions.
        EXPECT_EQ(det[3], LinhaFixa(240)
                              .Em(1, QStringLiteral("1040001300004S 01200Primeira linha / Segunda linha"))
                              .Em(161, QStringLiteral("00"))
                              .Texto());
        // The S segment counts in both trailers, which go from 5 and 7 to 6 and 8.
        EXPECT_EQ(itens[2], Trailers(6, 1, 15075, 8));
    }
    {
        BoletoCaixa b;
        // A line break inside a message starts a new line, so these three entries make four lines.
        // The segment then holds the third and fourth, in blocks of 40 starting at 19 and 59.
        b.Titulo().Mensagem << QStringLiteral("um") << QStringLiteral("dois") << QStringLiteral("tres\nquatro");
        const QStringList det = Linhas(Gerar(b)[1]);
        ASSERT_EQ(det.size(), 4);
        EXPECT_EQ(det[3], LinhaFixa(240)
                              .Em(1, QStringLiteral("1040001300004S 012tres"))
                              .Em(59, QStringLiteral("quatro"))
                              .Texto())
            << "lines 3 and 4, then three empty blocks of 40";
    }
    {
        BoletoCaixa b;
        // Ten characters more than the field holds: the text is cut at 140, and the 00 right after
        // it must stay in place.
        b.Titulo().Mensagem << QString(150, QLatin1Char('x'));
        const QStringList det = Linhas(Gerar(b)[1]);
        ASSERT_EQ(det.size(), 4);
        EXPECT_EQ(det[3].mid(20, 140), QString(140, QLatin1Char('x')));
        EXPECT_EQ(det[3].mid(160, 2), QStringLiteral("00"));
    }
}

TEST(CaixaRemessa240, OptionalValuesOfTheTitle)
{
    BoletoCaixa b;
    b.boleto.Homologacao = true;
    b.boleto.Cedente().ResponEmissao = tbBancoReemite;
    TVorqTitulo& t = b.Titulo();
    t.CarteiraEnvio = tceBanco;
    // The movement code has to appear in each segment of the title, so 02 is checked in P, Q and R
    // below.
    t.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    t.EspecieDoc = QStringLiteral("dm");
    t.Aceite = atSim;
    t.setCodigoMora(QStringLiteral("1"));
    t.ValorMoraJuros = 0.35;
    t.DataMoraJuros = QDate(2025, 4, 11);
    t.ValorDesconto = 5;
    t.DataDesconto = QDate(2025, 4, 5);
    t.ValorIOF = 0.12;
    t.ValorAbatimento = 1.5;
    t.PercentualMulta = 2;
    // With no SeuNumero the field at 196 takes the document number instead, filled with blanks to
    // 25 positions.
    t.SeuNumero.clear();
    t.setDataProtesto(QDate(2025, 4, 20));
    t.DataBaixa = QDate(2025, 5, 10);

    const QStringList itens = Gerar(b);
    EXPECT_EQ(Linhas(itens[0])[0].mid(191, 20), QStringLiteral("REMESSA-TESTE       "));
    const QStringList det = Linhas(itens[1]);
    // Starts from the plain segment and writes over just what these settings change. The protest
    // field at 221 is 1 and 10, the days from 10 to 20 April; the write-off at 224 is 1 and 030,
    // the days to 10 May. Discount, IOF and abatimento follow one another from 142 in centavos:
    // 500, 12 and 150.
    LinhaFixa p = SegmentoP(1, QStringLiteral("02"));
    p.Em(41, QStringLiteral("11"))
        .Em(61, QStringLiteral("41"))
        .Em(109, QStringLiteral("A"))
        .Em(118, QStringLiteral("111042025000000000000035"))
        .Em(142, QStringLiteral("105042025000000000000500000000000000012000000000000150"))
        .Em(196, QStringLiteral("NF1234                   "))
        .Em(221, QStringLiteral("1101030"));
    EXPECT_EQ(det[0].toStdString(), p.Texto().toStdString());
    EXPECT_EQ(det[1].mid(15, 2), QStringLiteral("02"));
    LinhaFixa r = SegmentoR(3);
    // The fine is a percentage with two decimals, so 2 % is written as 200.
    r.Em(16, QStringLiteral("02")).Em(66, QStringLiteral("211042025000000000000200"));
    EXPECT_EQ(det[2].toStdString(), r.Texto().toStdString()) << "fine of 2 %: code 2, the day after the due date, 200";
}

TEST(CaixaRemessa240, SpeciesAndIssueCodes)
{
    // Upper and lower case are treated alike, as "dm" and "Ds" show. An unknown or empty species
    // becomes 99 instead of being refused.
    struct Especie {
        const char* especie;
        const char* codigo;
    } especies[] = {{"CH", "01"}, {"dm", "02"}, {"DMI", "03"}, {"Ds", "04"}, {"NP", "12"}, {"FAT", "18"},
                    {"CPR", "25"}, {"XX", "99"}, {"", "99"}};
    for (const Especie& e : especies) {
        BoletoCaixa b;
        b.Titulo().EspecieDoc = QLatin1String(e.especie);
        EXPECT_EQ(Linhas(Gerar(b)[1])[0].mid(106, 2), QLatin1String(e.codigo)) << e.especie;
    }
    const std::pair<TVorqResponEmissao, const char*> emissoes[] = {
        {tbCliEmite, "20"}, {tbBancoEmite, "11"}, {tbBancoReemite, "41"}, {tbBancoNaoReemite, "52"}};
    for (const auto& [emissao, codigo] : emissoes) {
        BoletoCaixa b;
        b.boleto.Cedente().ResponEmissao = emissao;
        b.Titulo();
        // Positions 61 and 62 hold a pair of digits that depends on who issues the slip; the
        // fixture's default gives 20.
        EXPECT_EQ(Linhas(Gerar(b)[1])[0].mid(60, 2), QLatin1String(codigo));
    }
}

TEST(CaixaRemessa240, ProtestAbove99DaysIsRefusedInsteadOfCut)
{
    BoletoCaixa b;
    TVorqTitulo& t = b.Titulo();
    // 99 is the most that the two-digit field can hold. The three characters read below are the
    // protest code 1 followed by those 99 days.
    t.setDataProtesto(t.Vencimento().addDays(99));
    // The records are requested straight from the bank class here, so the header is generated
    // first, in the order the component follows.
    b.Caixa().GerarRegistroHeader240(1);
    EXPECT_EQ(Linhas(b.Caixa().GerarRegistroTransacao240(t))[0].mid(220, 3), QStringLiteral("199"));
    t.setDataProtesto(t.Vencimento().addDays(100));
    try {
        b.Caixa().GerarRegistroTransacao240(t);
        FAIL();
    } catch (const EVorqBoleto& e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("99 dias"))) << e.what();
    }
    t.MultaValorFixo = true;
    t.PercentualMulta = 10;
    // The protest date is cleared first; otherwise the 100 days would already cause the refusal
    // and the fixed fine would go untested.
    t.setDataProtesto(QDate());
    EXPECT_THROW(b.Caixa().GerarRegistroTransacao240(t), EVorqBoleto) << "a fixed fine would be read as a percentage";
}

TEST(CaixaRemessa240, EachFileCarriesItsOwnCountsAndTotal)
{
    BoletoCaixa b;
    b.Titulo(QStringLiteral("RG"), QStringLiteral("1"), 10);
    b.Titulo(QStringLiteral("RG"), QStringLiteral("2"), 20.1);
    // Two titles of three segments plus batch header and trailer make 8 records, and 10.00 + 20.10
    // is 3010 centavos.
    EXPECT_EQ(Gerar(b).last(), Trailers(8, 2, 3010, 10));
    EXPECT_EQ(Gerar(b).last(), Trailers(8, 2, 3010, 10)) << "the second file starts from zero";

    // A file aborted at a refused title leaves nothing for the next one.
    b.Titulo(QStringLiteral("01"), QStringLiteral("3"), 99);
    // The refused title is the third, after two valid ones, so whatever was counted for those must
    // be dropped. With its portfolio corrected, the next file has to show 3 x 3 + 2 = 11 records
    // and 12910 centavos.
    EXPECT_THROW(Gerar(b), EVorqBoleto);
    b.boleto.ListadeBoletos()[2].setCarteira(QStringLiteral("SR"));
    EXPECT_EQ(Gerar(b).last(), Trailers(11, 3, 12910, 13));
}

TEST(CaixaRemessa240, RefusedPortfolioSavesNothing)
{
    BoletoCaixa b;
    QTemporaryDir pasta;
    b.boleto.LayoutRemessa = c240;
    b.boleto.DirArqRemessa = pasta.path();
    b.boleto.NomeArqRemessa = QStringLiteral("caixa.rem");
    b.Titulo();
    b.Titulo(QStringLiteral("01"));
    try {
        b.boleto.GerarRemessa(1);
        FAIL();
    } catch (const EVorqBoleto& e) {
        // the refused title is named
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Título "))) << e.Mensagem().toStdString();
        // Just the beginning and end are compared, leaving free how the title is identified
        // between them.
        EXPECT_TRUE(e.Mensagem().endsWith(QStringLiteral(": Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"")))
            << e.Mensagem().toStdString();
    }
    // The refusal must come before anything is written: not even a file holding the valid first
    // title may remain.
    EXPECT_FALSE(QFile::exists(QDir(pasta.path()).filePath(QStringLiteral("caixa.rem"))));
}

TEST(CaixaRemessa240, ShortBeneficiaryCodeIsZeroFilledOnTheLeftInEveryRecord)
{
    BoletoCaixa b;
    b.boleto.Cedente().CodigoCedente = QStringLiteral("1234");
    b.Titulo();
    const QStringList itens = Gerar(b);
    const QStringList cab = Linhas(itens[0]);
    // Checks the four places that carry the code: file header at 59, batch header at 34 and 60,
    // and segment P at 24.
    EXPECT_EQ(cab[0].mid(58, 6), QStringLiteral("001234"));
    EXPECT_EQ(cab[1].mid(33, 6), QStringLiteral("001234"));
    EXPECT_EQ(cab[1].mid(59, 6), QStringLiteral("001234"));
    EXPECT_EQ(Linhas(itens[1])[0].mid(23, 6), QStringLiteral("001234")) << "the same code as the headers, not 123400";
}

} // namespace caixa_remessa240
