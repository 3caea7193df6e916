/*
 * Holds the rules of the sales order: filtering the list, computing item totals, spreading
 * freight, checking before a save, and closing, discarding or cancelling. Some functions work on
 * the caller's data sets, others directly on the tables by order id. A refusal comes in two forms
 * that callers must both handle: recusar warns and throws SilentAbort, while other checks show a
 * message and return false. The status letters steer most decisions: A open, P partly written off,
 * F closed, C cancelled. SalvarPedido and CalcularTotalItem do no checking, so ValidarPedido and
 * ValidarItem have to be called separately.
 */
#include "commercial/pedido/pedido_regras.h"

#include "commercial/pedido/dm_manutencao_comercial.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"
#include "registrations/dm_pesquisa_cadastro.h"
#include "stock/dm_estoque.h"

#include <QLocale>
#include <cmath>

using zel::db::DataSet;
using zel::db::Query;

namespace pedido {

namespace {

zel::ui::Dialogs& dlg()
{
    return zel::ui::Dialogs::instance();
}

// Marked noreturn because it always leaves by exception: code after a call to it can rely on the
// refused condition being false.
[[noreturn]] void recusar(const QString& texto)
{
    dlg().warning(texto);
    throw zel::ui::SilentAbort();
}

double num(const DataSet& ds, const char* campo)
{
    return ds.field(QLatin1String(campo)).asFloat();
}

// Whether the company writes orders off by hand (V_EMPRESA.EMP_BAIXA_PEDIDO); a company row or
// relation without the column keeps the write-off on.
bool baixaPedidoHabilitada()
{
    DataSet ds;
    // Selects every column instead of naming EMP_BAIXA_PEDIDO, so a view without that column still
    // opens and its absence can be tested with findField.
    ds.setSql(QStringLiteral("SELECT * FROM V_EMPRESA LIMIT 1"));
    try {
        ds.open();
    } catch (const zel::db::DbError&) {
        return true;
    }
    const auto* f = ds.findField(QStringLiteral("EMP_BAIXA_PEDIDO"));
    if (ds.isEmpty() || !f)
        return true;
    // Only "N", in either case and with surrounding blanks ignored, switches the write-off off; a
    // null, empty or other value leaves it on.
    return f->asString().trimmed().toUpper() != QLatin1String("N");
}

} // namespace

// Builds the text and its parameters side by side: a parameter is set only where its placeholder
// was added. An entirely empty filter lists all orders.
void FiltrarPedidos(DataSet& pedidos, const FiltroPedido& f)
{
    // The condition that is always true lets every later one begin with AND, whichever of them
    // comes first.
    QString sql = TDMManutencaoComercial::SqlPedido() + QStringLiteral(" WHERE 1 = 1 ");
    pedidos.close();
    // Values from the previous filter are dropped, since the new text may no longer contain their
    // placeholders.
    pedidos.clearParams();
    if (!f.numero.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND VND_NUMERO = :VND_NUMERO ");
        pedidos.setParam(QStringLiteral("VND_NUMERO"), f.numero.trimmed());
    }
    if (!f.numeroCliente.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND VND_NUMERO_CLIENTE = :VND_NUMERO_CLIENTE ");
        pedidos.setParam(QStringLiteral("VND_NUMERO_CLIENTE"), f.numeroCliente.trimmed());
    }
    if (f.cliente > 0) {
        sql += QStringLiteral(" AND VND_PRT_CLIENTE_ID = :VND_PRT_CLIENTE_ID ");
        pedidos.setParam(QStringLiteral("VND_PRT_CLIENTE_ID"), f.cliente);
    }
    // Indexed by f.condicional: 1 is N, 2 is C, 3 is E. Entry 0 only fills the place of "no
    // condition", and the range test keeps any other number from reading outside the table.
    static const char* const kCondicional[] = {"", " AND (VND_CONDICIONAL = 'N') ", " AND (VND_CONDICIONAL = 'C') ",
                                               " AND (VND_CONDICIONAL = 'E') "};
    if (f.condicional >= 1 && f.condicional <= 3)
        sql += QLatin1String(kCondicional[f.condicional]);
    QStringList tipos;
    if (f.aberta)
        tipos << QStringLiteral("'A'");
    if (f.parcialmente)
        tipos << QStringLiteral("'P'");
    if (f.baixado)
        tipos << QStringLiteral("'F'");
    if (f.cancelado)
        tipos << QStringLiteral("'C'");
    // Open and closed ticked together give in('A','F'). With no status ticked the condition is
    // left out, so orders of every status are listed rather than none.
    if (!tipos.isEmpty())
        sql += QStringLiteral("AND VND_TIPO in(") + tipos.join(QLatin1Char(',')) + QStringLiteral(")");
    // Period 1 filters by registration date, 2 by delivery and 3 by the conditional date, with
    // both end dates included. The numbering is not that of PVN_FILTRAR_TIPO_PERIODO, where 2 is
    // Validade and 3 is Entrega.
    static const char* const kPeriodo[] = {"", "AND (VND_DATA_CADASTRO BETWEEN :DE AND :ATE)",
                                           "AND (VND_DATA_ENTREGA BETWEEN :DE AND :ATE)",
                                           "AND (VND_DATA_CONDICIONAL BETWEEN :DE AND :ATE)"};
    if (f.periodo >= 1 && f.periodo <= 3) {
        sql += QLatin1String(kPeriodo[f.periodo]);
        pedidos.setParam(QStringLiteral("DE"), f.de);
        pedidos.setParam(QStringLiteral("ATE"), f.ate);
    }
    pedidos.setSql(sql + QStringLiteral(" ORDER BY VND_NUMERO "));
    pedidos.open();
}

// The three tax percentages apply to the gross value, before discount and surcharge. With 10 units
// at 5.00, discount 5, ICMS 18, IPI 10 and freight 2, the result is 50 - 5 + 9 + 5 + 2 = 61.
// Nothing is rounded here.
double TotalItem(const ValoresItem& v)
{
    const double qv = v.quantidade * v.valorUnitario;
    return qv - v.desconto + v.acrescimo + qv * v.percIcms / 100 + qv * v.percIpi / 100 + qv * v.percIcmsSt / 100 +
           v.frete + v.seguro + v.outros;
}

// Works on the current row and writes only VNI_TOTAL_ITEM. It neither calls edit nor posts, so the
// caller must have the row in edit or insert and post it afterwards.
void CalcularTotalItem(DataSet& item)
{
    ValoresItem v;
    v.quantidade = num(item, "VNI_QUANTIDADE");
    v.valorUnitario = num(item, "VNI_VALOR_UNITARIO");
    v.desconto = num(item, "VNI_DESCONTO");
    v.acrescimo = num(item, "VNI_ACRESCIMO");
    v.percIcms = num(item, "VNI_PERCENTUAL_ICMS");
    v.percIpi = num(item, "VNI_PERCENTUAL_IPI");
    v.percIcmsSt = num(item, "VNI_PERCENTUAL_ICMS_ST");
    v.frete = num(item, "VNI_FRETE");
    v.seguro = num(item, "VNI_SEGURO");
    v.outros = num(item, "VNI_OUTROS");
    item.setValue(QStringLiteral("VNI_TOTAL_ITEM"), TotalItem(v));
}

// Replaces the freight of every item by a percentage of its total without freight. It moves the
// caller's cursor through all the rows and leaves it on the first; a closed or empty data set is
// left alone.
void DistribuirFrete(DataSet& itens, double percentualFrete)
{
    if (!itens.active() || itens.isEmpty())
        return;
    for (int i = 0; i < itens.recordCount(); ++i) {
        itens.moveTo(i);
        // Taking the old freight out first keeps repeated runs from piling up. Total 105 with
        // freight 5 and 10 percent gives base 100, total 110, freight 10; running it again starts
        // from 110 - 10 = 100 once more.
        const double base = num(itens, "VNI_TOTAL_ITEM") - num(itens, "VNI_FRETE");
        const double total = base + base * percentualFrete / 100;
        itens.edit();
        itens.setValue(QStringLiteral("VNI_TOTAL_ITEM"), total);
        itens.setValue(QStringLiteral("VNI_FRETE"), total - base);
        itens.post();
    }
    itens.first();
}

// Returns true when the order may be saved. Most refusals throw, so false is returned only by the
// last check.
bool ValidarPedido(DataSet& pedido, const QVariant& clienteAntes)
{
    const QString status = pedido.value(QStringLiteral("VND_TIPO")).toString().trimmed().toUpper();
    if (status == QLatin1String("P") || status == QLatin1String("F"))
        recusar(QStringLiteral("A venda já encontra-se com item(ns) importado(s). Favor verificar."));
    const QVariant cliente = pedido.value(QStringLiteral("VND_PRT_CLIENTE_ID"));
    if (cliente.isNull() || cliente.toInt() == 0)
        recusar(QStringLiteral("O cliente é de preenchimento obrigatório. Favor verificar."));
    // Matters only for an existing order whose customer really changed; an invalid clienteAntes
    // means there is nothing to compare with. The database lookup stands last so that it runs only
    // when the cheaper tests have passed.
    if (pedido.state() == DataSet::State::Edit && clienteAntes.isValid() && clienteAntes.toInt() != cliente.toInt() &&
        DMManutencaoComercial().GetVendaPossuiItemImportadoOrcamento(pedido.value(QStringLiteral("VND_ID")).toInt()))
        recusar(QStringLiteral("O cliente não poderá ser alterado, pois já possui item do orçamento importado para "
                               "esta venda. Favor verificar."));
    // C and E are the conditional kinds and need an expected date; other values pass without one.
    const QString cond = pedido.value(QStringLiteral("VND_CONDICIONAL")).toString();
    if ((cond == QLatin1String("C") || cond == QLatin1String("E")) &&
        !pedido.value(QStringLiteral("VND_DATA_CONDICIONAL")).toDate().isValid())
        recusar(QStringLiteral("O campo Data Prevista Condicional é de preenchimentro obrigatório. Favor verificar."));
    // Null and zero were refused above, so only a negative id gets here, and it is answered with
    // false instead of an exception.
    if (cliente.toInt() <= 0) {
        dlg().message(QStringLiteral("Atenção"),
                      QStringLiteral("Campos ") + QStringLiteral("Cliente, ") +
                          QStringLiteral(" devem estar preenchidos antes de salvar!"),
                      zel::ui::Icon::Warning, zel::ui::BtnOk);
        return false;
    }
    return true;
}

void SalvarPedido(DataSet& pedido, DataSet& itens, const QVariant& freteAntes)
{
    // The order's freight is passed on to DistribuirFrete as a percentage, not as an amount of
    // money.
    const double frete = pedido.field(QStringLiteral("VND_VALOR_FRETE")).asFloat();
    // Compared with a small tolerance because both are floating-point values. An invalid
    // freteAntes counts as 0, so a new order with freight 5 is spread over its items and one with
    // 0 is not.
    const bool mudou = std::fabs(frete - freteAntes.toDouble()) > 1e-9;
    // The order is posted before its items are touched: if the post throws, no item has been
    // rewritten.
    pedido.post();
    if (mudou)
        DistribuirFrete(itens, frete);
}

// Gathers all the problems into a single message instead of stopping at the first, and returns
// false without throwing.
bool ValidarItem(const QString& statusPedido, DataSet& item)
{
    QString campos;
    bool ok = true;
    // Only the first letter counts, so both "P" and "Parcialmente" are recognised.
    const QString s = statusPedido.trimmed().left(1).toUpper();
    if (s == QLatin1String("P") || s == QLatin1String("F") || s == QLatin1String("C")) {
        campos = QStringLiteral("A venda já encontra-se com item(ns) importado(s) ou cancelado(s)");
        ok = false;
    }
    if (item.value(QStringLiteral("VNI_PTR_ID")).toInt() <= 0) {
        campos += QStringLiteral("Código do Produto, ");
        ok = false;
    }
    // Written as a negated comparison so that a value that is not a number is refused along with
    // zero and negatives.
    if (!(num(item, "VNI_VALOR_UNITARIO") > 0)) {
        campos += QStringLiteral("Valor Unitário do Produto, ");
        ok = false;
    }
    if (!(num(item, "VNI_QUANTIDADE") > 0)) {
        campos += QStringLiteral("Quantidade do Produto, ");
        ok = false;
    }
    if (!ok)
        dlg().message(QStringLiteral("Atenção"),
                      QStringLiteral("Campos ") + campos + QStringLiteral(" devem estar preenchidos antes de salvar!"),
                      zel::ui::Icon::Warning, zel::ui::BtnOk);
    return ok;
}

// A product that is not in the price table gives 0, which cannot be told apart from a stored price
// of 0. ValidarItem refuses such a unit price if it is left in the item.
double PrecoTabela(int idProduto, int idTabela)
{
    return Query::scalar(QStringLiteral("SELECT preco_venda FROM tabela_preco_itens WHERE id_produto = :id_produto "
                                        "AND id_tabela_preco = :id_tabela_preco"),
                         {{QStringLiteral("id_produto"), idProduto}, {QStringLiteral("id_tabela_preco"), idTabela}})
        .toDouble();
}

// Prices an item by diameter and length. Missing data returns false without a message, because
// nothing can be priced yet; a missing price range is reported to the user. In both cases the item
// keeps its values.
bool CalcularValorDimensional(DataSet& item, int codigoTabelaProduto)
{
    const double comprimento = num(item, "vni_comprimento");
    const QString diametro = item.value(QStringLiteral("VNI_DIAMETRO_DESCRICAO")).toString();
    if (!(comprimento > 0) || diametro.isEmpty() || codigoTabelaProduto < 0)
        return false;
    const double p = DMPesquisaCadastro().GetProdutoValorDimensional(codigoTabelaProduto, diametro, comprimento);
    // -1 is the marker for "no range found", a fixed value and not a computed one, so the exact
    // comparison works.
    if (p == -1) {
        dlg().information(QStringLiteral("Não existe faixa de valores para o diâmetro e comprimento marcados. "
                                         "Favor verificar."));
        return false;
    }
    // The price found is per unit of length: 12.5 at length 3 gives a unit price of 37.5. The item
    // total depends on it and is recalculated straight after.
    item.setValue(QStringLiteral("VNI_VALOR_UNITARIO"), p * comprimento);
    CalcularTotalItem(item);
    return true;
}

QString ObservacaoDimensional(const QString& diametro, double comprimento)
{
    return QStringLiteral(" Diametro: ") + diametro + QStringLiteral("; Metro Linear: ") +
           zel::texto::TextoNumero(comprimento, 2);
}

// Writes off whatever is still open in the order and marks it closed. False means the company has
// the write-off switched off, and is returned without any message; a bad selection or status
// throws, and true follows a completed close.
bool FecharPedido(int idPedido, const QString& statusPedido)
{
    if (!baixaPedidoHabilitada())
        return false;
    if (idPedido <= 0)
        recusar(QStringLiteral("Favor selecionar um pedido."));
    const QString s = statusPedido.trimmed().toUpper();
    if (s != QLatin1String("A") && s != QLatin1String("P"))
        recusar(QStringLiteral("Favor selecionar um pedido com status \"Aberto\" ou \"Parcialmente\"."));
    auto& c = zel::db::Connection::shared();
    // The exits, the items and the order are written together: a failure part-way leaves no
    // stock exit without its closed order.
    zel::db::runUnit(c, [&] {
        const int tipoSaida = DM_Estoque().GetEstoqueTipoPrimario(QStringLiteral("Saida"));
        DataSet itens;
        // Items already F or C are skipped. FOR UPDATE holds the rows until the unit ends, so the
        // quantities read here cannot change before they are written back.
        itens.setSql(QStringLiteral("SELECT * FROM VENDA_ITEM WHERE VNI_VND_ID = :VNI_VND_ID AND VNI_TIPO IN ('P','A') "
                                    "ORDER BY VNI_ITEM FOR UPDATE"));
        itens.setParam(QStringLiteral("VNI_VND_ID"), idPedido);
        itens.open();
        for (int i = 0; i < itens.recordCount(); ++i) {
            const int produto = itens.valueAt(i, QStringLiteral("VNI_PTR_ID")).toInt();
            const double qtd = itens.valueAt(i, QStringLiteral("VNI_QUANTIDADE")).toDouble();
            const double fat = itens.valueAt(i, QStringLiteral("VNI_QUANTIDADE_FATURADA")).toDouble();
            const double custo = DM_Estoque().GetPrecoCustoUltimaEntrada(produto);
            // Only the remainder leaves stock: 10 ordered with 4 already invoiced moves 6. A null
            // invoiced quantity reads as 0, so the whole quantity goes out.
            DM_Estoque().MovimentarEstoque(produto, 0, qtd - fat, 0, custo, 0, 0, tipoSaida, QStringLiteral("M"),
                                           QString(), QString(), QDateTime(), QDateTime(), 0, false);
            // Sets the invoiced quantity equal to the ordered one. With the item now F, the query
            // above would not pick it up again, so the same goods do not leave stock twice.
            Query::execute(QStringLiteral("UPDATE venda_item SET VNI_TIPO = 'F', VNI_QUANTIDADE_FATURADA = "
                                          ":VNI_QUANTIDADE_FATURADA WHERE VNI_ID = :VNI_ID"),
                           {{QStringLiteral("VNI_QUANTIDADE_FATURADA"), qtd},
                            {QStringLiteral("VNI_ID"), itens.valueAt(i, QStringLiteral("VNI_ID"))}});
        }
        Query::execute(QStringLiteral("UPDATE VENDA SET VND_TIPO = 'F' WHERE VND_ID = :VND_ID"),
                       {{QStringLiteral("VND_ID"), idPedido}});
    });
    // Shown after the unit has ended, so no row stays locked while the message waits for the user.
    dlg().information(QStringLiteral("Pedido fechado com sucesso!"));
    return true;
}

// Deletes an order together with its items and their grid cells, provided it is still open and
// nothing refers to its items. A failure is shown as a warning and answered with false.
bool DescartarPedido(int idPedido)
{
    const QVariantMap id{{QStringLiteral("id"), idPedido}};
    try {
        zel::db::runUnit(zel::db::Connection::shared(), [&] {
            const QVariant tipo =
                Query::scalar(QStringLiteral("SELECT VND_TIPO FROM VENDA WHERE VND_ID = :id FOR UPDATE"), id);
            // Leaves only the lambda: an order that no longer exists counts as discarded, and the
            // function goes on to return true.
            if (!tipo.isValid())
                return;
            // Read under the order's lock: an import into a note or a production order changes
            // the order's status or names its items.
            const bool usado =
                tipo.toString().trimmed() != QLatin1String("A") ||
                Query::scalar(QStringLiteral("SELECT COUNT(*) FROM VENDA_ITEM i WHERE i.VNI_VND_ID = :id AND ("
                                             "EXISTS (SELECT 1 FROM NOTA_FISCAL_ITEM n WHERE n.NFI_VNI_ID = i.VNI_ID) OR "
                                             "EXISTS (SELECT 1 FROM mrp_mec_oproducao_itens o WHERE o.OPI_VNI_ID = i.VNI_ID))"),
                              id)
                        .toInt() > 0;
            // Thrown before the first delete, so nothing has been removed; the handler below adds
            // this text to its warning.
            if (usado)
                throw zel::db::DbError(
                    QStringLiteral("o pedido já foi usado em uma Nota Fiscal ou Ordem de Produção."));
            // The order of the deletes matters: grid rows are found through the items, so they
            // must go while the items still exist, and the order itself goes last.
            Query::execute(QStringLiteral("DELETE FROM VENDA_ITEM_GRADE WHERE VIG_VNI_ID IN "
                                          "(SELECT VNI_ID FROM VENDA_ITEM WHERE VNI_VND_ID = :id)"),
                           id);
            Query::execute(QStringLiteral("DELETE FROM VENDA_ITEM WHERE VNI_VND_ID = :id"), id);
            Query::execute(QStringLiteral("DELETE FROM VENDA WHERE VND_ID = :id"), id);
        });
    } catch (const zel::ui::SilentAbort&) {
        // Caught ahead of the general handler so that an abort reaches the caller instead of being
        // turned into a warning.
        throw;
    } catch (const std::exception& e) {
        dlg().warning(QStringLiteral("Não foi possível descartar o Pedido. Motivo: ") + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// Cancels the order on the current row of the list. The selection and its status are checked
// before the question is asked, so the user never confirms something that would then be refused.
bool CancelarPedidoLista(DataSet& pedidos)
{
    if (!pedidos.active() || pedidos.isEmpty())
        recusar(QStringLiteral("Favor selecionar o pedido a ser cancelado."));
    if (pedidos.value(QStringLiteral("VND_TIPO")).toString().trimmed() != QLatin1String("A"))
        recusar(QStringLiteral("Somente pedidos com status \"Aberto\" poderão ser cancelados."));
    // Any answer other than Yes changes nothing and returns false, whereas the refusals above
    // throw.
    if (dlg().confirm(QStringLiteral("Você realmente deseja cancelar este pedido de venda?"),
                      QStringLiteral("Excluir Pedido de Venda")) != zel::ui::BtnYes)
        return false;
    DMManutencaoComercial().CancelarPedido(pedidos.value(QStringLiteral("VND_ID")).toInt());
    // The rows are already 'C' in the database; the list row is only brought in line with them.
    pedidos.refresh();
    dlg().information(QStringLiteral("Pedido cancelado com sucesso!"));
    return true;
}

} // namespace pedido
