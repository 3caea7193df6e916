#include "planning/forms/registrar_planejamento.h"

#include "planning/budget/forms/frm_programacao_orcamento.h"
#include "planning/budget/forms/frm_programacao_orcamento_geral.h"
#include "planning/forms/fabricas_telas.h"

void RegistrarPlanejamento()
{
    DefinirFabrica(TelaPlanejamento::OrcamentoGeral, [](QWidget* dono) -> QWidget* {
        return new TFrm_Programacao_OrcamentoGeral(dono);
    });
    DefinirFabrica(TelaPlanejamento::Orcamento, [](QWidget* dono) -> QWidget* {
        return new TFrm_Programacao_Orcamento(dono);
    });
    DefinirFabrica(TelaPlanejamento::Dre, [](QWidget* dono) -> QWidget* { return new TFrm_Programacao_Dre(dono); });
}
