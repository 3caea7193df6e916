// Saving an entry document: the header and its working copies stored in one unit of work,
// against the real database.
#include "nf20_fixture.h"

#include "notes_legacy/documento_entrada.h"

#include <gtest/gtest.h>

#include <QDate>

#include "app/core/sistema_global.h"

using zel::db::DataSet;

namespace {

// Checks the saving of an entry document by filling the data module's in-memory working copies,
// calling SalvarEntrada and reading the tables back with SQL. The header, items, declarations,
// additions and other children sit in the shared data sets behind dm(), so a test depends on what
// they hold and on which row is current. Working rows are linked by sequence numbers, not table
// ids: a declaration names its item's sequence and an addition names its declaration's, and the
// save turns these into stored ids. The header has to be in insert or edit state when it is
// changed, and the save takes it from there. Later saves either reload the working copies with
// CarregarEntrada or rebuild them by hand with the stored ids.
class EntradaSalvarTest : public NF20Test {
protected:
    // The base set-up runs first, then the rows that the header and items refer to: operation 60,
    // party 71 and one product.
    void SetUp() override
    {
        NF20Test::SetUp();
        exec("INSERT INTO nf_operacao (id, tipo, f_ativo, descricao_op, cfop_dentro) VALUES (60, 'E', 'S', 'Compra', 1101)");
        exec("INSERT INTO clientes_fornecedores_colaboradores (id, nome) VALUES (71, 'Fornecedor Alfa')");
        exec("INSERT INTO materia_prima (codigo, nome) VALUES ('M1', 'Materia')");
        // The insert names no id, so the highest one is read back as that of the product just
        // added.
        produto = scalar("SELECT MAX(id) FROM materia_prima").toInt();
        // A row left in one of these sets would be stored with the next document saved, so they
        // start empty.
        for (DataSet* d : {dm().CDS_TMP_Movimentacao_Itens, dm().CDS_TMP_DI, dm().CDS_TMP_Adi, dm().CDS_Temp_Parcelas,
                           dm().CDS_TMP_Reboque, dm().CDS_TMP_obsfisco, dm().CDS_TMP_obscont})
            TDM_NF_20::Esvaziar(d);
    }

