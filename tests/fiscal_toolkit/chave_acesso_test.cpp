#include "fiscal_toolkit/xml/chave_acesso.h"
#include "fiscal_toolkit/security/leiaute_assinado.h"
#include "fiscal_toolkit/validation/validador.h"
#include "fiscal_toolkit/xml/time_zone_conf.h"

#include "support/fuso_teste.h"
#include "util_print_qstring.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <set>

using namespace vorq;

namespace chave_acesso_test {

const QDate kEmissao(2018, 1, 15);
const QString kCNPJ = "11.222.333/0001-81";

TEST(ChaveAcesso, LayoutOfAGeneratedKey)
{
    QString chave;
    ASSERT_TRUE(GerarChaveAcesso(chave, 35, 12345678, 55, 1, 123, 1, kEmissao, kCNPJ));
    ASSERT_EQ(chave.size(), 47);
    EXPECT_TRUE(chave.startsWith("NFe"));
    const QString d = chave.mid(3);
    EXPECT_EQ(d.mid(0, 2), "35");
    EXPECT_EQ(d.mid(2, 4), "1801");
    EXPECT_EQ(d.mid(6, 14), "11222333000181");
    EXPECT_EQ(d.mid(20, 2), "55");
    EXPECT_EQ(d.mid(22, 3), "001");
    EXPECT_EQ(d.mid(25, 9), "000000123");
    EXPECT_EQ(d.mid(34, 1), "1");
    EXPECT_EQ(d.mid(35, 8), "12345678");
    int dv = -1;
    EXPECT_TRUE(CalcularDigitoChave(dv, d.left(43)));
    EXPECT_EQ(d.mid(43, 1), QString::number(dv));
    EXPECT_TRUE(ValidarChaveAcesso(chave));
    EXPECT_EQ(ExtrairCodigoNumericoChave(chave, 4.0), 12345678);
    EXPECT_EQ(ExtrairCodigoNumericoChave(chave, 1.10), 112345678);
    EXPECT_EQ(ExtrairDigitoChave(chave), dv);
    EXPECT_EQ(ExtrairModeloChave(chave), "55");
    EXPECT_EQ(ModeloDaChave(chave), "55");
    EXPECT_EQ(ExtrairUFChave(chave), 35);

    // The same key in the argument order of the NF-e model.
    QString outra;
    ASSERT_TRUE(GerarChaveAcesso(outra, 35, 12345678, kCNPJ, QDateTime(kEmissao, QTime(10, 0)), 1, 123, 1, 55));
    EXPECT_EQ(outra, chave);
}

TEST(ChaveAcesso, EverySingleDigitChangeIsRefused)
{
    // With check digit 0 the remainders 0 and 1 cannot be told apart, so a few changes would
    // keep the digit; the rule catches every change only for keys with a non-zero digit.
    QString chave;
    int cNF = 12345678;
    do {
        ASSERT_TRUE(GerarChaveAcesso(chave, 35, ++cNF, 55, 1, 123, 1, kEmissao, kCNPJ));
    } while (chave.endsWith('0'));
    const QString d = chave.mid(3);
    for (int pos = 0; pos < 44; ++pos) {
        for (int delta = 1; delta <= 9; ++delta) {
            QString m = d;
            m[pos] = QChar('0' + (d[pos].unicode() - '0' + delta) % 10);
            EXPECT_FALSE(ValidarChaveAcesso(m)) << m.toStdString();
        }
    }
    EXPECT_FALSE(ValidarChaveAcesso(d.left(43)));
    EXPECT_FALSE(ValidarChaveAcesso(d + "0"));
    EXPECT_FALSE(ValidarChaveAcesso(""));
    EXPECT_EQ(ExtrairModeloChave(d.left(43) + "0"), "");
}

TEST(ChaveAcesso, NumericCode)
{
    EXPECT_EQ(GerarCodigoNumerico(1), 17204277);
    EXPECT_EQ(GerarCodigoNumerico(123), 81837610);

    QString a, b;
    ASSERT_TRUE(GerarChaveAcesso(a, 35, -1, 55, 1, 123, 1, kEmissao, kCNPJ));
    ASSERT_TRUE(GerarChaveAcesso(b, 35, -1, 55, 1, 123, 1, kEmissao, kCNPJ));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.mid(3 + 35, 8), "81837610");
    ASSERT_TRUE(GerarChaveAcesso(a, 35, -2, 55, 1, 123, 1, kEmissao, kCNPJ));
    EXPECT_EQ(a.mid(3 + 35, 8), "00000000");

