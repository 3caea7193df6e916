#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/layout/conversao_nfe.h"

#include "util_print_qstring.h"

#include <gtest/gtest.h>

using namespace vorq;

namespace {

// Every value writes a code that reads back as the same value; an unknown code gives Ok
// false and the value of the table's first row.
template <class E>
void idaEVolta(const char* nome, QString (*paraStr)(E), E (*strPara)(bool&, const QString&), int n,
               E primeiraLinha, const QString& desconhecido = QStringLiteral("ZZ"))
{
    for (int i = 0; i < n; ++i) {
        bool ok = false;
        const QString codigo = paraStr(E(i));
        EXPECT_EQ(strPara(ok, codigo), E(i)) << nome << " value " << i << " code " << codigo.toStdString();
        EXPECT_TRUE(ok) << nome << " value " << i;
        EXPECT_EQ(strPara(ok, codigo.toLower()), E(i)) << nome << " lower case " << i;
    }
    bool ok = true;
    EXPECT_EQ(strPara(ok, desconhecido), primeiraLinha) << nome;
    EXPECT_FALSE(ok) << nome;
    EXPECT_EQ(paraStr(E(n + 5)), QString()) << nome << " value outside the type";
}

#define IDA_E_VOLTA(Nome, Tipo, N, Primeira) idaEVolta<Tipo>(#Nome, Nome##ParaStr, StrPara##Nome, N, Primeira)

TEST(LayoutConversao, EveryPairRoundTripsOverItsTable)
{
    IDA_E_VOLTA(TipoAmbiente, TdcTipoAmbiente, 2, taProducao);
    IDA_E_VOLTA(TipoEmissao, TdcTipoEmissao, 9, teNormal);
    IDA_E_VOLTA(ProcessoEmissao, TdcProcessoEmissao, 4, peAplicativoContribuinte);
    IDA_E_VOLTA(TipoImpressao, TdcTipoImpressao, 6, tiSemGeracao);
    IDA_E_VOLTA(IndicadorPagamento, TdcIndicadorPagamento, 3, ipVista);
    IDA_E_VOLTA(DestinoOperacao, TdcDestinoOperacao, 3, doInterna);
    IDA_E_VOLTA(ConsumidorFinal, TdcConsumidorFinal, 2, cfNao);
    IDA_E_VOLTA(PresencaComprador, TdcPresencaComprador, 7, pcNao);
    IDA_E_VOLTA(IndIEDest, TdcindIEDest, 3, inContribuinte);
    IDA_E_VOLTA(ECFModRef, TdcECFModRef, 4, ECFModRefVazio);
    IDA_E_VOLTA(IndicadorTotal, TdcIndicadorTotal, 2, itNaoSomaTotalNFe);
    IDA_E_VOLTA(ModalidadeFrete, TdcModalidadeFrete, 6, mfContaEmitente);
    IDA_E_VOLTA(IndicadorProcesso, TdcIndicadorProcesso, 5, ipSEFAZ);
    IDA_E_VOLTA(FormaPagamento, TdcFormaPagamento, 12, fpDinheiro);
    IDA_E_VOLTA(BandeiraCartao, TdcBandeiraCartao, 10, bcVisa);
    IDA_E_VOLTA(TpIntegra, TtpIntegra, 3, tiNaoInformado);
    IDA_E_VOLTA(TipoViaTransp, TdcTipoViaTransp, 12, tvMaritima);
    IDA_E_VOLTA(TipoIntermedio, TdcTipoIntermedio, 3, tiContaPropria);
    IDA_E_VOLTA(OrigemMercadoria, TdcOrigemMercadoria, 9, oeNacional);
    IDA_E_VOLTA(DeterminacaoBaseIcms, TdcDeterminacaoBaseIcms, 4, dbiMargemValorAgregado);
    IDA_E_VOLTA(DeterminacaoBaseIcmsST, TdcDeterminacaoBaseIcmsST, 6, dbisPrecoTabelado);
    IDA_E_VOLTA(MotivoDesoneracaoICMS, TdcMotivoDesoneracaoICMS, 13, mdiTaxi);
    IDA_E_VOLTA(CstIpi, TdcCstIpi, 14, ipi00);
    IDA_E_VOLTA(CstPis, TdcCstPis, 33, pis01);
    IDA_E_VOLTA(CstCofins, TdcCstCofins, 33, cof01);
    IDA_E_VOLTA(ISSQNcSitTrib, TdcISSQNcSitTrib, 5, ISSQNcSitTribVazio);
    IDA_E_VOLTA(IndISS, TdcindISS, 7, iiExigivel);
    IDA_E_VOLTA(IndIncentivo, TdcindIncentivo, 2, iiSim);
    IDA_E_VOLTA(RegTribISSQN, TdcRegTribISSQN, 7, RTISSNenhum);
    IDA_E_VOLTA(TpEvento, TdcTpEvento, 35, teCCe);
    IDA_E_VOLTA(TipoAutor, TdcTipoAutor, 6, taEmpresaEmitente);
    IDA_E_VOLTA(IndOperacao, TdcIndOperacao, 3, ioConsultaCSC);
    IDA_E_VOLTA(IndicadorEmissor, TdcIndicadorEmissor, 2, ieTodos);
    IDA_E_VOLTA(IndicadorContinuacao, TdcIndicadorContinuacao, 2, icNaoPossuiMaisDocumentos);
    IDA_E_VOLTA(ModeloDF, TdcModeloDF, 2, moNFe);
    IDA_E_VOLTA(TipoNFe, TdcTipoNFe, 2, tnEntrada);
    IDA_E_VOLTA(FinalidadeNFe, TdcFinalidadeNFe, 4, fnNormal);
    IDA_E_VOLTA(IndicadorNFe, TdcIndicadorNFe, 3, inTodas);
    IDA_E_VOLTA(TipoOperacao, TdcTipoOperacao, 4, toVendaConcessionaria);
    IDA_E_VOLTA(CondicaoVeiculo, TdcCondicaoVeiculo, 3, cvAcabado);
    IDA_E_VOLTA(TipoArma, TdcTipoArma, 2, taUsoPermitido);
    IDA_E_VOLTA(IndEscala, TdcIndEscala, 3, ieRelevante);
}

TEST(LayoutConversao, TablesWithSharedCodesAndSpecialFirstRows)
{
    bool ok = true;
    EXPECT_EQ(StrParaTipoAmbiente(ok, "3"), taProducao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrParaTipoAmbiente(ok, ""), taProducao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrParaTipoEmissao(ok, " 9"), teNormal);  // no trimming
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrParaECFModRef(ok, ""), ECFModRefVazio);
    EXPECT_TRUE(ok);
    EXPECT_EQ(IndicadorTotalParaStr(itSomaTotalNFe), "1");
    EXPECT_EQ(StrParaIndicadorTotal(ok, "5"), itNaoSomaTotalNFe);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ModalidadeFreteParaDescricao(mfProprioRemetente), "");
    EXPECT_EQ(ModalidadeFreteParaDescricao(mfSemFrete), "9 - SEM FRETE");
    EXPECT_EQ(IndicadorProcessoParaDescricao(ipJusticaFederal), QString::fromUtf8("JUSTIÇA FEDERAL"));
    EXPECT_EQ(CodigoUFParaSigla(35), "SP");
    EXPECT_EQ(CodigoUFParaSigla(99), "");
    EXPECT_EQ(TpIntegraParaStr(tiNaoInformado), "");

    // ICMS CST: writing and reading tables differ.
    EXPECT_EQ(CSTIcmsParaStr(cstPart10), "10");
    EXPECT_EQ(StrParaCSTIcms(ok, "10"), cst10);
    EXPECT_EQ(CSTIcmsParaStr(cstICMSOutraUF), "90");
    EXPECT_EQ(StrParaCSTIcms(ok, "91"), cstICMSOutraUF);
    EXPECT_EQ(StrParaCSTIcms(ok, "90"), cst90);
    EXPECT_EQ(StrParaCSTIcms(ok, "45"), cst00);
    EXPECT_FALSE(ok);
    EXPECT_EQ(CSTIcmsParaStr(cst45), "");
    EXPECT_EQ(StrParaCSTIcms(ok, "sn"), cstICMSSN);
    EXPECT_EQ(CSTIcmsParaIdGrupo(cstRep60), "10b");
    EXPECT_EQ(CSTIcmsParaIdGrupo(cstICMSSN), "");

    EXPECT_EQ(CSOSNIcmsParaStr(csosnVazio), "0");
    EXPECT_EQ(StrParaCSOSNIcms(ok, ""), csosnVazio);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrParaCSOSNIcms(ok, "0"), csosnVazio);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrParaCSOSNIcms(ok, "500"), csosn500);
    EXPECT_EQ(CSOSNIcmsParaGrupo(csosn400), "102");
    EXPECT_EQ(CSOSNIcmsParaIdGrupo(csosn203), "10f");

    EXPECT_EQ(CRTParaStr(crtRegimeNormal), "3");
    EXPECT_EQ(StrParaCRT(ok, ""), crtRegimeNormal);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrParaCRT(ok, "4"), crtSimplesNacional); // MEI, under the Simples Nacional
    EXPECT_TRUE(ok);
    EXPECT_EQ(CRTParaStr(crtSimplesNacional), "1");
    EXPECT_EQ(StrParaCRT(ok, "5"), crtRegimeNormal);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrParaCRT(ok, "1"), crtSimplesNacional);
    EXPECT_EQ(StrParaRegTribISSQN(ok, "0"), RTISSNenhum);
    EXPECT_EQ(RegTribISSQNParaStr(RTISSMEEPP), "6");
    EXPECT_EQ(StrParaCstPis(ok, "99"), pis99);
    EXPECT_EQ(StrParaCstPis(ok, "10"), pis01);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrParaISSQNcSitTrib(ok, "n"), ISSQNcSitTribNORMAL);
}

