// Banco do Brasil slip fields: nosso-número size by agreement and portfolio, the composed number
// and its check digit, the printed texts and the bar code by agreement size, each bar code
// checked against the independent digitable-line validator.
#include <gtest/gtest.h>

#include "banco_brasil_fixture.h"
#include "validador_boleto.h"

using namespace vorq;
using teste_cnab::BoletoBancoBrasil;

namespace {

// Modulo 11 with weights 9 down to 2 from the right; the remainder itself is the digit.
QString DigitoBB(const QString& s)
{
    // A second calculation, kept apart from the bank class, so that the tests do not compare the
    // class with itself. It expects digits alone; a dash or a letter would distort the sum.
    int soma = 0, peso = 9;
    for (auto it = s.rbegin(); it != s.rend(); ++it) {
        soma += (it->unicode() - '0') * peso;
        // After weight 2 the cycle starts again at 9, so the eighth digit from the right has
        // weight 2 and the ninth has 9.
        peso = peso == 2 ? 9 : peso - 1;
    }
    // For 12340000002 the sum is 2×9 + 4×2 + 3×9 + 2×8 + 1×7 = 76, and 76 = 6×11 + 10, hence X.
    const int r = soma % 11;
    return r == 10 ? QStringLiteral("X") : QString::number(r);
}

TEST(BancoBrasilLayout, ConstantsOfTheBank)
{
    BoletoBancoBrasil bb;
    TVorqBancoClass& b = bb.Banco();
    EXPECT_EQ(b.Numero(), 1);
    EXPECT_EQ(b.Digito(), 9);
    EXPECT_EQ(b.Nome(), QStringLiteral("Banco do Brasil"));
    EXPECT_EQ(b.CodigosMoraAceitos(), QStringLiteral("123"));
    EXPECT_EQ(b.LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do Banco do Brasil"));
    // The account is stored with zeros on its left up to twelve digits, whatever length was typed.
    // Expected lines elsewhere rely on this width.
    EXPECT_EQ(bb.boleto.Cedente().Conta(), QStringLiteral("000000098765"));
    EXPECT_EQ(bb.boleto.Cedente().Agencia(), QStringLiteral("1234"));
}

// The length depends on three things together. Agreements of up to four digits give 7 and five
// digits give 5. With six digits the portfolio decides, and a twelve-digit number raises the size
// to 17 for 16 and 18 but not for 17. With seven digits the same number gives 17 for 18 but 10 for
// 16.
TEST(BancoBrasilLayout, NossoNumeroSizeByAgreementAndPortfolio)
{
    struct Caso {
        const char* convenio;
        const char* carteira;
        const char* nosso;
        int tamanho;
    } casos[] = {
        {"1234", "17", "1", 7},
        {"123", "17", "1", 7},
        {"12345", "17", "1", 5},
        {"123456", "12", "1", 5},
        {"123456", "15", "1", 5},
        {"123456", "18", "1", 5},
        {"123456", "11", "12", 11},
        {"123456", "18", "123456789012", 17},
        {"123456", "16", "123456789012", 17},
        {"123456", "17", "123456789012", 5},
        {"1234567", "18", "123456789012", 17},
        {"1234567", "16", "123456789012", 10},
        {"1234567", "17", "123", 10},
        {"12345678", "17", "1", 10},
    };
    for (const auto& c : casos) {
        // The agreement is fixed in the constructor, so each row gets its own component.
        BoletoBancoBrasil bb(QString::fromLatin1(c.convenio));
        // The third argument has no effect on the result; the odd text proves it.
        EXPECT_EQ(bb.Banco().CalcularTamMaximoNossoNumero(QString::fromLatin1(c.carteira), QString::fromLatin1(c.nosso),
                                                          QStringLiteral("ignorado")),
                  c.tamanho)
            << c.convenio << " " << c.carteira << " " << c.nosso;
    }
}

TEST(BancoBrasilLayout, SizeNeedsAgreementAndPortfolio)
{
    // Braces are needed: with parentheses this line would declare a function instead of an object.
    BoletoBancoBrasil bb{QString()};
    try {
        bb.Banco().CalcularTamMaximoNossoNumero(QStringLiteral("17"));
        // Reached when nothing was thrown; without it a missing exception would pass unnoticed.
        FAIL();
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Banco do Brasil requer que o Convênio do Cedente seja informado."));
    }
    bb.boleto.Cedente().Convenio = QStringLiteral("1234567");
    TVorqTitulo& t = bb.boleto.CriarTituloNaLista();
    try {
        // Setting the number asks the bank for its size, so the portfolio has to be set first. The
        // fixture's Titulo follows that order.
        t.setNossoNumero(QStringLiteral("1"));
        FAIL();
    } catch (const EVorqBoleto& e) {
        EXPECT_EQ(e.Mensagem(), QStringLiteral("Banco do Brasil requer que a carteira seja informada antes do Nosso Número."));
    }
    t.setCarteira(QStringLiteral("17"));
    EXPECT_THROW(t.setNossoNumero(QStringLiteral("12345678901")), EVorqBoleto); // 11 digits above the size 10
}

TEST(BancoBrasilLayout, SevenDigitAgreementPrintsTheNumberWithoutDigit)
{
    BoletoBancoBrasil bb(QStringLiteral("1234567"));
    TVorqTitulo& t = bb.Titulo(QStringLiteral("17"), QStringLiteral("123"));
    EXPECT_EQ(t.NossoNumero(), QStringLiteral("0000000123"));
    EXPECT_EQ(bb.Banco().MontarCampoNossoNumero(t), QStringLiteral("12345670000000123"));
    // The digit is still calculated, over agreement and number together, even though the printed
    // field leaves it out.
    EXPECT_EQ(bb.Banco().CalcularDigitoVerificador(t), DigitoBB(QStringLiteral("12345670000000123")));
}

TEST(BancoBrasilLayout, SixDigitAgreementComposesByPortfolio)
{
    BoletoBancoBrasil bb(QStringLiteral("123456"));
    // Portfolio 11 stores eleven digits, while the printed field has room for five after the
    // six-digit agreement.
    TVorqTitulo& onze = bb.Titulo(QStringLiteral("11"), QStringLiteral("12"));
    EXPECT_EQ(onze.NossoNumero(), QStringLiteral("00000000012"));
    // Eleven digits stored, five composed: the zeros on their left go, never a digit of the number.
    EXPECT_EQ(bb.Banco().MontarCampoNossoNumero(onze),
              QStringLiteral("12345600012-") + DigitoBB(QStringLiteral("12345600012")));
    // Six significant digits cannot fit in five places. Cutting one would point to another title,
    // so the field is refused with an error.
    TVorqTitulo& longo = bb.Titulo(QStringLiteral("11"), QStringLiteral("123456"));
    EXPECT_EQ(teste_cnab::MensagemDoErro([&] { bb.Banco().MontarCampoNossoNumero(longo); }),
              QStringLiteral("Campo nosso número: \"00000123456\" não cabe em 5 posições e não pode ser cortado."));

    // A twelve-digit number in portfolio 18 uses the free seventeen-digit form, which is printed
    // without the agreement in front and without a check digit.
    TVorqTitulo& dezoito = bb.Titulo(QStringLiteral("18"), QStringLiteral("123456789012"));
    EXPECT_EQ(dezoito.NossoNumero(), QStringLiteral("00000123456789012"));
    EXPECT_EQ(bb.Banco().MontarCampoNossoNumero(dezoito), QStringLiteral("00000123456789012"));
}

TEST(BancoBrasilLayout, CheckDigitIsTheRemainderWithXForTen)
{
    BoletoBancoBrasil bb(QStringLiteral("1234"));
    // 1234 0000002: weighted sum leaves 10; 1234 0000007 leaves 0.
    TVorqTitulo& dez = bb.Titulo(QStringLiteral("17"), QStringLiteral("2"));
    TVorqTitulo& zero = bb.Titulo(QStringLiteral("17"), QStringLiteral("7"));
    EXPECT_EQ(bb.Banco().CalcularDigitoVerificador(dez), QStringLiteral("X"));
    // For 12340000007 the sum is 7×9 + 58 = 121, which is 11×11, so the remainder is 0 and the
    // digit is plain 0.
    EXPECT_EQ(bb.Banco().CalcularDigitoVerificador(zero), QStringLiteral("0"));
    EXPECT_EQ(bb.Banco().MontarCampoNossoNumero(dez), QStringLiteral("12340000002-X"));
    EXPECT_EQ(bb.Banco().MontarCampoNossoNumero(zero), QStringLiteral("12340000007-0"));
}

TEST(BancoBrasilLayout, PrintedBeneficiaryAndPortfolio)
{
    BoletoBancoBrasil bb;
    TVorqTitulo& t = bb.Titulo(QStringLiteral("17"), QStringLiteral("1"));
    // The twelve-digit stored account is printed as a number, so its leading zeros disappear.
    EXPECT_EQ(bb.Banco().MontarCampoCodigoCedente(t), QStringLiteral("1234-5/98765-X"));
    // The slash and the variation appear when Modalidade is filled; once it is cleared, the
    // portfolio stands alone.
    EXPECT_EQ(bb.Banco().MontarCampoCarteira(t), QStringLiteral("17/19"));
    bb.boleto.Cedente().Modalidade.clear();
    EXPECT_EQ(bb.Banco().MontarCampoCarteira(t), QStringLiteral("17"));
    // An account typed with a dash is no number: the slip shows 0.
    bb.boleto.Cedente().setConta(QStringLiteral("98765-4"));
    EXPECT_EQ(bb.Banco().MontarCampoCodigoCedente(t), QStringLiteral("1234-5/0-X"));
}

// Each expected free field has 25 digits. The first row reads 1234 agreement, 0000002 number, 1234
// agency, 00098765 account, 17 portfolio. In the third row a seventeen-digit number follows the
// agreement, agency and account drop out, and 21 takes the place of the portfolio. A seven-digit
// agreement starts with six zeros.
TEST(BancoBrasilLayout, BarCodeByAgreementSizeIsReadByTheValidator)
{
    struct Caso {
        const char* convenio;
        const char* carteira;
        const char* nosso;
        const char* conta;
        const char* livre; // positions 20-44, from the position table
    } casos[] = {
        {"1234", "17", "2", "98765", "1234000000212340009876517"},
        {"123456", "17", "12", "98765", "1234560001212340009876517"},
        {"123456", "18", "123456789012", "98765", "1234560000012345678901221"},
        {"1234567", "17", "123", "98765", "0000001234567000000012317"},
        // The bar code takes the digits of an account typed with a dash.
        {"1234", "17", "2", "98765-4", "1234000000212340098765417"},
    };
    for (const auto& c : casos) {
        BoletoBancoBrasil bb(QString::fromLatin1(c.convenio));
        bb.boleto.Cedente().setConta(QString::fromLatin1(c.conta));
        TVorqTitulo& t = bb.Titulo(QString::fromLatin1(c.carteira), QString::fromLatin1(c.nosso));
        const QString codigo = bb.Banco().MontarCodigoBarras(t);
        // Bank and currency, four digits for the due date, 150.75 as ten digits of cents and the
        // free field: 43 digits, all but the check digit.
        const std::string semDigito = "0019" "1047" "0000015075" + std::string(c.livre);
        ASSERT_EQ(codigo.size(), 44) << c.convenio;
        // The check digit is worked out over the other 43 and goes in as the fifth digit, so it
        // splits the text after "0019".
        EXPECT_EQ(codigo.toStdString(),
                  semDigito.substr(0, 4) + std::to_string(teste_cnab::Mod11Febraban(semDigito)) + semDigito.substr(4))
            << c.convenio;
        // Goes back the other way: the validator has to rebuild the very same 44 digits from the
        // typed line.
        const QString linha = bb.Banco().MontarLinhaDigitavel(codigo, t);
        EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(linha.toStdString()), codigo.toStdString()) << linha.toStdString();
    }
}

TEST(BancoBrasilLayout, AgreementWithoutLayoutHasNoBarCode)
{
    BoletoBancoBrasil bb(QStringLiteral("12345678"));
    TVorqTitulo& t = bb.Titulo(QStringLiteral("17"), QStringLiteral("1"));
    // An eight-digit agreement still gets a number size of 10, so the title can be created; the
    // refusal comes with the bar code.
    EXPECT_THROW(bb.Banco().MontarCodigoBarras(t), EVorqBoleto);
    BoletoBancoBrasil outro(QStringLiteral("1234567"));
    // One thousand million is 100000000000 in cents, twelve digits for a field of ten. It needs a
    // valid agreement, or the exception could have the other cause.
    TVorqTitulo& caro = outro.Titulo(QStringLiteral("17"), QStringLiteral("1"), 1e9);
    EXPECT_THROW(outro.Banco().MontarCodigoBarras(caro), EVorqBoleto);
}

} // namespace
