#include "app/formatacao.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <cctype>
#include <clocale>
#include <limits>
#include <stdexcept>

namespace {

// The formatting tables run under the C locale and under the Brazilian one the program runs in
// (both the C library's and Qt's default), so no routine leans on the process locale.
class ComLocal : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        const char* nome = GetParam();
        ASSERT_NE(std::setlocale(LC_ALL, nome), nullptr) << nome << " locale missing (Debian package locales-all)";
        QLocale::setDefault(QString::fromLatin1(nome) == QLatin1String("C") ? QLocale::c()
                                                                             : QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    void TearDown() override
    {
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
    }
};
class FormatacaoMoeda : public ComLocal {};
class FormatacaoTexto : public ComLocal {};
class FormatacaoNumeros : public ComLocal {};

std::string nomeLocal(const ::testing::TestParamInfo<const char*>& i)
{
    std::string n = i.param;
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Locais, FormatacaoMoeda, ::testing::Values("C", "pt_BR.UTF-8"), nomeLocal);
INSTANTIATE_TEST_SUITE_P(Locais, FormatacaoTexto, ::testing::Values("C", "pt_BR.UTF-8"), nomeLocal);
INSTANTIATE_TEST_SUITE_P(Locais, FormatacaoNumeros, ::testing::Values("C", "pt_BR.UTF-8"), nomeLocal);

struct Caso {
    const char* entrada;
    const char* esperado;
};

TEST_P(FormatacaoMoeda, TextoParaMoedaEPercentual)
{
    const Caso moeda[] = {{"", "0,00"},          {"0", "0,00"},           {"1234,5", "1.234,50"},
                          {"-1234,567", "-1.234,57"}, {"1234567,005", "1.234.567,01"},
                          {"999,995", "1.000,00"}, {" 12 ", "12,00"},       {"-0,001", "0,00"},
                          {"1,5E3", "1.500,00"},   {"123456789012,34", "123.456.789.012,34"}};
    for (const auto& c : moeda)
        EXPECT_EQ(StrToMoeda(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;

    const Caso percentual[] = {{"12,5", "12,50%"}, {"", "0,00%"}, {"1234,5", "1234,50%"}, {"-0,125", "-0,13%"}};
    for (const auto& c : percentual)
        EXPECT_EQ(StrToPercentual(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;

    EXPECT_EQ(StrToMoeda4("1234,5", 4), "1.234,5000");
    EXPECT_EQ(StrToMoeda4("0,00005"), "0,0000"); // a fifth decimal is below the money precision
    EXPECT_EQ(StrToMoeda4(""), "0,0000");
}

TEST_P(FormatacaoMoeda, ValorParaMoedaEPercentual)
{
    EXPECT_EQ(FloatToMoeda(-1234.567), "-1.234,57");
    EXPECT_EQ(FloatToMoeda(1234.5), "1.234,50");
    EXPECT_EQ(FloatToMoeda(0), "0,00");
    EXPECT_EQ(FloatToMoeda(0.005), "0,01"); // halves away from zero
    EXPECT_EQ(FloatToMoeda(-0.005), "-0,01");
    // Rounded once from the value: never at four places first (0.1250), nor on its binary fraction.
    EXPECT_EQ(FloatToMoeda(0.12499), "0,12");
    EXPECT_EQ(FloatToMoeda(8.075), "8,08");
    EXPECT_EQ(FloatToMoeda(1e12), "1.000.000.000.000,00");
    EXPECT_EQ(FloatToMoeda4(4, 1234.5), "1.234,5000");
    EXPECT_EQ(FloatToMoeda4(2, 0.1234), "0,1234"); // always four decimals
    EXPECT_EQ(FloatToPercentual(1234.5), "1234,50%");
    EXPECT_EQ(FloatToPercentual(7), "7,00%");
}

TEST_P(FormatacaoMoeda, TextoForaDoFormatoFalha)
{
    // Thousands points must be removed first; anything else that is not a number fails too.
    for (const char* t : {"1.234,56", "12,3x", "abc", "-", ",", "1,2,3", "1e", "1.5"})
        EXPECT_THROW(StrToMoeda(QString::fromUtf8(t)), std::invalid_argument) << t;
    EXPECT_THROW(StrToPercentual("12%"), std::invalid_argument);
    EXPECT_THROW(StrToMoeda("99999999999999999999"), std::invalid_argument);
    EXPECT_EQ(StrToMoeda(RetirarPontos("1.234,56")), "1.234,56");
    try {
        StrToMoeda("12,3x");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "'12,3x' is not a valid floating point value");
    }
}

TEST_P(FormatacaoMoeda, ValorForaDaFaixaFalha)
{
    EXPECT_THROW(FloatToMoeda(1e15), std::invalid_argument);
    EXPECT_THROW(FloatToMoeda(-1e16), std::invalid_argument);
    EXPECT_THROW(FloatToMoeda(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(FloatToPercentual(std::numeric_limits<double>::infinity()), std::invalid_argument);
    EXPECT_EQ(FloatToMoeda(9e14), "900.000.000.000.000,00");
}

TEST_P(FormatacaoTexto, PercentualToStr)
{
    const Caso casos[] = {{"", "0"},          {"1.012,5%", "1012,5"}, {"12,50%", "12,5"}, {"3%", "3"},
                          {"0,125%", "0,12"}, {"12,355", "12,36"},  {"-7,25%", "-7,25"}, {"%%5%", "5"}};
    for (const auto& c : casos)
        EXPECT_EQ(PercentualToStr(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;
    EXPECT_THROW(PercentualToStr("abc%"), std::invalid_argument);
}

TEST_P(FormatacaoTexto, RetirarPontos)
{
    EXPECT_EQ(RetirarPontos(""), "0,0");
    EXPECT_EQ(RetirarPontos("1.234.567,89"), "1234567,89");
    EXPECT_EQ(RetirarPontos("..."), "");
}

TEST_P(FormatacaoTexto, AplicarMascara)
{
    struct {
        const char* texto;
        const char* mascara;
        const char* esperado;
    } casos[] = {
        {"01012020", "99/99/9999", "01/01/2020"},
        {"01/01/2020", "99/99/9999", "01/01/2020"}, // literals already in place
        {"12345678", "99999-999", "12345-678"},
        {"12.345.678/0001-9", "99.999.999/9999-99", "12.345.678/0001-9"},
        // Positions past the text's starting length are not revisited: a whole CNPJ pasted at once
        // misses its last literal, while typing it gives every one.
        {"12345678000199", "99.999.999/9999-99", "12.345.678/000199"},
        {"", "999.999.999-99", ""},
        {"123456789012", "999.999.999-99", "123.456.789-012"}, // more digits than fit stay
        {"12345-6789", "99999-999", "12345-6789"},
        {"1234a-678", "99999-999", "1234a-678"},
        {"1234a56789", "99999-999", "12345-6789"}, // a stray letter one past the mask length goes
        // "A" places take letters too (a CNPJ's first twelve), and the marks go in before them
        {"12.ABC.345/01DE-35", "AA.AAA.AAA/AAAA-99", "12.ABC.345/01DE-35"},
        {"12ABC34501DE35", "AA.AAA.AAA/AAAA-99", "12.ABC.345/01DE35"},
        {"12345678000199", "AA.AAA.AAA/AAAA-99", "12.345.678/000199"},
        {"12a", "99/99/9999", "12a"}, // a mask of digits only still puts no mark before a letter
    };
    for (const auto& c : casos)
        EXPECT_EQ(AplicarMascara(QString::fromUtf8(c.texto), QString::fromUtf8(c.mascara)),
                  QString::fromUtf8(c.esperado))
            << c.texto;
}

TEST_P(FormatacaoTexto, AplicarMascaraDigitandoCpf)
{
    // Each keystroke appends a digit and runs the mask over the whole text again.
    const QString mascara = QStringLiteral("999.999.999-99");
    const char* esperados[] = {"1",           "12",           "123",           "123.4",
                               "123.45",      "123.456",      "123.456.7",     "123.456.78",
                               "123.456.789", "123.456.789-0", "123.456.789-01"};
    QString texto;
    const QString digitos = QStringLiteral("12345678901");
    for (int i = 0; i < digitos.size(); ++i) {
        texto = AplicarMascara(texto + digitos[i], mascara);
        EXPECT_EQ(texto, QString::fromUtf8(esperados[i]));
    }
}

TEST_P(FormatacaoTexto, AplicarMascaraDigitandoCnpjComLetras)
{
    const QString mascara = QStringLiteral("AA.AAA.AAA/AAAA-99");
    const QString digitado = QStringLiteral("12ABC34501DE35");
    const char* esperados[] = {"1",
                               "12",
                               "12.A",
                               "12.AB",
                               "12.ABC",
                               "12.ABC.3",
                               "12.ABC.34",
                               "12.ABC.345",
                               "12.ABC.345/0",
                               "12.ABC.345/01",
                               "12.ABC.345/01D",
                               "12.ABC.345/01DE",
                               "12.ABC.345/01DE-3",
                               "12.ABC.345/01DE-35"};
    QString texto;
    for (int i = 0; i < digitado.size(); ++i) {
        texto = AplicarMascara(texto + digitado[i], mascara);
        EXPECT_EQ(texto, QString::fromUtf8(esperados[i]));
    }
}

TEST_P(FormatacaoNumeros, ArredondarCasas)
{
    struct {
        long double valor;
        int casas;
        double esperado;
    } casos[] = {{0.125L, 2, 0.12}, {0.375L, 2, 0.38}, {2.5L, 0, 2.0},   {3.5L, 0, 4.0},
                 {-2.5L, 0, -2.0}, {-0.375L, 2, -0.38}, {123.456L, 1, 123.5}, {7.0L, 20, 7.0}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(ArredondarCasas(c.valor, quint8(c.casas)), c.esperado) << double(c.valor);
    EXPECT_THROW(ArredondarCasas(1.0L, 21), std::out_of_range);
}

TEST_P(FormatacaoNumeros, CorRGB)
{
    EXPECT_EQ(CorRGB(255, 0, 0), 255u);
    EXPECT_EQ(CorRGB(0, 0, 255), 16711680u);
    EXPECT_EQ(CorRGB(0, 255, 0), 65280u);
    EXPECT_EQ(CorRGB(255, 255, 255), 16777215u);
    EXPECT_EQ(CorRGB(0x12, 0x34, 0x56), 0x563412u);
}

TEST(FormatacaoTabelas, Frequencias)
{
    EXPECT_EQ(FrequenciaDescricao[0], QStringLiteral("Uma única vez"));
    EXPECT_EQ(FrequenciaCodigo[0], "fuuv");
    EXPECT_EQ(FrequenciaDescricao[6], "Mensal");
    EXPECT_EQ(FrequenciaCodigo[6], "fm");
    EXPECT_EQ(FrequenciaDescricao[11], "Anual");
    EXPECT_EQ(FrequenciaCodigo[11], "fa");
    EXPECT_EQ(FrequenciaCodigo[10], "fse");
}

TEST(FormatacaoProcesso, ExecutarProcesso)
{
    EXPECT_EQ(ExecutarProcesso("/bin/sh", {"-c", "exit 3"}), 3);
    // The argument vector reaches the program as it is: no shell splits or expands it.
    EXPECT_EQ(ExecutarProcesso("/bin/sh", {"-c", "test \"$0\" = 'a b;$HOME'", "a b;$HOME"}), 0);
    EXPECT_EQ(ExecutarProcesso("/nonexistent/program", {}), -1);
    qint64 pid = 0;
    EXPECT_EQ(ExecutarProcesso("/bin/true", {}, false, &pid), -1);
    EXPECT_GT(pid, 0);
}

TEST(FormatacaoRede, GetIPLocal)
{
    const QStringList partes = GetIPLocal().split('.');
    ASSERT_EQ(partes.size(), 4);
    for (const QString& p : partes) {
        bool ok = false;
        const int n = p.toInt(&ok);
        EXPECT_TRUE(ok && n >= 0 && n <= 255) << p.toStdString();
    }
}

} // namespace
