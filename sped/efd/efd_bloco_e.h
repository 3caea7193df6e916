#pragma once
// Block E of the EFD file: the month's tax assessment. ICMS of the company's own operations (E100,
// E110 with adjustments E111, their processes E112 and documents E113, additional values E115,
// obligations E116), ICMS-ST per state (E200 to E250), the interstate sharing DIFAL/FCP per state
// (E300 to E316, layouts "010" and "011" only) and IPI (E500 to E530), under E001; E990 closes with
// the line count. No field is validated: every value is written as the record holds it.
#include <QDate>
#include <QString>
#include <memory>

#include "fiscal_toolkit/util/vorq_component.h"
#include "platform/text/moeda.h"
#include "sped/efd/efd_txt.h"

using zel::texto::Moeda;

class TVorqSPEDFiscal;

// E111, E220, E311: an adjustment of an assessment.
class TRegistroAjusteE : public TRegistroEFD {
public:
    QString COD_AJ_APUR, DESCR_COMPL_AJ;
    Moeda VL_AJ_APUR;
};

// E112, E230, E312: the collection document or process behind an adjustment.
class TRegistroProcessoE : public TRegistroEFD {
public:
    QString NUM_DA, NUM_PROC;
    TVorqOrigemProcesso IND_PROC = opSefaz;
    QString PROC, TXT_COMPL;
};

// E113, E240: a fiscal document behind an adjustment.
class TRegistroDocumentoE : public TRegistroEFD {
public:
    QString COD_PART, COD_MOD, SER, SUB, NUM_DOC;
    QDate DT_DOC;
    QString CHV_NFE, COD_ITEM;
    Moeda VL_AJ_ITEM;
};

// E116, E250, E316: an obligation paid or due.
class TRegistroObrigacaoE : public TRegistroEFD {
public:
    QString COD_OR;
    Moeda VL_OR;
    QDate DT_VCTO;
    QString COD_REC, NUM_PROC;
    TVorqOrigemProcesso IND_PROC = opSefaz;
    QString PROC, TXT_COMPL, MES_REF;
};

class TRegistroE112 : public TRegistroProcessoE {};
using TRegistroE112List = TListaRegistrosEFD<TRegistroE112>;
class TRegistroE113 : public TRegistroDocumentoE {};
using TRegistroE113List = TListaRegistrosEFD<TRegistroE113>;

class TRegistroE111 : public TRegistroAjusteE {
public:
    TRegistroE112List RegistroE112;
    TRegistroE113List RegistroE113;
};
using TRegistroE111List = TListaRegistrosEFD<TRegistroE111>;

class TRegistroE115 : public TRegistroEFD {
public:
    QString COD_INF_ADIC;
    Moeda VL_INF_ADIC;
    QString DESCR_COMPL_AJ;
};
using TRegistroE115List = TListaRegistrosEFD<TRegistroE115>;

class TRegistroE116 : public TRegistroObrigacaoE {};
using TRegistroE116List = TListaRegistrosEFD<TRegistroE116>;

class TRegistroE110 : public TRegistroEFD {
public:
    Moeda VL_TOT_DEBITOS, VL_AJ_DEBITOS, VL_TOT_AJ_DEBITOS, VL_ESTORNOS_CRED, VL_TOT_CREDITOS, VL_AJ_CREDITOS,
        VL_TOT_AJ_CREDITOS, VL_ESTORNOS_DEB, VL_SLD_CREDOR_ANT, VL_SLD_APURADO, VL_TOT_DED, VL_ICMS_RECOLHER,
        VL_SLD_CREDOR_TRANSPORTAR, DEB_ESP;
    TRegistroE111List RegistroE111;
    TRegistroE115List RegistroE115;
    TRegistroE116List RegistroE116;
};

class TRegistroE100 : public TRegistroEFD {
public:
    QDate DT_INI, DT_FIN;
    TRegistroE110 RegistroE110; // created with it
};
using TRegistroE100List = TListaRegistrosEFD<TRegistroE100>;

class TRegistroE230 : public TRegistroProcessoE {};
using TRegistroE230List = TListaRegistrosEFD<TRegistroE230>;
class TRegistroE240 : public TRegistroDocumentoE {};
using TRegistroE240List = TListaRegistrosEFD<TRegistroE240>;

class TRegistroE220 : public TRegistroAjusteE {
public:
    TRegistroE230List RegistroE230;
    TRegistroE240List RegistroE240;
};
using TRegistroE220List = TListaRegistrosEFD<TRegistroE220>;

class TRegistroE250 : public TRegistroObrigacaoE {};
using TRegistroE250List = TListaRegistrosEFD<TRegistroE250>;

