// The financial data module against the database: the entry's save, the marker protocol, the
// instalment lists and the reversal operations.
#include "caixa_fixture.h"

#include "financial/status_parcela.h"

#include <QDateTime>

using zel::db::Query;

namespace {
// A new header as the lists and the note side prepare it, with generated instalments.
void prepararConta(TDM_Caixa& dm, int idCliFor, const char* total, const char* n, QDate primeiro)
{
    // Opened with a null id instead of a stored one, so the row appended next is a new header and
    // not an addition to an account left loaded by an earlier case.
    TDM_Caixa::AbrirPorId(dm.CDS_Conta_PagarReceber, QVariant());
    dm.CDS_Conta_PagarReceber->append();
    dm.CDS_Conta_PagarReceber->setValue("id_cli_for", idCliFor);
    dm.CDS_Conta_PagarReceber->setValue("historico", "Compra de papel");
    dm.CDS_Conta_PagarReceber->setValue("emissao", QDate(2024, 1, 15));
    // A placeholder number; tests about numbering overwrite it after calling this helper.
    dm.CDS_Conta_PagarReceber->setValue("numero", "77");
    dm.CDS_Conta_PagarReceber->setValue("tipo_planocontas", "compra");
    EntradaGerador e;
    e.total = total;
    e.numeroParcelas = n;
    e.frequencia = 6;   // Mensal
    e.primeiroVencimento = primeiro;
    e.idDocumento = 3;
    e.nomeDocumento = "Duplicata";
    const auto r = GerarParcelas(e);
    // A failing ASSERT returns from this helper only, and the calling test goes on. It also
    // requires the helper to return void.
    ASSERT_TRUE(r.ok());
    // GravarConta takes the instalments from this temporary dataset, so it has to be filled before
    // the save.
    dm.PreencherTempParcelas(r.parcelas);
}
} // namespace

TEST_F(CaixaTest, CashPostingWritesHeaderAndPaidInstalments)
{
    // Pairs each kind of account with a matching party from the fixture: 50 is a supplier and 51 a
    // client, as the name check at the end of the loop shows.
    struct Caso {
        TipoConta tipo;
        const char* tipoTexto;
        int cliFor;
    } casos[] = {{TipoConta::Pagar, "Despesa", 50}, {TipoConta::Receber, "Receita", 51}};
    for (const Caso& c : casos) {
        auto& dm = DM_Caixa();
        prepararConta(dm, c.cliFor, "100,00", "3", QDate(2024, 1, 31));
        // Two seconds of slack, so that a payment time stored in whole seconds does not compare as
        // earlier than the start of the save.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-2);
        const int id = dm.GravarConta(c.tipo, StatusParcela::Paga);
        ASSERT_GT(id, 0);
        const QVariantMap p{{"id", id}};
        EXPECT_EQ(scalar("SELECT tipo FROM contas_pagar_receber WHERE id=:id", p).toString(), c.tipoTexto);
        // The marker used to find the new row must be gone after the save; it is cleared to a
        // single blank, not to NULL.
        EXPECT_EQ(scalar("SELECT tmp FROM contas_pagar_receber WHERE id=:id", p).toString(), " ");
        EXPECT_EQ(scalar("SELECT historico FROM contas_pagar_receber WHERE id=:id", p).toString(), "Compra de papel");
        EXPECT_EQ(contar(QString("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=%1").arg(id)), 3);
        Query q;
        q.prepare("SELECT numero, valor, total_pago, status, data_paga, original, id_documento, id_conta, vencimento "
                  "FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=:id ORDER BY numero");
        q.bind("id", id);
        q.exec();
        // 100,00 split in three gives 33.33 each, and the last instalment takes the remaining
        // cent: 33.33 + 33.33 + 33.34 = 100.00.
        const double valores[] = {33.33, 33.33, 33.34};
        // Each due date is derived from the one before it. 31 January is cut to 29 February in a
        // leap year, and March then keeps day 29 instead of returning to 31.
        const QDate datas[] = {QDate(2024, 1, 31), QDate(2024, 2, 29), QDate(2024, 3, 29)};
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value("numero").toInt(), i + 1);
            EXPECT_DOUBLE_EQ(q.value("valor").toDouble(), valores[i]);
            // Posting as paid settles each instalment in full, so the paid total equals the
            // instalment's own value, including the odd cent.
            EXPECT_DOUBLE_EQ(q.value("total_pago").toDouble(), valores[i]);
            EXPECT_EQ(q.value("status").toString(), "Paga");
            EXPECT_GE(q.value("data_paga").toDateTime(), antes);
            EXPECT_EQ(q.value("original").toString(), "S");
            EXPECT_EQ(q.value("id_documento").toInt(), 3);
            // No bank account was passed to GravarConta, so the column stays NULL.
            EXPECT_TRUE(q.value("id_conta").isNull());
            EXPECT_EQ(q.value("vencimento").toDate(), datas[i]);
        }
        // The chains now show the stored account and its instalments.
        EXPECT_EQ(dm.CDS_Conta_PagarReceber->value("id").toInt(), id);
        // The helper sets only id_cli_for, so the name shows that the header was read back from
        // the database after the save.
        EXPECT_EQ(dm.CDS_Conta_PagarReceber->value("nome_cli_for").toString(),
                  c.cliFor == 50 ? "Fornecedor Alfa" : "Cliente Beta");
        EXPECT_EQ(dm.CDS_Contas_PagarReceber_Parcelas->recordCount(), 3);
    }
}

