#include "fiscal_toolkit/security/leiaute_assinado.h"

#include "fiscal_toolkit/xml/chave_acesso.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <cstring>
#include <algorithm>
#include <array>
#include <list>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace vorq::leiaute {

namespace {

// One line per group of the published layout (versions 2.00, 3.10 and 4.00 with the technical
// notes up to the tax reform's): "pai/nome" where the same name holds other things under another
// parent. "~" first: children in any order (the groups no reader takes, whose order the checks
// have no reason to hold a supplier to). After a child: "*" it may repeat; "+" it is required (in
// its part); "@2" up to layout 2.00, "@3" from 3.10 on, "@4" from 4.00 on, "@-3" before 4.00.
// "[ ... ]": a part the layout writes whole or not at all (its "+" required once it holds
// anything); parts may hold parts.
// What the readers take (TNFeR, and the distribution service's summary of an nfeProc), marked on
// the child, after "*" and "+": "=" a reader searches it in the group that holds it, or, when no
// reader cuts that group out (neither mark on the group itself), in the nearest group around it
// that one does (a field anywhere inside it, or a group one level down); infNFe's are searched in
// the whole text. "^" a reader searches it in the whole text of the note. A group marked either
// way is cut out; in one no reader cuts out, nothing is searched.
// Last, after ":", the form of a field's value by the layout's simple types (none: text, not
// checked; a CNPJ's, a CPF's and a key's check digits only where a reader takes it):
// "13v2" (TDec_1302) up to 13 whole digits, and 2 places or none; "3v2-4" 2 to 4 places or none;
// "11v0-4" 1 to 4 or none; "o" first: not zero (the "Opc" types). "n2" 2 digits, "n1-3" 1 to 3;
// "N1-9" digits without a zero on the left; "Z1-3" the same, or 0 alone (a series); "a2" capital
// letters; "x2" capital letters or digits; "=0|1" one of these values; "d" a date, "dh" a date
// and time, "h" a time; "cnpj", "cpf", "chave" (an access key), "ncm", "r" (a SHA-1 digest).
// A line may begin (after "~") with ":" and a form: that of each of its fields without one.
// Children that exclude each other carry the same letter after "|", before "@" and ":" (one per
// set they belong to): a capital, exactly one of that set is written; a small letter, one at most.
struct Linha {
    const char* grupo;
    const char* filhos;
};

#define ZEL_LOCAL                                                                                                     \
    "CNPJ=|A:cnpj CPF=|A:cpf xNome xLgr+= nro+= xCpl= xBairro+= cMun+=:n7 xMun+= UF+=:a2 CEP:n8 cPais:n1-4 xPais fone "  \
    "email IE"
// The rate's or the quantity's way of a PIS or COFINS group (each way whole, one of them: the basis
// of one way and the rate of the same way).
#define ZEL_PIS_OUTR(t) "[ vBC+=|A:13v2 p" t "+=|B:3v2-4 ] [ qBCProd+=|A:12v0-4 vAliqProd+=|B:11v4 ] v" t "+=:13v2"
// The ST's part of an ICMS situation group (the basis's way, the rates, the FCP retained).
#define ZEL_ST                                                                                                        \
    "modBCST+=:=0|1|2|3|4|5|6 pMVAST=:3v2-4 pRedBCST=:3v2-4 vBCST+=:13v2 pICMSST+=:3v2-4 vICMSST+=:13v2 "            \
    "[ vBCFCPST+=:13v2 pFCPST+=:3v2-4 vFCPST+=:13v2 ]"
#define ZEL_FCP "[ vBCFCP+=:13v2 pFCP+=:3v2-4 vFCP+=:13v2 ]"
#define ZEL_DESON "[ vICMSDeson+=:13v2 motDesICMS+=:n1-2 indDeduzDeson=:=0|1 ]"
#define ZEL_DESON_ST "[ vICMSSTDeson+:13v2 motDesICMSST+:=3|9|12 ]"
#define ZEL_RETIDO                                                                                                    \
    "[ vBCSTRet+=:13v2 pST=:3v2-4 vICMSSubstituto:13v2 vICMSSTRet+=:13v2 ] "                                          \
    "[ vBCFCPSTRet+=:13v2 pFCPSTRet+=:3v2-4 vFCPSTRet+=:13v2 ]"
#define ZEL_EFETIVO "[ pRedBCEfet+:3v2-4 vBCEfet+:13v2 pICMSEfet+:3v2-4 vICMSEfet+:13v2 ]"
// (exactly one of them)
#define ZEL_ICMS_SITUACOES                                                                                            \
    "ICMS00|A ICMS02|A ICMS10|A ICMS15|A ICMS20|A ICMS30|A ICMS40|A ICMS51|A ICMS53|A ICMS60|A ICMS61|A ICMS70|A "   \
    "ICMS90|A ICMSPart|A ICMSST|A ICMSSN101|A ICMSSN102|A ICMSSN201|A ICMSSN202|A ICMSSN500|A ICMSSN900|A"

const Linha kLinhas[] = {
    {"infNFe", "ide+= emit+= avulsa= dest= retirada= entrega= autXML*= det*+= total+= transp+= cobr= pag*=@-3 pag+=@4 "
               "infIntermed@4 infAdic= exporta= compra= cana= infRespTec infSolicNFF@4 agropecuario@4"},
    // NFref follows cMunFG up to layout 2.00 and xJust from 3.10 on: one place per version.
    {"ide", "cUF+=:n2 cNF+=:n8 natOp+= indPag+=@-3:n1 mod+=:n2 serie+=:Z1-3 nNF+=:N1-9 dEmi+=@2:d dhEmi+=@3:dh "
            "dSaiEnt=@2:d dhSaiEnt=@3:dh hSaiEnt=@2:h tpNF+=:n1 idDest+=@3:n1 cMunFG+=:n7 NFref*=@2 cMunFGIBS@4:n7 "
            "tpImp+=:n1 tpEmis+=:n1 cDV+=:n1 tpAmb+=:n1 finNFe+=:n1 tpNFDebito@4:n2 tpNFCredito@4:n2 indFinal+=@3:n1 "
            "indPres+=@3:n1 indIntermed@4 procEmi+=:n1 verProc+= [ dhCont+=:dh xJust+= ] NFref*=@3 gCompraGov@4 "
            "gPagAntecipado@4"},
    {"NFref", "~ refNFe=|A:chave refNFeSig|A@4 refNF=|A refNFP=|A refCTe=|A:chave refECF|A"},
    {"refNF", "cUF+=:n2 AAMM+=:n4 CNPJ+=:cnpj mod+=:n2 serie+=:Z1-3 nNF+=:N1-9"},
    {"refNFP", "cUF+=:n2 AAMM+=:n4 CNPJ=|A:cnpj CPF=|A:cpf IE+= mod+=:n2 serie+=:Z1-3 nNF+=:N1-9"},
    {"refECF", "mod+=:x2 nECF+= nCOO+="},
    {"gCompraGov", "~ tpEnteGov+:=1|2|3|4 pRedutor+:3v2-4 tpOperGov+:=1|2"},
    {"gPagAntecipado", "refNFe*+:chave"},
    {"emit", "CNPJ=|A:cnpj CPF=|A:cpf xNome+= xFant= enderEmit+= IE+= IEST= [ IM+= CNAE= ] CRT+=:n1"},
    {"enderEmit", "xLgr+= nro+= xCpl= xBairro+= cMun+=:n7 xMun+= UF+=:a2 CEP=:n8 cPais=:n1-4 xPais= fone="},
    {"avulsa", "CNPJ+=:cnpj xOrgao+= matr+= xAgente+= fone= UF+=:a2 nDAR= dEmi=:d vDAR=:13v2 repEmi+= dPag=:d"},
    {"dest", "CNPJ=|A:cnpj CPF=|A:cpf idEstrangeiro=|A@3 xNome= enderDest= indIEDest+=@3:n1 IE= ISUF= IM= email="},
    {"enderDest", "xLgr+= nro+= xCpl= xBairro+= cMun+=:n7 xMun+= UF+=:a2 CEP=:n8 cPais=:n1-4 xPais= fone="},
    {"retirada", ZEL_LOCAL},
    {"entrega", ZEL_LOCAL},
    {"autXML", "CNPJ=|A:cnpj CPF=|A:cpf"},
    {"det", "prod+= imposto+= impostoDevol= infAdProd= obsItem@4 vItem@4:13v2 DFeReferenciado@4"},
    {"obsItem", "obsCont obsFisco"},
    {"DFeReferenciado", "~ chaveAcesso+ nItem"},
    // The presumed credit: three fields after cBenef, later grouped (gCred, up to four).
    {"prod", "cProd+= cEAN+= cBarra@4 xProd+= NCM+=:ncm NVE*= CEST=:n7 indEscala=:a1 CNPJFab=:cnpj cBenef= gCred*@4 "
             "cCredPresumido@4 pCredPresumido@4 vCredPresumido@4 EXTIPI= CFOP+=:n4 uCom+= qCom+=:11v0-4 "
             "vUnCom+=:11v0-10 vProd+=:13v2 cEANTrib+= cBarraTrib@4 uTrib+= qTrib+=:11v0-4 vUnTrib+=:11v0-10 "
             "vFrete=:o13v2 vSeg=:o13v2 vDesc=:o13v2 vOutro=:o13v2 indTot+=:=0|1 indBemMovelUsado@4 DI*= detExport*= "
             "xPed= nItemPed= nFCI= rastro*= infProdNFF@4 infProdEmb@4 veicProd=|a med*=|a arma*=|a comb=|a nRECOPI=|a"},
    {"gCred", "~ cCredPresumido+ pCredPresumido+ vCredPresumido"},
    {"infProdNFF", "~ cProdFisco+ cOperNFF+"},
    {"infProdEmb", "~ xEmb+ qVolEmb+ uEmb+"},
    {"DI", "nDI+= dDI+=:d xLocDesemb+= UFDesemb+=:a2 dDesemb+=:d tpViaTransp=@2:n1-2 tpViaTransp+=@3:n1-2 "
           "vAFRMM=:o13v2 tpIntermedio=@2:n1 tpIntermedio+=@3:n1 CNPJ=:cnpj CPF=@4:cpf UFTerceiro=:a2 cExportador+= "
           "adi*+="},
    {"adi", "nAdicao=:N1-3 nSeqAdic+=:N1-5 cFabricante+= vDescDI=:o13v2 nDraw="},
    {"detExport", "nDraw= exportInd="},
    {"exportInd", "nRE+= chNFe+=:chave qExport+=:11v0-4"},
    {"rastro", "nLote+= qLote+=:8v0-3 dFab+=:d dVal+=:d cAgreg="},
    {"veicProd", "~ tpOp=:n1 chassi= cCor= xCor= pot= cilin= CM3 pesoL= pesoB= nSerie= tpComb= nMotor= CMT= CMKG "
                 "dist= anoMod=:n4 anoFab=:n4 tpPint= tpVeic=:n1-2 espVeic=:n1 VIN= condVeic=:n1 cMod= cCorDENATRAN= "
                 "lota=:n1-3 tpRest=:n1"},
    // The batch's fields up to 3.10; from 4.00 on in rastro.
    {"med", "cProdANVISA+=@4 xMotivoIsencao@4 nLote+=@-3 qLote+=@-3:8v0-3 dFab+=@-3:d dVal+=@-3:d vPMC+=:13v2"},
    {"arma", "tpArma+=:n1 nSerie+= nCano+= descr+="},
    {"comb", "cProdANP+=:n9 descANP+=@4 pMixGN=@-3:2v0-4 pGLP=@4:3v2-4 pGNn=@4:3v2-4 pGNi=@4:3v2-4 vPart=@4:13v2 "
             "CODIF= qTemp=:12v0-4 UFCons+=:a2 CIDE= encerrante= pBio@4 origComb*@4 ICMSComb= ICMSInter= ICMSCons="},
    {"CIDE", "qBCProd+=:12v0-4 vAliqProd+=:11v4 vCIDE+=:13v2"},
    {"encerrante", "nBico+=:n1-3 nBomba=:n1-3 nTanque+=:n1-3 vEncIni+=:12v3 vEncFin+=:12v3"},
    {"origComb", "~ indImport+:=0|1 cUFOrig+ pOrig+"},
    {"ICMSComb", ":13v2 vBCICMS= vICMS= vBCICMSST= vICMSST="},
    {"ICMSInter", "vBCICMSSTDest=:13v2 vICMSSTDest=:13v2"},
    {"ICMSCons", "vBCICMSSTCons=:13v2 vICMSSTCons=:13v2 UFCons=:a2"},
    {"imposto", "vTotTrib=:13v2 ICMS=|A IPI= II=|b ISSQN=|Ab PIS= PISST= COFINS= COFINSST= ICMSUFDest= IS@4 IBSCBS@4"},
    {"ICMS", "~ " ZEL_ICMS_SITUACOES},
    // Each situation its own fields, in the layout's order (2.00's ICMS40 wrote the relieved tax as vICMS).
    {"ICMS00", "orig+=:n1 CST+=:n2 modBC+=:=0|1|2|3 vBC+=:13v2 pICMS+=:3v2-4 vICMS+=:13v2 "
               "[ pFCP+=:3v2-4 vFCP+=:13v2 ]"},
    {"ICMS02", "orig+=:n1 CST+=:n2 qBCMono=:11v0-4 adRemICMS+=:3v2-4 vICMSMono+=:13v2"},
    {"ICMS10", "orig+=:n1 CST+=:n2 modBC+=:=0|1|2|3 vBC+=:13v2 pICMS+=:3v2-4 vICMS+=:13v2 " ZEL_FCP " " ZEL_ST " "
               ZEL_DESON_ST},
    {"ICMS15", "orig+=:n1 CST+=:n2 qBCMono=:11v0-4 adRemICMS+=:3v2-4 vICMSMono+=:13v2 qBCMonoReten=:11v0-4 "
               "adRemICMSReten+=:3v2-4 vICMSMonoReten+=:13v2 [ pRedAdRem+=:3v2-4 motRedAdRem+=:=1|2 ]"},
    {"ICMS20", "orig+=:n1 CST+=:n2 modBC+=:=0|1|2|3 pRedBC+=:3v2-4 vBC+=:13v2 pICMS+=:3v2-4 vICMS+=:13v2 " ZEL_FCP
               " " ZEL_DESON},
    {"ICMS30", "orig+=:n1 CST+=:n2 " ZEL_ST " " ZEL_DESON},
    {"ICMS40", "orig+=:n1 CST+=:n2 [ vICMS+=@2:13v2 vICMSDeson+=@3:13v2 motDesICMS+=:n1-2 indDeduzDeson=:=0|1 ]"},
    {"ICMS51", "orig+=:n1 CST+=:n2 modBC=:=0|1|2|3 pRedBC=:3v2-4 cBenefRBC vBC=:13v2 pICMS=:3v2-4 vICMSOp=:13v2 "
               "pDif=:3v2-4 vICMSDif=:13v2 vICMS=:13v2 vBCFCP=:13v2 pFCP=:3v2-4 vFCP=:13v2 pFCPDif:3v2-4 vFCPDif:13v2 "
               "vFCPEfet:13v2"},
    // (qBCMonoDif and adRemICMSDif, of the first versions of the monophase note, before vICMSMonoDif)
    {"ICMS53", "orig+=:n1 CST+=:n2 qBCMono=:11v0-4 adRemICMS=:3v2-4 vICMSMonoOp=:13v2 pDif=:3v2-4 qBCMonoDif:11v0-4 "
               "adRemICMSDif:3v2-4 vICMSMonoDif=:13v2 vICMSMono=:13v2"},
    {"ICMS60", "orig+=:n1 CST+=:n2 " ZEL_RETIDO " " ZEL_EFETIVO},
    {"ICMS61", "orig+=:n1 CST+=:n2 qBCMonoRet=:11v0-4 adRemICMSRet+=:3v2-4 vICMSMonoRet+=:13v2"},
    {"ICMS70", "orig+=:n1 CST+=:n2 modBC+=:=0|1|2|3 pRedBC+=:3v2-4 vBC+=:13v2 pICMS+=:3v2-4 vICMS+=:13v2 " ZEL_FCP
               " " ZEL_ST " " ZEL_DESON " " ZEL_DESON_ST},
    {"ICMS90", "orig+=:n1 CST+=:n2 [ modBC+=:=0|1|2|3 vBC+=:13v2 pRedBC=:3v2-4 pICMS+=:3v2-4 vICMS+=:13v2 " ZEL_FCP
               " ] [ " ZEL_ST " ] " ZEL_DESON " " ZEL_DESON_ST},
    {"ICMSPart", "orig+=:n1 CST+=:n2 modBC+=:=0|1|2|3 vBC+=:13v2 pRedBC=:3v2-4 pICMS+=:3v2-4 vICMS+=:13v2 " ZEL_FCP
                 " " ZEL_ST " pBCOp+=:3v2-4 UFST+=:a2"},
    {"ICMSST", "orig+=:n1 CST+=:n2 vBCSTRet+=:13v2 pST=:3v2-4 vICMSSubstituto:13v2 vICMSSTRet+=:13v2 "
               "[ vBCFCPSTRet+=:13v2 pFCPSTRet+=:3v2-4 vFCPSTRet+=:13v2 ] vBCSTDest+=:13v2 vICMSSTDest+=:13v2 "
               ZEL_EFETIVO},
    {"ICMSSN101", "orig+=:n1 CSOSN+=:n3 pCredSN+=:3v2-4 vCredICMSSN+=:13v2"},
    {"ICMSSN102", "orig+=:n1 CSOSN+=:n3"},
    {"ICMSSN201", "orig+=:n1 CSOSN+=:n3 " ZEL_ST " [ pCredSN+=:3v2-4 vCredICMSSN+=:13v2 ]"},
    {"ICMSSN202", "orig+=:n1 CSOSN+=:n3 " ZEL_ST},
    {"ICMSSN500", "orig+=:n1 CSOSN+=:n3 " ZEL_RETIDO " " ZEL_EFETIVO},
    {"ICMSSN900", "orig+=:n1 CSOSN+=:n3 [ modBC+=:=0|1|2|3 vBC+=:13v2 pRedBC=:3v2-4 pICMS+=:3v2-4 vICMS+=:13v2 ] "
                  "[ " ZEL_ST " ] [ pCredSN+=:3v2-4 vCredICMSSN+=:13v2 ]"},
    // clEnq up to layout 3.10.
    {"IPI", "clEnq=@-3 CNPJProd=:cnpj cSelo= qSelo=:n1-12 cEnq+= IPITrib=|A IPINT=|A"},
    {"IPITrib", "CST+=:n2 [ vBC+=|A:13v2 pIPI+=|B:3v2-4 ] [ qUnid+=|A:12v0-4 vUnid+=|B:11v4 ] vIPI+=:13v2"},
    {"IPINT", "CST+=:n2"},
    {"II", ":13v2 vBC+= vDespAdu+= vII+= vIOF+="},
    {"ISSQN", "vBC+=:13v2 vAliq+=:3v2-4 vISSQN+=:13v2 cMunFG+=:n7 cListServ+= cSitTrib=@2:a1 vDeducao=@3:o13v2 "
              "vOutro=@3:o13v2 vDescIncond=@3:13v2 vDescCond=@3:13v2 vISSRet=@3:o13v2 indISS+=@3:n1 cServico=@3 "
              "cMun=@3:n7 cPais=@3:n1-4 nProcesso=@3 indIncentivo+=@3:n1"},
    {"PIS", "~ PISAliq|A PISQtde|A PISNT|A PISOutr|A"},
    {"PISAliq", "CST+=:n2 vBC+=:13v2 pPIS+=:3v2-4 vPIS+=:13v2"},
    {"PISQtde", "CST+=:n2 qBCProd+=:12v0-4 vAliqProd+=:11v4 vPIS+=:13v2"},
    {"PISNT", "CST+=:n2"},
    {"PISOutr", "CST+=:n2 " ZEL_PIS_OUTR("PIS")},
    {"PISST", ZEL_PIS_OUTR("PIS") " indSomaPISST:=0|1"},
    {"COFINS", "~ COFINSAliq|A COFINSQtde|A COFINSNT|A COFINSOutr|A"},
    {"COFINSAliq", "CST+=:n2 vBC+=:13v2 pCOFINS+=:3v2-4 vCOFINS+=:13v2"},
    {"COFINSQtde", "CST+=:n2 qBCProd+=:12v0-4 vAliqProd+=:11v4 vCOFINS+=:13v2"},
    {"COFINSNT", "CST+=:n2"},
    {"COFINSOutr", "CST+=:n2 " ZEL_PIS_OUTR("COFINS")},
    {"COFINSST", ZEL_PIS_OUTR("COFINS") " indSomaCOFINSST:=0|1"},
    {"ICMSUFDest", "~ vBCUFDest+=:13v2 vBCFCPUFDest=:13v2 pFCPUFDest=:3v2-4 pICMSUFDest+=:3v2-4 "
                   "pICMSInter+=:=4.00|7.00|12.00 pICMSInterPart+=:3v2-4 vFCPUFDest=:13v2 vICMSUFDest+=:13v2 "
                   "vICMSUFRemet+=:13v2"},
    // The tax reform's groups (IBS, CBS and the selective tax), kept and not read.
    {"IS", "~ CSTIS+:n3 cClassTribIS+:n6 vBCIS+:13v2 pIS+:3v2-4 pISEspec:3v2-4 [ uTrib+ qTrib+:11v0-4 ] vIS+:13v2"},
    {"IBSCBS", "~ CST+:n3 cClassTrib+:n6 indDoacao:=1 gIBSCBS|a gIBSCBSMono|a gTransfCred|a gAjusteCompet|a gEstornoCred "
               "gCredPresOper gCredPresIBSZFM"},
    {"gIBSCBS", "~ vBC+:13v2 gIBSUF+ gIBSMun+ vIBS:13v2 gCBS+ gTribRegular gIBSCredPres gCBSCredPres gTribCompraGov"},
    {"gIBSCBS/gIBSUF", "~ pIBSUF+:3v2-4 gDif gDevTrib gRed vIBSUF+:13v2"},
    {"gIBSCBS/gIBSMun", "~ pIBSMun+:3v2-4 gDif gDevTrib gRed vIBSMun+:13v2"},
    {"gIBSCBS/gCBS", "~ pCBS+:3v2-4 gDif gDevTrib gRed vCBS+:13v2"},
    {"gDif", "~ pDif+:3v2-4 vDif+:13v2"},
    {"gDevTrib", "~ vDevTrib+:13v2"},
    {"gRed", "~ pRedAliq+:3v2-4 pAliqEfet+:3v2-4"},
    {"gTribRegular", "~ CSTReg+:n3 cClassTribReg+:n6 pAliqEfetRegIBSUF+:3v2-4 vTribRegIBSUF+:13v2 "
                     "pAliqEfetRegIBSMun+:3v2-4 vTribRegIBSMun+:13v2 pAliqEfetRegCBS+:3v2-4 vTribRegCBS+:13v2"},
    {"gIBSCredPres", "~ cCredPres:n2 pCredPres+:3v2-4 vCredPres:13v2 vCredPresCondSus:13v2"},
    {"gCBSCredPres", "~ cCredPres:n2 pCredPres+:3v2-4 vCredPres:13v2 vCredPresCondSus:13v2"},
    {"gTribCompraGov", "~ pAliqIBSUF+:3v2-4 vTribIBSUF+:13v2 pAliqIBSMun+:3v2-4 vTribIBSMun+:13v2 pAliqCBS+:3v2-4 "
                       "vTribCBS+:13v2"},
    {"gIBSCBSMono", "~ gMonoPadrao gMonoReten gMonoRet gMonoDif vTotIBSMonoItem:13v2 vTotCBSMonoItem:13v2"},
    {"gMonoPadrao", "~ qBCMono+:11v0-4 adRemIBS+:3v2-4 adRemCBS+:3v2-4 vIBSMono+:13v2 vCBSMono+:13v2"},
    {"gMonoReten", "~ qBCMonoReten+:11v0-4 adRemIBSReten+:3v2-4 vIBSMonoReten+:13v2 adRemCBSReten+:3v2-4 "
                   "vCBSMonoReten+:13v2"},
    {"gMonoRet", "~ qBCMonoRet+:11v0-4 adRemIBSRet+:3v2-4 vIBSMonoRet+:13v2 adRemCBSRet+:3v2-4 vCBSMonoRet+:13v2"},
    {"gMonoDif", "~ pDifIBS+:3v2-4 vIBSMonoDif+:13v2 pDifCBS+:3v2-4 vCBSMonoDif+:13v2"},
    {"gTransfCred", "~ vIBS+:13v2 vCBS+:13v2"},
    {"gAjusteCompet", "~ competApur+ vIBS+:13v2 vCBS+:13v2"},
    {"IBSCBS/gEstornoCred", "~ vIBSEstCred+:13v2 vCBSEstCred+:13v2"},
    {"gCredPresOper", "~ vBCCredPres+:13v2 cCredPres+:n2 gIBSCredPres gCBSCredPres"},
    {"gCredPresIBSZFM", "~ competApur tpCredPresIBSZFM:=0|1|2|3|4 vCredPresIBSZFM:13v2"},
    {"impostoDevol", "pDevol=:3v2 IPI="},
    {"impostoDevol/IPI", "vIPIDevol=:13v2"},
    {"total", "ICMSTot+= ISSQNtot= retTrib= ISTot@4 IBSCBSTot@4 vNFTot@4:13v2"},
    {"ICMSTot", ":13v2 vBC+= vICMS+= vICMSDeson=@2 vICMSDeson+=@3 vFCPUFDest= vICMSUFDest= vICMSUFRemet= vFCP=@-3 "
                "vFCP+=@4 vBCST+= vST+= vFCPST=@-3 vFCPST+=@4 vFCPSTRet=@-3 vFCPSTRet+=@4 qBCMono=:11v0-4 vICMSMono= "
                "qBCMonoReten=:11v0-4 vICMSMonoReten= qBCMonoRet=:11v0-4 vICMSMonoRet= vProd+= vFrete+= vSeg+= "
                "vDesc+= vII+= vIPI+= vIPIDevol=@-3 vIPIDevol+=@4 vPIS+= vCOFINS+= vOutro+= vNF+= vTotTrib="},
    {"ISSQNtot", "vServ=:13v2 vBC=:13v2 vISS=:13v2 vPIS=:13v2 vCOFINS=:13v2 dCompet=@2:d dCompet+=@3:d "
                 "vDeducao=:o13v2 vOutro=:13v2 vDescIncond=:13v2 vDescCond=:13v2 vISSRet=:o13v2 cRegTrib=:n1"},
    {"retTrib", ":13v2 vRetPIS= vRetCOFINS= vRetCSLL= vBCIRRF= vIRRF= vBCRetPrev= vRetPrev="},
    {"ISTot", "~ vIS+:13v2"},
    {"IBSCBSTot", "~ vBCIBSCBS+:13v2 gIBS+ gCBS+ gMono gEstornoCred"},
    {"gIBS", "~ :13v2 gIBSUF+ gIBSMun+ vIBS+ vCredPres+ vCredPresCondSus+"},
    {"gIBS/gIBSUF", "~ :13v2 vDif+ vDevTrib+ vIBSUF+"},
    {"gIBS/gIBSMun", "~ :13v2 vDif+ vDevTrib+ vIBSMun+"},
    {"IBSCBSTot/gCBS", "~ :13v2 vDif+ vDevTrib+ vCBS+ vCredPres+ vCredPresCondSus+"},
    {"gMono", "~ :13v2 vIBSMono+ vCBSMono+ vIBSMonoReten+ vCBSMonoReten+ vIBSMonoRet+ vCBSMonoRet+"},
    {"IBSCBSTot/gEstornoCred", "~ vIBSEstCred+:13v2 vCBSEstCred+:13v2"},
    {"transp", "modFrete+=:n1 transporta= retTransp= veicTransp=|a reboque*=|b vagao=|ab balsa=|ab vol*="},
    {"transporta", "CNPJ=:cnpj CPF=:cpf xNome= IE= xEnder= xMun= UF=:a2"},
    {"retTransp", "vServ+=:13v2 vBCRet+=:13v2 pICMSRet+=:3v2-4 vICMSRet+=:13v2 CFOP+=:n4 cMunFG+=:n7"},
    {"veicTransp", "placa+= UF=:a2 RNTC="},
    {"reboque", "placa+= UF=:a2 RNTC="},
    {"vol", "qVol=:n1-15 esp= marca= nVol= pesoL=:12v3 pesoB=:12v3 lacres*="},
    {"lacres", "nLacre+="},
    {"cobr", "fat^ dup*^"},
    {"fat", "nFat= vOrig=:13v2 vDesc=:13v2 vLiq=:13v2"},
    {"dup", "nDup= dVenc=:d vDup+=:13v2"},
    // 3.10 repeats pag, each a payment; 4.00 writes one pag of detPag groups (at least one: a note
    // without payment says so in its own) and the change.
    {"pag", "detPag*+^@4 tPag+=@-3:n2 vPag+=@-3:13v2 card=@-3 vTroco=@4:13v2"},
    {"detPag", "indPag=:n1 tPag+=:n2 xPag vPag+=:13v2 dPag:d CNPJPag UFPag card="},
    {"card", "tpIntegra=@-3:n1 tpIntegra+=@4:n1 CNPJ=:cnpj tBand=:n2 cAut= CNPJReceb idTermPag"},
    {"infIntermed", "CNPJ+:cnpj idCadIntTran+"},
    {"infAdic", "infAdFisco= infCpl= obsCont*= obsFisco*= procRef*="},
    {"obsCont", "xTexto+="},
    {"obsFisco", "xTexto+="},
    {"procRef", "nProc+= indProc+=:n1 tpAto@4"},
    {"exporta", "UFEmbarq+=@2:a2 xLocEmbarq+=@2 UFSaidaPais+=@3:a2 xLocExporta+=@3 xLocDespacho=@3"},
    {"compra", "xNEmp= xPed= xCont="},
    {"cana", "safra+= ref+= forDia*+= qTotMes+=:11v0-10 qTotAnt+=:11v0-10 qTotGer+=:11v0-10 deduc*= vFor+=:13v2 "
             "vTotDed+=:13v2 vLiqFor+=:13v2"},
    {"forDia", "qtde+=:11v0-10"},
    {"deduc", "xDed+= vDed+=:13v2"},
    {"infRespTec", "CNPJ+:cnpj xContato+ email+ fone+ [ idCSRT+ hashCSRT+ ]"},
    {"infSolicNFF", "xSolic+"},
    {"agropecuario", "~ defensivo*|A guiaTransito|A"},
    {"defensivo", "~ nReceituario+ CPFRespTec+"},
    {"guiaTransito", "~ UFGuia+ tpGuia+ serieGuia nGuia+"},
    // An event: the author's CNPJ or CPF comes before the details, which may name other parties.
    {"infEvento", "cOrgao+=:n2 tpAmb+=:n1 CNPJ=|A:cnpj CPF=|A:cpf chNFe+=:chave dhEvento+=:dh tpEvento+=:n6 "
                  "nSeqEvento+=:N1-2 verEvento+= detEvento+="},
    {"detEvento", "descEvento= cOrgaoAutor=:n2 tpAutor= verAplic= dhEmi=:dh tpNF=:n1 IE= dest vNF=:13v2 vICMS=:13v2 "
                  "vST=:13v2 idPedidoCancelado nProt=:n15 itemPedido* xCorrecao= xCondUso= xJust="},
    {"itemPedido", "qtdeItem+"},
    {"detEvento/dest", "UF+:a2 CNPJ|A:cnpj CPF|A:cpf idEstrangeiro|A IE= vNF:13v2 vICMS:13v2 vST:13v2"},
    // The details of each type of event (tpEvento "/detEvento"); a type without its line: the one above.
    {"110110/detEvento", "descEvento+ xCorrecao+ xCondUso+"},
    {"110111/detEvento", "descEvento+ nProt+:n15 xJust+"},
    {"110112/detEvento", "descEvento+ cOrgaoAutor+:n2 tpAutor+ verAplic+ nProt+:n15 xJust+ chNFeRef+"},
    {"110140/detEvento", "descEvento+ cOrgaoAutor+:n2 tpAutor+ verAplic+ dhEmi+:dh tpNF+:n1 IE+ dest+"},
    {"210200/detEvento", "descEvento+"},
    {"210210/detEvento", "descEvento+"},
    {"210220/detEvento", "descEvento+"},
    {"210240/detEvento", "descEvento+ xJust+"},
    {"111500/detEvento", "descEvento+ nProt+:n15 itemPedido*+"},
    {"111501/detEvento", "descEvento+ nProt+:n15 itemPedido*+"},
    {"111502/detEvento", "descEvento+ idPedidoCancelado+ nProt+:n15"},
    {"111503/detEvento", "descEvento+ idPedidoCancelado+ nProt+:n15"},
    // The authority's answers around the signed element: the protocol that authorises (or denies) a
    // note, with its number and the digest it saw, and the one that registers an event.
    {"protNFe/infProt", "tpAmb+:n1 verAplic+ chNFe+:chave dhRecbto+:dh nProt+:n15 digVal+:r cStat+:n3 xMotivo+ cMsg "
                        "xMsg"},
    {"retEvento/infEvento", "tpAmb+:n1 verAplic+ cOrgao+:n2 cStat+:n3 xMotivo+ chNFe:chave tpEvento:n6 xEvento "
                            "nSeqEvento:N1-2 cOrgaoAutor:n2 CNPJDest|a CPFDest|a emailDest dhRegEvento+:dh nProt:n15 "
                            "chNFePend*"},
};

#undef ZEL_LOCAL
#undef ZEL_ST
#undef ZEL_FCP
#undef ZEL_DESON
#undef ZEL_DESON_ST
#undef ZEL_RETIDO
#undef ZEL_EFETIVO
#undef ZEL_PIS_OUTR

#undef ZEL_ICMS_SITUACOES

// What the readers search besides what kLinhas marks, which no mark there can say: in the whole
// text ("") the wrappers around the signed element and its signature's values (no group of the
// table holds them: the door checks them by their own rules); in total, the note's amount (read by
// the distribution service's summary wherever it stands in the totals, above its own group).
const Linha kLidosAlem[] = {
    {"", "infNFeSupl protNFe DigestValue SignatureValue X509Certificate nfeProc infNFe infProt resNFe resEvento "
         "procEventoNFe"},
    {"total", "vNF"},
};


Versoes VersoesDe(QByteArrayView marca)
{
    if (marca == "2")
        return Versoes::Ate2;
    if (marca == "3")
        return Versoes::Desde3;
    if (marca == "4")
        return Versoes::Desde4;
    if (marca == "-3")
        return Versoes::Ate3;
    return Versoes::Todas;
}

Tipo TipoDe(QByteArrayView t)
{
    const auto faixa = [](QByteArrayView s, Tipo::Forma f) {
        const qsizetype traco = s.indexOf('-');
        const int a = (traco < 0 ? s : s.first(traco)).toInt();
        const int b = traco < 0 ? a : s.sliced(traco + 1).toInt();
        return Tipo{f, static_cast<unsigned char>(a), static_cast<unsigned char>(b)};
    };
    if (t == "d")
        return {Tipo::Data};
    if (t == "dh")
        return {Tipo::DataHora};
    if (t == "h")
        return {Tipo::Hora};
    if (t == "cnpj")
        return {Tipo::CNPJ};
    if (t == "cpf")
        return {Tipo::CPF};
    if (t == "chave")
        return {Tipo::Chave};
    if (t == "ncm")
        return {Tipo::NCM};
    if (t == "r")
        return {Tipo::Resumo};
    if (t.startsWith('n'))
        return faixa(t.sliced(1), Tipo::Digitos);
    if (t.startsWith('N'))
        return faixa(t.sliced(1), Tipo::Natural);
    if (t.startsWith('Z'))
        return faixa(t.sliced(1), Tipo::NaturalOuZero);
    if (t.startsWith('a'))
        return faixa(t.sliced(1), Tipo::Letras);
    if (t.startsWith('x'))
        return faixa(t.sliced(1), Tipo::Codigo);
    if (t.startsWith('=')) {
        Tipo r{Tipo::Lista};
        // (kept, each once, for as long as the program: the table holds the pointer)
        static std::set<std::string, std::less<>> listas;
        r.valores = listas.emplace(t.data() + 1, size_t(t.size() - 1)).first->c_str();
        return r;
    }
    Tipo r{Tipo::Decimal};
    if (t.startsWith('o')) {
        r.naoZero = true;
        t = t.sliced(1);
    }
    const qsizetype v = t.indexOf('v');
    const QByteArrayView casas = t.sliced(v + 1);
    const qsizetype traco = casas.indexOf('-');
    r.a = static_cast<unsigned char>(t.first(v).toInt());
    r.c = static_cast<unsigned char>((traco < 0 ? casas : casas.first(traco)).toInt());
    r.b = static_cast<unsigned char>(traco < 0 ? r.c : casas.sliced(traco + 1).toInt());
    return r;
}

// The groups by name; under a name, the entry for one parent ("pai/nome") or for any (pai empty).
struct Entrada {
    std::string pai;
    Grupo grupo;
};
using Leiaute = std::map<std::string, std::list<Entrada>, std::less<>>;

Grupo* Procurar(Leiaute& l, std::string_view pai, std::string_view nome)
{
    const auto i = l.find(nome);
    if (i == l.end())
        return nullptr;
    Grupo* geral = nullptr;
    for (Entrada& e : i->second) {
        if (e.pai == pai)
            return &e.grupo;
        if (e.pai.empty())
            geral = &e.grupo;
    }
    return geral;
}

// The entry of a "pai/nome" key exactly (a parent's own entry, or the general one).
Grupo* Exato(Leiaute& l, std::string_view chave)
{
    const size_t barra = chave.rfind('/');
    const std::string_view pai = barra == std::string_view::npos ? std::string_view() : chave.substr(0, barra);
    const std::string_view nome = barra == std::string_view::npos ? chave : chave.substr(barra + 1);
    const auto i = l.find(nome);
    if (i == l.end())
        return nullptr;
    for (Entrada& e : i->second)
        if (e.pai == pai)
            return &e.grupo;
    return nullptr;
}

std::string_view Vista(const QByteArray& b) { return std::string_view(b.constData(), size_t(b.size())); }

std::vector<QByteArray> Nomes(const char* lista)
{
    std::vector<QByteArray> r;
    for (const QByteArray& n : QByteArray(lista).split(' '))
        if (!n.isEmpty())
            r.push_back(n);
    return r;
}

// The names of the documents around the signed element and of the signature, which the door
// checks by name outside the layout's groups.
constexpr const char* kNomesDeFora =
    "NFe nfeProc protNFe infProt evento procEventoNFe retEvento infNFeSupl qrCode urlChave Signature SignedInfo "
    "CanonicalizationMethod SignatureMethod Reference Transforms Transform DigestMethod DigestValue SignatureValue "
    "KeyInfo X509Data X509Certificate tpAmb verAplic chNFe dhRecbto nProt digVal cStat xMotivo cMsg xMsg cOrgao "
    "tpEvento xEvento nSeqEvento cOrgaoAutor CNPJDest CPFDest emailDest dhRegEvento chNFePend";

// The children's numbers and keys, and whether their names are each once.
void IndexarFilhos(Grupo& g)
{
    const TNomesConhecidos& nomes = NomesDoLeiaute();
    static const double versoes[3] = {2.00, 3.10, 4.00};
    for (int v = 0; v < 3; ++v)
        g.chaves[v].clear();
    for (size_t k = 0; k < g.filhos.size(); ++k) {
        g.filhos[k].id = nomes.Numero(g.filhos[k].nome);
        for (int v = 0; v < 3; ++v)
            g.chaves[v].push_back(DaVersao(g.filhos[k].versoes, versoes[v]) ? ChaveDoNome(g.filhos[k].nome) : 0);
        for (size_t j = 0; j < k; ++j)
            g.nomesUnicos = g.nomesUnicos && g.filhos[j].nome != g.filhos[k].nome;
    }
    g.desdeOAtual = g.ordenado || !g.nomesUnicos;
    const size_t palavras = (g.filhos.size() + 63) / 64;
    for (int v = 0; v < 3; ++v)
        g.obrigatorios[v].assign(palavras, 0);
    g.emPartes.assign(palavras, 0);
    for (size_t k = 0; k < g.filhos.size(); ++k) {
        const Filho& f = g.filhos[k];
        const quint64 bit = quint64(1) << (k % 64);
        if (f.sequencia > 0)
            g.emPartes[k / 64] |= bit;
        else if (f.obrigatorio)
            for (int v = 0; v < 3; ++v)
                if (DaVersao(f.versoes, versoes[v]))
                    g.obrigatorios[v][k / 64] |= bit;
    }
}

// The groups outside a note's and an event's trees: each type of event's details (searched by the
// readers as the general ones, inside infEvento) and the authority's answers (no reader context).
template <class Visitar>
void VisitarOutros(Leiaute& l, const Visitar& visitar)
{
    const Grupo* geral = Exato(l, "detEvento");
    for (Entrada& e : l.find(std::string_view("detEvento"))->second)
        if (!e.pai.empty()) {
            e.grupo.lidos = geral->lidos;
            visitar(e.grupo, Exato(l, "infEvento"));
        }
    visitar(*Exato(l, "protNFe/infProt"), nullptr);
    visitar(*Exato(l, "retEvento/infEvento"), nullptr);
}

// The names the readers search in the whole text (made with the table).
std::vector<QByteArray>& LidosDoDocumento()
{
    static std::vector<QByteArray> lidos;
    return lidos;
}

Leiaute MontarLeiaute()
{
    Leiaute r;
    for (const Linha& l : kLinhas) {
        const std::string_view chave(l.grupo);
        const size_t barra = chave.rfind('/');
        Entrada e;
        e.pai = barra == std::string_view::npos ? std::string() : std::string(chave.substr(0, barra));
        Grupo& g = e.grupo;
        const std::string_view nome = barra == std::string_view::npos ? chave : chave.substr(barra + 1);
        g.nome = QByteArray(nome.data(), qsizetype(nome.size()));
        QByteArray filhos(l.filhos);
        if (filhos.startsWith("~ ")) {
            g.ordenado = false;
            filhos = filhos.mid(2);
        }
        Tipo padrao; // (the line's ":" first: the form of each field without its own)
        if (filhos.startsWith(':')) {
            const qsizetype espaco = filhos.indexOf(' ');
            padrao = TipoDe(QByteArrayView(filhos).sliced(1, espaco - 1));
            filhos = filhos.mid(espaco + 1);
        }
        // The sequence being read ("[" opens one inside it, "]" closes it).
        int sequencia = 0;
        QByteArray conjuntos; // the letters of the exclusive sets met, in order
        g.sequencias.push_back(-1);
        for (QByteArray f : filhos.split(' ')) {
            if (f == "[") {
                g.sequencias.push_back(sequencia);
                sequencia = int(g.sequencias.size()) - 1;
                continue;
            }
            if (f == "]") {
                sequencia = g.sequencias[size_t(sequencia)];
                continue;
            }
            Filho filho;
            filho.tipo = padrao;
            if (const qsizetype tipo = f.indexOf(':'); tipo >= 0) {
                filho.tipo = TipoDe(QByteArrayView(f).sliced(tipo + 1));
                f.truncate(tipo);
            }
            if (const qsizetype arroba = f.indexOf('@'); arroba >= 0) {
                filho.versoes = VersoesDe(QByteArrayView(f).sliced(arroba + 1));
                f.truncate(arroba);
            }
            if (const qsizetype barra = f.indexOf('|'); barra >= 0) {
                // (each letter a set of the line, its bit by the order first met)
                for (const char letra : QByteArrayView(f).sliced(barra + 1)) {
                    const qsizetype k = conjuntos.indexOf(letra);
                    if (k < 0) {
                        conjuntos.append(letra);
                        g.escolhas.push_back({1u << g.escolhas.size(), letra >= 'A' && letra <= 'Z'});
                    }
                    filho.escolhas |= 1u << (k < 0 ? conjuntos.size() - 1 : k);
                }
                f.truncate(barra);
            }
            for (;; f.chop(1)) {
                if (f.endsWith('*'))
                    filho.varios = true;
                else if (f.endsWith('+'))
                    filho.obrigatorio = true;
                else if (f.endsWith('='))
                    filho.lido = true;
                else if (f.endsWith('^'))
                    filho.lidoNoDocumento = true;
                else
                    break;
            }
            filho.sequencia = static_cast<unsigned char>(sequencia);
            g.comObrigatorios = g.comObrigatorios || filho.obrigatorio;
            filho.nome = f;
            g.filhos.push_back(filho);
        }
        r[std::string(nome)].push_back(std::move(e));
    }
    // Each child's group, once: the walk looks nothing up.
    int lugares = 0;
    for (auto& [nome, entradas] : r)
        for (Entrada& e : entradas) {
            for (Filho& f : e.grupo.filhos) {
                f.lugar = lugares++;
                f.grupo = Procurar(r, nome, Vista(f.nome));
                if (f.grupo) // (a group holds no value of its own: a line's form is for its fields)
                    f.tipo = Tipo();
            }
            IndexarFilhos(e.grupo);
        }
    // What the readers search in each group they cut out, from the marks: a group marked read
    // ("=" or "^") wherever it stands is cut out; what is marked "=" inside it, down to the next
    // group cut out, is searched in it.
    std::set<const Grupo*> cortados;
    for (auto& [nome, entradas] : r)
        for (Entrada& e : entradas)
            for (const Filho& f : e.grupo.filhos)
                if ((f.lido || f.lidoNoDocumento) && f.grupo)
                    cortados.insert(f.grupo);
    std::vector<QByteArray>& noDocumento = LidosDoDocumento();
    const auto juntar = [](std::vector<QByteArray>& lidos, const QByteArray& nome) {
        const QByteArray m = nome.toUpper();
        if (std::find(lidos.begin(), lidos.end(), m) == lidos.end())
            lidos.push_back(m);
    };
    const auto ler = [&](const auto& self, const Grupo& g, Grupo* corte) -> void {
        for (const Filho& f : g.filhos) {
            if (f.lido)
                juntar(corte ? corte->lidos : noDocumento, f.nome);
            if (f.lidoNoDocumento)
                juntar(noDocumento, f.nome);
            if (f.grupo) // (the table being made: its own entries)
                self(self, *f.grupo, cortados.count(f.grupo) ? const_cast<Grupo*>(f.grupo) : corte);
        }
    };
    ler(ler, *Exato(r, "infNFe"), nullptr);
    ler(ler, *Exato(r, "infEvento"), Exato(r, "infEvento"));
    for (const Linha& l : kLidosAlem)
        for (const QByteArray& n : Nomes(l.filhos))
            juntar(*l.grupo ? Exato(r, l.grupo)->lidos : noDocumento, n);
    // The check digits of a CNPJ, a CPF or a key only when a reader takes it (a group around it
    // that a reader cuts out searches its name): elsewhere the field is not checked.
    const auto comDigitos = [](const Filho& f) {
        return f.tipo.forma == Tipo::CNPJ || f.tipo.forma == Tipo::CPF || f.tipo.forma == Tipo::Chave;
    };
    std::set<const Filho*> tomados;
    std::vector<const Grupo*> contextos;
    const auto tomar = [&](const auto& self, const Grupo& g) -> void {
        const bool contexto = !g.lidos.empty();
        if (contexto)
            contextos.push_back(&g);
        for (const Filho& f : g.filhos) {
            if (f.grupo) {
                self(self, *f.grupo);
                continue;
            }
            if (!comDigitos(f))
                continue;
            for (const Grupo* c : contextos)
                if (EntreOsLidos(c->lidos, f.nome))
                    tomados.insert(&f);
        }
        if (contexto)
            contextos.pop_back();
    };
    tomar(tomar, *Exato(r, "infNFe"));
    tomar(tomar, *Exato(r, "infEvento"));
    VisitarOutros(r, [&](const Grupo& g, const Grupo* em) {
        if (!em) { // (an answer's fields: the door binds its key itself)
            for (const Filho& f : g.filhos)
                if (comDigitos(f))
                    tomados.insert(&f);
            return;
        }
        contextos.push_back(em);
        tomar(tomar, g);
        contextos.pop_back();
    });
    for (auto& [nome, entradas] : r)
        for (Entrada& e : entradas)
            for (Filho& f : e.grupo.filhos)
                if (comDigitos(f) && !tomados.count(&f))
                    f.tipo = Tipo();
    return r;
}

Leiaute& TabelaLeiaute()
{
    static Leiaute leiaute = MontarLeiaute();
    return leiaute;
}

int ContarLugares()
{
    int n = 0;
    for (const auto& [nome, entradas] : TabelaLeiaute())
        for (const Entrada& e : entradas)
            n += int(e.grupo.filhos.size());
    return n;
}

struct Atributo {
    const char* elemento;
    const char* atributo;
    const char* padrao;
};

// The attributes inside the signed element. An Id names the document: the key it carries is the
// one the protocol and the duplicate check bind to.
const Atributo kAtributos[] = {
    {"infNFe", "Id", "^NFe[0-9]{6}[A-Z0-9]{12}[0-9]{26}$"},
    {"infNFe", "versao", "^[0-9]\\.[0-9]{2}$"},
    {"det", "nItem", "^[1-9][0-9]{0,2}$"},
    {"obsCont", "xCampo", "^.{1,20}$"},
    {"obsFisco", "xCampo", "^.{1,20}$"},
    {"forDia", "dia", "^[0-9]{1,2}$"},
    {"infEvento", "Id", "^ID[0-9]{12}[A-Z0-9]{12}[0-9]{28}$"},
    {"detEvento", "versao", "^[0-9]\\.[0-9]{2}$"},
    {"itemPedido", "numItem", "^[1-9][0-9]{0,2}$"},
};

bool Digitos(QByteArrayView v)
{
    for (const char c : v)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The number of digits the caller found to be digits (as toInt() reads them).
int Numero(QByteArrayView v)
{
    int r = 0;
    for (const char c : v)
        r = r * 10 + (c - '0');
    return r;
}

// AAAA-MM-DD at the start of v, a date that exists.
bool DataEm(QByteArrayView v)
{
    return v.size() >= 10 && Digitos(v.first(4)) && v[4] == '-' && Digitos(v.sliced(5, 2)) && v[7] == '-'
           && Digitos(v.sliced(8, 2)) && QDate(Numero(v.first(4)), Numero(v.sliced(5, 2)), Numero(v.sliced(8, 2))).isValid();
}

bool HoraEm(QByteArrayView v)
{
    return v.size() >= 8 && Digitos(v.first(2)) && v[2] == ':' && Digitos(v.sliced(3, 2)) && v[5] == ':'
           && Digitos(v.sliced(6, 2)) && QTime(Numero(v.first(2)), Numero(v.sliced(3, 2)), Numero(v.sliced(6, 2))).isValid();
}

char Maiuscula(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// 20 bytes in base64: 27 characters of its alphabet, the last of them one of the 16 that leave the
// two bits past the bytes zero, and "=".
bool ResumoNaForma(QByteArrayView v)
{
    const auto base64 = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    };
    if (v.size() != 28 || v[27] != '=')
        return false;
    for (const char c : v.first(27))
        if (!base64(c))
            return false;
    return QByteArrayView("AEIMQUYcgkosw048").contains(v[26]);
}

} // namespace

QString NomeDasVersoes(Versoes v)
{
    switch (v) {
    case Versoes::Ate2: return QStringLiteral("até a 2.00");
    case Versoes::Desde3: return QStringLiteral("a partir da 3.10");
    case Versoes::Desde4: return QStringLiteral("a partir da 4.00");
    case Versoes::Ate3: return QStringLiteral("antes da 4.00");
    case Versoes::Todas: break;
    }
    return QString();
}

int LugaresDoLeiaute()
{
    static const int n = ContarLugares();
    return n;
}

const TNomesConhecidos& NomesDoLeiaute()
{
    static const TNomesConhecidos nomes = [] {
        TNomesConhecidos r;
        const auto incluir = [&r](const char* lista) {
            for (const QByteArray& n : QByteArray(lista).split(' ')) {
                QByteArray nome = n;
                if (nome.startsWith('~') || nome.startsWith('!') || nome == "[" || nome == "]")
                    continue;
                if (const qsizetype tipo = nome.indexOf(':'); tipo >= 0)
                    nome.truncate(tipo);
                if (const qsizetype arroba = nome.indexOf('@'); arroba >= 0)
                    nome.truncate(arroba);
                if (const qsizetype barra = nome.indexOf('|'); barra >= 0)
                    nome.truncate(barra);
                while (nome.endsWith('*') || nome.endsWith('+') || nome.endsWith('=') || nome.endsWith('^'))
                    nome.chop(1);
                for (const QByteArray& parte : nome.split('/'))
                    if (!parte.isEmpty())
                        r.Adicionar(parte);
            }
        };
        for (const Linha& l : kLinhas) {
            incluir(l.grupo);
            incluir(l.filhos);
        }
        for (const Linha& l : kLidosAlem)
            incluir(l.filhos);
        incluir(kNomesDeFora);
        return r;
    }();
    return nomes;
}

const Grupo* GrupoDoLeiaute(QByteArrayView pai, QByteArrayView nome)
{
    return Procurar(TabelaLeiaute(), std::string_view(pai.data(), size_t(pai.size())),
                    std::string_view(nome.data(), size_t(nome.size())));
}

const std::vector<QByteArray>& LidosNoDocumento()
{
    TabelaLeiaute(); // (which makes them)
    return LidosDoDocumento();
}

std::vector<const Grupo*> GruposDoLeiaute()
{
    std::vector<const Grupo*> r;
    for (const auto& [nome, entradas] : TabelaLeiaute())
        for (const Entrada& e : entradas)
            r.push_back(&e.grupo);
    return r;
}

const Grupo* GrupoQueLe(QByteArrayView nome)
{
    // (the groups a reader cuts out, in kLinhas' order: the message names the first)
    static const std::vector<const Grupo*> grupos = [] {
        std::vector<const Grupo*> r;
        for (const Linha& l : kLinhas)
            if (const Grupo* g = Exato(TabelaLeiaute(), l.grupo); g && !g->lidos.empty())
                r.push_back(g);
        return r;
    }();
    for (const Grupo* g : grupos)
        if (EntreOsLidos(g->lidos, nome))
            return g;
    return nullptr;
}

const Grupo* DetalheDoEvento(QByteArrayView tpEvento)
{
    return Procurar(TabelaLeiaute(), std::string_view(tpEvento.data(), size_t(tpEvento.size())), "detEvento");
}

QList<QByteArray> GruposQueTem(QByteArrayView nome)
{
    QList<QByteArray> r;
    for (const auto& [chave, entradas] : TabelaLeiaute())
        for (const Entrada& e : entradas)
            for (const Filho& f : e.grupo.filhos)
                if (f.nome == nome && !r.contains(e.grupo.nome))
                    r << e.grupo.nome;
    return r;
}

bool EntreOsLidos(const std::vector<QByteArray>& lidos, QByteArrayView nome)
{
    for (const QByteArray& l : lidos) {
        if (l.size() != nome.size())
            continue;
        qsizetype i = 0;
        while (i < nome.size() && Maiuscula(nome[i]) == l[i])
            ++i;
        if (i == nome.size())
            return true;
    }
    return false;
}

bool ComecaComoTotal(QByteArrayView nome) { return nome.size() >= 5 && nome.first(5).compare("total", Qt::CaseInsensitive) == 0; }

namespace {
const std::vector<QRegularExpression>& PadroesDosAtributos()
{
    static const std::vector<QRegularExpression> padroes = [] {
        std::vector<QRegularExpression> r;
        for (const Atributo& a : kAtributos)
            r.emplace_back(QString::fromLatin1(a.padrao));
        return r;
    }();
    return padroes;
}
} // namespace

const QRegularExpression* PadraoDoAtributo(QByteArrayView elemento, QByteArrayView atributo)
{
    const std::vector<QRegularExpression>& padroes = PadroesDosAtributos();
    // (the names' sizes known once: each attribute of the signed element asks)
    static const std::vector<std::pair<QByteArrayView, QByteArrayView>> nomes = [] {
        std::vector<std::pair<QByteArrayView, QByteArrayView>> r;
        for (const Atributo& a : kAtributos)
            r.emplace_back(QByteArrayView(a.elemento, qsizetype(std::strlen(a.elemento))),
                           QByteArrayView(a.atributo, qsizetype(std::strlen(a.atributo))));
        return r;
    }();
    const auto igual = [](QByteArrayView a, QByteArrayView b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), size_t(a.size())) == 0;
    };
    for (size_t i = 0; i < nomes.size(); ++i)
        if (igual(elemento, nomes[i].first) && igual(atributo, nomes[i].second))
            return &padroes[i];
    return nullptr;
}

