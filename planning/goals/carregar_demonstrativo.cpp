/*
 * Gathers the input of the consolidated and projected statements of one budget and stores the
 * simulation values. Each loader reopens the shared data module for the budget, lets LerContas
 * copy values and chart of accounts into hashes, and sums accounts into categories from those
 * copies. The module's datasets stay open afterwards, on this budget and without filters. What
 * Salvar writes to projetado is what CarregarProjetado reads back by key.
 */
#include "planning/goals/carregar_demonstrativo.h"

#include "app/formatacao.h"
#include "planning/dm_programacao.h"
#include "planning/goals/metas.h"
#include "planning/goals/numeros.h"
#include "platform/db/connection.h"
#include "platform/text/texto.h"

#include <QHash>
#include <stdexcept>

using zel::db::Connection;
using zel::db::DataSet;
using zel::db::Query;

namespace {

// A copy of the values and the chart, so the summing below no longer depends on a dataset's
// filter.
struct Contas {
    // Per key of the values dataset: the 12 projected and 12 realized values.
    QHash<QString, std::array<double, 12>> pro, rea;
    QHash<QString, QStringList> contasDaCategoria;
    QVector<TCategoriaPlano> categorias;
};

Contas LerContas(TDM_Programacao& dm)
{
    Contas c;
    DataSet& v = *dm.CDS_OrcamentoValores;
    // The datasets are shared with the screens, which may have left a filter on; it is cleared
    // before rows are counted so that no account is missing from the sums.
    TDM_Programacao::SemFiltro(v);
    for (int r = 0; r < v.recordCount(); ++r) {
        const QString k = v.valueAt(r, QStringLiteral("id_centro_custo")).toString();
        // operator[] creates the key with twelve zeros, and the += below adds up rows that share a
        // key. A null month reads as 0.
        auto& p = c.pro[k];
        auto& e = c.rea[k];
        for (int m = 0; m < 12; ++m) {
            const QString mes = MesesAbrev[m].toLower();
            p[m] += v.valueAt(r, mes + QStringLiteral("_pro")).toDouble();
            e[m] += v.valueAt(r, mes + QStringLiteral("_rea")).toDouble();
        }
    }
    DataSet& contas = *dm.CDS_PlanoContas;
    TDM_Programacao::SemFiltro(contas);
    for (int r = 0; r < contas.recordCount(); ++r)
        c.contasDaCategoria[contas.valueAt(r, QStringLiteral("id_cat")).toString()]
            << contas.valueAt(r, QStringLiteral("id")).toString();
    DataSet& cats = *dm.CDS_PlanoContas_Cat;
    TDM_Programacao::SemFiltro(cats);
    for (int r = 0; r < cats.recordCount(); ++r) {
        TCategoriaPlano cat;
        cat.id = cats.valueAt(r, QStringLiteral("id")).toString();
        cat.nome = cats.valueAt(r, QStringLiteral("nome")).toString();
        // The type is a text; one that is not a number becomes 0 and, like other types outside 1
        // to 4, leaves the category out.
        cat.tipo = cats.valueAt(r, QStringLiteral("tipo")).toString().trimmed().toInt();
        if (cat.tipo >= 1 && cat.tipo <= 4)
            c.categorias.append(cat);
    }
    return c;
}

std::array<double, 12> valores(const QHash<QString, std::array<double, 12>>& h, const QString& k)
{
    // An account of the chart without a values row counts as twelve zeros.
    return h.value(k, std::array<double, 12>{});
}

QVariant numeroOuNulo(const QString& texto)
{
    // An empty text gives a null of type double, so the column is stored as null and not as 0.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    const auto v = zel::texto::LerDouble(t);
    if (!v)
        throw std::invalid_argument(QStringLiteral("'%1' não é um valor numérico válido").arg(texto).toStdString());
    return *v;
}

} // namespace

TEntradaConsolidado CarregarConsolidado(int idOrcamento, const QString& ano)
{
    TDM_Programacao& dm = DM_Programacao();
    const QString id = QString::number(idOrcamento);
    TEntradaConsolidado e;
    dm.AbrirTotalFaturamento(id);
    // TotalFat returns text, so Num turns it back into a number; for m = 0 the field is T_JAN_REA.
    for (int m = 0; m < 12; ++m)
        e.fat[m] = metas::Num(dm.TotalFat(QStringLiteral("T_%1_REA").arg(MesesAbrev[m])));
    dm.AbrirPlanoContas();
    dm.AbrirValores(id, ano);
    Contas c = LerContas(dm);
    for (TCategoriaPlano cat : c.categorias) {
        for (const QString& conta : c.contasDaCategoria.value(cat.id)) {
            const auto v = valores(c.rea, conta);
            for (int m = 0; m < 12; ++m)
                cat.meses[m] += v[m];
        }
        e.categorias.append(cat);
    }
    dm.AbrirMovimentoEstoque(id);
    DataSet& mov = *dm.SQL_OrcamentoValoresMovimentoEstoque;
    // With no stock movement row the cost of goods keeps its initial values.
    if (mov.active() && !mov.isEmpty())
        for (int m = 0; m < 12; ++m)
            e.cpi[m] = mov.valueAt(0, MesesAbrev[m] + QStringLiteral("_V_Final")).toDouble();
    // Special keys of the values dataset, read directly because no category leads to them.
    e.inv = valores(c.rea, QStringLiteral("investnovos"));
    e.inf = valores(c.rea, QStringLiteral("investpagos"));
    return e;
}

