#include "app/util_conversores.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace vorq;

TEST(Conversores, StoredCodesToTheDocumentModel)
{
    struct Caso {
        int codigo;
        int esperado;
        int obtido;
    } casos[] = {
        {0, tnEntrada, TUtil::GetTipoNFe(0)},
        {5, tnSaida, TUtil::GetTipoNFe(5)},
        {8, teNormal, TUtil::GetTipoEmissaoNFe(8)},
        {1, teNormal, TUtil::GetTipoEmissaoNFe(1)},
        {9, teOffLine, TUtil::GetTipoEmissaoNFe(9)},
        {6, teSVCAN, TUtil::GetTipoEmissaoNFe(6)},
        {0, taProducao, TUtil::GetTipoAmbienteNFe(0)},
        {2, taHomologacao, TUtil::GetTipoAmbienteNFe(2)},
        {4, fnDevolucao, TUtil::GetFinalidadeNFe(4)},
        {0, fnNormal, TUtil::GetFinalidadeNFe(0)},
        {2, crtSimplesExcessoReceita, TUtil::GetCRT(2)},
        {3, crtRegimeNormal, TUtil::GetCRT(3)},
        {10, tvEntradaSaidaFicta, TUtil::GetTipoViaTransp(10)},
        {1, tvMaritima, TUtil::GetTipoViaTransp(1)},
        {12, tvHandcarry, TUtil::GetTipoViaTransp(12)},
        {3, tiEncomenda, TUtil::GetTipoIntermedio(3)},
        {7, oeEstrangeiraAdquiridaBrasilSemSimilar, TUtil::GetOrigemMercadoria(7)},
        {8, oeNacionalConteudoImportacaoSuperior70, TUtil::GetOrigemMercadoria(8)},
        {2, dbiPrecoTabelado, TUtil::GetDeterminacaoBaseIcms(2)},
        {3, dbiValorOperacao, TUtil::GetDeterminacaoBaseIcms(3)},
        {4, dbisMargemValorAgregado, TUtil::GetDeterminacaoBaseIcmsST(4)},
        {5, dbisPauta, TUtil::GetDeterminacaoBaseIcmsST(5)},
        {11, mdiDeficienteNaoCondutor, TUtil::GetMotivoDesoneracaoICMS(11)},
        {12, mdiOrgaoFomento, TUtil::GetMotivoDesoneracaoICMS(12)},
        {1, iiExigivel, TUtil::GetIndISS(1)},
        {7, iiExigSuspProcessoAdm, TUtil::GetIndISS(7)},
        {1, iiSim, TUtil::GetIndIncentivo(1)},
        {2, iiNao, TUtil::GetIndIncentivo(2)},
        {6, RTISSMEEPP, TUtil::GetRegTribISSQN(6)},
        {0, RTISSNenhum, TUtil::GetRegTribISSQN(0)},
        {3, mfSemFrete, TUtil::GetModalidadeFrete(3)},
        {3, ipSecexRFB, TUtil::GetIndicadorProcesso(3)},
        {9, ipOutros, TUtil::GetIndicadorProcesso(9)},
        {9, inNaoContribuinte, TUtil::GetIndicadorIE(9)},
        {1, inContribuinte, TUtil::GetIndicadorIE(1)},
        {2, ipOutras, TUtil::GetIndicadorPagamento(2)},
        {7, ipVista, TUtil::GetIndicadorPagamento(7)},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(c.obtido, c.esperado) << "código " << c.codigo;
    EXPECT_EQ(TUtil::GetECFModeloReferencia("2C"), ECFModRef2C);
    EXPECT_EQ(TUtil::GetECFModeloReferencia("2c"), ECFModRefVazio);
}

TEST(Conversores, DocumentModelToStoredCodes)
{
    const std::pair<int, int> casos[] = {
        {TUtil::GetToTpNF(teEntradaProdutos), 2},
        {TUtil::GetToTipoEmissaoNF(teSaida), 1},
        {TUtil::GetToTipoEmissao(teOffLine), 9},
        {TUtil::GetToTipoEmissao(teNormal), 1},
        {TUtil::GetToFinNFe(fnDevolucao), 4},
        {TUtil::GetToIndPag(ipOutras), 2},
        {TUtil::GetToModalidadeFrete(mfProprioDestinatario), 4},
        {TUtil::GetToModalidadeFrete(mfSemFrete), 9},
        {TUtil::GetToDestinoOperacao(doExterior), 3},
        {TUtil::GetToConsumidorFinal(cfConsumidorFinal), 1},
        {TUtil::GetToPresencaComprador(pcPresencialForaEstabelecimento), 5},
        {TUtil::GetToPresencaComprador(pcOutros), 9},
        {TUtil::GetToRegTribISSQN(RTISSNenhum), -1},
        {TUtil::GetToRegTribISSQN(RTISSMEEPP), 6},
        {TUtil::GetToIndicadorTotal(itNaoSomaTotalNFe), 0},
        {TUtil::GetToCRT(crtRegimeNormal), 3},
        {TUtil::GetToTipoViaTransp(tvCourier), 11},
        {TUtil::GetToTipoViaTransp(tvHandcarry), 12},
        {TUtil::GetToTipoViaTransp(tvEntradaSaidaFicta), 10},
        {TUtil::GetToIndicadorIE(inIsento), 2},
        {TUtil::GetToOrigemMercadoria(oeNacionalConteudoImportacaoSuperior70), 8},
        {TUtil::GetToDeterminacaoBaseIcmsST(dbisPauta), 5},
        {TUtil::GetToMotivoDesoneracaoICMS(mdiOrgaoFomento), 12},
        {TUtil::GetToMotivoDesoneracaoICMS(mdiOlimpiadaRio2016), 16},
        {TUtil::GetToMotivoDesoneracaoICMS(mdiSolicitadoPeloFisco), 90},
        {TUtil::GetToIndISS(iiExigSuspProcessoAdm), 7},
        {TUtil::GetToIndIncentivo(iiNao), 2},
    };
    for (size_t i = 0; i < sizeof(casos) / sizeof(*casos); ++i)
        EXPECT_EQ(casos[i].first, casos[i].second) << "linha " << i;
    EXPECT_EQ(TUtil::GetToCSTICMS(cst81), "81");
    EXPECT_EQ(TUtil::GetToCSTICMS(cstPart10), "11");
    EXPECT_EQ(TUtil::GetToCSTICMS(cstPart90), "91");
    EXPECT_EQ(TUtil::GetToCSTICMS(cstRep41), "42");
    EXPECT_EQ(TUtil::GetToCSTICMS(cstRep60), "");
    EXPECT_EQ(TUtil::GetToCSTICMS(cstICMSSN), "");
    EXPECT_EQ(TUtil::GetToCSOSNIcms(csosn900), "900");
    EXPECT_EQ(TUtil::GetToCSOSNIcms(csosnVazio), "");
    EXPECT_EQ(TUtil::GetToCSTIPI(ipi49), "49");
    EXPECT_EQ(TUtil::GetToCSTIPI(ipi55), "55");
    EXPECT_EQ(TUtil::GetToCSTPis(pis98), "98");
    EXPECT_EQ(TUtil::GetToCSTCofins(cof75), "75");
    EXPECT_EQ(TUtil::GetToEcfModRef(ECFModRef2D), "2D");
    EXPECT_EQ(TUtil::GetToEcfModRef(ECFModRefVazio), "");
}

TEST(Conversores, PublishedCstProfilesAndSharedIcmsText)
{
    const std::pair<const char*, const char*> cst[] = {{"011", "010"}, {"242", "241"}, {"191", "190"},
                                                       {"090", "090"}, {"11", "11"},   {"", ""}};
    for (const auto& c : cst)
        EXPECT_EQ(TUtil::GetCSTICMSFormatado(c.first), c.second) << c.first;
    EXPECT_EQ(TUtil::IntToStrPerfil(1), "B");
    EXPECT_EQ(TUtil::IntToStrPerfil(7), "C");
    EXPECT_EQ(TUtil::StrToIntPerfil("A"), 0);
    EXPECT_EQ(TUtil::StrToIntPerfil("a"), 2);
    EXPECT_EQ(TUtil::GetTipoDocumento(2), 2);
    EXPECT_EQ(TUtil::GetTipoDocumento(0), 1);

    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(TUtil::InformacaoAdicional(0, 0, 0, 0, 0, 0, 0, 0),
              " R$ BC ICMS UF Dest.: [R$ 0,00] % FCP UF Dest.: [0,00%] % UF Dest.: [0,00%] % Interestadual: [0,00%] "
              "% Partilha ICMS Inter.: [0,00%] R$ FCP UF Dest.: [R$ 0,00] R$ Interestadual UF Destino: [R$ 0,00] "
              "R$ Interestadual UF Remetente: [R$ 0,00]");
    EXPECT_TRUE(TUtil::InformacaoAdicional(1234.5, 2, 18, 12, 100, 24.69, 222.21, 0)
                    .startsWith(" R$ BC ICMS UF Dest.: [R$ 1234,50] % FCP UF Dest.: [2,00%]"));
    QLocale::setDefault(antes);
}
