#pragma once
// Names of the ribbon actions the stock area declares (forms/tabela_estoque.cpp): the stock page,
// the production page and the older stock screens.
namespace Acao {
inline constexpr char AC_Estouque_SubGrupos[] = "AC_Estouque_SubGrupos";
inline constexpr char AC_Estoque_Produto[] = "AC_Estoque_Produto";
inline constexpr char Ac_Estoque_ImpSaldo[] = "Ac_Estoque_ImpSaldo";
inline constexpr char actGrade[] = "actGrade";
inline constexpr char ACT_Tabela_Produto[] = "ACT_Tabela_Produto";
inline constexpr char AC_Estoque_Movimento[] = "AC_Estoque_Movimento";
inline constexpr char AC_MRP_MEC_ListaOProducao[] = "AC_MRP_MEC_ListaOProducao";
inline constexpr char AC_MPR_MEC_Oproducao[] = "AC_MPR_MEC_Oproducao";
inline constexpr char AC_MRP_MEC_OCompra[] = "AC_MRP_MEC_OCompra";
inline constexpr char AC_MRP_MEC_OrdemCompra[] = "AC_MRP_MEC_OrdemCompra";
inline constexpr char ACM_CAT_ProdFor[] = "ACM_CAT_ProdFor";
} // namespace Acao
