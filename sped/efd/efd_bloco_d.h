/*
 * Holds block D in memory as a tree of records and declares the writer that turns the tree into
 * lines. Each record class is a bag of public fields plus the lists of its child records, so the
 * whole tree hangs from the one D001 that TBloco_D owns. Callers add records from parent to child
 * through the New methods, mark D001 as having data, and then the opening is written before the
 * closing, because D990 carries the line total gathered on the way. The per-record counters and
 * QTD_LIN_D are shared by the write methods and last until they are reset. TEventsBloco_D keeps
 * the event handlers on the component side and passes them to the block.
 */
#pragma once
// Block D of the EFD file: the service documents. Transport documents (D100 with D101 to D197),
// passenger-ticket summaries (D300 to D310), fiscal-printer tickets (D350 to D390), ticket movement
// summaries (D400 to D420), communication documents (D500 to D590), consolidated communication
// services (D600 to D690) and consolidated telecommunication documents (D695 to D697), under D001;
// D990 closes with the line count. The generation fills D100/D190 and D500/D590; every other
// record is written whenever a caller fills it.
#include <QDate>
#include <QString>
#include <memory>

#include "fiscal_toolkit/util/vorq_component.h"
#include "platform/text/moeda.h"
#include "sped/efd/efd_txt.h"

using zel::texto::Moeda;

class TVorqSPEDFiscal;

// Child classes stand before their parents throughout, because a parent holds the child's list as
// a direct member and needs its alias already declared.
class TRegistroD101 : public TRegistroEFD {
public:
    Moeda VL_FCP_UF_DEST, VL_ICMS_UF_DEST, VL_ICMS_UF_REM;
};
using TRegistroD101List = TListaRegistrosEFD<TRegistroD101>;

class TRegistroD120 : public TRegistroEFD {
public:
    QString COD_MUN_ORIG, COD_MUN_DEST, VEIC_ID, UF_ID;
};
using TRegistroD120List = TListaRegistrosEFD<TRegistroD120>;

// The D120 list belongs to the item, not to the document: a D100 with two D110 has two separate
// D120 lists.
class TRegistroD110 : public TRegistroEFD {
public:
    int NUN_ITEM = 0; // the line's NUM_ITEM
    QString COD_ITEM;
    Moeda VL_SERV, VL_OUT;
    TRegistroD120List RegistroD120;
};
using TRegistroD110List = TListaRegistrosEFD<TRegistroD110>;

class TRegistroD130 : public TRegistroEFD {
public:
    QString COD_PART_CONSG, COD_PART_RED;
    // Starts as frSemRedespacho, so a caller who sets COD_PART_RED must also set this field;
    // nothing in the class links the two.
    TVorqTipoFreteRedespacho IND_FRT_RED = frSemRedespacho;
    QString COD_MUN_ORIG, COD_MUN_DEST, VEIC_ID;
    Moeda VL_LIQ_FRT, VL_SEC_CAT, VL_DESP, VL_PEDG, VL_OUT, VL_FRT;
    QString UF_ID;
};
using TRegistroD130List = TListaRegistrosEFD<TRegistroD130>;

class TRegistroD140 : public TRegistroEFD {
public:
    QString COD_PART_CONSG, COD_MUN_ORIG, COD_MUN_DEST, IND_VEIC;
    // An enumerated value in this record, while D120, D130, D150 and D170 declare VEIC_ID as text.
    // An untouched record therefore already says tvEmbarcacao, and there is no empty state to show
    // that the field was left unset.
    TVorqTipoVeiculo VEIC_ID = tvEmbarcacao;
    TVorqTipoNavegacao IND_NAV = tnInterior;
    QString VIAGEM;
    Moeda VL_FRT_LIQ, VL_DESP_PORT, VL_DESP_CAR_DESC, VL_OUT, VL_FRT_BRT, VL_FRT_MM;
};
using TRegistroD140List = TListaRegistrosEFD<TRegistroD140>;

