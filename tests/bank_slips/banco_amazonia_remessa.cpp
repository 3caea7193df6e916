// Banco da Amazônia CNAB 240 remittance: records compared with lines built by hand from the
// bank's position tables, the counts of the trailers, and the refusal of CNAB 400.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include "banco_amazonia_fixture.h"
#include "bank_slips/vorq_titulo.h"
#include "boleto_teste.h"
#include "linha_fixa.h"

using namespace vorq;
using teste_cnab::BoletoAmazonia;
using teste_cnab::LinhaFixa;

namespace banco_amazonia_remessa {

// Returns the records of a whole remittance, one per string. The file number defaults to 42 so
// that it is easy to spot in the headers.
QStringList Gerar240(BoletoAmazonia& a, int numero = 42)
{
    return teste_cnab::LinhasRemessa240(a.boleto, numero);
}

using teste_cnab::S;
using teste_cnab::Zeros;

// A text field: left-aligned, blank-filled on the right.
QString Texto(const QString& s, int n) { return s.leftJustified(n, QLatin1Char(' ')); }

QString Erro(const std::function<void()>& f) { return teste_cnab::MensagemDoErro(f); }

// A file with one title has seven records: file header, batch header, segments P, Q and R of the
// title, batch trailer and file trailer.
TEST(BancoAmazoniaRemessa240, OneTitleFileLineByLine)
{
    BoletoAmazonia a;
    a.Titulo(QStringLiteral("123456789012"));
    const QStringList l = Gerar240(a);
    ASSERT_EQ(l.size(), 7);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);
    const QDate hoje = QDate::currentDate();
    // The time changes from run to run, so it is taken from the record, checked for its format and
    // put into the expected line. Positions there count from 1 and mid() counts from 0: position
    // 152 is offset 151.
    const QString hora = l[0].mid(151, 6);
    EXPECT_TRUE(QTime::fromString(hora, QStringLiteral("HHmmss")).isValid()) << hora.toStdString();

    // The text at 18 is the registration type 2, the CNPJ in 14 digits and the agreement 1234. At
    // 53 come the agency 00123 with digit 4 and the account in 12 digits with digit 1. The file
    // number 42 takes six digits at 158.
    EXPECT_EQ(S(l[0]), S(LinhaFixa(240)
                        .Em(1, QStringLiteral("00300000"))
                        .Em(18, QStringLiteral("2112223330001811234"))
                        .Em(53, QStringLiteral("0012340000000987651") + QStringLiteral("0Zelmora Comercio Ltda"))
                        .Em(103, QStringLiteral("BANCO DA AMAZONIA"))
                        .Em(143, QStringLiteral("1"))
                        .Data8(144, hoje)
                        .Em(152, hora)
                        .Em(158, QStringLiteral("00004209000000"))
                        .Em(192, QStringLiteral("REMESSA-PRODUCAO"))
                        .Texto()));
    // The batch header writes the CNPJ in 15 digits, one more than the file header, which moves
    // the agency block from 53 to 54. The file number takes eight digits here.
    EXPECT_EQ(S(l[1]), S(LinhaFixa(240)
                        .Em(1, QStringLiteral("00300011R01"))
                        .Em(14, QStringLiteral("047"))
                        .Em(18, QStringLiteral("20112223330001811234"))
                        .Em(54, QStringLiteral("0012340000000987651") + QStringLiteral("0Zelmora Comercio Ltda"))
                        .Em(184, QStringLiteral("00000042"))
                        .Data8(192, hoje)
                        .Em(200, Zeros(8))
                        .Texto()));
    // Segment P holds the title itself. The nosso-número starts at 38 with 16 digits followed by
    // its check digit 2. At 78 come the due date 10/04/2025 and the value 150.75 as 15 digits
    // without a decimal point, 000000000015075.
    EXPECT_EQ(S(l[2]), S(LinhaFixa(240)
                        .Em(1, QStringLiteral("0030001300001P 010012340000000987651 00001234567890122"))
                        .Em(58, QStringLiteral("11122NF1234"))
                        .Em(78, QStringLiteral("10042025000000000015075001234") + QStringLiteral("02N200320253"))
                        .Em(119, Zeros(77))
                        .Em(196, QStringLiteral("ctrl-1234"))
                        .Em(221, QStringLiteral("300000009") + Zeros(10))
                        .Texto()));
    // Segment Q holds the payer. Accents are removed, so "São João" becomes "Sao Joao" and "Belém"
    // becomes "Belem", and the CEP loses its hyphen. Each text field is filled with blanks to its
    // full width.
    EXPECT_EQ(S(l[3]), S(LinhaFixa(240)
                        .Em(1, QStringLiteral("0030001300002Q 012011444777000161"))
                        .Em(34, Texto(QStringLiteral("Padaria Sao Joao ltda"), 40))
                        .Em(74, Texto(QStringLiteral("Rua das Flores 10 sala 2"), 40))
                        .Em(114, Texto(QStringLiteral("Centro"), 15))
                        .Em(129, QStringLiteral("66010000") + Texto(QStringLiteral("Belem"), 15) + QStringLiteral("PA"))
                        .Em(154, Zeros(16))
                        .Em(210, QStringLiteral("000"))
                        .Texto()));
    // Segment R is written even for a title with no fine: the fine code at 66 and the date and
    // value after it are all zeros.
    EXPECT_EQ(S(l[4]), S(LinhaFixa(240)
                        .Em(1, QStringLiteral("0030001300003R 01") + Zeros(48) + QStringLiteral("0") + Zeros(23))
                        .Em(200, Zeros(32))
                        .Texto()));
    // The batch trailer counts its own header and trailer too: 1 + 3 segments + 1 = 5.
    EXPECT_EQ(S(l[5]), S(LinhaFixa(240).Em(1, QStringLiteral("00300015")).Em(18, QStringLiteral("000005") + Zeros(92)).Texto()));
    // The file trailer gives one batch and all seven records, including both file records.
    EXPECT_EQ(S(l[6]), S(LinhaFixa(240).Em(1, QStringLiteral("00399999")).Em(18, QStringLiteral("000001000007")).Texto()));
}

