#pragma once
// EFD block 0: the opening record 0000 (company and period), 0001 with the company's data (0005),
// substitute registrations (0015), the accountant (0100), participants (0150/0175), units (0190),
// items (0200 with 0205, 0206, 0210, 0220), fixed assets (0300/0305), natures of operation (0400),
// information and observation texts (0450, 0460), accounts (0500), cost centres (0600), and the
// closing count 0990. Record fields keep the layout's names, in the order they are written.
#include "fiscal_toolkit/util/vorq_component.h"
#include "sped/efd/efd_txt.h"

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

class TVorqSPEDFiscal;

// ---- records ---------------------------------------------------------------------------------

class TRegistro0000 : public TRegistroEFD {
public:
    TVorqCodVer COD_VER = vlVersao100;      // "001".."011"
    TVorqCodFin COD_FIN = raOriginal;       // 0 original, 1 substitute
    QDate DT_INI;                           // copied from the writer's period
    QDate DT_FIN;
    QString NOME;
    QString CNPJ;
    QString CPF;
    QString UF;
    QString IE;
    int COD_MUN = 0;                        // IBGE municipality code, 7 digits
    QString IM;
    QString SUFRAMA;
    TVorqIndPerfil IND_PERFIL = pfPerfilA;  // "A", "B", "C"
    TVorqIndAtiv IND_ATIV = atIndustrial;   // 0 industrial, 1 others
};

class TRegistro0005 : public TRegistroEFD {
public:
    QString FANTASIA;
    QString CEP;  // written in 8 characters
    QString ENDERECO;
    QString NUM;
    QString COMPL;
    QString BAIRRO;
    QString FONE;
    QString FAX;
    QString EMAIL;
};

class TRegistro0015 : public TRegistroEFD {
public:
    QString UF_ST;
    QString IE_ST;
};

class TRegistro0100 : public TRegistroEFD {
public:
    QString NOME;
    QString CPF;
    QString CRC;
    QString CNPJ;
    QString CEP;  // written in 8 characters
    QString ENDERECO;
    QString NUM;
    QString COMPL;
    QString BAIRRO;
    QString FONE;
    QString FAX;
    QString EMAIL;
    int COD_MUN = 0;
};

class TRegistro0175 : public TRegistroEFD {
public:
    QDate DT_ALT;
    QString NR_CAMPO;  // written in 2 characters
    QString CONT_ANT;
};
using TRegistro0175List = TListaRegistrosEFD<TRegistro0175>;

class TRegistro0150 : public TRegistroEFD {
public:
    QString COD_PART;
    QString NOME;
    QString COD_PAIS;  // "1058" or "01058": domestic
    QString CNPJ;
    QString CPF;
    QString IE;
    int COD_MUN = 0;   // empty field for a foreign participant
    QString SUFRAMA;
    QString ENDERECO;
    QString NUM;
    QString COMPL;
    QString BAIRRO;
    TRegistro0175List& Registro0175() { return FRegistro0175; }
    const TRegistro0175List& Registro0175() const { return FRegistro0175; }

private:
    TRegistro0175List FRegistro0175;
};

// Looks a participant up by CNPJ (14 characters), CPF (11) or COD_PART (any other length).
class TRegistro0150List : public TListaRegistrosEFD<TRegistro0150> {
public:
    bool LocalizaRegistro(const QString& AValue) const;
};

class TRegistro0190 : public TRegistroEFD {
public:
    QString UNID;
    QString DESCR;
};
class TRegistro0190List : public TListaRegistrosEFD<TRegistro0190> {
public:
    bool LocalizaRegistro(const QString& AValue) const;  // by UNID
};

class TRegistro0205 : public TRegistroEFD {
public:
    QString DESCR_ANT_ITEM;
    QDate DT_INI;
    QDate DT_FIN;
    QString COD_ANT_ITEM;
};
using TRegistro0205List = TListaRegistrosEFD<TRegistro0205>;

class TRegistro0206 : public TRegistroEFD {
public:
    QString COD_COMB;
};
class TRegistro0206List : public TListaRegistrosEFD<TRegistro0206> {
public:
    bool LocalizaRegistro(const QString& AValue) const;  // by COD_COMB
};