class TRegistroE210 : public TRegistroEFD {
public:
    TVorqMovimentoST IND_MOV_ST = mstSemOperacaoST;
    Moeda VL_SLD_CRED_ANT_ST, VL_DEVOL_ST, VL_RESSARC_ST, VL_OUT_CRED_ST, VL_AJ_CREDITOS_ST, VL_RETENCAO_ST,
        VL_OUT_DEB_ST, VL_AJ_DEBITOS_ST, VL_SLD_DEV_ANT_ST, VL_DEDUCOES_ST, VL_ICMS_RECOL_ST,
        VL_SLD_CRED_ST_TRANSPORTAR, DEB_ESP_ST;
    TRegistroE220List RegistroE220;
    TRegistroE250List RegistroE250;
};
using TRegistroE210List = TListaRegistrosEFD<TRegistroE210>;

class TRegistroE200 : public TRegistroEFD {
public:
    QString UF;
    QDate DT_INI, DT_FIN;
    TRegistroE210List RegistroE210;
};
using TRegistroE200List = TListaRegistrosEFD<TRegistroE200>;

class TRegistroE312 : public TRegistroProcessoE {};
using TRegistroE312List = TListaRegistrosEFD<TRegistroE312>;

class TRegistroE313 : public TRegistroEFD {
public:
    QString COD_PART, COD_MOD, SER, SUB, NUM_DOC, CHV_DOCe;
    QDate DT_DOC;
    QString COD_ITEM;
    Moeda VL_AJ_ITEM;
};
using TRegistroE313List = TListaRegistrosEFD<TRegistroE313>;

class TRegistroE311 : public TRegistroAjusteE {
public:
    TRegistroE312List RegistroE312;
    TRegistroE313List RegistroE313;
};
using TRegistroE311List = TListaRegistrosEFD<TRegistroE311>;

class TRegistroE316 : public TRegistroObrigacaoE {};
using TRegistroE316List = TListaRegistrosEFD<TRegistroE316>;

class TRegistroE310 : public TRegistroEFD {
public:
    TVorqMovimentoDIFAL IND_MOV_DIFAL = mDifalSemOperacaoICMS;
    Moeda VL_SLD_CRED_ANT_DIF, VL_TOT_DEBITOS_DIFAL, VL_OUT_DEB_DIFAL, VL_TOT_CREDITOS_DIFAL, VL_OUT_CRED_DIFAL,
        VL_SLD_DEV_ANT_DIFAL, VL_DEDUCOES_DIFAL, DEB_ESP_DIFAL, VL_RECOL_DIFAL, VL_SLD_CRED_TRANSPORTAR_DIFAL,
        VL_SLD_CRED_ANT_FCP, VL_TOT_DEB_FCP, VL_OUT_DEB_FCP, VL_TOT_CRED_FCP, VL_OUT_CRED_FCP, VL_SLD_DEV_ANT_FCP,
        VL_DEDUCOES_FCP, VL_RECOL_FCP, VL_SLD_CRED_TRANSPORTAR_FCP, DEB_ESP_FCP, VL_RECOL, VL_SLD_CRED_TRANSPORTAR;
    TRegistroE311List RegistroE311;
    TRegistroE316List RegistroE316;
};
using TRegistroE310List = TListaRegistrosEFD<TRegistroE310>;

class TRegistroE300 : public TRegistroEFD {
public:
    QString UF;
    QDate DT_INI, DT_FIN;
    TRegistroE310List RegistroE310;
};
using TRegistroE300List = TListaRegistrosEFD<TRegistroE300>;

class TRegistroE510 : public TRegistroEFD {
public:
    QString CFOP, CST_IPI;
    Moeda VL_CONT_IPI, VL_BC_IPI, VL_IPI;
};
using TRegistroE510List = TListaRegistrosEFD<TRegistroE510>;

class TRegistroE530 : public TRegistroEFD {
public:
    TVorqTipoAjuste IND_AJ = ajDebito;
    Moeda VL_AJ;
    QString COD_AJ;
    TVorqOrigemDocto IND_DOC = odPorcessoJudicial;
    QString NUM_DOC, DESCR_AJ;
};
using TRegistroE530List = TListaRegistrosEFD<TRegistroE530>;

class TRegistroE520 : public TRegistroEFD {
public:
    Moeda VL_SD_ANT_IPI, VL_DEB_IPI, VL_CRED_IPI, VL_OD_IPI, VL_OC_IPI, VL_SC_IPI, VL_SD_IPI;
    TRegistroE530List RegistroE530;
};
using TRegistroE520List = TListaRegistrosEFD<TRegistroE520>;

class TRegistroE500 : public TRegistroEFD {
public:
    TVorqApuracaoIPI IND_APUR = iaMensal;
    QDate DT_INI, DT_FIN;
    TRegistroE510List RegistroE510;
    TRegistroE520List RegistroE520;
};
using TRegistroE500List = TListaRegistrosEFD<TRegistroE500>;

class TRegistroE001 : public TOpenBlocos {
public:
    TRegistroE001() { IND_MOV = imSemDados; }
    TRegistroE100List RegistroE100;
    TRegistroE200List RegistroE200;
    TRegistroE300List RegistroE300;
    TRegistroE500List RegistroE500;
};

class TRegistroE990 : public TRegistroEFD {
public:
    int QTD_LIN_E = 0; // lines of block E: E001, every child and E990 itself
};

