/*
 * Declares the records of block 1 as plain data, and the block class that owns them and turns them
 * into lines. The records form a tree in which a parent holds its children in lists, so the
 * hierarchy of the file follows from where each record hangs. Filling comes first, through the
 * creation methods; then WriteAbertura writes 1001 with its children, and WriteEncerramento writes
 * 1990, which needs the total built by then. 1001 starts as a block without data, so its IND_MOV
 * must say otherwise before children are written.
 */
#pragma once
// Block 1 of the EFD file: the other information of the period (exports, transferred credits,
// fuel, sugar and alcohol, values per municipality, electricity bills, card sales, document forms,
// air transport, other ICMS assessments) under 1001, and the line count 1990. The generation
// fills 1001 with data and one 1010; every other record is written whenever a caller fills it.
#include <QDate>
#include <QString>
#include <memory>

#include "platform/text/moeda.h"
#include "sped/efd/efd_txt.h"

using zel::texto::Moeda;

class TRegistro1010 : public TRegistroEFD {
public:
    // Text, not enums: the caller supplies each answer as it should appear, and one left alone
    // stays an empty string.
    QString IND_EXP, IND_CCRF, IND_COMB, IND_USINA, IND_VA, IND_EE, IND_CART, IND_FORM, IND_AER;
};
using TRegistro1010List = TListaRegistrosEFD<TRegistro1010>;

class TRegistro1110 : public TRegistroEFD {
public:
    QString COD_PART, COD_MOD, SER, NUM_DOC;
    QDate DT_DOC;
    QString CHV_NFE, NR_MEMO;
    // The explicit zero is needed because a double member has no defined starting value, while the
    // QString and QDate members beside it start empty and null by themselves.
    double QTD = 0;
    QString UNID;
};
using TRegistro1110List = TListaRegistrosEFD<TRegistro1110>;

// Middle level of the export chain 1100, 1105, 1110. Its own list decides ownership: a 1110
// created after a second 1105 hangs under that second one, not under the first.
class TRegistro1105 : public TRegistroEFD {
public:
    QString COD_MOD, SERIE, NUM_DOC, CHV_NFE;
    QDate DT_DOC;
    QString COD_ITEM;
    TRegistro1110List Registro1110;
};
using TRegistro1105List = TListaRegistrosEFD<TRegistro1105>;

class TRegistro1100 : public TRegistroEFD {
public:
    // The enum fields get a starting value so that they never hold an undefined one. A caller who
    // leaves them alone therefore states docDeclaracaoExportacao, exDireta and ceAWB without
    // having chosen them.
    TVorqTipoDocto IND_DOC = docDeclaracaoExportacao;
    QString NRO_DE;
    QDate DT_DE;
    TVorqExportacao NAT_EXP = exDireta;
    QString NRO_RE;
    QDate DT_RE;
    QString CHC_EMB;
    QDate DT_CHC, DT_AVB;
    TVorqConhecEmbarque TP_CHC = ceAWB;
    QString PAIS;
    TRegistro1105List Registro1105;
};
using TRegistro1100List = TListaRegistrosEFD<TRegistro1100>;

class TRegistro1210 : public TRegistroEFD {
public:
    QString TIPO_UTIL, NR_DOC;
    Moeda VL_CRED_UTIL;
};
using TRegistro1210List = TListaRegistrosEFD<TRegistro1210>;

class TRegistro1200 : public TRegistroEFD {
public:
    QString COD_AJ_APUR;
    // Five independent amounts: nothing in the record derives SLD_CRED_FIM from the other four, so
    // the caller must supply figures that agree.
    Moeda SLD_CRED, CRED_APR, CRED_RECEB, CRED_UTIL, SLD_CRED_FIM;
    TRegistro1210List Registro1210;
};
using TRegistro1200List = TListaRegistrosEFD<TRegistro1200>;

