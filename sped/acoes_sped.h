#pragma once
// Names of the ribbon actions the SPED area declares (forms/registrar_sped.cpp).
namespace Acao {
inline constexpr char AC_SPED_Fiscal[] = "AC_SPED_Fiscal";
inline constexpr char AC_SPED_Apucacao[] = "AC_SPED_Apucacao";
} // namespace Acao