bool AceitoSemPadrao(const QRegularExpression* padrao, QByteArrayView v)
{
    // The patterns looked at here, by their place in kAtributos.
    enum Forma : unsigned char { Outra, NumeroDoItem, Versao };
    static const std::vector<Forma> formas = [] {
        std::vector<Forma> r;
        for (const Atributo& a : kAtributos)
            r.push_back(std::strcmp(a.padrao, "^[1-9][0-9]{0,2}$") == 0   ? NumeroDoItem
                        : std::strcmp(a.padrao, "^[0-9]\\.[0-9]{2}$") == 0 ? Versao
                                                                             : Outra);
        return r;
    }();
    const std::vector<QRegularExpression>& padroes = PadroesDosAtributos();
    if (!padrao || padrao < padroes.data() || padrao >= padroes.data() + padroes.size())
        return false;
    const auto digito = [](char c) { return c >= '0' && c <= '9'; };
    switch (formas[size_t(padrao - padroes.data())]) {
    case NumeroDoItem:
        return v.size() >= 1 && v.size() <= 3 && v[0] != '0' && Digitos(v);
    case Versao:
        return v.size() == 4 && digito(v[0]) && v[1] == '.' && digito(v[2]) && digito(v[3]);
    case Outra:
        break;
    }
    return false;
}