TEST_F(CaixaTest, OpenAndBankPostings)
{
    auto& dm = DM_Caixa();
    prepararConta(dm, 50, "10,00", "2", QDate(2024, 3, 10));
    const int aberta = dm.GravarConta(TipoConta::Pagar, StatusParcela::Aberta);
    const QVariantMap pa{{"id", aberta}};
    // All conditions sit in one count, so an open instalment carrying a paid total or a payment
    // date would bring it below 2.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=:id "
                     "AND status='Aberta' AND total_pago IS NULL AND data_paga IS NULL", pa).toInt(), 2);

    prepararConta(dm, 51, "10,00", "2", QDate(2024, 3, 10));
    // The extra arguments end up in id_conta (7), numero_banco ("DOC-9") and id_documento_pg (4)
    // of both instalments. id_documento_pg is a separate column from id_documento, which holds the
    // document the instalment was issued with.
    const int banco = dm.GravarConta(TipoConta::Receber, StatusParcela::BancoPaga, 7, "DOC-9", 4);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=:id "
                     "AND status='Banco Paga' AND id_conta=7 AND numero_banco='DOC-9' AND id_documento_pg=4 "
                     "AND total_pago=valor AND data_paga IS NOT NULL", {{"id", banco}}).toInt(), 2);
}

TEST_F(CaixaTest, SlipInstalmentsOfANotesReceivable)
{
    auto& dm = DM_Caixa();
    // Used here for the header; the instalments that matter are the slip ones handed to
    // PreencherTempParcelas below.
    prepararConta(dm, 51, "20,00", "2", QDate(2024, 3, 10));
    EntradaGerador e;
    e.tipo = TipoConta::Receber;
    e.total = "20,00";
    e.numeroParcelas = "2";
    e.frequencia = 6;
    e.primeiroVencimento = QDate(2024, 3, 10);
    e.idDocumento = 4;
    // These three fields together make the generator produce slip instalments: the account goes to
    // crp_id_conta and the slip mark to crp_boleto.
    e.contaDeNota = true;
    e.documentoBoleto = true;
    e.idContaBoleto = 7;
    dm.PreencherTempParcelas(GerarParcelas(e).parcelas);
    const int id = dm.GravarConta(TipoConta::Receber, StatusParcela::Aberta);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=:id "
                     "AND crp_id_conta=7 AND crp_boleto='S'", {{"id", id}}).toInt(), 2);
}

