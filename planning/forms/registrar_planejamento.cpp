/*
 * Enters the ten planning actions in the area's table and gives three of them a factory.
 * RegistrarPlanejamento registers the table, then DefinirFabrica links each budget screen's
 * factory to its action. From then on an action leads through the stored factory to a newly built
 * screen, so no widget is created at registration.
 */
#include "planning/forms/registrar_planejamento.h"

#include "app/mainwindow/alvos.h"
#include "planning/acoes_planejamento.h"
#include "planning/budget/forms/frm_programacao_orcamento.h"
#include "planning/budget/forms/frm_programacao_orcamento_geral.h"
#include "planning/forms/fabricas_telas.h"

namespace {
using M = Modulo;
using T = TipoAcao;

// The planning page in ribbon order, then the two goal screens without a button. Each action's
// screen is the factory set for it (DefinirFabrica), so the table holds the actions alone.
const std::vector<Alvos::AcaoTela>& tabela()
{
    // Built once, on the first call, and handed out by reference. An action has its entry here
    // whether or not its screen has a factory yet. The two entries with -1, 0 and an empty group
    // are the goal screens without a button; AC_METAS carries the same flag as
    // AC_Programacao_Metas.
    static const std::vector<Alvos::AcaoTela> t = {
        {{Acao::AC_Programacao_OrcamentoGeral, "Orçameto Geral", 3, 1, "Planejamento Financeiro",
          "F_ORCAMENTO_GERAL", M::Programacao, "ShowOrcamentoGeral", T::Abrir, "x-office-spreadsheet"}},
        {{Acao::AC_Programacao_Metas, "Metas Financeira", 3, 2, "Planejamento Financeiro",
          "F_METAS_FINANCEIRAS", M::Programacao, "ShowMetas", T::Abrir, "emblem-favorite"}},
        {{Acao::AC_Programacao_MovimentoEstoque, "Movimento Estoque", 3, 3, "Planejamento Financeiro",
          "F_MOVIMENTO_ESTOQUE", M::Programacao, "ShowMovimentoEstoque", T::Abrir, "package-x-generic"}},
        {{Acao::AC_Programacao_Orcamento, "Orçamento", 3, 4, "Planejamento Financeiro",
          "F_ORCAMENTO", M::Programacao, "ShowOrcamento", T::Abrir, "accessories-calculator"}},
        {{Acao::AC_Programacao_Projetado, "Projetado", 3, 5, "Planejamento Financeiro",
          "F_PROJETADO", M::Programacao, "ShowProjetado", T::Abrir, "x-office-presentation",
          "AC_Programacao_Projetado_2"}},
        {{Acao::AC_Programacao_Consolidado, "Consolidado", 3, 6, "Planejamento Financeiro",
          "F_CONSOLIDADO", M::Programacao, "ShowConsolidado", T::Abrir, "x-office-drawing"}},
        {{Acao::AC_Pro_DRE, "DRE", 3, 7, "Planejamento Financeiro",
          "F_DRE", M::Programacao, "ShowDRE", T::Abrir, "x-office-document"}},
        {{Acao::AC_Programacao_FichaTecnica, "Ficha Técnica", 3, 8, "Ficha Técnica",
          "F_FICHA_TECNICA", M::Programacao, "ShowFichaTecnica", T::Abrir, "document-properties"}},
        {{Acao::AC_METAS, "Metas Financeira 2.0", -1, 0, "",
          "F_METAS_FINANCEIRAS", M::Programacao, "ShowMetas_20", T::Abrir}},
        {{Acao::AC_Programacao_MetasFisica, "Metas Física", -1, 0, "",
          "F_METAS_FISICAS", M::Programacao, "ShowMetasFisica", T::Abrir}},
    };
    return t;
}
} // namespace

void RegistrarPlanejamento()
{
    Alvos::registrarArea("planning", tabela());
    // The new screen gets dono as its owner, so Qt deletes it with the panel unless it is freed
    // earlier.
    DefinirFabrica(TelaPlanejamento::OrcamentoGeral, [](QWidget* dono) -> QWidget* {
        return new TFrm_Programacao_OrcamentoGeral(dono);
    });
    DefinirFabrica(TelaPlanejamento::Orcamento, [](QWidget* dono) -> QWidget* {
        return new TFrm_Programacao_Orcamento(dono);
    });
    // The other seven actions get no factory here and stay without one until DefinirFabrica is
    // called for them.
    DefinirFabrica(TelaPlanejamento::Dre, [](QWidget* dono) -> QWidget* { return new TFrm_Programacao_Dre(dono); });
}