    // Drawn codes: never zero, never the note number, eight digits at most, not all alike.
    std::set<int> vistos;
    for (int i = 0; i < 200; ++i) {
        const int c = GerarCodigoNumericoAleatorio(5, 8);
        EXPECT_GT(c, 0);
        EXPECT_LT(c, 99999999);
        EXPECT_NE(c, 5);
        vistos.insert(c);
    }
    EXPECT_GT(vistos.size(), 190u);
    EXPECT_LT(GerarCodigoNumericoAleatorio(1, 9), 999999999);
    ASSERT_TRUE(GerarChaveAcesso(a, 35, 0, 55, 1, 123, 1, kEmissao, kCNPJ));
    EXPECT_TRUE(ValidarChaveAcesso(a));
    EXPECT_NE(a.mid(3 + 35, 8).toInt(), 0);
    EXPECT_NE(a.mid(3 + 35, 8).toInt(), 123);
}

TEST(ChaveAcesso, CheckDigitEdgesAndOlderLayout)
{
    int dv = -1;
    EXPECT_FALSE(CalcularDigitoChave(dv, QString(42, '1')));
    EXPECT_EQ(dv, 0);
    // 43 zeros: remainder 0 gives digit 0.
    EXPECT_TRUE(CalcularDigitoChave(dv, QString(43, '0')));
    EXPECT_EQ(dv, 0);
    // A single 3 weighed 4 leaves remainder 1, which also gives 0.
    EXPECT_TRUE(CalcularDigitoChave(dv, "3" + QString(42, '0')));
    EXPECT_EQ(dv, 0);
    EXPECT_TRUE(CalcularDigitoChave(dv, "1" + QString(42, '0')));
    EXPECT_EQ(dv, 7);

    QString chave;
    ASSERT_TRUE(GerarChaveAcessoSemTpEmis(chave, 35, 123456789, 55, 1, 10, QDateTime(kEmissao, QTime()), kCNPJ));
    EXPECT_EQ(chave.size(), 47);
    EXPECT_EQ(chave.mid(3 + 34, 9), "123456789");
    EXPECT_TRUE(ValidarChaveAcesso(chave));
    EXPECT_EQ(ExtrairCodigoNumericoChave(chave, 1.10), 123456789);

    EXPECT_FALSE(GerarChaveAcesso(chave, 35, 1, 55, 1, 1, 1, QDate(), kCNPJ));
    EXPECT_TRUE(chave.isEmpty());
    EXPECT_THROW(ExtrairCodigoNumericoChave("", 4.0), std::invalid_argument);
    EXPECT_THROW(ExtrairDigitoChave("12a"), std::invalid_argument);
}

TEST(ChaveAcesso, CpfIssuerTakesTheLastElevenIssuerPositions)
{
    // The tax authority reads a CPF issuer as "000" + CPF; the same key must pass our own check.
    QString chave;
    ASSERT_TRUE(GerarChaveAcesso(chave, 35, 1, 55, 1, 1, 1, kEmissao, "529.982.247-25"));
    EXPECT_EQ(chave.mid(3 + 6, 14), "00052998224725");
    EXPECT_TRUE(ValidarChaveAcesso(chave));
    ASSERT_TRUE(GerarChaveAcessoSemTpEmis(chave, 35, 1, 55, 1, 1, QDateTime(kEmissao, QTime()), "52998224725"));
    EXPECT_EQ(chave.mid(3 + 6, 14), "00052998224725");

    // A wrong CPF, a CPF placed on the right and a CPF behind other digits are refused.
    for (const char* emitente : {"52998224726", "52998224725000", "10052998224725"}) {
        // cUF AAMM issuer mod serie nNF tpEmis cNF, then the check digit.
        QString d = "351801" + QString(emitente).rightJustified(14, '0') + "55" + "001" + "000000001" + "1" + "00000001";
        int dv = 0;
        ASSERT_TRUE(CalcularDigitoChave(dv, d));
        d += QString::number(dv);
        EXPECT_FALSE(ValidarChaveAcesso(d)) << d.toStdString();
    }
    // An issuer with more digits than the key holds is not cut to fit.
    EXPECT_FALSE(GerarChaveAcesso(chave, 35, 1, 55, 1, 1, 1, kEmissao, "112223330001810"));
    EXPECT_TRUE(chave.isEmpty());
}

