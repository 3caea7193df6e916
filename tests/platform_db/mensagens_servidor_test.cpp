// The server's own failure texts reach the user as written, accents included.
#include "platform/db/connection.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

namespace {

class MensagensServidor : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = zeltest::createDatabase("msg");
        const auto& s = zeltest::dbServer();
        c.setParams({s.host, s.port, banco, s.user, s.password});
        c.open();
    }
    void TearDown() override
    {
        c.close();
        zeltest::dropDatabase(banco);
    }
    QString falhaDe(const QString& sql)
    {
        try {
            zel::db::Query q(c);
            q.prepare(sql);
            q.exec();
        } catch (const zel::db::DbError& e) {
            return QString::fromStdString(e.what());
        }
        return QString();
    }
    zel::db::Connection c{"msg_teste"};
    QString banco;
};

} // namespace

TEST_F(MensagensServidor, TextoAcentuadoDeUmaRotinaChegaComoFoiEscrito)
{
    EXPECT_EQ(falhaDe(QStringLiteral("CALL get_lastid('produto', 'tmp', 'id', 'x')")),
              QStringLiteral("get_lastid: tabela ou coluna não permitida."));
    // A value echoed by the server in its message keeps its accents too.
    const QString f = falhaDe(QStringLiteral("SELECT * FROM `tabela_ação`"));
    EXPECT_TRUE(f.contains(QStringLiteral("tabela_ação"))) << f.toStdString();
}
