// The cash book and the account statement over 10,000, 100,000 and 1,000,000 instalments (a
// quarter as many accounts over four years, half of the instalments settled in cash, a fifth
// through the bank account) and one transfer for every 50 instalments, each size in a database of
// its own: one month's cash book as the screen reads it (accounts and instalments, cash transfers,
// the balance before the month), its print rows (r_caixa), and one month's statement of the bank
// account (r_extrato1). Beside them, the paid-day condition written on DATE(data_paga) as the
// screen once wrote it, which no index serves, and the balance before the month summed over the
// instalments instead of read from the daily balances. The month's rows grow with the size, so
// the times should grow no faster than the sizes. The plans (of the largest size) are printed once.
#include "principal.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#if __has_include("support/test_db.h")
#include "financial/extrato.h"
#include "financial/livro_caixa.h"
#include "platform/db/connection.h"
#include "support/test_db.h"

#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

using zel::db::Connection;
using zel::db::Query;
using namespace zel::financeiro;

namespace {

const QDate kMes1(2025, 6, 1), kMes2(2025, 6, 30);
const int kTamanhos[] = {10000, 100000, 1000000};

// Fills the database of `parcelas` instalments the first time and connects to it.
void preparar(int parcelas)
{
    static std::map<int, QString> bancos;
    static int atual = 0;
    if (atual == parcelas)
        return;
    const auto& s = zeltest::dbServer();
    const bool novo = !bancos.count(parcelas);
    if (novo)
        bancos[parcelas] = zeltest::createDatabase(QStringLiteral("bench_financeiro_%1").arg(parcelas));
    Connection::shared().close();
    Connection::shared().setParams({s.host, s.port, bancos[parcelas], s.user, s.password});
    Connection::shared().open();
    atual = parcelas;
    if (!novo)
        return;
    Query::execute(QStringLiteral("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome) VALUES "
                                  "(1,'cliente','Cliente Um'),(2,'fornecedor','Fornecedor Dois')"));
    Query::execute(QStringLiteral("INSERT INTO conta (id, id_tipoconta, id_banco, nome, valor) VALUES "
                                  "(1, 1, 1, 'Banco', 1000), (2, 1, 1, 'Outro', 0)"));
    const auto t0 = std::chrono::steady_clock::now();
    const QString contas = QString::number(parcelas / 4), todas = QString::number(parcelas),
                  transferencias = QString::number(parcelas / 50);
    // The accounts issued over four years from 2023-01-01.
    Query::execute(QStringLiteral(
        "INSERT INTO contas_pagar_receber (id, id_cli_for, historico, emissao, numero, tipo) "
        "SELECT seq, 1 + seq % 2, 'Conta', DATE '2023-01-01' + INTERVAL (seq % 1460) DAY, seq, "
        "IF(seq % 2 = 0, 'Receita', 'Despesa') FROM seq_1_to_%1").arg(contas));
    // Four instalments each, one month apart; statuses: 2/5 cash paid, 1/5 bank paid, 2/5 open.
    Query::execute(QStringLiteral(
        "INSERT INTO contas_pagar_receber_parcelas (id, id_contas_pagar_receber, numero, vencimento, valor, total_pago, "
        "data_paga, status, id_documento, id_conta) "
        "SELECT seq, (seq - 1) DIV 4 + 1, (seq - 1) % 4 + 1, "
        "DATE '2023-01-01' + INTERVAL ((((seq - 1) DIV 4 + 1) % 1460) + 30 * ((seq - 1) % 4)) DAY, "
        "10 + seq % 90, IF(seq % 5 < 3, 10 + seq % 90, NULL), "
        "IF(seq % 5 < 3, TIMESTAMP '2023-01-01 09:00:00' + INTERVAL ((((seq - 1) DIV 4 + 1) % 1460) + 30 * ((seq - 1) % 4)) DAY, NULL), "
        "CASE seq % 5 WHEN 0 THEN 'Paga' WHEN 1 THEN 'Paga' WHEN 2 THEN 'Banco Paga' ELSE 'Aberta' END, "
        "NULL, IF(seq % 5 = 2, 1 + seq % 2, NULL) FROM seq_1_to_%1").arg(todas));
    Query::execute(QStringLiteral(
        "INSERT INTO transferencia (numero, data, hitorico, valor, id_debito, id_credito, caixa_debito, caixa_credito) "
        "SELECT seq, DATE '2023-01-01' + INTERVAL (seq % 1460) DAY, 'Transferência', 50, "
        "IF(seq % 3 = 0, NULL, 1), IF(seq % 3 = 0, 1, IF(seq % 3 = 1, 2, NULL)), "
        "IF(seq % 3 = 0, 'S', 'N'), IF(seq % 3 = 2, 'S', 'N') FROM seq_1_to_%1").arg(transferencias));
    Query::execute(QStringLiteral("ANALYZE TABLE contas_pagar_receber, contas_pagar_receber_parcelas, transferencia"));
    std::printf("-- %d instalments filled in %.1f s\n", parcelas,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}

ConsultaCaixa consultaMes()
{
    FiltroCaixa f;
    f.dia1 = kMes1.toString(QStringLiteral("dd/MM/yyyy"));
    f.dia2 = kMes2.toString(QStringLiteral("dd/MM/yyyy"));
    return MontarFiltroCaixa(f);
}

void explicar(const char* titulo, const QString& sql, const QVariantMap& p = {})
{
    Query q(QStringLiteral("EXPLAIN ") + sql);
    q.bindAll(p);
    q.exec();
    std::printf("-- %s\n", titulo);
    while (q.next()) {
        QStringList l;
        for (const char* c : {"table", "type", "key", "rows", "Extra"})
            l << QLatin1String(c) + QLatin1Char('=') + q.value(QLatin1String(c)).toString();
        std::printf("   %s\n", l.join(QStringLiteral(" ")).toUtf8().constData());
    }
    std::fflush(stdout);
}

const char* const kContasMes =
    "SELECT a.id, p.numero, p.total_pago FROM contas_pagar_receber a JOIN contas_pagar_receber_parcelas p "
    "ON p.id_contas_pagar_receber=a.id WHERE p.status in ('Paga','Reembolso Paga') and a.tipo in ('receita','despesa') ";

void BM_LivroCaixaMes(benchmark::State& state)
{
    preparar(int(state.range(0)));
    const ConsultaCaixa c = consultaMes();
    int linhas = 0;
    for (auto _ : state) {
        const LivroCaixa l = CarregarLivroCaixa(c);
        linhas = l.nos.size();
        benchmark::DoNotOptimize(l.saldoFinal);
    }
    state.counters["contas"] = linhas;
}

void BM_RelatorioCaixaMes(benchmark::State& state)
{
    preparar(int(state.range(0)));
    const ConsultaCaixa c = consultaMes();
    int linhas = 0;
    for (auto _ : state)
        linhas = RelatorioCaixa(c, false).size();
    state.counters["linhas"] = linhas;
}

void BM_ExtratoMes(benchmark::State& state)
{
    preparar(int(state.range(0)));
    const ConsultaExtrato c = MontarFiltroExtrato(kMes1.toString(QStringLiteral("dd/MM/yyyy")),
                                                  kMes2.toString(QStringLiteral("dd/MM/yyyy")), 1);
    int linhas = 0;
    for (auto _ : state)
        linhas = CarregarExtrato(c).size();
    state.counters["linhas"] = linhas;
}

// The month's paid instalments with the day condition on DATE(data_paga).
void BM_ContasMesPorDATE(benchmark::State& state)
{
    preparar(int(state.range(0)));
    for (auto _ : state) {
        Query q(QLatin1String(kContasMes) + QStringLiteral("and DATE(p.data_paga) between :d1 and :d2"));
        q.bind("d1", kMes1).bind("d2", kMes2);
        q.exec();
        int n = 0;
        while (q.next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}

void BM_ContasMesPorIntervalo(benchmark::State& state)
{
    preparar(int(state.range(0)));
    for (auto _ : state) {
        Query q(QLatin1String(kContasMes) + QStringLiteral("and p.data_paga >= :d1 and p.data_paga < :d2"));
        q.bind("d1", kMes1.startOfDay()).bind("d2", kMes2.addDays(1).startOfDay());
        q.exec();
        int n = 0;
        while (q.next())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}

// The balance before the month summed over every instalment settled before it, as it was read
// before the daily balances.
const char* const kSaldoPorParcelas =
    "SELECT SUM(IF(a.tipo='receita', p.total_pago, -p.total_pago)) FROM contas_pagar_receber_parcelas p "
    "JOIN contas_pagar_receber a ON a.id = p.id_contas_pagar_receber WHERE p.data_paga < :d1 "
    "AND p.status IN ('Paga', 'Reembolso Paga') AND a.tipo IN ('receita', 'despesa')";

void BM_SaldoAntesPorParcelas(benchmark::State& state)
{
    preparar(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Query::scalar(QLatin1String(kSaldoPorParcelas), {{"d1", kMes1.startOfDay()}}));
}

void BM_SaldoAntesPorDia(benchmark::State& state)
{
    preparar(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(SaldoCaixaAntes(kMes1));
}

void BM_Planos(benchmark::State& state)
{
    preparar(int(state.range(0)));
    for (auto _ : state) {
        const QVariantMap p{{"d1", kMes1.startOfDay()}, {"d2", kMes2.addDays(1).startOfDay()}};
        explicar("cash book: accounts and paid instalments of the month",
                 QLatin1String(kContasMes) + QStringLiteral("and p.data_paga >= :d1 and p.data_paga < :d2"), p);
        explicar("the same on DATE(data_paga)",
                 QLatin1String(kContasMes) + QStringLiteral("and DATE(p.data_paga) between :d1 and :d2"),
                 {{"d1", kMes1}, {"d2", kMes2}});
        explicar("balance before the month, from the daily balances (r_caixa_saldo)",
                 QStringLiteral("SELECT SUM(valor) FROM caixa_saldo_dia WHERE dia < :d1"), {{"d1", kMes1}});
        explicar("balance before the month, summed over the instalments (as it was)",
                 QStringLiteral("SELECT SUM(p.total_pago) FROM contas_pagar_receber_parcelas p JOIN contas_pagar_receber a "
                                "ON a.id = p.id_contas_pagar_receber WHERE p.data_paga < :d1 AND p.status IN "
                                "('Paga', 'Reembolso Paga') AND a.tipo IN ('receita', 'despesa')"),
                 {{"d1", kMes1.startOfDay()}});
        explicar("statement: the account's instalments of the month (r_extrato1)",
                 QStringLiteral("SELECT p.id FROM contas_pagar_receber_parcelas p WHERE p.id_conta = 1 AND "
                                "p.data_paga >= :d1 AND p.data_paga < :d2 AND p.status IN ('Banco Paga','Banco Reem Paga')"),
                 p);
    }
}

void registrar()
{
    const std::pair<const char*, void (*)(benchmark::State&)> medidas[] = {
        {"Financeiro/LivroCaixaMes", BM_LivroCaixaMes},
        {"Financeiro/RelatorioCaixaMes", BM_RelatorioCaixaMes},
        {"Financeiro/ExtratoMes", BM_ExtratoMes},
        {"Financeiro/ContasMesPorDATE", BM_ContasMesPorDATE},
        {"Financeiro/ContasMesPorIntervalo", BM_ContasMesPorIntervalo},
        {"Financeiro/SaldoAntesPorParcelas", BM_SaldoAntesPorParcelas},
        {"Financeiro/SaldoAntesPorDia", BM_SaldoAntesPorDia},
    };
    // Size by size, so each database is filled once and read by every measure in turn.
    for (int n : kTamanhos)
        for (const auto& [nome, f] : medidas)
            benchmark::RegisterBenchmark(nome, f)->Arg(n)->Unit(benchmark::kMillisecond)->MinTime(2);
    benchmark::RegisterBenchmark("Financeiro/Planos", BM_Planos)->Arg(kTamanhos[2])->Iterations(1);
}

} // namespace
#else
namespace {
void registrar() {}
} // namespace
#endif

int main(int argc, char** argv)
{
    return bench::Executar<QCoreApplication>(argc, argv, registrar);
}
