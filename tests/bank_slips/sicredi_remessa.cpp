// Sicredi CNAB 400 and CNAB 240 remittances: records compared with lines built by hand from the
// bank's position tables, the counts of the trailers, and the choices the bank derives from a
// title (collection type, protest, species, interest, discount date).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "sicredi_fixture.h"

using namespace vorq;
using teste_cnab::LinhaFixa;

namespace {

// Builds remittances from titles in memory and compares whole lines or single columns with text
// laid out by hand. Remessa400 and Remessa240 return the lines of one file: index 0 is the file
// header, and the first title stands at index 1 in the 400 layout and at 2 and 3 in the 240
// layout. Em counts columns from 1 while mid counts from 0, so column 157 is mid(156). Tests that
// run through a table build a new BoletoSicredi per case, which keeps the title under test at a
// fixed index.
struct SicrediRemessa : ::testing::Test {
    teste_cnab::BoletoSicredi s;
    // The 400 records carry the day they are made in this form; the 240 records use ddMMyyyy,
    // built in their own test.
    const QString hoje8 = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));

    // Fills the optional amounts with different values, so that a field written in the wrong
    // column shows up. It returns a reference to the title held by the boleto, so what a test
    // changes afterwards still reaches the file.
    TVorqTitulo& TituloCompleto()
    {
        TVorqTitulo& t = s.Titulo();
        t.ValorMoraJuros = 0.41;
        t.ValorDesconto = 10;
        t.DataDesconto = QDate(2025, 4, 5);
        t.ValorAbatimento = 5.5;
        t.ValorDescontoAntDia = 0.2;
        t.PercentualMulta = 2;
        return t;
    }
};

QString Brancos(int n) { return QString(n, QLatin1Char(' ')); }
using teste_cnab::Zeros;

} // namespace

TEST_F(SicrediRemessa, Cnab400HeaderDetalheETrailer)
{
    TituloCompleto();
    // 42 is the remittance number, expected zero-filled to seven digits at column 111 of the
    // header.
    const QStringList linhas = s.Remessa400(42);
    ASSERT_EQ(linhas.size(), 3);
    for (const QString& l : linhas)
        EXPECT_EQ(l.size(), 400);

    const QString header = LinhaFixa(400)
                               .Em(1, QStringLiteral("01REMESSA01COBRANCA"))
                               .Em(27, QStringLiteral("12345"))
                               .Em(32, QStringLiteral("11222333000181"))
                               .Em(77, QStringLiteral("748SICREDI"))
                               .Em(95, hoje8)
                               .Em(111, QStringLiteral("0000042"))
                               .Em(391, QStringLiteral("2.00000001"))
                               .Texto();
    EXPECT_EQ(linhas[0], header);

    // Amounts are cents without a separator: 1234.56 is 0000000123456 at 127, the discount of 10
    // is 1000 at 180, the reduction of 5.50 is 550 at 206 and the 0.20 per day is 20 at 83. The
    // fine of 2 percent is 0200 at 93. At 48, 252000010 joins year 25, generation 2, sequence
    // 00001 and check digit 0. Column 109 starts with the instruction, followed by ten places for
    // the document number and the due date.
    const QString detalhe = LinhaFixa(400)
                                .Em(1, QStringLiteral("1AAA"))
                                .Em(17, QStringLiteral("AAA")) // currency, discount, interest "A" by default
                                .Em(48, QStringLiteral("252000010"))
                                .Em(63, hoje8)
                                .Em(72, QStringLiteral("N B"))
                                .Em(83, QStringLiteral("0000000020"))
                                .Em(93, QStringLiteral("0200"))
                                .Em(109, QStringLiteral("01NF1234    100425"))
                                .Em(127, QStringLiteral("0000000123456"))
                                .Em(149, QStringLiteral("AN200325"))
                                .Em(157, QStringLiteral("0000"))
                                .Em(161, QStringLiteral("0000000000041"))
                                .Em(174, QStringLiteral("050425"))
                                .Em(180, QStringLiteral("0000000001000"))
                                .Em(193, Zeros(13))
                                .Em(206, QStringLiteral("0000000000550"))
                                .Em(219, QStringLiteral("2011444777000161"))
                                .Em(235, QStringLiteral("PADARIA SAO JOAO LTDA"))
                                .Em(275, QStringLiteral("RUA DAS FLORES,10,CENTRO,CURITIBA,PR"))
                                .Em(315, Zeros(11))
                                .Em(327, QStringLiteral("80010000"))
                                .Em(335, Zeros(5))
                                .Em(395, QStringLiteral("000002"))
                                .Texto();
    EXPECT_EQ(linhas[1], detalhe);

    EXPECT_EQ(linhas[2], LinhaFixa(400).Em(1, QStringLiteral("9174812345")).Em(395, QStringLiteral("000003")).Texto());
}

