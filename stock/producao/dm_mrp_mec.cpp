/*
 * Holds the datasets behind production orders, their items, materials, sectors and purchase
 * orders, and creates production orders from sales orders. The constructor sets up the queries and
 * in-memory tables; the Abrir functions rerun the list queries, three of them with an added
 * condition. GerarOrdemProducao inserts a header, then an item with its own lot and grid cells for
 * each sales item still open, and totals the order at the end. It reads the grid cells from
 * cdsVendaItemGradeImportar, which must be filled beforehand. One shared instance is built on
 * first use and lives until it is explicitly destroyed.
 */
#include "stock/producao/dm_mrp_mec.h"

#include "app/util_sequencias.h"

#include <stdexcept>

using zel::db::DataSet;
using zel::db::FieldType;
using zel::db::NovaCadeia;
using zel::db::Query;

namespace {

// The holder is a function-local static, so it exists from the first call on. It starts empty;
// DM_MRP_Mec fills it and DestruirDM_MRP_Mec empties it.
std::unique_ptr<TDM_MRP_Mec>& instancia()
{
    static std::unique_ptr<TDM_MRP_Mec> dm;
    return dm;
}

// Parameters are cleared after the new SQL is set, so that a value bound for the previous
// condition is not carried into a statement that lacks it.
void reabrir(DataSet& ds, const QString& sql, const QVariantMap& params)
{
    ds.close();
    ds.setSql(sql);
    ds.clearParams();
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds.setParam(it.key(), it.value());
    ds.open();
}

// The earliest date of a column before now, or today when there is none.
QDate menorDataAntesDeHoje(const QString& sql)
{
    // MIN over no matching rows is NULL, which converts to an invalid date and so falls back to
    // today. The "before now" limit is in the callers' SQL, not here.
    const QVariant v = Query::scalar(sql);
    const QDate d = v.toDate();
    return d.isValid() ? d : QDate::currentDate();
}

} // namespace

// Ends after the table name with a space and no WHERE, so an added condition has to bring its own
// WHERE or ORDER BY. A status outside '0' to '4' gives a NULL f_status.
QString TDM_MRP_Mec::SqlOProducaoBase()
{
    return QStringLiteral(
        "SELECT * ,(SELECT nome FROM clientes_fornecedores_colaboradores b WHERE id_vendedor = b.id) as nome_vendedor "
        ",(SELECT nome FROM clientes_fornecedores_colaboradores b WHERE id_cliente = b.id) as nome_clifor "
        ",(CASE status_orcamento WHEN '0' THEN 'Padrão' WHEN '1' THEN 'Aberto' WHEN '2' THEN 'Aprovado' "
        "WHEN '3' THEN 'Reprovado' WHEN '4' THEN 'Finalizado' END) as f_status FROM mrp_mec_oproducao ");
}

// Already contains a WHERE, so whatever is appended must continue it with AND or go on to ORDER
// BY. The item alternatives are in parentheses, which keeps an added AND applying to both. Only
// items in status '0' or '1' of orders in status '2' (Aprovado) are listed.
QString TDM_MRP_Mec::SqlListaProducaoBase()
{
    return QStringLiteral(
        " Select i.*, m.nome, m.codigo, m.uni_medida from mrp_mec_oproducao_itens i inner join materia_prima m "
        "on i.id_produto = m.id inner join mrp_mec_oproducao o on o.id_orcamento = i.id_orcamento "
        "where (i.status = '0' or i.status = '1') and (o.status_orcamento = '2') ");
}

// Has no WHERE of its own. A condition added to it can use the alias o for the purchase order.
QString TDM_MRP_Mec::SqlOrdemCompraBase()
{
    return QStringLiteral(
        "SELECT * ,(SELECT c.nome FROM clientes_fornecedores_colaboradores c WHERE o.id_clifor = c.id) as nome "
        ",(CASE o.status_ordem_compra WHEN '1' THEN 'Aberto' WHEN '2' THEN 'Aprovado' WHEN '3' THEN 'Recebido' END) "
        "as f_status FROM mrp_mec_ordem_compra o ");
}

