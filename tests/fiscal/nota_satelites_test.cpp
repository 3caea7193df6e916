#include "nota_fixture.h"

#include "nfe_model/nfe.h"
#include "platform/dialogs/dialogs.h"

#include <optional>

using zel::db::DataSet;

namespace {

void grade(DataSet& g, const QList<QList<QVariant>>& linhas)
{
    g.close();
    g.createDataSet();
    for (const auto& l : linhas) {
        g.append();
        g.setValue("Linha", l[0]);
        g.setValue("Coluna", l[1]);
        g.setValue("Quantidade", l[2]);
        g.post();
    }
}

} // namespace

TEST_F(NotaFiscalTest, StoringAnItemGridReplacesTheWholeSet)
{
    // The products' grid: lines and columns 1 to 9.
    exec("INSERT INTO GRADE (grd_id, grd_nome) VALUES (3, 'Grade')");
    exec("INSERT INTO GRADE_LINHA (grl_id, grl_grd_id) SELECT seq, 3 FROM seq_1_to_9");
    exec("INSERT INTO GRADE_COLUNA (grc_id, grc_grd_id) SELECT seq, 3 FROM seq_1_to_9");
    exec("UPDATE materia_prima SET PTR_GRD_ID = 3 WHERE id IN (1, 2)");
    nota(1);
    item(1, 1, 1);
    item(2, 1, 2);
    DataSet& g = *DMManutencaoFiscal().cdsNotaFiscalItemGrade;
    grade(g, {{1, 1, 3.0}, {1, 2, 0.0}, {2, 1, 4.0}});
    DMManutencaoFiscal().GravarNotaFiscalItemGrade(1, g);
    grade(g, {{5, 6, 7.0}});
    DMManutencaoFiscal().GravarNotaFiscalItemGrade(2, g);
    grade(g, {{3, 3, 2.5}, {3, 4, 0.0}});
    DMManutencaoFiscal().GravarNotaFiscalItemGrade(1, g);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM_GRADE WHERE NIG_NFI_ID = 1").toInt(), 2);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT(NIG_GRL_LINHA_ID, '/', NIG_GRL_COLUNA_ID, '=', NIG_QUANTIDADE) "
                     "ORDER BY NIG_GRL_COLUNA_ID) FROM NOTA_FISCAL_ITEM_GRADE WHERE NIG_NFI_ID = 1")
                  .toString(),
              "3/3=2.5,3/4=0");
    // Another item's rows are left alone; an empty grid removes the item's rows.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM_GRADE WHERE NIG_NFI_ID = 2").toInt(), 1);
    grade(g, {});
    DMManutencaoFiscal().GravarNotaFiscalItemGrade(1, g);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM_GRADE WHERE NIG_NFI_ID = 1").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM_GRADE WHERE NIG_NFI_ID = 2").toInt(), 1);

    // A new item's key has no rows to delete: its grid is inserted alone.
    item(9, 1, 3);
    grade(g, {{1, 1, 1.0}, {1, 2, 2.0}});
    DMManutencaoFiscal().GravarNotaFiscalItemGrade(9, g, true);
    EXPECT_EQ(scalar("SELECT SUM(NIG_QUANTIDADE) FROM NOTA_FISCAL_ITEM_GRADE WHERE NIG_NFI_ID = 9").toInt(), 3);
    // Outside a unit, an insert that fails leaves the item's former rows.
    exec("CREATE TRIGGER nig_recusa BEFORE INSERT ON NOTA_FISCAL_ITEM_GRADE FOR EACH ROW "
         "IF NEW.NIG_QUANTIDADE = 13 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'recusada'; END IF");
    grade(g, {{9, 9, 1.0}, {9, 8, 13.0}});
    EXPECT_THROW(DMManutencaoFiscal().GravarNotaFiscalItemGrade(9, g), zel::db::DbError);
    EXPECT_EQ(scalar("SELECT SUM(NIG_QUANTIDADE) FROM NOTA_FISCAL_ITEM_GRADE WHERE NIG_NFI_ID = 9").toInt(), 3);
    EXPECT_FALSE(zel::db::Connection::shared().inTransaction());

    // Every caller hands its rows to one routine on the server. A new item's save stores them under
    // the key it takes, when the product has a grid (a double kept exactly as it was), none when it
    // has not.
    auto& dm = DMManutencaoFiscal();
    const auto gravada = [](int item) {
        return scalar("SELECT COALESCE(GROUP_CONCAT(CONCAT(NIG_GRL_LINHA_ID, '/', NIG_GRL_COLUNA_ID, '=', NIG_QUANTIDADE) "
                      "ORDER BY NIG_GRL_LINHA_ID, NIG_GRL_COLUNA_ID), '') FROM NOTA_FISCAL_ITEM_GRADE WHERE NIG_NFI_ID = :I",
                      {{"I", item}})
            .toString()
            .toStdString();
    };
    exec("UPDATE materia_prima SET PTR_UTILIZAR_GRADE = 'S', PTR_GRD_ID = 3 WHERE id = 2");
    exec("UPDATE IDENTIFICADOR SET VALOR = 100 WHERE ID = 'GEN_NOTA_FISCAL_ITEM_ID'");
    const double exata = 0.1 + 0.2;   // 0.30000000000000004
    for (const auto& [produto, esperada] : {std::pair{2, "1/1=0.30000000000000004,1/2=0.0000001"}, std::pair{1, ""}}) {
        DataSet& i = itemNovoDaNota(1);
        preencherItem(i, 1);
        i.setValue("NFI_PRD_ID", produto);
        dm.GradeDoItemNovo = QList<QVariantList>{{1, 1, exata}, {1, 2, 1e-7}};
        zel::db::runUnit(zel::db::Connection::shared(), [&] { i.post(); });
        dm.GradeDoItemNovo.reset();
        EXPECT_EQ(gravada(i.value("NFI_ID").toInt()), esperada) << produto;
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_ITEM_GRADE WHERE NIG_QUANTIDADE = :Q", {{"Q", exata}}).toInt(), 1);
    EXPECT_EQ(scalar("SELECT NIG_QUANTIDADE FROM NOTA_FISCAL_ITEM_GRADE WHERE NIG_QUANTIDADE BETWEEN 0.3 AND 0.31")
                  .toDouble(),
              exata);
    // An item already stored, in its save's unit: the product's flags read and the rule applied in
    // one call. Rows given replace the item's, nothing given leaves them, a refused write leaves
    // the former rows, and a product without a grid keeps none.
    const struct {
        const char* caso;
        const char* grade;
        std::optional<QList<QVariantList>> linhas;
        bool recusada;
        const char* gravada;
    } casos[] = {
        {"substituída", "S", QList<QVariantList>{{5, 5, 5.0}, {5, 6, 0.5}}, false, "5/5=5,5/6=0.5"},
        {"nada a gravar", "S", std::nullopt, false, "5/5=5,5/6=0.5"},
        {"recusada", "S", QList<QVariantList>{{7, 7, 13.0}}, true, "5/5=5,5/6=0.5"},
        {"produto sem grade", "N", QList<QVariantList>{{6, 6, 6.0}}, false, ""},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        exec("UPDATE materia_prima SET PTR_UTILIZAR_GRADE = :G WHERE id = 2", {{"G", k.grade}});
        TDMManutencaoFiscal::ProdutoGrade p;
        bool recusada = false;
        try {
            zel::db::runUnit(zel::db::Connection::shared(), [&] { p = dm.GravarGradeConferida(2, 2, k.linhas); });
        } catch (const zel::db::DbError&) {
            recusada = true;
        }
        EXPECT_EQ(recusada, k.recusada);
        if (!recusada) {
            EXPECT_EQ(p.grade, QByteArray(k.grade) == "S");
            EXPECT_TRUE(p.lote);
            EXPECT_EQ(p.gradeId, 3);
        }
        EXPECT_EQ(gravada(2), k.gravada);
    }

    // The grid rows of a stock movement are copied from the item's, zero quantities too.
    grade(g, {{1, 1, 3.0}, {1, 2, 0.0}});
    DMManutencaoFiscal().GravarNotaFiscalItemGrade(1, g);
    DMManutencaoFiscal().InserirGrade(1, 777);
    DMManutencaoFiscal().InserirGrade(3, 778);   // an item without rows inserts nothing
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM estoque_movimento_grade WHERE esg_esm_id = 777").toInt(), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM estoque_movimento_grade WHERE esg_esm_id = 778").toInt(), 0);
}