    // A new header with the data the save needs.
    DataSet* novoCabecalho(const QVariant& financeiro = "S")
    {
        DataSet* mp = dm().CDS_Movimentacao_MP;
        // Id 0 is not meant to find a stored document; the set is opened just to receive the
        // appended row.
        TDM_NF_20::Abrir(mp, "id", 0);
        mp->append();
        mp->setValue("f_tipo", "0");
        mp->setValue("modelo", "55");
        mp->setValue("serie", "1");
        mp->setValue("id_operacao", 60);
        mp->setValue("id_cliente_fornecedor", 71);
        mp->setValue("data_emissao", QDate(2025, 3, 1));
        mp->setValue("data_saida", QDate(2025, 3, 1));
        mp->setValue("hora_saida", QTime(9, 30));
        // With "S" the instalments are stored; a save with "N" leaves the document without any.
        mp->setValue("f_movimenta_financeiro", financeiro);
        return mp;
    }
    // Posts one item and leaves it current. An id of 0 stands for an item not stored yet, while a
    // stored id makes the save update that row. The quantity is 1, so the unit value and the total
    // are the same number.
    void item(int seq, const QVariant& id, double total, const QVariant& prod = QVariant())
    {
        DataSet* it = dm().CDS_TMP_Movimentacao_Itens;
        it->append();
        it->setValue("id", id);
        it->setValue("id_sequencial", seq);
        // A default QVariant is not valid, so leaving out prod selects the product inserted by
        // SetUp.
        it->setValue("id_produto", prod.isValid() ? prod : QVariant(produto));
        it->setValue("quantidade", 1);
        it->setValue("valor_unitario", total);
        it->setValue("valor_total", total);
        it->setValue("f_importado", "S");
        it->post();
    }
    // itemSeq is the item's id_sequencial, not its table id, and sec is the declaration's own
    // number, which adi() uses to point at it. Without an id the declaration is a new one.
    void di(int itemSeq, int sec, const QString& numero, const QVariant& id = QVariant())
    {
        DataSet* d = dm().CDS_TMP_DI;
        d->append();
        d->setValue("id", id);
        d->setValue("id_item", itemSeq);
        d->setValue("id_sec", sec);
        d->setValue("n_di", numero);
        d->setValue("d_di", QDate(2025, 2, 1));
        d->setValue("uf_desmb", "SP");
        d->post();
    }
    // sec must equal the id_sec of a declaration. seqAdic is just the number held by the working
    // copy; the save replaces it with the position within the declaration.
    void adi(int sec, int seqAdic, int numero)
    {
        DataSet* a = dm().CDS_TMP_Adi;
        a->append();
        a->setValue("id", 0);
        a->setValue("id_di", sec);
        a->setValue("n_adicao", numero);
        a->setValue("n_seq_adic", seqAdic);
        a->setValue("c_fabricante", "FAB");
        a->setValue("v_desc_di", 1.5);
        a->post();
    }
    // Id of the product M1, used by item() when no other product is given.
    int produto = 0;
};

// Items, their declarations (tied to the stored item) and additions (renumbered in order),
// instalments, trailers and observations are stored; a later save deletes exactly the rows taken
// out of the working copies and updates the others.
TEST_F(EntradaSalvarTest, StoresAndSynchronisesChildren)
{
    novoCabecalho();
    item(1, 0, 10);
    item(2, 0, 20);
    item(3, 0, 30);
    // Both declarations belong to item 2, so after the save they must carry the stored id of the
    // item worth 20 and not the sequence 2.
    di(2, 1, "DI-A");
    di(2, 2, "DI-B");
    // The sequences 5, 9 and 2 are out of order on purpose. The expected result 501:1, 502:2,
    // 503:3 follows the order of entry; sorting by the old numbers would put 503 first.
    adi(1, 5, 501);
    adi(1, 9, 502);
    adi(1, 2, 503);
    adi(2, 1, 601);
    DataSet* p = dm().CDS_Temp_Parcelas;
    p->append();
    p->setValue("numero", 1);
    p->setValue("valor", 60);
    p->setValue("vencimento", QDate(2025, 4, 1));
    // The working copy calls this id_doc; the table column that receives the 3 is id_documento.
    p->setValue("id_doc", 3);
    p->post();
    DataSet* rb = dm().CDS_TMP_Reboque;
    rb->append();
    rb->setValue("placa", "ABC1234");
    rb->setValue("uf", "SP");
    rb->post();
    DataSet* of = dm().CDS_TMP_obsfisco;
    of->append();
    of->setValue("campo", "C1");
    of->setValue("texto", "Texto fisco");
    of->post();
    // An editor leaves the additions filtered to one declaration: the save stores them all.
    dm().CDS_TMP_Adi->setFilter([](const zel::db::RowRef& r) { return r.value("id_di").toInt() == 2; });
    // The filter leaves one addition in view, 601, out of four. A save that walked just the
    // visible rows would lose the three of the first declaration.
    dm().CDS_TMP_Adi->setFiltered(true);

    // Freight 12 and other expenses 6 are shared by the items' totals 10, 20, 30.
    DataSet* cab = dm().CDS_Movimentacao_MP;
    cab->setValue("valor_total_produtos", 60);
    cab->setValue("valor_frete", 12);
    cab->setValue("outras_despesas", 6);
    const auto r = nota_entrada::SalvarEntrada(dm());
    ASSERT_TRUE(r.salvo);
    // The queries below look rows up by this id, so the test stops here if there is none.
    ASSERT_GT(r.id, 0);
    // The shares follow each item's part of the 60 in products: the item of 10 gets 12 × 10/60 = 2
    // of freight and 6 × 10/60 = 1 of expenses, the item of 20 gets 4 and 2, the item of 30 gets 6
    // and 3. The casts drop the decimals from the compared text.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(CAST(frete AS SIGNED), '/', CAST(outras_despesas AS SIGNED)) ORDER BY valor_total) "
                     "FROM nf_movimentacao_itens WHERE id_movimentacao = :m",
                     {{"m", r.id}})
                  .toString(),
              "2/1,4/2,6/3");
    const QVariantMap m{{"m", r.id}};
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao_itens WHERE id_movimentacao = :m", m).toInt(), 3);
    // The test does not know the stored item ids, so the distinct totals serve to find the rows.
    const int item2 = scalar("SELECT id FROM nf_movimentacao_itens WHERE id_movimentacao = :m AND valor_total = 20", m).toInt();
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(n_di ORDER BY n_di) FROM nf_di WHERE id_item = :i", {{"i", item2}}).toString(),
              "DI-A,DI-B");
    const int diA = scalar("SELECT id FROM nf_di WHERE n_di = 'DI-A'").toInt();
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(n_adicao, ':', n_seq_adic) ORDER BY n_seq_adic) FROM nf_adi "
                     "WHERE id_di = :d",
                     {{"d", diA}})
                  .toString(),
              "501:1,502:2,503:3");
    // Three additions of the first declaration plus one of the second, counted over the whole
    // table.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_adi").toInt(), 4);
    EXPECT_EQ(scalar("SELECT id_documento FROM nf_movimentacao_parcelas WHERE id_movimentacao = :m", m).toInt(), 3);
    EXPECT_EQ(scalar("SELECT placa FROM nf_reboque WHERE id_movimentacao = :m", m).toString(), "ABC1234");
    EXPECT_EQ(scalar("SELECT texto FROM nf_obsfisco WHERE id_movimentacao = :m", m).toString(), "Texto fisco");

    // Second save: the working copies as the editor reloads them, the second item gone, the
    // first changed, the instalments dropped because the document no longer moves money.
    QList<int> ids;
    // Keeps the stored ids in the order of the totals, so ids[1] is the item about to disappear.
    for (const char* v : {"10", "20", "30"})
        ids << scalar(QString("SELECT id FROM nf_movimentacao_itens WHERE id_movimentacao = :m AND valor_total = %1").arg(v), m)
                   .toInt();
    // The declarations are not filled in again, because both belonged to the item that is left
    // out.
    for (DataSet* d : {dm().CDS_TMP_Movimentacao_Itens, dm().CDS_TMP_DI, dm().CDS_TMP_Adi})
        TDM_NF_20::Esvaziar(d);
    // The stored ids tell the save that these are existing rows; with 0 they would be new items.
    item(1, ids[0], 11);
    item(3, ids[2], 30);
    DataSet* mp = dm().CDS_Movimentacao_MP;
    TDM_NF_20::Abrir(mp, "id", r.id);
    mp->edit();
    mp->setValue("f_movimenta_financeiro", "N");
    const auto r2 = nota_entrada::SalvarEntrada(dm());
    EXPECT_TRUE(r2.salvo);
    EXPECT_EQ(r2.id, r.id);
    // The same two ids must remain, which shows that the kept items were updated in place and not
    // deleted and inserted again.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(id ORDER BY id) FROM nf_movimentacao_itens WHERE id_movimentacao = :m", m).toString(),
              QString("%1,%2").arg(ids[0]).arg(ids[2]));
    EXPECT_DOUBLE_EQ(scalar("SELECT valor_total FROM nf_movimentacao_itens WHERE id = :i", {{"i", ids[0]}}).toDouble(), 11);
    // The test never empties the instalments' working copy, so it is the "N" in the header that
    // removes the stored one.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao_parcelas WHERE id_movimentacao = :m", m).toInt(), 0);
    // The removed item's declarations and their additions went with it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_di").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_adi").toInt(), 0);
}