class TRegistro1320 : public TRegistroEFD {
public:
    QString NUM_BICO, NR_INTERV, MOT_INTERV, NOM_INTERV, CNPJ_INTERV, CPF_INTERV;
    double VAL_FECHA = 0, VAL_ABERT = 0, VOL_AFERI = 0, VOL_VENDAS = 0;
};
using TRegistro1320List = TListaRegistrosEFD<TRegistro1320>;

// Second level of the fuel chain 1300, 1310, 1320. It repeats the volume fields of its parent for
// one NUM_TANQUE, and the types do not tie the sum over the 1310 records to the figures held in
// 1300.
class TRegistro1310 : public TRegistroEFD {
public:
    QString NUM_TANQUE;
    double ESTQ_ABERT = 0, VOL_ENTR = 0, VOL_DISP = 0, VOL_SAIDAS = 0, ESTQ_ESCR = 0, VAL_AJ_PERDA = 0,
           VAL_AJ_GANHO = 0, FECH_FISICO = 0;
    TRegistro1320List Registro1320;
};
using TRegistro1310List = TListaRegistrosEFD<TRegistro1310>;

class TRegistro1300 : public TRegistroEFD {
public:
    QString COD_ITEM;
    QDate DT_FECH;
    double ESTQ_ABERT = 0, VOL_ENTR = 0, VOL_DISP = 0, VOL_SAIDAS = 0, ESTQ_ESCR = 0, VAL_AJ_PERDA = 0,
           VAL_AJ_GANHO = 0, FECH_FISICO = 0;
    TRegistro1310List Registro1310;
};
using TRegistro1300List = TListaRegistrosEFD<TRegistro1300>;

class TRegistro1360 : public TRegistroEFD {
public:
    QString NUM_LACRE;
    QDate DT_APLICACAO;
};
using TRegistro1360List = TListaRegistrosEFD<TRegistro1360>;

class TRegistro1370 : public TRegistroEFD {
public:
    QString NUM_BICO, COD_ITEM, NUM_TANQUE;
};
using TRegistro1370List = TListaRegistrosEFD<TRegistro1370>;

class TRegistro1350 : public TRegistroEFD {
public:
    QString SERIE, FABRICANTE, MODELO;
    TVorqMedicao TIPO_MEDICAO = medAnalogico;
    // 1360 and 1370 are siblings under the same 1350, so their creation order relative to each
    // other does not matter; only the 1350 must exist first.
    TRegistro1360List Registro1360;
    TRegistro1370List Registro1370;
};
using TRegistro1350List = TListaRegistrosEFD<TRegistro1350>;

class TRegistro1391 : public TRegistroEFD {
public:
    QDate DT_REGISTRO;
    // Moeda here, whereas 1300 and 1310 hold their volumes as double. A helper shared by these
    // records has to cope with both types.
    Moeda QTD_MOID, ESTQ_INI, QTD_PRODUZ, ENT_ANID_HID, OUTR_ENTR, PERDA, CONS, SAI_ANI_HID, SAIDAS,
        ESTQ_FIN, ESTQ_INI_MEL, PROD_DIA_MEL, UTIL_MEL, PROD_ALC_MEL;
    QString OBS;
};
using TRegistro1391List = TListaRegistrosEFD<TRegistro1391>;

class TRegistro1390 : public TRegistroEFD {
public:
    QString COD_PROD;
    TRegistro1391List Registro1391;
};
using TRegistro1390List = TListaRegistrosEFD<TRegistro1390>;

class TRegistro1400 : public TRegistroEFD {
public:
    QString COD_ITEM, MUN;
    Moeda VALOR;
};
using TRegistro1400List = TListaRegistrosEFD<TRegistro1400>;

class TRegistro1510 : public TRegistroEFD {
public:
    QString NUM_ITEM, COD_ITEM, COD_CLASS;
    double QTD = 0;
    QString UNID;
    Moeda VL_ITEM, VL_DESC;
    QString CST_ICMS, CFOP;
    Moeda VL_BC_ICMS, ALIQ_ICMS, VL_ICMS, VL_BC_ICMS_ST, ALIQ_ST, VL_ICMS_ST;
    // Starts as trPropria, so an item whose revenue belongs to someone else needs this field set
    // explicitly.
    TVorqIndRec IND_REC = trPropria;
    QString COD_PART;
    Moeda VL_PIS, VL_COFINS;
    QString COD_CTA;
};
using TRegistro1510List = TListaRegistrosEFD<TRegistro1510>;

