/*
 * Holds the data of block C as a tree of passive objects, with TRegistroC001 at the root, ten
 * top-level lists in it and further lists inside the records. TBloco_C appends through its New
 * methods, below the newest parent of the kind, and its WriteRegistro methods take each parent to
 * write what hangs below it. Records must therefore be created depth first: a parent, its
 * children, then the next parent. Apart from starting values and one search in the C400 list there
 * is no logic here, so totals and counts stay as the caller sets them. A pass empties the
 * top-level lists it wrote, so a family must be complete before it.
 */
#pragma once
// The records of EFD block C that this system fills: the goods documents (C100 with C101 to C197),
// the daily summaries of sales notes and the sales notes (C300 to C390), the fiscal-printer records
// (C400 to C495), the energy, water and gas bills (C500 to C590), the consolidations and electronic
// supply notes (C600 to C791) and the electronic fiscal coupons (C800 to C890). One class per record, fields in the order they are written; children in
// owning lists named after the record. Money is fixed point with four places.
#include "platform/text/moeda.h"
#include "sped/efd/efd_txt.h"

#include <QDate>
#include <QString>

using TMoedaEFD = zel::texto::Moeda;

// --- C100 family ------------------------------------------------------------------------------

class TRegistroC101 : public TRegistroEFD {
public:
    TMoedaEFD VL_FCP_UF_DEST, VL_ICMS_UF_DEST, VL_ICMS_UF_REM;
};

class TRegistroC105 : public TRegistroEFD {
public:
    // The enum gets an explicit start value because a plain enum member without one would be
    // indeterminate; a C105 left untouched therefore reads as toCombustiveisLubrificantes, not as
    // unset.
    TVorqIndOperST OPER = toCombustiveisLubrificantes;
    QString UF;
};

class TRegistroC111 : public TRegistroEFD {
public:
    QString NUM_PROC;
    TVorqOrigemProcesso IND_PROC = opSefaz;
};

class TRegistroC112 : public TRegistroEFD {
public:
    TVorqDoctoArrecada COD_DA = daEstadualArrecadacao;
    QString UF, NUM_DA, COD_AUT;
    TMoedaEFD VL_DA;
    // A default QDate is null, so either date can be told apart from a real one until it is
    // filled.
    QDate DT_VCTO, DT_PGTO;
};

class TRegistroC113 : public TRegistroEFD {
public:
    // These start values are constants, not taken from the C100 above, so the two indicators have
    // to be set for the referred document itself.
    TVorqIndOper IND_OPER = tpEntradaAquisicao;
    TVorqIndEmit IND_EMIT = edEmissaoPropria;
    QString COD_PART, COD_MOD, SER, SUB, NUM_DOC;
    QDate DT_DOC;
    QString CHV_DOCe; // written from layout 011 on
};

class TRegistroC114 : public TRegistroEFD {
public:
    QString COD_MOD, ECF_FAB, ECF_CX, NUM_DOC;
    QDate DT_DOC;
};

class TRegistroC115 : public TRegistroEFD {
public:
    TVorqTipoTransporte IND_CARGA = ttRodoviario;
    // CNPJ and CPF have separate fields on both sides (COL and ENTG), unlike the single CNPJ_CPF
    // of C350. As strings they keep leading zeros that an integer would drop.
    QString CNPJ_COL, IE_COL, CPF_COL, COD_MUN_COL, CNPJ_ENTG, IE_ENTG, CPF_ENTG, COD_MUN_ENTG;
};

class TRegistroC116 : public TRegistroEFD {
public:
    QString COD_MOD, NR_SAT, CHV_CFE, NUM_CFE;
    QDate DT_DOC;
};

using TRegistroC111List = TListaRegistrosEFD<TRegistroC111>;
using TRegistroC112List = TListaRegistrosEFD<TRegistroC112>;
using TRegistroC113List = TListaRegistrosEFD<TRegistroC113>;
using TRegistroC114List = TListaRegistrosEFD<TRegistroC114>;
using TRegistroC115List = TListaRegistrosEFD<TRegistroC115>;
using TRegistroC116List = TListaRegistrosEFD<TRegistroC116>;

