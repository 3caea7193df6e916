// Multiple payment, cash, bank and renegotiation against the database; the hand-over of a
// receivable title to a supplier; a session lost part-way leaves everything as it was.
#include "financeiro_fixture.h"
#include "financial/pagamento_multiplo.h"
#include "support/proxy_corte.h"

using namespace zel::financeiro;
using zel::db::Query;

// Amounts are worked to the cent: 100,00 plus 10,00 interest and 50,00 make 160,00. The request is
// first sent one cent short and refused, then corrected and sent again, so the second save also
// shows that the refusal left both instalments open.
TEST_F(FinanceiroDbTest, MultiploRenegociaEmUmaParcelaNova)
{
    const QDate hoje = QDate::currentDate();
    const int c = conta("despesa", 9001);
    const int p1 = parcela(c, 1, "100.00", hoje);
    const int p2 = parcela(c, 2, "50.00", hoje.addDays(30));
    // A ticked entry is id, amount, interest and discount, written as text with a decimal comma;
    // an empty text counts as zero. The last field of a new instalment is the cash mark. It is
    // false here, which goes with the new row staying open and without a payment date.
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
    // The amount stored as paid includes the interest: 100 + 10, not the bare amount of the
    // instalment.
    EXPECT_EQ(scalar("SELECT total_pago FROM contas_pagar_receber_parcelas WHERE id=:id", {{"id", p1}}).toDouble(), 110.0);
    // The set-up wrote only numbers 1 and 2, so a row with number 3 can only come from the save.
    // Its numero_ass holds the numbers, not the ids, of the instalments it replaces, joined by
    // semicolons.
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
    // Each turn opens an account of its own, so the rows closed by the cash turn play no part in
    // the bank turn.
    for (const Caso& k : {Caso{FormaPagamento::Caixa, "Paga", "Reembolso Paga"},
                          Caso{FormaPagamento::Banco, "Banco Paga", "Banco Reem Paga"}}) {
        const int c = conta("receita", 9002);
        const int a = parcela(c, 1, "10.00", hoje);
        const int r = parcela(c, 2, "20.00", hoje, "Reembolso");
        const int fora = parcela(c, 3, "30.00", hoje);   // not ticked
        // The bank details are present in both turns, though only the bank way may store the
        // document number. The 1,00 on the first entry is a discount: 10,00 less 1,00 gives the
        // 9,00 checked below.
        PedidoQuitacao p{.tipo = TipoConta::Receber, .forma = k.forma, .idConta = c,
                         .marcadas = {{a, "10,00", "", "1,00"}, {r, "20,00", "", ""}},
                         .banco = {"DOC-77", banco, doc}};
        ASSERT_TRUE(SalvarQuitacao(p));
        EXPECT_EQ(status(a), k.deAberta);
        EXPECT_EQ(status(r), k.deReembolso);
        EXPECT_EQ(status(fora), "Aberta");
        EXPECT_EQ(scalar("SELECT total_pago FROM contas_pagar_receber_parcelas WHERE id=:id", {{"id", a}}).toDouble(), 9.0);
        const QString nb = scalar("SELECT numero_banco FROM contas_pagar_receber_parcelas WHERE id=:id", {{"id", a}}).toString();
        // A NULL column reads as an empty text too, so for cash this accepts either NULL or an
        // empty number.
        EXPECT_EQ(nb, k.forma == FormaPagamento::Banco ? "DOC-77" : "");
    }
    // The messages are not cleared between the turns, so this one check after the loop covers both
    // saves.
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
    // The 300,00 owed is covered by two receivable titles, 100,00 + 200,00, with no new instalment
    // at all. When paying, titles alone are enough to balance the request.
    PedidoQuitacao p{.tipo = TipoConta::Pagar, .forma = FormaPagamento::Multiplo, .idConta = pagar,
                     .marcadas = {{pp, "300,00", "", ""}},
                     .titulos = {{aberta, "100,00", "", ""}, {reembolso, "200,00", "", ""}}};
    ASSERT_TRUE(SalvarQuitacao(p)) << dialogs.lastText().toStdString();
    EXPECT_EQ(status(pp), "9");
    EXPECT_EQ(status(aberta), "26");
    EXPECT_EQ(status(reembolso), "10");
    // The column id_conta_multiplo has two meanings. On the title handed over it holds the payable
    // account; on the row added to that account it holds the id of the title. Code reading it has
    // to know which side it is on.
    EXPECT_EQ(scalar("SELECT id_conta_multiplo FROM contas_pagar_receber_parcelas WHERE id=:id", {{"id", aberta}}).toInt(), pagar);
    // The payable account gains one row of status 26 for each title. Sorting by title id fixes the
    // order: the open title was inserted first, so its row is expected first, and the last next()
    // shows there is no third. Here numero_ass is the number of the payable instalment that the
    // title paid.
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
    // The totals agree, 100,00 against 100,00, so the request passes that check and meets a title
    // whose status is already 26. The save still returns true and only the message tells of the
    // title left out, so true does not mean that the whole request was carried out.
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
    // This second session kills the shared one and then does the reading, since a killed session
    // can no longer answer. Being separate, it sees what was committed and not what the lost
    // session still had pending.
    zel::db::Connection outra(QStringLiteral("fin_matadora"));
    outra.setParams(shared.params());
    outra.open();
    // The sides balance, 100,00 + 50,00 against 110,00 + 40,00, so unequal totals cannot be the
    // reason for the exception expected below.
    PedidoQuitacao p{.tipo = TipoConta::Pagar, .forma = FormaPagamento::Multiplo, .idConta = c,
                     .marcadas = {{p1, "100,00", "", ""}, {p2, "50,00", "", ""}},
                     .novas = {{"3", hoje.toString("dd/MM/yyyy"), "110,00", doc, true}},
                     .titulos = {{t, "40,00", "", ""}}};
    bool derrubou = false;
    // Quitar reports its steps through the callback, which gives a place to drop the session in
    // mid-write. The flag limits the kill to one even if step 3 is reported again. Checked
    // afterwards, it also shows that the run did reach step 3 and did not throw earlier for
    // another reason.
    EXPECT_ANY_THROW(Quitar(p, [&](int passo) {
        if (passo == 3 && !derrubou) {
            derrubou = true;
            // CONNECTION_ID() gives the id of the session that runs it, so it has to be asked on
            // the shared connection, while the KILL goes out on the other one.
            const qlonglong id = Query::scalar("SELECT CONNECTION_ID()", {}, shared).toLongLong();
            Query::execute("KILL CONNECTION " + QString::number(id), {}, outra);
        }
    }));
    EXPECT_TRUE(derrubou);
    EXPECT_EQ(Query::scalar("SELECT status FROM contas_pagar_receber_parcelas WHERE id=:id", {{"id", p1}}, outra).toString(), "Aberta");
    EXPECT_EQ(Query::scalar("SELECT status FROM contas_pagar_receber_parcelas WHERE id=:id", {{"id", p2}}, outra).toString(), "Aberta");
    EXPECT_EQ(Query::scalar("SELECT status FROM contas_pagar_receber_parcelas WHERE id=:id", {{"id", t}}, outra).toString(), "Aberta");
    // Two rows are the two original instalments: neither the new instalment nor a row standing for
    // the title may remain.
    EXPECT_EQ(Query::scalar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=:c", {{"c", c}}, outra).toInt(), 2);
    outra.close();
}

namespace {

// Two tests compare this text in full, so a change to the program's wording has to be made here as
// well.
const char* const kNadaEmAberto =
    "Nenhuma das parcelas selecionadas está mais em aberto nesta conta: o pagamento já foi gravado ou as parcelas "
    "foram alteradas por outro usuário. Nada foi gravado.";

// Every instalment of the account as stored: what a second save must leave alone.
QString retrato(int conta)
{
    // CONCAT_WS skips NULL arguments, which would shift the fields; IFNULL puts a '-' in their
    // place. Sorting by id makes two pictures comparable as plain text. Only the listed columns
    // take part, so a change to valor, for one, would go unseen. An account without instalments
    // gives an empty text.
    return Query::scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', id, numero, status, IFNULL(juros, '-'), "
                         "IFNULL(total_pago, '-'), IFNULL(data_paga, '-'), IFNULL(numero_ass, '-')) ORDER BY id "
                         "SEPARATOR '\n') FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=:c",
                         {{"c", conta}})
        .toString();
}

} // namespace