// With 100 reserved, 30 in stock and 20 ordered, oc = 100 - 30 - 20 = 50 is still to buy, and
// saldo = 30 + 20 + 50 - 100 = 0. With only 40 reserved, GREATEST holds oc at 0 and saldo is 30 +
// 20 - 40 = 10.
QString TDM_MRP_Mec::SqlListaOC()
{
    // Per material: used and reserved quantities of started items, reservations of items not yet
    // started (technical sheet × item quantity), both of approved orders only, and the quantities
    // of approved or received purchase orders; then the physical balance and what is still to buy.
    return QStringLiteral(
        "SELECT s.id_materiaprima, s.quantidade_usada, s.quantidade_reservada, s.saldo_fisico, s.oc, "
        "s.saldo_fisico + s.ordem_compra + s.oc - s.quantidade_reservada AS saldo, m.nome, m.codigo, s.ordem_compra "
        "FROM (SELECT g.*, GREATEST(g.quantidade_reservada - g.saldo_fisico - g.ordem_compra, 0) AS oc "
        " FROM (SELECT t.id_materiaprima, t.quantidade_usada, t.quantidade_reservada, t.ordem_compra, "
        "  COALESCE((SELECT SUM(COALESCE(e.entrada_fisico, 0)) - SUM(COALESCE(e.saida_fisico, 0)) "
        "   FROM estoque_movimento e WHERE e.id_produto = t.id_materiaprima), 0) AS saldo_fisico "
        "  FROM (SELECT n.id_materiaprima, SUM(n.usada) AS quantidade_usada, SUM(n.reservada) AS quantidade_reservada, "
        "   SUM(n.pedida) AS ordem_compra FROM ("
        "    SELECT mp.id_materiaprima, mp.quantidade AS usada, "
        "     CASE WHEN mp.original = 'S' THEN mp.quantidade_original ELSE mp.quantidade END AS reservada, 0 AS pedida "
        "    FROM mrp_mec_materia_prima mp INNER JOIN mrp_mec_oproducao_itens i ON i.id = mp.id_item_producao "
        "    INNER JOIN mrp_mec_oproducao o ON o.id_orcamento = i.id_orcamento "
        "    WHERE i.status = '1' AND o.status_orcamento = '2' "
        "    UNION ALL "
        "    SELECT ci.id_produto, 0, 0, ci.quantidade FROM mrp_mec_ordem_compra_itens ci "
        "    INNER JOIN mrp_mec_ordem_compra c ON c.id_ordem_compra = ci.id_ordem_compra "
        "    WHERE c.status_ordem_compra IN ('2', '3') "
        "    UNION ALL "
        "    SELECT f.id_materia_prima, 0, i.quantidade * f.quantidade, 0 FROM mrp_mec_oproducao_itens i "
        "    INNER JOIN mrp_mec_oproducao o ON o.id_orcamento = i.id_orcamento "
        "    INNER JOIN ficha_tecnica_materiaprima f ON f.id_ficha_tecnica = i.id_produto "
        "    WHERE i.status = '0' AND o.status_orcamento = '2'"
        "   ) n WHERE n.id_materiaprima IS NOT NULL GROUP BY n.id_materiaprima) t) g) s "
        "LEFT JOIN materia_prima m ON m.id = s.id_materiaprima ORDER BY m.nome, s.id_materiaprima");
}

