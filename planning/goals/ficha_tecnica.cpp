/*
 * Works out a product's cost sheet and keeps its rows in the database. Somas adds up the component
 * rows that Linhas reads, and CalcularFicha turns those sums, the desired profit L and the
 * proposed price V into figures and label texts without touching the database. Writes run inside
 * zel::db::unit on the shared connection. A row is changed only when it belongs to the product
 * given: either pertence is asked first or the WHERE clause carries id_ficha_tecnica. Totals are
 * stored on the rows at saving time, so Somas sees an edit only after it is saved.
 */
#include "planning/goals/ficha_tecnica.h"

#include "app/formatacao.h"
#include "planning/goals/numeros.h"
#include "platform/db/connection.h"
#include "stock/dm_estoque.h"

#include <QSqlRecord>

using zel::db::Connection;
using zel::db::Query;

// Rounds before comparing, so the message agrees with the percentage on screen: 5.004 becomes 5
// and is still inside the risk band, and -0.004 becomes 0 and is not negative. Both 0 and 5 belong
// to the band.
QString MensagemLucro(double llPercentual)
{
    const double p = ArredondarCasas(llPercentual, 2);
    if (p < 0)
        return QStringLiteral("ATENÇÃO: MARGEM DE LUCRO NEGATIVA");
    if (p > 5)
        return QStringLiteral("LUCRO ACIMA DA FAIXA DE RISCO");
    return QStringLiteral("ATENÇÃO: LUCRO DENTRO DA FAIXA DE RISCO");
}

// Worked example: MP 50, MO 10, M 20, L 20 and V 90 give CT 60, divisor 0.6 and P 100. MC is then
// 100 - 60 + 10 - 20 = 30 (30 %), and LL is 90 - 60 - 18 = 12 (13.33 %).
TResultadoFicha CalcularFicha(const TSomasFicha& s, double L, double V)
{
    TResultadoFicha r;
    r.CT = s.MP + s.SE + s.EM + s.MO;
    r.Lbl_CustoTotalProduto = FloatToMoeda4(4, r.CT);
    r.Lbl_DespesasComercializacao = FloatToMoeda4(4, s.M) + QStringLiteral(" %");
    // M and L are both percentages of the sale price, so the cost has to fill what is left of it.
    // When they add up to 100 nothing is left and the division is skipped.
    const double d = 1 - (s.M + L) / 100.0;
    if (d != 0) {
        r.P = r.CT / d;
        r.Lbl_PrecoVendaTotalIdeal = FloatToMoeda4(4, r.P);
    } else {
        r.P = 0;
        r.Lbl_PrecoVendaTotalIdeal = QStringLiteral("0,0");
    }
    // CT already contains labour; adding MO back keeps labour out of the costs the contribution
    // margin is reduced by.
    r.MC = r.P - r.CT + s.MO - r.P * s.M / 100.0;
    r.MCPer = r.P != 0 ? r.MC / r.P * 100.0 : 0;
    r.lbl_MargemContribuicao = FloatToMoeda4(4, r.MC) + QStringLiteral("  ") + FloatToPercentual(r.MCPer);
    r.Lbl_LucroTotalPecas = FloatToMoeda4(4, r.P * L / 100.0);
    // Net profit is measured on the proposed price V, not on the ideal price P, and here labour
    // stays in as a cost.
    r.LL = V - r.CT - V * s.M / 100.0;
    // With no proposed price the percentage is set to 0 instead of dividing by zero.
    r.LLPer = V != 0 ? r.LL / V * 100.0 : 0;
    r.Lbl_LucroLiquidoProjetado =
        FloatToMoeda4(4, r.LL) + QStringLiteral("  ") + FloatToPercentual(r.LLPer);
    r.Lbl_Msg_Lucro = MensagemLucro(r.LLPer);
    r.Lbl_CustoProduto = FloatToMoeda4(4, s.MP + s.SE + s.EM);
    r.lbl_custo_fixo_direto = FloatToMoeda4(4, s.MOr);
    return r;
}

