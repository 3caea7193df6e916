#include "support/test_db_pool.h"

#include "support/test_db.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <mutex>
#include <optional>
#include <cstdio>
#include <stdexcept>

namespace zeltest::pool {

namespace {

const char* const kConexao = "zeltest_pool";
const char* const kMeta = "zelmora_zt_pool";

struct TabelaModelo {
    QVariant soma;      // CHECKSUM TABLE of the template's rows
    QVariant autoInc;   // the template's next AUTO_INCREMENT value (null: none)
    bool temLinhas = false;
    bool temGatilho = false;  // writing its rows runs triggers that may write other tables
};

struct Estado {
    std::mutex m;
    bool conexaoPronta = false;
    bool metaPronta = false;
    QString hash;
    QSet<QString> tomadas;                       // copies this process holds
    QHash<QString, QHash<QString, TabelaModelo>> modelos;   // template -> its tables
};

Estado& estado()
{
    static Estado e;
    return e;
}

QString aspas(const QString& nome)
{
    QString n = nome;
    return '`' + n.replace('`', QStringLiteral("``")) + '`';
}

QSqlDatabase conexao()
{
    return QSqlDatabase::database(kConexao, false);
}

QSqlQuery executar(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q(conexao());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw std::runtime_error("test database pool: " + q.lastError().text().toStdString() + " in " + sql.toStdString());
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec())
        throw std::runtime_error("test database pool: " + q.lastError().text().toStdString() + " in " + sql.toStdString());
    return q;
}

// Statements the server does not prepare (CHECKSUM TABLE) or that take no parameters.
QSqlQuery executarDireto(const QString& sql)
{
    QSqlQuery q(conexao());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw std::runtime_error("test database pool: " + q.lastError().text().toStdString() + " in " + sql.left(200).toStdString());
    return q;
}

QVariant valor(const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q = executar(sql, valores);
    return q.next() ? q.value(0) : QVariant();
}

bool trava(const QString& nome, int segundos)
{
    return valor(QStringLiteral("SELECT GET_LOCK(?, ?)"), {nome, segundos}).toInt() == 1;
}

void solta(const QString& nome) { valor(QStringLiteral("SELECT RELEASE_LOCK(?)"), {nome}); }

class Trava {
public:
    Trava(const QString& nome, int segundos) : nome_(nome)
    {
        if (!trava(nome, segundos))
            throw std::runtime_error("test database pool: lock " + nome.toStdString() + " not taken");
    }
    ~Trava()
    {
        try {
            solta(nome_);
        } catch (...) {
        }
    }

private:
    QString nome_;
};

const char* const kConexaoAdministrador = "zeltest_pool_adm";

// The test server's administrator over its socket, when the run names it (ZELMORA_TEST_DB_DIR):
// only it may empty a table at once, TRUNCATE needing the right to drop that the program's user
// has not. An invalid connection without it.
QSqlDatabase administrador()
{
    if (!hasServerAdmin())
        return {};
    QSqlDatabase d = QSqlDatabase::database(kConexaoAdministrador, false);
    if (!d.isValid()) {
        d = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kConexaoAdministrador);
        d.setUserName(QStringLiteral("root"));
        d.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + qEnvironmentVariable("ZELMORA_TEST_DB_DIR") +
                            QStringLiteral("/mysqld.sock"));
    }
    if (!d.isOpen() && !d.open())
        throw std::runtime_error("test database pool: " + d.lastError().text().toStdString());
    return d;
}

void fecharConexao()
{
    for (const char* nome : {kConexao, kConexaoAdministrador}) {
        {
            QSqlDatabase d = QSqlDatabase::database(nome, false);
            if (d.isValid())
                d.close();
        }
        QSqlDatabase::removeDatabase(nome);
    }
}

