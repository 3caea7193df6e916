#pragma once
#include "../app/app_fixture.h"

#include "notes_legacy/dm_cadastro_nf.h"
#include "platform/db/connection.h"
#include "platform/ui/cadastro_dialogo.h"

// A company database with the older tax registrations' data module; dialogs never run a modal loop.
class CadastroNFTest : public AppDbTest {
protected:
    void SetUp() override
    {
        AppDbTest::SetUp();
        zel::ui::ExibirModal() = false;
    }
    static QVariant scalar(const QString& sql, const QVariantMap& p = {}) { return zel::db::Query::scalar(sql, p); }
    static void exec(const QString& sql, const QVariantMap& p = {}) { zel::db::Query::execute(sql, p); }
    static TDM_CadastroNF& dm() { return DM_CadastroNF(); }
};

inline QString camposMsg(const QString& labels)
{
    return QStringLiteral("Campos (") + labels + QStringLiteral(") devem estar preenchidos antes de salvar!");
}
