#include "nota_fixture.h"

#include "app/util_sequencias.h"
#include "platform/dialogs/dialogs.h"
#include "support/idas_e_voltas.h"

#include <QThread>
#include <atomic>
#include <thread>

using zel::db::DataSet;
using zel::db::Query;

namespace nota_test {

DataSet& notaNova()
{
    DataSet& n = *DMManutencaoFiscal().cdsNotaFiscal;
    n.setParam("NFE_ID", -1);
    n.close();
    n.open();
    n.insert();
    return n;
}

TEST_F(NotaFiscalTest, NewNoteWithoutParameterRowGetsOnlyItsOwnDefaults)
{
    DataSet& n = notaNova();
    EXPECT_EQ(n.value("NFE_STATUS").toString(), "A");
    EXPECT_EQ(n.field("NFE_DEMI").asDate(), QDate::currentDate());
    EXPECT_EQ(n.field("NFE_HEMI").asDate(), QDate::currentDate());
    EXPECT_EQ(n.value("NFE_TIPO_CADASTRO").toString(), "M");
    for (const char* c : {"NFE_POSSUI_RETENCAO", "NFE_RETTRANSP_VSERV_POSSUI", "NFE_VOL_POSSUI", "NFE_ENVIO_DPEC",
                          "NFE_ENT_ENDERECO", "NFE_RET_ENDERECO", "NFE_EXTEPORANEA", "NFE_CONSUMO_C500"})
        EXPECT_EQ(n.value(c).toString(), "N") << c;
    for (const char* c : {"NFE_CFOP", "NFE_MOD", "NFE_SERIE", "NFE_TPNF", "NFE_INDPAG", "NFE_IDDEST", "NFE_ID"})
        EXPECT_TRUE(n.field(c).isNull()) << c;
}

TEST_F(NotaFiscalTest, NewNoteCopiesTheParameterDefaultsAndEmptyIntegersAsZero)
{
    parametros();
    DataSet& n = notaNova();
    EXPECT_EQ(n.value("NFE_CFOP").toInt(), 5102);
    EXPECT_EQ(n.value("NFE_INDPAG").toInt(), 1);
    EXPECT_EQ(n.field("NFE_MOD").asString(), "55");
    EXPECT_EQ(n.field("NFE_SERIE").asString().trimmed(), "2");
    EXPECT_EQ(n.value("NFE_TPNF").toInt(), 1);
    EXPECT_EQ(n.value("NFE_IDDEST").toInt(), 2);
    EXPECT_EQ(n.value("NFE_INDFINAL").toInt(), 1);
    EXPECT_EQ(n.value("NFE_TRANSP_MODFRETE").toInt(), 9);
    EXPECT_FALSE(n.field("NFE_INDPRES").isNull());
    EXPECT_EQ(n.value("NFE_INDPRES").toInt(), 0);
    EXPECT_EQ(n.value("NFE_STATUS").toString(), "A");
}

TEST_F(NotaFiscalTest, RequiredColumnsCarryTheLabelsTheSaveNames)
{
    DataSet& n = notaNova();
    const std::pair<const char*, const char*> obrigatorios[] = {
        {"NFE_SERIE", "Série"},           {"NFE_CFOP", "Natureza da Operação"}, {"NFE_INDPAG", "Forma de Pagamento"},
        {"NFE_MOD", "Modelo"},            {"NFE_DEMI", "Data de Emissão"},       {"NFE_TPNF", "Tipo de Operação"},
        {"NFE_TPEMIS", "Tipo de Emissão"}, {"NFE_FINNFE", "Finalidade de Emissão"}, {"NFE_PRT_ID", "Participante"},
        {"NFE_TRANSP_MODFRETE", "Tipo de Transporte"}, {"NFE_IDDEST", "Destino da Operação"},
        {"NFE_INDFINAL", "Consumidor Final?"}};
    for (const auto& [col, rotulo] : obrigatorios) {
        EXPECT_TRUE(n.field(col).required()) << col;
        EXPECT_EQ(n.field(col).displayLabel(), QString::fromUtf8(rotulo)) << col;
    }
    EXPECT_FALSE(n.field("NFE_NNF").required());
    EXPECT_EQ(n.field("NFE_NNF").displayLabel(), "Número");
    EXPECT_EQ(n.field("NOME_VENDEDOR").displayLabel(), "Vendedor");
    // Without the parameter defaults the post is refused and nothing is written.
    n.setValue("NFE_PRT_ID", 10);
    EXPECT_THROW(n.post(), zel::db::DbError);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 0);

