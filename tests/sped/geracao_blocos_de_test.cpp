// Blocks D and E of the month's file as the "Bloco D" and "Bloco E" buttons fill them from the
// fiscal tables: transport and communication documents with their summaries, and the ICMS, ICMS-ST
// and IPI assessments with the rows kept by the assessment editors.
#include "bloco0_fixture.h"

#include "sped/efd/efd_bloco_0.h"
#include "sped/efd/efd_bloco_d.h"
#include "sped/efd/efd_bloco_e.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/geracao/geracao_bloco_d.h"
#include "sped/geracao/geracao_bloco_e.h"
#include "sped/geracao/geracao_efd.h"

namespace {

using zel::texto::Moeda;

Moeda m(double v) { return Moeda::DeDouble(v); }

class GeracaoBlocosDE : public SpedBloco0Test {
protected:
    // A note with its key, sub-series and freight code; registered, issued and entered on `dia`.
    static void documento(int id, const QString& status, int tpnf, const QString& mod, const QDate& dia,
                          const QVariant& frete = {}, int finalidade = 1)
    {
        exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_PRT_ID, NFE_MOD, NFE_SERIE, NFE_SUBSERIE, "
             "NFE_NNF, NFE_CHAVE, NFE_DEMI, NFE_DSAIENT, NFE_DATA_REGISTRO, NFE_FINNFE, NFE_EXTEPORANEA, "
             "NFE_TRANSP_MODFRETE) VALUES (:id, :st, :tp, 10, :mod, ' 1 ', '2', :nnf, :chave, :dt, :dt, :dt, :fin, 'N', "
             ":frete)",
             {{"id", id}, {"st", status}, {"tp", tpnf}, {"mod", mod}, {"nnf", QStringLiteral(" %1 ").arg(id + 100)},
              {"chave", QStringLiteral("3526051111111100019157001000000%1").arg(id, 3, 10, QChar('0'))},
              {"dt", dia}, {"fin", finalidade}, {"frete", frete}});
    }

    // An item with its ICMS and IPI columns (a column not given stays null).
    static void item(int id, int nota, int nitem, int cfop, const QString& cst, double valor, double base,
                     double icms, double reducao = 0, double frete = 0, double st = 0, const QString& cstIpi = {},
                     double ipi = 0)
    {
        exec("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_NITEM, NFI_PRD_ID, NFI_CFOP, NFI_UCOM, NFI_QCOM, "
             "NFI_VPROD, NFI_CRT, NFI_ICMS_ORIG, NFI_ICMS_CST, NFI_ICMS_PICMS, NFI_ICMS_VBC, NFI_ICMS_VICMS, "
             "NFI_ICMS_PREDBC, NFI_VFRETE, NFI_ICMS_VICMSST, NFI_IPI_CST, NFI_IPI_VBC, NFI_IPI_VIPI) VALUES (:id, :n, "
             ":i, 1, :cfop, 'UN', 1, :v, 3, '0', :cst, 18, :bc, :icms, :red, :frete, :st, :cstipi, :v, :ipi)",
             {{"id", id}, {"n", nota}, {"i", nitem}, {"cfop", cfop}, {"cst", cst}, {"v", valor}, {"bc", base},
              {"icms", icms}, {"red", reducao}, {"frete", frete}, {"st", st},
              {"cstipi", cstIpi.isEmpty() ? QVariant() : QVariant(cstIpi)}, {"ipi", ipi}});
    }

    static TBloco_D& blocoD(TGeracaoEFD& g) { return dynamic_cast<TBloco_D&>(g.VorqSPEDFiscal().Bloco_D()); }
    static TBloco_E& blocoE(TGeracaoEFD& g) { return dynamic_cast<TBloco_E&>(g.VorqSPEDFiscal().Bloco_E()); }
};

} // namespace