// Removing an item in the editor takes its declarations and their additions out of the working
// copies, and the save out of the tables; a declaration removed from a kept item takes its
// additions; the other item's declaration and additions stay.
TEST_F(EntradaSalvarTest, RemovingAnItemTakesItsDeclarationsAndAdditions)
{
    novoCabecalho();
    item(1, 0, 10);
    item(2, 0, 20);
    // Item 1 has one declaration with one addition; item 2 has two declarations with three
    // additions between them. Removing item 2 must therefore leave one of each.
    di(1, 1, "DI-1");
    di(2, 2, "DI-2A");
    di(2, 3, "DI-2B");
    adi(1, 1, 101);
    adi(2, 1, 201);
    adi(3, 1, 301);
    adi(3, 2, 302);
    const auto r = nota_entrada::SalvarEntrada(dm());
    ASSERT_TRUE(r.salvo);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_di").toInt(), 3);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_adi").toInt(), 4);

    // Reopened as the editor does, then item 2 removed.
    nota_entrada::Sequencias seq;
    // Fills the working copies from the tables and sets the counters in seq.
    nota_entrada::CarregarEntrada(dm(), r.id, seq);
    DataSet& itens = *dm().CDS_TMP_Movimentacao_Itens;
    ASSERT_EQ(itens.recordCount(), 2);
    // valueAt reads a row by index, while moveTo makes it current. ExcluirItem takes no row
    // argument and works on the current item, so the item of 20 has to be selected first.
    for (int i = 0; i < itens.recordCount(); ++i)
        if (itens.valueAt(i, "valor_total").toDouble() == 20)
            itens.moveTo(i);
    // Read before the removal, as afterwards the current row is another item.
    const int seqItem2 = itens.value("id_sequencial").toInt();
    nota_entrada::ExcluirItem(dm());
    EXPECT_EQ(itens.recordCount(), 1);
    EXPECT_DOUBLE_EQ(itens.valueAt(0, "valor_total").toDouble(), 10);
    DataSet& dis = *dm().CDS_TMP_DI;
    // The declarations may be filtered to the current item, so the filter is lifted to count all
    // that remain.
    dis.setFiltered(false);
    ASSERT_EQ(dis.recordCount(), 1);
    EXPECT_EQ(dis.valueAt(0, "n_di").toString(), "DI-1");
    EXPECT_NE(dis.valueAt(0, "id_item").toInt(), seqItem2);
    DataSet& adis = *dm().CDS_TMP_Adi;
    adis.setFiltered(false);
    ASSERT_EQ(adis.recordCount(), 1);
    EXPECT_EQ(adis.valueAt(0, "n_adicao").toInt(), 101);

    DataSet* mp = dm().CDS_Movimentacao_MP;
    // The load can already have left the header in edit state, so edit() is called only when it is
    // not.
    if (!mp->editing())
        mp->edit();
    const auto r2 = nota_entrada::SalvarEntrada(dm());
    ASSERT_TRUE(r2.salvo);
    // A declaration left over from item 2 would show up in this joined text.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(n_di) FROM nf_di").toString(), "DI-1");
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(n_adicao) FROM nf_adi").toString(), "101");

    // A declaration taken out of the kept item takes its additions.
    nota_entrada::CarregarEntrada(dm(), r.id, seq);
    dis.setFiltered(false);
    ASSERT_EQ(dis.recordCount(), 1);
    dis.moveTo(0);
    // The test removes just the declaration row and does nothing to addition 101, yet nf_adi must
    // end up empty.
    dis.remove();
    if (!mp->editing())
        mp->edit();
    ASSERT_TRUE(nota_entrada::SalvarEntrada(dm()).salvo);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_di").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_adi").toInt(), 0);
}

