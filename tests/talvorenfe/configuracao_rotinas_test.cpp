#include "talvorenfe/rotinas.h"

#include <gtest/gtest.h>

using namespace tv;

TEST(RotinasTest, RetiraAcentosTrocaOMapaEApara)
{
    struct Caso { const char* entrada; const char* saida; };
    const Caso casos[] = {
        {"São Paulo, <SP>", "Sao Paulo   SP"},
        {"  ação  ", "acao"},
        {"ÀÁÂÃÄ àáâãä ÈÉÊË èéêë ÌÍÎÏ ìíîï ÒÓÔÕÖ òóôõö ÙÚÛÜ ùúûü Çç", "AAAAA aaaaa EEEE eeee IIII iiii OOOOO ooooo UUUU uuuu Cc"},
        {"1ª 2° 3º", "1a 2o 3º"}, // the masculine ordinal is not in the map
        {"d'água", "d agua"},
        {"ñ ý", "ñ ý"},
        {"\t\r\nx\x01", "x"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RetiraAcentos(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.saida)) << c.entrada;
}

TEST(RotinasTest, RetiraCaracteresDeixaSoOQueNaoEstaNaLista)
{
    struct Caso { const char* entrada; const char* saida; };
    const Caso casos[] = {
        {"11.222.333/0001-81", "11222333000181"},
        {"2011-05-17", "20110517"},
        {"(31) 3222-0000", "31 32220000"},
        {"a*b@c#d$e&f§g~h^i´j`k", "abcdefghijk"},
        {"x:y;z_w+v=u%t\"", "x:y;z_w+v=u%t\""},
        {" João & Cia, Ltda. ", "Joao  Cia  Ltda"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RetiraCaracteres(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.saida)) << c.entrada;
}

TEST(RotinasTest, PartesECodigoUF)
{
    EXPECT_EQ(ParteDireita("2011", 2), "11");
    EXPECT_EQ(ParteDireita("1", 2), "1");
    EXPECT_EQ(ParteEsquerda(QString(300, 'x'), 250).size(), 250);
    EXPECT_EQ(ParteEsquerda("abc", 250), "abc");
    struct Caso { const char* uf; int codigo; };
    const Caso casos[] = {{"DF", 53}, {"SP", 35}, {"MG", 31}, {"RO", 11}, {"GO", 52}, {"PB", 25},
                          {"sp", 0},  {"XX", 0},  {"", 0},    {"SPX", 0}};
    for (const Caso& c : casos)
        EXPECT_EQ(CodigoUF(QString::fromLatin1(c.uf)), c.codigo) << c.uf;
}

TEST(RotinasTest, NomeSeguroNaoSaiDaPasta)
{
    EXPECT_EQ(NomeSeguro("../../etc/passwd"), "etcpasswd");
    EXPECT_EQ(NomeSeguro("NFe3511-abc_1"), "NFe3511-abc_1");
    EXPECT_EQ(NomeSeguro("a b\\c"), "abc");
}
