#pragma once
// Names of the ribbon actions the bank-slip area declares (forms/registrar_boletos.cpp).
namespace Acao {
inline constexpr char AC_Caixa_Remessa[] = "AC_Caixa_Remessa";
inline constexpr char AC_Caixa_Retorno[] = "AC_Caixa_Retorno";
} // namespace Acao