TEST_F(SicrediRemessa, Cnab400SemRegistro)
{
    // Collection type 3: the unregistered layout of 57-78, 157-160, 193-218 and 275-394.
    s.boleto.Cedente().Modalidade = QStringLiteral("3");
    TVorqTitulo& t = TituloCompleto();
    // Ten days after the due date would write 0610 in the registered layout; here 157 to 160 must
    // stay unset.
    t.setDataProtesto(QDate(2025, 4, 20));
    t.TipoImpressao = tipCarne;
    t.setParcela(2);
    t.setTotalParcelas(5);
    t.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    const QStringList linhas = s.Remessa400();
    // The 5.50 reduction is on the title too, yet 193 to 218 hold zeros. Columns 75 to 78 read
    // 0205 for instalment 2 of 5. The address ends at the district because city and state have
    // columns of their own at 335 and 360, where the registered layout puts them in the address
    // text instead.
    const QString detalhe = LinhaFixa(400)
                                .Em(1, QStringLiteral("1C B"))
                                .Em(17, QStringLiteral("AAA"))
                                .Em(48, QStringLiteral("252000010"))
                                .Em(57, QStringLiteral(" B"))
                                .Em(72, QStringLiteral("N  0205"))
                                .Em(83, QStringLiteral("0000000020"))
                                .Em(93, QStringLiteral("0200"))
                                .Em(109, QStringLiteral("01NF1234    100425"))
                                .Em(127, QStringLiteral("0000000123456"))
                                .Em(149, QStringLiteral("A 200325"))
                                .Em(161, QStringLiteral("0000000000041"))
                                .Em(174, QStringLiteral("050425"))
                                .Em(180, QStringLiteral("0000000001000"))
                                .Em(193, Zeros(26))
                                .Em(219, QStringLiteral("2 11444777000161"))
                                .Em(235, QStringLiteral("PADARIA SAO JOAO LTDA"))
                                .Em(275, QStringLiteral("RUA DAS FLORES,10,CENTRO"))
                                .Em(315, Zeros(11))
                                .Em(327, QStringLiteral("80010000"))
                                .Em(335, QStringLiteral("CURITIBA"))
                                .Em(360, QStringLiteral("PR00000"))
                                .Em(395, QStringLiteral("000002"))
                                .Texto();
    EXPECT_EQ(linhas[1], detalhe);
}

