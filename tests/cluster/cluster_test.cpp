// Counters, party saves and note saves from two processes on each of two servers at once. Against a Galera
// cluster (ZELMORA_TEST_CLUSTER_PORTS="node1,node2", set by test.sh) every save is certified by the
// cluster and many conflict; against the plain test server both "nodes" are the same server. Either
// way: every number handed out is distinct and stored, no failure reaches the user, and every save
// reported as done is in the table on both nodes. On the cluster, node 2 is also cut off from the
// others, and killed while they save, and comes back.
#include "app/util_sequencias.h"
#include "commercial/importacao/importacao_venda.h"
#include "commercial/pedido/dm_manutencao_comercial.h"
#include "fiscal/dm_manutencao_fiscal.h"
#include "fiscal/notas_pedido.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/dialogs/dialogs.h"
#include "registrations/parties/participante.h"
#include "support/test_db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <functional>
#include <thread>

using zel::db::Connection;
using zel::db::DataSet;
using zel::db::Query;

namespace {

QList<int> portasDosNos()
{
    QList<int> portas;
    for (const QString& p : qEnvironmentVariable("ZELMORA_TEST_CLUSTER_PORTS").split(',', Qt::SkipEmptyParts))
        portas << p.trimmed().toInt();
    if (portas.size() < 2)
        portas = {zeltest::dbServer().port, zeltest::dbServer().port};
    return portas;
}

bool ehCluster()
{
    const QList<int> p = portasDosNos();
    return p[0] != p[1];
}

zel::db::ConnectionParams parametros(const QString& banco, int porta)
{
    const auto& s = zeltest::dbServer();
    return {s.host, porta, banco, s.user, s.password};
}

// A read on a node sees every write the cluster certified before it (a plain server ignores it).
void esperarReplicacao(Connection& c)
{
    QSqlQuery(c.database()).exec("SET SESSION wsrep_sync_wait = 1");
}

// A read the cluster rolled back for a schema change made meanwhile (another run's cases making
// their own databases) is read again.
QVariant lerSemConflito(const QString& sql, Connection& c)
{
    for (int tentativa = 1;; ++tentativa) {
        try {
            return Query::scalar(sql, {}, c);
        } catch (const zel::db::DbError& e) {
            if (!zel::db::ehConflitoRepetivel(e.code()) || tentativa == 20)
                throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(50 * tentativa));
        }
    }
}

// A worker's arguments, the comma-separated value of its variable, with the shared connection
// opened on the database and port they begin with.
QStringList argumentosDoTrabalhador(const char* variavel)
{
    const QStringList a = qEnvironmentVariable(variavel).split(',');
    if (a.size() >= 2) {
        Connection::shared().setParams(parametros(a[0], a[1].toInt()));
        Connection::shared().open();
    }
    return a;
}

// When the worker's current call began: a failure it prints says how far into the call it came,
// which tells a unit that gave up after its patience from a cluster that stood still.
QElapsedTimer& chamadaAtual()
{
    static QElapsedTimer inicio;
    return inicio;
}

// A failure of the worker's current call, as "@@ ERR text [N ms]".
void relatarErro(const QString& texto)
{
    printf("@@ ERR %s [%lld ms]\n", qPrintable(QString(texto).replace('\n', ' ')),
           chamadaAtual().isValid() ? static_cast<long long>(chamadaAtual().elapsed()) : -1LL);
}

// Each box a worker's call showed (but the one it expects), as a failure.
void relatarCaixas(zel::ui::ScriptedDialogs& dialogos, const QString& esperada = {})
{
    for (const QString& t : dialogos.texts())
        if (t != esperada)
            relatarErro(t);
    dialogos.clear();
}

// The dataset a worker saves new parties through.
void abrirParticipantes(DataSet& ds)
{
    ds.setSql("SELECT id, nome, tipo_cadastro FROM clientes_fornecedores_colaboradores WHERE 1 = 0");
    ds.setUpdateTable("clientes_fornecedores_colaboradores", {"id"});
    ds.setApplyOnPost(true, false);
    ds.open();
}

// One call of a worker on the shared connection: a number from a sequence, one from a counter and
// a new party named nome, each printed once handed out ("@@ SEQ v", "@@ INC v", "@@ PRT id nome").
void umaChamada(DataSet& ds, const QString& nome)
{
    auto relatar = [&](const char* tipo, const QVariant& v) {
        printf("@@ %s %s\n", tipo, qPrintable(v.toString()));
    };
    relatar("SEQ", TUtil::GetSequence("GEN_VENDA_ID", true));
    relatar("INC", TUtil::Incrementar(Connection::shared(), "CLUSTER"));
    ds.insert();
    ds.setValue("nome", nome);
    ds.setValue("tipo_cadastro", "cliente");
    const int id = participantes::SalvarParticipante(ds);
    relatar("PRT", QString("%1 %2").arg(id).arg(nome));
}

// What a note needs, written through node 1: places, the CFOP, a customer in MG (11) and a seller
// (13), the company in SP, a product (1), and the NF parameters (model 55, series 1, exit notes,
// numbered from 1).
void cadastrosDeNotas(Connection& c)
{
    for (const char* sql :
         {"INSERT INTO pais (id, sigla, nome, ibge) VALUES (1, 'BR', 'Brasil', '1058')",
          "INSERT INTO estados (id, uf, nome, ibge) VALUES (1, 'SP', 'São Paulo', '35'), (2, 'MG', 'Minas Gerais', '31')",
          "INSERT INTO cidades (id, id_estado, nome, ibge) VALUES (1, 1, 'Campinas', '3509502'), "
          "(2, 2, 'Uberlândia', '3170206')",
          "INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (5102, 'Venda de mercadoria')",
          "INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, cnpj_cpf, endereco1, "
          "id_cidade1, id_pais1, end_nfe, PRT_INDICADO_IE) VALUES (11, 'cliente', 'Física', 'Cliente MG', "
          "'123.456.789-09', 'Rua B', 2, 1, 'Endereço 1', 9), (13, 'vendedor', 'Física', 'Vendedora', NULL, NULL, "
          "NULL, NULL, NULL, NULL)",
          "INSERT INTO empresa (id, razao, nome, cnpj, id_cidade, id_pais, EMP_CRT) VALUES "
          "(1, 'Zelmora Ind. Ltda', 'Zelmora', '11.111.111/0001-91', 1, 1, 3)",
          "INSERT INTO materia_prima (id, codigo, nome, uni_medida, PTR_NCM, controlar_lote, f_movimenta_estoque) "
          "VALUES (1, 'P1', 'Parafuso', 'UN', '73181500', 'N', 'N')",
          "INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID, PNF_CFOP, PNF_INDPAG, PNF_MOD, PNF_SERIE, PNF_TPNF, PNF_TPEMIS, "
          "PNF_FINNFE, PNF_IDDEST, PNF_INDFINAL, PNF_TRANSP_MODFRETE, PNF_NUMERO_MOD, PNF_NUMERO_CODIGO_ATUAL) "
          "VALUES (1, 5102, 1, '55', '1', 1, 1, 1, 2, 1, 9, '55', 0)"})
        Query::execute(sql, {}, c);
}

