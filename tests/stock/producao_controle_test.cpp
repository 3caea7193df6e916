// Production control: starting, cancelling and finishing an item (its stock postings in one
// unit), sector actions, individual consumption, and the buttons each status allows.
#include "platform/db/connection.h"
#include "producao_fixture.h"
#include "stock/producao/producao_regras.h"

#include <atomic>
#include <thread>

using zel::db::DataSet;
using zel::ui::BtnCancel;
using zel::ui::BtnNo;
using zel::ui::BtnYes;

// Common ground for the tests: product 1 is the item being made, products 10 and 11 are its
// materials, and order 1 has the approved status "2". Each test adds its own production item with
// the status it needs, opens the details and then calls the production rules, which work on the
// datasets that AbrirDetalhes loaded.
class ControleTest : public ProducaoTest {
protected:
    void SetUp() override
    {
        ProducaoTest::SetUp();
        produto(1, "0001", "Mesa", 11, "1");
        produto(10, "0010", "Tampo");
        produto(11, "0011", "Perna");
        ordem(1, "2");
    }
    // The id limit leaves out the purchases that tests plant through movimento, so the count
    // covers what the production rules posted. The finishing test below plants two purchases and
    // still expects 3.
    int movimentos() { return contar("SELECT COUNT(*) FROM estoque_movimento WHERE id < 1000"); }
    // Reads the table rather than the open dataset, so it shows what was really stored.
    QString statusItem(int id) { return valor("SELECT status FROM mrp_mec_oproducao_itens WHERE id = :p0", {id}).toString(); }
};

TEST_F(ControleTest, StartingAnItemBringsItsStandardMaterialsAndSectorsOnce)
{
    item(1, 1, 1, 3, "0", "L1");
    // The product's sheet gives quantities per unit made; starting the item multiplies them by its
    // 3 units, so material 11 gets 4 × 3 = 12 as its standard quantity. Consumption starts at 0
    // and is recorded separately.
    ficha(1, 10, 1);
    ficha(1, 11, 4);
    setorFicha(1, "Corte");
    setorFicha(1, "Montagem");
    producao::AbrirDetalhes(dm(), 1);
    producao::InicializarItem(dm(), QDate(2026, 4, 2));
    EXPECT_EQ(statusItem(1), "1");
    EXPECT_EQ(valor("SELECT data_inicio FROM mrp_mec_oproducao_itens WHERE id = 1").toDate(), QDate(2026, 4, 2));
    DataSet& mp = *dm().CDS_DetalhesMateriaPrima;
    ASSERT_EQ(mp.recordCount(), 2);
    ASSERT_TRUE(mp.locate("id_materiaprima", 11));
    EXPECT_DOUBLE_EQ(mp.value("quantidade_original").toDouble(), 12);
    EXPECT_DOUBLE_EQ(mp.value("quantidade").toDouble(), 0);
    EXPECT_EQ(mp.value("f_tipo").toString(), "Padrão");
    DataSet& st = *dm().CDS_DetalhesSetores;
    ASSERT_EQ(st.recordCount(), 2);
    EXPECT_EQ(st.value("f_status").toString(), "Não Iniciado");

    // The server procedure run again adds nothing; the item cannot be started twice.
    dm().InicializaProducao(1);
    // Still two rows after the second run: rows that were already brought in are not duplicated.
    // InicializarItem is stricter than the procedure and throws, because the item is no longer
    // waiting.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM mrp_mec_materia_prima WHERE id_item_producao = 1"), 2);
    EXPECT_ANY_THROW(producao::InicializarItem(dm()));
}