TEST_F(SicrediRemessa, Cnab400EscolhasDoTitulo)
{
    // Collection type: "1", blank or text count as registered ("A"); any other number is "C".
    for (const char* m : {"1", "", "X", "01"}) {
        teste_cnab::BoletoSicredi b;
        b.boleto.Cedente().Modalidade = QString::fromLatin1(m);
        b.Titulo();
        EXPECT_EQ(b.Remessa400()[1].mid(1, 1), QStringLiteral("A")) << m;
    }
    // Species letters.
    const std::pair<const char*, const char*> especies[] = {
        {"DM", "A"}, {"DMI", "A"}, {"DR", "B"}, {"NP", "C"}, {"NR", "D"}, {"NS", "E"}, {"RC", "G"},
        {"LC", "H"}, {"ND", "I"}, {"DSI", "J"}, {"OS", "K"}, {"XX", "A"},
    };
    // DM and DMI share the letter A, and an unlisted species such as XX falls back to it.
    for (const auto& [especie, letra] : especies) {
        teste_cnab::BoletoSicredi b;
        TVorqTitulo& t = b.Titulo();
        t.EspecieDoc = QString::fromLatin1(especie);
        EXPECT_EQ(b.Remessa400()[1].mid(148, 1), QString::fromLatin1(letra)) << especie;
        EXPECT_EQ(t.EspecieDoc, QString::fromLatin1(especie)); // the title is not rewritten
    }
    // Protest: at least three days after the due date; the days in two digits.
    const std::pair<int, const char*> protestos[] = {{0, "0000"}, {2, "0000"}, {3, "0603"}, {15, "0615"}, {99, "0699"}};
    // The field joins 06 and the days between due date and protest, so 15 days gives 0615. With no
    // date, or with fewer than three days, it is 0000.
    for (const auto& [dias, esperado] : protestos) {
        teste_cnab::BoletoSicredi b;
        TVorqTitulo& t = b.Titulo();
        if (dias > 0)
            t.setDataProtesto(t.Vencimento().addDays(dias));
        EXPECT_EQ(b.Remessa400()[1].mid(156, 4), QString::fromLatin1(esperado)) << dias;
    }
    // Remittance instruction, acceptance, issuer and interest type.
    teste_cnab::BoletoSicredi b;
    TVorqTitulo& t = b.Titulo();
    // Several choices leave their defaults at once, which works because each lands in its own
    // column. At 72 and 74 the usual N and B become S and A when CarteiraEnvio is tceBanco.
    t.OcorrenciaOriginal.Tipo = toRemessaBaixar;
    t.Aceite = atSim;
    t.CarteiraEnvio = tceBanco;
    t.setCodigoMora(QStringLiteral("B"));
    const QString l = b.Remessa400()[1];
    EXPECT_EQ(l.mid(108, 2), QStringLiteral("02"));
    EXPECT_EQ(l.mid(149, 1), QStringLiteral("S"));
    EXPECT_EQ(l.mid(71, 3), QStringLiteral("S A"));
    EXPECT_EQ(l.mid(18, 1), QStringLiteral("B"));
    // No discount date writes zeros.
    EXPECT_EQ(l.mid(173, 6), QStringLiteral("000000"));
}

// The record methods are called directly with a list of the test's own, so that the list can be
// examined after the exception. The header goes in first and gives a known size of 1.
TEST_F(SicrediRemessa, Cnab400ProtestoAcimaDe99DiasEMultaEmValorRecusados)
{
    TVorqTitulo& t = s.Titulo();
    t.setDataProtesto(t.Vencimento().addDays(120));
    QStringList linhas;
    s.Banco().GerarRegistroHeader400(1, linhas);
    EXPECT_THROW(s.Banco().GerarRegistroTransacao400(t, linhas), EVorqBoleto);
    EXPECT_EQ(linhas.size(), 1); // nothing of the title was written

    // A fine of a fixed amount has no place in the percentage field.
    TVorqTitulo& multa = s.Titulo(QStringLiteral("2"));
    // The field at 93 takes 2 percent as 0200, so a fixed amount of 10 written there would read as
    // 10 percent.
    multa.PercentualMulta = 10;
    multa.MultaValorFixo = true;
    try {
        s.Banco().GerarRegistroTransacao400(multa, linhas);
        // ADD_FAILURE lets the test go on to the size check below, where FAIL would leave at once.
        ADD_FAILURE() << "a fixed fine must be refused";
    } catch (const EVorqBoleto& e) {
        EXPECT_TRUE(e.Mensagem().contains(QStringLiteral("multa"))) << e.what();
    }
    EXPECT_EQ(linhas.size(), 1);
}