TEST_F(NotaFiscalTest, MedicineBatchesKeepMissingDatesAndPriceEmpty)
{
    nota(1, "A", 2);
    item(1, 1, 1, 2);
    TProd prod;
    auto& semDatas = prod.med.Add();
    semDatas.nLote = "L-01";
    semDatas.qLote = 12.5;
    auto& completo = prod.med.Add();
    completo.nLote = "L-02";
    completo.qLote = 3;
    completo.dVal = QDateTime(QDate(2027, 1, 31), QTime(0, 0));
    completo.dFab = QDateTime(QDate(2025, 2, 1), QTime(0, 0));
    completo.vPMC = 19.9;
    DMManutencaoFiscal().InserirMedicamentos(prod, 1);

    auto linha = [&](const char* lote, const char* coluna) {
        return scalar(QStringLiteral("SELECT %1 FROM NOTA_FISCAL_LOTE WHERE NFL_NFI_ID = 1 AND NFL_LOTE = :L")
                          .arg(QString::fromLatin1(coluna)),
                      {{"L", QString::fromLatin1(lote)}});
    };
    EXPECT_DOUBLE_EQ(linha("L-01", "NFL_QUANTIDADE").toDouble(), 12.5);
    for (const char* c : {"NFL_DATA_VENCIMENTO", "NFL_DATA_FABRICACAO", "NFL_PRECO_MAXIMO"})
        EXPECT_TRUE(linha("L-01", c).isNull()) << c;
    EXPECT_EQ(linha("L-02", "NFL_DATA_VENCIMENTO").toDate(), QDate(2027, 1, 31));
    EXPECT_EQ(linha("L-02", "NFL_DATA_FABRICACAO").toDate(), QDate(2025, 2, 1));
    EXPECT_DOUBLE_EQ(linha("L-02", "NFL_PRECO_MAXIMO").toDouble(), 19.9);
    // In order: the first entry got the first key.
    EXPECT_LT(linha("L-01", "NFL_ID").toInt(), linha("L-02", "NFL_ID").toInt());
}

