#pragma once
// Block 9 of the EFD file: 9001, one 9900 line per record type with its number of lines in the
// whole file, 9990 (the block's lines) and 9999 (the file's lines). The writer component fills
// the 9900 list while it writes the other blocks and calls the four writers last.
#include <QString>
#include <memory>

#include "sped/efd/efd_txt.h"

class TRegistro9001 : public TOpenBlocos {}; // IND_MOV always imComDados

class TRegistro9900 : public TRegistroEFD {
public:
    QString REG_BLC;     // record type, such as 0000 or C170
    int QTD_REG_BLC = 0; // its number of lines in the file
};
using TRegistro9900List = TListaRegistrosEFD<TRegistro9900>;

class TRegistro9990 : public TRegistroEFD {
public:
    int QTD_LIN_9 = 0; // lines of block 9
};

class TRegistro9999 : public TRegistroEFD {
public:
    int QTD_LIN = 0; // lines of the file
};

class TBloco_9 : public TVorqSPED {
public:
    TBloco_9();
    ~TBloco_9() override;

    TRegistro9001* Registro9001() const { return FRegistro9001.get(); }
    TRegistro9900List* Registro9900() const { return FRegistro9900.get(); }
    TRegistro9990* Registro9990() const { return FRegistro9990.get(); }
    TRegistro9999* Registro9999() const { return FRegistro9999.get(); }

    void LimpaRegistros() override; // records rebuilt as at creation, buffer cleared

    void WriteRegistro9001();  // 9001; QTD_LIN_9 + 1
    void WriteRegistro9900();  // one line per entry; QTD_LIN_9 + entries + 2 (for 9990 and 9999)
    void WriteRegistro9990();  // 9990 with QTD_LIN_9
    void WriteRegistro9999();  // 9999 with QTD_LIN as the component has set it

private:
    void CriaRegistros();
    std::unique_ptr<TRegistro9001> FRegistro9001;
    std::unique_ptr<TRegistro9900List> FRegistro9900;
    std::unique_ptr<TRegistro9990> FRegistro9990;
    std::unique_ptr<TRegistro9999> FRegistro9999;
};