// Codes are compared without case as Qt compares texts: letters outside ASCII that fold onto
// ASCII ones match too, blanks and longer texts do not.
TEST(LayoutConversao, CodigosSemCaixaComoAComparacaoDoQt)
{
    struct Caso {
        QString codigo;
        TdcCSTIcms valor;
        bool ok;
    };
    const Caso casos[] = {
        {QStringLiteral("Sn"), cstICMSSN, true},
        {QStringLiteral("\u017Fn"), cstICMSSN, true}, // long s folds onto 's'
        {QStringLiteral("SN "), cst00, false},
        {QStringLiteral("0"), cst00, false},
        {QStringLiteral("00000000"), cst00, false},
        {QString(), cst00, false},
        {QStringLiteral("91"), cstICMSOutraUF, true},
    };
    for (const Caso& c : casos) {
        bool ok = !c.ok;
        EXPECT_EQ(StrParaCSTIcms(ok, c.codigo), c.valor) << c.codigo.toStdString();
        EXPECT_EQ(ok, c.ok) << c.codigo.toStdString();
    }
    bool ok = false;
    EXPECT_EQ(StrParaCSOSNIcms(ok, QString()), csosnVazio); // the empty code's row
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrParaTipoNFe(ok, QStringLiteral("1")), tnSaida); // codes listed in place
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrParaTipoNFe(ok, QStringLiteral("2")), tnEntrada);
    EXPECT_FALSE(ok);
}