// Three titles cover the record types that may follow a detail: type 5 holds four messages and
// type 6 the guarantor. The line indexes checked below depend on the number of messages given
// here, so adding one can shift everything after it.
TEST_F(SicrediRemessa, Cnab400MensagensEAvalista)
{
    TVorqTitulo& t = s.Titulo();
    t.Informativo = QStringList{QStringLiteral("linha um"), QStringLiteral("linha dois")};
    TVorqTitulo& t2 = s.Titulo(QStringLiteral("2"));
    // Five messages are one more than a record holds, which forces a second type 5 record.
    t2.Informativo = QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                                 QStringLiteral("e")};
    // This reference into the second title is still read after the third is added, so the test
    // relies on the list keeping earlier titles in place.
    TVorqSacadoAvalista& a = t2.Sacado.SacadoAvalista;
    a.NomeAvalista = QStringLiteral("José Avalista");
    a.CNPJCPF = QStringLiteral("529.982.247-25");
    a.Logradouro = QStringLiteral("Av. Brasil");
    a.Numero = QStringLiteral("100");
    a.Bairro = QStringLiteral("Centro");
    a.Complemento = QStringLiteral("ap 1");
    a.Cidade = QStringLiteral("Porto Alegre");
    a.UF = QStringLiteral("RS");
    a.CEP = QStringLiteral("90010-000");
    TVorqTitulo& t3 = s.Titulo(QStringLiteral("3"));
    t3.Sacado.SacadoAvalista = a;
    // A blank postal code is enough to make the guarantor incomplete: no type 6 record follows
    // this title.
    t3.Sacado.SacadoAvalista.CEP = QStringLiteral(" ");

    const QStringList linhas = s.Remessa400();
    // header, t1 + one message, t2 + two messages + guarantor, t3 (guarantor incomplete), trailer
    ASSERT_EQ(linhas.size(), 9);
    for (int i = 0; i < linhas.size(); ++i) {
        EXPECT_EQ(linhas[i].size(), 400);
        // The last six columns number the lines of the file without a gap, whatever the record
        // type.
        EXPECT_EQ(linhas[i].right(6), QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')));
    }
    // Each message slot is 82 columns wide, two for its number and 80 for the text, so they start
    // at 20, 102, 184 and 266. Slots without a message still carry their number. The text is
    // written in capitals.
    const QString msg1 = LinhaFixa(400)
                             .Em(1, QStringLiteral("5E12345NF1234     A01LINHA UM"))
                             .Em(102, QStringLiteral("02LINHA DOIS"))
                             .Em(184, QStringLiteral("03"))
                             .Em(266, QStringLiteral("04"))
                             .Em(395, QStringLiteral("000003"))
                             .Texto();
    EXPECT_EQ(linhas[2], msg1);
    EXPECT_EQ(linhas[3].left(1), QStringLiteral("1"));
    EXPECT_EQ(linhas[4].mid(0, 22), QStringLiteral("5E12345NF1234     A01A"));
    // Slot numbers run on through the second record, 05 to 08, and do not start again at 01.
    const QString msg2 = LinhaFixa(400)
                             .Em(1, QStringLiteral("5E12345NF1234     A05E"))
                             .Em(102, QStringLiteral("06"))
                             .Em(184, QStringLiteral("07"))
                             .Em(266, QStringLiteral("08"))
                             .Em(395, QStringLiteral("000006"))
                             .Texto();
    EXPECT_EQ(linhas[5], msg2);
    // The name loses its accent and goes to capitals, and the address parts are joined by commas.
    // The eleven digits of the document are filled to fourteen. Number 252000029 ties the record
    // to its title, with sequence 00002 and check digit 9.
    const QString avalista = LinhaFixa(400)
                                 .Em(1, QStringLiteral("6      252000029NF1234    00000"))
                                 .Em(32, QStringLiteral("00052998224725"))
                                 .Em(46, QStringLiteral("JOSE AVALISTA"))
                                 .Em(87, QStringLiteral("AV. BRASIL,100,CENTRO,AP 1"))
                                 .Em(132, QStringLiteral("PORTO ALEGRE"))
                                 .Em(152, QStringLiteral("90010000RS"))
                                 .Em(395, QStringLiteral("000007"))
                                 .Texto();
    EXPECT_EQ(linhas[6], avalista);
    // The guarantor's document in the detail: its digits, zero-filled on the left.
    EXPECT_EQ(linhas[3].mid(334, 60),
              QStringLiteral("00000") + QStringLiteral("00052998224725") + QStringLiteral("JOSE AVALISTA").leftJustified(41));
    EXPECT_EQ(linhas[7].left(1), QStringLiteral("1"));
    EXPECT_EQ(linhas[8].left(5), QStringLiteral("91748"));
}

