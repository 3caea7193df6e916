// Block C filled from the fiscal tables of a real database: the month's NF-e documents (own,
// purchase, cancelled, voided number) as C100 with their items and totals, the consumer notes as
// summaries (profile B) or single notes (profile A), the energy bills, and the batches the
// concurrent mode writes.
#include "../app/app_fixture.h"

#include "fiscal/dm_pesquisa_fiscal.h"
#include "platform/db/connection.h"
#include "sped/efd/efd_bloco_c.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/geracao/geracao_bloco_c.h"
#include "support/idas_e_voltas.h"

#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>
#include <QThread>

namespace blococ_geracao_test {

using M = zel::texto::Moeda;

class BlocoCGeracao : public AppDbTest {
protected:
    bool withDemo() const override { return false; }

    void SetUp() override
    {
        AppDbTest::SetUp();
        exec("INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (5102, 'Venda'), (1102, 'Compra'), (5258, 'Energia')");
        exec("INSERT INTO materia_prima (id, codigo, nome, uni_medida) VALUES (1, 'P1', 'Parafuso', 'UN'), "
             "(2, 'P2', 'Porca', 'CX')");
    }
    void TearDown() override
    {
        DestruirDMPesquisaFiscal();
        AppDbTest::TearDown();
    }

    static void exec(const QString& sql, const QVariantMap& p = {}) { zel::db::Query::execute(sql, p); }

    // A note of March 2026 (registered on the 10th unless said otherwise).
    static void nota(int id, const QString& status, int tipo, const QString& numero, const QVariantMap& mais = {})
    {
        QVariantMap p = {{"NFE_ID", id},
                         {"NFE_STATUS", status},
                         {"NFE_TPNF", tipo},
                         {"NFE_NNF", numero},
                         {"NFE_MOD", "55"},
                         {"NFE_SERIE", "1"},
                         {"NFE_DEMI", QDate(2026, 3, 9)},
                         {"NFE_DSAIENT", QDate(2026, 3, 10)},
                         {"NFE_DATA_REGISTRO", QDate(2026, 3, 10)},
                         {"NFE_PRT_ID", 10 + id},
                         {"NFE_INDPAG", 1},
                         {"NFE_TRANSP_MODFRETE", 9},
                         {"NFE_FINNFE", 1},
                         {"NFE_EXTEPORANEA", "N"},
                         {"NFE_CHAVE", QStringLiteral("3526031111111100019155001%1").arg(numero.toInt(), 19, 10, QLatin1Char('0'))}};
        for (auto it = mais.cbegin(); it != mais.cend(); ++it)
            p.insert(it.key(), it.value());
        QStringList cols, vals;
        for (auto it = p.cbegin(); it != p.cend(); ++it) {
            cols << it.key();
            vals << QLatin1Char(':') + it.key();
        }
        exec(QStringLiteral("INSERT INTO NOTA_FISCAL (%1) VALUES (%2)").arg(cols.join(", "), vals.join(", ")), p);
    }

    // An item of 100.00 with 18% ICMS, CST 000 under the normal regime unless said otherwise.
    static void item(int id, int nota, int nitem, const QVariantMap& mais = {})
    {
        QVariantMap p = {{"NFI_ID", id},          {"NFI_NFE_ID", nota},     {"NFI_NITEM", nitem},
                         {"NFI_PRD_ID", 1},       {"NFI_CFOP", 5102},       {"NFI_UCOM", "UN"},
                         {"NFI_QCOM", 2.0},       {"NFI_VPROD", 100.0},     {"NFI_CRT", 3},
                         {"NFI_ICMS_ORIG", 0},    {"NFI_ICMS_CST", "00"},   {"NFI_ICMS_VBC", 100.0},
                         {"NFI_ICMS_PICMS", 18.0}, {"NFI_ICMS_VICMS", 18.0}, {"NFI_TIPO_TRIBUTACAO", 0},
                         {"NFI_PIS_CST", "01"},   {"NFI_PIS_TIPO_CALCULO", 0}, {"NFI_PIS_VBC", 100.0},
                         {"NFI_PIS_PPIS", 1.65},  {"NFI_PIS_VPIS", 1.65},   {"NFI_COFINS_CST", "01"},
                         {"NFI_COFINS_TIPO_CALCULO", 0}, {"NFI_COFINS_VBC", 100.0}, {"NFI_COFINS_PCOFINS", 7.6},
                         {"NFI_COFINS_VCOFINS", 7.6}};
        for (auto it = mais.cbegin(); it != mais.cend(); ++it)
            p.insert(it.key(), it.value());
        QStringList cols, vals;
        for (auto it = p.cbegin(); it != p.cend(); ++it) {
            cols << it.key();
            vals << QLatin1Char(':') + it.key();
        }
        exec(QStringLiteral("INSERT INTO NOTA_FISCAL_ITEM (%1) VALUES (%2)").arg(cols.join(", "), vals.join(", ")), p);
    }