class TRegistroD150 : public TRegistroEFD {
public:
    QString COD_MUN_ORIG, COD_MUN_DEST, VEIC_ID, VIAGEM;
    // Enum fields such as this one have no "not filled" value here; the default goes with the
    // record unless the caller replaces it.
    TVorqTipoTarifa IND_TFA = tipExp;
    Moeda VL_PESO_TX, VL_TX_TERR, VL_TX_RED, VL_OUT, VL_TX_ADV;
};
using TRegistroD150List = TListaRegistrosEFD<TRegistroD150>;

class TRegistroD161 : public TRegistroEFD {
public:
    TVorqTipoTransporte IND_CARGA = ttRodoviario;
    QString CNPJ_COL, IE_COL, COD_MUN_COL, CNPJ_ENTG, IE_ENTG, COD_MUN_ENTG;
};
using TRegistroD161List = TListaRegistrosEFD<TRegistroD161>;

class TRegistroD162 : public TRegistroEFD {
public:
    QString COD_MOD, SER, NUM_DOC;
    QDate DT_DOC;
    Moeda VL_DOC, VL_MERC;
    int QTD_VOL = 0;
    Moeda PESO_BRT, PESO_LIQ;
};
using TRegistroD162List = TListaRegistrosEFD<TRegistroD162>;

// Parent of two independent lists. D161 and D162 are siblings, so the order in which a caller
// mixes their creation is not kept between the two lists, only inside each one.
class TRegistroD160 : public TRegistroEFD {
public:
    QString DESPACHO, CNPJ_CPF_REM, IE_REM, COD_MUN_ORI, CNPJ_CPF_DEST, IE_DEST, COD_MUN_DEST;
    TRegistroD161List RegistroD161;
    TRegistroD162List RegistroD162;
};
using TRegistroD160List = TListaRegistrosEFD<TRegistroD160>;

class TRegistroD170 : public TRegistroEFD {
public:
    QString COD_PART_CONSG, COD_PART_RED, COD_MUN_ORIG, COD_MUN_DEST, OTM;
    TVorqNaturezaFrete IND_NAT_FRT = nfNegociavel;
    Moeda VL_LIQ_FRT, VL_GRIS, VL_PDG, VL_OUT, VL_FRT;
    QString VEIC_ID, UF_ID;
};
using TRegistroD170List = TListaRegistrosEFD<TRegistroD170>;

class TRegistroD180 : public TRegistroEFD {
public:
    QString NUM_SEQ;
    // Refers to the issuer of the document described by this D180, and is separate from the
    // IND_EMIT of the D100 above it; both start as edEmissaoPropria and have to be set one by one.
    TVorqIndEmit IND_EMIT = edEmissaoPropria;
    QString CNPJ_EMIT, UF_EMIT, IE_EMIT, COD_MUN_ORIG, CNPJ_CPF_TOM, UF_TOM, IE_TOM, COD_MUN_DEST, COD_MOD, SER, SUB,
        NUM_DOC;
    QDate DT_DOC;
    Moeda VL_DOC;
};
using TRegistroD180List = TListaRegistrosEFD<TRegistroD180>;

class TRegistroD190 : public TRegistroEFD {
public:
    QString CST_ICMS;
    // Held without mask characters: 5.102 is kept as 5102.
    const QString& CFOP() const { return FCFOP; }
    // The only way to change FCFOP, which is why the field is private: a direct assignment would
    // let a masked code such as 5.102 into the line. The CFOP fields of D300, D390, D410, D510 and
    // D590 are plain strings without this step, so there the caller's text is stored exactly as
    // given.
    void SetCFOP(const QString& Value);
    Moeda ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_RED_BC;
    QString COD_OBS;

private:
    QString FCFOP;
};
using TRegistroD190List = TListaRegistrosEFD<TRegistroD190>;

class TRegistroD197 : public TRegistroEFD {
public:
    QString COD_AJ, DESCR_COMPL_AJ, COD_ITEM;
    Moeda VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_OUTROS;
};
using TRegistroD197List = TListaRegistrosEFD<TRegistroD197>;

// Groups the D197 adjustments under one observation. An adjustment cannot be attached straight to
// a D100; it needs a D195 first, even when that D195 has only its code.
class TRegistroD195 : public TRegistroEFD {
public:
    QString COD_OBS, TXT_COMPL;
    TRegistroD197List RegistroD197;
};
using TRegistroD195List = TListaRegistrosEFD<TRegistroD195>;