    DataSet& i = *DMManutencaoFiscal().cdsNotaFiscalItem;
    i.close();
    i.open();
    for (const char* col : {"NFI_PRD_ID", "NFI_NCM", "NFI_CFOP", "NFI_UCOM", "NOME"})
        EXPECT_TRUE(i.field(col).required()) << col;
    EXPECT_EQ(i.field("NFI_PRD_ID").displayLabel(), "Produto/Serviço");
    EXPECT_EQ(i.field("CODIGO").displayLabel(), "Cód. Produto");
}

TEST_F(NotaFiscalTest, PostTakesTheKeyOnceAndFillsTheBookDateOnlyWhenEmpty)
{
    parametros();
    DataSet& n = notaNova();
    n.setValue("NFE_PRT_ID", 10);
    n.setValue("NFE_DEMI", QDate(2026, 5, 4));
    n.post();
    const int id = n.value("NFE_ID").toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(scalar("SELECT NFE_DATA_REGISTRO FROM NOTA_FISCAL WHERE NFE_ID = :I", {{"I", id}}).toDate(),
              QDate(2026, 5, 4));
    n.edit();
    n.setValue("NFE_DATA_REGISTRO", QDate(2026, 6, 1));
    n.setValue("NFE_DEMI", QDate(2026, 5, 5));
    n.post();
    EXPECT_EQ(n.value("NFE_ID").toInt(), id);
    EXPECT_EQ(scalar("SELECT NFE_DATA_REGISTRO FROM NOTA_FISCAL WHERE NFE_ID = :I", {{"I", id}}).toDate(),
              QDate(2026, 6, 1));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 1);
    // The display columns are never written back, the note's own columns are.
    n.setParam("NFE_ID", id);
    n.close();
    n.open();
    ASSERT_EQ(n.recordCount(), 1);
    EXPECT_EQ(n.value("NOME").toString(), "Cliente SP");
    EXPECT_EQ(n.value("CFO_DESCRICAO").toString(), "Venda de mercadoria");
}

TEST_F(NotaFiscalTest, EditingSelectMissesANoteWhoseParticipantIsGone)
{
    nota(50, "A", 1, 10);
    nota(51, "A", 1, 99);
    DataSet& n = *DMManutencaoFiscal().cdsNotaFiscal;
    n.setParam("NFE_ID", 50);
    n.close();
    n.open();
    EXPECT_EQ(n.recordCount(), 1);
    n.setParam("NFE_ID", 51);
    n.close();
    n.open();
    EXPECT_EQ(n.recordCount(), 0);
}