// Builds the datasets with this object as parent. Those for the rows of one record start with
// their key parameter at 0, a value that auto-increment ids do not normally take, so opening one
// before a record is chosen finds nothing.
TDM_MRP_Mec::TDM_MRP_Mec(QObject* parent) : QObject(parent)
{
    CDS_Mec_OProducao = NovaCadeia(this, SqlOProducaoBase(), QStringLiteral("mrp_mec_oproducao"),
                                   {QStringLiteral("id_orcamento")});
    CDS_Mec_OProducao->setAutoIncField(QStringLiteral("id_orcamento"));

    // The product name comes from a subselect, not a join, so an item whose product is gone is
    // still listed, with a NULL name.
    CDS_Mec_OProducao_Itens = NovaCadeia(
        this,
        QStringLiteral("SELECT i.*, (SELECT m.nome FROM materia_prima m WHERE m.id = i.id_produto) AS nome_produto "
                       "FROM mrp_mec_oproducao_itens i WHERE i.id_orcamento = :id ORDER BY i.id"),
        QStringLiteral("mrp_mec_oproducao_itens"));
    CDS_Mec_OProducao_Itens->setAutoIncField(QStringLiteral("id"));
    CDS_Mec_OProducao_Itens->setParam(QStringLiteral("id"), 0);

    // An in-memory table without SQL. The fields have to be declared before createDataSet(), and
    // callers address them by these exact texts, including the space and accent in "Valor
    // Unitário".
    CDS_Tmp_Orcamento_Itens = new DataSet(this);
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("id"), FieldType::Integer);
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("id_produto"), FieldType::Integer);
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("Valor Unitário"), FieldType::Float);
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("Total"), FieldType::Float);
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("id_orcamento"), FieldType::Integer);
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("id_tabelapreco"), FieldType::Integer);
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("Nome"), FieldType::String, 120);
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("data_entrega"), FieldType::Date, 0, QStringLiteral("Data de Entrega"));
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("status"), FieldType::String, 1);
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("lote"), FieldType::String, 100);
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("data_vencimento"), FieldType::Date);
    CDS_Tmp_Orcamento_Itens->addField(QStringLiteral("Quantidade"), FieldType::Float);
    CDS_Tmp_Orcamento_Itens->createDataSet();

    // Both limits are inclusive, so a price list is offered on its first and last day. One with a
    // NULL start or end date fails the comparison and is left out. The day is taken when the query
    // runs, so a dataset left open keeps its earlier selection.
    CDS_TabelaPreco = NovaCadeia(
        this, QStringLiteral("SELECT * FROM tabela_preco WHERE data_inicio <= CURDATE() AND data_fim >= CURDATE() "
                             "ORDER BY nome"));

    // The inner join means that an item whose product no longer exists opens as an empty dataset.
    CDS_DetalhesProducao = NovaCadeia(
        this,
        QStringLiteral("SELECT i.*, m.nome, m.codigo, m.uni_medida, m.codigo_barras, m.descricao "
                       "FROM mrp_mec_oproducao_itens i INNER JOIN materia_prima m ON m.id = i.id_produto WHERE i.id = :id"),
        QStringLiteral("mrp_mec_oproducao_itens"));
    CDS_DetalhesProducao->setParam(QStringLiteral("id"), 0);

    // quantidade_adicional is the amount beyond the original and never negative: original 10 and
    // current 12 give 2, original 10 and current 8 give 0. The left join keeps a material row even
    // when its product is missing.
    CDS_DetalhesMateriaPrima = NovaCadeia(
        this,
        QStringLiteral("SELECT mp.*, (CASE mp.original WHEN 'S' THEN 'Padrão' WHEN 'N' THEN 'Adicional' END) AS f_tipo, "
                       "(CASE WHEN mp.quantidade_original - mp.quantidade > 0 THEN 0 "
                       "ELSE mp.quantidade - mp.quantidade_original END) AS quantidade_adicional, "
                       "m.nome, m.codigo, m.uni_medida FROM mrp_mec_materia_prima mp "
                       "LEFT JOIN materia_prima m ON m.id = mp.id_materiaprima "
                       "WHERE mp.id_item_producao = :id_item_producao ORDER BY mp.id"),
        QStringLiteral("mrp_mec_materia_prima"));
    CDS_DetalhesMateriaPrima->setAutoIncField(QStringLiteral("id"));
    CDS_DetalhesMateriaPrima->setParam(QStringLiteral("id_item_producao"), 0);

    // The status texts here belong to sectors and differ from those of orders: '2' is Finalizado
    // here but Aprovado for a production order.
    CDS_DetalhesSetores = NovaCadeia(
        this,
        QStringLiteral("SELECT s.*, (CASE s.original WHEN 'S' THEN 'Padrão' WHEN 'N' THEN 'Adicional' END) AS f_tipo, "
                       "(CASE s.status WHEN '0' THEN 'Não Iniciado' WHEN '1' THEN 'Iniciado' WHEN '2' THEN 'Finalizado' "
                       "WHEN '3' THEN 'Cancelado' END) AS f_status FROM mrp_mec_setores s "
                       "WHERE s.id_item_producao = :id ORDER BY s.id"),
        QStringLiteral("mrp_mec_setores"));
    CDS_DetalhesSetores->setAutoIncField(QStringLiteral("id"));
    CDS_DetalhesSetores->setParam(QStringLiteral("id"), 0);

    CDS_ListaProducao = NovaCadeia(this, SqlListaProducaoBase());
    CDS_Estoque_Tipo = NovaCadeia(this, QStringLiteral("SELECT * FROM estoque_tipo ORDER by id"));
    CDS_ListaOC = NovaCadeia(this, SqlListaOC());

    CDS_Ordem_Compra = NovaCadeia(this, SqlOrdemCompraBase(), QStringLiteral("mrp_mec_ordem_compra"),
                                  {QStringLiteral("id_ordem_compra")});
    CDS_Ordem_Compra->setAutoIncField(QStringLiteral("id_ordem_compra"));

    // Opens on the id of one purchase order, which replaces the 0 set below; ORDER BY i.id shows
    // the items in ascending id order.
    CDS_Ordem_Compra_Itens = NovaCadeia(
        this,
        QStringLiteral("SELECT i.*, (SELECT m.nome FROM materia_prima m WHERE m.id = i.id_produto) AS nome_produto "
                       "FROM mrp_mec_ordem_compra_itens i WHERE i.id_ordem_compra = :id ORDER BY i.id"),
        QStringLiteral("mrp_mec_ordem_compra_itens"));
    CDS_Ordem_Compra_Itens->setAutoIncField(QStringLiteral("id"));
    CDS_Ordem_Compra_Itens->setParam(QStringLiteral("id"), 0);

    CDS_Tmp_Ordem_Compra_Itens = new DataSet(this);
    CDS_Tmp_Ordem_Compra_Itens->addField(QStringLiteral("id"), FieldType::Integer);
    CDS_Tmp_Ordem_Compra_Itens->addField(QStringLiteral("id_produto"), FieldType::Integer);
    CDS_Tmp_Ordem_Compra_Itens->addField(QStringLiteral("valor_unitario"), FieldType::Float);
    CDS_Tmp_Ordem_Compra_Itens->addField(QStringLiteral("total_produto"), FieldType::Float);
    CDS_Tmp_Ordem_Compra_Itens->addField(QStringLiteral("id_ordem_compra"), FieldType::Integer);
    CDS_Tmp_Ordem_Compra_Itens->addField(QStringLiteral("id_tabelapreco"), FieldType::Integer);
    CDS_Tmp_Ordem_Compra_Itens->addField(QStringLiteral("nome_produto"), FieldType::String, 120);
    CDS_Tmp_Ordem_Compra_Itens->addField(QStringLiteral("quantidade"), FieldType::Integer);
    CDS_Tmp_Ordem_Compra_Itens->createDataSet();

    // Holds the grid cells of several sales items at once. CodigoItem carries the sales item id,
    // by which InserirOPGrade picks the cells belonging to each new production item.
    cdsVendaItemGradeImportar = new DataSet(this);
    cdsVendaItemGradeImportar->addField(QStringLiteral("CodigoItem"), FieldType::Integer);
    cdsVendaItemGradeImportar->addField(QStringLiteral("Linha"), FieldType::Integer);
    cdsVendaItemGradeImportar->addField(QStringLiteral("Coluna"), FieldType::Integer);
    cdsVendaItemGradeImportar->addField(QStringLiteral("Quantidade"), FieldType::Float);
    cdsVendaItemGradeImportar->createDataSet();

    // Has no item column: its cells all belong to the one item whose id is given to GravarGrade.
    cdsVendaItemGrade = new DataSet(this);
    cdsVendaItemGrade->addField(QStringLiteral("Linha"), FieldType::Integer);
    cdsVendaItemGrade->addField(QStringLiteral("Coluna"), FieldType::Integer);
    cdsVendaItemGrade->addField(QStringLiteral("Quantidade"), FieldType::Float);
    cdsVendaItemGrade->createDataSet();
}

