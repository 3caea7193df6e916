#pragma once
// NF-e enumerations: web-service layouts, request schemas, model, version and the codes and
// DANFE texts of the vehicle and weapon groups. Same conversion rules as conversao.h.
#include "fiscal_toolkit/layout/conversao.h"

#include <optional>

namespace vorq {

enum TLayOut { LayNfeRecepcao, LayNfeRetRecepcao, LayNfeCancelamento, LayNfeInutilizacao, LayNfeConsulta,
               LayNfeStatusServico, LayNfeCadastro, LayNFeCCe, LayNFeEvento, LayNFeEventoAN, LayNFeConsNFeDest,
               LayNFeDownloadNFe, LayNfeAutorizacao, LayNfeRetAutorizacao, LayAdministrarCSCNFCe, LayDistDFeInt,
               LayNFCeEPEC };

enum TSchemaNFe { schErro, schNfe, schcancNFe, schInutNFe, schEnvCCe, schEnvEventoCancNFe, schEnvConfRecebto,
                  schEnvEPEC, schresNFe, schresEvento, schprocNFe, schprocEventoNFe, schconsReciNFe, schconsSitNFe,
                  schconsStatServ, schconsCad, schenvEvento, schconsNFeDest, schdownloadNFe, schretEnviNFe,
                  schadmCscNFCe, schdistDFeInt, scheventoEPEC };

enum TdcModeloDF { moNFe, moNFCe };
enum TdcVersaoDF { ve200, ve300, ve310, ve400 };
enum TdcTipoNFe { tnEntrada, tnSaida };
enum TdcFinalidadeNFe { fnNormal, fnComplementar, fnAjuste, fnDevolucao };
enum TdcIndicadorNFe { inTodas, inSemManifestacaoComCiencia, inSemManifestacaoSemCiencia };
enum TdcTipoOperacao { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
enum TdcCondicaoVeiculo { cvAcabado, cvInacabado, cvSemiAcabado };
enum TdcTipoArma { taUsoPermitido, taUsoRestrito };
enum TdcIndEscala { ieRelevante, ieNaoRelevante, ieNenhum };
enum TStatusVorqNFe { stIdle, stNFeStatusServico, stNFeRecepcao, stNFeRetRecepcao, stNFeConsulta,
                      stNFeCancelamento, stNFeInutilizacao, stNFeRecibo, stNFeCadastro, stNFeEmail, stNFeCCe,
                      stNFeEvento, stConsNFeDest, stDownloadNFe, stAdmCSCNFCe, stDistDFeInt, stEnvioWebService };

QString LayOutParaServico(TLayOut Valor);
TLayOut ServicoParaLayOut(bool& Ok, const QString& Servico);
TSchemaNFe LayOutParaSchema(TLayOut Valor);

// The value name without its leading "sch" ("consStatServ", "Erro").
QString SchemaParaStr(TSchemaNFe Valor);
// A schema name or file name ("procNFe_v3.10.xsd") -> schema; std::nullopt when the name is
// no schema at all (distinct from schErro).
std::optional<TSchemaNFe> StrParaSchema(const QString& Texto);
// Same, in the (Ok, name) form of the other readers: Ok false and schErro when not found.
TSchemaNFe StrParaSchema(bool& Ok, const QString& Texto);

QString ModeloDFParaStr(TdcModeloDF Valor);
TdcModeloDF StrParaModeloDF(bool& Ok, const QString& Codigo);
QString ModeloDFParaPrefixo(TdcModeloDF Valor);

double VersaoDFParaDbl(TdcVersaoDF Valor);
TdcVersaoDF DblParaVersaoDF(bool& Ok, double Versao);

QString TipoNFeParaStr(TdcTipoNFe Valor);
TdcTipoNFe StrParaTipoNFe(bool& Ok, const QString& Codigo);
QString FinalidadeNFeParaStr(TdcFinalidadeNFe Valor);
TdcFinalidadeNFe StrParaFinalidadeNFe(bool& Ok, const QString& Codigo);
QString IndicadorNFeParaStr(TdcIndicadorNFe Valor);
TdcIndicadorNFe StrParaIndicadorNFe(bool& Ok, const QString& Codigo);
QString TipoOperacaoParaStr(TdcTipoOperacao Valor);
TdcTipoOperacao StrParaTipoOperacao(bool& Ok, const QString& Codigo);
QString CondicaoVeiculoParaStr(TdcCondicaoVeiculo Valor);
TdcCondicaoVeiculo StrParaCondicaoVeiculo(bool& Ok, const QString& Codigo);
QString TipoArmaParaStr(TdcTipoArma Valor);
TdcTipoArma StrParaTipoArma(bool& Ok, const QString& Codigo);
QString IndEscalaParaStr(TdcIndEscala Valor);
TdcIndEscala StrParaIndEscala(bool& Ok, const QString& Codigo);

// DANFE texts of the vehicle and weapon groups.
QString TipoOperacaoParaDescricao(TdcTipoOperacao Valor);
QString CondicaoVeiculoParaDescricao(TdcCondicaoVeiculo Valor);
QString TipoArmaParaDescricao(TdcTipoArma Valor);
QString RestricaoVeiculoParaDescricao(int tpRest);
QString EspecieVeiculoParaDescricao(int espVeic);
QString TipoVeiculoParaDescricao(int tpVeic);
QString CorDenatranParaDescricao(const QString& cCorDENATRAN);
QString CombustivelParaDescricao(const QString& tpComb);
QString CondicaoVINParaDescricao(const QString& VIN);

} // namespace vorq
