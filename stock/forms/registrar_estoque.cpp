#include "stock/forms/registrar_estoque.h"

#include "app/mainwindow/alvos.h"
#include "stock/forms/registrar_telas_estoque.h"

void RegistrarEstoque()
{
    // The stock screens register their ribbon targets here.
    RegistrarTelasEstoque();
}