TEST_F(GeracaoBlocosDE, MesSemDocumentosDeTransporteNemComunicacao)
{
    mes(); // March: goods notes only
    TGeracaoEFD g;
    g.AtualizaPeriodo(2026, 3);
    int consultas = 0;
    g.BlocoD([&] { ++consultas; });
    EXPECT_EQ(consultas, 1);
    TBloco_D& D = blocoD(g);
    EXPECT_EQ(D.RegistroD001()->IND_MOV, imSemDados);
    EXPECT_EQ(D.RegistroD001()->RegistroD100.Count(), 0);
    EXPECT_EQ(D.RegistroD001()->RegistroD500.Count(), 0);
}

TEST_F(GeracaoBlocosDE, ConhecimentoCanceladoSoIdentificaEAutorizadoTemValoresED190)
{
    empresaCompleta();
    const QDate dia(2026, 5, 8);
    documento(1, "C", 1, "57", dia, 0);
    item(1, 1, 1, 5353, "00", 500, 500, 60);
    documento(2, "F", 2, "57", dia, 9);
    item(2, 2, 1, 1353, "20", 300, 200, 24, 10, 30);
    item(3, 2, 2, 1353, "20", 100, 100, 12, 0, 10);
    documento(3, "F", 1, "57", dia.addMonths(1), 0); // next month
    TGeracaoEFD g;
    g.AtualizaPeriodo(2026, 5);
    g.BlocoD();
    TBloco_D& D = blocoD(g);
    EXPECT_EQ(D.RegistroD001()->IND_MOV, imComDados);
    ASSERT_EQ(D.RegistroD001()->RegistroD100.Count(), 2);

    const TRegistroD100* c = D.RegistroD001()->RegistroD100[0];
    EXPECT_EQ(c->IND_OPER, tpSaidaPrestacao);
    EXPECT_EQ(c->IND_EMIT, edEmissaoPropria);
    EXPECT_EQ(c->COD_MOD, "57");
    EXPECT_EQ(c->COD_SIT, sdCancelado);
    EXPECT_EQ(c->SER, "1");
    EXPECT_EQ(c->SUB, "2");
    EXPECT_EQ(c->NUM_DOC, "101");
    EXPECT_EQ(c->CHV_CTE, "3526051111111100019157001000000001");
    EXPECT_TRUE(c->COD_PART.isEmpty());
    EXPECT_FALSE(c->DT_DOC.isValid());
    EXPECT_FALSE(c->DT_A_P.isValid());
    EXPECT_EQ(c->VL_DOC, Moeda());
    EXPECT_EQ(c->VL_ICMS, Moeda());
    EXPECT_EQ(c->RegistroD190.Count(), 0);

    const TRegistroD100* a = D.RegistroD001()->RegistroD100[1];
    EXPECT_EQ(a->IND_OPER, tpEntradaAquisicao);
    EXPECT_EQ(a->IND_EMIT, edTerceiros);
    EXPECT_EQ(a->COD_SIT, sdRegular);
    EXPECT_EQ(a->COD_PART, "10");
    EXPECT_EQ(a->DT_DOC, dia);
    EXPECT_EQ(a->DT_A_P, dia);
    EXPECT_EQ(a->VL_DOC, m(440)); // items with their freight
    EXPECT_EQ(a->VL_SERV, m(40));
    EXPECT_EQ(a->VL_BC_ICMS, m(300));
    EXPECT_EQ(a->VL_ICMS, m(36));
    EXPECT_EQ(a->IND_FRT, tfSemCobrancaFrete); // stored code 9: no freight
    ASSERT_EQ(a->RegistroD190.Count(), 1);
    const TRegistroD190* s = a->RegistroD190[0];
    EXPECT_EQ(s->CST_ICMS, "020");
    EXPECT_EQ(s->CFOP(), "1353");
    EXPECT_EQ(s->ALIQ_ICMS, m(18));
    EXPECT_EQ(s->VL_OPR, m(440));
    EXPECT_EQ(s->VL_RED_BC, m(200.0 * 10 / 90)); // 200 kept after a 10% reduction: 22.22 left untaxed
}

