#include "stock/forms/registrar_estoque.h"

#include "app/mainwindow/alvos.h"
#include "stock/forms/registrar_telas_estoque.h"
#include "stock/legacy/forms/registrar_legado_estoque.h"
#include "stock/producao/forms/registrar_producao.h"

void RegistrarEstoque()
{
    // The stock screens register their ribbon targets here.
    RegistrarTelasEstoque();
    RegistrarProducao();
    RegistrarLegadoEstoque();
}
