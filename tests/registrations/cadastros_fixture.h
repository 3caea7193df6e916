/*
 * Gives the registration tests a common base that keeps message boxes out of a modal loop, plus
 * short helpers for SQL checks and the required-fields message.
 */
#pragma once
#include "../app/app_fixture.h"

#include "platform/db/connection.h"
#include "platform/ui/cadastro_dialogo.h"
#include "registrations/dm_categorias.h"

// A company database with the registrations data module; dialogs never run a modal loop.
class CadastrosTest : public AppDbTest {
protected:
    void SetUp() override
    {
        AppDbTest::SetUp();
        zel::ui::ExibirModal() = false;
    }
    void TearDown() override
    {
        // The data module is destroyed first, while the base fixture's set-up is still standing.
        DestruirDM_Categorias();
        AppDbTest::TearDown();
    }
    static QVariant scalar(const QString& sql, const QVariantMap& p = {})
    {
        return zel::db::Query::scalar(sql, p);
    }
    static void exec(const QString& sql, const QVariantMap& p = {}) { zel::db::Query::execute(sql, p); }
};

inline QString camposMsg(const QString& labels)
{
    return QStringLiteral("Campos (") + labels + QStringLiteral(") devem estar preenchidos antes de salvar!");
}
