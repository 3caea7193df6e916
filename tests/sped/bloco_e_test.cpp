// Block E: the assessment records, their layout rules by version and period, the codes, the E990
// events, the counters and the creation checks.
#include <gtest/gtest.h>

#include <stdexcept>

#include "sped/efd/efd_bloco_0.h"
#include "sped/efd/efd_bloco_e.h"
#include "sped/efd/efd_sped_fiscal.h"

namespace {

// Block E on its own, with the two inputs that choose a record's layout open to each test: the
// layout version, read from the owned block 0, and the first day of the period. The remaining
// settings fix the text format, and IND_MOV starts as "with data" so that the records get written.
struct BlocoE : TBloco_E {
    TBloco_0 b0;
    explicit BlocoE(TVorqCodVer versao = vlVersao110, const QDate& ini = QDate(2023, 3, 1))
    {
        b0.Registro0000()->COD_VER = versao;
        SetBloco_0(&b0);
        DT_INI = ini;
        DT_FIN = ini.addMonths(1).addDays(-1);
        Delimitador = QStringLiteral("|");
        TrimString = true;
        CurMascara = QStringLiteral("#0.00");
        RegistroE001()->IND_MOV = imComDados;
    }
    QStringList Escreve()
    {
        WriteRegistroE001();
        WriteRegistroE990();
        return Conteudo;
    }
    // Returns every line of the record type in writing order, so size() also tells how many were
    // written and an unwritten record gives an empty list.
    QStringList Linhas(const QString& reg) const
    {
        QStringList r;
        for (const QString& l : Conteudo)
            if (l.startsWith(u'|' + reg + u'|'))
                r << l;
        return r;
    }
};

// Turns the outcome of a call into text that can be compared: empty when nothing is thrown, a
// fixed marker for an index error, and otherwise the exception's message. The out_of_range handler
// must stay first, since that type derives from std::exception and the general handler would catch
// it and return the library's wording.
QString Erro(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::out_of_range&) {
        return QStringLiteral("<índice>");
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

TEST(BlocoE, SemDadosEApuracaoZerada)
{
    BlocoE vazio;
    vazio.RegistroE001()->IND_MOV = imSemDados;
    vazio.RegistroE100New();
    EXPECT_EQ(vazio.Escreve(), QStringList({"|E001|1|", "|E990|2|"}));
    EXPECT_EQ(vazio.RegistroE100Count, 0);

    BlocoE e;
    TRegistroE100* r = e.RegistroE100New();
    r->DT_INI = QDate(2023, 3, 1);
    r->DT_FIN = QDate(2023, 3, 31);
    e.RegistroE100New();
    const QStringList l = e.Escreve();
    EXPECT_EQ(l[1], "|E100|01032023|31032023|");
    // The test never creates an E110: each E100 brings its own, written with fourteen zero amounts
    // when nothing is filled in. Two E100 records therefore give four lines, six with E001 and
    // E990.
    EXPECT_EQ(l[2], QStringLiteral("|E110|") + QStringLiteral("0,00|").repeated(14));
    EXPECT_EQ(l[3], "|E100|||");
    EXPECT_EQ(l.last(), "|E990|6|");
    EXPECT_EQ(e.RegistroE100Count, 2);
    EXPECT_EQ(e.RegistroE110Count, 2);
}

TEST(BlocoE, CodigosEFormatos)
{
    BlocoE e;
    e.RegistroE100New();
    e.RegistroE111New();
    // The same opNenhum is written differently by the two records: "9" in E112 but an empty field
    // in E116. opSecexRFB is "3" in both.
    e.RegistroE112New()->IND_PROC = opNenhum;
    e.RegistroE112New()->IND_PROC = opSecexRFB;
    e.RegistroE116New()->IND_PROC = opNenhum;
    e.RegistroE116New()->IND_PROC = opSecexRFB;
    e.RegistroE500New();
    // One value too short, one too long and one empty: the code is padded on the left or cut on
    // the right to four characters, so an empty CFOP becomes "0000".
    for (const char* cfop : {"510", "51021", ""})
        e.RegistroE510New()->CFOP = QString::fromLatin1(cfop);
    e.RegistroE520New();
    e.RegistroE530New()->IND_DOC = odOutros;
    e.Escreve();
    const QStringList e112 = e.Linhas("E112"), e116 = e.Linhas("E116"), e510 = e.Linhas("E510");
    EXPECT_EQ(e112[0].split(u'|')[4], "9");
    EXPECT_EQ(e112[1].split(u'|')[4], "3");
    EXPECT_EQ(e116[0].split(u'|')[7], "");
    EXPECT_EQ(e116[1].split(u'|')[7], "3");
    EXPECT_EQ(e510[0].split(u'|')[2], "0510");
    EXPECT_EQ(e510[1].split(u'|')[2], "5102");
    EXPECT_EQ(e510[2].split(u'|')[2], "0000");
    EXPECT_EQ(e.Linhas("E530")[0].split(u'|')[5], "9");
}

TEST(BlocoE, RegrasDeLayoutPorVersaoEPeriodo)
{
    struct Caso {
        TVorqCodVer versao;
        QDate inicio;
        int camposE113;        // fields after REG
        bool chaveNoMeioE113;  // CHV_NFE before COD_ITEM
        int linhasE116;        // two records filled
        int camposE116;
        int camposE240;
        int linhasE300;
    } casos[] = {
        {vlVersao101, QDate(2016, 12, 1), 8, false, 0, 0, 9, 0},
        {vlVersao102, QDate(2016, 12, 1), 9, true, 2, 8, 9, 0},
        {vlVersao103, QDate(2016, 12, 1), 8, false, 2, 9, 8, 0},
        {vlVersao108, QDate(2017, 1, 1), 9, false, 2, 9, 8, 0},
        {vlVersao109, QDate(2017, 1, 1), 9, false, 2, 9, 8, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.versao));
        BlocoE e(c.versao, c.inicio);
        e.RegistroE100New();
        e.RegistroE111New();
        TRegistroE113* d = e.RegistroE113New();
        d->CHV_NFE = QStringLiteral("CHAVE");
        d->COD_ITEM = QStringLiteral("P1");
        e.RegistroE116New();
        e.RegistroE116New();
        e.RegistroE200New();
        e.RegistroE210New();
        e.RegistroE220New();
        e.RegistroE240New();
        e.RegistroE300New();
        e.RegistroE310New();
        const QStringList l = e.Escreve();
        const QStringList e113 = e.Linhas("E113")[0].split(u'|');
        // Three parts of the split are not fields here: the empty ones before the first and after
        // the last delimiter, and the record code. An eight-field line thus splits into 11 parts.
        EXPECT_EQ(e113.size() - 3, c.camposE113);
        EXPECT_EQ(e113[8] == "CHAVE", c.chaveNoMeioE113);
        EXPECT_EQ(e.Linhas("E116").size(), c.linhasE116);
        EXPECT_EQ(e.RegistroE116Count, c.linhasE116);
        // Version 101 writes no E116, and indexing the empty list would be invalid.
        if (c.linhasE116)
            EXPECT_EQ(e.Linhas("E116")[0].split(u'|').size() - 3, c.camposE116);
        EXPECT_EQ(e.Linhas("E240")[0].split(u'|').size() - 3, c.camposE240);
        EXPECT_EQ(e.Linhas("E300").size() + e.Linhas("E310").size(), c.linhasE300);
        // Records left out by the version must not be counted either, so the counter has to agree
        // with the lines really produced.
        EXPECT_EQ(e.QtdLinhas(), l.size());
    }

    // The version stays at 110, so the period alone widens E310. Only two parts are subtracted
    // here, so 14 and 22 include the record code.
    for (const auto& [inicio, itens] : {std::pair{QDate(2016, 12, 1), 14}, std::pair{QDate(2017, 1, 1), 22}}) {
        BlocoE e(vlVersao110, inicio);
        e.RegistroE300New();
        e.RegistroE310New();
        e.Escreve();
        EXPECT_EQ(e.Linhas("E310")[0].split(u'|').size() - 2, itens);
    }
}

TEST(BlocoE, CriacaoSemPaiEEventosDoEncerramento)
{
    BlocoE e;
    // E111 names the parent it lacks, whereas E110 and E112 fail on an index because the list they
    // must reach into is empty. Once an E100, and with it an E110, exists, E112 can name its
    // missing E111.
    EXPECT_EQ(Erro([&] { e.RegistroE111New(); }),
              "O registro E111 deve ser filho do registro E110, e não existe nenhum E110 pai!");
    EXPECT_EQ(Erro([&] { e.RegistroE110New(); }), "<índice>");
    EXPECT_EQ(Erro([&] { e.RegistroE112New(); }), "<índice>");
    e.RegistroE100New();
    e.RegistroE111New();
    e.RegistroE100New();
    // The last E110 has no E111, whatever earlier ones hold.
    EXPECT_EQ(Erro([&] { e.RegistroE112New(); }),
              "O registro E112 deve ser filho do registro E111, e não existe nenhum E111 pai!");
    EXPECT_EQ(Erro([&] { e.RegistroE530New(); }), "<índice>");
    e.RegistroE500New();
    EXPECT_EQ(Erro([&] { e.RegistroE530New(); }),
              "O registro E530 deve ser filho do registro E520, e não existe nenhum E520 pai!");

    TVorqSPEDFiscal sped;
    auto& b = dynamic_cast<TBloco_E&>(sped.Bloco_E());
    b.Delimitador = QStringLiteral("|");
    sped.EventsBloco_E().SetEvento(TEventsBloco_E::BeforeE990, [](QString& l) { l = QStringLiteral("|ANTES"); });
    sped.EventsBloco_E().SetEvento(TEventsBloco_E::WriteE990, [](QString& l) { l += QStringLiteral("|X"); });
    b.WriteRegistroE001();
    b.WriteRegistroE990();
    // The Before line gets its closing delimiter but is not counted: three lines are produced,
    // while E990 and QtdLinhas say 2. The text appended by the write handler ends up inside the
    // E990 line.
    EXPECT_EQ(b.Conteudo, QStringList({"|E001|1|", "|ANTES|", "|E990|2|X|"}));
    EXPECT_EQ(b.QtdLinhas(), 2);
}