TEST(ChaveAcesso, FieldsWiderThanTheirPositionsAreRefused)
{
    struct Caso {
        const char* campo;
        int cUF, cNF, modelo, serie, nNF, tpEmis;
    };
    const Caso casos[] = {
        {"serie 1000", 35, 1, 55, 1000, 1, 1},
        {"serie -1", 35, 1, 55, -1, 1, 1},
        {"nNF 1000000000", 35, 1, 55, 1, 1000000000, 1},
        {"nNF -1", 35, 1, 55, 1, -1, 1},
        {"cNF of nine digits", 35, 100000000, 55, 1, 1, 1},
        {"cNF -3", 35, -3, 55, 1, 1, 1},
        {"tpEmis 10", 35, 1, 55, 1, 1, 10},
        {"tpEmis -1", 35, 1, 55, 1, 1, -1},
        {"cUF 100", 100, 1, 55, 1, 1, 1},
        {"cUF -35", -35, 1, 55, 1, 1, 1},
        {"modelo 100", 35, 1, 100, 1, 1, 1},
        {"modelo -55", 35, 1, -55, 1, 1, 1},
    };
    for (const Caso& c : casos) {
        QString chave = "anterior";
        EXPECT_FALSE(GerarChaveAcesso(chave, c.cUF, c.cNF, c.modelo, c.serie, c.nNF, c.tpEmis, kEmissao, kCNPJ))
            << c.campo << " gave " << chave.toStdString();
        EXPECT_TRUE(chave.isEmpty()) << c.campo;
        chave = "anterior";
        EXPECT_FALSE(GerarChaveAcesso(chave, c.cUF, c.cNF, kCNPJ, QDateTime(kEmissao, QTime(10, 0)), c.tpEmis, c.nNF,
                                      c.serie, c.modelo))
            << c.campo;
        EXPECT_TRUE(chave.isEmpty()) << c.campo;
    }
    // The widest values that fit are still accepted.
    QString chave;
    ASSERT_TRUE(GerarChaveAcesso(chave, 99, 99999999, 99, 999, 999999999, 9, kEmissao, kCNPJ));
    EXPECT_EQ(chave.mid(3 + 20, 23), "99999999999999999999999");
    // The older layout holds a nine-digit cNF, but not a ten-digit one.
    EXPECT_TRUE(GerarChaveAcessoSemTpEmis(chave, 35, 999999999, 55, 1, 1, QDateTime(kEmissao, QTime()), kCNPJ));
    EXPECT_FALSE(GerarChaveAcessoSemTpEmis(chave, 35, 1000000000, 55, 1, 1, QDateTime(kEmissao, QTime()), kCNPJ));
    EXPECT_FALSE(GerarChaveAcessoSemTpEmis(chave, 35, 1, 55, 1000, 1, QDateTime(kEmissao, QTime()), kCNPJ));
    EXPECT_TRUE(chave.isEmpty());
}

