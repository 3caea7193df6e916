// Bank-slip files at 1,000, 10,000 and 100,000 titles: a Bradesco CNAB 400 remittance written to
// disk, and a return of as many paid titles read and matched to the open instalments by nosso
// número (what settlement needs before it posts). Both must grow linearly: titles/s at 100,000
// close to the rate at 1,000. With a test database server (ZELMORA_TEST_DB_*), the remittance as
// the remittance screen makes it (TRemessaBancaria::Gerar: numbers, items, marks, slips and file)
// at 1,000 and 10,000 open instalments, with its round trips per title (goal: at most 4); and the
// return through the return screen's own buttons, its list shown in its grid ("Carregar": the file
// read for the account and its titles listed; "Baixar": the paid ones settled) at 1,000, 10,000 and
// 100,000 paid titles, against an account that holds twice as many instalments settled before,
// with the round trips of each. Both must grow linearly, and the settled history must not slow
// them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <unordered_map>
#include <vector>

#include "bank_slips/vorq_boleto.h"
#include "pico_memoria.h"
#include "tests/bank_slips/cnab_fixture_bradesco.h"

#if __has_include("support/test_db.h")
#include "bank_slips/forms/frm_cadastrar_retorno.h"
#include "bank_slips/forms/lookup_conta.h"
#include "bank_slips/remessa_bancaria.h"
#include "bank_slips/retorno_bancario.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialogs.h"
#include "platform/ui/cadastro_dialogo.h"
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

// The Bradesco account 71 (CNAB 400, portfolio 09) and its customer 901, as both the remittance's
// and the return's benchmarks have them.
void contaEClienteBradesco()
{
    using zel::db::Query;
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
}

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
    contaEClienteBradesco();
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

// A company database with the Bradesco account of the return files (branch, account and CNPJ of
// teste_cnab::CedenteBradesco), `n` open slip instalments of one customer (nosso-número codes 1 to
// n) and 2n of the same account settled before (codes n + 1 to 3n); connected. Made once per size.
void prepararRetorno(int n)
{
    static QHash<int, QString> bancos;
    const auto& s = zeltest::dbServer();
    const bool novo = !bancos.contains(n);
    if (novo)
        bancos.insert(n, zeltest::createDatabase(QStringLiteral("bench_retorno_%1").arg(n)));
    zel::db::Connection::shared().close();
    zel::db::Connection::shared().setParams({s.host, s.port, bancos.value(n), s.user, s.password});
    zel::db::Connection::shared().open();
    if (!novo)
        return;
    using zel::db::Query;
    Query::execute(QStringLiteral("INSERT INTO empresa (id, razao, nome, cnpj, id_cidade, id_pais) VALUES "
                                  "(1, 'Zelmora Comercio Ltda', 'Zelmora', '11.222.333/0001-81', 1, 1)"));
    contaEClienteBradesco();
    Query::execute(QStringLiteral("INSERT INTO contas_pagar_receber (id, id_cli_for, historico, emissao, numero, tipo) "
                                  "SELECT seq, 901, CONCAT('Venda ', seq), DATE '2026-02-02', seq, 'receita' "
                                  "FROM seq_1_to_%1").arg(3 * n));
    Query::execute(QStringLiteral(
        "INSERT INTO contas_pagar_receber_parcelas (id, id_contas_pagar_receber, numero, vencimento, valor, status, "
        "total_pago, data_paga, crp_boleto, crp_id_conta, crp_codigo_nosso_numero, crp_nosso_numero) "
        "SELECT seq, seq, 1, DATE '2026-03-10' + INTERVAL (seq % 60) DAY, 100 + (seq % 997) * 1.37, "
        "IF(seq <= %1, 'Aberta', 'Banco Paga'), IF(seq <= %1, NULL, 100 + (seq % 997) * 1.37), "
        "IF(seq <= %1, NULL, DATE '2026-03-05'), 'S', 71, seq, CONCAT('09/', LPAD(seq, 11, '0')) "
        "FROM seq_1_to_%2").arg(n).arg(3 * n));
}

// A Bradesco CNAB 400 return of `n` titles, codes 1 to n, each paid in full before its due date;
// written once per size to a file of its own.
QString arquivoRetorno(int n)
{
    static QTemporaryDir pasta;
    const QString nome = pasta.filePath(QStringLiteral("CB%1.RET").arg(n));
    if (QFile::exists(nome))
        return nome;
    std::vector<teste_cnab::TituloRetornoBradesco> titulos;
    titulos.reserve(size_t(n));
    for (int i = 1; i <= n; ++i) {
        teste_cnab::TituloRetornoBradesco t;
        t.nossoNumero = QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0'));
        t.valorPago = t.valorTitulo = 100 + (i % 997) * 1.37;
        t.dataOcorrencia = QDate(2026, 3, 5);
        t.credito = QDate(2026, 3, 6);
        t.vencimento = QDate(2026, 3, 10).addDays(i % 60);
        t.numeroDocumento = QString::number(i);
        titulos.push_back(t);
    }
    QFile f(nome);
    if (f.open(QIODevice::WriteOnly))
        f.write(teste_cnab::RetornoBradesco400(teste_cnab::CedenteBradesco{}, titulos, QDate(2026, 3, 6), 1));
    return nome;
}

