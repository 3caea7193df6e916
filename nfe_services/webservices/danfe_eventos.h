#pragma once
// What the component asks of a linked DANFE printer that also prints events and voidings, and
// the mark of a printer that prints the whole set of notes at once.
class TNFe;

namespace vorq {

class IDANFEEventos {
public:
    virtual ~IDANFEEventos() = default;
    // NFe null: what the component holds (its event batch, its voiding answer).
    virtual void ImprimirEVENTO(TNFe* NFe) = 0;
    virtual void ImprimirEVENTOPDF(TNFe* NFe) = 0;
    virtual void ImprimirINUTILIZACAO(TNFe* NFe) = 0;
    virtual void ImprimirINUTILIZACAOPDF(TNFe* NFe) = 0;
};

class IDANFEImpressaoConjunta {
public:
    virtual ~IDANFEImpressaoConjunta() = default;
};

} // namespace vorq
