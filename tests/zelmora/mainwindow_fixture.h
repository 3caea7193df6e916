#pragma once
// The main window as the program builds it (every area's table registered by the composition
// root) over a fresh company database, logged in as "adm" with every flag "S".
#include "../app/app_fixture.h"

#include "app/mainwindow/alvos.h"
#include "app/mainwindow/forms/frm_principal.h"
#include "platform/ui/cadastro_dialogo.h"
#include "platform/ui/ribbon.h"
#include "registrations/dm_categorias.h"
#include "registrations/parties/dm_participantes.h"
#include "zelmora/registrar_areas.h"

#include <QDialog>

class MainWindowTest : public AppDbTest {
protected:
    void SetUp() override
    {
        AppDbTest::SetUp();
        Alvos::limpar();
        RegistrarAreas();
        TPermissoes& p = *Sistema_Global().permissoes;
        p.F_Login = "adm";
        p.F_Nome = "Administrador";
        int n = 0;
        const TPermissoes::Flag* f = TPermissoes::flags(&n);
        for (int i = 0; i < n; ++i)
            p.*(f[i].field) = "S";
        Sistema_Global().getDadosEmpresaBanco();
    }
    void TearDown() override
    {
        janela.reset();
        Alvos::limpar();
        AppDbTest::TearDown();
    }
    // Builds and shows the window; modal windows are recorded by caption, not run.
    TFrm_Principal& abrir()
    {
        janela = std::make_unique<TFrm_Principal>();
        janela->executarModal = [this](QDialog& d) { modais << d.windowTitle(); };
        janela->show();
        EXPECT_TRUE(janela->FormShow());
        return *janela;
    }
    // After a walk through the ribbon's screens: back on the first page (which closes the lists),
    // forms modal again, the window and the shared datasets gone.
    void encerrarPercurso()
    {
        janela->Ribbon_Menu_Principal->setCurrentIndex(0);
        zel::ui::ExibirModal() = true;
        janela.reset();
        DM_Participantes().FecharTudo();
        DestruirDM_Categorias();
    }
    std::unique_ptr<TFrm_Principal> janela;
    QStringList modais;
};
