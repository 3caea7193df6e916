// Itaú slip fields: the DAC by carteira, the printed nosso número and beneficiary code, and the
// bar code (its digitable line checked by the independent validator).
#include <gtest/gtest.h>

#include "itau_fixture.h"
#include "validador_boleto.h"

using namespace vorq;

namespace {

// Each test starts from agency 0057 and account 12345-6, the values behind the expected digits
// below.
struct ItauLayout : ::testing::Test {
    teste_cnab::BoletoItau b;
};

TEST_F(ItauLayout, ConfiguracaoDoBanco)
{
    const TVorqBanco& banco = b.boleto.Banco();
    EXPECT_EQ(banco.Numero(), 341);
    EXPECT_EQ(banco.Digito(), 7);
    EXPECT_EQ(banco.Nome(), QStringLiteral("Banco Itau"));
    EXPECT_EQ(banco.TamanhoMaximoNossoNum(), 8);
    EXPECT_EQ(banco.TamanhoAgencia(), 4);
    EXPECT_EQ(banco.TamanhoConta(), 5);
    EXPECT_EQ(banco.TamanhoCarteira(), 3);
    // The fixture sets "57"; the getter gives the agency filled to the bank's four digits.
    EXPECT_EQ(b.boleto.Cedente().Agencia(), QStringLiteral("0057"));
}

TEST_F(ItauLayout, DacPorCarteira)
{
    // A carteira and number, and the printed field "carteira/number-digit" expected from them.
    struct Caso {
        const char* carteira;
        const char* nosso;
        const char* campo;
    };
    // 109 weighs 0057 12345 109 12345678 (sum 80 -> 0); 112 is listed and weighs only 112 12345678
    // (sum 45 -> 5); 102 with 00000001 weighs agency and account (sum 39 -> 1).
    const Caso casos[] = {
        {"109", "12345678", "109/12345678-0"},
        {"112", "12345678", "112/12345678-5"},
        {"102", "1", "102/00000001-1"},
    };
    for (const auto& c : casos) {
        TVorqTitulo& t = b.Titulo(QLatin1String(c.carteira), QLatin1String(c.nosso));
        EXPECT_EQ(b.Banco().MontarCampoNossoNumero(t), QLatin1String(c.campo)) << c.carteira;
        // Index 13 is the digit after the dash: three for the carteira, the slash, eight for the
        // number and the dash come before it.
        EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), QString(QLatin1Char(c.campo[13]))) << c.carteira;
    }
    // Every listed carteira ignores the beneficiary's account; another one does not.
    for (const char* listada : {"116", "117", "119", "134", "135", "136", "104", "147", "105", "112", "212", "166",
                                "113", "126", "131", "145", "150", "168"}) {
        TVorqTitulo& t = b.Titulo(QLatin1String(listada), QStringLiteral("12345678"));
        const QString antes = b.Banco().CalcularDigitoVerificador(t);
        // Changed after the title exists, which shows that the digit is worked out from the
        // account at the time of the call.
        b.boleto.Cedente().setConta(QStringLiteral("12346"));
        EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), antes) << listada;
        // Put back so that the next carteira starts from the same account.
        b.boleto.Cedente().setConta(QStringLiteral("12345"));
    }
    TVorqTitulo& t = b.Titulo(QStringLiteral("109"), QStringLiteral("12345678"));
    b.boleto.Cedente().setConta(QStringLiteral("12346"));
    // The last account digit has weight 1, so going from 5 to 6 raises the sum from 80 to 81, and
    // the digit becomes 9.
    EXPECT_EQ(b.Banco().CalcularDigitoVerificador(t), QStringLiteral("9"));
}

TEST_F(ItauLayout, CodigoDoCedente)
{
    EXPECT_EQ(b.Banco().MontarCampoCodigoCedente(b.Titulo()), QStringLiteral("0057/12345-6"));
}

TEST_F(ItauLayout, CodigoDeBarrasELinhaDigitavel)
{
    TVorqTitulo& t = b.Titulo(); // 109/12345678-0, due 2025-04-10 (factor 1047), 150.75
    const QString codigo = b.Banco().MontarCodigoBarras(t);
    ASSERT_EQ(codigo.size(), 44);
    EXPECT_EQ(codigo.left(4), QStringLiteral("3419"));
    // The general check digit, at index 4, is left out here and covered by the whole-code
    // comparison below. Factor 1047 is 47 days after 22 February 2025, when the count restarted at
    // 1000.
    EXPECT_EQ(codigo.mid(5), QStringLiteral("1047") + QStringLiteral("0000015075") + QStringLiteral("109") +
                                 QStringLiteral("12345678") + QStringLiteral("0") + QStringLiteral("0057123456") +
                                 QStringLiteral("000"));
    const QString linha = b.boleto.Banco().MontarLinhaDigitavel(codigo, t);
    EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(linha.toStdString()), codigo.toStdString()) << linha.toStdString();

    // Many slips over both DAC rules, each line accepted by the validator.
    for (int i = 1; i <= 200; ++i) {
        // Odd turns use 109, which weighs the account, and even ones 112, which does not. The
        // largest number, 200 x 7919 = 1583800, still fits in eight digits.
        TVorqTitulo& x = b.Titulo(i % 2 ? QStringLiteral("109") : QStringLiteral("112"), QString::number(i * 7919));
        // Due dates run from June 2024 to February 2027 and so cross the factor's restart: turn 53
        // falls on 21 February 2025 (9999) and turn 54 on 26 February (1004).
        x.setVencimento(QDate(2024, 6, 1).addDays(i * 5));
        x.ValorDocumento = i * 13.37;
        const QString c = b.Banco().MontarCodigoBarras(x);
        // ASSERT rather than EXPECT, as the slices below mean nothing in a code of another length.
        ASSERT_EQ(c.size(), 44);
        EXPECT_EQ(c.mid(19, 3), x.Carteira());
        EXPECT_EQ(c.mid(22, 8), x.NossoNumero());
        EXPECT_EQ(c.mid(30, 1), b.Banco().CalcularDigitoVerificador(x));
        EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(b.Banco().MontarLinhaDigitavel(c, x).toStdString()), c.toStdString());
    }
}

TEST_F(ItauLayout, CodigoDeBarrasRecusaContaForaDoFormato)
{
    // A short account would leave the code under 44 digits; a letter would leave it unreadable.
    TVorqTitulo& t = b.Titulo();
    b.boleto.Cedente().ContaDigito = QString();
    EXPECT_THROW(b.Banco().MontarCodigoBarras(t), EVorqBoleto);
    // Each field is mended before the next one is spoiled, so every exception has a single cause.
    b.boleto.Cedente().ContaDigito = QStringLiteral("6");
    t.setCarteira(QStringLiteral("RG"));
    EXPECT_THROW(b.Banco().MontarCodigoBarras(t), EVorqBoleto);
    t.setCarteira(QStringLiteral("109"));
    t.ValorDocumento = 123456789.0; // 12345678900 cents: 11 digits
    EXPECT_THROW(b.Banco().MontarCodigoBarras(t), EVorqBoleto);
}

} // namespace
