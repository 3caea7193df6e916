#pragma once
#include "../app/app_fixture.h"

#include "platform/db/connection.h"
#include "platform/ui/cadastro_dialogo.h"
#include "stock/dm_estoque.h"

// A company database with the stock data module; dialogs never run a modal loop.
class EstoqueTest : public AppDbTest {
protected:
    void SetUp() override
    {
        AppDbTest::SetUp();
        zel::ui::ExibirModal() = false;
    }
    void TearDown() override
    {
        DestruirDM_Estoque();
        AppDbTest::TearDown();
    }
    static QVariant scalar(const QString& sql, const QVariantMap& p = {})
    {
        return zel::db::Query::scalar(sql, p);
    }
    static void exec(const QString& sql, const QVariantMap& p = {}) { zel::db::Query::execute(sql, p); }
    // A product with the given id, code and name.
    static void produto(int id, const QString& codigo, const QString& nome = QStringLiteral("Produto"))
    {
        exec(QStringLiteral("INSERT INTO materia_prima (id, codigo, nome, uni_medida) VALUES (:id, :c, :n, 'UN')"),
             {{QStringLiteral("id"), id}, {QStringLiteral("c"), codigo}, {QStringLiteral("n"), nome}});
    }
};
