// Opening stock balance documents: numbering per establishment, the item checks, the stock entry
// with lot data, totals, and the form's document flow.
#include "foto.h"
#include "telas_fixture.h"

#include "stock/dm_estoque.h"
#include "stock/legacy/forms/fesimpsld_man.h"
#include "stock/legacy/saldo_inicial.h"

#include "platform/ui/br_edits.h"

#include <QLineEdit>
#include <QPushButton>

using namespace estoque::legado;

namespace {

// Tests opening balance documents from the numbering up to the form. A number is reserved per
// establishment, the header is stored, and each item is validated and then saved together with its
// stock entry. The three seeded products differ in what validation asks of them: 10 is plain and
// has a cost, 11 is a medicine, 12 is lot-controlled. The early tests call the functions directly;
// the last two drive the form's handlers in the order the focus moves, since each depends on the
// step before.
class SaldoTest : public TelasEstoqueTest {
protected:
    void SetUp() override
    {
        TelasEstoqueTest::SetUp();
        // IGNORE lets the insert pass when establishment 1 is already there.
        sql("INSERT IGNORE INTO empresa (id, razao) VALUES (1, 'Empresa Teste Ltda')");
        produto(10, "000010", "Parafuso");
        produto(11, "000011", "Xarope");
        produto(12, "000012", "Tinta");
        sql("UPDATE materia_prima SET classe_produto = 'M' WHERE id = 11");
        sql("UPDATE materia_prima SET controlar_lote = 'S' WHERE id = 12");
        sql("UPDATE materia_prima SET PRT_PRECO_CUSTO = 2.5 WHERE id = 10");
    }
    void TearDown() override
    {
        DestruirDM_Estoque();
        TelasEstoqueTest::TearDown();
    }
    // A minimal item 1 of document 1 at a unit price of 2. The lot fields and the product id stay
    // unset for the test or for validation to fill in.
    static ItemSaldo item(const QString& codigo, double q)
    {
        ItemSaldo it;
        it.estab = 1;
        it.registro = 1;
        it.item = 1;
        it.material = codigo;
        it.quantidade = q;
        it.valor_unit = 2;
        it.valor_total = 2 * q;
        return it;
    }
};

} // namespace

TEST_F(SaldoTest, NumeracaoReservaDevolveESugere)
{
    // Suggesting only looks at the next number. The reservation that follows still gets 1, and the
    // second one gets 2.
    EXPECT_EQ(sugere_ultimo_movimento(1, kMovimentoSaldo), 1);
    EXPECT_EQ(verifica_ultimo_movimento(1, kMovimentoSaldo), 1);
    EXPECT_EQ(verifica_ultimo_movimento(1, kMovimentoSaldo), 2);
    EXPECT_EQ(verifica_ultimo_movimento(2, kMovimentoSaldo), 1);   // each establishment its own
    EXPECT_EQ(sugere_ultimo_movimento(1, kMovimentoSaldo), 3);
    // Only the last number can be given back.
    volta_numeracao_movimento(1, kMovimentoSaldo, 1);
    // Number 1 is ignored because 2 was given out after it; taking 1 back would lead to 2 being
    // issued twice. Returning 2, the last one, makes it the next again.
    EXPECT_EQ(sugere_ultimo_movimento(1, kMovimentoSaldo), 3);
    volta_numeracao_movimento(1, kMovimentoSaldo, 2);
    EXPECT_EQ(sugere_ultimo_movimento(1, kMovimentoSaldo), 2);
}

