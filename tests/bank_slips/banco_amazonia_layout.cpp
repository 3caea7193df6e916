// Banco da Amazônia slip fields: nosso-número size by agreement, its check digit, the printed
// fields and the bar code, checked against values worked out by hand from the bank's rules and
// against the independent digitable-line validator.
#include <gtest/gtest.h>

#include "banco_amazonia_fixture.h"
#include "bank_slips/banks/banco_amazonia/vorq_banco_amazonia.h"
#include "bank_slips/vorq_titulo.h"
#include "boleto_teste.h"
#include "validador_boleto.h"

using namespace vorq;
using teste_cnab::BoletoAmazonia;

namespace banco_amazonia_layout {

QString Erro(const std::function<void()>& f) { return teste_cnab::MensagemDoErro(f); }

void ChecarLinha(TVorqBanco& banco, const TVorqTitulo& t, const QString& codigo)
{
    ASSERT_EQ(codigo.size(), 44);
    const QString linha = banco.MontarLinhaDigitavel(codigo, t);
    EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(linha.toStdString()), codigo.toStdString()) << linha.toStdString();
}

TEST(BancoAmazoniaLayout, ConstantsAndPaddingOfTheBeneficiary)
{
    BoletoAmazonia a;
    TVorqBancoClass& b = a.Banco();
    EXPECT_EQ(b.Numero(), 3);
    EXPECT_EQ(b.Digito(), 5);
    EXPECT_EQ(b.Nome(), QStringLiteral("Banco da Amazônia"));
    EXPECT_EQ(b.TamanhoMaximoNossoNum(), 16);
    EXPECT_EQ(b.CodigosMoraAceitos(), QStringLiteral("123"));
    EXPECT_EQ(a.boleto.Cedente().Agencia(), QStringLiteral("123"));
    EXPECT_EQ(a.boleto.Cedente().Conta(), QStringLiteral("0098765"));
    TVorqTitulo& t = a.Titulo(QStringLiteral("1"), QStringLiteral("12"));
    EXPECT_EQ(t.Carteira(), QStringLiteral("012"));
    EXPECT_EQ(b.MontarCampoCarteira(t), QStringLiteral("012")) << "no variation after the portfolio";
    EXPECT_EQ(b.MontarCampoCodigoCedente(t), QStringLiteral("123-4 / 98765-1"));
}

TEST(BancoAmazoniaLayout, NossoNumeroSizeFollowsTheAgreement)
{
    BoletoAmazonia quatro(QStringLiteral("1234"));
    TVorqTitulo& t4 = quatro.Titulo(QStringLiteral("123456789012"));
    EXPECT_EQ(t4.NossoNumero(), QStringLiteral("0000123456789012"));
    EXPECT_EQ(quatro.Banco().MontarCampoNossoNumero(t4), QStringLiteral("0000123456789012.2"));

    BoletoAmazonia cinco(QStringLiteral("12345"));
    TVorqTitulo& t5 = cinco.Titulo(QStringLiteral("12345"));
    EXPECT_EQ(t5.NossoNumero(), QStringLiteral("0000012345"));
    EXPECT_EQ(cinco.Banco().MontarCampoNossoNumero(t5), QStringLiteral("0000012345")) << "no check digit";
    EXPECT_EQ(Erro([&] { cinco.Titulo(QStringLiteral("12345678901")); }), QStringLiteral("Tamanho Máximo do Nosso Número é: 10"));

    BoletoAmazonia vazio(QString{});
    const QString msg = QStringLiteral("Banco da Amazonia requer que o número do convênio seja informado.");
    EXPECT_EQ(Erro([&] { vazio.Titulo(QStringLiteral("1")); }), msg);
    EXPECT_EQ(Erro([&] { vazio.Banco().CalcularTamMaximoNossoNumero(QStringLiteral("1")); }), msg);
}

TEST(BancoAmazoniaLayout, CheckDigitWeighsTheFirstElevenOfSixteen)
{
    BoletoAmazonia a;
    TVorqBancoClass& b = a.Banco();
    const struct {
        const char* nosso;
        const char* digito;
    } casos[] = {
        {"1", "0"},                   // five digits or fewer: all weighted digits are zeros
        {"99999", "0"},
        {"123456789012", "2"},        // 00001234567 weighed: remainder 9
        {"100000000000", "8"},
        {"500000", "X"},              // remainder 1
        {"1000000000000000", "4"},
    };
    for (const auto& c : casos) {
        TVorqTitulo& t = a.Titulo(QString::fromLatin1(c.nosso));
        EXPECT_EQ(b.CalcularDigitoVerificador(t), QString::fromLatin1(c.digito)) << c.nosso;
    }
    EXPECT_EQ(TVorqBancoAmazonia::RestoModulo11Amazonia(QStringLiteral("00000000005")), QStringLiteral("1"));
    EXPECT_EQ(TVorqBancoAmazonia::RestoModulo11Amazonia(QStringLiteral("0000000000A")), QStringLiteral("0"))
        << "a non-digit counts 0";
}

TEST(BancoAmazoniaLayout, BarCodeWithFourAndFiveCharacterAgreements)
{
    BoletoAmazonia quatro;
    TVorqTitulo& t = quatro.Titulo(QStringLiteral("123456789012"));
    const QString codigo = quatro.Banco().MontarCodigoBarras(t);
    // bank, currency, DV, factor 10/04/2025, value, agency, agency digit, agreement, 16 digits, "8"
    EXPECT_EQ(codigo, QStringLiteral("00397104700000150751234123400001234567890128"));
    ChecarLinha(quatro.boleto.Banco(), t, codigo);

    // The slip shows ten digits and the bar code sixteen. The agreement has four places in it: a
    // five-character agreement fits when its first is a zero, and is refused otherwise, never cut
    // to its first four (another agreement at the bank).
    BoletoAmazonia cinco(QStringLiteral("01234"));
    TVorqTitulo& t5 = cinco.Titulo(QStringLiteral("12345"));
    const QString c5 = cinco.Banco().MontarCodigoBarras(t5);
    EXPECT_EQ(c5, QStringLiteral("00392104700000150751234123400000000000123458"));
    ChecarLinha(cinco.boleto.Banco(), t5, c5);
    BoletoAmazonia maior(QStringLiteral("12345"));
    TVorqTitulo& t6 = maior.Titulo(QStringLiteral("12345"));
    EXPECT_EQ(Erro([&] { maior.Banco().MontarCodigoBarras(t6); }),
              QStringLiteral("Campo convênio: \"12345\" não cabe em 4 posições e não pode ser cortado."));

    // An empty agency digit is written "0".
    quatro.boleto.Cedente().AgenciaDigito.clear();
    EXPECT_EQ(quatro.Banco().MontarCodigoBarras(t).mid(19, 8), QStringLiteral("12301234"));
}

} // namespace banco_amazonia_layout
