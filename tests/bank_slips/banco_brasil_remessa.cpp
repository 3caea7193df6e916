// Banco do Brasil remittances: CNAB 240 and CNAB 400 records compared with lines built by hand
// from the bank's position tables, record counts of the trailers, and the written file.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "banco_brasil_fixture.h"
#include "bank_slips/vorq_titulo.h"
#include "boleto_teste.h"
#include "linha_fixa.h"

using namespace vorq;
using teste_cnab::BoletoBancoBrasil;
using teste_cnab::LinhaFixa;

namespace banco_brasil_remessa {

// Generates remittance lines from filled titles and compares them, whole or by column range, with
// text laid out by hand. Gerar240 and Gerar400 run the complete file through the component, with
// headers, titles and trailers, while several tests call the bank's per-title methods directly to
// look at one field. The last two tests write real files and check their line lengths and
// permissions. Hand-made lines count columns from 1 and mid() counts from 0, so mid(220, 3) is
// column 221.
QStringList Gerar240(BoletoBancoBrasil& bb, int numero = 42)
{
    return teste_cnab::LinhasRemessa240(bb.boleto, numero);
}

// The default number, 42, shows up padded to the width of each field: 0000042 in this layout's
// header, and 000042 and 00000042 in the two headers of the 240 layout.
QStringList Gerar400(BoletoBancoBrasil& bb, int numero = 42)
{
    return teste_cnab::LinhasRemessa400(bb.boleto, numero);
}

using teste_cnab::Zeros;

TEST(BancoBrasilRemessa240, OneTitleFileLineByLine)
{
    BoletoBancoBrasil bb;
    bb.Titulo(QStringLiteral("17"), QStringLiteral("123"));
    const QStringList l = Gerar240(bb);
    // File header, lot header, the P, Q and R segments of the title, lot trailer and file trailer.
    ASSERT_EQ(l.size(), 7);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);
    // The headers carry the day of generation, so the expected lines need the current date and not
    // a constant.
    const QDate hoje = QDate::currentDate();