// Second level of the C100 family and parent of six lists. RegistroC111New to RegistroC116New
// append under the newest C110, so its children must be created before the next C110 is added;
// after that they would land under the new one.
class TRegistroC110 : public TRegistroEFD {
public:
    QString COD_INF, TXT_COMPL;
    TRegistroC111List RegistroC111;
    TRegistroC112List RegistroC112;
    TRegistroC113List RegistroC113;
    TRegistroC114List RegistroC114;
    TRegistroC115List RegistroC115;
    TRegistroC116List RegistroC116;
};

class TRegistroC120 : public TRegistroEFD {
public:
    TVorqDoctoImporta COD_DOC_IMP = diImportacao;
    QString NUM_DOC__IMP; // the line's NUM_DOC_IMP
    TMoedaEFD PIS_IMP, COFINS_IMP;
    QString NUM_ACDRAW;
};

class TRegistroC130 : public TRegistroEFD {
public:
    TMoedaEFD VL_SERV_NT, VL_BC_ISSQN, VL_ISSQN, VL_BC_IRRF, VL_IRRF, VL_BC_PREV, VL_PREV;
};

class TRegistroC141 : public TRegistroEFD {
public:
    QString NUM_PARC;
    QDate DT_VCTO;
    TMoedaEFD VL_PARC;
};
using TRegistroC141List = TListaRegistrosEFD<TRegistroC141>;

// Header of a group of instalments, each of which is a C141 in the owned list.
class TRegistroC140 : public TRegistroEFD {
public:
    TVorqIndEmit IND_EMIT = edEmissaoPropria;
    TVorqTipoTitulo IND_TIT = tcDuplicata;
    QString DESC_TIT, NUM_TIT;
    // Set by the caller and not derived from RegistroC141, so the two must be kept in step by
    // hand: with three C141 in the list, this should be 3.
    int QTD_PARC = 0;
    TMoedaEFD VL_TIT;
    TRegistroC141List RegistroC141;
};

class TRegistroC160 : public TRegistroEFD {
public:
    QString COD_PART, VEIC_ID;
    int QTD_VOL = 0;
    // Weights use the four-place fixed point type as well, so 12.5 and 0.0005 fit but a fifth
    // decimal does not.
    TMoedaEFD PESO_BRT, PESO_LIQ;
    QString UF_ID;
};

class TRegistroC165 : public TRegistroEFD {
public:
    // HORA and TEMPER are kept as text, so this class checks neither their form nor their range;
    // the caller delivers them ready.
    QString COD_PART, VEIC_ID, COD_AUT, NR_PASSE, HORA, TEMPER;
    int QTD_VOL = 0;
    TMoedaEFD PESO_BRT, PESO_LIQ;
    QString NOM_MOT, CPF, UF_ID;
};

class TRegistroC171 : public TRegistroEFD {
public:
    QString NUM_TANQUE;
    // A double and not TMoedaEFD, so a quantity is not cut to four places on its way in: 0.00123
    // stays as it is, where four places would leave 0.0012.
    double QTDE = 0;
};

class TRegistroC172 : public TRegistroEFD {
public:
    TMoedaEFD VL_BC_ISSQN, ALIQ_ISSQN, VL_ISSQN;
};

class TRegistroC173 : public TRegistroEFD {
public:
    QString LOTE_MED;
    double QTD_ITEM = 0;
    QDate DT_FAB, DT_VAL;
    // Neither indicator has a start value meaning "not given": an untouched record already reads
    // as bmCalcTabeladoSugerido and tpSimilar, so both should be set on purpose.
    TVorqTipoBaseMedicamento IND_MED = bmCalcTabeladoSugerido;
    TVorqTipoProduto TP_PROD = tpSimilar;
    TMoedaEFD VL_TAB_MAX;
};

class TRegistroC174 : public TRegistroEFD {
public:
    TVorqTipoArmaFogo IND_ARM = tafPermitido;
    QString NUM_ARM, DESCR_COMPL;
};

class TRegistroC175 : public TRegistroEFD {
public:
    TVorqIndVeicOper IND_VEIC_OPER = tovVendaPConcess;
    QString CNPJ, UF, CHASSI_VEIC;
};

