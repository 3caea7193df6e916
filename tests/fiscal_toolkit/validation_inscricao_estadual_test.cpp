#include "fiscal_toolkit/validation/validador.h"

#include "util_print_qstring.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace vorq;

namespace validation_inscricao_estadual_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// One valid registration per state rule (digits worked out by hand from each state's rule),
// and the display form of each.
struct Caso { const char* uf; const char* ie; const char* formatada; };
const Caso kValidas[] = {
    {"AC", "010048235", "00.000.100/482-35"},
    {"AC", "0100482300112", "01.004.823/001-12"},
    {"AL", "240000048", "240000048"},
    {"AP", "030123459", "030123459"},
    {"AM", "999999990", "99.999.999-0"},
    {"BA", "100000306", "1000003-06"},
    {"CE", "060000015", "06000001-5"},
    {"DF", "0730000100109", "07300001001-09"},
    {"ES", "999999990", "999999990"},
    {"GO", "109876547", "10.987.654-7"},
    {"MA", "120000385", "120000385"},
    {"MT", "00130000019", "0013000001-9"},
    {"MS", "280000006", "28.000.000-6"},
    {"MG", "0623079040081", "062.307.904/0081"},
    {"PA", "159999995", "15-999999-5"},
    {"PA", "750000007", "75-000000-7"},   // issued since October 2024
    {"PA", "751234567", "75-123456-7"},
    {"PB", "160000017", "16000001-7"},
    {"PR", "1234567850", "123.45678-50"},
    {"PE", "032141840", "0321418-40"},
    {"PE", "18100100000049", "18.1.001.0000004-9"},
    {"PI", "193016567", "193016567"},
    {"RJ", "99999993", "99.999.99-3"},
    {"RN", "200400401", "20.040.040-1"},
    {"RN", "2000400400", "20.0.040.040-0"},
    {"RS", "2243658792", "224/3658792"},
    {"RO", "101625213", "101.62521-3"},
    {"RO", "00000000625213", "0000000062521-3"},
    {"RR", "240066281", "24006628-1"},
    {"SC", "251040852", "251.040.852"},
    {"SE", "271234563", "27.123.456-3"},
    {"SP", "110042490114", "110.042.490.114"},
    {"SP", "P011004243002", "P-01100424.3/002"},
    {"TO", "29010227836", "29.01.022783-6"},
    {"TO", "290122783", "29.012.278-3"},
};

TEST(InscricaoEstadual, EveryStateRuleAcceptsAValidNumberAndRefusesAChangedDigit)
{
    for (const Caso& c : kValidas) {
        const QString ie = u(c.ie);
        EXPECT_EQ(MensagemValidacaoIE(ie, c.uf), "") << c.uf << " " << c.ie;
        EXPECT_EQ(FormatarIE(ie, c.uf), u(c.formatada)) << c.uf << " " << c.ie;
        // The masked form validates too (the mask characters are ignored), unless the mask
        // is longer than the number (a 9-digit AC registration).
        if (FormatarIE(ie, c.uf).count(QRegularExpression("[0-9P]")) == ie.size())
            EXPECT_EQ(MensagemValidacaoIE(FormatarIE(ie, c.uf), c.uf), "") << c.uf << " " << c.ie;
        QString errada = ie;
        // The rural producer's last three digits are free: change its check digit instead.
        const int ultimo = ie.startsWith('P') ? 9 : int(errada.size()) - 1;
        errada[ultimo] = QChar('0' + (errada[ultimo].unicode() - '0' + 1) % 10);
        EXPECT_TRUE(MensagemValidacaoIE(errada, c.uf).startsWith(u("Insc.Estadual inválida para ") + c.uf + " "))
            << c.uf << " " << errada.toStdString();
    }
}

