#pragma once
// The production data module: production orders and their items, the items' materials, sectors
// and colour/size cells, the module's purchase orders and the purchase-need query, with the
// routines that generate an order from a sales order, hand out lot numbers and check them.
// Every writing dataset applies each post and delete to the database at once and reopens.
#include "platform/db/dataset.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace zel::db {
class Connection;
}

class TDM_MRP_Mec : public QObject {
    Q_OBJECT
public:
    explicit TDM_MRP_Mec(QObject* parent = nullptr);
    ~TDM_MRP_Mec() override;

    // --- production orders (list, editor) -------------------------------------------------
    zel::db::DataSet* CDS_Mec_OProducao;        // orders with f_status, nome_vendedor, nome_clifor; writes mrp_mec_oproducao
    zel::db::DataSet* CDS_Mec_OProducao_Itens;  // items of order :id with nome_produto; writes mrp_mec_oproducao_itens
    zel::db::DataSet* CDS_Tmp_Orcamento_Itens;  // in memory: the order editor's item buffer
    zel::db::DataSet* CDS_TabelaPreco;          // price tables valid today
    // --- production control ---------------------------------------------------------------
    zel::db::DataSet* CDS_DetalhesProducao;     // item :id with product nome, codigo, uni_medida, codigo_barras, descricao
    zel::db::DataSet* CDS_DetalhesMateriaPrima; // materials of :id_item_producao with f_tipo, quantidade_adicional
    zel::db::DataSet* CDS_DetalhesSetores;      // sectors of :id with f_tipo, f_status
    zel::db::DataSet* CDS_ListaProducao;        // items in production (statement set by the list)
    zel::db::DataSet* CDS_Estoque_Tipo;         // estoque_tipo by id
    // --- purchase orders and needs ----------------------------------------------------------
    zel::db::DataSet* CDS_ListaOC;              // the purchase-need query (read only)
    zel::db::DataSet* CDS_Ordem_Compra;         // purchase orders with nome, f_status; writes mrp_mec_ordem_compra
    zel::db::DataSet* CDS_Ordem_Compra_Itens;   // items of purchase order :id with nome_produto; writes mrp_mec_ordem_compra_itens
    zel::db::DataSet* CDS_Tmp_Ordem_Compra_Itens; // in memory: the purchase-order editor's item buffer
    // --- import of sales-order items ------------------------------------------------------
    zel::db::DataSet* cdsVendaItemGradeImportar; // in memory: CodigoItem, Linha, Coluna, Quantidade
    zel::db::DataSet* cdsVendaItemGrade;         // in memory: Linha, Coluna, Quantidade

    // The fixed statements the screens start from (conditions are appended as bound text only).
    static QString SqlOProducaoBase();      // order list, before " where ..."
    static QString SqlListaProducaoBase();  // items of approved orders in status '0'/'1', before " and ..."
    static QString SqlOrdemCompraBase();    // purchase-order list, before " where ..."
    static QString SqlListaOC();            // the purchase-need query

    // Reopens CDS_Mec_OProducao / CDS_ListaProducao / CDS_Ordem_Compra with the base statement
    // plus a condition built by the list (values bound by name from `params`).
    void AbrirOProducao(const QString& condicao = QString(), const QVariantMap& params = {});
    void AbrirListaProducao(const QString& condicao = QString(), const QVariantMap& params = {});
    void AbrirOrdemCompra(const QString& condicao = QString(), const QVariantMap& params = {});
    void AbrirListaOC();

    // --- routines -----------------------------------------------------------------------------
    // Lot of a new production item: today "yyyymmdd" + the next OP_LOTE as "000000". Taken in the
    // caller's unit of work when one is open, otherwise in its own.
    QString NovoLote(const QDate& hoje = QDate::currentDate());
    static QString FormatarLote(const QDate& data, int sequencia);
    // True when another production item (id <> Codigo) has this lot.
    bool ExisteRegistro(const QString& Lote, int Codigo);
    // True when order Codigo has an item whose status is not '2' (a cancelled item counts).
    bool PossuiItensNaoFechados(int Codigo);
    // Earliest dates before now for the list filters (today when none).
    QDate GetDataEntrega();     // SQL_GetDataEntrega
    QDate GetPrazoEntrega();    // SQL_GetPrazoEntrega
    QDate GetData();            // SQL_GetData
    // preco_venda of a product in a price table; 0 when it is not in it.
    double GetPrecoTabela(int IdProduto, int IdTabelaPreco);   // SQL_TabelaPreco_Item

    // The three server procedures.
    void InicializaProducao(int IdItemProducao);                    // mrp_mec_inicializaproducao
    void MovimentaMateriaPrima(int IdMateriaPrima, double Quantidade); // mrp_mec_movimentamateriaprima
    void FinalizaProducao(int IdItemProducao);                      // mrp_mec_finalizaproducao

    // Creates a production order from sales order CodigoPedido with one item per sales item id of
    // Itens (each with the quantity still open on it and a new lot) and copies the buffered grid
    // cells. The order's delivery deadline (prazo_entrega) is the sales order's delivery date and
    // its validity the sales order's validity (each empty when the order has none). Runs in the
    // caller's transaction; returns the new order's id; raises on failure.
    int GerarOrdemProducao(int CodigoPedido, const QStringList& Itens);
    void InserirOPGrade(int CodigoItem, int CodigoItemOP);
    void GravarGrade(int CodigoItem);
    void GravarNotaFiscalItemGrade(int Codigo, zel::db::DataSet& cdsGrade);
    // Grid cells of sales item Codigo still to place in production (Linha, Coluna, Quantidade).
    std::unique_ptr<zel::db::DataSet> GetVendaItemGradeImportarDefault(int Codigo);
};

TDM_MRP_Mec& DM_MRP_Mec();
void DestruirDM_MRP_Mec();