class TRegistroC176 : public TRegistroEFD {
public:
    QString COD_MOD_ULT_E, NUM_DOC_ULT_E, SER_ULT_E;
    QDate DT_ULT_E;
    QString COD_PART_ULT_E;
    // These three are double, while the unit values of the later fields are fixed point. A unit
    // value of 1.23444 survives here but becomes 1.2344 in a TMoedaEFD, so moving a value between
    // the two groups can lose digits.
    double QUANT_ULT_E = 0, VL_UNIT_ULT_E = 0, VL_UNIT_BC_ST = 0;
    // from 2017 on
    QString CHAVE_NFE_ULT_E, NUM_ITEM_ULT_E;
    TMoedaEFD VL_UNIT_BC_ICMS_ULT_E, ALIQ_ICMS_ULT_E, VL_UNIT_LIMITE_BC_ICMS_ULT_E, VL_UNIT_ICMS_ULT_E, ALIQ_ST_ULT_E,
        VL_UNIT_RES;
    QString COD_RESP_RET, COD_MOT_RES, CHAVE_NFE_RET, COD_PART_NFE_RET, SER_NFE_RET, NUM_NFE_RET, ITEM_NFE_RET, COD_DA,
        NUM_DA;
};

class TRegistroC177 : public TRegistroEFD {
public:
    QString COD_SELO_IPI;
    TMoedaEFD QT_SELO_IPI;
};

class TRegistroC178 : public TRegistroEFD {
public:
    QString CL_ENQ;
    TMoedaEFD VL_UNID;
    double QUANT_PAD = 0;
};

class TRegistroC179 : public TRegistroEFD {
public:
    TMoedaEFD BC_ST_ORIG_DEST, ICMS_ST_REP, ICMS_ST_COMPL, BC_RET, ICMS_RET;
};

using TRegistroC171List = TListaRegistrosEFD<TRegistroC171>;
using TRegistroC172List = TListaRegistrosEFD<TRegistroC172>;
using TRegistroC173List = TListaRegistrosEFD<TRegistroC173>;
using TRegistroC174List = TListaRegistrosEFD<TRegistroC174>;
using TRegistroC175List = TListaRegistrosEFD<TRegistroC175>;
using TRegistroC176List = TListaRegistrosEFD<TRegistroC176>;
using TRegistroC177List = TListaRegistrosEFD<TRegistroC177>;
using TRegistroC178List = TListaRegistrosEFD<TRegistroC178>;
using TRegistroC179List = TListaRegistrosEFD<TRegistroC179>;

// One item of a C100 and itself the parent of nine lists. RegistroC171New to RegistroC179New
// append under the newest item: after items 1 and 2 are created, a new C171 belongs to item 2, and
// item 1 can no longer be reached that way.
class TRegistroC170 : public TRegistroEFD {
public:
    QString NUM_ITEM, COD_ITEM, DESCR_COMPL;
    double QTD = 0;
    QString UNID;
    TMoedaEFD VL_ITEM, VL_DESC;
    // The start value says mfSim, so an item without physical movement has to be marked
    // explicitly.
    TVorqIndMovFisica IND_MOV = mfSim;
    QString CST_ICMS, CFOP, COD_NAT;
    TMoedaEFD VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_BC_ICMS_ST, ALIQ_ST, VL_ICMS_ST;
    TVorqApuracaoIPI IND_APUR = iaMensal;
    QString CST_IPI, COD_ENQ;
    TMoedaEFD VL_BC_IPI, ALIQ_IPI, VL_IPI;
    QString CST_PIS;
    TMoedaEFD VL_BC_PIS, ALIQ_PIS_PERC;
    // PIS can be stated by percentage (VL_BC_PIS, ALIQ_PIS_PERC) or by quantity (these two). The
    // pair here is double because a rate per unit can need more than four places. VL_PIS is stored
    // separately and not calculated from either pair.
    double QUANT_BC_PIS = 0, ALIQ_PIS_R = 0;
    TMoedaEFD VL_PIS;
    QString CST_COFINS;
    TMoedaEFD VL_BC_COFINS, ALIQ_COFINS_PERC;
    // Same split as for PIS: this pair goes with a rate per quantity, the fixed point pair above
    // with a percentage, and VL_COFINS is filled by the caller.
    double QUANT_BC_COFINS = 0, ALIQ_COFINS_R = 0;
    TMoedaEFD VL_COFINS;
    QString COD_CTA;
    TRegistroC171List RegistroC171;
    TRegistroC172List RegistroC172;
    TRegistroC173List RegistroC173;
    TRegistroC174List RegistroC174;
    TRegistroC175List RegistroC175;
    TRegistroC176List RegistroC176;
    TRegistroC177List RegistroC177;
    TRegistroC178List RegistroC178;
    TRegistroC179List RegistroC179;
};

