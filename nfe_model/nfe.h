#pragma once
// In-memory form of one NF-e / NFC-e in the national layout (versions 2.00 to 4.00).
// Plain data: every group is a value member and every list an owning collection,
// so copying a TNFe (or any group) is a deep copy.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstddef>
#include <type_traits>

#include "nfe_model/nfe_enums.h"
#include "nfe_model/owned_collection.h"
#include "nfe_model/proc_nfe.h"
#include "nfe_model/nfe_signature.h"
#include "platform/text/moeda.h"

// Model constants for an address abroad.
inline constexpr int CMUN_EXTERIOR = 9999999;
inline const char* const XMUN_EXTERIOR = "EXTERIOR";
inline const char* const UF_EXTERIOR = "EX";

using TDateTime = QDateTime; // invalid = "not set"

// The model's money (Currency): the platform's four-place fixed-point amount. An amount keeps
// exactly the places it was given (2.675 stays 2.675, not the binary fraction below it), and the
// writer rounds it half away from zero to the places of its element. Whole numbers and doubles
// are taken at their nearest four-place value (a double that is not finite or beyond the range
// raises std::out_of_range); read as a double it gives that value.
class Currency {
public:
    constexpr Currency() = default;
    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    constexpr Currency(T v) : m_(zel::texto::Moeda::DeUnidades(qint64(v) * zel::texto::Moeda::Escala))
    {
    }
    Currency(double v) : m_(DeDouble(v)) {}
    Currency(zel::texto::Moeda m) : m_(m) {}

    operator double() const { return m_.ParaDouble(); }
    // Into a dataset field or query parameter, as the double the column takes.
    operator QVariant() const { return m_.ParaDouble(); }
    zel::texto::Moeda Valor() const { return m_; }

    Currency& operator+=(Currency o)
    {
        m_ += o.m_;
        return *this;
    }
    Currency& operator-=(Currency o)
    {
        m_ -= o.m_;
        return *this;
    }

private:
    static zel::texto::Moeda DeDouble(double v)
    {
        // v * 10^4 computed in double and whole is v's four-place value (below 2^51 the product's
        // rounding error stays under a quarter); anything else is rounded exactly.
        const double u = v * double(zel::texto::Moeda::Escala);
        if (u > -2251799813685248.0 && u < 2251799813685248.0 && u == double(qint64(u)))
            return zel::texto::Moeda::DeUnidades(qint64(u));
        return DeDoubleExato(v);
    }
    static zel::texto::Moeda DeDoubleExato(double v);
    zel::texto::Moeda m_;
};

struct TInfNFe {
    QString ID;
    // Layout version; 2.00 while not set.
    double Versao() const { return FVersao > 0 ? FVersao : 2.0; }
    void SetVersao(double v) { FVersao = v; }
    // versao="4.00" style attribute text.
    QString VersaoStr() const;
    double FVersao = 0;
};

struct TRefNF {
    int cUF = 0;
    QString AAMM, CNPJ;
    int modelo = 0, serie = 0, nNF = 0;
};

struct TRefNFP {
    int cUF = 0;
    QString AAMM, CNPJCPF, IE, modelo;
    int serie = 0, nNF = 0;
};

struct TRefECF {
    TdcECFModRef modelo{};
    QString nECF, nCOO;
};

struct TNFrefCollectionItem {
    QString refNFe, refCTe;
    TRefNF RefNF;
    TRefNFP RefNFP;
    TRefECF RefECF;
};
using TNFrefCollection = nfe::TOwnedCollection<TNFrefCollectionItem>;

struct TIde {
    int cUF = 0;
    int cNF = 0;
    QString natOp;
    TdcIndicadorPagamento indPag{};
    int modelo = 0, serie = 0, nNF = 0;
    TDateTime dEmi, dSaiEnt, hSaiEnt;
    TdcTipoNFe tpNF{};
    TdcDestinoOperacao idDest{};
    int cMunFG = 0;
    TNFrefCollection NFref;
    TdcTipoImpressao tpImp{};
    TdcTipoEmissao tpEmis{};
    int cDV = 0;
    TdcTipoAmbiente tpAmb{};
    TdcFinalidadeNFe finNFe{};
    TdcConsumidorFinal indFinal{};
    TdcPresencaComprador indPres{};
    TdcProcessoEmissao procEmi{};
    QString verProc;
    TDateTime dhCont;
    QString xJust;
};