TDM_MRP_Mec::~TDM_MRP_Mec() = default;

// condicao is joined on as SQL text, so values belong in params under the placeholder names it
// uses. An empty condition lists every production order.
void TDM_MRP_Mec::AbrirOProducao(const QString& condicao, const QVariantMap& params)
{
    reabrir(*CDS_Mec_OProducao, SqlOProducaoBase() + condicao, params);
}

// Here condicao continues an existing WHERE, so it starts with AND where the other two Abrir
// functions with a condition need a WHERE.
void TDM_MRP_Mec::AbrirListaProducao(const QString& condicao, const QVariantMap& params)
{
    reabrir(*CDS_ListaProducao, SqlListaProducaoBase() + condicao, params);
}

void TDM_MRP_Mec::AbrirOrdemCompra(const QString& condicao, const QVariantMap& params)
{
    reabrir(*CDS_Ordem_Compra, SqlOrdemCompraBase() + condicao, params);
}

// The statement has no parameters, so closing and opening is enough to recompute the figures from
// current data.
void TDM_MRP_Mec::AbrirListaOC()
{
    CDS_ListaOC->close();
    CDS_ListaOC->open();
}

// The sequence is padded with zeros to six digits: 42 gives the eight-digit day followed by
// 000042, fourteen characters in all. A sequence above 999999 is not cut and makes the lot longer.
QString TDM_MRP_Mec::FormatarLote(const QDate& data, int sequencia)
{
    return data.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("%1").arg(sequencia, 6, 10, QLatin1Char('0'));
}

