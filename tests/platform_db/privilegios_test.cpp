// What the program's database user may do on the server our start script sets up: its company
// databases and a new one through the administrator's routine, nothing on the server as a whole.
#include "platform/db/connection.h"
#include "support/test_db.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

using zel::db::Query;

namespace {

class Privilegios : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These tests change and renew the server's grants as a whole (the set-up renews every
        // company's grant), so one of them running beside another sees the other's grants: they
        // take turns across the test processes.
        trava.setStaleLockTime(0);
        ASSERT_TRUE(trava.lock());
        banco = zeltest::createDatabase("priv");
        const auto& s = zeltest::dbServer();
        c.setParams({s.host, s.port, banco, s.user, s.password});
        c.open();
    }
    void TearDown() override
    {
        c.close();
        zeltest::dropDatabase(banco);
    }
    QLockFile trava{(qEnvironmentVariableIsEmpty("ZELMORA_TEST_DB_DIR") ? QDir::tempPath()
                                                                         : qEnvironmentVariable("ZELMORA_TEST_DB_DIR")) +
                    "/privilegios.lock"};
    zel::db::Connection c{"priv_teste"};
    QString banco;
};

} // namespace

TEST_F(Privilegios, UsuarioDoProgramaNaoConcedeNemTemPrivilegioGlobal)
{
    Query q(c);
    q.prepare(QStringLiteral("SHOW GRANTS"));
    q.exec();
    QStringList concessoes;
    while (q.next())
        concessoes << q.value(0).toString();
    ASSERT_FALSE(concessoes.isEmpty());
    for (const QString& g : concessoes) {
        SCOPED_TRACE(g.toStdString());
        EXPECT_FALSE(g.contains(QStringLiteral("GRANT OPTION"), Qt::CaseInsensitive));
        if (g.contains(QStringLiteral(" ON *.* "), Qt::CaseInsensitive))
            EXPECT_TRUE(g.startsWith(QStringLiteral("GRANT USAGE ON *.*"), Qt::CaseInsensitive));
        EXPECT_FALSE(g.contains(QStringLiteral("ON `%`"), Qt::CaseInsensitive));
    }
    // The company database alone: its name's "_" escaped, or the grant would match any character
    // there and reach other databases.
    QString escapado = banco;
    escapado.replace(QStringLiteral("_"), QStringLiteral("\\_"));
    EXPECT_TRUE(concessoes.join('\n').contains(QStringLiteral("ON `%1`.*").arg(escapado))) << banco.toStdString();
    static const QRegularExpression curinga(QStringLiteral("ON `[^`]*[^\\\\`]_[^`]*`\\.\\*"));
    for (const QString& g : concessoes)
        EXPECT_FALSE(curinga.match(g).hasMatch()) << g.toStdString();
}

TEST_F(Privilegios, ForaDasSuasEmpresasTudoEhRecusado)
{
    const char* recusados[] = {
        "CREATE DATABASE zel_fora_da_rotina",
        "SELECT COUNT(*) FROM mysql.global_priv",
        "CREATE USER 'intruso'@'%' IDENTIFIED BY 'x'",
        "GRANT SELECT ON mysql.* TO CURRENT_USER()",
        "CALL zelmora_admin.criar_empresa('mysql')",
        "CALL zelmora_admin.criar_empresa('a`b')",
        // A name without the program's prefix could be another application's some day.
        "CALL zelmora_admin.criar_empresa('zel_priv_nova')",
        "CALL zelmora_admin.criar_empresa('zelmora_admin')",
        // The administrator's own routines, and dropping what is no company of the list.
        "CALL zelmora_admin.nova_empresa('zelmora_priv_adm')",
        "CALL zelmora_admin.acertar_acessos()",
        "CALL zelmora_admin.excluir_empresa('mysql')",
        "CALL zelmora_admin.excluir_empresa('zelmora_admin')",
    };
    for (const char* sql : recusados) {
        SCOPED_TRACE(sql);
        bool recusado = false;
        try {
            Query q(c);
            q.prepare(QString::fromUtf8(sql));
            q.exec();
        } catch (const std::exception&) {
            recusado = true;
        }
        EXPECT_TRUE(recusado);
    }

    // A new company database through the routine is the user's, to fill and to drop.
    Query::execute(QStringLiteral("CALL zelmora_admin.criar_empresa('zelmora_priv_nova')"), {}, c);
    Query::execute(QStringLiteral("CREATE TABLE zelmora_priv_nova.t (id INT PRIMARY KEY)"), {}, c);
    Query::execute(QStringLiteral("INSERT INTO zelmora_priv_nova.t VALUES (1)"), {}, c);
    EXPECT_EQ(Query::scalar(QStringLiteral("SELECT COUNT(*) FROM zelmora_priv_nova.t"), {}, c).toInt(), 1);
    Query::execute(QStringLiteral("CALL zelmora_admin.excluir_empresa('zelmora_priv_nova')"), {}, c);
}

