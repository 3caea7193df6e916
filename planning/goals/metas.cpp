/*
 * Reads and writes a budget's monthly goals and turns them into display text. Linhas loads the
 * rows and works out each one's share of the month, Totais adds up what Linhas returns, and
 * MontarRegistroMeta formats either result for the screen. Novo and SalvarMes change the table
 * inside zel::db::unit on the shared connection. Both goal types use the same code, with tabela()
 * choosing the table.
 */
#include "planning/goals/metas.h"

#include "app/formatacao.h"
#include "platform/db/connection.h"

#include <QSqlRecord>

using zel::db::Connection;
using zel::db::Query;

// These are also column name prefixes, as in JAN_FAT_AANT, so the texts must match the table and
// the order must stay January to December.
const std::array<QString, 12> MesesAbrev = {
    QStringLiteral("JAN"), QStringLiteral("FEV"), QStringLiteral("MAR"), QStringLiteral("ABR"),
    QStringLiteral("MAI"), QStringLiteral("JUN"), QStringLiteral("JUL"), QStringLiteral("AGO"),
    QStringLiteral("SET"), QStringLiteral("OUT"), QStringLiteral("NOV"), QStringLiteral("DEZ")};

const std::array<QString, 12> MesesNomes = {
    QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"), QStringLiteral("Abri"),
    QStringLiteral("Maio"), QStringLiteral("Junho"), QStringLiteral("Julho"), QStringLiteral("Agosto"),
    QStringLiteral("Setembro"), QStringLiteral("Outubro"), QStringLiteral("Novembro"), QStringLiteral("Dezembro")};

// Percentage by which a exceeds b: 120 against 100 gives 20. A zero base gives 0 instead of a
// division by zero.
QString Evolucao(double a, double b)
{
    return FloatToPercentual(b == 0 ? 0.0 : (a - b) / b * 100.0);
}

TTreeDataMeta MontarRegistroMeta(const TLinhaMeta& l)
{
    TTreeDataMeta r;
    r.F_Id = l.id;
    r.F_Unidade = l.unidade;
    double tAant = 0, tMet = 0, tFat = 0, g = 0;
    for (int m = 0; m < 12; ++m) {
        auto& x = r.meses[m];
        x.FAT_AANT = FloatToMoeda(l.fatAant[m]);
        x.MET_AATU = FloatToMoeda(l.metAatu[m]);
        x.EVO_FATAANT_METAATU = Evolucao(l.metAatu[m], l.fatAant[m]);
        x.FAT_AATU = FloatToMoeda(l.fatAatu[m]);
        x.EVO_FATATU_METAATU = Evolucao(l.fatAatu[m], l.metAatu[m]);
        x.PARETO = FloatToPercentual(l.pareto[m].value_or(0));
        tAant += l.fatAant[m];
        tMet += l.metAatu[m];
        tFat += l.fatAatu[m];
        // g adds the goals of months with revenue, so the year's revenue is compared with those
        // months alone. With a goal of 100 a month and revenue of 90 and 110 in two months, g is
        // 200 and the variation 0%; against the full 1200 it would be about -83%.
        if (l.fatAatu[m] > 0)
            g += l.metAatu[m];
    }
    r.T_FAT_AANT = FloatToMoeda(tAant);
    r.T_MET_AATU = FloatToMoeda(tMet);
    r.T_EVO_FATAANT_METAATU = Evolucao(tMet, tAant);
    r.T_FAT_AATU = FloatToMoeda(tFat);
    r.T_METFAT_AATU = FloatToMoeda(g);
    r.T_EVO_FATAATU_METAATU = Evolucao(tFat, g);
    return r;
}

QString TDM_Metas_Valores::tabela() const
{
    return tipo_ == TipoMetas::Financeira ? QStringLiteral("metas_valores") : QStringLiteral("metas_fisica");
}

