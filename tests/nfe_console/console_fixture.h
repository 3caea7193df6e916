#pragma once
// The console over a fresh company database (company in SP, NF parameters), the program folder in
// a temporary place (the console's ini file lives there), the fiscal data module made fresh per
// test and forms never run modally. With ZELMORA_SCREENSHOT_DIR set, pictures of the screens are
// saved there (checked by eye).
#include "../fiscal/nota_fixture.h"

#include "nfe_console/configuracao_console.h"
#include "nfe_console/dm_fiscal.h"
#include "platform/settings/ini_file.h"
#include "platform/ui/cadastro_dialogo.h"
#include "support/fotografia.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

class ConsoleTest : public NotaFiscalTest {
protected:
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        zel::ui::ExibirModal() = false;
        empresa();
        parametros();
        DestruirDMFiscal();
    }
    void TearDown() override
    {
        DestruirDMFiscal();
        zel::ui::ExibirModal() = true;
        NotaFiscalTest::TearDown();
    }
    static zel::settings::IniFile ini() { return zel::settings::IniFile(ConfiguracaoConsole::ArquivoConfiguracao()); }

    static void fotografar(QWidget& w, const QString& nome) { zeltest::Fotografar(w, nome); }
};
