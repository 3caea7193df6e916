// The routines that write a note item's grid rows, called straight on the server with the program's
// login, as anyone holding it could: what is not an array of rows of numbers within the product's
// grid and its count, or not for an item on a note of this company, is refused with a message
// before anything is changed, and each routine is whole on its own whether the caller holds a
// transaction or not.
#include "nota_fixture.h"

#include "platform/db/connection.h"

#include <functional>

namespace grade_item_rotina_test {

using zel::db::Connection;
using zel::db::DbError;
using zel::db::Query;

// Grid 3 has lines 1 and 2 and columns 1, 2 and 3 (six cells); product 1 uses it, product 3 has
// none. Item 10 (product 1) of note 1 holds two rows; item 11 (product 3) none.
class GradeItemRotinaTest : public NotaFiscalTest {
protected:
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        exec("INSERT INTO GRADE (grd_id, grd_nome) VALUES (3, 'Camisetas')");
        exec("INSERT INTO GRADE_LINHA (grl_id, grl_grd_id, grl_sigla) VALUES (1, 3, 'AZ'), (2, 3, 'VM')");
        exec("INSERT INTO GRADE_COLUNA (grc_id, grc_grd_id, grc_sigla) VALUES (1, 3, 'P'), (2, 3, 'M'), (3, 3, 'G')");
        exec("UPDATE materia_prima SET PTR_UTILIZAR_GRADE = 'S', PTR_GRD_ID = 3 WHERE id = 1");
        nota(1);
        item(10, 1, 1, 1);
        item(11, 1, 2, 3);
        exec("CALL zel_nota_fiscal_item_grade(10, '[[1,1,2],[2,3,0.5]]', 1)");
        ASSERT_EQ(estado(), antes());
    }

    // Every grid row of the company, the item key's sequence and the note's number.
    static QString estado()
    {
        return scalar("SELECT CONCAT_WS(' | ', (SELECT GROUP_CONCAT(CONCAT(NIG_NFI_ID, ':', NIG_GRL_LINHA_ID, '/', "
                      "NIG_GRL_COLUNA_ID, '=', NIG_QUANTIDADE) ORDER BY NIG_NFI_ID, NIG_GRL_LINHA_ID, NIG_GRL_COLUNA_ID) "
                      "FROM NOTA_FISCAL_ITEM_GRADE), (SELECT COALESCE(MAX(VALOR), 0) FROM IDENTIFICADOR WHERE ID = "
                      "'gen_nota_fiscal_item_id'), (SELECT COALESCE(NFE_NNF, '-') FROM NOTA_FISCAL WHERE NFE_ID = 1))")
            .toString();
    }
    static QString antes() { return "10:1/1=2,10:2/3=0.5 | 0 | -"; }
};