class TRegistro1500 : public TRegistroEFD {
public:
    QString IND_OPER, IND_EMIT, COD_PART, COD_MOD;
    // A document counts as regular until the caller says otherwise; a cancelled one must be marked
    // here.
    TVorqCodSit COD_SIT = sdRegular;
    QString SER, SUB;
    TVorqClasseConsumo COD_CONS = ccComercial;
    QString NUM_DOC;
    QDate DT_DOC, DT_E_S;
    Moeda VL_DOC, VL_DESC, VL_FORN, VL_SERV_NT, VL_TERC, VL_DA, VL_BC_ICMS, VL_ICMS, VL_BC_ICMS_ST, VL_ICMS_ST;
    QString COD_INF;
    Moeda VL_PIS, VL_COFINS;
    // The two Nenhum values mean that nothing was chosen. Block C turns the same values into empty
    // fields, not into a code.
    TVorqTpLigacao TP_LIGACAO = tlNenhum;
    TVorqGrupoTensao COD_GRUPO_TENSAO = gtNenhum;
    TRegistro1510List Registro1510;
};
using TRegistro1500List = TListaRegistrosEFD<TRegistro1500>;

class TRegistro1600 : public TRegistroEFD {
public:
    QString COD_PART;
    Moeda TOT_CREDITO, TOT_DEBITO;
};
using TRegistro1600List = TListaRegistrosEFD<TRegistro1600>;

class TRegistro1710 : public TRegistroEFD {
public:
    QString NUM_DOC_INI, NUM_DOC_FIN;
};
using TRegistro1710List = TListaRegistrosEFD<TRegistro1710>;

class TRegistro1700 : public TRegistroEFD {
public:
    TVorqDispositivo COD_DISP = cdaFormSeguranca;
    QString COD_MOD, SER, SUB, NUM_DOC_INI, NUM_DOC_FIN, NUM_AUT;
    TRegistro1710List Registro1710;
};
using TRegistro1700List = TListaRegistrosEFD<TRegistro1700>;

class TRegistro1800 : public TRegistroEFD {
public:
    // IND_RAT is a Moeda like its neighbours, although the IND_ prefix marks text or an enum in
    // the other records here.
    Moeda VL_CARGA, VL_PASS, VL_FAT, IND_RAT, VL_ICMS_ANT, VL_BC_ICMS, VL_ICMS_APUR, VL_BC_ICMS_APUR, VL_DIF;
};
using TRegistro1800List = TListaRegistrosEFD<TRegistro1800>;

class TRegistro1922 : public TRegistroEFD {
public:
    QString NUM_DA, NUM_PROC, IND_PROC, PROC, TXT_COMPL;
};
using TRegistro1922List = TListaRegistrosEFD<TRegistro1922>;

class TRegistro1923 : public TRegistroEFD {
public:
    QString COD_PART, COD_MOD, SER, SUB, NUM_DOC;
    QDate DT_DOC;
    QString COD_ITEM;
    Moeda VL_AJ_ITEM;
};
using TRegistro1923List = TListaRegistrosEFD<TRegistro1923>;

// The one record below 1920 that branches again, into 1922 and 1923. Both attach to the latest
// 1921, so finish one adjustment with its details before creating the next.
class TRegistro1921 : public TRegistroEFD {
public:
    QString COD_AJ_APUR, DESCR_COMPL_AJ;
    Moeda VL_AJ_APUR;
    TRegistro1922List Registro1922;
    TRegistro1923List Registro1923;
};
using TRegistro1921List = TListaRegistrosEFD<TRegistro1921>;