void abrirConexao(Estado& e)
{
    if (e.conexaoPronta && conexao().isOpen())
        return;
    if (e.conexaoPronta)
        throw std::runtime_error("test database pool: the connection holding the copies was lost");
    const DbServer& s = dbServer();
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), kConexao);
    d.setHostName(s.host);
    d.setPort(s.port);
    d.setUserName(s.user);
    d.setPassword(s.password);
    if (!d.open())
        throw std::runtime_error("test database pool: " + d.lastError().text().toStdString());
    executarDireto(QStringLiteral("SET SESSION group_concat_max_len = 16777216"));
    // Closed before the application object goes, so the driver is still there to close it.
    qAddPostRoutine(fecharConexao);
    e.conexaoPronta = true;
}

bool existe(const QString& banco)
{
    return valor(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = ?"), {banco}).toInt() > 0;
}

QString hashDosScripts()
{
    QCryptographicHash h(QCryptographicHash::Md5);
    h.addData(companyScripts(false));
    h.addData(QByteArray("\n-- demo --\n"));
    h.addData(companyScripts(true));
    return QString::fromLatin1(h.result().toHex().left(10));
}

void prepararMeta(Estado& e)
{
    if (e.metaPronta)
        return;
    Trava t(QStringLiteral("zt_pool_meta"), 600);
    if (!existe(kMeta))
        executar(QStringLiteral("CALL zelmora_admin.criar_empresa(?)"), {QString(kMeta)});
    executarDireto(QStringLiteral("CREATE TABLE IF NOT EXISTS zelmora_zt_pool.copias ("
                                  "nome VARCHAR(64) NOT NULL PRIMARY KEY, estrutura CHAR(32) NOT NULL)"));
    executarDireto(QStringLiteral("CREATE TABLE IF NOT EXISTS zelmora_zt_pool.modelo_tabelas ("
                                  "modelo VARCHAR(64) NOT NULL, tabela VARCHAR(64) NOT NULL, soma BIGINT UNSIGNED NULL, "
                                  "auto_inc BIGINT UNSIGNED NULL, linhas TINYINT NOT NULL, PRIMARY KEY (modelo, tabela))"));
    executarDireto(QStringLiteral("CREATE TABLE IF NOT EXISTS zelmora_zt_pool.modelos (nome VARCHAR(64) NOT NULL PRIMARY KEY)"));
    e.hash = hashDosScripts();
    e.metaPronta = true;
}

QString nomeModelo(const Estado& e, bool demo) { return QStringLiteral("zelmora_zt_%1_m%2").arg(e.hash, demo ? "d" : "b"); }
QString nomeCopia(const Estado& e, bool demo, int n)
{
    return QStringLiteral("zelmora_zt_%1_%2_%3").arg(e.hash, demo ? "d" : "b").arg(n);
}

// What only a change of structure moves: tables and views (a table's create time moves with every
// ALTER, not with TRUNCATE or rows), routines, triggers and events.
QString estrutura(const QString& banco)
{
    return valor(QStringLiteral(
                     "SELECT MD5(GROUP_CONCAT(x ORDER BY x SEPARATOR '\\n')) FROM ("
                     " SELECT CONCAT_WS('|', 'T', table_name, table_type, IFNULL(create_time, '-')) x"
                     "  FROM information_schema.tables WHERE table_schema = ?"
                     " UNION ALL SELECT CONCAT_WS('|', 'R', routine_name, routine_type, created, last_altered)"
                     "  FROM information_schema.routines WHERE routine_schema = ?"
                     " UNION ALL SELECT CONCAT_WS('|', 'G', trigger_name, event_object_table, created, MD5(action_statement))"
                     "  FROM information_schema.triggers WHERE trigger_schema = ?"
                     " UNION ALL SELECT CONCAT_WS('|', 'V', table_name, MD5(view_definition))"
                     "  FROM information_schema.views WHERE table_schema = ?"
                     " UNION ALL SELECT CONCAT_WS('|', 'E', event_name, IFNULL(last_altered, '-'))"
                     "  FROM information_schema.events WHERE event_schema = ?) e"),
                 {banco, banco, banco, banco, banco})
        .toString();
}

struct Leitura {
    QVariant soma;
    QVariant autoInc;
};

// The base tables of the database (every one, or those named) with the checksum of their rows and
// their next AUTO_INCREMENT.
QHash<QString, Leitura> lerTabelas(const QString& banco, const QStringList& so = {})
{
    QHash<QString, Leitura> tabelas;
    QStringList nomes;
    QString sql = QStringLiteral("SELECT table_name, auto_increment FROM information_schema.tables "
                                 "WHERE table_schema = ? AND table_type = 'BASE TABLE'");
    QVariantList valores{banco};
    if (!so.isEmpty()) {
        sql += QStringLiteral(" AND table_name IN (%1)").arg(QStringList(so.size(), QStringLiteral("?")).join(','));
        for (const QString& t : so)
            valores << t;
    }
    QSqlQuery q = executar(sql, valores);
    while (q.next()) {
        tabelas[q.value(0).toString()].autoInc = q.value(1);
        nomes << aspas(banco) + '.' + aspas(q.value(0).toString());
    }
    if (nomes.isEmpty())
        return tabelas;
    QSqlQuery c = executarDireto(QStringLiteral("CHECKSUM TABLE ") + nomes.join(','));
    const QString prefixo = banco + '.';
    while (c.next()) {
        QString nome = c.value(0).toString();
        if (nome.startsWith(prefixo, Qt::CaseInsensitive))
            nome = nome.mid(prefixo.size());
        if (tabelas.contains(nome))
            tabelas[nome].soma = c.value(1);
    }
    return tabelas;
}

// A test that starts in the second of a table's ALTER could alter it again without moving its
// create time; waiting for the next second rules that out.
void proximoSegundo()
{
    const qint64 agora = QDateTime::currentMSecsSinceEpoch();
    QThread::msleep(ulong(1000 - agora % 1000 + 5));
}

// A copy whose folder holds a file that is none of the server's tables cannot be dropped ("Directory
// not empty"), and every later test handed that copy would fail. On the run's own server the
// stray files are named on stderr (to find what left them) and removed, and the drop tried again.
void excluirCopia(const QString& banco)
{
    try {
        executar(QStringLiteral("CALL zelmora_admin.excluir_empresa(?)"), {banco});
        return;
    } catch (const std::runtime_error& e) {
        const QDir pasta(qEnvironmentVariable("ZELMORA_TEST_DB_DIR") + QStringLiteral("/data/") + banco);
        if (!hasServerAdmin() || !QString::fromUtf8(e.what()).contains(QLatin1String("errno: 39")) || !pasta.exists())
            throw;
        for (const QFileInfo& f : pasta.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            std::fprintf(stderr, "[pool] %s: arquivo que impedia excluir a cópia: %s\n", qPrintable(banco),
                         qPrintable(f.fileName()));
            f.isDir() ? QDir(f.filePath()).removeRecursively() : QFile::remove(f.filePath());
        }
    }
    // The company's tables went with the first try: what is left is dropped by the administrator
    // (the copy is made again under its name, its grant and place on the list renewed).
    QSqlQuery q(administrador());
    if (!q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + aspas(banco)))
        throw std::runtime_error("test database pool: " + q.lastError().text().toStdString());
}

