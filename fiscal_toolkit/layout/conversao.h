#pragma once
// Enumerations of the national electronic-document layouts and their code conversions.
//
// Every coded field has a pair: XParaStr (value -> layout code) and StrParaX (Ok, code -> value).
// XParaStr never fails: a value without a row gives the empty text; when two rows share a
// value the last one wins. StrParaX compares codes case-insensitively without trimming; the
// last equal row wins; no match gives Ok = false and the value of the table's FIRST row
// (not always the enumeration's first value). Nothing here raises.
#include <QList>
#include <QString>
#include <QStringList>

namespace vorq {

// ---- Generic mechanism over two parallel arrays ------------------------------------
QString ValorParaCodigo(int Valor, const QStringList& Codigos, const QList<int>& Valores);
int CodigoParaValor(bool& Ok, const QString& Codigo, const QStringList& Codigos, const QList<int>& Valores);

// IBGE state code -> abbreviation (27 states); empty for any other code.
QString CodigoUFParaSigla(int Codigo);

// ---- Document codes -----------------------------------------------------------------
enum TdcTipoAmbiente { taProducao, taHomologacao };
enum TdcTipoEmissao { teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine };
enum TdcProcessoEmissao { peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco };
enum TdcTipoImpressao { tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica };
enum TdcIndicadorPagamento { ipVista, ipPrazo, ipOutras };
enum TdcDestinoOperacao { doInterna, doInterestadual, doExterior };
enum TdcConsumidorFinal { cfNao, cfConsumidorFinal };
enum TdcPresencaComprador { pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio,
                            pcPresencialForaEstabelecimento, pcOutros };
enum TdcindIEDest { inContribuinte, inIsento, inNaoContribuinte };
enum TdcECFModRef { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
enum TdcIndicadorTotal { itSomaTotalNFe, itNaoSomaTotalNFe };
enum TdcModalidadeFrete { mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfProprioRemetente,
                          mfProprioDestinatario, mfSemFrete };
enum TdcIndicadorProcesso { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros };
enum TdcFormaPagamento { fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao,
                         fpValeRefeicao, fpValePresente, fpValeCombustivel, fpDuplicataMercantil, fpSemPagamento,
                         fpOutro };
enum TdcBandeiraCartao { bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcDinersClub, bcElo, bcHipercard,
                         bcAura, bcCabal, bcOutros };
enum TtpIntegra { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
enum TdcTipoViaTransp { tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria, tvRodoviaria,
                        tvConduto, tvMeiosProprios, tvEntradaSaidaFicta, tvCourier, tvHandcarry };
enum TdcTipoIntermedio { tiContaPropria, tiContaOrdem, tiEncomenda };

QString TipoAmbienteParaStr(TdcTipoAmbiente Valor);
TdcTipoAmbiente StrParaTipoAmbiente(bool& Ok, const QString& Codigo);
QString TipoEmissaoParaStr(TdcTipoEmissao Valor);
TdcTipoEmissao StrParaTipoEmissao(bool& Ok, const QString& Codigo);
QString ProcessoEmissaoParaStr(TdcProcessoEmissao Valor);
TdcProcessoEmissao StrParaProcessoEmissao(bool& Ok, const QString& Codigo);
QString TipoImpressaoParaStr(TdcTipoImpressao Valor);
TdcTipoImpressao StrParaTipoImpressao(bool& Ok, const QString& Codigo);
QString IndicadorPagamentoParaStr(TdcIndicadorPagamento Valor);
TdcIndicadorPagamento StrParaIndicadorPagamento(bool& Ok, const QString& Codigo);
QString DestinoOperacaoParaStr(TdcDestinoOperacao Valor);
TdcDestinoOperacao StrParaDestinoOperacao(bool& Ok, const QString& Codigo);
QString ConsumidorFinalParaStr(TdcConsumidorFinal Valor);
TdcConsumidorFinal StrParaConsumidorFinal(bool& Ok, const QString& Codigo);
QString PresencaCompradorParaStr(TdcPresencaComprador Valor);
TdcPresencaComprador StrParaPresencaComprador(bool& Ok, const QString& Codigo);
QString IndIEDestParaStr(TdcindIEDest Valor);
TdcindIEDest StrParaIndIEDest(bool& Ok, const QString& Codigo);
QString ECFModRefParaStr(TdcECFModRef Valor);
TdcECFModRef StrParaECFModRef(bool& Ok, const QString& Codigo);
QString IndicadorTotalParaStr(TdcIndicadorTotal Valor);
TdcIndicadorTotal StrParaIndicadorTotal(bool& Ok, const QString& Codigo);
QString ModalidadeFreteParaStr(TdcModalidadeFrete Valor);
TdcModalidadeFrete StrParaModalidadeFrete(bool& Ok, const QString& Codigo);
QString ModalidadeFreteParaDescricao(TdcModalidadeFrete Valor);
QString IndicadorProcessoParaStr(TdcIndicadorProcesso Valor);
TdcIndicadorProcesso StrParaIndicadorProcesso(bool& Ok, const QString& Codigo);
QString IndicadorProcessoParaDescricao(TdcIndicadorProcesso Valor);
QString FormaPagamentoParaStr(TdcFormaPagamento Valor);
TdcFormaPagamento StrParaFormaPagamento(bool& Ok, const QString& Codigo);
QString BandeiraCartaoParaStr(TdcBandeiraCartao Valor);
TdcBandeiraCartao StrParaBandeiraCartao(bool& Ok, const QString& Codigo);
QString TpIntegraParaStr(TtpIntegra Valor);
TtpIntegra StrParaTpIntegra(bool& Ok, const QString& Codigo);
QString TipoViaTranspParaStr(TdcTipoViaTransp Valor);
TdcTipoViaTransp StrParaTipoViaTransp(bool& Ok, const QString& Codigo);
QString TipoIntermedioParaStr(TdcTipoIntermedio Valor);
TdcTipoIntermedio StrParaTipoIntermedio(bool& Ok, const QString& Codigo);

// ---- Enumerations without a code conversion -------------------------------------------
enum TdcTipoCampo { tcStr, tcInt, tcDat, tcDatHor, tcEsp, tcDe2, tcDe3, tcDe4, tcDe10, tcHor, tcDe6, tcDatCFe,
                    tcHorCFe, tcDatVcto, tcDatHorCFe, tcBoolStr };
enum TdcTagAssinatura { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
enum TdcFormatoGravacao { fgXML, fgTXT };
enum TDetFormato { tdetInteger, tdetMascara };
enum TPosRecibo { prCabecalho, prRodape };
enum TdcTamanhoPapel { tpA4, tpA4_2vias, tpA5 };
enum TImprimirUnidQtdeValor { iuComercial, iuTributavel, iuComercialETributavel };
enum TdcindISSRet { iirSim, iirNao };

// ---- Tax situation codes ------------------------------------------------------------
enum TdcOrigemMercadoria { oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil,
                           oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos,
                           oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
                           oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70 };
enum TdcCSTIcms { cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81, cst90,
                  cstPart10, cstPart90, cstRep41, cstVazio, cstICMSOutraUF, cstICMSSN, cstRep60,
                  // The monophase fuel situations of 2023, read from suppliers' notes.
                  cst02, cst15, cst53, cst61 };
enum TdcCSOSNIcms { csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400,
                    csosn500, csosn900 };
enum TdcDeterminacaoBaseIcms { dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao };
// (dbisValorOperacao: code 6, later in layout 4.00)
enum TdcDeterminacaoBaseIcmsST { dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra,
                                 dbisMargemValorAgregado, dbisPauta, dbisValorOperacao };
// (mdiSolicitadoPeloFisco: code 90)
enum TdcMotivoDesoneracaoICMS { mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora,
                                mdiDiplomaticoConsular, mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos,
                                mdiOutros, mdiDeficienteCondutor, mdiDeficienteNaoCondutor, mdiOrgaoFomento,
                                mdiOlimpiadaRio2016, mdiSolicitadoPeloFisco };
enum TdcCstIpi { ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55 };
enum TdcCstPis { pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52, pis53,
                 pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70, pis71, pis72,
                 pis73, pis74, pis75, pis98, pis99 };
enum TdcCstCofins { cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50, cof51, cof52, cof53,
                    cof54, cof55, cof56, cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67, cof70, cof71, cof72,
                    cof73, cof74, cof75, cof98, cof99 };
enum TdcCRT { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
enum TdcISSQNcSitTrib { ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA,
                        ISSQNcSitTribISENTA };
enum TdcindISS { iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade, iiExigSuspDecisaoJudicial,
                 iiExigSuspProcessoAdm };
enum TdcindIncentivo { iiSim, iiNao };
enum TdcRegTribISSQN { RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa,
                       RTISSMEI, RTISSMEEPP, RTISSNenhum };

QString OrigemMercadoriaParaStr(TdcOrigemMercadoria Valor);
TdcOrigemMercadoria StrParaOrigemMercadoria(bool& Ok, const QString& Codigo);
QString CSTIcmsParaStr(TdcCSTIcms Valor);
TdcCSTIcms StrParaCSTIcms(bool& Ok, const QString& Codigo);
QString CSTIcmsParaIdGrupo(TdcCSTIcms Valor);
QString CSOSNIcmsParaStr(TdcCSOSNIcms Valor);
TdcCSOSNIcms StrParaCSOSNIcms(bool& Ok, const QString& Codigo);
QString CSOSNIcmsParaGrupo(TdcCSOSNIcms Valor);
QString CSOSNIcmsParaIdGrupo(TdcCSOSNIcms Valor);
QString DeterminacaoBaseIcmsParaStr(TdcDeterminacaoBaseIcms Valor);
TdcDeterminacaoBaseIcms StrParaDeterminacaoBaseIcms(bool& Ok, const QString& Codigo);
QString DeterminacaoBaseIcmsSTParaStr(TdcDeterminacaoBaseIcmsST Valor);
TdcDeterminacaoBaseIcmsST StrParaDeterminacaoBaseIcmsST(bool& Ok, const QString& Codigo);
QString MotivoDesoneracaoICMSParaStr(TdcMotivoDesoneracaoICMS Valor);
TdcMotivoDesoneracaoICMS StrParaMotivoDesoneracaoICMS(bool& Ok, const QString& Codigo);
QString CstIpiParaStr(TdcCstIpi Valor);
TdcCstIpi StrParaCstIpi(bool& Ok, const QString& Codigo);
QString CstPisParaStr(TdcCstPis Valor);
TdcCstPis StrParaCstPis(bool& Ok, const QString& Codigo);
QString CstCofinsParaStr(TdcCstCofins Valor);
TdcCstCofins StrParaCstCofins(bool& Ok, const QString& Codigo);
QString CRTParaStr(TdcCRT Valor);
TdcCRT StrParaCRT(bool& Ok, const QString& Codigo);
QString ISSQNcSitTribParaStr(TdcISSQNcSitTrib Valor);
TdcISSQNcSitTrib StrParaISSQNcSitTrib(bool& Ok, const QString& Codigo);
QString IndISSParaStr(TdcindISS Valor);
TdcindISS StrParaIndISS(bool& Ok, const QString& Codigo);
QString IndIncentivoParaStr(TdcindIncentivo Valor);
TdcindIncentivo StrParaIndIncentivo(bool& Ok, const QString& Codigo);
QString RegTribISSQNParaStr(TdcRegTribISSQN Valor);
TdcRegTribISSQN StrParaRegTribISSQN(bool& Ok, const QString& Codigo);

// ---- Events, queries and distribution ---------------------------------------------
enum TdcTpEvento { teCCe, teCancelamento, teManifDestConfirmacao, teManifDestCiencia, teManifDestDesconhecimento,
                   teManifDestOperNaoRealizada, teEncerramento, teEPEC, teInclusaoCondutor, teMultiModal,
                   teRegistroPassagem, teRegistroPassagemBRId, teEPECNFe, teRegistroCTe,
                   teRegistroPassagemNFeCancelado, teRegistroPassagemNFeRFID, teCTeCancelado, teMDFeCancelado,
                   teVistoriaSuframa, tePedProrrog1, tePedProrrog2, teCanPedProrrog1, teCanPedProrrog2,
                   teEventoFiscoPP1, teEventoFiscoPP2, teEventoFiscoCPP1, teEventoFiscoCPP2, teRegistroPassagemNFe,
                   teConfInternalizacao, teCTeAutorizado, teMDFeAutorizado, tePrestDesacordo, teGTV,
                   teMDFeAutorizado2, teNaoEmbarque };
enum TdcTipoAutor { taEmpresaEmitente, taEmpresaDestinataria, taEmpresa, taFisco, taRFB, taOutros };
enum TdcIndOperacao { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };
enum TdcIndicadorEmissor { ieTodos, ieRaizCNPJDiferente };
enum TdcIndicadorContinuacao { icNaoPossuiMaisDocumentos, icPossuiMaisDocumentos };
enum TdcSituacaoManifDest { smdSemManifestacao, smdConfirmada, smdDesconhecida, smdOperacaoNaoRealizada, smdCiencia };
enum TSituacaoDFe { snAutorizado, snDenegado, snCancelado, snEncerrado };
enum TpcteModal { mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal };

QString TpEventoParaStr(TdcTpEvento Valor);
TdcTpEvento StrParaTpEvento(bool& Ok, const QString& Codigo);
QString TpEventoParaNome(TdcTpEvento Valor);
QString TipoAutorParaStr(TdcTipoAutor Valor);
TdcTipoAutor StrParaTipoAutor(bool& Ok, const QString& Codigo);
QString IndOperacaoParaStr(TdcIndOperacao Valor);
TdcIndOperacao StrParaIndOperacao(bool& Ok, const QString& Codigo);
QString IndicadorEmissorParaStr(TdcIndicadorEmissor Valor);
TdcIndicadorEmissor StrParaIndicadorEmissor(bool& Ok, const QString& Codigo);
QString IndicadorContinuacaoParaStr(TdcIndicadorContinuacao Valor);
TdcIndicadorContinuacao StrParaIndicadorContinuacao(bool& Ok, const QString& Codigo);
TdcSituacaoManifDest StrParaSituacaoManifDest(bool& Ok, const QString& Codigo);
TSituacaoDFe StrParaSituacaoDFe(bool& Ok, const QString& Codigo);
TpcteModal StrParaModal(bool& Ok, const QString& Codigo);

} // namespace vorq
