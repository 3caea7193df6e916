// Named sequences (TUtil::GetSequence) on the benchmark's database: calls per second of the one
// atomic statement kept prepared on the connection, beside the way it was done before (its own
// transaction: isolation level, START TRANSACTION, UPDATE, SELECT LAST_INSERT_ID(), COMMIT, each
// statement prepared anew), measured in the same run. Counter "chamadas/s"; "razao" on the new one
// is its rate over the old one's.
#include "platform/sys/fuso_horario.h"

#include <benchmark/benchmark.h>

#if __has_include("support/test_db.h")
#include "app/util_sequencias.h"
#include "platform/db/connection.h"
#include "support/test_db.h"

#include <QCoreApplication>

namespace {

struct Banco {
    QString nome;
    Banco()
    {
        nome = zeltest::createDatabase("bench_seq");
        const auto& s = zeltest::dbServer();
        auto& c = zel::db::Connection::shared();
        c.setParams({s.host, s.port, nome, s.user, s.password});
        c.open();
    }
    ~Banco()
    {
        zel::db::Connection::shared().close();
        zeltest::dropDatabase(nome);
    }
};

Banco& banco()
{
    static Banco b;
    return b;
}


// The former GetSequence, kept here only as the yardstick.
int sequenciaAntes(const QString& nome)
{
    auto& c = zel::db::Connection::shared();
    c.beginTransaction();
    const int linhas = zel::db::Query::execute(
        QStringLiteral("UPDATE IDENTIFICADOR SET VALOR = LAST_INSERT_ID(COALESCE(VALOR, 0) + 1) WHERE ID = :ID"),
        {{QStringLiteral("ID"), nome}}, c);
    int r = -1;
    if (linhas > 0)
        r = zel::db::Query::scalar(QStringLiteral("SELECT LAST_INSERT_ID()"), {}, c).toInt();
    c.commit();
    return r;
}

void BM_GetSequence_Antes(benchmark::State& state)
{
    banco();
    for (auto _ : state)
        benchmark::DoNotOptimize(sequenciaAntes(QStringLiteral("GEN_VENDA_ID")));
    state.counters["chamadas/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GetSequence_Agora(benchmark::State& state)
{
    banco();
    for (auto _ : state)
        benchmark::DoNotOptimize(TUtil::GetSequence(QStringLiteral("GEN_VENDA_ID"), true));
    state.counters["chamadas/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// Both at a fixed time each, the old one first; the ratio is printed after both ran.
BENCHMARK(BM_GetSequence_Antes)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_GetSequence_Agora)->MinTime(2.0)->UseRealTime();

class Razao : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const auto it = r.counters.find("chamadas/s");
            if (it == r.counters.end())
                continue;
            const double taxa = r.iterations / r.real_accumulated_time;
            if (r.run_name.function_name == "BM_GetSequence_Antes")
                antes_ = taxa;
            else if (antes_ > 0)
                const_cast<Run&>(r).counters["razao"] = benchmark::Counter(taxa / antes_);
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    double antes_ = 0;
};

int main(int argc, char** argv)
{
    zel::sys::FixarFusoHorarioLocal();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Razao reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
#else
int main() { return 0; }
#endif