namespace ficha {

namespace {

// Copies the record by column name, so TLinhaFicha can serve tables with different columns.
QVariantMap registro(const QSqlRecord& rec)
{
    QVariantMap m;
    for (int i = 0; i < rec.count(); ++i)
        m.insert(rec.fieldName(i), rec.value(i));
    return m;
}

// A NULL column counts as 0, so a row whose total was never filled in adds nothing to the sums.
double dbl(const QVariant& v) { return v.isNull() ? 0 : v.toDouble(); }

// Tells whether the row exists in that list and belongs to the product. SalvarLinha, SalvarDespesa
// and SalvarMateriaPrima rely on it because their UPDATE statements filter by id alone.
bool pertence(AbaFicha aba, int idProduto, int id)
{
    return Query::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = :id AND id_ficha_tecnica = :p")
                             .arg(Tabela(aba)),
                         {{QStringLiteral("id"), id}, {QStringLiteral("p"), idProduto}})
               .toInt() > 0;
}

} // namespace

// A table name cannot be bound as a query parameter, so it is inserted into the SQL text; taking
// it from this switch keeps that text to fixed names. A new AbaFicha value needs its case here.
QString Tabela(AbaFicha aba)
{
    switch (aba) {
    case AbaFicha::MateriaPrima: return QStringLiteral("ficha_tecnica_materiaprima");
    case AbaFicha::ServicoTerceiro: return QStringLiteral("ficha_tecnica_servicoterceiro");
    case AbaFicha::Embalagem: return QStringLiteral("ficha_tecnica_embalagem");
    case AbaFicha::MaoObra: return QStringLiteral("ficha_tecnica_maoobra");
    case AbaFicha::Despesas: return QStringLiteral("ficha_tecnica_despesas");
    case AbaFicha::Setores: return QStringLiteral("ficha_tecnica_setores");
    }
    return {};
}

QVector<TLinhaFicha> Linhas(AbaFicha aba, int idProduto)
{
    Query q(QStringLiteral("SELECT * FROM %1 WHERE id_ficha_tecnica = :id ORDER BY id").arg(Tabela(aba)));
    q.bind(QStringLiteral("id"), idProduto);
    q.exec();
    QVector<TLinhaFicha> r;
    while (q.next()) {
        TLinhaFicha l;
        l.campos = registro(q.record());
        l.id = l.campos.value(QStringLiteral("id")).toInt();
        r.append(l);
    }
    return r;
}

// The total column is c_total for raw materials, total for services, packaging and labour, and
// valor for the mark-up.
TSomasFicha Somas(int idProduto)
{
    TSomasFicha s;
    for (const auto& l : Linhas(AbaFicha::MateriaPrima, idProduto))
        s.MP += dbl(l["c_total"]);
    for (const auto& l : Linhas(AbaFicha::ServicoTerceiro, idProduto))
        s.SE += dbl(l["total"]);
    for (const auto& l : Linhas(AbaFicha::Embalagem, idProduto))
        s.EM += dbl(l["total"]);
    // Labour is summed twice: two rows of 10.004 give MO 20.008, which enters the cost, and MOr
    // 20.00, which is only shown.
    for (const auto& l : Linhas(AbaFicha::MaoObra, idProduto)) {
        s.MO += dbl(l["total"]);
        s.MOr += ArredondarCasas(dbl(l["total"]), 2);
    }
    // Each percentage is rounded before adding, so 33.333 counts as 33.33.
    for (const auto& l : Linhas(AbaFicha::Despesas, idProduto))
        s.M += ArredondarCasas(dbl(l["valor"]), 2);
    return s;
}

TPrecoProduto Preco(int idProduto)
{
    Query q(QStringLiteral("SELECT m.lucro_desejado, m.valor_proposto FROM materia_prima m WHERE m.id = :id"));
    q.bind(QStringLiteral("id"), idProduto);
    q.exec();
    // Both figures start at 0 and stay so when the product is not found.
    TPrecoProduto p;
    if (q.next()) {
        p.lucro_desejado = dbl(q.value(0));
        p.valor_proposto = dbl(q.value(1));
    }
    return p;
}

void SalvarPreco(int idProduto, double lucroDesejado, double valorProposto)
{
    zel::db::unit(Connection::shared(), [&] {
        Query::execute(QStringLiteral("UPDATE materia_prima SET lucro_desejado = :l, valor_proposto = :v WHERE id = :id"),
                       {{QStringLiteral("l"), lucroDesejado}, {QStringLiteral("v"), valorProposto},
                        {QStringLiteral("id"), idProduto}});
    });
}

