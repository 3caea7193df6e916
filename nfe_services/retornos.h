#pragma once
// Readers of the authorisation-side answers: service status, batch accepted, batch result,
// situation of one NF-e (with its cancellation and events) and number voiding.
#include "fiscal_toolkit/layout/conversao.h"
#include "fiscal_toolkit/xml/leitor.h"
#include "nfe_model/proc_nfe.h"
#include "nfe_services/evento_nfe.h"
#include "nfe_services/nfe_util.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace vorq {

// The opening fields of every answer of the authority, with the reader of its text.
struct TRetornoBasico {
    TLeitor Leitor;
    QString versao;
    TdcTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    int cStat = 0;
    QString xMotivo;
    int cUF = 0;
};

class TRetConsStatServ : public TRetornoBasico {
public:
    QDateTime dhRecbto;
    int tMed = 0;
    QDateTime dhRetorno;
    QString xObs;
    bool LerXml();
};

struct TInfREC {
    QString nRec;
    QDateTime dhRecbto;
    int tMed = 0;
};

class TretEnvNFe : public TRetornoBasico {
public:
    TInfREC infRec;
    bool LerXml();
};

struct TProtNFeCollectionItem {
    TdcTipoAmbiente tpAmb = taProducao;
    QString verAplic, chNFe;
    QDateTime dhRecbto;
    QString nProt, digVal;
    int cStat = 0;
    QString xMotivo;
    QString XMLprotNFe;
};

class TRetConsReciNFe : public TRetornoBasico {
public:
    QString nRec;
    int cMsg = 0;
    QString xMsg;
    TColecao<TProtNFeCollectionItem> ProtNFe;
    bool LerXML();
};

class TRetCancNFe : public TRetornoBasico {
public:
    QString chNFE;
    QDateTime dhRecbto;
    QString nProt;
    bool LerXml();
};

struct TRetEventoNFeCollectionItem {
    TRetEventoNFe RetEventoNFe;
};

class TRetConsSitNFe : public TRetornoBasico {
public:
    QDateTime dhRecbto;
    QString chNfe;
    TProcNFe protNFe;
    TRetCancNFe retCancNFe;
    // Made anew by every LerXml; null before the first.
    std::unique_ptr<TColecao<TRetEventoNFeCollectionItem>> procEventoNFe;
    QString nRec;
    QString XMLprotNFe;
    bool LerXml();
};

class TRetInutNFe : public TRetornoBasico {
public:
    QString Id;
    QString xJust;
    int ano = 0;
    QString CNPJ;
    int Modelo = 0, Serie = 0, nNFIni = 0, nNFFin = 0;
    QDateTime dhRecbto;
    QString nProt;
    bool LerXml();
};

} // namespace vorq
