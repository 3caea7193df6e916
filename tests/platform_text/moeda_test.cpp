#include "platform/text/moeda.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

using zel::texto::Moeda;

TEST(Moeda, DeDoubleArredondaParaOParMaisProximoEFalhaForaDaFaixa)
{
    EXPECT_EQ(Moeda::DeDouble(1234.5).Unidades(), 12345000);
    EXPECT_EQ(Moeda::DeDouble(0.1).Unidades(), 1000);
    EXPECT_EQ(Moeda::DeDouble(-0.00005).Unidades(), -1);   // in binary a hair beyond the half
    EXPECT_EQ(Moeda::DeDouble(0.03125).Unidades(), 312);   // an exact tie goes to even
    EXPECT_EQ(Moeda::DeDouble(0.03135).Unidades(), 314);
    EXPECT_FALSE(Moeda::TentarDeDouble(1e15).has_value());
    EXPECT_FALSE(Moeda::TentarDeDouble(std::numeric_limits<double>::quiet_NaN()).has_value());
    EXPECT_THROW(Moeda::DeDouble(-1e16), std::out_of_range);
    EXPECT_TRUE(Moeda::TentarDeDouble(9e14).has_value());
}

TEST(Moeda, DeTextoNoFormatoBrasileiro)
{
    const struct {
        const char* texto;
        bool ok;
        qint64 unidades;
    } casos[] = {
        {"1234,5", true, 12345000},   {"-1234,567", true, -12345670}, {"0,00005", true, 0},
        {"0,00015", true, 2},         {"0,000150001", true, 2},       {"1,5E3", true, 15000000},
        {" 12 ", true, 120000},       {"-0", true, 0},                {"922337203685477,5807", true, std::numeric_limits<qint64>::max()},
        {"-922337203685477,5808", true, std::numeric_limits<qint64>::min()},
        {"922337203685477,5808", false, 0}, {"99999999999999999999", false, 0},
        {"1.234,56", false, 0},       {"abc", false, 0},              {"", false, 0},
    };
    for (const auto& c : casos) {
        const std::optional<Moeda> m = Moeda::DeTexto(QString::fromUtf8(c.texto));
        EXPECT_EQ(m.has_value(), c.ok) << c.texto;
        if (m && c.ok)
            EXPECT_EQ(m->Unidades(), c.unidades) << c.texto;
    }
}

TEST(Moeda, ContasExatasEComparacao)
{
    const Moeda a = Moeda::DeDouble(0.1), b = Moeda::DeDouble(0.2);
    EXPECT_EQ(a + b, Moeda::DeDouble(0.3)); // the double sum 0.1 + 0.2 is not 0.3
    EXPECT_EQ((b - a).Unidades(), 1000);
    EXPECT_EQ((-a).Unidades(), -1000);
    EXPECT_LT(a, b);
    EXPECT_DOUBLE_EQ((a + b).ParaDouble(), 0.3);
    Moeda soma;
    for (int i = 0; i < 10; ++i)
        soma += a;
    EXPECT_EQ(soma, Moeda::DeDouble(1.0));

    // Products keep four places, ties to even.
    EXPECT_EQ((Moeda::DeDouble(1.5) * Moeda::DeDouble(2.25)).Unidades(), 33750);
    EXPECT_EQ((Moeda::DeUnidades(5) * Moeda::DeUnidades(5000)).Unidades(), 2);   // 0.00025 -> 0.0002
    EXPECT_EQ((Moeda::DeUnidades(15) * Moeda::DeUnidades(5000)).Unidades(), 8);  // 0.00075 -> 0.0008
    EXPECT_EQ((Moeda::DeUnidades(-15) * Moeda::DeUnidades(5000)).Unidades(), -8);

    const Moeda maximo = Moeda::DeUnidades(std::numeric_limits<qint64>::max());
    EXPECT_THROW(maximo + Moeda::DeUnidades(1), std::overflow_error);
    EXPECT_THROW(Moeda::DeUnidades(std::numeric_limits<qint64>::min()) - Moeda::DeUnidades(1), std::overflow_error);
    EXPECT_THROW(maximo * Moeda::DeDouble(2), std::overflow_error);
}

TEST(Moeda, TextoComCasasEMilhar)
{
    const struct {
        double valor;
        int casas;
        bool agrupar;
        const char* esperado;
    } casos[] = {
        {1234.5, 2, true, "1.234,50"},     {-1234.567, 2, true, "-1.234,57"}, {0.005, 2, true, "0,01"},
        {-0.005, 2, true, "-0,01"},        {-0.001, 2, true, "0,00"},         {1234.5, 4, true, "1.234,5000"},
        {1234567.8, 2, false, "1234567,80"}, {999.995, 2, true, "1.000,00"},  {7, 0, true, "7"},
        {1e12, 2, true, "1.000.000.000.000,00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Moeda::DeDouble(c.valor).Texto(c.casas, c.agrupar), QString::fromUtf8(c.esperado)) << c.valor;
}

TEST(Moeda, ArredondadaComoOTexto)
{
    const struct {
        qint64 unidades;
        int casas;
        qint64 esperado;
    } casos[] = {
        {26750, 2, 26800},   {10050, 2, 10100},   {100450, 2, 100500}, {-26750, 2, -26800},
        {26749, 2, 26700},   {-26749, 2, -26700}, {12345, 4, 12345},   {15000, 0, 20000},
        {-5000, 0, -10000},  {4999, 0, 0},        {49, 2, 0},          {50, 2, 100},
    };
    for (const auto& c : casos) {
        const Moeda m = Moeda::DeUnidades(c.unidades);
        EXPECT_EQ(m.Arredondada(c.casas).Unidades(), c.esperado) << c.unidades << " / " << c.casas;
        EXPECT_EQ(m.Texto(c.casas), m.Arredondada(c.casas).Texto(c.casas));
    }
    EXPECT_THROW(Moeda::DeUnidades(std::numeric_limits<qint64>::max()).Arredondada(3), std::overflow_error);
}
