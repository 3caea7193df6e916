#include "app_fixture.h"

#include "app/util_sequencias.h"
#include "platform/db/connection.h"

#include <QSet>
#include <algorithm>
#include <functional>
#include <mutex>
#include <tuple>
#include <thread>
#include <vector>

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

namespace {

// Four sessions, each on a connection of its own, take `vezes` values at once; returns every
// value taken and the failures.
struct Tomados {
    QList<int> valores;
    QStringList falhas;
};
Tomados tomarEmQuatroSessoes(const QString& database, int vezes,
                             const std::function<int(zel::db::Connection&)>& tomar)
{
    const auto& s = zeltest::dbServer();
    // A connection name belongs to the thread that made it: every run takes new ones.
    static int rodada = 0;
    ++rodada;
    std::vector<Tomados> porSessao(4);
    std::vector<std::thread> sessoes;
    for (int n = 0; n < 4; ++n) {
        sessoes.emplace_back([&, n] {
            zel::db::Connection c(QStringLiteral("seq_quatro_%1_%2").arg(rodada).arg(n));
            c.setParams({s.host, s.port, database, s.user, s.password});
            try {
                c.open();
                for (int i = 0; i < vezes; ++i)
                    porSessao[n].valores << tomar(c);
            } catch (const std::exception& e) {
                porSessao[n].falhas << QString::fromUtf8(e.what());
            }
            c.close();
        });
    }
    for (auto& t : sessoes)
        t.join();
    Tomados r;
    for (const Tomados& t : porSessao) {
        r.valores += t.valores;
        r.falhas += t.falhas;
    }
    return r;
}

} // namespace

// Several counters taken in one statement: each answers the first of its block, as taking them one
// by one would; a missing row is made past its table; the block's every code is noted with the
// unit, so a code found taken runs the unit again with that counter moved past its table.
TEST_F(AppDbTest, CodesOfSeveralCountersAtOnce)
{
    auto& c = zel::db::Connection::shared();
    Query::execute("UPDATE IDENTIFICADOR SET VALOR = 40 WHERE ID = 'GEN_NOTA_FISCAL_ID'");
    Query::execute("DELETE FROM IDENTIFICADOR WHERE ID = 'GEN_NOTA_FISCAL_ITEM_ID'");
    Query::execute("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS) VALUES (41, 'A')");
    Query::execute("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID) VALUES (700, 41)");
    const QList<TUtil::PedidoCodigos> pedidos = {{"GEN_NOTA_FISCAL_ID", "NOTA_FISCAL", "NFE_ID", 1},
                                                 {"GEN_NOTA_FISCAL_ITEM_ID", "NOTA_FISCAL_ITEM", "NFI_ID", 3}};
    int vezes = 0;
    QList<int> primeiros;
    zel::db::runUnit(c, [&] {
        ++vezes;
        primeiros = TUtil::ProximosCodigos(c, pedidos);
        // The note's counter is behind the note stored without it: its key is taken.
        Query::execute("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS) VALUES (:i, 'A')", {{"i", primeiros[0]}}, c);
        for (int i = 0; i < 3; ++i)
            Query::execute("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID) VALUES (:i, :n)",
                           {{"i", primeiros[1] + i}, {"n", primeiros[0]}}, c);
    });
    EXPECT_EQ(vezes, 2);
    EXPECT_EQ(primeiros, (QList<int>{42, 701}));
    zel::db::runUnit(c, [&] { primeiros = TUtil::ProximosCodigos(c, pedidos); });
    EXPECT_EQ(primeiros, (QList<int>{43, 704}));
    EXPECT_EQ(Query::scalar("SELECT GROUP_CONCAT(VALOR ORDER BY ID) FROM IDENTIFICADOR WHERE ID IN "
                            "('GEN_NOTA_FISCAL_ID', 'GEN_NOTA_FISCAL_ITEM_ID')")
                  .toString(),
              "43,706");
    EXPECT_THROW(TUtil::ProximosCodigos(c, {pedidos[0], pedidos[0]}), zel::db::DbError);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
}

