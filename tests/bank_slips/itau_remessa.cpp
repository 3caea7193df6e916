// Itaú CNAB 240 and CNAB 400 remittances: every record compared with lines built by hand from the
// bank's position tables, the counts and totals of the trailers, and the per-file total.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <iterator>

#include "itau_fixture.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace itau_remessa {

// Generates real files in a folder of its own and compares their lines. The folder is new for each
// test, which lets a test conclude from its contents that nothing was written.
struct ItauRemessa : ::testing::Test {
    teste_cnab::BoletoItau b;
    // QTemporaryDir deletes the folder and its files when the fixture is destroyed.
    QTemporaryDir pasta;

    void SetUp() override { b.boleto.DirArqRemessa = pasta.path(); }

    // Writes the file and gives its lines (every one followed by CR LF).
    QStringList Gerar(TVorqLayoutRemessa layout, int numero = 42)
    {
        // The layout stays set on the component after the call, and the titles stay in its list,
        // so a second call writes the same titles again.
        b.boleto.LayoutRemessa = layout;
        const QStringList linhas = teste_cnab::LinhasDoArquivo(b.boleto.GerarRemessa(numero));
        // Every test that goes through here also checks the record width, without a line of its
        // own for it.
        for (const QString& l : linhas)
            EXPECT_EQ(l.size(), layout == c240 ? 240 : 400) << l.toStdString();
        return linhas;
    }
};

// ---- CNAB 240 -------------------------------------------------------------------------------

TEST_F(ItauRemessa, Cnab240UmTituloSeisLinhas)
{
    TVorqTitulo& t = b.Titulo();
    t.ValorMoraJuros = 0.50;
    t.DataMoraJuros = QDate(2025, 4, 11);
    // This code and the five days below become "105" at position 221 of the P segment: 1 for the
    // kind of protest, then the days in two digits.
    t.CodigoNegativacao = cnProtestarCorrido;
    t.setDiasDeProtesto(5);
    const QStringList l = Gerar(c240);
    // File header, lot header, segments P and Q of the title, lot trailer and file trailer.
    ASSERT_EQ(l.size(), 6);

    // Date and time of the file are the moment it was written.
    const QString data = l[0].mid(143, 8), hora = l[0].mid(151, 6);
    // The expected header is built with the date and time read from the file itself, so these two
    // checks are the ones that test them. The lot header must then repeat the same date.
    EXPECT_TRUE(QDate::fromString(data, QStringLiteral("ddMMyyyy")).isValid());
    EXPECT_TRUE(QTime::fromString(hora, QStringLiteral("HHmmss")).isValid());
    EXPECT_EQ(l[0], LinhaFixa(240)
                        .Em(1, QStringLiteral("34100000"))
                        .Em(18, QStringLiteral("211222333000181"))
                        .Em(53, QStringLiteral("00057 000000012345 6"))
                        .Em(73, QStringLiteral("Zelmora Comercio Ltda"))
                        .Em(103, QStringLiteral("BANCO ITAU SA"))
                        .Em(143, QStringLiteral("1") + data + hora + QStringLiteral("000000040") + teste_cnab::Zeros(5))
                        .Em(226, QStringLiteral("000"))
                        .Texto());
    // The CNPJ has 15 digits here, against 14 in the file header, which is why the agency starts
    // at 54 instead of 53.
    EXPECT_EQ(l[1], LinhaFixa(240)
                        .Em(1, QStringLiteral("34100011R0100030 2011222333000181"))
                        .Em(54, QStringLiteral("00057 000000012345 6Zelmora Comercio Ltda"))
                        .Em(184, QStringLiteral("00000000") + data + QStringLiteral("00000000"))
                        .Texto());
    // Record 1 of the lot. After the account come carteira, number and check digit (109, 12345678,
    // 0). Text keeps its case in this layout, as "ctrl-1234" shows, and the species goes out as
    // the letters DM rather than a numeric code.
    EXPECT_EQ(l[2], LinhaFixa(240)
                        .Em(1, QStringLiteral("3410001300001P 0100057 000000012345 6109123456780"))
                        .Em(58, QStringLiteral("00000NF1234"))
                        .Data8(78, QDate(2025, 4, 10))
                        .Cent(86, 15, 150.75)
                        .Em(101, QStringLiteral("000000DMN"))
                        .Data8(110, QDate(2025, 3, 20))
                        .Em(118, QStringLiteral("0"))
                        .Data8(119, QDate(2025, 4, 11))
                        .Cent(127, 15, 0.50)
                        .Em(142, QStringLiteral("0") + teste_cnab::Zeros(8 + 15 + 15 + 15))
                        .Em(196, QStringLiteral("ctrl-1234"))
                        .Em(221, QStringLiteral("1050000000000000000"))
                        .Texto());
    EXPECT_EQ(l[3], LinhaFixa(240)
                        .Em(1, QStringLiteral("3410001300002Q 012011444777000161Padaria Sao Joao ltda"))
                        .Em(74, QStringLiteral("Rua das Flores 10 sala 2"))
                        .Em(114, QStringLiteral("Centro"))
                        .Em(129, QStringLiteral("80010000Curitiba"))
                        .Em(152, QStringLiteral("PR0") + teste_cnab::Zeros(15))
                        .Em(210, QStringLiteral("000"))
                        .Texto());
    // Four records in the lot, its header and trailer included, then 2 for the title's P and Q,
    // then the total in 17 digits.
    EXPECT_EQ(l[4], LinhaFixa(240)
                        .Em(1, QStringLiteral("34100015"))
                        .Em(18, QStringLiteral("000004000002"))
                        .Cent(30, 17, 150.75)
                        .Em(47, teste_cnab::Zeros(6 + 17 + 46 + 8))
                        .Texto());
    // One lot and six lines, this one included.
    EXPECT_EQ(l[5], LinhaFixa(240).Em(1, QStringLiteral("34199999")).Em(18, QStringLiteral("000001000006000000")).Texto());
}