    // The generation time cannot be known beforehand. It is taken from the line itself, checked to
    // be a real time, and then put back into the expected header.
    const QString hora = l[0].mid(151, 6);
    EXPECT_TRUE(QTime::fromString(hora, QStringLiteral("HHmmss")).isValid()) << hora.toStdString();
    // The agreement block runs together from column 33: 001234567, then 0014, portfolio 17 and the
    // variation as 019. The name is in capitals without accents here, while the lot header keeps
    // it as typed.
    EXPECT_EQ(l[0], LinhaFixa(240)
                        .Em(1, QStringLiteral("00100000"))
                        .Em(18, QStringLiteral("211222333000181001234567001417019"))
                        .Em(53, QStringLiteral("012345000000098765X"))
                        .Em(73, QStringLiteral("ZELMORA COMERCIO LTDA"))
                        .Em(103, QStringLiteral("BANCO DO BRASIL"))
                        .Em(143, QStringLiteral("1"))
                        .Data8(144, hoje)
                        .Em(152, hora)
                        .Em(158, QStringLiteral("00004203000000"))
                        .Em(192, Zeros(20))
                        .Em(223, QStringLiteral("CSP000"))
                        .Texto());
    // The beneficiary's document has fifteen digits here and fourteen in the file header, which
    // moves the fields after it one column to the right: agency at 54 instead of 53.
    EXPECT_EQ(l[1], LinhaFixa(240)
                        .Em(1, QStringLiteral("00100011R0100020"))
                        .Em(18, QStringLiteral("2011222333000181001234567001417019"))
                        .Em(54, QStringLiteral("012345000000098765X"))
                        .Em(74, QStringLiteral("Zelmora Comércio Ltda"))
                        .Em(184, QStringLiteral("00000042"))
                        .Data8(192, hoje)
                        .Em(200, Zeros(8))
                        .Texto());
    // The composed number has seventeen digits in a field of twenty and is followed by blanks. At
    // 78 come the due date and the amount in cents, 150.75 as 000000000015075. The 3 at 118 and
    // the one at 221 are the codes for no interest and no protest.
    EXPECT_EQ(l[2].toStdString(), LinhaFixa(240)
                        .Em(1, QStringLiteral("0010001300001P 01012345000000098765X"))
                        .Em(38, QStringLiteral("12345670000000123"))
                        .Em(58, QStringLiteral("71122NF1234"))
                        .Em(78, QStringLiteral("10042025000000000015075"))
                        .Em(101, QStringLiteral("00000"))
                        .Em(107, QStringLiteral("02N200320253"))
                        .Em(119, Zeros(23) + QStringLiteral("0") + Zeros(53))
                        .Em(196, QStringLiteral("ctrl-1234"))
                        .Em(221, QStringLiteral("300000009") + Zeros(10))
                        .Texto().toStdString());
    EXPECT_EQ(l[3], LinhaFixa(240)
                        .Em(1, QStringLiteral("0010001300002Q 012011444777000161Padaria Sao Joao ltda"))
                        .Em(74, QStringLiteral("Rua das Flores 10 sala 2"))
                        .Em(114, QStringLiteral("Centro"))
                        .Em(129, QStringLiteral("80010000Curitiba"))
                        .Em(152, QStringLiteral("PR0") + Zeros(15))
                        .Em(210, QStringLiteral("000"))
                        .Texto());
    // The R segment is written even for a title with no fine, filled with zeros, so each title
    // takes three lines.
    EXPECT_EQ(l[4], LinhaFixa(240)
                        .Em(1, QStringLiteral("0010001300003R 01") + Zeros(48) + QStringLiteral("0") + Zeros(23))
                        .Em(200, Zeros(41))
                        .Texto());
    // The lot's count covers its header, three segments and this trailer: 5. The file trailer
    // below counts one lot and all 7 lines.
    EXPECT_EQ(l[5], LinhaFixa(240).Em(1, QStringLiteral("00100015")).Em(18, QStringLiteral("000005") + Zeros(92)).Texto());
    EXPECT_EQ(l[6], LinhaFixa(240).Em(1, QStringLiteral("00199999")).Em(18, QStringLiteral("000001000007")).Texto());
}

TEST(BancoBrasilRemessa240, InterestDiscountFineProtestAndGuarantor)
{
    BoletoBancoBrasil bb(QStringLiteral("1234"));
    bb.Titulo(QStringLiteral("17"), QStringLiteral("1"));
    // The first title is left plain so that this one, with everything filled in, also shows that
    // sequences and totals run on.
    TVorqTitulo& t = bb.Titulo(QStringLiteral("17"), QStringLiteral("2"));
    t.ValorMoraJuros = 0.5;
    t.DataMoraJuros = QDate(2025, 4, 11);
    t.ValorDesconto = 5;
    t.PercentualMulta = 2.5;
    t.setDataProtesto(QDate(2025, 4, 20));
    t.Aceite = atSim;
    t.EspecieDoc = QStringLiteral("NP");
    t.OcorrenciaOriginal.Tipo = toRemessaProtestar;
    t.Sacado.SacadoAvalista.Pessoa = pFisica;
    t.Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("123.456.789-09");
    t.Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Joana Avalista");

    const QStringList l = Gerar240(bb);
    ASSERT_EQ(l.size(), 10);
    // Two headers and the first title's three segments come before it, so index 5 is the second
    // title's P segment.
    const QString& p = l[5];
    EXPECT_EQ(p.mid(8, 9), QStringLiteral("00004P 09"));       // second title: sequences 4, 5, 6
    // Here the check digit follows the number with no dash, unlike on the printed slip.
    EXPECT_EQ(p.mid(37, 20), QStringLiteral("12340000002X        "));
    EXPECT_EQ(p.mid(106, 3), QStringLiteral("12A"));
    // Code 1, the day from which interest runs, and 0.50 as fifteen digits of cents.
    EXPECT_EQ(p.mid(117, 24), QStringLiteral("111042025000000000000050"));
    EXPECT_EQ(p.mid(141, 24), QStringLiteral("300000000000000000000500")); // discount without date: "3"
    // From 10 April to 20 April is ten days.
    EXPECT_EQ(p.mid(220, 3), QStringLiteral("110"));                       // ten days: code 1
    EXPECT_EQ(l[6].mid(8, 9), QStringLiteral("00005Q 09"));
    // The guarantor's document is a number: zeros on the left.
    EXPECT_EQ(l[6].mid(153, 56), QStringLiteral("1000012345678909Joana Avalista") + QString(26, QLatin1Char(' ')));
    // Code 2, a date and the fine of 2.5 per cent, written as 250.
    EXPECT_EQ(l[7].mid(65, 24), QStringLiteral("211042025000000000000250"));
    // Two titles of three segments plus the lot's header and trailer make 8; the file's own header
    // and trailer bring the next count to 10.
    EXPECT_EQ(l[8].mid(17, 6), QStringLiteral("000008"));
    EXPECT_EQ(l[9].mid(17, 12), QStringLiteral("000001000010"));
    // The title keeps its species: the slip printed after the remittance still says "NP".
    EXPECT_EQ(t.EspecieDoc, QStringLiteral("NP"));
}