struct TEndereco {
    QString xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    QString xMun, UF;
    int CEP = 0;
    int cPais = 0;
    QString xPais;
    QString fone;
};
using TenderEmit = TEndereco;
using TenderDest = TEndereco;

struct TEmit {
    QString CNPJCPF, xNome, xFant;
    TenderEmit EnderEmit;
    QString IE, IEST, IM, CNAE;
    TdcCRT CRT = crtRegimeNormal;
};

struct TAvulsa {
    QString CNPJ, xOrgao, matr, xAgente, fone, UF, nDAR;
    TDateTime dEmi;
    Currency vDAR = 0;
    QString repEmi;
    TDateTime dPag;
};

struct TDest {
    QString CNPJCPF;
    QString idEstrangeiro;
    QString xNome;
    TenderDest EnderDest;
    TdcindIEDest indIEDest{};
    QString IE, ISUF, IM, Email;
};

struct TLocal {
    QString CNPJCPF, xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    QString xMun, UF;
};
using TRetirada = TLocal;
using TEntrega = TLocal;

struct TautXMLCollectionItem {
    QString CNPJCPF;
};
using TautXMLCollection = nfe::TOwnedCollection<TautXMLCollectionItem>;

// ---- product -------------------------------------------------------------

struct TNVECollectionItem {
    QString NVE;
};
using TNVECollection = nfe::TOwnedCollection<TNVECollectionItem>;

struct TAdiCollectionItem {
    int nAdicao = 0, nSeqAdi = 0;
    QString cFabricante;
    Currency vDescDI = 0;
    QString nDraw;
};
using TAdiCollection = nfe::TOwnedCollection<TAdiCollectionItem>;

struct TDICollectionItem {
    QString nDi;
    TDateTime dDi;
    QString xLocDesemb, UFDesemb;
    TDateTime dDesemb;
    TdcTipoViaTransp tpViaTransp{};
    Currency vAFRMM = 0;
    TdcTipoIntermedio tpIntermedio{};
    QString CNPJ, UFTerceiro, cExportador;
    TAdiCollection adi;
};
using TDICollection = nfe::TOwnedCollection<TDICollectionItem>;

struct TdetExportCollectionItem {
    QString nDraw, nRE, chNFe;
    Currency qExport = 0;
};
using TdetExportCollection = nfe::TOwnedCollection<TdetExportCollectionItem>;

struct TrastroCollectionItem {
    QString nLote;
    Currency qLote = 0;
    TDateTime dFab, dVal;
    QString cAgreg;
};
using TrastroCollection = nfe::TOwnedCollection<TrastroCollectionItem>;

struct TveicProd {
    TdcTipoOperacao tpOP{};
    QString chassi, cCor, xCor, pot, Cilin, pesoL, pesoB, nSerie, tpComb;
    QString CombDescricao() const;
    QString nMotor, CMT, dist;
    int anoMod = 0, anoFab = 0;
    QString tpPint;
    int tpVeic = 0, espVeic = 0;
    QString VIN;
    TdcCondicaoVeiculo condVeic{};
    QString cMod, cCorDENATRAN;
    int lota = 0, tpRest = 0;
};

struct TmedCollectionItem {
    QString cProdANVISA, nLote;
    Currency qLote = 0;
    TDateTime dFab, dVal;
    Currency vPMC = 0;
};
using TmedCollection = nfe::TOwnedCollection<TmedCollectionItem>;

struct TarmaCollectionItem {
    TdcTipoArma tpArma{};
    QString nSerie, nCano, descr;
};
using TarmaCollection = nfe::TOwnedCollection<TarmaCollectionItem>;

