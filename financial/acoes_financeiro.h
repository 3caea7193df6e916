/*
 * Gives each action a constant whose text equals its identifier, so a mistyped name fails to
 * compile instead of failing at run time; inline constexpr lets several source files include the
 * header without duplicate definitions.
 */
#pragma once
// Names of the ribbon actions the financial area declares (forms/tabela_financeiro.cpp).
namespace Acao {
inline constexpr char AC_Caixa_ContasPagar[] = "AC_Caixa_ContasPagar";
inline constexpr char AC_Caixa_ContasReceber[] = "AC_Caixa_ContasReceber";
inline constexpr char AC_Caixa_Custodia[] = "AC_Caixa_Custodia";
inline constexpr char AC_Caixa_Fluxo[] = "AC_Caixa_Fluxo";
inline constexpr char AC_Caixa_Caixa[] = "AC_Caixa_Caixa";
inline constexpr char AC_Caixa_Tranferencia[] = "AC_Caixa_Tranferencia";
inline constexpr char AC_Caixa_Calendario[] = "AC_Caixa_Calendario";
inline constexpr char AC_Caixa_Extrato[] = "AC_Caixa_Extrato";
inline constexpr char AC_Caixa_Faturamento[] = "AC_Caixa_Faturamento";
} // namespace Acao
