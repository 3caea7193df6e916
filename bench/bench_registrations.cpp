// The customer list on a fresh database at 1,000 and at 100,000 parties: the first page as the
// list opens it (capped count, then the page's ids and rows), a search with one hit (count and
// page, through the trigram side index) and one full scan of the searched columns with the same
// LIKE, which the search must beat by half. The statements the list used before (LIMIT over the
// filtered table and an uncapped COUNT) run beside them. Ratios come out as counters of the last
// benchmark; the query plans of the page and search statements are printed once.
#include "principal.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#if __has_include("support/test_db.h")
#include "platform/db/connection.h"
#include "registrations/parties/dm_participantes.h"
#include "registrations/parties/participante.h"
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

constexpr int kPorPagina = 50;
// The one party whose name holds this word.
const QString kPalavraUnica = QStringLiteral("Quixadá");
const QString kPesquisaUnica = QStringLiteral("quixad");

std::map<std::string, double>& tempos()
{
    static std::map<std::string, double> t;
    return t;
}

int linhasAtuais = 0;

// Parties 1..n: names from common first names and surnames, so trigrams repeat as they do in a
// real register; a third of them are "todos", a few suppliers. Multi-row inserts, one transaction.
void preencherAte(int n)
{
    static const QStringList nomes = {"Ana", "João", "Maria", "José", "Paulo", "Carla", "Pedro", "Lúcia", "Marcos",
                                      "Fernanda", "Rafael", "Juliana", "Tiago", "Beatriz", "André", "Camila"};
    static const QStringList sobrenomes = {"Silva", "Souza", "Oliveira", "Santos", "Pereira", "Costa", "Rodrigues",
                                           "Almeida", "Nascimento", "Lima", "Araújo", "Fernandes", "Carvalho", "Gomes"};
    zel::db::Transaction t;
    const int lote = 500;
    for (int inicio = linhasAtuais + 1; inicio <= n; inicio += lote) {
        QStringList valores;
        QVariantMap p;
        for (int i = inicio; i < inicio + lote && i <= n; ++i) {
            const QString tipo = i % 3 == 0 ? QStringLiteral("todos") : (i % 7 == 0 ? QStringLiteral("fornecedor") : QStringLiteral("cliente"));
            QString nome = nomes[i % nomes.size()] + QLatin1Char(' ') + sobrenomes[(i / 16) % sobrenomes.size()] +
                           QLatin1Char(' ') + sobrenomes[(i / 224) % sobrenomes.size()];
            if (i == 777)
                nome += QLatin1Char(' ') + kPalavraUnica;
            const QString empresa = sobrenomes[(i / 7) % sobrenomes.size()] + QStringLiteral(" Comércio %1 Ltda").arg(i % 500);
            const QString doc = QStringLiteral("%1").arg(qint64(10000000000000LL) + qint64(i) * 7919, 14, 10, QLatin1Char('0'));
            const QString k = QString::number(i);
            valores << QStringLiteral("(:i%1, :t%1, :n%1, :e%1, :d%1)").arg(k);
            p.insert(QStringLiteral("i") + k, i);
            p.insert(QStringLiteral("t") + k, tipo);
            p.insert(QStringLiteral("n") + k, nome);
            p.insert(QStringLiteral("e") + k, empresa);
            p.insert(QStringLiteral("d") + k, doc);
        }
        Query::execute(QStringLiteral("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome, empresa, "
                                      "cnpj_cpf) VALUES ") + valores.join(QStringLiteral(", ")),
                       p);
    }
    t.commit();
    linhasAtuais = n;
    Query::execute(QStringLiteral("ANALYZE TABLE clientes_fornecedores_colaboradores, clifor_trigramas"));
}

void conectar()
{
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    const QString banco = zeltest::createDatabase(QStringLiteral("bench_lista"));
    const auto& s = zeltest::dbServer();
    Connection::shared().setParams({s.host, s.port, banco, s.user, s.password});
    Connection::shared().open();
}

