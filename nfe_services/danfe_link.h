#pragma once
// What the NF-e component and its notes ask of a linked DANFE printer. The DANFE component
// implements this; the NF-e component never owns it.
#include "fiscal_toolkit/layout/conversao.h"

#include <QString>

class TNFe;

namespace vorq {

class TVorqNFe;

class IDANFENFe {
public:
    virtual ~IDANFENFe() = default;
    virtual TdcTipoImpressao TipoDANFE() const = 0;
    virtual QString PathPDF() const = 0;
    // NFe null: every note loaded in the linked component.
    virtual void ImprimirDANFE(TNFe* NFe) = 0;
    virtual void ImprimirDANFECancelado(TNFe* NFe) = 0;
    virtual void ImprimirDANFEResumido(TNFe* NFe) = 0;
    virtual void ImprimirDANFEPDF(TNFe* NFe) = 0;
    virtual void ImprimirDANFEResumidoPDF(TNFe* NFe) = 0;
    // Back link set and cleared by the NF-e component.
    virtual void SetVorqNFe(TVorqNFe* Componente) = 0;
};

} // namespace vorq