TEST_F(ItauRemessa, Cnab240DoisTitulosSomamNoTrailer)
{
    b.Titulo(QStringLiteral("109"), QStringLiteral("1"), 100.00);
    b.Titulo(QStringLiteral("109"), QStringLiteral("2"), 50.50);
    const QStringList l = Gerar(c240);
    // Two segments for each title plus the four headers and trailers: 2 x 2 + 4.
    ASSERT_EQ(l.size(), 8);
    // Record numbers run on through the lot and do not restart with each title.
    EXPECT_EQ(l[4].mid(8, 6), QStringLiteral("00003P"));
    EXPECT_EQ(l[5].mid(8, 6), QStringLiteral("00004Q"));
    // Six records, four of them segments, and 100.00 + 50.50 written in cents as 15050.
    EXPECT_EQ(l[6].mid(17, 29), QStringLiteral("000006000004") + QStringLiteral("00000000000015050"));
    EXPECT_EQ(l[7].mid(23, 6), QStringLiteral("000008"));
}

TEST_F(ItauRemessa, Cnab240CamposCondicionais)
{
    // Interest 0: zeros whatever its date; interest without a date: zeros for the date only.
    TVorqTitulo& semJuros = b.Titulo(QStringLiteral("109"), QStringLiteral("1"));
    // The interest amount is left unset here, so the date alone must not reach the file.
    semJuros.DataMoraJuros = QDate(2025, 4, 11);
    TVorqTitulo& semData = b.Titulo(QStringLiteral("109"), QStringLiteral("2"));
    semData.ValorMoraJuros = 1.25;
    // Protest on the due date: "00"; on working days: the days as stored, not the day difference.
    TVorqTitulo& mesmoDia = b.Titulo(QStringLiteral("109"), QStringLiteral("3"));
    // The protest date equals the due date, so the difference in days is zero.
    mesmoDia.setDataProtesto(mesmoDia.Vencimento());
    TVorqTitulo& uteis = b.Titulo(QStringLiteral("109"), QStringLiteral("4"));
    uteis.setTipoDiasProtesto(diUteis);
    // The calendar distance is 7 days, because a weekend lies between; the record must show 05 and
    // not 07.
    uteis.setDiasDeProtesto(5); // Thursday 10 April + 5 working days: 17 April
    ASSERT_EQ(uteis.DataProtesto(), QDate(2025, 4, 17));
    // A 5-digit nosso número gets three zeros.
    b.Titulo(QStringLiteral("109"), QStringLiteral("12345"));
    const QStringList l = Gerar(c240);
    // The P segment of a title, counted from 0: two headers come first and each title takes two
    // lines, so title 3 is at l[8].
    auto p = [&](int titulo) { return l[2 + 2 * titulo]; };
    // Positions 119 to 141 hold the interest date in 8 digits and the amount in 15.
    EXPECT_EQ(p(0).mid(118, 23), teste_cnab::Zeros(23));
    EXPECT_EQ(p(1).mid(118, 23), teste_cnab::Zeros(8) + QStringLiteral("000000000000125"));
    EXPECT_EQ(p(2).mid(221, 2), QStringLiteral("00"));
    EXPECT_EQ(p(3).mid(221, 2), QStringLiteral("05"));
    EXPECT_EQ(p(4).mid(37, 11), QStringLiteral("10900012345"));
    // A 2-character carteira makes no slip the bank can read: the remittance refuses it, naming
    // the title, and writes nothing.
    TVorqTitulo& curta = b.Titulo(QStringLiteral("RG"), QStringLiteral("12345"));
    curta.NumeroDocumento = QStringLiteral("NF77");
    // A fixed name, because the successful file generated above is already in the folder and an
    // empty-folder check could not work here.
    b.boleto.NomeArqRemessa = QStringLiteral("recusada.rem");
    try {
        b.boleto.GerarRemessa(43);
        // ADD_FAILURE does not leave the function, so the check for the file below still runs.
        ADD_FAILURE();
    } catch (const EVorqBoleto& e) {
        EXPECT_TRUE(e.Mensagem().startsWith(QStringLiteral("Título NF77, parcela "))) << e.Mensagem().toStdString();
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("carteira"))) << e.Mensagem().toStdString();
    }
    EXPECT_FALSE(QFile::exists(QDir(b.boleto.DirArqRemessa).filePath(QStringLiteral("recusada.rem"))));
}

