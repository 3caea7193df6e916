#pragma once
// The two DANFE layouts on the report engine: portrait (A4, items grouped by CFOP on request)
// and landscape (A4 landscape). Both run over the note's items and read the note's calculated
// fields and the report controls changed by the calculations and by the print export.
#include "platform/report/relatorio.h"
#include "talvorenfe/danfe/danfe_calculo.h"

#include <QImage>
#include <memory>

namespace talvorenfe::danfe {

// What a layout prints: the record sets, their calculated fields and the controls.
struct DanfeParaImprimir {
    DadosDanfe dados;
    CalculadosDanfe nota;
    QList<CalculadosDanfe> itens;       // same order as dados.itens
    QList<int> ordem;                   // print order of the items (indexes into dados.itens)
    ControlesDanfe controles;
    QImage logo;
    bool totalizarCfop = false;         // portrait: groups by CFOP with subtotals
};

// Sorts the print order by CFOP and item number (numerically), as CFOP totals ask.
void ordenaPorCfop(DanfeParaImprimir& d);

// The layouts keep a reference to `d`, which must outlive the report.
std::unique_ptr<zel::report::Relatorio> montaDanfeRetrato(const DanfeParaImprimir& d);
std::unique_ptr<zel::report::Relatorio> montaDanfePaisagem(const DanfeParaImprimir& d);

// The second consultation line: the national portal's address.
QString textoConsultaPortal();

}  // namespace talvorenfe::danfe
