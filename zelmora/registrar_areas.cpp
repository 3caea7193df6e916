#include "zelmora/registrar_areas.h"

#include "app/mainwindow/forms/registrar_app.h"
#include "financial/forms/registrar_listas.h"
#include "financial/forms/tabela_financeiro.h"
#include "registrations/forms/tabela_cadastros.h"

void RegistrarAreas()
{
    RegistrarApp();
    RegistrarCadastros();
    RegistrarFinanceiro();
    RegistrarListasFinanceiro();
}