struct TCIDE {
    Currency qBCProd = 0, vAliqProd = 0, vCIDE = 0;
};
struct TICMSComb {
    Currency vBCICMS = 0, vICMS = 0, vBCICMSST = 0, vICMSST = 0;
};
struct TICMSInter {
    Currency vBCICMSSTDest = 0, vICMSSTDest = 0;
};
struct TICMSCons {
    Currency vBCICMSSTCons = 0, vICMSSTCons = 0;
    QString UFcons;
};
struct Tencerrante {
    int nBico = 0, nBomba = 0, nTanque = 0;
    Currency vEncIni = 0, vEncFin = 0;
};

struct TComb {
    int cProdANP = 0;
    Currency pMixGN = 0;
    QString descANP;
    Currency pGLP = 0, pGNn = 0, pGNi = 0, vPart = 0;
    QString CODIF;
    Currency qTemp = 0;
    QString UFcons;
    TCIDE CIDE;
    TICMSComb ICMS;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
};

struct TProd {
    QString cProd;
    int nItem = 0;
    QString cEAN, xProd, NCM;
    TNVECollection NVE;
    QString EXTIPI;
    QString CFOP;
    QString uCom;
    Currency qCom = 0;
    double vUnCom = 0;
    Currency vProd = 0;
    QString cEANTrib, uTrib;
    Currency qTrib = 0;
    double vUnTrib = 0;
    Currency vFrete = 0, vSeg = 0, vDesc = 0, vOutro = 0;
    TdcIndicadorTotal IndTot{};
    TDICollection DI;
    QString xPed, nItemPed;
    TdetExportCollection detExport;
    TrastroCollection rastro;
    TveicProd veicProd;
    TmedCollection med;
    TarmaCollection arma;
    TComb comb;
    QString nRECOPI, nFCI, CEST;
    TdcIndEscala indEscala{};
    QString CNPJFab, cBenef;
};

// ---- taxes ---------------------------------------------------------------

struct TICMS {
    TdcOrigemMercadoria orig{};
    TdcCSTIcms CST{};
    TdcCSOSNIcms CSOSN{};
    TdcDeterminacaoBaseIcms modBC{};
    Currency pRedBC = 0, vBC = 0, pICMS = 0, vICMS = 0;
    TdcDeterminacaoBaseIcmsST modBCST{};
    Currency pMVAST = 0, pRedBCST = 0, vBCST = 0, pICMSST = 0, vICMSST = 0;
    QString UFST;
    Currency pBCOp = 0, vBCSTRet = 0, vICMSSTRet = 0;
    TdcMotivoDesoneracaoICMS motDesICMS{};
    Currency pCredSN = 0, vCredICMSSN = 0, vBCSTDest = 0, vICMSSTDest = 0, vICMSDeson = 0, vICMSOp = 0,
             pDif = 0, vICMSDif = 0, vBCFCP = 0, pFCP = 0, vFCP = 0, vBCFCPST = 0, pFCPST = 0,
             vFCPST = 0, vBCFCPSTRet = 0, pFCPSTRet = 0, vFCPSTRet = 0, pST = 0;
    // "1" when the exemption (vICMSDeson) is taken off the item's value and the note's total, "0"
    // when not; empty where the note does not say (layouts before the field).
    QString indDeduzDeson;
    // The monophase fuel groups (ICMS02, ICMS15, ICMS53, ICMS61), read from suppliers' notes: the
    // quantity taxed, the rate per unit (ad rem) and the tax, of the operation's own ICMS, of the
    // ICMS withheld and of the ICMS withheld before; the reduction of the rate and its reason; the
    // deferred part.
    Currency qBCMono = 0, adRemICMS = 0, vICMSMono = 0, qBCMonoReten = 0, adRemICMSReten = 0, vICMSMonoReten = 0,
             pRedAdRem = 0, vICMSMonoOp = 0, vICMSMonoDif = 0, qBCMonoRet = 0, adRemICMSRet = 0, vICMSMonoRet = 0;
    int motRedAdRem = 0;
};

struct TIPI {
    QString clEnq, CNPJProd, cSelo;
    int qSelo = 0;
    QString cEnq;
    TdcCstIpi CST{};
    Currency vBC = 0, qUnid = 0, vUnid = 0, pIPI = 0, vIPI = 0;
};