TEST(BancoAmazoniaRemessa240, TwoTitlesWithTheirOptionsAndCounts)
{
    // The first title keeps the defaults and the second sets every option, so the records of one
    // show whether the options of the other leak into it.
    BoletoAmazonia a;
    a.boleto.Homologacao = true;
    a.boleto.Cedente().TipoDocumento = 2;
    a.boleto.Cedente().setTipoInscricao(pFisica);
    a.boleto.Cedente().setCNPJCPF(QStringLiteral("12345678909"));
    a.Titulo(QStringLiteral("500000"), QStringLiteral("112"));
    TVorqTitulo& t = a.Titulo(QStringLiteral("2"));
    t.ValorMoraJuros = 0.5;
    t.DataMoraJuros = QDate(2025, 4, 11);
    t.ValorDesconto = 5;
    t.PercentualMulta = 2.5;
    t.setDataProtesto(QDate(2025, 4, 20));
    t.Aceite = atSim;
    t.EspecieDoc = QStringLiteral("NP");
    t.OcorrenciaOriginal.Tipo = toRemessaProtestar;

    const QStringList l = Gerar240(a);
    // Two titles give 2 x 3 segments, two headers and two trailers. The second title therefore
    // occupies indexes 5 to 7.
    ASSERT_EQ(l.size(), 10);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);
    // An individual is type 1, and the 11 digits of the CPF are padded with zeros to 14.
    EXPECT_EQ(l[0].mid(17, 15), QStringLiteral("100012345678909"));
    EXPECT_EQ(l[0].mid(191, 20), QStringLiteral("REMESSA-TESTE       "));
    // First title: portfolio 112 writes its first digit; check digit "X"; document form 2.
    EXPECT_EQ(l[2].mid(37, 24), QStringLiteral("0000000000500000X   1122"));
    const QString& p = l[5];
    // The sequence runs on through the batch and does not restart at each title. The protest
    // instruction gives movement code 09, repeated in all three segments.
    EXPECT_EQ(p.mid(8, 9), QStringLiteral("00004P 09"));  // second title: sequences 4, 5, 6
    // Species "NP" is written as code 12, and the A marks the title as accepted.
    EXPECT_EQ(p.mid(106, 3), QStringLiteral("12A"));
    // Interest is code 1, the date 11/04/2025 and 0.50 as 15 digits with two implied decimals.
    EXPECT_EQ(p.mid(117, 24), QStringLiteral("111042025000000000000050"));
    EXPECT_EQ(p.mid(141, 24), QStringLiteral("300000000000000000000500"));  // discount without date
    EXPECT_EQ(p.mid(220, 3), QStringLiteral("110"));                        // ten days: code 1
    EXPECT_EQ(l[6].mid(8, 9), QStringLiteral("00005Q 09"));
    EXPECT_EQ(l[7].mid(8, 9), QStringLiteral("00006R 09"));
    // The fine is a percentage, code 2, and 2.5 is written with two implied decimals as 250.
    EXPECT_EQ(l[7].mid(65, 24), QStringLiteral("211042025000000000000250"));
    // The batch trailer counts 6 segments plus its header and itself, 8; the file trailer adds the
    // two file records, 10.
    EXPECT_EQ(l[8].mid(17, 6), QStringLiteral("000008"));
    EXPECT_EQ(l[9].mid(17, 12), QStringLiteral("000001000010"));
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("NP")) << "the printed slip keeps its species";

    // Five days or fewer: code 2; more than 99 days would not fit and is refused.
    t.setDataProtesto(QDate(2025, 4, 13));
    // Segment P comes first in the returned text, so offsets below 240 read from it. From 10/04 to
    // 13/04 are three days: code 2 and "03".
    EXPECT_EQ(a.Banco().GerarRegistroTransacao240(t).mid(220, 3), QStringLiteral("203"));
    // From 10/04 to 10/08 are 122 days, and the field has only two digits for them.
    t.setDataProtesto(QDate(2025, 8, 10));
    EXPECT_EQ(Erro([&] { a.Banco().GerarRegistroTransacao240(t); }),
              QStringLiteral("Título NF1234: o Banco da Amazônia aceita no máximo 99 dias para protesto (informado: 122)."));
}