// A worker: this program again, running one disabled ClusterWorker case with its orders in an
// environment variable.
std::unique_ptr<QProcess> iniciarTrabalhador(const char* caso, const char* variavel, const QString& valor)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(variavel, valor);
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_filter=ClusterWorker.%1").arg(caso), "--gtest_also_run_disabled_tests"});
    return p;
}

// The "@@ " lines the workers printed, without the mark, once each has ended well.
QStringList saidaDosTrabalhadores(std::vector<std::unique_ptr<QProcess>>& procs)
{
    QStringList linhas;
    for (auto& p : procs) {
        EXPECT_TRUE(p->waitForFinished(480000)) << "a worker did not finish";
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QByteArray& linha : p->readAllStandardOutput().split('\n'))
            if (linha.startsWith("@@ "))
                linhas << QString::fromUtf8(linha.mid(3));
    }
    return linhas;
}

// On a cluster a schema change runs in the cluster's single order and holds every node until it
// is done: a read waiting for its node to catch up, or a commit, waits on any database, and past
// the cluster's wait it fails with "Lock wait timeout exceeded". The cases' databases are
// therefore made before the suite (test.sh runs ClusterWorker.DISABLED_PrepararBancos), one for
// each case, named by the case's place in the suite and holding one row the case takes once; none
// is dropped while the suite runs (the test cluster goes with its folder). A case run on its own,
// or run again, makes and drops a database of its own, as on the plain server.

// The suite's cases, in their order, and the prepared database of each.
QStringList casosDoCluster()
{
    QStringList casos;
    const ::testing::UnitTest& u = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < u.total_test_suite_count(); ++i)
        if (std::string(u.GetTestSuite(i)->name()) == "ClusterTest")
            for (int j = 0; j < u.GetTestSuite(i)->total_test_count(); ++j)
                casos << QString::fromStdString(u.GetTestSuite(i)->GetTestInfo(j)->name());
    return casos;
}

QString bancoPreparado(const QString& caso)
{
    const qsizetype lugar = casosDoCluster().indexOf(caso);
    return lugar < 0 ? QString() : QString("zelmora_t_cl_%1").arg(lugar + 1);
}

// True when the case's prepared database exists and was not taken yet: it is now the case's.
bool tomarBancoPreparado(const QString& banco, int porta)
{
    if (banco.isEmpty())
        return false;
    try {
        Connection c(QStringLiteral("cluster_preparado"));
        c.setParams(parametros(banco, porta));
        c.open();
        const bool tomado = Query::execute("UPDATE zel_caso_preparado SET livre = 0 WHERE livre = 1", {}, c) == 1;
        c.close();
        return tomado;
    } catch (const std::exception&) {
        return false;   // not prepared: the case makes its own
    }
}

// How test.sh started the test cluster: scripts/cluster-start.sh's arguments
// (ZELMORA_TEST_CLUSTER_START). The cases that cut a node off or kill it act on the servers in its
// folder, as their administrator, and start a killed node again through the script; without it
// they are skipped.
QStringList argumentosDoCluster() { return QProcess::splitCommand(qEnvironmentVariable("ZELMORA_TEST_CLUSTER_START")); }

QString pastaDoCluster()
{
    const QStringList a = argumentosDoCluster();
    const qsizetype i = a.indexOf("--dir");
    return i >= 0 ? a.value(i + 1) : QString();
}

// Runs sql as node n's administrator, over its socket; its rows, tab-separated.
QString administrarNo(int n, const QString& sql)
{
    QProcess p;
    p.start("mariadb", {"--no-defaults", QString("--socket=%1/node%2/mysqld.sock").arg(pastaDoCluster()).arg(n), "-u",
                        "root", "-N", "--batch", "-e", sql});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(p.readAllStandardError().toStdString());
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Node n as it sees itself: its state and the count of members it sees ("Synced 3": in step with
// both others; "Synced 2": with one of them gone), or why it cannot be in step ("non-Primary", out
// of the cluster's majority); empty when it does not answer.
QString vistaDoNo(int n)
{
    try {
        QHash<QString, QString> v;
        // SHOW, which a node out of its cluster still answers.
        for (const QString& l : administrarNo(n, "SHOW GLOBAL STATUS WHERE Variable_name IN ('wsrep_cluster_status', "
                                                 "'wsrep_cluster_size', 'wsrep_local_state_comment')")
                                        .split('\n'))
            v.insert(l.section('\t', 0, 0), l.section('\t', 1));
        if (v.value("wsrep_cluster_status") != "Primary")
            return v.value("wsrep_cluster_status");
        return v.value("wsrep_local_state_comment") + " " + v.value("wsrep_cluster_size");
    } catch (const std::exception&) {
        return {};
    }
}

// Checks until cond holds, for at most the seconds given; whether it held.
bool esperarAte(int segundos, const std::function<bool()>& cond)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > segundos * 1000)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// Kills node n's server at once, as a crash or a power cut would; whether it was found running.
bool matarNo(int n)
{
    QFile arquivo(QString("%1/node%2/mysqld.pid").arg(pastaDoCluster()).arg(n));
    if (!arquivo.open(QIODevice::ReadOnly))
        return false;
    const pid_t pid = QString::fromLatin1(arquivo.readAll()).trimmed().toInt();
    if (pid <= 0 || ::kill(pid, SIGKILL) != 0)
        return false;
    // Gone once no longer there, or only a zombie not reaped yet.
    return esperarAte(30, [&] {
        QFile estado(QString("/proc/%1/stat").arg(pid));
        return !estado.open(QIODevice::ReadOnly) || estado.readAll().contains(") Z ");
    });
}

// Runs scripts/cluster-start.sh again as test.sh ran it: it starts the members that are not
// running (a killed node recovers its position and rejoins) and returns once both nodes are in
// step. Its output when it failed, else empty.
QString iniciarCluster()
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("bash", QStringList{ZEL_SOURCE_DIR "/scripts/cluster-start.sh"} + argumentosDoCluster());
    if (!p.waitForFinished(600000))
        p.kill();
    const QString saida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : "failed: " + saida;
}

