// Block 1: the opening record and its children, their codes and formats, the numbering checks,
// the counters and the line count.
#include <gtest/gtest.h>

#include "sped/efd/efd_bloco_1.h"

namespace {

struct Bloco1 : TBloco_1 {
    QStringList erros;
    Bloco1()
    {
        Delimitador = QStringLiteral("|");
        TrimString = true;
        CurMascara = QStringLiteral("#0.00");
        OnError = [this](const QString& m) { erros << m; };
        Registro1001()->IND_MOV = imComDados;
    }
    QStringList Escreve()
    {
        WriteRegistro1001();
        WriteRegistro1990();
        return Conteudo;
    }
};

QString Linha(const QStringList& linhas, const QString& reg)
{
    for (const QString& l : linhas)
        if (l.startsWith(u'|' + reg + u'|'))
            return l;
    return {};
}

} // namespace

TEST(Bloco1, SemDadosSoAberturaEEncerramento)
{
    Bloco1 b;
    b.Registro1010New();
    b.Registro1400New();
    b.Registro1001()->IND_MOV = imSemDados;
    EXPECT_EQ(b.Escreve(), QStringList({"|1001|1|", "|1990|2|"}));
    EXPECT_EQ(b.Registro1010Count, 0);
    EXPECT_EQ(b.ContagemRegistro(QStringLiteral("1400")), 0);
}

TEST(Bloco1, BlocoUsualDaGeracao)
{
    Bloco1 b;
    TRegistro1010* r = b.Registro1010New();
    for (QString* campo : {&r->IND_EXP, &r->IND_CCRF, &r->IND_COMB, &r->IND_USINA, &r->IND_VA, &r->IND_EE,
                           &r->IND_CART, &r->IND_FORM, &r->IND_AER})
        *campo = QStringLiteral("N");
    EXPECT_EQ(b.Escreve(), QStringList({"|1001|0|", "|1010|N|N|N|N|N|N|N|N|N|", "|1990|3|"}));
    EXPECT_EQ(b.QtdLinhas(), 3);
    EXPECT_EQ(b.ContagemRegistro(QStringLiteral("1010")), 1);
}

TEST(Bloco1, FormulariosNumeradosPreenchidosEChecados)
{
    Bloco1 b;
    TRegistro1700* r = b.Registro1700New();
    r->COD_DISP = cdaBlocos;
    r->COD_MOD = QStringLiteral("1");
    r->SER = QStringLiteral("1");
    r->NUM_DOC_INI = QStringLiteral("123");
    r->NUM_DOC_FIN = QStringLiteral("456");
    r->NUM_AUT = QStringLiteral("987");
    TRegistro1700* vazio = b.Registro1700New();
    vazio->NUM_DOC_INI = QStringLiteral("12A");
    vazio->NUM_DOC_FIN = QStringLiteral("1");
    TRegistro1710* c = b.Registro1710New();
    c->NUM_DOC_INI = QString();
    c->NUM_DOC_FIN = QStringLiteral("9");
    const QStringList l = b.Escreve();
    EXPECT_EQ(l[1], QStringLiteral("|1700|04|01|0001|000|000000000123|000000000456|") + QString(57, u'0')
                        + QStringLiteral("987|"));
    EXPECT_EQ(l[2], QStringLiteral("|1700|00|00|0000|000|00000000012A|000000000001|") + QString(60, u'0') + u'|');
    EXPECT_EQ(l[3], QStringLiteral("|1710|000000000000|000000000009|"));
    EXPECT_EQ(b.erros, QStringList({
                           QStringLiteral("(1-1700) Documento Fiscal: Numeração incorreta \"12A\" para Documento Inicial"),
                           QStringLiteral("(1-1700) Documento Fiscal: Numeração incorreta \"\" para Número Autorização"),
                           QStringLiteral("(1-1710) Documento Fiscal Cancelado: Numeração incorreta \"\" para Documento Inicial"),
                       }));
    EXPECT_EQ(b.Registro1700Count, 2);
    EXPECT_EQ(b.Registro1710Count, 1);
}

TEST(Bloco1, ContasDeEnergiaCodigosPorConta)
{
    Bloco1 b;
    TRegistro1500* a = b.Registro1500New();
    a->COD_SIT = sdCancelado;
    a->COD_CONS = ccResidencial;
    a->TP_LIGACAO = tlTrifasico;
    a->COD_GRUPO_TENSAO = gtB4b;
    a->VL_DOC = Moeda::DeDouble(100);
    a->VL_DESC = Moeda::DeDouble(10);
    a->DT_DOC = QDate(2023, 3, 5);
    TRegistro1510* i = b.Registro1510New();
    i->CST_ICMS = QStringLiteral("90");
    i->CFOP = QStringLiteral("1253");
    i->QTD = 2.5;
    TRegistro1500* s = b.Registro1500New(); // no voltage group, no connection type
    s->COD_CONS = ccComercial;
    const QStringList l = b.Escreve();
    const QStringList c1 = l[1].split(u'|');
    EXPECT_EQ(c1[6], QStringLiteral("02"));       // COD_SIT
    EXPECT_EQ(c1[9], QStringLiteral("06"));       // COD_CONS
    EXPECT_EQ(c1[11], QStringLiteral("05032023"));
    EXPECT_EQ(c1[12], QString());                 // DT_E_S: no date
    EXPECT_EQ(c1[13], QStringLiteral("100,00"));  // VL_DOC
    EXPECT_EQ(c1[14], QStringLiteral("10,00"));   // VL_DESC
    EXPECT_EQ(c1[15], QStringLiteral("0,00"));    // a zero is a number
    EXPECT_EQ(c1[26], QStringLiteral("3"));
    EXPECT_EQ(c1[27], QStringLiteral("14"));
    EXPECT_TRUE(l[2].startsWith(QStringLiteral("|1510||||2,500||0,00|0,00|090|1253|"))) << l[2].toStdString();
    const QStringList c2 = l[3].split(u'|');
    EXPECT_EQ(c2[9], QStringLiteral("01"));
    EXPECT_EQ(c2[26], QString());                 // no connection type: empty, not single-phase
    EXPECT_EQ(c2[27], QString());                 // no voltage group: empty, whatever came before
    EXPECT_EQ(c2.size(), 29);

    Bloco1 m;
    m.Registro1500New()->TP_LIGACAO = tlMonofasico;
    m.Registro1500New()->TP_LIGACAO = tlBifasico;
    const QStringList lm = m.Escreve();
    EXPECT_EQ(lm[1].split(u'|')[26], QStringLiteral("1"));
    EXPECT_EQ(lm[2].split(u'|')[26], QStringLiteral("2"));
}