TEST(LayoutConversao, EventsQueriesAndDistribution)
{
    bool ok = false;
    EXPECT_EQ(StrParaTpEvento(ok, "110111"), teCancelamento);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrParaTpEvento(ok, "999999"), teCCe);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TpEventoParaNome(teEPEC), "EPEC");
    EXPECT_EQ(TpEventoParaNome(teEPECNFe), "EPEC");
    EXPECT_EQ(TpEventoParaStr(teCTeAutorizado), "000000");
    EXPECT_EQ(TpEventoParaStr(teNaoEmbarque), "110115");
    EXPECT_EQ(StrParaTipoAutor(ok, "4"), taEmpresaEmitente);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrParaSituacaoDFe(ok, "5"), snAutorizado);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrParaSituacaoDFe(ok, "3"), snCancelado);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrParaSituacaoManifDest(ok, "4"), smdCiencia);
    EXPECT_EQ(StrParaModal(ok, "06"), mdMultimodal);
    EXPECT_EQ(StrParaModal(ok, "6"), mdRodoviario);
    EXPECT_FALSE(ok);
}

TEST(LayoutConversaoNFe, LayoutsSchemasAndVersions)
{
    bool ok = false;
    EXPECT_EQ(ServicoParaLayOut(ok, "recepcaoevento"), LayNFeEventoAN);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ServicoParaLayOut(ok, "Foo"), LayNfeRecepcao);
    EXPECT_FALSE(ok);
    EXPECT_EQ(LayOutParaServico(LayNfeConsulta), "NfeConsultaProtocolo");
    EXPECT_EQ(LayOutParaServico(TLayOut(99)), "");
    EXPECT_EQ(LayOutParaSchema(LayNfeAutorizacao), schNfe);
    EXPECT_EQ(LayOutParaSchema(LayNfeRecepcao), schNfe);
    EXPECT_EQ(LayOutParaSchema(TLayOut(99)), schErro);
    EXPECT_EQ(SchemaParaStr(schNfe), "Nfe");
    EXPECT_EQ(SchemaParaStr(schconsStatServ), "consStatServ");
    EXPECT_EQ(SchemaParaStr(schErro), "Erro");

    EXPECT_EQ(StrParaSchema("procNFe_v3.10.xsd"), schprocNFe);
    EXPECT_EQ(StrParaSchema("RESNFE"), schresNFe);
    EXPECT_EQ(StrParaSchema("resNFe_v1.01.xsd"), schresNFe);
    EXPECT_EQ(StrParaSchema("SCHresNFe"), std::nullopt);  // "sch" is case-sensitive
    EXPECT_EQ(StrParaSchema("schErro"), schErro);
    EXPECT_EQ(StrParaSchema(ok, "nada"), schErro);
    EXPECT_FALSE(ok);
    for (int i = 0; i <= scheventoEPEC; ++i)
        EXPECT_EQ(StrParaSchema(SchemaParaStr(TSchemaNFe(i)) + "_v4.00.xsd"), TSchemaNFe(i));

    EXPECT_EQ(DblParaVersaoDF(ok, 3.09), ve300);
    EXPECT_EQ(DblParaVersaoDF(ok, 3.10), ve310);
    EXPECT_EQ(DblParaVersaoDF(ok, 1.0), ve200);
    EXPECT_EQ(DblParaVersaoDF(ok, 5.0), ve400);
    EXPECT_EQ(DblParaVersaoDF(ok, 4.0), ve400);
    EXPECT_TRUE(ok);
    for (int v = ve200; v <= ve400; ++v)
        EXPECT_EQ(DblParaVersaoDF(ok, VersaoDFParaDbl(TdcVersaoDF(v))), TdcVersaoDF(v));
    EXPECT_DOUBLE_EQ(VersaoDFParaDbl(ve310), 3.1);
    EXPECT_EQ(ModeloDFParaPrefixo(moNFe), "NFe");
    EXPECT_EQ(ModeloDFParaPrefixo(moNFCe), "NFCe");
    EXPECT_EQ(IndEscalaParaStr(ieNenhum), "");
    EXPECT_EQ(StrParaIndEscala(ok, "s"), ieRelevante);
}