// The date only forms the prefix and is not passed to the sequence, so it is the counter that must
// keep two lots of one day apart.
QString TDM_MRP_Mec::NovoLote(const QDate& hoje)
{
    const int n = TUtil::GetSequence(QStringLiteral("OP_LOTE"), true);
    // A missing counter row answers -1: never hand out a lot from it.
    if (n <= 0)
        throw zel::db::DbError(QStringLiteral("Sequência OP_LOTE inexistente."));
    return FormatarLote(hoje, n);
}

// Codigo is the item being edited, which is left out so that it does not clash with its own lot.
// For an item not yet stored, an id that no row has, such as 0, compares against them all.
bool TDM_MRP_Mec::ExisteRegistro(const QString& Lote, int Codigo)
{
    return Query::scalar(QStringLiteral("select 1 from mrp_mec_oproducao_itens where lote = :lote and id <> :id LIMIT 1"),
                         {{QStringLiteral("lote"), Lote}, {QStringLiteral("id"), Codigo}})
        .isValid();
}

// The NULL test is needed because NULL <> '2' is not true in SQL, and an item without a status
// would otherwise pass as closed. An order with no items returns false.
bool TDM_MRP_Mec::PossuiItensNaoFechados(int Codigo)
{
    return Query::scalar(QStringLiteral("SELECT 1 FROM mrp_mec_oproducao_itens WHERE id_orcamento = :id "
                                        "AND (status IS NULL OR status <> '2') LIMIT 1"),
                         {{QStringLiteral("id"), Codigo}})
        .isValid();
}

// Considers only items in status '0' or '1', so a finished item does not pull the date back.
QDate TDM_MRP_Mec::GetDataEntrega()
{
    return menorDataAntesDeHoje(QStringLiteral("SELECT MIN(data_entrega) FROM mrp_mec_oproducao_itens "
                                               "WHERE (status = '0' OR status = '1') AND data_entrega < NOW()"));
}

// Unlike GetDataEntrega, there is no status condition: an old order counts whatever its state.
QDate TDM_MRP_Mec::GetPrazoEntrega()
{
    return menorDataAntesDeHoje(QStringLiteral("SELECT MIN(prazo_entrega) FROM mrp_mec_oproducao WHERE prazo_entrega < NOW()"));
}

QDate TDM_MRP_Mec::GetData()
{
    return menorDataAntesDeHoje(QStringLiteral("SELECT MIN(data) FROM mrp_mec_ordem_compra WHERE data < NOW()"));
}

// If a product appears more than once in the price list, the row with the lowest id wins. A
// missing price and a stored price of 0 both return 0, so the caller cannot tell them apart.
double TDM_MRP_Mec::GetPrecoTabela(int IdProduto, int IdTabelaPreco)
{
    const QVariant v = Query::scalar(
        QStringLiteral("SELECT preco_venda FROM tabela_preco_itens WHERE id_produto = :id_produto "
                       "AND id_tabela_preco = :id_tabela_preco ORDER BY id LIMIT 1"),
        {{QStringLiteral("id_produto"), IdProduto}, {QStringLiteral("id_tabela_preco"), IdTabelaPreco}});
    return v.isValid() ? v.toDouble() : 0.0;
}

void TDM_MRP_Mec::InicializaProducao(int IdItemProducao)
{
    Query::execute(QStringLiteral("CALL mrp_mec_inicializaproducao(:id)"), {{QStringLiteral("id"), IdItemProducao}});
}

void TDM_MRP_Mec::MovimentaMateriaPrima(int IdMateriaPrima, double Quantidade)
{
    Query::execute(QStringLiteral("CALL mrp_mec_movimentamateriaprima(:id, :quantidade)"),
                   {{QStringLiteral("id"), IdMateriaPrima}, {QStringLiteral("quantidade"), Quantidade}});
}

void TDM_MRP_Mec::FinalizaProducao(int IdItemProducao)
{
    Query::execute(QStringLiteral("CALL mrp_mec_finalizaproducao(:id)"), {{QStringLiteral("id"), IdItemProducao}});
}

