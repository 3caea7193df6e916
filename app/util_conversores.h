#pragma once
// Converters between the codes the note tables store and the enumerations of the fiscal document
// model (TUtil). Pure functions; codes outside the listed ones fall to the default of each.
#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/layout/conversao_nfe.h"

#include <QString>

// The kind of note being issued.
enum TTipoEmissaoNF { teSaida, teEntrada, teEntradaProdutos };

namespace TUtil {

// Stored code -> document model.
vorq::TdcTipoNFe GetTipoNFe(int Codigo);
vorq::TdcTipoEmissao GetTipoEmissaoNFe(int Codigo);
vorq::TdcTipoAmbiente GetTipoAmbienteNFe(int Codigo);
vorq::TdcFinalidadeNFe GetFinalidadeNFe(int Codigo);
vorq::TdcECFModRef GetECFModeloReferencia(const QString& Codigo);
vorq::TdcCRT GetCRT(int Codigo);
vorq::TdcTipoViaTransp GetTipoViaTransp(int Codigo);   // outside 1..12: tvMaritima
vorq::TdcTipoIntermedio GetTipoIntermedio(int Codigo);
vorq::TdcOrigemMercadoria GetOrigemMercadoria(int Codigo);
vorq::TdcDeterminacaoBaseIcms GetDeterminacaoBaseIcms(int Codigo);
vorq::TdcDeterminacaoBaseIcmsST GetDeterminacaoBaseIcmsST(int Codigo);
vorq::TdcMotivoDesoneracaoICMS GetMotivoDesoneracaoICMS(int Codigo);
vorq::TdcindISS GetIndISS(int Codigo);
vorq::TdcindIncentivo GetIndIncentivo(int Codigo);
vorq::TdcRegTribISSQN GetRegTribISSQN(int Codigo);
vorq::TdcModalidadeFrete GetModalidadeFrete(int Codigo);
vorq::TdcIndicadorProcesso GetIndicadorProcesso(int Codigo);
vorq::TdcindIEDest GetIndicadorIE(int Codigo);
vorq::TdcIndicadorPagamento GetIndicadorPagamento(int Codigo);

// Document model -> stored code.
int GetToTpNF(TTipoEmissaoNF Valor);
int GetToTipoEmissaoNF(TTipoEmissaoNF Valor);
int GetToTipoEmissao(vorq::TdcTipoEmissao Valor);
int GetToFinNFe(vorq::TdcFinalidadeNFe Valor);
int GetToIndPag(vorq::TdcIndicadorPagamento Valor);
int GetToModalidadeFrete(vorq::TdcModalidadeFrete Valor);
int GetToDestinoOperacao(vorq::TdcDestinoOperacao Valor);
int GetToConsumidorFinal(vorq::TdcConsumidorFinal Valor);
int GetToPresencaComprador(vorq::TdcPresencaComprador Valor);
int GetToRegTribISSQN(vorq::TdcRegTribISSQN Valor);
int GetToIndicadorTotal(vorq::TdcIndicadorTotal Valor);
int GetToCRT(vorq::TdcCRT Valor);
int GetToTipoViaTransp(vorq::TdcTipoViaTransp Valor);
int GetToTipoIntermedio(vorq::TdcTipoIntermedio Valor);
int GetToIndicadorIE(vorq::TdcindIEDest Valor);
int GetToOrigemMercadoria(vorq::TdcOrigemMercadoria Valor);
int GetToDeterminacaoBaseIcms(vorq::TdcDeterminacaoBaseIcms Valor);
int GetToDeterminacaoBaseIcmsST(vorq::TdcDeterminacaoBaseIcmsST Valor);
int GetToMotivoDesoneracaoICMS(vorq::TdcMotivoDesoneracaoICMS Valor);
int GetToIndISS(vorq::TdcindISS Valor);
int GetToIndIncentivo(vorq::TdcindIncentivo Valor);
QString GetToEcfModRef(vorq::TdcECFModRef Valor);
QString GetToCSTICMS(vorq::TdcCSTIcms Valor);
QString GetToCSOSNIcms(vorq::TdcCSOSNIcms Valor);
QString GetToCSTIPI(vorq::TdcCstIpi Valor);
QString GetToCSTPis(vorq::TdcCstPis Valor);
QString GetToCSTCofins(vorq::TdcCstCofins Valor);

// A stored three-character CST (origin + code) with the system's own codes 11, 42 and 91 turned
// back into the published 10, 41 and 90.
QString GetCSTICMSFormatado(const QString& CST);

// SPED profile letter <-> index.
QString IntToStrPerfil(int Indice);
int StrToIntPerfil(const QString& Perfil);
// Bank-slip document type: 2 book-entry, anything else 1 (traditional).
int GetTipoDocumento(int Codigo);

// The additional-information text of the ICMS shared between states.
QString InformacaoAdicional(double vBCUFDest, double pFCPUFDest, double pICMSUFDest, double pICMSInter,
                            double pICMSInterPart, double vFCPUFDest, double vICMSUFDest, double vICMSUFRemet);

} // namespace TUtil