void explicar(const char* titulo, const listas::Consulta& c)
{
    Query q(QStringLiteral("EXPLAIN ") + c.sql);
    q.bindAll(c.params);
    q.exec();
    std::printf("-- %s\n%s\n", titulo, c.sql.toUtf8().constData());
    while (q.next()) {
        QStringList l;
        for (int i = 0; i < q.record().count(); ++i)
            l << q.record().fieldName(i) + QLatin1Char('=') + q.value(i).toString();
        std::printf("   %s\n", l.join(QStringLiteral(" ")).toUtf8().constData());
    }
    std::fflush(stdout);
}

// The mean of the best of five batches: other work on the machine shows as slow batches.
template <class F> void medir(benchmark::State& state, const std::string& nome, F&& f)
{
    for (auto _ : state)
        f();
    double ms = 1e99;
    for (int lote = 0; lote < 5; ++lote) {
        const auto inicio = std::chrono::steady_clock::now();
        const int voltas = 20;
        for (int i = 0; i < voltas; ++i)
            f();
        ms = std::min(ms, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count() / voltas);
    }
    tempos()[nome] = ms;
    state.counters["ms"] = ms;
}

void BM_PrimeiraPagina(benchmark::State& state, int n)
{
    conectar();
    preencherAte(n);
    auto& dm = DM_Participantes();
    medir(state, "primeira_" + std::to_string(n), [&] {
        benchmark::DoNotOptimize(dm.ContarPagina(TipoListaParticipante::Cliente, QString()));
        dm.AbrirPagina(TipoListaParticipante::Cliente, QString(), 0, kPorPagina);
    });
    state.counters["linhas"] = dm.CDS_Clientes->recordCount();
}

void BM_PesquisaUmAcerto(benchmark::State& state, int n)
{
    conectar();
    preencherAte(n);
    auto& dm = DM_Participantes();
    qint64 total = 0;
    medir(state, "pesquisa_" + std::to_string(n), [&] {
        total = dm.ContarPagina(TipoListaParticipante::Cliente, kPesquisaUnica);
        dm.AbrirPagina(TipoListaParticipante::Cliente, kPesquisaUnica, 0, kPorPagina);
    });
    state.counters["acertos"] = double(total);
    if (total != 1 || dm.CDS_Clientes->recordCount() != 1)
        state.SkipWithError("the search must find exactly one party");
}

// A search many parties answer (one surname in fourteen): the trigram candidates are many.
void BM_PesquisaComum(benchmark::State& state, int n)
{
    conectar();
    preencherAte(n);
    auto& dm = DM_Participantes();
    qint64 total = 0;
    medir(state, "comum_" + std::to_string(n), [&] {
        total = dm.ContarPagina(TipoListaParticipante::Cliente, QStringLiteral("oliveira"));
        dm.AbrirPagina(TipoListaParticipante::Cliente, QStringLiteral("oliveira"), 0, kPorPagina);
    });
    state.counters["acertos"] = double(total);
}

// One pass over the searched columns of the whole table with the same LIKE.
void BM_VarreduraCompleta(benchmark::State& state, int n)
{
    conectar();
    preencherAte(n);
    const QString p = participantes::PadraoContem(kPesquisaUnica);
    medir(state, "varredura_" + std::to_string(n), [&] {
        benchmark::DoNotOptimize(Query::scalar(
            QStringLiteral("SELECT COUNT(*) FROM clientes_fornecedores_colaboradores WHERE nome LIKE :a ESCAPE '\\\\' "
                           "OR empresa LIKE :b ESCAPE '\\\\' OR cnpj_cpf LIKE :c ESCAPE '\\\\'"),
            {{QStringLiteral("a"), p}, {QStringLiteral("b"), p}, {QStringLiteral("c"), p}}));
    });
}

