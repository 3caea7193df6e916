// The shared connection after the server dropped its session: the data module sees it and opens a
// new one.
#include "app_fixture.h"

#include "platform/db/connection.h"

using zel::db::Query;

TEST_F(AppDbTest, ConexaoDerrubadaEVistaEReaberta)
{
    auto& c = zel::db::Connection::shared();
    const qlonglong antes = Query::scalar("SELECT CONNECTION_ID()").toLongLong();
    {
        zel::db::Connection outra(QStringLiteral("app_derrubadora"));
        outra.setParams(c.params());
        outra.open();
        Query::execute("KILL CONNECTION " + QString::number(antes), {}, outra);
        outra.close();
    }
    EXPECT_FALSE(DM_Bd().GetStatus());
    EXPECT_TRUE(DM_Bd().Conecta(true, true));
    EXPECT_TRUE(DM_Bd().GetStatus());
    EXPECT_NE(Query::scalar("SELECT CONNECTION_ID()").toLongLong(), antes);
    EXPECT_EQ(Query::scalar("SELECT nome FROM empresa WHERE id = 1").toString(), "Zelmora Demo");
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
}
