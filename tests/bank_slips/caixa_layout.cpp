// Caixa slip fields: modality from the portfolio and issuer, the full nosso número and its check
// digit, the beneficiary digit, the printed fields and the bar code, checked against values
// worked out by hand and against the independent digitable-line validator.
#include <gtest/gtest.h>

#include "bank_slips/vorq_titulo.h"
#include "caixa_fixture.h"
#include "validador_boleto.h"

using namespace vorq;
using teste_cnab::BoletoCaixa;

namespace {

// Caixa's modulo 11 written the usual way (weights 2..9 from the right, 11 - remainder, above 9
// is 0), independent of the layout's weights 9..2 with the remainder taken as the digit.
QString DigitoCaixa(const QString& s)
{
    // Worked example with 14000000000000123: from the right 3x2 + 2x3 + 1x4 = 16, then 4x9 + 1x2 =
    // 38, together 54. The remainder by 11 is 10, and 11 - 10 gives the digit 1.
    int soma = 0, peso = 2;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        soma += s.at(i).digitValue() * peso;
        // The weight returns to 2 after 9, so the ninth digit from the right weighs the same as
        // the first.
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int d = 11 - soma % 11;
    // Remainder 0 gives 11 and remainder 1 gives 10; neither is a single digit and both become 0.
    return QString::number(d > 9 ? 0 : d);
}

// Compared as a whole, CR LF and quotes included, so rewording the component's message means
// changing it here too.
const QString MensagemCarteira = QStringLiteral("Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"");

} // namespace

TEST(CaixaLayout, ConstantsOfTheBank)
{
    BoletoCaixa b;
    TVorqCaixaEconomica& c = b.Caixa();
    EXPECT_EQ(c.Numero(), 104);
    EXPECT_EQ(c.Digito(), 0);
    EXPECT_EQ(c.Nome(), QStringLiteral("Caixa Economica Federal"));
    EXPECT_EQ(c.TamanhoAgencia(), 5);
    EXPECT_EQ(c.TamanhoConta(), 10);
    EXPECT_EQ(c.TamanhoCarteira(), 2);
    EXPECT_EQ(c.TamanhoMaximoNossoNum(), 15);
    EXPECT_EQ(c.CodigosMoraAceitos(), QStringLiteral("12"));
    EXPECT_EQ(b.boleto.Banco().LocalPagamento(), QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite"));
    // Stops the test if the list is empty, since first() on an empty list is not allowed. The size
    // check on the split lines protects the indexes below in the same way.
    ASSERT_EQ(c.OrientacoesBanco().size(), 1);
    const QStringList linhas = c.OrientacoesBanco().first().split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(linhas[0], QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) "));
    EXPECT_EQ(linhas[1], QStringLiteral("Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 "));
    EXPECT_EQ(linhas[2], QStringLiteral("Ouvidoria: 0800 725 7474"));
    // Just the two ends of the last line are compared, with their padding blanks; the middle
    // appears in the failure message if they differ.
    EXPECT_TRUE(linhas[3].startsWith(QStringLiteral("     w")) && linhas[3].endsWith(QStringLiteral("r      ")))
        << linhas[3].toStdString();
    // The fixture set "1234"; the stored branch is filled with a zero to the five digits of
    // TamanhoAgencia.
    EXPECT_EQ(b.boleto.Cedente().Agencia(), QStringLiteral("01234"));
}

TEST(CaixaLayout, ModalityByPortfolioAndIssuer)
{
    BoletoCaixa b;
    // The first digit of the modality comes from the portfolio, 1 for RG and 2 for SR. The second
    // comes from the issuer, 4 when the beneficiary sends the slip and 1 when the bank does, so RG
    // with tceBanco is 11.
    struct Caso {
        const char* carteira;
        TVorqCarteiraEnvio envio;
        int modalidade;
    } casos[] = {{"RG", tceCedente, 14}, {"RG", tceBanco, 11}, {"SR", tceCedente, 24}, {"SR", tceBanco, 21}};
    for (const Caso& c : casos) {
        TVorqTitulo& t = b.Titulo(QLatin1String(c.carteira));
        t.CarteiraEnvio = c.envio;
        SCOPED_TRACE(c.carteira);
        EXPECT_EQ(b.Caixa().CalcularCodigoModalidade(t.Carteira(), t), c.modalidade);
        EXPECT_EQ(b.Caixa().MontarCodigoModalidade(t), QString::number(c.modalidade));
        // The full number is the two modality digits followed by the nosso número filled to 15, 17
        // digits in all.
        EXPECT_EQ(b.Caixa().MontarNossoNumeroCompleto(t), QString::number(c.modalidade) + QStringLiteral("000000000000123"));
    }
}

TEST(CaixaLayout, AnyOtherPortfolioIsRefusedByEveryOperationThatNeedsIt)
{
    // The comparison is case-sensitive, so "rg" is refused just like an unknown or an empty
    // portfolio.
    for (const char* carteira : {"rg", "01", "CS", ""}) {
        BoletoCaixa b;
        TVorqTitulo& t = b.Titulo(QLatin1String(carteira));
        SCOPED_TRACE(carteira);
        // The lambdas hold references to this pass's component and title, so the array has to be
        // built inside the loop. The 240 and 400 records are requested without a header first: the
        // portfolio must be refused regardless.
        const std::function<void()> operacoes[] = {
            [&] { b.Caixa().MontarCodigoModalidade(t); },
            [&] { b.Caixa().MontarNossoNumeroCompleto(t); },
            [&] { b.Caixa().CalcularDigitoVerificador(t); },
            [&] { b.Caixa().MontarCampoNossoNumero(t); },
            [&] { b.Caixa().MontarCodigoBarras(t); },
            [&] { b.Caixa().GerarRegistroTransacao240(t); },
            [&] {
                QStringList l;
                b.Caixa().GerarRegistroTransacao400(t, l);
            },
        };
        for (const auto& op : operacoes) {
            // A try block is used instead of EXPECT_THROW because the text of the refusal is
            // checked as well. ADD_FAILURE does not end the test, so the remaining operations
            // still run.
            try {
                op();
                ADD_FAILURE() << "no refusal";
            } catch (const EVorqBoleto& e) {
                EXPECT_EQ(e.Mensagem(), MensagemCarteira);
            }
        }
    }
}

TEST(CaixaLayout, NossoNumeroCheckDigit)
{
    struct Caso {
        const char* carteira;
        TVorqCarteiraEnvio envio;
        const char* nosso;
        const char* digito;
    } casos[] = {
        {"RG", tceCedente, "123", "1"},
        {"SR", tceBanco, "123", "4"},
        {"RG", tceCedente, "9", "0"}, // remainder 10 under weights 9..2
        {"RG", tceCedente, "3", "0"}, // remainder 0
    };
    for (const Caso& c : casos) {
        BoletoCaixa b;
        TVorqTitulo& t = b.Titulo(QLatin1String(c.carteira), QLatin1String(c.nosso));
        t.CarteiraEnvio = c.envio;
        const QString n17 = b.Caixa().MontarNossoNumeroCompleto(t);
        SCOPED_TRACE(n17.toStdString());
        // Checks the expected digit against the independent calculation first, which tells a wrong
        // row apart from a wrong component. For SR sent by the bank the sum is 16 + 1x9 + 2x2 =
        // 29, remainder 7, digit 4.
        EXPECT_EQ(DigitoCaixa(n17), QLatin1String(c.digito)) << "the table itself";
        EXPECT_EQ(b.Caixa().CalcularDigitoVerificador(t), QLatin1String(c.digito));
        EXPECT_EQ(b.Caixa().MontarCampoNossoNumero(t), n17 + QLatin1Char('-') + QLatin1String(c.digito));
    }
}

TEST(CaixaLayout, BeneficiaryCheckDigitAndPrintedField)
{
    BoletoCaixa b;
    TVorqTitulo& t = b.Titulo();
    // 123456 gives 12 + 15 + 16 + 15 + 12 + 7 = 77, a multiple of 11, hence the digit 0.
    EXPECT_EQ(b.Caixa().CalcularDVCedente(t), QStringLiteral("0"));
    // The branch is printed with four digits although it is stored as 01234.
    EXPECT_EQ(b.Caixa().MontarCampoCodigoCedente(t), QStringLiteral("1234/123456-0"));

    // Six digits, the zeros on their left aside; a shorter code counts whole. A longer one is
    // refused, never cut to its last six (another beneficiary).
    b.boleto.Cedente().CodigoCedente = QStringLiteral("00123456");
    EXPECT_EQ(b.Caixa().CalcularDVCedente(t), QStringLiteral("0"));
    b.boleto.Cedente().CodigoCedente = QStringLiteral("99123456");
    EXPECT_EQ(teste_cnab::MensagemDoErro([&] { b.Caixa().MontarCampoCodigoCedente(t); }),
              QStringLiteral("Campo código do cedente: \"99123456\" não cabe em 6 posições e não pode ser cortado."));
    b.boleto.Cedente().CodigoCedente = QStringLiteral("1234");
    EXPECT_EQ(b.Caixa().CalcularDVCedente(t), DigitoCaixa(QStringLiteral("1234")));
    // The short code is printed without filling. Its digit is 3 because 8 + 9 + 8 + 5 = 30 leaves
    // 8, and 11 - 8 = 3.
    EXPECT_EQ(b.Caixa().MontarCampoCodigoCedente(t), QStringLiteral("1234/1234-3"));
}

TEST(CaixaLayout, BarCodeWorkedOutByHand)
{
    // The first code reads as 104 for the bank, 9 for the currency, 1 as the general check digit,
    // 1047 as the due date factor of 10 April 2025 and 0000015075 in centavos. The free field
    // follows: 1234560 (code and its digit), 000, 1, 000, 4, 000000123 and a final digit 0. In the
    // second row the code 1234 is filled to 001234 before its digit 3.
    struct Caso {
        const char* carteira;
        TVorqCarteiraEnvio envio;
        const char* cedente;
        const char* codigo;
    } casos[] = {
        {"RG", tceCedente, "123456", "10491104700000150751234560000100040000001230"},
        {"SR", tceBanco, "1234", "10496104700000150750012343000200010000001237"},
    };
    for (const Caso& c : casos) {
        BoletoCaixa b;
        b.boleto.Cedente().CodigoCedente = QLatin1String(c.cedente);
        TVorqTitulo& t = b.Titulo(QLatin1String(c.carteira));
        t.CarteiraEnvio = c.envio;
        const QString codigo = b.boleto.Banco().MontarCodigoBarras(t);
        SCOPED_TRACE(c.carteira);
        EXPECT_EQ(codigo, QLatin1String(c.codigo));
        // Must stop the test on a wrong size, because the fixed indexes below would otherwise run
        // past the end.
        ASSERT_EQ(codigo.size(), 44);
        // Positions 30 and 34 carry the portfolio and issuer digits of the modality.
        EXPECT_EQ(codigo.at(29), b.Caixa().MontarCodigoModalidade(t).at(0));
        EXPECT_EQ(codigo.at(33), b.Caixa().MontarCodigoModalidade(t).at(1));
        // The last position is the check digit of the 24 free field digits before it, positions 20
        // to 43.
        EXPECT_EQ(codigo.mid(43), DigitoCaixa(codigo.mid(19, 24)));
        const QString linha = b.boleto.Banco().MontarLinhaDigitavel(codigo, t);
        // The validator rebuilds the bar code from the typed line, so equality shows that the line
        // lost or moved nothing.
        EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(linha.toStdString()), codigo.toStdString()) << linha.toStdString();
    }
}

TEST(CaixaLayout, BarCodeRefusesWhatItCannotCarry)
{
    BoletoCaixa b;
    TVorqTitulo& t = b.Titulo();
    b.boleto.Cedente().CodigoCedente = QStringLiteral("1234567");
    EXPECT_THROW(b.Caixa().MontarCodigoBarras(t), EVorqBoleto);
    b.boleto.Cedente().CodigoCedente = QStringLiteral("12A456");
    EXPECT_THROW(b.Caixa().MontarCodigoBarras(t), EVorqBoleto);
    // A valid code is put back so that the amount is the sole reason left for a refusal.
    b.boleto.Cedente().CodigoCedente = QStringLiteral("123456");
    // In centavos this is 10000000000, eleven digits for a field of ten. One centavo less, tried
    // next, is the largest amount that fits and must fill it with nines.
    t.ValorDocumento = 100000000.00;
    EXPECT_THROW(b.Caixa().MontarCodigoBarras(t), EVorqBoleto);
    t.ValorDocumento = 99999999.99;
    EXPECT_EQ(b.Caixa().MontarCodigoBarras(t).mid(9, 10), QStringLiteral("9999999999"));
}

TEST(CaixaLayout, EverySlipOfASpreadOfValuesAndDatesPassesTheValidator)
{
    // Two portfolios, two issuers, five dates and four amounts make 80 slips, added to the same
    // component.
    BoletoCaixa b;
    int n = 0;
    for (const char* carteira : {"RG", "SR"})
        for (TVorqCarteiraEnvio envio : {tceCedente, tceBanco})
            for (int dia : {0, 1, 9000, 9001, 9400})
                for (double valor : {0.01, 1.0, 150.75, 12345.67}) {
                    // The counter gives each title its own nosso número, from 1037 in steps of 37,
                    // so the check digits vary along the spread.
                    TVorqTitulo& t = b.Titulo(QLatin1String(carteira), QString::number(1000 + 37 * ++n), valor);
                    t.CarteiraEnvio = envio;
                    t.setVencimento(QDate(2000, 7, 3).addDays(dia));
                    const QString codigo = b.Caixa().MontarCodigoBarras(t);
                    // ASSERT ends the test at the first bad slip instead of repeating what may be
                    // one cause up to 80 times.
                    ASSERT_EQ(codigo.size(), 44);
                    const std::string lido = teste_cnab::ValidarLinhaDigitavel(b.Caixa().MontarLinhaDigitavel(codigo, t).toStdString());
                    ASSERT_EQ(lido, codigo.toStdString()) << carteira << " " << dia << " " << valor;
                    ASSERT_EQ(codigo.mid(43), DigitoCaixa(codigo.mid(19, 24)));
                }
}
