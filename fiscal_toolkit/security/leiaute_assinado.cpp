#include "fiscal_toolkit/security/leiaute_assinado.h"

#include "fiscal_toolkit/xml/chave_acesso.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <cstring>
#include <algorithm>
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
struct Linha {
    const char* grupo;
    const char* filhos;
};

#define ZEL_LOCAL "CNPJ= CPF= xNome xLgr+= nro+= xCpl= xBairro+= cMun+= xMun+= UF+= CEP cPais xPais fone email IE"
// The rate's or the quantity's way of a PIS or COFINS group (each way whole, one of them: kEscolhas).
#define ZEL_PIS_OUTR(t) "[ vBC+= p" t "+= ] [ qBCProd+= vAliqProd+= ] v" t "+="
// The ST's part of an ICMS situation group (the basis's way, the rates, the FCP retained).
#define ZEL_ST "modBCST+= pMVAST= pRedBCST= vBCST+= pICMSST+= vICMSST+= [ vBCFCPST+= pFCPST+= vFCPST+= ]"
#define ZEL_FCP "[ vBCFCP+= pFCP+= vFCP+= ]"
#define ZEL_DESON "[ vICMSDeson+= motDesICMS+= indDeduzDeson= ]"
#define ZEL_DESON_ST "[ vICMSSTDeson+ motDesICMSST+ ]"
#define ZEL_RETIDO "[ vBCSTRet+= pST= vICMSSubstituto vICMSSTRet+= ] [ vBCFCPSTRet+= pFCPSTRet+= vFCPSTRet+= ]"
#define ZEL_EFETIVO "[ pRedBCEfet+ vBCEfet+ pICMSEfet+ vICMSEfet+ ]"
#define ZEL_ICMS_SITUACOES                                                                                            \
    "ICMS00 ICMS02 ICMS10 ICMS15 ICMS20 ICMS30 ICMS40 ICMS51 ICMS53 ICMS60 ICMS61 ICMS70 ICMS90 ICMSPart ICMSST "     \
    "ICMSSN101 ICMSSN102 ICMSSN201 ICMSSN202 ICMSSN500 ICMSSN900"