void criarDosScripts(const QString& banco, bool demo)
{
    if (existe(banco))
        excluirCopia(banco);
    executar(QStringLiteral("CALL zelmora_admin.criar_empresa(?)"), {banco});
    runSql(banco, QString::fromUtf8(companyScripts(demo)));
}

const QHash<QString, TabelaModelo>& modelo(Estado& e, bool demo)
{
    const QString nome = nomeModelo(e, demo);
    auto it = e.modelos.find(nome);
    if (it != e.modelos.end())
        return *it;
    Trava t(nome, 900);
    if (!valor(QStringLiteral("SELECT COUNT(*) FROM zelmora_zt_pool.modelos WHERE nome = ?"), {nome}).toInt()) {
        criarDosScripts(nome, demo);
        executar(QStringLiteral("DELETE FROM zelmora_zt_pool.modelo_tabelas WHERE modelo = ?"), {nome});
        const QHash<QString, Leitura> lidas = lerTabelas(nome);
        for (auto l = lidas.cbegin(); l != lidas.cend(); ++l) {
            const int linhas = valor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1.%2)").arg(aspas(nome), aspas(l.key()))).toInt();
            executar(QStringLiteral("INSERT INTO zelmora_zt_pool.modelo_tabelas (modelo, tabela, soma, auto_inc, linhas) VALUES (?, ?, ?, ?, ?)"),
                     {nome, l.key(), l->soma, l->autoInc, linhas});
        }
        executar(QStringLiteral("INSERT INTO zelmora_zt_pool.modelos (nome) VALUES (?)"), {nome});
    }
    QHash<QString, TabelaModelo> tabelas;
    QSqlQuery q = executar(QStringLiteral("SELECT tabela, soma, auto_inc, linhas FROM zelmora_zt_pool.modelo_tabelas WHERE modelo = ?"), {nome});
    while (q.next())
        tabelas.insert(q.value(0).toString(), {q.value(1), q.value(2), q.value(3).toInt() != 0});
    QSqlQuery g = executar(QStringLiteral("SELECT DISTINCT event_object_table FROM information_schema.triggers "
                                          "WHERE trigger_schema = ?"),
                           {nome});
    while (g.next())
        if (tabelas.contains(g.value(0).toString()))
            tabelas[g.value(0).toString()].temGatilho = true;
    return *e.modelos.insert(nome, tabelas);
}

