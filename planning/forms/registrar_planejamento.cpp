#include "planning/forms/registrar_planejamento.h"

#include "planning/forms/fabricas_telas.h"

void RegistrarPlanejamento()
{
    // The budget screens set their factories here as they land.
}
