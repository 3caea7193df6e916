#pragma once
// Block G of the EFD file: the ICMS credit on fixed assets (CIAP). Per period a G110 summary, the
// movements of each asset (G125) with their monthly instalments (G126), the asset's documents
// (G130) and their items (G140), under G001; G990 closes with the line count. Which fields a line
// carries depends on block 0's layout version.
#include <QDate>
#include <QString>
#include <memory>

#include "platform/text/moeda.h"
#include "sped/efd/efd_txt.h"

using zel::texto::Moeda;

class TRegistroG140 : public TRegistroEFD {
public:
    QString NUM_ITEM, COD_ITEM;
};
using TRegistroG140List = TListaRegistrosEFD<TRegistroG140>;

class TRegistroG130 : public TRegistroEFD {
public:
    TVorqIndEmit IND_EMIT = edEmissaoPropria;
    QString COD_PART, COD_MOD, SERIE, NUM_DOC, CHV_NFE_CTE;
    QDate DT_DOC;
    TRegistroG140List RegistroG140;
};
using TRegistroG130List = TListaRegistrosEFD<TRegistroG130>;

class TRegistroG126 : public TRegistroEFD {
public:
    QDate DT_INI, DT_FIN;
    int NUM_PARC = 0;
    Moeda VL_PARC_PASS, VL_TRIB_OC, VL_TOTAL;
    long double IND_PER_SAI = 0;
    Moeda VL_PARC_APROP;
};
using TRegistroG126List = TListaRegistrosEFD<TRegistroG126>;

class TRegistroG125 : public TRegistroEFD {
public:
    QString COD_IND_BEM;
    QDate DT_MOV;
    TVorqMovimentoBens TIPO_MOV = mbcSI;
    Moeda VL_IMOB_ICMS_OP, VL_IMOB_ICMS_ST, VL_IMOB_ICMS_FRT, VL_IMOB_ICMS_DIF;
    int NUM_PARC = 0;
    Moeda VL_PARC_PASS, VL_PARC_APROP;
    TRegistroG130List RegistroG130;
    TRegistroG126List RegistroG126;
};
using TRegistroG125List = TListaRegistrosEFD<TRegistroG125>;

// Its line carries the block's DT_INI and DT_FIN: it holds no dates of its own.
class TRegistroG110 : public TRegistroEFD {
public:
    QString MODO_CIAP;
    Moeda SALDO_IN_ICMS, SALDO_FN_ICMS, SOM_PARC, VL_TRIB_EXP, VL_TOTAL;
    long double IND_PER_SAI = 0;
    Moeda ICMS_APROP, SOM_ICMS_OC;
    TRegistroG125List RegistroG125;
};
using TRegistroG110List = TListaRegistrosEFD<TRegistroG110>;

class TRegistroG001 : public TOpenBlocos {
public:
    TRegistroG001() { IND_MOV = imSemDados; }
    TRegistroG110List RegistroG110;
};

class TRegistroG990 : public TRegistroEFD {
public:
    int QTD_LIN_G = 0; // lines of block G: G001, every child and G990 itself
};

class TBloco_G : public TBlocoEFD {
public:
    TBloco_G();
    ~TBloco_G() override;

    TRegistroG001* RegistroG001() const { return FRegistroG001.get(); }
    TRegistroG990* RegistroG990() const { return FRegistroG990.get(); }

    // Lines written of each record type since creation or the last LimpaRegistros.
    int RegistroG110Count = 0, RegistroG125Count = 0, RegistroG126Count = 0, RegistroG130Count = 0,
        RegistroG140Count = 0;

    // Record creation, under the last record of the parent type (a missing parent raises "O registro
    // G125 deve ser filho do registro G110, ..." or, further up, the list's index error).
    TRegistroG001* RegistroG001New() { return FRegistroG001.get(); }
    TRegistroG110* RegistroG110New();
    TRegistroG125* RegistroG125New();
    TRegistroG126* RegistroG126New();
    TRegistroG130* RegistroG130New();
    TRegistroG140* RegistroG140New();

    void WriteRegistroG001(); // G001 and, with data, every G110 depth first
    void WriteRegistroG990(); // G990 with QTD_LIN_G, counting itself

    void LimpaRegistros() override; // records rebuilt as at creation, buffer and counters cleared

    // What the writer component asks of a block writer.
    TVorqIndMov IndMovAbertura() const override { return FRegistroG001->IND_MOV; }
    void WriteAbertura() override { WriteRegistroG001(); }
    void WriteEncerramento() override { WriteRegistroG990(); }
    int ContagemRegistro(const QString& REG) const override;
    int QtdLinhas() const override { return FRegistroG990->QTD_LIN_G; }
    void ZeraQtdLinhas() override { FRegistroG990->QTD_LIN_G = 0; }

private:
    void CriaRegistros();
    void Linha(const QString& ALinha); // appends one child line and counts it
    void WriteRegistroG110();
    void WriteRegistroG125(const TRegistroG110& G110, bool Versao102);
    void WriteRegistroG126(const TRegistroG125& G125);
    void WriteRegistroG130(const TRegistroG125& G125);
    void WriteRegistroG140(const TRegistroG130& G130);
    std::unique_ptr<TRegistroG001> FRegistroG001;
    std::unique_ptr<TRegistroG990> FRegistroG990;
};
