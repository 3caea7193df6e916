#pragma once
#include "../app/app_fixture.h"

#include "platform/db/connection.h"
#include "platform/ui/cadastro_dialogo.h"
#include "stock/dm_estoque.h"

#include <QWidget>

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
    // With ZELMORA_SCREENSHOT_DIR set, the widget's picture is saved there (checked by eye).
    static void fotografar(QWidget& w, const QString& nome)
    {
        const QString dir = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        w.show();
        w.grab().save(dir + QLatin1Char('/') + nome + QStringLiteral(".png"));
    }
    // A product with the given id, code and name.
    static void produto(int id, const QString& codigo, const QString& nome = QStringLiteral("Produto"))
    {
        exec(QStringLiteral("INSERT INTO materia_prima (id, codigo, nome, uni_medida) VALUES (:id, :c, :n, 'UN')"),
             {{QStringLiteral("id"), id}, {QStringLiteral("c"), codigo}, {QStringLiteral("n"), nome}});
    }
};