// The first digit changes with the term: up to five days it is 2, from six days it is 1, and
// without a protest date the field is 300. The two digits after it are the days themselves, which
// is why 99 is the last term that fits.
TEST(BancoBrasilRemessa240, ProtestTermsAndRefusals)
{
    struct Caso {
        int dias;
        const char* campo;
    } casos[] = {{0, "300"}, {3, "203"}, {5, "205"}, {6, "106"}, {99, "199"}};
    for (const auto& c : casos) {
        BoletoBancoBrasil bb;
        TVorqTitulo& t = bb.Titulo(QStringLiteral("17"), QStringLiteral("1"));
        if (c.dias)
            t.setDataProtesto(t.Vencimento().addDays(c.dias));
        EXPECT_EQ(bb.Banco().GerarRegistroTransacao240(t).mid(220, 3), QString::fromLatin1(c.campo)) << c.dias;
    }
    // Two digits cannot say 120 days: refused rather than cut to 12.
    BoletoBancoBrasil bb;
    TVorqTitulo& t = bb.Titulo(QStringLiteral("17"), QStringLiteral("1"));
    t.setDataProtesto(t.Vencimento().addDays(120));
    EXPECT_THROW(bb.Banco().GerarRegistroTransacao240(t), EVorqBoleto);
    // Clears the earlier cause of refusal, so the next exception can come from the fine alone: one
    // set as a fixed amount is not accepted.
    t.setDataProtesto(QDate());
    t.MultaValorFixo = true;
    t.PercentualMulta = 10;
    EXPECT_THROW(bb.Banco().GerarRegistroTransacao240(t), EVorqBoleto);
}

// Portfolio and characteristic decide the code together: 17 gives 2, 4 or 7 depending on the
// characteristic, and 11 gives 1 or 3, while 18 stays at 7 even when linked.
TEST(BancoBrasilRemessa240, PortfolioCodeAndBankIssuedNumber)
{
    struct Caso {
        const char* carteira;
        TVorqCaracTitulo carac;
        const char* codigo;
    } casos[] = {
        {"11", tcSimples, "1"},   {"12", tcSimples, "1"},   {"17", tcVinculada, "2"}, {"11", tcCaucionada, "3"},
        {"31", tcVendor, "5"},    {"17", tcDescontada, "4"}, {"51", tcSimples, "1"},  {"17", tcSimples, "7"},
        {"18", tcVinculada, "7"},
    };
    for (const auto& c : casos) {
        BoletoBancoBrasil bb;
        TVorqTitulo& t = bb.Titulo(QString::fromLatin1(c.carteira), QStringLiteral("5"));
        t.CaracTitulo = c.carac;
        EXPECT_EQ(bb.Banco().GerarRegistroTransacao240(t).mid(57, 1), QString::fromLatin1(c.codigo)) << c.carteira;
    }
    // The bank numbers titles of portfolio 11 it issues: twenty zeros.
    BoletoBancoBrasil bb;
    bb.boleto.Cedente().ResponEmissao = tbBancoEmite;
    TVorqTitulo& t = bb.Titulo(QStringLiteral("11"), QStringLiteral("0"));
    const QString p = bb.Banco().GerarRegistroTransacao240(t);
    EXPECT_EQ(p.mid(37, 20), Zeros(20));
    // Titles issued by the beneficiary have 22 in these two columns; 11 says that the bank does
    // it.
    EXPECT_EQ(p.mid(60, 2), QStringLiteral("11"));
}