TEST_F(GeracaoBlocosDE, IndicadorDeFretePorCodigoGuardado)
{
    const struct {
        int codigo;
        std::optional<TVorqIndFrt> esperado;
    } casos[] = {{0, tfPorContaEmitente}, {1, tfPorContaDestinatario}, {2, tfPorContaTerceiros},
                 {3, tfSemCobrancaFrete}, {9, tfSemCobrancaFrete}, {4, std::nullopt}, {-1, std::nullopt}};
    for (const auto& c : casos)
        EXPECT_EQ(TUtil::GetIndicadorFrete(c.codigo), c.esperado) << c.codigo;
}

TEST_F(GeracaoBlocosDE, D590SoLevaAReducaoNasSituacoes20_70E90)
{
    empresaCompleta();
    const QDate dia(2026, 5, 9);
    documento(1, "F", 1, "21", dia, {}, 2); // complementary: a communication document keeps its values
    const char* const csts[] = {"00", "20", "40", "70", "90"};
    int id = 1;
    for (const char* cst : csts) {
        item(id, 1, id, 5303, QLatin1String(cst), 100, 100, 18, 25);
        ++id;
    }
    documento(2, "C", 1, "22", dia);
    item(10, 2, 1, 5303, "20", 100, 100, 18, 25);
    TGeracaoEFD g;
    g.AtualizaPeriodo(2026, 5);
    g.BlocoD();
    TBloco_D& D = blocoD(g);
    ASSERT_EQ(D.RegistroD001()->RegistroD500.Count(), 2);
    const TRegistroD500* r = D.RegistroD001()->RegistroD500[0];
    EXPECT_EQ(r->VL_DOC, m(500));
    EXPECT_EQ(r->VL_SERV, m(500));
    EXPECT_EQ(r->SUB, "2");
    EXPECT_EQ(r->TP_ASSINANTE, assComercialIndustrial);
    ASSERT_EQ(r->RegistroD590.Count(), 5);
    // (each a base of 100 kept after a 25% reduction: 33.33 left untaxed)
    const struct {
        const char* cst;
        double reducao;
    } esperados[] = {{"000", 0}, {"020", 100.0 * 25 / 75}, {"040", 0}, {"070", 100.0 * 25 / 75}, {"090", 100.0 * 25 / 75}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(esperados[i].cst);
        EXPECT_EQ(r->RegistroD590[i]->CST_ICMS, esperados[i].cst);
        EXPECT_EQ(r->RegistroD590[i]->CFOP, "5303");
        EXPECT_EQ(r->RegistroD590[i]->VL_RED_BC, m(esperados[i].reducao));
        EXPECT_EQ(r->RegistroD590[i]->VL_BC_ICMS_UF, Moeda());
    }
    // The cancelled one: identification and date, no values, no summaries.
    const TRegistroD500* c = D.RegistroD001()->RegistroD500[1];
    EXPECT_EQ(c->COD_SIT, sdCancelado);
    EXPECT_EQ(c->DT_DOC, dia);
    EXPECT_TRUE(c->SUB.isEmpty());
    EXPECT_EQ(c->VL_DOC, Moeda());
    EXPECT_EQ(c->RegistroD590.Count(), 0);
}

TEST_F(GeracaoBlocosDE, SaldosDaApuracaoDoICMS)
{
    const struct {
        double debitos, creditos, anterior, deducoes;
        double apurado, transportar, recolher;
    } casos[] = {
        {1000, 300, 0, 0, 700, 0, 700},
        {1000, 300, 0, 50, 700, 0, 650},
        {200, 500, 0, 0, 0, 300, 0},
        // Deductions beyond the balance due pay nothing and are carried on top of the credit,
        // never in its place.
        {200, 500, 0, 40, 0, 340, 0},
        {100, 0, 0, 150, 100, 50, 0},
        {1000, 1500, 0, 50, 0, 550, 0},
        {1000, 300, 800, 0, 0, 100, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.debitos << " " << c.creditos << " " << c.anterior << " " << c.deducoes);
        TRegistroE110 r;
        r.VL_TOT_DEBITOS = m(c.debitos);
        r.VL_TOT_CREDITOS = m(c.creditos);
        r.VL_SLD_CREDOR_ANT = m(c.anterior);
        r.VL_TOT_DED = m(c.deducoes);
        CalculaSaldosE110(r);
        EXPECT_EQ(r.VL_SLD_APURADO, m(c.apurado));
        EXPECT_EQ(r.VL_SLD_CREDOR_TRANSPORTAR, m(c.transportar));
        EXPECT_EQ(r.VL_ICMS_RECOLHER, m(c.recolher));
    }
}

