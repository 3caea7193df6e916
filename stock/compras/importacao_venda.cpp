/*
 * Selects sales orders that still have quantity to invoice, lists their open items, and passes the
 * chosen items to a callback that generates the production order. Two queries feed the selection,
 * one for the orders and one for the items of a single order, and both refill a dataset owned by
 * the caller. The import then runs its checks before any generation: a selection, the client's
 * state, and for each item that uses a grid, a grid sum equal to the quantity to import. Grid rows
 * live in a buffer shared across the items and are told apart by CodigoItem.
 */
#include "stock/compras/importacao_venda.h"

#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/texto.h"

#include <QLocale>
#include <cmath>

using zel::db::DataSet;
using zel::ui::Dialogs;

namespace compras {

namespace {

const QString kCaption = QStringLiteral("Mensagem do Sistema");

// Closes and clears first because the caller's dataset is reused: a parameter bound for an earlier
// filter must not linger when the new text no longer names it.
void abrir(DataSet& ds, const QString& sql, const QVariantMap& params)
{
    ds.close();
    ds.clearParams();
    ds.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        ds.setParam(it.key(), it.value());
    ds.open();
}

} // namespace

// Keeps a sale while the sum of its item quantities exceeds the sum invoiced against them: items
// of 10 and 5 with 12 invoiced stay (15 > 12), with 15 invoiced they drop out. A sale without
// items compares 0 > 0 and is left out. The text ends inside the WHERE clause, with a trailing
// blank, so callers can append further AND conditions.
QString SqlVendaImportarBase()
{
    return QStringLiteral(
        "SELECT v.VND_ID, v.VND_NUMERO, v.VND_NUMERO_CLIENTE, v.VND_CDP_ID, v.VND_FUN_ID, v.VND_PRT_CLIENTE_ID, "
        "v.VND_PRT_TRANSPORTADORA_ID, v.VND_CLO_ID, v.VND_DATA_CADASTRO, v.VND_DATA_VALIDADE, v.VND_DATA_ENTREGA, "
        "v.VND_CRIADO_POR, v.VND_CRIADO_EM, v.VND_ALTERADO_POR, v.VND_ALTERADO_EM, 1 AS VND_PRR_ID_COMPRADOR, "
        "'' AS PRR_NOME, c.PRT_NOME AS NOME_CLIENTE, c.PRT_ESTADO AS ESTADO_CLIENTE, "
        "t.nome AS NOME_TRANSPORTADORA, cp.CDP_DESCRICAO, f.PRT_NOME AS FUN_NOME, cl.CLO_DESCRICAO, "
        "CASE v.VND_TIPO WHEN 'A' THEN 'ABERTO' WHEN 'P' THEN 'PARCIALMENTE' ELSE 'FECHADO' END AS VND_TIPO, "
        "CASE v.VND_ENVIADO WHEN 'S' THEN 'SIM' ELSE 'NAO' END AS VND_ENVIADO, "
        "CASE v.VND_TIPO_FRETE WHEN 0 THEN '0 - POR CONTA DO EMITENTE' "
        "WHEN 1 THEN '1 - POR CONTA DO DESTINATÁRIO/REMETENTE' WHEN 2 THEN '2 - POR CONTA DE TERCEIROS' "
        "ELSE '9 - SEM FRETE' END AS VND_TIPO_FRETE "
        "FROM VENDA v JOIN PARTICIPANTE c ON c.PRT_ID = v.VND_PRT_CLIENTE_ID "
        "LEFT JOIN transportadoras t ON t.codigo = v.VND_PRT_TRANSPORTADORA_ID "
        "LEFT JOIN CONDICAO_PAGAMENTO cp ON cp.CDP_ID = v.VND_CDP_ID "
        "LEFT JOIN PARTICIPANTE f ON f.PRT_ID = v.VND_FUN_ID "
        "LEFT JOIN CLASSIFICACAO_ORC_VENDA cl ON cl.CLO_ID = v.VND_CLO_ID "
        "WHERE 1 = 1 AND COALESCE((SELECT SUM(i.VNI_QUANTIDADE) FROM VENDA_ITEM i WHERE i.VNI_VND_ID = v.VND_ID), 0) > "
        "COALESCE((SELECT SUM(n.NFI_QCOM) FROM NOTA_FISCAL_ITEM n JOIN VENDA_ITEM i ON i.VNI_ID = n.NFI_VNI_ID "
        "WHERE i.VNI_VND_ID = v.VND_ID), 0) ");
}

void AbrirVendasImportar(DataSet& ds, const FiltroVendaImportar& f)
{
    QString sql = SqlVendaImportarBase();
    QVariantMap p;
    if (!f.numero.isEmpty()) {
        sql += QStringLiteral(" AND VND_NUMERO = :VND_NUMERO ");
        p.insert(QStringLiteral("VND_NUMERO"), f.numero);
    }
    if (!f.codigoCliente.isEmpty()) {
        sql += QStringLiteral(" AND VND_PRT_CLIENTE_ID = :VND_PRT_CLIENTE_ID ");
        // Text that is not a number converts to 0, so the query looks for client id 0 instead of
        // ignoring the filter.
        p.insert(QStringLiteral("VND_PRT_CLIENTE_ID"), f.codigoCliente.toInt());
    }
    if (f.periodo == FiltroVendaImportar::Cadastro)
        sql += QStringLiteral("AND (VND_DATA_CADASTRO BETWEEN :DE AND :ATE)");
    else if (f.periodo == FiltroVendaImportar::Entrega)
        sql += QStringLiteral("AND (VND_DATA_ENTREGA BETWEEN :DE AND :ATE)");
    // DE and ATE are bound only when one of the period conditions above has put them in the SQL.
    // BETWEEN includes both ends.
    if (f.periodo != FiltroVendaImportar::Todos) {
        p.insert(QStringLiteral("DE"), f.de);
        p.insert(QStringLiteral("ATE"), f.ate);
    }
    abrir(ds, sql + QStringLiteral(" ORDER BY v.VND_ID"), p);
}

// VNI_QUANTIDADE comes back as the remainder, not the stored quantity: 10 ordered and 4 invoiced
// gives 6, and COALESCE keeps it at 10 when nothing is invoiced. The other amounts, such as
// VNI_TOTAL_ITEM, are still those of the whole item.
void AbrirItensVendaImportar(DataSet& ds, int vndId)
{
    abrir(ds,
          QStringLiteral(
              "SELECT i.VNI_ID, i.VNI_VOI_ID, i.VNI_ITEM, i.VNI_VND_ID, i.VNI_PTR_ID, m.codigo AS PTR_CODIGO_INTERNO, "
              "m.nome AS PTR_NOME, m.uni_medida AS PTR_ID_UNIDADE_PRODUTO, m.PTR_UTILIZAR_GRADE, m.ptr_grd_id AS PTR_GRD_ID, "
              "m.PTR_TIPO_TRIBUTACAO, i.VNI_VALOR_UNITARIO, i.VNI_DESCONTO, i.VNI_ACRESCIMO, i.VNI_PERCENTUAL_ICMS, "
              "i.VNI_PERCENTUAL_IPI, i.VNI_PERCENTUAL_ICMS_ST, i.VNI_FRETE, i.VNI_SEGURO, i.VNI_OUTROS, i.VNI_TOTAL_ITEM, "
              "i.VNI_DATA_ENTREGA, i.VNI_OBSERVACAO, i.VNI_CRIADO_POR, i.VNI_CRIADO_EM, i.VNI_ALTERADO_POR, i.VNI_ALTERADO_EM, "
              "i.VNI_QUANTIDADE - COALESCE((SELECT SUM(n.NFI_QCOM) FROM NOTA_FISCAL_ITEM n WHERE n.NFI_VNI_ID = i.VNI_ID), 0) "
              "AS VNI_QUANTIDADE "
              "FROM VENDA_ITEM i LEFT JOIN materia_prima m ON m.id = i.VNI_PTR_ID "
              "WHERE i.VNI_VND_ID = :VNI_VND_ID AND i.VNI_TIPO IN ('A', 'P') ORDER BY i.VNI_ITEM"),
          {{QStringLiteral("VNI_VND_ID"), vndId}});
}

// Two decimal places, the same precision at which ImportarParaProducao compares the quantities.
QString FormatarQuantidadeGrade(double v)
{
    return zel::texto::TextoNumero(v, 2);
}

// Pads the item number to six digits, so 7 shows as 000007, and ends with a line break so that the
// caller can simply join the lines.
QString LinhaProblemaGrade(int item, const QString& nome, double aImportar, double naGrade)
{
    return QStringLiteral("Item: ") + QStringLiteral("%1").arg(item, 6, 10, QLatin1Char('0')) + QStringLiteral(" - ") + nome
           + QStringLiteral(" - Quantidade a importar: [") + FormatarQuantidadeGrade(aImportar) + QStringLiteral("]")
           + QStringLiteral(" - Quantidade na grade: [") + FormatarQuantidadeGrade(naGrade) + QStringLiteral("]")
           + QStringLiteral("\r\n");
}

// Returns the grid total of one item, first filling the buffer from padrao when the item has no
// rows yet. The filled rows stay in the buffer and are reused by the next call. The buffer is also
// left filtered to this item on return. g.buffer must be set.
double SomaGradeItem(GradeImportacao& g, int vniId)
{
    DataSet& b = *g.buffer;
    auto soDoItem = [&] {
        // vniId is captured by value because the filter remains installed after this function has
        // returned.
        b.setFilter([vniId](const zel::db::RowRef& r) { return r.value(QStringLiteral("CodigoItem")).toInt() == vniId; });
        b.setFiltered(true);
    };
    soDoItem();
    // Tested under the filter, so empty means no rows for this item, even if other items have
    // theirs. Without padrao the sum is then 0.
    if (b.isEmpty() && g.padrao) {
        std::unique_ptr<DataSet> d = g.padrao(vniId);
        for (d->first(); !d->eof(); d->next()) {
            b.append();
            b.setValue(QStringLiteral("CodigoItem"), vniId);
            b.setValue(QStringLiteral("Linha"), d->value(QStringLiteral("Linha")));
            b.setValue(QStringLiteral("Coluna"), d->value(QStringLiteral("Coluna")));
            b.setValue(QStringLiteral("Quantidade"), d->value(QStringLiteral("Quantidade")));
            b.post();
        }
        soDoItem();
    }
    double soma = 0;
    for (int r = 0; r < b.recordCount(); ++r)
        soma += b.valueAt(r, QStringLiteral("Quantidade")).toDouble();
    return soma;
}

// Returns true only when gerar finished without throwing. Each failed check shows its message and
// returns false before gerar is called.
bool ImportarParaProducao(int vndId, const QString& estadoCliente, const QList<ItemSelecionado>& itens,
                          GradeImportacao& grade, const std::function<int(int, const QStringList&)>& gerar)
{
    const QString semItem =
        QStringLiteral("É necessário selecionar um item do pedido para que seja importado para a Nota Fiscal. ");
    if (itens.isEmpty()) {
        Dialogs::instance().warning(semItem, kCaption);
        return false;
    }
    if (estadoCliente.trimmed().isEmpty()) {
        Dialogs::instance().warning(QStringLiteral("O Cliente está sem o estado cadastrado. Favor verificar pois influencia "
                                                   "na tributação.\r\nOperação não realizada."),
                                    kCaption);
        return false;
    }
    QString problemas;
    // Goes through all the items before reporting, so that one message lists every mismatch.
    for (const ItemSelecionado& i : itens) {
        if (!i.usaGrade)
            continue;
        // As an example, against a quantity of 3 a grid of 3.004 passes, both rounding to 300
        // hundredths, while 2.99 gives 299 and is reported.
        const double soma = SomaGradeItem(grade, i.vniId);
        // Quantities are compared as shown, to two places.
        if (std::llround(soma * 100) != std::llround(i.quantidade * 100))
            problemas += LinhaProblemaGrade(i.item, i.nome, i.quantidade, soma);
    }
    if (!problemas.isEmpty()) {
        Dialogs::instance().information(
            QStringLiteral("Foram encontrados alguns problemas na definição da grade de alguns itens. Favor verificar: \r\n")
                + problemas,
            kCaption);
        return false;
    }
    QStringList ids;
    for (const ItemSelecionado& i : itens)
        ids << QString::number(i.vniId);
    try {
        // The number gerar returns is dropped; failure is signalled by an exception alone.
        zel::db::runUnit(zel::db::Connection::shared(), [&] { gerar(vndId, ids); });
    } catch (const zel::ui::SilentAbort&) {
        // Caught ahead of std::exception so that a silent abort reaches the caller without the
        // warning below.
        throw;
    } catch (const std::exception& e) {
        Dialogs::instance().warning(
            QStringLiteral("Não foi possível importar o item da Venda/Pedido para a Ordem de Produção. Motivo: ")
                + QString::fromUtf8(e.what()),
            kCaption);
        return false;
    }
    Dialogs::instance().information(QStringLiteral("Venda/Pedido importado para a Ordem de Produção com sucesso!"), kCaption);
    return true;
}

} // namespace compras