// The statements of the list as it was: the page as a LIMIT over the filtered table (by the type
// index) and an uncapped COUNT with the contains filter, both on every page.
void BM_ListaAnterior(benchmark::State& state, int n, const QString& pesquisa, const std::string& nome)
{
    conectar();
    preencherAte(n);
    const QString p = participantes::PadraoContem(pesquisa);
    const QString filtro = QStringLiteral("((tipo_cadastro = 'cliente') or (tipo_cadastro = 'todos')) and (nome LIKE :p1 "
                                          "ESCAPE '\\\\' or empresa LIKE :p2 ESCAPE '\\\\' or cnpj_cpf LIKE :p3 ESCAPE '\\\\')");
    const QVariantMap params {{QStringLiteral("p1"), p}, {QStringLiteral("p2"), p}, {QStringLiteral("p3"), p}};
    medir(state, nome + std::to_string(n), [&] {
        Query q(QStringLiteral("SELECT * FROM clientes_fornecedores_colaboradores WHERE ") + filtro +
                QStringLiteral(" LIMIT 0, %1").arg(kPorPagina));
        q.bindAll(params);
        q.exec();
        while (q.next())
            benchmark::DoNotOptimize(q.value(0));
        benchmark::DoNotOptimize(
            Query::scalar(QStringLiteral("SELECT COUNT(id) AS total FROM clientes_fornecedores_colaboradores WHERE ") + filtro,
                          params));
    });
}

void BM_Razoes(benchmark::State& state)
{
    for (auto _ : state) {
    }
    auto& t = tempos();
    auto razao = [&](const std::string& a, const std::string& b) {
        return t.count(a) && t.count(b) && t[b] > 0 ? t[a] / t[b] : 0.0;
    };
    state.counters["primeira_100k_sobre_1k"] = razao("primeira_100000", "primeira_1000");
    state.counters["pesquisa_100k_sobre_varredura_100k"] = razao("pesquisa_100000", "varredura_100000");
    state.counters["anterior_primeira_100k_sobre_1k"] = razao("anterior_primeira_100000", "anterior_primeira_1000");
    state.counters["anterior_pesquisa_100k_sobre_varredura"] = razao("anterior_pesquisa_100000", "varredura_100000");
    state.counters["primeira_100k_anterior_sobre_nova"] = razao("anterior_primeira_100000", "primeira_100000");
    state.counters["pesquisa_100k_anterior_sobre_nova"] = razao("anterior_pesquisa_100000", "pesquisa_100000");
    state.counters["comum_100k_anterior_sobre_nova"] = razao("anterior_comum_100000", "comum_100000");
}

void BM_Planos(benchmark::State& state)
{
    for (auto _ : state) {
    }
    explicar("page ids, no search", TDM_Participantes::ConsultaIdsPagina(TipoListaParticipante::Cliente, QString(), 0, kPorPagina));
    explicar("count, no search", TDM_Participantes::ConsultaContagem(TipoListaParticipante::Cliente, QString()));
    explicar("page ids, search", TDM_Participantes::ConsultaIdsPagina(TipoListaParticipante::Cliente, kPesquisaUnica, 0, kPorPagina));
    explicar("count, search", TDM_Participantes::ConsultaContagem(TipoListaParticipante::Cliente, kPesquisaUnica));
}

void registrar()
{
    for (int n : {1000, 100000}) {
        const std::string s = std::to_string(n);
        benchmark::RegisterBenchmark(("ListaClientes/PrimeiraPagina/" + s).c_str(), BM_PrimeiraPagina, n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ListaClientes/PesquisaUmAcerto/" + s).c_str(), BM_PesquisaUmAcerto, n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ListaClientes/PesquisaComum/" + s).c_str(), BM_PesquisaComum, n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ListaClientes/VarreduraCompleta/" + s).c_str(), BM_VarreduraCompleta, n)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ListaClientes/AnteriorPrimeiraPagina/" + s).c_str(), BM_ListaAnterior, n,
                                     QString(), std::string("anterior_primeira_"))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ListaClientes/AnteriorPesquisa/" + s).c_str(), BM_ListaAnterior, n,
                                     kPesquisaUnica, std::string("anterior_pesquisa_"))
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("ListaClientes/AnteriorPesquisaComum/" + s).c_str(), BM_ListaAnterior, n,
                                     QStringLiteral("oliveira"), std::string("anterior_comum_"))
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("ListaClientes/Planos", BM_Planos)->Iterations(1);
    benchmark::RegisterBenchmark("ListaClientes/Razoes", BM_Razoes)->Iterations(1);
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