class TRegistro0210 : public TRegistroEFD {
public:
    QString COD_ITEM_COMP;
    double QTD_COMP = 0;  // 6 decimals
    double PERDA = 0;     // 4 decimals
};
using TRegistro0210List = TListaRegistrosEFD<TRegistro0210>;

class TRegistro0220 : public TRegistroEFD {
public:
    QString UNID_CONV;
    double FAT_CONV = 0;  // 6 decimals
};
using TRegistro0220List = TListaRegistrosEFD<TRegistro0220>;

class TRegistro0200 : public TRegistroEFD {
public:
    QString COD_ITEM;
    QString DESCR_ITEM;
    QString COD_BARRA;
    QString COD_ANT_ITEM;
    QString UNID_INV;
    TVorqTipoItem TIPO_ITEM = tiMercadoriaRevenda;  // "00".."10", "99"
    QString COD_NCM;
    QString EX_IPI;
    QString COD_GEN;                   // 2 digits; filled with "0" when written
    QString COD_LST;
    std::optional<double> ALIQ_ICMS;   // unset: empty field
    QString CEST;                      // written from 2017 on
    TRegistro0205List& Registro0205() { return FRegistro0205; }
    TRegistro0206List& Registro0206() { return FRegistro0206; }
    TRegistro0210List& Registro0210() { return FRegistro0210; }
    TRegistro0220List& Registro0220() { return FRegistro0220; }
    const TRegistro0205List& Registro0205() const { return FRegistro0205; }
    const TRegistro0206List& Registro0206() const { return FRegistro0206; }
    const TRegistro0210List& Registro0210() const { return FRegistro0210; }
    const TRegistro0220List& Registro0220() const { return FRegistro0220; }

private:
    TRegistro0205List FRegistro0205;
    TRegistro0206List FRegistro0206;
    TRegistro0210List FRegistro0210;
    TRegistro0220List FRegistro0220;
};
class TRegistro0200List : public TListaRegistrosEFD<TRegistro0200> {
public:
    bool LocalizaRegistro(const QString& AValue) const;  // by COD_ITEM
};

class TRegistro0305 : public TRegistroEFD {
public:
    QString COD_CCUS;
    QString FUNC;
    int VIDA_UTIL = 0;
};

class TRegistro0300 : public TRegistroEFD {
public:
    QString COD_IND_BEM;
    int IDENT_MERC = 0;
    QString DESCR_ITEM;
    QString COD_PRNC;
    QString COD_CTA;
    double NR_PARC = 0;
    TRegistro0305* Registro0305() const { return FRegistro0305.get(); }

private:
    std::unique_ptr<TRegistro0305> FRegistro0305 = std::make_unique<TRegistro0305>();
};
class TRegistro0300List : public TListaRegistrosEFD<TRegistro0300> {
public:
    bool LocalizaRegistro(const QString& AValue) const;  // by COD_IND_BEM
};

class TRegistro0400 : public TRegistroEFD {
public:
    QString COD_NAT;
    QString DESCR_NAT;
};
class TRegistro0400List : public TListaRegistrosEFD<TRegistro0400> {
public:
    bool LocalizaRegistro(const QString& AValue) const;  // by COD_NAT
};

class TRegistro0450 : public TRegistroEFD {
public:
    QString COD_INF;
    QString TXT;
};
class TRegistro0450List : public TListaRegistrosEFD<TRegistro0450> {
public:
    bool LocalizaRegistro(const QString& AValue) const;  // by COD_INF
    // 1-based position (as text) of the first item whose TXT (ABuscaTxt) or COD_INF equals AValue;
    // empty when none does.
    QString LocalizaRegistro(const QString& AValue, bool ABuscaTxt) const;
};

class TRegistro0460 : public TRegistroEFD {
public:
    QString COD_OBS;
    QString TXT;
};
class TRegistro0460List : public TListaRegistrosEFD<TRegistro0460> {
public:
    bool LocalizaRegistro(const QString& AValue) const;  // by COD_OBS
    QString LocalizaRegistro(const QString& AValue, bool ABuscaTxt) const;
};

