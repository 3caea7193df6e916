// The item tax calculation on 10,000 items spread over every CST and CSOSN path (as the item editor
// runs it when an item opens and its price changes, and as the creation from orders runs it), and
// the save of a 500-item note in one transaction on the real database. Items per second come out
// as counters.
#include "platform/sys/fuso_horario.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "fiscal/calculo_imposto_item.h"
#include "fiscal/imposto_pedido.h"

#include <QStringList>
#include <vector>

using namespace zel::fiscal;

namespace {

// Both calculation benchmarks count this many items per iteration in their rate, so the figure and
// the length of the list from itens() must stay equal.
constexpr int kItens = 10000;
// Has to stay within kItens: the note takes the first 500 items of that list, and a larger number
// would pad it with default-constructed items.
constexpr int kItensNota = 500;

const QStringList kCST = {"00", "10", "11", "20", "30", "40", "41", "42", "50", "51", "60", "70", "90", "91"};
const QStringList kCSOSN = {"101", "102", "103", "201", "202", "203", "300", "400", "500", "900"};
const QStringList kPIS = {"01", "02", "03", "04", "05", "49", "50", "70", "99"};

// Items with every code in turn and varied amounts, selectors and substitution modes.
std::vector<ItemNotaFiscal> itens()
{
    std::vector<ItemNotaFiscal> v;
    v.reserve(kItens);
    // 14 CST plus 10 CSOSN codes make 24 paths, so 10,000 items meet each code 416 or 417 times.
    // As 24 divides by 2, 3 and 4, the selectors below taken modulo those stay tied to the code,
    // while those modulo 5, 7 and 113 keep moving; adding a code changes that pairing.
    const int caminhos = int(kCST.size() + kCSOSN.size());
    for (int i = 0; i < kItens; ++i) {
        ItemNotaFiscal it;
        it.NFI_CALCULO_AUTOMATICO = "S";
        it.NFI_TIPO_TRIBUTACAO = i % 97 == 0 ? 1 : 0;
        const int k = i % caminhos;
        // The remainder runs through the CST list first and then the CSOSN list. Item 30 gives 6,
        // CST "41"; item 40 gives 16, which is place 2 of the second list, CSOSN "103".
        if (k < kCST.size()) {
            it.NFI_CRT = 3;
            it.NFI_ICMS_CST = kCST[k];
        } else {
            it.NFI_CRT = 1;
            it.NFI_ICMS_CSOSN = kCSOSN[k - kCST.size()];
        }
        it.NFI_QCOM = 1 + i % 7;
        it.NFI_VUNCOM = 10.0 + (i % 113) * 1.37;
        // Reads back the two optionals filled just above, so it must come after them. Item 2 has 3
        // units at 12.74, which makes 38.22.
        it.NFI_VPROD = *it.NFI_QCOM * *it.NFI_VUNCOM;
        it.NFI_VFRETE = i % 5, it.NFI_VSEG = i % 3 * 0.5, it.NFI_VDESC = i % 4, it.NFI_VOUTRO = i % 2;
        // Three cases in turn: "S", "N" and a null string, so the unset selector is run too.
        it.NFI_ICMS_IPI_INCLUSO = i % 3 == 0 ? "S" : i % 3 == 1 ? "N" : QString();
        it.NFI_ICMS_PICMS = 18, it.NFI_ICMS_PREDBC = i % 2 ? 33.33 : 0;
        it.NFI_ICMS_MODBCST = i % 4 == 0 ? 0 : 4;
        it.NFI_ICMS_PMVAST = 40, it.NFI_ICMS_PREDBCST = 10, it.NFI_ICMS_PICMSST = 18, it.NFI_ICMS_PICMSAUXILIAR = 12;
        it.NFI_ICMS_PDIF = 33.33, it.NFI_ICMS_PCREDSN = 2.5;
        it.NFI_ICMS_DIFAL_PICMSUFDEST = 18, it.NFI_ICMS_DIFAL_PICMSINTER = 12;
        it.NFI_ICMS_DIFAL_PICMSINTERPART = 100, it.NFI_ICMS_DIFAL_PFCPUFDEST = 2;
        it.NFI_IPI_CST = i % 2 ? "50" : "52";
        it.NFI_IPI_TIPO_CALCULO = i % 5 == 0 ? 1 : 0;
        it.NFI_IPI_FRETE = i % 2 ? "S" : "N";
        it.NFI_IPI_PIPI = 10, it.NFI_IPI_VUNID = 1.5;
        // COFINS runs three places ahead of PIS in the same list, so an item never has the same
        // code for both: item 0 gets "01" and "04".
        it.NFI_PIS_CST = kPIS[i % kPIS.size()], it.NFI_COFINS_CST = kPIS[(i + 3) % kPIS.size()];
        it.NFI_PIS_TIPO_CALCULO = i % 2, it.NFI_COFINS_TIPO_CALCULO = (i + 1) % 2;
        // Two items in three leave this optional empty, which is distinct from the 0 the third one
        // holds.
        it.NFI_PISST_TIPO_CALCULO = i % 3 == 2 ? 0 : std::optional<int>();
        it.NFI_PIS_PPIS = 1.65, it.NFI_COFINS_PCOFINS = 7.6, it.NFI_PISST_PPIS = 1.65;
        it.NFI_PIS_QBCPROD = 2, it.NFI_PIS_VALIQPROD = 0.5, it.NFI_COFINS_QBCPROD = 2, it.NFI_COFINS_VALIQPROD = 0.7;
        it.NFI_ISSQN_VALIQ = 5;
        v.push_back(std::move(it));
    }
    return v;
}

ContextoTributacao contexto()
{
    ContextoTributacao c;
    c.FCalcularICMSUFDestino = "S";
    c.FUFOrigem = "SP", c.FUFDestino = "MG";
    c.FTipoNotaFiscal = 1, c.FDestinoOperacao = 2, c.FConsumidorFinal = 1, c.FIndicadorIE = 9;
    return c;
}

// The editor: an item opened (every sequence of its codes) and its price changed.
void BM_ImpostosEditor(benchmark::State& state)
{
    // Built before the timed loop, so making the items does not count in the measure.
    const std::vector<ItemNotaFiscal> base = itens();
    const ContextoTributacao ctx = contexto();
    double soma = 0;
    for (auto _ : state) {
        for (const ItemNotaFiscal& modelo : base) {
            // The calculation writes its results into the item it is given, so each pass works on
            // a fresh copy and starts from the same input. The copy itself is part of the measured
            // time.
            ItemNotaFiscal it = modelo;
            CalculoImpostoItem calc(it, ctx);
            calc.AoAbrirItemExistente();
            calc.AoSairCampo(QStringLiteral("NFI_VUNCOM"));
            // Not every path fills every tax, hence the zero for an empty one. The sum exists only
            // to give the results a use.
            soma += it.NFI_ICMS_VICMS.value_or(0) + it.NFI_ICMS_VICMSST.value_or(0) + it.NFI_IPI_VIPI.value_or(0);
        }
    }
    benchmark::DoNotOptimize(soma);
    // The library multiplies the count by the iterations and divides by the elapsed time: 20 ms an
    // iteration would show as 500,000 items per second.
    state.counters["itens_por_s"] = benchmark::Counter(double(kItens), benchmark::Counter::kIsIterationInvariantRate);
}

// The creation from orders: ICMS, ISSQN, PIS, COFINS and IPI of each item.
void BM_ImpostosPedido(benchmark::State& state)
{
    const std::vector<ItemNotaFiscal> base = itens();
    const ContextoTributacao ctx = contexto();
    double soma = 0;
    for (auto _ : state) {
        for (const ItemNotaFiscal& modelo : base) {
            ItemNotaFiscal it = modelo;
            CalcularImpostosItemPedido(it, ctx);
            soma += it.NFI_ICMS_VICMS.value_or(0) + it.NFI_PIS_VPIS.value_or(0);
        }
    }
    benchmark::DoNotOptimize(soma);
    state.counters["itens_por_s"] = benchmark::Counter(double(kItens), benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

#if __has_include("support/test_db.h")
#include "platform/db/connection.h"
#include "support/test_db.h"

namespace {

using zel::db::Connection;
using zel::db::Query;

void conectar()
{
    // The library may enter a benchmark function more than once; the flag keeps it to one database
    // and one connection setup per process.
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    const QString banco = zeltest::createDatabase(QStringLiteral("bench_fiscal"));
    const auto& s = zeltest::dbServer();
    Connection::shared().setParams({s.host, s.port, banco, s.user, s.password});
    Connection::shared().open();
}

// A note with 500 computed items written in one unit of work: the note row, then each item through
// one prepared insert carrying every tax column, bound.
void BM_GravarNota500(benchmark::State& state)
{
    conectar();
    Connection& c = Connection::shared();
    std::vector<ItemNotaFiscal> calc = itens();
    calc.resize(kItensNota);
    const ContextoTributacao ctx = contexto();
    // Taxes are computed ahead of the timed loop, leaving only the binding and the writes in the
    // measure.
    for (ItemNotaFiscal& it : calc)
        CalcularImpostosItemPedido(it, ctx);

    QStringList colunas{QStringLiteral("NFI_ID"), QStringLiteral("NFI_NFE_ID"), QStringLiteral("NFI_NITEM")};
    QStringList marcas{QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")};
    // The same column list later supplies the values. The markers are positional, so the three
    // keys must stay first and both loops must follow the same order.
    for (const ColunaItem& col : ColunasItem()) {
        colunas << QString::fromLatin1(col.nome);
        marcas << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("INSERT INTO NOTA_FISCAL_ITEM (%1) VALUES (%2)")
                               .arg(colunas.join(QLatin1Char(',')), marcas.join(QLatin1Char(',')));
    // The item id runs on across notes while the number within the note restarts: note 1 takes ids
    // 1 to 500, note 2 takes 501 to 1000, both numbered 1 to 500.
    int nota = 0, item = 0;
    for (auto _ : state) {
        ++nota;
        zel::db::runUnit(c, [&] {
            Query::executePrepared(QStringLiteral("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF) VALUES (?, 'A', 1)"),
                                   {nota}, c);
            int n = 0;
            for (const ItemNotaFiscal& it : calc) {
                QVariantList v{++item, nota, ++n};
                for (const ColunaItem& col : ColunasItem())
                    v << col.Ler(it);
                Query::executePrepared(insert, v, c);
            }
        });
    }
    state.counters["itens_por_s"] = benchmark::Counter(double(kItensNota), benchmark::Counter::kIsIterationInvariantRate);
}

void registrarBanco()
{
    // Five fixed iterations write 5 notes and 2,500 item rows. Wall time is used because waiting
    // for the server costs this process no CPU time.
    benchmark::RegisterBenchmark("Fiscal/GravarNota500Itens", BM_GravarNota500)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
}

} // namespace
#else
namespace {
// Without the test database support main still links, and the two calculation benchmarks run
// alone.
void registrarBanco() {}
} // namespace
#endif

int main(int argc, char** argv)
{
    zel::sys::FixarFusoHorarioLocal();
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("Fiscal/ImpostosEditor10000Itens", BM_ImpostosEditor)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("Fiscal/ImpostosPedido10000Itens", BM_ImpostosPedido)->Unit(benchmark::kMillisecond)->UseRealTime();
    // Every registration has to come before the run below, which only sees what is registered by
    // then.
    registrarBanco();
    // Takes the library's own flags, such as the filter, out of argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
