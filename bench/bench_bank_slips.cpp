// Bank-slip files at 1,000, 10,000 and 100,000 titles: a Bradesco CNAB 400 remittance written to
// disk, and a return of as many paid titles read and matched to the open instalments by nosso
// número (what settlement needs before it posts). Both must grow linearly: titles/s at 100,000
// close to the rate at 1,000.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <unordered_map>
#include <vector>

#include "bank_slips/vorq_boleto.h"
#include "tests/bank_slips/cnab_fixture_bradesco.h"

using namespace vorq;

namespace {

void PrepararCedente(TVorqBoleto& b)
{
    b.Banco().setTipoCobranca(cobBradesco);
    TVorqCedente& c = b.Cedente();
    c.Nome = QStringLiteral("Zelmora Comercio Ltda");
    c.CodigoCedente = QStringLiteral("4567890");
    c.setAgencia(QStringLiteral("1234"));
    c.AgenciaDigito = QStringLiteral("5");
    c.setConta(QStringLiteral("12345"));
    c.ContaDigito = QStringLiteral("6");
    c.setCNPJCPF(QStringLiteral("11222333000181"));
}

void BM_Remessa(benchmark::State& state)
{
    const int n = int(state.range(0));
    QTemporaryDir pasta;
    TVorqBoleto boleto;
    PrepararCedente(boleto);
    boleto.DirArqRemessa = pasta.path();
    boleto.NomeArqRemessa = QStringLiteral("bench.rem");
    for (int i = 0; i < n; ++i) {
        TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("09"));
        t.setNossoNumero(QString::number(i + 1));
        t.NumeroDocumento = QStringLiteral("NF%1").arg(i + 1);
        t.SeuNumero = QString::number(i + 1);
        t.setVencimento(QDate(2025, 4, 10).addDays(i % 60));
        t.DataDocumento = QDate(2025, 3, 20);
        t.ValorDocumento = 100 + (i % 997) * 1.37;
        t.Sacado.Pessoa = pJuridica;
        t.Sacado.CNPJCPF = QStringLiteral("11444777000161");
        t.Sacado.NomeSacado = QStringLiteral("Cliente %1 Ltda").arg(i);
        t.Sacado.Logradouro = QStringLiteral("Rua das Flores");
        t.Sacado.Numero = QString::number(i % 500);
        t.Sacado.Cidade = QStringLiteral("Curitiba");
        t.Sacado.UF = QStringLiteral("PR");
        t.Sacado.CEP = QStringLiteral("80010000");
        if (i % 10 == 0)
            t.Mensagem = QStringList{QStringLiteral("Linha 1"), QStringLiteral("Linha 2")};
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(boleto.GerarRemessa(1));
    state.counters["titulos/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Retorno(benchmark::State& state)
{
    const int n = int(state.range(0));
    std::vector<teste_cnab::TituloRetornoBradesco> titulos;
    titulos.reserve(size_t(n));
    // Open instalments by nosso número, as settlement looks them up.
    std::unordered_map<QString, int> abertas;
    for (int i = 0; i < n; ++i) {
        teste_cnab::TituloRetornoBradesco t;
        t.nossoNumero = QStringLiteral("%1").arg(i + 1, 11, 10, QLatin1Char('0'));
        t.ocorrencia = i % 20 == 0 ? 2 : 6;
        t.valorPago = t.valorTitulo = 100 + (i % 997) * 1.37;
        t.dataOcorrencia = QDate(2025, 3, 24);
        t.credito = QDate(2025, 3, 25);
        t.vencimento = QDate(2025, 3, 20);
        t.numeroDocumento = QStringLiteral("NF%1").arg(i + 1);
        titulos.push_back(t);
        abertas.emplace(t.nossoNumero, i);
    }
    QByteArray arquivo = teste_cnab::RetornoBradesco400(teste_cnab::CedenteBradesco{}, titulos);
    TVorqBoleto boleto;
    PrepararCedente(boleto);
    int liquidados = 0;
    for (auto _ : state) {
        QBuffer b(&arquivo);
        b.open(QIODevice::ReadOnly);
        boleto.LerRetorno(&b);
        liquidados = 0;
        double total = 0;
        for (int i = 0; i < boleto.ListadeBoletos().Count(); ++i) {
            const TVorqTitulo& t = boleto.ListadeBoletos()[i];
            if (t.OcorrenciaOriginal.Tipo != toRetornoLiquidado)
                continue;
            const auto it = abertas.find(t.NossoNumero());
            if (it == abertas.end())
                continue;
            ++liquidados;
            total += t.ValorRecebido;
        }
        benchmark::DoNotOptimize(total);
    }
    if (boleto.ListadeBoletos().Count() != n)
        state.SkipWithError("títulos lidos diferem dos gerados");
    state.counters["titulos/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["liquidados"] = liquidados;
}

} // namespace

BENCHMARK(BM_Remessa)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Retorno)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