// The session dropped after the second of three instalments: the save fails and neither the
// header nor any instalment remains; the form's rows are as they were, so saving again stores the
// whole account once.
TEST_F(CaixaTest, DroppedSessionInTheMiddleOfTheSaveLeavesNoHalfAccount)
{
    auto& dm = DM_Caixa();
    prepararConta(dm, 50, "100,00", "3", QDate(2024, 1, 31));
    auto& c = zel::db::Connection::shared();
    // The hook stays installed during the second save, so this flag makes sure the session is
    // killed only once.
    bool matou = false;
    // Called after an instalment is written, with an index starting at zero, so 1 is the second of
    // three.
    TDM_Caixa::AposGravarParcela() = [&](int i) {
        if (i != 1 || matou)
            return;
        matou = true;
        // Asked on the session that is doing the save, because that is the one to be killed.
        const QVariant id = Query::scalar("SELECT CONNECTION_ID()");
        // The KILL comes from a separate session with the same parameters, so the hook itself ends
        // normally and the save meets the lost connection in its own next statement.
        zel::db::Connection outra(QStringLiteral("caixa_matadora"));
        outra.setParams(c.params());
        outra.open();
        Query::execute("KILL CONNECTION " + QString::number(id.toLongLong()), {}, outra);
        outra.close();
    };
    EXPECT_ANY_THROW(dm.GravarConta(TipoConta::Pagar, StatusParcela::Paga));
    // Makes sure the exception came after the kill and not from an earlier failure that would
    // leave the hook unused.
    EXPECT_TRUE(matou);
    // The session ended before a commit, so the server discards the header and the two instalments
    // already written. Counting here also needs the shared connection to work again after the
    // drop.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas"), 0);
    EXPECT_EQ(dm.CDS_Temp_Parcelas->recordCount(), 3);

    const int id = dm.GravarConta(TipoConta::Pagar, StatusParcela::Paga);
    EXPECT_GT(id, 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber"), 1);
    // Three and not five: the two instalments written before the drop did not survive to be
    // counted beside the new ones.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE status='Paga'"), 3);
    EXPECT_EQ(scalar("SELECT historico FROM contas_pagar_receber").toString(), "Compra de papel");
}

TEST_F(CaixaTest, ProposedNumberIsOneAboveTheGreatestWholeNumberOfTheKind)
{
    // With no accounts stored, numbering starts at 1.
    EXPECT_EQ(TDM_Caixa::NumeroProposto(TipoConta::Pagar), "1");
    exec("INSERT INTO contas_pagar_receber (numero, tipo) VALUES ('9', 'Despesa'), ('10', 'Despesa'), "
         "('NF-500', 'Despesa'), ('99', 'Receita')");
    // Compared as numbers: "10" beats "9"; a number with letters is the user's own.
    EXPECT_EQ(TDM_Caixa::NumeroProposto(TipoConta::Pagar), "11");
    // Each kind has its own sequence: 99 + 1 for receivables, untouched by the payables.
    EXPECT_EQ(TDM_Caixa::NumeroProposto(TipoConta::Receber), "100");
}

TEST_F(CaixaTest, TwoSavesOfTheOfferedNumberGetDifferentNumbers)
{
    exec("INSERT INTO contas_pagar_receber (numero, tipo) VALUES ('9', 'Despesa'), ('10', 'Despesa')");
    auto& dm = DM_Caixa();
    const QString oferecido = TDM_Caixa::NumeroProposto(TipoConta::Pagar);
    ASSERT_EQ(oferecido, "11");
    // Two users were offered "11"; both keep it and save, one after the other.
    int ids[2];
    // Iterates by reference so that each saved id lands in the array for the checks below.
    for (int& id : ids) {
        prepararConta(dm, 50, "10,00", "1", QDate(2024, 3, 10));
        dm.CDS_Conta_PagarReceber->setValue("numero", oferecido);
        // When this equals the header's number, the save treats the number as offered and may
        // replace it; a different number counts as typed by the user.
        dm.numeroOferecido = oferecido;
        id = dm.GravarConta(TipoConta::Pagar, StatusParcela::Aberta);
    }
    EXPECT_EQ(scalar("SELECT numero FROM contas_pagar_receber WHERE id=:id", {{"id", ids[0]}}).toString(), "11");
    // "11" was taken by the first save, so the second moves on to the next number without raising
    // an error.
    EXPECT_EQ(scalar("SELECT numero FROM contas_pagar_receber WHERE id=:id", {{"id", ids[1]}}).toString(), "12");
    // A number stored meanwhile outside the counter is not offered nor taken again.
    exec("INSERT INTO contas_pagar_receber (numero, tipo) VALUES ('20', 'despesa')");
    // The kind is matched regardless of case: the row stored as 'despesa' counts, and 20 + 1 gives
    // 21.
    EXPECT_EQ(TDM_Caixa::NumeroProposto(TipoConta::Pagar), "21");
    prepararConta(dm, 50, "10,00", "1", QDate(2024, 3, 10));
    dm.CDS_Conta_PagarReceber->setValue("numero", "13");
    dm.numeroOferecido = "13";
    const int id = dm.GravarConta(TipoConta::Pagar, StatusParcela::Aberta);
    // "13" is not in use, yet it is not kept: an offered number is replaced by the one above the
    // greatest stored, 20 + 1 = 21. Gaps in the sequence are not filled.
    EXPECT_EQ(scalar("SELECT numero FROM contas_pagar_receber WHERE id=:id", {{"id", id}}).toString(), "21");

    // A number typed over the offer is kept as typed.
    prepararConta(dm, 50, "10,00", "1", QDate(2024, 3, 10));
    dm.numeroOferecido = TDM_Caixa::NumeroProposto(TipoConta::Pagar);
    dm.CDS_Conta_PagarReceber->setValue("numero", "NF-77");
    const int digitado = dm.GravarConta(TipoConta::Pagar, StatusParcela::Aberta);
    EXPECT_EQ(scalar("SELECT numero FROM contas_pagar_receber WHERE id=:id", {{"id", digitado}}).toString(), "NF-77");
    // Groups the payables by number with the largest group first, so a result of 1 means that no
    // number occurs twice.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber WHERE LOWER(tipo)='despesa' GROUP BY numero "
                     "ORDER BY COUNT(*) DESC LIMIT 1"), 1);
}

