// The bank layout base: due-date factor, bar-code check digit, digitable line (checked by an
// independent validator) and the error of an operation a layout does not have.
#include <gtest/gtest.h>

#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"
#include "validador_boleto.h"

using namespace vorq;

namespace {

TEST(CnabLayoutBase, FatorVencimento)
{
    const TVorqBancoClass base(nullptr);
    struct Caso {
        QDate data;
        const char* fator;
    };
    const Caso casos[] = {
        {QDate(), "0000"},
        {QDate(2000, 7, 3), "1000"},
        {QDate(2000, 7, 2), "0999"},
        {QDate(2025, 2, 21), "9999"},
        {QDate(2025, 2, 22), "1000"},
        {QDate(1998, 1, 1), "0086"},
        {QDate(1997, 10, 7), "0000"}, // 1000 days before: not above 0
        {QDate(1990, 1, 1), "0000"},
        {QDate(2049, 10, 13), "9999"}, // end of the second cycle
        {QDate(2049, 10, 14), "1000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(base.FatorVencimento(c.data), QLatin1String(c.fator)) << c.data.toString().toStdString();
}

TEST(CnabLayoutBase, DigitoGeralDoCodigoDeBarrasNuncaEZero)
{
    TVorqBancoClass base(nullptr);
    EXPECT_EQ(base.DigitoCodigoBarras(QStringLiteral("0019100000000123451234567890123456789012345")), QStringLiteral("7"));
    // Remainder 0 (all zeros) and remainder 1 give 1, never 0.
    EXPECT_EQ(base.DigitoCodigoBarras(QString(43, QLatin1Char('0'))), QStringLiteral("1"));
    // 6 x 2 = 12, remainder 1.
    EXPECT_EQ(base.DigitoCodigoBarras(QString(42, QLatin1Char('0')) + QLatin1Char('6')), QStringLiteral("1"));
    // 5 x 2 = 10: 11 - 10 = 1.
    EXPECT_EQ(base.DigitoCodigoBarras(QString(42, QLatin1Char('0')) + QLatin1Char('5')), QStringLiteral("1"));
    // 1 x 2 = 2: 11 - 2 = 9.
    EXPECT_EQ(base.DigitoCodigoBarras(QString(42, QLatin1Char('0')) + QLatin1Char('1')), QStringLiteral("9"));
}

TEST(CnabLayoutBase, LinhaDigitavelDoExemploEAceitaPeloValidador)
{
    const QString codigo = QStringLiteral("00197100000000123451234567890123456789012345");
    const QString linha = LinhaDigitavelPadrao(codigo);
    EXPECT_EQ(linha, QStringLiteral("00191.23454 67890.123457 67890.123457 7 10000000012345"));
    EXPECT_EQ(linha.size(), 54);
    EXPECT_EQ(teste_cnab::ValidarLinhaDigitavel(linha.toStdString()), codigo.toStdString());
    // Anything but 44 digits gives no line.
    EXPECT_TRUE(LinhaDigitavelPadrao(QString()).isEmpty());
    EXPECT_TRUE(LinhaDigitavelPadrao(codigo.left(43)).isEmpty());
    EXPECT_TRUE(LinhaDigitavelPadrao(codigo.left(43) + QLatin1Char('x')).isEmpty());
}

TEST(CnabLayoutBase, OperacaoQueOLayoutNaoTemDizQualEDeQueBanco)
{
    TVorqBancoClass base(nullptr);
    QStringList lista;
    struct Caso {
        std::function<void()> chamada;
        const char* mensagem;
    };
    const Caso casos[] = {
        {[&] { base.GerarRegistroHeader240(1); }, "Função GerarRemessa240 não implementada  para o banco Não definido"},
        {[&] { base.GerarRegistroHeader400(1, lista); }, "Função GerarRemessa400 não implementada  para o banco Não definido"},
        {[&] { base.LerRetorno400(lista); }, "Função LerRetorno400 não implementada  para o banco Não definido"},
        {[&] { base.LerRetorno240(lista); }, "Função LerRetorno240 não implementada  para o banco Não definido"},
    };
    for (const auto& c : casos) {
        try {
            c.chamada();
            ADD_FAILURE() << c.mensagem;
        } catch (const EVorqBoleto& e) {
            EXPECT_EQ(e.Mensagem(), QString::fromUtf8(c.mensagem));
        }
    }
    EXPECT_EQ(base.LocalPagamentoPadrao(), QStringLiteral("Pagar preferencialmente nas agencias do Não definido"));
}

} // namespace