// A write the database refuses (an item without product) leaves nothing behind, header included;
// a closed document is not saved and its pending changes are dropped.
TEST_F(EntradaSalvarTest, FailureWritesNothingAndClosedIsNotSaved)
{
    // A count taken beforehand, so the comparison does not depend on the table starting empty.
    const int antes = scalar("SELECT COUNT(*) FROM nf_movimentacao").toInt();
    novoCabecalho();
    item(1, 0, 10);
    DataSet* it = dm().CDS_TMP_Movimentacao_Itens;
    // This second item gets no id_produto. The first one is valid, so a save without a rollback
    // could leave it and the header behind.
    it->append();
    it->setValue("id_sequencial", 2);
    it->setValue("valor_total", 5);
    it->post();
    EXPECT_ANY_THROW(nota_entrada::SalvarEntrada(dm()));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao").toInt(), antes);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao_itens").toInt(), 0);
    // Drops the pending header before the same set is opened on another document.
    dm().CDS_Movimentacao_MP->cancel();

    const int id = nota(7, "1");
    DataSet* mp = dm().CDS_Movimentacao_MP;
    TDM_NF_20::Abrir(mp, "id", id);
    mp->edit();
    // The stored series is 1, so a 9 in the table would mean the pending change had been written.
    mp->setValue("serie", "9");
    // Clears the item without product; otherwise this save could fail on that refused write
    // instead of being turned down for the document being closed.
    TDM_NF_20::Esvaziar(it);
    item(1, 0, 10);
    const auto r = nota_entrada::SalvarEntrada(dm());
    // A closed document is reported through salvo, not by an exception as with the refused write
    // above.
    EXPECT_FALSE(r.salvo);
    EXPECT_FALSE(mp->editing());
    EXPECT_EQ(scalar("SELECT serie FROM nf_movimentacao WHERE id = :i", {{"i", id}}).toString(), "1");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao_itens").toInt(), 0);
}

