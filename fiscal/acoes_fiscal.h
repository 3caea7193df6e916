#pragma once
// Names of the ribbon actions the fiscal area declares (forms/registrar_fiscal.cpp).
namespace Acao {
inline constexpr char ACM_NF_Parametro[] = "ACM_NF_Parametro";
inline constexpr char AC_Cad_CFOP_Correspondencia[] = "AC_Cad_CFOP_Correspondencia";
inline constexpr char AC_CadNF_Tributacao_NF[] = "AC_CadNF_Tributacao_NF";
inline constexpr char AC_CadNF_TributacaoCustIMCS_NF[] = "AC_CadNF_TributacaoCustIMCS_NF";
inline constexpr char AC_CadNF_NF[] = "AC_CadNF_NF";
inline constexpr char AC_Cad_Inutilizacao[] = "AC_Cad_Inutilizacao";
inline constexpr char AC_ParametroNF[] = "AC_ParametroNF";
} // namespace Acao