TEST_F(CaixaTest, MarkerFindsItsRowAndIsClearedToABlank)
{
    const QString m1 = TDM_Caixa::GerarMarcador();
    const QString m2 = TDM_Caixa::GerarMarcador();
    EXPECT_NE(m1, m2);
    // Markers must fit in 30 characters; a change to how they are generated has to keep within
    // that.
    EXPECT_LE(m1.size(), 30);
    // The marker is what leads back to the new row: it is inserted with the row and then looked up
    // to obtain the id.
    exec("INSERT INTO contas_pagar_receber (tmp) VALUES (:t)", {{"t", m1}});
    const int id = TDM_Caixa::GetIdPorMarcador(m1);
    EXPECT_GT(id, 0);
    // A marker that was never stored yields 0, so 0 must be read as "not found" and not as an id.
    EXPECT_EQ(TDM_Caixa::GetIdPorMarcador(m2), 0);
    TDM_Caixa::LimparMarcador(id);
    EXPECT_EQ(scalar("SELECT tmp FROM contas_pagar_receber WHERE id=:id", {{"id", id}}).toString(), " ");
}

// Gives each test one account with three instalments in different states and under fixed ids. The
// tests can then name rows 101 to 103 directly and see which of them an operation touched.
class ExtornoTest : public CaixaTest {
protected:
    void SetUp() override
    {
        CaixaTest::SetUp();
        exec("INSERT INTO contas_pagar_receber (id, tipo, historico) VALUES (10, 'Despesa', 'Aluguel')");
        // Number 1 renegotiated ("12") and its replacement ("Aberta") share the number.
        exec("INSERT INTO contas_pagar_receber_parcelas (id, id_contas_pagar_receber, numero, valor, total_pago, status) "
             "VALUES (101, 10, 1, 50, NULL, '12'), (102, 10, 1, 60, NULL, 'Aberta'), (103, 10, 2, 40, 40, 'Paga')");
    }
    // Looks rows up by id, because the instalment number would match two rows here.
    QString status(int id) { return scalar("SELECT status FROM contas_pagar_receber_parcelas WHERE id=:id", {{"id", id}}).toString(); }
};