// One title gives six lines: file header, batch header, segments P and Q, batch trailer and file
// trailer. They are compared in that order.
TEST_F(SicrediRemessa, Cnab240UmTitulo)
{
    TVorqTitulo& t = TituloCompleto();
    // One day is enough for a protest in this layout, while the 400 layout needs three.
    t.setDataProtesto(t.Vencimento().addDays(1));
    const QStringList linhas = s.Remessa240(42);
    ASSERT_EQ(linhas.size(), 6);
    for (const QString& l : linhas)
        EXPECT_EQ(l.size(), 240);
    const QString hoje = QDate::currentDate().toString(QStringLiteral("ddMMyyyy"));

    // The account takes twelve digits plus its own digit, so 12345 and 6 read 0000000123456. The é
    // of the beneficiary's name stays as it is among the capitals.
    EXPECT_EQ(linhas[0].left(143), LinhaFixa(143)
                                       .Em(1, QStringLiteral("74800000"))
                                       .Em(18, QStringLiteral("211222333000181"))
                                       .Em(53, QStringLiteral("00165 0000000123456 ZELMORA COMéRCIO LTDA"))
                                       .Em(103, QStringLiteral("SICREDI"))
                                       .Em(143, QStringLiteral("1"))
                                       .Texto());
    EXPECT_EQ(linhas[0].mid(143, 8), hoje);
    // Columns 152 to 157, the time of generation, are compared by neither check because they
    // change from run to run. The file number 42 takes the next six columns.
    EXPECT_EQ(linhas[0].mid(157), QStringLiteral("00004208101600") + Brancos(69));

    EXPECT_EQ(linhas[1], LinhaFixa(240)
                             .Em(1, QStringLiteral("74800011R01  040 2011222333000181"))
                             .Em(54, QStringLiteral("00165 0000000123456 ZELMORA COMéRCIO LTDA"))
                             .Em(184, QStringLiteral("00000042") + hoje + QStringLiteral("00000000"))
                             .Texto());

    // The number 252000010 is filled with zeros on the right to twenty columns. The date at 143 is
    // the due date, 10042025, although the title's DataDesconto is 5 April; the 400 detail writes
    // 050425. At 221, 101 stands for a protest after 01 day.
    const QString p = LinhaFixa(240)
                          .Em(1, QStringLiteral("7480001300001P 0100165 0000000123456 "))
                          .Em(38, QStringLiteral("25200001000000000000"))
                          .Em(58, QStringLiteral("11222NF1234"))
                          .Em(78, QStringLiteral("10042025000000000123456"))
                          .Em(101, QStringLiteral("00000 03N20032025100000000000000000000041"))
                          .Em(142, QStringLiteral("110042025000000000001000000000000000000000000000000550"))
                          .Em(196, QStringLiteral("NF1234"))
                          .Em(221, QStringLiteral("1011060090000000000"))
                          .Texto();
    EXPECT_EQ(linhas[2].toStdString(), p.toStdString());

    // Address and number are joined by a comma and a space, and the district has its own field at
    // 114, unlike the single address text of the 400 layout.
    const QString q = LinhaFixa(240)
                          .Em(1, QStringLiteral("7480001300002Q 012011444777000161PADARIA SAO JOAO LTDA"))
                          .Em(74, QStringLiteral("RUA DAS FLORES, 10"))
                          .Em(114, QStringLiteral("CENTRO"))
                          .Em(129, QStringLiteral("80010000CURITIBA"))
                          .Em(152, QStringLiteral("PR1000000000000000"))
                          .Em(210, QStringLiteral("000"))
                          .Texto();
    EXPECT_EQ(linhas[3], q);

    // The batch trailer counts its own batch: header, P, Q and itself make 4.
    EXPECT_EQ(linhas[4], LinhaFixa(240).Em(1, QStringLiteral("74800015")).Em(18, QStringLiteral("000004") + Zeros(92)).Texto());
    // The file trailer counts one batch and all six lines, both headers and both trailers
    // included.
    EXPECT_EQ(linhas[5],
              LinhaFixa(240).Em(1, QStringLiteral("74899999")).Em(18, QStringLiteral("000001000006000000")).Texto());
}

