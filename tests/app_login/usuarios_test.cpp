// The users' rules: what the users screen allows by the administrator flag, the users list and the
// login check against table log.
#include "app/login/senha.h"
#include "app/login/usuarios.h"
#include "platform/db/connection.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

using zel::db::Query;
using Usuarios::Editor;

TEST(Usuarios, AcessoPorFlag)
{
    struct Caso {
        const char* flag;
        bool todos;
        Editor novo;
        bool novoRecusado;
        Editor editar;
    } casos[] = {
        {"S", true, Editor::Permissoes, false, Editor::Permissoes},
        {"N", false, Editor::Nenhum, true, Editor::PropriaSenha},
        {"", false, Editor::Nenhum, false, Editor::Nenhum},
        {"s", false, Editor::Nenhum, false, Editor::Nenhum},
        {"n", false, Editor::Nenhum, false, Editor::Nenhum},
        {"X", false, Editor::Nenhum, false, Editor::Nenhum},
    };
    for (const Caso& c : casos) {
        const Usuarios::Acesso a = Usuarios::AcessoPorFlag(c.flag);
        EXPECT_EQ(a.todos, c.todos) << c.flag;
        EXPECT_EQ(a.novo, c.novo) << c.flag;
        EXPECT_EQ(a.novoRecusado, c.novoRecusado) << c.flag;
        EXPECT_EQ(a.editar, c.editar) << c.flag;
    }
}

class UsuariosDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        banco = zeltest::createDatabase("login", true);
        const auto& s = zeltest::dbServer();
        zel::db::Connection::shared().setParams({s.host, s.port, banco, s.user, s.password});
        zel::db::Connection::shared().open();
        Query::execute("INSERT INTO log (nome, login, senha, administrador) VALUES ('Ana', 'ana', :s, 'N'), "
                       "('Bia', 'bia', :v, 'N')",
                       {{"s", Senha::GerarHash("segredo")}, {"v", Senha::Encripta("velha")}});
    }
    void TearDown() override
    {
        log.close();
        zel::db::Connection::shared().close();
        zeltest::dropDatabase(banco);
    }
    static QString senhaDe(const QString& login)
    {
        return Query::scalar("SELECT senha FROM log WHERE login = :l", {{"l", login}}).toString();
    }
    QString banco;
    zel::db::DataSet log;
};

TEST_F(UsuariosDb, ListaPorFlag)
{
    const int total = Query::scalar("SELECT COUNT(*) FROM log").toInt();
    ASSERT_GE(total, 3);
    struct Caso {
        const char* flag;
        int linhas;
    } casos[] = {{"S", total}, {"N", 1}, {"", 1}, {"X", 1}};
    for (const Caso& c : casos) {
        Usuarios::AbrirLista(log, c.flag, "ana");
        EXPECT_EQ(log.recordCount(), c.linhas) << c.flag;
        if (c.linhas == 1)
            EXPECT_EQ(log.field("login").asString(), "ana") << c.flag;
    }
}

TEST_F(UsuariosDb, Autenticar)
{
    struct Caso {
        const char* login;
        const char* senha;
    } recusados[] = {{"ana", "errada"}, {"ana", ""}, {"ninguem", "segredo"},
                     {"x' or '1'='1", "x' or '1'='1"}, {"ana", "SEGREDO"}};
    for (const Caso& c : recusados) {
        EXPECT_FALSE(Usuarios::Autenticar(log, c.login, c.senha)) << c.login << " " << c.senha;
        EXPECT_FALSE(log.active());
    }

    ASSERT_TRUE(Usuarios::Autenticar(log, "ana", "segredo"));
    EXPECT_EQ(log.field("nome").asString(), "Ana");
    EXPECT_EQ(log.recordCount(), 1);

    // The older reversible form is accepted once and rewritten as a hash.
    ASSERT_TRUE(Usuarios::Autenticar(log, "bia", "velha"));
    EXPECT_TRUE(Senha::EhHash(senhaDe("bia")));
    EXPECT_TRUE(Usuarios::Autenticar(log, "bia", "velha"));

    Usuarios::Encerrar(log);
    EXPECT_FALSE(log.active());
    EXPECT_EQ(log.sql(), "select * from log");
    EXPECT_TRUE(log.param("login").isNull());
}