TEST_F(NotaFiscalTest, ItemTotalFormulaTreatsEmptyValuesAsZero)
{
    struct Caso {
        const char* nome;
        QVariantMap valores;
        double total;
    };
    const Caso casos[] = {
        {"every group",
         {{"NFI_VPROD", 100.0}, {"NFI_VDESC", 10.0}, {"NFI_ICMS_VICMSST", 5.0}, {"NFI_VFRETE", 2.0}, {"NFI_VSEG", 1.0},
          {"NFI_VOUTRO", 1.0}, {"NFI_II_VII", 0.0}, {"NFI_IPI_VIPI", 3.0}, {"NFI_ISSQN_VISSQN", 0.0}},
         102.00},
        {"all empty", {}, 0.0},
        // A service adds its value, not its ISSQN; goods never carry an ISSQN.
        {"service with ISSQN",
         {{"NFI_VPROD", 200.0}, {"NFI_ISSQN_VISSQN", 10.0}, {"NFI_VDESC", 0.3}, {"NFI_TIPO_TRIBUTACAO", 1}},
         199.7},
        {"goods with an ISSQN amount", {{"NFI_VPROD", 200.0}, {"NFI_ISSQN_VISSQN", 10.0}}, 200.0},
        {"import tax", {{"NFI_VPROD", 50.5}, {"NFI_II_VII", 7.25}}, 57.75},
        // Each amount at cents as the NF-e writes it: 2.68 + 1.01.
        {"half cents", {{"NFI_VPROD", 2.675}, {"NFI_IPI_VIPI", 1.005}}, 3.69},
        {"exempted ICMS", {{"NFI_VPROD", 100.0}, {"NFI_ICMS_VICMSDESON", 7.0}}, 93.0},
    };
    nota(1);
    int id = 100;
    for (const Caso& c : casos) {
        ++id;
        item(id, 1, id, 1, c.valores);
        DataSet& i = *DMManutencaoFiscal().cdsNotaFiscalItem;
        i.setParam("NFI_ID", id);
        i.close();
        i.open();
        ASSERT_EQ(i.recordCount(), 1) << c.nome;
        EXPECT_NEAR(i.value("NFI_VALOR_CALCULADO_TOTAL").toDouble(), c.total, 1e-9) << c.nome;
    }
}