// What the clerk reads when a save finds the server gone or out of its cluster (nothing stored),
// and when the link went while the save was being committed (it may have been stored).
const QString kNadaGravado = QStringLiteral("O servidor do banco de dados não responde ou está fora do seu cluster; "
                                            "nada foi gravado. Tente novamente em instantes.");
const QString kTalvezGravado = QStringLiteral("A conexão com o servidor do banco de dados caiu enquanto a gravação era "
                                              "confirmada, e não se sabe se ela foi gravada. Confira antes de tentar "
                                              "de novo.");

} // namespace

// Run by test.sh before the cluster suite: every case's database, made through node 1 while no
// case runs.
TEST(ClusterWorker, DISABLED_PrepararBancos)
{
    for (const QString& caso : casosDoCluster()) {
        const QString banco = bancoPreparado(caso);
        zeltest::createNamedDatabase(banco);
        // With the scratch table of the case that writes one row from both nodes.
        zeltest::runSql(banco, "CREATE TABLE zel_caso_preparado (livre INT NOT NULL);"
                               "INSERT INTO zel_caso_preparado VALUES (1);"
                               "CREATE TABLE zel_conflito (id INT PRIMARY KEY, v INT NOT NULL);");
    }
}

// Run by ClusterTest in child processes only (ZELMORA_CLUSTER_WORKER names the database, port,
// calls and tag); prints each value handed out as "@@ kind value" and each message shown as
// "@@ ERR text".
TEST(ClusterWorker, DISABLED_Trabalhar)
{
    const QStringList a = argumentosDoTrabalhador("ZELMORA_CLUSTER_WORKER");
    ASSERT_EQ(a.size(), 4);
    const QString tag = a[3];
    const int chamadas = a[2].toInt();
    zel::ui::ScriptedDialogs dialogos;
    DataSet ds;
    abrirParticipantes(ds);
    for (int i = 0; i < chamadas; ++i) {
        chamadaAtual().start();
        try {
            umaChamada(ds, QString("%1-%2").arg(tag).arg(i));
        } catch (const std::exception& e) {
            relatarErro(QString::fromUtf8(e.what()));
            if (ds.editing())
                ds.cancel();
        }
        relatarCaixas(dialogos);
    }
    fflush(stdout);
    Connection::shared().close();
}

// The same calls as DISABLED_Trabalhar, as a clerk makes them while a node of the cluster dies
// and comes back (ZELMORA_CLUSTER_STOP_WORKER: database, port, tag, a file whose existence ends
// the work): a failed call is tried again a moment later, as a new call. Prints each failure with
// the call's name, as "@@ ERR name text", every box the call showed and what it threw but the
// silent end of a call whose box said why.
TEST(ClusterWorker, DISABLED_GravarAteParar)
{
    const QStringList a = argumentosDoTrabalhador("ZELMORA_CLUSTER_STOP_WORKER");
    ASSERT_EQ(a.size(), 4);
    zel::ui::ScriptedDialogs dialogos;
    DataSet ds;
    abrirParticipantes(ds);
    for (int i = 0; !QFile::exists(a[3]); ++i) {
        const QString nome = QString("%1-%2").arg(a[2]).arg(i);
        QStringList falhas;
        try {
            umaChamada(ds, nome);
        } catch (const zel::ui::SilentAbort&) {
        } catch (const std::exception& e) {
            falhas << QString::fromUtf8(e.what());
        }
        if (ds.editing())
            ds.cancel();
        falhas << dialogos.texts();
        dialogos.clear();
        for (const QString& f : falhas)
            printf("@@ ERR %s %s\n", qPrintable(nome), qPrintable(QString(f).replace('\n', ' ')));
        fflush(stdout);
        if (!falhas.isEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    Connection::shared().close();
}

// Note saves as the invoice editor makes them (ZELMORA_CLUSTER_NOTE_WORKER: database, port, calls),
// each with one item saved as the item editor saves a new one (its key taken by its own insert);
// prints "@@ NFE id number" for each note saved, "@@ NFI id" for each item and "@@ ERR text" for
// each message shown.
TEST(ClusterWorker, DISABLED_GravarNotas)
{
    const QStringList a = argumentosDoTrabalhador("ZELMORA_CLUSTER_NOTE_WORKER");
    ASSERT_EQ(a.size(), 3);
    zel::ui::ScriptedDialogs dialogos;
    TDMManutencaoFiscal& dm = DMManutencaoFiscal();
    DataSet& n = *dm.cdsNotaFiscal;
    n.setParam("NFE_ID", -1);
    n.open();
    DataSet& item = *dm.cdsNotaFiscalItem;
    item.setParam("NFI_ID", -1);
    item.open();
    const int chamadas = a[2].toInt();
    for (int i = 0; i < chamadas; ++i) {
        chamadaAtual().start();
        try {
            if (n.editing())
                n.cancel();
            n.insert();
            n.setValue("NFE_PRT_ID", 11);
            n.setValue("NFE_VENDEDOR_PRT_ID", 13);
            if (!dm.GravarNotaFiscal(false)) {
                relatarErro("not saved on port " + a[1]);
                relatarCaixas(dialogos);
                continue;
            }
            printf("@@ NFE %d %s\n", n.value("NFE_ID").toInt(), qPrintable(n.value("NFE_NNF").toString().trimmed()));
            if (item.editing())
                item.cancel();
            item.insert();
            const std::pair<const char*, QVariant> valores[] = {
                {"NFI_NFE_ID", n.value("NFE_ID")}, {"NFI_PRD_ID", 1}, {"NOME", "Parafuso"}, {"NFI_NCM", "73181500"},
                {"NFI_CFOP", 5102},                {"NFI_UCOM", "UN"}, {"NFI_QCOM", 1}};
            for (const auto& [campo, valor] : valores)
                item.setValue(campo, valor);
            zel::db::runUnit(Connection::shared(), [&] { item.post(); });
            printf("@@ NFI %d\n", item.value("NFI_ID").toInt());
        } catch (const std::exception& e) {
            relatarErro(QString::fromUtf8(e.what()));
        }
        relatarCaixas(dialogos);
    }
    fflush(stdout);
    DestruirDMManutencaoFiscal();
    Connection::shared().close();
}

// Orders turned into notes as "Imp. Pedido" does, each order's item into a new note
// (ZELMORA_CLUSTER_ORDER_WORKER: database, port, first order, last order, step); prints
// "@@ NFE id number" for each note made and "@@ ERR text" for each message shown but the
// import's own success.
TEST(ClusterWorker, DISABLED_FaturarPedidos)
{
    const QStringList a = argumentosDoTrabalhador("ZELMORA_CLUSTER_ORDER_WORKER");
    ASSERT_EQ(a.size(), 5);
    zel::ui::ScriptedDialogs dialogos;
    zel::fiscal::InstalarNotasPedido();
    DataSet grade;
    grade.addField("CodigoItem", zel::db::FieldType::Integer);
    grade.addField("Linha", zel::db::FieldType::Integer);
    grade.addField("Coluna", zel::db::FieldType::Integer);
    grade.addField("Quantidade", zel::db::FieldType::Float);
    grade.createDataSet();
    const QString sucesso = QStringLiteral("Venda/Pedido importado para a Nota Fiscal com sucesso!");
    for (int venda = a[2].toInt(); venda <= a[3].toInt(); venda += a[4].toInt()) {
        chamadaAtual().start();
        try {
            importacao::Importacao imp;
            importacao::ItemSelecionado item;
            item.VNI_ID = venda;
            item.VNI_ITEM = 1;
            item.PTR_NOME = "Parafuso";
            item.PTR_UTILIZAR_GRADE = "N";
            item.VNI_QUANTIDADE = 1;
            if (importacao::ImportarItens(imp, venda, "MG", {item}, grade))
                printf("@@ NFE %d %s\n", imp.FCodigoNotaFiscal,
                       qPrintable(Query::scalar("SELECT NFE_NNF FROM NOTA_FISCAL WHERE NFE_ID = :id",
                                                {{"id", imp.FCodigoNotaFiscal}})
                                      .toString()
                                      .trimmed()));
        } catch (const zel::ui::SilentAbort&) {
        } catch (const std::exception& e) {
            relatarErro(QString::fromUtf8(e.what()));
        }
        relatarCaixas(dialogos, sucesso);
    }
    fflush(stdout);
    DestruirDMManutencaoFiscal();
    DestruirDMManutencaoComercial();
    Connection::shared().close();
}

class ClusterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        portas = portasDosNos();
        const QString preparado =
            ehCluster() ? bancoPreparado(::testing::UnitTest::GetInstance()->current_test_info()->name())
                        : QString();
        if (tomarBancoPreparado(preparado, portas[0]))
            banco = preparado;
        else {
            banco = zeltest::createDatabase("cluster");
            proprio = true;
        }
        for (int n = 0; n < 2; ++n) {
            nos[n] = std::make_unique<Connection>(QString("cluster_no%1").arg(n + 1));
            nos[n]->setParams(parametros(banco, portas[n]));
            nos[n]->open();
            esperarReplicacao(*nos[n]);
        }
        // The schema was created through node 1; the workers on node 2 do not wait for it, and a
        // table opened there while its triggers are still being applied reads them half written.
        const QString gatilhos =
            "SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE()";
        ASSERT_EQ(lerSemConflito(gatilhos, *nos[1]).toInt(), lerSemConflito(gatilhos, *nos[0]).toInt());
    }
    void TearDown() override
    {
        // SetUp may have stopped half way (a database that could not be made).
        for (auto& n : nos)
            if (n)
                n->close();
        if (proprio)
            zeltest::dropDatabase(banco);
    }
    QString banco;
    bool proprio = false;   // made by this case, not prepared before the suite
    QList<int> portas;
    std::unique_ptr<Connection> nos[2];
};

