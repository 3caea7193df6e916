#pragma once
// The EFD ICMS/IPI enumerations every record class uses, the base of the blocks' opening records
// (x001) and the three code converters the writers share. Each enumeration is one byte, numbered
// from 0 in the order listed; the code a block writes for a value is the block's own business,
// except for the converters below.
#include <QDate>
#include <QString>
#include <cstdint>

// The plain base of every EFD record object, so that check events can carry any record.
class TRegistroEFD {
public:
    virtual ~TRegistroEFD() = default;
};

enum TVorqIndMov : uint8_t { imComDados, imSemDados };
enum TVorqIndPerfil : uint8_t { pfPerfilA, pfPerfilB, pfPerfilC };
enum TVorqIndAtiv : uint8_t { atIndustrial, atOutros };
enum TVorqCodVer : uint8_t {
    vlVersao100, vlVersao101, vlVersao102, vlVersao103, vlVersao104, vlVersao105,
    vlVersao106, vlVersao107, vlVersao108, vlVersao109, vlVersao110
};
enum TVorqCodFin : uint8_t { raOriginal, raSubstituto };
enum TVorqTipoItem : uint8_t {
    tiMercadoriaRevenda, tiMateriaPrima, tiEmbalagem, tiProdutoProcesso, tiProdutoAcabado,
    tiSubproduto, tiProdutoIntermediario, tiMaterialConsumo, tiAtivoImobilizado, tiServicos,
    tiOutrosInsumos, tiOutras
};
enum TVorqIndOper : uint8_t { tpEntradaAquisicao, tpSaidaPrestacao };
enum TVorqIndEmit : uint8_t { edEmissaoPropria, edTerceiros };
enum TVorqIndPgto : uint8_t { tpVista, tpPrazo, tpOutros, tpSemPagamento, tpNenhum };
enum TVorqIndFrt : uint8_t {
    tfPorContaEmitente, tfPorContaDestinatario, tfPorContaTerceiros, tfSemCobrancaFrete, tfNenhum
};
enum TVorqTipoFreteRedespacho : uint8_t {
    frSemRedespacho, frPorContaEmitente, frPorContaDestinatario, frOutros, frNenhum
};
enum TVorqOrigemProcesso : uint8_t {
    opSefaz, opJusticaFederal, opJusticaEstadual, opSecexRFB, opOutros, opNenhum
};
enum TVorqIndOperST : uint8_t { toCombustiveisLubrificantes, toLeasingVeiculos };
enum TVorqDoctoArrecada : uint8_t { daEstadualArrecadacao, daGNRE };
enum TVorqTipoTransporte : uint8_t {
    ttRodoviario, ttFerroviario, ttRodoFerroviario, ttAquaviario, ttDutoviario, ttAereo, ttOutros
};
enum TVorqDoctoImporta : uint8_t { diImportacao, diSimplificadaImport };
enum TVorqTipoTitulo : uint8_t { tcDuplicata, tcCheque, tcPromissoria, tcRecibo, tcOutros };
enum TVorqIndMovFisica : uint8_t { mfSim, mfNao };
enum TVorqApuracaoIPI : uint8_t { iaMensal, iaDecendial, iaNenhum };
enum TVorqTipoBaseMedicamento : uint8_t {
    bmCalcTabeladoSugerido, bmCalMargemAgregado, bmCalListNegativa, bmCalListaPositiva, bmCalListNeutra
};
enum TVorqTipoProduto : uint8_t { tpSimilar, tpGenerico, tpMarca };
enum TVorqTipoArmaFogo : uint8_t { tafPermitido, tafRestrito };
enum TVorqIndVeicOper : uint8_t {
    tovVendaPConcess, tovFaturaDireta, tovVendaDireta, tovVendaDConcess, tovVendaOutros
};
enum TVorqIndRec : uint8_t { trPropria, trTerceiro };
enum TVorqTipoVeiculo : uint8_t { tvEmbarcacao, tvEmpuradorRebocador };
enum TVorqTipoNavegacao : uint8_t { tnInterior, tnCabotagem };
enum TVorqCodSit : uint8_t {
    sdRegular, sdExtempRegular, sdCancelado, sdCanceladoExtemp, sdDoctoDenegado,
    sdDoctoNumInutilizada, sdFiscalCompl, sdExtempCompl, sdRegimeEspecNEsp
};
enum TVorqTipoTarifa : uint8_t { tipExp, tipEnc, tipCI, tipOutra };
enum TVorqNaturezaFrete : uint8_t { nfNegociavel, nfNaoNegociavel };
enum TVorqIndReceita : uint8_t {
    recServicoPrestado, recCobrancaDebitos, recVendaMerc, recServicoPrePago, recOutrasProprias,
    recTerceiroCoFaturamento, recTerceiroOutras
};
enum TVorqServicoPrestado : uint8_t {
    spTelefonia, spComunicacaoDados, spTVAssinatura, spAcessoInternet, spMultimidia, spOutros
};
enum TVorqMovimentoST : uint8_t { mstSemOperacaoST, mstComOperacaoST };
enum TVorqTipoAjuste : uint8_t { ajDebito, ajCredito };
enum TVorqOrigemDocto : uint8_t { odPorcessoJudicial, odProcessoAdminist, odPerDcomp, odOutros };
enum TVorqIndProp : uint8_t { piInformante, piInformanteNoTerceiro, piTerceiroNoInformante };
enum TVorqTipoDocto : uint8_t { docDeclaracaoExportacao, docDeclaracaoSimplesExportacao };
enum TVorqExportacao : uint8_t { exDireta, exIndireta };
enum TVorqIndEstoque : uint8_t {
    estPropInformantePoder, estPropInformanteTerceiros, estPropTerceirosInformante
};
enum TVorqConhecEmbarque : uint8_t {
    ceAWB, ceMAWB, ceHAWB, ceCOMAT, ceRExpressas, ceEtiqREspressas, ceHrExpressas, ceAV7, ceBL,
    ceMBL, ceHBL, ceCTR, ceDSIC, ceComatBL, ceRWB, ceHRWB, ceTifDta, ceCP2, ceNaoIATA, ceMNaoIATA,
    ceHNaoIATA, ceCOutros
};
enum TVorqMedicao : uint8_t { medAnalogico, medDigital };
enum TVorqMovimentoBens : uint8_t { mbcSI, mbcIM, mbcIA, mbcCI, mbcMC, mbcBA, mbcAT, mbcPE, mbcOT };
enum TVorqGrupoTensao : uint8_t {
    gtNenhum, gtA1, gtA2, gtA3, gtA3a, gtA4, gtAS, gtB107, gtB108, gtB209, gtB2Rural,
    gtB2Irrigacao, gtB3, gtB4a, gtB4b
};
enum TVorqClasseConsumo : uint8_t {
    ccComercial, ccConsumoProprio, ccIluminacaoPublica, ccIndustrial, ccPoderPublico,
    ccResidencial, ccRural, ccServicoPublico
};
enum TVorqTpLigacao : uint8_t { tlNenhum, tlMonofasico, tlBifasico, tlTrifasico };
enum TVorqDispositivo : uint8_t {
    cdaFormSeguranca, cdaFSDA, cdaNFe, cdaFormContinuo, cdaBlocos, cdaJogosSoltos
};
enum TVorqTpAssinante : uint8_t {
    assComercialIndustrial, assPodrPublico, assResidencial, assPublico, assSemiPublico, assOutros,
    assNenhum
};
enum TVorqMotInv : uint8_t {
    miFinalPeriodo, miMudancaTributacao, miBaixaCadastral, miRegimePagamento, miDeterminacaoFiscos
};
enum TVorqMovimentoDIFAL : uint8_t { mDifalSemOperacaoICMS, mDifalComOperacaoICMS };