// The same request saved twice (a second window, or "save" again after an error): the second
// finds nothing open, says so and writes nothing, whatever the way; a second cash save with other
// interest does not rewrite what was paid.
TEST_F(FinanceiroDbTest, OMesmoPedidoSalvoDuasVezesNaoGravaDeNovo)
{
    const QDate hoje = QDate::currentDate();
    struct Caso {
        const char* nome;
        FormaPagamento forma;
        bool novas;
    };
    for (const Caso& k : {Caso{"múltiplo", FormaPagamento::Multiplo, true},
                          Caso{"renegociação", FormaPagamento::Renegociacao, true},
                          Caso{"caixa", FormaPagamento::Caixa, false}, Caso{"banco", FormaPagamento::Banco, false}}) {
        // All four ways run through the same lines, so the trace is what tells which of them
        // failed.
        SCOPED_TRACE(k.nome);
        dialogs.clear();
        const int c = conta("despesa", 9001);
        const int p1 = parcela(c, 1, "100.00", hoje);
        const int p2 = parcela(c, 2, "50.00", hoje, "Reembolso");
        PedidoQuitacao p{.tipo = TipoConta::Pagar, .forma = k.forma, .idConta = c,
                         .marcadas = {{p1, "100,00", "", ""}, {p2, "50,00", "", ""}},
                         .banco = {"DOC-1", banco, doc}};
        // Only the two ways that replace instalments need this; 150,00 matches the ticked 100,00 +
        // 50,00.
        if (k.novas)
            p.novas = {{"3", hoje.addDays(30).toString("dd/MM/yyyy"), "150,00", doc, false}};
        ASSERT_TRUE(SalvarQuitacao(p)) << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.shown().empty());
        const QString depoisDaPrimeira = retrato(c);

        // In the other two ways this interest would make 155,00 against 150,00, and the refusal
        // would be about totals instead of closed instalments. In cash and bank it would change
        // the stored interest and paid amount if the second save touched the row, and the picture
        // taken after the first save would no longer match.
        if (!k.novas)
            p.marcadas[0].juros = "5,00";   // cash and bank check no totals
        EXPECT_FALSE(SalvarQuitacao(p));
        // The first save showed nothing, so a single message here belongs to the second one.
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.lastText(), kNadaEmAberto);
        EXPECT_EQ(retrato(c), depoisDaPrimeira);
    }
}

