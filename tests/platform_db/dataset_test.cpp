#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "support/idas_e_voltas.h"
#include "support/test_db.h"

#include <QHostInfo>
#include <algorithm>
#include <gtest/gtest.h>

using zel::db::DataSet;
using zel::db::FieldType;
using zel::db::Query;

// The local server is the one the program's start scripts name; any other name or address, this
// machine's own network name too, is reached as across the network (TLS when offered or required).
TEST(Conexao, HostLocal)
{
    for (const char* h : {"", "localhost", "127.0.0.1", "::1", " LocalHost "})
        EXPECT_TRUE(zel::db::ehHostLocal(h)) << h;
    if (QHostInfo::localHostName().compare("localhost", Qt::CaseInsensitive) != 0)
        EXPECT_FALSE(zel::db::ehHostLocal(QHostInfo::localHostName()));
    for (const char* h : {"127.0.0.2", "203.0.113.7", "servidor.exemplo.com.br"})
        EXPECT_FALSE(zel::db::ehHostLocal(h)) << h;
}

class DataSetDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = zeltest::createDatabase("ds");
        const auto& s = zeltest::dbServer();
        c.setParams({s.host, s.port, banco, s.user, s.password});
        c.open();
        Query::execute("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, nome VARCHAR(20) NOT NULL, "
                       "valor DECIMAL(12,2), quando DATE)", {}, c);
    }
    void TearDown() override
    {
        c.close();
        zeltest::dropDatabase(banco);
    }
    zel::db::Connection c{"ds_teste"};
    QString banco;
};

TEST_F(DataSetDb, AppliesPostsAndDeletesAndKeepsARefusedPostInEdit)
{
    DataSet ds(nullptr, &c);
    ds.setSql("SELECT * FROM t ORDER BY id");
    ds.setUpdateTable("t");
    ds.setAutoIncField("id");
    ds.setApplyOnPost(true, true);
    ds.open();
    ds.append();
    ds.setValue("nome", "um");
    ds.setValue("valor", "1.234,5");   // typed in the Brazilian format
    ds.setValue("quando", "31/12/2024");
    ds.post();
    EXPECT_EQ(ds.field("id").asInteger(), 1);
    EXPECT_DOUBLE_EQ(Query::scalar("SELECT valor FROM t WHERE id = 1", {}, c).toDouble(), 1234.5);
    EXPECT_EQ(ds.field("quando").asString(), "31/12/2024");

    ds.append();   // nome is NOT NULL: the server refuses, the row stays in insert
    EXPECT_THROW(ds.post(), zel::db::DbError);
    EXPECT_EQ(ds.state(), DataSet::State::Insert);
    ds.setValue("nome", "dois");
    ds.post();
    EXPECT_EQ(ds.recordCount(), 2);

    // Someone else changes the row: compare fields keep the write from overwriting it.
    DataSet outro(nullptr, &c);
    outro.setSql("SELECT * FROM t WHERE id = 1");
    outro.setUpdateTable("t");
    outro.setCompareFields({"id", "nome"});
    outro.setApplyOnPost(true, false);
    outro.open();
    Query::execute("UPDATE t SET nome = 'mudou' WHERE id = 1", {}, c);
    outro.edit();
    outro.setValue("valor", 5);
    EXPECT_THROW(outro.post(), zel::db::DbError);
    outro.cancel();
    EXPECT_EQ(Query::scalar("SELECT nome FROM t WHERE id = 1", {}, c).toString(), "mudou");

    ds.first();
    ds.remove();
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM t", {}, c).toInt(), 1);
}