namespace {
// The last values of a kind found valid on this thread: a value's check digits never change, and
// the same ones come again and again (a note's key in its Id, its protocol and the answer; a
// supplier's and the company's CNPJ in note after note). Only values found valid are kept.
struct Validos {
    std::array<QByteArray, 4> valores;
    unsigned proximo = 0;
    bool Tem(QByteArrayView v) const
    {
        for (const QByteArray& x : valores)
            if (x.size() == v.size() && std::memcmp(x.constData(), v.data(), size_t(v.size())) == 0)
                return true;
        return false;
    }
    void Guardar(QByteArrayView v) { valores[proximo++ % valores.size()] = v.toByteArray(); }
};
} // namespace

// Whether d, of the size given, passes valido: by the last ones found valid on this thread
// (each kind its own), or worked out and kept when it does.
template <class F>
bool ValidoGuardado(QByteArrayView d, qsizetype tamanho, F valido)
{
    if (d.size() != tamanho)
        return false;
    thread_local Validos validos;
    if (validos.Tem(d))
        return true;
    if (!valido(QString::fromLatin1(d)))
        return false;
    validos.Guardar(d);
    return true;
}

bool CNPJValido(QByteArrayView d)
{
    return ValidoGuardado(d, 14, [](const QString& v) { return CNPJComDigitosValidos(v); });
}

