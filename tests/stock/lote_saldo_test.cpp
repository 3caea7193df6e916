/*
 * Checks how a lot's free balance and the dialog's lot list are derived from stock movements and
 * invoice lots. One helper inserts reservations directly into the invoice tables, while the
 * fixture's helper posts movements through the data module, so the two sources can be varied
 * separately. The balance tests then call GetEstoqueLote, and the list tests reopen
 * CDS_Lote_Produto_Estoque with different filters.
 */
#include "estoque_fixture.h"

using zel::db::Query;

namespace {
// A note with one item of the product and one lot row; returns the lot row's id.
int reserva(int nota, int item, int produto, const QString& lote, double quantidade, const QString& status, int tpnf,
            const QDate& vencimento = QDate())
{
    // IGNORE keeps a row that already exists, so several lots can be hung on one note or item by
    // repeating its id; status and type then stay those of the first call.
    Query::execute(QStringLiteral("INSERT IGNORE INTO NOTA_FISCAL (NFE_ID, NFE_TPNF, NFE_STATUS) VALUES (:n, :t, :s)"),
                   {{"n", nota}, {"t", tpnf}, {"s", status}});
    Query::execute(QStringLiteral("INSERT IGNORE INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_PRD_ID) VALUES (:i, :n, :p)"),
                   {{"i", item}, {"n", nota}, {"p", produto}});
    Query q;
    q.prepare(QStringLiteral("INSERT INTO NOTA_FISCAL_LOTE (NFL_NFI_ID, NFL_LOTE, NFL_QUANTIDADE, NFL_DATA_VENCIMENTO) "
                             "VALUES (:i, :l, :q, :v)"));
    // Without an expiry a typed null is bound, so the column receives NULL instead of an invalid
    // date.
    q.bind("i", item).bind("l", lote).bind("q", quantidade)
        .bind("v", vencimento.isValid() ? QVariant(QDateTime(vencimento, QTime(0, 0))) : QVariant(QMetaType::fromType<QDateTime>()));
    q.exec();
    return q.lastInsertId().toInt();
}
} // namespace

class LoteTest : public EstoqueTest {
protected:
    void SetUp() override
    {
        EstoqueTest::SetUp();
        produto(1, QStringLiteral("001"));
        produto(2, QStringLiteral("002"));
    }
    void movimento(int produto, double entrada, double saida, const QString& lote, const QDate& venc = QDate())
    {
        // The direction follows from the quantity: a positive entry is posted under type 1,
        // anything else under type 2. The default venc gives an invalid QDateTime, meaning no
        // expiry.
        DM_Estoque().MovimentarEstoque(produto, entrada, saida, 1, 1, 0, 0, entrada > 0 ? 1 : 2, QStringLiteral("M"),
                                       lote, QString(), QDateTime(venc, QTime(0, 0)), QDateTime(), 0, true);
    }
};

// 10 in, 3 out, 2 reserved on an open exit note → 5; authorised notes, entry notes, the row being
// edited and other products' lots do not count.
TEST_F(LoteTest, BalanceSubtractsOnlyReservationsOfOpenExitNotes)
{
    movimento(1, 10, 0, "L1");
    movimento(1, 0, 3, "L1");
    movimento(2, 50, 0, "L1");
    const int aberta = reserva(1, 1, 1, "L1", 2, "A", 1);
    reserva(2, 2, 1, "L1", 4, "F", 1);    // authorised
    reserva(3, 3, 1, "L1", 8, "A", 0);    // an entry note reserves nothing
    reserva(4, 4, 2, "L1", 16, "A", 1);   // another product
    TDM_Estoque& dm = DM_Estoque();
    // 10 - 3 - 2 = 5. The second argument names a reservation row to leave out, and -1 matches
    // none; passing the open row's id gives its 2 back, hence 7 on the next check. Product 2 has
    // 50 - 16 = 34 under the same lot code.
    EXPECT_DOUBLE_EQ(dm.GetEstoqueLote(1, -1, "L1"), 5.0);
    EXPECT_DOUBLE_EQ(dm.GetEstoqueLote(1, aberta, "L1"), 7.0);
    EXPECT_DOUBLE_EQ(dm.GetEstoqueLote(2, -1, "L1"), 34.0);
    // A lot known only from a reservation is negative; an unknown lot is 0.
    reserva(5, 5, 1, "SO-RESERVA", 3, "A", 1);
    EXPECT_DOUBLE_EQ(dm.GetEstoqueLote(1, -1, "SO-RESERVA"), -3.0);
    EXPECT_DOUBLE_EQ(dm.GetEstoqueLote(1, -1, "NENHUM"), 0.0);
    EXPECT_TRUE(dm.LoteProdutoExiste(1, "L1"));
    // Existence is judged by movements: a lot that appears only in a reservation has a balance but
    // does not exist.
    EXPECT_FALSE(dm.LoteProdutoExiste(1, "SO-RESERVA"));
}

TEST_F(LoteTest, DialogListFiltersByLotTextAndLatestExpiry)
{
    movimento(1, 10, 0, "A-100", QDate(2027, 1, 10));
    movimento(1, 5, 0, "A-100", QDate(2027, 3, 1));    // the lot's latest expiry is 01/03
    movimento(1, 4, 0, "B-200", QDate(2027, 2, 1));
    movimento(1, 2, 0, "C_1", QDate(2027, 4, 1));
    movimento(1, 1, 0, "", QDate());                    // a movement without a lot is no lot
    TDM_Estoque& dm = DM_Estoque();
    auto lotes = [&]() {
        QStringList l;
        for (int i = 0; i < dm.CDS_Lote_Produto_Estoque->recordCount(); ++i)
            l << dm.CDS_Lote_Produto_Estoque->valueAt(i, "lote").toString();
        return l;
    };
    // The expected lists also fix the order, by latest expiry ascending: B-200 on 01/02, A-100 on
    // 01/03, C_1 on 01/04. In the last case the text still filters although the single date does
    // not.
    struct Caso {
        const char* nome;
        QString texto;
        QDate de, ate;
        QStringList esperado;
    } casos[] = {
        {"every lot with a code", "", {}, {}, {"B-200", "A-100", "C_1"}},
        {"part of a code", "00", {}, {}, {"B-200", "A-100"}},
        {"an underscore is a character", "_", {}, {}, {"C_1"}},
        {"latest expiry inside, both ends included", "", QDate(2027, 2, 1), QDate(2027, 3, 1), {"B-200", "A-100"}},
        {"earlier expiry of a lot does not count", "", QDate(2027, 1, 1), QDate(2027, 1, 31), {}},
        {"one date alone filters nothing", "-", QDate(2027, 1, 1), QDate(), {"B-200", "A-100"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        dm.AbrirLoteProdutoEstoque(1, -1, c.texto, c.de, c.ate);
        EXPECT_EQ(lotes(), c.esperado);
    }
    dm.AbrirLoteProdutoEstoque(1, -1, "A-100", {}, {});
    ASSERT_EQ(dm.CDS_Lote_Produto_Estoque->recordCount(), 1);
    // Both receipts of the lot merge into one row: 10 + 5 = 15, with the later of the two
    // expiries.
    EXPECT_DOUBLE_EQ(dm.CDS_Lote_Produto_Estoque->field("restante").asFloat(), 15.0);
    EXPECT_EQ(dm.CDS_Lote_Produto_Estoque->field("vencimento").asDate(), QDate(2027, 3, 1));
}