struct TII {
    Currency vBc = 0, vDespAdu = 0, vII = 0, vIOF = 0;
};

struct TPIS {
    TdcCstPis CST{};
    Currency vBC = 0, pPIS = 0, vPIS = 0, qBCProd = 0, vAliqProd = 0;
};

struct TPISST {
    Currency vBc = 0, pPis = 0, qBCProd = 0, vAliqProd = 0, vPIS = 0;
};

struct TCOFINS {
    TdcCstCofins CST{};
    Currency vBC = 0, pCOFINS = 0, vCOFINS = 0, vBCProd = 0, vAliqProd = 0, qBCProd = 0;
};

struct TCOFINSST {
    Currency vBC = 0, pCOFINS = 0, qBCProd = 0, vAliqProd = 0, vCOFINS = 0;
};

struct TISSQN {
    Currency vBC = 0, vAliq = 0, vISSQN = 0;
    int cMunFG = 0;
    QString cListServ;
    TdcISSQNcSitTrib cSitTrib{};
    Currency vDeducao = 0, vOutro = 0, vDescIncond = 0, vDescCond = 0;
    TdcindISSRet indISSRet{};
    Currency vISSRet = 0;
    TdcindISS indISS{};
    QString cServico;
    int cMun = 0, cPais = 0;
    QString nProcesso;
    TdcindIncentivo indIncentivo{};
};

struct TICMSUFDest {
    Currency vBCUFDest = 0, vBCFCPUFDest = 0, pFCPUFDest = 0, pICMSUFDest = 0, pICMSInter = 0,
             pICMSInterPart = 0, vFCPUFDest = 0, vICMSUFDest = 0, vICMSUFRemet = 0;
};

struct TImposto {
    Currency vTotTrib = 0;
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
};

struct TDetCollectionItem {
    TProd Prod;
    TImposto Imposto;
    Currency pDevol = 0;
    Currency vIPIDevol = 0;
    QString infAdProd;

    // A service: its NF-e carries the ISSQN group in place of the ICMS and import tax groups (from
    // layout 3.10 on a service list item is enough). Its value is the note's vServ, and its PIS and
    // COFINS are totalled in ISSQNtot, not in ICMSTot.
    bool Servico(double versao) const;

    // A note's items are made and dropped together, note after note: their blocks (a few
    // kilobytes each) are kept on the thread for the next ones instead of going back to the
    // heap, which would merge and trim them and fetch them again for the next note.
    static void* operator new(std::size_t tamanho);
    static void operator delete(void* p, std::size_t tamanho) noexcept;
};
using TDetCollection = nfe::TOwnedCollection<TDetCollectionItem>;

// ---- totals, transport, billing, payment -------------------------------

struct TICMSTot {
    Currency vBC = 0, vICMS = 0, vICMSDeson = 0, vFCPUFDest = 0, vICMSUFDest = 0, vICMSUFRemet = 0,
             vFCP = 0, vBCST = 0, vST = 0, vFCPST = 0, vFCPSTRet = 0, vProd = 0, vFrete = 0, vSeg = 0,
             vDesc = 0, vII = 0, vIPI = 0, vIPIDevol = 0, vPIS = 0, vCOFINS = 0, vOutro = 0, vNF = 0,
             vTotTrib = 0;
    // The monophase fuel totals, read from suppliers' notes.
    Currency qBCMono = 0, vICMSMono = 0, qBCMonoReten = 0, vICMSMonoReten = 0, qBCMonoRet = 0, vICMSMonoRet = 0;
};

struct TISSQNtot {
    Currency vServ = 0, vBC = 0, vISS = 0, vPIS = 0, vCOFINS = 0;
    TDateTime dCompet;
    Currency vDeducao = 0, vOutro = 0, vDescIncond = 0, vDescCond = 0, vISSRet = 0;
    TdcRegTribISSQN cRegTrib{};
};

struct TretTrib {
    Currency vRetPIS = 0, vRetCOFINS = 0, vRetCSLL = 0, vBCIRRF = 0, vIRRF = 0, vBCRetPrev = 0,
             vRetPrev = 0;
};

struct TTotal {
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
};

