// What the program's database user may do on the server our start script sets up: its company
// databases and a new one through the administrator's routine, nothing on the server as a whole.
#include "platform/db/connection.h"
#include "support/test_db.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

using zel::db::Query;

namespace {

class Privilegios : public ::testing::Test {
protected:
    void SetUp() override
    {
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
    Query::execute(QStringLiteral("CALL zelmora_admin.criar_empresa('zel_priv_nova')"), {}, c);
    Query::execute(QStringLiteral("CREATE TABLE zel_priv_nova.t (id INT PRIMARY KEY)"), {}, c);
    Query::execute(QStringLiteral("INSERT INTO zel_priv_nova.t VALUES (1)"), {}, c);
    EXPECT_EQ(Query::scalar(QStringLiteral("SELECT COUNT(*) FROM zel_priv_nova.t"), {}, c).toInt(), 1);
    Query::execute(QStringLiteral("DROP DATABASE zel_priv_nova"), {}, c);
}

namespace {

// The test server's administrator (its folder is known when test.sh started it: ZELMORA_TEST_DB_DIR).
class Administrador {
public:
    explicit Administrador(const QString& pasta) : pasta_(pasta) {}
    QByteArray sql(const QString& texto) const
    {
        QByteArray out, err;
        const int rc = zeltest::runProgram("mariadb", {"--no-defaults", "--socket=" + pasta_ + "/mysqld.sock", "-u",
                                                      "root", "-N", "-e", texto},
                                           &out, {}, &err);
        if (rc != 0)
            throw std::runtime_error(err.toStdString());
        return out;
    }

private:
    QString pasta_;
};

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

} // namespace

// Another application's database on the same server: the routine that creates company databases
// refuses its name and grants nothing; a company whose name has "_" reaches no database that differs
// there; and the set-up script run again (as at each server start) grants the companies it created,
// never every database it finds.
TEST_F(Privilegios, BancoDeOutraAplicacaoNuncaEhDoUsuarioDoPrograma)
{
    const QString pasta = qEnvironmentVariable("ZELMORA_TEST_DB_DIR");
    if (pasta.isEmpty())
        GTEST_SKIP() << "needs the test server's folder (ZELMORA_TEST_DB_DIR, set by test.sh)";
    Administrador adm(pasta);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const QString outra = "outra_app_" + pid, empresa = "zel_e_" + pid, parecida = "zelXeX" + pid;
    adm.sql(QStringLiteral("CREATE DATABASE %1; CREATE TABLE %1.segredo (x INT); INSERT INTO %1.segredo VALUES (42); "
                           "CREATE DATABASE %2; CREATE TABLE %2.segredo (x INT);")
                .arg(outra, parecida));

    QString texto;
    EXPECT_TRUE(recusado(c, QStringLiteral("CALL zelmora_admin.criar_empresa('%1')").arg(outra), &texto));
    EXPECT_TRUE(texto.contains(QStringLiteral("já existe"))) << texto.toStdString();
    EXPECT_TRUE(recusado(c, QStringLiteral("SELECT x FROM %1.segredo").arg(outra)));

    Query::execute(QStringLiteral("CALL zelmora_admin.criar_empresa('%1')").arg(empresa), {}, c);
    Query::execute(QStringLiteral("CREATE TABLE %1.t (id INT)").arg(empresa), {}, c);
    EXPECT_TRUE(recusado(c, QStringLiteral("SELECT x FROM %1.segredo").arg(parecida)));
    // A company name taken twice is refused too (made once, by the one who asked first).
    EXPECT_TRUE(recusado(c, QStringLiteral("CALL zelmora_admin.criar_empresa('%1')").arg(empresa)));

    const auto& s = zeltest::dbServer();
    QByteArray saida, erro;
    ASSERT_EQ(zeltest::runProgram("bash",
                                  {QStringLiteral(ZEL_SOURCE_DIR) + "/scripts/db-start.sh", "--port",
                                   QString::number(s.port), "--dir", pasta, "--no-demo", "--volatile"},
                                  &saida, {}, &erro),
              0)
        << erro.toStdString();
    EXPECT_TRUE(recusado(c, QStringLiteral("SELECT x FROM %1.segredo").arg(outra)));
    EXPECT_TRUE(recusado(c, QStringLiteral("SELECT x FROM %1.segredo").arg(parecida)));
    EXPECT_EQ(Query::scalar(QStringLiteral("SELECT COUNT(*) FROM %1.t").arg(empresa), {}, c).toInt(), 0);
    EXPECT_FALSE(recusado(c, QStringLiteral("SELECT COUNT(*) FROM empresa")));   // the test's own company still
    EXPECT_FALSE(adm.sql(QStringLiteral("SHOW GRANTS FOR '%1'@'127.0.0.1'").arg(s.user)).contains(outra.toUtf8()));

    Query::execute(QStringLiteral("DROP DATABASE %1").arg(empresa), {}, c);
    adm.sql(QStringLiteral("DROP DATABASE %1; DROP DATABASE %2").arg(outra, parecida));
}