TEST_F(ItauRemessa, Cnab240TotalPorArquivo)
{
    b.Titulo(QStringLiteral("109"), QStringLiteral("1"), 100.00);
    // An earlier file that stopped after its first title leaves nothing for the next one.
    TVorqBancoClass& banco = b.Banco();
    // The record methods are called directly, without the trailers, to leave 100.00 already added
    // to the bank object's total.
    banco.GerarRegistroHeader240(1);
    banco.GerarRegistroTransacao240(b.boleto.ListadeBoletos()[0]);
    const QStringList l = Gerar(c240);
    // A total carried over from the unfinished file would show 20000 here.
    EXPECT_EQ(l[4].mid(29, 17), QStringLiteral("00000000000010000"));
    // Nor does a finished one.
    const QStringList outra = Gerar(c240);
    EXPECT_EQ(outra[4].mid(29, 17), QStringLiteral("00000000000010000"));
}

TEST_F(ItauRemessa, ProtestoAcimaDe99DiasRecusado)
{
    TVorqTitulo& t = b.Titulo();
    // The protest field has two digits in both layouts, so 120 has no place in it.
    t.setDiasDeProtesto(120);
    for (TVorqLayoutRemessa layout : {c240, c400}) {
        b.boleto.LayoutRemessa = layout;
        try {
            b.boleto.GerarRemessa(1);
            // FAIL returns from the test at once, so the folder check is reached only if both
            // layouts threw.
            FAIL() << "aceitou 120 dias";
        } catch (const EVorqBoleto& e) {
            EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("99 dias"))) << e.what();
        }
    }
    // No file was generated earlier in this test, so even a partly written one would be noticed
    // here.
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}

// ---- CNAB 400 -------------------------------------------------------------------------------