class TRegistroC190 : public TRegistroEFD {
public:
    QString CST_ICMS, CFOP;
    // Order matters when comparing with the other summaries: here VL_RED_BC comes after the ST
    // values and is followed by VL_IPI, a field that C590, C690 and C790 do not have.
    TMoedaEFD ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_RED_BC, VL_IPI;
    QString COD_OBS;
};

class TRegistroC197 : public TRegistroEFD {
public:
    QString COD_AJ, DESCR_COMPL_AJ, COD_ITEM;
    TMoedaEFD VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_OUTROS;
};
using TRegistroC197List = TListaRegistrosEFD<TRegistroC197>;

// Owns its C197 adjustments; a C197 is appended under the newest C195, so that one must exist
// first.
class TRegistroC195 : public TRegistroEFD {
public:
    QString COD_OBS, TXT_COMPL;
    TRegistroC197List RegistroC197;
};

using TRegistroC101List = TListaRegistrosEFD<TRegistroC101>;
using TRegistroC105List = TListaRegistrosEFD<TRegistroC105>;
using TRegistroC110List = TListaRegistrosEFD<TRegistroC110>;
using TRegistroC120List = TListaRegistrosEFD<TRegistroC120>;
using TRegistroC130List = TListaRegistrosEFD<TRegistroC130>;
using TRegistroC140List = TListaRegistrosEFD<TRegistroC140>;
using TRegistroC160List = TListaRegistrosEFD<TRegistroC160>;
using TRegistroC165List = TListaRegistrosEFD<TRegistroC165>;
using TRegistroC170List = TListaRegistrosEFD<TRegistroC170>;
using TRegistroC190List = TListaRegistrosEFD<TRegistroC190>;
using TRegistroC195List = TListaRegistrosEFD<TRegistroC195>;

// Root of the largest family, with eleven child lists held by value, so freeing a C100 frees
// everything below it. It is also the record handed to OnCheckRegistroC100, whose handler can drop
// it from a pass together with its children and counts.
class TRegistroC100 : public TRegistroEFD {
public:
    TVorqIndOper IND_OPER = tpEntradaAquisicao;
    TVorqIndEmit IND_EMIT = edEmissaoPropria;
    QString COD_PART, COD_MOD;
    // Starts as sdRegular, so a document in another situation has to be marked by the caller
    // before the pass.
    TVorqCodSit COD_SIT = sdRegular;
    QString SER, NUM_DOC, CHV_NFE;
    QDate DT_DOC, DT_E_S;
    TMoedaEFD VL_DOC;
    TVorqIndPgto IND_PGTO = tpVista;
    TMoedaEFD VL_DESC, VL_ABAT_NT, VL_MERC;
    TVorqIndFrt IND_FRT = tfPorContaEmitente;
    TMoedaEFD VL_FRT, VL_SEG, VL_OUT_DA, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_IPI, VL_PIS, VL_COFINS,
        VL_PIS_ST, VL_COFINS_ST;
    TRegistroC101List RegistroC101;
    TRegistroC105List RegistroC105;
    TRegistroC110List RegistroC110;
    TRegistroC120List RegistroC120;
    TRegistroC130List RegistroC130;
    TRegistroC140List RegistroC140;
    TRegistroC160List RegistroC160;
    TRegistroC165List RegistroC165;
    TRegistroC170List RegistroC170;
    TRegistroC190List RegistroC190;
    TRegistroC195List RegistroC195;
};
using TRegistroC100List = TListaRegistrosEFD<TRegistroC100>;

