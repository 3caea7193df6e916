// The cash flow: open instalments under their accounts with the due-date colours, the totals line,
// the chart, and the print rows in due-date order with the running balance.
#include "caixa2_fixture.h"

#include "financial/fluxo.h"
#include "financial/forms/frm_caixa_fluxo.h"
#include "platform/ui/br_edits.h"

#include <QLabel>
#include <QTreeWidget>

using namespace zel::financeiro;

namespace {
class FluxoTest : public Financeiro2Test {
protected:
    // Turns a range of due dates into a query. The check inside is not fatal: on a refused filter
    // the test is marked as failed but goes on with the query returned.
    ConsultaFluxo consulta(const QDate& de, const QDate& ate)
    {
        FiltroFluxo f;
        f.vencimento1 = dia(de);
        f.vencimento2 = dia(ate);
        const ConsultaFluxo c = MontarFiltroFluxo(f);
        EXPECT_TRUE(c.ok);
        return c;
    }
};
}

TEST_F(FluxoTest, MesmoVencimentoOrdenadoPorIdComSaldoCorrente)
{
    const QDate d(2026, 5, 20);
    const int r = conta("Receita", 9002, "R1");
    const int p = conta("Despesa", 9001, "P1");
    // Written before the payable of the same day, so its id is smaller and it must come first in
    // the report.
    const int a = parcela(r, 1, "100.00", d);
    const int b = parcela(p, 1, "30.00", d);
    const int c = parcela(r, 2, "10.00", d.addDays(-1), "Reembolso");   // counts like "Aberta"
    parcela(r, 3, "999.00", d, "Paga");                                 // not open
    const QVector<LinhaRelatorioFluxo> v = RelatorioFluxo(consulta(d.addDays(-5), d.addDays(5)));
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[0].id, c);
    // The balance follows the due dates, not the order of insertion: 10 from the day before, + 100
    // = 110, - 30 = 80.
    EXPECT_EQ(v[0].saldo, 10.0);
    EXPECT_EQ(v[1].id, a);
    EXPECT_EQ(v[1].receita, 100.0);
    EXPECT_EQ(v[1].saldo, 110.0);   // without the 30,00 of the same day and a greater id
    EXPECT_EQ(v[2].id, b);
    EXPECT_EQ(v[2].despesas, 30.0);
    EXPECT_EQ(v[2].saldo, 80.0);
    EXPECT_EQ(v[1].doc, "R1 / 1");
    EXPECT_EQ(v[1].historico, "Cliente Beta");
}

TEST_F(FluxoTest, CoresStatusETotais)
{
    // A fixed day is handed to CarregarFluxo as today, so overdue and due today do not depend on
    // the clock.
    const QDate hoje(2026, 5, 20);
    const int r = conta("Receita", 9002, "R1");
    parcela(r, 1, "100.00", hoje.addDays(-3));   // overdue
    parcela(r, 2, "50.00", hoje.addDays(4));
    const int p = conta("Despesa", 9001, "P1");
    parcela(p, 1, "40.00", hoje);                // due today
    const Fluxo f = CarregarFluxo(consulta(hoje.addDays(-10), hoje.addDays(10)), hoje);
    ASSERT_EQ(f.nos.size(), 2);
    const NoFluxo& rec = f.nos[0];
    // One overdue child is enough to make the account overdue, even though the other is due in
    // four days. Its amount still adds up both: 100 + 50 = 150,00.
    EXPECT_EQ(rec.raiz.F_Fonte, "4");
    EXPECT_EQ(rec.raiz.F_Status, "Vencida");
    EXPECT_EQ(rec.raiz.F_Credito, "150,00");
    ASSERT_EQ(rec.filhos.size(), 2);
    EXPECT_EQ(rec.filhos[0].F_Fonte, "2");
    EXPECT_EQ(rec.filhos[1].F_Fonte, "3");
    EXPECT_EQ(rec.filhos[1].F_Status, "Aberta");
    const NoFluxo& desp = f.nos[1];
    EXPECT_EQ(desp.raiz.F_Fonte, "6");
    // The payable is due on the very day, and its account already counts as "Vencida"; the child
    // has a code of its own for that day.
    EXPECT_EQ(desp.raiz.F_Status, "Vencida");
    EXPECT_EQ(desp.filhos[0].F_Fonte, "7");
    // The balance is receivable less payable: 150 - 40 = 110. The uneven gaps between the parts
    // belong to the text compared.
    EXPECT_EQ(f.totais, "Total a Pagar R$ 40,00        Total a Receber R$ 150,00    Saldo R$ 110,00");
}

TEST_F(FluxoTest, TelaVaziaEGraficoComOsTotais)
{
    {
        // Lives in its own block so that the empty window is gone before the first rows are
        // written.
        TFrm_Caixa_Fluxo vazio;
        EXPECT_EQ(vazio.VTT->topLevelItemCount(), 0);
        EXPECT_EQ(vazio.Lbl_Totais->text(), "Total a Pagar R$ 0,00        Total a Receber R$ 0,00    Saldo R$ 0,00");
    }
    // The window takes no date from the test, so the rows are placed relative to the real current
    // day.
    const QDate hoje = QDate::currentDate();
    const int r = conta("Receita", 9002, "R1");
    parcela(r, 1, "100.00", hoje.addDays(-2));
    const int p = conta("Despesa", 9001, "P1");
    parcela(p, 1, "250.00", hoje);
    TFrm_Caixa_Fluxo f;
    EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();
    EXPECT_EQ(f.Edit_Vencimento1->date(), hoje.addDays(-2));   // the earliest open due date
    ASSERT_EQ(f.VTT->topLevelItemCount(), 2);
    // The receivable is two days overdue and gets the light red; the payable is due today and gets
    // the light yellow.
    EXPECT_EQ(f.VTT->topLevelItem(0)->background(0).color(), QColor(255, 117, 117));
    EXPECT_EQ(f.VTT->topLevelItem(1)->background(0).color(), QColor(255, 255, 153));
    EXPECT_EQ(f.Lbl_Totais->text(), "Total a Pagar R$ 250,00        Total a Receber R$ 100,00    Saldo R$ -150,00");
    // Same order as the totals line: payable, receivable, balance. Here 100 - 250 gives -150, and
    // the negative balance is drawn in red.
    EXPECT_EQ(f.Grafico->valoresMostrados(), (QVector<double>{250, 100, -150}));
    EXPECT_EQ(f.Grafico->pontos().last().cor, QColor(Qt::red));
}
