#pragma once
#include "../app/app_fixture.h"

#include "platform/db/connection.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QVariantMap>

// A company database for the older sales screens; dialogs never run a modal loop.
class LegadoTest : public AppDbTest {
protected:
    void SetUp() override
    {
        AppDbTest::SetUp();
        zel::ui::ExibirModal() = false;
    }
    static QVariant scalar(const QString& sql, const QVariantMap& p = {}) { return zel::db::Query::scalar(sql, p); }
    static void exec(const QString& sql, const QVariantMap& p = {}) { zel::db::Query::execute(sql, p); }
    // The last box shown was a "Consistência" error with this text.
    void consistencia(const QString& texto)
    {
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().back().text, texto);
        EXPECT_EQ(dialogs.shown().back().caption, QStringLiteral("Consistência"));
    }
};
