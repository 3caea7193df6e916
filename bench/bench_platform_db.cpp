// Inserting through DataSet (append, set fields, post applied at once) against the bare query layer
// (a zel::db::Query insert bound and run per row), 10,000 rows each on a fresh table, three rounds
// taking each path's best. Counters: rows per second of both for rows 0-1,000 and 9,000-10,000,
// DataSet over Query, and each path's late rate over its early one (flat as rows pile up).
#include "platform/sys/fuso_horario.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#if __has_include("support/test_db.h")
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "support/test_db.h"

#include <algorithm>
#include <chrono>
#include <vector>

using zel::db::Connection;
using zel::db::DataSet;
using zel::db::Query;

namespace {

constexpr int kLinhas = 10000;
constexpr int kFaixa = 1000;

void conectar()
{
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    const QString banco = zeltest::createDatabase(QStringLiteral("bench_ds"));
    const auto& s = zeltest::dbServer();
    Connection::shared().setParams({s.host, s.port, banco, s.user, s.password});
    Connection::shared().open();
}

// The table empty, its ids from 1 again (emptied row by row: the program's user may not drop or
// truncate a table).
void tabelaNova()
{
    Query::execute(QStringLiteral("CREATE TABLE IF NOT EXISTS bench_itens (id INT AUTO_INCREMENT PRIMARY KEY, "
                                  "nome VARCHAR(60) NOT NULL, valor DECIMAL(12,2), quando DATE) ENGINE=InnoDB "
                                  "DEFAULT CHARSET=utf8mb4"));
    Query::execute(QStringLiteral("DELETE FROM bench_itens"));
    Query::execute(QStringLiteral("ALTER TABLE bench_itens AUTO_INCREMENT = 1"));
}

QString nome(int i) { return QStringLiteral("Item de estoque número %1").arg(i); }
double valor(int i) { return (i % 1000) * 1.25; }
QDate data(int i) { return QDate(2026, 1, 1).addDays(i % 365); }

using Relogio = std::chrono::steady_clock;

// Seconds taken by each band of kFaixa rows.
template <class F> std::vector<double> porFaixa(F&& inserir)
{
    std::vector<double> faixas;
    auto inicio = Relogio::now();
    for (int i = 0; i < kLinhas; ++i) {
        inserir(i);
        if ((i + 1) % kFaixa == 0) {
            const auto agora = Relogio::now();
            faixas.push_back(std::chrono::duration<double>(agora - inicio).count());
            inicio = agora;
        }
    }
    return faixas;
}

std::vector<double> viaQuery()
{
    tabelaNova();
    Query q(QStringLiteral("INSERT INTO bench_itens (nome, valor, quando) VALUES (:n, :v, :q)"));
    return porFaixa([&](int i) {
        q.bind(QStringLiteral("n"), nome(i));
        q.bind(QStringLiteral("v"), valor(i));
        q.bind(QStringLiteral("q"), data(i));
        q.exec();
    });
}

std::vector<double> viaDataSet()
{
    tabelaNova();
    DataSet ds;
    ds.setSql(QStringLiteral("SELECT * FROM bench_itens WHERE 1 = 0"));
    ds.setUpdateTable(QStringLiteral("bench_itens"), {QStringLiteral("id")});
    ds.setAutoIncField(QStringLiteral("id"));
    ds.setApplyOnPost(true, false);
    ds.open();
    auto faixas = porFaixa([&](int i) {
        ds.append();
        ds.setValue(QStringLiteral("nome"), nome(i));
        ds.setValue(QStringLiteral("valor"), valor(i));
        ds.setValue(QStringLiteral("quando"), data(i));
        ds.post();
    });
    if (ds.recordCount() != kLinhas)
        throw std::runtime_error("the dataset lost rows");
    return faixas;
}

void BM_InsercaoDataSetContraQuery(benchmark::State& state)
{
    conectar();
    std::vector<double> melhorQ(kLinhas / kFaixa, 1e9), melhorD(kLinhas / kFaixa, 1e9);
    for (auto _ : state) {
        for (int volta = 0; volta < 3; ++volta) {
            const auto q = viaQuery();
            const auto d = viaDataSet();
            for (size_t i = 0; i < q.size(); ++i) {
                melhorQ[i] = std::min(melhorQ[i], q[i]);
                melhorD[i] = std::min(melhorD[i], d[i]);
            }
        }
    }
    auto taxa = [](double s) { return kFaixa / s; };
    double totalQ = 0, totalD = 0;
    for (size_t i = 0; i < melhorQ.size(); ++i) {
        totalQ += melhorQ[i];
        totalD += melhorD[i];
    }
    state.counters["query_linhas_s_0_1000"] = taxa(melhorQ.front());
    state.counters["query_linhas_s_9000_10000"] = taxa(melhorQ.back());
    state.counters["dataset_linhas_s_0_1000"] = taxa(melhorD.front());
    state.counters["dataset_linhas_s_9000_10000"] = taxa(melhorD.back());
    state.counters["dataset_sobre_query"] = totalQ / totalD;
    state.counters["dataset_sobre_query_9000_10000"] = melhorQ.back() / melhorD.back();
    state.counters["dataset_tardia_sobre_inicial"] = melhorD.front() / melhorD.back();
    state.counters["query_tardia_sobre_inicial"] = melhorQ.front() / melhorQ.back();
}
BENCHMARK(BM_InsercaoDataSetContraQuery)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
#endif

int main(int argc, char** argv)
{
    zel::sys::FixarFusoHorarioLocal();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
