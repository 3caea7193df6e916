#include "nota_fixture.h"

#include <atomic>
#include <thread>

TEST_F(NotaFiscalTest, ParameterCountersHandOutTheNextValueOrMinusOneWithoutARow)
{
    auto& dm = DMManutencaoFiscal();
    for (const char* c : {"PNF_NUMERO_CODIGO_ATUAL", "PNF_SCAN_CODIGO_NNF", "PNF_LOTE"})
        EXPECT_EQ(dm.ProximoContadorParametro(c), -1) << c;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PARAMETRO_NOTA_FISCAL").toInt(), 0);

    exec("INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID, PNF_NUMERO_CODIGO_ATUAL, PNF_LOTE) VALUES (1, 41, NULL)");
    EXPECT_EQ(dm.ProximoContadorParametro("PNF_LOTE"), 1);   // empty counter: the first is 1
    EXPECT_EQ(dm.ProximoContadorParametro("PNF_LOTE"), 2);
    EXPECT_EQ(dm.ProximoContadorParametro("PNF_NUMERO_CODIGO_ATUAL"), 42);
    EXPECT_EQ(dm.ProximoContadorParametro("PNF_SCAN_CODIGO_NNF"), 1);
    EXPECT_EQ(scalar("SELECT PNF_LOTE FROM PARAMETRO_NOTA_FISCAL").toInt(), 2);
    EXPECT_EQ(scalar("SELECT PNF_NUMERO_CODIGO_ATUAL FROM PARAMETRO_NOTA_FISCAL").toInt(), 42);
    // Only the three counters are names it accepts.
    EXPECT_THROW(dm.ProximoContadorParametro("PNF_ID"), zel::db::DbError);
    EXPECT_THROW(dm.ProximoContadorParametro("PNF_LOTE = 0, PNF_ID"), zel::db::DbError);

    // Taken inside a unit that is rolled back, the number is given back.
    try {
        zel::db::runUnit(zel::db::Connection::shared(), [&] {
            EXPECT_EQ(dm.ProximoContadorParametro("PNF_LOTE"), 3);
            throw std::runtime_error("falhou depois");
        });
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(dm.ProximoContadorParametro("PNF_LOTE"), 3);
}

TEST_F(NotaFiscalTest, TwoUsersNeverGetTheSameNoteNumber)
{
    exec("INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID, PNF_NUMERO_CODIGO_ATUAL) VALUES (1, 0)");
    const zel::db::ConnectionParams params = zel::db::Connection::shared().params();
    DMManutencaoFiscal();
    constexpr int porUsuario = 40;
    std::vector<int> numeros[2];
    std::atomic<int> falhas{0};
    auto usuario = [&](int u) {
        try {
            zel::db::Connection c(QStringLiteral("numerador_%1").arg(u));
            c.setParams(params);
            c.open();
            for (int k = 0; k < porUsuario; ++k)
                numeros[u].push_back(DMManutencaoFiscal().ProximoContadorParametro("PNF_NUMERO_CODIGO_ATUAL", c));
            c.close();
        } catch (const std::exception&) {
            ++falhas;
        }
    };
    std::thread a(usuario, 0);
    std::thread b(usuario, 1);
    a.join();
    b.join();
    ASSERT_EQ(falhas.load(), 0);
    std::vector<int> todos = numeros[0];
    todos.insert(todos.end(), numeros[1].begin(), numeros[1].end());
    std::sort(todos.begin(), todos.end());
    ASSERT_EQ(todos.size(), size_t(2 * porUsuario));
    for (int i = 0; i < 2 * porUsuario; ++i)
        EXPECT_EQ(todos[i], i + 1);
}