    // The month of the fixture: an authorised own NF-e, an authorised purchase NF-e with two
    // items, a cancelled NF-e, a voided number, and a note of April that stays out.
    static void mesDeMarco()
    {
        nota(1, "F", 1, "101");
        item(1, 1, 1, {{"NFI_ICMS_ORIG", 2}, {"NFI_ICMS_CST", "11"}});
        nota(2, "F", 2, "5001");
        item(2, 2, 1, {{"NFI_CFOP", 1102}, {"NFI_ICMS_VBCST", 50.0}, {"NFI_ICMS_VICMSST", 0.0},
                       {"NFI_ICMS_PICMSST", 18.0}, {"NFI_COFINS_TIPO_CALCULO", 1}, {"NFI_COFINS_QBCPROD", 2.0},
                       {"NFI_COFINS_VALIQPROD", 0.5}, {"NFI_IPI_CENQ", "999"}});
        item(3, 2, 2, {{"NFI_CFOP", 1102}, {"NFI_PRD_ID", 2}, {"NFI_UCOM", "CX"}, {"NFI_CRT", 1},
                       {"NFI_ICMS_CSOSN", "102"}, {"NFI_ICMS_VBCST", 30.0}, {"NFI_ICMS_VICMSST", 5.4},
                       {"NFI_ICMS_PICMSST", 18.0}});
        nota(3, "C", 1, "102");
        item(4, 3, 1);
        nota(4, "I", 1, "103", {{"NFE_CHAVE", QVariant()}});
        nota(5, "F", 1, "104", {{"NFE_DATA_REGISTRO", QDate(2026, 4, 2)}});
        item(5, 5, 1);
    }

    TParametrosGeracao marco(const QString& perfil) const
    {
        TParametrosGeracao p;
        p.DataInicial = QDate(2026, 3, 1);
        p.DataFinal = QDate(2026, 3, 31);
        p.Perfil = perfil;
        return p;
    }