const Linha kLinhas[] = {
    {"infNFe", "ide+= emit+= avulsa= dest= retirada= entrega= autXML*= det*+= total+= transp+= cobr= pag*=@-3 pag+=@4 infIntermed@4 "
               "infAdic= exporta= compra= cana= infRespTec infSolicNFF@4 agropecuario@4"},
    // NFref follows cMunFG up to layout 2.00 and xJust from 3.10 on: one place per version.
    {"ide", "cUF+= cNF+= natOp+= indPag+=@-3 mod+= serie+= nNF+= dEmi+=@2 dhEmi+=@3 dSaiEnt=@2 dhSaiEnt=@3 hSaiEnt=@2 tpNF+= "
            "idDest+=@3 cMunFG+= NFref*=@2 cMunFGIBS@4 tpImp+= tpEmis+= cDV+= tpAmb+= finNFe+= tpNFDebito@4 tpNFCredito@4 "
            "indFinal+=@3 indPres+=@3 indIntermed@4 procEmi+= verProc+= [ dhCont+= xJust+= ] NFref*=@3 gCompraGov@4 "
            "gPagAntecipado@4"},
    {"NFref", "~ refNFe= refNFeSig@4 refNF= refNFP= refCTe= refECF"},
    {"refNF", "cUF+= AAMM+= CNPJ+= mod+= serie+= nNF+="},
    {"refNFP", "cUF+= AAMM+= CNPJ= CPF= IE+= mod+= serie+= nNF+="},
    {"refECF", "mod+= nECF+= nCOO+="},
    {"gCompraGov", "~ tpEnteGov+ pRedutor+ tpOperGov+"},
    {"gPagAntecipado", "refNFe*+"},
    {"emit", "CNPJ= CPF= xNome+= xFant= enderEmit+= IE+= IEST= [ IM+= CNAE= ] CRT+="},
    {"enderEmit", "xLgr+= nro+= xCpl= xBairro+= cMun+= xMun+= UF+= CEP= cPais= xPais= fone="},
    {"avulsa", "CNPJ+= xOrgao+= matr+= xAgente+= fone= UF+= nDAR= dEmi= vDAR= repEmi+= dPag="},
    {"dest", "CNPJ= CPF= idEstrangeiro=@3 xNome= enderDest= indIEDest+=@3 IE= ISUF= IM= email="},
    {"enderDest", "xLgr+= nro+= xCpl= xBairro+= cMun+= xMun+= UF+= CEP= cPais= xPais= fone="},
    {"retirada", ZEL_LOCAL},
    {"entrega", ZEL_LOCAL},
    {"autXML", "CNPJ= CPF="},
    {"det", "prod+= imposto+= impostoDevol= infAdProd= obsItem@4 vItem@4 DFeReferenciado@4"},
    {"obsItem", "obsCont obsFisco"},
    {"DFeReferenciado", "~ chaveAcesso+ nItem"},
    // The presumed credit: three fields after cBenef, later grouped (gCred, up to four).
    {"prod", "cProd+= cEAN+= cBarra@4 xProd+= NCM+= NVE*= CEST= indEscala= CNPJFab= cBenef= gCred*@4 cCredPresumido@4 "
             "pCredPresumido@4 vCredPresumido@4 EXTIPI= CFOP+= uCom+= qCom+= vUnCom+= vProd+= cEANTrib+= cBarraTrib@4 uTrib+= "
             "qTrib+= vUnTrib+= vFrete= vSeg= vDesc= vOutro= indTot+= indBemMovelUsado@4 DI*= detExport*= xPed= nItemPed= nFCI= "
             "rastro*= infProdNFF@4 infProdEmb@4 veicProd= med*= arma*= comb= nRECOPI="},
    {"gCred", "~ cCredPresumido+ pCredPresumido+ vCredPresumido"},
    {"infProdNFF", "~ cProdFisco+ cOperNFF+"},
    {"infProdEmb", "~ xEmb+ qVolEmb+ uEmb+"},
    {"DI", "nDI+= dDI+= xLocDesemb+= UFDesemb+= dDesemb+= tpViaTransp=@2 tpViaTransp+=@3 vAFRMM= tpIntermedio=@2 "
           "tpIntermedio+=@3 CNPJ= CPF=@4 UFTerceiro= cExportador+= adi*+="},
    {"adi", "nAdicao= nSeqAdic+= cFabricante+= vDescDI= nDraw="},
    {"detExport", "nDraw= exportInd="},
    {"exportInd", "nRE+= chNFe+= qExport+="},
    {"rastro", "nLote+= qLote+= dFab+= dVal+= cAgreg="},
    {"veicProd", "~ tpOp= chassi= cCor= xCor= pot= cilin= CM3 pesoL= pesoB= nSerie= tpComb= nMotor= CMT= CMKG dist= anoMod= anoFab= "
                 "tpPint= tpVeic= espVeic= VIN= condVeic= cMod= cCorDENATRAN= lota= tpRest="},
    // The batch's fields up to 3.10; from 4.00 on in rastro.
    {"med", "cProdANVISA+=@4 xMotivoIsencao@4 nLote+=@-3 qLote+=@-3 dFab+=@-3 dVal+=@-3 vPMC+="},
    {"arma", "tpArma+= nSerie+= nCano+= descr+="},
    {"comb", "cProdANP+= descANP+=@4 pMixGN=@-3 pGLP=@4 pGNn=@4 pGNi=@4 vPart=@4 CODIF= qTemp= UFCons+= CIDE= encerrante= "
             "pBio@4 origComb*@4 ICMSComb= ICMSInter= ICMSCons="},
    {"CIDE", "qBCProd+= vAliqProd+= vCIDE+="},
    {"encerrante", "nBico+= nBomba= nTanque+= vEncIni+= vEncFin+="},
    {"origComb", "~ indImport+ cUFOrig+ pOrig+"},
    {"ICMSComb", "vBCICMS= vICMS= vBCICMSST= vICMSST="},
    {"ICMSInter", "vBCICMSSTDest= vICMSSTDest="},
    {"ICMSCons", "vBCICMSSTCons= vICMSSTCons= UFCons="},
    {"imposto", "vTotTrib= ICMS= IPI= II= ISSQN= PIS= PISST= COFINS= COFINSST= ICMSUFDest= IS@4 IBSCBS@4"},
    {"ICMS", "~ " ZEL_ICMS_SITUACOES},
    // Each situation its own fields, in the layout's order (2.00's ICMS40 wrote the relieved tax as vICMS).
    {"ICMS00", "orig+= CST+= modBC+= vBC+= pICMS+= vICMS+= [ pFCP+= vFCP+= ]"},
    {"ICMS02", "orig+= CST+= qBCMono= adRemICMS+= vICMSMono+="},
    {"ICMS10", "orig+= CST+= modBC+= vBC+= pICMS+= vICMS+= " ZEL_FCP " " ZEL_ST " " ZEL_DESON_ST},
    {"ICMS15", "orig+= CST+= qBCMono= adRemICMS+= vICMSMono+= qBCMonoReten= adRemICMSReten+= vICMSMonoReten+= "
               "[ pRedAdRem+= motRedAdRem+= ]"},
    {"ICMS20", "orig+= CST+= modBC+= pRedBC+= vBC+= pICMS+= vICMS+= " ZEL_FCP " " ZEL_DESON},
    {"ICMS30", "orig+= CST+= " ZEL_ST " " ZEL_DESON},
    {"ICMS40", "orig+= CST+= [ vICMS+=@2 vICMSDeson+=@3 motDesICMS+= indDeduzDeson= ]"},
    {"ICMS51", "orig+= CST+= modBC= pRedBC= cBenefRBC vBC= pICMS= vICMSOp= pDif= vICMSDif= vICMS= vBCFCP= pFCP= vFCP= pFCPDif "
               "vFCPDif vFCPEfet"},
    // (qBCMonoDif and adRemICMSDif, of the first versions of the monophase note, before vICMSMonoDif)
    {"ICMS53", "orig+= CST+= qBCMono= adRemICMS= vICMSMonoOp= pDif= qBCMonoDif adRemICMSDif vICMSMonoDif= vICMSMono="},
    {"ICMS60", "orig+= CST+= " ZEL_RETIDO " " ZEL_EFETIVO},
    {"ICMS61", "orig+= CST+= qBCMonoRet= adRemICMSRet+= vICMSMonoRet+="},
    {"ICMS70", "orig+= CST+= modBC+= pRedBC+= vBC+= pICMS+= vICMS+= " ZEL_FCP " " ZEL_ST " " ZEL_DESON " " ZEL_DESON_ST},
    {"ICMS90", "orig+= CST+= [ modBC+= vBC+= pRedBC= pICMS+= vICMS+= " ZEL_FCP " ] [ " ZEL_ST " ] " ZEL_DESON " "
               ZEL_DESON_ST},
    {"ICMSPart", "orig+= CST+= modBC+= vBC+= pRedBC= pICMS+= vICMS+= " ZEL_FCP " " ZEL_ST " pBCOp+= UFST+="},
    {"ICMSST", "orig+= CST+= vBCSTRet+= pST= vICMSSubstituto vICMSSTRet+= [ vBCFCPSTRet+= pFCPSTRet+= vFCPSTRet+= ] "
               "vBCSTDest+= vICMSSTDest+= " ZEL_EFETIVO},
    {"ICMSSN101", "orig+= CSOSN+= pCredSN+= vCredICMSSN+="},
    {"ICMSSN102", "orig+= CSOSN+="},
    {"ICMSSN201", "orig+= CSOSN+= " ZEL_ST " [ pCredSN+= vCredICMSSN+= ]"},
    {"ICMSSN202", "orig+= CSOSN+= " ZEL_ST},
    {"ICMSSN500", "orig+= CSOSN+= " ZEL_RETIDO " " ZEL_EFETIVO},
    {"ICMSSN900", "orig+= CSOSN+= [ modBC+= vBC+= pRedBC= pICMS+= vICMS+= ] [ " ZEL_ST " ] [ pCredSN+= vCredICMSSN+= ]"},
    // clEnq up to layout 3.10.
    {"IPI", "clEnq=@-3 CNPJProd= cSelo= qSelo= cEnq+= IPITrib= IPINT="},
    {"IPITrib", "CST+= [ vBC+= pIPI+= ] [ qUnid+= vUnid+= ] vIPI+="},
    {"IPINT", "CST+="},
    {"II", "vBC+= vDespAdu+= vII+= vIOF+="},
    {"ISSQN", "vBC+= vAliq+= vISSQN+= cMunFG+= cListServ+= cSitTrib=@2 vDeducao=@3 vOutro=@3 vDescIncond=@3 vDescCond=@3 "
              "vISSRet=@3 indISS+=@3 cServico=@3 cMun=@3 cPais=@3 nProcesso=@3 indIncentivo+=@3"},
    {"PIS", "~ PISAliq PISQtde PISNT PISOutr"},
    {"PISAliq", "CST+= vBC+= pPIS+= vPIS+="},
    {"PISQtde", "CST+= qBCProd+= vAliqProd+= vPIS+="},
    {"PISNT", "CST+="},
    {"PISOutr", "CST+= " ZEL_PIS_OUTR("PIS")},
    {"PISST", ZEL_PIS_OUTR("PIS") " indSomaPISST"},
    {"COFINS", "~ COFINSAliq COFINSQtde COFINSNT COFINSOutr"},
    {"COFINSAliq", "CST+= vBC+= pCOFINS+= vCOFINS+="},
    {"COFINSQtde", "CST+= qBCProd+= vAliqProd+= vCOFINS+="},
    {"COFINSNT", "CST+="},
    {"COFINSOutr", "CST+= " ZEL_PIS_OUTR("COFINS")},
    {"COFINSST", ZEL_PIS_OUTR("COFINS") " indSomaCOFINSST"},
    {"ICMSUFDest", "~ vBCUFDest+= vBCFCPUFDest= pFCPUFDest= pICMSUFDest+= pICMSInter+= pICMSInterPart+= vFCPUFDest= "
                   "vICMSUFDest+= vICMSUFRemet+="},
    // The tax reform's groups (IBS, CBS and the selective tax), kept and not read.
    {"IS", "~ CSTIS+ cClassTribIS+ vBCIS+ pIS+ pISEspec [ uTrib+ qTrib+ ] vIS+"},
    {"IBSCBS", "~ CST+ cClassTrib+ indDoacao gIBSCBS gIBSCBSMono gTransfCred gAjusteCompet gEstornoCred gCredPresOper "
               "gCredPresIBSZFM"},
    {"gIBSCBS", "~ vBC+ gIBSUF+ gIBSMun+ vIBS gCBS+ gTribRegular gIBSCredPres gCBSCredPres gTribCompraGov"},
    {"gIBSCBS/gIBSUF", "~ pIBSUF+ gDif gDevTrib gRed vIBSUF+"},
    {"gIBSCBS/gIBSMun", "~ pIBSMun+ gDif gDevTrib gRed vIBSMun+"},
    {"gIBSCBS/gCBS", "~ pCBS+ gDif gDevTrib gRed vCBS+"},
    {"gDif", "~ pDif+ vDif+"},
    {"gDevTrib", "~ vDevTrib+"},
    {"gRed", "~ pRedAliq+ pAliqEfet+"},
    {"gTribRegular", "~ CSTReg+ cClassTribReg+ pAliqEfetRegIBSUF+ vTribRegIBSUF+ pAliqEfetRegIBSMun+ "
                     "vTribRegIBSMun+ pAliqEfetRegCBS+ vTribRegCBS+"},
    {"gIBSCredPres", "~ cCredPres pCredPres+ vCredPres vCredPresCondSus"},
    {"gCBSCredPres", "~ cCredPres pCredPres+ vCredPres vCredPresCondSus"},
    {"gTribCompraGov", "~ pAliqIBSUF+ vTribIBSUF+ pAliqIBSMun+ vTribIBSMun+ pAliqCBS+ vTribCBS+"},
    {"gIBSCBSMono", "~ gMonoPadrao gMonoReten gMonoRet gMonoDif vTotIBSMonoItem vTotCBSMonoItem"},
    {"gMonoPadrao", "~ qBCMono+ adRemIBS+ adRemCBS+ vIBSMono+ vCBSMono+"},
    {"gMonoReten", "~ qBCMonoReten+ adRemIBSReten+ vIBSMonoReten+ adRemCBSReten+ vCBSMonoReten+"},
    {"gMonoRet", "~ qBCMonoRet+ adRemIBSRet+ vIBSMonoRet+ adRemCBSRet+ vCBSMonoRet+"},
    {"gMonoDif", "~ pDifIBS+ vIBSMonoDif+ pDifCBS+ vCBSMonoDif+"},
    {"gTransfCred", "~ vIBS+ vCBS+"},
    {"gAjusteCompet", "~ competApur+ vIBS+ vCBS+"},
    {"IBSCBS/gEstornoCred", "~ vIBSEstCred+ vCBSEstCred+"},
    {"gCredPresOper", "~ vBCCredPres+ cCredPres+ gIBSCredPres gCBSCredPres"},
    {"gCredPresIBSZFM", "~ competApur tpCredPresIBSZFM vCredPresIBSZFM"},
    {"impostoDevol", "pDevol= IPI="},
    {"impostoDevol/IPI", "vIPIDevol="},
    {"total", "ICMSTot+= ISSQNtot= retTrib= ISTot@4 IBSCBSTot@4 vNFTot@4"},
    {"ICMSTot", "vBC+= vICMS+= vICMSDeson=@2 vICMSDeson+=@3 vFCPUFDest= vICMSUFDest= vICMSUFRemet= vFCP=@-3 vFCP+=@4 vBCST+= "
                "vST+= vFCPST=@-3 vFCPST+=@4 vFCPSTRet=@-3 vFCPSTRet+=@4 qBCMono= vICMSMono= qBCMonoReten= vICMSMonoReten= "
                "qBCMonoRet= vICMSMonoRet= vProd+= vFrete+= vSeg+= vDesc+= vII+= vIPI+= vIPIDevol=@-3 vIPIDevol+=@4 vPIS+= vCOFINS+= "
                "vOutro+= vNF+= vTotTrib="},
    {"ISSQNtot", "vServ= vBC= vISS= vPIS= vCOFINS= dCompet=@2 dCompet+=@3 vDeducao= vOutro= vDescIncond= vDescCond= vISSRet= "
                 "cRegTrib="},
    {"retTrib", "vRetPIS= vRetCOFINS= vRetCSLL= vBCIRRF= vIRRF= vBCRetPrev= vRetPrev="},
    {"ISTot", "~ vIS+"},
    {"IBSCBSTot", "~ vBCIBSCBS+ gIBS+ gCBS+ gMono gEstornoCred"},
    {"gIBS", "~ gIBSUF+ gIBSMun+ vIBS+ vCredPres+ vCredPresCondSus+"},
    {"gIBS/gIBSUF", "~ vDif+ vDevTrib+ vIBSUF+"},
    {"gIBS/gIBSMun", "~ vDif+ vDevTrib+ vIBSMun+"},
    {"IBSCBSTot/gCBS", "~ vDif+ vDevTrib+ vCBS+ vCredPres+ vCredPresCondSus+"},
    {"gMono", "~ vIBSMono+ vCBSMono+ vIBSMonoReten+ vCBSMonoReten+ vIBSMonoRet+ vCBSMonoRet+"},
    {"IBSCBSTot/gEstornoCred", "~ vIBSEstCred+ vCBSEstCred+"},
    {"transp", "modFrete+= transporta= retTransp= veicTransp= reboque*= vagao= balsa= vol*="},
    {"transporta", "CNPJ= CPF= xNome= IE= xEnder= xMun= UF="},
    {"retTransp", "vServ+= vBCRet+= pICMSRet+= vICMSRet+= CFOP+= cMunFG+="},
    {"veicTransp", "placa+= UF= RNTC="},
    {"reboque", "placa+= UF= RNTC="},
    {"vol", "qVol= esp= marca= nVol= pesoL= pesoB= lacres*="},
    {"lacres", "nLacre+="},
    {"cobr", "fat^ dup*^"},
    {"fat", "nFat= vOrig= vDesc= vLiq="},
    {"dup", "nDup= dVenc= vDup+="},
    // 3.10 repeats pag, each a payment; 4.00 writes one pag of detPag groups and the change (the
    // program's own notes of no payment write none: not required here).
    {"pag", "detPag*^@4 tPag+=@-3 vPag+=@-3 card=@-3 vTroco=@4"},
    {"detPag", "indPag= tPag+= xPag vPag+= dPag CNPJPag UFPag card="},
    {"card", "tpIntegra=@-3 tpIntegra+=@4 CNPJ= tBand= cAut= CNPJReceb idTermPag"},
    {"infIntermed", "CNPJ+ idCadIntTran+"},
    {"infAdic", "infAdFisco= infCpl= obsCont*= obsFisco*= procRef*="},
    {"obsCont", "xTexto+="},
    {"obsFisco", "xTexto+="},
    {"procRef", "nProc+= indProc+= tpAto@4"},
    {"exporta", "UFEmbarq+=@2 xLocEmbarq+=@2 UFSaidaPais+=@3 xLocExporta+=@3 xLocDespacho=@3"},
    {"compra", "xNEmp= xPed= xCont="},
    {"cana", "safra+= ref+= forDia*+= qTotMes+= qTotAnt+= qTotGer+= deduc*= vFor+= vTotDed+= vLiqFor+="},
    {"forDia", "qtde+="},
    {"deduc", "xDed+= vDed+="},
    {"infRespTec", "CNPJ+ xContato+ email+ fone+ [ idCSRT+ hashCSRT+ ]"},
    {"infSolicNFF", "xSolic+"},
    {"agropecuario", "~ defensivo* guiaTransito"},
    {"defensivo", "~ nReceituario+ CPFRespTec+"},
    {"guiaTransito", "~ UFGuia+ tpGuia+ serieGuia nGuia+"},
    // An event: the author's CNPJ or CPF comes before the details, which may name other parties.
    {"infEvento", "cOrgao+= tpAmb+= CNPJ= CPF= chNFe+= dhEvento+= tpEvento+= nSeqEvento+= verEvento+= detEvento+="},
    {"detEvento", "descEvento= cOrgaoAutor= tpAutor= verAplic= dhEmi= tpNF= IE= dest vNF= vICMS= vST= idPedidoCancelado nProt= "
                  "itemPedido* xCorrecao= xCondUso= xJust="},
    {"itemPedido", "qtdeItem+"},
    {"detEvento/dest", "UF+ CNPJ CPF idEstrangeiro IE= vNF vICMS vST"},
    // The details of each type of event (tpEvento "/detEvento"); a type without its line: the one above.
    {"110110/detEvento", "descEvento+ xCorrecao+ xCondUso+"},
    {"110111/detEvento", "descEvento+ nProt+ xJust+"},
    {"110112/detEvento", "descEvento+ cOrgaoAutor+ tpAutor+ verAplic+ nProt+ xJust+ chNFeRef+"},
    {"110140/detEvento", "descEvento+ cOrgaoAutor+ tpAutor+ verAplic+ dhEmi+ tpNF+ IE+ dest+"},
    {"210200/detEvento", "descEvento+"},
    {"210210/detEvento", "descEvento+"},
    {"210220/detEvento", "descEvento+"},
    {"210240/detEvento", "descEvento+ xJust+"},
    {"111500/detEvento", "descEvento+ nProt+ itemPedido*+"},
    {"111501/detEvento", "descEvento+ nProt+ itemPedido*+"},
    {"111502/detEvento", "descEvento+ idPedidoCancelado+ nProt+"},
    {"111503/detEvento", "descEvento+ idPedidoCancelado+ nProt+"},
    // The authority's answers around the signed element: the protocol that authorises (or denies) a
    // note, with its number and the digest it saw, and the one that registers an event.
    {"protNFe/infProt", "tpAmb+ verAplic+ chNFe+ dhRecbto+ nProt+ digVal+ cStat+ xMotivo+ cMsg xMsg"},
    {"retEvento/infEvento", "tpAmb+ verAplic+ cOrgao+ cStat+ xMotivo+ chNFe tpEvento xEvento nSeqEvento cOrgaoAutor "
                            "CNPJDest CPFDest emailDest dhRegEvento+ nProt chNFePend*"},
};