// --- C300 / C350: sales-note summaries and sales notes ------------------------------------------

class TRegistroC310 : public TRegistroEFD {
public:
    QString NUM_DOC_CANC;
};

class TRegistroC321 : public TRegistroEFD {
public:
    QString COD_ITEM;
    double QTD = 0;
    QString UNID;
    TMoedaEFD VL_ITEM, VL_DESC, VL_BC_ICMS, VL_ICMS, VL_PIS, VL_COFINS;
};
using TRegistroC310List = TListaRegistrosEFD<TRegistroC310>;
using TRegistroC321List = TListaRegistrosEFD<TRegistroC321>;

// Middle level between C300 and C321: it carries the summary values, while the items behind them
// sit in its own list. Nothing here checks that the items add up to the summary.
class TRegistroC320 : public TRegistroEFD {
public:
    QString CST_ICMS, CFOP;
    TMoedaEFD ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_RED_BC;
    QString COD_OBS;
    TRegistroC321List RegistroC321;
};
using TRegistroC320List = TListaRegistrosEFD<TRegistroC320>;

// Has two branches: C310 is a flat list, while C320 leads on to C321. A C321 needs a C320 first,
// not just a C300.
class TRegistroC300 : public TRegistroEFD {
public:
    QString COD_MOD, SER, SUB, NUM_DOC_INI, NUM_DOC_FIN;
    QDate DT_DOC;
    TMoedaEFD VL_DOC, VL_PIS, VL_COFINS;
    QString COD_CTA;
    TRegistroC310List RegistroC310;
    TRegistroC320List RegistroC320;
};
using TRegistroC300List = TListaRegistrosEFD<TRegistroC300>;

class TRegistroC370 : public TRegistroEFD {
public:
    QString NUM_ITEM, COD_ITEM;
    double QTD = 0;
    QString UNID;
    TMoedaEFD VL_ITEM, VL_DESC;
};

class TRegistroC390 : public TRegistroEFD {
public:
    QString CST_ICMS, CFOP;
    TMoedaEFD ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_RED_BC;
    QString COD_OBS;
};
using TRegistroC370List = TListaRegistrosEFD<TRegistroC370>;
using TRegistroC390List = TListaRegistrosEFD<TRegistroC390>;

// Parent of two independent lists, the items (C370) and the summaries (C390); they are siblings,
// so the order in which the two kinds are created does not change where they hang.
class TRegistroC350 : public TRegistroEFD {
public:
    QString SER, SUB_SER, NUM_DOC;
    QDate DT_DOC;
    QString CNPJ_CPF;
    TMoedaEFD VL_MERC, VL_DOC, VL_DESC, VL_PIS, VL_COFINS;
    QString COD_CTA;
    TRegistroC370List RegistroC370;
    TRegistroC390List RegistroC390;
};
using TRegistroC350List = TListaRegistrosEFD<TRegistroC350>;

// --- C400 / C495: fiscal printers --------------------------------------------------------------

class TRegistroC410 : public TRegistroEFD {
public:
    TMoedaEFD VL_PIS, VL_COFINS;
};

class TRegistroC425 : public TRegistroEFD {
public:
    QString COD_ITEM;
    double QTD = 0;
    QString UNID;
    TMoedaEFD VL_ITEM, VL_PIS, VL_COFINS;
};
using TRegistroC425List = TListaRegistrosEFD<TRegistroC425>;

// Third level below C400 and C405, and parent of the C425 items.
class TRegistroC420 : public TRegistroEFD {
public:
    QString COD_TOT_PAR;
    TMoedaEFD VLR_ACUM_TOT;
    // Zero is also the start value, so a total numbered 0 cannot be told from one whose number was
    // not set.
    int NR_TOT = 0;
    QString DESCR_NR_TOT;
    TRegistroC425List RegistroC425;
};

