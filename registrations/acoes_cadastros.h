#pragma once
// Names of the ribbon actions the registrations area declares (forms/tabela_cadastros.cpp).
namespace Acao {
inline constexpr char AC_Cat_Pri_Pais[] = "AC_Cat_Pri_Pais";
inline constexpr char AC_Cat_Ger_Estados[] = "AC_Cat_Ger_Estados";
inline constexpr char AC_Cat_Ger_Cidades[] = "AC_Cat_Ger_Cidades";
inline constexpr char AC_Cat_Ger_CatClienteFornecedor[] = "AC_Cat_Ger_CatClienteFornecedor";
inline constexpr char AC_Cat_Ger_ClassClienteFornecedor[] = "AC_Cat_Ger_ClassClienteFornecedor";
inline constexpr char AC_Cat_Ger_Cargos[] = "AC_Cat_Ger_Cargos";
inline constexpr char AC_CAT_TabelaPreco[] = "AC_CAT_TabelaPreco";
inline constexpr char AC_Cat_Fin_Documentos[] = "AC_Cat_Fin_Documentos";
inline constexpr char AC_Cat_Fin_Bancos[] = "AC_Cat_Fin_Bancos";
inline constexpr char AC_Cat_Fin_TipoContas[] = "AC_Cat_Fin_TipoContas";
inline constexpr char AC_Cat_Fin_CentroCusto[] = "AC_Cat_Fin_CentroCusto";
inline constexpr char Action5[] = "Action5";
inline constexpr char Action1[] = "Action1";
inline constexpr char Action2[] = "Action2";
inline constexpr char Action4[] = "Action4";
inline constexpr char Action8[] = "Action8";
inline constexpr char AC_Empresa[] = "AC_Empresa";
inline constexpr char AC_Caixa_BaseMonetaria[] = "AC_Caixa_BaseMonetaria";
inline constexpr char AC_CAT_Parametros[] = "AC_CAT_Parametros";
inline constexpr char ACM_Cor[] = "ACM_Cor";
inline constexpr char ACM_Tamanho[] = "ACM_Tamanho";
inline constexpr char AC_Caixa_ValBaseMonetaria[] = "AC_Caixa_ValBaseMonetaria";
inline constexpr char AC_Estoque_Tiposaida[] = "AC_Estoque_Tiposaida";
inline constexpr char ACM_Tipo_PDV[] = "ACM_Tipo_PDV";
inline constexpr char AC_Clientes[] = "AC_Clientes";
} // namespace Acao
