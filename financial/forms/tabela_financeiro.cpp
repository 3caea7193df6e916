#include "financial/forms/tabela_financeiro.h"

const std::vector<Alvos::AcaoTela>& TabelaFinanceiro()
{
    static const std::vector<Alvos::AcaoTela> t = {};
    return t;
}

void RegistrarFinanceiro()
{
    if (!TabelaFinanceiro().empty())
        Alvos::registrarArea("financial", TabelaFinanceiro());
}