TEST_F(SicrediRemessa, Cnab240TresTitulosEContagensPorArquivo)
{
    s.Titulo(QStringLiteral("1"));
    s.Titulo(QStringLiteral("2"));
    s.Titulo(QStringLiteral("3"));
    for (int vez = 0; vez < 2; ++vez) { // the counts belong to each file
        const QStringList linhas = s.Remessa240();
        ASSERT_EQ(linhas.size(), 10);
        // The segment number runs through the batch, two per title, so the third title has 5 and
        // 6.
        EXPECT_EQ(linhas[6].mid(8, 6), QStringLiteral("00005P"));
        EXPECT_EQ(linhas[7].mid(8, 6), QStringLiteral("00006Q"));
        // Six segments with the batch header and trailer make 8; the file header and trailer bring
        // the whole file to 10.
        EXPECT_EQ(linhas[8].mid(17, 6), QStringLiteral("000008"));
        EXPECT_EQ(linhas[9].mid(23, 6), QStringLiteral("000010"));
    }

    // The whole file through the component: 240 characters and CR LF per line.
    QTemporaryDir pasta;
    s.boleto.DirArqRemessa = pasta.path();
    s.boleto.LayoutRemessa = c240;
    QFile f(s.boleto.GerarRemessa(7));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> bytes = f.readAll().split('\n');
    ASSERT_EQ(bytes.size(), 11); // ten lines and the empty text after the last break
    // Splitting at LF leaves the CR, hence 241. The é in the header lines must therefore be stored
    // as one byte: in UTF-8 those two lines would come to 242.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(bytes[i].size(), 241) << i;
}

TEST_F(SicrediRemessa, Cnab240EscolhasDoTitulo)
{
    struct Caso {
        const char* especie;
        int diasProtesto;
        double mora, desconto;
        const char* numero;
        const char* especieEsperada;
        const char* protesto;
        const char* juros;
        const char* dataDesconto;
        const char* endereco;
    };
    // Protest reads 1 and two digits of days, or 300 without one. Interest is code 1 when there is
    // an amount and 3 when there is none. The discount date is the due date, or zeros without a
    // discount. NP and RC both become 99. An empty house number takes the comma away with it.
    const Caso casos[] = {
        {"DM", 0, 0, 0, "10", "03", "300", "3", "00000000", "RUA DAS FLORES, 10"},
        {"DMI", 0, 1, 5, "", "03", "300", "1", "10042025", "RUA DAS FLORES"},
        {"NP", 1, 0, 0, "10", "99", "101", "3", "00000000", "RUA DAS FLORES, 10"},
        {"RC", 99, 0, 0, "10", "99", "199", "3", "00000000", "RUA DAS FLORES, 10"},
    };
    for (const auto& c : casos) {
        teste_cnab::BoletoSicredi b;
        TVorqTitulo& t = b.Titulo();
        t.EspecieDoc = QString::fromLatin1(c.especie);
        if (c.diasProtesto > 0)
            t.setDataProtesto(t.Vencimento().addDays(c.diasProtesto));
        t.ValorMoraJuros = c.mora;
        t.ValorDesconto = c.desconto;
        t.Sacado.Numero = QString::fromLatin1(c.numero);
        const QStringList l = b.Remessa240();
        EXPECT_EQ(l[2].mid(106, 2), QString::fromLatin1(c.especieEsperada)) << c.especie;
        EXPECT_EQ(l[2].mid(220, 3), QString::fromLatin1(c.protesto)) << c.especie;
        EXPECT_EQ(l[2].mid(117, 1), QString::fromLatin1(c.juros)) << c.especie;
        EXPECT_EQ(l[2].mid(142, 8), QString::fromLatin1(c.dataDesconto)) << c.especie;
        EXPECT_EQ(l[3].mid(73, 40).trimmed(), QString::fromLatin1(c.endereco)) << c.especie;
    }
    // A protest on the due date itself is no protest.
    teste_cnab::BoletoSicredi b;
    TVorqTitulo& t = b.Titulo();
    t.setDataProtesto(t.Vencimento());
    EXPECT_EQ(b.Remessa240()[2].mid(220, 3), QStringLiteral("300"));
    // The days have two digits, so 99 in the table above is the last value that fits and 100 is
    // refused.
    t.setDataProtesto(t.Vencimento().addDays(100));
    EXPECT_THROW(b.Remessa240(), EVorqBoleto);
}

TEST_F(SicrediRemessa, Cnab240DigitoDaContaDeUmCaractere)
{
    s.Titulo();
    s.boleto.Cedente().ContaDigito = QStringLiteral("12");
    EXPECT_THROW(s.Remessa240(), EVorqBoleto);
    s.boleto.Cedente().ContaDigito.clear();
    const QStringList l = s.Remessa240();
    // An empty digit is accepted but written differently: 0 in column 71 of the file header and a
    // blank in column 72 of the batch header.
    EXPECT_EQ(l[0].mid(70, 1), QStringLiteral("0"));
    EXPECT_EQ(l[1].mid(71, 1), QStringLiteral(" "));
}
