// Banestes slip fields: the two nosso-número check digits, the ASBACE key and the bar code,
// checked against values worked out by hand from the bank's rules and against the independent
// digitable-line validator.
#include <gtest/gtest.h>

#include "banestes_fixture.h"
#include "bank_slips/vorq_titulo.h"
#include "validador_boleto.h"

using namespace vorq;
using teste_cnab::BoletoBanestes;
using teste_cnab::ErroBoleto;

namespace {

TEST(BanestesLayout, ConstantsAndSlipFields)
{
    BoletoBanestes b;
    TVorqBancoBanestes& banco = b.Banco();
    EXPECT_EQ(banco.Numero(), 21);
    EXPECT_EQ(banco.Digito(), 3);
    EXPECT_EQ(banco.Nome(), QStringLiteral("Banestes"));
    EXPECT_EQ(b.boleto.Cedente().Agencia(), QStringLiteral("123"));
    EXPECT_EQ(b.boleto.Cedente().Conta(), QStringLiteral("00012345678"));
    TVorqTitulo& t = b.Titulo(QStringLiteral("12345678"));
    EXPECT_EQ(banco.MontarCampoNossoNumero(t), QStringLiteral("12345678-90"));
    EXPECT_EQ(banco.MontarCampoCodigoCedente(t), QStringLiteral("123/00012345678"));
    EXPECT_EQ(ErroBoleto([&] { t.setNossoNumero(QStringLiteral("123456789")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 8"));
    // The beneficiary needs no check digits at this bank.
    EXPECT_NO_THROW(b.boleto.ChecarDadosObrigatorios());
}

TEST(BanestesLayout, TwoCheckDigitsOfTheNossoNumero)
{
    BoletoBanestes b;
    const struct {
        const char* nosso;
        const char* digitos;
    } casos[] = {{"12345678", "90"}, {"4", "34"}, {"123", "60"}};
    for (const auto& c : casos)
        EXPECT_EQ(b.Banco().CalcularDigitoVerificador(b.Titulo(QString::fromLatin1(c.nosso))), QString::fromLatin1(c.digitos))
            << c.nosso;
}

TEST(BanestesLayout, AsbaceKeyAndItsRetryOnRemainderOne)
{
    BoletoBanestes b;
    TVorqBancoBanestes& banco = b.Banco();
    TVorqTitulo& t = b.Titulo(QStringLiteral("12345678"));
    EXPECT_EQ(banco.CalcularCampoASBACE(t), QStringLiteral("1234567800012345678402103"));
    EXPECT_EQ(banco.ASBACE(), QString()) << "only a bar code keeps the key";
    banco.MontarCodigoBarras(t);
    EXPECT_EQ(banco.ASBACE(), QStringLiteral("1234 5678 0001 2345 6784 0210 3"));

    // K1 first 0 gives remainder 1: K1 becomes 1 and K2 is 8.
    TVorqTitulo& quatro = b.Titulo(QStringLiteral("4"));
    EXPECT_EQ(banco.CalcularCampoASBACE(quatro), QStringLiteral("0000000400012345678402118"));

    banco.setASBACE(QStringLiteral("0000000400012345678402118"));
    EXPECT_EQ(banco.ASBACE(), QStringLiteral("0000 0004 0001 2345 6784 0211 8"));

    // A modality of its own replaces the default 4.
    b.boleto.Cedente().Modalidade = QStringLiteral("7");
    EXPECT_EQ(banco.CalcularCampoASBACE(t).mid(19, 4), QStringLiteral("7021"));
}

TEST(BanestesLayout, AsbaceRefusesWhatIsNotItsDigits)
{
    BoletoBanestes b;
    TVorqBancoBanestes& banco = b.Banco();
    TVorqTitulo& t = b.Titulo(QStringLiteral("1"));
    b.boleto.Cedente().Modalidade = QStringLiteral("12");
    EXPECT_EQ(ErroBoleto([&] { banco.CalcularCampoASBACE(t); }),
              QStringLiteral("Modalidade \"12\" inválida para o Banestes: informe um dígito."));
    b.boleto.Cedente().Modalidade.clear();
    b.boleto.Cedente().setConta(QStringLiteral("1234-5678"));
    const QString erro = ErroBoleto([&] { banco.MontarCodigoBarras(t); });
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Não foi possível calcular a chave ASBACE do título NF1234"))) << erro.toStdString();
    b.boleto.Cedente().setConta(QStringLiteral("A2345678901"));
    EXPECT_NE(ErroBoleto([&] { banco.CalcularCampoASBACE(t); }), QStringLiteral("(sem erro)"));
}

TEST(BanestesLayout, BarCodeCarriesTheKey)
{
    BoletoBanestes b;
    TVorqTitulo& t = b.Titulo(QStringLiteral("123"));
    const QString codigo = b.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(codigo, QStringLiteral("02199104700000150750000012300012345678402178"));
    const QString linha = b.boleto.Banco().MontarLinhaDigitavel(codigo, t);
    EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(linha.toStdString()), codigo.toStdString()) << linha.toStdString();
    EXPECT_EQ(b.Banco().ASBACE().remove(QLatin1Char(' ')), codigo.mid(19));
}

} // namespace
