#include "nfe_services/retornos.h"

#include "nfe_services/leitor_resposta.h"

namespace vorq {

namespace {


// The infProt group of one protocol (batch result item or situation answer).
template <class Prot>
void LerInfProt(const CamposResposta& c, Prot& p)
{
    p.tpAmb = c.amb();
    p.verAplic = c.s("verAplic");
    p.chNFe = c.s("chNFe");
    p.dhRecbto = c.dh("dhRecbto");
    p.nProt = c.s("nProt");
    p.digVal = c.s("digVal");
    p.cStat = c.i("cStat");
    p.xMotivo = c.s("xMotivo");
}

} // namespace

bool TRetConsStatServ::LerXml()
{
    try {
        CamposResposta c{Leitor};
        Leitor.Grupo = Leitor.Arquivo;
        if (Leitor.rExtrai(1, QStringLiteral("retConsStatServ")).isEmpty())
            return false;
        c.LerCabecalho(*this);
        cUF = c.i("cUF");
        dhRecbto = c.dh("dhRecbto");
        tMed = c.i("tMed");
        dhRetorno = c.dh("dhRetorno");
        xObs = c.s("xObs");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TretEnvNFe::LerXml()
{
    try {
        CamposResposta c{Leitor};
        Leitor.Grupo = Leitor.Arquivo;
        if (Leitor.rExtrai(1, QStringLiteral("retEnviNFe")).isEmpty())
            return false;
        c.LerCabecalho(*this);
        cUF = c.i("cUF");
        infRec.nRec = c.s("nRec");
        infRec.dhRecbto = c.dh("dhRecbto");
        infRec.tMed = c.i("tMed");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TRetConsReciNFe::LerXML()
{
    try {
        CamposResposta c{Leitor};
        Leitor.Grupo = Leitor.Arquivo;
        if (Leitor.rExtrai(1, QStringLiteral("retConsReciNFe")).isEmpty())
            return false;
        c.LerCabecalho(*this);
        nRec = c.s("nRec");
        cUF = c.i("cUF");
        cMsg = c.i("cMsg");
        xMsg = c.s("xMsg");
        if (cStat == 104) {
            for (int n = 1; !Leitor.rExtrai(1, QStringLiteral("protNFe"), QString(), n).isEmpty(); ++n) {
                TProtNFeCollectionItem& p = ProtNFe.Add();
                p.XMLprotNFe = Leitor.Grupo;
                if (!Leitor.rExtrai(2, QStringLiteral("infProt")).isEmpty())
                    LerInfProt(c, p);
            }
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TRetCancNFe::LerXml()
{
    try {
        CamposResposta c{Leitor};
        if (Leitor.rExtrai(1, QStringLiteral("infCanc")).isEmpty())
            return false;
        c.LerCabecalho(*this);
        cUF = c.i("cUF");
        if (cStat == 101 || cStat == 151 || cStat == 155) {
            chNFE = c.s("chNFe");
            dhRecbto = c.dh("dhRecbto");
            nProt = c.s("nProt");
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TRetConsSitNFe::LerXml()
{
    try {
        CamposResposta c{Leitor};
        if (Leitor.rExtrai(1, QStringLiteral("retConsSitNFe")).isEmpty())
            return false;
        c.LerCabecalho(*this);
        nRec = c.s("nRec");
        cUF = c.i("cUF");
        dhRecbto = c.dh("dhRecbto");
        chNfe = c.s("chNFe");
        static const int comProtocolo[] = {100, 101, 104, 110, 150, 151, 155, 301, 302, 303};
        if (std::find(std::begin(comProtocolo), std::end(comProtocolo), cStat) != std::end(comProtocolo)) {
            if (!Leitor.rExtrai(1, QStringLiteral("protNFe")).isEmpty()) {
                XMLprotNFe = Leitor.Grupo;
                if (!Leitor.rExtrai(2, QStringLiteral("infProt")).isEmpty())
                    LerInfProt(c, protNFe);
            }
        }
        retCancNFe.cStat = 0;
        if (cStat == 101 || cStat == 151 || cStat == 155) {
            if (!Leitor.rExtrai(1, QStringLiteral("infCanc")).isEmpty()) {
                retCancNFe.tpAmb = c.amb();
                retCancNFe.verAplic = c.s("verAplic");
                retCancNFe.cStat = c.i("cStat");
                retCancNFe.xMotivo = c.s("xMotivo");
                retCancNFe.cUF = c.i("cUF");
                retCancNFe.chNFE = c.s("chNFe");
                retCancNFe.dhRecbto = c.dh("dhRecbto");
                retCancNFe.nProt = c.s("nProt");
            }
        }
        procEventoNFe = std::make_unique<TColecao<TRetEventoNFeCollectionItem>>();
        for (int n = 1; !Leitor.rExtrai(1, QStringLiteral("procEventoNFe"), QString(), n).isEmpty(); ++n) {
            TRetEventoNFe& r = procEventoNFe->Add().RetEventoNFe;
            r.Leitor.Arquivo = Leitor.Grupo;
            r.XML = Leitor.Grupo;
            r.LerXml();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TRetInutNFe::LerXml()
{
    try {
        CamposResposta c{Leitor};
        if (!Leitor.rExtrai(1, QStringLiteral("inutNFe")).isEmpty())
            Id = Leitor.rAtributo(QStringLiteral("Id")).toString();
        if (Leitor.rExtrai(1, QStringLiteral("retInutNFe")).isEmpty() &&
            Leitor.rExtrai(1, QStringLiteral("infInut")).isEmpty())
            return false;
        c.LerCabecalho(*this);
        cUF = c.i("cUF");
        ano = c.i("ano");
        CNPJ = c.s("CNPJ");
        Modelo = c.i("mod");
        Serie = c.i("serie");
        nNFIni = c.i("nNFIni");
        nNFFin = c.i("nNFFin");
        dhRecbto = c.dh("dhRecbto");
        nProt = c.s("nProt");
        if (!Leitor.rExtrai(1, QStringLiteral("infInut")).isEmpty())
            xJust = c.s("xJust");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace vorq