class TBloco_E : public TBlocoEFD {
public:
    TBloco_E();
    ~TBloco_E() override;

    TRegistroE001* RegistroE001() const { return FRegistroE001.get(); }
    TRegistroE990* RegistroE990() const { return FRegistroE990.get(); }

    // Lines written of each record type since creation or the last LimpaRegistros.
    int RegistroE100Count = 0, RegistroE110Count = 0, RegistroE111Count = 0, RegistroE112Count = 0,
        RegistroE113Count = 0, RegistroE115Count = 0, RegistroE116Count = 0, RegistroE200Count = 0,
        RegistroE210Count = 0, RegistroE220Count = 0, RegistroE230Count = 0, RegistroE240Count = 0,
        RegistroE250Count = 0, RegistroE300Count = 0, RegistroE310Count = 0, RegistroE311Count = 0,
        RegistroE312Count = 0, RegistroE313Count = 0, RegistroE316Count = 0, RegistroE500Count = 0,
        RegistroE510Count = 0, RegistroE520Count = 0, RegistroE530Count = 0;

    // Before and After add a line of their own when the handler fills ALinha (counted nowhere);
    // Write may change the E990 line (an emptied line is not added but counted).
    TWriteRegistroEvent OnBeforeWriteRegistroE990, OnWriteRegistroE990, OnAfterWriteRegistroE990;

    // Record creation under the last record of each level from E001 down. An empty parent list
    // raises "O registro E111 deve ser filho do registro E110, ..."; an empty list above it, the
    // list's index error.
    TRegistroE001* RegistroE001New() { return FRegistroE001.get(); }
    TRegistroE100* RegistroE100New();
    TRegistroE110* RegistroE110New();
    TRegistroE111* RegistroE111New();
    TRegistroE112* RegistroE112New();
    TRegistroE113* RegistroE113New();
    TRegistroE115* RegistroE115New();
    TRegistroE116* RegistroE116New();
    TRegistroE200* RegistroE200New();
    TRegistroE210* RegistroE210New();
    TRegistroE220* RegistroE220New();
    TRegistroE230* RegistroE230New();
    TRegistroE240* RegistroE240New();
    TRegistroE250* RegistroE250New();
    TRegistroE300* RegistroE300New();
    TRegistroE310* RegistroE310New();
    TRegistroE311* RegistroE311New();
    TRegistroE312* RegistroE312New();
    TRegistroE313* RegistroE313New();
    TRegistroE316* RegistroE316New();
    TRegistroE500* RegistroE500New();
    TRegistroE510* RegistroE510New();
    TRegistroE520* RegistroE520New();
    TRegistroE530* RegistroE530New();

    void WriteRegistroE001(); // E001 and, with data, its four families depth first
    void WriteRegistroE990(); // E990 with QTD_LIN_E, counting itself, through its events

    void LimpaRegistros() override; // records rebuilt as at creation, buffer and counters cleared

    // What the writer component asks of a block writer.
    TVorqIndMov IndMovAbertura() const override { return FRegistroE001->IND_MOV; }
    void WriteAbertura() override { WriteRegistroE001(); }
    void WriteEncerramento() override { WriteRegistroE990(); }
    bool EncerramentoEscrito() const override { return FE990Escrito; }
    int ContagemRegistro(const QString& REG) const override;
    int QtdLinhas() const override { return FRegistroE990->QTD_LIN_E; }
    void ZeraQtdLinhas() override { FRegistroE990->QTD_LIN_E = 0; }

private:
    void CriaRegistros();
    void Linha(const QString& ALinha); // appends one child line and counts it
    void LinhaExtra(const TWriteRegistroEvent& Evento);
    void WriteRegistroE100(TVorqCodVer Versao);
    void WriteRegistroE200(TVorqCodVer Versao);
    void WriteRegistroE300();
    void WriteRegistroE500();
    QString Ajuste(const char* REG, const TRegistroAjusteE& r) const;
    QString Processo(const char* REG, const TRegistroProcessoE& r) const;
    QString Obrigacao(const char* REG, const TRegistroObrigacaoE& r, bool ComMesRef) const;
    std::unique_ptr<TRegistroE001> FRegistroE001;
    std::unique_ptr<TRegistroE990> FRegistroE990;
    bool FE990Escrito = true;
};

// The component's EventsBloco_E: setting an event stores it and hands it to the owner's block E.
class TEventsBloco_E : public TVorqComponent {
public:
    explicit TEventsBloco_E(TVorqSPEDFiscal* AOwner = nullptr);

    enum TEvento { BeforeE990, WriteE990, AfterE990, QtdEventos };
    const TWriteRegistroEvent& Evento(TEvento AEvento) const { return FEventos[AEvento]; }
    void SetEvento(TEvento AEvento, TWriteRegistroEvent Handler);

private:
    TVorqSPEDFiscal* FOwner;
    TWriteRegistroEvent FEventos[QtdEventos];
};
