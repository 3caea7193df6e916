// A copy of a table whose triggers the server read cut short (a cluster node can do this when it
// rolls a session back while it opens the table) answers every write that gets it with "Trigger ...
// has an error in its body", though the stored trigger is whole, until the server reads the table
// again. The program has the table read afresh and the write sent again. Made here by having the
// server load the table while its trigger file on disk is cut short, then mending the file.
#include "duas_conexoes.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using zel::db::DbError;
using zel::db::Query;

class GatilhoIlegivel : public DuasConexoes {
protected:
    GatilhoIlegivel() : DuasConexoes("gatilho") {}
    void SetUp() override
    {
        DuasConexoes::SetUp();
        Query::execute("CREATE TABLE alvo (id INT PRIMARY KEY) COMMENT 'alvo do teste'", {}, c);
        Query::execute("CREATE TABLE registro (id INT NOT NULL)", {}, c);
        Query::execute("CREATE TRIGGER alvo_ai AFTER INSERT ON alvo FOR EACH ROW INSERT INTO registro VALUES (NEW.id)",
                       {}, c);
        arquivo = Query::scalar("SELECT @@datadir", {}, c).toString() + "/" + banco + "/alvo.TRG";
        QFile f(arquivo);
        if (f.open(QIODevice::ReadOnly))
            inteiro = f.readAll();
    }
    void TearDown() override
    {
        gravar(inteiro);
        DuasConexoes::TearDown();
    }
    bool gravar(const QByteArray& texto)
    {
        QFile f(arquivo);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(texto) == texto.size();
    }
    // The server keeps a copy of the table whose trigger it read as the text given (a read fires
    // no trigger); the file on disk is whole again unless told otherwise.
    void quebrar(const QByteArray& texto, bool consertarArquivo = true)
    {
        // Drops the copies the server holds, so that the next use reads the file.
        Query::execute("ALTER TABLE alvo COMMENT = 'alvo do teste'", {}, outra);
        ASSERT_TRUE(gravar(texto));
        Query::scalar("SELECT COUNT(*) FROM alvo", {}, outra);
        if (consertarArquivo)
            ASSERT_TRUE(gravar(inteiro));
        QSqlQuery q(outra.database());
        ASSERT_FALSE(q.exec("INSERT INTO alvo VALUES (999)"));
        ASSERT_TRUE(q.lastError().text().contains("has an error in its body")) << q.lastError().text().toStdString();
    }
    QByteArray corpoCortado() const
    {
        QByteArray t = inteiro;
        return t.replace("VALUES (NEW.id)", "VALUES (NEW.id");
    }
    QByteArray semTexto() const
    {
        QByteArray t;
        for (const QByteArray& linha : inteiro.split('\n'))
            t += (linha.startsWith("triggers=") ? QByteArray("triggers=''") : linha) + '\n';
        return t;
    }
    int registrados(int id)
    {
        return Query::scalar("SELECT COUNT(*) FROM registro WHERE id = :id", {{"id", id}}, outra).toInt();
    }
    QString comentario()
    {
        return Query::scalar("SELECT TABLE_COMMENT FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                             "AND TABLE_NAME = 'alvo'",
                             {}, outra)
            .toString();
    }
    QString arquivo;
    QByteArray inteiro;
};

TEST_F(GatilhoIlegivel, EscritaVaiAdianteDepoisDeRelerATabela)
{
    if (inteiro.isEmpty() || !QFile(arquivo).permissions().testFlag(QFile::WriteOwner))
        GTEST_SKIP() << "the server's files are not reachable from here: " << arquivo.toStdString();
    enum class Via { Unidade, Instrucao };
    struct Caso {
        const char* nome;
        Via via;
        bool semNome;   // the server could not even read the trigger's name
    };
    const Caso casos[] = {{"unidade, corpo cortado", Via::Unidade, false},
                          {"unidade, texto vazio", Via::Unidade, true},
                          {"instrução sozinha, corpo cortado", Via::Instrucao, false},
                          {"instrução sozinha, texto vazio", Via::Instrucao, true}};
    int id = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        quebrar(k.semNome ? semTexto() : corpoCortado());
        ++id;
        int tentativas = 0;
        if (k.via == Via::Unidade)
            zel::db::runUnit(c, [&] {
                ++tentativas;
                Query::execute("INSERT INTO alvo VALUES (:id)", {{"id", id}}, c);
            });
        else
            Query::execute("INSERT INTO alvo VALUES (:id)", {{"id", id}}, c);
        if (k.via == Via::Unidade)
            EXPECT_EQ(tentativas, 2);
        EXPECT_EQ(registrados(id), 1) << "the trigger ran once with the row";
        EXPECT_EQ(comentario(), "alvo do teste");
        EXPECT_FALSE(c.inTransaction());
    }
}

