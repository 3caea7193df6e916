// NF-e XML reader: line items (product groups and taxes).
#include "fiscal_toolkit/xml/leitor.h"
#include "fiscal_toolkit/xml/vorq_dfe_exception.h"
#include "nfe_model/nfe.h"
#include "nfe_model/nfe_reader.h"
#include "nfe_model/nfe_reader_util.h"

using namespace nfer;

namespace {
const QString DET = QStringLiteral("<det nItem=");
const QString FIM_DET = QStringLiteral("</det>");

// The PIS and COFINS groups, and their ST twins, carry the same five amounts under the tax's names.
void LerContribuicao(vorq::TLeitor& L, const char* aliquota, const char* valor, double& vBC, double& pAliquota,
                     double& qBCProd, double& vAliqProd, double& vValor)
{
    LerDecimais(L, {{"vBC", &vBC}, {aliquota, &pAliquota}, {"qBCProd", &qBCProd}, {"vAliqProd", &vAliqProd},
                    {valor, &vValor}});
}
} // namespace

// Items are cut out one by one between the first "<det nItem=" and "<total"; each item is then
// read with the reader confined to its own text.
void TNFeR::LerDet(const QString& texto, QChar aspas)
{
    vorq::TLeitor& L = *FLeitor;
    FNFe.Det.Clear();
    const int A = texto.indexOf(DET);
    const int B = texto.indexOf(QLatin1String("<total"));
    if (A < 0 || B < 0 || B <= A)
        return;
    QString S = texto.mid(A, B - A);
    if (S.contains(QLatin1Char('\r')))
        S.remove(QStringLiteral("\r\n"));

    int pos = 0;
    for (;;) {
        const int a = S.indexOf(DET, pos);
        const int fim = S.indexOf(FIM_DET, pos);
        if (a < 0 || fim < 0 || fim + FIM_DET.size() <= a)
            break;
        const QString C = S.mid(a, fim + FIM_DET.size() - a);
        pos = fim + FIM_DET.size();

        L.Arquivo = C;
        const int p = C.indexOf(QLatin1String("nItem=")) + 6 + 1;
        const int q = C.indexOf(aspas, p);
        const QString numero = q < 0 ? C.mid(p) : C.mid(p, q - p);
        const int N = InteiroObrigatorio(numero, QStringLiteral("det nItem"));

        L.rExtrai(1, QStringLiteral("det nItem=") + aspas + QString::number(N) + aspas, QStringLiteral("det"));
        TDetCollectionItem& item = FNFe.Det.Add();
        item.Prod.nItem = FNFe.Det.Count();
        LerItem(FNFe.Det.Count() - 1);
    }
}

void TNFeR::LerItem(int indice)
{
    vorq::TLeitor& L = *FLeitor;
    TDetCollectionItem& d = FNFe.Det[indice];
    const QString grupoItem = L.Grupo;
    d.infAdProd = S(L, QStringLiteral("infAdProd"));
    LerItemProd(indice);
    L.Grupo = grupoItem;
    LerItemImposto(indice);
    if (!L.rExtrai(2, QStringLiteral("impostoDevol")).isEmpty()) {
        d.pDevol = D(L, QStringLiteral("pDevol"));
        if (!L.rExtrai(3, QStringLiteral("IPI")).isEmpty())
            d.vIPIDevol = D(L, QStringLiteral("vIPIDevol"));
    }
}