TEST(BancoBrasilRemessa400, OneTitleWithSevenDigitAgreement)
{
    BoletoBancoBrasil bb;
    TVorqTitulo& t = bb.Titulo(QStringLiteral("17"), QStringLiteral("123"));
    t.Mensagem << QStringLiteral("nao receber apos 30 dias");
    const QStringList l = Gerar400(bb);
    // Header, title line, the extra line for the fine, and trailer.
    ASSERT_EQ(l.size(), 4);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 400);
    const QDate hoje = QDate::currentDate();
    // A seven-digit agreement leaves zeros at 41 and goes to column 130 instead; the six-digit
    // case is the reverse.
    EXPECT_EQ(l[0], LinhaFixa(400)
                        .Em(1, QStringLiteral("01REMESSA01COBRANCA"))
                        .Em(27, QStringLiteral("1234500098765X000000ZELMORA COMÉRCIO LTDA"))
                        .Em(77, QStringLiteral("001BANCO DO BRASIL"))
                        .Data6(95, hoje)
                        .Em(101, QStringLiteral("0000042"))
                        .Em(130, QStringLiteral("1234567"))
                        .Em(395, QStringLiteral("000001"))
                        .Texto());
    // The leading 7 marks the seven-digit agreement form, with the full seventeen-digit number at
    // 64. The species is 01 here and 02 in the other layout for the same title. The message
    // follows directly after the state, from column 352.
    EXPECT_EQ(l[1], LinhaFixa(400)
                        .Em(1, QStringLiteral("70211222333000181"))
                        .Em(18, QStringLiteral("1234500098765X1234567CTRL-1234"))
                        .Em(64, QStringLiteral("123456700000001230000"))
                        .Em(92, QStringLiteral("0190000000"))
                        .Em(107, QStringLiteral("1701NF1234"))
                        .Em(121, QStringLiteral("1004250000000015075001") + Zeros(4))
                        .Em(148, QStringLiteral("01N2003250700") + Zeros(13) + QStringLiteral("000000") + Zeros(39))
                        .Em(219, QStringLiteral("0211444777000161PADARIA SAO JOAO LTDA"))
                        .Em(275, QStringLiteral("RUA DAS FLORES, 10, SALA 2"))
                        .Em(315, QStringLiteral("CENTRO"))
                        .Em(327, QStringLiteral("80010000CURITIBA"))
                        .Em(350, QStringLiteral("PRNAO RECEBER APOS 30 DIAS"))
                        .Em(395, QStringLiteral("000002"))
                        .Texto());
    // The line for the fine is present even without one, with code 9 and zeros.
    EXPECT_EQ(l[2], LinhaFixa(400).Em(1, QStringLiteral("5999") + Zeros(18)).Em(395, QStringLiteral("000003")).Texto());
    EXPECT_EQ(l[3], LinhaFixa(400).Em(1, QStringLiteral("9")).Em(395, QStringLiteral("000004")).Texto());
}

