// Multiple payment, cash, bank and renegotiation against the database; the hand-over of a
// receivable title to a supplier; a session lost part-way leaves everything as it was.
#include "financeiro_fixture.h"
#include "financial/pagamento_multiplo.h"

using namespace zel::financeiro;
using zel::db::Query;

TEST_F(FinanceiroDbTest, MultiploRenegociaEmUmaParcelaNova)
{
    const QDate hoje = QDate::currentDate();
    const int c = conta("despesa", 9001);
    const int p1 = parcela(c, 1, "100.00", hoje);
    const int p2 = parcela(c, 2, "50.00", hoje.addDays(30));
    PedidoQuitacao p{.tipo = TipoConta::Pagar, .forma = FormaPagamento::Multiplo, .idConta = c,
                     .marcadas = {{p1, "100,00", "10,00", ""}, {p2, "50,00", "", ""}},
                     .novas = {{"3", hoje.addDays(60).toString("dd/MM/yyyy"), "159,99", doc, false}}};
    EXPECT_FALSE(SalvarQuitacao(p));
    EXPECT_EQ(dialogs.lastText(), "Total de parcelas a serem quitadas deve ser igual ao total das parcelas novas!");
    EXPECT_EQ(status(p1), "Aberta");

    p.novas[0].valor = "160,00";
    EXPECT_TRUE(SalvarQuitacao(p));
    EXPECT_EQ(status(p1), "9");
    EXPECT_EQ(status(p2), "9");
    EXPECT_EQ(scalar("SELECT total_pago FROM contas_pagar_receber_parcelas WHERE id=:id", {{"id", p1}}).toDouble(), 110.0);
    Query q("SELECT numero, valor, status, numero_ass, total_pago, data_paga FROM contas_pagar_receber_parcelas "
            "WHERE id_contas_pagar_receber=:c AND numero=3");
    q.bind("c", c);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("valor").toDouble(), 160.0);
    EXPECT_EQ(q.value("status").toString(), "Aberta");
    EXPECT_EQ(q.value("numero_ass").toString(), "1;2");
    EXPECT_TRUE(q.value("data_paga").isNull());
}

