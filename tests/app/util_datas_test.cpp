#include "app/util_datas.h"

#include "app/db/dm_bd.h"
#include "platform/settings/ini_file.h"
#include "platform/sys/system.h"
#include "support/test_support.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

QDateTime dt(int a, int m, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return QDateTime(QDate(a, m, d), QTime(h, mi, s, ms));
}

TEST(UtilDatasLimites, InicioEFimDoDia)
{
    const QDateTime v = dt(2020, 3, 15, 14, 30, 12, 345);
    EXPECT_EQ(TUtil::FormatandoData(v, fdInicial), dt(2020, 3, 15, 0, 0, 1));
    EXPECT_EQ(TUtil::FormatandoData(v, fdFinal), dt(2020, 3, 15, 23, 59, 59));
    EXPECT_EQ(TUtil::TratandoData(v, ">="), dt(2020, 3, 15));
    EXPECT_EQ(TUtil::TratandoData(v, "<"), dt(2020, 3, 15));
    EXPECT_EQ(TUtil::TratandoData(v, ">"), dt(2020, 3, 15, 23, 59, 59));
    EXPECT_EQ(TUtil::TratandoData(v, "<="), dt(2020, 3, 15, 23, 59, 59));
    EXPECT_EQ(TUtil::TratandoData(v, "="), v);
    EXPECT_FALSE(TUtil::FormatandoData(QDateTime(), fdFinal).isValid());
}

TEST(UtilDatasLimites, MesEAno)
{
    EXPECT_EQ(TUtil::GetDataAnoAnterior(QDate(2015, 2, 15)), QDate(2014, 12, 31));
    EXPECT_EQ(TUtil::GetUltimoDiaMes(QDate(2016, 2, 10)), dt(2016, 2, 29, 23, 59, 59, 999));
    EXPECT_EQ(TUtil::GetUltimoDiaMes(QDate(2015, 2, 1)), dt(2015, 2, 28, 23, 59, 59, 999));
    EXPECT_EQ(TUtil::GetUltimoDiaMes(QDate(2015, 12, 31)), dt(2015, 12, 31, 23, 59, 59, 999));
    EXPECT_EQ(TUtil::GetPrimeiroDiaMes(dt(2016, 2, 10, 8)), dt(2016, 2, 1));
    EXPECT_EQ(TUtil::GetPrimeiroDiaAno(dt(2016, 7, 10, 8)), dt(2016, 1, 1));
    EXPECT_EQ(TUtil::GetUltimoDiaAno(dt(2016, 7, 10)), dt(2016, 12, 31, 23, 59, 59, 999));
    EXPECT_EQ(TUtil::GetDiaMes(dt(2016, 2, 10, 8), 29), dt(2016, 2, 29));
    EXPECT_THROW(TUtil::GetDiaMes(dt(2015, 2, 10), 29), std::invalid_argument);
    EXPECT_THROW(TUtil::GetDiaMes(dt(2015, 2, 10), 0), std::invalid_argument);
    EXPECT_EQ(TUtil::RefazerDataTempo(QDate(2020, 1, 2), QTime(13, 14, 15, 16)),
              dt(2020, 1, 2, 13, 14, 15, 16));
}

TEST(UtilDatasLimites, DiasEntreDatas)
{
    EXPECT_EQ(TUtil::GetDiasEntreDatas(dt(2020, 1, 1), dt(2020, 3, 1)), 60);
    EXPECT_EQ(TUtil::GetDiasEntreDatas(dt(2020, 3, 1), dt(2020, 1, 1)), 60);
    EXPECT_EQ(TUtil::GetDiasEntreDatas(dt(2020, 1, 1, 12), dt(2020, 1, 2, 11, 59)), 0);
    EXPECT_EQ(TUtil::GetDiasEntreDatas(dt(2020, 1, 1, 12), dt(2020, 1, 2, 12)), 1);
}

