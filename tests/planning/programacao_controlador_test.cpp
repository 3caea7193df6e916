// The planning controller: one screen at a time under "Planejamento Financeiro", each built anew,
// the budget stock movement only hidden, and the ribbon actions under their permission flags.
#include "orcamento_fixture.h"

#include "planning/acoes_planejamento.h"
#include "app/mainwindow/alvos.h"
#include "app/mainwindow/forms/controladores.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "app/mainwindow/forms/frm_principal.h"
#include "planning/budget/forms/frm_programacao_orcamento.h"
#include "planning/forms/fabricas_telas.h"
#include "app/mainwindow/forms/registrar_app.h"
#include "planning/forms/registrar_planejamento.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace programacao_controlador_test {

// A stand-in for a screen of the goals side: counts its set-ups and closes.
class TelaContada : public TTelaProgramacao {
public:
    // The members have their starting values before this body runs, so the call to Iniciar makes
    // inicios 1. Made from the constructor of this class, the call reaches the override below;
    // made from the base constructor it would not.
    explicit TelaContada(QWidget* dono) : TTelaProgramacao(dono)
    {
        titulo = QStringLiteral("Movimento de Estoque");
        Iniciar();
    }
    void onClose() override { ++fechamentos; }
    int inicios = 0, fechamentos = 0;

protected:
    void Iniciar() override { ++inicios; }
};

class ControladorTest : public OrcamentoPlanejamentoTest {
protected:
    void SetUp() override
    {
        OrcamentoPlanejamentoTest::SetUp();
        // The targets are global, so what an earlier test registered is cleared before this one
        // registers its own.
        Alvos::limpar();
        RegistrarPlanejamento();
        new QVBoxLayout(&painel);
        zel::ui::ExibirModal() = false;
    }
    void TearDown() override
    {
        // The factory table is global too. An empty function takes out the counting screen, so
        // later tests find none offered for the stock movement.
        DefinirFabrica(TelaPlanejamento::MovimentoEstoque, {});
        // The controller goes first, with the screens it still holds, while the base fixture's
        // set-up is in place.
        controlador.reset();
        Alvos::limpar();
        zel::ui::ExibirModal() = true;
        OrcamentoPlanejamentoTest::TearDown();
    }
    // The order matters: members are destroyed in reverse, so the controller goes before the
    // widgets it points to, and painel before its parent janela. The other way round, janela would
    // try to delete a child that was not made with new.
    QWidget janela, painel{&janela};
    std::unique_ptr<TPri_Programacao> controlador = std::make_unique<TPri_Programacao>(&painel, &janela);
};

TEST_F(ControladorTest, OneScreenAtATimeEachBuiltAnew)
{
    mesTrabalhado();
    TPri_Programacao& c = *controlador;
    c.Hidden();   // before the area exists: nothing to do
    EXPECT_EQ(c.areaFrame(), nullptr);

    c.ShowOrcamento();
    ASSERT_NE(c.areaFrame(), nullptr);
    EXPECT_EQ(c.areaFrame()->Lbl_Titulo->text(), QStringLiteral("Planejamento Financeiro"));
    EXPECT_EQ(c.areaFrame()->Lbl_Separador->text(), QStringLiteral("  -  "));
    EXPECT_EQ(c.areaFrame()->Lbl_Sub_Titulo->text(), QStringLiteral("Orçamento"));
    // A QPointer turns null when its widget is destroyed, which is how the checks below tell a
    // freed screen from a hidden one.
    QPointer<QWidget> orc = c.telaAtual();
    ASSERT_TRUE(qobject_cast<TFrm_Programacao_Orcamento*>(orc.data()));
    EXPECT_EQ(orc->parentWidget(), c.areaFrame()->Panel_Area_Trabalho);
    // Choosing the budget opens the values dataset, so that its closing can be seen when the
    // screen is replaced.
    qobject_cast<TFrm_Programacao_Orcamento*>(orc.data())->ComboBox_OrcamentoGeral->setCurrentIndex(0);
    EXPECT_TRUE(DM_Programacao().CDS_OrcamentoValores->active());

    // The income statement: the budget screen is closed (its datasets too) and freed.
    c.ShowDRE();
    // No events are processed in between, so the old screen must be gone by the time ShowDRE
    // returns; deletion left to the event loop would fail here.
    EXPECT_TRUE(orc.isNull());
    QPointer<QWidget> dre = c.telaAtual();
    ASSERT_TRUE(qobject_cast<TFrm_Programacao_Dre*>(dre.data()));
    // Both screens have the same sub-title, so only the type check above tells them apart.
    EXPECT_EQ(c.areaFrame()->Lbl_Sub_Titulo->text(), QStringLiteral("Orçamento"));
    EXPECT_FALSE(DM_Programacao().CDS_OrcamentoValores->active());

    // The same screen again: a new instance with no budget chosen.
    c.ShowDRE();
    EXPECT_TRUE(dre.isNull());
    auto* nova = qobject_cast<TFrm_Programacao_Dre*>(c.telaAtual());
    ASSERT_NE(nova, nullptr);
    EXPECT_EQ(nova->ComboBox_OrcamentoGeral->currentIndex(), -1);

    c.ShowOrcamentoGeral();
    EXPECT_EQ(c.areaFrame()->Lbl_Sub_Titulo->text(), QStringLiteral("Orçamento Geral"));
    QPointer<QWidget> lista = c.telaAtual();
    ASSERT_FALSE(lista.isNull());

    // Leaving the page: every screen closed, the area hidden; coming back: no screen, no sub-title.
    c.Hidden();
    EXPECT_TRUE(lista.isNull());
    // janela is never shown, so isVisible() would be false in any case. isVisibleTo(&janela) tells
    // whether the area itself was hidden.
    EXPECT_FALSE(c.areaFrame()->isVisibleTo(&janela));
    c.Show();
    EXPECT_EQ(c.telaAtual(), nullptr);
    EXPECT_TRUE(c.areaFrame()->Lbl_Sub_Titulo->text().isEmpty());
    EXPECT_TRUE(c.areaFrame()->Lbl_Separador->text().isEmpty());
}

