/*
 * Registers, for each goals-side screen, a function that builds it with the owner it is given; no
 * screen is created here. A further screen needs its own entry under the matching TelaPlanejamento
 * value.
 */
#include "planning/goals/forms/registrar_telas_metas.h"

#include "planning/forms/fabricas_telas.h"
#include "planning/goals/forms/frm_consolidado.h"
#include "planning/goals/forms/frm_metas_20.h"
#include "planning/goals/forms/frm_movimento_estoque.h"
#include "planning/goals/forms/frm_programacao_fichatecnica.h"
#include "planning/goals/forms/frm_programacao_metas.h"
#include "planning/goals/forms/frm_programacao_projetado.h"

void RegistrarTelasMetas()
{
    // The financial screen relies on the constructor's default type, while the physical one below
    // has its own class that passes TipoMetas::Fisica.
    DefinirFabrica(TelaPlanejamento::Metas, [](QWidget* o) -> QWidget* { return new TFrm_Programacao_Metas(o); });
    DefinirFabrica(TelaPlanejamento::MetasFisica, [](QWidget* o) -> QWidget* { return new TFrm_Metas_Fisica(o); });
    DefinirFabrica(TelaPlanejamento::MovimentoEstoque,
                   [](QWidget* o) -> QWidget* { return new TFrm_Movimento_Estoque(o); });
    DefinirFabrica(TelaPlanejamento::Metas20, [](QWidget* o) -> QWidget* { return new TFrm_Metas_20(o); });
    DefinirFabrica(TelaPlanejamento::Consolidado, [](QWidget* o) -> QWidget* { return new TFrm_Consolidado(o); });
    DefinirFabrica(TelaPlanejamento::Projetado,
                   [](QWidget* o) -> QWidget* { return new TFrm_Programacao_Projetado(o); });
    DefinirFabrica(TelaPlanejamento::FichaTecnica,
                   [](QWidget* o) -> QWidget* { return new TFrm_Programacao_FichaTecnica(o); });
}
