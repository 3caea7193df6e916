// The registration and finance editors opened with "Novo" close without a question when nothing
// was typed, and ask whether to save when something was: each reached from the ribbon as the
// user does, closed with the window's close button.
#include "mainwindow_fixture.h"

#include "app/mainwindow/acoes_app.h"
#include "app/mainwindow/forms/controladores.h"
#include "app/mainwindow/forms/frm_model_principal.h"
#include "financial/forms/frm_caixa_transferencia.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QToolButton>

namespace {

QSet<QDialog*> dialogosVisiveis()
{
    QSet<QDialog*> s;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
            s.insert(d);
    return s;
}

// The first box a user can type in, as the focus reaches it (not one inside a list or a spin box).
QLineEdit* primeiraCaixa(QDialog* d)
{
    for (QLineEdit* e : d->findChildren<QLineEdit*>())
        if (e->window() == d && e->isVisible() && e->isEnabled() && !e->isReadOnly() &&
            !qobject_cast<QComboBox*>(e->parentWidget()) && !qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
            return e;
    return nullptr;
}

} // namespace

TEST_F(MainWindowTest, NewEditorsClosedAskOnlyWhenSomethingWasTyped)
{
    zel::ui::ExibirModal() = false;
    TFrm_Principal& w = abrir();
    auto* r = w.Ribbon_Menu_Principal;
    const struct {
        const char* acao;
        const char* tela;
    } telas[] = {
        {"Action1", "Clientes"},
        {"Action2", "Fornecedores"},
        {"Action4", "Vendedores"},
        {"Action8", "Transportadores"},
        {"AC_Cat_Fin_Bancos", "Bancos"},
        {"Action5", "Contas"},
        {"AC_Cat_Fin_Documentos", "Tipos de Documento"},
        {"AC_Cat_Ger_Cidades", "Cidades"},
        {"AC_Caixa_ContasPagar", "Contas a Pagar"},
        {"AC_Caixa_Tranferencia", "Transferência"},
        {"AC_CadNF_NCM", "NCM"},
        {"AC_CFOP", "CFOP"},
        {"ACM_Comercial_Condicao", "Condição"},
        {"AC_Extra_Orcamento", "Orçamentos"},
        {"AC_MPR_MEC_Oproducao", "Ordem de Produção"},
        {"AC_MRP_MEC_OrdemCompra", "Ordem de Compra"},
    };
    for (const auto& t : telas) {
        SCOPED_TRACE(t.tela);
        const AcaoPrincipal* a = AcaoPorNome(QLatin1String(t.acao));
        ASSERT_NE(a, nullptr);
        r->setCurrentIndex(a->aba);
        QToolButton* botao = r->button(QLatin1String(t.acao));
        ASSERT_NE(botao, nullptr);
        botao->click();
        QWidget* lista = w.controlador(a->modulo)->listaFrame(QLatin1String(t.acao));
        ASSERT_NE(lista, nullptr);
        QAbstractButton* novo = nullptr;
        for (QAbstractButton* b : lista->findChildren<QAbstractButton*>(QStringLiteral("Btn_Novo")))
            if (b->window() == lista->window())
                novo = b;
        ASSERT_NE(novo, nullptr);

        for (const bool digitar : {false, true}) {
            SCOPED_TRACE(digitar ? "something typed" : "nothing typed");
            dialogs.clear();
            dialogs.answer(zel::ui::BtnNo);
            bool verificado = false;
            // With the editor on the screen: type (or not) and close it with its close button.
            auto verificar = [&](QDialog* d) {
                verificado = true;
                ASSERT_TRUE(d->isVisible());
                QPointer<QDialog> editor(d);
                if (digitar) {
                    QLineEdit* caixa = primeiraCaixa(d);
                    ASSERT_NE(caixa, nullptr);
                    QTest::keyClicks(caixa, "7");
                }
                editor->close();
                if (digitar) {
                    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.texts().join(" | ").toStdString();
                    EXPECT_TRUE(dialogs.lastText().contains("Deseja salvar os registros antes de sair?"))
                        << dialogs.lastText().toStdString();
                } else {
                    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join(" | ").toStdString();
                }
                // No: the editor closes without saving.
                EXPECT_TRUE(!editor || !editor->isVisible());
            };
            // The transfer entry is shown through its own seam when not run modally.
            TFrm_Caixa_Transferencia::AoExibir() = [&](TFrm_Caixa_Transferencia_Update& d) { verificar(&d); };
            const QSet<QDialog*> antes = dialogosVisiveis();
            novo->click();
            if (!verificado) {
                const QSet<QDialog*> novos = dialogosVisiveis() - antes;
                ASSERT_EQ(novos.size(), 1) << dialogs.texts().join(" | ").toStdString();
                verificar(*novos.begin());
            }
            TFrm_Caixa_Transferencia::AoExibir() = nullptr;
        }
    }
    dialogs.clear();
    encerrarPercurso();
}