TEST_F(ControleTest, FinishingPostsAnExitPerMaterialAndTheProductEntryValuedAtTheMaterialsCost)
{
    item(1, 1, 1, 2, "1", "20240305000008");
    materialItem(1, 10, "S", 2, 1.5);   // below standard: answered Yes, becomes 2
    materialItem(1, 11, "S", 8, 8);
    setorItem(1, "Corte", "1");
    setorItem(1, "Montagem", "0");
    // The last purchase price becomes the unit value of a material's exit, and through it the cost
    // of the finished product.
    movimento(10, 10, 0, 30.0, QDateTime::currentDateTime());   // last purchase cost 30
    movimento(11, 10, 0, 2.5, QDateTime::currentDateTime());    // 2,50
    const QDate hoje(2026, 4, 3);
    producao::AbrirDetalhes(dm(), 1);
    // Answers are consumed in the order the questions appear: first the materials below standard,
    // then the unfinished sectors. Swapping the questions in the rules would hand each answer to
    // the wrong one.
    dialogs.answer(BtnYes);   // materials
    dialogs.answer(BtnYes);   // sectors
    ASSERT_TRUE(producao::FinalizarItem(dm(), hoje));
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].caption, "Confirmação de Baixa");
    EXPECT_EQ(dialogs.shown()[1].text, "Existem setores de produção que não foram finalizados. Deseja finalizar todos?");

    ASSERT_EQ(movimentos(), 3);
    zel::db::Query s(QStringLiteral("SELECT id_produto, saida_fisico, saida_uni_financeiro, lote_tipo, lote, lote_materia_prima, "
                                    "id_tipo FROM estoque_movimento WHERE id < 1000 AND saida_fisico > 0 ORDER BY id"));
    s.exec();
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value(0).toInt(), 10);
    EXPECT_DOUBLE_EQ(s.value(1).toDouble(), 2);
    EXPECT_DOUBLE_EQ(s.value(2).toDouble(), 30);
    EXPECT_EQ(s.value(3).toString(), "M");
    // A material's exit has no lot of its own here; the lot of the item being made goes into
    // lote_materia_prima, which ties the consumption to the product. The product's entry below
    // carries that same code in lote, under lot type A.
    EXPECT_EQ(s.value(4).toString(), "");
    EXPECT_EQ(s.value(5).toString(), "20240305000008");
    EXPECT_EQ(s.value(6).toInt(), 2);
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.value(0).toInt(), 11);
    EXPECT_DOUBLE_EQ(s.value(1).toDouble(), 8);
    // The entry: (2 × 30 + 8 × 2,50) / 2 units = 40 each.
    zel::db::Query e(QStringLiteral("SELECT id_produto, entrada_fisico, entrada_uni_financeiro, lote_tipo, lote, id_tipo "
                                    "FROM estoque_movimento WHERE id < 1000 AND entrada_fisico > 0"));
    e.exec();
    ASSERT_TRUE(e.next());
    EXPECT_EQ(e.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(e.value(1).toDouble(), 2);
    // The quantities used are those after the Yes answer: material 10 counts with 2, not 1.5. With
    // 1.5 the cost would have been (45 + 20) / 2 = 32.50.
    EXPECT_DOUBLE_EQ(e.value(2).toDouble(), 40);
    EXPECT_EQ(e.value(3).toString(), "A");
    EXPECT_EQ(e.value(4).toString(), "20240305000008");
    EXPECT_EQ(e.value(5).toInt(), 1);
    EXPECT_EQ(statusItem(1), "2");
    EXPECT_EQ(valor("SELECT data_fim FROM mrp_mec_oproducao_itens WHERE id = 1").toDate(), hoje);
    // Both sectors end finished with the same end date, including Montagem, which had never been
    // started; the next check shows that it receives that day as its start date too.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM mrp_mec_setores WHERE id_item_producao = 1 AND status = '2' AND data_fim = :p0", {hoje}),
              2);
    EXPECT_EQ(valor("SELECT data_inicio FROM mrp_mec_setores WHERE setor = 'Montagem'").toDate(), hoje);
    // Finished: no button of the item is left.
    const producao::BotoesItem b = producao::BotoesDoItem(dm().CDS_DetalhesProducao->value("status").toString());
    EXPECT_FALSE(b.inicializar || b.cancelar || b.finalizar || b.paginas);
}