TEST_F(DataSetDb, PendingChangesApplyTogetherOrNotAtAll)
{
    DataSet ds(nullptr, &c);
    ds.setSql("SELECT * FROM t");
    ds.setUpdateTable("t");
    ds.setAutoIncField("id");
    ds.open();
    ds.append();
    ds.setValue("nome", "a");
    ds.post();
    ds.append();
    ds.post();   // nome missing: only the server knows
    EXPECT_EQ(ds.changeCount(), 2);
    EXPECT_THROW(ds.applyUpdates(), zel::db::DbError);
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM t", {}, c).toInt(), 0);
    EXPECT_EQ(ds.changeCount(), 2);   // still pending for another try
    ds.last();
    ds.edit();
    ds.setValue("nome", "b");
    ds.post();
    ds.applyUpdates();
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM t", {}, c).toInt(), 2);
    EXPECT_EQ(ds.changeCount(), 0);
}

TEST(DataSetMemoria, FilterSortSumAndMasterDetail)
{
    DataSet ds;
    ds.addField("grupo", FieldType::String, 5);
    ds.addField("valor", FieldType::Float);
    ds.createDataSet();
    const QList<QPair<QString, double>> linhas = {{"b", 2.5}, {"a", 1.25}, {"b", 4}, {"a", 0.25}};
    for (const auto& l : linhas) {
        ds.append();
        ds.setValue("grupo", l.first);
        ds.setValue("valor", l.second);
        ds.post();
    }
    EXPECT_DOUBLE_EQ(ds.sum("valor"), 8.0);
    ds.setIndexFieldNames("grupo;valor");
    ds.first();
    EXPECT_DOUBLE_EQ(ds.field("valor").asFloat(), 0.25);
    ds.setFilter([](const zel::db::RowRef& r) { return r.value("grupo").toString() == "b"; });
    ds.setFiltered(true);
    EXPECT_EQ(ds.recordCount(), 2);
    EXPECT_DOUBLE_EQ(ds.sum("valor"), 6.5);
    EXPECT_TRUE(ds.locate("valor", 4.0));
    EXPECT_FALSE(ds.locate("grupo", "a"));
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_THROW(ds.field("nao_existe"), zel::db::DbError);
}

// A text field's size is the column's length in characters, for plain columns and expressions,
// so an editor limited to it never sends more than the column holds.
TEST_F(DataSetDb, TamanhoDoCampoEmCaracteres)
{
    DataSet ds(nullptr, &c);
    ds.setSql("SELECT t.*, CAST(nome AS CHAR(7)) AS curto, CAST('17:45:00' AS TIME) AS hora FROM t");
    ds.open();
    EXPECT_EQ(ds.field("nome").size(), 20);
    EXPECT_EQ(ds.field("curto").size(), 7);
    if (ds.field("hora").type() == zel::db::FieldType::String)
        EXPECT_GE(ds.field("hora").size(), 8);
    EXPECT_EQ(ds.field("valor").size(), 0);
}