TEST(BancoBrasilRemessa400, SixDigitAgreementProtestDiscountAndFine)
{
    BoletoBancoBrasil bb(QStringLiteral("123456"));
    TVorqTitulo& t = bb.Titulo(QStringLiteral("17"), QStringLiteral("7"));
    t.setDataProtesto(t.Vencimento().addDays(3));
    t.Instrucao2 = QStringLiteral("5");
    t.ValorDesconto = 5;
    t.PercentualMulta = 2;
    t.DataMoraJuros = QDate(2025, 4, 11);
    t.OcorrenciaOriginal.Tipo = toRemessaConcederDesconto;
    t.Sacado.Pessoa = pOutras;
    const QStringList l = Gerar400(bb);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0].mid(40, 6), QStringLiteral("123456"));
    EXPECT_EQ(l[0].mid(107, 287), QString(287, QLatin1Char(' ')));
    const QString& d = l[1];
    EXPECT_EQ(d.left(1), QStringLiteral("1"));
    EXPECT_EQ(d.mid(31, 6), QStringLiteral("123456"));
    // Agreement, five digits of number and the check digit fill twelve columns, so the digit may
    // also be an X.
    EXPECT_EQ(d.mid(62, 12), QStringLiteral("12345600007") + bb.Banco().CalcularDigitoVerificador(t));
    EXPECT_EQ(d.mid(74, 27), QStringLiteral("0000       019") + Zeros(13));
    EXPECT_EQ(d.mid(108, 2), QStringLiteral("01"));
    // The three-day term supplies the first instruction, 03, and the title's own second
    // instruction "5" is padded to 05.
    EXPECT_EQ(d.mid(156, 4), QStringLiteral("0305"));
    // A discount without a date is written with six sevens in place of the day, followed by 5.00
    // in thirteen digits.
    EXPECT_EQ(d.mid(173, 19), QStringLiteral("7777770000000000500"));
    EXPECT_EQ(d.mid(218, 2), QStringLiteral("00"));
    // The days field stays blank, since instruction 03 already states the term.
    EXPECT_EQ(d.mid(391, 9), QStringLiteral("   000002"));
    // Code 2, the day as 110425 and the 2 per cent fine as 200 in twelve digits.
    EXPECT_EQ(l[2].left(22), QStringLiteral("5992110425000000000200"));
    // The title's instructions stay as the user set them.
    EXPECT_TRUE(t.Instrucao1.isEmpty());
}

// Short terms have an instruction of their own, such as 04 or 05, and leave the days blank. Ten
// days use 06 plus the number in the days field. With no protest the instruction is 07. A
// different instruction set on the title wins over the term, but the days are still written.
TEST(BancoBrasilRemessa400, InstructionsByProtestTerm)
{
    struct Caso {
        int dias;
        const char* instrucao1;
        const char* instrucoes;
        const char* diasCampo;
    } casos[] = {
        {0, "", "0700", "  "},   {4, "", "0400", "  "},   {5, "05", "0500", "  "},
        {10, "", "0600", "10"},  {10, "06", "0600", "10"},
        // Another first instruction than the term asks for: the title's own two, never a short line.
        {10, "09", "0900", "10"},
    };
    for (const auto& c : casos) {
        BoletoBancoBrasil bb;
        TVorqTitulo& t = bb.Titulo(QStringLiteral("17"), QStringLiteral("1"));
        t.Instrucao1 = QString::fromLatin1(c.instrucao1);
        if (c.dias)
            t.setDataProtesto(t.Vencimento().addDays(c.dias));
        QStringList l;
        bb.Banco().GerarRegistroTransacao400(t, l);
        // One title adds two lines to the list, its own and the one for the fine.
        ASSERT_EQ(l.size(), 2);
        EXPECT_EQ(l[0].size(), 400);
        EXPECT_EQ(l[0].mid(156, 4), QString::fromLatin1(c.instrucoes)) << c.dias << c.instrucao1;
        EXPECT_EQ(l[0].mid(391, 2), QString::fromLatin1(c.diasCampo)) << c.dias;
    }
    BoletoBancoBrasil bb;
    TVorqTitulo& t = bb.Titulo(QStringLiteral("17"), QStringLiteral("1"));
    // One hundred days do not fit in two digits.
    t.setDataProtesto(t.Vencimento().addDays(100));
    QStringList l;
    EXPECT_THROW(bb.Banco().GerarRegistroTransacao400(t, l), EVorqBoleto);
    // The refusal must come before anything is appended, or the caller's list would keep half a
    // title.
    EXPECT_TRUE(l.isEmpty());
}