TEST_F(ControleTest, AnswersNoKeepQuantitiesAndSectorsCancelChangesNothing)
{
    item(1, 1, 1, 1, "1", "L1");
    materialItem(1, 10, "S", 2, 1);
    materialItem(1, 11, "S", 3, 0);   // never bought: exit at 0
    setorItem(1, "Corte", "1");
    movimento(10, 10, 0, 5.0, QDateTime::currentDateTime());
    producao::AbrirDetalhes(dm(), 1);

    // Cancel at either question abandons the whole operation. In the second attempt the materials
    // were already answered with No, and still nothing is posted and the status stays, so the item
    // can be finished later from the same open details.
    dialogs.answer(BtnCancel);
    EXPECT_FALSE(producao::FinalizarItem(dm()));
    dialogs.answer(BtnNo);
    dialogs.answer(BtnCancel);
    EXPECT_FALSE(producao::FinalizarItem(dm()));
    EXPECT_EQ(movimentos(), 0);
    EXPECT_EQ(statusItem(1), "1");

    // No keeps the recorded consumption: material 10 leaves with 1 although the standard is 2. The
    // product's cost follows from that: (1 × 5 + 0 × 0) / 1 = 5. The sector also stays as it was,
    // in progress, while the item is finished.
    dialogs.answer(BtnNo);
    dialogs.answer(BtnNo);
    ASSERT_TRUE(producao::FinalizarItem(dm()));
    EXPECT_DOUBLE_EQ(valor("SELECT SUM(saida_fisico) FROM estoque_movimento WHERE id_produto = 10 AND id < 1000").toDouble(), 1);
    EXPECT_DOUBLE_EQ(valor("SELECT saida_uni_financeiro FROM estoque_movimento WHERE id_produto = 11 AND id < 1000").toDouble(), 0);
    EXPECT_DOUBLE_EQ(valor("SELECT entrada_uni_financeiro FROM estoque_movimento WHERE id_produto = 1 AND id < 1000").toDouble(), 5);
    EXPECT_EQ(valor("SELECT status FROM mrp_mec_setores WHERE id_item_producao = 1").toString(), "1");
}

TEST_F(ControleTest, AnItemWithoutMaterialsPostsOnlyItsEntryAtZero)
{
    item(1, 1, 1, 4, "1", "L1");
    producao::AbrirDetalhes(dm(), 1);
    ASSERT_TRUE(producao::FinalizarItem(dm()));
    // With no materials below standard and no open sectors there is nothing to ask, so no answer
    // is queued.
    EXPECT_TRUE(dialogs.shown().empty());
    ASSERT_EQ(movimentos(), 1);
    EXPECT_DOUBLE_EQ(valor("SELECT entrada_fisico FROM estoque_movimento WHERE id_produto = 1").toDouble(), 4);
    EXPECT_DOUBLE_EQ(valor("SELECT entrada_uni_financeiro FROM estoque_movimento WHERE id_produto = 1").toDouble(), 0);
}

TEST_F(ControleTest, AFailingPostingLeavesNoMovementAndTheItemInProduction)
{
    item(1, 1, 1, 1, "1", "L1");
    materialItem(1, 10, "S", 1, 1);
    materialItem(1, 11, "S", 1, 1);
    // The product's entry is refused by the server after both exits were written.
    sql("CREATE TRIGGER recusa_entrada BEFORE INSERT ON estoque_movimento FOR EACH ROW "
        "BEGIN IF NEW.lote_tipo = 'A' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'entrada recusada'; END IF; END");
    producao::AbrirDetalhes(dm(), 1);
    // The user sees the reason in a message first; SilentAbort then unwinds the caller without a
    // second one. The two exits already written must disappear with the refused entry, which holds
    // only if all postings and the status change share one transaction.
    EXPECT_THROW(producao::FinalizarItem(dm()), zel::ui::SilentAbort);
    EXPECT_TRUE(dialogs.lastText().startsWith("Não gerar o estoque. Motivo: ")) << dialogs.lastText().toStdString();
    EXPECT_EQ(movimentos(), 0);
    EXPECT_EQ(statusItem(1), "1");
    EXPECT_TRUE(valor("SELECT data_fim FROM mrp_mec_oproducao_itens WHERE id = 1").isNull());
}

