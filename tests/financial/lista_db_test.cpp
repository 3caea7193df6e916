// The payables and receivables trees read from the database under a filter.
#include "financeiro_fixture.h"
#include "financial/lista_contas.h"

using namespace zel::financeiro;

TEST_F(FinanceiroDbTest, ListaDePagarComVencidasEFiltros)
{
    // Due dates are set relative to today, so overdue and due today hold on whatever day the test
    // runs.
    const QDate hoje = QDate::currentDate();
    const int c = conta("despesa", 9001, "NF-1");
    parcela(c, 1, "100.00", hoje);
    parcela(c, 2, "100.00", hoje);
    // Overdue, next to two due today: together they give the account row kind "4".
    parcela(c, 3, "50.00", hoje.addDays(-3));
    const int outra = conta("despesa", 9001, "NF-2", "dre");
    parcela(outra, 1, "10.00", hoje.addDays(5));
    // Must not show up among the payables.
    parcela(conta("receita", 9002), 1, "999.00", hoje);   // the other kind

    PainelFiltro f;
    f.status = StatusIniciais();
    // Twenty days around today, wide enough for all four payable instalments.
    f.vencimento = true;
    f.vencimentoDe = hoje.addDays(-10).toString("dd/MM/yyyy");
    f.vencimentoAte = hoje.addDays(10).toString("dd/MM/yyyy");
    const MontadorLista m = CarregarLista(TipoConta::Pagar, MontarFiltro(TipoConta::Pagar, f), hoje);
    ASSERT_EQ(m.nos().size(), 2);
    EXPECT_EQ(m.nos()[0].conta.F_Fonte, "4");
    EXPECT_EQ(m.nos()[0].conta.F_ReceberDe, "Fornecedor Alfa");
    EXPECT_EQ(m.nos()[0].parcelas.size(), 3);
    EXPECT_EQ(m.nos()[0].conta.F_TipoConta, "Boleto Teste");
    EXPECT_EQ(m.nos()[1].conta.F_Valor_Apagar, "10,00");   // single instalment on the account row
    // 100 + 100 + 50 + 10 = 260, and the balance is paid minus payable, so it is negative.
    EXPECT_EQ(m.TotaisLabel(), "Total a Pagar R$ 260,00        Total Paga R$ 0,00      Saldo R$ -260,00");

    // "Tipo" with "Despesa" only; a hostile observation is only text
    f.tipo = true;
    // Only NF-2 was created with "dre", so one account remains.
    f.tipos = {"dre"};
    EXPECT_EQ(CarregarLista(TipoConta::Pagar, MontarFiltro(TipoConta::Pagar, f), hoje).nos().size(), 1);
    f.obs = true;
    // Read as SQL, this would match every row. Bound and escaped it matches none.
    f.obsTexto = "%' OR '1'='1";
    EXPECT_EQ(CarregarLista(TipoConta::Pagar, MontarFiltro(TipoConta::Pagar, f), hoje).nos().size(), 0);
}
