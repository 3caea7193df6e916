#pragma once
// The stock lists' filters and statements: the product list with physical balances (read one
// page at a time) and the movement list, each filter built from the criteria the user ticked.
// Typed texts and chosen ids reach the server as bound parameters; only fixed condition texts
// are joined into the statement.
#include "platform/db/dataset.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace estoque {

// The condition text of a list's filter panel and the values it binds.
struct TFiltro_SQL {
    bool F_Retorno = false;
    QString F_sql_filtro;   // "WHERE ..." or empty for no restriction
    QVariantMap parametros;
    QString mensagem;       // what the user is told when F_Retorno is false
};

// The product list's criteria: each one applies while its panel is expanded.
struct CriteriosProduto {
    bool codigoBarras = false;
    QString textoCodigoBarras;
    bool codigo = false;
    QString textoCodigo;
    bool nome = false;
    QString textoNome;
    bool tipo = false;
    bool materiaPrima = false;
    bool produtoAcabado = false;
};

TFiltro_SQL MontarFiltroProdutos(const CriteriosProduto& c);

// The label of a product type in the lists (empty for codes without one).
QString RotuloTipoProduto(int tipoProduto);

// Opens the product list page: products of the filter ordered by code, from row inicio, at most
// quantidade rows, each with its physical balance (entries minus exits, 0 without movements) and
// its type label. Returns true when rows follow the page.
bool AbrirListaProdutos(zel::db::DataSet& ds, const TFiltro_SQL& filtro, int inicio, int quantidade);
// The statement of a page (for the plan shown by the benchmark).
QString SqlListaProdutos(const TFiltro_SQL& filtro);

// The movement list's criteria.
struct CriteriosMovimento {
    QString data1, data2;    // as typed (dd/mm/yyyy)
    bool tipo = false;
    int idTipo = 0;          // the chosen type's id; <= 0: none chosen
    bool produto = false;
    int idProduto = 0;
    bool cliFor = false;
    int idCliFor = 0;
};

// A date typed as dd/mm/yyyy (also d/m/yyyy); invalid: a null date (31/02 is invalid).
QDate LerData(const QString& texto);

// Checks run in the order dates, type, product, party; the first failing one gives its message.
TFiltro_SQL MontarFiltroMovimento(const CriteriosMovimento& c);
// Opens the movement list (view estoque_movimento_vw with the product's code) on the filter,
// ordered by the movement's id.
void AbrirMovimentos(zel::db::DataSet& ds, const TFiltro_SQL& filtro);

} // namespace estoque