TEST_F(NotaFiscalTest, NoteTotalsSumTheItemsAndServiceTotalsOnlyServiceItems)
{
    nota(1);
    nota(2);
    item(1, 1, 1, 1,
         {{"NFI_VPROD", 100.0}, {"NFI_VDESC", 10.0}, {"NFI_ICMS_VICMSST", 5.0}, {"NFI_VFRETE", 2.0}, {"NFI_VSEG", 1.0},
          {"NFI_VOUTRO", 1.0}, {"NFI_IPI_VIPI", 3.0}, {"NFI_ICMS_VBC", 100.0}, {"NFI_ICMS_VICMS", 18.0},
          {"NFI_TIPO_TRIBUTACAO", 0}});
    item(2, 1, 2, 3,
         {{"NFI_VPROD", 300.0}, {"NFI_ISSQN_VBC", 300.0}, {"NFI_ISSQN_VISSQN", 15.0}, {"NFI_TIPO_TRIBUTACAO", 1}});
    DataSet& n = *DMManutencaoFiscal().cdsNotaFiscal;
    n.setParam("NFE_ID", 1);
    n.close();
    n.open();
    ASSERT_EQ(n.recordCount(), 1);
    // The service's value counts once, as vServ: its ISSQN is no part of the note total.
    EXPECT_DOUBLE_EQ(n.value("cNFE_vNF").toDouble(), 102.0 + 300.0);
    EXPECT_DOUBLE_EQ(n.value("cNFE_vProd").toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(n.value("cNFE_vICMS").toDouble(), 18.0);
    EXPECT_DOUBLE_EQ(n.value("cNFE_vST").toDouble(), 5.0);
    EXPECT_DOUBLE_EQ(n.value("cNFE_ISS_vServ").toDouble(), 300.0);
    EXPECT_DOUBLE_EQ(n.value("cNFE_ISS_vISS").toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(scalar("SELECT NFE_VALOR_TOTAL FROM VIEW_NOTA_FISCAL WHERE NFE_ID = 1").toDouble(), 402.0);

    // A note without items shows zero everywhere.
    n.setParam("NFE_ID", 2);
    n.close();
    n.open();
    ASSERT_EQ(n.recordCount(), 1);
    for (const char* c : {"cNFE_vNF", "cNFE_vProd", "cNFE_vBC", "cNFE_ISS_vServ", "cNFE_ISS_vISSRet"}) {
        EXPECT_FALSE(n.field(c).isNull()) << c;
        EXPECT_EQ(n.value(c).toDouble(), 0.0) << c;
    }
    EXPECT_EQ(scalar("SELECT NFE_VALOR_TOTAL FROM VIEW_NOTA_FISCAL WHERE NFE_ID = 2").toDouble(), 0.0);
}

TEST_F(NotaFiscalTest, NewItemDefaultsAndNumbersAfterTheHighestStored)
{
    nota(7);
    DataSet& i = itemNovoDaNota(7);
    EXPECT_EQ(i.value("NFI_NITEM").toInt(), 1);
    EXPECT_EQ(i.value("NFI_ATUALIZAR_ESTOQUE").toString(), "S");
    EXPECT_EQ(i.value("NFI_CALCULO_AUTOMATICO").toString(), "S");
    EXPECT_EQ(i.value("NFI_INDTOT").toInt(), 1);
    EXPECT_TRUE(i.field("NFI_NFE_ID").isNull());   // the editor sets it
    i.cancel();

    item(901, 7, 1);
    item(902, 7, 2);
    item(903, 7, 5);
    i.insert();
    EXPECT_EQ(i.value("NFI_NITEM").toInt(), 6);
    preencherItem(i, 7);
    i.post();
    EXPECT_GT(i.value("NFI_ID").toInt(), 0);
    EXPECT_EQ(scalar("SELECT NFI_NITEM FROM NOTA_FISCAL_ITEM WHERE NFI_ID = :I", {{"I", i.value("NFI_ID")}}).toInt(), 6);
}

// Two editors opened the same note: the one saving second finds its number taken and, inside its
// save, takes the next free one instead of storing a duplicate. The note's lock and the number's
// check are one read; without the note's row to lock (an item of a note since deleted) the number
// is still checked and, taken, replaced.
TEST_F(NotaFiscalTest, ItemNumberTakenMeanwhileIsReplacedInsideTheSave)
{
    const struct {
        const char* caso;
        bool comNota;
        int nota, numero, itens;
    } casos[] = {{"nota gravada", true, 8, 3, 3}, {"nota sem linha", false, 7, 1, 2}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        if (k.comNota) {
            nota(k.nota);
            item(900 + k.nota * 10, k.nota, 1);
        }
        DataSet& i = itemNovoDaNota(k.nota);
        if (k.comNota)
            ASSERT_EQ(i.value("NFI_NITEM").toInt(), 2);
        i.setValue("NFI_NITEM", 2);
        item(901 + k.nota * 10, k.nota, 2);   // the other user's item
        preencherItem(i, k.nota);
        zel::db::runUnit(zel::db::Connection::shared(), [&] { i.post(); });
        EXPECT_EQ(i.value("NFI_NITEM").toInt(), k.numero);
        EXPECT_EQ(scalar("SELECT COUNT(DISTINCT NFI_NITEM) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = :n", {{"n", k.nota}})
                      .toInt(),
                  k.itens);
    }
}

// A new item's locking read brings the product's flags for the grid check, and locks the note but
// not the product: another clerk can change the product while the save's unit is open.
TEST_F(NotaFiscalTest, TheNewItemsLockReadBringsTheProductWithoutLockingIt)
{
    nota(8);
    exec("UPDATE materia_prima SET PTR_UTILIZAR_GRADE = 'S', controlar_lote = 'S', PTR_GRD_ID = 3 WHERE id = 1");
    zel::db::Connection outra(QStringLiteral("balconista_do_produto"));
    outra.setParams(zel::db::Connection::shared().params());
    outra.open();
    Query::execute("SET SESSION innodb_lock_wait_timeout = 1", {}, outra);
    const struct {
        const char* linha;
        const char* escrita;
        bool livre;
    } casos[] = {{"produto", "UPDATE materia_prima SET nome = 'Parafuso longo' WHERE id = 1", true},
                 {"nota", "UPDATE NOTA_FISCAL SET NFE_NNF = NFE_NNF WHERE NFE_ID = 8", false}};
    int leituras = 0;
    DMManutencaoFiscal().ProdutoDoItemNovoLido = [&](const TDMManutencaoFiscal::ProdutoGrade& p) {
        ++leituras;
        EXPECT_TRUE(p.grade);
        EXPECT_TRUE(p.lote);
        EXPECT_EQ(p.gradeId, 3);
        for (const auto& k : casos) {
            bool livre = true;
            try {
                Query::execute(QString::fromLatin1(k.escrita), {}, outra);
            } catch (const zel::db::DbError& e) {
                livre = false;
                EXPECT_EQ(e.code(), 1205) << k.linha;
            }
            EXPECT_EQ(livre, k.livre) << k.linha;
        }
    };
    DataSet& i = itemNovoDaNota(8);
    preencherItem(i, 8);
    zel::db::runUnit(zel::db::Connection::shared(), [&] { i.post(); });
    DMManutencaoFiscal().ProdutoDoItemNovoLido = nullptr;
    outra.close();
    EXPECT_EQ(leituras, 1);
    EXPECT_EQ(scalar("SELECT nome FROM materia_prima WHERE id = 1").toString(), "Parafuso longo");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = 8").toInt(), 1);
}

TEST_F(NotaFiscalTest, TwoConnectionsAddingItemsToOneNoteGetDistinctNumbers)
{
    nota(9);
    const zel::db::ConnectionParams params = zel::db::Connection::shared().params();
    constexpr int porUsuario = 15;
    std::atomic<int> falhas{0};
    auto usuario = [&](int base) {
        try {
            zel::db::Connection c(QStringLiteral("usuario_%1").arg(base));
            c.setParams(params);
            c.open();
            for (int k = 0; k < porUsuario; ++k)
                zel::db::runUnit(c, [&] {
                    const int numero = DMManutencaoFiscal().ReservarItemNotaFiscal(9, c);
                    DMManutencaoFiscal().sqlNotaFiscalItemInserir(
                        {{"NFI_ID", base + k}, {"NFI_NFE_ID", 9}, {"NFI_NITEM", numero}, {"NFI_PRD_ID", 1}}, c);
                    QThread::msleep(2);   // hold the lock a little, so the other user waits on it
                });
            c.close();
        } catch (const std::exception&) {
            ++falhas;
        }
    };
    DMManutencaoFiscal();   // made on this thread
    std::thread a(usuario, 1000);
    std::thread b(usuario, 2000);
    a.join();
    b.join();
    EXPECT_EQ(falhas.load(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = 9").toInt(), 2 * porUsuario);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT NFI_NITEM) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = 9").toInt(),
              2 * porUsuario);
    EXPECT_EQ(scalar("SELECT MAX(NFI_NITEM) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = 9").toInt(), 2 * porUsuario);
}

// A note's items saved as one unit of work: the key of each from its sequence, the numbers reserved
// once (the note stays locked until the unit ends), each item inserted; every statement is kept
// prepared on the session, so an item costs its key's and its insert's round trips alone, and a
// reservation one statement with no savepoint around it.
TEST_F(NotaFiscalTest, ItemsOfANoteSavedInOneUnitCostTwoRoundTripsEach)
{
    nota(40);
    zel::db::Connection& c = zel::db::Connection::shared();
    auto& dm = DMManutencaoFiscal();
    auto salvar = [&](int numero) {
        const int id = TUtil::GetSequence("gen_nota_fiscal_item_id", false, c);
        dm.sqlNotaFiscalItemInserir({{"NFI_ID", id}, {"NFI_NFE_ID", 40}, {"NFI_NITEM", numero}, {"NFI_PRD_ID", 1}}, c);
    };
    // The session's first save prepares the statements.
    zel::db::runUnit(c, [&] { salvar(dm.ReservarItemNotaFiscal(40, c)); });

    constexpr int itens = 25;
    int reserva = -1;
    const int antes = zeltest::idasEVoltas(c);
    zel::db::runUnit(c, [&] {
        const int r0 = zeltest::idasEVoltas(c);
        const int primeiro = dm.ReservarItemNotaFiscal(40, c);
        reserva = zeltest::idasEVoltas(c) - r0 - 1;
        EXPECT_EQ(primeiro, 2);
        for (int k = 0; k < itens; ++k)
            salvar(primeiro + k);
    });
    const int unidade = zeltest::idasEVoltas(c) - antes - 1;
    EXPECT_LE(reserva, 1);   // the kept statement's execution alone
    EXPECT_LE(unidade - reserva - 2, 2 * itens + 4) << unidade;   // beside the unit's start and end
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT NFI_NITEM) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = 40").toInt(), itens + 1);
    EXPECT_EQ(scalar("SELECT MAX(NFI_NITEM) FROM NOTA_FISCAL_ITEM WHERE NFI_NFE_ID = 40").toInt(), itens + 1);
}

// The note's lock orders two users' reservations: the second, asking while the first user's unit
// holds it, waits for that unit to end and numbers after the item it stored. A note without items
// starts at 1, and so does one that does not exist.
TEST_F(NotaFiscalTest, ReservationWaitsForTheOtherUsersUnitAndNumbersAfterItsItem)
{
    nota(41);
    item(4101, 41, 1);
    nota(42);
    zel::db::Connection& a = zel::db::Connection::shared();
    auto& dm = DMManutencaoFiscal();
    EXPECT_EQ(zel::db::unit(a, [&] { return dm.ReservarItemNotaFiscal(42, a); }), 1);
    EXPECT_EQ(zel::db::unit(a, [&] { return dm.ReservarItemNotaFiscal(999, a); }), 1);

    const zel::db::ConnectionParams params = a.params();
    std::atomic<int> sessaoOutro{0}, numeroOutro{0};
    std::thread outro;
    zel::db::runUnit(a, [&] {
        const int n = dm.ReservarItemNotaFiscal(41, a);
        EXPECT_EQ(n, 2);
        dm.sqlNotaFiscalItemInserir({{"NFI_ID", 4102}, {"NFI_NFE_ID", 41}, {"NFI_NITEM", n}, {"NFI_PRD_ID", 1}}, a);
        outro = std::thread([&] {
            zel::db::Connection b("reserva_outro_usuario");
            b.setParams(params);
            b.open();
            sessaoOutro = zel::db::Query::scalar("SELECT CONNECTION_ID()", {}, b).toInt();
            numeroOutro = zel::db::unit(b, [&] { return dm.ReservarItemNotaFiscal(41, b); });
            b.close();
        });
        // Until the other user's reservation is running: it cannot end while this unit is open.
        bool esperando = false;
        for (int vez = 0; vez < 2500 && !esperando; ++vez) {
            esperando = sessaoOutro.load() > 0 &&
                        zel::db::Query::scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = :ID "
                                               "AND INFO LIKE '%FOR UPDATE%'",
                                               {{"ID", sessaoOutro.load()}}, a)
                                .toInt() == 1;
            if (!esperando)
                QThread::msleep(2);
        }
        EXPECT_TRUE(esperando);
        EXPECT_EQ(numeroOutro.load(), 0);
    });
    outro.join();
    EXPECT_EQ(numeroOutro.load(), 3);
}

