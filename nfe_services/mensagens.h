#pragma once
// Request messages of the NF-e web services: status, receipt query, situation query, number
// voiding (the only signed one), taxpayer registry, recipient query, download, CSC
// administration and distribution. Each writes its document through its own generator and
// reports problems as alerts, never by raising.
#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/layout/conversao_nfe.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "nfe_model/nfe_signature.h"
#include "nfe_services/nfe_util.h"
#include "nfe_services/retornos.h"

#include <QString>

namespace vorq {

class TConsStatServ {
public:
    TGerador Gerador;
    TdcTipoAmbiente tpAmb = taProducao;
    int cUF = 0;
    QString Versao;
    bool GerarXML();
    QString ObterNomeArquivo() const;
};

class TConsReciNFe {
public:
    TGerador Gerador;
    TdcTipoAmbiente tpAmb = taProducao;
    QString nRec;
    QString Versao;
    bool GerarXML();
    QString ObterNomeArquivo() const;
};

class TConsSitNFe {
public:
    TGerador Gerador;
    TdcTipoAmbiente tpAmb = taProducao;
    QString chNFe;
    QString Versao;
    bool GerarXML();
    QString ObterNomeArquivo() const;
};

class TinutNFe {
public:
    TLeitor Leitor;
    TGerador Gerador;
    TdcTipoAmbiente tpAmb = taProducao;
    int cUF = 0;
    int ano = 0;
    QString CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QString xJust;
    QString ID;
    QString Versao;
    TRetInutNFe RetInutNFe;
    TNFeSignature signature;

    bool GerarXML();
    QString ObterNomeArquivo() const;
    bool LerXML(const QString& CaminhoArquivo);
    bool LerXMLFromString(const QString& AXML);
};

class TConsCad {
public:
    TGerador Gerador;
    QString UF, IE, CNPJ, CPF;
    QString Versao;
    bool GerarXML();
};

class TConsNFeDest {
public:
    TGerador Gerador;
    TdcTipoAmbiente tpAmb = taProducao;
    QString CNPJ;
    TdcIndicadorNFe indNFe = inTodas;
    TdcIndicadorEmissor indEmi = ieTodos;
    QString ultNSU;
    QString Versao;
    bool GerarXML();
    QString ObterNomeArquivo() const;
};

struct TChavesCollectionItem {
    QString chNFe;
};

class TDownloadNFe {
public:
    TGerador Gerador;
    TdcTipoAmbiente tpAmb = taProducao;
    QString CNPJ;
    TColecao<TChavesCollectionItem> Chaves;
    QString Versao;
    bool GerarXML();
    QString ObterNomeArquivo() const;
};

class TAdmCSCNFCe {
public:
    TGerador Gerador;
    QString Versao;
    TdcTipoAmbiente tpAmb = taProducao;
    TdcIndOperacao indOP = ioConsultaCSC;
    QString raizCNPJ;
    int idCsc = 0;
    QString codigoCsc; // the token: never logged
    bool GerarXML();
    QString ObterNomeArquivo() const;
};

class TDistDFeInt {
public:
    TGerador Gerador;
    QString Versao;
    TdcTipoAmbiente tpAmb = taProducao;
    int cUFAutor = 0;
    QString CNPJCPF;
    QString ultNSU;
    QString NSU;
    QString chNFe;
    bool GerarXML();
    QString ObterNomeArquivo() const;
};

} // namespace vorq