TEST_F(ClusterTest, QuatroProcessosEmDoisNosSemRepetirNemPerder)
{
    const int chamadas = qEnvironmentVariableIntValue("ZELMORA_CLUSTER_CALLS") > 0
                             ? qEnvironmentVariableIntValue("ZELMORA_CLUSTER_CALLS")
                             : 1000;
    // Two processes on each node.
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int k = 0; k < 4; ++k) {
        procs.push_back(iniciarTrabalhador("DISABLED_Trabalhar", "ZELMORA_CLUSTER_WORKER",
                                           QString("%1,%2,%3,w%4").arg(banco).arg(portas[k % 2]).arg(chamadas).arg(k)));
        ASSERT_TRUE(procs.back()->waitForStarted(10000));
    }
    QHash<QString, QList<qlonglong>> valores;
    QHash<qlonglong, QString> nomes;
    QStringList erros;
    for (const QString& l : saidaDosTrabalhadores(procs)) {
        const QString tipo = l.section(' ', 0, 0);
        if (tipo == "ERR") {
            erros << l;
            continue;
        }
        valores[tipo] << l.section(' ', 1, 1).toLongLong();
        if (tipo == "PRT")
            nomes.insert(l.section(' ', 1, 1).toLongLong(), l.section(' ', 2, 2));
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.size() << " failures, first: " << erros.value(0).toStdString();
    const int total = 4 * chamadas;
    for (const char* tipo : {"SEQ", "INC", "PRT"}) {
        const QList<qlonglong>& l = valores[tipo];
        EXPECT_EQ(l.size(), total) << tipo;
        EXPECT_EQ(QSet<qlonglong>(l.begin(), l.end()).size(), total) << tipo << ": a value was handed out twice";
    }
    // Every number handed out is the one stored: the counters stand at the count of calls.
    for (auto& no : nos) {
        EXPECT_EQ(Query::scalar("SELECT VALOR FROM IDENTIFICADOR WHERE ID = 'GEN_VENDA_ID'", {}, *no).toInt(), total);
        EXPECT_EQ(Query::scalar("SELECT VALOR FROM INCREMENTAL WHERE CAMPO = 'CLUSTER'", {}, *no).toInt(), total);
        // Every save reported as done is stored, under the id reported, on both nodes.
        QHash<qlonglong, QString> gravados;
        Query q("SELECT id, nome FROM clientes_fornecedores_colaboradores", *no);
        q.exec();
        while (q.next())
            gravados.insert(q.value(0).toLongLong(), q.value(1).toString());
        EXPECT_EQ(gravados.size(), nomes.size());
        int faltando = 0;
        for (auto it = nomes.begin(); it != nomes.end(); ++it)
            if (gravados.value(it.key()) != it.value())
                ++faltando;
        EXPECT_EQ(faltando, 0) << "saves reported as done but not stored on node " << no->name().toStdString();
    }
}