TEST(InscricaoEstadual, Messages)
{
    struct M { const char* uf; const char* ie; const char* msg; };
    const M casos[] = {
        {"AC", "0100482", "Insc.Estadual inválida para AC Tamanho Inválido"},
        {"AC", "020048235", "Insc.Estadual inválida para AC Dígito 2 deveria ser 1 "},
        {"TO", "2901022783", "Insc.Estadual inválida para TO Tamanho Inválido"},
        {"GO", "1098765470", "Insc.Estadual inválida para GO Tamanho Inválido"},
        {"EX", "123", "Insc.Estadual inválida para EX Tamanho Inválido"},
        {"RJ", "29999993", "Insc.Estadual inválida para RJ Dígito 1 deveria ser 1,7,8,9 "},
        {"RS", "5243658792", "Insc.Estadual inválida para RS Dígito 1 deveria ser 0-4 "},
        {"PA", "250000007", "Insc.Estadual inválida para PA Dígito 1 deveria ser 1 "},
        {"PA", "760000007", "Insc.Estadual inválida para PA Dígito 2 deveria ser 5 "},
        {"PA", "170000007", "Insc.Estadual inválida para PA Dígito 2 deveria ser 5 "},
        {"SP", "110042490115", "Insc.Estadual inválida para SP Dígito verificador inválido."},
        {"", "110042490114", "Informe a UF no campo Complemento"},
        {"XX", "110042490114", "UF inválido: XX"},
        {"sp", "110042490114", "UF inválido: sp"},
        {"SP", "11004249011A", "Caracteres inválidos na Inscrição Estadual"},
        {"SP", "1P1004249011", "Caracteres inválidos na Inscrição Estadual"},
    };
    for (const M& c : casos)
        EXPECT_EQ(MensagemValidacaoIE(u(c.ie), c.uf), u(c.msg)) << c.uf << " " << c.ie;

    for (const char* isento : {"ISENTO", "isento", " Isento "}) {
        EXPECT_EQ(MensagemValidacaoIE(isento, "SP"), "");
        EXPECT_EQ(MensagemValidacaoIE(isento, ""), "");
        EXPECT_EQ(FormatarIE(isento, "SP"), isento);
    }
}

TEST(InscricaoEstadual, StateSpecialCases)
{
    // MT: nine digits are tested as eleven, whatever AjustarTamanho says.
    EXPECT_EQ(MensagemValidacaoIE("130000019", "MT"), "");
    // BA: second digit 6, 7 or 9 switches both digits to modulo 11; shorter numbers are padded.
    EXPECT_EQ(MensagemValidacaoIE("160000005", "BA"), "");
    EXPECT_NE(MensagemValidacaoIE("160000006", "BA"), "");
    EXPECT_EQ(MensagemValidacaoIE("10000306", "BA"), MensagemValidacaoIE("010000306", "BA"));
    // SP rural producer: the last three digits are free.
    EXPECT_EQ(MensagemValidacaoIE("P011004243999", "SP"), "");
    // AP ranges: sum + 9 with 11 -> 1, and E alone from 030190230 on.
    EXPECT_EQ(MensagemValidacaoIE("030170011", "AP"), "");
    EXPECT_EQ(MensagemValidacaoIE("030190231", "AP"), "");
    EXPECT_EQ(MensagemValidacaoIE("030123459", "AP"), "");
    // GO: a computed 10 must be 1 inside 101031050..101199979 and 0 outside.
    EXPECT_EQ(MensagemValidacaoIE("101031051", "GO"), "");
    EXPECT_NE(MensagemValidacaoIE("101031050", "GO"), "");
    EXPECT_EQ(MensagemValidacaoIE("102000000", "GO"), "");
    EXPECT_NE(MensagemValidacaoIE("102000001", "GO"), "");

    TVorqValidador v;
    v.TipoDocto = docInscEst;
    v.Complemento = "SP";
    v.ExibeDigitoCorreto = true;
    v.setDocumento("110.042.490.115");
    EXPECT_FALSE(v.Validar());
    EXPECT_EQ(v.MsgErro(), u("Insc.Estadual inválida para SP Dígito verificador inválido... Calculado: 4"));
    v.AjustarTamanho = true;
    v.Complemento = "AM";
    v.setDocumento("99999990");
    EXPECT_FALSE(v.Validar());  // padded to 099999990, whose digit differs
    v.setDocumento("9999995");  // 009999995
    EXPECT_EQ(v.Validar(), MensagemValidacaoIE("009999995", "AM").isEmpty());
    EXPECT_EQ(v.Formatar(), FormatarIE("9999995", "AM"));
}

TEST(InscricaoEstadual, Masks)
{
    EXPECT_EQ(MascaraIE("123", "xx"), "***");
    EXPECT_EQ(MascaraIE("110042490114", "sp"), "***.***.***.***");
    EXPECT_EQ(FormatarIE("010048235", "AC"), "00.000.100/482-35");  // four leading zeros
}

} // namespace validation_inscricao_estadual_test
