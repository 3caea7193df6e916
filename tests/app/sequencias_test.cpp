#include "app_fixture.h"

#include "app/util_sequencias.h"
#include "platform/db/connection.h"

#include <QSet>
#include <thread>

using zel::db::Query;

TEST_F(AppDbTest, SequenceMissingNullAndCase)
{
    const int antes = Query::scalar("SELECT COUNT(*) FROM IDENTIFICADOR").toInt();
    EXPECT_EQ(TUtil::GetSequence("NAO_EXISTE"), -1);
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM IDENTIFICADOR").toInt(), antes);

    Query::execute("UPDATE IDENTIFICADOR SET VALOR = NULL WHERE ID = 'GEN_VENDA_ID'");
    EXPECT_EQ(TUtil::GetSequence("GEN_VENDA_ID"), 1);
    EXPECT_EQ(Query::scalar("SELECT VALOR FROM IDENTIFICADOR WHERE ID = 'GEN_VENDA_ID'").toInt(), 1);

    EXPECT_EQ(TUtil::GetSequence("gen_nota_fiscal_item_id"), 1);
    EXPECT_EQ(TUtil::GetSequence("GEN_NOTA_FISCAL_ITEM_ID"), 2);
    EXPECT_EQ(TUtil::GetSequenceAtual("Gen_Nota_Fiscal_Item_Id"), 2);
    TUtil::AlterarSequence("GEN_NOTA_FISCAL_ITEM_ID", 10);
    EXPECT_EQ(TUtil::GetSequence("gen_nota_fiscal_item_id"), 11);
    // Every name the modules use is there from the start.
    for (const char* n : {"gen_parametro_cfop_corresponden", "GEN_PARAMETRO_VENDA_ID", "GEN_OP_ID",
                          "gen_nota_fiscal_carta_correcao_", "GEN_REMESSA_ITEM", "OP_LOTE"})
        EXPECT_GT(TUtil::GetSequence(n), 0) << n;
}

TEST_F(AppDbTest, SequenceInsideCallerTransactionRollsBackWithIt)
{
    auto& c = zel::db::Connection::shared();
    c.beginTransaction();
    EXPECT_EQ(TUtil::GetSequence("GEN_BAIXA_ID", true), 1);   // joins, does not commit
    c.rollback();
    EXPECT_EQ(TUtil::GetSequence("GEN_BAIXA_ID", false), 1);
}

TEST_F(AppDbTest, TwoConnectionsNeverShareAValue)
{
    const auto& s = zeltest::dbServer();
    QList<int> a, b;
    auto worker = [&](const QString& name, QList<int>* out) {
        zel::db::Connection c(name);
        c.setParams({s.host, s.port, database, s.user, s.password});
        c.open();
        for (int i = 0; i < 500; ++i)
            out->append(TUtil::GetSequence("GEN_VENDA_NUMERO", true, c));
        c.close();
    };
    std::thread t1(worker, QStringLiteral("seq1"), &a);
    std::thread t2(worker, QStringLiteral("seq2"), &b);
    t1.join();
    t2.join();
    QSet<int> all;
    for (int v : a + b)
        all.insert(v);
    EXPECT_EQ(all.size(), 1000);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(AppDbTest, IncrementarCreatesAndAdvances)
{
    auto& c = zel::db::Connection::shared();
    EXPECT_EQ(TUtil::Incrementar(c, "LOTE"), 1);
    EXPECT_EQ(TUtil::Incrementar(c, "LOTE"), 2);
    c.beginTransaction();
    EXPECT_EQ(TUtil::Incrementar(c, "LOTE"), 3);
    EXPECT_TRUE(c.inTransaction());   // the caller's transaction stays open
    c.rollback();
    EXPECT_EQ(TUtil::Incrementar(c, "LOTE"), 3);
}

TEST(UtilQueries, ParseToSqlAndParser)
{
    EXPECT_EQ(TUtil::ParseToSql("E"), " AND ");
    EXPECT_EQ(TUtil::ParseToSql("Não vazio"), " IS NOT NULL ");
    EXPECT_EQ(TUtil::ParseToSql("Entre"), "*");
    EXPECT_EQ(TUtil::ParseToSql("entre"), "");
    const QString p = "CAMPO=nome,VALOR=Nome do cliente;CAMPO=uf,VALOR=;CAMPO=id,VALOR=Código";
    EXPECT_EQ(TUtil::Parser("nome", p, ';'), "Nome do cliente");
    EXPECT_EQ(TUtil::Parser("uf", p, ';'), "uf");
    EXPECT_EQ(TUtil::Parser("outro", p, ';'), "outro");
    EXPECT_EQ(TUtil::UndoParser("Código", p, ';'), "id");
}
