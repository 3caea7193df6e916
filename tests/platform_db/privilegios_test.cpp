// What the program's database user may do on the server our start script sets up: its company
// databases and a new one through the administrator's routine, nothing on the server as a whole.
#include "platform/db/connection.h"
#include "support/test_db.h"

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
    EXPECT_TRUE(concessoes.join('\n').contains(QStringLiteral("ON `%1`.*").arg(banco)));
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
