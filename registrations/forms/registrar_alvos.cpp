#include "registrations/forms/registrar_alvos.h"

#include "registrations/forms/alvos_cadastros.h"

void RegistrarAlvosCadastros() { RegistrarTelasCadastros(); }