TEST_F(NotaFiscalTest, InsertStatementBindsEveryListedColumnAndRefusesOthers)
{
    nota(20);
    EXPECT_EQ(scalar("SELECT NFE_MOD FROM NOTA_FISCAL WHERE NFE_ID = 20").toString(), "55");
    // Columns left out of the statement keep the table's defaults; listed ones not given are NULL.
    EXPECT_EQ(scalar("SELECT COALESCE(NFE_CONSUMO_C500, 'x') FROM NOTA_FISCAL WHERE NFE_ID = 20").toString(), "N");
    EXPECT_EQ(scalar("SELECT COALESCE(NFE_POSSUI_RETENCAO, 'x') FROM NOTA_FISCAL WHERE NFE_ID = 20").toString(), "x");
    EXPECT_THROW(DMManutencaoFiscal().sqlNotaFiscalInserir({{"NFE_ID", 21}, {"NFE_SUBSERIE", "1"}}), zel::db::DbError);
    EXPECT_THROW(DMManutencaoFiscal().sqlNotaFiscalItemInserir({{"NFI_ID", 1}, {"NFI_COMISSAO", 1.0}}),
                 zel::db::DbError);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL").toInt(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM").toInt(), 0);
    // One item number per note: a second item 1 is refused by the table.
    item(1, 20, 1);
    EXPECT_THROW(item(2, 20, 1), zel::db::DbError);
}

} // namespace nota_test