// Root of one transport document. The defaults describe a regular, self-issued acquisition, so a
// caller entering anything else must set IND_OPER, IND_EMIT and COD_SIT explicitly. Dates left
// alone are null QDate values. The ten child lists start empty, and D120, D161, D162 and D197 are
// reached only through the lists of D110, D160 and D195.
class TRegistroD100 : public TRegistroEFD {
public:
    TVorqIndOper IND_OPER = tpEntradaAquisicao;
    TVorqIndEmit IND_EMIT = edEmissaoPropria;
    QString COD_PART, COD_MOD;
    TVorqCodSit COD_SIT = sdRegular;
    QString SER, SUB, NUM_DOC, CHV_CTE;
    QDate DT_DOC, DT_A_P;
    QString TP_CT_e, CHV_CTE_REF;
    Moeda VL_DOC, VL_DESC;
    TVorqIndFrt IND_FRT = tfPorContaEmitente;
    Moeda VL_SERV, VL_BC_ICMS, VL_ICMS, VL_NT;
    QString COD_INF, COD_CTA;
    TRegistroD101List RegistroD101;
    TRegistroD110List RegistroD110;
    TRegistroD130List RegistroD130;
    TRegistroD140List RegistroD140;
    TRegistroD150List RegistroD150;
    TRegistroD160List RegistroD160;
    TRegistroD170List RegistroD170;
    TRegistroD180List RegistroD180;
    TRegistroD190List RegistroD190;
    TRegistroD195List RegistroD195;
};
using TRegistroD100List = TListaRegistrosEFD<TRegistroD100>;

class TRegistroD301 : public TRegistroEFD {
public:
    QString NUM_DOC_CANC;
};
using TRegistroD301List = TListaRegistrosEFD<TRegistroD301>;

class TRegistroD310 : public TRegistroEFD {
public:
    QString COD_MUN_ORIG;
    Moeda VL_SERV, VL_BC_ICMS, VL_ICMS;
};
using TRegistroD310List = TListaRegistrosEFD<TRegistroD310>;

// The summary's NUM_DOC_INI and NUM_DOC_FIN are text, so any leading zeros given by the caller
// stay in the fields. Cancelled numbers are kept apart as D301 children and leave this range
// unchanged.
class TRegistroD300 : public TRegistroEFD {
public:
    QString COD_MOD, SER, SUB, NUM_DOC_INI, NUM_DOC_FIN, CST_ICMS, CFOP;
    Moeda ALIQ_ICMS;
    QDate DT_DOC;
    Moeda VL_OPR, VL_DESC, VL_SERV, VL_SEG, VL_OUT_DESP, VL_BC_ICMS, VL_ICMS, VL_RED_BC;
    QString COD_OBS, COD_CTA;
    TRegistroD301List RegistroD301;
    TRegistroD310List RegistroD310;
};
using TRegistroD300List = TListaRegistrosEFD<TRegistroD300>;

class TRegistroD360 : public TRegistroEFD {
public:
    Moeda VL_PIS, VL_COFINS;
};
using TRegistroD360List = TListaRegistrosEFD<TRegistroD360>;

class TRegistroD370 : public TRegistroEFD {
public:
    QString COD_MUN_ORIG;
    // QTD_BILH is a ticket quantity although it shares the Moeda type with the amounts, so code
    // that formats this record must not treat all four fields as money by type alone.
    Moeda VL_SERV, QTD_BILH, VL_BC_ICMS, VL_ICMS;
};
using TRegistroD370List = TListaRegistrosEFD<TRegistroD370>;

// Middle level of the deepest chain in the block: D350, D355, D365, D370. A D370 always belongs to
// one totaliser, never directly to the D355.
class TRegistroD365 : public TRegistroEFD {
public:
    QString COD_TOT_PAR;
    Moeda VLR_ACUM_TOT;
    QString NR_TOT, DESCR_NR_TOT;
    TRegistroD370List RegistroD370;
};
using TRegistroD365List = TListaRegistrosEFD<TRegistroD365>;