class TRegistroC470 : public TRegistroEFD {
public:
    QString COD_ITEM;
    // The cancelled quantity has its own field and is not subtracted from QTD here.
    double QTD = 0, QTD_CANC = 0;
    QString UNID;
    TMoedaEFD VL_ITEM;
    QString CST_ICMS, CFOP;
    TMoedaEFD ALIQ_ICMS, VL_PIS, VL_COFINS;
};
using TRegistroC470List = TListaRegistrosEFD<TRegistroC470>;

// A coupon with its C470 items. Its line has only a write event in TEventsBloco_C, while C470 also
// has the before and after events, so extra lines can be hung around the items but not around the
// coupon.
class TRegistroC460 : public TRegistroEFD {
public:
    QString COD_MOD;
    TVorqCodSit COD_SIT = sdRegular;
    QString NUM_DOC;
    QDate DT_DOC;
    TMoedaEFD VL_DOC, VL_PIS, VL_COFINS;
    QString CPF_CNPJ, NOM_ADQ;
    TRegistroC470List RegistroC470;
};

class TRegistroC490 : public TRegistroEFD {
public:
    QString CST_ICMS, CFOP;
    TMoedaEFD ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS;
    QString COD_OBS;
};

using TRegistroC410List = TListaRegistrosEFD<TRegistroC410>;
using TRegistroC420List = TListaRegistrosEFD<TRegistroC420>;
using TRegistroC460List = TListaRegistrosEFD<TRegistroC460>;
using TRegistroC490List = TListaRegistrosEFD<TRegistroC490>;

// One day of a printer and parent of four lists. The chains C400, C405, C460, C470 and C400, C405,
// C420, C425 are the deepest of the block, at four levels, so a new C470 goes to the newest C460
// of the newest C405 of the newest C400.
class TRegistroC405 : public TRegistroEFD {
public:
    QDate DT_DOC;
    // Plain integers: leading zeros are not kept, and 0 stands both for "not set" and for a real
    // zero.
    int CRO = 0, CRZ = 0, NUM_COO_FIN = 0;
    TMoedaEFD GT_FIN, VL_BRT;
    TRegistroC410List RegistroC410;
    TRegistroC420List RegistroC420;
    TRegistroC460List RegistroC460;
    TRegistroC490List RegistroC490;
};
using TRegistroC405List = TListaRegistrosEFD<TRegistroC405>;

class TRegistroC400 : public TRegistroEFD {
public:
    QString COD_MOD, ECF_MOD, ECF_FAB, ECF_CX;
    TRegistroC405List RegistroC405;
};

// Adds a search to the plain list so that a caller can ask before creating a second C400 for the
// same printer. The class itself does not refuse duplicates when a record is appended.
class TRegistroC400List : public TListaRegistrosEFD<TRegistroC400> {
public:
    // Whether a printer of this serial number (ECF_FAB, exact comparison) is already listed.
    bool LocalizaRegistro(const QString& pECF_FAB) const
    {
        // Linear search that stops at the first match. The comparison respects case and spaces, so
        // "ab1" does not find "AB1"; an empty argument matches a record whose ECF_FAB is still
        // empty.
        for (const TRegistroC400* r : *this)
            if (r->ECF_FAB == pECF_FAB)
                return true;
        // Also the answer for an empty list. After a pass has emptied the C400 list, a printer
        // written earlier is therefore reported as absent.
        return false;
    }
};

// Despite its number it is not a child of C400: its list hangs directly from C001, so it can be
// created without any printer.
class TRegistroC495 : public TRegistroEFD {
public:
    TMoedaEFD ALIQ_ICMS;
    QString COD_ITEM;
    double QTD = 0, QTD_CANC = 0;
    QString UNID;
    TMoedaEFD VL_ITEM, VL_DESC, VL_CANC, VL_ACMO, VL_BC_ICMS, VL_ICMS, VL_ISEN, VL_NT, VL_ICMS_ST;
};
using TRegistroC495List = TListaRegistrosEFD<TRegistroC495>;

// --- C500: energy, water and gas bills ----------------------------------------------------------

