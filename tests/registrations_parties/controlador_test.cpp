// The party work-area controller over the registered party lists.
#include "app/mainwindow/alvos.h"
#include "app/mainwindow/forms/controladores.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "participantes_fixture.h"
#include "platform/ui/cadastro_lista.h"
#include "registrations/parties/forms/registrar_alvos_participantes.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

TEST_F(ParticipantesTest, ControladorMostraEListaDeNovo)
{
    for (int i = 1; i <= 51; ++i)
        inserir(i, "cliente", QStringLiteral("Cliente %1").arg(i));
    Alvos::limpar();
    RegistrarAlvosParticipantes();
    for (const char* a : {"Action1", "Action2", "Action4", "Action8"})
        EXPECT_TRUE(Alvos::frame(QLatin1String(a))) << a;
    EXPECT_TRUE(Alvos::form(QStringLiteral("AC_Empresa")));

    QWidget janela;
    auto* painel = new QWidget(&janela);
    new QVBoxLayout(painel);
    {
        TPri_ClienteFornecedor ctrl(painel, &janela);
        ctrl.Hidden();   // before Show: nothing happens
        EXPECT_FALSE(ctrl.areaFrame());

        ctrl.ShowClientes();
        auto* lista = qobject_cast<zel::ui::CadastroLista*>(ctrl.listaFrame(QStringLiteral("Action1")));
        ASSERT_TRUE(lista);
        EXPECT_EQ(ctrl.areaFrame()->Lbl_Sub_Titulo->text(), "Clientes");
        lista->Btn_PG_ProxiClick();
        EXPECT_EQ(lista->Lbl_Pg->text(), "Página 2 de 2");

        ctrl.ShowFornecedores();
        EXPECT_EQ(ctrl.areaFrame()->Lbl_Sub_Titulo->text(), "Fornecedores");
        EXPECT_TRUE(lista->isHidden());

        // Shown again: the same frame, back on its first page.
        ctrl.ShowClientes();
        EXPECT_EQ(ctrl.listaFrame(QStringLiteral("Action1")), lista);
        EXPECT_EQ(lista->Lbl_Pg->text(), "Página 1 de 2");
        EXPECT_EQ(lista->dataSet()->recordCount(), 50);
        ctrl.ShowVendedores();
        EXPECT_EQ(ctrl.areaFrame()->Lbl_Sub_Titulo->text(), "Vendedores");
        ctrl.Hidden();
    }
    Alvos::limpar();
}
