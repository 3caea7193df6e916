#pragma once
// Names of the ribbon actions the commercial area declares (forms/registrar_comercial.cpp).
namespace Acao {
inline constexpr char ACM_Comercial_Parametro_Pedido[] = "ACM_Comercial_Parametro_Pedido";
inline constexpr char ACM_Comercial_Classificacao[] = "ACM_Comercial_Classificacao";
inline constexpr char ACM_Comercial_Condicao[] = "ACM_Comercial_Condicao";
inline constexpr char AC_Extra_Orcamento[] = "AC_Extra_Orcamento";
inline constexpr char ACM_Comercial_Pedido[] = "ACM_Comercial_Pedido";
inline constexpr char ACM_Comercial_Romaneio[] = "ACM_Comercial_Romaneio";
inline constexpr char ACM_CAT_TipoPagamento[] = "ACM_CAT_TipoPagamento";
inline constexpr char AC_Caixa_Analise[] = "AC_Caixa_Analise";
inline constexpr char AC_Caixa_LiberaCliente[] = "AC_Caixa_LiberaCliente";
inline constexpr char ACM_Embalagem[] = "ACM_Embalagem";
inline constexpr char ACM_Embagem_Prod[] = "ACM_Embagem_Prod";
inline constexpr char ACM_Cod_Bloq[] = "ACM_Cod_Bloq";
} // namespace Acao