class TRegistroC510 : public TRegistroEFD {
public:
    // COD_ITEM comes before COD_CLASS here, while C610 has them the other way round; do not copy
    // the field order from one to the other.
    QString NUM_ITEM, COD_ITEM, COD_CLASS;
    double QTD = 0;
    QString UNID;
    TMoedaEFD VL_ITEM, VL_DESC;
    QString CST_ICMS, CFOP;
    // The base comes before the rate in this record, but the rate before the base in C610. ALIQ_ST
    // also exists only on this side of the two.
    TMoedaEFD VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_BC_ICMS_ST, ALIQ_ST, VL_ICMS_ST;
    TVorqIndRec IND_REC = trPropria;
    QString COD_PART;
    TMoedaEFD VL_PIS, VL_COFINS;
    QString COD_CTA;
};

class TRegistroC590 : public TRegistroEFD {
public:
    QString CST_ICMS, CFOP;
    TMoedaEFD ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_RED_BC;
    QString COD_OBS;
};
using TRegistroC510List = TListaRegistrosEFD<TRegistroC510>;
using TRegistroC590List = TListaRegistrosEFD<TRegistroC590>;

// A bill with two sibling lists: its items (C510) and its summaries (C590).
class TRegistroC500 : public TRegistroEFD {
public:
    TVorqIndOper IND_OPER = tpEntradaAquisicao;
    TVorqIndEmit IND_EMIT = edEmissaoPropria;
    QString COD_PART, COD_MOD;
    TVorqCodSit COD_SIT = sdRegular;
    QString SER, SUB, COD_CONS, NUM_DOC;
    QDate DT_DOC, DT_E_S;
    TMoedaEFD VL_DOC, VL_DESC, VL_FORN, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST;
    QString COD_INF;
    TMoedaEFD VL_PIS, VL_COFINS;
    // tlNenhum and gtNenhum give these two an explicit "none", so an unset value stays
    // recognisable, unlike the indicators above, which start with a real choice.
    TVorqTpLigacao TP_LIGACAO = tlNenhum;
    TVorqGrupoTensao COD_GRUPO_TENSAO = gtNenhum;
    TRegistroC510List RegistroC510;
    TRegistroC590List RegistroC590;
};
using TRegistroC500List = TListaRegistrosEFD<TRegistroC500>;

// --- C600 / C700: consolidations of utility bills and electronic supply notes -------------------

class TRegistroC601 : public TRegistroEFD {
public:
    QString NUM_DOC_CANC;
};

class TRegistroC610 : public TRegistroEFD {
public:
    QString COD_CLASS, COD_ITEM;
    double QTD = 0;
    QString UNID;
    TMoedaEFD VL_ITEM, VL_DESC;
    QString CST_ICMS, CFOP;
    TMoedaEFD ALIQ_ICMS, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_PIS, VL_COFINS;
    QString COD_CTA;
};

class TRegistroC690 : public TRegistroEFD {
public:
    QString CST_ICMS, CFOP;
    // VL_RED_BC stands before the ST values here, but after them in C590 and C790. Since fields
    // follow the order of the line, aligning the three classes would misplace values.
    TMoedaEFD ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_RED_BC, VL_BC_ICMS_ST, VL_ICMS_ST;
    QString COD_OBS;
};
using TRegistroC601List = TListaRegistrosEFD<TRegistroC601>;
using TRegistroC610List = TListaRegistrosEFD<TRegistroC610>;
using TRegistroC690List = TListaRegistrosEFD<TRegistroC690>;

class TRegistroC600 : public TRegistroEFD {
public:
    QString COD_MOD, COD_MUN, SER, SUB, COD_CONS;
    // Counts held in the fixed point type. QTD_CANC is not tied to the length of RegistroC601, so
    // the caller has to keep the two consistent.
    TMoedaEFD QTD_CONS, QTD_CANC;
    QDate DT_DOC;
    TMoedaEFD VL_DOC, VL_DESC, CONS, VL_FORN, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST,
        VL_ICMS_ST, VL_PIS, VL_COFINS;
    TRegistroC601List RegistroC601;
    TRegistroC610List RegistroC610;
    TRegistroC690List RegistroC690;
};
using TRegistroC600List = TListaRegistrosEFD<TRegistroC600>;

class TRegistroC791 : public TRegistroEFD {
public:
    QString UF;
    TMoedaEFD VL_BC_ICMS_ST, VL_ICMS_ST;
};
using TRegistroC791List = TListaRegistrosEFD<TRegistroC791>;