bool CPFValido(QByteArrayView d)
{
    // The weights of a CPF's digits are 10 down to 2 (then 11 down to 2): written here as one
    // digit each, a 10 and an 11 do not fit; they are added apart.
    if (d.size() != 11 || !Digitos(d))
        return false;
    for (int n : {9, 10}) {
        int soma = 0;
        for (int i = 0; i < n; ++i)
            soma += (d[i] - '0') * (n + 1 - i);
        const int resto = soma % 11;
        if (d[n] - '0' != (resto < 2 ? 0 : 11 - resto))
            return false;
    }
    return true;
}

bool ChaveValida(QByteArrayView d)
{
    return ValidoGuardado(d, 44, [](const QString& v) { return ChaveComDigitoValido(v); });
}

bool ValorDoTipo(const Tipo& t, QByteArrayView v, double versao, QString* forma)
{
    const auto faixa = [&](const char* uma, const char* varias) {
        return t.a == t.b ? QString::fromUtf8(uma).arg(t.a) : QString::fromUtf8(varias).arg(t.a).arg(t.b);
    };
    bool ok = false;
    switch (t.forma) {
    case Tipo::Nenhuma:
        return true;
    case Tipo::Decimal: {
        ok = DecimalNaForma(t, v);
        if (!ok && forma) {
            const QString casas = t.c == t.b ? QStringLiteral("%1 casas decimais ou nenhuma").arg(t.b)
                                  : t.c <= 1 ? QStringLiteral("até %1 casas decimais").arg(t.b)
                                             : QStringLiteral("de %1 a %2 casas decimais ou nenhuma").arg(t.c).arg(t.b);
            *forma = QStringLiteral("um número%1 com até %2 algarismos antes do ponto decimal, sem zeros à esquerda, e "
                                    "%3, sem sinal, espaços nem outras marcas")
                         .arg(t.naoZero ? QStringLiteral(" diferente de zero") : QString())
                         .arg(t.a)
                         .arg(casas);
        }
        return ok;
    }
    case Tipo::Lista: {
        ok = ValorDaLista(t, v);
        if (!ok && forma)
            *forma = QStringLiteral("um dos valores %1").arg(QString::fromLatin1(t.valores).replace(QLatin1Char('|'), QStringLiteral(", ")));
        return ok;
    }
    case Tipo::Digitos:
        ok = DigitosNaForma(t, v);
        if (!ok && forma)
            *forma = faixa("um número de %1 algarismos", "um número de %1 a %2 algarismos");
        return ok;
    case Tipo::Natural:
    case Tipo::NaturalOuZero:
        ok = (v.size() >= t.a && v.size() <= t.b && Digitos(v) && v[0] != '0')
             || (t.forma == Tipo::NaturalOuZero && v == "0");
        if (!ok && forma)
            *forma = (t.forma == Tipo::NaturalOuZero ? QStringLiteral("0 ou ") : QString())
                     + faixa("um número de %1 algarismos sem zeros à esquerda",
                             "um número de %1 a %2 algarismos sem zeros à esquerda");
        return ok;
    case Tipo::Letras:
        // (a state or an indicator left empty reads as one not given: the program's own writer
        // writes some so)
        ok = v.isEmpty() || (v.size() >= t.a && v.size() <= t.b);
        for (const char c : v)
            ok = ok && c >= 'A' && c <= 'Z';
        if (!ok && forma)
            *forma = faixa("um código de %1 letras maiúsculas", "um código de %1 a %2 letras maiúsculas");
        return ok;
    case Tipo::Codigo:
        ok = v.isEmpty() || (v.size() >= t.a && v.size() <= t.b);
        for (const char c : v)
            ok = ok && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
        if (!ok && forma)
            *forma = faixa("um código de %1 letras maiúsculas ou algarismos",
                           "um código de %1 a %2 letras maiúsculas ou algarismos");
        return ok;
    case Tipo::Data:
        ok = v.size() == 10 && DataEm(v);
        if (!ok && forma)
            *forma = QStringLiteral("uma data AAAA-MM-DD");
        return ok;
    case Tipo::Hora:
        ok = v.size() == 8 && HoraEm(v);
        if (!ok && forma)
            *forma = QStringLiteral("uma hora hh:mm:ss");
        return ok;
    case Tipo::DataHora: {
        // The offset is written from layout 3.10 on; before it, a time of Brasília without one.
        const bool fuso = versao >= 3.00 - 1e-6;
        ok = v.size() >= 19 && DataEm(v) && v[10] == 'T' && HoraEm(v.sliced(11));
        const QByteArrayView resto = ok ? v.sliced(19) : QByteArrayView();
        // The zones of Brazil (-02:00 to -05:00, and -01:00 of the old summer time), or UTC.
        const bool comFuso = resto == "+00:00"
                             || (resto.size() == 6 && resto[0] == '-' && resto[1] == '0' && resto[2] >= '1'
                                 && resto[2] <= '5' && resto.sliced(3) == ":00");
        ok = ok && (comFuso || (!fuso && resto.isEmpty()));
        if (!ok && forma)
            *forma = fuso ? QStringLiteral("uma data e hora AAAA-MM-DDThh:mm:ss com o seu fuso horário (como -03:00), de "
                                           "-01:00 a -05:00 ou +00:00")
                          : QStringLiteral("uma data e hora AAAA-MM-DDThh:mm:ss");
        return ok;
    }
    case Tipo::CNPJ:
        ok = v.isEmpty() || CNPJValido(v);
        if (!ok && forma)
            // (one written with letters is told the form of the letters' CNPJ)
            *forma = Digitos(v) ? QStringLiteral("um CNPJ de 14 algarismos com os seus dígitos verificadores")
                                : QStringLiteral("um CNPJ de 14 caracteres, 12 letras maiúsculas ou algarismos e 2 "
                                                 "algarismos, com os seus dígitos verificadores");
        return ok;
    case Tipo::CPF:
        ok = v.isEmpty() || CPFValido(v);
        if (!ok && forma)
            *forma = QStringLiteral("um CPF de 11 algarismos com os seus dígitos verificadores");
        return ok;
    case Tipo::Chave:
        ok = ChaveValida(v);
        if (!ok && forma)
            *forma = Digitos(v) ? QStringLiteral("uma chave de acesso de 44 algarismos com o seu dígito verificador")
                                : QStringLiteral("uma chave de acesso de 44 algarismos, com letras maiúsculas só no "
                                                 "CNPJ do emitente, e o seu dígito verificador");
        return ok;
    case Tipo::NCM:
        ok = (v.size() == 2 || v.size() == 8) && Digitos(v);
        if (!ok && forma)
            *forma = QStringLiteral("um código NCM de 2 ou 8 algarismos");
        return ok;
    case Tipo::Resumo:
        ok = ResumoNaForma(v);
        if (!ok && forma)
            *forma = QStringLiteral("um resumo SHA-1 em base64, de 27 letras, algarismos, \"+\" ou \"/\" e um \"=\"");
        return ok;
    }
    return true;
}

} // namespace vorq::leiaute