// The multiple and renegotiation ways replace the ticked instalments by new ones for their whole
// amount: one of them already closed, or of another account, refuses the save naming it, with
// nothing stored. Cash and bank close what is still open and tell of the rest.
TEST_F(FinanceiroDbTest, ParcelaJaFechadaOuDeOutraContaNoMultiploRecusaTudo)
{
    const QDate hoje = QDate::currentDate();
    const int c = conta("despesa", 9001);
    const int aberta = parcela(c, 1, "100.00", hoje);
    const int paga = parcela(c, 2, "50.00", hoje, "Paga");
    // This instalment is open but sits in another account. Its number, 7, is not used in account
    // c, so the refusal can be seen to name the right one.
    const int outra = parcela(conta("despesa", 9001, "2"), 7, "50.00", hoje);
    for (FormaPagamento forma : {FormaPagamento::Multiplo, FormaPagamento::Renegociacao}) {
        // Two ways by two unfit instalments make four refusals. Each has to leave the first
        // instalment open, because the next turn and the cash save after the loop tick it again.
        for (const auto& [fechada, numero] : {std::pair{paga, "2"}, std::pair{outra, "7"}}) {
            dialogs.clear();
            const QString antes = retrato(c);
            // The amounts balance, 100,00 + 50,00 against 150,00, so the refusal comes from the
            // state of the instalment and not from the totals.
            PedidoQuitacao p{.tipo = TipoConta::Pagar, .forma = forma, .idConta = c,
                             .marcadas = {{aberta, "100,00", "", ""}, {fechada, "50,00", "", ""}},
                             .novas = {{"3", hoje.toString("dd/MM/yyyy"), "150,00", doc, false}}};
            EXPECT_FALSE(SalvarQuitacao(p));
            EXPECT_EQ(dialogs.lastText(),
                      QString("As parcelas %1 não estão mais em aberto nesta conta: foram pagas, renegociadas ou "
                              "alteradas por outro usuário. Nada foi gravado; feche e abra a tela para ver as parcelas "
                              "em aberto.")
                          .arg(numero));
            EXPECT_EQ(retrato(c), antes);
            // The picture covers account c only, so the instalment of the other account needs its
            // own check.
            EXPECT_EQ(status(outra), "Aberta");
        }
    }

    dialogs.clear();
    PedidoQuitacao caixa{.tipo = TipoConta::Pagar, .forma = FormaPagamento::Caixa, .idConta = c,
                         .marcadas = {{aberta, "100,00", "", ""}, {outra, "50,00", "", ""}}};
    // The result is true although one of the two entries was skipped; only the message tells the
    // difference.
    EXPECT_TRUE(SalvarQuitacao(caixa));
    EXPECT_EQ(status(aberta), "Paga");
    EXPECT_EQ(status(outra), "Aberta");
    EXPECT_EQ(dialogs.lastText(), "Não foi possivel alterar o status da parcela!");
}