// ZELMORA_TEST_DB_POOL_LOG=1: what each reset did, on stderr.
void registrar(const QString& texto)
{
    static const bool ligado = qEnvironmentVariable("ZELMORA_TEST_DB_POOL_LOG") == QLatin1String("1");
    if (ligado)
        std::fprintf(stderr, "[pool] %s\n", qPrintable(texto));
}

bool iguais(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toULongLong() == b.toULongLong();
}

// Brings the copy's rows and counters back to the template's. Refilling a table runs its
// triggers, which may write to other tables: those are found on the next pass. False when the
// copy cannot be brought back this way (its tables are not the template's).
bool restaurarDados(const QString& banco, const QString& nomeModelo, const QHash<QString, TabelaModelo>& m,
                    bool* mexeu = nullptr)
{
    bool alterou = false;
    for (int passo = 0; passo < 6; ++passo) {
        const QHash<QString, Leitura> lidas = lerTabelas(banco);
        if (lidas.size() != m.size())
            return false;
        QStringList sujas;
        for (auto l = lidas.cbegin(); l != lidas.cend(); ++l) {
            auto t = m.find(l.key());
            if (t == m.end())
                return false;
            if (!iguais(l->soma, t->soma) || !iguais(l->autoInc, t->autoInc))
                sujas << l.key();
        }
        if (sujas.isEmpty()) {
            if (alterou)
                proximoSegundo();
            return true;
        }
        registrar(banco + ": " + sujas.join(' '));
        if (mexeu)
            *mexeu = true;
        // Emptied at once by the administrator; without it row by row, the counters set back below.
        QSqlDatabase adm = administrador();
        const auto emAdm = [&](const QString& sql) {
            QSqlQuery q(adm);
            if (!q.exec(sql))
                throw std::runtime_error("test database pool: " + q.lastError().text().toStdString() + " in " +
                                         sql.left(200).toStdString());
        };
        const auto comando = [&](const QString& sql) { adm.isValid() ? emAdm(sql) : void(executarDireto(sql)); };
        comando(QStringLiteral("SET SESSION foreign_key_checks = 0"));
        for (const QString& tabela : sujas) {
            const QString alvo = aspas(banco) + '.' + aspas(tabela);
            comando((adm.isValid() ? QStringLiteral("TRUNCATE TABLE ") : QStringLiteral("DELETE FROM ")) + alvo);
            if (m[tabela].temLinhas)
                comando(QStringLiteral("INSERT INTO %1 SELECT * FROM %2.%3").arg(alvo, aspas(nomeModelo), aspas(tabela)));
        }
        comando(QStringLiteral("SET SESSION foreign_key_checks = 1"));
        // Counters the refill did not bring back (the template's moved past its last row).
        const QHash<QString, Leitura> depois = lerTabelas(banco, sujas);
        bool outraPassada = false;
        for (const QString& tabela : sujas) {
            const TabelaModelo& t = m[tabela];
            if (!iguais(depois.value(tabela).soma, t.soma) || t.temGatilho)
                outraPassada = true;
            if (!t.autoInc.isNull() && !iguais(depois.value(tabela).autoInc, t.autoInc)) {
                executarDireto(QStringLiteral("ALTER TABLE %1.%2 AUTO_INCREMENT = %3")
                                   .arg(aspas(banco), aspas(tabela))
                                   .arg(t.autoInc.toULongLong()));
                alterou = true;
                registrar(banco + ": AUTO_INCREMENT " + tabela);
            }
        }
        // Only a trigger writes beyond the tables refilled: without one they are the template's now.
        if (!outraPassada) {
            if (alterou)
                proximoSegundo();
            return true;
        }
    }
    return false;
}