class TRegistroD390 : public TRegistroEFD {
public:
    QString CST_ICMS, CFOP;
    Moeda ALIQ_ICMS, VL_OPR, VL_BC_ISSQN, ALIQ_ISSQN, VL_ISSQN, VL_BC_ICMS, VL_ICMS;
    QString COD_OBS;
};
using TRegistroD390List = TListaRegistrosEFD<TRegistroD390>;

// Holds three sibling lists under one day's reduction. The integer counters start at 0, so a zero
// in them can mean either a real zero or a field nobody filled.
class TRegistroD355 : public TRegistroEFD {
public:
    QDate DT_DOC;
    int CRO = 0, CRZ = 0, NUM_COO_FIN = 0;
    Moeda GT_FIN, VL_BRT;
    TRegistroD360List RegistroD360;
    TRegistroD365List RegistroD365;
    TRegistroD390List RegistroD390;
};
using TRegistroD355List = TListaRegistrosEFD<TRegistroD355>;

class TRegistroD350 : public TRegistroEFD {
public:
    QString COD_MOD, ECF_MOD, ECF_FAB, ECF_CX;
    TRegistroD355List RegistroD355;
};
using TRegistroD350List = TListaRegistrosEFD<TRegistroD350>;

class TRegistroD411 : public TRegistroEFD {
public:
    QString NUM_DOC_CANC;
};
using TRegistroD411List = TListaRegistrosEFD<TRegistroD411>;

// Its D411 children carry only a cancelled number; the series and model that identify it are found
// in the D410 holding the list.
class TRegistroD410 : public TRegistroEFD {
public:
    QString COD_MOD, SER, SUB, NUM_DOC_INI, NUM_DOC_FIN;
    QDate DT_DOC;
    QString CST_ICMS, CFOP;
    Moeda ALIQ_ICMS, VL_OPR, VL_DESC, VL_SERV, VL_BC_ICMS, VL_ICMS;
    TRegistroD411List RegistroD411;
};
using TRegistroD410List = TListaRegistrosEFD<TRegistroD410>;

class TRegistroD420 : public TRegistroEFD {
public:
    QString COD_MUN_ORIG;
    Moeda VL_SERV, VL_BC_ICMS, VL_ICMS;
};
using TRegistroD420List = TListaRegistrosEFD<TRegistroD420>;

class TRegistroD400 : public TRegistroEFD {
public:
    QString COD_PART, COD_MOD;
    TVorqCodSit COD_SIT = sdRegular;
    QString SER, SUB, NUM_DOC;
    QDate DT_DOC;
    Moeda VL_DOC, VL_DESC, VL_SERV, VL_BC_ICMS, VL_ICMS, VL_PIS, VL_COFINS;
    QString COD_CTA;
    TRegistroD410List RegistroD410;
    TRegistroD420List RegistroD420;
};
using TRegistroD400List = TListaRegistrosEFD<TRegistroD400>;

class TRegistroD510 : public TRegistroEFD {
public:
    QString NUM_ITEM, COD_ITEM, COD_CLASS;
    Moeda QTD;
    QString UNID;
    Moeda VL_ITEM, VL_DESC;
    QString CST_ICMS, CFOP;
    Moeda VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_BC_ICMS_UF, VL_ICMS_UF;
    // Unlike the text fields, which start empty, this one starts as recServicoPrestado and must be
    // changed for items with any other kind of revenue.
    TVorqIndReceita IND_REC = recServicoPrestado;
    QString COD_PART;
    Moeda VL_PIS, VL_COFINS;
    QString COD_CTA;
};
using TRegistroD510List = TListaRegistrosEFD<TRegistroD510>;

class TRegistroD530 : public TRegistroEFD {
public:
    TVorqServicoPrestado IND_SERV = spTelefonia;
    QDate DT_INI_SERV, DT_FIN_SERV;
    QString PER_FISCAL, COD_AREA, TERMINAL;
};
using TRegistroD530List = TListaRegistrosEFD<TRegistroD530>;

