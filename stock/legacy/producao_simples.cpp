/*
 * Records a simple production: FichaTecnica reads the recipe lines, ValidarProducao checks them
 * with the typed data, and GravarProducao takes the raw materials out of stock, enters the
 * finished product and stores the producao row. The caller has to run the validation first, since
 * GravarProducao does not check the quantity, the product or an empty recipe itself. Refusals come
 * back as text for the screen, and an empty text means success.
 */
#include "stock/legacy/producao_simples.h"

#include "stock/dm_estoque.h"

#include <cmath>

using zel::db::Query;

namespace estoque::legado {

QList<LinhaFicha> FichaTecnica(int idProduto)
{
    QList<LinhaFicha> r;
    Query q(QStringLiteral("SELECT f.id_materia_prima, f.quantidade FROM ficha_tecnica_materiaprima f "
                           "LEFT JOIN materia_prima m ON m.id = f.id_materia_prima WHERE f.id_ficha_tecnica = :id ORDER BY f.id"));
    q.bind(QStringLiteral("id"), idProduto);
    q.exec();
    while (q.next())
        r << LinhaFicha{q.value(0).toInt(), q.value(1).toDouble()};
    return r;
}

// An empty recipe is reported alone, before the fields are looked at. With both fields missing the
// list reads "Campos (Quantidade,Produto,)". Writing !(x > 0) instead of x <= 0 also refuses NaN.
QString ValidarProducao(const Producao& p, const QList<LinhaFicha>& ficha)
{
    if (ficha.isEmpty())
        return QStringLiteral("Produto Acabado não possui nenhuma materia prima cadastrada na ficha tecnica!");
    QString campos;
    if (!(p.quantidade > 0))
        campos += QStringLiteral("Quantidade,");
    if (!(p.id_produto > 0))
        campos += QStringLiteral("Produto,");
    if (campos.isEmpty())
        return {};
    return QStringLiteral("Campos (") + campos + QStringLiteral(") devem estar preenchidos antes de salvar!");
}

// Adds packaging, labour and third-party services; raw materials are not in this total. Each part
// has its own COALESCE because one null sum would make the whole addition null: 2 * 1.50 of
// packaging and nothing else gives 3.00.
double CustoProdutoAcabado(int idProduto)
{
    return Query::scalar(QStringLiteral(
                             "SELECT COALESCE((SELECT SUM(quantidade * custo_unitario) FROM ficha_tecnica_embalagem "
                             "WHERE id_ficha_tecnica = :a), 0) + COALESCE((SELECT SUM(quantidade * custo_unitario) "
                             "FROM ficha_tecnica_maoobra WHERE id_ficha_tecnica = :b), 0) + "
                             "COALESCE((SELECT SUM(quantidade * custo_unitario) FROM ficha_tecnica_servicoterceiro "
                             "WHERE id_ficha_tecnica = :c), 0)"),
                         {{QStringLiteral("a"), idProduto}, {QStringLiteral("b"), idProduto}, {QStringLiteral("c"), idProduto}})
        .toDouble();
}

// A production that already has an id only has its row updated, with no stock movement. A new one
// is written only if the balance covers each recipe line; otherwise the first short material is
// named and nothing is written.
QString GravarProducao(Producao& p, const QList<LinhaFicha>& ficha)
{
    auto& c = zel::db::Connection::shared();
    auto gravarLinha = [&] {
        QVariantMap v{{QStringLiteral("data"), p.data},
                      {QStringLiteral("q"), p.quantidade},
                      {QStringLiteral("p"), p.id_produto},
                      {QStringLiteral("d"), p.descricao}};
        if (p.id > 0) {
            v.insert(QStringLiteral("id"), p.id);
            Query::execute(QStringLiteral("UPDATE producao SET data = :data, quantidade = :q, id_produto = :p, "
                                          "descricao = :d WHERE id = :id"),
                           v, c);
        } else {
            Query q(c);
            q.prepare(QStringLiteral("INSERT INTO producao (data, quantidade, id_produto, descricao) VALUES (:data, :q, :p, :d)"));
            q.bindAll(v);
            q.exec();
            // The new key goes back into the caller's p, so saving the same object again takes the
            // UPDATE branch.
            p.id = q.lastInsertId().toInt();
        }
    };
    if (p.id > 0) {
        zel::db::runUnit(c, gravarLinha);
        return {};
    }
    TDM_Estoque& dm = DM_Estoque();
    for (const LinhaFicha& l : ficha) {
        const double necessario = l.quantidade * p.quantidade;
        // An aggregate without GROUP BY yields one row even when there are no movements, so next()
        // needs no test and the subselect still supplies the name for the message.
        Query q(QStringLiteral("SELECT COALESCE(SUM(a.entrada_fisico) - SUM(a.saida_fisico), 0) AS saldo_fisico, "
                               "(SELECT m.nome FROM materia_prima m WHERE m.id = :n) AS nome "
                               "FROM estoque_movimento a WHERE a.id_produto = :id"));
        q.bind(QStringLiteral("id"), l.idMateriaPrima).bind(QStringLiteral("n"), l.idMateriaPrima);
        q.exec();
        q.next();
        // Rounding hides binary noise: 0.1 per unit times 3 gives 0.30000000000000004, yet a
        // balance of 0.3 is enough because both become 3000.
        const double saldo = q.value(0).toDouble();
        // Compared to four places, the precision quantities are kept with.
        if (std::llround(saldo * 10000) < std::llround(necessario * 10000))
            return QStringLiteral("Materia prima:") + q.value(1).toString() + QStringLiteral(" esta indisponivel no estoque");
    }
    const int saida = dm.GetEstoqueTipoPrimario(QStringLiteral("Saida"));
    const int entrada = dm.GetEstoqueTipoPrimario(QStringLiteral("Entrada"));
    const double custo = CustoProdutoAcabado(p.id_produto);
    // Read before any exit is written; precos[i] belongs to ficha[i], so both lists must keep the
    // same order.
    QList<double> precos;
    for (const LinhaFicha& l : ficha)
        precos << dm.GetPrecoCustoUltimaEntrada(l.idMateriaPrima);
    zel::db::runUnit(c, [&] {
        for (int i = 0; i < ficha.size(); ++i) {
            TEstoqueBaixa b;
            b.p_id_produto = ficha[i].idMateriaPrima;
            b.p_saida_fisico = ficha[i].quantidade * p.quantidade;
            b.p_saida_uni_financeiro = precos[i];
            b.p_id_tipo = saida;
            dm.EstoqueBaixa(b);
        }
        TEstoqueBaixa e;
        e.p_id_produto = p.id_produto;
        e.p_entrada_fisico = p.quantidade;
        e.p_entrada_uni_financeiro = custo;
        e.p_id_tipo = entrada;
        dm.EstoqueBaixa(e);
        // Makes gravarLinha take its INSERT branch even if an earlier run of this lambda had
        // already filled the id.
        p.id = 0;
        gravarLinha();
    });
    return {};
}

} // namespace estoque::legado
