#pragma once
// The paper note (model 1) of the older model: the report "nf1.rav" / "Report1", fed by the
// paper-note dataset (CDS_NF1) with the note's items and instalments, and the company record of
// the global object.
#include "platform/report/documento.h"

#include <functional>

namespace nf20 {

// Where a printed paper note goes: the send form shows it in the print preview.
using SaidaNF1 = std::function<void(const zel::report::Documento&)>;

// Registers the layout under its project and report name (done by the first print too).
void RegistrarRelatorioNF1();
// Reopens CDS_NF1 for the note and lays the paper note out.
zel::report::Documento DocumentoNF1(int id);
// Lays the paper note out and hands it to `saida`.
void ImprimirNF1(int id, const SaidaNF1& saida);

} // namespace nf20