// D590, D696: the analytic summary of a communication document and of a consolidation.
class TRegistroD590 : public TRegistroEFD {
public:
    QString CST_ICMS, CFOP;
    Moeda ALIQ_ICMS, VL_OPR, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_UF, VL_ICMS_UF, VL_RED_BC;
    QString COD_OBS;
};
using TRegistroD590List = TListaRegistrosEFD<TRegistroD590>;

// Root of one communication document, with the same acquisition, self-issued and regular defaults
// as D100. TP_ASSINANTE also has a default, so a subscriber of another type has to be set by the
// caller. Its three child lists are siblings and have no further levels.
class TRegistroD500 : public TRegistroEFD {
public:
    TVorqIndOper IND_OPER = tpEntradaAquisicao;
    TVorqIndEmit IND_EMIT = edEmissaoPropria;
    QString COD_PART, COD_MOD;
    TVorqCodSit COD_SIT = sdRegular;
    QString SER, SUB, NUM_DOC;
    QDate DT_DOC, DT_A_P;
    Moeda VL_DOC, VL_DESC, VL_SERV, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS;
    QString COD_INF;
    Moeda VL_PIS, VL_COFINS;
    QString COD_CTA;
    TVorqTpAssinante TP_ASSINANTE = assComercialIndustrial;
    TRegistroD510List RegistroD510;
    TRegistroD530List RegistroD530;
    TRegistroD590List RegistroD590;
};
using TRegistroD500List = TListaRegistrosEFD<TRegistroD500>;

// D600, D610 and D690 carry no fields of their own here: each line is its code alone.
class TRegistroD610 : public TRegistroEFD {};
using TRegistroD610List = TListaRegistrosEFD<TRegistroD610>;
class TRegistroD690 : public TRegistroEFD {};
using TRegistroD690List = TListaRegistrosEFD<TRegistroD690>;

// With no fields in it or in its children, the only information this record holds is how many D610
// and D690 its lists contain.
class TRegistroD600 : public TRegistroEFD {
public:
    TRegistroD610List RegistroD610;
    TRegistroD690List RegistroD690;
};
using TRegistroD600List = TListaRegistrosEFD<TRegistroD600>;

class TRegistroD697 : public TRegistroEFD {
public:
    QString UF;
    Moeda VL_BC_ICMS, VL_ICMS;
};
using TRegistroD697List = TListaRegistrosEFD<TRegistroD697>;

// Inherits the D590 fields instead of repeating them, so AnaliticoD590 can format both records
// from one base reference. A field added to TRegistroD590 therefore also appears in D696, and must
// be valid for both lines.
class TRegistroD696 : public TRegistroD590 {
public:
    TRegistroD697List RegistroD697;
};
using TRegistroD696List = TListaRegistrosEFD<TRegistroD696>;

class TRegistroD695 : public TRegistroEFD {
public:
    QString COD_MOD, SER;
    int NRO_ORD_INI = 0, NRO_ORD_FIN = 0;
    QDate DT_DOC_INI, DT_DOC_FIN;
    QString NOM_MEST, CHV_COD_DIG;
    TRegistroD696List RegistroD696;
};
using TRegistroD695List = TListaRegistrosEFD<TRegistroD695>;

class TRegistroD001 : public TOpenBlocos {
public:
    // A new block opens as having no data. The lists are written only when IND_MOV says there is
    // data, so whoever fills them must see that it is changed before the opening is written.
    TRegistroD001() { IND_MOV = imSemDados; }
    TRegistroD100List RegistroD100;
    TRegistroD300List RegistroD300;
    TRegistroD350List RegistroD350;
    TRegistroD400List RegistroD400;
    TRegistroD500List RegistroD500;
    TRegistroD600List RegistroD600;
    TRegistroD695List RegistroD695;
};

class TRegistroD990 : public TRegistroEFD {
public:
    // A running total, complete only after D990 has been written. Read before that, it lacks at
    // least the closing line.
    int QTD_LIN_D = 0; // lines of block D: D001, every child and D990 itself
};