namespace {

bool recusado(zel::db::Connection& c, const QString& sql, QString* texto = nullptr)
{
    try {
        Query q(c);
        q.prepare(sql);
        q.exec();
    } catch (const std::exception& e) {
        if (texto)
            *texto = QString::fromUtf8(e.what());
        return true;
    }
    return false;
}

// The set-up run again on the test server, as at each start; what it printed.
QByteArray configurarDeNovo()
{
    const auto& s = zeltest::dbServer();
    QByteArray saida, erro;
    const int codigo = zeltest::runProgram("bash",
                                           {QStringLiteral(ZEL_SOURCE_DIR) + "/scripts/db-start.sh", "--port",
                                            QString::number(s.port), "--dir", qEnvironmentVariable("ZELMORA_TEST_DB_DIR"),
                                            "--no-demo", "--volatile"},
                                           &saida, {}, &erro);
    EXPECT_EQ(codigo, 0) << erro.toStdString();
    return saida;
}

// The program user's grants on that database, as the server keeps them (its "_" escaped).
int concessoes(const QString& banco)
{
    QString escapado = banco;
    escapado.replace(QStringLiteral("_"), QStringLiteral("\\\\_"));
    return zeltest::runAdminSql(QStringLiteral("SELECT COUNT(*) FROM mysql.db WHERE User = '%1' AND Db = '%2'")
                                    .arg(zeltest::dbServer().user, escapado))
        .trimmed()
        .toInt();
}

} // namespace

// Another application's database on the same server: the routine that creates company databases
// refuses its name and grants nothing; a company whose name has "_" reaches no database that differs
// there; and the set-up script run again (as at each server start) grants the companies it created,
// never every database it finds.
TEST_F(Privilegios, BancoDeOutraAplicacaoNuncaEhDoUsuarioDoPrograma)
{
    if (!zeltest::hasServerAdmin())
        GTEST_SKIP() << "needs the test server's folder (ZELMORA_TEST_DB_DIR, set by test.sh)";
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString outra = "outra_app_" + pid, empresa = "zelmora_e_" + pid, parecida = "zelmoraXeX" + pid;
    zeltest::runAdminSql(QStringLiteral("CREATE DATABASE %1; CREATE TABLE %1.segredo (x INT); INSERT INTO %1.segredo VALUES (42); "
                                        "CREATE DATABASE %2; CREATE TABLE %2.segredo (x INT);")
                             .arg(outra, parecida));

    EXPECT_TRUE(recusado(c, QStringLiteral("CALL zelmora_admin.criar_empresa('%1')").arg(outra)));
    EXPECT_TRUE(recusado(c, QStringLiteral("SELECT x FROM %1.segredo").arg(outra)));

    Query::execute(QStringLiteral("CALL zelmora_admin.criar_empresa('%1')").arg(empresa), {}, c);
    Query::execute(QStringLiteral("CREATE TABLE %1.t (id INT)").arg(empresa), {}, c);
    EXPECT_TRUE(recusado(c, QStringLiteral("SELECT x FROM %1.segredo").arg(parecida)));
    // A company name taken twice is refused too (made once, by the one who asked first).
    QString texto;
    EXPECT_TRUE(recusado(c, QStringLiteral("CALL zelmora_admin.criar_empresa('%1')").arg(empresa), &texto));
    EXPECT_TRUE(texto.contains(QStringLiteral("já existe"))) << texto.toStdString();

    configurarDeNovo();
    EXPECT_TRUE(recusado(c, QStringLiteral("SELECT x FROM %1.segredo").arg(outra)));
    EXPECT_TRUE(recusado(c, QStringLiteral("SELECT x FROM %1.segredo").arg(parecida)));
    EXPECT_EQ(Query::scalar(QStringLiteral("SELECT COUNT(*) FROM %1.t").arg(empresa), {}, c).toInt(), 0);
    EXPECT_FALSE(recusado(c, QStringLiteral("SELECT COUNT(*) FROM empresa")));   // the test's own company still
    EXPECT_FALSE(zeltest::runAdminSql(QStringLiteral("SHOW GRANTS FOR '%1'@'127.0.0.1'").arg(zeltest::dbServer().user))
                     .contains(outra.toUtf8()));

    Query::execute(QStringLiteral("CALL zelmora_admin.excluir_empresa('%1')").arg(empresa), {}, c);
    zeltest::runAdminSql(QStringLiteral("DROP DATABASE %1; DROP DATABASE %2").arg(outra, parecida));
}