TEST(UtilDatasLimites, AAMM)
{
    const QDateTime d = TUtil::GetAAMMToDate("1503");
    EXPECT_EQ(d.date().year(), 15);
    EXPECT_EQ(d.date().month(), 3);
    EXPECT_EQ(d.date().day(), 1);
    EXPECT_EQ(d.time(), QTime(0, 0));
    EXPECT_EQ(TUtil::GetAAMMToDate("9912").date(), QDate(99, 12, 1));
    for (const char* t : {"", "150", "15031"})
        EXPECT_TRUE(TUtil::GetAAMMToDate(t).isNull()) << t;
    for (const char* t : {"15a3", "1513", "1500", "ab01"})
        EXPECT_THROW(TUtil::GetAAMMToDate(t), std::invalid_argument) << t;
}

TEST(UtilDatasTexto, DataPorExtenso)
{
    EXPECT_EQ(TUtil::GetDataExtenso(dt(2016, 2, 1, 10)), QStringLiteral("Segunda-Feira, 1 de Fevereiro de 2016"));
    EXPECT_EQ(TUtil::GetDataExtenso(dt(2015, 3, 7)), QStringLiteral("Sábado, 7 de Março de 2015"));
    EXPECT_EQ(TUtil::GetDataExtenso(dt(2023, 12, 31)), QStringLiteral("Domingo, 31 de Dezembro de 2023"));
    EXPECT_EQ(TUtil::GetDataExtenso(dt(2024, 1, 2)), QStringLiteral("Terça-Feira, 2 de Janeiro de 2024"));
}

