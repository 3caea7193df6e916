#pragma once
// Purchase orders of the production module and the purchase-need list: the list's filter, the
// order with its items as the editor keeps them, the required-field check, totals, the state
// rules of the editor, and the save (order and items in one unit of work). Receiving an order
// changes only its status and date: it posts no stock.
#include "platform/db/dataset.h"
#include "stock/telas_estoque.h"

#include <QDate>
#include <QList>
#include <QString>

namespace compras {

// Status codes of status_ordem_compra.
inline const QString kAberto = QStringLiteral("1");
inline const QString kAprovado = QStringLiteral("2");
inline const QString kRecebido = QStringLiteral("3");

// Label of a status code as the lists show it ("" for unknown codes).
QString RotuloStatus(const QString& status);

// --- purchase-order list -----------------------------------------------------------------
struct CriteriosOrdemCompra {
    bool data = true;          // "Data" expanded
    QString de, ate;           // as typed (dd/mm/yyyy)
    bool cliente = false;
    QString nomeCliente;       // the read-only name box: empty means none chosen
    int idCliente = 0;
    bool status = false;
    QString textoStatus;       // matched with LIKE: "%" lists every status
    bool id = false;
    QString textoId;
};
// Checks the expanded panels in the order date, party, status, id; the first failing one gives
// its message. Values reach the server as bound parameters.
estoque::TFiltro_SQL MontarFiltroOrdemCompra(const CriteriosOrdemCompra& c);
// The list statement (orders with the party's nome and f_status) with the filter's condition.
QString SqlOrdemCompra(const estoque::TFiltro_SQL& f);
void AbrirOrdensCompra(zel::db::DataSet& ds, const estoque::TFiltro_SQL& f);
// Earliest purchase-order date before today, else today.
QDate DataInicialOrdemCompra();

// --- purchase needs ----------------------------------------------------------------------
// Per material: used and reserved quantities of approved production, what approved and received
// purchase orders already bring (ordem_compra), the physical balance, what is still to order (oc)
// and the resulting balance (saldo). Ordered by the material's name.
QString SqlNecessidades();
void AbrirNecessidades(zel::db::DataSet& ds);

// --- the order and its editor ------------------------------------------------------------
struct ItemOrdemCompra {
    int id = 0;                 // 0: not stored yet
    int id_produto = 0;
    QString nome_produto;
    double valor_unitario = 0;
    int quantidade = 0;         // whole units
    double total_produto = 0;
    int id_tabelapreco = 0;
};

struct OrdemCompra {
    int id_ordem_compra = 0;    // 0: a new order
    int id_clifor = 0;
    QString nome_clifor;
    QDate data;
    QDate data_baixa;
    QString status = kAberto;
    double total_produto = 0;
    double desconto_orcamento = 0;
    double acrescimo_orcamento = 0;
    double total_orcamento = 0;
    QList<ItemOrdemCompra> itens;
};

// A new order: today, "Aberto".
OrdemCompra NovaOrdemCompra();
// The stored order with its items (throws DbError when it does not exist).
OrdemCompra CarregarOrdemCompra(int id);

// "Campos Cliente, Itens,  devem estar preenchidos antes de salvar!" or empty when complete.
QString ValidarOrdemCompra(const OrdemCompra& o);
// total_produto = sum of the items; total_orcamento = acréscimo + produtos − desconto.
void RecalcularTotais(OrdemCompra& o);
// What the editor lets the user do in a status.
struct EstadoEditor {
    bool salvar, aprovado, recebido, itens, cliente, descontoAcrescimo;
};
EstadoEditor EstadoDoEditor(const QString& status);

// The item editor's check: "Campos Código do Produto, Valor Unitário do Produto, Quantidade,
// Total,  devem ..." for what is missing (texts as typed); empty when complete.
QString ValidarItemOrdemCompra(int idProduto, const QString& valorUnitario, const QString& quantidade,
                               const QString& total);

// Stores the order and its items in one unit of work: totals recomputed; a new order gets its
// id from the insert itself; stored items missing from the order are deleted, the others
// updated or inserted. Returns the order id (also written back into o and its items).
int GravarOrdemCompra(OrdemCompra& o);
// "Aprovado" and "Recebido": validate (message through Dialogs, false), set the status (and for
// receiving today's date in data_baixa), store.
bool AprovarOrdemCompra(OrdemCompra& o);
bool ReceberOrdemCompra(OrdemCompra& o);
// "Salvar": validate, store.
bool SalvarOrdemCompra(OrdemCompra& o);

} // namespace compras
