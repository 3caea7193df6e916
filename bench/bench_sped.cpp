// A month's EFD ICMS/IPI file with 1,000, 10,000 and 100,000 NF-e documents of 5 items each (one
// in five a purchase, whose items are listed in C170), on the real database:
// - GerarArquivo: block C filled from the fiscal tables (the document query, then the totals of
//   each document and the items of each purchase) and the whole file written, blocks 0 to 9;
// - GerarArquivoEmLotes: the same in the concurrent mode, block C written every 1,000 documents
//   (the documents, items and totals read for each batch, the next ones ahead on two sessions);
// - EscreverBlocoC: the writing alone, from records already in memory;
// - RazaoEmLotes: the whole-file mode and the concurrent mode on the same month in each iteration,
//   each going first in turn, so both meet the same machine; counter lotes_por_arquivo is the
//   concurrent mode's time over the whole-file mode's (below 1: the concurrent mode is ahead). At
//   10,000 documents four iterations make each figure; run it with --benchmark_repetitions=5 (or
//   more) for the spread: the _min, _median and _max rows.
// Compare the times of the sizes: a linear run takes ten times as long for ten times the notes.
// Documents per second come out as the counter items_per_second, on wall time (most of a
// generation is spent waiting on the server, which CPU time does not see). Counter pico_MB of
// GerarArquivo and GerarArquivoEmLotes: how far the generation raises the process's peak memory
// above what was in use before it (the whole-file mode holds the month; the concurrent mode a few
// batches, the same at every size).
#include "pico_memoria.h"
#include "principal.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#if __has_include("support/test_db.h")
#include "fiscal/dm_pesquisa_fiscal.h"
#include "platform/db/connection.h"
#include "sped/efd/efd_bloco_c.h"
#include "sped/efd/efd_sped_fiscal.h"
#include "sped/geracao/geracao_bloco_c.h"
#include "support/test_db.h"
#include "support/test_support.h"

#include <QDate>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

using zel::db::Connection;
using zel::db::Query;