TEST(LayoutConversaoNFe, DanfeTexts)
{
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    EXPECT_EQ(RestricaoVeiculoParaDescricao(7), u("7NÃO DEFINIDO"));
    EXPECT_EQ(RestricaoVeiculoParaDescricao(1), u("1-ALIENAÇÃO FIDUCIÁRIA"));
    EXPECT_EQ(EspecieVeiculoParaDescricao(5), u("05-TRAÇÃO"));
    EXPECT_EQ(EspecieVeiculoParaDescricao(9), u("9NÃO DEFINIDA"));
    EXPECT_EQ(TipoVeiculoParaDescricao(26), "26-MOTOR-CASA");
    EXPECT_EQ(TipoVeiculoParaDescricao(0), u("0NÃO DEFINIDO"));
    EXPECT_EQ(CorDenatranParaDescricao("1"), "01-AMARELO");
    EXPECT_EQ(CorDenatranParaDescricao("x"), u("xNÃO DEFINIDA"));
    EXPECT_EQ(CombustivelParaDescricao("18"), u("18-GASOLINA/ELÉTRICO"));
    EXPECT_EQ(CombustivelParaDescricao("99"), u("99NÃO DEFINIDO"));
    EXPECT_EQ(CondicaoVINParaDescricao("r"), u("NÃO DEFINIDA"));
    EXPECT_EQ(CondicaoVINParaDescricao("R"), "R-REMARCADO");
    EXPECT_EQ(TipoOperacaoParaDescricao(toOutros), "0-OUTROS");
    EXPECT_EQ(TipoOperacaoParaDescricao(toVendaConcessionaria), u("1-VENDA CONCESSIONÁRIA"));
    EXPECT_EQ(CondicaoVeiculoParaDescricao(cvSemiAcabado), "3-SEMI-ACABADO");
    EXPECT_EQ(TipoArmaParaDescricao(taUsoRestrito), "1-USO RESTRITO");
}

} // namespace
