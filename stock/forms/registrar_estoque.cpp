#include "stock/forms/registrar_estoque.h"

#include "app/mainwindow/alvos.h"

void RegistrarEstoque()
{
    // The stock screens register their ribbon targets here.
}