void preparar(Estado& e, const QString& banco, bool demo)
{
    const QString nomeM = nomeModelo(e, demo);
    const QHash<QString, TabelaModelo>& m = modelo(e, demo);
    const QVariant guardada = valor(QStringLiteral("SELECT estrutura FROM zelmora_zt_pool.copias WHERE nome = ?"), {banco});
    bool refazer = !existe(banco) || guardada.isNull() || estrutura(banco) != guardada.toString();
    bool mexeu = false;
    if (!refazer) {
        try {
            refazer = !restaurarDados(banco, nomeM, m, &mexeu);
        } catch (const std::runtime_error&) {
            refazer = true;
        }
        if (!refazer && !mexeu)
            return;   // as the template: its structure is the one stored
    }
    if (refazer) {
        registrar(banco + ": made again");
        executar(QStringLiteral("DELETE FROM zelmora_zt_pool.copias WHERE nome = ?"), {banco});
        criarDosScripts(banco, demo);
        if (!restaurarDados(banco, nomeM, m))
            throw std::runtime_error("test database pool: a new copy of " + nomeM.toStdString() + " differs from it");
        proximoSegundo();
    }
    executar(QStringLiteral("REPLACE INTO zelmora_zt_pool.copias (nome, estrutura) VALUES (?, ?)"), {banco, estrutura(banco)});
}

} // namespace

bool enabled()
{
    return qEnvironmentVariable("ZELMORA_TEST_DB_POOL") != QLatin1String("0")
        && qEnvironmentVariableIsEmpty("ZELMORA_TEST_CLUSTER_PORTS");
}

QString acquire(bool withDemo)
{
    Estado& e = estado();
    std::lock_guard<std::mutex> g(e.m);
    QElapsedTimer relogio;
    relogio.start();
    abrirConexao(e);
    prepararMeta(e);
    modelo(e, withDemo);
    for (int n = 0;; ++n) {
        const QString nome = nomeCopia(e, withDemo, n);
        if (e.tomadas.contains(nome) || !trava(nome, 0))
            continue;
        try {
            preparar(e, nome, withDemo);
        } catch (...) {
            solta(nome);
            throw;
        }
        e.tomadas.insert(nome);
        registrar(QStringLiteral("%1 ready in %2 ms").arg(nome).arg(relogio.elapsed()));
        return nome;
    }
}

bool release(const QString& name)
{
    Estado& e = estado();
    std::lock_guard<std::mutex> g(e.m);
    if (!e.tomadas.remove(name))
        return false;
    if (conexao().isOpen())
        solta(name);
    return true;
}

} // namespace zeltest::pool