QString Tipo1Esperado(int sequencia, const QString& protesto, const QDate& dataMora)
{
    // Record 1 for the default title, with only the number, protest days and interest date left
    // open. The interest of 0.50 is built in, so a title compared with it must set that amount.
    // Text is expected in capitals, unlike in the 240 layout.
    return LinhaFixa(400)
        .Em(1, QStringLiteral("10211222333000181005700123456    0000CTRL-1234"))
        .Em(63, QStringLiteral("12345678") + teste_cnab::Zeros(13) + QStringLiteral("109"))
        .Em(108, QStringLiteral("I01NF1234"))
        .Data6(121, QDate(2025, 4, 10))
        .Cent(127, 13, 150.75)
        .Em(140, QStringLiteral("34100000") + QStringLiteral("01N"))
        .Data6(151, QDate(2025, 3, 20))
        .Em(157, QStringLiteral("0000"))
        .Cent(161, 13, 0.50)
        .Em(174, teste_cnab::Zeros(6 + 13 + 13 + 13))
        .Em(219, QStringLiteral("0211444777000161PADARIA SAO JOAO LTDA"))
        .Em(275, QStringLiteral("RUA DAS FLORES 10 SALA 2"))
        .Em(315, QStringLiteral("CENTRO"))
        .Em(327, QStringLiteral("80010000CURITIBA"))
        .Em(350, QStringLiteral("PR"))
        .Data6(386, dataMora)
        .Em(392, protesto)
        .Num(395, 6, sequencia)
        .Texto();
}

TEST_F(ItauRemessa, Cnab400TipoUmComMulta)
{
    TVorqTitulo& t = b.Titulo();
    t.ValorMoraJuros = 0.50;
    t.DataMoraJuros = QDate(2025, 4, 11);
    // Ten days after the due date of 10 April, which gives the "10" expected in the record.
    t.setDataProtesto(QDate(2025, 4, 20));
    t.PercentualMulta = 2;
    TVorqTitulo& u = b.Titulo();
    u.ValorMoraJuros = 0.50;
    const QStringList l = Gerar(c400);
    // Header, first title, its fine record, second title and trailer.
    ASSERT_EQ(l.size(), 5);
    const QString data = l[0].mid(94, 6);
    EXPECT_TRUE(QDate::fromString(data, QStringLiteral("ddMMyy")).isValid());
    EXPECT_EQ(l[0], LinhaFixa(400)
                        .Em(1, QStringLiteral("01REMESSA01COBRANCA"))
                        .Em(27, QStringLiteral("005700123456"))
                        .Em(47, QStringLiteral("ZELMORA COMERCIO LTDA"))
                        .Em(77, QStringLiteral("341BANCO ITAU SA"))
                        .Em(95, data)
                        .Em(395, QStringLiteral("000001"))
                        .Texto());
    EXPECT_EQ(l[1], Tipo1Esperado(2, QStringLiteral("10"), QDate(2025, 4, 11)));
    // The fine: from the day after the due date, as the slip prints, 2 % as 0000000000200; the
    // next title's number is two higher.
    EXPECT_EQ(l[2], LinhaFixa(400).Em(1, QStringLiteral("2211042025") + QStringLiteral("0000000000200")).Num(395, 6, 3).Texto());
    // No protest and no interest date were set on this title, hence "00" and the null date. It has
    // no fine either, so the trailer follows as record 5.
    EXPECT_EQ(l[3], Tipo1Esperado(4, QStringLiteral("00"), QDate()));
    EXPECT_EQ(l[4], LinhaFixa(400).Em(1, QStringLiteral("9")).Num(395, 6, 5).Texto());
}

TEST_F(ItauRemessa, Cnab400EspecieEOcorrencia)
{
    struct Caso {
        const char* especie;
        const char* codigo;
    };
    // Spaces around the species are ignored, so " DV " gives 99, and an unknown one such as "XX"
    // gives 00.
    const Caso casos[] = {{"DM", "01"}, {"NP", "02"}, {"ND", "13"}, {"PS", "17"}, {" DV ", "99"}, {"XX", "00"}};
    for (const auto& c : casos)
        b.Titulo().EspecieDoc = QLatin1String(c.especie);
    b.Titulo().OcorrenciaOriginal.Tipo = toRemessaBaixar;
    b.Titulo().OcorrenciaOriginal.Tipo = toRemessaCedenteSolicitaDispensaJuros;
    b.Titulo().OcorrenciaOriginal.Tipo = toRemessaConcederDesconto; // not listed: registering
    const QStringList l = Gerar(c400);
    // With no fine or messages each title takes one record, so case i is at l[1 + i], after the
    // header. The three titles with occurrences follow at 7, 8 and 9.
    for (int i = 0; i < int(std::size(casos)); ++i)
        EXPECT_EQ(l[1 + i].mid(147, 2), QLatin1String(casos[i].codigo)) << casos[i].especie;
    // Positions 109 and 110 hold the remittance code, the opposite direction of
    // CodOcorrenciaToTipoRemessa.
    EXPECT_EQ(l[7].mid(108, 2), QStringLiteral("02"));
    EXPECT_EQ(l[8].mid(108, 2), QStringLiteral("47"));
    EXPECT_EQ(l[9].mid(108, 2), QStringLiteral("01"));
}

