#pragma once
// Shared parts of the commercial prints: the company heading and the page footer.
#include "platform/report/relatorio.h"

#include <QString>

namespace comercial {

struct DadosEmpresa {
    QString nome, cnpj, ie, telefone, endereco;   // endereco: street, number, district, city-UF
};
DadosEmpresa LerEmpresa();
// Page header: company name, its data line and the print's title on the right.
void CabecalhoEmpresa(zel::report::Relatorio& r, const QString& titulo);
// Page footer: print date and "Página x de n".
void RodapePaginas(zel::report::Relatorio& r);
// "###,###,##0.00" in the Brazilian format.
QString Dinheiro(double v);

} // namespace comercial