TEST_F(AppDbTest, FourSessionsNeverShareAValue)
{
    struct Caso {
        const char* nome;
        std::function<int(zel::db::Connection&)> tomar;
    };
    const Caso casos[] = {
        // Outside any transaction: the caller has none and asks for none.
        {"GetSequence without transaction",
         [](zel::db::Connection& c) { return TUtil::GetSequence("GEN_VENDA_NUMERO", false, c); }},
        {"Incrementar", [](zel::db::Connection& c) { return TUtil::Incrementar(c, "LOTE_QUATRO"); }},
    };
    for (const Caso& caso : casos) {
        const Tomados t = tomarEmQuatroSessoes(database, 1000, caso.tomar);
        EXPECT_TRUE(t.falhas.isEmpty()) << caso.nome << ": " << t.falhas.value(0).toStdString();
        EXPECT_EQ(t.valores.size(), 4000) << caso.nome;
        const QSet<int> distintos(t.valores.begin(), t.valores.end());
        EXPECT_EQ(distintos.size(), 4000) << caso.nome;
        if (!t.valores.isEmpty())
            EXPECT_EQ(*std::max_element(t.valores.begin(), t.valores.end()), 4000) << caso.nome;
    }
    EXPECT_EQ(Query::scalar("SELECT VALOR FROM INCREMENTAL WHERE CAMPO = 'LOTE_QUATRO'").toInt(), 4000);
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
}

// Four sessions taking a note's key and three item keys at once, each in its own unit: no key is
// handed out twice, and none is skipped.
TEST_F(AppDbTest, FourSessionsTakingTwoCountersAtOnceNeverShareACode)
{
    Query::execute("UPDATE IDENTIFICADOR SET VALOR = 0 WHERE ID IN ('GEN_NOTA_FISCAL_ID', 'GEN_NOTA_FISCAL_ITEM_ID')");
    std::mutex m;
    QList<int> itens;
    const Tomados t = tomarEmQuatroSessoes(database, 250, [&](zel::db::Connection& c) {
        QList<int> primeiros;
        zel::db::runUnit(c, [&] {
            primeiros = TUtil::ProximosCodigos(c, {{"GEN_NOTA_FISCAL_ID", "NOTA_FISCAL", "NFE_ID", 1},
                                                   {"GEN_NOTA_FISCAL_ITEM_ID", "NOTA_FISCAL_ITEM", "NFI_ID", 3}});
        });
        const std::lock_guard<std::mutex> trava(m);
        for (int i = 0; i < 3; ++i)
            itens << primeiros[1] + i;
        return primeiros[0];
    });
    ASSERT_TRUE(t.falhas.isEmpty()) << t.falhas.value(0).toStdString();
    for (const auto& [nome, valores, total] :
         {std::tuple{"notas", t.valores, 1000}, std::tuple{"itens", itens, 3000}}) {
        SCOPED_TRACE(nome);
        QList<int> ordenados = valores;
        std::sort(ordenados.begin(), ordenados.end());
        ASSERT_EQ(ordenados.size(), total);
        for (int i = 0; i < total; ++i)
            ASSERT_EQ(ordenados[i], i + 1);
    }
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
}

// A counter whose session was lost inside the caller's transaction is not handed out: the error is
// shown and the caller's action ends.
TEST_F(AppDbTest, IncrementarOnALostSessionRaises)
{
    auto& c = zel::db::Connection::shared();
    EXPECT_EQ(TUtil::Incrementar(c, "LOTE"), 1);
    c.beginTransaction();
    const QVariant id = Query::scalar("SELECT CONNECTION_ID()");
    zel::db::Connection outra(QStringLiteral("seq_matadora"));
    outra.setParams(c.params());
    outra.open();
    Query::execute("KILL CONNECTION " + QString::number(id.toLongLong()), {}, outra);
    outra.close();
    EXPECT_THROW(TUtil::Incrementar(c, "LOTE"), zel::ui::SilentAbort);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.lastText().startsWith("Não foi possível retornar o valor do campo incremental.\rMotivo: "))
        << dialogs.lastText().toStdString();
    c.rollback();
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