// Summary of a C700 and parent of the C791 list, whose lines split ST values by UF; nothing here
// compares them with VL_BC_ICMS_ST and VL_ICMS_ST of this record.
class TRegistroC790 : public TRegistroEFD {
public:
    QString CST_ICMS, CFOP;
    TMoedaEFD ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST, VL_RED_BC;
    QString COD_OBS;
    TRegistroC791List RegistroC791;
};
using TRegistroC790List = TListaRegistrosEFD<TRegistroC790>;

class TRegistroC700 : public TRegistroEFD {
public:
    QString COD_MOD, SER;
    // Integers here, whereas the number range of C860 (DOC_INI, DOC_FIN) is text. The range and
    // the dates below it are stored as given, without a check that the start precedes the end.
    int NRO_ORD_INI = 0, NRO_ORD_FIN = 0;
    QDate DT_DOC_INI, DT_DOC_FIN;
    QString NOM_MEST, CHV_COD_DIG;
    TRegistroC790List RegistroC790;
};
using TRegistroC700List = TListaRegistrosEFD<TRegistroC700>;

// --- C800 / C860: electronic fiscal coupons ----------------------------------------------------

class TRegistroC850 : public TRegistroEFD {
public:
    QString CST_ICMS, CFOP;
    TMoedaEFD ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS;
    QString COD_OBS;
};
using TRegistroC850List = TListaRegistrosEFD<TRegistroC850>;

class TRegistroC800 : public TRegistroEFD {
public:
    QString COD_MOD;
    TVorqCodSit COD_SIT = sdRegular;
    QString NUM_CFE;
    QDate DT_DOC;
    TMoedaEFD VL_CFE, VL_PIS, VL_COFINS;
    QString CNPJ_CPF, NR_SAT, CHV_CFE;
    TMoedaEFD VL_DESC, VL_MERC, VL_OUT_DA, VL_ICMS, VL_PIS_ST, VL_COFINS_ST;
    TRegistroC850List RegistroC850;
};
using TRegistroC800List = TListaRegistrosEFD<TRegistroC800>;

// Has the same fields as C850 and C490 but stays a class of its own, so the compiler keeps the
// typed lists and New methods of the three groups apart.
class TRegistroC890 : public TRegistroEFD {
public:
    QString CST_ICMS, CFOP;
    TMoedaEFD ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS;
    QString COD_OBS;
};
using TRegistroC890List = TListaRegistrosEFD<TRegistroC890>;

class TRegistroC860 : public TRegistroEFD {
public:
    QString COD_MOD, NR_SAT;
    QDate DT_DOC;
    QString DOC_INI, DOC_FIN;
    TRegistroC890List RegistroC890;
};
using TRegistroC860List = TListaRegistrosEFD<TRegistroC860>;

// --- frame --------------------------------------------------------------------------------------

class TRegistroC001 : public TOpenBlocos {
public:
    // Set in the body because IND_MOV belongs to the base class and cannot be initialised in this
    // class's member list. The block starts as "no data", and appending to a list does not by
    // itself change that here; a pass writes the lists only when the indicator says there is data.
    TRegistroC001() { IND_MOV = imSemDados; }
    // This and the lists below own the whole content of the block. Emptying them in a pass frees
    // the records, so references returned by the New methods must not be used after it.
    TRegistroC100List RegistroC100;
    TRegistroC300List RegistroC300;
    TRegistroC350List RegistroC350;
    TRegistroC400List RegistroC400;
    TRegistroC495List RegistroC495;
    TRegistroC500List RegistroC500;
    TRegistroC600List RegistroC600;
    TRegistroC700List RegistroC700;
    TRegistroC800List RegistroC800;
    TRegistroC860List RegistroC860;
};

class TRegistroC990 : public TRegistroEFD {
public:
    // Running line count, carried across passes and reported by QtdLinhas. The C990 line counts
    // itself: C001, one C100, two C190 and C990 give 5. Text added by before and after handlers is
    // left out.
    int QTD_LIN_C = 0;
};
