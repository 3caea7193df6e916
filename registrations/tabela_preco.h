#pragma once
// Price tables: the checks of the header and of a product's composition, the cost parts of the
// product's last goods-received note, the numbers of the composition boxes, and the price-table
// print (its rows, its parameters and its layout on the report engine).
#include "platform/db/dataset.h"
#include "platform/report/registro.h"

#include <QString>
#include <optional>

namespace tabela_preco {

// Project and report names of the price-table print.
inline constexpr const char* kProjeto = "Tabela_preco.rav";
inline constexpr const char* kRelatorio = "Report1";

// Labels of a composition that cannot be saved: "Tabela Preço, " without a table (key not above
// 0), "Produto," without a product.
QString ValidarComposicao(int idTabela, int idProduto);

// A box's number in the user's format (decimal comma); text that is not a number counts as 0.
double LerNumero(const QString& texto);
// The shortest text of a number in the user's format, without thousands points ("81,5", "0").
QString TextoNumero(double valor);

// The cost parts of the product's item in its last goods-received note (the highest note id of
// type 2 that holds the product), each to two places with halves to even: the unit price and the
// item's totals as stored. Empty when no such note exists.
struct UltimaNota {
    double precoBruto = 0, descontos = 0, icms = 0, icmsSt = 0, ipi = 0, outros = 0, pis = 0, cofins = 0,
           frete = 0;
};
std::optional<UltimaNota> BuscarUltimaNF(int idProduto);

// Opens ds on the print rows of one table: id, preco_compra, preco_venda and the product's
// nome_produto, codigo_produto, unidade_medida, by product name.
void AbrirItensRelatorio(zel::db::DataSet& ds, int idTabela);
// The print's parameters: titulo "Tabela de Preços", empresa, dados_empresa (from the company row,
// id 1), tabela, and the rows as "CDS_TabelaPreco_Item".
zel::report::Parametros Parametros(zel::db::DataSet& ds, const QString& nomeTabela);
// Registers the layout under kProjeto / kRelatorio.
void RegistrarRelatorio();

} // namespace tabela_preco