TEST_F(FinanceiroDbTest, CaixaEBancoPorStatus)
{
    const QDate hoje = QDate::currentDate();
    struct Caso {
        FormaPagamento forma;
        const char* deAberta;
        const char* deReembolso;
    };
    for (const Caso& k : {Caso{FormaPagamento::Caixa, "Paga", "Reembolso Paga"},
                          Caso{FormaPagamento::Banco, "Banco Paga", "Banco Reem Paga"}}) {
        const int c = conta("receita", 9002);
        const int a = parcela(c, 1, "10.00", hoje);
        const int r = parcela(c, 2, "20.00", hoje, "Reembolso");
        const int fora = parcela(c, 3, "30.00", hoje);   // not ticked
        PedidoQuitacao p{.tipo = TipoConta::Receber, .forma = k.forma, .idConta = c,
                         .marcadas = {{a, "10,00", "", "1,00"}, {r, "20,00", "", ""}},
                         .banco = {"DOC-77", banco, doc}};
        ASSERT_TRUE(SalvarQuitacao(p));
        EXPECT_EQ(status(a), k.deAberta);
        EXPECT_EQ(status(r), k.deReembolso);
        EXPECT_EQ(status(fora), "Aberta");
        EXPECT_EQ(scalar("SELECT total_pago FROM contas_pagar_receber_parcelas WHERE id=:id", {{"id", a}}).toDouble(), 9.0);
        const QString nb = scalar("SELECT numero_banco FROM contas_pagar_receber_parcelas WHERE id=:id", {{"id", a}}).toString();
        EXPECT_EQ(nb, k.forma == FormaPagamento::Banco ? "DOC-77" : "");
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(FinanceiroDbTest, RepasseDeTitulosAoFornecedor)
{
    const QDate hoje = QDate::currentDate();
    const int pagar = conta("despesa", 9001);
    const int pp = parcela(pagar, 1, "300.00", hoje);
    const int receber = conta("receita", 9002, "R-1");
    const int aberta = parcela(receber, 1, "100.00", hoje.addDays(10));
    const int reembolso = parcela(receber, 2, "200.00", hoje.addDays(20), "Reembolso");
    PedidoQuitacao p{.tipo = TipoConta::Pagar, .forma = FormaPagamento::Multiplo, .idConta = pagar,
                     .marcadas = {{pp, "300,00", "", ""}},
                     .titulos = {{aberta, "100,00", "", ""}, {reembolso, "200,00", "", ""}}};
    ASSERT_TRUE(SalvarQuitacao(p)) << dialogs.lastText().toStdString();
    EXPECT_EQ(status(pp), "9");
    EXPECT_EQ(status(aberta), "26");
    EXPECT_EQ(status(reembolso), "10");
    EXPECT_EQ(scalar("SELECT id_conta_multiplo FROM contas_pagar_receber_parcelas WHERE id=:id", {{"id", aberta}}).toInt(), pagar);
    Query q("SELECT id_conta_multiplo, valor, total_pago, numero_ass FROM contas_pagar_receber_parcelas "
            "WHERE id_contas_pagar_receber=:c AND status='26' ORDER BY id_conta_multiplo");
    q.bind("c", pagar);
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("id_conta_multiplo").toInt(), aberta);
    EXPECT_EQ(q.value("total_pago").toDouble(), 100.0);
    EXPECT_EQ(q.value("numero_ass").toString(), "1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("id_conta_multiplo").toInt(), reembolso);
    EXPECT_FALSE(q.next());

    // The same title picked again is no longer open: not handed over twice.
    const int pp2 = parcela(pagar, 2, "100.00", hoje);
    PedidoQuitacao de_novo{.tipo = TipoConta::Pagar, .forma = FormaPagamento::Multiplo, .idConta = pagar,
                           .marcadas = {{pp2, "100,00", "", ""}}, .titulos = {{aberta, "100,00", "", ""}}};
    ASSERT_TRUE(SalvarQuitacao(de_novo));
    EXPECT_EQ(dialogs.lastText(), "Não foi possivel alterar o status da parcela!");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE id_conta_multiplo=:t", {{"t", aberta}}).toInt(), 1);
}

TEST_F(FinanceiroDbTest, ConexaoPerdidaNoMeioDeixaTudoComoEstava)
{
    const QDate hoje = QDate::currentDate();
    const int c = conta("despesa", 9001);
    const int p1 = parcela(c, 1, "100.00", hoje);
    const int p2 = parcela(c, 2, "50.00", hoje);
    const int receber = conta("receita", 9003);
    const int t = parcela(receber, 1, "40.00", hoje);
    auto& shared = zel::db::Connection::shared();
    zel::db::Connection outra(QStringLiteral("fin_matadora"));
    outra.setParams(shared.params());
    outra.open();
    PedidoQuitacao p{.tipo = TipoConta::Pagar, .forma = FormaPagamento::Multiplo, .idConta = c,
                     .marcadas = {{p1, "100,00", "", ""}, {p2, "50,00", "", ""}},
                     .novas = {{"3", hoje.toString("dd/MM/yyyy"), "110,00", doc, true}},
                     .titulos = {{t, "40,00", "", ""}}};
    bool derrubou = false;
    EXPECT_ANY_THROW(Quitar(p, [&](int passo) {
        if (passo == 3 && !derrubou) {
            derrubou = true;
            const qlonglong id = Query::scalar("SELECT CONNECTION_ID()", {}, shared).toLongLong();
            Query::execute("KILL CONNECTION " + QString::number(id), {}, outra);
        }
    }));
    EXPECT_TRUE(derrubou);
    EXPECT_EQ(Query::scalar("SELECT status FROM contas_pagar_receber_parcelas WHERE id=:id", {{"id", p1}}, outra).toString(), "Aberta");
    EXPECT_EQ(Query::scalar("SELECT status FROM contas_pagar_receber_parcelas WHERE id=:id", {{"id", p2}}, outra).toString(), "Aberta");
    EXPECT_EQ(Query::scalar("SELECT status FROM contas_pagar_receber_parcelas WHERE id=:id", {{"id", t}}, outra).toString(), "Aberta");
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=:c", {{"c", c}}, outra).toInt(), 2);
    outra.close();
}