// No unit of work is opened here, and several checks throw after the header row is already
// inserted. The caller must hold a unit around the call so that a failure leaves neither a header
// nor some of its items behind.
int TDM_MRP_Mec::GerarOrdemProducao(int CodigoPedido, const QStringList& Itens)
{
    Query venda;
    venda.prepare(QStringLiteral("SELECT VND_FUN_ID, VND_PRT_CLIENTE_ID, VND_DATA_VALIDADE, VND_DATA_ENTREGA FROM VENDA "
                                 "WHERE VND_ID = :VND_ID"));
    venda.bind(QStringLiteral("VND_ID"), CodigoPedido);
    venda.exec();
    if (!venda.next())
        throw std::runtime_error("Venda/Pedido não encontrado.");
    // The order's validity is the quote's; the delivery deadline is the order's delivery date,
    // left empty when the order has none (its validity is no delivery date). Empty dates stay NULL.
    auto data = [&](const char* coluna) {
        const QVariant v = venda.value(QLatin1String(coluna));
        return v.toDate().isValid() ? v : QVariant(QMetaType::fromType<QDate>());
    };
    const QVariant validade = data("VND_DATA_VALIDADE");
    const QVariant entrega = data("VND_DATA_ENTREGA");

    Query ordem;
    // The order starts in status '1' (Aberto). SqlListaProducaoBase and SqlListaOC count only
    // status '2', so it reserves no material and is not listed for production until it is
    // approved. The totals are 0 for now and are filled in at the end.
    ordem.prepare(QStringLiteral(
        "INSERT INTO mrp_mec_oproducao (data_orcamento, id_vendedor, id_cliente, status_orcamento, prazo_entrega, "
        "validade_orcamento, total_produto, desconto_orcamento, acrescimo_orcamento, total_orcamento, temp) "
        "VALUES (:data, :vendedor, :cliente, '1', :prazo, :validade, 0, 0, 0, 0, '')"));
    ordem.bind(QStringLiteral("data"), QDate::currentDate())
        .bind(QStringLiteral("vendedor"), venda.value(QStringLiteral("VND_FUN_ID")))
        .bind(QStringLiteral("cliente"), venda.value(QStringLiteral("VND_PRT_CLIENTE_ID")))
        .bind(QStringLiteral("prazo"), entrega)
        .bind(QStringLiteral("validade"), validade);
    ordem.exec();
    // The id of the row just inserted on this session, not the highest of the table.
    const int idOrdem = ordem.lastInsertId().toInt();
    // An id that cannot be converted also reads as 0 and stops here, before items could be
    // attached to a nonexistent order.
    if (idOrdem <= 0)
        throw std::runtime_error("Não foi possível obter o número da Ordem de Produção.");

    // Ids bound one by one.
    QStringList marcas;
    QVariantMap params;
    // The placeholder is named after the position in Itens, so texts that are not numbers leave
    // gaps without breaking the pairing: "12", "x", "15" give :i0 = 12 and :i2 = 15.
    for (int i = 0; i < Itens.size(); ++i) {
        bool ok = false;
        const int id = Itens[i].trimmed().toInt(&ok);
        if (!ok)
            continue;
        marcas << QStringLiteral(":i%1").arg(i);
        params.insert(QStringLiteral("i%1").arg(i), id);
    }
    // An empty list would produce IN (), which is not valid SQL.
    if (marcas.isEmpty())
        throw std::runtime_error("Nenhum item da Venda/Pedido foi informado.");
    // The quantity still open on each sales item: what production items made from it already
    // take is not placed again (as the grid defaults leave out the cells placed before).
    Query itens;
    // %1 receives only the generated placeholder names, and the ids themselves are bound. COALESCE
    // turns the NULL sum of a sales item never produced before into 0, so its whole quantity is
    // open.
    itens.prepare(QStringLiteral(
                      "SELECT v.VNI_ID, v.VNI_PTR_ID, v.VNI_VALOR_UNITARIO, v.VNI_QUANTIDADE, v.VNI_TABELA, "
                      "v.VNI_DATA_ENTREGA, COALESCE((SELECT SUM(p.quantidade) FROM mrp_mec_oproducao_itens p "
                      "WHERE p.OPI_VNI_ID = v.VNI_ID), 0) AS em_producao "
                      "FROM VENDA_ITEM v WHERE v.VNI_ID IN (%1) ORDER BY v.VNI_ID")
                      .arg(marcas.join(QLatin1Char(','))));
    itens.bindAll(params);
    itens.exec();

    int gerados = 0;
    while (itens.next()) {
        // With 10 sold and 4 already in production items, 6 are placed now.
        const double quantidade =
            itens.value(QStringLiteral("VNI_QUANTIDADE")).toDouble() - itens.value(QStringLiteral("em_producao")).toDouble();
        // A tiny remainder from floating-point subtraction counts as nothing open, so it does not
        // become an item of its own. The same test skips items whose production already exceeds
        // the sale.
        if (quantidade <= 0.00005)
            continue;
        const double unitario = itens.value(QStringLiteral("VNI_VALOR_UNITARIO")).toDouble();
        // This is the item's own delivery date and hides the order's variable of the same name.
        // When it is missing the item gets NULL, not the order's date.
        QVariant entrega = itens.value(QStringLiteral("VNI_DATA_ENTREGA"));
        if (!entrega.toDate().isValid())
            entrega = QVariant(QMetaType::fromType<QDate>());
        Query item;
        item.prepare(QStringLiteral(
            "INSERT INTO mrp_mec_oproducao_itens (id_produto, valor_unitario, quantidade, total_produto, id_orcamento, "
            "id_tabela_preco, data_entrega, status, lote, OPI_VNI_ID) VALUES (:produto, :unitario, :quantidade, :total, "
            ":ordem, :tabela, :entrega, '0', :lote, :vni)"));
        // The total is taken on the open quantity, not the quantity sold: 6 open at 2.50 give
        // 15.00. The lot is drawn only at this point, so items skipped above use up no sequence
        // number. OPI_VNI_ID links back to the sales item and is what em_producao adds up on a
        // later call.
        item.bind(QStringLiteral("produto"), itens.value(QStringLiteral("VNI_PTR_ID")))
            .bind(QStringLiteral("unitario"), unitario)
            .bind(QStringLiteral("quantidade"), quantidade)
            .bind(QStringLiteral("total"), unitario * quantidade)
            .bind(QStringLiteral("ordem"), idOrdem)
            .bind(QStringLiteral("tabela"), itens.value(QStringLiteral("VNI_TABELA")))
            .bind(QStringLiteral("entrega"), entrega)
            .bind(QStringLiteral("lote"), NovoLote())
            .bind(QStringLiteral("vni"), itens.value(QStringLiteral("VNI_ID")));
        item.exec();
        // Needed as the owner of the grid cells, and read straight after the insert so that it
        // belongs to this row.
        const int idItem = item.lastInsertId().toInt();
        InserirOPGrade(itens.value(QStringLiteral("VNI_ID")).toInt(), idItem);
        ++gerados;
    }
    // Ids that match no sales item end up here too, since the loop then produces nothing.
    if (gerados == 0)
        throw std::runtime_error("Os itens selecionados já estão em produção.");
    // Sums the rows as stored, including only this order's items. Discount and surcharge were
    // inserted as 0, so total_orcamento equals total_produto.
    Query::execute(QStringLiteral("UPDATE mrp_mec_oproducao SET total_produto = (SELECT COALESCE(SUM(total_produto), 0) "
                                  "FROM mrp_mec_oproducao_itens WHERE id_orcamento = :id1), total_orcamento = "
                                  "(SELECT COALESCE(SUM(total_produto), 0) FROM mrp_mec_oproducao_itens WHERE id_orcamento = :id2) "
                                  "WHERE id_orcamento = :id3"),
                   {{QStringLiteral("id1"), idOrdem}, {QStringLiteral("id2"), idOrdem}, {QStringLiteral("id3"), idOrdem}});
    return idOrdem;
}