#undef ZEL_LOCAL
#undef ZEL_ST
#undef ZEL_FCP
#undef ZEL_DESON
#undef ZEL_DESON_ST
#undef ZEL_RETIDO
#undef ZEL_EFETIVO
#undef ZEL_PIS_OUTR

// The children of a group that exclude each other. "!" first: exactly one of them.
const Linha kEscolhas[] = {
    {"ICMS", "! " ZEL_ICMS_SITUACOES},
    {"PIS", "! PISAliq PISQtde PISNT PISOutr"},
    {"COFINS", "! COFINSAliq COFINSQtde COFINSNT COFINSOutr"},
    {"IPI", "! IPITrib IPINT"},
    // A tax by the rate or by the quantity: the basis of one way and the rate of the same way
    // (each way whole: its brackets in kLinhas).
    {"PISOutr", "! vBC qBCProd"},
    {"PISOutr", "! pPIS vAliqProd"},
    {"PISST", "! vBC qBCProd"},
    {"PISST", "! pPIS vAliqProd"},
    {"COFINSOutr", "! vBC qBCProd"},
    {"COFINSOutr", "! pCOFINS vAliqProd"},
    {"COFINSST", "! vBC qBCProd"},
    {"COFINSST", "! pCOFINS vAliqProd"},
    {"IPITrib", "! vBC qUnid"},
    {"IPITrib", "! pIPI vUnid"},
    // A product's specific kind, one at most (the medicines' or the arms' groups may repeat).
    {"prod", "veicProd med arma comb nRECOPI"},
    // The carriage by road (the vehicle and its trailers), by rail or by water.
    {"transp", "veicTransp vagao balsa"},
    {"transp", "reboque vagao balsa"},
    {"NFref", "! refNFe refNFeSig refNF refNFP refCTe refECF"},
    // An item's tax is the goods' ICMS or the service's ISSQN, never both nor neither; the ISSQN
    // never beside the import tax (the IPI may stand beside it from layout 3.10 on).
    {"imposto", "! ISSQN ICMS"},
    {"imposto", "ISSQN II"},
    // A party's one document.
    {"emit", "! CNPJ CPF"},
    {"dest", "! CNPJ CPF idEstrangeiro"},
    {"retirada", "! CNPJ CPF"},
    {"entrega", "! CNPJ CPF"},
    {"autXML", "! CNPJ CPF"},
    {"refNFP", "! CNPJ CPF"},
    {"agropecuario", "! defensivo guiaTransito"},
    {"infEvento", "! CNPJ CPF"},
    {"detEvento/dest", "! CNPJ CPF idEstrangeiro"},
    {"retEvento/infEvento", "CNPJDest CPFDest"},
};

