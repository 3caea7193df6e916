#pragma once
#include "../app/app_fixture.h"

#include "notes_legacy/dm_cadastro_nf.h"
#include "platform/db/connection.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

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
    // With ZELMORA_SCREENSHOT_DIR set, the widget's picture is saved there (checked by eye).
    static void fotografar(QWidget& w, const QString& nome, QSize tamanho = {})
    {
        const QString dir = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        if (tamanho.isValid())
            w.resize(tamanho);
        w.show();
        QApplication::processEvents();
        w.grab().save(dir + QLatin1Char('/') + nome + QStringLiteral(".png"));
    }
};

inline QString camposMsg(const QString& labels)
{
    return QStringLiteral("Campos (") + labels + QStringLiteral(") devem estar preenchidos antes de salvar!");
}
