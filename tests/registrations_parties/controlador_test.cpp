// The party work-area controller over the registered party lists.
#include "app/mainwindow/alvos.h"
#include "app/mainwindow/forms/controladores.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "participantes_fixture.h"
#include "platform/ui/cadastro_lista.h"
#include "registrations/acoes_cadastros.h"
#include "registrations/forms/tabela_cadastros.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

TEST_F(ParticipantesTest, ControladorMostraEListaDeNovo)
{
    for (int i = 1; i <= 51; ++i)
        inserir(i, "cliente", QStringLiteral("Cliente %1").arg(i));
    Alvos::limpar();
    RegistrarCadastros();
    for (const char* a : {Acao::Action1, Acao::Action2, Acao::Action4, Acao::Action8})
        EXPECT_TRUE(Alvos::frame(QLatin1String(a))) << a;
    EXPECT_TRUE(Alvos::form(Acao::AC_Empresa));

    QWidget janela;
    auto* painel = new QWidget(&janela);
    new QVBoxLayout(painel);
    {
        TPri_ClienteFornecedor ctrl(painel, &janela);
        ctrl.Hidden();   // before Show: nothing happens
        EXPECT_FALSE(ctrl.areaFrame());

        ctrl.Abrir(Acao::Action1);
        auto* lista = qobject_cast<zel::ui::CadastroLista*>(ctrl.listaFrame(Acao::Action1));
        ASSERT_TRUE(lista);
        EXPECT_EQ(ctrl.areaFrame()->Lbl_Sub_Titulo->text(), "Clientes");
        lista->Btn_PG_ProxiClick();
        EXPECT_EQ(lista->Lbl_Pg->text(), "Página 2 de 2");

        ctrl.Abrir(Acao::Action2);
        EXPECT_EQ(ctrl.areaFrame()->Lbl_Sub_Titulo->text(), "Fornecedores");
        EXPECT_TRUE(lista->isHidden());

        // Shown again: the same frame, back on its first page.
        ctrl.Abrir(Acao::Action1);
        EXPECT_EQ(ctrl.listaFrame(Acao::Action1), lista);
        EXPECT_EQ(lista->Lbl_Pg->text(), "Página 1 de 2");
        EXPECT_EQ(lista->dataSet()->recordCount(), 50);
        ctrl.Abrir(Acao::Action4);
        EXPECT_EQ(ctrl.areaFrame()->Lbl_Sub_Titulo->text(), "Vendedores");
        ctrl.Hidden();
    }
    Alvos::limpar();
}