TEST_F(ControleTest, AConnectionDroppedHalfWayLeavesAllOrNothing)
{
    item(1, 1, 1, 1, "1", "L1");
    materialItem(1, 10, "S", 1, 1);
    materialItem(1, 11, "S", 1, 1);
    producao::AbrirDetalhes(dm(), 1);
    // Taken before the thread starts, because the other session needs this id to watch the
    // server's process list and to kill the right connection.
    const qlonglong sessao = valor("SELECT CONNECTION_ID()").toLongLong();
    const zel::db::ConnectionParams params = zel::db::Connection::shared().params();
    // Another station holds the product row: the entry's balance trigger waits on it after both
    // exits were written, and the session is killed while it waits.
    std::atomic<bool> travado{false}, feito{false};
    std::thread outra([&] {
        {
            zel::db::Connection c(QStringLiteral("producao_outra"));
            c.setParams(params);
            c.open();
            c.beginTransaction();
            // FOR UPDATE locks the product row until this transaction ends. The flag is set only
            // after the lock is held; set earlier, finishing could run through before there was
            // anything to wait for.
            zel::db::Query::execute(QStringLiteral("SELECT id FROM materia_prima WHERE id = 1 FOR UPDATE"), {}, c);
            travado = true;
            // Up to 200 polls of 25 ms, about five seconds, until the main session shows a lock
            // wait. The kill follows even if no wait was seen, so the test cannot hang here, and
            // the check at the end allows for both outcomes.
            for (int i = 0; i < 200; ++i) {
                const int esperando = zel::db::Query::scalar(
                    QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = :id AND STATE LIKE '%lock%'"),
                    {{QStringLiteral("id"), sessao}}, c).toInt();
                if (esperando > 0)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
            zel::db::Query::execute(QStringLiteral("KILL CONNECTION %1").arg(sessao), {}, c);
            // Comes after the kill: releasing the row first would let the waiting entry go on and
            // finish normally.
            c.rollback();
            c.close();
        }
        feito = true;
    });
    while (!travado)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    bool terminou = false;
    // How the broken connection is reported does not matter, so an exception simply counts as not
    // finished. The verdict comes from the tables, read after the other thread has ended.
    try {
        terminou = producao::FinalizarItem(dm());
    } catch (const std::exception&) {
    }
    outra.join();
    const int n = movimentos();
    // Either outcome is accepted, but not a mixture: three movements with a finished item, or none
    // with the item still in production.
    if (terminou) {
        EXPECT_EQ(n, 3);
        EXPECT_EQ(statusItem(1), "2");
    } else {
        EXPECT_EQ(n, 0);
        EXPECT_EQ(statusItem(1), "1");
    }
}

TEST_F(ControleTest, CancellingAskSetsTheStatusAndTouchesNothingElse)
{
    item(1, 1, 1, 1, "1", "L1");
    materialItem(1, 10, "S", 1, 0.5);
    setorItem(1, "Corte", "1");
    producao::AbrirDetalhes(dm(), 1);
    dialogs.answer(BtnNo);
    EXPECT_FALSE(producao::CancelarItem(dm()));
    EXPECT_EQ(statusItem(1), "1");
    dialogs.answer(BtnYes);
    EXPECT_TRUE(producao::CancelarItem(dm()));
    EXPECT_EQ(dialogs.shown().back().caption, "Confirmação de Cancelamento");
    EXPECT_EQ(dialogs.shown().back().text, "Você tem certeza que deseja cancelar esta produção?");
    // Only the item's status changes. There is no end date, no stock posting, and neither the half
    // unit already consumed nor the sector in progress is touched.
    EXPECT_EQ(statusItem(1), "3");
    EXPECT_TRUE(valor("SELECT data_fim FROM mrp_mec_oproducao_itens WHERE id = 1").isNull());
    EXPECT_EQ(movimentos(), 0);
    EXPECT_DOUBLE_EQ(valor("SELECT quantidade FROM mrp_mec_materia_prima WHERE id_item_producao = 1").toDouble(), 0.5);
    EXPECT_EQ(valor("SELECT status FROM mrp_mec_setores WHERE id_item_producao = 1").toString(), "1");
}

TEST_F(ControleTest, ButtonsFollowTheItemAndSectorStatus)
{
    struct CasoItem {
        const char* status;
        bool inicializar, cancelar, finalizar, paginas;
    };
    // A waiting item can only be started, and one in production offers everything except starting.
    // Finished (2) and cancelled (3) are final and offer nothing.
    for (const CasoItem& c : {CasoItem{"0", true, false, false, false}, CasoItem{"1", false, true, true, true},
                              CasoItem{"2", false, false, false, false}, CasoItem{"3", false, false, false, false}}) {
        const producao::BotoesItem b = producao::BotoesDoItem(c.status);
        EXPECT_EQ(b.inicializar, c.inicializar) << c.status;
        EXPECT_EQ(b.cancelar, c.cancelar) << c.status;
        EXPECT_EQ(b.finalizar, c.finalizar) << c.status;
        EXPECT_EQ(b.paginas, c.paginas) << c.status;
    }
    struct CasoSetor {
        const char* status;
        bool iniciar, finalizar, cancelar;
    };
    // Unlike an item, a sector that is still waiting can already be cancelled.
    for (const CasoSetor& c : {CasoSetor{"0", true, false, true}, CasoSetor{"1", false, true, true},
                               CasoSetor{"2", false, false, false}, CasoSetor{"3", false, false, false}}) {
        const producao::BotoesSetor b = producao::BotoesDoSetor(c.status);
        EXPECT_EQ(b.iniciar, c.iniciar) << c.status;
        EXPECT_EQ(b.finalizar, c.finalizar) << c.status;
        EXPECT_EQ(b.cancelar, c.cancelar) << c.status;
    }
}

TEST_F(ControleTest, SectorActionsMoveThroughTheirStatesAndKeepTheCursor)
{
    item(1, 1, 1, 1, "1", "L1");
    setorItem(1, "Corte", "0");
    setorItem(1, "Pintura", "0");
    producao::AbrirDetalhes(dm(), 1);
    DataSet& st = *dm().CDS_DetalhesSetores;
    // The action applies to the current row. Pintura is chosen because it was added second: if the
    // dataset returned to its first row after the change, the sector name check below would fail.
    ASSERT_TRUE(st.locate("setor", "Pintura"));
    const QDate d(2026, 5, 1);
    producao::AplicarAcaoSetor(dm(), producao::AcaoSetor::Iniciar, d);
    EXPECT_EQ(st.value("setor").toString(), "Pintura");
    EXPECT_EQ(st.value("status").toString(), "1");
    EXPECT_EQ(st.value("data_inicio").toDate(), d);
    producao::AplicarAcaoSetor(dm(), producao::AcaoSetor::Finalizar, d.addDays(2));
    EXPECT_EQ(st.value("f_status").toString(), "Finalizado");
    EXPECT_EQ(st.value("data_fim").toDate(), d.addDays(2));
    producao::AplicarAcaoSetor(dm(), producao::AcaoSetor::Cancelar, d);   // finished: stays
    EXPECT_EQ(st.value("status").toString(), "2");
    ASSERT_TRUE(st.locate("setor", "Corte"));
    // Cancelling straight from waiting skips the start, so the start date stays empty.
    producao::AplicarAcaoSetor(dm(), producao::AcaoSetor::Cancelar, d);
    EXPECT_EQ(st.value("f_status").toString(), "Cancelado");
    EXPECT_TRUE(st.value("data_inicio").isNull());
}

TEST_F(ControleTest, IndividualConsumptionAndAddedRowsAreChecked)
{
    item(1, 1, 1, 1, "1", "L1");
    materialItem(1, 10, "S", 2, 0.5);
    producao::AbrirDetalhes(dm(), 1);
    DataSet& mp = *dm().CDS_DetalhesMateriaPrima;
    // Blank text, letters and two commas are refused alike and leave the quantity alone, which the
    // next success confirms: the typed amount is added to the recorded one, 0.5 + 1.25 = 1.75.
    for (const char* t : {"", "abc", "1,2,3"}) {
        dialogs.clear();
        EXPECT_FALSE(producao::BaixaIndividual(dm(), t)) << t;
        EXPECT_EQ(dialogs.lastText(), "Campos (Quantidade baixa) devem estar preenchidos antes de salvar!");
    }
    ASSERT_TRUE(producao::BaixaIndividual(dm(), "1,25"));
    EXPECT_DOUBLE_EQ(mp.value("quantidade").toDouble(), 1.75);

    dialogs.clear();
    // The appended record stays in edit after the refusal, so the values below are set on that
    // same record and the second save can succeed.
    mp.append();
    EXPECT_FALSE(producao::SalvarMaterialAdicional(dm(), ""));
    EXPECT_EQ(dialogs.lastText(), "Campos (Materia Prima, Quantidade) devem estar preenchidos antes de salvar!");
    mp.setValue("id_materiaprima", 11);
    mp.setValue("quantidade", 3);
    ASSERT_TRUE(producao::SalvarMaterialAdicional(dm(), "3"));
    // An added material is marked "N" and has a standard quantity of 0, so its full consumption of
    // 3 shows up as additional.
    EXPECT_EQ(valor("SELECT original FROM mrp_mec_materia_prima WHERE id_materiaprima = 11").toString(), "N");
    EXPECT_DOUBLE_EQ(valor("SELECT quantidade_original FROM mrp_mec_materia_prima WHERE id_materiaprima = 11").toDouble(), 0);
    ASSERT_TRUE(mp.locate("id_materiaprima", 11));
    EXPECT_EQ(mp.value("f_tipo").toString(), "Adicional");
    EXPECT_DOUBLE_EQ(mp.value("quantidade_adicional").toDouble(), 3);

    DataSet& st = *dm().CDS_DetalhesSetores;
    dialogs.clear();
    st.append();
    EXPECT_FALSE(producao::SalvarSetorAdicional(dm()));
    EXPECT_EQ(dialogs.lastText(), "Campos (Setor) devem estar preenchidos antes de salvar!");
    st.setValue("setor", "Embalagem");
    ASSERT_TRUE(producao::SalvarSetorAdicional(dm()));
    // One value covers two facts: the sector is not from the product's sheet (N) and it starts out
    // waiting (0).
    EXPECT_EQ(valor("SELECT CONCAT(original, status) FROM mrp_mec_setores WHERE setor = 'Embalagem'").toString(), "N0");
}

TEST_F(ControleTest, TheProductionListShowsOnlyStartedOrWaitingItemsOfApprovedOrders)
{
    produto(2, "0002", "Cadeira");
    ordem(2, "1");
    ordem(3, "4");
    item(1, 1, 1, 1, "0", "A", QDate(2026, 1, 10));
    item(2, 1, 2, 1, "1", "B", QDate(2026, 1, 20));
    item(3, 1, 1, 1, "2", "C", QDate(2026, 1, 10));
    item(4, 2, 1, 1, "0", "D", QDate(2026, 1, 10));   // order not approved
    item(5, 3, 1, 1, "1", "E", QDate(2026, 1, 10));   // order finished
    producao::CriteriosListaProducao c;
    // Captures the criteria by reference, so each call builds the filter from their current
    // values. The ids are sorted because the list's own order is not what is checked here.
    auto abrir = [&] {
        const producao::TFiltro_SQL f = producao::MontarFiltroListaProducao(c);
        EXPECT_TRUE(f.F_Retorno) << f.mensagem.toStdString();
        dm().AbrirListaProducao(f.F_sql_filtro, f.parametros);
        QList<int> ids;
        for (int r = 0; r < dm().CDS_ListaProducao->recordCount(); ++r)
            ids << dm().CDS_ListaProducao->valueAt(r, "id").toInt();
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(abrir(), (QList<int>{1, 2}));
    // Of the two listed items only item 2, due on 20/01, falls between the 15th and the 31st.
    // Switching the flag off later is enough to drop the condition, although the dates remain
    // filled in.
    c.prazo = true;
    c.data1 = "15/01/2026";
    c.data2 = "31/01/2026";
    EXPECT_EQ(abrir(), (QList<int>{2}));
    c.prazo = false;
    c.produto = true;
    c.nomeProduto = "Mesa";
    c.idProduto = 1;
    EXPECT_EQ(abrir(), (QList<int>{1}));

    // The name decides whether the product filter counts as filled: idProduto is still 1 and the
    // filter is refused all the same.
    c.nomeProduto.clear();
    EXPECT_EQ(producao::MontarFiltroListaProducao(c).mensagem, "Preencha o campo Produto para filtrar");
    c.produto = false;
    c.prazo = true;
    // A well-formed date that is not in the calendar is refused with a message instead of reaching
    // the SQL.
    c.data1 = "31/02/2024";
    EXPECT_EQ(producao::MontarFiltroListaProducao(c).mensagem, "Prazo de Entrega é inválido");
}