TEST_F(SaldoTest, ValidacaoDoItemNaOrdem)
{
    // An empty message means the item is accepted. Rows leave out several fields at once to fix
    // which one is reported first: product, quantity, existence of the product, lot, expiry,
    // manufacture, maximum price.
    struct Caso {
        QString codigo;
        double q;
        QString lote;
        bool venc, fab;
        double pmc;
        QString mensagem;
    } casos[] = {
        {"", 1, "", false, false, 0, "O produto é de preenchimento obrigatório."},
        {"000010", 0, "", false, false, 0, "Quantidade é de preenchimento obrigatório."},
        {"999", 1, "", false, false, 0, "O produto selecionado não foi encontrado!"},
        {"000012", 1, "", true, false, 0, "O lote é de preenchimento obrigatório."},
        {"000012", 1, "L1", false, false, 0, "A data de vencimento é de preenchimento obrigatório."},
        {"000012", 1, "L1", true, false, 0, ""},
        {"000011", 1, "L1", true, false, 5, "A data de fabricação é de preenchimento obrigatório."},
        {"000011", 1, "L1", true, true, 0, "O preço máximo consumidor é de preenchimento obrigatório."},
        {"000011", 1, "L1", true, true, 5, ""},
        {"000010", 1, "L1", true, true, 5, ""},
    };
    // Product 12 passes with lot and expiry alone, while 11 also needs the manufacture date and
    // the maximum price. Product 10 passes with or without lot data.
    for (const Caso& c : casos) {
        ItemSaldo it = item(c.codigo, c.q);
        it.esi_lote = c.lote;
        if (c.venc)
            it.esi_data_vencimento = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
        if (c.fab)
            it.esi_data_fabricacao = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
        it.esi_preco_maximo_consumidor = c.pmc;
        EXPECT_EQ(ValidarItemSaldo(it), c.mensagem) << c.codigo.toStdString() << " " << c.lote.toStdString();
    }
    // A product neither lot-controlled nor a medicine keeps no lot data, whatever was typed.
    ItemSaldo it = item("000010", 1);
    it.esi_lote = QStringLiteral("L9");
    it.esi_data_vencimento = QDateTime(QDate(2027, 1, 1), QTime(0, 0));
    it.esi_preco_maximo_consumidor = 3;
    // Validation changes the item it is given: it clears lot data that doesn't apply and fills in
    // the product id. It must therefore run before the item is saved.
    ASSERT_TRUE(ValidarItemSaldo(it).isEmpty());
    EXPECT_TRUE(it.esi_lote.isEmpty());
    EXPECT_FALSE(it.esi_data_vencimento.isValid());
    EXPECT_EQ(it.esi_preco_maximo_consumidor, 0);
    EXPECT_EQ(it.esi_idproduto, 10);   // taken from the code
}

TEST_F(SaldoTest, TotaisDoItem)
{
    EXPECT_DOUBLE_EQ(TotalDoItem(10, 2.5), 25);
    // 10 / 3 is rounded to two decimals, 3.33, so multiplying back gives 9.99 and not the total
    // typed.
    EXPECT_DOUBLE_EQ(UnitarioDoTotal(10, 3), 3.33);
    // A quantity of zero gives a unit price of zero instead of a division by zero.
    EXPECT_DOUBLE_EQ(UnitarioDoTotal(10, 0), 0);
    const ProdutoItem p = PreencherItem(QStringLiteral("000010"));
    ASSERT_TRUE(p.found);
    EXPECT_DOUBLE_EQ(p.valor_unit, 2.5);
    EXPECT_DOUBLE_EQ(PreencherItem(QStringLiteral("000011")).valor_unit, 1);   // no cost: 1
    EXPECT_FALSE(PreencherItem(QStringLiteral("nada")).found);
}

TEST_F(SaldoTest, GravarItemLancaEntradaComLoteEGuardaOItem)
{
    CabecalhoSaldo c;
    c.estab = 1;
    // The number is reserved first because the header and its items are stored under it.
    c.registro = verifica_ultimo_movimento(1, kMovimentoSaldo);
    c.data = QDate(2024, 3, 5);
    GravarCabecalho(c);
    ItemSaldo it = item("000012", 4);
    it.registro = c.registro;
    it.esi_lote = QStringLiteral("LT-7");
    it.esi_data_vencimento = QDateTime(QDate(2027, 6, 30), QTime(0, 0));
    ASSERT_TRUE(ValidarItemSaldo(it).isEmpty());
    // Returns the id of the stock movement it posted, which the following checks use to find the
    // entry.
    const int mov = GravarItemSaldo(it, false);
    EXPECT_GT(mov, 0);
    EXPECT_DOUBLE_EQ(valor("SELECT entrada_fisico FROM estoque_movimento WHERE id = :p0", {mov}).toDouble(), 4);
    EXPECT_EQ(valor("SELECT id_tipo FROM estoque_movimento WHERE id = :p0", {mov}).toInt(), 1);
    EXPECT_EQ(valor("SELECT lote FROM estoque_movimento WHERE id = :p0", {mov}).toString(), QStringLiteral("LT-7"));
    EXPECT_EQ(valor("SELECT esi_lote FROM ESITEMOV WHERE REGISTRO = :p0 AND ITEM = 1", {c.registro}).toString(),
              QStringLiteral("LT-7"));
    // Item 1 is stored, so the next free number in this document is 2.
    EXPECT_EQ(ProximoItem(1, c.registro), 2);

    // Reversing the document posts the exit and removes items and header together.
    ASSERT_TRUE(ExcluirDocumentoSaldo(1, c.registro));
    EXPECT_DOUBLE_EQ(valor("SELECT SUM(entrada_fisico) - SUM(saida_fisico) FROM estoque_movimento WHERE id_produto = 12")
                         .toDouble(),
                     0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ESCADMOV").toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ESITEMOV").toInt(), 0);
    // The document is gone, so a second reversal returns false and has nothing to post.
    EXPECT_FALSE(ExcluirDocumentoSaldo(1, c.registro));
}

