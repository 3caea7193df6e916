#pragma once
// A fresh database with table t, reached by two connections of their own: `c`, the one under
// test, and `outra`, which acts on the server behind its back.
#include "platform/db/connection.h"
#include "support/test_db.h"

#include <gtest/gtest.h>

class DuasConexoes : public ::testing::Test {
protected:
    explicit DuasConexoes(const QString& nome) : nome_(nome), c(nome + "_teste"), outra(nome + "_outra") {}
    void SetUp() override
    {
        banco = zeltest::createDatabase(nome_);
        const auto& s = zeltest::dbServer();
        c.setParams({s.host, s.port, banco, s.user, s.password});
        c.open();
        outra.setParams(c.params());
        outra.open();
        zel::db::Query::execute("CREATE TABLE t (id INT AUTO_INCREMENT PRIMARY KEY, nome VARCHAR(20) NOT NULL)", {}, c);
    }
    void TearDown() override
    {
        c.close();
        outra.close();
        zeltest::dropDatabase(banco);
    }

private:
    QString nome_;

protected:
    zel::db::Connection c;
    zel::db::Connection outra;
    QString banco;
};