class TRegistro1925 : public TRegistroEFD {
public:
    QString COD_INF_ADIC;
    Moeda VL_INF_ADIC;
    QString DESCR_COMPL_AJ;
};
using TRegistro1925List = TListaRegistrosEFD<TRegistro1925>;

class TRegistro1926 : public TRegistroEFD {
public:
    QString COD_OR;
    Moeda VL_OR;
    QDate DT_VCTO;
    // MES_REF is text, not a QDate, so the caller chooses its format and nothing in the type
    // checks it.
    QString COD_REC, NUM_PROC, IND_PROC, PROC, TXT_COMPL, MES_REF;
};
using TRegistro1926List = TListaRegistrosEFD<TRegistro1926>;

class TRegistro1920 : public TRegistroEFD {
public:
    // These totals are plain inputs. The 1921 adjustments below are not summed into them by the
    // record, so a changed adjustment calls for a changed total as well.
    Moeda VL_TOT_TRANSF_DEBITOS_OA, VL_TOT_AJ_DEBITOS_OA, VL_ESTORNOS_CRED_OA, VL_TOT_TRANSF_CREDITOS_OA,
        VL_TOT_AJ_CREDITOS_OA, VL_ESTORNOS_DEB_OA, VL_SLD_CREDOR_ANT_OA, VL_SLD_APURADO_OA, VL_TOT_DED,
        VL_ICMS_RECOLHER_OA, VL_SLD_CREDOR_TRANSP_OA, DEB_ESP_OA;
    TRegistro1921List Registro1921;
    TRegistro1925List Registro1925;
    TRegistro1926List Registro1926;
};
using TRegistro1920List = TListaRegistrosEFD<TRegistro1920>;

class TRegistro1910 : public TRegistroEFD {
public:
    QDate DT_INI, DT_FIN;
    TRegistro1920List Registro1920;
};
using TRegistro1910List = TListaRegistrosEFD<TRegistro1910>;

// Top of the deepest chain in the block: 1900, 1910, 1920, 1921 and then 1922 or 1923, five levels
// under 1001. To create a 1922, the four levels above it must already exist.
class TRegistro1900 : public TRegistroEFD {
public:
    QString IND_APUR_ICMS, DESCR_COMPL_OUT_APUR;
    TRegistro1910List Registro1910;
};
using TRegistro1900List = TListaRegistrosEFD<TRegistro1900>;

class TRegistro1001 : public TOpenBlocos {
public:
    // An untouched block is one without data: it comes out as 1001 and 1990 alone, and 1990 then
    // states 2 lines.
    TRegistro1001() { IND_MOV = imSemDados; }
    TRegistro1010List Registro1010;
    TRegistro1100List Registro1100;
    TRegistro1200List Registro1200;
    TRegistro1300List Registro1300;
    TRegistro1350List Registro1350;
    TRegistro1390List Registro1390;
    TRegistro1400List Registro1400;
    TRegistro1500List Registro1500;
    TRegistro1600List Registro1600;
    TRegistro1700List Registro1700;
    TRegistro1800List Registro1800;
    TRegistro1900List Registro1900;
};

// Kept apart from the 1001 tree because its total is known only after the tree has been written.
class TRegistro1990 : public TRegistroEFD {
public:
    int QTD_LIN_1 = 0; // lines of block 1: 1001, every child and 1990 itself
};

class TBloco_1 : public TBlocoEFD {
public:
    TBloco_1();
    ~TBloco_1() override;

    // Lends the pointer; the block keeps ownership through the unique_ptr, so callers must not
    // delete it, nor hold on to it across LimpaRegistros, which rebuilds the records.
    TRegistro1001* Registro1001() const { return FRegistro1001.get(); }
    TRegistro1990* Registro1990() const { return FRegistro1990.get(); }

