#pragma once
// Names of the ribbon actions the older-notes area declares (forms/registrar_notas_antigas.cpp):
// its documents list, the tax-transparency import and the fiscal page's lists of the older tax
// model.
namespace Acao {
inline constexpr char AC_Estoque_MP[] = "AC_Estoque_MP";
inline constexpr char ACM_Atualiza_Transparencia[] = "ACM_Atualiza_Transparencia";
inline constexpr char AC_CadNF_NCM[] = "AC_CadNF_NCM";
inline constexpr char AC_CFOP[] = "AC_CFOP";
inline constexpr char AC_CadNF_DetalhesTributacao[] = "AC_CadNF_DetalhesTributacao";
inline constexpr char AC_CadNF_Tributacao[] = "AC_CadNF_Tributacao";
inline constexpr char AC_CadNF_CST[] = "AC_CadNF_CST";
inline constexpr char AC_CadNF_Operacao[] = "AC_CadNF_Operacao";
inline constexpr char AC_OBS[] = "AC_OBS";
} // namespace Acao
