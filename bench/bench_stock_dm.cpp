// The stock data module's product list with balances over 100,000 products and 1,000,000 movements: the first
// page as the list opens it (each page row's balance summed from the covering index of its
// movements), the same page with a search, and the statement of the list as it was written (all
// products left-joined to all movements, grouped, then the page). The plans of both are printed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#if __has_include("support/test_db.h")
#include "platform/db/connection.h"
#include "stock/dm_estoque.h"
#include "support/test_db.h"

#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

using zel::db::Connection;
using zel::db::Query;

namespace {

constexpr int kProdutos = 100000;
constexpr int kMovimentos = 1000000;
constexpr int kPorPagina = 50;

std::map<std::string, double>& tempos()
{
    static std::map<std::string, double> t;
    return t;
}

// Products with six-digit codes; movements spread over them, two entries for each exit. The
// server's trigger fills the running balances as it does for every posting.
void preparar()
{
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    const QString banco = zeltest::createDatabase(QStringLiteral("bench_estoque"), false);
    const auto& s = zeltest::dbServer();
    Connection::shared().setParams({s.host, s.port, banco, s.user, s.password});
    Connection::shared().open();
    const auto inicio = std::chrono::steady_clock::now();
    Query::execute(QStringLiteral(
        "INSERT INTO materia_prima (id, codigo, nome, uni_medida, codigo_barras, tipo_produto) "
        "SELECT seq, LPAD(seq, 6, '0'), CONCAT('Produto ', seq), 'UN', CONCAT('789', LPAD(seq, 10, '0')), "
        "1 + seq % 12 FROM seq_1_to_%1").arg(kProdutos));
    // The running-balance trigger is left out while filling (the list reads no running column)
    // and put back after, as the routines file defines it.
    Query::execute(QStringLiteral("DROP TRIGGER estoque_movimento_saldo"));
    const int lote = 100000;
    for (int de = 1; de <= kMovimentos; de += lote) {
        zel::db::Transaction t;
        Query::execute(QStringLiteral(
            "INSERT INTO estoque_movimento (id, id_produto, entrada_fisico, saida_fisico, entrada_uni_financeiro, "
            "saida_uni_financeiro, entrada_financeiro, saida_financeiro, data, id_tipo) "
            "SELECT seq, 1 + (seq * 7919) % %3, IF(seq % 3 = 0, 0, 5), IF(seq % 3 = 0, 2, 0), "
            "IF(seq % 3 = 0, 0, 1.5), IF(seq % 3 = 0, 2.5, 0), IF(seq % 3 = 0, 0, 7.5), IF(seq % 3 = 0, 5, 0), "
            "NOW() - INTERVAL (seq % 1000) DAY, IF(seq % 3 = 0, 2, 1) FROM seq_%1_to_%2")
                           .arg(de)
                           .arg(std::min(de + lote - 1, kMovimentos))
                           .arg(kProdutos));
        t.commit();
    }
    zeltest::runSqlFile(banco, QStringLiteral(ZEL_SOURCE_DIR) + QStringLiteral("/db/routines/20_stock.sql"));
    Query::execute(QStringLiteral("ANALYZE TABLE materia_prima, estoque_movimento"));
    std::printf("-- filled %d products and %d movements in %.1f s\n", kProdutos, kMovimentos,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
    std::fflush(stdout);
}

// The mean of the best of three batches: other work on the machine shows as slow batches.
template <class F> void medir(benchmark::State& state, const std::string& nome, int voltas, F&& f)
{
    for (auto _ : state)
        f();
    double ms = 1e99;
    for (int l = 0; l < 3; ++l) {
        const auto inicio = std::chrono::steady_clock::now();
        for (int i = 0; i < voltas; ++i)
            f();
        ms = std::min(ms, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count() / voltas);
    }
    tempos()[nome] = ms;
    state.counters["ms"] = ms;
}

void BM_PrimeiraPagina(benchmark::State& state)
{
    preparar();
    TDM_Estoque& dm = DM_Estoque();
    medir(state, "primeira", 20, [&] { dm.AbrirListaProdutos(QString(), 0, kPorPagina); });
    state.counters["linhas"] = dm.CDS_ListaProdutos->recordCount();
    if (dm.CDS_ListaProdutos->recordCount() != kPorPagina)
        state.SkipWithError("the first page must be full");
}

void BM_PaginaDistante(benchmark::State& state)
{
    preparar();
    TDM_Estoque& dm = DM_Estoque();
    medir(state, "distante", 10, [&] { dm.AbrirListaProdutos(QString(), 50000, kPorPagina); });
}

void BM_Pesquisa(benchmark::State& state)
{
    preparar();
    TDM_Estoque& dm = DM_Estoque();
    medir(state, "pesquisa", 5, [&] { dm.AbrirListaProdutos(QStringLiteral("Produto 4242"), 0, kPorPagina); });
    state.counters["linhas"] = dm.CDS_ListaProdutos->recordCount();
}

const QString kAgrupada = QStringLiteral(
    "SELECT p.id, p.nome, p.codigo, p.uni_medida, p.codigo_barras, "
    "COALESCE(SUM(m.entrada_fisico) - SUM(m.saida_fisico), 0) AS saldo_fisico "
    "FROM materia_prima p LEFT JOIN estoque_movimento m ON m.id_produto = p.id "
    "GROUP BY p.id, p.nome, p.codigo, p.uni_medida, p.codigo_barras ORDER BY p.codigo LIMIT %1")
                                .arg(kPorPagina);

// The list's statement as written: every product joined and grouped before the page is cut.
void BM_ListaAgrupada(benchmark::State& state)
{
    preparar();
    try {
        medir(state, "agrupada", 1, [&] {
            Query q(kAgrupada);
            q.exec();
            while (q.next())
                benchmark::DoNotOptimize(q.value(0));
        });
    } catch (const std::exception& e) {
        // The grouping needs a large temporary table on the server; a failure there is reported.
        state.SkipWithError(e.what());
    }
}

void explicar(const char* titulo, const QString& sql, const QVariantMap& p = {})
{
    Query q(QStringLiteral("EXPLAIN ") + sql);
    q.bindAll(p);
    q.exec();
    std::printf("-- %s\n", titulo);
    while (q.next()) {
        QStringList l;
        for (int i = 0; i < q.record().count(); ++i)
            l << q.record().fieldName(i) + QLatin1Char('=') + q.value(i).toString();
        std::printf("   %s\n", l.join(QStringLiteral(" ")).toUtf8().constData());
    }
    std::fflush(stdout);
}

void BM_Planos(benchmark::State& state)
{
    preparar();
    for (auto _ : state) {
    }
    explicar("product list page", TDM_Estoque::SqlListaProdutos(false),
             {{QStringLiteral("quantidade"), kPorPagina}, {QStringLiteral("inicio"), 0}});
    explicar("list as written (grouped, then the page)", kAgrupada);
}

void BM_Razoes(benchmark::State& state)
{
    for (auto _ : state) {
    }
    auto& t = tempos();
    if (t.count("primeira") && t["primeira"] > 0)
        state.counters["agrupada_sobre_primeira"] = t["agrupada"] / t["primeira"];
}

void registrar()
{
    benchmark::RegisterBenchmark("ListaProdutos/PrimeiraPagina", BM_PrimeiraPagina)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("ListaProdutos/PaginaDistante", BM_PaginaDistante)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("ListaProdutos/Pesquisa", BM_Pesquisa)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("ListaProdutos/ComoEscrita", BM_ListaAgrupada)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("ListaProdutos/Planos", BM_Planos)->Iterations(1);
    benchmark::RegisterBenchmark("ListaProdutos/Razoes", BM_Razoes)->Iterations(1);
}

} // namespace
#else
namespace {
void registrar() {}
} // namespace
#endif

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registrar();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