#undef ZEL_ICMS_SITUACOES

// What the readers search besides what kLinhas marks: in the whole text ("") the wrappers around
// the signed element and its signature's values; in total, the note's amount (read by the
// distribution service's summary wherever it stands in the totals).
const Linha kLidosAlem[] = {
    {"", "infNFeSupl protNFe DigestValue SignatureValue X509Certificate nfeProc infNFe infProt resNFe resEvento "
         "procEventoNFe"},
    {"total", "vNF"},
};


// The form of each value by the layout's simple types, read or not (a CNPJ's, a CPF's and a key's
// check digits only where a reader takes them). "grupo/campo" for a field whose form in that group
// is another. A decimal type "13v2" (TDec_1302): up to 13 whole digits, and 2 places or none;
// "3v2-4": 2 to 4 places or none; "11v0-4": 1 to 4 or none; "o" first: not zero (the "Opc" types).
const Linha kTipos[] = {
    {"13v2", "vBC vICMS vICMSDeson vFCPUFDest vICMSUFDest vICMSUFRemet vFCP vBCST vST vFCPST vFCPSTRet vProd "
             "vII vIPI vIPIDevol vPIS vCOFINS vOutro vNF vTotTrib vServ vISS vDescIncond vDescCond vRetPIS "
             "vRetCOFINS vRetCSLL vBCIRRF vIRRF vBCRetPrev vRetPrev vBCRet vICMSRet vOrig vDesc vLiq vDup vPag vTroco "
             "vDAR vPMC vPart vCIDE vBCICMS vBCICMSST vICMSST vBCICMSSTDest vICMSSTDest vBCICMSSTCons vICMSSTCons "
             "vFor vTotDed vLiqFor vDed vICMSOp vICMSDif vBCFCP vBCFCPST vBCSTRet vICMSSTRet vBCFCPSTRet vCredICMSSN "
             "vBCSTDest vBCUFDest vBCFCPUFDest vDespAdu vIOF vISSQN vICMSMono vICMSMonoReten vICMSMonoRet "
             "vICMSMonoOp vICMSMonoDif vICMSSTDeson vICMSSubstituto vFCPDif vFCPEfet vBCEfet vICMSEfet"},
    // (the product's freight, insurance, discount and other charges; the deductions of a service)
    {"o13v2", "prod/vFrete prod/vSeg prod/vDesc prod/vOutro vAFRMM vDescDI vDeducao vISSRet ISSQN/vOutro"},
    {"3v2-4", "pRedBC pICMS pDif pFCP pMVAST pRedBCST pICMSST pFCPST pBCOp pST pFCPSTRet pCredSN pFCPUFDest "
              "pICMSUFDest pICMSInterPart pIPI pPIS pCOFINS vAliq pICMSRet pGLP pGNn pGNi pRedAdRem pFCPDif "
              "pRedBCEfet pICMSEfet adRemICMS adRemICMSReten adRemICMSRet adRemICMSDif"},
    {"3v2", "pDevol"},
    {"2v0-4", "pMixGN"},
    {"11v0-4", "qCom qTrib qExport qBCMono qBCMonoReten qBCMonoRet qBCMonoDif"},
    {"11v4", "vAliqProd vUnid"},
    {"11v0-10", "vUnCom vUnTrib qTotMes qTotAnt qTotGer qtde"},
    {"12v0-4", "qBCProd qUnid qTemp"},
    {"8v0-3", "qLote"},
    {"12v3", "vol/pesoL vol/pesoB vEncIni vEncFin"},
    {"n2", "ide/cUF refNF/cUF refNFP/cUF ide/mod refNF/mod refNFP/mod tPag tBand CST"},
    {"n3", "IBSCBS/CST"},
    {"n1", "indPag tpNF idDest tpImp tpEmis tpAmb finNFe indFinal indPres procEmi CRT indIEDest tpOp condVeic tpArma "
           "modFrete tpIntegra indProc cRegTrib orig indISS indIncentivo espVeic tpRest tpIntermedio cDV"},
    {"n1-2", "motDesICMS tpViaTransp tpVeic"},
    // The enumerations.
    {"=0|1|2|3", "modBC"},
    {"=0|1|2|3|4|5|6", "modBCST"},
    {"=0|1", "indTot indDeduzDeson indSomaPISST indSomaCOFINSST indImport"},
    {"=1|2", "motRedAdRem"},
    {"=3|9|12", "motDesICMSST"},
    {"=4.00|7.00|12.00", "pICMSInter"},
    // (numbers the layout writes without zeros on the left: "N"; a series, also 0 alone: "Z")
    {"Z1-3", "serie"},
    {"N1-3", "nAdicao"},
    {"n1-3", "lota nBico nBomba nTanque"},
    {"n1-4", "cPais"},
    {"N1-5", "nSeqAdic"},
    {"N1-9", "nNF"},
    {"n1-12", "qSelo"},
    {"n1-15", "qVol"},
    {"n3", "CSOSN"},
    {"n4", "CFOP anoMod anoFab AAMM"},
    {"n7", "cMunFG cMun CEST"},
    {"n8", "cNF CEP"},
    {"n9", "cProdANP"},
    {"a1", "cSitTrib indEscala"},
    {"a2", "UF UFST UFDesemb UFTerceiro UFCons UFEmbarq UFSaidaPais"},
    {"x2", "refECF/mod"},
    {"d", "dEmi dSaiEnt dDI dDesemb dFab dVal dVenc dPag dCompet"},
    {"dh", "dhEmi dhSaiEnt dhCont dhEvento"},
    {"h", "hSaiEnt"},
    {"cnpj", "CNPJ CNPJFab CNPJProd"},
    {"cpf", "CPF"},
    {"chave", "refNFe refCTe chNFe"},
    {"ncm", "NCM"},
    // An event.
    {"n2", "cOrgao"},
    {"n6", "tpEvento"},
    {"N1-2", "nSeqEvento"},
    {"n15", "nProt"},
    {"n2", "cOrgaoAutor"},
    // The authority's answer: the digest it saw (a SHA-1's 20 bytes in base64).
    {"r", "digVal"},
    // The tax reform's fields.
    {"13v2", "vIBS vCBS vIBSUF vIBSMun vDif vDevTrib vTribRegIBSUF vTribRegIBSMun vTribRegCBS vCredPres "
             "vCredPresCondSus vTribIBSUF vTribIBSMun vTribCBS vIBSMono vCBSMono vIBSMonoReten vCBSMonoReten "
             "vIBSMonoRet vCBSMonoRet vIBSMonoDif vCBSMonoDif vTotIBSMonoItem vTotCBSMonoItem vIBSEstCred "
             "vCBSEstCred vBCCredPres vCredPresIBSZFM vBCIS vIS vBCIBSCBS vItem vNFTot"},
    {"3v2-4", "pIBSUF pIBSMun pCBS pRedAliq pAliqEfet pAliqEfetRegIBSUF pAliqEfetRegIBSMun pAliqEfetRegCBS pCredPres "
              "pAliqIBSUF pAliqIBSMun pAliqCBS pDifIBS pDifCBS pIS pISEspec pRedutor adRemIBS adRemCBS adRemIBSReten "
              "adRemCBSReten adRemIBSRet adRemCBSRet"},
    {"n3", "CSTIS CSTReg"},
    {"n6", "cClassTrib cClassTribIS cClassTribReg"},
    {"n2", "cCredPres tpNFDebito tpNFCredito"},
    {"n7", "cMunFGIBS"},
    {"=1", "indDoacao"},
    {"=1|2|3|4", "tpEnteGov"},
    {"=1|2", "tpOperGov"},
    {"=0|1|2|3|4", "tpCredPresIBSZFM"},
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
        r.valores = t.data() + 1; // (kTipos' literal: lives as long as the program)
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

// The children's numbers, and whether their names are each once.
void IndexarFilhos(Grupo& g)
{
    const TNomesConhecidos& nomes = NomesDoLeiaute();
    for (size_t k = 0; k < g.filhos.size(); ++k) {
        g.filhos[k].id = nomes.Numero(g.filhos[k].nome);
        for (size_t j = 0; j < k; ++j)
            g.nomesUnicos = g.nomesUnicos && g.filhos[j].nome != g.filhos[k].nome;
    }
}

// The groups outside a note's and an event's trees: each type of event's details (searched by the
// readers as the general ones, inside infEvento) and the authority's answers (no reader context).
template <class Tipar>
void TiparOutros(Leiaute& l, const Tipar& tipar)
{
    const Grupo* geral = Exato(l, "detEvento");
    for (Entrada& e : l.find(std::string_view("detEvento"))->second)
        if (!e.pai.empty()) {
            e.grupo.lidos = geral->lidos;
            tipar(e.grupo, Exato(l, "infEvento"));
        }
    tipar(*Exato(l, "protNFe/infProt"), nullptr);
    tipar(*Exato(l, "retEvento/infEvento"), nullptr);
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
        // The sequence being read ("[" opens one inside it, "]" closes it).
        int sequencia = 0;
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
            if (const qsizetype arroba = f.indexOf('@'); arroba >= 0) {
                filho.versoes = VersoesDe(QByteArrayView(f).sliced(arroba + 1));
                f.truncate(arroba);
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
    // The exclusive sets, one bit each within their group.
    for (const Linha& l : kEscolhas) {
        Grupo* g = Exato(r, l.grupo);
        QByteArray nomes(l.filhos);
        Escolha escolha;
        escolha.obrigatoria = nomes.startsWith("! ");
        if (escolha.obrigatoria)
            nomes = nomes.mid(2);
        escolha.bit = 1u << g->escolhas.size();
        g->escolhas.push_back(escolha);
        for (const QByteArray& n : Nomes(nomes.constData()))
            for (Filho& f : g->filhos)
                if (f.nome == n)
                    f.escolhas |= escolha.bit;
    }
    // Each child's group, once: the walk looks nothing up.
    for (auto& [nome, entradas] : r)
        for (Entrada& e : entradas) {
            for (Filho& f : e.grupo.filhos)
                f.grupo = Procurar(r, nome, Vista(f.nome));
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
    // The form of each field: the one kTipos gives it in its own group, or else the one it gives its
    // name; the check digits of a CNPJ, a CPF or a key only when a reader takes it (a group around
    // it that a reader cuts out searches its name).
    std::map<std::string, Tipo, std::less<>> tipos;
    for (const Linha& l : kTipos)
        for (const QByteArray& n : Nomes(l.filhos))
            tipos[n.toStdString()] = TipoDe(l.grupo);
    std::vector<const Grupo*> contextos;
    const auto tipar = [&](const auto& self, Grupo& g) -> void {
        const bool contexto = !g.lidos.empty();
        if (contexto)
            contextos.push_back(&g);
        for (Filho& f : g.filhos) {
            if (f.grupo) {
                self(self, const_cast<Grupo&>(*f.grupo)); // the table being made: its own entries
                continue;
            }
            bool lido = false;
            for (const Grupo* c : contextos)
                lido = lido || EntreOsLidos(c->lidos, f.nome);
            auto t = tipos.find(g.nome.toStdString() + '/' + f.nome.toStdString());
            if (t == tipos.end())
                t = tipos.find(Vista(f.nome));
            if (t == tipos.end())
                continue;
            const Tipo::Forma forma = t->second.forma;
            if (lido || (forma != Tipo::CNPJ && forma != Tipo::CPF && forma != Tipo::Chave))
                f.tipo = t->second;
        }
        if (contexto)
            contextos.pop_back();
    };
    tipar(tipar, *Exato(r, "infNFe"));
    tipar(tipar, *Exato(r, "infEvento"));
    TiparOutros(r, [&](Grupo& g, const Grupo* em) {
        if (em)
            contextos.push_back(em);
        tipar(tipar, g);
        if (em)
            contextos.pop_back();
    });
    return r;
}

Leiaute& TabelaLeiaute()
{
    static Leiaute leiaute = MontarLeiaute();
    return leiaute;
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

int Numero(QByteArrayView v) { return v.toInt(); }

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

bool DaVersao(Versoes v, double versao)
{
    switch (v) {
    case Versoes::Ate2: return versao < 3.00 - 1e-6;
    case Versoes::Desde3: return versao >= 3.00 - 1e-6;
    case Versoes::Desde4: return versao >= 4.00 - 1e-6;
    case Versoes::Ate3: return versao < 4.00 - 1e-6;
    case Versoes::Todas: break;
    }
    return true;
}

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

const TNomesConhecidos& NomesDoLeiaute()
{
    static const TNomesConhecidos nomes = [] {
        TNomesConhecidos r;
        const auto incluir = [&r](const char* lista) {
            for (const QByteArray& n : QByteArray(lista).split(' ')) {
                QByteArray nome = n;
                if (nome.startsWith('~') || nome.startsWith('!') || nome == "[" || nome == "]")
                    continue;
                if (const qsizetype arroba = nome.indexOf('@'); arroba >= 0)
                    nome.truncate(arroba);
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

bool CNPJValido(QByteArrayView d)
{
    return d.size() == 14 && CNPJComDigitosValidos(QString::fromLatin1(d));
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
    return d.size() == 44 && ChaveComDigitoValido(QString::fromLatin1(d));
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

