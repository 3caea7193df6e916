// The conversions the older notes' NF-e builder applies to codes and numbers kept as text.
#include "notes_legacy/nf_funcoes.h"

#include <gtest/gtest.h>

using namespace vorq;

TEST(NF_Funcoes, DigitsAndNumbersFromTypedText)
{
    const TNF_Funcoes f;
    EXPECT_EQ(f.nf_limpamascaracter(QStringLiteral("12.345.678/0001-95")), QStringLiteral("12345678000195"));
    EXPECT_EQ(f.nf_limpamascaracter(QStringLiteral("abc -./")), QString());
    EXPECT_EQ(f.nf_limpamascaracter(QString()), QString());

    const struct {
        const char* texto;
        int esperado;
    } inteiros[] = {
        {"01.310-100", 1310100},      // postal code with its point and dash
        {"3550308", 3550308},
        {"", 0},
        {"sem digitos", 0},
        {"2147483647", 2147483647},   // the largest that fits
        {"2147483648", 0},            // one beyond
        {"99.999.999.999.999.999.999", 0},
        {"-15", 15},                  // the sign is not a digit
    };
    for (const auto& c : inteiros)
        EXPECT_EQ(f.nf_strTOint(QString::fromUtf8(c.texto)), c.esperado) << c.texto;

    // Numbers in the Brazilian format: the comma is the decimal mark, points group thousands.
    const struct {
        const char* texto;
        double esperado;
    } numeros[] = {
        {"1.234,56", 1234.56},
        {"1234,56", 1234.56},
        {"1.234.567,8", 1234567.8},
        {"-7,5", -7.5},
        {" 12 ", 12},
        {"R$ 7", 7},
        {"R$ 1.000,00", 1000},
        {"x", 0},
        {"", 0},
        {"1,2,3", 0},     // two decimal marks
        {"12.34", 0},     // a point that groups no thousands
    };
    for (const auto& c : numeros)
        EXPECT_DOUBLE_EQ(f.strTOfloat(QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

TEST(NF_Funcoes, TaxSituationTextsMapToTheLayoutCodes)
{
    const TNF_Funcoes f;
    const struct {
        const char* texto;
        TdcCSTIcms codigo;
    } icms[] = {{"00", cst00}, {"10", cst10}, {"20", cst20}, {"30", cst30}, {"40", cst40},
                {"41", cst41}, {"45", cst45}, {"50", cst50}, {"51", cst51}, {"60", cst60},
                {"70", cst70}, {"80", cst80}, {"81", cst81}, {"90", cst90}};
    for (const auto& c : icms)
        EXPECT_EQ(f.nf_strTOcstIcms(QLatin1String(c.texto)), c.codigo) << c.texto;

    const struct {
        const char* texto;
        TdcCSOSNIcms codigo;
    } csosn[] = {{"101", csosn101}, {"102", csosn102}, {"103", csosn103}, {"201", csosn201},
                 {"202", csosn202}, {"203", csosn203}, {"300", csosn300}, {"400", csosn400},
                 {"500", csosn500}, {"900", csosn900}};
    for (const auto& c : csosn)
        EXPECT_EQ(f.nf_strTOcsosn(QLatin1String(c.texto)), c.codigo) << c.texto;

    // the layout lists the IPI codes out of numeric order: each text still finds its own code
    const struct {
        const char* texto;
        TdcCstIpi codigo;
    } ipi[] = {{"00", ipi00}, {"49", ipi49}, {"50", ipi50}, {"99", ipi99}, {"01", ipi01},
               {"02", ipi02}, {"03", ipi03}, {"04", ipi04}, {"05", ipi05}, {"51", ipi51},
               {"52", ipi52}, {"53", ipi53}, {"54", ipi54}, {"55", ipi55}};
    for (const auto& c : ipi)
        EXPECT_EQ(f.nf_strTOcstIpi(QLatin1String(c.texto)), c.codigo) << c.texto;

    // PIS and COFINS: every accepted text gives the code whose own text is the same
    int aceitos = 0;
    for (int n = 0; n <= 99; ++n) {
        const QString t = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        const bool aceito = (n >= 1 && n <= 9) || (n >= 49 && n <= 56) || (n >= 60 && n <= 67)
            || (n >= 70 && n <= 75) || n == 98 || n == 99;
        if (aceito) {
            ++aceitos;
            EXPECT_EQ(CstPisParaStr(f.nf_strTOcstPis(t)), t);
            EXPECT_EQ(CstCofinsParaStr(f.nf_strTOcstCofins(t)), t);
        } else {
            EXPECT_THROW(f.nf_strTOcstPis(t), ErroCodigoTributario) << t.toStdString();
            EXPECT_THROW(f.nf_strTOcstCofins(t), ErroCodigoTributario) << t.toStdString();
        }
    }
    EXPECT_EQ(aceitos, 33);
}

TEST(NF_Funcoes, ATextWithoutCodeIsRefusedNamingIt)
{
    const TNF_Funcoes f;
    for (const char* t : {"", " 00", "0", "100", "ab"}) {
        try {
            f.nf_strTOcstIcms(QLatin1String(t));
            ADD_FAILURE() << "accepted \"" << t << "\"";
        } catch (const ErroCodigoTributario& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + t + "\""), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW(f.nf_strTOcsosn(QStringLiteral("00")), ErroCodigoTributario);
    EXPECT_THROW(f.nf_strTOcstIpi(QStringLiteral("10")), ErroCodigoTributario);
    EXPECT_THROW(f.nf_strTOcstPis(QStringLiteral("1")), ErroCodigoTributario);
}