    // Lines written of each record type since creation or the last LimpaRegistros.
    int Registro1010Count = 0, Registro1100Count = 0, Registro1105Count = 0, Registro1110Count = 0,
        Registro1200Count = 0, Registro1210Count = 0, Registro1300Count = 0, Registro1310Count = 0,
        Registro1320Count = 0, Registro1350Count = 0, Registro1360Count = 0, Registro1370Count = 0,
        Registro1390Count = 0, Registro1391Count = 0, Registro1400Count = 0, Registro1500Count = 0,
        Registro1510Count = 0, Registro1600Count = 0, Registro1700Count = 0, Registro1710Count = 0,
        Registro1800Count = 0, Registro1900Count = 0, Registro1910Count = 0, Registro1920Count = 0,
        Registro1921Count = 0, Registro1922Count = 0, Registro1923Count = 0, Registro1925Count = 0,
        Registro1926Count = 0;

    // Record creation: under 1001, or under the last record of the parent type (a missing parent
    // raises "O registro 1105 deve ser filho do registro 1100, ..." or the list's index error).
    TRegistro1001* Registro1001New() { return FRegistro1001.get(); }
    // The creation methods take no parent argument, so the order of calls decides the place. With
    // the calls 1100, 1105, 1100, 1105, each 1105 lands under the 1100 made just before it.
    TRegistro1010* Registro1010New();
    TRegistro1100* Registro1100New();
    TRegistro1105* Registro1105New();
    // Needs both a 1100 and a 1105 under it, since the path runs through the last record of each
    // level.
    TRegistro1110* Registro1110New();
    TRegistro1200* Registro1200New();
    TRegistro1210* Registro1210New();
    TRegistro1300* Registro1300New();
    TRegistro1310* Registro1310New();
    TRegistro1320* Registro1320New();
    TRegistro1350* Registro1350New();
    TRegistro1360* Registro1360New();
    TRegistro1370* Registro1370New();
    TRegistro1390* Registro1390New();
    TRegistro1391* Registro1391New();
    TRegistro1400* Registro1400New();
    TRegistro1500* Registro1500New();
    TRegistro1510* Registro1510New();
    TRegistro1600* Registro1600New();
    TRegistro1700* Registro1700New();
    TRegistro1710* Registro1710New();
    TRegistro1800* Registro1800New();
    TRegistro1900* Registro1900New();
    TRegistro1910* Registro1910New();
    TRegistro1920* Registro1920New();
    TRegistro1921* Registro1921New();
    TRegistro1922* Registro1922New();
    TRegistro1923* Registro1923New();
    TRegistro1925* Registro1925New();
    TRegistro1926* Registro1926New();

    // Must run before WriteRegistro1990, because the lines written here make up the total printed
    // there.
    void WriteRegistro1001(); // 1001 and, with data, every child depth first
    void WriteRegistro1990(); // 1990 with QTD_LIN_1, counting itself

    void LimpaRegistros() override; // records rebuilt as at creation, buffer and counters cleared

    // What the writer component asks of a block writer.
    TVorqIndMov IndMovAbertura() const override { return FRegistro1001->IND_MOV; }
    // Writes more than the opening line: the children follow within the same call, so the block
    // must be completely filled by then.
    void WriteAbertura() override { WriteRegistro1001(); }
    void WriteEncerramento() override { WriteRegistro1990(); }
    // Takes the record type as text, such as "1105", and gives the number of its lines, as block 9
    // needs for its 9900 entries.
    int ContagemRegistro(const QString& REG) const override;
    int QtdLinhas() const override { return FRegistro1990->QTD_LIN_1; }
    // Resets the 1990 total alone. The counters per record type are separate fields and keep their
    // values, unlike with LimpaRegistros.
    void ZeraQtdLinhas() override { FRegistro1990->QTD_LIN_1 = 0; }

private:
    void CriaRegistros();
    void Linha(const QString& ALinha); // appends one child line and counts it
    // The root owns the whole tree through its nested lists, so replacing this one object drops
    // the children with it.
    std::unique_ptr<TRegistro1001> FRegistro1001;
    std::unique_ptr<TRegistro1990> FRegistro1990;
};