// From layout 4.00 a supplier's batches are its rastro groups, and med keeps the ANVISA code and the
// maximum price alone: each batch is stored as written, with that price, and a med without a batch
// makes no batch row (an empty batch of quantity 0 would stand for the item in stock).
TEST_F(NotaFiscalTest, Layout4BatchesComeFromRastroWithTheMedicinesPrice)
{
    nota(1, "A", 2);
    item(1, 1, 1, 2);
    item(2, 1, 2, 2);
    TProd rastreado;
    auto& a = rastreado.rastro.Add();
    a.nLote = "LT2501A";
    a.qLote = 7.5;
    a.dFab = QDateTime(QDate(2025, 6, 1), QTime(0, 0));
    a.dVal = QDateTime(QDate(2027, 6, 30), QTime(0, 0));
    auto& b = rastreado.rastro.Add();
    b.nLote = "LT2502B";
    b.qLote = 2.5;
    b.dFab = QDateTime(QDate(2025, 7, 1), QTime(0, 0));
    b.dVal = QDateTime(QDate(2027, 7, 31), QTime(0, 0));
    auto& med = rastreado.med.Add();
    med.cProdANVISA = "1234567890123";
    med.vPMC = 42.35;
    DMManutencaoFiscal().InserirMedicamentos(rastreado, 1);
    TProd semLote;
    semLote.med.Add().cProdANVISA = "1234567890123";
    semLote.med[0].vPMC = 10;
    DMManutencaoFiscal().InserirMedicamentos(semLote, 2);

    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', NFL_LOTE, NFL_QUANTIDADE, DATE(NFL_DATA_FABRICACAO), "
                     "DATE(NFL_DATA_VENCIMENTO), NFL_PRECO_MAXIMO) ORDER BY NFL_ID SEPARATOR ' / ') "
                     "FROM NOTA_FISCAL_LOTE WHERE NFL_NFI_ID = 1")
                  .toString(),
              "LT2501A|7.5|2025-06-01|2027-06-30|42.3500 / LT2502B|2.5|2025-07-01|2027-07-31|42.3500");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_LOTE WHERE NFL_NFI_ID = 2").toInt(), 0);
}

TEST_F(NotaFiscalTest, AFailedBatchInsertWarnsAndStops)
{
    COMO_ADMINISTRADOR("DROP TABLE NOTA_FISCAL_LOTE");
    EXPECT_THROW(DMManutencaoFiscal().InserirNotaFiscalItemLote(1, "L", 1, {}, {}, 0), zel::ui::SilentAbort);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.lastText().startsWith("Não foi possível inserir o Lote na Nota Fiscal. Motivo: "))
        << dialogs.lastText().toStdString();
}

