// The financial controller: one screen at a time, each built anew; every financial ribbon action
// opens its screen under its permission flag; "Retorno" keeps the screen shown.
#include "caixa2_fixture.h"

#include "financial/acoes_financeiro.h"
#include "app/mainwindow/forms/controladores.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "app/mainwindow/forms/frm_principal.h"
#include "financial/forms/frm_caixa_caixa.h"
#include "financial/forms/frm_caixa_contas.h"
#include "platform/ui/br_edits.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>

// Drives the controller of the financial screens in two ways: directly on a bare panel, and
// through the action dispatcher of the main window. The first test calls the Show and Hidden
// methods in sequence and reads the current screen and the shared work area after them, so each
// step starts from the state the last one left. The second runs each action twice, first with its
// permission flag at "N" and then at "S", and expects a refusal message followed by either an
// embedded screen or a separate dialog. Messages are read from the fixture's `dialogs`, which must
// be cleared between checks.
class ControladorTest : public Financeiro2Test {};

TEST_F(ControladorTest, CadaShowReconstroiATela)
{
    QWidget painel;
    painel.setLayout(new QVBoxLayout);
    // Qt reports a child as visible only when its ancestors are shown too, so the visibility
    // checks further down need a shown panel.
    painel.show();
    QWidget dono;
    TPri_Caixa c(&painel, &dono);
    c.ShowContasPagar();
    auto* primeira = qobject_cast<TFrm_Caixa_Contas*>(c.telaAtual());
    ASSERT_NE(primeira, nullptr);
    // QPointer turns null when the widget is destroyed, which lets the test see the deletion
    // without touching `primeira` again after the second Show.
    QPointer<QWidget> vigia(primeira);
    // A date far from the default: if the old screen or its filters were reused, the later
    // comparison with today would fail.
    primeira->Edt_Vencimento2->setDate(QDate(2030, 1, 1));
    c.ShowContasPagar();
    EXPECT_TRUE(vigia.isNull());   // the first one was freed
    auto* segunda = qobject_cast<TFrm_Caixa_Contas*>(c.telaAtual());
    ASSERT_NE(segunda, nullptr);
    EXPECT_EQ(segunda->Edt_Vencimento2->date(), QDate::currentDate());   // filters back to their first values
    EXPECT_EQ(c.areaFrame()->Lbl_Sub_Titulo->text(), "Contas a Pagar");

    // Hidden, then the cash book: the work area again, with the cash book alone
    c.Hidden();
    EXPECT_FALSE(c.areaFrame()->isVisible());
    c.ShowCaixa();
    EXPECT_TRUE(c.areaFrame()->isVisible());
    EXPECT_NE(qobject_cast<TFrm_Caixa_Caixa*>(c.telaAtual()), nullptr);
    // The two searches are added so that a leftover accounts screen beside the cash book would
    // push the sum above 1.
    EXPECT_EQ(c.areaFrame()->Panel_Area_Trabalho->findChildren<zel::financeiro::tela::TelaFinanceira*>().size() +
                  c.areaFrame()->Panel_Area_Trabalho->findChildren<TFrm_Caixa_Contas*>().size(),
              1);
    EXPECT_EQ(c.areaFrame()->Lbl_Sub_Titulo->text(), "Caixa");

    // "Retorno" belongs to the bank-slip area: until it lands it says so, and the cash book stays
    QWidget* caixa = c.telaAtual();
    c.ShowRetorno();
    EXPECT_EQ(dialogs.texts(), QStringList{TPri_Modulo::MsgIndisponivel()});
    EXPECT_EQ(c.telaAtual(), caixa);
    EXPECT_TRUE(caixa->isVisible());
    c.HiddenCaixa();
    EXPECT_EQ(c.telaAtual(), nullptr);
    EXPECT_TRUE(c.areaFrame()->Lbl_Sub_Titulo->text().isEmpty());
}

TEST_F(ControladorTest, CadaAcaoFinanceiraAbreSuaTelaSobSuaPermissao)
{
    TFrm_Principal w;
    // Returns at once in place of running the modal dialog, so nothing waits for a user.
    w.executarModal = [](QDialog&) {};
    w.show();
    ASSERT_TRUE(w.FormShow());
    TPermissoes& p = *Sistema_Global().permissoes;
    struct Caso {
        const char* acao;
        const char* flag;
        QString titulo;   // the work area's sub-title; empty for a form
    };
    const Caso casos[] = {
        {Acao::AC_Caixa_ContasPagar, "F_CONTAS_PAGAR", "Contas a Pagar"},
        {Acao::AC_Caixa_ContasReceber, "F_CONTAS_RECEBER", "Contas a Receber"},
        {Acao::AC_Caixa_Custodia, "F_TITULOS_DESCONTADOS", "Títulos Descontados"},
        {Acao::AC_Caixa_Fluxo, "F_FLUXO", "Fluxo de Caixa"},
        {Acao::AC_Caixa_Caixa, "F_CAIXA_CAIXA", "Caixa"},
        {Acao::AC_Caixa_Tranferencia, "F_TRANFERENCIAS", "Transferencia"},
        {Acao::AC_Caixa_Extrato, "F_EXTRATO_BANCARIO", "Extrato"},
        {Acao::AC_Caixa_Faturamento, "F_CAIXA", "Faturamento"},
        {Acao::AC_Caixa_Calendario, "F_CAIXA", ""},
    };
    // Each case begins by setting its flag to "N" again. This matters for F_CAIXA, which two
    // actions share: the first of them leaves it at "S".
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.acao);
        *p.flag(c.flag) = "N";
        dialogs.clear();
        w.executarAcao(c.acao);
        EXPECT_EQ(dialogs.texts(), QStringList{"Usuário: Administrador, não possui permissão para esta área do sistema!"});
        *p.flag(c.flag) = "S";
        dialogs.clear();
        // Remembers the dialogs that already hang from the window, so that only one opened by this
        // action counts as new.
        const auto antes = w.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly);
        w.executarAcao(c.acao);
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
        if (c.titulo.isEmpty()) {
            QList<QDialog*> novos;
            for (QDialog* d : w.findChildren<QDialog*>(QString(), Qt::FindDirectChildrenOnly))
                if (!antes.contains(d) && d->isVisible())
                    novos << d;
            ASSERT_EQ(novos.size(), 1);
            EXPECT_EQ(novos[0]->windowTitle(), "Calendário financeiro");
            // Deleting the dialog also takes it out of the window's children.
            delete novos[0];
        } else {
            QWidget* f = w.Pri_Caixa->listaFrame(QLatin1String(c.acao));
            ASSERT_NE(f, nullptr);
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(w.Pri_Caixa->areaFrame()->Lbl_Sub_Titulo->text(), c.titulo);
        }
    }
}