TEST_F(GeracaoBlocosDE, SaldosDaSubstituicaoEDoIPI)
{
    TRegistroE210 st;
    st.VL_RETENCAO_ST = m(80);
    st.VL_OUT_DEB_ST = m(10);
    st.VL_SLD_CRED_ANT_ST = m(100);
    st.VL_DEVOL_ST = m(15);
    st.VL_DEDUCOES_ST = m(30);
    CalculaSaldosE210(st);
    EXPECT_EQ(st.VL_SLD_DEV_ANT_ST, Moeda());
    EXPECT_EQ(st.VL_SLD_CRED_ST_TRANSPORTAR, m(55)); // 25 of credit and the 30 of deductions not used
    EXPECT_EQ(st.VL_ICMS_RECOL_ST, Moeda());         // never below 0
    st.VL_SLD_CRED_ANT_ST = m(20);
    CalculaSaldosE210(st);
    EXPECT_EQ(st.VL_SLD_DEV_ANT_ST, m(55));
    EXPECT_EQ(st.VL_SLD_CRED_ST_TRANSPORTAR, Moeda());
    EXPECT_EQ(st.VL_ICMS_RECOL_ST, m(25));
    st.VL_SLD_CRED_ANT_ST = m(100); // retained 300, previous credit 100, deductions 250
    st.VL_RETENCAO_ST = m(300);
    st.VL_OUT_DEB_ST = Moeda();
    st.VL_DEVOL_ST = Moeda();
    st.VL_DEDUCOES_ST = m(250);
    CalculaSaldosE210(st);
    EXPECT_EQ(st.VL_SLD_DEV_ANT_ST, m(200));
    EXPECT_EQ(st.VL_ICMS_RECOL_ST, Moeda());
    EXPECT_EQ(st.VL_SLD_CRED_ST_TRANSPORTAR, m(50));

    TRegistroE520 ipi;
    ipi.VL_DEB_IPI = m(100);
    ipi.VL_CRED_IPI = m(150);
    CalculaSaldosE520(ipi);
    EXPECT_EQ(ipi.VL_SC_IPI, m(50));
    EXPECT_EQ(ipi.VL_SD_IPI, Moeda());
    ipi.VL_OD_IPI = m(70);
    ipi.VL_SD_ANT_IPI = m(5);
    CalculaSaldosE520(ipi);
    EXPECT_EQ(ipi.VL_SC_IPI, Moeda());
    EXPECT_EQ(ipi.VL_SD_IPI, m(15));
}

TEST_F(GeracaoBlocosDE, OrigensDeProcessoAjusteEDocumento)
{
    EXPECT_EQ(TUtil::GetOrigemProcesso(0), opSefaz);
    EXPECT_EQ(TUtil::GetOrigemProcesso(3), opSecexRFB);
    EXPECT_EQ(TUtil::GetOrigemProcesso(9), opOutros);
    EXPECT_EQ(TUtil::GetOrigemProcesso(5), std::nullopt);
    EXPECT_EQ(TUtil::GetTipoAjuste(0), ajDebito);
    EXPECT_EQ(TUtil::GetTipoAjuste(7), ajCredito);
    EXPECT_EQ(TUtil::GetOrigemDocto(2), odPerDcomp);
    EXPECT_EQ(TUtil::GetOrigemDocto(8), odOutros);
}