TEST_F(ItauRemessa, Cnab400CarteiraDiretaComMensagem)
{
    // This carteira is written with record 61 in place of record 1, and with a record 62 when the
    // title has messages. The spaces around it do not reach the file.
    TVorqTitulo& t = b.Titulo(QStringLiteral(" 102 "), QStringLiteral("1")); // 102/00000001-1
    t.LocalPagamento = QStringLiteral("Pagável em qualquer banco até o vencimento");
    t.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista S.A.");
    t.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11222333000181");
    t.Mensagem << QStringLiteral("Nao receber apos o vencimento");
    b.Titulo(QStringLiteral("102"), QStringLiteral("2")); // without messages: record 61 only
    const QStringList l = Gerar(c400);
    // Header, 61 and 62 of the first title, 61 of the second, and trailer.
    ASSERT_EQ(l.size(), 5);
    // Carteira 102, number 00000001 and digit 1 start at position 15, right after the account.
    // Text goes out in capitals and without accents: "Pagável" becomes "PAGAVEL".
    EXPECT_EQ(l[1], LinhaFixa(400)
                        .Em(1, QStringLiteral("610057001234561020000000110R$  "))
                        .Cent(32, 13, 150.75)
                        .Em(45, QStringLiteral("CTRL-1234"))
                        .Data6(55, QDate(2025, 4, 10))
                        .Em(61, QStringLiteral("01N"))
                        .Data6(64, QDate(2025, 3, 20))
                        .Em(70, QStringLiteral("02011444777000161PADARIA SAO JOAO LTDA"))
                        .Em(126, QStringLiteral("RUA DAS FLORES 10 SALA 2"))
                        .Em(166, QStringLiteral("CENTRO"))
                        .Em(178, QStringLiteral("80010000CURITIBA"))
                        .Em(201, QStringLiteral("PRAVALISTA S.A."))
                        .Em(237, QStringLiteral("PAGAVEL EM QUALQUER BANCO ATE O VENCIMENTO"))
                        // The guarantor's CNPJ zero-filled on the left, as every number of the layout.
                        .Em(347, QStringLiteral("01011222333000181"))
                        .Num(395, 6, 2)
                        .Texto());
    EXPECT_EQ(l[2], LinhaFixa(400).Em(1, QStringLiteral("62NAO RECEBER APOS O VENCIMENTO")).Num(395, 6, 3).Texto());
    EXPECT_EQ(l[3].left(2), QStringLiteral("61"));
    // Record 62 used number 3, so the second title gets 4.
    EXPECT_EQ(l[3].right(6), QStringLiteral("000004"));
    EXPECT_EQ(l[4].right(6), QStringLiteral("000005"));
}

TEST_F(ItauRemessa, Cnab400MensagemDeCincoLinhas)
{
    // Six messages of 78 characters each, more and longer than one record 62 can hold.
    TVorqTitulo& t = b.Titulo(QStringLiteral("196"), QStringLiteral("1"));
    for (int i = 1; i <= 6; ++i)
        t.Mensagem << QStringLiteral("linha %1 ").arg(i) + QString(70, QLatin1Char('x'));
    const QStringList l = Gerar(c400);
    const QString m = l[2];
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m.mid(2 + 69 * i, 69), (QStringLiteral("LINHA %1 ").arg(i + 1) + QString(70, QLatin1Char('X'))).left(69));
    // Five pieces of 69 characters fill positions 3 to 347. The rest, up to the record number at
    // 395, must stay blank, so the sixth message has not spilled into it.
    EXPECT_EQ(m.mid(347, 47), QString(47, QLatin1Char(' ')));
}

} // namespace itau_remessa