TEST_F(ClusterTest, EscritaDoOutroNoEntreEscritaELeituraRepeteAUnidade)
{
    if (!ehCluster())
        GTEST_SKIP() << "needs two nodes (the one-server case is in test_platform_db's Unidade tests)";
    Connection& a = *nos[0];
    Connection& b = *nos[1];
    if (proprio)
        Query::execute("CREATE TABLE zel_conflito (id INT PRIMARY KEY, v INT NOT NULL)", {}, a);
    Query::execute("INSERT INTO zel_conflito VALUES (1, 0)", {}, a);
    esperarReplicacao(b);
    ASSERT_EQ(Query::scalar("SELECT v FROM zel_conflito WHERE id = 1", {}, b).toInt(), 0);
    DataSet ds(nullptr, &a);
    ds.setSql("SELECT id, nome, tipo_cadastro FROM clientes_fornecedores_colaboradores WHERE 1 = 0");
    ds.setUpdateTable("clientes_fornecedores_colaboradores", {"id"});
    ds.setApplyOnPost(true, false);
    ds.open();
    ds.insert();
    ds.setValue("nome", "entre escrita e leitura");
    int tentativas = 0;
    QStringList erros;
    const int id = zel::db::unit(a, [&] {
        ++tentativas;
        Query::execute("UPDATE zel_conflito SET v = v + 1 WHERE id = 1", {}, a);
        const int novo = participantes::ProximoIdParticipante(a);
        ds.setValue("id", novo);
        ds.post();
        if (tentativas == 1) {
            // The other node writes the same row and commits while this transaction sits
            // between its write and its read; applying it here rolls this one back.
            Query::execute("UPDATE zel_conflito SET v = v + 10 WHERE id = 1", {}, b);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        Query::scalar("SELECT v FROM zel_conflito WHERE id = 1", {}, a);
        return novo;
    });
    EXPECT_EQ(tentativas, 2);
    for (auto& no : nos) {
        esperarReplicacao(*no);
        EXPECT_EQ(Query::scalar("SELECT v FROM zel_conflito WHERE id = 1", {}, *no).toInt(), 11);
        EXPECT_EQ(Query::scalar("SELECT nome FROM clientes_fornecedores_colaboradores WHERE id = :id", {{"id", id}}, *no)
                      .toString(),
                  "entre escrita e leitura");
    }
}

TEST_F(ClusterTest, IdGravadoSemOContadorFazASalvarPassarAdiante)
{
    // A row stored by hand where the counter stands makes the insert a duplicate key: the unit
    // runs again with the counter moved past the table, and the save is reported once.
    Connection& c = Connection::shared();
    c.setParams(nos[0]->params());
    c.open();
    zel::ui::ScriptedDialogs dialogos;
    DataSet ds;
    ds.setSql("SELECT id, nome, tipo_cadastro FROM clientes_fornecedores_colaboradores ORDER BY id");
    ds.setUpdateTable("clientes_fornecedores_colaboradores", {"id"});
    ds.setApplyOnPost(true, false);
    ds.open();
    auto salvar = [&](const QString& nome) {
        ds.insert();
        ds.setValue("nome", nome);
        int ouvidos = 0, ouvido = -1;
        const int id = participantes::SalvarParticipante(ds, -1, false, [&](int i) {
            ++ouvidos;
            ouvido = i;
        });
        EXPECT_EQ(ouvidos, 1);
        EXPECT_EQ(ouvido, id);
        return id;
    };
    EXPECT_EQ(salvar("primeiro"), 1);
    Query::execute("INSERT INTO clientes_fornecedores_colaboradores (id, nome) VALUES (2, 'a mão'), (3, 'a mão')", {}, c);
    EXPECT_EQ(salvar("segundo"), 4);
    EXPECT_EQ(salvar("terceiro"), 5);
    // A code typed by hand moves the counter up to it.
    ds.insert();
    ds.setValue("nome", "digitado");
    EXPECT_EQ(participantes::SalvarParticipante(ds, 40), 40);
    EXPECT_EQ(salvar("depois do digitado"), 41);
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.lastText().toStdString();
    EXPECT_EQ(ds.recordCount(), 5);
    c.close();
}

// The invoice editor's save on both nodes at once: every note takes its own id and its own number,
// and its item its own key (taken by the item's insert), inside the unit that stores it, so a
// conflict certified on the other node runs the save again instead of reaching the user, and no
// id, number or item key is stored twice. The numbering key is a stored
// generated column, not a trigger: a session the cluster rolls back while it opens the table could
// leave the table's triggers half read in the server's table cache, and later saves failed with
// "Trigger ... has an error in its body" until that copy of the table was dropped.
TEST_F(ClusterTest, NotasSalvasNosDoisNosSemRepetirIdNemNumero)
{
    cadastrosDeNotas(*nos[0]);
    esperarReplicacao(*nos[1]);
    ASSERT_EQ(Query::scalar("SELECT COUNT(*) FROM PARAMETRO_NOTA_FISCAL", {}, *nos[1]).toInt(), 1);

    const int chamadas = qEnvironmentVariableIntValue("ZELMORA_CLUSTER_NOTE_CALLS") > 0
                             ? qEnvironmentVariableIntValue("ZELMORA_CLUSTER_NOTE_CALLS")
                             : 250;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int k = 0; k < 4; ++k) {
        procs.push_back(iniciarTrabalhador("DISABLED_GravarNotas", "ZELMORA_CLUSTER_NOTE_WORKER",
                                           QString("%1,%2,%3").arg(banco).arg(portas[k % 2]).arg(chamadas)));
        ASSERT_TRUE(procs.back()->waitForStarted(10000));
    }
    QHash<int, QString> numeroDoId;
    QList<int> ids;
    QStringList numeros, erros;
    QList<int> itens;
    for (const QString& l : saidaDosTrabalhadores(procs)) {
        if (l.startsWith("ERR")) {
            erros << l;
            continue;
        }
        if (l.startsWith("NFI")) {
            itens << l.section(' ', 1, 1).toInt();
            continue;
        }
        ids << l.section(' ', 1, 1).toInt();
        numeros << l.section(' ', 2, 2);
        numeroDoId.insert(ids.last(), numeros.last());
    }
    const int total = 4 * chamadas;
    EXPECT_TRUE(erros.isEmpty()) << erros.size() << " failures, first: " << erros.value(0).toStdString();
    {
        QStringList d = erros;
        d.removeDuplicates();
        for (const QString& e : d.mid(0, 8))
            ADD_FAILURE() << "distinct: " << e.toStdString();
    }
    EXPECT_EQ(ids.size(), total);
    EXPECT_EQ(QSet<int>(ids.begin(), ids.end()).size(), total) << "an id was handed out twice";
    EXPECT_EQ(QSet<QString>(numeros.begin(), numeros.end()).size(), total) << "a number was handed out twice";
    EXPECT_EQ(itens.size(), total);
    EXPECT_EQ(QSet<int>(itens.begin(), itens.end()).size(), total) << "an item key was handed out twice";
    for (auto& no : nos) {
        esperarReplicacao(*no);
        // Every item key taken is the one stored, and the item counter stands at the count of items.
        EXPECT_EQ(Query::scalar("SELECT COUNT(DISTINCT NFI_ID) FROM NOTA_FISCAL_ITEM", {}, *no).toInt(), total);
        EXPECT_EQ(Query::scalar("SELECT VALOR FROM IDENTIFICADOR WHERE ID = 'gen_nota_fiscal_item_id'", {}, *no).toInt(),
                  total);
        EXPECT_EQ(Query::scalar("SELECT PNF_NUMERO_CODIGO_ATUAL FROM PARAMETRO_NOTA_FISCAL", {}, *no).toInt(), total);
        int diferentes = 0, linhas = 0;
        Query q("SELECT NFE_ID, NFE_NNF FROM NOTA_FISCAL", *no);
        q.exec();
        while (q.next()) {
            ++linhas;
            if (numeroDoId.value(q.value(0).toInt()) != q.value(1).toString().trimmed()) {
                ++diferentes;
                ADD_FAILURE() << "stored " << q.value(0).toInt() << " " << q.value(1).toString().toStdString()
                              << ", reported " << numeroDoId.value(q.value(0).toInt()).toStdString();
            }
        }
        EXPECT_EQ(linhas, total) << no->name().toStdString();
        {
            // Numbers go out in order: a save run again takes its number again, leaving no hole.
            Query g(QStringLiteral("SELECT GROUP_CONCAT(n ORDER BY n) FROM (SELECT seq AS n FROM seq_1_to_%1) s "
                                   "WHERE n NOT IN (SELECT CAST(NFE_NNF AS UNSIGNED) FROM NOTA_FISCAL)")
                        .arg(total),
                    *no);
            g.exec();
            ASSERT_TRUE(g.next());
            EXPECT_TRUE(g.value(0).toString().isEmpty()) << "numbers never stored: " << g.value(0).toString().toStdString();
        }
        EXPECT_EQ(diferentes, 0) << "notes reported as saved but stored otherwise on " << no->name().toStdString();
    }
}