// May 2026: an exit with ICMS 1000 and IPI 100, an entry with ICMS 300 and IPI 150, an exit with
// ST 80 to SP; a deduction of 50 with a process and a document, an obligation; for SP a previous
// ST credit of 100, an ST deduction of 30 with a process without number, an ST obligation.
class GeracaoBlocoEMes : public GeracaoBlocosDE {
protected:
    static void maio()
    {
        empresaCompleta();
        const QDate dia(2026, 5, 12);
        documento(1, "F", 1, "55", dia);
        item(1, 1, 1, 5102, "00", 5555.56, 5555.56, 1000, 0, 0, 0, "50", 100);
        documento(2, "F", 0, "55", dia);
        item(2, 2, 1, 1102, "00", 1666.67, 1666.67, 300, 0, 0, 0, "00", 150);
        documento(3, "F", 1, "55", dia);
        item(3, 3, 1, 5403, "60", 400, 0, 0, 0, 0, 80);

        exec("INSERT INTO SPED_AJUSTE_APURACAO_ICMS (AAI_ID, AAI_CODIGO, AAI_DESCRICAO, AAI_UF) VALUES "
             "(1, 'SP040099', 'Dedução', 'SP'), (2, 'SP140099', 'Dedução ST', 'SP')");
        exec("INSERT INTO SPED_OBRIGACAO_ICMS_RECOLHER (SIR_ID, SIR_CODIGO, SIR_DESCRICAO, SIR_UF) VALUES "
             "(1, '000', 'ICMS a recolher', 'SP'), (2, '001', 'ICMS ST', 'SP')");
        exec("INSERT INTO SPED_E111 (E11_ID, E11_ANO, E11_MES, E11_DESCRICAO, E11_AAI_ID, E11_UF, E11_VALOR) VALUES "
             "(1, 2026, 5, 'Programa estadual', 1, 'SP', 50), (2, 2026, 4, 'Outro mês', 1, 'SP', 999)");
        exec("INSERT INTO SPED_E112 (E12_ID, E12_E11_ID, E12_DOCUMENTO_ARRECADACAO, E12_NUMERO_PROCESSO, "
             "E12_INDICADOR_ORIGEM_PROCESSO, E12_PROCESSO, E12_DESCRICAO_COMPLEMENTAR) VALUES "
             "(1, 1, 'DA1', '123', NULL, 'Processo', 'Sem origem'), (2, 1, NULL, '456', 2, NULL, NULL)");
        exec("INSERT INTO SPED_E113 (E13_ID, E13_E11_ID, E13_PRT_ID, E13_COD_MOD, E13_SERIE, E13_SUBSERIE, "
             "E13_NUMERO_DOCUMENTO, E13_DATA_DOCUMENTO, E13_PTR_ID, E13_VL_AJ_ITEM) VALUES "
             "(1, 1, 11, '55', '1', NULL, '77', '2026-05-03', 1, 12.5)");
        exec("INSERT INTO SPED_E116 (E16_ID, E16_SIR_ID, E16_VL_OR, E16_DT_VCTO, E16_COD_REC, E16_NUM_PROC, "
             "E16_IND_PROC, E16_PROC, E16_TXT_COMPL, E16_MES_REF, E16_MES, E16_ANO) VALUES "
             "(1, 1, 650, '2026-06-10', '046-2', NULL, NULL, NULL, NULL, '052026', 5, 2026)");
        exec("INSERT INTO SPED_E210 (E210_ID, E210_UF, E210_MES, E210_ANO, E210_VALOR) VALUES (1, 'SP', 5, 2026, 100)");
        exec("INSERT INTO SPED_E220 (E220_ID, E220_UF, E220_ANO, E220_MES, E220_AAI_ID, E220_DESCRICAO_COMPLEMENTAR, "
             "E220_VALOR) VALUES (1, 'SP', 2026, 5, 2, 'Dedução ST', 30)");
        exec("INSERT INTO SPED_E230 (E230_ID, E230_E220_ID, E230_NUM_DA, E230_NUM_PROC, E230_IND_PROC) VALUES "
             "(1, 1, 'GNRE1', NULL, 1), (2, 1, NULL, '789', 1)");
        exec("INSERT INTO SPED_E250 (E250_ID, E250_UF, E250_ANO, E250_MES, E250_SIR_ID, E250_VALOR, "
             "E250_DATA_VENCIMENTO, E250_CODIGO_RECEITA, E250_NUMERO_PROCESSO, E250_ORIGEM_PROCESSO, "
             "E250_MES_REFERENCIA) VALUES (1, 'SP', 2026, 5, 2, 0, '2026-06-09', '063-2', NULL, NULL, '052026')");
        exec("INSERT INTO SPED_AJUSTE_APURACAO_IPI (AIP_ID, AIP_CODIGO, AIP_DETALHAMENTO) VALUES (1, '001', 'Estorno')");
        exec("INSERT INTO SPED_E530 (E530_ID, E530_ANO, E530_MES, E530_IND_AJ, E530_VL_AJ, E530_AIP_ID, "
             "E530_IND_DOC, E530_NUM_DOC, E530_DESCR_AJ) VALUES (1, 2026, 5, 1, 0, 1, NULL, '1', 'Estorno')");
    }

