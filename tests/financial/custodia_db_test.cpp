// Custody batch against the database, and the selection tree it is picked from.
#include "financeiro_fixture.h"
#include "financial/selecao_titulos.h"

using namespace zel::financeiro;

// Follows a custody batch from picking to saving: CarregarSelecao builds account nodes with their
// instalments, SelecaoTitulos collects the picked ones, and SalvarCustodia writes those that are
// still open. The selection stays in memory through three save attempts while the database rows
// change underneath it, so the outcome depends on the stored status at the time of saving and not
// on what was picked.
TEST_F(FinanceiroDbTest, CustodiaGravaStatusBorderoContaEData)
{
    const QDate hoje = QDate::currentDate();
    const int c = conta("receita", 9002, "R-9");
    const int vencida = parcela(c, 1, "100.00", hoje);
    const int futura = parcela(c, 2, "40.00", hoje.addDays(30));
    parcela(c, 3, "70.00", hoje, "Reembolso");   // custody lists "Aberta" only
    PainelSelecao f;
    // The range from 5 days back to 40 days ahead covers all three instalments, so the third is
    // left out by its status and not by its date.
    f.vencimentoDe = hoje.addDays(-5).toString("dd/MM/yyyy");
    f.vencimentoAte = hoje.addDays(40).toString("dd/MM/yyyy");
    const QVector<NoSelecao> nos = CarregarSelecao(SelecaoModo::Custodia, MontarFiltroSelecao(SelecaoModo::Custodia, f), hoje);
    ASSERT_EQ(nos.size(), 1);
    ASSERT_EQ(nos[0].parcelas.size(), 2);
    EXPECT_EQ(nos[0].conta.F_Fonte, "4");   // due today counts as overdue here
    EXPECT_EQ(nos[0].conta.F_Status, "Vencida");
    EXPECT_EQ(nos[0].parcelas[0].F_Fonte, "2");
    EXPECT_EQ(nos[0].parcelas[1].F_Fonte, "3");

    SelecaoTitulos s;
    s.Marcar(nos[0].parcelas[0], nos[0].conta, true);
    // Picking the same instalment again must not add it twice: two items remain, and the total is
    // 100 + 40 = 140.
    s.Marcar(nos[0].parcelas[0], nos[0].conta, true);
    s.Marcar(nos[0].parcelas[1], nos[0].conta, true);
    ASSERT_EQ(s.itens().size(), 2);
    EXPECT_EQ(s.TotalTexto(), "140");

    // Total, account and instalments are filled in here, so the message names the missing batch
    // number alone.
    EXPECT_FALSE(SalvarCustodia(s, s.TotalTexto(), "", banco));
    EXPECT_EQ(dialogs.lastText(), "Campos (Borderô, ) devem estar preenchidos antes de salvar!");
    // A title paid through another bank account since it was picked stays out of the batch with
    // its account and payment untouched, and is named.
    exec("INSERT INTO conta (id_tipoconta, id_banco, nome) VALUES (1, 1, 'Outro Banco')");
    const int outroBanco = scalar("SELECT MAX(id) FROM conta").toInt();
    // The other account and the fixed payment date differ from what the save would write, so an
    // overwrite would show in the checks below.
    exec("UPDATE contas_pagar_receber_parcelas SET status='Banco Paga', id_conta=:c, data_paga='2026-01-05 10:00:00' "
         "WHERE id=:id",
         {{"c", outroBanco}, {"id", futura}});
    dialogs.clear();
    // Returns true although one of the two titles was refused: one written title is enough for the
    // batch to count as saved. The refused one is named by account number and instalment number.
    ASSERT_TRUE(SalvarCustodia(s, s.TotalTexto(), "BD-001", banco));
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Os títulos a seguir não estão mais em aberto e ficaram fora do borderô: R-9 / 2."});
    zel::db::Query q("SELECT id, status, bordero, id_conta, data_custodia, data_paga FROM contas_pagar_receber_parcelas "
                     "WHERE id IN (:a, :b) ORDER BY id");
    // Ordering by id puts `vencida` first, since it was inserted before `futura`.
    q.bind("a", vencida).bind("b", futura);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("status").toString(), "20");
    EXPECT_EQ(q.value("bordero").toString(), "BD-001");
    EXPECT_EQ(q.value("id_conta").toInt(), banco);
    EXPECT_EQ(q.value("data_custodia").toDateTime().date(), hoje);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("status").toString(), "Banco Paga");
    EXPECT_TRUE(q.value("bordero").isNull());
    EXPECT_EQ(q.value("id_conta").toInt(), outroBanco);
    EXPECT_TRUE(q.value("data_custodia").isNull());
    EXPECT_EQ(q.value("data_paga").toDateTime(), QDateTime(QDate(2026, 1, 5), QTime(10, 0)));

    // Saved again with nothing left open: nothing is written and the dialog stays.
    dialogs.clear();
    // Instalment 1 is refused this time because the first save moved it from "Aberta" to "20";
    // instalment 2 is still "Banco Paga".
    EXPECT_FALSE(SalvarCustodia(s, s.TotalTexto(), "BD-002", banco));
    EXPECT_EQ(dialogs.texts(), QStringList{"Os títulos a seguir não estão mais em aberto e ficaram fora do borderô: "
                                           "R-9 / 1, R-9 / 2."});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE bordero='BD-002'").toInt(), 0);
}