TEST_F(GradeItemRotinaTest, HostileRowsAreRefusedWithAMessageAndNothingChanged)
{
    // A million rows: far more than the grid's six cells.
    QString milhao = "[";
    milhao.reserve(8'000'010);
    for (int i = 0; i < 1'000'000; ++i)
        milhao += i ? ",[1,1,1]" : "[1,1,1]";
    milhao += "]";

    const QString grade = "CALL zel_nota_fiscal_item_grade(:I, :L, 1)";
    const QString conferida = "CALL zel_nota_fiscal_item_grade_conferida(:I, 1, :L)";
    const QString novo = "CALL zel_nota_fiscal_item_novo(:N, NULL, :I, 1, :L)";
    const struct {
        const char* caso;
        QString rotina;
        QVariant item;   // the item (the key given, for a new one)
        QString linhas;
        const char* motivo;
        int nota = 1;
    } casos[] = {
        {"números como texto", grade, 10, R"([["1","1","2"]])", "não são [linha, coluna, quantidade]"},
        {"valores aninhados", grade, 10, "[[[1],1,2]]", "não são [linha, coluna, quantidade]"},
        {"objeto em vez de lista", grade, 10, R"({"linha":1})", "não é uma lista de linhas"},
        {"texto que não é JSON", grade, 10, "[[1,1,2]", "não é uma lista de linhas"},
        {"quantidade nula", grade, 10, "[[1,1,null]]", "não são [linha, coluna, quantidade]"},
        {"linha de dois valores", grade, 10, "[[1,1]]", "não são [linha, coluna, quantidade]"},
        {"verdadeiro como número", grade, 10, "[[true,1,1]]", "não são [linha, coluna, quantidade]"},
        {"linha fracionária", grade, 10, "[[1.5,1,1]]", "não são [linha, coluna, quantidade]"},
        {"quantidade negativa", grade, 10, "[[1,1,-1]]", "não são [linha, coluna, quantidade]"},
        {"quantidade além do que a célula guarda", grade, 10, "[[1,1,1e400]]", "não são [linha, coluna, quantidade]"},
        {"célula fora da grade do produto", grade, 10, "[[9,1,1]]", "não são [linha, coluna, quantidade]"},
        {"a mesma célula duas vezes", grade, 10, "[[1,1,1],[1,1,2]]", "a mesma linha e coluna mais de uma vez"},
        {"sete linhas numa grade de seis células", grade, 10,
         "[[1,1,1],[1,2,1],[1,3,1],[2,1,1],[2,2,1],[2,3,1],[1,1,1]]", "mais do que as 6 células"},
        {"um milhão de linhas", grade, 10, milhao, "1000000 quantidades, mais do que as 6 células"},
        {"item que não existe", grade, 99, "[[1,1,1]]", "não está em nenhuma nota fiscal desta empresa"},
        {"produto sem grade", grade, 11, "[[1,1,1]]", "não tem grade de linhas e colunas"},
        {"item já gravado, números como texto", conferida, 10, R"([["1","1","2"]])",
         "não são [linha, coluna, quantidade]"},
        {"item já gravado que não existe", conferida, 99, "[[1,1,1]]", "não está em nenhuma nota fiscal"},
        {"item novo, valores aninhados", novo, QVariant(QMetaType::fromType<int>()), "[[[1],1,2]]",
         "não são [linha, coluna, quantidade]"},
        {"item novo numa nota que não existe", novo, QVariant(QMetaType::fromType<int>()), "[[1,1,1]]",
         "não está gravada nesta empresa", 77},
        {"item novo com a chave de outro item", novo, 10, "[[1,2,1]]", "já é de outro item"},
    };
    for (const bool naTransacao : {false, true}) {
        for (const auto& k : casos) {
            SCOPED_TRACE(std::string(k.caso) + (naTransacao ? " (na transação de quem chama)" : " (sozinha)"));
            Connection& c = Connection::shared();
            if (naTransacao) {
                // The caller's own write before the call stays: the routine undoes only its part.
                c.beginTransaction();
                exec("UPDATE NOTA_FISCAL SET NFE_NNF = '000000077' WHERE NFE_ID = 1");
            }
            QString motivo;
            int codigo = 0;
            try {
                QVariantMap valores{{"I", k.item}, {"L", k.linhas}};
                if (k.rotina == novo)
                    valores.insert("N", k.nota);
                Query::execute(k.rotina, valores);
            } catch (const DbError& e) {
                motivo = QString::fromUtf8(e.what());
                codigo = e.code();
            }
            EXPECT_EQ(codigo, 1644) << motivo.left(300).toStdString();
            EXPECT_TRUE(motivo.contains(QString::fromUtf8(k.motivo))) << motivo.left(300).toStdString();
            if (naTransacao) {
                c.commit();
                EXPECT_EQ(estado(), "10:1/1=2,10:2/3=0.5 | 0 | 000000077");
                exec("UPDATE NOTA_FISCAL SET NFE_NNF = NULL WHERE NFE_ID = 1");
            }
            EXPECT_EQ(estado(), antes());
            EXPECT_FALSE(c.inTransaction());
        }
    }
}

// A write the server refuses after the item's rows were deleted (here a trigger's refusal, which
// no check can foresee) leaves the rows the item had, whether the caller holds a transaction or
// not; rows that fit are stored as given, and the caller's own write goes with its commit.
TEST_F(GradeItemRotinaTest, ARefusalAfterTheDeleteLeavesTheItemsRowsAndFitRowsAreStored)
{
    exec("CREATE TRIGGER nig_recusa BEFORE INSERT ON NOTA_FISCAL_ITEM_GRADE FOR EACH ROW "
         "IF NEW.NIG_QUANTIDADE = 13 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'treze recusado'; END IF");
    Connection& c = Connection::shared();
    for (const bool naTransacao : {false, true}) {
        SCOPED_TRACE(naTransacao ? "na transação de quem chama" : "sozinha");
        if (naTransacao)
            c.beginTransaction();
        EXPECT_THROW(exec("CALL zel_nota_fiscal_item_grade(10, '[[1,2,1],[2,2,13]]', 1)"), DbError);
        if (naTransacao)
            c.commit();
        EXPECT_EQ(estado(), antes());
    }
    c.beginTransaction();
    exec("CALL zel_nota_fiscal_item_grade(10, '[[2,2,4],[1,3,0]]', 1)");
    exec("UPDATE NOTA_FISCAL SET NFE_NNF = '000000078' WHERE NFE_ID = 1");
    c.commit();
    EXPECT_EQ(estado(), "10:1/3=0,10:2/2=4 | 0 | 000000078");
}

} // namespace grade_item_rotina_test