// Base of every block's opening record (0001, C001, ..., 1001, 9001).
class TOpenBlocos : public TRegistroEFD {
public:
    TVorqIndMov IND_MOV = imComDados; // whether the block carries records
};

// vlVersao100..vlVersao110 as "001".."011"; anything else an empty text.
QString CodVerParaTexto(TVorqCodVer AValue);
// tfSemCobrancaFrete "9", tfNenhum "", the others their ordinal ("0", "1", "2").
QString IndFrtParaTexto(TVorqIndFrt AValue);
// "9" tfSemCobrancaFrete, "" tfNenhum, else the text's integer value (0 when not a number) as ordinal.
TVorqIndFrt TextoParaIndFrt(const QString& AValue);
// IND_FRT of C100 and D100 for a period starting on `inicio`. The codes were renumbered from
// 1 January 2012 (the NF-e's own freight codes: 0 issuer, 1 recipient, 2 third party); before,
// 0 third party, 1 issuer, 2 recipient. 9 without freight in both; tfNenhum an empty field.
QString IndFrtDoPeriodo(TVorqIndFrt AValue, const QDate& inicio);
// The two-digit code of a document situation ("00" to "08").
QString CodSitParaTexto(TVorqCodSit AValue);
// Whether a situation code is one of a document without values: "02", "03", "04" or "05"
// (cancelled, cancelled late, denied, number voided).
bool CodSitSemValor(const QString& ACodSit);
