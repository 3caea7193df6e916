/*
 * Builds the purchase-order list from the typed criteria, loads one order with its items into
 * plain structs, and writes it back. An OrdemCompra comes from NovaOrdemCompra or
 * CarregarOrdemCompra, the editor changes it in memory, and saving, approving and receiving
 * validate it before handing it to GravarOrdemCompra, where the writes of this code happen. Totals
 * are recomputed on that path, so they follow the items whatever the editor last showed. The code
 * holds no state between calls; an order lives in the caller's struct, and its ids (0 meaning not
 * stored yet) decide between insert and update.
 */
#include "stock/compras/ordem_compra.h"

#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "stock/producao/dm_mrp_mec.h"

#include <QSet>
#include <QStringList>
#include <cmath>

using zel::db::DataSet;
using zel::db::Query;

namespace compras {

namespace {

// Opens ds on a new statement. The order matters: the previous parameters are dropped before the
// new text is set, because a filter used last time may have bound names this statement lacks, and
// the values must be in place before open.
void abrir(DataSet& ds, const QString& sql, const QVariantMap& params)
{
    ds.close();
    ds.clearParams();
    ds.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds.setParam(it.key(), it.value());
    ds.open();
}

double arred2(double v) { return std::round(v * 100.0) / 100.0; }

// The list arrives with a comma and a blank after its last name, and the fixed text adds another
// blank, which explains the double space in the finished message.
QString campos(const QString& lista)
{
    return QStringLiteral("Campos ") + lista + QStringLiteral(" devem estar preenchidos antes de salvar!");
}

} // namespace

QString RotuloStatus(const QString& status)
{
    if (status == kAberto)
        return QStringLiteral("Aberto");
    if (status == kAprovado)
        return QStringLiteral("Aprovado");
    if (status == kRecebido)
        return QStringLiteral("Recebido");
    return {};
}

// Conditions gather in a local list and reach F_sql_filtro at the end, so a failed check returns
// with a message and no condition text. F_Retorno turns true only on the last step; test it before
// using the result, since parameters of panels checked earlier may already be filled in.
estoque::TFiltro_SQL MontarFiltroOrdemCompra(const CriteriosOrdemCompra& c)
{
    estoque::TFiltro_SQL f;
    QStringList cond;
    if (c.data) {
        // Both dates are needed: one that cannot be read stops the filter instead of leaving that
        // end of the period open.
        const QDate d1 = estoque::LerData(c.de), d2 = estoque::LerData(c.ate);
        if (!d1.isValid() || !d2.isValid()) {
            f.mensagem = QStringLiteral("Prazo de Entrega é inválido");
            return f;
        }
        // Both ends of the period are included.
        cond << QStringLiteral("o.data >= :f_de and o.data <= :f_ate");
        f.parametros.insert(QStringLiteral("f_de"), d1);
        f.parametros.insert(QStringLiteral("f_ate"), d2);
    }
    if (c.cliente) {
        // The name tells whether a party was chosen, but the id is what gets bound; the caller has
        // to keep the two in step.
        if (c.nomeCliente.isEmpty()) {
            f.mensagem = QStringLiteral("Preencha o campo Cliente para filtrar");
            return f;
        }
        cond << QStringLiteral("o.id_clifor = :f_clifor");
        f.parametros.insert(QStringLiteral("f_clifor"), c.idCliente);
    }
    if (c.status) {
        if (c.textoStatus.isEmpty()) {
            f.mensagem = QStringLiteral("Preencha o campo Status para filtrar");
            return f;
        }
        // A pattern on purpose: "%" lists every status.
        cond << QStringLiteral("o.status_ordem_compra like :f_status");
        f.parametros.insert(QStringLiteral("f_status"), c.textoStatus);
    }
    if (c.id) {
        if (c.textoId.isEmpty()) {
            f.mensagem = QStringLiteral("Preencha o campo ID para filtrar");
            return f;
        }
        cond << QStringLiteral("o.id_ordem_compra = :f_id");
        f.parametros.insert(QStringLiteral("f_id"), c.textoId);
    }
    // With status and id expanded this gives " where o.status_ordem_compra like :f_status and
    // o.id_ordem_compra = :f_id". The leading blank is needed because the text is glued to the
    // base statement. With no panel expanded the text stays empty and the list is unrestricted,
    // which still counts as success.
    if (!cond.isEmpty())
        f.F_sql_filtro = QStringLiteral(" where ") + cond.join(QStringLiteral(" and "));
    f.F_Retorno = true;
    return f;
}

// The filter goes between the base and the ORDER BY, so the base must end where a WHERE can follow
// and must call the order table "o", the alias the conditions use.
QString SqlOrdemCompra(const estoque::TFiltro_SQL& f)
{
    return TDM_MRP_Mec::SqlOrdemCompraBase() + f.F_sql_filtro + QStringLiteral(" ORDER BY o.id_ordem_compra");
}

void AbrirOrdensCompra(DataSet& ds, const estoque::TFiltro_SQL& f)
{
    abrir(ds, SqlOrdemCompra(f), f.parametros);
}

// MIN over no rows yields NULL, so COALESCE supplies the server's current date when no order is
// older than today. The station's own date is used if the answer cannot be read as a date.
QDate DataInicialOrdemCompra()
{
    const QVariant v = Query::scalar(QStringLiteral(
        "SELECT COALESCE(MIN(data), CURRENT_DATE) FROM mrp_mec_ordem_compra WHERE data < CURRENT_DATE"));
    const QDate d = v.toDate();
    return d.isValid() ? d : QDate::currentDate();
}

QString SqlNecessidades()
{
    return TDM_MRP_Mec::SqlListaOC();
}

void AbrirNecessidades(DataSet& ds)
{
    abrir(ds, SqlNecessidades(), {});
}

OrdemCompra NovaOrdemCompra()
{
    OrdemCompra o;
    o.data = QDate::currentDate();
    o.status = kAberto;
    return o;
}

// Reads the order first and its items second, as two statements. The party's name comes from a
// subselect, so an order whose party no longer exists still loads, with an empty name.
OrdemCompra CarregarOrdemCompra(int id)
{
    Query q(QStringLiteral("SELECT o.*, (SELECT c.nome FROM clientes_fornecedores_colaboradores c "
                           "WHERE c.id = o.id_clifor) AS nome FROM mrp_mec_ordem_compra o WHERE o.id_ordem_compra = :id"));
    q.bind(QStringLiteral("id"), id);
    q.exec();
    if (!q.next())
        throw zel::db::DbError(QStringLiteral("Ordem de compra %1 não encontrada.").arg(id));
    OrdemCompra o;
    o.id_ordem_compra = id;
    o.id_clifor = q.value(QStringLiteral("id_clifor")).toInt();
    o.nome_clifor = q.value(QStringLiteral("nome")).toString();
    o.data = q.value(QStringLiteral("data")).toDate();
    // A NULL date becomes an invalid QDate, which GravarOrdemCompra turns back into NULL.
    o.data_baixa = q.value(QStringLiteral("data_baixa")).toDate();
    o.status = q.value(QStringLiteral("status_ordem_compra")).toString();
    o.total_produto = q.value(QStringLiteral("total_produto")).toDouble();
    o.desconto_orcamento = q.value(QStringLiteral("desconto_orcamento")).toDouble();
    o.acrescimo_orcamento = q.value(QStringLiteral("acrescimo_orcamento")).toDouble();
    o.total_orcamento = q.value(QStringLiteral("total_orcamento")).toDouble();
    // The LEFT JOIN keeps items whose material is gone. With an inner join they would be absent
    // from the loaded order, and the next save would delete them as removed items.
    Query i(QStringLiteral("SELECT i.*, m.nome AS nome_produto FROM mrp_mec_ordem_compra_itens i "
                           "LEFT JOIN materia_prima m ON m.id = i.id_produto WHERE i.id_ordem_compra = :id ORDER BY i.id"));
    i.bind(QStringLiteral("id"), id);
    i.exec();
    while (i.next()) {
        ItemOrdemCompra it;
        it.id = i.value(QStringLiteral("id")).toInt();
        it.id_produto = i.value(QStringLiteral("id_produto")).toInt();
        it.nome_produto = i.value(QStringLiteral("nome_produto")).toString();
        it.valor_unitario = i.value(QStringLiteral("valor_unitario")).toDouble();
        it.quantidade = i.value(QStringLiteral("quantidade")).toInt();
        it.total_produto = i.value(QStringLiteral("total_produto")).toDouble();
        it.id_tabelapreco = i.value(QStringLiteral("id_tabelapreco")).toInt();
        o.itens << it;
    }
    return o;
}

// Reports what is missing in one message instead of stopping at the first gap. An id of zero or
// less means no party was chosen.
QString ValidarOrdemCompra(const OrdemCompra& o)
{
    QString lista;
    if (o.id_clifor <= 0)
        lista += QStringLiteral("Cliente, ");
    if (o.itens.isEmpty())
        lista += QStringLiteral("Itens, ");
    return lista.isEmpty() ? QString() : campos(lista);
}

void RecalcularTotais(OrdemCompra& o)
{
    double t = 0;
    for (const ItemOrdemCompra& i : o.itens)
        t += i.total_produto;
    o.total_produto = arred2(t);
    o.total_orcamento = arred2(o.acrescimo_orcamento + o.total_produto - o.desconto_orcamento);
}

EstadoEditor EstadoDoEditor(const QString& status)
{
    // Anything but approved or received counts as open, an empty or unknown code included.
    const bool aberto = status != kAprovado && status != kRecebido;
    // The values are assigned by position, in the declaration order of EstadoEditor, so a
    // reordered field changes meaning silently. An open order permits everything, an approved one
    // just the receiving, and a received one nothing.
    EstadoEditor e{aberto, aberto, aberto, aberto, aberto, aberto};
    if (status == kAprovado)
        e.recebido = true;
    return e;
}

// Works on the typed texts, so a blank box can be told from a typed zero; whether the text is a
// number is not examined here.
QString ValidarItemOrdemCompra(int idProduto, const QString& valorUnitario, const QString& quantidade,
                               const QString& total)
{
    QString lista;
    if (idProduto <= 0)
        lista += QStringLiteral("Código do Produto, ");
    if (valorUnitario.trimmed().isEmpty())
        lista += QStringLiteral("Valor Unitário do Produto, ");
    if (quantidade.trimmed().isEmpty())
        lista += QStringLiteral("Quantidade, ");
    if (total.trimmed().isEmpty())
        lista += QStringLiteral("Total, ");
    return lista.isEmpty() ? QString() : campos(lista);
}

// Works on a copy and hands it back after the unit has finished. If a statement throws, o keeps
// its old ids and only its totals have been refreshed, so the same order can be saved again.
int GravarOrdemCompra(OrdemCompra& o)
{
    RecalcularTotais(o);
    auto& c = zel::db::Connection::shared();
    OrdemCompra gravada = o;
    zel::db::runUnit(c, [&] {
        // Starting from o again makes the body repeatable: a second run finds a new order still at
        // id 0, not carrying the id of an insert that was rolled back.
        gravada = o;
        QVariantMap p{{QStringLiteral("clifor"), gravada.id_clifor},
                      {QStringLiteral("data"), gravada.data},
                      {QStringLiteral("baixa"), gravada.data_baixa.isValid() ? QVariant(gravada.data_baixa) : QVariant()},
                      {QStringLiteral("status"), gravada.status},
                      {QStringLiteral("tp"), gravada.total_produto},
                      {QStringLiteral("desc"), gravada.desconto_orcamento},
                      {QStringLiteral("acr"), gravada.acrescimo_orcamento},
                      {QStringLiteral("tot"), gravada.total_orcamento}};
        if (gravada.id_ordem_compra > 0) {
            p.insert(QStringLiteral("id"), gravada.id_ordem_compra);
            Query::execute(QStringLiteral(
                               "UPDATE mrp_mec_ordem_compra SET id_clifor = :clifor, data = :data, data_baixa = :baixa, "
                               "status_ordem_compra = :status, total_produto = :tp, desconto_orcamento = :desc, "
                               "acrescimo_orcamento = :acr, total_orcamento = :tot WHERE id_ordem_compra = :id"),
                           p, c);
        } else {
            // The key comes back from the insert itself: two stations saving at once never read
            // each other's order.
            Query q(c);
            q.prepare(QStringLiteral(
                "INSERT INTO mrp_mec_ordem_compra (id_clifor, data, data_baixa, status_ordem_compra, temp, total_produto, "
                "desconto_orcamento, acrescimo_orcamento, total_orcamento) "
                "VALUES (:clifor, :data, :baixa, :status, '', :tp, :desc, :acr, :tot)"));
            q.bindAll(p);
            q.exec();
            // The items below carry this id, so the order row has to be written before them.
            gravada.id_ordem_compra = q.lastInsertId().toInt();
        }
        // Ids the order still holds. With 4, 5 and 6 stored and an order holding 4, 6 and a new
        // item at 0, the set is {4, 6} and row 5 is deleted.
        QSet<int> manter;
        for (const ItemOrdemCompra& i : gravada.itens)
            if (i.id > 0)
                manter.insert(i.id);
        Query ids(c);
        ids.prepare(QStringLiteral("SELECT id FROM mrp_mec_ordem_compra_itens WHERE id_ordem_compra = :o"));
        ids.bind(QStringLiteral("o"), gravada.id_ordem_compra);
        ids.exec();
        // The ids are collected first and deleted after the loop, so no delete runs while the
        // result is still being read.
        QList<int> apagar;
        while (ids.next())
            if (!manter.contains(ids.value(0).toInt()))
                apagar << ids.value(0).toInt();
        for (int id : apagar)
            Query::execute(QStringLiteral("DELETE FROM mrp_mec_ordem_compra_itens WHERE id = :id"),
                           {{QStringLiteral("id"), id}}, c);
        for (ItemOrdemCompra& i : gravada.itens) {
            QVariantMap ip{{QStringLiteral("o"), gravada.id_ordem_compra},
                           {QStringLiteral("p"), i.id_produto},
                           {QStringLiteral("v"), i.valor_unitario},
                           {QStringLiteral("q"), i.quantidade},
                           {QStringLiteral("t"), i.total_produto},
                           {QStringLiteral("tab"), i.id_tabelapreco > 0 ? QVariant(i.id_tabelapreco) : QVariant()}};
            // Stays 0 for a new item, which sends it straight to the insert below.
            int afetadas = 0;
            if (i.id > 0) {
                ip.insert(QStringLiteral("id"), i.id);
                afetadas = Query::execute(
                    QStringLiteral("UPDATE mrp_mec_ordem_compra_itens SET id_ordem_compra = :o, id_produto = :p, "
                                   "valor_unitario = :v, quantidade = :q, total_produto = :t, id_tabelapreco = :tab "
                                   "WHERE id = :id"),
                    ip, c);
                // The server may report zero rows for an update that changes no value, so zero
                // alone does not prove the row is missing. The lookup settles it: a row that
                // exists is left alone, and one that has disappeared is inserted again under a new
                // id.
                if (afetadas == 0 && Query::scalar(QStringLiteral("SELECT 1 FROM mrp_mec_ordem_compra_itens WHERE id = :id"),
                                                   {{QStringLiteral("id"), i.id}}, c).isValid())
                    afetadas = 1;   // same values: nothing changed
            }
            if (afetadas == 0) {
                // The insert has no :id placeholder, so the value added for the update must go
                // before binding.
                ip.remove(QStringLiteral("id"));
                Query q(c);
                q.prepare(QStringLiteral("INSERT INTO mrp_mec_ordem_compra_itens (id_ordem_compra, id_produto, valor_unitario, "
                                         "quantidade, total_produto, id_tabelapreco) VALUES (:o, :p, :v, :q, :t, :tab)"));
                q.bindAll(ip);
                q.exec();
                i.id = q.lastInsertId().toInt();
            }
        }
    });
    o = gravada;
    return o.id_ordem_compra;
}

namespace {
// Shared gate of the three save actions: it shows the message itself, so a caller just stops on
// false.
bool validar(const OrdemCompra& o)
{
    const QString m = ValidarOrdemCompra(o);
    if (m.isEmpty())
        return true;
    zel::ui::Dialogs::instance().warning(m, QStringLiteral("Atenção"));
    return false;
}
} // namespace

bool SalvarOrdemCompra(OrdemCompra& o)
{
    if (!validar(o))
        return false;
    GravarOrdemCompra(o);
    return true;
}

// The new status is set on a copy, so if the store throws, the caller's order still shows its
// former status. Whether approval fits the current status is decided by EstadoDoEditor, not here.
bool AprovarOrdemCompra(OrdemCompra& o)
{
    if (!validar(o))
        return false;
    OrdemCompra n = o;
    n.status = kAprovado;
    GravarOrdemCompra(n);
    o = n;
    return true;
}

// Follows the same copy-then-store path as AprovarOrdemCompra; status and receipt date go out in
// the same statement, so one is never stored without the other.
bool ReceberOrdemCompra(OrdemCompra& o)
{
    if (!validar(o))
        return false;
    OrdemCompra n = o;
    n.status = kRecebido;
    n.data_baixa = QDate::currentDate();
    GravarOrdemCompra(n);
    o = n;
    return true;
}

} // namespace compras
