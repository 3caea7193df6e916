// Block D: the record tree and its writing order, the void-document and period rules of D100 and
// D500, the field sizes, profile A refusing D600, the write events and the counters.
#include <gtest/gtest.h>

#include "sped/efd/efd_bloco_0.h"
#include "sped/efd/efd_bloco_d.h"
#include "sped/efd/efd_sped_fiscal.h"

namespace {

using zel::texto::Moeda;

// A block D that runs without the component: it owns the block 0 it consults for the profile and
// covers exactly one month, since DT_FIN is the day before the same day of the next month (1 March
// gives 31 March). Profile B is the default here because profile A makes D600 throw. SetBloco_0
// receives the address of the member b0, so a test can still change the profile through b0 after
// construction.
struct BlocoD : TBloco_D {
    TBloco_0 b0;
    QStringList eventos;
    explicit BlocoD(const QDate& ini = QDate(2023, 3, 1), TVorqIndMov mov = imComDados)
    {
        b0.Registro0000()->IND_PERFIL = pfPerfilB;
        SetBloco_0(&b0);
        DT_INI = ini;
        DT_FIN = ini.addMonths(1).addDays(-1);
        Delimitador = QStringLiteral("|");
        TrimString = true;
        CurMascara = QStringLiteral("#0.00");
        RegistroD001()->IND_MOV = mov;
    }
    // D001 writes the whole record tree beneath it, so two calls are enough. D990 has to come last
    // because its line carries the number of lines counted until then, plus itself.
    QStringList Escreve()
    {
        WriteRegistroD001();
        WriteRegistroD990();
        return Conteudo;
    }
    // Finds the first line of that record type only; later ones must be read by index. The
    // delimiters on both sides keep a shorter code from matching a longer one.
    QString Linha(const QString& reg) const
    {
        for (const QString& l : Conteudo)
            if (l.startsWith(u'|' + reg + u'|'))
                return l;
        return {};
    }
};

} // namespace

TEST(BlocoD, SemDadosNaoEscreveFilhosNemChamaEventos)
{
    BlocoD d(QDate(2023, 3, 1), imSemDados);
    int chamadas = 0;
    d.OnBeforeWriteRegistroD100 = [&](QString&) { ++chamadas; };
    d.RegistroD100New();
    EXPECT_EQ(d.Escreve(), QStringList({"|D001|1|", "|D990|2|"}));
    EXPECT_EQ(chamadas, 0);
    EXPECT_EQ(d.RegistroD100Count, 0);

    // With data announced but no D100 created, both events still fire once, which takes chamadas
    // from 0 to 2. The After handler leaves its line empty, so it adds nothing.
    BlocoD vazio;
    vazio.OnBeforeWriteRegistroD100 = [&](QString& l) { ++chamadas; l = "ANTES"; };
    vazio.OnAfterWriteRegistroD100 = [&](QString&) { ++chamadas; };
    // The Before line is added but counted nowhere.
    EXPECT_EQ(vazio.Escreve(), QStringList({"|D001|0|", "ANTES", "|D990|2|"}));
    EXPECT_EQ(chamadas, 2);
}

