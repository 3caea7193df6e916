#pragma once
// Readers of the taxpayer-registry, recipient-query, download and CSC answers.
#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/layout/conversao_nfe.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "nfe_services/nfe_util.h"

#include <QDateTime>
#include <QString>

namespace vorq {

struct TInfCadCollectionItem {
    QString IE, CNPJ, CPF, UF;
    int cSit = 0, indCredNFe = 0, indCredCTe = 0;
    QString xNome, xFant, xRegApur;
    int CNAE = 0;
    QDateTime dIniAtiv, dUltSit, dBaixa;
    QString IEUnica, IEAtual;
    QString xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    QString xMun;
    int CEP = 0;
};

class TRetConsCad {
public:
    TLeitor Leitor;
    QString versao, verAplic;
    int cStat = 0;
    QString xMotivo;
    QString UF, IE, CNPJ, CPF;
    QDateTime dhCons;
    int cUF = 0;
    TColecao<TInfCadCollectionItem> InfCad;
    bool LerXML();
};

namespace consdest {

struct TresNFe {
    QString NSU, chNFe, CNPJCPF, xNome, IE;
    QDateTime dEmi;
    TdcTipoNFe tpNF = tnEntrada;
    double vNF = 0;
    QString digVal;
    QDateTime dhRecbto;
    TSituacaoDFe cSitNFe = snAutorizado;
    TdcSituacaoManifDest cSitConf = smdSemManifestacao;
};
using TresCanc = TresNFe;

struct TresCCe {
    QString NSU, chNFe;
    QDateTime dhEvento;
    TdcTpEvento tpEvento = teCCe;
    int nSeqEvento = 0;
    QString descEvento, xCorrecao;
    TdcTipoNFe tpNF = tnEntrada;
    QDateTime dhRecbto;
};

struct TRetCollectionItem {
    TresNFe resNFe;
    TresCanc resCanc;
    TresCCe resCCe;
};

} // namespace consdest

class TRetConsNFeDest {
public:
    QString versao;
    TLeitor Leitor;
    TdcTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QDateTime dhResp;
    TdcIndicadorContinuacao indCont = icNaoPossuiMaisDocumentos;
    QString ultNSU;
    TColecao<consdest::TRetCollectionItem> ret;
    QString XML;
    bool LerXml();
};

struct TRetNFeCollectionItem {
    QString chNFe;
    int cStat = 0;
    QString xMotivo;
    QString procNFe;
    QDateTime dhEmi;
    QString NFeZip, ProtNFeZip;
    QString Erro; // why this document could not be read (the others still are); empty when read
};

class TRetDownloadNFe {
public:
    TLeitor Leitor;
    QString versao;
    TdcTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    QDateTime dhResp;
    TColecao<TRetNFeCollectionItem> retNFe;
    QString XML;
    bool LerXml();
    bool LerXMLFromFile(const QString& CaminhoArquivo);
};

struct TRetdadosCscCollectionItem {
    int idCsc = 0;
    QString codigoCsc;
};

class TRetAdmCSCNFCe {
public:
    TLeitor Leitor;
    QString versao;
    TdcTipoAmbiente tpAmb = taProducao;
    TdcIndOperacao indOP = ioConsultaCSC;
    int cStat = 0;
    QString xMotivo;
    TColecao<TRetdadosCscCollectionItem> dadosCsc;
    bool LerXml();
};

// Base64 text of a compressed document -> the unpacked text (bounded); raises on bad input.
QString DescompactarBase64(const QString& Texto);

} // namespace vorq