void TNFeR::LerItemProd(int indice)
{
    vorq::TLeitor& L = *FLeitor;
    if (L.rExtrai(2, QStringLiteral("prod")).isEmpty())
        return;
    TProd& p = FNFe.Det[indice].Prod;
    const bool v4 = FNFe.infNFe.Versao() + 1e-6 >= 4.00;
    p.cProd = S(L, QStringLiteral("cProd"));
    p.cEAN = S(L, QStringLiteral("cEAN"));
    p.xProd = S(L, QStringLiteral("xProd"));
    p.NCM = S(L, QStringLiteral("NCM"));
    p.CEST = S(L, QStringLiteral("CEST"));
    if (v4) {
        p.indEscala = C(L, QStringLiteral("indEscala"), StrParaIndEscala);
        p.CNPJFab = S(L, QStringLiteral("CNPJFab"));
        p.cBenef = S(L, QStringLiteral("cBenef"));
    }
    p.EXTIPI = S(L, QStringLiteral("EXTIPI"));
    p.CFOP = E(L, QStringLiteral("CFOP"));
    p.uCom = S(L, QStringLiteral("uCom"));
    LerDecimais(L, {
        {"qCom", &p.qCom},
        {"vUnCom", &p.vUnCom},
        {"vProd", &p.vProd},
    });
    p.cEANTrib = S(L, QStringLiteral("cEANTrib"));
    p.uTrib = S(L, QStringLiteral("uTrib"));
    LerDecimais(L, {
        {"qTrib", &p.qTrib},
        {"vUnTrib", &p.vUnTrib},
        {"vFrete", &p.vFrete},
        {"vSeg", &p.vSeg},
        {"vDesc", &p.vDesc},
        {"vOutro", &p.vOutro},
    });
    p.IndTot = CD(L, QStringLiteral("indTot"), StrParaIndicadorTotal);
    p.xPed = S(L, QStringLiteral("xPed"));
    p.nItemPed = S(L, QStringLiteral("nItemPed"));
    p.nRECOPI = S(L, QStringLiteral("nRECOPI"));
    p.nFCI = S(L, QStringLiteral("nFCI"));

    p.NVE.Clear();
    for (int i = 1; !L.rExtrai(3, QStringLiteral("NVE"), QString(), i).isEmpty(); ++i)
        p.NVE.Add().NVE = S(L, QStringLiteral("NVE"));

    p.DI.Clear();
    for (int i = 1; !L.rExtrai(3, QStringLiteral("DI"), QString(), i).isEmpty(); ++i) {
        TDICollectionItem& di = p.DI.Add();
        di.nDi = S(L, QStringLiteral("nDI"));
        di.dDi = Dt(L, QStringLiteral("dDI"));
        di.xLocDesemb = S(L, QStringLiteral("xLocDesemb"));
        di.UFDesemb = S(L, QStringLiteral("UFDesemb"));
        di.dDesemb = Dt(L, QStringLiteral("dDesemb"));
        di.tpViaTransp = CI(L, QStringLiteral("tpViaTransp"), StrParaTipoViaTransp);
        di.vAFRMM = D(L, QStringLiteral("vAFRMM"));
        di.tpIntermedio = CI(L, QStringLiteral("tpIntermedio"), StrParaTipoIntermedio);
        di.CNPJ = L.rCampoCNPJCPF();
        di.UFTerceiro = S(L, QStringLiteral("UFTerceiro"));
        di.cExportador = S(L, QStringLiteral("cExportador"));
        for (int j = 1; !L.rExtrai(4, QStringLiteral("adi"), QString(), j).isEmpty(); ++j) {
            TAdiCollectionItem& a = di.adi.Add();
            a.nAdicao = I(L, QStringLiteral("nAdicao"));
            a.nSeqAdi = I(L, QStringLiteral("nSeqAdic"));
            a.cFabricante = S(L, QStringLiteral("cFabricante"));
            a.vDescDI = D(L, QStringLiteral("vDescDI"));
            a.nDraw = S(L, QStringLiteral("nDraw"));
        }
    }

    p.detExport.Clear();
    for (int i = 1; !L.rExtrai(3, QStringLiteral("detExport"), QString(), i).isEmpty(); ++i) {
        TdetExportCollectionItem& e = p.detExport.Add();
        e.nDraw = S(L, QStringLiteral("nDraw"));
        if (!L.rExtrai(4, QStringLiteral("exportInd")).isEmpty()) {
            e.nRE = S(L, QStringLiteral("nRE"));
            e.chNFe = S(L, QStringLiteral("chNFe"));
            e.qExport = D(L, QStringLiteral("qExport"));
        }
    }

    p.rastro.Clear();
    for (int i = 1; !L.rExtrai(3, QStringLiteral("rastro"), QString(), i).isEmpty(); ++i) {
        TrastroCollectionItem& r = p.rastro.Add();
        r.nLote = S(L, QStringLiteral("nLote"));
        r.qLote = D(L, QStringLiteral("qLote"));
        r.dFab = Dt(L, QStringLiteral("dFab"));
        r.dVal = Dt(L, QStringLiteral("dVal"));
        r.cAgreg = S(L, QStringLiteral("cAgreg"));
    }

    if (!L.rExtrai(3, QStringLiteral("veicProd")).isEmpty()) {
        TveicProd& v = p.veicProd;
        v.tpOP = C(L, QStringLiteral("tpOp"), StrParaTipoOperacao);
        v.chassi = S(L, QStringLiteral("chassi"));
        v.cCor = S(L, QStringLiteral("cCor"));
        v.xCor = S(L, QStringLiteral("xCor"));
        v.pot = S(L, QStringLiteral("pot"));
        v.Cilin = S(L, QStringLiteral("cilin"));
        v.pesoL = S(L, QStringLiteral("pesoL"));
        v.pesoB = S(L, QStringLiteral("pesoB"));
        v.nSerie = S(L, QStringLiteral("nSerie"));
        v.tpComb = S(L, QStringLiteral("tpComb"));
        v.nMotor = S(L, QStringLiteral("nMotor"));
        v.CMT = S(L, QStringLiteral("CMT"));
        v.dist = S(L, QStringLiteral("dist"));
        v.anoMod = I(L, QStringLiteral("anoMod"));
        v.anoFab = I(L, QStringLiteral("anoFab"));
        v.tpPint = S(L, QStringLiteral("tpPint"));
        v.tpVeic = I(L, QStringLiteral("tpVeic"));
        v.espVeic = I(L, QStringLiteral("espVeic"));
        v.VIN = S(L, QStringLiteral("VIN"));
        v.condVeic = C(L, QStringLiteral("condVeic"), StrParaCondicaoVeiculo);
        v.cMod = S(L, QStringLiteral("cMod"));
        v.cCorDENATRAN = S(L, QStringLiteral("cCorDENATRAN"));
        v.lota = I(L, QStringLiteral("lota"));
        v.tpRest = I(L, QStringLiteral("tpRest"));
    }

    p.med.Clear();
    for (int i = 1; !L.rExtrai(3, QStringLiteral("med"), QString(), i).isEmpty(); ++i) {
        TmedCollectionItem& m = p.med.Add();
        m.cProdANVISA = S(L, QStringLiteral("cProdANVISA"));
        m.nLote = S(L, QStringLiteral("nLote"));
        m.qLote = D(L, QStringLiteral("qLote"));
        m.dFab = Dt(L, QStringLiteral("dFab"));
        m.dVal = Dt(L, QStringLiteral("dVal"));
        m.vPMC = D(L, QStringLiteral("vPMC"));
    }

    p.arma.Clear();
    for (int i = 1; !L.rExtrai(3, QStringLiteral("arma"), QString(), i).isEmpty(); ++i) {
        TarmaCollectionItem& a = p.arma.Add();
        a.tpArma = C(L, QStringLiteral("tpArma"), StrParaTipoArma);
        a.nSerie = S(L, QStringLiteral("nSerie"));
        a.nCano = S(L, QStringLiteral("nCano"));
        a.descr = S(L, QStringLiteral("descr"));
    }

    if (!L.rExtrai(3, QStringLiteral("comb")).isEmpty()) {
        TComb& c = p.comb;
        c.cProdANP = I(L, QStringLiteral("cProdANP"));
        c.pMixGN = D(L, QStringLiteral("pMixGN"));
        c.descANP = S(L, QStringLiteral("descANP"));
        LerDecimais(L, {
            {"pGLP", &c.pGLP},
            {"pGNn", &c.pGNn},
            {"pGNi", &c.pGNi},
            {"vPart", &c.vPart},
        });
        c.CODIF = E(L, QStringLiteral("CODIF"));
        c.qTemp = D(L, QStringLiteral("qTemp"));
        c.UFcons = S(L, QStringLiteral("UFCons"));
        c.ICMSCons.UFcons = c.UFcons;
        if (!L.rExtrai(4, QStringLiteral("CIDE")).isEmpty()) {
            LerDecimais(L, {
                {"qBCProd", &c.CIDE.qBCProd},
                {"vAliqProd", &c.CIDE.vAliqProd},
                {"vCIDE", &c.CIDE.vCIDE},
            });
        }
        if (!L.rExtrai(4, QStringLiteral("encerrante")).isEmpty()) {
            c.encerrante.nBico = I(L, QStringLiteral("nBico"));
            c.encerrante.nBomba = I(L, QStringLiteral("nBomba"));
            c.encerrante.nTanque = I(L, QStringLiteral("nTanque"));
            c.encerrante.vEncIni = D(L, QStringLiteral("vEncIni"));
            c.encerrante.vEncFin = D(L, QStringLiteral("vEncFin"));
        }
        if (!L.rExtrai(4, QStringLiteral("ICMSComb")).isEmpty()) {
            LerDecimais(L, {
                {"vBCICMS", &c.ICMS.vBCICMS},
                {"vICMS", &c.ICMS.vICMS},
                {"vBCICMSST", &c.ICMS.vBCICMSST},
                {"vICMSST", &c.ICMS.vICMSST},
            });
        }
        if (!L.rExtrai(4, QStringLiteral("ICMSInter")).isEmpty()) {
            c.ICMSInter.vBCICMSSTDest = D(L, QStringLiteral("vBCICMSSTDest"));
            c.ICMSInter.vICMSSTDest = D(L, QStringLiteral("vICMSSTDest"));
        }
        if (!L.rExtrai(4, QStringLiteral("ICMSCons")).isEmpty()) {
            c.ICMSCons.vBCICMSSTCons = D(L, QStringLiteral("vBCICMSSTCons"));
            c.ICMSCons.vICMSSTCons = D(L, QStringLiteral("vICMSSTCons"));
            c.ICMSCons.UFcons = S(L, QStringLiteral("UFCons"));
        }
    }
}

