// Report engine: a listing laid out and written as PDF, 1 page and 50 pages; pages per second.
#include "platform/report/documento.h"
#include "platform/sys/fuso_horario.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace zel::report;

namespace {

// A listing with page header, column header, 40 details of 6 mm a page, summary and
// "Página x de n" footer: `paginas` pages in all.
void listagem(Relatorio& r, int paginas) {
    r.info.titulo = QStringLiteral("Listagem");
    Banda& cab = r.cabecalhoPagina(15);
    cab.rotulo(0, 2, 190, 8, QStringLiteral("Empresa Modelo Ltda"), Fonte{.pontos = 14, .negrito = true});
    Banda& col = r.cabecalhoColunas(8);
    col.rotulo(0, 1, 30, 5, QStringLiteral("Código"));
    col.rotulo(35, 1, 100, 5, QStringLiteral("Descrição"));
    col.rotulo(150, 1, 40, 5, QStringLiteral("Valor"), {}, Alinhamento::Direita);
    Banda& d = r.detalhe(6);
    d.campo(0, 0.5, 30, 5, [&r] { return QString::number(10000 + r.registroAtual()); });
    d.campo(35, 0.5, 110, 5, [&r] { return QStringLiteral("Produto de teste número %1").arg(r.registroAtual() + 1); });
    d.campo(150, 0.5, 40, 5, [&r] { return QStringLiteral("%1,50").arg(r.registroAtual() * 7); }, {}, Alinhamento::Direita);
    d.linha(0, 6, 190, 6, Caneta{.largura = 0.1});
    r.resumo(8).rotulo(0, 1, 100, 5, QStringLiteral("Fim da listagem"));
    r.rodapePagina(10).sistema(100, 3, 90, 5, QStringLiteral("Página {pagina} de {paginas}"));
    r.registros(paginas * 40 - 2);
}

void BM_ListagemPdf(benchmark::State& state) {
    const int paginas = int(state.range(0));
    int total = 0;
    for (auto _ : state) {
        Relatorio r;
        listagem(r, paginas);
        const Documento doc = renderiza(r);
        const QByteArray bytes = pdf(doc);
        benchmark::DoNotOptimize(bytes.data());
        total += doc.quantidadePaginas();
    }
    if (total != paginas * int(state.iterations())) state.SkipWithError("número de páginas inesperado");
    state.counters["paginas/s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListagemPdf)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

// Laying out alone (no PDF): what the preview pays before it draws.
void BM_ListagemLayout(benchmark::State& state) {
    const int paginas = int(state.range(0));
    int total = 0;
    for (auto _ : state) {
        Relatorio r;
        listagem(r, paginas);
        total += renderiza(r).quantidadePaginas();
    }
    state.counters["paginas/s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListagemLayout)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    zel::sys::FixarFusoHorarioLocal();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