TEST_F(SaldoTest, ItemQueFalhaNaoDeixaEntradaDeEstoque)
{
    CabecalhoSaldo c;
    c.estab = 1;
    c.registro = 1;
    GravarCabecalho(c);
    ItemSaldo it = item("000010", 1);
    ASSERT_TRUE(ValidarItemSaldo(it).isEmpty());
    GravarItemSaldo(it, false);
    // The same item number again: its row is refused, and its stock entry goes with it.
    EXPECT_ANY_THROW(GravarItemSaldo(it, false));
    // Only the entry from the first save remains. A second row here would mean stock was added
    // without an item to account for it.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM estoque_movimento").toInt(), 1);
}

TEST_F(SaldoTest, FormularioNovoDocumentoRecebeONumeroReservado)
{
    Tfesimpsld_man f;
    f.show();
    f.cod_estab->setText(QStringLiteral("1"));
    ASSERT_TRUE(f.cod_estabExit());
    EXPECT_EQ(f.desc_estab->text(), QStringLiteral("Empresa Teste Ltda"));
    // Sets the counter to 6 after the establishment was accepted. Entering the number field must
    // then suggest 7.
    sql("INSERT INTO ESNUMMOV (COD_ESTAB, MOVIMENTO, ULT_REGISTRO) VALUES (1, 1, 6)");
    f.registroEnter();
    EXPECT_EQ(f.registro->text(), QStringLiteral("7"));
    f.registro->setText(QStringLiteral("55"));   // typed: replaced by the reserved number
    // Leaving the document group is what reserves the number, and it overrides the 55 that was
    // typed.
    ASSERT_TRUE(f.group_documentoExit());
    EXPECT_EQ(f.registro->text(), QStringLiteral("7"));
    // Moving on to the items stores the header, so it is in the table before any item refers to
    // it.
    ASSERT_TRUE(f.group_itensEnter());
    EXPECT_EQ(valor("SELECT DATA_CAD FROM ESCADMOV WHERE REGISTRO = 7").toDate(), QDate::currentDate());
    f.NovoItem();
    EXPECT_EQ(f.item->text(), QStringLiteral("1"));
    ASSERT_TRUE(f.itemExit());
    f.material->setText(QStringLiteral("000010"));
    f.produtoExit();
    EXPECT_EQ(f.desc_material->text(), QStringLiteral("Parafuso"));
    f.quantidade->setValue(10);
    f.valor_unit->setValue(2.5);
    // Entering the total field works it out from the other two: 10 x 2.5 = 25.
    f.valor_totalEnter();
    EXPECT_EQ(f.valor_total->value(), 25);
    // Saving posts the entry and moves the form on to item 2, ready for the next product.
    f.b_salvarClick();
    EXPECT_EQ(f.item->text(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(valor("SELECT SUM(entrada_fisico) FROM estoque_movimento WHERE id_produto = 10").toDouble(), 10);
    // A lot-controlled product without lot: told, nothing posted.
    ASSERT_TRUE(f.itemExit());
    f.material->setText(QStringLiteral("000012"));
    f.quantidade->setValue(1);
    // The refused item returns false, and its message is the one ValidarItemSaldo gives for a
    // missing lot.
    EXPECT_FALSE(f.GravarItem());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("O lote é de preenchimento obrigatório."));
    EXPECT_EQ(dialogs.shown().back().caption, QStringLiteral("Consistência"));
    fotografar(f, QStringLiteral("legacy_implantacao_saldo"));
    // The document has one item, so finishing keeps its header and just clears the form.
    f.b_finalizarClick();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ESCADMOV WHERE REGISTRO = 7").toInt(), 1);
    EXPECT_TRUE(f.registro->text().isEmpty());
}

TEST_F(SaldoTest, FinalizarSemItensExcluiOCabecalhoENovoDevolveONumero)
{
    Tfesimpsld_man f;
    f.show();
    f.cod_estab->setText(QStringLiteral("1"));
    f.registro->setText(QStringLiteral("1"));
    ASSERT_TRUE(f.group_documentoExit());
    ASSERT_TRUE(f.group_itensEnter());
    // No item was entered, so finishing removes the header that group_itensEnter had stored.
    f.b_finalizarClick();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ESCADMOV").toInt(), 0);

    // Abandoned before saving: its number comes back.
    f.cod_estab->setText(QStringLiteral("1"));
    f.registro->setText(QStringLiteral("1"));
    ASSERT_TRUE(f.group_documentoExit());
    // Number 1 was used up by the finished document, so the typed 1 is replaced by 2.
    EXPECT_EQ(f.registro->text(), QStringLiteral("2"));
    // Starting anew before the header is stored gives 2 back. Otherwise the suggestion would be 3
    // and the numbering would have a gap.
    f.b_novoClick();
    EXPECT_EQ(sugere_ultimo_movimento(1, kMovimentoSaldo), 2);
}