void SalvarTabelaPreco(int idTabela, int idProduto, double precoVenda, double custoTotal)
{
    // One set of values serves the lookup, the update and the insert; :c fills both c_preco_bruto
    // and preco_compra.
    const QVariantMap p{{QStringLiteral("t"), idTabela}, {QStringLiteral("p"), idProduto},
                        {QStringLiteral("v"), precoVenda}, {QStringLiteral("c"), custoTotal}};
    zel::db::unit(Connection::shared(), [&] {
        // The item row is locked while it is looked for, so two saves of the same product and
        // table update one item instead of adding two.
        const QVariant id = Query::scalar(
            QStringLiteral("SELECT id FROM tabela_preco_itens WHERE id_produto = :p AND id_tabela_preco = :t "
                           "AND id > 0 ORDER BY id LIMIT 1 FOR UPDATE"),
            p);
        // An invalid value means the lookup found no item, so one is inserted.
        if (id.isValid()) {
            QVariantMap u = p;
            u.insert(QStringLiteral("id"), id);
            Query::execute(QStringLiteral("UPDATE tabela_preco_itens SET preco_venda = :v, c_preco_bruto = :c, "
                                          "preco_compra = :c WHERE id = :id"),
                           u);
        } else {
            Query::execute(QStringLiteral("INSERT INTO tabela_preco_itens (id_tabela_preco, id_produto, preco_venda, "
                                          "c_preco_bruto, preco_compra) VALUES (:t, :p, :v, :c, :c)"),
                           p);
        }
    });
}

// Sets only the product and the name. Raw materials have NovaMateriaPrima instead, since their
// rows start from a registered material.
int NovaLinha(AbaFicha aba, int idProduto)
{
    return zel::db::unit(Connection::shared(), [&] {
        // The database gives the id; the new row is known by it, no marker needed.
        Query q(QStringLiteral("INSERT INTO %1 (id_ficha_tecnica, nome) VALUES (:p, :n)").arg(Tabela(aba)));
        q.bind(QStringLiteral("p"), idProduto);
        q.bind(QStringLiteral("n"), QStringLiteral("Novo"));
        q.exec();
        return q.lastInsertId().toInt();
    });
}

// The unit cost is copied at this moment; SalvarMateriaPrima keeps it for as long as the row stays
// on the same material.
int NovaMateriaPrima(int idProduto, int idMateria)
{
    const double custo = DM_Estoque().GetPrecoCusto(idMateria);
    return zel::db::unit(Connection::shared(), [&] {
        Query q(QStringLiteral(
            "INSERT INTO ficha_tecnica_materiaprima (id_ficha_tecnica, id_materia_prima, codigo, un_medida, nome, "
            "cod_barras, c_unitario) SELECT :p, m.id, m.codigo, m.uni_medida, m.nome, m.codigo_barras, :c "
            "FROM materia_prima m WHERE m.id = :m"));
        q.bind(QStringLiteral("p"), idProduto);
        q.bind(QStringLiteral("c"), custo);
        q.bind(QStringLiteral("m"), idMateria);
        q.exec();
        // The INSERT takes its values from a SELECT, so an unknown material inserts no row; 0 is
        // returned then instead of an id.
        return q.numRowsAffected() > 0 ? q.lastInsertId().toInt() : 0;
    });
}

bool SalvarLinha(AbaFicha aba, int idProduto, int id, const QString& nome, const QString& unidade,
                 double quantidade, double custoUnitario)
{
    return zel::db::unit(Connection::shared(), [&] {
        // The result comes from this check, not from the number of rows the UPDATE reports.
        if (!pertence(aba, idProduto, id))
            return false;
        // The labour statement leaves uni_medida out. The :u placeholder exists only when the
        // column is written, so the bind below must follow the same condition.
        const bool comUnidade = aba != AbaFicha::MaoObra;
        Query q(QStringLiteral("UPDATE %1 SET nome = :n, %2 quantidade = :q, custo_unitario = :c, total = :t "
                               "WHERE id = :id")
                    .arg(Tabela(aba), comUnidade ? QStringLiteral("uni_medida = :u,") : QString()));
        q.bind(QStringLiteral("n"), nome);
        if (comUnidade)
            q.bind(QStringLiteral("u"), unidade);
        q.bind(QStringLiteral("q"), quantidade);
        q.bind(QStringLiteral("c"), custoUnitario);
        // The total is stored unrounded from the values being saved: 3 × 12.5 gives 37.5.
        q.bind(QStringLiteral("t"), quantidade * custoUnitario);
        q.bind(QStringLiteral("id"), id);
        q.exec();
        return true;
    });
}