// A listed name keeps its grant only while its database is the company's: the one the routine
// made (its tables perhaps still being loaded), or one holding the program's tables (a company of
// an older version, made without the routine's mark). A company dropped by hand by the server's
// administrator and made again under the same name by someone else loses it at the next set-up;
// one dropped through the routine loses it at once.
TEST_F(Privilegios, AcessoSoEnquantoOBancoForDaEmpresa)
{
    if (!zeltest::hasServerAdmin())
        GTEST_SKIP() << "needs the test server's folder (ZELMORA_TEST_DB_DIR, set by test.sh)";
    const QString pid = QString::number(QCoreApplication::applicationPid());
    struct Caso {
        QString banco;
        bool tabelasDaEmpresa;   // the program's own tables, made by the program's user
        bool comoVersaoAntiga;   // listed without the routine's mark
        bool refeitoPorOutro;    // dropped by hand, made again by another application
        bool acessivel;          // after the set-up ran again
    };
    const Caso casos[] = {
        {"zelmora_recem_" + pid, false, false, false, true},
        {"zelmora_carregada_" + pid, true, false, false, true},
        {"zelmora_antiga_" + pid, true, true, false, true},
        {"zelmora_antiga_vazia_" + pid, false, true, false, false},
        {"zelmora_refeita_" + pid, true, false, true, false},
    };
    for (const Caso& k : casos) {
        Query::execute(QStringLiteral("CALL zelmora_admin.criar_empresa('%1')").arg(k.banco), {}, c);
        if (k.tabelasDaEmpresa)
            for (const char* t : {"empresa", "log", "IDENTIFICADOR", "UTALTARQ", "UTLOGATU"})
                Query::execute(QStringLiteral("CREATE TABLE %1.%2 (id INT)").arg(k.banco, t), {}, c);
        if (k.comoVersaoAntiga)
            zeltest::runAdminSql(QStringLiteral("ALTER DATABASE %1 COMMENT = ''; "
                                                "UPDATE zelmora_admin.empresas SET marca = NULL WHERE nome = '%1'")
                                     .arg(k.banco));
        if (k.refeitoPorOutro)
            zeltest::runAdminSql(
                QStringLiteral("DROP DATABASE %1; CREATE DATABASE %1; CREATE TABLE %1.segredo (x INT)").arg(k.banco));
    }

    // Dropped through the routine: the database, its grants and its place on the list go at once,
    // and a database made again under that name is not the program user's.
    const QString excluida = "zelmora_excluida_" + pid;
    Query::execute(QStringLiteral("CALL zelmora_admin.criar_empresa('%1')").arg(excluida), {}, c);
    Query::execute(QStringLiteral("CREATE TABLE %1.t (id INT)").arg(excluida), {}, c);
    Query::execute(QStringLiteral("CALL zelmora_admin.excluir_empresa('%1')").arg(excluida), {}, c);
    EXPECT_EQ(concessoes(excluida), 0);
    EXPECT_EQ(zeltest::runAdminSql(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = '%1'; "
                                                  "SELECT COUNT(*) FROM zelmora_admin.empresas WHERE nome = '%1'")
                                       .arg(excluida)),
              "0\n0\n");
    zeltest::runAdminSql(QStringLiteral("CREATE DATABASE %1; CREATE TABLE %1.segredo (x INT)").arg(excluida));
    EXPECT_TRUE(recusado(c, QStringLiteral("SELECT x FROM %1.segredo").arg(excluida)));
    // Dropping it again is refused: it is no company now, and its database stays.
    EXPECT_TRUE(recusado(c, QStringLiteral("CALL zelmora_admin.excluir_empresa('%1')").arg(excluida)));

    // The test's own company as one made before its key routine existed.
    zeltest::runAdminSql(QStringLiteral("DROP FUNCTION %1.zel_proximo_da_sequencia").arg(banco));

    configurarDeNovo();
    const auto temRotina = [](const QString& b) {
        return zeltest::runAdminSql(QStringLiteral("SELECT COUNT(*) FROM information_schema.routines WHERE routine_schema = '%1' "
                                                   "AND routine_name = 'zel_proximo_da_sequencia'")
                                        .arg(b)) == "1\n";
    };
    // The set-up gave it back, the program's user's to call; only companies holding the program's
    // tables get it.
    EXPECT_TRUE(temRotina(banco));
    EXPECT_FALSE(recusado(c, QStringLiteral("SELECT zel_proximo_da_sequencia('NAO_HA')")));
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.banco.toStdString());
        EXPECT_EQ(temRotina(k.banco), k.acessivel && k.tabelasDaEmpresa);
        EXPECT_EQ(concessoes(k.banco), k.acessivel ? 2 : 0);
        const QString tabela = k.refeitoPorOutro ? QStringLiteral("segredo") : k.tabelasDaEmpresa ? QStringLiteral("empresa") : QString();
        if (!tabela.isEmpty())
            EXPECT_EQ(recusado(c, QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(k.banco, tabela)), !k.acessivel);
    }
    EXPECT_FALSE(recusado(c, QStringLiteral("SELECT COUNT(*) FROM empresa")));   // the test's own company still

    // Dropping a listed name through the routine drops only a database that is still the
    // company's: another application's made again under that name stays. The name leaves the list.
    for (const Caso& k : casos)
        Query::execute(QStringLiteral("CALL zelmora_admin.excluir_empresa('%1')").arg(k.banco), {}, c);
    QStringList restantes;
    for (const Caso& k : casos)
        if (!k.acessivel)
            restantes << k.banco;
    restantes << excluida;
    for (const QString& b : restantes)
        EXPECT_EQ(zeltest::runAdminSql(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = '%1'").arg(b)),
                  "1\n") << b.toStdString();
    for (const Caso& k : casos)
        if (k.acessivel)
            EXPECT_EQ(zeltest::runAdminSql(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = '%1'").arg(k.banco)),
                      "0\n") << k.banco.toStdString();
    EXPECT_EQ(zeltest::runAdminSql(QStringLiteral("SELECT COUNT(*) FROM zelmora_admin.empresas WHERE nome LIKE '%\\\\_%1'").arg(pid)), "0\n");
    for (const QString& b : restantes)
        zeltest::runAdminSql(QStringLiteral("DROP DATABASE %1").arg(b));
}

// The program's user drops a company only through the administrator's routine, which takes its
// grants away with it: a plain DROP DATABASE is refused, its own company's included, and the right
// to drop that an older set-up granted goes at the next set-up.
TEST_F(Privilegios, EmpresaSoEhExcluidaPelaRotina)
{
    const QString nova = "zelmora_priv_drop_" + QString::number(QCoreApplication::applicationPid());
    Query::execute(QStringLiteral("CALL zelmora_admin.criar_empresa('%1')").arg(nova), {}, c);
    Query::execute(QStringLiteral("CREATE TABLE %1.t (id INT)").arg(nova), {}, c);
    const auto recusadoEmCadaEmpresa = [&] {
        for (const QString& b : {banco, nova}) {
            SCOPED_TRACE(b.toStdString());
            EXPECT_TRUE(recusado(c, QStringLiteral("DROP DATABASE %1").arg(b)));
            EXPECT_TRUE(recusado(c, QStringLiteral("DROP SCHEMA IF EXISTS %1").arg(b)));
        }
        EXPECT_FALSE(recusado(c, QStringLiteral("SELECT COUNT(*) FROM empresa")));
        EXPECT_FALSE(recusado(c, QStringLiteral("SELECT COUNT(*) FROM %1.t").arg(nova)));
    };
    recusadoEmCadaEmpresa();

    if (zeltest::hasServerAdmin()) {
        QString escapado = nova;
        escapado.replace(QStringLiteral("_"), QStringLiteral("\\_"));
        zeltest::runAdminSql(QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO '%2'@'127.0.0.1'")
                                 .arg(escapado, zeltest::dbServer().user));
        configurarDeNovo();
        recusadoEmCadaEmpresa();
    }

    Query::execute(QStringLiteral("CALL zelmora_admin.excluir_empresa('%1')").arg(nova), {}, c);
    EXPECT_TRUE(recusado(c, QStringLiteral("SELECT COUNT(*) FROM %1.t").arg(nova)));
}

// The test server keeps its temporary files (sorts, temporary tables) in its own folder, where no
// other program on the machine clears them away.
TEST_F(Privilegios, ServidorDeTesteGuardaTemporariosNaSuaPasta)
{
    if (!zeltest::hasServerAdmin())
        GTEST_SKIP() << "needs the test server's folder (ZELMORA_TEST_DB_DIR, set by test.sh)";
    const QString pasta = Query::scalar(QStringLiteral("SELECT @@tmpdir"), {}, c).toString();
    EXPECT_EQ(QFileInfo(pasta).canonicalFilePath(),
              QFileInfo(qEnvironmentVariable("ZELMORA_TEST_DB_DIR") + "/tmp").canonicalFilePath())
        << pasta.toStdString();
    EXPECT_FALSE(QFileInfo(pasta).canonicalFilePath().isEmpty());
}

// Names at and around what the server takes: a database name of at most 64 characters, and a grant
// that names it with each "_" escaped, also of at most 64. A name the server could not grant is
// refused before anything is made; one already listed (made before names were checked) is named by
// the set-up and passed over, the companies after it still granted and a stale grant still taken
// away; and it can still be dropped.
TEST_F(Privilegios, NomesNoLimiteDoServidor)
{
    if (!zeltest::hasServerAdmin())
        GTEST_SKIP() << "needs the test server's folder (ZELMORA_TEST_DB_DIR, set by test.sh)";
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // "zelmora_" + pid + "_" + letters up to the given length.
    const auto nome = [&](int tamanho, QChar letra = u'a') {
        const QString base = "zelmora_" + pid + "_";
        return base + QString(tamanho - base.size(), letra);
    };
    QString muitosTracos = "zelmora_" + pid;
    while (muitosTracos.size() < 50)
        muitosTracos += QStringLiteral("_x");
    const struct {
        QString banco;
        bool aceito;
    } casos[] = {
        {nome(62), true},            // escaped: 64
        {nome(63), false},           // escaped: 65
        {nome(64), false},           // the database name's own limit, escaped 66
        {nome(65), false},           // past the database name's limit
        {nome(300), false},          // far past it
        {muitosTracos, false},       // short, but each "_" counts twice
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.banco.toStdString());
        QString texto;
        const bool recusou = recusado(c, QStringLiteral("CALL zelmora_admin.criar_empresa('%1')").arg(k.banco), &texto);
        EXPECT_EQ(recusou, !k.aceito) << texto.toStdString();
        // Refused in the routine's own words, never the server's ("Data too long for column").
        if (recusou)
            EXPECT_TRUE(texto.contains(QStringLiteral("longo demais"))) << texto.toStdString();
        if (recusou && k.banco.size() > 64)
            EXPECT_EQ(texto, QStringLiteral("O nome da nova empresa tem %1 caracteres e é longo demais para o servidor: o "
                                            "nome do banco de uma empresa tem no máximo 64 caracteres.")
                                 .arg(k.banco.size()));
        // Refused: nothing made, nothing listed.
        EXPECT_EQ(zeltest::runAdminSql(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = '%1'; "
                                                      "SELECT COUNT(*) FROM zelmora_admin.empresas WHERE nome = '%1'")
                                           .arg(k.banco.left(64))),
                  k.aceito ? "1\n1\n" : "0\n0\n");
        if (k.aceito) {
            EXPECT_EQ(concessoes(k.banco), 2);
            Query::execute(QStringLiteral("CREATE TABLE %1.t (id INT)").arg(k.banco), {}, c);
        }
    }

    // A name made before names were checked, listed before a company whose grant it must not hold
    // back, and a grant no listed company justifies.
    const QString antiga = nome(64, u'b'), depois = nome(62, u'c'), estranha = "zelmora_" + pid + "_sobra";
    zeltest::runAdminSql(QStringLiteral("CREATE DATABASE %1 COMMENT 'zelmora m1'; "
                                        "INSERT INTO zelmora_admin.empresas (nome, criada_em, marca) VALUES ('%1', NOW(), 'm1')")
                             .arg(antiga));
    Query::execute(QStringLiteral("CALL zelmora_admin.criar_empresa('%1')").arg(depois), {}, c);
    zeltest::runAdminSql(QStringLiteral("REVOKE ALL PRIVILEGES ON `%1`.* FROM '%2'@'127.0.0.1', '%2'@'localhost'; "
                                        "GRANT SELECT ON `%3`.* TO '%2'@'127.0.0.1'")
                             .arg(QString(depois).replace(QStringLiteral("_"), QStringLiteral("\\_")), zeltest::dbServer().user,
                                  QString(estranha).replace(QStringLiteral("_"), QStringLiteral("\\_"))));
    ASSERT_EQ(concessoes(depois), 0);
    ASSERT_EQ(concessoes(estranha), 1);

    const QString saida = QString::fromUtf8(configurarDeNovo());
    EXPECT_TRUE(saida.contains(QStringLiteral("Empresa \"%1\" sem acesso concedido").arg(antiga))) << saida.toStdString();
    EXPECT_EQ(concessoes(depois), 2);
    EXPECT_EQ(concessoes(estranha), 0);
    EXPECT_EQ(concessoes(nome(62)), 2);

    // Each company goes through the routine, the one without a grant and the one the server
    // cannot grant included.
    zeltest::runAdminSql(QStringLiteral("REVOKE ALL PRIVILEGES ON `%1`.* FROM '%2'@'127.0.0.1', '%2'@'localhost'")
                             .arg(QString(depois).replace(QStringLiteral("_"), QStringLiteral("\\_")), zeltest::dbServer().user));
    for (const QString& b : {nome(62), antiga, depois}) {
        SCOPED_TRACE(b.toStdString());
        QString texto;
        EXPECT_FALSE(recusado(c, QStringLiteral("CALL zelmora_admin.excluir_empresa('%1')").arg(b), &texto)) << texto.toStdString();
        EXPECT_EQ(zeltest::runAdminSql(QStringLiteral("SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = '%1'; "
                                                      "SELECT COUNT(*) FROM zelmora_admin.empresas WHERE nome = '%1'")
                                           .arg(b)),
                  "0\n0\n");
        EXPECT_EQ(concessoes(b), 0);
    }
    EXPECT_FALSE(QString::fromUtf8(configurarDeNovo()).contains(QStringLiteral("sem acesso concedido")));
}