    // Blocks 0 and E of May with the activity chosen on the screen (0 industrial, 1 others).
    static void gerar(TGeracaoEFD& g, int atividade)
    {
        g.Opcoes.Atividade = atividade;
        g.AtualizaPeriodo(2026, 5);
        g.Bloco0();
        g.BlocoE();
    }
};

TEST_F(GeracaoBlocoEMes, ApuracaoDoMesComAjustesSubstituicaoEIPI)
{
    maio();
    TGeracaoEFD g;
    gerar(g, 0);
    TRegistroE001* e001 = blocoE(g).RegistroE001();
    EXPECT_EQ(e001->IND_MOV, imComDados);
    ASSERT_EQ(e001->RegistroE100.Count(), 1);
    EXPECT_EQ(e001->RegistroE100[0]->DT_INI, QDate(2026, 5, 1));
    EXPECT_EQ(e001->RegistroE100[0]->DT_FIN, QDate(2026, 5, 31));

    const TRegistroE110& r = e001->RegistroE100[0]->RegistroE110;
    EXPECT_EQ(r.VL_TOT_DEBITOS, m(1000));
    EXPECT_EQ(r.VL_TOT_CREDITOS, m(300));
    EXPECT_EQ(r.VL_SLD_APURADO, m(700));
    EXPECT_EQ(r.VL_TOT_DED, m(50));
    EXPECT_EQ(r.VL_ICMS_RECOLHER, m(650));
    EXPECT_EQ(r.VL_SLD_CREDOR_TRANSPORTAR, Moeda());
    ASSERT_EQ(r.RegistroE111.Count(), 1);
    const TRegistroE111* a = r.RegistroE111[0];
    EXPECT_EQ(a->COD_AJ_APUR, "SP040099");
    EXPECT_EQ(a->DESCR_COMPL_AJ, "Programa estadual");
    EXPECT_EQ(a->VL_AJ_APUR, m(50));
    ASSERT_EQ(a->RegistroE112.Count(), 2);
    EXPECT_EQ(a->RegistroE112[0]->IND_PROC, TRegistroE112().IND_PROC); // no origin: the new-record value
    EXPECT_EQ(a->RegistroE112[0]->NUM_DA, "DA1");
    EXPECT_EQ(a->RegistroE112[1]->IND_PROC, opJusticaEstadual);
    ASSERT_EQ(a->RegistroE113.Count(), 1);
    EXPECT_EQ(a->RegistroE113[0]->COD_PART, "11");
    EXPECT_EQ(a->RegistroE113[0]->COD_ITEM, "1");
    EXPECT_EQ(a->RegistroE113[0]->DT_DOC, QDate(2026, 5, 3));
    EXPECT_EQ(a->RegistroE113[0]->VL_AJ_ITEM, m(12.5));
    EXPECT_TRUE(a->RegistroE113[0]->CHV_NFE.isEmpty());
    ASSERT_EQ(r.RegistroE116.Count(), 1);
    EXPECT_EQ(r.RegistroE116[0]->COD_OR, "000");
    EXPECT_EQ(r.RegistroE116[0]->VL_OR, m(650));
    EXPECT_EQ(r.RegistroE116[0]->IND_PROC, TRegistroE116().IND_PROC);
    EXPECT_EQ(r.RegistroE116[0]->MES_REF, "052026");

    ASSERT_EQ(e001->RegistroE200.Count(), 1);
    const TRegistroE200* e200 = e001->RegistroE200[0];
    EXPECT_EQ(e200->UF, "SP");
    ASSERT_EQ(e200->RegistroE210.Count(), 1);
    const TRegistroE210* st = e200->RegistroE210[0];
    EXPECT_EQ(st->IND_MOV_ST, mstComOperacaoST);
    EXPECT_EQ(st->VL_RETENCAO_ST, m(80));
    EXPECT_EQ(st->VL_SLD_CRED_ANT_ST, m(100));
    EXPECT_EQ(st->VL_SLD_DEV_ANT_ST, Moeda());
    EXPECT_EQ(st->VL_SLD_CRED_ST_TRANSPORTAR, m(50)); // 20 of credit and the 30 of deductions
    EXPECT_EQ(st->VL_DEDUCOES_ST, m(30));
    EXPECT_EQ(st->VL_ICMS_RECOL_ST, Moeda());
    ASSERT_EQ(st->RegistroE220.Count(), 1);
    ASSERT_EQ(st->RegistroE220[0]->RegistroE230.Count(), 2);
    EXPECT_EQ(st->RegistroE220[0]->RegistroE230[0]->IND_PROC, opNenhum); // no process number
    EXPECT_EQ(st->RegistroE220[0]->RegistroE230[1]->IND_PROC, opJusticaFederal);
    ASSERT_EQ(st->RegistroE250.Count(), 1);
    EXPECT_EQ(st->RegistroE250[0]->COD_OR, "001");
    EXPECT_EQ(st->RegistroE250[0]->IND_PROC, opNenhum);

    ASSERT_EQ(e001->RegistroE500.Count(), 1);
    const TRegistroE500* e500 = e001->RegistroE500[0];
    EXPECT_EQ(e500->IND_APUR, iaMensal);
    ASSERT_EQ(e500->RegistroE510.Count(), 2);
    ASSERT_EQ(e500->RegistroE520.Count(), 1);
    const TRegistroE520* ipi = e500->RegistroE520[0];
    EXPECT_EQ(ipi->VL_DEB_IPI, m(100));
    EXPECT_EQ(ipi->VL_CRED_IPI, m(150));
    EXPECT_EQ(ipi->VL_SC_IPI, m(50));
    EXPECT_EQ(ipi->VL_SD_IPI, Moeda());
    ASSERT_EQ(ipi->RegistroE530.Count(), 1);
    EXPECT_EQ(ipi->RegistroE530[0]->IND_AJ, ajCredito);
    EXPECT_EQ(ipi->RegistroE530[0]->COD_AJ, "001");
    EXPECT_EQ(ipi->RegistroE530[0]->IND_DOC, TRegistroE530().IND_DOC);
}