TEST(ChaveAcesso, FormattedInGroupsOfFour)
{
    struct Caso { const char* chave; const char* formatada; };
    const Caso casos[] = {
        {"NFe35180111222333000181550010000001231123456785",
         "3518 0111 2223 3300 0181 5500 1000 0001 2311 2345 6785"},
        {" 3518 0111-2223.33 ", "3518 0111 2223 33"},
        {"123", "123"},
        {"1234", "1234"},
        {"NFe", ""},
        {"", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FormatarChaveAcesso(c.chave), c.formatada) << c.chave;
}

TEST(ChaveAcesso, StateCodes)
{
    EXPECT_EQ(CodigoParaSiglaUF(35), "SP");
    EXPECT_EQ(CodigoParaSiglaUF(91), "DF");
    EXPECT_EQ(CodigoParaSiglaUF(90), "DF");
    EXPECT_EQ(CodigoParaSiglaUF(99), "");
    EXPECT_EQ(CodigoParaSiglaUF(1), "");
    EXPECT_EQ(SiglaUFParaCodigo("EX"), 0);
    EXPECT_EQ(SiglaUFParaCodigo("TO"), 17);
    EXPECT_EQ(SiglaUFParaCodigo("sp"), 0);
    EXPECT_TRUE(ValidarUF("EX"));
    EXPECT_FALSE(ValidarUF(""));
    EXPECT_FALSE(ValidarUF("sp"));
    EXPECT_FALSE(ValidarUF("AC.AL"));
    const char* siglas[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA",
                            "PB", "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO"};
    for (const char* s : siglas) {
        EXPECT_TRUE(ValidarCodigoUF(SiglaUFParaCodigo(s))) << s;
        EXPECT_EQ(CodigoParaSiglaUF(SiglaUFParaCodigo(s)), s);
    }
    EXPECT_TRUE(ValidarAnoMes("1812"));
    EXPECT_FALSE(ValidarAnoMes("1813"));
    EXPECT_FALSE(ValidarAnoMes("181"));
}

TEST(ChaveAcesso, LayoutFieldChecks)
{
    EXPECT_EQ(ValidarCodigoPais(1058), 1);
    EXPECT_EQ(ValidarCodigoPais(132), 1);     // written 0132
    EXPECT_EQ(ValidarCodigoPais(1001), -1);   // unlisted, digit should be 4
    EXPECT_EQ(ValidarCodigoPais(1007), 0);
    EXPECT_TRUE(ValidarCodigoMunicipio(9999999));
    EXPECT_TRUE(ValidarCodigoMunicipio(3550308));   // São Paulo
    EXPECT_FALSE(ValidarCodigoMunicipio(3550307));
    EXPECT_FALSE(ValidarCodigoMunicipio(3500001));   // digits 3-6 "0000"
    EXPECT_FALSE(ValidarCodigoMunicipio(9950308));   // no such state
    EXPECT_TRUE(ValidarCodigoMunicipio(2201919));    // listed exception
    EXPECT_FALSE(ValidarCodigoMunicipio(2201910));   // same first six digits, not listed
    EXPECT_TRUE(ValidarItemListaServico(101));
    EXPECT_TRUE(ValidarItemListaServico(1724));
    EXPECT_FALSE(ValidarItemListaServico(1707));
    EXPECT_FALSE(ValidarItemListaServico(301));
    EXPECT_TRUE(ValidarModeloNFReferenciada(2, 4.0));
    EXPECT_FALSE(ValidarModeloNFReferenciada(2, 3.10));
    EXPECT_TRUE(ValidarModeloNFReferenciada(1, 3.10));
    // The ninth digit weighs in its own check (weight 1).
    EXPECT_TRUE(ValidarInscricaoSuframa("100000010"));
    EXPECT_FALSE(ValidarInscricaoSuframa("100000019"));
    EXPECT_FALSE(ValidarInscricaoSuframa("1000000"));
    EXPECT_TRUE(ValidarCNPJ(kCNPJ));
    EXPECT_FALSE(ValidarCPF("111.111.111-11"));
    EXPECT_TRUE(ValidarIE("ISENTO", "SP"));
}

// Companies opened since July 2026 carry capital letters in the first 12 places of their CNPJ; its
// two check digits and the key's keep the modulo-11 rule, each character valued by its code less 48.
// The Receita's published example is 12.ABC.345/01DE-35; the key's digit 9 was worked out by hand.
TEST(ChaveAcesso, CNPJAndKeyWithLettersByTheOneCheck)
{
    EXPECT_EQ(DigitosVerificadoresCNPJ(u"12ABC34501DE"), "35");
    EXPECT_EQ(DigitosVerificadoresCNPJ(u"112223330001"), "81");
    EXPECT_EQ(FormatarCNPJ("12ABC34501DE35"), "12.ABC.345/01DE-35");
    EXPECT_EQ(FormatarCNPJouCPF("12.ABC.345/01DE-35"), "12.ABC.345/01DE-35");

    const QString chave = "35261212ABC34501DE3555001000000001100000001" + QString("9");
    const struct {
        QString cnpj;
        bool valido;
    } cnpjs[] = {
        {"12ABC34501DE35", true},
        {"11222333000181", true},
        {"12ABC34501DE36", false}, // wrong check digit
        {"12ABC34501DF35", false}, // another letter, the same digits
        {"12abc34501de35", false}, // letters in lower case
        {"12ABC34501DE3A", false}, // a letter among the check digits
        {"12ABC34501D35", false},  // 13 characters
        {"12ÁBC34501DE35", false}, // not a capital of A to Z
    };
    for (const auto& c : cnpjs) {
        SCOPED_TRACE(c.cnpj.toStdString());
        EXPECT_EQ(CNPJComDigitosValidos(c.cnpj), c.valido);
        EXPECT_EQ(ValidarCNPJ(c.cnpj), c.valido);
        EXPECT_EQ(leiaute::ValorDoTipo({leiaute::Tipo::CNPJ}, c.cnpj.toUtf8(), 4.00), c.valido);
        // The same issuer in a key whose own digit is right.
        QString k = "352612" + c.cnpj + "55001000000001100000001";
        int dv = 0;
        if (k.size() == 43 && CalcularDigitoChave(dv, k))
            EXPECT_EQ(ValidarChaveAcesso(k + QString::number(dv)), c.valido);
    }
    EXPECT_TRUE(ValidarCNPJ("12.ABC.345/01DE-35"));

    const struct {
        QString chave;
        bool valida;
    } chaves[] = {
        {chave, true},
        {chave.left(43) + "8", false},                        // wrong check digit
        {chave.left(6) + chave.mid(6, 14).toLower() + chave.mid(20), false}, // lower case
        {chave.left(25) + "A" + chave.mid(26), false},       // a letter in the series
        {chave.left(43) + "A", false},                        // a letter as the check digit
    };
    for (const auto& c : chaves) {
        SCOPED_TRACE(c.chave.toStdString());
        EXPECT_EQ(ChaveComDigitoValido(c.chave), c.valida);
        EXPECT_EQ(ValidarChaveAcesso(c.chave), c.valida);
        EXPECT_EQ(ValidarChaveAcesso("NFe" + c.chave), c.valida);
        EXPECT_EQ(leiaute::ValorDoTipo({leiaute::Tipo::Chave}, c.chave.toUtf8(), 4.00), c.valida);
    }
    int dv = -1;
    EXPECT_TRUE(CalcularDigitoChave(dv, chave.left(43)));
    EXPECT_EQ(dv, 9);
    EXPECT_EQ(ModeloDaChave("NFe" + chave), "55");
    EXPECT_EQ(ExtrairCodigoNumericoChave(chave, 4.0), 1);
    EXPECT_EQ(FormatarChaveAcesso(chave).left(24), "3526 1212 ABC3 4501 DE35");
    // The signed note's Id and an event's carry it too.
    EXPECT_TRUE(leiaute::PadraoDoAtributo("infNFe", "Id")->match("NFe" + chave).hasMatch());
    EXPECT_TRUE(leiaute::PadraoDoAtributo("infEvento", "Id")->match("ID110111" + chave + "01").hasMatch());
    EXPECT_FALSE(leiaute::PadraoDoAtributo("infNFe", "Id")->match("NFe" + chave.toLower()).hasMatch());
}

TEST(ChaveAcesso, TextRoutines)
{
    EXPECT_EQ(PrepararTextoXML(true, QString::fromUtf8("  Ação  &  <x>\r\nlinha "), true, true, ";"),
              "Acao &amp; &lt;x&gt;;linha");
    EXPECT_EQ(PrepararTextoXML(false, "a  'b'", false, false, ";"), "a  &#39;b&#39;");
    EXPECT_EQ(DecodificarEntidadesXML("&#x41;&amp;lt; "), "A&lt;"); // one pass: "&amp;" gives "&" and no more
    EXPECT_EQ(DecodificarEntidadesXML("&amp;amp;&lt;&gt;&quot;&#39;&x;"), "&amp;<>\"'&x;");
    EXPECT_EQ(DecodificarEntidadesXML("x&#x4142"), "xAB");
    EXPECT_EQ(DecodificarEntidadesXML("&#x26;#x41;"), "&#x41;");  // decoded once, not again
    // What one reference puts in is never taken for another reference, wherever it stands.
    EXPECT_EQ(DecodificarEntidadesXML("&#x26;#x41;&#x41;"), "&#x41;A");
    EXPECT_EQ(DecodificarEntidadesXML(QString("&#x41;").repeated(1000) + "&#x42"), QString("A").repeated(1000) + "B");
    EXPECT_EQ(DataHoraParaXML(QDateTime(QDate(2018, 1, 5), QTime(7, 8, 9))), "2018-01-05T07:08:09");
    EXPECT_EQ(AjustarNumeroEndereco(true, " 7 "), "007");
    EXPECT_EQ(AjustarNumeroEndereco(true, "12"), "012");
    EXPECT_EQ(AjustarNumeroEndereco(true, "S/N"), "S/N");
    EXPECT_EQ(AjustarNumeroEndereco(false, "7"), "7");
    EXPECT_EQ(ZerosEsquerdaFixo(2018, 2), "18");
    EXPECT_EQ(ZerosEsquerdaFixo(7, 3), "007");
    EXPECT_EQ(ExtrairEntre("a[b]c", "[", "]"), "b");
    EXPECT_EQ(ExtrairEntre("a[b", "[", "]"), "");
    EXPECT_TRUE(TagNaLista("infAdic", "det|infAd"));
    EXPECT_FALSE(TagNaLista("infAdic", "det||x"));
    EXPECT_EQ(PosicaoAPartirDe("a", "abca", 2), 4);
    EXPECT_EQ(PosicaoAPartirDe("z", "abca", 1), 0);
    EXPECT_EQ(HexParaInteiro("ff"), 255);
    EXPECT_EQ(HexParaTexto("4142"), "AB");
    EXPECT_EQ(VariantSe(true, 1, 2), 1);
}

TEST(ChaveTimeZone, StateModeAndDaylightSaving)
{
    TTimeZoneConf& conf = ObterTimeZoneConf();
    TTimeZoneConf salvo;
    salvo.Assign(&conf);
    conf.setModoDeteccao(tzEstado);
    const QDateTime jan(QDate(2018, 1, 15), QTime(12, 0));
    const QDateTime jul(QDate(2018, 7, 15), QTime(12, 0));
    EXPECT_EQ(ObterFusoHorario("SP", jan), "-02:00");
    EXPECT_EQ(ObterFusoHorario("SP", jul), "-03:00");
    EXPECT_EQ(ObterFusoHorario("AM", jan), "-04:00");
    EXPECT_EQ(ObterFusoHorario("AM", jul), "-04:00");
    EXPECT_EQ(ObterFusoHorario("AC", jan), "-05:00");
    EXPECT_EQ(ObterFusoHorario("MT", jan), "-03:00");
    EXPECT_EQ(ObterFusoHorario("MT", jul), "-04:00");
    EXPECT_EQ(ObterFusoHorario("BA", jan), "-03:00");   // no daylight saving there
    EXPECT_EQ(ObterFusoHorario("", jan), "-02:00");     // DF
    EXPECT_EQ(ObterFusoHorario("91", jan), "-02:00");
    EXPECT_EQ(ObterFusoHorario("XX", jan), "-03:00");

    EXPECT_EQ(InicioHorarioVerao(2011), QDateTime(QDate(2011, 10, 16), QTime(0, 0)));
    EXPECT_EQ(FimHorarioVerao(2012), QDateTime(QDate(2012, 2, 26), QTime(0, 0)));
    EXPECT_EQ(InicioHorarioVerao(2017), QDateTime(QDate(2017, 10, 15), QTime(0, 0)));
    EXPECT_EQ(FimHorarioVerao(2018), QDateTime(QDate(2018, 2, 18), QTime(0, 0)));
    EXPECT_EQ(DomingoPascoa(2018), QDate(2018, 4, 1));
    EXPECT_EQ(TercaCarnaval(2018), QDate(2018, 2, 13));
    EXPECT_TRUE(HorarioVeraoAtivo("SP", QDateTime(QDate(2018, 2, 18), QTime(0, 0))));
    EXPECT_FALSE(HorarioVeraoAtivo("SP", QDateTime(QDate(2018, 2, 18), QTime(0, 0, 1))));
    EXPECT_FALSE(HorarioVeraoAtivo("SP", QDateTime(QDate(2017, 10, 14), QTime(23, 59))));

    // Brazil abolished daylight saving in 2019: the summer begun in 2018 was the last one.
    struct Caso {
        QDate data;
        const char* uf;
        const char* fuso;
    };
    const Caso casos[] = {
        {QDate(2018, 12, 15), "SP", "-02:00"}, {QDate(2019, 1, 15), "SP", "-02:00"},
        {QDate(2019, 1, 15), "MS", "-03:00"},  {QDate(2019, 11, 15), "SP", "-03:00"},
        {QDate(2020, 1, 15), "SP", "-03:00"},  {QDate(2020, 1, 15), "DF", "-03:00"},
        {QDate(2020, 1, 15), "MT", "-04:00"},  {QDate(2024, 12, 1), "RS", "-03:00"},
        {QDate(2025, 2, 10), "PR", "-03:00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ObterFusoHorario(c.uf, QDateTime(c.data, QTime(12, 0))), c.fuso) << c.uf << " " << c.data.toString().toStdString();
    conf.Assign(&salvo);
}

TEST(ChaveTimeZone, ManualModeAndItsChecks)
{
    TTimeZoneConf conf;
    EXPECT_EQ(conf.ModoDeteccao(), tzEstado);   // the program's clock is the company's state's
    conf.setModoDeteccao(tzSistema);
    conf.setTimeZoneStr("-03:00");
    EXPECT_EQ(conf.TimeZoneStr(), "");  // ignored outside the manual mode
    conf.setModoDeteccao(tzManual);
    EXPECT_EQ(conf.TimeZoneStr(), FusoHorarioSistema());
    conf.setTimeZoneStr("-03:00");
    EXPECT_EQ(conf.TimeZoneStr(), "-03:00");

    struct Caso { const char* valor; const char* msg; };
    const Caso casos[] = {
        {"03:00", "Tamanho de TimeZone deve ser 6. Ex: -03:00"},
        {"*03:00", "Primeiro caractere deve ser \"+,-\". Ex: -03:00"},
        {"-03-00", "Quarto caractere deve ser \":\". Ex: -03:00"},
        {"-12:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"+xx:00", "Hora deve estar entre -11 a +14. Ex: -03:00"},
        {"+14:60", "Minuto deve estar entre 0 a 59. Ex: -03:00"},
    };
    for (const Caso& c : casos) {
        try {
            conf.setTimeZoneStr(c.valor);
            ADD_FAILURE() << "accepted " << c.valor;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.msg));
        }
    }
    EXPECT_EQ(conf.TimeZoneStr(), "-03:00");
    conf.setTimeZoneStr("  ");
    EXPECT_EQ(conf.TimeZoneStr(), FusoHorarioSistema());

    TTimeZoneConf& global = ObterTimeZoneConf();
    TTimeZoneConf salvo;
    salvo.Assign(&global);
    conf.setTimeZoneStr("+05:30");
    global.Assign(&conf);
    EXPECT_EQ(ObterFusoHorario("SP", QDateTime::currentDateTime()), "+05:30");
    global.setModoDeteccao(tzSistema);
    EXPECT_EQ(global.TimeZoneStr(), "");
    EXPECT_EQ(ObterFusoHorario("SP", QDateTime::currentDateTime()), FusoHorarioSistema());
    global.Assign(&salvo);
    EXPECT_TRUE(FusoHorarioSistema().contains(QRegularExpression("^[+-]\\d\\d:\\d\\d$")));
}

// The company's clock: its state's offset. A time read with its offset is written back as it was
// read; one of the program's clock is the company's wall time, written with the offset of the
// state the document names (moved to it when that is another zone), whatever the machine's zone.
TEST(ChaveTimeZone, RelogioDaEmpresa)
{
    ASSERT_EQ(ObterTimeZoneConf().ModoDeteccao(), tzEstado);
    const QString ufAntes = UFEmpresa();
    const auto escrito = [](QDate d, QTime h, int horas) { return QDateTime(d, h, Qt::OffsetFromUTC, horas * 3600); };
    const QDate dia(2026, 11, 30);
    const QDateTime local(dia, QTime(23, 30));
    const struct {
        const char* empresa;
        QDateTime dataHora;
        const char* uf;
        const char* xml;
    } casos[] = {
        {"", local, "SP", "2026-11-30T23:30:00-03:00"},     // Brasília's until the company is known
        {"SP", local, "SP", "2026-11-30T23:30:00-03:00"},
        {"SP", local, "AC", "2026-11-30T21:30:00-05:00"},   // the same instant in Acre's zone
        {"AC", local, "AC", "2026-11-30T23:30:00-05:00"},
        {"AC", local, "91", "2026-12-01T01:30:00-03:00"},   // the national environment: Brasília's
        {"AM", local, "AM", "2026-11-30T23:30:00-04:00"},
        {"SP", escrito(dia, QTime(23, 30), -5), "SP", "2026-11-30T23:30:00-05:00"}, // as it was read
        {"AC", escrito(QDate(2026, 12, 1), QTime(0, 30), -2), "AC", "2026-12-01T00:30:00-02:00"},
        {"SP", escrito(QDate(2026, 12, 1), QTime(2, 30), 0), "SP", "2026-12-01T02:30:00+00:00"},
        // A summer of daylight saving: the wall time of then, with that summer's offset.
        {"SP", QDateTime(QDate(2018, 1, 15), QTime(12, 0)), "SP", "2018-01-15T12:00:00-02:00"},
    };
    for (const char* maquina : {zeltest::kFusoUTC, zeltest::kFusoBrasilia}) {
        zeltest::FusoLocal fuso(maquina);
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(maquina) + " empresa " + c.empresa + " " + c.xml);
            DefinirUFEmpresa(QString::fromLatin1(c.empresa));
            EXPECT_EQ(DataHoraComFusoParaXML(c.dataHora, QString::fromLatin1(c.uf)), c.xml);
        }
        // A time the authority answered, shown on the company's clock; the program's own as it is.
        const QDateTime noronha = escrito(QDate(2026, 12, 1), QTime(0, 30), -2);
        DefinirUFEmpresa("SP");
        EXPECT_EQ(HoraDaEmpresa(noronha).toString("dd/MM/yyyy HH:mm"), "30/11/2026 23:30");
        EXPECT_EQ(HoraDaEmpresa(noronha), noronha);
        DefinirUFEmpresa("AC");
        EXPECT_EQ(HoraDaEmpresa(noronha).toString("dd/MM/yyyy HH:mm"), "30/11/2026 21:30");
        EXPECT_EQ(HoraDaEmpresa(local), local);
        EXPECT_FALSE(HoraDaEmpresa(QDateTime()).isValid());
    }
    DefinirUFEmpresa(ufAntes);
}