// Each routine of the program reaches every company at its current body: the set-up runs a routine
// file again, as the program's user, on a company where one of the file's routines carries an
// older version mark (a company made by an earlier version) or is missing; a company whose routines
// carry the current marks is left alone, whatever their bodies.
TEST_F(Privilegios, ConfiguracaoLevaCadaRotinaAoCorpoAtualEmCadaEmpresa)
{
    if (!zeltest::hasServerAdmin())
        GTEST_SKIP() << "needs the test server's folder (ZELMORA_TEST_DB_DIR, set by test.sh)";
    // As an earlier version left them: the item grid routine with its old body, which took any JSON
    // and wrote rows for an item that does not exist; the older-note routine missing; and the
    // reversal routine at the current mark, with a body of its own.
    zeltest::runAdminSql(QStringLiteral(
        "CREATE OR REPLACE DEFINER = 'root'@'localhost' PROCEDURE %1.zel_nota_fiscal_item_grade(IN item INT, "
        "IN linhas LONGTEXT, IN apagar TINYINT) MODIFIES SQL DATA "
        "INSERT INTO NOTA_FISCAL_ITEM_GRADE (NIG_NFI_ID, NIG_GRL_LINHA_ID, NIG_GRL_COLUNA_ID, NIG_QUANTIDADE) "
        "SELECT item, g.l, g.c, g.q FROM JSON_TABLE(linhas, '$[*]' COLUMNS (l INT PATH '$[0]', c INT PATH '$[1]', "
        "q DOUBLE PATH '$[2]')) g; "
        "DROP PROCEDURE %1.nf_xml_pro; "
        "CREATE OR REPLACE PROCEDURE %1.ca_extorno(IN p_id_conta INT, IN p_status VARCHAR(9)) COMMENT 'zelmora 1' "
        "SELECT 'corpo mantido' AS x")
                             .arg(banco));
    const auto rotina = [&](const char* nome) {
        return QString::fromUtf8(
                   zeltest::runAdminSql(QStringLiteral("SELECT CONCAT_WS(' | ', routine_comment, definer) FROM "
                                                       "information_schema.routines WHERE routine_schema = '%1' AND "
                                                       "routine_name = '%2'")
                                            .arg(banco, QString::fromUtf8(nome))))
            .trimmed();
    };
    EXPECT_FALSE(recusado(c, QStringLiteral("CALL zel_nota_fiscal_item_grade(4242, '[[\"a\", 1, 1]]', 0)")));
    Query::execute(QStringLiteral("DELETE FROM NOTA_FISCAL_ITEM_GRADE"), {}, c);

    const QString saida = QString::fromUtf8(configurarDeNovo());
    const QString programa = zeltest::dbServer().user + QStringLiteral("@");
    EXPECT_TRUE(saida.contains(QStringLiteral("Rotinas desta versão (51_fiscal_item_grade.sql) postas na empresa: %1").arg(banco)))
        << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("Rotinas desta versão (71_notes_legacy_docs.sql) postas na empresa: %1").arg(banco)))
        << saida.toStdString();
    EXPECT_FALSE(saida.contains(QStringLiteral("(40_financial.sql) postas na empresa: %1").arg(banco))) << saida.toStdString();
    EXPECT_TRUE(rotina("zel_nota_fiscal_item_grade").startsWith(QStringLiteral("zelmora 2 | ") + programa))
        << rotina("zel_nota_fiscal_item_grade").toStdString();
    EXPECT_TRUE(rotina("nf_xml_pro").startsWith(QStringLiteral("zelmora 1 | ") + programa)) << rotina("nf_xml_pro").toStdString();
    // The new body refuses what the old one took, with nothing written.
    QString texto;
    EXPECT_TRUE(recusado(c, QStringLiteral("CALL zel_nota_fiscal_item_grade(4242, '[[\"a\", 1, 1]]', 0)"), &texto));
    EXPECT_TRUE(texto.contains(QStringLiteral("não está em nenhuma nota fiscal desta empresa"))) << texto.toStdString();
    EXPECT_EQ(Query::scalar(QStringLiteral("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM_GRADE"), {}, c).toInt(), 0);
    // Left alone: it carried the current mark.
    EXPECT_EQ(Query::scalarPrepared(QStringLiteral("CALL ca_extorno(1, '30')"), {}, c).toString(), QStringLiteral("corpo mantido"));

    // Run again, nothing is left to bring.
    EXPECT_FALSE(QString::fromUtf8(configurarDeNovo()).contains(QStringLiteral("postas na empresa: %1").arg(banco)));
}
