/*
 * Fixes the action identifiers in one place, each text equal to its constant's own name, so a
 * misspelt use fails to compile where a misspelt literal would not; inline constexpr lets many
 * source files include them and share one definition.
 */
#pragma once
// Names of the ribbon actions the planning area declares (forms/registrar_planejamento.cpp).
namespace Acao {
inline constexpr char AC_Programacao_OrcamentoGeral[] = "AC_Programacao_OrcamentoGeral";
inline constexpr char AC_Programacao_Metas[] = "AC_Programacao_Metas";
inline constexpr char AC_Programacao_MovimentoEstoque[] = "AC_Programacao_MovimentoEstoque";
inline constexpr char AC_Programacao_Orcamento[] = "AC_Programacao_Orcamento";
inline constexpr char AC_Programacao_Projetado[] = "AC_Programacao_Projetado";
inline constexpr char AC_Programacao_Consolidado[] = "AC_Programacao_Consolidado";
inline constexpr char AC_Pro_DRE[] = "AC_Pro_DRE";
inline constexpr char AC_Programacao_FichaTecnica[] = "AC_Programacao_FichaTecnica";
inline constexpr char AC_METAS[] = "AC_METAS";
inline constexpr char AC_Programacao_MetasFisica[] = "AC_Programacao_MetasFisica";
} // namespace Acao