struct TTransporta {
    QString CNPJCPF, xNome, IE, xEnder, xMun, UF;
};

struct TretTransp {
    Currency vServ = 0, vBCRet = 0, pICMSRet = 0, vICMSRet = 0;
    QString CFOP;
    int cMunFG = 0;
};

struct TveicTransp {
    QString placa, UF, RNTC;
};

struct TreboqueCollectionItem {
    QString placa, UF, RNTC;
};
using TreboqueCollection = nfe::TOwnedCollection<TreboqueCollectionItem>;

struct TLacresCollectionItem {
    QString nLacre;
};
using TLacresCollection = nfe::TOwnedCollection<TLacresCollectionItem>;

struct TVolCollectionItem {
    int qVol = 0;
    QString esp, marca, nVol;
    Currency pesoL = 0, pesoB = 0;
    TLacresCollection Lacres;
};
using TVolCollection = nfe::TOwnedCollection<TVolCollectionItem>;

struct TTransp {
    TdcModalidadeFrete modFrete{};
    TTransporta Transporta;
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection Vol;
    TreboqueCollection Reboque;
    QString vagao, balsa;
};

struct TFat {
    QString nFat;
    Currency vOrig = 0, vDesc = 0, vLiq = 0;
};

struct TDupCollectionItem {
    QString nDup;
    TDateTime dVenc;
    Currency vDup = 0;
};
using TDupCollection = nfe::TOwnedCollection<TDupCollectionItem>;

struct TCobr {
    TFat Fat;
    TDupCollection Dup;
};

struct TpagCollectionItem {
    TdcIndicadorPagamento indPag{};   // 4.00 carries it here (absent reads as at sight)
    TdcFormaPagamento tPag{};
    Currency vPag = 0;
    TtpIntegra tpIntegra{};
    QString CNPJ;
    TdcBandeiraCartao tBand{};
    QString cAut;
};

class TpagCollection : public nfe::TOwnedCollection<TpagCollectionItem> {
public:
    Currency vTroco = 0;
};

struct TobsCollectionItem {
    QString xCampo, xTexto;
};
using TobsContCollectionItem = TobsCollectionItem;
using TobsFiscoCollectionItem = TobsCollectionItem;
using TobsContCollection = nfe::TOwnedCollection<TobsCollectionItem>;
using TobsFiscoCollection = nfe::TOwnedCollection<TobsCollectionItem>;

struct TprocRefCollectionItem {
    QString nProc;
    TdcIndicadorProcesso indProc{};
};
using TprocRefCollection = nfe::TOwnedCollection<TprocRefCollectionItem>;

struct TInfAdic {
    QString infAdFisco, infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;
};

struct TExporta {
    QString UFembarq, xLocEmbarq, UFSaidaPais, xLocExporta, xLocDespacho;
};

struct TCompra {
    QString xNEmp, xPed, xCont;
};

struct TForDiaCollectionItem {
    int dia = 0;
    Currency qtde = 0;
};
using TForDiaCollection = nfe::TOwnedCollection<TForDiaCollectionItem>;

struct TDeducCollectionItem {
    QString xDed;
    Currency vDed = 0;
};
using TDeducCollection = nfe::TOwnedCollection<TDeducCollectionItem>;

struct TCana {
    QString safra, ref;
    TForDiaCollection fordia;
    double qTotMes = 0, qTotAnt = 0, qTotGer = 0;
    TDeducCollection deduc;
    Currency vFor = 0, vTotDed = 0, vLiqFor = 0;
};

struct TinfNFeSupl {
    QString qrCode, urlChave;
};

// The document root. Copying (or Assign) gives an independent deep copy.
class TNFe {
public:
    TNFe();
    void Assign(const TNFe& source) { *this = source; }

    // Fills this document from an NF-e or nfeProc XML text; reader errors reach the caller.
    void SetXMLString(const QByteArray& xml);

    TInfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TautXMLCollection autXML;
    TDetCollection Det;
    TTotal Total;
    TTransp Transp;
    TCobr Cobr;
    TpagCollection pag;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TinfNFeSupl infNFeSupl;
    TNFeSignature signature;
    TProcNFe procNFe;
};