TEST(Bloco1, ZerosVaziosSoOndeOFormatoManda)
{
    Bloco1 b;
    b.Registro1800New();
    b.Registro1300New()->DT_FECH = QDate(2023, 3, 31);
    b.Registro1100New()->TP_CHC = ceRExpressas;
    const QStringList l = b.Escreve();
    EXPECT_EQ(Linha(l, QStringLiteral("1800")), QStringLiteral("|1800||||||||||"));
    EXPECT_EQ(Linha(l, QStringLiteral("1300")),
              QStringLiteral("|1300||31032023|0,000|0,000|0,000|0,000|0,000|0,000|0,000|0,000|"));
    EXPECT_EQ(Linha(l, QStringLiteral("1100")).split(u'|')[11], QStringLiteral("06"));

    // The air-transport figures when they are not zero; IND_RAT through the writer's mask too.
    Bloco1 c;
    TRegistro1800* r = c.Registro1800New();
    r->VL_CARGA = Moeda::DeDouble(1.5);
    r->IND_RAT = Moeda::DeDouble(0.25);
    EXPECT_EQ(Linha(c.Escreve(), QStringLiteral("1800")), QStringLiteral("|1800|1,50|||0,25||||||"));
}

TEST(Bloco1, ArvoreEscritaEmProfundidadeComContadoresEQuantidade)
{
    Bloco1 b;
    b.Registro1100New()->NRO_DE = QStringLiteral("A");
    b.Registro1105New()->NUM_DOC = QStringLiteral("A1");
    b.Registro1110New()->NUM_DOC = QStringLiteral("A1x");
    b.Registro1110New()->NUM_DOC = QStringLiteral("A1y");
    b.Registro1105New()->NUM_DOC = QStringLiteral("A2");
    b.Registro1100New()->NRO_DE = QStringLiteral("B");
    b.Registro1105New()->NUM_DOC = QStringLiteral("B1");
    b.Registro1900New();
    b.Registro1910New();
    b.Registro1920New();
    b.Registro1921New();
    b.Registro1923New();
    b.Registro1922New();
    b.Registro1925New();
    b.Registro1926New();
    b.Registro1350New();
    b.Registro1370New();
    b.Registro1360New();
    QStringList regs;
    for (const QString& l : b.Escreve())
        regs << l.section(u'|', 1, 1);
    EXPECT_EQ(regs, QStringList({"1001", "1100", "1105", "1110", "1110", "1105", "1100", "1105", "1350", "1360",
                                 "1370", "1900", "1910", "1920", "1921", "1922", "1923", "1925", "1926", "1990"}));
    EXPECT_EQ(b.Registro1100Count, 2);
    EXPECT_EQ(b.Registro1105Count, 3);
    EXPECT_EQ(b.Registro1110Count, 2);
    EXPECT_EQ(b.Registro1922Count, 1);
    EXPECT_EQ(b.QtdLinhas(), 20);

    // The counters grow with each write and go back to 0 when the block is cleared.
    b.WriteRegistro1001();
    EXPECT_EQ(b.Registro1105Count, 6);
    b.LimpaRegistros();
    EXPECT_EQ(b.Registro1105Count, 0);
    EXPECT_EQ(b.QtdLinhas(), 0);
    EXPECT_EQ(b.Registro1001()->IND_MOV, imSemDados);
    EXPECT_TRUE(b.Conteudo.isEmpty());
}

TEST(Bloco1, FilhoSemPaiLevantaErro)
{
    Bloco1 b;
    try {
        b.Registro1105New();
        FAIL() << "esperava a exceção";
    } catch (const EVorqSPEDException&) {
        FAIL() << "o bloco 1 usa o tipo geral de exceção";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "O registro 1105 deve ser filho do registro 1100, e não existe nenhum 1100 pai!");
    }
    EXPECT_THROW(b.Registro1110New(), std::out_of_range); // no 1100 at all
    b.Registro1100New();
    try {
        b.Registro1110New();
        FAIL() << "esperava a exceção";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "O registro 1110 deve ser filho do registro 1105, e não existe nenhum 1105 pai!");
    }
    EXPECT_THROW(b.Registro1920New(), std::out_of_range);
    b.Registro1900New();
    EXPECT_THROW(b.Registro1920New(), std::out_of_range);
    EXPECT_THROW(b.Registro1510New(), std::runtime_error);
    EXPECT_THROW(b.Registro1320New(), std::out_of_range);
}
