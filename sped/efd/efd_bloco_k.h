#pragma once
// Block K of the EFD file: the control of production and stock. Per assessment period (K100) the
// stock at its end (K200), dismantling (K210/K215), reclassifications (K220), production orders
// (K230/K235), production by third parties (K250/K255), reprocessing and repair (K260/K265) and
// corrections of earlier production (K270/K275) and stock (K280), under K001; K990 closes with
// the line count. Dates and links are checked as each record is written: a failed check stops
// the writing with its message.
#include <QDate>
#include <QString>
#include <memory>

#include "sped/efd/efd_txt.h"

class TRegistroK200 : public TRegistroEFD {
public:
    QDate DT_EST;
    QString COD_ITEM;
    double QTD = 0;
    TVorqIndEstoque IND_EST = estPropInformantePoder;
    QString COD_PART;
};
using TRegistroK200List = TListaRegistrosEFD<TRegistroK200>;

class TRegistroK215 : public TRegistroEFD {
public:
    QString COD_ITEM_DES;
    double QTD_DES = 0;
};
using TRegistroK215List = TListaRegistrosEFD<TRegistroK215>;

class TRegistroK210 : public TRegistroEFD {
public:
    QDate DT_INI_OS, DT_FIN_OS;
    QString COD_DOC_OS, COD_ITEM_ORI;
    double QTD_ORI = 0;
    TRegistroK215List RegistroK215;
};
using TRegistroK210List = TListaRegistrosEFD<TRegistroK210>;

class TRegistroK220 : public TRegistroEFD {
public:
    QDate DT_MOV;
    QString COD_ITEM_ORI, COD_ITEM_DEST;
    double QTD = 0;
};
using TRegistroK220List = TListaRegistrosEFD<TRegistroK220>;

class TRegistroK235 : public TRegistroEFD {
public:
    QDate DT_SAIDA;
    QString COD_ITEM;
    double QTD = 0;
    QString COD_INS_SUBST;
};
using TRegistroK235List = TListaRegistrosEFD<TRegistroK235>;

class TRegistroK230 : public TRegistroEFD {
public:
    QDate DT_INI_OP, DT_FIN_OP;
    QString COD_DOC_OP, COD_ITEM;
    double QTD_ENC = 0;
    TRegistroK235List RegistroK235;
};
using TRegistroK230List = TListaRegistrosEFD<TRegistroK230>;

class TRegistroK255 : public TRegistroEFD {
public:
    QDate DT_CONS;
    QString COD_ITEM;
    double QTD = 0;
    QString COD_INS_SUBST;
};
using TRegistroK255List = TListaRegistrosEFD<TRegistroK255>;

class TRegistroK250 : public TRegistroEFD {
public:
    QDate DT_PROD;
    QString COD_ITEM;
    double QTD = 0;
    TRegistroK255List RegistroK255;
};
using TRegistroK250List = TListaRegistrosEFD<TRegistroK250>;

class TRegistroK265 : public TRegistroEFD {
public:
    QString COD_ITEM;
    double QTD_CONS = 0, QTD_RET = 0;
};
using TRegistroK265List = TListaRegistrosEFD<TRegistroK265>;

class TRegistroK260 : public TRegistroEFD {
public:
    QString COD_OP_OS, COD_ITEM;
    QDate DT_SAIDA;
    double QTD_SAIDA = 0;
    QDate DT_RET;
    double QTD_RET = 0;
    TRegistroK265List RegistroK265;
};
using TRegistroK260List = TListaRegistrosEFD<TRegistroK260>;

class TRegistroK275 : public TRegistroEFD {
public:
    QString COD_ITEM;
    double QTD_COR_POS = 0, QTD_COR_NEG = 0;
    QString COD_INS_SUBST;
};
using TRegistroK275List = TListaRegistrosEFD<TRegistroK275>;

class TRegistroK270 : public TRegistroEFD {
public:
    QDate DT_INI_AP, DT_FIN_AP;
    QString COD_OP_OS, COD_ITEM;
    double QTD_COR_POS = 0, QTD_COR_NEG = 0;
    QString ORIGEM;
    TRegistroK275List RegistroK275;
};
using TRegistroK270List = TListaRegistrosEFD<TRegistroK270>;