TEST(BlocoD, DocumentoDeTransporteSituacaoPeriodoEOrdemDosFilhos)
{
    // The period start picks the freight table: code 0 means third parties in December 2011 but
    // the issuer from January 2012, and code 1 moves from the issuer to the recipient. The
    // situation decides the blanks: a cancelled document keeps its key and loses its value, while
    // the unused-number case loses both, even though CHV_CTE is filled in.
    struct Caso {
        TVorqCodSit sit;
        TVorqIndFrt frete;
        QDate inicio;
        const char* vlDoc;
        const char* chave;
        const char* codFrete;
    } casos[] = {
        // The freight codes were renumbered on 1 January 2012, as in C100.
        {sdCancelado, tfPorContaEmitente, QDate(2011, 12, 1), "", "CHAVE", "1"},
        {sdRegular, tfPorContaEmitente, QDate(2012, 1, 1), "0,00", "CHAVE", "0"},
        {sdDoctoNumInutilizada, tfNenhum, QDate(2012, 7, 1), "", "", ""},
        {sdRegular, tfPorContaTerceiros, QDate(2011, 12, 1), "0,00", "CHAVE", "0"},
        {sdRegular, tfPorContaTerceiros, QDate(2012, 6, 1), "0,00", "CHAVE", "2"},
        {sdRegular, tfPorContaDestinatario, QDate(2012, 3, 1), "0,00", "CHAVE", "1"},
    };
    for (const Caso& c : casos) {
        BlocoD d(c.inicio);
        TRegistroD100* r = d.RegistroD100New();
        r->COD_SIT = c.sit;
        r->IND_FRT = c.frete;
        r->CHV_CTE = QStringLiteral("CHAVE");
        // The comma operator runs Escreve first and discards its result; Linha needs Conteudo
        // filled. The line starts with a delimiter, so campos[0] is empty and campos[1] is the
        // record code.
        const QStringList campos = (d.Escreve(), d.Linha("D100")).split(u'|');
        SCOPED_TRACE(int(c.sit));
        EXPECT_EQ(campos[10], c.chave);
        EXPECT_EQ(campos[15], c.vlDoc);
        EXPECT_EQ(campos[17], c.codFrete);
    }

    BlocoD d;
    d.RegistroD100New();
    // Created out of writing order on purpose: D101 comes before D110 here but is written after
    // D110 and its child D120. The tree fixes the order, not the sequence of New calls. D120 still
    // needs an existing D110 at this point.
    d.RegistroD101New();
    TRegistroD170* d170 = d.RegistroD170New();
    d170->VEIC_ID = QStringLiteral("ABC1234");
    d170->UF_ID = QStringLiteral("SP");
    d.RegistroD110New()->NUN_ITEM = 7;
    d.RegistroD120New();
    d.RegistroD190New()->SetCFOP(QStringLiteral("5.102"));
    d.RegistroD195New();
    d.RegistroD197New()->ALIQ_ICMS = Moeda::DeDouble(12);
    const QStringList l = d.Escreve();
    QStringList regs;
    for (const QString& x : l)
        regs << x.section(u'|', 1, 1);
    EXPECT_EQ(regs, QStringList({"D001", "D100", "D110", "D120", "D101", "D170", "D190", "D195", "D197", "D990"}));
    EXPECT_TRUE(d.Linha("D170").endsWith("|0,00|ABC1234|SP|"));
    EXPECT_TRUE(d.Linha("D110").startsWith("|D110|007|"));
    EXPECT_TRUE(d.Linha("D190").startsWith("|D190||5102|"));
    EXPECT_EQ(d.Linha("D990"), "|D990|10|");
    EXPECT_EQ(d.ContagemRegistro("D120"), 1);
}

TEST(BlocoD, DocumentoDeComunicacaoETamanhosDosCampos)
{
    for (TVorqCodSit sit : {sdRegular, sdCancelado}) {
        BlocoD d;
        TRegistroD500* r = d.RegistroD500New();
        r->COD_SIT = sit;
        r->TP_ASSINANTE = assNenhum;
        d.RegistroD590New();
        TRegistroD590* a = d.RegistroD590New();
        a->CST_ICMS = QStringLiteral("00");
        a->CFOP = QStringLiteral("510");
        // CST_ICMS is brought to three characters and CFOP to four: "00" becomes "000", "510"
        // becomes "0510", and the overlong "0900" is cut on the right to "090". D510 is created
        // last, yet its line precedes both D590 lines, so the filled D590 is l[4].
        d.RegistroD510New()->CST_ICMS = QStringLiteral("0900");
        const QStringList l = d.Escreve();
        const QStringList campos = d.Linha("D500").split(u'|');
        SCOPED_TRACE(int(sit));
        EXPECT_EQ(campos[21], "");                                // VL_PIS zero: always empty
        EXPECT_EQ(campos[24], sit == sdRegular ? "0" : "");        // TP_ASSINANTE
        EXPECT_EQ(campos[12], sit == sdRegular ? "0,00" : "");     // VL_DOC
        EXPECT_TRUE(l[2].startsWith("|D510|"));
        EXPECT_EQ(l[2].split(u'|')[9], "090");
        EXPECT_TRUE(l[4].startsWith("|D590|000|0510|"));
        EXPECT_EQ(d.RegistroD510Count, 1);
        EXPECT_EQ(d.RegistroD590Count, 2);
    }

    BlocoD d;
    d.RegistroD350New();
    // Numbers are padded with zeros to the field's width, six digits for CRZ and nine for
    // NRO_ORD_INI.
    d.RegistroD355New()->CRZ = 12;
    d.RegistroD695New()->NRO_ORD_INI = 5;
    d.Escreve();
    EXPECT_EQ(d.Linha("D355").split(u'|')[4], "000012");
    EXPECT_EQ(d.Linha("D695").split(u'|')[4], "000000005");
}