bool SalvarDespesa(int idProduto, int id, const QString& nome, double percentual)
{
    return zel::db::unit(Connection::shared(), [&] {
        if (!pertence(AbaFicha::Despesas, idProduto, id))
            return false;
        // Rounded to 2 places on writing, as Somas does on reading, so the stored percentage is
        // the one that counts: 12.346 is kept as 12.35.
        Query::execute(QStringLiteral("UPDATE ficha_tecnica_despesas SET nome = :n, valor = :v WHERE id = :id"),
                       {{QStringLiteral("n"), nome}, {QStringLiteral("v"), ArredondarCasas(percentual, 2)},
                        {QStringLiteral("id"), id}});
        return true;
    });
}

// Changing the material and changing only the quantity are priced differently. Take a row stored
// at 10 whose material is now registered at 12: saving quantity 3 keeps the unit cost and gives
// 30, while switching to another material registered at 12 gives 36.
bool SalvarMateriaPrima(int idProduto, int id, int idMateria, double quantidade)
{
    // Read before the unit: the registered cost is a plain read of the stock module.
    const double custo = DM_Estoque().GetPrecoCusto(idMateria);
    return zel::db::unit(Connection::shared(), [&] {
        if (!pertence(AbaFicha::MateriaPrima, idProduto, id))
            return false;
        const QVariantMap p{{QStringLiteral("m"), idMateria}, {QStringLiteral("q"), quantidade},
                            {QStringLiteral("c"), custo}, {QStringLiteral("id"), id}};
        // Locks the row while its present material is read, so the choice between the two updates
        // below still holds when they run.
        const QVariant atual = Query::scalar(
            QStringLiteral("SELECT id_materia_prima FROM ficha_tecnica_materiaprima WHERE id = :id FOR UPDATE"),
            {{QStringLiteral("id"), id}});
        // A row with no material yet is treated as a change of material. If idMateria does not
        // exist the join matches nothing, the row stays as it was and the result is false.
        if (atual.isNull() || atual.toInt() != idMateria) {
            // Another material for the row: its code, name, unit, bar code and cost come with it, so
            // the row never shows one material under another's figures.
            return Query::execute(QStringLiteral(
                               "UPDATE ficha_tecnica_materiaprima f JOIN materia_prima m ON m.id = :m "
                               "SET f.id_materia_prima = m.id, f.codigo = m.codigo, f.nome = m.nome, "
                               "f.un_medida = m.uni_medida, f.cod_barras = m.codigo_barras, f.c_unitario = :c, "
                               "f.quantidade = :q, f.c_total = :c * :q WHERE f.id = :id"),
                           p) > 0;
        }
        // Uses the row's own unit cost, not the freshly read one; a missing unit cost makes the
        // total 0 rather than NULL.
        Query::execute(QStringLiteral("UPDATE ficha_tecnica_materiaprima SET quantidade = :q, "
                                      "c_total = COALESCE(c_unitario, 0) * :q WHERE id = :id"),
                       p);
        return true;
    });
}

// The product is part of the WHERE clause, so another product's row is left alone and the result
// is false.
bool ExcluirMateriaPrima(int idProduto, int id)
{
    return zel::db::unit(Connection::shared(), [&] {
        return Query::execute(QStringLiteral("DELETE FROM ficha_tecnica_materiaprima WHERE id = :id AND id_ficha_tecnica = :p"),
                              {{QStringLiteral("id"), id}, {QStringLiteral("p"), idProduto}}) > 0;
    });
}

int NovoSetor(int idProduto, const QString& nome)
{
    return zel::db::unit(Connection::shared(), [&] {
        Query q(QStringLiteral("INSERT INTO ficha_tecnica_setores (id_ficha_tecnica, nome) VALUES (:p, :n)"));
        q.bind(QStringLiteral("p"), idProduto);
        q.bind(QStringLiteral("n"), nome);
        q.exec();
        return q.lastInsertId().toInt();
    });
}

// Needs no call to pertence, because the statement itself filters by product.
bool SalvarSetor(int idProduto, int id, const QString& nome)
{
    return zel::db::unit(Connection::shared(), [&] {
        return Query::execute(QStringLiteral("UPDATE ficha_tecnica_setores SET nome = :n WHERE id = :id AND id_ficha_tecnica = :p"),
                              {{QStringLiteral("n"), nome}, {QStringLiteral("id"), id}, {QStringLiteral("p"), idProduto}}) > 0;
    });
}

} // namespace ficha