class TRegistro0500 : public TRegistroEFD {
public:
    QDate DT_ALT;
    QString COD_NAT_CC;  // 2 characters
    QString IND_CTA;     // 1 character, "S" or "A"
    QString NIVEL;
    QString COD_CTA;
    QString NOME_CTA;
};
using TRegistro0500List = TListaRegistrosEFD<TRegistro0500>;

class TRegistro0600 : public TRegistroEFD {
public:
    QDate DT_ALT;
    QString COD_CCUS;
    QString CCUS;
};
using TRegistro0600List = TListaRegistrosEFD<TRegistro0600>;

using TRegistro0015List = TListaRegistrosEFD<TRegistro0015>;

// 0001: created without data, with its 0005 and 0100 present and empty.
class TRegistro0001 : public TOpenBlocos {
public:
    TRegistro0001() { IND_MOV = imSemDados; }
    TRegistro0005* Registro0005() const { return FRegistro0005.get(); }
    TRegistro0015List& Registro0015() { return FRegistro0015; }
    TRegistro0100* Registro0100() const { return FRegistro0100.get(); }
    TRegistro0150List& Registro0150() { return FRegistro0150; }
    TRegistro0190List& Registro0190() { return FRegistro0190; }
    TRegistro0200List& Registro0200() { return FRegistro0200; }
    TRegistro0300List& Registro0300() { return FRegistro0300; }
    TRegistro0400List& Registro0400() { return FRegistro0400; }
    TRegistro0450List& Registro0450() { return FRegistro0450; }
    TRegistro0460List& Registro0460() { return FRegistro0460; }
    TRegistro0500List& Registro0500() { return FRegistro0500; }
    TRegistro0600List& Registro0600() { return FRegistro0600; }

private:
    std::unique_ptr<TRegistro0005> FRegistro0005 = std::make_unique<TRegistro0005>();
    TRegistro0015List FRegistro0015;
    std::unique_ptr<TRegistro0100> FRegistro0100 = std::make_unique<TRegistro0100>();
    TRegistro0150List FRegistro0150;
    TRegistro0190List FRegistro0190;
    TRegistro0200List FRegistro0200;
    TRegistro0300List FRegistro0300;
    TRegistro0400List FRegistro0400;
    TRegistro0450List FRegistro0450;
    TRegistro0460List FRegistro0460;
    TRegistro0500List FRegistro0500;
    TRegistro0600List FRegistro0600;
};

class TRegistro0990 : public TRegistroEFD {
public:
    int QTD_LIN_0 = 0;  // 0000, 0001, every child and 0990 itself
};

// ---- the block writer -----------------------------------------------------------------------

class TBloco_0 : public TBlocoEFD {
public:
    TBloco_0();
    ~TBloco_0() override;

    TRegistro0000* Registro0000() const { return FRegistro0000.get(); }
    TRegistro0001* Registro0001() const { return FRegistro0001.get(); }
    TRegistro0990* Registro0990() const { return FRegistro0990.get(); }

    // Records written since creation or the last LimpaRegistros, per type.
    int Registro0005Count() const { return FRegistro0005Count; }
    int Registro0015Count() const { return FRegistro0015Count; }
    int Registro0150Count() const { return FRegistro0150Count; }
    int Registro0175Count() const { return FRegistro0175Count; }
    int Registro0200Count() const { return FRegistro0200Count; }
    int Registro0190Count() const { return FRegistro0190Count; }
    int Registro0205Count() const { return FRegistro0205Count; }
    int Registro0206Count() const { return FRegistro0206Count; }
    int Registro0210Count() const { return FRegistro0210Count; }
    int Registro0220Count() const { return FRegistro0220Count; }
    int Registro0300Count() const { return FRegistro0300Count; }
    int Registro0305Count() const { return FRegistro0305Count; }
    int Registro0400Count() const { return FRegistro0400Count; }
    int Registro0450Count() const { return FRegistro0450Count; }
    int Registro0460Count() const { return FRegistro0460Count; }
    int Registro0500Count() const { return FRegistro0500Count; }
    int Registro0600Count() const { return FRegistro0600Count; }

