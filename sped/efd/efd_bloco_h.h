#pragma once
// Block H of the EFD file: the inventory. One or more inventories (H005) with their items (H010)
// and, per item, the ICMS information (H020), under H001; H990 closes with the line count. The
// motive of the inventory, the item's value for income tax and the H020 records depend on the
// layout version and the period.
#include <QDate>
#include <QString>
#include <memory>

#include "platform/text/moeda.h"
#include "sped/efd/efd_txt.h"

using zel::texto::Moeda;

class TRegistroH020 : public TRegistroEFD {
public:
    QString CST_ICMS;
    Moeda BC_ICMS, VL_ICMS;
};
using TRegistroH020List = TListaRegistrosEFD<TRegistroH020>;

class TRegistroH010 : public TRegistroEFD {
public:
    QString COD_ITEM, UNID;
    double QTD = 0, VL_UNIT = 0;
    Moeda VL_ITEM;
    TVorqIndProp IND_PROP = piInformante;
    QString COD_PART, TXT_COMPL, COD_CTA;
    double VL_ITEM_IR = 0;
    TRegistroH020List RegistroH020;
};

class TRegistroH010List : public TListaRegistrosEFD<TRegistroH010> {
public:
    bool LocalizaRegistro(const QString& AValue) const; // by COD_ITEM, exact
};

class TRegistroH005 : public TRegistroEFD {
public:
    QDate DT_INV;
    Moeda VL_INV; // as the caller sets it: never summed from the items
    TVorqMotInv MOT_INV = miFinalPeriodo;
    TRegistroH010List RegistroH010;
};
using TRegistroH005List = TListaRegistrosEFD<TRegistroH005>;

class TRegistroH001 : public TOpenBlocos {
public:
    TRegistroH001() { IND_MOV = imSemDados; }
    TRegistroH005List RegistroH005;
};

class TRegistroH990 : public TRegistroEFD {
public:
    int QTD_LIN_H = 0; // lines of block H: H001, every child and H990 itself
};

class TBloco_H : public TBlocoEFD {
public:
    TBloco_H();
    ~TBloco_H() override;

    TRegistroH001* RegistroH001() const { return FRegistroH001.get(); }
    TRegistroH990* RegistroH990() const { return FRegistroH990.get(); }

    // Lines written of each record type since creation or the last LimpaRegistros.
    int RegistroH005Count = 0, RegistroH010Count = 0, RegistroH020Count = 0;

    // Record creation, under the last record of the parent type (a missing parent raises "O registro
    // H010 deve ser filho do registro H005, ..." or, further up, the list's index error).
    TRegistroH001* RegistroH001New() { return FRegistroH001.get(); }
    TRegistroH005* RegistroH005New();
    TRegistroH010* RegistroH010New();
    TRegistroH020* RegistroH020New();

    void WriteRegistroH001(); // H001 and, with data, every H005 depth first
    void WriteRegistroH990(); // H990 with QTD_LIN_H, counting itself

    void LimpaRegistros() override; // records rebuilt as at creation, buffer and counters cleared

    // What the writer component asks of a block writer.
    TVorqIndMov IndMovAbertura() const override { return FRegistroH001->IND_MOV; }
    void WriteAbertura() override { WriteRegistroH001(); }
    void WriteEncerramento() override { WriteRegistroH990(); }
    int ContagemRegistro(const QString& REG) const override;
    int QtdLinhas() const override { return FRegistroH990->QTD_LIN_H; }
    void ZeraQtdLinhas() override { FRegistroH990->QTD_LIN_H = 0; }

private:
    void CriaRegistros();
    void Linha(const QString& ALinha); // appends one child line and counts it
    void WriteRegistroH005();
    void WriteRegistroH010(const TRegistroH005& H005);
    void WriteRegistroH020(const TRegistroH010& H010);
    std::unique_ptr<TRegistroH001> FRegistroH001;
    std::unique_ptr<TRegistroH990> FRegistroH990;
};