TEST_F(ControladorTest, TheStockMovementScreenIsOnlyHiddenAndAScreenWithoutFactoryIsNotOffered)
{
    mesTrabalhado();
    TPri_Programacao& c = *controlador;
    c.ShowMetas();
    // With no factory set for the goals screen, the command answers with a message and opens
    // nothing.
    EXPECT_EQ(dialogs.lastText(), TPri_Modulo::MsgIndisponivel());

    DefinirFabrica(TelaPlanejamento::MovimentoEstoque, [](QWidget* dono) -> QWidget* { return new TelaContada(dono); });
    c.ShowMovimentoEstoque();
    // dynamic_cast is needed because TelaContada has no Q_OBJECT, which qobject_cast requires.
    QPointer<TelaContada> mov = dynamic_cast<TelaContada*>(c.telaAtual());
    ASSERT_FALSE(mov.isNull());
    EXPECT_EQ(c.areaFrame()->Lbl_Sub_Titulo->text(), QStringLiteral("Movimento de Estoque"));
    c.ShowOrcamento();
    // The pointer is still set after another screen took over: this screen had its onClose called
    // once and was hidden, but not freed.
    ASSERT_FALSE(mov.isNull());
    EXPECT_TRUE(mov->isHidden());
    EXPECT_EQ(mov->fechamentos, 1);
    c.ShowMovimentoEstoque();
    EXPECT_EQ(c.telaAtual(), mov.data());
    // Once from the constructor and once when shown again. Since the instance is reused, this
    // second run is what refreshes it.
    EXPECT_EQ(mov->inicios, 2);   // its set-up ran again
    c.FecharTelas();
    EXPECT_FALSE(mov.isNull());
    // Closing all the screens calls onClose again but still keeps this instance.
    EXPECT_EQ(mov->fechamentos, 2);
    EXPECT_TRUE(c.areaFrame()->Lbl_Sub_Titulo->text().isEmpty());
}

class RibbonPlanejamentoTest : public OrcamentoPlanejamentoTest {
protected:
    // The main window needs the company row.
    bool withDemo() const override { return true; }
    void SetUp() override
    {
        OrcamentoPlanejamentoTest::SetUp();
        Alvos::limpar();
        RegistrarApp();
        RegistrarPlanejamento();   // declares the planning page's actions
        TPermissoes& p = *Sistema_Global().permissoes;
        p.F_Login = "adm";
        p.F_Nome = "Administrador";
        int n = 0;
        const TPermissoes::Flag* f = TPermissoes::flags(&n);
        // The table lists the permission flags as pointers to members, so all of them are granted
        // here without naming any; the test then withdraws one at a time.
        for (int i = 0; i < n; ++i)
            p.*(f[i].field) = "S";
        Sistema_Global().getDadosEmpresaBanco();
    }
    void TearDown() override
    {
        // The window and its controllers go before the targets are cleared and the base fixture is
        // taken down.
        janela.reset();
        Alvos::limpar();
        OrcamentoPlanejamentoTest::TearDown();
    }
    std::unique_ptr<TFrm_Principal> janela;
};

TEST_F(RibbonPlanejamentoTest, EachActionOpensItsScreenUnderItsFlag)
{
    janela = std::make_unique<TFrm_Principal>();
    janela->show();
    ASSERT_TRUE(janela->FormShow());
    auto* c = dynamic_cast<TPri_Programacao*>(janela->controlador(Modulo::Programacao));
    ASSERT_NE(c, nullptr);
    struct Caso {
        const char* acao;
        const char* titulo;
        QString TPermissoes::*flag;
    };
    // The budget and the income statement share a sub-title, so the title check can't tell these
    // two apart; each case relies on its own action and flag.
    const Caso casos[] = {
        {Acao::AC_Programacao_OrcamentoGeral, "Orçamento Geral", &TPermissoes::F_ORCAMENTO_GERAL},
        {Acao::AC_Programacao_Orcamento, "Orçamento", &TPermissoes::F_ORCAMENTO},
        {Acao::AC_Pro_DRE, "Orçamento", &TPermissoes::F_DRE},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.acao);
        dialogs.clear();
        janela->executarAcao(QLatin1String(k.acao));
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
        ASSERT_NE(c->telaAtual(), nullptr);
        EXPECT_EQ(c->areaFrame()->Lbl_Sub_Titulo->text(), QString::fromUtf8(k.titulo));
        // Without the flag: the message, and the screen shown stays.
        QWidget* antes = c->telaAtual();
        (*Sistema_Global().permissoes).*(k.flag) = "N";
        // The flag is read each time the action runs, so withdrawing it takes effect at once in
        // the open window. It is given back at the end of the round.
        janela->executarAcao(QLatin1String(k.acao));
        EXPECT_EQ(dialogs.lastText(),
                  QStringLiteral("Usuário: Administrador, não possui permissão para esta área do sistema!"));
        EXPECT_EQ(c->telaAtual(), antes);
        (*Sistema_Global().permissoes).*(k.flag) = "S";
    }
}

} // namespace programacao_controlador_test
