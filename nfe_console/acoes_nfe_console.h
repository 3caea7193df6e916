#pragma once
// Names of the ribbon actions the NF-e console area declares (forms/registrar_nfe_console.cpp).
namespace Acao {
inline constexpr char AC_Distribuicao_DFe[] = "AC_Distribuicao_DFe";
} // namespace Acao