TEST(BancoBrasilRemessa400, BankNumberedPortfoliosAndNonNumericPortfolio)
{
    BoletoBancoBrasil bb(QStringLiteral("123456"));
    TVorqTitulo& onze = bb.Titulo(QStringLiteral("11"), QStringLiteral("12"));
    bb.boleto.Cedente().CaracTitulo = tcVinculada;
    QStringList l;
    bb.Banco().GerarRegistroTransacao400(onze, l);
    // Although the title has a number, portfolio 11 with a six-digit agreement sends zeros and a
    // blank for the check digit, leaving the numbering to the bank.
    EXPECT_EQ(l[0].mid(62, 12), Zeros(11) + QStringLiteral(" "));
    // The characteristic set on the beneficiary gives this type text, after the 02 that precedes
    // it.
    EXPECT_EQ(l[0].mid(101, 5), QStringLiteral("02VIN"));

    // No number is set, so the refusal cannot come from one; letters do not fit the numeric
    // portfolio field.
    TVorqTitulo& letras = bb.boleto.CriarTituloNaLista();
    letras.setCarteira(QStringLiteral("RG"));
    EXPECT_THROW(bb.Banco().GerarRegistroTransacao400(letras, l), EVorqBoleto);
}

TEST(BancoBrasilRemessa, WholeFilesThroughTheComponent)
{
    QTemporaryDir pasta;
    for (TVorqLayoutRemessa layout : {c240, c400}) {
        BoletoBancoBrasil bb;
        bb.boleto.DirArqRemessa = pasta.path();
        // Both layouts write to the same folder, so they need different names.
        bb.boleto.NomeArqRemessa = layout == c240 ? QStringLiteral("bb.240") : QStringLiteral("bb.400");
        bb.boleto.LayoutRemessa = layout;
        bb.Titulo(QStringLiteral("17"), QStringLiteral("1"));
        bb.Titulo(QStringLiteral("17"), QStringLiteral("2"));
        const QString nome = bb.boleto.GerarRemessa(7);
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The text ends with a line break, so splitting leaves an empty last piece, which the
        // count and the loop below both leave out.
        const QList<QByteArray> linhas = f.readAll().split('\n');
        const int largura = layout == c240 ? 240 : 400;
        // 240: 2 headers, 3 segments per title, 2 trailers; 400: header, 2 lines per title, trailer.
        ASSERT_EQ(linhas.size() - 1, layout == c240 ? 10 : 6);
        // One byte more than the width remains in front of the line feed. As the beneficiary's
        // name has an accented letter, this also proves that the file uses one byte per character;
        // in UTF-8 its header would be longer.
        for (int i = 0; i + 1 < linhas.size(); ++i)
            EXPECT_EQ(linhas[i].size(), largura + 1) << i;
    }
}

// A remittance carries the payers' data: the file is its user's alone, and so are the folders made
// for it on the way.
TEST(BancoBrasilRemessa, ArquivoEPastasSoDoUsuario)
{
    QTemporaryDir pasta;
    BoletoBancoBrasil bb;
    // Neither folder exists yet, so generating the file has to create both levels, and both are
    // checked below.
    bb.boleto.DirArqRemessa = pasta.filePath(QStringLiteral("nova/remessas"));
    bb.boleto.NomeArqRemessa = QStringLiteral("bb.400");
    bb.boleto.LayoutRemessa = c400;
    bb.Titulo(QStringLiteral("17"), QStringLiteral("1"));
    const QString nome = bb.boleto.GerarRemessa(7);
    const auto soDoDono = [](const QString& caminho) {
        // Qt reports the current user's rights alongside the owner's. The user bits are removed so
        // that the comparison covers owner, group and others, where a stray right would show.
        return QFile::permissions(caminho) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    const auto rw = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    EXPECT_EQ(soDoDono(nome), rw);
    for (const char* p : {"nova", "nova/remessas"})
        EXPECT_EQ(soDoDono(pasta.filePath(QLatin1String(p))), rw | QFileDevice::ExeOwner) << p;
}

} // namespace banco_brasil_remessa