// Orders turned into notes ("Imp. Pedido") on both nodes while notes are saved on both: the import
// reads the numbering switch and takes its number inside its unit of work, so a conflict the
// cluster certifies against the other node's saves runs the import again instead of reaching the
// user ("Não foi possível verificar a geração automatica do código da Nota Fiscal. Motivo:
// Deadlock found..."). Every order becomes one note, and no number is used twice.
TEST_F(ClusterTest, PedidosViramNotasNosDoisNosEnquantoNotasSaoSalvas)
{
    Connection& a = *nos[0];
    cadastrosDeNotas(a);
    const int pedidos = qEnvironmentVariableIntValue("ZELMORA_CLUSTER_ORDER_CALLS") > 0
                            ? qEnvironmentVariableIntValue("ZELMORA_CLUSTER_ORDER_CALLS")
                            : 100;
    // Orders 1..n of the customer in MG, one open item each (its id the order's).
    Query::execute(QStringLiteral("INSERT INTO VENDA (VND_ID, VND_NUMERO, VND_PRT_CLIENTE_ID, VND_FUN_ID, VND_TIPO, "
                                  "VND_DATA_CADASTRO, VND_CONDICIONAL, VND_TIPO_FRETE) "
                                  "SELECT seq, LPAD(seq, 6, '0'), 11, 13, 'A', CURDATE(), 'N', 9 FROM seq_1_to_%1")
                       .arg(pedidos),
                   {}, a);
    Query::execute("INSERT INTO VENDA_ITEM (VNI_ID, VNI_ITEM, VNI_VND_ID, VNI_PTR_ID, VNI_QUANTIDADE, "
                   "VNI_VALOR_UNITARIO, VNI_TOTAL_ITEM, VNI_TIPO, VNI_QUANTIDADE_FATURADA) "
                   "SELECT VND_ID, 1, VND_ID, 1, 1, 10, 10, 'A', 0 FROM VENDA",
                   {}, a);
    esperarReplicacao(*nos[1]);
    ASSERT_EQ(Query::scalar("SELECT COUNT(*) FROM VENDA_ITEM", {}, *nos[1]).toInt(), pedidos);

    // On each node: one process importing every other order, one saving as many notes.
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int k = 0; k < 2; ++k) {
        procs.push_back(iniciarTrabalhador("DISABLED_FaturarPedidos", "ZELMORA_CLUSTER_ORDER_WORKER",
                                           QString("%1,%2,%3,%4,2").arg(banco).arg(portas[k]).arg(k + 1).arg(pedidos)));
        procs.push_back(iniciarTrabalhador("DISABLED_GravarNotas", "ZELMORA_CLUSTER_NOTE_WORKER",
                                           QString("%1,%2,%3").arg(banco).arg(portas[1 - k]).arg(pedidos / 2)));
    }
    for (auto& p : procs)
        ASSERT_TRUE(p->waitForStarted(10000));
    QHash<int, QString> numeroDoId;
    QStringList erros;
    QList<int> itens;   // the saved notes' items: the imported ones are counted in the tables
    for (const QString& l : saidaDosTrabalhadores(procs)) {
        if (l.startsWith("ERR")) {
            erros << l;
            continue;
        }
        if (l.startsWith("NFI")) {
            itens << l.section(' ', 1, 1).toInt();
            continue;
        }
        EXPECT_FALSE(numeroDoId.contains(l.section(' ', 1, 1).toInt())) << "an id was handed out twice";
        numeroDoId.insert(l.section(' ', 1, 1).toInt(), l.section(' ', 2, 2));
    }
    EXPECT_TRUE(erros.isEmpty()) << erros.size() << " failures, first: " << erros.value(0).toStdString();
    const int total = pedidos + 2 * (pedidos / 2);
    EXPECT_EQ(numeroDoId.size(), total);
    const QStringList numeros = numeroDoId.values();
    EXPECT_EQ(QSet<QString>(numeros.begin(), numeros.end()).size(), total) << "a number was handed out twice";
    EXPECT_EQ(itens.size(), 2 * (pedidos / 2));
    for (auto& no : nos) {
        esperarReplicacao(*no);
        // Items of both roads take keys from one counter: none twice, none lost.
        EXPECT_EQ(Query::scalar("SELECT COUNT(DISTINCT NFI_ID) FROM NOTA_FISCAL_ITEM", {}, *no).toInt(), total);
        EXPECT_EQ(Query::scalar("SELECT VALOR FROM IDENTIFICADOR WHERE ID = 'gen_nota_fiscal_item_id'", {}, *no).toInt(),
                  total);
        SCOPED_TRACE(no->name().toStdString());
        EXPECT_EQ(Query::scalar("SELECT PNF_NUMERO_CODIGO_ATUAL FROM PARAMETRO_NOTA_FISCAL", {}, *no).toInt(), total);
        // Every order invoiced once, by the one item of one note.
        EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM VENDA WHERE VND_TIPO <> 'F'", {}, *no).toInt(), 0);
        EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM WHERE NFI_VNI_ID IS NOT NULL", {}, *no).toInt(),
                  pedidos);
        EXPECT_EQ(Query::scalar("SELECT COUNT(DISTINCT NFI_VNI_ID) FROM NOTA_FISCAL_ITEM", {}, *no).toInt(), pedidos);
        int diferentes = 0, linhas = 0;
        Query q("SELECT NFE_ID, NFE_NNF FROM NOTA_FISCAL", *no);
        q.exec();
        while (q.next()) {
            ++linhas;
            if (numeroDoId.value(q.value(0).toInt()) != q.value(1).toString().trimmed())
                ++diferentes;
        }
        EXPECT_EQ(linhas, total);
        EXPECT_EQ(diferentes, 0) << "notes reported as made but stored otherwise";
    }
}