// A post puts the row where a full rebuild of the view would: last without an order or filter,
// in order under one, out of sight when the filter refuses it; the cursor follows the row.
TEST_F(DataSetDb, PostPlacesTheRowAsAFullRebuildWould)
{
    Query::execute("INSERT INTO t (nome, valor) VALUES ('b', 2), ('d', 4), ('f', 6)", {}, c);
    auto nomes = [](DataSet& ds) {
        QStringList l;
        for (int i = 0; i < ds.recordCount(); ++i)
            l << ds.valueAt(i, "nome").toString();
        return l.join(',');
    };
    struct Caso {
        const char* nome;
        QString ordem;
        bool filtro;   // valor < 5 only
        QString esperado;
        int cursor;
    };
    // Insert "c" (3), then edit "b" into "e" (valor 7).
    const QList<Caso> casos = {
        {"plain", "", false, "e,d,f,c", 0},
        {"ordered by name", "nome", false, "c,d,e,f", 2},
        {"filtered", "", true, "d,c", 0},
        {"ordered and filtered", "nome", true, "c,d", 0},
    };
    for (const Caso& k : casos) {
        Query::execute("UPDATE t SET nome = 'b', valor = 2 WHERE nome = 'e'", {}, c);
        Query::execute("DELETE FROM t WHERE nome NOT IN ('b', 'd', 'f')", {}, c);
        DataSet ds(nullptr, &c);
        ds.setSql("SELECT * FROM t ORDER BY id");
        ds.setUpdateTable("t");
        ds.setAutoIncField("id");
        ds.setApplyOnPost(true, false);
        ds.open();
        if (!k.ordem.isEmpty())
            ds.setIndexFieldNames(k.ordem);
        ds.setFilter([](const zel::db::RowRef& r) { return r.value("valor").toDouble() < 5; });
        ds.setFiltered(k.filtro);
        ds.append();
        ds.setValue("nome", "c");
        ds.setValue("valor", 3);
        ds.post();
        EXPECT_EQ(ds.field("nome").asString(), "c") << k.nome;
        ASSERT_TRUE(ds.locate("nome", "b")) << k.nome;
        ds.edit();
        ds.setValue("nome", "e");
        ds.setValue("valor", 7);
        ds.post();
        EXPECT_EQ(nomes(ds), k.esperado) << k.nome;
        EXPECT_EQ(ds.recNo(), k.cursor) << k.nome;
        EXPECT_FALSE(ds.eof()) << k.nome;
        // The same view a reopen builds from the stored rows.
        QStringList antes = nomes(ds).split(',');
        ds.close();
        ds.open();
        QStringList depois = nomes(ds).split(',');
        std::sort(antes.begin(), antes.end());
        std::sort(depois.begin(), depois.end());
        EXPECT_EQ(antes, depois) << k.nome;
    }
}

// Kept statements: rows with different filled columns take different statements, all stored as
// typed; a session replaced between two posts (closed and opened again) does not break the next.
TEST_F(DataSetDb, KeptStatementsSurviveANewSession)
{
    DataSet ds(nullptr, &c);
    ds.setSql("SELECT * FROM t ORDER BY id");
    ds.setUpdateTable("t");
    ds.setAutoIncField("id");
    ds.setApplyOnPost(true, false);
    ds.open();
    for (int i = 0; i < 6; ++i) {
        ds.append();
        ds.setValue("nome", QString("n%1").arg(i));
        if (i % 2)
            ds.setValue("valor", i);
        if (i == 3) {
            c.close();
            c.open();
        }
        ds.post();
        EXPECT_EQ(ds.field("id").asInteger(), i + 1);
    }
    ds.first();
    ds.edit();
    ds.setValue("valor", 10);
    ds.post();
    c.close();
    c.open();
    ds.next();
    ds.edit();
    ds.setValue("valor", 20);
    ds.post();
    ds.last();
    ds.remove();
    EXPECT_EQ(Query::scalar("SELECT GROUP_CONCAT(CONCAT(nome, '=', COALESCE(valor, '-')) ORDER BY id) FROM t", {}, c)
                  .toString(),
              "n0=10.00,n1=20.00,n2=-,n3=3.00,n4=-");
}

