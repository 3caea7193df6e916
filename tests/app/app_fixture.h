#pragma once
// A fresh company database per test, the program folder in a temporary place with a config.ini
// pointing at the test server (read by the data module's creation), the user's data folder in a
// subfolder "dados" of it, the user's documents in "documentos", and scripted message boxes.
#include "app/core/sistema_global.h"
#include "app/db/dm_bd.h"
#include "platform/settings/ini_file.h"
#include "platform/sys/system.h"
#include "platform/dialogs/dialogs.h"
#include "support/test_db.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <memory>

// Runs what the program's user has no right to (dropping or renaming a table) in the test's
// database as the test server's administrator; the test is skipped when the run does not name it.
#define COMO_ADMINISTRADOR(sql)                                                                  \
    do {                                                                                         \
        if (!zeltest::hasServerAdmin())                                                          \
            GTEST_SKIP() << "needs the test server's folder (ZELMORA_TEST_DB_DIR, set by test.sh)"; \
        zeltest::runAdminSql(QStringLiteral(sql), database);                                     \
    } while (0)

class AppDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::make_unique<zeltest::TempDir>();
        zel::sys::setProgramDir(dir->path());
        zel::sys::setUserDataDir(dir->file("dados"));
        zel::sys::setUserDocumentsDir(dir->file("documentos"));
        const auto& s = zeltest::dbServer();
        database = zeltest::createDatabase(QStringLiteral("app"), withDemo());
        zel::settings::IniFile ini(dir->file("config.ini"));
        ini.writeString("PARAMETRO", "ip", s.host);
        ini.writeString("PARAMETRO", "porta", QString::number(s.port));
        ini.writeString("PARAMETRO", "usuario", s.user);
        ini.writeString("PARAMETRO", "senha", s.password);
        ini.writeString("BD", "E1", database);
        ini.writeString("BD", "EL1", "Empresa Teste");
        CriarSistemaGlobal();
        DestruirDM_Bd();
        CriarDM_Bd();
        DM_Bd().base_dados = database;
        ASSERT_TRUE(DM_Bd().Conecta(true, true));
    }
    void TearDown() override
    {
        DestruirDM_Bd();
        zel::db::Connection::shared().close();
        zeltest::dropDatabase(database);
        zel::sys::setProgramDir(QString());
        zel::sys::setUserDataDir(QString());
        zel::sys::setUserDocumentsDir(QString());
    }
    virtual bool withDemo() const { return true; }

    zel::ui::ScriptedDialogs dialogs;
    std::unique_ptr<zeltest::TempDir> dir;
    QString database;
};