// The company's state sets the program's clock, whatever zone the machine runs in: its local
// time, the offset its own documents carry, and the day it stamps.
TEST(ChaveTimeZone, EstadoDaEmpresaAcertaORelogioDoPrograma)
{
    const QString ufAntes = UFEmpresa();
    zeltest::FusoLocal maquina(zeltest::kFusoUTC);
    const QDateTime utc(QDate(2026, 12, 1), QTime(2, 30), Qt::UTC);
    const struct {
        const char* uf;
        int deslocamento;
        const char* dia;
    } casos[] = {{"", -3, "30/11/2026 23:30"}, {"SP", -3, "30/11/2026 23:30"}, {"AC", -5, "30/11/2026 21:30"},
                 {"MT", -4, "30/11/2026 22:30"}, {"RJ", -3, "30/11/2026 23:30"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.uf);
        DefinirUFEmpresa(QString::fromLatin1(c.uf));
        EXPECT_EQ(QDateTime::currentDateTime().offsetFromUtc(), c.deslocamento * 3600);
        EXPECT_EQ(utc.toLocalTime().toString("dd/MM/yyyy HH:mm"), c.dia);
        EXPECT_EQ(FusoHorarioSistema(), QString::asprintf("-%02d:00", -c.deslocamento));
        EXPECT_EQ(DataHoraComFusoParaXML(utc.toLocalTime(), QString::fromLatin1(c.uf)).right(6),
                  QString::asprintf("-%02d:00", -c.deslocamento));
    }
    DefinirUFEmpresa(ufAntes);
}

} // namespace chave_acesso_test