// A key from a named sequence is taken by the row's own insert and read back from its answer, in
// the insert's one round trip; a key given is kept and takes no value; a unit rolled back gives the
// value back with the row; a sequence without its row takes nothing and stores nothing.
TEST_F(DataSetDb, ASequenceKeyIsTakenByTheInsertItself)
{
    Query::execute("CREATE TABLE s (id INT NOT NULL PRIMARY KEY, nome VARCHAR(20) NOT NULL)", {}, c);
    Query::execute("INSERT INTO IDENTIFICADOR (ID, VALOR) VALUES ('GEN_S_ID', 40)", {}, c);
    auto contador = [&] {
        return Query::scalar("SELECT VALOR FROM IDENTIFICADOR WHERE ID = 'GEN_S_ID'", {}, c).toInt();
    };
    DataSet ds(nullptr, &c);
    ds.setSql("SELECT * FROM s ORDER BY id");
    ds.setUpdateTable("s");
    ds.setSequenceKey("id", "gen_s_id");
    ds.setApplyOnPost(true, false);
    ds.open();
    auto gravar = [&](const QVariant& id, const QString& nome) {
        ds.append();
        if (id.isValid())
            ds.setValue("id", id);
        ds.setValue("nome", nome);
        return zeltest::idasEVoltasDe(c, [&] { ds.post(); });
    };
    gravar({}, "preparo");   // each statement's first run prepares it
    gravar(1, "preparo com chave");
    // A routine made anywhere on the server meanwhile (as other companies' set-ups do) has the
    // server prepare the insert again on its own: still the insert's one round trip.
    zeltest::runAdminSql(QStringLiteral("CREATE OR REPLACE FUNCTION %1.zel_outra() RETURNS INT RETURN 1").arg(banco));
    const struct {
        const char* caso;
        QVariant dado;
        int chave, valor, idas;
    } casos[] = {
        {"chave da sequência", {}, 42, 42, 1}, {"chave dada", 7, 7, 42, 1}, {"outra da sequência", {}, 43, 43, 1}};
    for (const auto& k : casos) {
        EXPECT_EQ(gravar(k.dado, k.caso), k.idas) << k.caso;
        EXPECT_EQ(ds.field("id").asInteger(), k.chave) << k.caso;
        EXPECT_EQ(Query::scalar("SELECT nome FROM s WHERE id = :i", {{"i", k.chave}}, c).toString(), k.caso);
        EXPECT_EQ(contador(), k.valor) << k.caso;
    }
    ds.append();
    ds.setValue("nome", "desfeita");
    EXPECT_THROW(zel::db::runUnit(c,
                                  [&] {
                                      ds.post();
                                      throw std::runtime_error("recusa");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(contador(), 43);
    EXPECT_TRUE(ds.field("id").isNull());
    ds.cancel();
    ds.setSequenceKey("id", "gen_sem_linha");
    ds.append();
    ds.setValue("nome", "sem sequência");
    EXPECT_THROW(ds.post(), zel::db::DbError);
    EXPECT_EQ(ds.state(), DataSet::State::Insert);
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM s", {}, c).toInt(), 5);
}

// A calculated field declared on a query dataset before its first open is made at that open, and
// a declaration that names a query column only sets that column's label.
TEST_F(DataSetDb, FieldsDeclaredBeforeTheFirstOpen)
{
    Query::execute("INSERT INTO t (nome, valor) VALUES ('a', 2.5), ('b', 4)", {}, c);
    DataSet ds(nullptr, &c);
    ds.setSql("SELECT * FROM t ORDER BY id");
    ds.setUpdateTable("t", {"id"});
    ds.setApplyOnPost(true, false);
    ds.addField("dobro", FieldType::Float, 0, "Dobro");
    ds.addField("nome", FieldType::String, 0, "Nome do item");
    ds.onCalcFields = [](DataSet& d) { d.setValue("dobro", 2 * d.field("valor").asFloat()); };
    ds.open();
    ASSERT_EQ(ds.recordCount(), 2);
    EXPECT_DOUBLE_EQ(ds.valueAt(0, "dobro").toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(ds.valueAt(1, "dobro").toDouble(), 8.0);
    EXPECT_TRUE(ds.field("dobro").calculated());
    EXPECT_FALSE(ds.field("nome").calculated());
    EXPECT_EQ(ds.field("nome").displayLabel(), "Nome do item");
    // Reopened, the field is there once; posting never writes it.
    ds.close();
    ds.open();
    int vezes = 0;
    for (int i = 0; i < ds.fieldCount(); ++i)
        vezes += ds.fieldAt(i).name() == "dobro";
    EXPECT_EQ(vezes, 1);
    ds.edit();
    ds.setValue("valor", 3.0);
    ds.post();
    EXPECT_DOUBLE_EQ(ds.value("dobro").toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(Query::scalar("SELECT valor FROM t WHERE nome = 'a'", {}, c).toDouble(), 3.0);
}

namespace {
// The field a lookup must give: the first of `nomes` equal to `procurado` as QString compares
// case-insensitively, or none.
int esperadoPorNome(const QStringList& nomes, const QString& procurado)
{
    for (int i = 0; i < nomes.size(); ++i)
        if (nomes[i].compare(procurado, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
} // namespace

// Fields are found by name with QString's case-insensitive comparison and nothing else: letters
// that fold to another (the long s, the Kelvin sign, final sigma, a letter outside the basic
// plane) match it, letters that only change under full folding (ß and "SS", dotted and dotless i)
// do not, and of two names equal but for case the first one wins.
TEST(DataSetMemoria, CamposPorNomeComAsRegrasDeCaixaDoQString)
{
    const QStringList nomes = {
        "Nome", "VALOR", "nome", "straße", "Kelvin", "σίγμα", "Istanbul", "ıcon", "İlk", "\U00010400x", "a_b", "ÁGUA",
    };
    const QStringList procurados = {
        "nome", "NOME", "NoMe", "valor", "Valor", "nom", "nomes", "", "STRASSE", "STRAßE", "ſtraße", "\u212Aelvin",
        "KELVIN", "ΣΊΓΜΑ", "σίγμας", "σίγμα", "ΣΊΓΜΑ", "ISTANBUL", "İstanbul", "ıstanbul", "ICON", "ıCON", "ilk",
        "İLK", "i\u0307lk", "\U00010428X", "A_B", "a-b", "água", "AGUA", "Água ",
    };
    DataSet ds;
    for (const QString& n : nomes)
        ds.addField(n, FieldType::String);
    auto confere = [&](const char* quando) {
        for (const QString& p : procurados) {
            const int esperado = esperadoPorNome(nomes, p);
            const zel::db::Field* f = ds.findField(p);
            SCOPED_TRACE(std::string(quando) + ": " + p.toStdString());
            if (esperado < 0) {
                EXPECT_EQ(f, nullptr);
                EXPECT_THROW(ds.field(p), zel::db::DbError);
            } else {
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->name(), nomes[esperado]);
                EXPECT_EQ(&ds.field(p), f);
            }
        }
    };
    confere("declared, closed");
    ds.createDataSet();
    confere("open");
    EXPECT_EQ(ds.findField("nome")->index(), 0);
    ds.close();
    confere("closed again");
    // A field added to an open dataset is found at once; the first of a name still wins.
    ds.createDataSet();
    ds.addField("NOVO", FieldType::Integer);
    ds.addField("novo", FieldType::Integer);
    ASSERT_NE(ds.findField("Novo"), nullptr);
    EXPECT_EQ(ds.findField("novo")->name(), "NOVO");
    ds.clearFields();
    EXPECT_EQ(ds.findField("nome"), nullptr);
    EXPECT_EQ(ds.findField("NOVO"), nullptr);
}

// On a query dataset: the columns come first, then the calculated fields; a closed dataset still
// answers its last columns, and a declaration only while nothing shadows it.
TEST_F(DataSetDb, CamposPorNomeAbertoFechadoEReaberto)
{
    Query::execute("INSERT INTO t (nome, valor) VALUES ('a', 2.5)", {}, c);
    DataSet ds(nullptr, &c);
    ds.setSql("SELECT id AS ID, nome, valor AS Valor, quando FROM t");
    ds.addField("DOBRO", FieldType::Float);
    ds.addField("NOME", FieldType::String, 0, "Nome declarado");
    EXPECT_EQ(ds.findField("nome")->name(), "NOME");   // only the declaration while never opened
    ds.open();
    EXPECT_EQ(ds.findField("NOME")->name(), "nome");
    EXPECT_EQ(ds.field("nome").displayLabel(), "Nome declarado");
    EXPECT_EQ(ds.findField("id")->name(), "ID");
    EXPECT_EQ(ds.findField("VALOR")->index(), 2);
    EXPECT_TRUE(ds.findField("dobro")->calculated());
    EXPECT_EQ(ds.findField("dobro")->index(), 4);
    EXPECT_DOUBLE_EQ(ds.value("VaLoR").toDouble(), 2.5);
    ds.close();
    EXPECT_EQ(ds.findField("valor")->name(), "Valor");
    ds.setSql("SELECT nome AS outro FROM t");
    ds.open();
    EXPECT_EQ(ds.findField("valor"), nullptr);
    EXPECT_EQ(ds.findField("OUTRO")->index(), 0);
    EXPECT_EQ(ds.findField("nome")->name(), "NOME");   // now a calculated field of its own
    EXPECT_TRUE(ds.findField("nome")->calculated());
}

// A column read by name is found as the driver's record finds it (any letter case, or
// "table.column"), in each result on its own: a statement run again over other columns answers
// by its own names.
TEST_F(DataSetDb, ColunasPorNomeEmCadaResultado)
{
    Query::execute("INSERT INTO t (nome, valor) VALUES ('a', 2.5), ('b', 3)", {}, c);
    Query q(c);
    q.prepare("SELECT t.id, t.nome, t.valor AS Preco FROM t ORDER BY t.id");
    q.exec();
    QStringList lido;
    while (q.next())
        lido << q.value("NOME").toString() + "=" + q.value("preco").toString() + "@" + q.value("t.id").toString();
    EXPECT_EQ(lido, QStringList({"a=2.5@1", "b=3@2"}));
    EXPECT_FALSE(q.value("quando").isValid());
    q.prepare("SELECT valor AS nome, nome AS preco FROM t WHERE id = :id");
    q.bind("id", 2);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("nome").toString(), "3");
    EXPECT_EQ(q.value("PRECO").toString(), "b");
    EXPECT_FALSE(q.value("t.id").isValid());
}

// Rows the program already holds open a dataset with no round trip, as read: nothing pending, and
// a change to one writes that column alone, leaving what another user stored in the others.
TEST_F(DataSetDb, LinhasJaLidasAbremSemIrAoServidor)
{
    Query::execute("INSERT INTO t (nome, valor) VALUES ('a', 2.5), ('b', 3)", {}, c);
    DataSet lista(nullptr, &c);
    lista.setSql("SELECT t.*, CONCAT(nome, '!') AS rotulo FROM t ORDER BY id");
    lista.open();
    DataSet item(nullptr, &c);
    item.setSql("SELECT t.*, CONCAT(nome, '!') AS rotulo FROM t WHERE id = :id");
    item.setUpdateTable("t");
    item.setApplyOnPost(true, false);
    item.addField("dobro", FieldType::Float);
    item.onCalcFields = [](DataSet& d) { d.setValue("dobro", d.value("valor").toDouble() * 2); };
    EXPECT_FALSE(item.reopenWith({}));   // its fields are not known before an open
    EXPECT_FALSE(item.active());
    item.setParam("id", -1);
    item.open();

    ASSERT_TRUE(lista.locate("id", 2));
    const int idas = zeltest::idasEVoltasDe(c, [&] { EXPECT_TRUE(item.reopenWith({lista.rowValues()})); });
    EXPECT_EQ(idas, 0);
    ASSERT_EQ(item.recordCount(), 1);
    EXPECT_EQ(item.value("rotulo").toString(), "b!");
    EXPECT_DOUBLE_EQ(item.value("dobro").toDouble(), 6);
    EXPECT_EQ(item.changeCount(), 0);
    EXPECT_DOUBLE_EQ(item.field("valor").oldValue().toDouble(), 3);

    Query::execute("UPDATE t SET valor = 9 WHERE id = 2", {}, c);
    item.edit();
    item.setValue("nome", "B");
    item.post();
    EXPECT_EQ(Query::scalar("SELECT CONCAT(nome, '/', valor) FROM t WHERE id = 2", {}, c).toString(), "B/9.00");

    // Empty, then a row added on the fields it knows.
    ASSERT_TRUE(item.reopenWith({}));
    EXPECT_TRUE(item.isEmpty());
    item.append();
    item.setValue("nome", "c");
    item.post();
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM t", {}, c).toInt(), 3);
}

// A row put into a dataset replaces the one of its key or is added, as read and with nothing
// written; the order applies to it and the cursor is on it.
TEST_F(DataSetDb, LinhaPostaSubstituiAdeMesmaChaveOuEAcrescentada)
{
    Query::execute("INSERT INTO t (nome, valor) VALUES ('b', 2.5), ('d', 3)", {}, c);
    DataSet lista(nullptr, &c);
    lista.setSql("SELECT * FROM t");
    lista.open();
    lista.setIndexFieldNames("nome");
    int redesenhos = 0;
    QObject::connect(&lista, &DataSet::dataReset, [&] { ++redesenhos; });
    const struct {
        QVariantMap linha;
        QStringList esperado;   // nome=valor by the order
        int atual;
    } casos[] = {
        {{{"id", 2}, {"nome", "a"}}, {"a=3", "b=2.5"}, 0},
        {{{"id", 7}, {"nome", "c"}, {"valor", 4}}, {"a=3", "b=2.5", "c=4"}, 2},
        {{{"id", 1}, {"valor", QVariant()}}, {"a=3", "b=", "c=4"}, 1},
    };
    for (const auto& k : casos) {
        lista.putRow("id", k.linha);
        QStringList visto;
        for (int i = 0; i < lista.recordCount(); ++i)
            visto << lista.valueAt(i, "nome").toString() + "=" + lista.valueAt(i, "valor").toString();
        EXPECT_EQ(visto, k.esperado);
        EXPECT_EQ(lista.recNo(), k.atual);
        EXPECT_EQ(lista.changeCount(), 0);
    }
    EXPECT_EQ(redesenhos, int(std::size(casos)));
    EXPECT_EQ(Query::scalar("SELECT GROUP_CONCAT(nome ORDER BY id) FROM t", {}, c).toString(), "b,d");
}

// Controls bound to a dataset hear nothing of a fill between disableControls and enableControls,
// then one reset; the calls nest, and signals held before stay held.
TEST(DataSetMemoria, ControlesDesligadosOuvemUmaVezNoFim)
{
    DataSet ds;
    ds.addField("n", FieldType::Integer);
    ds.createDataSet();
    int sinais = 0, redesenhos = 0;
    QObject::connect(&ds, &DataSet::recordChanged, [&] { ++sinais; });
    QObject::connect(&ds, &DataSet::stateChanged, [&] { ++sinais; });
    QObject::connect(&ds, &DataSet::dataReset, [&] { ++redesenhos; });
    ds.disableControls();
    ds.disableControls();
    for (int i = 0; i < 100; ++i) {
        ds.append();
        ds.setValue("n", i);
        ds.post();
    }
    ds.first();
    ds.enableControls();
    EXPECT_EQ(sinais + redesenhos, 0);
    EXPECT_TRUE(ds.controlsDisabled());
    ds.enableControls();
    EXPECT_FALSE(ds.controlsDisabled());
    EXPECT_EQ(redesenhos, 1);
    EXPECT_EQ(ds.recordCount(), 100);
    ds.enableControls();   // one too many changes nothing
    EXPECT_EQ(redesenhos, 1);

    ds.blockSignals(true);
    ds.disableControls();
    ds.enableControls();
    EXPECT_TRUE(ds.signalsBlocked());
    EXPECT_EQ(redesenhos, 1);
}