// A node cut off from the others (here by Galera's own switch, as a broken network would) has no
// majority and refuses every statement: a save through it tells the clerk that the server is out of
// its cluster and nothing was stored, while the other node and the arbitrator, two of the three
// votes, go on saving. Back in the cluster, the node catches up and the same save, tried again,
// is stored once.
TEST_F(ClusterTest, NoIsoladoRecusaAGravacaoSemGravarNadaEGravaDepoisDeVoltar)
{
    if (!ehCluster() || pastaDoCluster().isEmpty())
        GTEST_SKIP() << "needs the test cluster's start (ZELMORA_TEST_CLUSTER_START)";
    ASSERT_EQ(vistaDoNo(2), "Synced 3");
    zel::ui::ScriptedDialogs dialogos;
    auto abrir = [](DataSet& ds, const QString& nome) {
        abrirParticipantes(ds);
        ds.insert();
        ds.setValue("nome", nome);
        ds.setValue("tipo_cadastro", "cliente");
    };
    DataSet isolado(nullptr, nos[1].get());
    DataSet outro(nullptr, nos[0].get());
    abrir(isolado, "pelo nó isolado");
    abrir(outro, "pelo outro nó");
    // Back in the cluster whatever happens here, for the cases after this one.
    struct Reunir {
        ~Reunir()
        {
            try {
                administrarNo(2, "SET GLOBAL wsrep_provider_options = 'gmcast.isolate=0'");
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            EXPECT_TRUE(esperarAte(120, [] { return vistaDoNo(2) == "Synced 3"; })) << vistaDoNo(2).toStdString();
        }
    } reunir;
    administrarNo(2, "SET GLOBAL wsrep_provider_options = 'gmcast.isolate=1'");
    ASSERT_TRUE(esperarAte(60, [] { return vistaDoNo(2) == "non-Primary" && vistaDoNo(1) == "Synced 2"; }))
        << vistaDoNo(2).toStdString() << " / " << vistaDoNo(1).toStdString();

    QString falha;
    int codigo = 0;
    try {
        participantes::SalvarParticipante(isolado);
        ADD_FAILURE() << "reported as stored by a node out of its cluster";
    } catch (const zel::db::DbError& e) {
        falha = QString::fromUtf8(e.what());
        codigo = e.code();
    }
    EXPECT_EQ(falha.toStdString(), kNadaGravado.toStdString());
    EXPECT_EQ(codigo, 1047);
    // Put back as it was: the clerk saves it again as typed.
    EXPECT_EQ(isolado.state(), DataSet::State::Insert);
    EXPECT_EQ(isolado.value("nome").toString(), "pelo nó isolado");
    const int idOutro = participantes::SalvarParticipante(outro);
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM clientes_fornecedores_colaboradores WHERE nome = 'pelo nó isolado'",
                            {}, *nos[0])
                  .toInt(),
              0);

    administrarNo(2, "SET GLOBAL wsrep_provider_options = 'gmcast.isolate=0'");
    ASSERT_TRUE(esperarAte(120, [] { return vistaDoNo(2) == "Synced 3"; })) << vistaDoNo(2).toStdString();
    const int idIsolado = participantes::SalvarParticipante(isolado);
    EXPECT_NE(idIsolado, idOutro);
    for (auto& no : nos) {
        esperarReplicacao(*no);
        Query q("SELECT id, nome FROM clientes_fornecedores_colaboradores ORDER BY id", *no);
        q.exec();
        QStringList linhas;
        while (q.next())
            linhas << q.value(0).toString() + " " + q.value(1).toString();
        EXPECT_EQ(linhas.join(", ").toStdString(),
                  QString("%1 pelo outro nó, %2 pelo nó isolado").arg(idOutro).arg(idIsolado).toStdString())
            << no->name().toStdString();
    }
    EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.lastText().toStdString();
}