// The item numbers and versions taken without running their pattern: never a value the pattern
// refuses, and the usual spellings all.
TEST(ChaveAcesso, AtributosAceitosSemOPadrao)
{
    const struct {
        const char* elemento;
        const char* atributo;
        QByteArray valor;
        bool semPadrao; // taken without running the pattern
    } casos[] = {
        {"det", "nItem", "1", true},        {"det", "nItem", "9", true},         {"det", "nItem", "10", true},
        {"det", "nItem", "990", true},      {"det", "nItem", "999", true},       {"det", "nItem", "0", false},
        {"det", "nItem", "01", false},      {"det", "nItem", "1000", false},     {"det", "nItem", "", false},
        {"det", "nItem", "1a", false},      {"det", "nItem", " 1", false},       {"det", "nItem", "1\n", false},
        {"det", "nItem", "+1", false},      {"itemPedido", "numItem", "12", true}, {"infNFe", "versao", "4.00", true},
        {"infNFe", "versao", "3.10", true}, {"infNFe", "versao", "4.0", false},  {"infNFe", "versao", "40.0", false},
        {"infNFe", "versao", "4,00", false}, {"infNFe", "versao", "4.001", false}, {"infNFe", "versao", "a.00", false},
        {"infNFe", "versao", "4.00\n", false}, {"detEvento", "versao", "1.00", true},
        {"obsCont", "xCampo", "1", false},  {"forDia", "dia", "12", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.elemento) + " " + c.atributo + " \"" + c.valor.toStdString() + '"');
        const QRegularExpression* padrao = leiaute::PadraoDoAtributo(c.elemento, c.atributo);
        ASSERT_NE(padrao, nullptr);
        EXPECT_EQ(leiaute::AceitoSemPadrao(padrao, c.valor), c.semPadrao);
        if (c.semPadrao)
            EXPECT_TRUE(padrao->match(QString::fromUtf8(c.valor)).hasMatch());
    }
    EXPECT_FALSE(leiaute::AceitoSemPadrao(nullptr, "1"));
}