TEST_F(ExtornoTest, SingleInstalmentTouchesOnlyThatRowAndHidesIt)
{
    auto& dm = DM_Caixa();
    EXPECT_FALSE(TDM_Caixa::ContaExtornada(10));
    // 102 shares number 1 with 101, so an update made by account and number instead of by id would
    // change both.
    TDM_Caixa::ExtornarParcela(102);
    EXPECT_EQ(status(101), "12");
    EXPECT_EQ(status(102), "extorno");
    EXPECT_EQ(status(103), "Paga");
    // "extorno" rows count as not reversed, leave the account's list and stay in the reversal list.
    EXPECT_FALSE(TDM_Caixa::ContaExtornada(10));
    TDM_Caixa::AbrirPorId(dm.CDS_Contas_PagarReceber_Parcelas, 10);
    // Three rows less the reversed one. The renegotiated row 101, with status "12", is still
    // listed.
    EXPECT_EQ(dm.CDS_Contas_PagarReceber_Parcelas->recordCount(), 2);
    EXPECT_FALSE(dm.CDS_Contas_PagarReceber_Parcelas->locate("id", 102));
    TDM_Caixa::AbrirPorId(dm.CDS_Extorno_Parcelas, 10);
    EXPECT_EQ(dm.CDS_Extorno_Parcelas->recordCount(), 3);
    TDM_Caixa::AbrirPorId(dm.CDS_SaqueDepositoCustodia_Parcelas, 10);
    EXPECT_EQ(dm.CDS_SaqueDepositoCustodia_Parcelas->recordCount(), 3);
}

TEST_F(ExtornoTest, WholeAccountThroughTheServerProcedure)
{
    // An instalment of another account, there to show that the procedure keeps to the account it
    // is given.
    exec("INSERT INTO contas_pagar_receber_parcelas (id, id_contas_pagar_receber, numero, valor, status) "
         "VALUES (900, 11, 1, 5, 'Aberta')");
    TDM_Caixa::ExtornarConta(10);
    // Reversing the whole account writes "30" whatever the earlier status was ("12", "Aberta" or
    // "Paga"), unlike the "extorno" that ExtornarParcela writes on a single row.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM contas_pagar_receber_parcelas WHERE id_contas_pagar_receber=10 AND status='30'"), 3);
    EXPECT_EQ(status(900), "Aberta");
    // This becomes true with the "30" rows, whereas the "extorno" row in the test above left it
    // false.
    EXPECT_TRUE(TDM_Caixa::ContaExtornada(10));
    EXPECT_FALSE(TDM_Caixa::ContaExtornada(11));
}

TEST_F(ExtornoTest, ValueEditChangesOnlyValorOfThatRow)
{
    // Row 103 is paid in full at 40, so raising its value to 45.5 shows that neither the paid
    // total nor the status follows the change.
    TDM_Caixa::EditarValorParcela(103, 45.5);
    EXPECT_DOUBLE_EQ(scalar("SELECT valor FROM contas_pagar_receber_parcelas WHERE id=103").toDouble(), 45.5);
    EXPECT_DOUBLE_EQ(scalar("SELECT total_pago FROM contas_pagar_receber_parcelas WHERE id=103").toDouble(), 40.0);
    EXPECT_EQ(status(103), "Paga");
    // The other two instalments of the account keep their values, so the account's total is not
    // spread again over its rows.
    EXPECT_DOUBLE_EQ(scalar("SELECT valor FROM contas_pagar_receber_parcelas WHERE id=101").toDouble(), 50.0);
    EXPECT_DOUBLE_EQ(scalar("SELECT valor FROM contas_pagar_receber_parcelas WHERE id=102").toDouble(), 60.0);
}