// Copies the chosen cells of sales item CodigoItem to production item CodigoItemOP. With a
// CodigoItem of 0 or less no filter applies and every cell in the dataset is copied. An item
// without cells inserts nothing.
void TDM_MRP_Mec::InserirOPGrade(int CodigoItem, int CodigoItemOP)
{
    DataSet& g = *cdsVendaItemGradeImportar;
    // The filter stays on after the loop, so the one left by the previous item has to be switched
    // off first.
    g.setFiltered(false);
    if (CodigoItem > 0) {
        // The id is captured by value because the dataset keeps the filter after this function has
        // returned.
        g.setFilter([CodigoItem](const zel::db::RowRef& r) { return r.value(QStringLiteral("CodigoItem")).toInt() == CodigoItem; });
        g.setFiltered(true);
    }
    for (g.first(); !g.eof(); g.next())
        Query::execute(QStringLiteral("INSERT INTO mrp_mec_oprod_item_grade (NIG_NFI_ID, NIG_GRL_LINHA_ID, "
                                      "NIG_GRL_COLUNA_ID, NIG_QUANTIDADE) VALUES (:item, :linha, :coluna, :quantidade)"),
                       {{QStringLiteral("item"), CodigoItemOP},
                        {QStringLiteral("linha"), g.value(QStringLiteral("Linha"))},
                        {QStringLiteral("coluna"), g.value(QStringLiteral("Coluna"))},
                        {QStringLiteral("quantidade"), g.value(QStringLiteral("Quantidade"))}});
}