void TNFeR::LerItemImposto(int indice)
{
    vorq::TLeitor& L = *FLeitor;
    TImposto& imp = FNFe.Det[indice].Imposto;
    if (L.rExtrai(2, QStringLiteral("imposto")).isEmpty())
        return;
    imp.vTotTrib = D(L, QStringLiteral("vTotTrib"));

    if (!L.rExtrai(3, QStringLiteral("ICMS")).isEmpty()) {
        TICMS& m = imp.ICMS;
        m.orig = C(L, QStringLiteral("orig"), StrParaOrigemMercadoria);
        m.CST = C(L, QStringLiteral("CST"), StrParaCSTIcms);
        m.CSOSN = CI(L, QStringLiteral("CSOSN"), StrParaCSOSNIcms);
        m.modBC = C(L, QStringLiteral("modBC"), StrParaDeterminacaoBaseIcms);
        m.modBCST = C(L, QStringLiteral("modBCST"), StrParaDeterminacaoBaseIcmsST);
        m.UFST = S(L, QStringLiteral("UFST"));
        m.motDesICMS = C(L, QStringLiteral("motDesICMS"), StrParaMotivoDesoneracaoICMS);
        LerDecimais(L, {
            {"pRedBC", &m.pRedBC},
            {"vBC", &m.vBC},
            {"pICMS", &m.pICMS},
            {"vICMSOp", &m.vICMSOp},
            {"pDif", &m.pDif},
            {"vICMSDif", &m.vICMSDif},
            {"vICMS", &m.vICMS},
            {"vBCFCP", &m.vBCFCP},
            {"pFCP", &m.pFCP},
            {"vFCP", &m.vFCP},
            {"pMVAST", &m.pMVAST},
            {"pRedBCST", &m.pRedBCST},
            {"vBCST", &m.vBCST},
            {"pICMSST", &m.pICMSST},
            {"vICMSST", &m.vICMSST},
            {"vBCFCPST", &m.vBCFCPST},
            {"pFCPST", &m.pFCPST},
            {"vFCPST", &m.vFCPST},
            {"pBCOp", &m.pBCOp},
            {"vBCSTRet", &m.vBCSTRet},
            {"vICMSSTRet", &m.vICMSSTRet},
            {"vICMSDeson", &m.vICMSDeson},
            {"vBCFCPSTRet", &m.vBCFCPSTRet},
            {"pFCPSTRet", &m.pFCPSTRet},
            {"vFCPSTRet", &m.vFCPSTRet},
            {"pST", &m.pST},
            {"pCredSN", &m.pCredSN},
            {"vCredICMSSN", &m.vCredICMSSN},
            {"vBCSTDest", &m.vBCSTDest},
            {"vICMSSTDest", &m.vICMSSTDest},
        });
        if (m.CST == cst10 && !m.UFST.isEmpty())
            m.CST = cstPart10;
        else if (m.CST == cst90 && !m.UFST.isEmpty())
            m.CST = cstPart90;
        else if (m.CST == cst41 && (m.vBCSTRet > 0 || m.vICMSSTRet > 0 || m.vBCSTDest > 0 || m.vICMSSTDest > 0))
            m.CST = cstRep41;
    }

    if (!L.rExtrai(3, QStringLiteral("ICMSUFDest")).isEmpty()) {
        TICMSUFDest& u = imp.ICMSUFDest;
        LerDecimais(L, {
            {"vBCUFDest", &u.vBCUFDest},
            {"vBCFCPUFDest", &u.vBCFCPUFDest},
            {"pFCPUFDest", &u.pFCPUFDest},
            {"pICMSUFDest", &u.pICMSUFDest},
            {"pICMSInter", &u.pICMSInter},
            {"pICMSInterPart", &u.pICMSInterPart},
            {"vFCPUFDest", &u.vFCPUFDest},
            {"vICMSUFDest", &u.vICMSUFDest},
            {"vICMSUFRemet", &u.vICMSUFRemet},
        });
    }

    if (!L.rExtrai(3, QStringLiteral("IPI")).isEmpty()) {
        TIPI& ipi = imp.IPI;
        ipi.clEnq = S(L, QStringLiteral("clEnq"));
        ipi.CNPJProd = S(L, QStringLiteral("CNPJProd"));
        ipi.cSelo = S(L, QStringLiteral("cSelo"));
        ipi.qSelo = I(L, QStringLiteral("qSelo"));
        ipi.cEnq = S(L, QStringLiteral("cEnq"));
        ipi.CST = FNFe.Ide.tpNF == tnEntrada ? ipi53 : ipi03;
        if (!L.rExtrai(4, QStringLiteral("IPITrib")).isEmpty()) {
            ipi.CST = C(L, QStringLiteral("CST"), StrParaCstIpi);
            LerDecimais(L, {
                {"vBC", &ipi.vBC},
                {"qUnid", &ipi.qUnid},
                {"vUnid", &ipi.vUnid},
                {"pIPI", &ipi.pIPI},
                {"vIPI", &ipi.vIPI},
            });
        }
        if (!L.rExtrai(4, QStringLiteral("IPINT")).isEmpty())
            ipi.CST = C(L, QStringLiteral("CST"), StrParaCstIpi);
    }

    if (!L.rExtrai(3, QStringLiteral("II")).isEmpty()) {
        LerDecimais(L, {
            {"vBC", &imp.II.vBc},
            {"vDespAdu", &imp.II.vDespAdu},
            {"vII", &imp.II.vII},
            {"vIOF", &imp.II.vIOF},
        });
    }

    if (!L.rExtrai(3, QStringLiteral("PIS")).isEmpty()) {
        TPIS& p = imp.PIS;
        p.CST = C(L, QStringLiteral("CST"), StrParaCstPis);
        LerContribuicao(L, "pPIS", "vPIS", p.vBC, p.pPIS, p.qBCProd, p.vAliqProd, p.vPIS);
    }
    if (!L.rExtrai(3, QStringLiteral("PISST")).isEmpty()) {
        TPISST& p = imp.PISST;
        LerContribuicao(L, "pPIS", "vPIS", p.vBc, p.pPis, p.qBCProd, p.vAliqProd, p.vPIS);
    }
    if (!L.rExtrai(3, QStringLiteral("COFINS")).isEmpty()) {
        TCOFINS& c = imp.COFINS;
        c.CST = C(L, QStringLiteral("CST"), StrParaCstCofins);
        LerContribuicao(L, "pCOFINS", "vCOFINS", c.vBC, c.pCOFINS, c.qBCProd, c.vAliqProd, c.vCOFINS);
    }
    if (!L.rExtrai(3, QStringLiteral("COFINSST")).isEmpty()) {
        TCOFINSST& c = imp.COFINSST;
        LerContribuicao(L, "pCOFINS", "vCOFINS", c.vBC, c.pCOFINS, c.qBCProd, c.vAliqProd, c.vCOFINS);
    }
    if (!L.rExtrai(3, QStringLiteral("ISSQN")).isEmpty()) {
        TISSQN& s = imp.ISSQN;
        LerDecimais(L, {
            {"vBC", &s.vBC},
            {"vAliq", &s.vAliq},
            {"vISSQN", &s.vISSQN},
        });
        s.cMunFG = I(L, QStringLiteral("cMunFG"));
        s.cListServ = S(L, QStringLiteral("cListServ"));
        s.cSitTrib = C(L, QStringLiteral("cSitTrib"), StrParaISSQNcSitTrib);
        LerDecimais(L, {
            {"vDeducao", &s.vDeducao},
            {"vOutro", &s.vOutro},
            {"vDescIncond", &s.vDescIncond},
            {"vDescCond", &s.vDescCond},
            {"vISSRet", &s.vISSRet},
        });
        s.indISS = C(L, QStringLiteral("indISS"), StrParaIndISS);
        s.cServico = S(L, QStringLiteral("cServico"));
        s.cMun = I(L, QStringLiteral("cMun"));
        s.cPais = I(L, QStringLiteral("cPais"));
        s.nProcesso = S(L, QStringLiteral("nProcesso"));
        s.indIncentivo = C(L, QStringLiteral("indIncentivo"), StrParaIndIncentivo);
    }
}
