// The custody list and its settlement: accounts with overdue open custody read "Custódia Vencida"
// in red; "Pagar" makes the instalment "23" with total_pago = valor; "Reembolsar" opens it again.
#include "caixa2_fixture.h"

#include "financial/custodia_lista.h"
#include "financial/forms/frm_caixa_custodia_lista.h"
#include "platform/ui/br_edits.h"
#include "platform/ui/checked_combo_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace zel::financeiro;

// Checks custody by loading the list, settling or refunding instalments, and validating the
// filter. The first test takes the same rows through CarregarCustodia and then through the window,
// whose payment button opens a dialog that the test operates from the static AoExibir hook.
// PagarCustodia and ReembolsarCustodia work on instalment ids and hand back the ones they refused
// in `falhas`. The filter messages are tested without the database fixture, since
// MontarFiltroCustodia is only given a filter structure there.
class CustodiaListaTest : public Financeiro2Test {};

TEST_F(CustodiaListaTest, VencidaEmVermelhoEPagaComSaldoZero)
{
    const QDate hoje = QDate::currentDate();
    const int r = conta("Receita", 9002, "R1");
    const int vencida = parcela(r, 1, "100.00", hoje.addDays(-1), "20");
    // The nested parcela() call inserts the second instalment while the arguments are being built,
    // so the row exists by the time the UPDATE marks it as paid in full.
    exec("UPDATE contas_pagar_receber_parcelas SET total_pago=100, data_paga=NOW() WHERE id=:id",
         {{"id", parcela(r, 2, "100.00", hoje.addDays(-1), "23")}});
    FiltroCustodia fc;
    // Adds settled custody to the open custody that the filter includes by default, so both
    // instalments are loaded.
    fc.custodiaPaga = true;
    fc.vencimento1 = dia(hoje.addDays(-5));
    fc.vencimento2 = dia(hoje);
    const ListaCustodia l = CarregarCustodia(MontarFiltroCustodia(fc));
    ASSERT_EQ(l.nos.size(), 1);
    // One overdue open instalment is enough to mark the account, even though the other one is
    // already settled.
    EXPECT_EQ(l.nos[0].raiz.F_Status, "Custódia Vencida");
    EXPECT_EQ(l.nos[0].raiz.F_Fonte, "4");
    ASSERT_EQ(l.nos[0].filhos.size(), 2);
    EXPECT_EQ(l.nos[0].filhos[0].F_Status, "Custodia Aberta");
    // 100.00 due less 100 paid leaves a balance of "0,00".
    EXPECT_EQ(l.nos[0].filhos[1].F_Saldo, "0,00");
    EXPECT_EQ(l.totais, "Total a Receber R$ 100,00        Total Recebido R$ 100,00      Saldo R$ 0,00");

    TFrm_Caixa_Custodia f;
    // Moving the start back is enough; the window's own end date already takes in an instalment
    // due yesterday.
    f.Edit_Vencimento1->setDate(hoje.addDays(-5));
    ASSERT_TRUE(f.Filtrar());
    ASSERT_EQ(f.VTT->topLevelItemCount(), 1);
    QTreeWidgetItem* raiz = f.VTT->topLevelItem(0);
    EXPECT_EQ(raiz->text(3), "Custódia Vencida");
    EXPECT_EQ(raiz->background(0).color(), QColor(255, 117, 117));
    EXPECT_EQ(raiz->child(0)->background(3).color(), QColor(255, 117, 117));

    // settlement of the focused account: pay the open one
    f.VTT->setCurrentItem(raiz->child(0));
    // Shows that the hook ran. Without it, a dialog that never opened would skip the expectations
    // inside the lambda and the test would still pass.
    bool exibiu = false;
    TFrm_Caixa_Custodia::AoExibir() = [&](TFrm_Custodia_Pagar& d) {
        exibiu = true;
        EXPECT_EQ(d.Edt_Cliente->text(), "Cliente Beta");
        // A failing ASSERT here leaves only the lambda; the test body carries on after
        // Btn_PagamentoClick.
        ASSERT_EQ(d.VTT->topLevelItemCount(), 1);   // only open custody
        d.Btn_PagarClick();
        EXPECT_EQ(dialogs.lastText(), "Você deve selecionar ao menos uma parcela a ser paga!");
        d.Marcar(vencida);
        EXPECT_EQ(d.Edt_Total->text(), "100,00");
        d.Btn_PagarClick();
        // The settled instalment leaves the dialog's list straight away, without reopening it.
        EXPECT_EQ(d.VTT->topLevelItemCount(), 0);
    };
    f.Btn_PagamentoClick();
    // The hook is static and its lambda refers to locals of this test, so it has to be cleared
    // before they go out of scope.
    TFrm_Caixa_Custodia::AoExibir() = nullptr;
    ASSERT_TRUE(exibiu);
    zel::db::Query q("SELECT status, valor, total_pago, data_paga FROM contas_pagar_receber_parcelas WHERE id=:id");
    q.bind("id", vencida);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "23");
    // Comparing the two columns with each other avoids depending on how the database writes its
    // decimals.
    EXPECT_EQ(q.value(2).toString(), q.value(1).toString());
    EXPECT_EQ(q.value(3).toDate(), hoje);
    EXPECT_EQ(f.VTT->topLevelItemCount(), 0);   // the default filter lists open custody only
}

TEST_F(CustodiaListaTest, ReembolsoVoltaAberta)
{
    const QDate hoje = QDate::currentDate();
    const int r = conta("Receita", 9002, "R1");
    const int a = parcela(r, 1, "70.00", hoje, "20");
    const int b = parcela(r, 2, "30.00", hoje, "20");
    QVector<int> falhas;
    ReembolsarCustodia({a}, &falhas);
    // An empty list means that each id passed in was changed.
    EXPECT_TRUE(falhas.isEmpty());
    EXPECT_EQ(status(a), "Reembolso");
    EXPECT_EQ(status(b), "20");
    // an instalment no longer in open custody is left alone and reported
    PagarCustodia({a, b}, &falhas);
    EXPECT_EQ(falhas, QVector<int>{a});
    EXPECT_EQ(status(a), "Reembolso");
    // A refused id does not stop the rest: `a` is reported and `b` is still settled in the same
    // call.
    EXPECT_EQ(status(b), "23");
}

TEST(CustodiaListaFiltro, Mensagens)
{
    // `muda` makes a single change to an otherwise valid filter, so the message can be traced to
    // that change.
    struct Caso {
        std::function<void(FiltroCustodia&)> muda;
        QString mensagem;
    };
    for (const Caso& c : std::vector<Caso>{
             {[](FiltroCustodia& f) { f.custodiaAberta = false; }, "Selecione ao menos um status"},
             {[](FiltroCustodia& f) { f.tipoDocumento = true; }, "Selecione um Tipo de Documento para filtrar"},
             {[](FiltroCustodia& f) { f.cliente = true; }, "Selecione um Fornecedor para filtrar"},
             {[](FiltroCustodia& f) { f.conta = true; }, "Selecione uma Conta para filtrar"},
             {[](FiltroCustodia& f) { f.vendedor = true; }, "Selecione uma Vendedor para filtrar"},
             {[](FiltroCustodia& f) { f.vencimento1 = "x"; }, "Data do vencimento é invadida"}}) {
        FiltroCustodia f;
        // Both ends on the same day form a valid range. In the cases that switch on a criterion,
        // no value is chosen for it, and that is what gets refused.
        f.vencimento1 = f.vencimento2 = "10/03/2026";
        c.muda(f);
        const ConsultaCustodia r = MontarFiltroCustodia(f);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.mensagem, c.mensagem);
    }
}
