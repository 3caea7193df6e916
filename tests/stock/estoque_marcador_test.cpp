#include "estoque_fixture.h"

#include "support/test_db.h"

#include <QThread>
#include <QUuid>

using zel::db::Connection;
using zel::db::Query;

// Two sessions insert products with their markers at the same time; each finds its own row.
TEST_F(EstoqueTest, LastIdFindsTheRowJustInsertedWithTwoSessionsAtOnce)
{
    constexpr int kPorSessao = 25;
    QList<qlonglong> achados[2];
    QList<qlonglong> inseridos[2];
    std::vector<std::unique_ptr<QThread>> threads;
    TDM_Estoque& dm = DM_Estoque();
    for (int s = 0; s < 2; ++s) {
        threads.emplace_back(QThread::create([&, s] {
            Connection c(QStringLiteral("marcador%1").arg(s));
            c.setParams(Connection::shared().params());
            c.open();
            for (int i = 0; i < kPorSessao; ++i) {
                const QString marca = QUuid::createUuid().toString(QUuid::Id128).left(20);
                Query ins(c);
                ins.prepare(QStringLiteral("INSERT INTO materia_prima (nome, tmp) VALUES (:n, :t)"));
                ins.bind("n", QStringLiteral("Sessao %1").arg(s)).bind("t", marca);
                ins.exec();
                inseridos[s] << ins.lastInsertId().toLongLong();
                achados[s] << dm.GetLastId("materia_prima", "tmp", "id", marca, c);
            }
            c.close();
        }));
    }
    for (auto& t : threads)
        t->start();
    for (auto& t : threads)
        t->wait();
    for (int s = 0; s < 2; ++s)
        EXPECT_EQ(achados[s], inseridos[s]);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT id) FROM materia_prima").toInt(), 2 * kPorSessao);

    // Through the data module on the shared connection; an unknown marker gives 0.
    exec("INSERT INTO materia_prima (nome, tmp) VALUES ('Meu', 'marca-propria')");
    EXPECT_EQ(DM_Estoque().GetLastId("materia_prima", "tmp", "id", "marca-propria"),
              scalar("SELECT id FROM materia_prima WHERE tmp = 'marca-propria'").toLongLong());
    EXPECT_EQ(DM_Estoque().GetLastId("materia_prima", "tmp", "id", "nenhuma"), 0);
    // Names outside the procedure's list are refused.
    EXPECT_THROW(DM_Estoque().GetLastId("log", "senha", "id", "x"), zel::db::DbError);
}