// Owns D001 and D990 through unique pointers and hands out raw ones. Every record pointer obtained
// from this class, including those from the New methods, stops being valid when LimpaRegistros
// rebuilds the records or the block is destroyed.
class TBloco_D : public TBlocoEFD {
public:
    TBloco_D();
    ~TBloco_D() override;

    TRegistroD001* RegistroD001() const { return FRegistroD001.get(); }
    TRegistroD990* RegistroD990() const { return FRegistroD990.get(); }

    // Lines written of each record type since creation or the last LimpaRegistros.
    int RegistroD100Count = 0, RegistroD101Count = 0, RegistroD110Count = 0, RegistroD120Count = 0,
        RegistroD130Count = 0, RegistroD140Count = 0, RegistroD150Count = 0, RegistroD160Count = 0,
        RegistroD161Count = 0, RegistroD162Count = 0, RegistroD170Count = 0, RegistroD180Count = 0,
        RegistroD190Count = 0, RegistroD195Count = 0, RegistroD197Count = 0, RegistroD300Count = 0,
        RegistroD301Count = 0, RegistroD310Count = 0, RegistroD350Count = 0, RegistroD355Count = 0,
        RegistroD360Count = 0, RegistroD365Count = 0, RegistroD370Count = 0, RegistroD390Count = 0,
        RegistroD400Count = 0, RegistroD410Count = 0, RegistroD411Count = 0, RegistroD420Count = 0,
        RegistroD500Count = 0, RegistroD510Count = 0, RegistroD530Count = 0, RegistroD590Count = 0,
        RegistroD600Count = 0, RegistroD610Count = 0, RegistroD690Count = 0, RegistroD695Count = 0,
        RegistroD696Count = 0, RegistroD697Count = 0;

    // Write events: Before and After add a line of their own when the handler fills ALinha (counted
    // nowhere); Write may change each record's line (an emptied line is not added but counted).
    TWriteRegistroEvent OnBeforeWriteRegistroD100, OnBeforeWriteRegistroD110, OnBeforeWriteRegistroD510;
    // Only D100, D110 and D510 have hooks. Handlers can be assigned here directly, but one
    // assigned this way is not known to TEventsBloco_D, whose Evento goes on returning what it
    // stored.
    TWriteRegistroEvent OnWriteRegistroD100, OnWriteRegistroD110, OnWriteRegistroD510;
    TWriteRegistroEvent OnAfterWriteRegistroD100, OnAfterWriteRegistroD110, OnAfterWriteRegistroD510;

    // Record creation under the last record of the parent's list; without the parent, the list's
    // index error (D110: "O registro D110 deve ser filho do registro D100, ...").
    TRegistroD001* RegistroD001New() { return FRegistroD001.get(); }
    // Records are placed by order of creation. After D100 A, D110 A1, D100 B, a further D110 goes
    // under B, and A can no longer be reached through these methods, so finish one branch before
    // starting the next.
    TRegistroD100* RegistroD100New();
    TRegistroD101* RegistroD101New();
    TRegistroD110* RegistroD110New();
    // Needs two levels in place, a D100 and a D110 in it. Starting a new D100 leaves no D110 to
    // attach to until RegistroD110New is called again.
    TRegistroD120* RegistroD120New();
    TRegistroD130* RegistroD130New();
    TRegistroD140* RegistroD140New();
    TRegistroD150* RegistroD150New();
    TRegistroD160* RegistroD160New();
    TRegistroD161* RegistroD161New();
    TRegistroD162* RegistroD162New();
    TRegistroD170* RegistroD170New();
    TRegistroD180* RegistroD180New();
    TRegistroD190* RegistroD190New();
    TRegistroD195* RegistroD195New();
    TRegistroD197* RegistroD197New();
    TRegistroD300* RegistroD300New();
    TRegistroD301* RegistroD301New();
    TRegistroD310* RegistroD310New();
    TRegistroD350* RegistroD350New();
    TRegistroD355* RegistroD355New();
    TRegistroD360* RegistroD360New();
    TRegistroD365* RegistroD365New();
    // Needs the full chain D350, D355 and D365 created beforehand, in that order.
    TRegistroD370* RegistroD370New();
    TRegistroD390* RegistroD390New();
    TRegistroD400* RegistroD400New();
    TRegistroD410* RegistroD410New();
    TRegistroD411* RegistroD411New();
    TRegistroD420* RegistroD420New();
    TRegistroD500* RegistroD500New();
    TRegistroD510* RegistroD510New();
    TRegistroD530* RegistroD530New();
    TRegistroD590* RegistroD590New();
    TRegistroD600* RegistroD600New();
    TRegistroD610* RegistroD610New();
    TRegistroD690* RegistroD690New();
    TRegistroD695* RegistroD695New();
    TRegistroD696* RegistroD696New();
    // Attached to the last D696 of the last D695, so create the D697 lines of one D696 before
    // adding the next D696.
    TRegistroD697* RegistroD697New();