TEntradaProjetado CarregarProjetado(int idOrcamento, const QString& ano)
{
    TDM_Programacao& dm = DM_Programacao();
    const QString id = QString::number(idOrcamento);
    TEntradaProjetado e;
    dm.AbrirTotalFaturamento(id);
    std::array<double, 12> meta{};
    for (int m = 0; m < 12; ++m) {
        meta[m] = metas::Num(dm.TotalFat(QStringLiteral("T_%1_PRO").arg(MesesAbrev[m])));
        e.fat += meta[m];
    }
    dm.AbrirPlanoContas();
    dm.AbrirValores(id, ano);
    Contas c = LerContas(dm);
    // A month's budgeted percentage applied to the month's revenue goal, summed over the year.
    auto percentual = [&](const std::array<double, 12>& v) {
        double t = 0;
        // 10 % on a January goal of 2000 and 5 % on a February goal of 1000 give 200 + 50 = 250.
        // Each month is rounded before it is added.
        for (int m = 0; m < 12; ++m)
            t += ValorPercentual(ArredondarCasas(v[m], 2), meta[m]);
        return t;
    };
    QHash<QString, std::array<double, 3>> sims;
    Query q(QStringLiteral("SELECT id_centro_custo, sim_1, sim_2, sim_3 FROM projetado WHERE id_orcamento = :id"));
    q.bind(QStringLiteral("id"), id);
    q.exec();
    // A null simulation reads as 0, the same as a key with no row.
    while (q.next())
        sims.insert(q.value(0).toString(), {q.value(1).toDouble(), q.value(2).toDouble(), q.value(3).toDouble()});
    e.p = sims.value(QStringLiteral("pro_sinetico"), std::array<double, 3>{});
    for (TCategoriaPlano cat : c.categorias) {
        for (const QString& conta : c.contasDaCategoria.value(cat.id)) {
            const auto v = valores(c.pro, conta);
            // Types 1 and 2 hold percentages of the month's revenue goal, the others amounts,
            // which are added as they are.
            if (cat.tipo == 1 || cat.tipo == 2) {
                cat.meta += percentual(v);
            } else {
                for (int m = 0; m < 12; ++m)
                    cat.meta += v[m];
            }
        }
        // Only fixed costs take stored simulations here; MontarProjetado derives those of the
        // other types from the goal.
        if (cat.tipo == 3)
            cat.sim = sims.value(cat.id, std::array<double, 3>{});
        e.categorias.append(cat);
    }
    // The cost of product is budgeted as a percentage, the two investments below as amounts.
    e.cpi = percentual(valores(c.pro, QStringLiteral("custoproduto")));
    for (double v : valores(c.pro, QStringLiteral("investnovos")))
        e.inv += v;
    for (double v : valores(c.pro, QStringLiteral("investpagos")))
        e.inf += v;
    return e;
}

namespace projetado {

void Salvar(int idOrcamento, const QString& chave, const QString& sim1, const QString& sim2, const QString& sim3)
{
    // Texts are converted while the map is built, before the unit of work starts, so an invalid
    // one raises with nothing written.
    const QVariantMap p{{QStringLiteral("o"), QString::number(idOrcamento)}, {QStringLiteral("k"), chave},
                        {QStringLiteral("s1"), numeroOuNulo(sim1)}, {QStringLiteral("s2"), numeroOuNulo(sim2)},
                        {QStringLiteral("s3"), numeroOuNulo(sim3)}};
    zel::db::unit(Connection::shared(), [&] {
        // One row per budget and key (a unique key): a second save of the key updates it.
        Query::execute(QStringLiteral("INSERT INTO projetado (id_orcamento, id_centro_custo, sim_1, sim_2, sim_3) "
                                      "VALUES (:o, :k, :s1, :s2, :s3) ON DUPLICATE KEY UPDATE sim_1 = VALUES(sim_1), "
                                      "sim_2 = VALUES(sim_2), sim_3 = VALUES(sim_3)"),
                       p);
    });
}

} // namespace projetado