namespace {

constexpr int kItensPorNota = 5;

std::unique_ptr<zeltest::TempDir> gPasta;

// The month that holds `notas` documents: 1,000 in March, 10,000 in May, 100,000 in July.
QDate mesDe(int notas)
{
    if (notas <= 1000)
        return QDate(2026, 3, 1);
    return notas <= 10000 ? QDate(2026, 5, 1) : QDate(2026, 7, 1);
}

// A loading statement, run on the driver's own query: each text of hundreds of rows is sent once,
// so none is kept prepared by the session, and the process's peak memory is the generation's.
void carregar(const QString& sql)
{
    Query q;
    if (!q.raw().exec(sql))
        throw std::runtime_error(q.raw().lastError().text().toStdString());
}

// Documents and items inserted in blocks of multi-row statements (the bench measures the
// generation, not the loading).
void carregarMes(int notas, int primeiroId)
{
    const QDate mes = mesDe(notas);
    const QStringList csts = {"00", "10", "20", "41", "60", "90"};
    QStringList linhasNota, linhasItem;
    auto grava = [&](bool fim) {
        if (linhasNota.size() >= 500 || (fim && !linhasNota.isEmpty())) {
            carregar(QStringLiteral("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_MOD, NFE_SERIE, "
                                    "NFE_NNF, NFE_CHAVE, NFE_DEMI, NFE_DSAIENT, NFE_DATA_REGISTRO, NFE_PRT_ID, "
                                    "NFE_INDPAG, NFE_TRANSP_MODFRETE, NFE_FINNFE, NFE_EXTEPORANEA) VALUES ")
                     + linhasNota.join(QLatin1Char(',')));
            linhasNota.clear();
        }
        if (linhasItem.size() >= 2500 || (fim && !linhasItem.isEmpty())) {
            carregar(QStringLiteral("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_NITEM, NFI_PRD_ID, "
                                    "NFI_CFOP, NFI_UCOM, NFI_QCOM, NFI_VPROD, NFI_VDESC, NFI_CRT, NFI_ICMS_ORIG, "
                                    "NFI_ICMS_CST, NFI_ICMS_VBC, NFI_ICMS_PICMS, NFI_ICMS_VICMS, NFI_IPI_CST, "
                                    "NFI_IPI_VIPI, NFI_PIS_CST, NFI_PIS_TIPO_CALCULO, NFI_PIS_VBC, NFI_PIS_PPIS, "
                                    "NFI_PIS_VPIS, NFI_COFINS_CST, NFI_COFINS_TIPO_CALCULO, NFI_COFINS_VBC, "
                                    "NFI_COFINS_PCOFINS, NFI_COFINS_VCOFINS, NFI_TIPO_TRIBUTACAO) VALUES ")
                     + linhasItem.join(QLatin1Char(',')));
            linhasItem.clear();
        }
    };
    for (int n = 0; n < notas; ++n) {
        const int id = primeiroId + n;
        const bool compra = n % 5 == 4;
        const QString dia = mes.addDays(n % 28).toString(Qt::ISODate);
        linhasNota << QStringLiteral("(%1, 'F', %2, '55', '1', '%3', '%4', '%5', '%5', '%5', %6, %7, 9, 1, 'N')")
                          .arg(id)
                          .arg(compra ? 2 : 1)
                          .arg(id)   // a number of its own: model, series and number are unique
                          .arg(QStringLiteral("3526051111111100019155001%1").arg(id, 19, 10, QLatin1Char('0')))
                          .arg(dia)
                          .arg(1 + n % 50)
                          .arg(n % 2);
        for (int i = 1; i <= kItensPorNota; ++i) {
            const double v = 10.0 + (id * 7 + i * 13) % 500;
            linhasItem << QStringLiteral("(%1, %2, %3, %4, %5, 'UN', %6, %7, 0, 3, %8, '%9', %7, 18, %10, '50', 0, "
                                         "'01', 0, %7, 1.65, %11, '01', 0, %7, 7.6, %12, 0)")
                              .arg(id * 10 + i)
                              .arg(id)
                              .arg(i)
                              .arg(1 + (id + i) % 20)
                              .arg(compra ? 1102 : 5102)
                              .arg(1 + i % 3)
                              .arg(v, 0, 'f', 2)
                              .arg(i % 3)
                              .arg(csts[(id + i) % csts.size()])
                              .arg(v * 0.18, 0, 'f', 2)
                              .arg(v * 0.0165, 0, 'f', 2)
                              .arg(v * 0.076, 0, 'f', 2);
        }
        grava(false);
    }
    grava(true);
}

void preparar()
{
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    const QString banco = zeltest::createDatabase(QStringLiteral("bench_sped"));
    const auto& s = zeltest::dbServer();
    Connection::shared().setParams({s.host, s.port, banco, s.user, s.password});
    Connection::shared().open();
    Query::execute(QStringLiteral("INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (5102, 'Venda'), (1102, 'Compra')"));
    QStringList produtos;
    for (int p = 1; p <= 20; ++p)
        produtos << QStringLiteral("(%1, 'P%1', 'Produto %1', 'UN')").arg(p);
    Query::execute(QStringLiteral("INSERT INTO materia_prima (id, codigo, nome, uni_medida) VALUES ")
                   + produtos.join(QLatin1Char(',')));
    carregarMes(1000, 1);
    carregarMes(10000, 100001);
    carregarMes(100000, 1000001);
    gPasta = std::make_unique<zeltest::TempDir>();
}

TParametrosGeracao parametros(int notas)
{
    TParametrosGeracao p;
    p.DataInicial = mesDe(notas);
    p.DataFinal = p.DataInicial.addMonths(1).addDays(-1);
    p.Perfil = QStringLiteral("A");
    return p;
}

void abrir(TVorqSPEDFiscal& s, const TParametrosGeracao& p)
{
    s.SetPath(gPasta->path());
    s.SetArquivo(QStringLiteral("efd.txt"));
    s.SetDT_INI(p.DataInicial);
    s.SetDT_FIN(p.DataFinal);
}

// The month of `notas` documents: block C filled and the whole file written at the end.
void gerarArquivo(int notas)
{
    const TParametrosGeracao p = parametros(notas);
    TVorqSPEDFiscal s;
    abrir(s, p);
    GerarBlocoC(s, p);
    s.SaveFileTXT();
}

// The same month in the concurrent mode: block C written every 1,000 documents.
void gerarEmLotes(int notas)
{
    TParametrosGeracao p = parametros(notas);
    TVorqSPEDFiscal s;
    abrir(s, p);
    s.IniciaGeracao();
    s.WriteBloco_0();
    p.DocumentosPorLote = 1000;
    p.AposDocumentoC100 = [&s](qint64 n) {
        if (n % 1000 == 0)
            s.WriteBloco_C(false);
    };
    GerarBlocoC(s, p);
    s.WriteBloco_C(true);
    s.WriteBloco_9();
    s.CancelaGeracao();
}

void BM_GerarArquivo(benchmark::State& state)
{
    preparar();
    const int notas = int(state.range(0));
    double pico = 0;
    for (auto _ : state)
        pico = bench::PicoDe([&] { gerarArquivo(notas); });
    state.SetItemsProcessed(state.iterations() * notas);
    state.counters["bytes_arquivo"] = double(QFileInfo(gPasta->file(QStringLiteral("efd.txt"))).size());
    state.counters["pico_MB"] = pico;
}

void BM_GerarArquivoEmLotes(benchmark::State& state)
{
    preparar();
    const int notas = int(state.range(0));
    double pico = 0;
    for (auto _ : state)
        pico = bench::PicoDe([&] { gerarEmLotes(notas); });
    state.SetItemsProcessed(state.iterations() * notas);
    state.counters["pico_MB"] = pico;
}

void BM_RazaoEmLotes(benchmark::State& state)
{
    preparar();
    const int notas = int(state.range(0));
    using Relogio = std::chrono::steady_clock;
    // Each month generated once in each mode before it is first timed: the first reading of a
    // month meets the server's cold cache, which the mode that came first would pay alone.
    static std::set<int> aquecidos;
    if (aquecidos.insert(notas).second) {
        gerarArquivo(notas);
        gerarEmLotes(notas);
    }
    // Which mode goes first alternates over the iterations and the repetitions.
    static std::map<int, bool> arquivoPrimeiro;
    auto medir = [](auto&& gerar) {
        const auto t0 = Relogio::now();
        gerar();
        return Relogio::now() - t0;
    };
    Relogio::duration arquivo{}, lotes{};
    for (auto _ : state) {
        bool& primeiro = arquivoPrimeiro.try_emplace(notas, true).first->second;
        if (primeiro) {
            arquivo += medir([&] { gerarArquivo(notas); });
            lotes += medir([&] { gerarEmLotes(notas); });
        } else {
            lotes += medir([&] { gerarEmLotes(notas); });
            arquivo += medir([&] { gerarArquivo(notas); });
        }
        primeiro = !primeiro;
    }
    state.counters["lotes_por_arquivo"] = double(lotes.count()) / double(arquivo.count());
}

// The least and the greatest value over the repetitions, beside the library's mean and median.
double menor(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }
double maior(const std::vector<double>& v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); }

