// Bank-slip files at 1,000, 10,000 and 100,000 titles: a Bradesco CNAB 400 remittance written to
// disk, and a return of as many paid titles read and matched to the open instalments by nosso
// número (what settlement needs before it posts). Both must grow linearly: titles/s at 100,000
// close to the rate at 1,000. With a test database server (ZELMORA_TEST_DB_*), the remittance as
// the remittance screen makes it (TRemessaBancaria::Gerar: numbers, items, marks, slips and file)
// at 1,000 and 10,000 open instalments, with its round trips per title (goal: at most 4).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <unordered_map>
#include <vector>

#include "bank_slips/vorq_boleto.h"
#include "tests/bank_slips/cnab_fixture_bradesco.h"

#if __has_include("support/test_db.h")
#include "bank_slips/remessa_bancaria.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "support/idas_e_voltas.h"
#include "support/test_db.h"
#endif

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
    for (auto _ : state) {
        const QString arquivo = boleto.GerarRemessa(1);
        // The writer never writes through a name already taken: each run's file goes before the
        // next, outside the time measured.
        state.PauseTiming();
        QFile::remove(arquivo);
        state.ResumeTiming();
    }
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

#if __has_include("support/test_db.h")

// A company database with a Bradesco account issuing slips and `n` open slip instalments of one
// customer, their nosso-número codes drawn; connected.
void prepararRemessa(int n)
{
    static int atual = 0;
    if (atual == n)
        return;
    const auto& s = zeltest::dbServer();
    const QString banco = zeltest::createDatabase(QStringLiteral("bench_remessa_%1").arg(n));
    zel::db::Connection::shared().close();
    zel::db::Connection::shared().setParams({s.host, s.port, banco, s.user, s.password});
    zel::db::Connection::shared().open();
    atual = n;
    using zel::db::Query;
    Query::execute(QStringLiteral("INSERT INTO empresa (id, razao, nome, cnpj, id_cidade, id_pais) VALUES "
                                  "(1, 'Zelmora Ind. Ltda', 'Zelmora', '11.111.111/0001-91', 1, 1)"));
    Query::execute(QStringLiteral("INSERT INTO banco (id, banco, numero, nome, BNC_CODIGO_FEBRABAN, BNC_DIGITO, BNC_NOME) "
                                  "VALUES (90, 'Bradesco', '237', 'Bradesco', '237', '2', 'Banco Bradesco')"));
    Query::execute(QStringLiteral(
        "INSERT INTO conta (id, id_tipoconta, id_banco, nome, agencia, AGC_DIGITO, numero, CTC_DV, CTC_EMITE_BOLETO, "
        "CTC_CARTEIRA, CTC_CODIGO_CEDENTE, CTC_NUMERO_REMESSA_ATUAL, CTC_LAYOUT_REMESSA, CTC_ESPECIE_DOCUMENTO, "
        "CTC_ACEITE, CTC_NOSSO_NUMERO_ATUAL, ctc_mora_juros, ctc_multa) VALUES "
        "(71, 1, 90, 'Bradesco Cobrança', '1234', '5', '0012345', '6', 'S', '09', '4567890', 0, '0', 'DM', 0, 0, 0.0333, 2)"));
    Query::execute(QStringLiteral(
        "INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, empresa, cnpj_cpf, "
        "endereco1, numero1, bairro1, cep1) VALUES (901, 'Cliente', 'Jurídica', 'Mercado Boa Vista', "
        "'Mercado Boa Vista Ltda', '11.444.777/0001-61', 'Rua Sete', '70', 'Centro', '80010-000')"));
    Query::execute(QStringLiteral("INSERT INTO contas_pagar_receber (id, id_cli_for, historico, emissao, numero, tipo) "
                                  "SELECT seq, 901, CONCAT('Venda ', seq), DATE '2026-02-02', seq, 'receita' "
                                  "FROM seq_1_to_%1").arg(n));
    Query::execute(QStringLiteral(
        "INSERT INTO contas_pagar_receber_parcelas (id, id_contas_pagar_receber, numero, vencimento, valor, status, "
        "crp_boleto, crp_id_conta, crp_codigo_nosso_numero) SELECT seq, seq, 1, DATE '2026-03-10' + INTERVAL (seq % 60) DAY, "
        "100 + (seq % 997) * 1.37, 'Aberta', 'S', 71, seq FROM seq_1_to_%1").arg(n));
}

void BM_RemessaPelaTela(benchmark::State& state)
{
    const int n = int(state.range(0));
    prepararRemessa(n);
    zel::ui::ScriptedDialogs dialogos;
    QTemporaryDir pasta;
    zel::db::Query::execute(QStringLiteral("UPDATE conta SET CTC_CAMINHO_REMESSA = :p WHERE id = 71"),
                            {{QStringLiteral("p"), pasta.path()}});
    TVorqBoleto boleto;
    double idas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // slips never printed: each title's nosso número is formatted and stored, the dearest road
        zel::db::Query::execute(
            QStringLiteral("UPDATE contas_pagar_receber_parcelas SET crp_numero_remessa = NULL, crp_nosso_numero = NULL"));
        TRemessaBancaria remessa(boleto, zel::db::Connection::shared());
        remessa.Filtrar(71, TRemessaBancaria::pTodos, {}, {});
        for (int i = 0; i < remessa.ContasReceber->recordCount(); ++i) {
            remessa.ContasReceber->moveTo(i);
            remessa.Marcar();
        }
        const int antes = zeltest::idasEVoltas(zel::db::Connection::shared());
        state.ResumeTiming();
        const int numero = remessa.Gerar(71);
        state.PauseTiming();
        idas = zeltest::idasEVoltas(zel::db::Connection::shared()) - antes - 1;
        if (numero <= 0) {
            std::fprintf(stderr, "%s\n", dialogos.texts().join(QStringLiteral(" | ")).toUtf8().constData());
            state.SkipWithError("remessa não gerada");
            break;
        }
        QFile::remove(remessa.ArquivoGerado());
        state.ResumeTiming();
    }
    state.counters["titulos/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["idas/titulo"] = idas / n;
}

void registrarBanco()
{
    benchmark::RegisterBenchmark("BM_RemessaPelaTela", BM_RemessaPelaTela)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond);
}

#else

void registrarBanco() {}

#endif

} // namespace

BENCHMARK(BM_Remessa)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Retorno)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registrarBanco();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