// E510 consolidates every note of the month with IPI, the suppliers' purchases too, each row at
// the notes' accounting value (goods and the IPI on them here), not at the IPI base; E520 credits
// the purchases' IPI.
TEST_F(GeracaoBlocoEMes, E510ConsolidaTodasAsNotasPeloValorContabil)
{
    maio();
    const QDate dia(2026, 5, 20);
    documento(4, "F", 2, "55", dia);   // a supplier's note, 250.00 with IPI 10%
    item(4, 4, 1, 2102, "00", 250, 0, 0, 0, 0, 0, "00", 25);
    documento(5, "F", 1, "55", dia);   // a sale of 700.00 without IPI
    item(5, 5, 1, 5102, "00", 700, 0, 0, 0, 0, 0, "53", 0);
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_IPI_VBC = NULL WHERE NFI_ID = 5");
    TGeracaoEFD g;
    gerar(g, 0);
    TRegistroE001* e001 = blocoE(g).RegistroE001();
    ASSERT_EQ(e001->RegistroE500.Count(), 1);
    const TRegistroE500* e500 = e001->RegistroE500[0];
    const struct {
        const char *cfop, *cst;
        double contabil, base, ipi;
    } esperados[] = {{"1102", "00", 1816.67, 1666.67, 150},
                     {"2102", "00", 275, 250, 25},
                     {"5102", "50", 5655.56, 5555.56, 100},
                     {"5102", "53", 700, 0, 0}};
    ASSERT_EQ(e500->RegistroE510.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        const auto& k = esperados[i];
        const TRegistroE510* r = e500->RegistroE510[i];
        SCOPED_TRACE(std::string(k.cfop) + "/" + k.cst);
        EXPECT_EQ(r->CFOP, k.cfop);
        EXPECT_EQ(r->CST_IPI, k.cst);
        EXPECT_EQ(r->VL_CONT_IPI, m(k.contabil));
        EXPECT_EQ(r->VL_BC_IPI, m(k.base));
        EXPECT_EQ(r->VL_IPI, m(k.ipi));
    }
    ASSERT_EQ(e500->RegistroE520.Count(), 1);
    EXPECT_EQ(e500->RegistroE520[0]->VL_DEB_IPI, m(100));
    EXPECT_EQ(e500->RegistroE520[0]->VL_CRED_IPI, m(175));
}