// A new document's defaults pass the header check; reopened after saving, it brings back its
// items, declarations (tied by sequence) and additions, trailers and instalments; a declaration
// needs a current one before an addition.
TEST_F(EntradaSalvarTest, NewDocumentDefaultsReloadAndDeclarations)
{
    // NovaEntrada takes the new header's series from this parameter, hence the "4" expected below.
    Sistema_Global().PDadosParametros->F_nf_serie = 4;
    nota_entrada::Sequencias seq;
    nota_entrada::NovaEntrada(dm(), seq);
    DataSet* mp = dm().CDS_Movimentacao_MP;
    EXPECT_EQ(mp->value("f_tipo").toString(), "0");
    EXPECT_EQ(mp->value("modelo").toString(), "55");
    EXPECT_EQ(mp->value("ambiente").toString(), "2");
    EXPECT_EQ(mp->value("tipo_frete").toInt(), 9);
    EXPECT_EQ(mp->value("forma_pagamento").toInt(), 0);
    EXPECT_EQ(mp->value("historico").toString(), "NF");
    EXPECT_EQ(mp->value("serie").toString(), "4");
    EXPECT_EQ(mp->value("data_emissao").toDate(), QDate::currentDate());
    // Each missing field's name is followed by a comma and a space, which is why the list ends
    // with ", " before the bracket.
    EXPECT_EQ(nota_entrada::ConfereCabecalhoEntrada(*mp),
              "Campos (Operação, Cliente/Fornecedor, ) devem estar preenchidos antes de salvar!");
    mp->setValue("id_operacao", 60);
    mp->setValue("id_cliente_fornecedor", 71);
    mp->setValue("f_movimenta_financeiro", "S");
    EXPECT_EQ(nota_entrada::ConfereCabecalhoEntrada(*mp), "");

    // No declaration yet: no addition.
    item(++seq.item, 0, 10);
    EXPECT_EQ(nota_entrada::NovaAdicao(dm()), "Antes você deve criar ou selecionar uma DI");
    EXPECT_EQ(dm().CDS_TMP_Adi->recordCount(), 0);
    // Appends a declaration tied to the current item and numbered from seq, and leaves it open so
    // that its fields can be set before the post.
    nota_entrada::NovaDI(dm(), seq);
    dm().CDS_TMP_DI->setValue("n_di", "D1");
    dm().CDS_TMP_DI->post();
    EXPECT_EQ(dm().CDS_TMP_DI->value("id_item").toInt(), 1);
    EXPECT_EQ(dm().CDS_TMP_DI->value("id_sec").toInt(), 1);
    EXPECT_EQ(nota_entrada::NovaAdicao(dm()), "");
    dm().CDS_TMP_Adi->setValue("n_adicao", 7);
    dm().CDS_TMP_Adi->post();
    EXPECT_EQ(dm().CDS_TMP_Adi->value("id_di").toInt(), 1);
    // The new item becomes the current one and has no declarations, so filtering by it must hide
    // both those of item 1 and their additions.
    item(++seq.item, 0, 20);
    nota_entrada::FiltraDeclaracoes(dm());
    EXPECT_EQ(dm().CDS_TMP_DI->recordCount(), 0);
    EXPECT_EQ(dm().CDS_TMP_Adi->recordCount(), 0);
    dm().CDS_TMP_Movimentacao_Itens->first();
    // The filter is applied again after the move back to item 1, and its rows reappear.
    nota_entrada::FiltraDeclaracoes(dm());
    EXPECT_EQ(dm().CDS_TMP_DI->recordCount(), 1);
    EXPECT_EQ(dm().CDS_TMP_Adi->recordCount(), 1);
    DataSet* rb = dm().CDS_TMP_Reboque;
    rb->append();
    rb->setValue("placa", "XYZ9876");
    rb->post();
    DataSet* p = dm().CDS_Temp_Parcelas;
    p->append();
    p->setValue("numero", 1);
    p->setValue("valor", 30);
    p->post();

    // The totals check compares the items with the header.
    nota_entrada::CalculaTotaisNotaEntrada(*dm().CDS_TMP_Movimentacao_Itens, *mp);
    EXPECT_TRUE(nota_entrada::DivergenciasTotais(dm()).isEmpty());
    // One cent below the items' 30 is enough to raise the question.
    mp->setValue("valor_total_produtos", 29.99);
    EXPECT_EQ(nota_entrada::DivergenciasTotais(dm()),
              QStringList{"Total  dos Produtos não confere com o total de itens! \r\rDeseja salvar mesmo assim?"});
    mp->setValue("valor_total_produtos", 30);

    const auto r = nota_entrada::SalvarEntrada(dm());
    ASSERT_TRUE(r.salvo);

    // The counters start from wrong values on purpose: the load must overwrite them with the
    // highest sequences in use, 2 items and 1 declaration, and not add to them.
    nota_entrada::Sequencias seq2{5, 5};
    nota_entrada::CarregarEntrada(dm(), r.id, seq2);
    EXPECT_EQ(seq2.item, 2);
    EXPECT_EQ(seq2.di, 1);
    // The load leaves the header in edit state, so the document can be changed and saved again
    // directly.
    EXPECT_TRUE(mp->editing());
    DataSet* it = dm().CDS_TMP_Movimentacao_Itens;
    ASSERT_EQ(it->recordCount(), 2);
    it->first();
    EXPECT_EQ(it->value("id_sequencial").toInt(), 1);
    // item() never sets a name, so this one has to come from the product's record.
    EXPECT_EQ(it->value("nome_produto").toString(), "Materia");
    EXPECT_GT(it->value("id").toInt(), 0);
    ASSERT_EQ(dm().CDS_TMP_DI->recordCount(), 1);
    EXPECT_EQ(dm().CDS_TMP_DI->value("n_di").toString(), "D1");
    EXPECT_EQ(dm().CDS_TMP_DI->value("id_item").toInt(), 1);
    ASSERT_EQ(dm().CDS_TMP_Adi->recordCount(), 1);
    EXPECT_EQ(dm().CDS_TMP_Adi->value("n_adicao").toInt(), 7);
    // The test gave the addition no sequence; the 1 was assigned on the way through the save and
    // reload.
    EXPECT_EQ(dm().CDS_TMP_Adi->value("n_seq_adic").toInt(), 1);
    EXPECT_EQ(dm().CDS_TMP_Reboque->value("placa").toString(), "XYZ9876");
    EXPECT_EQ(dm().CDS_Temp_Parcelas->recordCount(), 1);

    // Saved again unchanged, nothing is duplicated.
    EXPECT_TRUE(nota_entrada::SalvarEntrada(dm()).salvo);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao_itens").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_di").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_adi").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_reboque").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM nf_movimentacao_parcelas").toInt(), 1);

    EXPECT_EQ(nota_entrada::JuntaInformacoes("A", "B"), "A | B");
    EXPECT_EQ(nota_entrada::JuntaInformacoes("", "B"), "B");
}

} // namespace
