#pragma once
// A company database for the goals side of planning; dialogs are scripted.
#include "../app/app_fixture.h"

#include "platform/db/connection.h"
#include "stock/dm_estoque.h"

#include <QWidget>

class PlanejamentoTest : public AppDbTest {
protected:
    bool withDemo() const override { return false; }
    void TearDown() override
    {
        DestruirDM_Estoque();
        AppDbTest::TearDown();
    }
    static QVariant scalar(const QString& sql, const QVariantMap& p = {}) { return zel::db::Query::scalar(sql, p); }
    static void exec(const QString& sql, const QVariantMap& p = {}) { zel::db::Query::execute(sql, p); }
    // With ZELMORA_SCREENSHOT_DIR set, the widget's picture is saved there (checked by eye).
    static void fotografar(QWidget& w, const QString& nome)
    {
        const QString dir = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        w.resize(1200, 600);
        w.show();
        w.grab().save(dir + QLatin1Char('/') + nome + QStringLiteral(".png"));
    }
};