TEST_F(GeracaoBlocoEMes, AtividadeOutrosNaoFazApuracaoDoIPI)
{
    maio();
    TGeracaoEFD g;
    gerar(g, 1);
    EXPECT_EQ(g.VorqSPEDFiscal().Bloco_0().Registro0000()->IND_ATIV, atOutros);
    TRegistroE001* e001 = blocoE(g).RegistroE001();
    EXPECT_EQ(e001->RegistroE500.Count(), 0);
    EXPECT_EQ(e001->RegistroE100.Count(), 1);
    EXPECT_EQ(e001->RegistroE200.Count(), 1);
}

// ST on a note to a party without a state: no E200 for a state that does not exist; the party is
// named in the problems of the generation and its ST is in no state's E210.
TEST_F(GeracaoBlocoEMes, ParticipanteSemEstadoNaoGeraE200EENomeado)
{
    maio();
    documento(4, "F", 1, "55", QDate(2026, 5, 13));
    exec("UPDATE NOTA_FISCAL SET NFE_PRT_ID = 13 WHERE NFE_ID = 4");   // the seller: no address at all
    item(4, 4, 1, 5403, "60", 100, 0, 0, 0, 0, 7);
    TGeracaoEFD g;
    QStringList erros;
    g.VorqSPEDFiscal().SetOnError([&](const QString& e) { erros << e; });
    gerar(g, 1);
    TRegistroE001* e001 = blocoE(g).RegistroE001();
    ASSERT_EQ(e001->RegistroE200.Count(), 1);
    EXPECT_EQ(e001->RegistroE200[0]->UF, "SP");
    EXPECT_EQ(e001->RegistroE200[0]->RegistroE210[0]->VL_RETENCAO_ST, m(80));
    const QStringList sobre = erros.filter("Vendedora");
    ASSERT_EQ(sobre.size(), 1) << erros.join('\n').toStdString();
    EXPECT_TRUE(sobre[0].contains("13 - Vendedora"));
    EXPECT_TRUE(sobre[0].contains("7,00"));
}