QVector<TLinhaMeta> TDM_Metas_Valores::Linhas(int idOrcamento) const
{
    Query q(QStringLiteral("SELECT * FROM %1 WHERE id_metas = :id ORDER BY unidade, id").arg(tabela()));
    q.bind(QStringLiteral("id"), idOrcamento);
    q.exec();
    QVector<TLinhaMeta> r;
    std::array<double, 12> soma{};
    std::array<bool, 12> nulo{};
    QVector<std::array<bool, 12>> nulos;
    // A share needs the month's complete sum, so this pass collects and the loops below divide: 30
    // out of 120 gives 25%.
    while (q.next()) {
        const QSqlRecord rec = q.record();
        TLinhaMeta l;
        l.id = rec.value(QStringLiteral("id")).toString();
        l.unidade = rec.value(QStringLiteral("unidade")).toString();
        for (int m = 0; m < 12; ++m) {
            l.fatAant[m] = rec.value(MesesAbrev[m] + QStringLiteral("_FAT_AANT")).toDouble();
            l.metAatu[m] = rec.value(MesesAbrev[m] + QStringLiteral("_MET_AATU")).toDouble();
            const QVariant fat = rec.value(MesesAbrev[m] + QStringLiteral("_FAT_AATU"));
            l.fatAatu[m] = fat.toDouble();
            nulo[m] = fat.isNull();
            soma[m] += l.fatAatu[m];
        }
        nulos.append(nulo);
        r.append(l);
    }
    // Each row's share of the month's revenue of the budget; none when the month has none.
    for (int i = 0; i < r.size(); ++i)
        for (int m = 0; m < 12; ++m)
            if (soma[m] != 0 && !nulos[i][m])
                r[i].pareto[m] = r[i].fatAatu[m] / soma[m] * 100.0;
    return r;
}

TLinhaMeta TDM_Metas_Valores::Totais(int idOrcamento) const
{
    TLinhaMeta t;
    t.id = t.unidade = QStringLiteral("TOTAL");
    for (const TLinhaMeta& l : Linhas(idOrcamento))
        for (int m = 0; m < 12; ++m) {
            t.fatAant[m] += l.fatAant[m];
            t.metAatu[m] += l.metAatu[m];
            t.fatAatu[m] += l.fatAatu[m];
            // The total's share stays empty for a month in which no row has one.
            if (l.pareto[m])
                t.pareto[m] = t.pareto[m].value_or(0) + *l.pareto[m];
        }
    return t;
}

int TDM_Metas_Valores::Novo(int idOrcamento) const
{
    return zel::db::unit(Connection::shared(), [&] {
        Query q(QStringLiteral("INSERT INTO %1 (id_metas, unidade) VALUES (:id, :u)").arg(tabela()));
        q.bind(QStringLiteral("id"), idOrcamento);
        // The leading space is part of the placeholder that the goals screen looks for.
        q.bind(QStringLiteral("u"), QStringLiteral(" Novo"));
        q.exec();
        return q.lastInsertId().toInt();
    });
}

bool TDM_Metas_Valores::SalvarMes(int id, const QString& unidade, int mes, double fatAant,
                                  double metAatu, double fatAatu) const
{
    // Checked before mes is used as an index; 2 selects the MAR columns.
    if (mes < 0 || mes > 11)
        return false;
    const QString m = MesesAbrev[mes];
    // Some databases report 0 affected rows when an update changes no value, so the count then
    // tells an unchanged row from a missing one.
    return zel::db::unit(Connection::shared(), [&] {
        // Column names come from the fixed month list.
        return Query::execute(QStringLiteral("UPDATE %1 SET unidade = :u, %2_FAT_AANT = :a, %2_MET_AATU = :b, "
                                             "%2_FAT_AATU = :c WHERE id = :id")
                                  .arg(tabela(), m),
                              {{QStringLiteral("u"), unidade}, {QStringLiteral("a"), fatAant},
                               {QStringLiteral("b"), metAatu}, {QStringLiteral("c"), fatAatu},
                               {QStringLiteral("id"), id}}) > 0
               || Query::scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE id = :id").arg(tabela()),
                                {{QStringLiteral("id"), id}}).toInt() > 0;
    });
}
