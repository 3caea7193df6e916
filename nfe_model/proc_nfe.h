#pragma once
// TProcNFe: the authorisation protocol of one NF-e and the writer of its nfeProc document.
#include <QDateTime>
#include <QString>
#include <memory>

#include "nfe_model/nfe_enums.h"

namespace vorq {
class TGerador;
}

enum TPcnPadraoNomeProcNFe { tpnPublico, tpnPrivado };

class TProcNFe {
public:
    TProcNFe();
    ~TProcNFe();
    // Copies carry the properties; each object keeps its own generator.
    TProcNFe(const TProcNFe& o);
    TProcNFe& operator=(const TProcNFe& o);
    void Assign(const TProcNFe& o) { *this = o; }

    vorq::TGerador& Gerador() { return *FGerador; }
    QString ObterNomeArquivo(TPcnPadraoNomeProcNFe PadraoNome) const;
    bool GerarXML();

    QString PathNFe;
    QString PathRetConsReciNFe;
    QString PathRetConsSitNFe;
    TdcTipoAmbiente tpAmb = taProducao;
    QString verAplic;
    QString chNFe;
    QDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    QString Versao;
    QString XML_NFe;
    QString XML_prot;

private:
    void CopiarDe(const TProcNFe& o);
    std::unique_ptr<vorq::TGerador> FGerador;
};