// Every ticked instalment can be replaced at once: the list of their numbers is kept whole.
TEST_F(FinanceiroDbTest, QuarentaParcelasNumaSoRenegociacao)
{
    const QDate hoje = QDate::currentDate();
    const int c = conta("receita", 9002);
    // Number 1001 stays clear of the 1 to 40 made in the loop, so the new row can be found by its
    // number. The amount is 40 times 100,00, with a point for the thousands.
    PedidoQuitacao p{.tipo = TipoConta::Receber, .forma = FormaPagamento::Renegociacao, .idConta = c,
                     .novas = {{"1001", hoje.addDays(30).toString("dd/MM/yyyy"), "4.000,00", doc, false}}};
    QStringList numeros;
    for (int n = 1; n <= 40; ++n) {
        p.marcadas.push_back({parcela(c, n, "100.00", hoje), "100,00", "", ""});
        numeros << QString::number(n);
    }
    ASSERT_TRUE(SalvarQuitacao(p)) << dialogs.lastText().toStdString();
    // Nine one-digit and 31 two-digit numbers with 39 semicolons make 110 characters. A list cut
    // anywhere on the way to the column fails here.
    EXPECT_EQ(scalar("SELECT numero_ass FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=:c AND "
                     "numero=1001",
                     {{"c", c}})
                  .toString(),
              numeros.join(';'));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=:c AND "
                     "status='12'",
                     {{"c", c}})
                  .toInt(),
              40);
}

// The link goes while the COMMIT is on its way: the program finds out from the unit's mark whether
// the payment was stored and says so; a second save after a stored one adds nothing.
TEST_F(FinanceiroDbTest, LinkPerdidoNoCommitDizOQueFoiGravado)
{
    const QDate hoje = QDate::currentDate();
    auto& shared = zel::db::Connection::shared();
    // This is a copy, so it keeps the real address for the restore at the end while the shared
    // connection points at the proxy.
    const zel::db::ConnectionParams direto = shared.params();
    zeltest::ProxyCorte proxy(direto.host.toStdString(), direto.port);
    zel::db::ConnectionParams viaProxy = direto;
    viaProxy.host = QStringLiteral("127.0.0.1");
    viaProxy.port = proxy.porta();
    // The parameters are changed while the connection is closed; the session opened next is the
    // one that runs through the proxy.
    shared.close();
    shared.setParams(viaProxy);
    shared.open();

    // The two cuts look alike to the program, a broken link during COMMIT, but end differently.
    // After the reply the server has already committed; before the server the COMMIT does not
    // arrive, and the end of the session undoes the work.
    struct Caso {
        zeltest::ProxyCorte::Corte corte;
        bool gravado;
        const char* mensagem;
    } casos[] = {
        {zeltest::ProxyCorte::Corte::DepoisDaResposta, true,
         "A conexão com o banco de dados caiu ao final da gravação, mas o pagamento foi gravado."},
        {zeltest::ProxyCorte::Corte::AntesDoServidor, false,
         "A conexão com o banco de dados caiu e o pagamento não foi gravado. Salve novamente."},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.mensagem);
        dialogs.clear();
        const int c = conta("despesa", 9001);
        const int p1 = parcela(c, 1, "100.00", hoje);
        PedidoQuitacao p{.tipo = TipoConta::Pagar, .forma = FormaPagamento::Multiplo, .idConta = c,
                         .marcadas = {{p1, "100,00", "", ""}},
                         .novas = {{"2", hoje.addDays(30).toString("dd/MM/yyyy"), "100,00", doc, false}}};
        // Armed after the set-up rows are written and right before the save, so that the cut meets
        // the save's own traffic.
        proxy.armar(k.corte);
        EXPECT_EQ(SalvarQuitacao(p), k.gravado);
        EXPECT_TRUE(proxy.cortou());
        EXPECT_EQ(dialogs.lastText(), k.mensagem);
        EXPECT_EQ(status(p1), k.gravado ? "9" : "Aberta");
        // A stored payment leaves the original instalment and the new one, 2 rows; an unstored one
        // leaves the original alone.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=:c",
                         {{"c", c}})
                      .toInt(),
                  k.gravado ? 2 : 1);
        // The mark serves only to settle what happened and must not stay behind, whichever way it
        // ended.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM UNIDADE_MARCA").toInt(), 0);

        // Saved again, as a user told of a failure would: only an unsaved payment is stored.
        dialogs.clear();
        // The result is the reverse of the first save: after a stored payment nothing is open any
        // more, after an unstored one the same request goes through. From here both turns must end
        // alike, with status 9 and two rows.
        EXPECT_EQ(SalvarQuitacao(p), !k.gravado);
        if (k.gravado)
            EXPECT_EQ(dialogs.lastText(), kNadaEmAberto);
        EXPECT_EQ(status(p1), "9");
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=:c",
                         {{"c", c}})
                      .toInt(),
                  2);
    }
    // The shared connection outlives this test and the proxy does not, so the direct parameters
    // have to be put back. The checks above are EXPECT, which carry on after a failure; an ASSERT
    // would return before reaching this restore.
    shared.close();
    shared.setParams(direto);
    shared.open();
}