TEST(BancoAmazoniaRemessa240, NossoNumeroFieldByPortfolioAndAgreement)
{
    // Bank-issued slips of the listed portfolios without a number: twenty zeros.
    BoletoAmazonia a;
    // The same title is written twice, changing only who issues the slip, to show that the setting
    // is read when the record is generated.
    a.boleto.Cedente().ResponEmissao = tbBancoEmite;
    TVorqTitulo& t = a.Titulo(QStringLiteral("0"), QStringLiteral("17"));
    EXPECT_EQ(a.Banco().GerarRegistroTransacao240(t).mid(37, 20), Zeros(20));
    a.boleto.Cedente().ResponEmissao = tbCliEmite;
    // When the client issues the slip, the zero number is treated as a normal one: 16 digits,
    // check digit 0 and three blanks.
    EXPECT_EQ(a.Banco().GerarRegistroTransacao240(t).mid(37, 20), Zeros(16) + QStringLiteral("0   "));

    // A seven-character agreement: ten digits without check digit.
    BoletoAmazonia sete(QStringLiteral("1234567"));
    TVorqTitulo& t7 = sete.Titulo(QStringLiteral("123"));
    // The field is always 20 characters wide, so the shorter number is followed by ten blanks.
    EXPECT_EQ(sete.Banco().GerarRegistroTransacao240(t7).mid(37, 20), QStringLiteral("0000000123          "));
    EXPECT_EQ(sete.Banco().GerarRegistroHeader240(1).mid(32, 20), QStringLiteral("1234567             "));

    // Without agreement no title is written.
    sete.boleto.Cedente().Convenio.clear();
    // The title was created while the agreement still existed, so the refusal here comes from
    // generating the record, not from setting the number.
    EXPECT_EQ(Erro([&] { sete.Banco().GerarRegistroTransacao240(t7); }),
              QStringLiteral("Banco da Amazonia requer que o número do convênio seja informado."));
}

TEST(BancoAmazoniaRemessa240, FilesAndCountsAreTheirOwn)
{
    QTemporaryDir dir;
    BoletoAmazonia a;
    a.boleto.DirArqRemessa = dir.path();
    a.Titulo(QStringLiteral("1"));
    a.Titulo(QStringLiteral("2"));
    a.boleto.NomeArqRemessa = QStringLiteral("a.rem");
    // GerarRemessa returns the path of the file it wrote, which is read back as bytes to check the
    // line endings as well.
    QFile f(a.boleto.GerarRemessa(7));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    // The last record also ends in a line break, so split() adds an empty eleventh piece.
    ASSERT_EQ(linhas.size(), 11);  // ten records, each ending in CR LF
    // Splitting at LF leaves the CR on each piece: 240 + 1 = 241 bytes.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(linhas[i].size(), 241) << i;
    EXPECT_EQ(linhas[9].mid(17, 12), QByteArray("000001000010"));

    // The next file with one title counts one title.
    a.boleto.ListadeBoletos().Clear();
    // The same component is used again on purpose: sequences and totals kept from the first file
    // would show up in the second.
    a.Titulo(QStringLiteral("3"));
    a.boleto.NomeArqRemessa = QStringLiteral("b.rem");
    QFile g(a.boleto.GerarRemessa(8));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QList<QByteArray> outras = g.readAll().split('\n');
    // Seven records and the empty piece after the last line break.
    ASSERT_EQ(outras.size(), 8);
    // The segment sequence starts again at 1, and the file trailer counts 7 records, not 10 + 7.
    EXPECT_EQ(outras[2].mid(8, 5), QByteArray("00001"));
    EXPECT_EQ(outras[6].mid(17, 12), QByteArray("000001000007"));
}

TEST(BancoAmazoniaRemessa400, RefusedWithoutWritingAFile)
{
    QTemporaryDir dir;
    BoletoAmazonia a;
    a.boleto.LayoutRemessa = c400;
    a.boleto.DirArqRemessa = dir.path();
    a.boleto.NomeArqRemessa = QStringLiteral("x.rem");
    a.Titulo(QStringLiteral("1"));
    EXPECT_EQ(Erro([&] { a.boleto.GerarRemessa(1); }), QStringLiteral("CNAB 400 não implementado."));
    // The refusal has to come before the file is created, or an empty file could be taken for a
    // remittance.
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("x.rem"))));
    QStringList lista;
    // Calling the record methods directly gives the same refusal, so it does not depend on
    // GerarRemessa alone.
    EXPECT_EQ(Erro([&] { a.Banco().GerarRegistroTransacao400(a.boleto.ListadeBoletos()[0], lista); }),
              QStringLiteral("CNAB 400 não implementado."));
    EXPECT_EQ(Erro([&] { a.Banco().GerarRegistroTrailler400(lista); }), QStringLiteral("CNAB 400 não implementado."));
    // Neither call may add a partial record to the list before it throws.
    EXPECT_TRUE(lista.isEmpty());
}

} // namespace banco_amazonia_remessa
