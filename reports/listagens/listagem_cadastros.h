#pragma once
// The party and product listings of the "Relatório" page: customers, suppliers or sellers (the
// parties of that kind and those of kind "todos"), optionally one party; products, optionally one.
#include "reports/listagens/listagem_base.h"

#include <QString>

namespace relatorios::listagens {

// Tipo "cliente", "fornecedor" or "vendedor"; codigo the chosen party's id (empty: all).
FiltroListagem FiltrarPessoa(const QString& tipo, const QString& codigo);
// "Relatório de Clientes", "Relatório de Fornecedores" or "Relatório de Vendedores".
QString TituloPessoa(const QString& tipo);
rp::Documento ImprimirPessoa(const QString& tipo, const QString& codigo);

// codigoProduto the chosen product's id (-1 or 0: every product).
FiltroListagem FiltrarProduto(int codigoProduto);
rp::Documento ImprimirProduto(int codigoProduto);

}  // namespace relatorios::listagens
