// Template tables of the NF-e TXT layout. Version 3.10 is the full table; 2.00 and 1.10 list
// their records in order and only the records whose label or fields differ from the version
// above them.
#include "nfe_model/nfe_layout_txt.h"

#include <QHash>
#include <QStringList>

namespace {

struct TRegistroTXT {
    const char* registro;
    const char* rotulo;
    const char* campos; // "A,B,C"; a fixed text line starts with '=' and carries the rest as is
};

// clang-format off
const TRegistroTXT kLayout310[] = {
    {"NOTA FISCAL", "B", "=1"},
    {"A", "B01", "=3.10|^id^"},
    {"B", "B01", "cUF,cNF,NatOp,indPag,mod,serie,nNF,dhEmi,dhSaiEnt,tpNF,idDest,cMunFG,tpImp,tpEmis,CDV,tpAmb,finNFe,indFinal,indPres,procEmi,verProc,dhCont,xJust"},
    {"BA02", "BA", "refNFe"},
    {"BA03", "BA03", "cUF,AAMM,CNPJ,Mod,serie,nNF"},
    {"BA10", "BA10", "cUF,AAMM,IE,Mod,serie,nNF,refCTe"},
    {"BA13", "BA13", "CNPJ"},
    {"BA14", "BA14", "CPF"},
    {"BA20", "BA20", "mod,nECF,nCOO"},
    {"C", "C01", "XNome,XFant,IE,IEST,IM,CNAE,CRT"},
    {"C02", "C01", "CNPJ"},
    {"C02a", "C01", "CPF"},
    {"C05", "C05", "XLgr,Nro,xCpl,xBairro,CMun,XMun,UF,CEP,CPais,XPais,Fone"},
    {"D", "D01", "CNPJ,XOrgao,Matr,XAgente,Fone,UF,NDAR,DEmi,VDAR,RepEmi,DPag"},
    {"E", "E01", "XNome,indIEDest,IE,ISUF,IM,EMAIL"},
    {"E02", "E01", "CNPJ"},
    {"E03", "E01", "CPF"},
    {"E03a", "E01", "idEstrangeiro"},
    {"E05", "E05", "XLgr,Nro,XCpl,XBairro,CMun,XMun,UF,CEP,CPais,XPais,Fone"},
    {"F", "F01", "XLgr,Nro,XCpl,XBairro,CMun,XMun,UF"},
    {"F02", "F01", "CNPJ"},
    {"F02a", "F01", "CPF"},
    {"G", "G01", "XLgr,Nro,XCpl,XBairro,CMun,XMun,UF"},
    {"G02", "G01", "CNPJ"},
    {"G02a", "G01", "CPF"},
    {"GA02", "G01", "CNPJ"},
    {"GA03", "G01", "CPF"},
    {"H", "H01", "NItem,InfAdProd"},
    {"I", "I01", "CProd,CEAN,XProd,NCM,EXTIPI,CFOP,UCom,QCom,VUnCom,VProd,CEANTrib,UTrib,QTrib,VUnTrib,VFrete,VSeg,VDesc,VOutro,indTot,xPed,nItemPed,nFCI"},
    {"I05a", "I05A", "NVE"},
    {"I05c", "I05c", "CEST"},
    {"I18", "I18", "NDI,DDI,XLocDesemb,UFDesemb,DDesemb,tpViaTransp,vAFRMM,tpIntermedio,CNPJ,UFTerceiro,CExportador"},
    {"I25", "I25", "NAdicao,NSeqAdic,CFabricante,VDescDI,nDraw"},
    {"I50", "I50", "nDraw"},
    {"I52", "I52", "nRE,chNFe,qExport"},
    {"JA", "J01", "tpOp,chassi,cCor,xCor,pot,Cilin,pesoL,pesoB,NSerie,TpComb,NMotor,CMT,Dist,AnoMod,AnoFab,TpPint,TpVeic,EspVeic,VIN,CondVeic,CMod,cCorDENATRAN,lota,tpRest"},
    {"K", "K01", "NLote,QLote,DFab,DVal,VPMC"},
    {"L", "L01", "TpArma,NSerie,NCano,Descr"},
    {"LA", "LA", "CProdANP,pMixGN,CODIF,QTemp,UFCons"},
    {"LA07", "LA07", "QBCProd,VAliqProd,VCIDE"},
    {"LB", "LB", "nRECOPI"},
    {"M", "M01", "VTotTrib"},
    {"N", "N01", ""},
    {"N02", "N02", "Orig,CST,ModBC,VBC,PICMS,VICMS"},
    {"N03", "N03", "Orig,CST,ModBC,VBC,PICMS,VICMS,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST"},
    {"N04", "N04", "Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMS,VICMSDeson,MotDesICMS"},
    {"N05", "N05", "Orig,CST,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST,VICMSDeson,MotDesICMS"},
    {"N06", "N06", "Orig,CST,vICMSDeson,MotDesICMS"},
    {"N07", "N07", "Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMSOp,PDif,VICMSDif,VICMS"},
    {"N08", "N08", "Orig,CST,VBCSTRet,VICMSSTRet"},
    {"N09", "N09", "Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMS,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST,VICMSDeson,MotDesICMS"},
    {"N10", "N10", "Orig,CST,ModBC,VBC,PRedBC,PICMS,VICMS,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST,VICMSDeson,MotDesICMS"},
    {"N10a", "N10a", "Orig,CST,ModBC,VBC,PRedBC,PICMS,VICMS,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST,pBCOp,UFST"},
    {"N10b", "N10b", "Orig,CST,vBCSTRet,vICMSSTRet,vBCSTDest,vICMSSTDest"},
    {"N10c", "N10c", "Orig,CSOSN,pCredSN,vCredICMSSN"},
    {"N10d", "N10d", "Orig,CSOSN"},
    {"N10e", "N10e", "Orig,CSOSN,modBCST,pMVAST,pRedBCST,vBCST,pICMSST,vICMSST,pCredSN,vCredICMSSN"},
    {"N10f", "N10f", "Orig,CSOSN,modBCST,pMVAST,pRedBCST,vBCST,pICMSST,vICMSST"},
    {"N10g", "N10g", "Orig,CSOSN,vBCSTRet,vICMSSTRet"},
    {"N10h", "N10h", "Orig,CSOSN,modBC,vBC,pRedBC,pICMS,vICMS,modBCST,pMVAST,pRedBCST,vBCST,pICMSST,vICMSST,pCredSN,vCredICMSSN"},
    {"NA", "NA", "vBCUFDest,pFCPUFDest,pICMSUFDest,pICMSInter,pICMSInterPart,vFCPUFDest,vICMSUFDest,vICMSUFRemet"},
    {"O", "O01", "ClEnq,CNPJProd,CSelo,QSelo,CEnq"},
    {"O07", "O07", "CST,VIPI"},
    {"O10", "O07", "VBC,PIPI,VIPI"},
    {"O11", "O07", "QUnid,VUnid,VIPI"},
    {"O08", "O08", "CST"},
    {"P", "P01", "VBC,VDespAdu,VII,VIOF"},
    {"Q", "Q01", ""},
    {"Q02", "Q02", "CST,VBC,PPIS,VPIS"},
    {"Q03", "Q03", "CST,QBCProd,VAliqProd,VPIS"},
    {"Q04", "Q04", "CST"},
    {"Q05", "Q05", "CST,VPIS"},
    {"Q07", "Q05", "VBC,PPIS,VPIS"},
    {"Q10", "Q05", "QBCProd,VAliqProd"},
    {"R", "R01", "VPIS"},
    {"R02", "R01", "VBC,PPIS"},
    {"R04", "R01", "QBCProd,VAliqProd"},
    {"S", "S01", ""},
    {"S02", "S02", "CST,VBC,PCOFINS,VCOFINS"},
    {"S03", "S03", "CST,QBCProd,VAliqProd,VCOFINS"},
    {"S04", "S04", "CST"},
    {"S05", "S05", "CST,VCOFINS"},
    {"S07", "S05", "VBC,PCOFINS"},
    {"S09", "S05", "QBCProd,VAliqProd"},
    {"T", "T01", "VCOFINS"},
    {"T02", "T01", "VBC,PCOFINS"},
    {"T04", "T01", "QBCProd,VAliqProd"},
    {"U", "U01", "VBC,VAliq,VISSQN,CMunFG,CListServ,VDeducao,VOutro,VDescIncond,VDescCond,VISSRet,IndISS,CServico,CMun,CPais,NProcesso,IndIncentivo"},
    {"UA", "UA", "ImpostoDevol,PDevol,IPI,VIPIDevol"},
    {"W", "W01", ""},
    {"W02", "W02", "vBC,vICMS,vICMSDeson,vBCST,vST,vProd,vFrete,vSeg,vDesc,vII,vIPI,vPIS,vCOFINS,vOutro,vNF,vTotTrib"},
    {"W04c", "W04c", "vFCPUFDest"},
    {"W04e", "W04e", "vICMSUFDest"},
    {"W04g", "W04g", "vICMSUFRemet"},
    {"W17", "W17", "VServ,VBC,VISS,VPIS,VCOFINS,dCompet,vDeducao,vOutro,vDescIncond,vDescCond,vISSRet,cRegTrib"},
    {"W23", "W23", "VRetPIS,VRetCOFINS,VRetCSLL,VBCIRRF,VIRRF,VBCRetPrev,VRetPrev"},
    {"X", "X01", "ModFrete"},
    {"X03", "X03", "XNome,IE,XEnder,XMun,UF"},
    {"X04", "X03", "CNPJ"},
    {"X05", "X03", "CPF"},
    {"X11", "X11", "VServ,VBCRet,PICMSRet,VICMSRet,CFOP,CMunFG"},
    {"X18", "X18", "Placa,UF,RNTC"},
    {"X22", "X22", "Placa,UF,RNTC,Vagao,Balsa"},
    {"X26", "X26", "QVol,Esp,Marca,NVol,PesoL,PesoB"},
    {"X33", "X26", "NLacre"},
    {"Y", "Y01", ""},
    {"Y02", "Y02", "NFat,VOrig,VDesc,VLiq"},
    {"Y07", "Y07", "NDup,DVenc,VDup"},
    {"YA", "YA", "TPag,VPag,Card,CNPJ,TBand,CAut"},
    {"Z", "Z01", "InfAdFisco,InfCpl"},
    {"Z04", "Z04", "XCampo,XTexto"},
    {"Z07", "Z07", "XCampo,XTexto"},
    {"Z10", "Z10", "NProc,IndProc"},
    {"ZA", "ZA", "UFSaidaPais,XLocExporta,XLocDespacho"},
    {"ZB", "ZB", "XNEmp,XPed,XCont"},
    {"ZC", "ZC", "Safra,Ref,QTotMes,QTotAnt,QTotGer,VFor,VTotDed,VLiqFor"},
    {"ZC04", "ZC04", "Dia,Qtde"},
    {"ZC10", "ZC10", "XDed,VDed"},
};

// Records of 2.00 in their order; those absent from kDiferencas200 are as in 3.10.
const char* const kOrdem200 =
    "NOTA FISCAL,A,B,B13,B14,B20a,B20d,B20e,B20i,B20j,C,C02,C02a,C05,D,E,E02,E03,E05,F,F02,F02a,G,G02,G02a,"
    "H,I,I18,I25,J,K,L,L01,L105,L109,L114,L117,M,N,N02,N03,N04,N05,N06,N07,N08,N09,N10,N10a,N10b,N10c,"
    "N10d,N10e,N10f,N10g,N10h,O,O07,O10,O11,O08,P,Q,Q02,Q03,Q04,Q05,Q07,Q10,R,R02,R04,S,S02,S03,S04,S05,"
    "S07,S09,T,T02,T04,U,W,W02,W17,W23,X,X03,X04,X05,X11,X18,X22,X26,X33,Y,Y02,Y07,Z,Z04,Z07,Z10,ZA,ZB";

const TRegistroTXT kDiferencas200[] = {
    {"NOTA FISCAL", "B01", "=1"},
    {"A", "B01", "=2.00|^id^"},
    {"B", "B01", "cUF,cNF,NatOp,indPag,mod,serie,nNF,dEmi,dSaiEnt,hSaiEnt,tpNF,cMunFG,TpImp,TpEmis,CDV,TpAmb,FinNFe,ProcEmi,VerProc,dhCont,xJust"},
    {"B13", "B12a", "refNFe"},
    {"B14", "B14", "cUF,AAMM,CNPJ,Mod,serie,nNF"},
    {"B20a", "B20a", "cUF,AAMM,IE,Mod,serie,nNF"},
    {"B20d", "B20d", "CNPJ"},
    {"B20e", "B20e", "CPF"},
    {"B20i", "B20i", "refCTe"},
    {"B20j", "B20j", "mod,nECF,nCOO"},
    {"E", "E01", "XNome,IE,ISUF,EMAIL"},
    {"I18", "I18", "NDI,DDI,XLocDesemb,UFDesemb,DDesemb,CExportador"},
    {"I25", "I25", "NAdicao,NSeqAdic,CFabricante,VDescDI"},
    {"J", "J01", "tpOp,chassi,cCor,xCor,pot,Cilin,pesoL,pesoB,NSerie,TpComb,NMotor,CMT,Dist,AnoMod,AnoFab,TpPint,TpVeic,EspVeic,VIN,CondVeic,CMod,cCorDENATRAN,lota,tpRest"},
    {"L", "L00", "TpArma,NSerie,NCano,Descr"},
    {"L01", "L01", "CProdANP,CODIF,QTemp,UFCons"},
    {"L105", "L105", "QBCProd,VAliqProd,VCIDE"},
    {"L109", "L109", "VBCICMS,VICMS,VBCICMSST,VICMSST"},
    {"L114", "L114", "VBCICMSSTDest,VICMSSTDest"},
    {"L117", "L117", "VBCICMSSTCons,VICMSSTCons,UFCons"},
    {"N04", "N04", "Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMS"},
    {"N05", "N05", "Orig,CST,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST"},
    {"N06", "N06", "Orig,CST"},
    {"N07", "N07", "Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMS"},
    {"N09", "N09", "Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMS,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST"},
    {"N10", "N10", "Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMS,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST"},
    {"N10a", "N10a", "Orig,CST,ModBC,PRedBC,VBC,PICMS,VICMS,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST,pBCOp,UFST"},
    {"N10g", "N10g", "Orig,CSOSN,modBCST,vBCSTRet,vICMSSTRet"},
    {"O10", "O07", "VBC,PIPI"},
    {"O11", "O07", "QUnid,VUnid"},
    {"Q07", "Q05", "VBC,PPIS"},
    {"U", "U01", "VBC,VAliq,VISSQN,CMunFG,CListServ,CSitTrib"},
    {"W02", "W02", "VBC,VICMS,VBCST,VST,VProd,VFrete,VSeg,VDesc,VII,VIPI,VPIS,VCOFINS,VOutro,VNF,VTotTrib"},
    {"W17", "W17", "VServ,VBC,VISS,VPIS,VCOFINS"},
    {"X03", "X03", "XNome,IE,XEnder,UF,XMun"},
    {"X22", "X22", "Placa,UF,RNTC"},
    {"X33", "X33", "NLacre"},
    {"ZA", "ZA01", "UFEmbarq,XLocEmbarq"},
    {"ZB", "ZB01", "XNEmp,XPed,XCont"},
};

// Records of 1.10 in their order; those absent from kDiferencas110 are as in 2.00.
const char* const kOrdem110 =
    "NOTA FISCAL,A,B,B13,B14,C,C02,C02a,C05,D,E,E02,E03,E05,F,G,H,I,I18,I25,J,K,L,L01,L105,L109,L114,L117,"
    "M,N,N02,N03,N04,N05,N06,N07,N08,N09,N10,O,O07,O10,O11,O08,P,Q,Q02,Q03,Q04,Q05,Q07,Q10,R,R02,R04,S,S02,"
    "S03,S04,S05,S07,S09,T,T02,T04,U,W,W02,W17,W23,X,X03,X04,X05,X11,X18,X22,X26,X33,Y,Y02,Y07,Z,Z04,Z10,ZA,ZB";

const TRegistroTXT kDiferencas110[] = {
    {"A", "B01", "=1.10|^id^"},
    {"B", "B01", "cUF,cNF,NatOp,indPag,mod,serie,nNF,dEmi,dSaiEnt,tpNF,cMunFG,TpImp,TpEmis,CDV,TpAmb,FinNFe,ProcEmi,VerProc"},
    {"C", "C01", "XNome,XFant,IE,IEST,IM,CNAE"},
    {"E", "E01", "XNome,IE,ISUF"},
    {"F", "F01", "CNPJ,XLgr,Nro,XCpl,XBairro,CMun,XMun,UF"},
    {"G", "G01", "CNPJ,XLgr,Nro,XCpl,XBairro,CMun,XMun,UF"},
    {"I", "I01", "CProd,CEAN,XProd,NCM,EXTIPI,Genero,CFOP,UCom,QCom,VUnCom,VProd,CEANTrib,UTrib,QTrib,VUnTrib,VFrete,VSeg,VDesc"},
    {"J", "J01", "TpOp,Chassi,CCor,XCor,Pot,CM3,PesoL,PesoB,NSerie,TpComb,NMotor,CMKG,Dist,RENAVAM,AnoMod,AnoFab,TpPint,TpVeic,EspVeic,VIN,CondVeic,CMod"},
    {"L01", "L01", "CProdANP,CODIF,QTemp"},
    {"N08", "N08", "Orig,CST,VBCST,VICMSST"},
    {"N10", "N10", "Orig,CST,ModBC,VBC,PRedBC,PICMS,VICMS,ModBCST,PMVAST,PRedBCST,VBCST,PICMSST,VICMSST"},
    {"U", "U01", "VBC,VAliq,VISSQN,CMunFG,CListServ"},
};
// clang-format on

using TTabela = QList<TRegistroTXT>;

TTabela Ordenar(const char* ordem, const TTabela& base, const TRegistroTXT* dif, size_t nDif)
{
    QHash<QString, TRegistroTXT> porNome;
    for (const TRegistroTXT& r : base)
        porNome.insert(QString::fromLatin1(r.registro), r);
    for (size_t i = 0; i < nDif; ++i)
        porNome.insert(QString::fromLatin1(dif[i].registro), dif[i]);
    TTabela saida;
    for (const QString& nome : QString::fromLatin1(ordem).split(QLatin1Char(',')))
        saida.append(porNome.value(nome));
    return saida;
}

QString Montar(const TTabela& tabela)
{
    QString texto;
    for (const TRegistroTXT& r : tabela) {
        QString linha = QLatin1Char('<') + QString::fromLatin1(r.rotulo) + QLatin1Char('>');
        linha = linha.leftJustified(8) + QString::fromLatin1(r.registro);
        const QString campos = QString::fromLatin1(r.campos);
        if (campos.startsWith(QLatin1Char('='))) {
            linha += QLatin1Char('|') + campos.mid(1);
        } else if (!campos.isEmpty()) {
            for (const QString& c : campos.split(QLatin1Char(',')))
                linha += QLatin1Char('|') + c + QChar(0x00A8);
        }
        // Letters a to z only: the end marks and the brackets stay as they are.
        for (QChar& c : linha)
            if (c >= u'a' && c <= u'z')
                c = QChar(c.unicode() - 32);
        texto += linha + QLatin1Char('\n');
    }
    return texto;
}

struct TLayouts {
    QString v310, v200, v110;
    TLayouts()
    {
        const TTabela t310(std::begin(kLayout310), std::end(kLayout310));
        const TTabela t200 = Ordenar(kOrdem200, t310, kDiferencas200, std::size(kDiferencas200));
        const TTabela t110 = Ordenar(kOrdem110, t200, kDiferencas110, std::size(kDiferencas110));
        v310 = Montar(t310);
        v200 = Montar(t200);
        v110 = Montar(t110);
    }
};

} // namespace

QString LayoutTXTPorVersao(const QString& Versao)
{
    static const TLayouts layouts;
    if (Versao == QLatin1String("3.10"))
        return layouts.v310;
    if (Versao == QLatin1String("2.00"))
        return layouts.v200;
    if (Versao == QLatin1String("1.10"))
        return layouts.v110;
    return QString();
}