// The return screen shown for the account, its file typed in.
std::unique_ptr<TfrmCadastrarRetorno> telaRetorno(TVorqBoleto& boleto, const QString& arquivo)
{
    auto f = std::make_unique<TfrmCadastrarRetorno>(boleto);
    f->FormShow();
    boleto_telas::EscolherConta(f->cbConta, 71);
    f->edtArquivo->setText(arquivo);
    return f;
}

// The processor time the process has used, in seconds.
double segundosCpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// "Carregar": the file read for the account and its titles listed in the screen's grid.
void BM_RetornoCarregar(benchmark::State& state)
{
    const int n = int(state.range(0));
    prepararRetorno(n);
    const QString arquivo = arquivoRetorno(n);
    zel::ui::ScriptedDialogs dialogos;
    TVorqBoleto boleto;
    int idas = 0;
    double segundos = 0, cpu = 0, picoMB = 0, retidoKB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto f = telaRetorno(boleto, arquivo);
        const int antes = zeltest::idasEVoltas(zel::db::Connection::shared());
        bench::ZerarPico();
        const qint64 picoAntes = bench::PicoKB();
        const qint64 emUsoAntes = qint64(mallinfo2().uordblks);
        QElapsedTimer relogio;
        const double cpuAntes = segundosCpu();
        relogio.start();
        state.ResumeTiming();
        f->btnCarregar->click();
        state.PauseTiming();
        segundos = double(relogio.nsecsElapsed()) / 1e9;
        cpu = segundosCpu() - cpuAntes;
        picoMB = double(bench::PicoKB() - picoAntes) / 1024.0;
        retidoKB = double(qint64(mallinfo2().uordblks) - emUsoAntes) / 1024.0;
        idas = zeltest::idasEVoltas(zel::db::Connection::shared()) - antes - 1;
        if (f->Retorno().ContasReceber->recordCount() != n || f->Retorno().Pendentes() > 0) {
            std::fprintf(stderr, "%s\n", dialogos.texts().join(QStringLiteral(" | ")).toUtf8().constData());
            state.SkipWithError("retorno não listado por inteiro");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["titulos/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["idas"] = idas;
    // The memory the list holds per title with the screen open, and how far the process's peak
    // rose above the memory in use during the click.
    state.counters["KB_retidos/titulo"] = retidoKB / n;
    state.counters["pico_MB"] = picoMB;
    // Time at this size over the time at a tenth of it, when that size ran before in this process:
    // 10 is linear. The processor time's too, which a loaded machine disturbs less.
    static QHash<int, std::pair<double, double>> tempos;
    tempos.insert(n, {segundos, cpu});
    if (tempos.contains(n / 10) && tempos.value(n / 10).first > 0 && tempos.value(n / 10).second > 0) {
        state.counters["x_de_10x"] = segundos / tempos.value(n / 10).first;
        state.counters["x_de_10x_cpu"] = cpu / tempos.value(n / 10).second;
    }
}

// "Baixar": the paid titles listed settled as "Banco Paga" in one unit; each run's list read before
// it, and its instalments opened again after it, outside the time.
void BM_RetornoBaixar(benchmark::State& state)
{
    const int n = int(state.range(0));
    prepararRetorno(n);
    const QString arquivo = arquivoRetorno(n);
    zel::ui::ScriptedDialogs dialogos;
    TVorqBoleto boleto;
    double idas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        zel::db::Query::execute(QStringLiteral("UPDATE contas_pagar_receber_parcelas SET status = 'Aberta', "
                                               "total_pago = NULL, data_paga = NULL WHERE id <= :n"),
                                {{QStringLiteral("n"), n}});
        const auto f = telaRetorno(boleto, arquivo);
        f->btnCarregar->click();
        const int antes = zeltest::idasEVoltas(zel::db::Connection::shared());
        state.ResumeTiming();
        f->btnBaixar->click();
        state.PauseTiming();
        idas = zeltest::idasEVoltas(zel::db::Connection::shared()) - antes - 1;
        if (f->Retorno().Baixadas() != n) {
            std::fprintf(stderr, "%s\n", dialogos.lastText().toUtf8().constData());
            state.SkipWithError("títulos pagos não baixados");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["titulos/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["idas/titulo"] = idas / n;
}

void registrarBanco()
{
    zel::ui::ExibirModal() = false;
    benchmark::RegisterBenchmark("BM_RemessaPelaTela", BM_RemessaPelaTela)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMillisecond);
    using Caso = void (*)(benchmark::State&);
    const std::pair<const char*, Caso> casos[] = {{"RetornoPelaTela/Carregar", BM_RetornoCarregar},
                                                  {"RetornoPelaTela/Baixar", BM_RetornoBaixar}};
    for (const auto& [nome, caso] : casos)
        benchmark::RegisterBenchmark(nome, caso)
            ->Arg(1000)
            ->Arg(10000)
            ->Arg(100000)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
}

#else

void registrarBanco() {}

#endif

} // namespace

BENCHMARK(BM_Remessa)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Retorno)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registrarBanco();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