    void WriteRegistroD001(); // D001 and, with data, its seven lists depth first
    // Must come after WriteRegistroD001, since the number it prints is whatever QTD_LIN_D has
    // reached by then plus one.
    void WriteRegistroD990(); // D990 with QTD_LIN_D, counting itself

    void LimpaRegistros() override; // records rebuilt as at creation, buffer and counters cleared

    // What the writer component asks of a block writer.
    TVorqIndMov IndMovAbertura() const override { return FRegistroD001->IND_MOV; }
    // Despite the name, this writes the whole body of the block, not just its opening line.
    // Calling it twice without clearing would add the lines again and keep raising the counters.
    void WriteAbertura() override { WriteRegistroD001(); }
    void WriteEncerramento() override { WriteRegistroD990(); }
    // Looks a count up by the record's code, such as "D100", so a caller can ask each block for
    // its totals without knowing the counter fields.
    int ContagemRegistro(const QString& REG) const override;
    int QtdLinhas() const override { return FRegistroD990->QTD_LIN_D; }
    // Resets the block total only. The counters per record type and the records themselves stay as
    // they are; LimpaRegistros is the call that clears those too.
    void ZeraQtdLinhas() override { FRegistroD990->QTD_LIN_D = 0; }

private:
    void CriaRegistros();
    bool Linha(const QString& ALinha); // appends one child line and counts it (true when written)
    // Takes the line by value because the handler may edit it before it is appended, and the
    // caller's text must not change with it.
    bool LinhaComEvento(QString ALinha, const TWriteRegistroEvent& Evento);
    void LinhaExtra(const TWriteRegistroEvent& Evento);
    void WriteRegistroD100();
    // Receives one D100 so that its children follow it directly, before the next D100 is started;
    // in this file format the position of a line is what ties a child to its parent.
    void WriteFilhosD100(const TRegistroD100& D100);
    void WriteRegistroD300();
    void WriteRegistroD350();
    void WriteRegistroD400();
    void WriteRegistroD500();
    void WriteRegistroD600();
    void WriteRegistroD695();
    // REG picks the code printed, D590 or D696, since the shared base reference does not tell
    // which of the two it was given.
    QString AnaliticoD590(const char* REG, const TRegistroD590& r) const;
    std::unique_ptr<TRegistroD001> FRegistroD001;
    std::unique_ptr<TRegistroD990> FRegistroD990;
};

// The component's EventsBloco_D: setting an event stores it and hands it to the owner's block D.
class TEventsBloco_D : public TVorqComponent {
public:
    // Without an owner the object can still store handlers, but there is no block to pass them to.
    explicit TEventsBloco_D(TVorqSPEDFiscal* AOwner = nullptr);

    // The values index FEventos, so they must stay consecutive from 0. QtdEventos is the array
    // size, 9 at present, and not an event: new entries go before it, and it must not be passed to
    // Evento or SetEvento.
    enum TEvento {
        BeforeD100, BeforeD110, BeforeD510, WriteD100, WriteD110, WriteD510, AfterD100, AfterD110, AfterD510,
        QtdEventos
    };
    const TWriteRegistroEvent& Evento(TEvento AEvento) const { return FEventos[AEvento]; }
    void SetEvento(TEvento AEvento, TWriteRegistroEvent Handler);

private:
    TVorqSPEDFiscal* FOwner;
    TWriteRegistroEvent FEventos[QtdEventos];
};