// The one-shot queries: a dataset or a value, none when there is no row, and an error box naming
// what was being loaded when the query fails. Names that are not plain names never reach the SQL.
TEST_F(AppDbTest, GetDataSetEGetValor)
{
    using DsPtr = std::unique_ptr<zel::db::DataSet>;
    struct Caso {
        const char* nome;
        std::function<DsPtr()> abrir;
        int linhas;   // -1: none comes back and the error box is shown
    };
    const Caso casos[] = {
        {"sql", [] { return TUtil::GetDataSet("Empresa", "SELECT id, nome FROM empresa"); }, 1},
        {"sql without rows", [] { return TUtil::GetDataSet("Empresa", "SELECT id FROM empresa WHERE id = 0"); }, 0},
        {"bad sql", [] { return TUtil::GetDataSet("Empresa", "SELECT nada FROM empresa"); }, -1},
        {"key appended", [] { return TUtil::GetDataSet("Empresa", "SELECT id, nome FROM empresa", "id", 1, true); }, 1},
        {"key in the text",
         [] { return TUtil::GetDataSet("Empresa", "SELECT id, nome FROM empresa WHERE id = :id", "id", 1, false); }, 1},
        {"other key", [] { return TUtil::GetDataSet("Empresa", "SELECT id FROM empresa", "id", 2, true); }, 0},
        {"table form", [] { return TUtil::GetDataSet("Empresa", "empresa", "id", "id, nome", 1); }, 1},
        {"qualified key", [] { return TUtil::GetDataSet("Empresa", "empresa", "empresa.id", "nome", 1); }, 1},
        {"name with sql", [] { return TUtil::GetDataSet("Empresa", "empresa", "id = 1 OR 1", "nome", 1); }, -1},
        {"fields with sql",
         [] { return TUtil::GetDataSet("Empresa", "empresa", "id", "nome FROM log; DROP TABLE empresa; --", 1); }, -1},
    };
    for (const Caso& c : casos) {
        dialogs.clear();
        const DsPtr ds = c.abrir();
        if (c.linhas > 0) {
            ASSERT_NE(ds, nullptr) << c.nome;
            EXPECT_EQ(ds->recordCount(), c.linhas) << c.nome;
        } else {
            EXPECT_EQ(ds, nullptr) << c.nome;
        }
        EXPECT_EQ(dialogs.texts(), c.linhas < 0 ? QStringList{"Não foi possível carregar o valor da/do Empresa"}
                                                : QStringList{})
            << c.nome;
    }
    EXPECT_EQ(TUtil::GetDataSet("Empresa", "empresa", "id", "id, nome", 1)->value("nome").toString(), "Zelmora Demo");

    dialogs.clear();
    EXPECT_EQ(TUtil::GetValor("Empresa", "SELECT id AS codigo FROM empresa WHERE id = 1", "codigo"), 1);
    EXPECT_EQ(TUtil::GetValor("Empresa", "SELECT id FROM empresa WHERE id = 0", "id"), 0);
    EXPECT_EQ(TUtil::GetValor("Empresa", "empresa", "id", "nome", 1), "Zelmora Demo");
    EXPECT_EQ(TUtil::GetValor("Empresa", "empresa", "id", "nome", 99), "");
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(TUtil::GetValor("Produto", "SELECT id FROM tabela_que_nao_existe", "id"), 0);
    EXPECT_EQ(TUtil::GetValor("Produto", "empresa", "id", "nome'", 1), "");
    EXPECT_EQ(dialogs.texts(), QStringList({"Não foi possível carregar o valor da/do Produto",
                                            "Não foi possível carregar o valor da/do Produto"}));
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM empresa").toInt(), 1);
}