TEST(UtilDatasNumeros, ToDecCortaDuasCasas)
{
    struct {
        double valor, esperado;
    } casos[] = {{1.239, 1.23}, {-1.239, -1.23}, {1.23, 1.23}, {0.29, 0.29},
                 {0.999, 0.99}, {-0.001, 0.0},   {100, 100},   {1234567.891, 1234567.89}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(TUtil::ToDec(c.valor), c.esperado) << c.valor;
}

TEST(UtilDatasTexto, ZerosEDigitos)
{
    EXPECT_EQ(TUtil::StrZero("12", 5), "00012");
    EXPECT_EQ(TUtil::StrZero("1234", 3), "1234");
    EXPECT_EQ(TUtil::StrZero("", 2), "00");

    QString longo, digitos;
    for (int i = 0; i < 300; ++i) {
        const QChar c = (i % 3 == 0) ? QChar(u'.') : QChar(u'0' + i % 10);
        longo.append(c);
        if (c != u'.')
            digitos.append(c);
    }
    longo.append(QStringLiteral("٣")); // a non-ASCII digit is not a digit here
    EXPECT_EQ(TUtil::SomenteNumeros(longo), digitos);
    EXPECT_EQ(TUtil::SomenteNumeros("123.456.789-01"), "12345678901");

    EXPECT_TRUE(TUtil::PossuiSomenteNumeros(""));
    EXPECT_TRUE(TUtil::PossuiSomenteNumeros("0123456789"));
    EXPECT_FALSE(TUtil::PossuiSomenteNumeros("12 34"));
    EXPECT_FALSE(TUtil::PossuiSomenteNumeros("12,5"));

    for (const char* t : {"0", "-12", "+7", "  42", "2147483647", "-2147483648", "$FF", "0x1a"})
        EXPECT_TRUE(TUtil::IsNumeric(t)) << t;
    for (const char* t : {"", " ", "-", "12a", "1.5", "42 ", "2147483648", "-2147483649", "$"})
        EXPECT_FALSE(TUtil::IsNumeric(t)) << t;
}

TEST(UtilDatasTexto, Formatacao)
{
    EXPECT_EQ(TUtil::RetirarFormatacao("(11) 4567-8901"), "1145678901");
    EXPECT_EQ(TUtil::RetirarFormatacaoCpfCnpj("12.345.678/0001-99"), "12345678000199");
    EXPECT_EQ(TUtil::RetirarFormatacaoCep("12345-678"), "12345678");
    EXPECT_EQ(TUtil::RetirarFormatacaoTelefone("a.b c"), "abc");
    EXPECT_EQ(TUtil::ParseTratador(QStringLiteral("a b  c"), tcIncluir), QStringLiteral("a§b§§c"));
    EXPECT_EQ(TUtil::ParseTratador(QStringLiteral("a§b§§c"), tcRetirar), QStringLiteral("a b  c"));
}

TEST(UtilDatasTexto, DevolveConteudoDelimitado)
{
    QString linha = "a; b;c";
    EXPECT_EQ(TUtil::DevolveConteudoDelimitado(";", linha), "a");
    EXPECT_EQ(linha, " b;c");
    EXPECT_EQ(TUtil::DevolveConteudoDelimitado(";", linha), "b");
    EXPECT_EQ(linha, "c");
    EXPECT_EQ(TUtil::DevolveConteudoDelimitado(";", linha), "");
    EXPECT_EQ(linha, "c");
    // A longer delimiter: only its first character is cut with the field.
    linha = "x || y";
    EXPECT_EQ(TUtil::DevolveConteudoDelimitado("||", linha), "x");
    EXPECT_EQ(linha, "| y");
    linha = "abc";
    EXPECT_EQ(TUtil::DevolveConteudoDelimitado("", linha), "");
    EXPECT_EQ(linha, "abc");
}

TEST(UtilDatasTexto, SeparaString)
{
    struct {
        const char* valor;
        QStringList esperado;
    } casos[] = {
        {"a;b;c", {"a", "b", "c"}},
        {"", {}},
        {"  a ; b  ", {"a", "b"}},
        {"nome joao;cidade", {"nome", "joao", "cidade"}}, // blanks separate too
        {"a;b;", {"a", "b", ""}},
        {"a;;b", {"a", "b"}}, // the doubled separator opens a quoted item
        {";x y;z", {"x y", "z"}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TUtil::SeparaString(QString::fromUtf8(c.valor), u';'), c.esperado) << c.valor;
    EXPECT_EQ(TUtil::SeparaString("1,2,3", u','), QStringList({"1", "2", "3"}));
}

class UtilDatasIni : public ::testing::Test {
protected:
    void SetUp() override
    {
        anterior_ = zel::sys::programDir();
        zel::sys::setProgramDir(dir_.path());
        DestruirDM_Bd();
        CriarDM_Bd();   // reads the settings of the folder above
    }
    void TearDown() override
    {
        DestruirDM_Bd();
        zel::sys::setProgramDir(anterior_);
    }
    zeltest::TempDir dir_;
    QString anterior_;
};

TEST_F(UtilDatasIni, LeEGravaConfigIni)
{
    EXPECT_EQ(TUtil::LeIni("PARAMETRO", "ip", "padrao"), "padrao"); // no file yet
    TUtil::GravaIni("PARAMETRO", "ip", "192.168.0.10");
    TUtil::GravaIni("PARAMETRO", "porta", "3310");
    EXPECT_EQ(TUtil::LeIni("PARAMETRO", "ip", ""), "192.168.0.10");
    EXPECT_EQ(TUtil::LeIni("parametro", "PORTA", ""), "3310");
    EXPECT_EQ(TUtil::LeIni("BD", "E1", "nada"), "nada");
    TUtil::GravaIni("PARAMETRO", "ip", "localhost");
    EXPECT_EQ(zel::settings::IniFile(dir_.file("config.ini")).readString("PARAMETRO", "ip"), "localhost");
    EXPECT_EQ(zel::settings::IniFile(dir_.file("config.ini")).readString("PARAMETRO", "porta"), "3310");
}

TEST(UtilDatasRede, MacAddress)
{
    const QString mac = TUtil::MacAddress();
    if (!mac.isEmpty())
        EXPECT_TRUE(QRegularExpression("^([0-9A-F]{2}-){5}[0-9A-F]{2}$").match(mac).hasMatch()) << mac.toStdString();
}

} // namespace