TEST_F(NotaFiscalTest, CorrectionLettersOfANoteAreNumberedOneMoreThanTheHighest)
{
    nota(1);
    nota(2);
    auto& dm = DMManutencaoFiscal();
    DataSet& cc = *dm.cdsCartaCorrecao;
    cc.close();
    cc.open();
    auto carta = [&](int notaId, const QString& texto) {
        dm.CodigoNotaFiscalCartaCorrecao = notaId;
        cc.insert();
        cc.setValue("NCC_TEXTO", texto);
        cc.post();
        return cc.value("NCC_SEQUENCIA").toInt();
    };
    EXPECT_EQ(carta(1, "primeira"), 1);
    EXPECT_EQ(cc.value("NCC_STATUS").toString(), "A");
    EXPECT_EQ(cc.field("NCC_DATA").asDate(), QDate::currentDate());
    EXPECT_EQ(carta(1, "segunda"), 2);
    exec("UPDATE NOTA_FISCAL_CARTA_CORRECAO SET NCC_STATUS = 'E' WHERE NCC_NFE_ID = 1");
    EXPECT_EQ(carta(1, "terceira"), 3);
    EXPECT_EQ(carta(2, "de outra nota"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT NCC_ID) FROM NOTA_FISCAL_CARTA_CORRECAO").toInt(), 4);
}

TEST_F(NotaFiscalTest, SatelliteChainsTakeKeysAndParentLinks)
{
    nota(1);
    item(1, 1, 1);
    auto& dm = DMManutencaoFiscal();
    // A referenced document and a process share one sequence: consecutive ids, never the same.
    dm.cdsNotaFiscalReferencia->close();
    dm.cdsNotaFiscalReferencia->open();
    dm.cdsNotaFiscalReferencia->insert();
    const int ref = dm.cdsNotaFiscalReferencia->value("NFR_ID").toInt();
    dm.cdsNotaFiscalProcesso->close();
    dm.cdsNotaFiscalProcesso->open();
    dm.cdsNotaFiscalProcesso->insert();
    EXPECT_EQ(dm.cdsNotaFiscalProcesso->value("NFP_ID").toInt(), ref + 1);
    dm.cdsNotaFiscalReferencia->cancel();
    dm.cdsNotaFiscalProcesso->cancel();

    // With no item in the item chain a new import declaration keeps no item.
    dm.cdsNotaFiscalDI->close();
    dm.cdsNotaFiscalDI->open();
    dm.cdsNotaFiscalDI->insert();
    EXPECT_GT(dm.cdsNotaFiscalDI->value("NFD_ID").toInt(), 0);
    EXPECT_TRUE(dm.cdsNotaFiscalDI->field("NFD_NFI_ID").isNull());
    dm.cdsNotaFiscalDI->cancel();

    // With the item open, the item's children point at it; a seal points at the open note.
    dm.cdsNotaFiscalItem->setParam("NFI_ID", 1);
    dm.cdsNotaFiscalItem->close();
    dm.cdsNotaFiscalItem->open();
    dm.cdsNotaFiscal->setParam("NFE_ID", 1);
    dm.cdsNotaFiscal->close();
    dm.cdsNotaFiscal->open();
    for (DataSet* ds : {dm.cdsNotaFiscalDI, dm.cdsNotaFiscalExportacao, dm.cdsNotaFiscalLote}) {
        ds->close();
        ds->open();
        ds->insert();
        const QString link = ds == dm.cdsNotaFiscalDI ? "NFD_NFI_ID" : ds == dm.cdsNotaFiscalLote ? "NFL_NFI_ID"
                                                                                                  : "NFX_NFI_ID";
        EXPECT_EQ(ds->value(link).toInt(), 1) << link.toStdString();
        ds->post();
    }
    dm.cdsNotaFiscalLacre->close();
    dm.cdsNotaFiscalLacre->open();
    dm.cdsNotaFiscalLacre->insert();
    EXPECT_EQ(dm.cdsNotaFiscalLacre->value("NFL_NFE_ID").toInt(), 1);
    dm.cdsNotaFiscalLacre->setValue("NFL_NLACRE", "SEAL-1");
    dm.cdsNotaFiscalLacre->post();
    EXPECT_EQ(scalar("SELECT NFL_NLACRE FROM NOTA_FISCAL_LACRE WHERE NFL_NFE_ID = 1").toString(), "SEAL-1");
    // The batch key comes from the server.
    EXPECT_GT(dm.cdsNotaFiscalLote->value("NFL_ID").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM NOTA_FISCAL_LOTE WHERE NFL_NFI_ID = 1").toInt(), 1);
}