class TRegistroK280 : public TRegistroEFD {
public:
    QDate DT_EST;
    QString COD_ITEM;
    double QTD_COR_POS = 0, QTD_COR_NEG = 0;
    TVorqIndEstoque IND_EST = estPropInformantePoder;
    QString COD_PART;
};
using TRegistroK280List = TListaRegistrosEFD<TRegistroK280>;

class TRegistroK100 : public TRegistroEFD {
public:
    QDate DT_INI, DT_FIN;
    TRegistroK200List RegistroK200;
    TRegistroK210List RegistroK210;
    TRegistroK220List RegistroK220;
    TRegistroK230List RegistroK230;
    TRegistroK250List RegistroK250;
    TRegistroK260List RegistroK260;
    TRegistroK270List RegistroK270;
    TRegistroK280List RegistroK280;
};
using TRegistroK100List = TListaRegistrosEFD<TRegistroK100>;

class TRegistroK001 : public TOpenBlocos {
public:
    TRegistroK001() { IND_MOV = imSemDados; }
    TRegistroK100List RegistroK100;
};

class TRegistroK990 : public TRegistroEFD {
public:
    int QTD_LIN_K = 0; // lines of block K: K001, every child and K990 itself
};

class TBloco_K : public TBlocoEFD {
public:
    TBloco_K();
    ~TBloco_K() override;

    TRegistroK001* RegistroK001() const { return FRegistroK001.get(); }
    TRegistroK990* RegistroK990() const { return FRegistroK990.get(); }

    // Lines written of each record type since creation or the last LimpaRegistros.
    int RegistroK100Count = 0, RegistroK200Count = 0, RegistroK210Count = 0, RegistroK215Count = 0,
        RegistroK220Count = 0, RegistroK230Count = 0, RegistroK235Count = 0, RegistroK250Count = 0,
        RegistroK255Count = 0, RegistroK260Count = 0, RegistroK265Count = 0, RegistroK270Count = 0,
        RegistroK275Count = 0, RegistroK280Count = 0;

    // Record creation under the last K100 (or the last record of the parent type under it); a
    // missing parent raises "O registro K200 deve ser filho do registro K100, ..." and, without
    // any K100 above a K210's child, the list's index error.
    TRegistroK001* RegistroK001New() { return FRegistroK001.get(); }
    TRegistroK100* RegistroK100New();
    TRegistroK200* RegistroK200New();
    TRegistroK210* RegistroK210New();
    TRegistroK215* RegistroK215New();
    TRegistroK220* RegistroK220New();
    TRegistroK230* RegistroK230New();
    TRegistroK235* RegistroK235New();
    TRegistroK250* RegistroK250New();
    TRegistroK255* RegistroK255New();
    TRegistroK260* RegistroK260New();
    TRegistroK265* RegistroK265New();
    TRegistroK270* RegistroK270New();
    TRegistroK275* RegistroK275New();
    TRegistroK280* RegistroK280New();

    void WriteRegistroK001(); // K001 and, with data, every K100 depth first, each record checked
    void WriteRegistroK990(); // K990 with QTD_LIN_K, counting itself

    void LimpaRegistros() override; // records rebuilt as at creation, buffer and counters cleared

    // What the writer component asks of a block writer.
    TVorqIndMov IndMovAbertura() const override { return FRegistroK001->IND_MOV; }
    void WriteAbertura() override { WriteRegistroK001(); }
    void WriteEncerramento() override { WriteRegistroK990(); }
    int ContagemRegistro(const QString& REG) const override;
    int QtdLinhas() const override { return FRegistroK990->QTD_LIN_K; }
    void ZeraQtdLinhas() override { FRegistroK990->QTD_LIN_K = 0; }

private:
    void CriaRegistros();
    void Linha(const QString& ALinha); // appends one child line and counts it
    void WriteRegistroK100();
    void WriteFilhosK100(const TRegistroK100& K100);
    TRegistroK100* UltimoK100(const char* Filho) const;
    std::unique_ptr<TRegistroK001> FRegistroK001;
    std::unique_ptr<TRegistroK990> FRegistroK990;
};