// Node 2 killed (as by a crash or a power cut) while two processes on each node save parties and
// take numbers, then started again. The other node keeps the cluster's majority with the
// arbitrator: its processes go on, not one call failing. Node 2's processes are told, for each
// call that failed, that nothing was stored, or that the link went while the save was being
// committed; they try again, and once node 2 has rejoined and caught up their saves go through
// again. On both nodes afterwards: every save reported is stored once, under the id reported; a
// save not reported is stored only where the clerk was told it might have been; no number is
// handed out twice, and each counter stands at the numbers handed out (plus, at most, one for each
// call whose end was not known).
TEST_F(ClusterTest, NoMortoNoMeioDasGravacoesOsOutrosSeguemEEleVoltaEmDia)
{
    if (!ehCluster() || pastaDoCluster().isEmpty())
        GTEST_SKIP() << "needs the test cluster's start (ZELMORA_TEST_CLUSTER_START)";
    ASSERT_EQ(vistaDoNo(2), "Synced 3");
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString parar = pasta.filePath("parar");
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int k = 0; k < 4; ++k) {
        procs.push_back(iniciarTrabalhador("DISABLED_GravarAteParar", "ZELMORA_CLUSTER_STOP_WORKER",
                                           QString("%1,%2,w%3,%4").arg(banco).arg(portas[k % 2]).arg(k).arg(parar)));
        ASSERT_TRUE(procs.back()->waitForStarted(10000));
    }
    // The workers stop whatever happens below.
    struct Parar {
        QString arquivo;
        ~Parar() { QFile(arquivo).open(QIODevice::WriteOnly); }
    } pararAoSair{parar};
    // The parties stored so far through node 1 by the workers of node k (0 or 1).
    auto gravadosPor = [&](int k) {
        return Query::scalar(QString("SELECT COUNT(*) FROM clientes_fornecedores_colaboradores WHERE nome LIKE 'w%1-%' "
                                     "OR nome LIKE 'w%2-%'")
                                 .arg(k)
                                 .arg(k + 2),
                             {}, *nos[0])
            .toInt();
    };
    ASSERT_TRUE(esperarAte(120, [&] { return gravadosPor(1) >= 20; })) << "node 2's workers never saved";

    // Node 2 runs again after this case, whatever happens in it, for the cases after it.
    struct Reviver {
        bool parado = false;
        ~Reviver()
        {
            if (parado)
                iniciarCluster();
        }
    } reviver;
    ASSERT_TRUE(matarNo(2)) << "node 2's server was not found";
    reviver.parado = true;
    // Node 1 and the arbitrator are the cluster now, and node 1's workers go on.
    ASSERT_TRUE(esperarAte(60, [] { return vistaDoNo(1) == "Synced 2"; })) << vistaDoNo(1).toStdString();
    const int antes = gravadosPor(0);
    EXPECT_TRUE(esperarAte(60, [&] { return gravadosPor(0) >= antes + 40; })) << "node 1's workers stopped";

    const int doNo2 = gravadosPor(1);
    reviver.parado = false;
    const QString inicio = iniciarCluster();
    ASSERT_TRUE(inicio.isEmpty()) << inicio.toStdString();
    ASSERT_EQ(vistaDoNo(2), "Synced 3");
    EXPECT_TRUE(esperarAte(60, [&] { return gravadosPor(1) >= doNo2 + 20; })) << "node 2's workers did not save again";
    QFile(parar).open(QIODevice::WriteOnly);

    QHash<QString, int> prtPorNome;   // name -> id reported
    QList<qlonglong> seq, inc;
    QHash<QString, QStringList> falhasPorNome;
    QSet<QString> talvez;   // calls whose end the clerk was told is not known
    for (const QString& l : saidaDosTrabalhadores(procs)) {
        const QString tipo = l.section(' ', 0, 0);
        if (tipo == "SEQ")
            seq << l.section(' ', 1, 1).toLongLong();
        else if (tipo == "INC")
            inc << l.section(' ', 1, 1).toLongLong();
        else if (tipo == "PRT") {
            EXPECT_FALSE(prtPorNome.contains(l.section(' ', 2, 2))) << "a call reported twice";
            prtPorNome.insert(l.section(' ', 2, 2), l.section(' ', 1, 1).toInt());
        } else if (tipo == "ERR") {
            const QString nome = l.section(' ', 1, 1);
            falhasPorNome[nome] << l.section(' ', 2);
            if (l.contains(kTalvezGravado))
                talvez.insert(nome);
        }
    }
    int falhasNo2 = 0;
    for (auto it = falhasPorNome.begin(); it != falhasPorNome.end(); ++it) {
        // Node 1's workers (w0, w2) never failed; node 2's were told one of the two plain texts.
        EXPECT_TRUE(it.key().startsWith("w1-") || it.key().startsWith("w3-"))
            << it.key().toStdString() << ": " << it.value().join(" | ").toStdString();
        for (const QString& f : it.value()) {
            ++falhasNo2;
            EXPECT_TRUE(f.contains(kNadaGravado) || f.contains(kTalvezGravado)) << it.key().toStdString() << ": "
                                                                                << f.toStdString();
        }
    }
    EXPECT_GT(falhasNo2, 0) << "node 2's workers never noticed it died";
    EXPECT_EQ(QSet<qlonglong>(seq.begin(), seq.end()).size(), seq.size()) << "a sequence number handed out twice";
    EXPECT_EQ(QSet<qlonglong>(inc.begin(), inc.end()).size(), inc.size()) << "a counter value handed out twice";
    const QList<int> ids = prtPorNome.values();
    EXPECT_EQ(QSet<int>(ids.begin(), ids.end()).size(), ids.size()) << "a party id handed out twice";

    // Node 2's old session went with its server: the next statement opens a new one.
    Query::scalar("SELECT 1", {}, *nos[1]);
    QHash<QString, int> linhasEmCada[2];
    for (int n = 0; n < 2; ++n) {
        Connection& no = *nos[n];
        SCOPED_TRACE(no.name().toStdString());
        esperarReplicacao(no);
        Query q("SELECT id, nome FROM clientes_fornecedores_colaboradores", no);
        q.exec();
        QHash<QString, QList<int>> idsPorNome;
        while (q.next())
            idsPorNome[q.value(1).toString()] << q.value(0).toInt();
        int naoRelatados = 0;
        for (auto it = prtPorNome.begin(); it != prtPorNome.end(); ++it)
            EXPECT_EQ(idsPorNome.value(it.key()), QList<int>{it.value()}) << it.key().toStdString();
        for (auto it = idsPorNome.begin(); it != idsPorNome.end(); ++it) {
            EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << " stored twice";
            if (!prtPorNome.contains(it.key())) {
                ++naoRelatados;
                EXPECT_TRUE(talvez.contains(it.key()))
                    << it.key().toStdString() << " stored, but the clerk was told nothing was";
            }
            linhasEmCada[n].insert(it.key(), it.value().value(0));
        }
        EXPECT_LE(naoRelatados, talvez.size());
        const int gen = Query::scalar("SELECT VALOR FROM IDENTIFICADOR WHERE ID = 'GEN_VENDA_ID'", {}, no).toInt();
        const int contador = Query::scalar("SELECT VALOR FROM INCREMENTAL WHERE CAMPO = 'CLUSTER'", {}, no).toInt();
        EXPECT_GE(gen, seq.size());
        EXPECT_LE(gen, seq.size() + talvez.size());
        EXPECT_GE(contador, inc.size());
        EXPECT_LE(contador, inc.size() + talvez.size());
    }
    // Node 2 caught up with everything node 1 stored while it was away.
    EXPECT_EQ(linhasEmCada[0], linhasEmCada[1]);
}
