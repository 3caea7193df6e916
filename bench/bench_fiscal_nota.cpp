// Saving a 500-item note: every item takes its key from the named sequence and its number under
// the note's lock, and is inserted with the data module's insert statement. In one unit of work
// (as the order creation and the import save a note: the numbers reserved once, the note locked
// until the unit ends) beside the same items each committed alone (each reserving its number).
// Items per second come out as the counter items_per_second.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#if __has_include("support/test_db.h")
#include "app/util_sequencias.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "platform/db/connection.h"
#include "support/test_db.h"

#include <QDate>

using zel::db::Connection;
using zel::db::Query;

namespace {

constexpr int kItens = 500;

void preparar()
{
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    const QString banco = zeltest::createDatabase(QStringLiteral("bench_fiscal_nota"));
    const auto& s = zeltest::dbServer();
    Connection::shared().setParams({s.host, s.port, banco, s.user, s.password});
    Connection::shared().open();
    Query::execute(QStringLiteral("INSERT INTO materia_prima (id, codigo, nome) VALUES (1, 'P1', 'Produto')"));
}

int novaNota()
{
    static int id = 0;
    ++id;
    DMManutencaoFiscal().sqlNotaFiscalInserir({{QStringLiteral("NFE_ID"), id},
                                               {QStringLiteral("NFE_STATUS"), QStringLiteral("A")},
                                               {QStringLiteral("NFE_TPNF"), 1},
                                               {QStringLiteral("NFE_PRT_ID"), 1},
                                               {QStringLiteral("NFE_CFOP"), 5102},
                                               {QStringLiteral("NFE_DEMI"), QDate(2026, 3, 10)}});
    return id;
}

void salvarItem(int nota, int k, int numero, Connection& c)
{
    auto& dm = DMManutencaoFiscal();
    const int id = TUtil::GetSequence(QStringLiteral("gen_nota_fiscal_item_id"), false, c);
    const double preco = 10.0 + k % 17;
    dm.sqlNotaFiscalItemInserir({{QStringLiteral("NFI_ID"), id},
                                 {QStringLiteral("NFI_NFE_ID"), nota},
                                 {QStringLiteral("NFI_NITEM"), numero},
                                 {QStringLiteral("NFI_PRD_ID"), 1},
                                 {QStringLiteral("NFI_CFOP"), 5102},
                                 {QStringLiteral("NFI_NCM"), QStringLiteral("73181500")},
                                 {QStringLiteral("NFI_UCOM"), QStringLiteral("UN")},
                                 {QStringLiteral("NFI_QCOM"), 2.0},
                                 {QStringLiteral("NFI_VUNCOM"), preco},
                                 {QStringLiteral("NFI_VPROD"), 2.0 * preco},
                                 {QStringLiteral("NFI_ICMS_CST"), QStringLiteral("00")},
                                 {QStringLiteral("NFI_ICMS_VBC"), 2.0 * preco},
                                 {QStringLiteral("NFI_ICMS_PICMS"), 18.0},
                                 {QStringLiteral("NFI_ICMS_VICMS"), 0.36 * preco},
                                 {QStringLiteral("NFI_PIS_CST"), QStringLiteral("01")},
                                 {QStringLiteral("NFI_COFINS_CST"), QStringLiteral("01")},
                                 {QStringLiteral("NFI_ATUALIZAR_ESTOQUE"), QStringLiteral("S")},
                                 {QStringLiteral("NFI_CALCULO_AUTOMATICO"), QStringLiteral("S")},
                                 {QStringLiteral("NFI_INDTOT"), 1}},
                                c);
}

void BM_NotaUmaTransacao(benchmark::State& state)
{
    preparar();
    Connection& c = Connection::shared();
    for (auto _ : state) {
        const int nota = novaNota();
        zel::db::runUnit(c, [&] {
            const int primeiro = DMManutencaoFiscal().ReservarItemNotaFiscal(nota, c);
            for (int k = 0; k < kItens; ++k)
                salvarItem(nota, k, primeiro + k, c);
        });
    }
    state.SetItemsProcessed(state.iterations() * kItens);
}

void BM_NotaItemPorItem(benchmark::State& state)
{
    preparar();
    Connection& c = Connection::shared();
    for (auto _ : state) {
        const int nota = novaNota();
        for (int k = 0; k < kItens; ++k)
            zel::db::runUnit(c, [&] { salvarItem(nota, k, DMManutencaoFiscal().ReservarItemNotaFiscal(nota, c), c); });
    }
    state.SetItemsProcessed(state.iterations() * kItens);
}

void registrar()
{
    benchmark::RegisterBenchmark("NotaFiscal/Salvar500Itens/UmaTransacao", BM_NotaUmaTransacao)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(5);
    benchmark::RegisterBenchmark("NotaFiscal/Salvar500Itens/ItemPorItem", BM_NotaItemPorItem)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(2);
}

void encerrar()
{
    DestruirDMManutencaoFiscal();
}

} // namespace
#else
namespace {
void registrar() {}
void encerrar() {}
} // namespace
#endif

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registrar();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    encerrar();
    return 0;
}