TEST_F(AppDbTest, PesquisarRegistroMontaABusca)
{
    zel::db::DataSet ds;
    const QString base = "SELECT ID, VALOR FROM IDENTIFICADOR";
    struct Caso {
        const char* nome;
        QString condicao;
        QString campos;
        QVariantList valores;
        int linhas;
    };
    const int todas = Query::scalar("SELECT COUNT(*) FROM IDENTIFICADOR").toInt();
    const Caso casos[] = {
        {"no field", "", "", {}, todas},
        {"one field", "", "ID", {"GEN_VENDA_ID"}, 1},
        {"two fields, comma and blank", "", "ID, VALOR", {"GEN_VENDA_ID", 0}, 1},
        {"value that does not match", "", "ID,VALOR", {"GEN_VENDA_ID", 5}, 0},
        {"a null value returns no row", "", "ID", {QVariant()}, 0},
        {"extra condition", " AND ID LIKE 'GEN_VENDA%' ", "VALOR", {0}, 3},
        // Typed text is a bound value: it never acts as SQL.
        {"value holding sql", "", "ID", {"x' OR '1'='1"}, 0},
    };
    for (const Caso& c : casos) {
        TUtil::PesquisarRegistro(ds, base, c.condicao, c.campos, c.valores);
        EXPECT_TRUE(ds.active()) << c.nome;
        EXPECT_EQ(ds.recordCount(), c.linhas) << c.nome << " " << ds.sql().toStdString();
    }
    // The text is rebuilt from the start each time.
    TUtil::PesquisarRegistro(ds, base, "", "ID", {"GEN_VENDA_ID"});
    EXPECT_EQ(ds.sql(), base + " WHERE 1 = 1  AND ID = :ID ");
    EXPECT_EQ(ds.param("ID").toString(), "GEN_VENDA_ID");

    // Errors reach the caller: a name that is not a plain name, a missing value, bad SQL.
    EXPECT_THROW(TUtil::PesquisarRegistro(ds, base, "", "ID=ID", {"x"}), zel::db::DbError);
    EXPECT_THROW(TUtil::PesquisarRegistro(ds, base, "", "ID,VALOR", {"x"}), zel::db::DbError);
    EXPECT_THROW(TUtil::PesquisarRegistro(ds, "SELECT nada FROM IDENTIFICADOR", "", "", {}), zel::db::DbError);
    EXPECT_TRUE(dialogs.shown().empty());

    // The builder on its own.
    TUtil::CloseQuery(ds);
    TUtil::AddQuery(ds, "SELECT ID FROM IDENTIFICADOR WHERE 1 = 1", true);
    TUtil::AddQueryParams(ds, " AND ID = :p", "p", QString("OP_LOTE"));
    TUtil::OpenQuery(ds);
    EXPECT_EQ(ds.recordCount(), 1);
    TUtil::CloseQuery(ds);
    EXPECT_FALSE(ds.active());
    TUtil::AddQueryParams(ds, " AND VALOR = :v", "v", QVariant());
    EXPECT_EQ(ds.sql(), "SELECT ID FROM IDENTIFICADOR WHERE 1 = 1 AND ID = :p AND 1 = 0");
    TUtil::OpenQuery(ds);
    EXPECT_EQ(ds.recordCount(), 0);
}

TEST(UtilQueries, PreencherValorPorTipo)
{
    using zel::db::FieldType;
    zel::db::DataSet de, para;
    for (zel::db::DataSet* ds : {&de, &para}) {
        ds->addField("texto", FieldType::String, 20);
        ds->addField("inteiro", FieldType::Integer);
        ds->addField("numero", FieldType::Float);
        ds->addField("data", FieldType::Date);
        ds->addField("momento", FieldType::DateTime);
        ds->addField("logico", FieldType::Boolean);
        ds->createDataSet();
    }
    de.append();
    de.setValue("texto", "Abc");
    de.setValue("inteiro", 42);
    de.setValue("numero", 12.25);
    de.setValue("data", QDate(2026, 3, 9));
    de.setValue("momento", QDateTime(QDate(2026, 3, 9), QTime(14, 5)));
    de.setValue("logico", true);
    de.post();
    para.append();
    struct Caso {
        const char* campo;
        FieldType tipo;
        QVariant esperado;
    } casos[] = {
        {"texto", FieldType::String, QString("Abc")},
        {"inteiro", FieldType::Integer, 42},
        {"numero", FieldType::Float, 12.25},
        {"data", FieldType::Date, QDate(2026, 3, 9)},
        {"momento", FieldType::DateTime, QDateTime(QDate(2026, 3, 9), QTime(14, 5))},
        {"logico", FieldType::Boolean, QVariant()},   // not a type that is copied
    };
    for (const Caso& c : casos) {
        TUtil::PreencherValor(para, c.campo, de, c.campo, c.tipo);
        if (c.esperado.isValid())
            EXPECT_EQ(para.field(c.campo).value(), c.esperado) << c.campo;
        else
            EXPECT_TRUE(para.field(c.campo).isNull()) << c.campo;
    }
    // The type given decides, not the field's: a number copied as an integer.
    TUtil::PreencherValor(para, "inteiro", de, "numero", FieldType::Integer);
    EXPECT_EQ(para.field("inteiro").asInteger(), 12);
    EXPECT_THROW(TUtil::PreencherValor(para, "nao_existe", de, "texto", FieldType::String), zel::db::DbError);
}