// Only adds cells and does not remove stored ones, so it suits an item that has none yet. It opens
// no unit of work, which leaves that to the caller.
void TDM_MRP_Mec::GravarGrade(int CodigoItem)
{
    DataSet& g = *cdsVendaItemGrade;
    for (g.first(); !g.eof(); g.next())
        Query::execute(QStringLiteral("INSERT INTO mrp_mec_oprod_item_grade (NIG_NFI_ID, NIG_GRL_LINHA_ID, "
                                      "NIG_GRL_COLUNA_ID, NIG_QUANTIDADE) VALUES (:item, :linha, :coluna, :quantidade)"),
                       {{QStringLiteral("item"), CodigoItem},
                        {QStringLiteral("linha"), g.value(QStringLiteral("Linha"))},
                        {QStringLiteral("coluna"), g.value(QStringLiteral("Coluna"))},
                        {QStringLiteral("quantidade"), g.value(QStringLiteral("Quantidade"))}});
}

// cdsGrade can be any dataset with the fields Linha, Coluna and Quantidade. An empty one removes
// all cells of the item. Its cursor is left at the end.
void TDM_MRP_Mec::GravarNotaFiscalItemGrade(int Codigo, DataSet& cdsGrade)
{
    // Replacing the cells is one unit: a failure leaves the old ones.
    zel::db::runUnit(zel::db::Connection::shared(), [&] {
        Query::execute(QStringLiteral("DELETE FROM NOTA_FISCAL_ITEM_GRADE WHERE NIG_NFI_ID = :NIG_NFI_ID"),
                       {{QStringLiteral("NIG_NFI_ID"), Codigo}});
        for (cdsGrade.first(); !cdsGrade.eof(); cdsGrade.next())
            Query::execute(QStringLiteral("INSERT INTO NOTA_FISCAL_ITEM_GRADE (NIG_NFI_ID, NIG_GRL_LINHA_ID, "
                                          "NIG_GRL_COLUNA_ID, NIG_QUANTIDADE) VALUES (:item, :linha, :coluna, :quantidade)"),
                           {{QStringLiteral("item"), Codigo},
                            {QStringLiteral("linha"), cdsGrade.value(QStringLiteral("Linha"))},
                            {QStringLiteral("coluna"), cdsGrade.value(QStringLiteral("Coluna"))},
                            {QStringLiteral("quantidade"), cdsGrade.value(QStringLiteral("Quantidade"))}});
    });
}

std::unique_ptr<DataSet> TDM_MRP_Mec::GetVendaItemGradeImportarDefault(int Codigo)
{
    // Returns what is still open per cell: 10 sold and 4 placed give 6, and a cell placed in full
    // is dropped. The test stands in HAVING because Quantidade is a computed alias, which WHERE
    // cannot use. The column names match those of cdsVendaItemGradeImportar except for CodigoItem,
    // which the result does not carry. The caller owns the returned dataset.
    return zel::db::AbrirConsulta(
        QStringLiteral("SELECT g.VIG_GRL_ID AS Linha, g.VIG_GRC_ID AS Coluna, "
                       "g.VIG_QUANTIDADE - COALESCE((SELECT SUM(COALESCE(p.NIG_QUANTIDADE, 0)) FROM mrp_mec_oprod_item_grade p "
                       " INNER JOIN mrp_mec_oproducao_itens i ON i.id = p.NIG_NFI_ID WHERE i.OPI_VNI_ID = g.VIG_VNI_ID "
                       " AND p.NIG_GRL_LINHA_ID = g.VIG_GRL_ID AND p.NIG_GRL_COLUNA_ID = g.VIG_GRC_ID), 0) AS Quantidade "
                       "FROM VENDA_ITEM_GRADE g WHERE g.VIG_VNI_ID = :codigo HAVING Quantidade > 0 ORDER BY g.VIG_ID"),
        {{QStringLiteral("codigo"), Codigo}});
}

// The reference stays valid only until DestruirDM_MRP_Mec runs, so it should not be kept beyond
// that.
TDM_MRP_Mec& DM_MRP_Mec()
{
    auto& dm = instancia();
    if (!dm)
        dm = std::make_unique<TDM_MRP_Mec>();
    return *dm;
}

// Leaves the holder empty, so a later DM_MRP_Mec() builds a fresh instance with its datasets in
// their initial state. Calling it when no instance exists does nothing.
void DestruirDM_MRP_Mec() { instancia().reset(); }