    // March's file with block C written at once (lote 0) or, in the concurrent mode, every `lote`
    // documents (the counts it was written after go to gravados); its bytes.
    QByteArray arquivoDeMarco(const QString& nome, qint64 lote, QList<qint64>* gravados = nullptr)
    {
        TVorqSPEDFiscal s;
        s.SetPath(dir->path());
        s.SetArquivo(nome);
        s.SetDT_INI(QDate(2026, 3, 1));
        s.SetDT_FIN(QDate(2026, 3, 31));
        s.IniciaGeracao();
        s.WriteBloco_0();
        TParametrosGeracao p = marco("A");
        if (lote > 0) {
            p.DocumentosPorLote = lote;
            p.AposDocumentoC100 = [&](qint64 n) {
                if (n % lote == 0) {
                    s.WriteBloco_C(false);
                    if (gravados)
                        *gravados << n;
                }
            };
        }
        GerarBlocoC(s, p);
        s.WriteBloco_C(true);
        s.WriteBloco_9();
        QFile f(dir->file(nome));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // The ids of the sessions open on this test's database (the test's own among them).
    QSet<qlonglong> sessoesNoBanco() const
    {
        QSet<qlonglong> ids;
        zel::db::Query q(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = DATABASE()"));
        q.exec();
        while (q.next())
            ids.insert(q.value(0).toLongLong());
        return ids;
    }

    // How many sessions opened since antes are still there, once the server has let go of the
    // sessions just closed (it ends them on its own time after the client leaves). A session of
    // before that ends meanwhile (one a set-up closed just before) counts for nothing.
    int sessoesNovasDepoisDeFechar(const QSet<qlonglong>& antes) const
    {
        const auto novas = [&] { return int((sessoesNoBanco() - antes).size()); };
        int n = novas();
        for (int i = 0; i < 100 && n != 0; ++i) {
            QThread::msleep(20);
            n = novas();
        }
        return n;
    }

    // No reading session of the batch mode left among the program's connections.
    static bool semSessoesDeLeitura()
    {
        for (const QString& nome : QSqlDatabase::connectionNames())
            if (nome.startsWith(QLatin1String("efd_lotes_")))
                return false;
        return true;
    }

    TVorqSPEDFiscal sped;
};

TEST_F(BlocoCGeracao, DocumentosDoMesComItensETotais)
{
    mesDeMarco();
    GerarBlocoC(sped, marco("A"));
    TBloco_C& c = sped.Bloco_C();
    EXPECT_EQ(c.RegistroC001().IND_MOV, imComDados);
    const auto& notas = c.RegistroC001().RegistroC100;
    ASSERT_EQ(notas.Count(), 4);

    const TRegistroC100& propria = *notas.GetItem(0);
    EXPECT_EQ(propria.NUM_DOC, "101");
    EXPECT_EQ(propria.COD_SIT, sdRegular);
    EXPECT_EQ(propria.IND_EMIT, edEmissaoPropria);
    EXPECT_EQ(propria.IND_OPER, tpSaidaPrestacao);
    EXPECT_EQ(propria.COD_PART, "11");
    EXPECT_EQ(propria.DT_DOC, QDate(2026, 3, 9));
    EXPECT_EQ(propria.DT_E_S, QDate(2026, 3, 10));
    EXPECT_EQ(propria.IND_PGTO, tpPrazo);
    EXPECT_EQ(propria.IND_FRT, tfSemCobrancaFrete);
    EXPECT_EQ(propria.VL_DOC, M::DeDouble(100));
    EXPECT_EQ(propria.VL_ICMS, M::DeDouble(18));
    EXPECT_EQ(propria.VL_PIS, M::DeDouble(1.65));
    EXPECT_EQ(propria.RegistroC170.Count(), 0); // own issue: no items
    ASSERT_EQ(propria.RegistroC190.Count(), 1);
    EXPECT_EQ(propria.RegistroC190.GetItem(0)->CST_ICMS, "210"); // origin 2, code 11 published as 10
    EXPECT_EQ(propria.RegistroC190.GetItem(0)->CFOP, "5102");
    EXPECT_EQ(propria.RegistroC190.GetItem(0)->ALIQ_ICMS, M::DeDouble(18));

    const TRegistroC100& cancelada = *notas.GetItem(1);
    EXPECT_EQ(cancelada.NUM_DOC, "102");
    EXPECT_EQ(cancelada.COD_SIT, sdCancelado);
    EXPECT_FALSE(cancelada.CHV_NFE.isEmpty());
    EXPECT_EQ(cancelada.SER, "1");
    EXPECT_TRUE(cancelada.COD_PART.isEmpty());
    EXPECT_TRUE(cancelada.DT_DOC.isNull());
    EXPECT_EQ(cancelada.VL_DOC, M());
    EXPECT_EQ(cancelada.RegistroC170.Count() + cancelada.RegistroC190.Count(), 0);

    const TRegistroC100& inutilizada = *notas.GetItem(2);
    EXPECT_EQ(inutilizada.NUM_DOC, "103");
    EXPECT_EQ(inutilizada.COD_SIT, sdDoctoNumInutilizada);
    EXPECT_EQ(inutilizada.RegistroC190.Count(), 0);

    const TRegistroC100& compra = *notas.GetItem(3);
    EXPECT_EQ(compra.NUM_DOC, "5001");
    EXPECT_EQ(compra.IND_EMIT, edTerceiros);
    EXPECT_EQ(compra.IND_OPER, tpEntradaAquisicao);
    ASSERT_EQ(compra.RegistroC170.Count(), 2);
    const TRegistroC170& i1 = *compra.RegistroC170.GetItem(0);
    EXPECT_EQ(i1.NUM_ITEM, "1");
    EXPECT_EQ(i1.COD_ITEM, "1");
    EXPECT_EQ(i1.CST_ICMS, "000");
    EXPECT_EQ(i1.CFOP, "1102");
    EXPECT_EQ(i1.IND_MOV, mfSim); // purpose 1: a normal note moves goods
    EXPECT_EQ(i1.VL_BC_ICMS_ST, M()); // no ST amount: no ST fields, whatever the base
    EXPECT_EQ(i1.ALIQ_ST, M());
    EXPECT_EQ(i1.COD_ENQ, "999");
    EXPECT_EQ(i1.VL_BC_PIS, M::DeDouble(100));
    EXPECT_EQ(i1.ALIQ_PIS_PERC, M::DeDouble(1.65));
    EXPECT_EQ(i1.VL_BC_COFINS, M()); // by quantity
    EXPECT_DOUBLE_EQ(i1.QUANT_BC_COFINS, 2.0);
    EXPECT_DOUBLE_EQ(i1.ALIQ_COFINS_R, 0.5);
    const TRegistroC170& i2 = *compra.RegistroC170.GetItem(1);
    // A Simples Nacional supplier's CSOSN read from the buyer's view: goods with the ICMS
    // withheld by substitution.
    EXPECT_EQ(i2.CST_ICMS, "060");
    EXPECT_EQ(i2.UNID, "CX");
    EXPECT_EQ(i2.VL_BC_ICMS_ST, M::DeDouble(30));
    EXPECT_EQ(i2.VL_ICMS_ST, M::DeDouble(5.4));
    EXPECT_EQ(compra.RegistroC190.Count(), 2);
}

TEST_F(BlocoCGeracao, PerfilCNaoListaItensDeCompra)
{
    mesDeMarco();
    GerarBlocoC(sped, marco("C"));
    const auto& notas = sped.Bloco_C().RegistroC001().RegistroC100;
    ASSERT_EQ(notas.Count(), 4);
    EXPECT_EQ(notas.GetItem(3)->RegistroC170.Count(), 0);
    EXPECT_EQ(notas.GetItem(3)->RegistroC190.Count(), 2);
}

// A supplier's note keeps the base its reduction left (vBC) and the reduction's percentage
// (pRedBC); C190's VL_RED_BC is the part of the base left untaxed: a base of 1,000.00 reduced by
// 40% keeps 600.00 and leaves 400.00 untaxed. One item per rate, so one C190 per case.
TEST_F(BlocoCGeracao, C190LevaABaseQueAReducaoDeixouSemTributo)
{
    const struct {
        double aliquota;
        QVariant reducao, base;
        double naoTributada;
    } casos[] = {
        {4, 40.0, 600.0, 400.0},       // 1,000.00 reduced by 40%
        {7, 33.33, 666.70, 333.30},    // 1,000.00 reduced by 33.33%: 333.30 to the cent
        {12, 61.11, 38.89, 61.11},     // 100.00 reduced by 61.11%
        {17, 0.0, 500.0, 0.0},         // no reduction
        {18, QVariant(), 500.0, 0.0},  // none written
        {19, 100.0, 0.0, 0.0},         // the whole base: nothing kept to tell it from
    };
    nota(2, "F", 2, "5001");
    int n = 0;
    for (const auto& c : casos) {
        ++n;
        item(n, 2, n, {{"NFI_CFOP", 1102}, {"NFI_ICMS_CST", "20"}, {"NFI_ICMS_PICMS", c.aliquota},
                       {"NFI_ICMS_PREDBC", c.reducao}, {"NFI_ICMS_VBC", c.base},
                       {"NFI_ICMS_VICMS", c.base.toDouble() * c.aliquota / 100}});
    }
    GerarBlocoC(sped, marco("A"));
    const auto& notas = sped.Bloco_C().RegistroC001().RegistroC100;
    ASSERT_EQ(notas.Count(), 1);
    const auto& resumos = notas.GetItem(0)->RegistroC190;
    ASSERT_EQ(resumos.Count(), int(std::size(casos)));
    for (int i = 0; i < resumos.Count(); ++i) {
        SCOPED_TRACE(casos[i].aliquota);
        EXPECT_EQ(resumos.GetItem(i)->ALIQ_ICMS, M::DeDouble(casos[i].aliquota));
        EXPECT_EQ(resumos.GetItem(i)->VL_BC_ICMS, M::DeDouble(casos[i].base.toDouble()));
        EXPECT_EQ(resumos.GetItem(i)->VL_RED_BC, M::DeDouble(casos[i].naoTributada));
    }
}

// Every situation a supplier writes, read from the company's view by its regime (normal, CRT 3, or
// Simples Nacional, CRT 1): C170's situation, base, rate and ICMS; C100's ICMS, its C190s' and the
// month's E110 credits are the sum of its items'. A normal supplier's note into a normal-regime
// company keeps its situation and ICMS (the program's own codes 11, 42 and 91 the published ones);
// the Simples Nacional company writes its taxed entries 90 and its goods under substitution 60,
// without credit; a Simples Nacional supplier's CSOSN is never written, its credit (pCredSN on the
// item's value, vCredICMSSN) taken by the normal-regime company alone.
TEST_F(BlocoCGeracao, SituacaoECreditoDaEntradaPeloRegimeDaEmpresa)
{
    const QVariant nulo;
    const QVariantMap st = {{"NFI_ICMS_VBCST", 130.0}, {"NFI_ICMS_PICMSST", 18.0}, {"NFI_ICMS_VICMSST", 5.40}};
    const QVariantMap semIcms = {{"NFI_ICMS_VBC", nulo}, {"NFI_ICMS_PICMS", nulo}, {"NFI_ICMS_VICMS", nulo}};
    const auto simples = [&](const char* csosn, QVariantMap mais = {}) {
        QVariantMap m = semIcms;
        m.insert(QVariantMap{{"NFI_CRT", 1}, {"NFI_ICMS_CST", nulo}, {"NFI_ICMS_CSOSN", csosn}});
        m.insert(mais);
        return m;
    };
    const auto normal = [&](const char* cst, QVariantMap mais = {}) {
        QVariantMap m = {{"NFI_ICMS_CST", cst}};
        m.insert(mais);
        return m;
    };
    QVariantMap comST = st;
    comST.insert(semIcms);
    const struct {
        QVariantMap item;
        const char* normal;   // CST|VL_BC_ICMS|ALIQ_ICMS|VL_ICMS of a normal-regime company
        const char* simples;  // of a Simples Nacional company
    } casos[] = {
        {normal("00"), "000|100.00|18.00|18.00", "090|0.00|0.00|0.00"},
        {normal("10", st), "010|100.00|18.00|18.00", "060|0.00|0.00|0.00"},
        {normal("11", st), "010|100.00|18.00|18.00", "060|0.00|0.00|0.00"},
        {normal("20", {{"NFI_ICMS_VBC", 60.0}, {"NFI_ICMS_VICMS", 10.80}}), "020|60.00|18.00|10.80",
         "090|0.00|0.00|0.00"},
        {normal("30", comST), "030|0.00|0.00|0.00", "060|0.00|0.00|0.00"},
        {normal("40", semIcms), "040|0.00|0.00|0.00", "040|0.00|0.00|0.00"},
        {normal("42", semIcms), "041|0.00|0.00|0.00", "041|0.00|0.00|0.00"},
        {normal("51", semIcms), "051|0.00|0.00|0.00", "051|0.00|0.00|0.00"},
        {normal("60", semIcms), "060|0.00|0.00|0.00", "060|0.00|0.00|0.00"},
        {normal("61", semIcms), "061|0.00|0.00|0.00", "061|0.00|0.00|0.00"},
        {normal("70", st), "070|100.00|18.00|18.00", "060|0.00|0.00|0.00"},
        {normal("91"), "090|100.00|18.00|18.00", "090|0.00|0.00|0.00"},
        // Imported goods bought here (origin 1): 1.25 % on the item's 100.00 + 10.00 freight - 5.00.
        {simples("101", {{"NFI_ICMS_ORIG", 1}, {"NFI_VFRETE", 10.0}, {"NFI_VDESC", 5.0}, {"NFI_ICMS_PCREDSN", 1.25},
                         {"NFI_ICMS_VCREDICMSSN", 1.31}}),
         "190|105.00|1.25|1.31", "190|0.00|0.00|0.00"},
        {simples("103"), "040|0.00|0.00|0.00", "040|0.00|0.00|0.00"},
        {simples("203", st), "060|0.00|0.00|0.00", "060|0.00|0.00|0.00"},
        {simples("300"), "041|0.00|0.00|0.00", "041|0.00|0.00|0.00"},
        {simples("400"), "041|0.00|0.00|0.00", "041|0.00|0.00|0.00"},
        // Its own ICMS and no credit granted; a credit granted on goods under substitution.
        {simples("900", {{"NFI_ICMS_VBC", 100.0}, {"NFI_ICMS_PICMS", 18.0}, {"NFI_ICMS_VICMS", 18.0}}),
         "090|0.00|0.00|0.00", "090|0.00|0.00|0.00"},
        {simples("900", {{"NFI_ICMS_VBCST", 130.0}, {"NFI_ICMS_PICMSST", 18.0}, {"NFI_ICMS_VICMSST", 5.40},
                         {"NFI_ICMS_PCREDSN", 2.0}, {"NFI_ICMS_VCREDICMSSN", 2.0}}),
         "060|0.00|0.00|0.00", "060|0.00|0.00|0.00"},
    };
    nota(2, "F", 2, "5001");
    int n = 0;
    for (const auto& c : casos) {
        QVariantMap m = c.item;
        m.insert("NFI_CFOP", 1102);
        ++n;
        item(n, 2, n, m);
    }
    exec("INSERT INTO empresa (id, razao, nome, cnpj) VALUES (1, 'Zelmora Ind. Ltda', 'Zelmora', '11.111.111/0001-91')");
    const auto texto = [](M v) { return QString::number(v.ParaDouble(), 'f', 2); };
    for (const int crt : {3, 1}) {
        SCOPED_TRACE(crt);
        exec("UPDATE empresa SET EMP_CRT = :C", {{"C", crt}});
        TVorqSPEDFiscal s;
        GerarBlocoC(s, marco("A"));
        const auto& notas = s.Bloco_C().RegistroC001().RegistroC100;
        ASSERT_EQ(notas.Count(), 1);
        const TRegistroC100& d = *notas.GetItem(0);
        ASSERT_EQ(d.RegistroC170.Count(), int(std::size(casos)));
        M icmsItens, icmsResumos;
        for (int i = 0; i < d.RegistroC170.Count(); ++i) {
            const TRegistroC170& r = *d.RegistroC170.GetItem(i);
            EXPECT_EQ(QStringList({r.CST_ICMS, texto(r.VL_BC_ICMS), texto(r.ALIQ_ICMS), texto(r.VL_ICMS)}).join('|'),
                      QLatin1String(crt == 3 ? casos[i].normal : casos[i].simples))
                << "item " << i + 1;
            icmsItens += r.VL_ICMS;
        }
        for (int i = 0; i < d.RegistroC190.Count(); ++i)
            icmsResumos += d.RegistroC190.GetItem(i)->VL_ICMS;
        EXPECT_EQ(texto(icmsItens), crt == 3 ? "102.11" : "0.00");
        EXPECT_EQ(d.VL_ICMS, icmsItens);
        EXPECT_EQ(icmsResumos, icmsItens);
        EXPECT_EQ(M::DeDouble(DMPesquisaFiscal().GetSpedE110VL_TOT_CREDITOS(QDate(2026, 3, 1), QDate(2026, 3, 31))),
                  icmsItens);
    }
}

TEST_F(BlocoCGeracao, MesSemDocumentos)
{
    GerarBlocoC(sped, marco("A"));
    EXPECT_EQ(sped.Bloco_C().RegistroC001().IND_MOV, imSemDados);
    EXPECT_EQ(sped.Bloco_C().RegistroC001().RegistroC100.Count(), 0);
}

// Consumer notes of one day: profile B summarises them (C300, the cancelled number in C310, the
// situation totals in C320 and the items of each in C321); profile A lists each note (C350). The
// value of the operations is the goods with the expenses the note charges, less its discounts, each
// at its cents: a service's ISSQN or an import tax stored on an item is no part of it.
TEST_F(BlocoCGeracao, NotasDeVendaAoConsumidorPorPerfil)
{
    const QVariantMap m02 = {{"NFE_MOD", "02"}, {"NFE_CHAVE", QVariant()}, {"NFE_DEMI", QDate(2026, 3, 12)}};
    nota(11, "F", 1, "7", m02);
    item(11, 11, 1, {{"NFI_ICMS_ORIG", 0}, {"NFI_ICMS_CST", "11"}});
    item(12, 11, 2, {{"NFI_ICMS_ORIG", 0}, {"NFI_ICMS_CST", "11"}, {"NFI_PRD_ID", 2}});
    nota(12, "C", 1, "8", m02);
    nota(13, "F", 1, "9", m02);
    item(13, 13, 1, {{"NFI_ICMS_ORIG", 0}, {"NFI_ICMS_CST", "11"}, {"NFI_VFRETE", 5.005}, {"NFI_VDESC", 2.0},
                     {"NFI_ISSQN_VISSQN", 3.0}, {"NFI_II_VII", 7.0}});

    GerarBlocoC(sped, marco("B"));
    const auto& res = sped.Bloco_C().RegistroC001().RegistroC300;
    ASSERT_EQ(res.Count(), 1);
    const TRegistroC300& r = *res.GetItem(0);
    EXPECT_EQ(r.NUM_DOC_INI, "7");
    EXPECT_EQ(r.NUM_DOC_FIN, "9");
    EXPECT_EQ(r.VL_DOC, M::DeDouble(303.01));
    ASSERT_EQ(r.RegistroC310.Count(), 1);
    EXPECT_EQ(r.RegistroC310.GetItem(0)->NUM_DOC_CANC, "8");
    ASSERT_EQ(r.RegistroC320.Count(), 1);
    const TRegistroC320& s = *r.RegistroC320.GetItem(0);
    EXPECT_EQ(s.CST_ICMS, "010");
    EXPECT_EQ(s.VL_OPR, M::DeDouble(303.01));
    // the items are found although the summary is written with the published code
    ASSERT_EQ(s.RegistroC321.Count(), 2);
    EXPECT_EQ(s.RegistroC321.GetItem(0)->COD_ITEM, "1");
    EXPECT_DOUBLE_EQ(s.RegistroC321.GetItem(0)->QTD, 4.0);
    EXPECT_EQ(s.RegistroC321.GetItem(0)->VL_ITEM, M::DeDouble(200));
    EXPECT_EQ(sped.Bloco_C().RegistroC001().RegistroC350.Count(), 0);

    // The buyers as the registration screens store them, punctuated: C350 writes the document
    // without its marks, a CNPJ's letters kept.
    exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, empresa, cnpj_cpf) "
         "VALUES (21, 'cliente', 'Física', 'Consumidor', NULL, '123.456.789-09'), "
         "(23, 'cliente', 'Jurídica', 'Loja', 'Loja Ltda', '12.ABC.345/01DE-35')");
    TVorqSPEDFiscal perfilA;
    GerarBlocoC(perfilA, marco("A"));
    const auto& vendas = perfilA.Bloco_C().RegistroC001().RegistroC350;
    ASSERT_EQ(vendas.Count(), 2);
    EXPECT_EQ(vendas.GetItem(0)->CNPJ_CPF, "12345678909");
    EXPECT_EQ(vendas.GetItem(1)->CNPJ_CPF, "12ABC34501DE35");
    EXPECT_EQ(vendas.GetItem(0)->NUM_DOC, "7");
    EXPECT_EQ(vendas.GetItem(0)->RegistroC370.Count(), 2);
    EXPECT_EQ(vendas.GetItem(0)->RegistroC390.Count(), 1);
    EXPECT_EQ(vendas.GetItem(1)->VL_DOC, M::DeDouble(103.01));
    ASSERT_EQ(vendas.GetItem(1)->RegistroC390.Count(), 1);
    EXPECT_EQ(vendas.GetItem(1)->RegistroC390.GetItem(0)->VL_OPR, M::DeDouble(103.01));
    EXPECT_EQ(perfilA.Bloco_C().RegistroC001().RegistroC300.Count(), 0);
}

TEST_F(BlocoCGeracao, ContaDeEnergiaComItensNoPerfilA)
{
    nota(21, "F", 1, "555", {{"NFE_MOD", "06"}, {"NFE_CHAVE", QVariant()}, {"NFE_CONSUMO", "01"},
                             {"NFE_TIPO_LIGACAO", 3}, {"NFE_GRUPO_TENSAO", "14"}});
    item(21, 21, 1, {{"NFI_CFOP", 5258}});
    nota(22, "C", 2, "556", {{"NFE_MOD", "29"}, {"NFE_CHAVE", QVariant()}});

    GerarBlocoC(sped, marco("A"));
    const auto& contas = sped.Bloco_C().RegistroC001().RegistroC500;
    ASSERT_EQ(contas.Count(), 2);
    const TRegistroC500& e = *contas.GetItem(0);
    EXPECT_EQ(e.COD_MOD, "06");
    EXPECT_EQ(e.COD_SIT, sdRegular);
    EXPECT_EQ(e.COD_CONS, "01");
    EXPECT_EQ(e.TP_LIGACAO, tlTrifasico);
    EXPECT_EQ(e.COD_GRUPO_TENSAO, gtB4b);
    EXPECT_EQ(e.VL_DOC, M::DeDouble(100));
    ASSERT_EQ(e.RegistroC510.Count(), 1);
    EXPECT_EQ(e.RegistroC510.GetItem(0)->COD_CLASS, "0601");
    EXPECT_EQ(e.RegistroC510.GetItem(0)->CFOP, "5258");
    EXPECT_EQ(e.RegistroC590.Count(), 1);
    const TRegistroC500& agua = *contas.GetItem(1);
    EXPECT_EQ(agua.COD_SIT, sdCancelado);
    EXPECT_EQ(agua.NUM_DOC, "556");
    EXPECT_EQ(agua.DT_DOC, QDate(2026, 3, 9));
    EXPECT_TRUE(agua.COD_PART.isEmpty());
    EXPECT_EQ(agua.RegistroC590.Count(), 0);
}

// The concurrent mode's batches: block C written every 1, 2, 3, 4 and 1,000 documents, the notes'
// items and totals read batch by batch, gives the same file as the block written at once. The
// purchases with their items (and the notes with several totals) fall on both sides of the batch
// boundaries, and the notes' ids run against the order of their numbers, which the file follows;
// two notes of one number and date come in one order in both.
TEST_F(BlocoCGeracao, LotesDoModoConcomitanteIguaisAoArquivoDeUmaVez)
{
    mesDeMarco();
    nota(6, "F", 1, "105");
    item(6, 6, 1);
    item(7, 6, 2, {{"NFI_ICMS_CST", "20"}, {"NFI_ICMS_PICMS", 12.0}});
    // Purchases numbered 5002 to 5004 with ids 12 down to 10; the last one complementary.
    nota(12, "F", 2, "5002");
    for (int i = 1; i <= 3; ++i)
        item(120 + i, 12, i, {{"NFI_CFOP", 1102}, {"NFI_ICMS_CST", i == 2 ? "60" : "00"}, {"NFI_QCOM", double(i)}});
    nota(11, "F", 2, "5003");
    item(111, 11, 1, {{"NFI_CFOP", 1102}, {"NFI_PRD_ID", 2}, {"NFI_UCOM", "CX"}});
    item(112, 11, 2, {{"NFI_CFOP", 1102}, {"NFI_VPROD", 50.0}});
    nota(10, "F", 2, "5004", {{"NFE_FINNFE", 2}});
    item(101, 10, 1, {{"NFI_CFOP", 1102}});
    // Two suppliers' purchases of the same number and date, ids against the order they were stored.
    nota(14, "F", 2, "5005");
    item(141, 14, 1, {{"NFI_CFOP", 1102}, {"NFI_QCOM", 4.0}});
    nota(13, "F", 2, "5005");
    item(131, 13, 1, {{"NFI_CFOP", 1102}, {"NFI_QCOM", 3.0}});

    const QByteArray umaVez = arquivoDeMarco("umavez.txt", 0);
    for (qint64 lote : {1, 2, 3, 4, 1000}) {
        SCOPED_TRACE(lote);
        QList<qint64> gravados;
        EXPECT_EQ(arquivoDeMarco(QStringLiteral("lotes_%1.txt").arg(lote), lote, &gravados), umaVez);
        if (lote == 3)
            EXPECT_EQ(gravados, (QList<qint64>{3, 6, 9}));
    }
    EXPECT_TRUE(umaVez.contains("|C100|1|0|11|55|00|1|101|"));
    EXPECT_TRUE(umaVez.contains("|9900|C100|10|\r\n"));
    // 5001 two, 5002 three, 5003 two, 5005 one each; not the complementary 5004.
    EXPECT_TRUE(umaVez.contains("|9900|C170|9|\r\n"));
    // 101 one, 105 two, 5001 two, 5002 two (CST 000 and 060), 5003 one, 5004 one, 5005 one each.
    EXPECT_TRUE(umaVez.contains("|9900|C190|11|\r\n"));
    // The one of the smaller id (participant 23) first.
    EXPECT_LT(umaVez.indexOf("|C100|0|1|23|55|00|1|5005|"), umaVez.indexOf("|C100|0|1|24|55|00|1|5005|"));
}

// The batch mode's parts are read on sessions of their own: the program's session makes the same
// round trips (the month's ids, the consumer notes and the bills) whatever the number of parts.
TEST_F(BlocoCGeracao, LotesLidosForaDaSessaoDoPrograma)
{
    mesDeMarco();
    nota(6, "F", 1, "105");
    item(6, 6, 1);
    nota(7, "F", 2, "106");
    item(7, 7, 1, {{"NFI_CFOP", 1102}});
    auto idasEVoltas = [&](qint64 lote) {
        TVorqSPEDFiscal s;
        TParametrosGeracao p = marco("A");
        p.DocumentosPorLote = lote;
        return zeltest::idasEVoltasDe(zel::db::Connection::shared(), [&] { GerarBlocoC(s, p); });
    };
    idasEVoltas(1);   // the session's statements are prepared once, at the first run
    const int seisPartes = idasEVoltas(1);
    EXPECT_EQ(idasEVoltas(3), seisPartes);   // two parts
    EXPECT_EQ(idasEVoltas(2), seisPartes);   // three parts
}

// The batch mode reads its parts ahead on sessions of its own. Inside a transaction of the program's
// session those would not see what it has not committed: the parts are then read on that session,
// and the file holds the notes the transaction wrote, as the whole-file mode's does.
TEST_F(BlocoCGeracao, LotesDentroDeUmaTransacaoLeemOQueElaGravou)
{
    mesDeMarco();
    zel::db::Transaction t;
    nota(6, "F", 2, "105");
    item(6, 6, 1, {{"NFI_CFOP", 1102}});
    nota(7, "F", 1, "106");
    item(7, 7, 1);
    const QByteArray umaVez = arquivoDeMarco("umavez.txt", 0);
    EXPECT_TRUE(umaVez.contains("|C100|0|1|16|55|00|1|105|"));
    EXPECT_TRUE(umaVez.contains("|C100|1|0|17|55|00|1|106|"));
    EXPECT_EQ(arquivoDeMarco("lotes.txt", 1), umaVez);
    t.rollback();
}

// A generation stopped from the hook after a document (the screen's "Cancela Geração"), or whose
// reading session cannot be opened, ends with its error, and the reading sessions are gone, on the
// server too.
TEST_F(BlocoCGeracao, LotesInterrompidosNaoDeixamSessoes)
{
    mesDeMarco();
    nota(6, "F", 1, "105");
    item(6, 6, 1);
    nota(7, "F", 1, "106");
    item(7, 7, 1);
    const QSet<qlonglong> sessoes = sessoesNoBanco();

    struct Parada {};
    TParametrosGeracao p = marco("A");
    p.DocumentosPorLote = 1;
    p.AposDocumentoC100 = [](qint64 n) {
        if (n == 2)
            throw Parada{};
    };
    EXPECT_THROW(GerarBlocoC(sped, p), Parada);
    EXPECT_TRUE(semSessoesDeLeitura());
    EXPECT_EQ(sessoesNovasDepoisDeFechar(sessoes), 0);

    // A reading session refused by the server (here a wrong password; the program's session stays
    // open): the error comes out of the generation instead of a block C without those documents.
    zel::db::Connection& c = zel::db::Connection::shared();
    const zel::db::ConnectionParams certos = c.params();
    zel::db::ConnectionParams errados = certos;
    errados.password += QStringLiteral("x");
    c.setParams(errados);
    TVorqSPEDFiscal outro;
    p.AposDocumentoC100 = nullptr;
    EXPECT_THROW(GerarBlocoC(outro, p), zel::db::DbError);
    c.setParams(certos);
    EXPECT_TRUE(semSessoesDeLeitura());
    EXPECT_EQ(sessoesNovasDepoisDeFechar(sessoes), 0);
}

} // namespace blococ_geracao_test
