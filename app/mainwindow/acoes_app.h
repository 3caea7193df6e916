#pragma once
// Names of the actions this subsystem declares itself (the users list, backup, database settings,
// the maintenance routines, the update runner and the handlers that do nothing).
namespace Acao {
inline constexpr char AC_Login[] = "AC_Login";
inline constexpr char AC_Extra_Backup[] = "AC_Extra_Backup";
inline constexpr char AC_BancoDados[] = "AC_BancoDados";
inline constexpr char ACM_Atualiza_NCM[] = "ACM_Atualiza_NCM";
inline constexpr char ACM_Atualiza_Prod_transp[] = "ACM_Atualiza_Prod_transp";
inline constexpr char ACM_FichaTecnica_MPrima[] = "ACM_FichaTecnica_MPrima";
inline constexpr char Ac_Estoque_Producao[] = "Ac_Estoque_Producao";
inline constexpr char Ac_Estoque_NotaFiscal[] = "Ac_Estoque_NotaFiscal";
inline constexpr char Ac_Estoque_EmitirNF[] = "Ac_Estoque_EmitirNF";
inline constexpr char AC_Extra_PedVen[] = "AC_Extra_PedVen";
inline constexpr char ACM_PED_CPR[] = "ACM_PED_CPR";
inline constexpr char ACM_Atualiza[] = "ACM_Atualiza";
} // namespace Acao
