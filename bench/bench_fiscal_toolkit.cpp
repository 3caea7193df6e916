// Writing, signing and verifying an NF-e-shaped document of 1, 50 and 500 items, beside one
// bare RSA-2048 signature with the same key (the floor any signed document pays).
#include "bench/chave_bench.h"
#include "fiscal_toolkit/security/dfe_ssl.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "fiscal_toolkit/xml/leitor.h"

#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace vorq;

namespace {

using bench::chave;
using bench::ssl;



QByteArray escreverNota(int itens)
{
    TGerador g;
    g.wTexto(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    g.wGrupo(QStringLiteral("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\""));
    g.wGrupo(QStringLiteral("infNFe Id=\"NFe35240311222333000181550010000000011000000017\" versao=\"4.00\""),
             QStringLiteral("A01"));
    g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    g.wCampo(tcInt, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, 35);
    g.wCampo(tcStr, QStringLiteral("B04"), QStringLiteral("natOp"), 1, 60, 1, QStringLiteral("VENDA DE MERCADORIA"));
    g.wCampo(tcInt, QStringLiteral("B08"), QStringLiteral("nNF"), 1, 9, 1, 1);
    g.wGrupo(QStringLiteral("/ide"));
    // The issuer, whose CNPJ the signing certificate carries.
    g.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
    g.wCampo(tcStr, QStringLiteral("C02"), QStringLiteral("CNPJ"), 14, 14, 1, QStringLiteral("11222333000181"));
    g.wGrupo(QStringLiteral("/emit"));
    for (int i = 1; i <= itens; ++i) {
        g.wGrupo(QStringLiteral("det nItem=\"") + QString::number(i) + QLatin1Char('"'), QStringLiteral("H01"));
        g.wGrupo(QStringLiteral("prod"), QStringLiteral("I01"));
        g.wCampo(tcStr, QStringLiteral("I02"), QStringLiteral("cProd"), 1, 60, 1, QStringLiteral("P") + QString::number(i));
        g.wCampo(tcStr, QStringLiteral("I04"), QStringLiteral("xProd"), 1, 120, 1,
                 QStringLiteral("Produto de teste número ") + QString::number(i) + QStringLiteral(" & cia"));
        g.wCampo(tcStr, QStringLiteral("I05"), QStringLiteral("NCM"), 2, 8, 1, QStringLiteral("84713012"));
        g.wCampo(tcDe4, QStringLiteral("I10"), QStringLiteral("qCom"), 1, 15, 1, 2.5);
        g.wCampo(tcDe10, QStringLiteral("I10a"), QStringLiteral("vUnCom"), 1, 21, 1, 19.9);
        g.wCampo(tcDe2, QStringLiteral("I11"), QStringLiteral("vProd"), 1, 15, 1, 49.75);
        g.wGrupo(QStringLiteral("/prod"));
        g.wGrupo(QStringLiteral("/det"));
    }
    g.wGrupo(QStringLiteral("total"), QStringLiteral("W01"));
    g.wCampo(tcDe2, QStringLiteral("W16"), QStringLiteral("vNF"), 1, 15, 1, 49.75 * itens);
    g.wGrupo(QStringLiteral("/total"));
    g.wGrupo(QStringLiteral("/infNFe"));
    g.wGrupo(QStringLiteral("/NFe"));
    // The document's UTF-8 bytes, as the signing layer takes them.
    return g.ArquivoFormatoXML.toUtf8();
}

void BM_AssinaturaRSA2048(benchmark::State& st)
{
    for (auto _ : st)
        bench::AssinaturaNua();
}
BENCHMARK(BM_AssinaturaRSA2048)->Unit(benchmark::kMicrosecond);

void BM_EscreverNota(benchmark::State& st)
{
    for (auto _ : st)
        benchmark::DoNotOptimize(escreverNota(int(st.range(0))));
}
BENCHMARK(BM_EscreverNota)->Arg(1)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_EscreverEAssinarNota(benchmark::State& st)
{
    ssl();
    for (auto _ : st) {
        const QByteArray r = ssl().Assinar(escreverNota(int(st.range(0))), "NFe", "infNFe");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_EscreverEAssinarNota)->Arg(1)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_VerificarNota(benchmark::State& st)
{
    const QByteArray assinada = ssl().Assinar(escreverNota(int(st.range(0))), "NFe", "infNFe");
    QString msg;
    if (!ssl().VerificarAssinatura(assinada, msg, "infNFe"))
        throw std::runtime_error(msg.toStdString());
    for (auto _ : st) {
        const bool ok = ssl().VerificarAssinatura(assinada, msg, "infNFe");
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_VerificarNota)->Arg(1)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// A field holding many hexadecimal character references, read as text: the work should grow
// with the number of references (10,000 vs 100,000: about x10).
void BM_LerCampoComReferencias(benchmark::State& st)
{
    QString campo;
    for (int i = 0; i < st.range(0); ++i)
        campo += QStringLiteral("&#x41;");
    vorq::TLeitor L;
    L.Grupo = QStringLiteral("<infAdic><infCpl>") + campo + QStringLiteral("</infCpl></infAdic>");
    for (auto _ : st) {
        const QString v = L.rCampo(tcStr, QStringLiteral("infCpl")).toString();
        benchmark::DoNotOptimize(v);
    }
    st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_LerCampoComReferencias)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