TEST(BlocoD, PerfilARecusaConsolidacoes)
{
    BlocoD a;
    a.b0.Registro0000()->IND_PERFIL = pfPerfilA;
    a.RegistroD600New();
    try {
        // The profile is checked while writing, not when the record is created, so RegistroD600New
        // succeeds and the exception leaves Escreve.
        a.Escreve();
        ADD_FAILURE() << "D600 no perfil A";
    } catch (const EVorqSPEDFiscalException& e) {
        EXPECT_EQ(e.Mensagem(), "O RegistroD600, não deve ser gerado em movimentações de entrada nem saída, no PerfilA");
    }

    BlocoD b;
    b.RegistroD600New();
    b.RegistroD610New();
    b.RegistroD690New();
    EXPECT_EQ(b.Escreve(), QStringList({"|D001|0|", "|D600|", "|D610|", "|D690|", "|D990|5|"}));
}

TEST(BlocoD, EventosPeloComponenteEFilhoSemPai)
{
    TVorqSPEDFiscal sped;
    auto& d = dynamic_cast<TBloco_D&>(sped.Bloco_D());
    // The two failures differ in type: a missing D100 is reported by the library's own exception,
    // while D120 without any ancestor surfaces as an index error.
    EXPECT_THROW(d.RegistroD110New(), EVorqSPEDFiscalException);
    EXPECT_THROW(d.RegistroD120New(), std::out_of_range);

    sped.EventsBloco_D().SetEvento(TEventsBloco_D::WriteD100, [](QString& l) { l += QStringLiteral("|EXTRA"); });
    // The handler registered on the component must have reached the block itself, because the
    // writing below is done on the block directly.
    ASSERT_TRUE(bool(d.OnWriteRegistroD100));
    d.Delimitador = QStringLiteral("|");
    d.RegistroD001()->IND_MOV = imComDados;
    d.RegistroD100New();
    d.WriteRegistroD001();
    d.WriteRegistroD990();
    // The closing delimiter is added after the handler runs, so a handler appends "|EXTRA" without
    // one.
    EXPECT_TRUE(d.Conteudo[1].endsWith("|EXTRA|"));
    EXPECT_EQ(d.RegistroD100Count, 1);
    EXPECT_EQ(d.QtdLinhas(), 3);

    // A handler that empties the line: not written, so not counted either.
    d.LimpaRegistros();
    d.OnWriteRegistroD100 = [](QString& l) { l.clear(); };
    // Clearing the records also resets this indicator; unless it is set again, D100 would be left
    // out for lack of data and the handler would go untested.
    d.RegistroD001()->IND_MOV = imComDados;
    d.RegistroD100New();
    d.WriteRegistroD001();
    d.WriteRegistroD990();
    EXPECT_EQ(d.Conteudo, QStringList({"|D001|0|", "|D990|2|"}));
    EXPECT_EQ(d.RegistroD100Count, 0);
}