// Inside a transaction the table cannot be read afresh (that ends the transaction), so the write
// fails; the table is read afresh as the transaction ends, and the next write goes through, on
// any session.
TEST_F(GatilhoIlegivel, NaTransacaoFalhaUmaVezERelerAoTerminar)
{
    if (inteiro.isEmpty() || !QFile(arquivo).permissions().testFlag(QFile::WriteOwner))
        GTEST_SKIP() << "the server's files are not reachable from here: " << arquivo.toStdString();
    quebrar(corpoCortado());
    {
        zel::db::Transaction t(c);
        try {
            Query::execute("INSERT INTO alvo VALUES (1)", {}, c);
            FAIL() << "the write went through the broken copy";
        } catch (const DbError& e) {
            EXPECT_TRUE(zel::db::ehGatilhoIlegivel(e)) << e.what();
        }
    }
    EXPECT_TRUE(QSqlQuery(outra.database()).exec("INSERT INTO alvo VALUES (2)"));
    EXPECT_EQ(registrados(2), 1);
    EXPECT_EQ(registrados(1), 0);
}

// A trigger still unreadable after the table was read afresh is really broken: the unit gives up
// after a few tries with the server's own message, and nothing is stored.
TEST_F(GatilhoIlegivel, GatilhoRealmenteQuebradoChegaAoUsuario)
{
    if (inteiro.isEmpty() || !QFile(arquivo).permissions().testFlag(QFile::WriteOwner))
        GTEST_SKIP() << "the server's files are not reachable from here: " << arquivo.toStdString();
    quebrar(corpoCortado(), false);
    int tentativas = 0;
    QString falha;
    try {
        zel::db::runUnit(c, [&] {
            ++tentativas;
            Query::execute("INSERT INTO alvo VALUES (1)", {}, c);
        });
    } catch (const DbError& e) {
        falha = QString::fromUtf8(e.what());
    }
    EXPECT_TRUE(falha.contains("Trigger 'alvo_ai' has an error in its body")) << falha.toStdString();
    EXPECT_EQ(tentativas, 4);
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM alvo", {}, outra).toInt(), 0);
    EXPECT_FALSE(c.inTransaction());
}

// A trigger the server could not even name has every table with triggers read afresh. A table's
// name is sent as one quoted name whatever it holds: a backtick in it ends no name (else the rest
// of it is sent as a statement of its own), a dot in it names no other database.
TEST_F(GatilhoIlegivel, NomeDeTabelaEhSempreUmNomeSo)
{
    if (inteiro.isEmpty() || !QFile(arquivo).permissions().testFlag(QFile::WriteOwner))
        GTEST_SKIP() << "the server's files are not reachable from here: " << arquivo.toStdString();
    Query::execute("CREATE TABLE vitima (id INT PRIMARY KEY, y INT)", {}, c);
    const char* estranhas[] = {"vitima`` DROP COLUMN y #", "x.vitima"};
    for (const char* nome : estranhas) {
        Query::execute(QStringLiteral("CREATE TABLE `%1` (id INT) COMMENT 'estranha'").arg(nome), {}, c);
        Query::execute(QStringLiteral("CREATE TRIGGER `%1_ai` AFTER INSERT ON `%1` FOR EACH ROW SET @zel_gatilho = NEW.id")
                           .arg(nome),
                       {}, c);
    }
    quebrar(semTexto());
    Query::execute("INSERT INTO alvo VALUES (7)", {}, c);
    EXPECT_EQ(registrados(7), 1);
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                            "AND TABLE_NAME = 'vitima'",
                            {}, outra)
                  .toInt(),
              2);
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                            "AND TABLE_COMMENT = 'estranha'",
                            {}, outra)
                  .toInt(),
              2);
}
