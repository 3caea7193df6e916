/*
 * Reads and stores a budget's stock figures and turns them into the rows of the stock screen.
 * Opening a budget makes sure its record exists and loads it, empty columns staying empty; the row
 * builder then derives each month's cost from opening, entries and closing. A typed value goes
 * straight to its column, so the figures must be loaded and the rows built again to show its
 * effect on the cost.
 */
#include "planning/goals/movimento_estoque.h"

#include "app/formatacao.h"
#include "planning/goals/metas.h"
#include "planning/goals/numeros.h"
#include "platform/db/connection.h"

#include <QSqlRecord>

using zel::db::Connection;
using zel::db::Query;

namespace {

// The budget's row, made when it has none. The budget's header row is locked while the movement
// row is looked for, so two users opening a new budget at once make one row. Inside a unit.
void garantirLinha(int idOrcamento)
{
    const QVariantMap p{{QStringLiteral("id"), idOrcamento}};
    Query::scalar(QStringLiteral("SELECT id FROM orcamento_geral WHERE id = :id FOR UPDATE"), p);
    if (Query::scalar(QStringLiteral("SELECT COUNT(*) FROM movimento_estoque WHERE id_orcamento_geral = :id"), p).toInt() == 0)
        Query::execute(QStringLiteral("INSERT INTO movimento_estoque (id_orcamento_geral) VALUES (:id)"), p);
}

// The text needs a decimal comma because metas::Num drops every point: "1234.5" would be read back
// as 12345. An empty figure becomes an empty text, which Num reads as 0.
QString texto(const std::optional<double>& v) { return v ? metas::TextoSimples(*v) : QString(); }

TTreeDataEstoque linha(const QString& id, const QString& nivel, const QString& nome)
{
    TTreeDataEstoque r;
    r.F_Id = id;
    r.F_Nivel = nivel;
    r.F_Nome = nome;
    return r;
}

} // namespace

QString CalcularCustoVendido(const QString& inicial, const QString& entradas, const QString& final_)
{
    return FloatToMoeda(metas::Num(inicial) + metas::Num(entradas) - metas::Num(final_));
}

QVector<TTreeDataEstoque> MontarLinhasEstoque(const TMovimentoEstoque& m)
{
    TTreeDataEstoque custo = linha(QString(), QStringLiteral("0"),
                                   QStringLiteral("Custo de Mercadoria e Produtos Vendidos"));
    TTreeDataEstoque inicial = linha(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Estoque Inicial"));
    TTreeDataEstoque entradas = linha(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("Total de Entradas"));
    TTreeDataEstoque finais = linha(QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("Estoque Final"));
    double total = 0;
    for (int i = 0; i < 12; ++i) {
        // Only January has an opening of its own. Opening 100, entries 50 and closing 30 make
        // January's cost 120, and February then opens at 30. An empty closing counts as 0 in its
        // own month and as the next month's opening.
        const std::optional<double> abertura = i == 0 ? m.JAN_M_Inicial : m.M_Final[i - 1];
        custo.meses[i] = CalcularCustoVendido(texto(abertura), texto(m.M_Entrada[i]), texto(m.M_Final[i]));
        // The year adds up the month texts read back, so it is the sum of the figures shown.
        total += metas::Num(custo.meses[i]);
        inicial.meses[i] = StrToMoeda(texto(abertura));
        entradas.meses[i] = StrToMoeda(texto(m.M_Entrada[i]));
        finais.meses[i] = StrToMoeda(texto(m.M_Final[i]));
    }
    custo.F_TOTAL = FloatToMoeda(total);
    // Ids "1", "2" and "4" are the ones Salvar accepts; the cost row and the heading have an empty
    // id and take no value.
    return {custo, linha(QString(), QStringLiteral("0"), QStringLiteral("Mercadoria e Produtos Vendidos")),
            inicial, entradas, finais};
}

namespace movimento_estoque {

TMovimentoEstoque Abrir(int idOrcamento)
{
    zel::db::unit(Connection::shared(), [&] { garantirLinha(idOrcamento); });
    // Should the budget have several records, the one with the lowest id is shown.
    Query q(QStringLiteral("SELECT * FROM movimento_estoque WHERE id_orcamento_geral = :id ORDER BY id LIMIT 1"));
    q.bind(QStringLiteral("id"), idOrcamento);
    q.exec();
    TMovimentoEstoque m;
    if (!q.next())
        return m;
    const QSqlRecord rec = q.record();
    auto val = [&](const QString& c) -> std::optional<double> {
        const QVariant v = rec.value(c);
        if (v.isNull())
            return std::nullopt;
        return v.toDouble();
    };
    m.id = rec.value(QStringLiteral("id")).toInt();
    m.JAN_M_Inicial = val(QStringLiteral("JAN_M_Inicial"));
    for (int i = 0; i < 12; ++i) {
        m.M_Entrada[i] = val(MesesAbrev[i] + QStringLiteral("_M_Entrada"));
        m.M_Final[i] = val(MesesAbrev[i] + QStringLiteral("_M_Final"));
    }
    return m;
}

bool Salvar(int idOrcamento, const QString& idLinha, int mes, double valor)
{
    if (mes < 0 || mes > 11)
        return false;
    QString coluna;
    // The opening takes a value in January only, since each later opening is the previous month's
    // closing.
    if (idLinha == QLatin1String("1") && mes == 0)
        coluna = QStringLiteral("JAN_M_Inicial");
    else if (idLinha == QLatin1String("2"))
        coluna = MesesAbrev[mes] + QStringLiteral("_M_Entrada");
    else if (idLinha == QLatin1String("4"))
        coluna = MesesAbrev[mes] + QStringLiteral("_M_Final");
    else
        return false;
    zel::db::unit(Connection::shared(), [&] {
        // Without a record the update would match nothing and the value would be lost, so the
        // record is made first, in the same unit.
        garantirLinha(idOrcamento);
        // A column name cannot be a bound parameter; it is put into the text from the fixed names
        // chosen above, while the value is bound.
        Query::execute(QStringLiteral("UPDATE movimento_estoque SET %1 = :v WHERE id_orcamento_geral = :id").arg(coluna),
                       {{QStringLiteral("v"), valor}, {QStringLiteral("id"), idOrcamento}});
    });
    return true;
}

} // namespace movimento_estoque