    // Lines around and instead of the lines of 0200, 0206, 0500, 0600 and 0990 (Before/After add
    // a line of their own when the handler leaves ALinha not empty; OnWrite may change or empty
    // each record's line).
    TWriteRegistroEvent OnBeforeWriteRegistro0200;
    TWriteRegistroEvent OnBeforeWriteRegistro0206;
    TWriteRegistroEvent OnBeforeWriteRegistro0500;
    TWriteRegistroEvent OnBeforeWriteRegistro0600;
    TWriteRegistroEvent OnBeforeWriteRegistro0990;
    TWriteRegistroEvent OnWriteRegistro0200;
    TWriteRegistroEvent OnWriteRegistro0206;
    TWriteRegistroEvent OnWriteRegistro0500;
    TWriteRegistroEvent OnWriteRegistro0600;
    TWriteRegistroEvent OnWriteRegistro0990;
    TWriteRegistroEvent OnAfterWriteRegistro0200;
    TWriteRegistroEvent OnAfterWriteRegistro0206;
    TWriteRegistroEvent OnAfterWriteRegistro0500;
    TWriteRegistroEvent OnAfterWriteRegistro0600;
    TWriteRegistroEvent OnAfterWriteRegistro0990;

    // The single records: return the existing object.
    TRegistro0000* Registro0000New() { return FRegistro0000.get(); }
    TRegistro0001* Registro0001New() { return FRegistro0001.get(); }
    TRegistro0005* Registro0005New() { return FRegistro0001->Registro0005(); }
    TRegistro0100* Registro0100New() { return FRegistro0001->Registro0100(); }
    // A new empty record at the end of 0001's list of that type.
    TRegistro0015* Registro0015New();
    TRegistro0150* Registro0150New();
    TRegistro0190* Registro0190New();
    TRegistro0200* Registro0200New();
    TRegistro0300* Registro0300New();
    TRegistro0400* Registro0400New();
    TRegistro0450* Registro0450New();
    TRegistro0460* Registro0460New();
    TRegistro0500* Registro0500New();
    TRegistro0600* Registro0600New();
    // Under the last 0150 / 0200; without one, EVorqSPEDFiscalException.
    TRegistro0175* Registro0175New();
    TRegistro0205* Registro0205New();
    TRegistro0206* Registro0206New();
    TRegistro0210* Registro0210New();
    TRegistro0220* Registro0220New();
    // The 0305 of the last 0300; without one the list's index error.
    TRegistro0305* Registro0305New();

    void WriteRegistro0000();
    void WriteRegistro0001();
    void WriteRegistro0990();

    // TVorqSPED / TBlocoEFD
    void LimpaRegistros() override;
    void PeriodoDefinido() override;
    TVorqIndMov IndMovAbertura() const override { return FRegistro0001->IND_MOV; }
    void WriteAbertura() override;
    void WriteEncerramento() override { WriteRegistro0990(); }
    bool EncerramentoEscrito() const override { return F0990Escrito; }
    int ContagemRegistro(const QString& REG) const override;
    int QtdLinhas() const override { return FRegistro0990->QTD_LIN_0; }
    void ZeraQtdLinhas() override { FRegistro0990->QTD_LIN_0 = 0; }

private:
    void CriaRegistros();
    // The record's line through its OnWrite handler (when set), then added. A line the handler
    // empties is not written and counts nowhere: true when the line was written (and counted in
    // QTD_LIN_0; the caller counts its record type).
    bool AddLinha(QString ALinha, const TWriteRegistroEvent& OnWrite);
    // A line of its own from an OnBefore/OnAfter handler; counted nowhere.
    void AddEvento(const TWriteRegistroEvent& Evento);