// The records of the month made once in memory, then only the writing timed.
void BM_EscreverBlocoC(benchmark::State& state)
{
    const int notas = int(state.range(0));
    if (!gPasta)
        gPasta = std::make_unique<zeltest::TempDir>();
    const TParametrosGeracao p = parametros(notas);
    for (auto _ : state) {
        state.PauseTiming();
        TVorqSPEDFiscal s;
        abrir(s, p);
        TBloco_C& c = s.Bloco_C();
        c.RegistroC001New().IND_MOV = imComDados;
        for (int n = 0; n < notas; ++n) {
            TRegistroC100& r = c.RegistroC100New();
            r.IND_OPER = tpSaidaPrestacao;
            r.COD_PART = QString::number(1 + n % 50);
            r.COD_MOD = QStringLiteral("55");
            r.SER = QStringLiteral("1");
            r.NUM_DOC = QString::number(n + 1);
            r.CHV_NFE = QStringLiteral("3526051111111100019155001%1").arg(n, 19, 10, QLatin1Char('0'));
            r.DT_DOC = r.DT_E_S = p.DataInicial.addDays(n % 28);
            r.VL_DOC = r.VL_MERC = zel::texto::Moeda::DeDouble(500 + n % 97);
            for (int i = 1; i <= kItensPorNota; ++i) {
                TRegistroC170& it = c.RegistroC170New();
                it.NUM_ITEM = QString::number(i);
                it.COD_ITEM = QString::number(i);
                it.QTD = i;
                it.VL_ITEM = zel::texto::Moeda::DeDouble(100);
                it.CST_ICMS = QStringLiteral("000");
                it.CFOP = QStringLiteral("5102");
            }
            c.RegistroC190New().CFOP = QStringLiteral("5102");
        }
        state.ResumeTiming();
        s.SaveFileTXT();
    }
    state.SetItemsProcessed(state.iterations() * notas);
}

void registrar()
{
    benchmark::RegisterBenchmark("GerarArquivo", BM_GerarArquivo)
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    benchmark::RegisterBenchmark("GerarArquivoEmLotes", BM_GerarArquivoEmLotes)
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
    for (const auto& [notas, iteracoes] : {std::pair{10000, 4}, std::pair{100000, 1}})
        benchmark::RegisterBenchmark("RazaoEmLotes", BM_RazaoEmLotes)
            ->Arg(notas)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(iteracoes)
            ->ComputeStatistics("min", menor)
            ->ComputeStatistics("max", maior);
    benchmark::RegisterBenchmark("EscreverBlocoC", BM_EscreverBlocoC)
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void encerrar()
{
    DestruirDMPesquisaFiscal();
    gPasta.reset();
    Connection::shared().close();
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
    return bench::Executar<QCoreApplication>(argc, argv, registrar, encerrar);
}
