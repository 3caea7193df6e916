/*
 * Runs the stock area's three registrations in a fixed order: action table, screen hooks, then
 * production.
 */
#include "stock/forms/registrar_estoque.h"

#include "app/mainwindow/alvos.h"
#include "stock/forms/registrar_telas_estoque.h"
#include "stock/forms/tabela_estoque.h"
#include "stock/producao/forms/registrar_producao.h"

void RegistrarEstoque()
{
    Alvos::registrarArea("stock", TabelaEstoque());
    RegistrarTelasEstoque();
    RegistrarProducao();
}