    void WriteRegistro0005();
    void WriteRegistro0015();
    void WriteRegistro0100();
    void WriteRegistro0150();
    void WriteRegistro0175(const TRegistro0150& R0150);
    void WriteRegistro0190();
    void WriteRegistro0200();
    void WriteRegistro0205(const TRegistro0200& R0200);
    void WriteRegistro0206(const TRegistro0200& R0200);
    void WriteRegistro0210(const TRegistro0200& R0200);
    void WriteRegistro0220(const TRegistro0200& R0200);
    void WriteRegistro0300();
    void WriteRegistro0400();
    void WriteRegistro0450();
    void WriteRegistro0460();
    void WriteRegistro0500();
    void WriteRegistro0600();

    std::unique_ptr<TRegistro0000> FRegistro0000;
    std::unique_ptr<TRegistro0001> FRegistro0001;
    std::unique_ptr<TRegistro0990> FRegistro0990;
    bool F0990Escrito = true;   // false when the 0990 handler emptied the line
    int FRegistro0005Count = 0;
    int FRegistro0015Count = 0;
    int FRegistro0150Count = 0;
    int FRegistro0175Count = 0;
    int FRegistro0200Count = 0;
    int FRegistro0190Count = 0;
    int FRegistro0205Count = 0;
    int FRegistro0206Count = 0;
    int FRegistro0210Count = 0;
    int FRegistro0220Count = 0;
    int FRegistro0300Count = 0;
    int FRegistro0305Count = 0;
    int FRegistro0400Count = 0;
    int FRegistro0450Count = 0;
    int FRegistro0460Count = 0;
    int FRegistro0500Count = 0;
    int FRegistro0600Count = 0;
};

// The writer component's sub-component "EventsBloco_0": setting an event stores it and sets the
// same event of the component's Bloco_0.
class TEventsBloco_0 : public TVorqComponent {
public:
    explicit TEventsBloco_0(TVorqSPEDFiscal* AOwner);

#define ZEL_EVENTO_BLOCO_0(Nome)                                      \
    const TWriteRegistroEvent& Nome() const { return F##Nome; }       \
    void Set##Nome(TWriteRegistroEvent Value);

    ZEL_EVENTO_BLOCO_0(OnBeforeWriteRegistro0200)
    ZEL_EVENTO_BLOCO_0(OnBeforeWriteRegistro0206)
    ZEL_EVENTO_BLOCO_0(OnBeforeWriteRegistro0500)
    ZEL_EVENTO_BLOCO_0(OnBeforeWriteRegistro0600)
    ZEL_EVENTO_BLOCO_0(OnBeforeWriteRegistro0990)
    ZEL_EVENTO_BLOCO_0(OnWriteRegistro0200)
    ZEL_EVENTO_BLOCO_0(OnWriteRegistro0206)
    ZEL_EVENTO_BLOCO_0(OnWriteRegistro0500)
    ZEL_EVENTO_BLOCO_0(OnWriteRegistro0600)
    ZEL_EVENTO_BLOCO_0(OnWriteRegistro0990)
    ZEL_EVENTO_BLOCO_0(OnAfterWriteRegistro0200)
    ZEL_EVENTO_BLOCO_0(OnAfterWriteRegistro0206)
    ZEL_EVENTO_BLOCO_0(OnAfterWriteRegistro0500)
    ZEL_EVENTO_BLOCO_0(OnAfterWriteRegistro0600)
    ZEL_EVENTO_BLOCO_0(OnAfterWriteRegistro0990)
#undef ZEL_EVENTO_BLOCO_0

private:
    TVorqSPEDFiscal* FOwner;
    TWriteRegistroEvent FOnBeforeWriteRegistro0200, FOnBeforeWriteRegistro0206, FOnBeforeWriteRegistro0500,
        FOnBeforeWriteRegistro0600, FOnBeforeWriteRegistro0990;
    TWriteRegistroEvent FOnWriteRegistro0200, FOnWriteRegistro0206, FOnWriteRegistro0500, FOnWriteRegistro0600,
        FOnWriteRegistro0990;
    TWriteRegistroEvent FOnAfterWriteRegistro0200, FOnAfterWriteRegistro0206, FOnAfterWriteRegistro0500,
        FOnAfterWriteRegistro0600, FOnAfterWriteRegistro0990;
};
