#include "platform/text/texto.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace zel::texto;

TEST(TextoXml, EscapaOsCincoCaracteresDeMarcacaoEmUmaPassada)
{
    const struct {
        const char* entrada;
        const char* esperado;
    } casos[] = {
        {"", ""},
        {"texto comum", "texto comum"},
        {"a<b & 'c'", "a&lt;b &amp; &#39;c&#39;"},
        {"x=\"1\">", "x=&quot;1&quot;&gt;"},
        // An entity already in the text is escaped again: text never becomes markup.
        {"&amp;&lt;", "&amp;amp;&amp;lt;"},
        {"ação & preço", "ação &amp; preço"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EscaparXml(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.esperado)) << c.entrada;

    QString saida = QStringLiteral("<x>");
    EscaparXml(u"1<2", saida);
    EXPECT_EQ(saida, "<x>1&lt;2");
    EXPECT_TRUE(EntidadeXml(u'a').isEmpty());
    EXPECT_EQ(EntidadeXml(u'\''), QLatin1StringView("&#39;"));
}

TEST(TextoDigitos, SomenteOsAlgarismosZeroANoveEmOrdem)
{
    EXPECT_EQ(SomenteDigitos(QStringLiteral("12.345.678/0001-95")), "12345678000195");
    EXPECT_EQ(SomenteDigitos(QStringLiteral("")), "");
    EXPECT_EQ(SomenteDigitos(QStringLiteral("abc")), "");
    // Other scripts' digits and superscripts are not 0-9.
    EXPECT_EQ(SomenteDigitos(QString::fromUtf8("1\u0661²3")), "13");
    const QString longo = QString(300, u'7');
    EXPECT_EQ(SomenteDigitos(longo), longo);
}

TEST(TextoArredondamento, OsDoisModosNosEmpates)
{
    const struct {
        long double valor;
        int casas;
        double par;       // ties to even on the binary value
        double comercial; // half away from zero on the decimal text, one place more first
    } casos[] = {
        {0.125L, 2, 0.12, 0.13},   {0.375L, 2, 0.38, 0.38}, {2.5L, 0, 2.0, 3.0},
        {-2.5L, 0, -2.0, -3.0},    {0.1249L, 2, 0.12, 0.13}, {1.005, 2, 1.0, 1.01},
        {-0.125L, 2, -0.12, -0.13}, {2.675, 2, 2.67, 2.68},  {123.456L, 1, 123.5, 123.5},
    };
    for (const auto& c : casos) {
        EXPECT_DOUBLE_EQ(Arredondar(c.valor, c.casas, Arredondamento::ParMaisProximo), c.par)
            << double(c.valor) << " " << c.casas;
        EXPECT_DOUBLE_EQ(Arredondar(c.valor, c.casas, Arredondamento::Comercial), c.comercial)
            << double(c.valor) << " " << c.casas;
    }
}

TEST(TextoNumero, LeOsFormatosBrasileiroEC)
{
    const auto br = FormatoNumero::Brasileiro();
    const auto milhar = FormatoNumero::BrasileiroComMilhar();
    const auto c = FormatoNumero::C();
    const struct {
        const char* texto;
        FormatoNumero formato;
        bool ok;
        double valor;
    } casos[] = {
        {"1234,5", br, true, 1234.5},      {" -0,25 ", br, true, -0.25},   {"+1,5E3", br, true, 1500},
        {",5", br, true, 0.5},             {"5,", br, true, 5},            {"1.234,5", br, false, 0},
        {"1,2,3", br, false, 0},           {"1e", br, false, 0},           {"", br, false, 0},
        {"-", br, false, 0},               {"inf", br, false, 0},          {"12,3x", br, false, 0},
        {"1.234,5", milhar, true, 1234.5}, {"1.234.567", milhar, true, 1234567},
        {"0.001,5", milhar, true, 1.5},    {"12.34,5", milhar, false, 0},  {"1.2,5", milhar, false, 0},
        {".123", milhar, false, 0},        {"1..234", milhar, false, 0},   {"1.234.5", milhar, false, 0},
        {"1.234,5e2", milhar, true, 123450},
        {"1.5", c, true, 1.5},             {".5", c, true, 0.5},           {"1e3", c, true, 1000},
        {"1,5", c, false, 0},              {"-INF", c, true, -HUGE_VAL},
        // Beyond a double, both ways.
        {"1e400", milhar, false, 0},       {"1e-400", c, false, 0},
    };
    for (const auto& k : casos) {
        const std::optional<double> v = LerDouble(QString::fromUtf8(k.texto), k.formato);
        EXPECT_EQ(v.has_value(), k.ok) << k.texto;
        if (v && k.ok)
            EXPECT_DOUBLE_EQ(*v, k.valor) << k.texto;
    }
    const std::optional<double> nan = LerDouble(u"NaN", c);
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));

    // The digits are kept as written, so amounts convert without binary rounding.
    const std::optional<NumeroDecimal> n = LerNumero(u"-0012,340e1", br);
    ASSERT_TRUE(n.has_value());
    EXPECT_TRUE(n->negativo);
    EXPECT_EQ(n->digitos, "0012340");
    EXPECT_EQ(n->expoente, -2);
}
