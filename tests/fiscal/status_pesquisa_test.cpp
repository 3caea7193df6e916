// The fiscal query module: the note list, its companions and the fiscal-book sums.
#include "status_fixture.h"

#include "fiscal/forms/lista_nota_fiscal.h"

#include <QMap>
#include <QSqlRecord>
#include <utility>

namespace {

void notaLivro(int id, const char* status, int tipo, int participante, const char* modelo, const QDate& registro,
               const char* extemporanea = "N")
{
    zel::db::Query::execute("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_PRT_ID, NFE_MOD, NFE_DATA_REGISTRO, "
                            "NFE_EXTEPORANEA, NFE_FINNFE) VALUES (:id, :s, :t, :p, :m, :r, :e, 1)",
                            {{"id", id}, {"s", status}, {"t", tipo}, {"p", participante}, {"m", modelo}, {"r", registro},
                             {"e", extemporanea}});
}

void itemLivro(int id, int nota, int cfop, double icms, double ipi = 0, const char* cstIpi = "50", double st = 0)
{
    zel::db::Query::execute("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_NITEM, NFI_PRD_ID, NFI_CFOP, "
                            "NFI_ICMS_VICMS, NFI_IPI_VIPI, NFI_IPI_CST, NFI_ICMS_VICMSST, NFI_VPROD) "
                            "VALUES (:id, :n, :id, 1, :c, :icms, :ipi, :cst, :st, 100)",
                            {{"id", id}, {"n", nota}, {"c", cfop}, {"icms", icms}, {"ipi", ipi}, {"cst", cstIpi}, {"st", st}});
}

const QDate kIni(2026, 3, 1);
const QDate kFim(2026, 3, 31);

} // namespace

TEST_F(NotaEfeitosTest, NoteListShowsTheListsColumnsAndTakesBoundConditions)
{
    nota(1, "A");
    nota(2, "C", 2, 11);
    nota(3, "F", 0, 12);
    exec("UPDATE NOTA_FISCAL SET NFE_NNF = CONCAT('00000000', NFE_ID)");
    item(1, 1, 1, 1, {{"NFI_VPROD", 100.0}, {"NFI_VFRETE", 5.5}});
    auto& dm = DMPesquisaFiscal();
    dm.CarregarNotaFiscal(" AND NFE_STATUS IN (:S0, :S1)", {{"S0", "A"}, {"S1", "C"}});
    auto* ds = dm.cdsNotaFiscal;
    ASSERT_EQ(ds->recordCount(), 2);
    ASSERT_TRUE(ds->locate("NFE_ID", 1));
    EXPECT_EQ(ds->value("NFE_STATUS_DESCRICAO").toString(), "Aberta");
    EXPECT_EQ(ds->value("NFE_TPNF").toString(), "Saída");
    EXPECT_EQ(ds->value("NFE_TPNF_INT").toInt(), 1);
    EXPECT_EQ(ds->value("CNPJ_CPF").toString(), "11.222.333/0001-81");
    EXPECT_EQ(ds->value("PRT_NOME").toString(), "Cliente SP Ltda");
    EXPECT_DOUBLE_EQ(ds->value("NFE_VALOR_TOTAL").toDouble(), 105.5);
    EXPECT_EQ(ds->field("NFE_NNF").displayLabel(), "Número");
    ASSERT_TRUE(ds->locate("NFE_ID", 2));
    EXPECT_EQ(ds->value("NFE_STATUS_DESCRICAO").toString(), "Cancelada");
    EXPECT_EQ(ds->value("NFE_TPNF").toString(), "Ent. Prod.");
    EXPECT_EQ(ds->value("CNPJ_CPF").toString(), "123.456.789-09");
    // A typed value never becomes part of the statement.
    dm.CarregarNotaFiscal(" AND NFE_NNF = :N", {{"N", "000000001' OR '1' = '1"}});
    EXPECT_EQ(ds->recordCount(), 0);
    dm.CarregarNotaFiscal(" AND NFE_NNF = :N", {{"N", "000000003"}});
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(ds->value("NFE_TPNF").toString(), "Entrada");
    EXPECT_EQ(ds->value("NFE_STATUS_DESCRICAO").toString(), "Faturada");

    EXPECT_EQ(dm.GetNotaFiscalStatus(2), "C");
    EXPECT_EQ(dm.GetNotaFiscalStatus(99), "");
}

TEST_F(NotaEfeitosTest, ItemsAndCorrectionLettersOfANote)
{
    nota(1);
    item(1, 1, 2, 1, {{"NFI_QCOM", 2.0}});
    item(2, 1, 1, 2, {{"NFI_QCOM", 1.0}});
    item(3, 2, 1, 1);
    exec("INSERT INTO NOTA_FISCAL_CARTA_CORRECAO (NCC_ID, NCC_NFE_ID, NCC_SEQUENCIA, NCC_STATUS) VALUES "
         "(1, 1, 1, 'E'), (2, 1, 2, 'A'), (3, 2, 1, 'A')");
    auto& dm = DMPesquisaFiscal();
    dm.CarregarNotaFiscalItem(1);
    ASSERT_EQ(dm.cdsNotaFiscalItem->recordCount(), 2);
    EXPECT_EQ(dm.cdsNotaFiscalItem->valueAt(0, "NFI_ID").toInt(), 2);
    EXPECT_EQ(dm.cdsNotaFiscalItem->valueAt(0, "PTR_CODIGO_INTERNO").toString(), "P2");
    EXPECT_EQ(dm.cdsNotaFiscalItem->valueAt(0, "UND_NOME").toString(), "UN");
    dm.CarregarCartaCorrecao(1);
    ASSERT_EQ(dm.cdsCartaCorrecao->recordCount(), 2);
    EXPECT_EQ(dm.cdsCartaCorrecao->valueAt(0, "NCC_STATUS").toString(), "Enviada");
    EXPECT_EQ(dm.cdsCartaCorrecao->valueAt(1, "NCC_STATUS").toString(), "Aberta");
    dm.CarregarCartaCorrecaoPesquisar(1);
    ASSERT_EQ(dm.cdsCartaCorrecaoPesquisar->recordCount(), 1);
    EXPECT_EQ(dm.cdsCartaCorrecaoPesquisar->value("NCC_ID").toInt(), 2);
    // The screens may also bind the parameter themselves and open.
    dm.cdsNotaFiscalItem->close();
    dm.cdsNotaFiscalItem->setParam("NFI_NFE_ID", 2);
    dm.cdsNotaFiscalItem->open();
    EXPECT_EQ(dm.cdsNotaFiscalItem->recordCount(), 1);
    EXPECT_TRUE(dm.cdsNfeItemImportar->active());
    EXPECT_EQ(dm.cdsNfeItemImportar->field("QCom").displayLabel(), "Quant. NF-e");
}

TEST_F(NotaEfeitosTest, AnEmptyPeriodSumsToZero)
{
    auto& dm = DMPesquisaFiscal();
    const double valores[] = {
        dm.GetSpedE520VL_SD_ANT_IPI(kIni, kFim),      dm.GetSpedE520VL_DEB_IPI(kIni, kFim),
        dm.GetSpedE520VL_CRED_IPI(kIni, kFim),        dm.GetSpedE520VL_OC_IPI(kIni, kFim),
        dm.GetSpedE520VL_OD_IPI(kIni, kFim),          dm.GetSpedE110VL_TOT_DEBITOS(kIni, kFim),
        dm.GetSpedE110VL_TOT_CREDITOS(kIni, kFim),    dm.GetSpedE110VL_TOT_AJ_DEBITOS(kIni, kFim),
        dm.GetSpedE110VL_ESTORNOS_CRED(kIni, kFim),   dm.GetSpedE110VL_TOT_AJ_CREDITOS(kIni, kFim),
        dm.GetSpedE110VL_ESTORNOS_DEB(kIni, kFim),    dm.GetSpedE110VL_TOT_DED(kIni, kFim),
        dm.GetSped110DEB_ESP(kIni, kFim),             dm.GetSped110VL_SLD_CREDOR_ANT(kIni, kFim),
        dm.GetSpedE210SLD_CRED_ANT_ST(kIni, kFim, "SP"), dm.GetSpedE210VL_DEVOL_ST(kIni, kFim, "SP"),
        dm.GetSpedE210VL_RESSARC_ST(kIni, kFim, "SP"),   dm.GetSpedE210VL_OUT_CRED_ST(kIni, kFim, "SP"),
        dm.GetSpedE210VL_RETENCAO_ST(kIni, kFim, "SP"),  dm.GetSpedE210VL_OUT_DEB_ST(kIni, kFim, "SP"),
        dm.GetSpedE210VL_DEDUCOES_ST(kIni, kFim, "SP"),  dm.GetSpedE210DEB_ESP_ST(kIni, kFim, "SP"),
        dm.GetInventarioTotal(kFim)};
    for (double v : valores)
        EXPECT_EQ(v, 0.0);
    EXPECT_TRUE(dm.GetSpedE200(kIni, kFim)->isEmpty());
    EXPECT_TRUE(dm.GetSpedNFeC100(kIni, kFim)->isEmpty());
    EXPECT_TRUE(dm.GetSpedNFeInutilizacaoC100(kIni, kFim)->isEmpty());
    EXPECT_TRUE(dm.GetSpedE111(kIni, kFim)->isEmpty());
    // Products exist (the fixture's), but only February's file carries them without notes.
    EXPECT_FALSE(dm.GetPossuiMovimentacao(kIni, kFim));
    EXPECT_TRUE(dm.GetPossuiMovimentacao(QDate(2026, 2, 1), QDate(2026, 2, 28)));
}

// Block C's month statements among a year of other months' notes: the plan ranges over the
// registration dates of the month alone and reaches each note's items by their note, instead of
// reading every note of the history.
TEST_F(NotaEfeitosTest, SpedMonthStatementsReadOnlyTheMonth)
{
    exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_PRT_ID, NFE_MOD, NFE_DATA_REGISTRO, NFE_FINNFE) "
         "SELECT seq, 'F', 1 + seq % 2, 10, '55', DATE '2025-03-01' + INTERVAL (seq % 360) DAY, 1 "
         "FROM seq_1000_to_3399");
    exec("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_NITEM, NFI_PRD_ID, NFI_CFOP, NFI_VPROD) "
         "SELECT N.NFE_ID * 10 + k.seq, N.NFE_ID, k.seq, 1, 5102, 100 FROM NOTA_FISCAL N, seq_1_to_2 k");
    for (int id = 1; id <= 4; ++id) {
        notaLivro(id, "F", id % 2 == 0 ? 2 : 1, 10, "55", QDate(2026, 3, 10 + id));
        itemLivro(id, id, 5102, 18);
    }
    exec("ANALYZE TABLE NOTA_FISCAL, NOTA_FISCAL_ITEM");
    auto& dm = DMPesquisaFiscal();
    const std::pair<const char*, std::unique_ptr<zel::db::DataSet>> consultas[] = {
        {"C100", dm.GetSpedNFeC100(kIni, kFim)},
        {"C170", dm.GetSpedNFeC170Mes(kIni, kFim)},
        {"C190", dm.GetSpedNFeC190Mes(kIni, kFim)},
    };
    for (const auto& [nome, ds] : consultas) {
        SCOPED_TRACE(nome);
        zel::db::Query q("EXPLAIN " + ds->sql());
        q.bindAll({{"DI", kIni}, {"DF", kFim}});
        q.exec();
        QMap<QString, QSqlRecord> planos;
        while (q.next())
            planos.insert(q.value("table").toString(), q.record());
        ASSERT_EQ(planos.size(), 2) << planos.keys().join(' ').toStdString();
        EXPECT_EQ(planos["N"].value("key").toString(), "ix_nota_fiscal_data_registro");
        EXPECT_EQ(planos["N"].value("type").toString(), "range");
        EXPECT_LT(planos["N"].value("rows").toInt(), 100);
        EXPECT_EQ(planos["I"].value("type").toString(), "ref");
        EXPECT_EQ(planos["I"].value("ref").toString().section('.', -2), "N.NFE_ID");
    }
    EXPECT_EQ(consultas[0].second->recordCount(), 4);
    EXPECT_EQ(consultas[1].second->recordCount(), 2);   // the two purchases' items
    EXPECT_EQ(consultas[2].second->recordCount(), 4);
}

// The list's filter by number alone, among a few thousand notes: the plan reaches the note by its
// number instead of reading the whole table, with or without a note the list must keep.
TEST_F(NotaEfeitosTest, NoteListFindsANoteByItsNumberThroughAnIndex)
{
    exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_PRT_ID, NFE_MOD, NFE_SERIE, NFE_NNF) "
         "SELECT seq, 'F', 1, 10, '55', '1', LPAD(seq, 9, '0') FROM seq_1000_to_3399");
    exec("ANALYZE TABLE NOTA_FISCAL");
    auto& dm = DMPesquisaFiscal();
    for (int incluir : {0, 1000}) {
        SCOPED_TRACE(incluir);
        zel::fiscal::FiltroNotaFiscal f;
        f.Numero = "000002345";
        f.Incluir = incluir;
        QVariantMap p;
        const QString condicao = zel::fiscal::CondicaoFiltroNotaFiscal(f, p);
        zel::db::Query q("EXPLAIN " + dm.SqlNotaFiscal() + condicao);
        q.bindAll(p);
        q.exec();
        QMap<QString, QSqlRecord> planos;
        while (q.next())
            planos.insert(q.value("table").toString(), q.record());
        ASSERT_TRUE(planos.contains("n")) << planos.keys().join(' ').toStdString();
        EXPECT_NE(planos["n"].value("type").toString(), "ALL");
        EXPECT_LT(planos["n"].value("rows").toInt(), 10);
        EXPECT_TRUE(planos["n"].value("key").toString().contains("ix_nota_fiscal_nnf"))
            << planos["n"].value("key").toString().toStdString();
        dm.CarregarNotaFiscal(condicao, p);
        EXPECT_EQ(dm.cdsNotaFiscal->recordCount(), incluir ? 2 : 1);
    }
}

TEST_F(NotaEfeitosTest, IcmsAndIpiBooksCountOnlyWhatBelongsToThem)
{
    notaLivro(1, "F", 1, 10, "55", QDate(2026, 3, 10));
    itemLivro(1, 1, 5102, 18, 10, "50");
    itemLivro(2, 1, 5605, 7);                  // transfer of credit: not a debit
    notaLivro(2, "C", 1, 10, "55", QDate(2026, 3, 11));
    itemLivro(3, 2, 5102, 100, 100, "50");     // cancelled
    notaLivro(3, "F", 1, 10, "02", QDate(2026, 3, 12));
    itemLivro(4, 3, 5102, 5);                  // consumer note: ICMS counts, IPI does not
    notaLivro(4, "F", 1, 10, "55", QDate(2026, 3, 13), "S");
    itemLivro(5, 4, 5102, 3);                  // extemporaneous
    notaLivro(5, "F", 0, 11, "55", QDate(2026, 3, 14));
    itemLivro(6, 5, 1102, 12, 4, "00");
    itemLivro(7, 5, 1102, 0, 50, "60");        // IPI CST outside the book
    notaLivro(6, "F", 1, 10, "55", QDate(2026, 4, 1));
    itemLivro(8, 6, 5102, 1000, 1000);         // next month
    exec("INSERT INTO SPED_AJUSTE_APURACAO_ICMS (AAI_ID, AAI_CODIGO, AAI_UF) VALUES (1, 'SP000001', 'SP'), "
         "(2, 'SP020001', 'SP'), (3, 'SP050001', 'SP'), (4, 'SP100001', 'SP')");
    exec("INSERT INTO SPED_E111 (E11_ID, E11_ANO, E11_MES, E11_AAI_ID, E11_VALOR) VALUES "
         "(1, 2026, 3, 1, 1.5), (2, 2026, 3, 2, 2.5), (3, 2026, 3, 3, 4), (4, 2026, 4, 1, 99), (5, 2026, 3, 4, 77)");
    exec("INSERT INTO SPED_E110 (E10_ID, E10_ANO, E10_MES, E10_VALOR) VALUES (1, 2026, 3, 33.3)");
    auto& dm = DMPesquisaFiscal();
    EXPECT_DOUBLE_EQ(dm.GetSpedE110VL_TOT_DEBITOS(kIni, kFim), 23.0);
    EXPECT_DOUBLE_EQ(dm.GetSpedE110VL_TOT_CREDITOS(kIni, kFim), 12.0);
    EXPECT_DOUBLE_EQ(dm.GetSped110DEB_ESP(kIni, kFim), 3.0 + 4.0);
    EXPECT_DOUBLE_EQ(dm.GetSpedE110VL_TOT_AJ_DEBITOS(kIni, kFim), 1.5);
    EXPECT_DOUBLE_EQ(dm.GetSpedE110VL_TOT_AJ_CREDITOS(kIni, kFim), 2.5);
    EXPECT_DOUBLE_EQ(dm.GetSped110VL_SLD_CREDOR_ANT(kIni, kFim), 33.3);
    EXPECT_DOUBLE_EQ(dm.GetSpedE520VL_DEB_IPI(kIni, kFim), 10.0);
    EXPECT_DOUBLE_EQ(dm.GetSpedE520VL_CRED_IPI(kIni, kFim), 4.0);
    EXPECT_EQ(dm.GetSpedE111(kIni, kFim)->recordCount(), 4);
    EXPECT_TRUE(dm.GetPossuiMovimentacao(kIni, kFim));
    auto c100 = dm.GetSpedNFeC100(kIni, kFim);
    EXPECT_EQ(c100->recordCount(), 4);   // the consumer note is not a goods note of block C100
    dm.GetSpedE510(kIni, kFim);
    EXPECT_EQ(dm.cdsE510->recordCount(), 3);   // (1102, 00), (5102, 50), (5605, 50)
}

// The ST assessment is by state: a participant without one is no state ("99" is none), so its
// notes are in no state's sums and are listed apart, by participant, with their ST.
TEST_F(NotaEfeitosTest, SubstitutionStatesLeaveParticipantsWithoutStateApart)
{
    notaLivro(1, "F", 1, 13, "55", QDate(2026, 3, 10));
    itemLivro(1, 1, 5403, 0, 0, "50", 8);
    notaLivro(2, "F", 1, 13, "55", QDate(2026, 3, 11));
    itemLivro(2, 2, 5403, 0, 0, "50", 2);
    notaLivro(3, "F", 1, 11, "55", QDate(2026, 3, 11));
    itemLivro(3, 3, 6403, 0, 0, "50", 5);
    notaLivro(4, "F", 1, 10, "55", QDate(2026, 3, 11));
    itemLivro(4, 4, 5102, 0);   // no substitution
    notaLivro(5, "F", 1, 99, "55", QDate(2026, 3, 12));   // a participant that is not registered
    itemLivro(5, 5, 5403, 0, 0, "50", 1);
    auto& dm = DMPesquisaFiscal();
    auto e200 = dm.GetSpedE200(kIni, kFim);
    ASSERT_EQ(e200->recordCount(), 1);
    EXPECT_EQ(e200->valueAt(0, "ESTADO").toString(), "MG");
    EXPECT_DOUBLE_EQ(dm.GetSpedE210VL_RETENCAO_ST(kIni, kFim, "99"), 0.0);
    EXPECT_DOUBLE_EQ(dm.GetSpedE210VL_RETENCAO_ST(kIni, kFim, ""), 0.0);
    EXPECT_DOUBLE_EQ(dm.GetSpedE210VL_RETENCAO_ST(kIni, kFim, "MG"), 5.0);
    auto sem = dm.GetSpedE200SemEstado(kIni, kFim);
    ASSERT_EQ(sem->recordCount(), 2);
    EXPECT_EQ(sem->valueAt(0, "PRT_ID").toInt(), 13);
    EXPECT_EQ(sem->valueAt(0, "PRT_NOME").toString(), "Vendedora");
    EXPECT_DOUBLE_EQ(sem->valueAt(0, "VL_ICMS_ST").toDouble(), 10.0);
    EXPECT_EQ(sem->valueAt(1, "PRT_ID").toInt(), 99);
    EXPECT_TRUE(sem->valueAt(1, "PRT_NOME").toString().isEmpty());
    EXPECT_DOUBLE_EQ(sem->valueAt(1, "VL_ICMS_ST").toDouble(), 1.0);
}

TEST_F(NotaEfeitosTest, InventoryCountsMovementsOfTheDayItself)
{
    exec("UPDATE materia_prima SET PRT_VALOR_VENDA = 2.5 WHERE id = 1");
    exec("INSERT INTO estoque_movimento (id, id_produto, entrada_fisico, saida_fisico, data, id_tipo) VALUES "
         "(1, 1, 10, 0, '2026-03-31 23:59:00', 1), (2, 1, 0, 4, '2026-03-31 08:00:00', 2), "
         "(3, 1, 100, 0, '2026-04-01 00:00:00', 1)");
    auto& dm = DMPesquisaFiscal();
    EXPECT_DOUBLE_EQ(dm.GetInventarioTotal(kFim), 15.0);
    EXPECT_DOUBLE_EQ(dm.GetInventarioTotal(QDate(2026, 3, 30)), 0.0);
    dm.PesquisarProdutoInventario(kFim);
    ASSERT_TRUE(dm.cdsProdutoInventario->locate("PTR_ID", 1));
    EXPECT_DOUBLE_EQ(dm.cdsProdutoInventario->value("PTR_QTD_ESTOQUE").toDouble(), 6.0);
}

TEST_F(NotaEfeitosTest, ConsumerNotesOfADayKeepCancelledNumbersInTheirRange)
{
    auto consumidor = [](int id, const char* status, const char* numero, int crt, double vprod, double bc) {
        notaLivro(id, status, 1, 11, "02", QDate(2026, 3, 5));
        exec("UPDATE NOTA_FISCAL SET NFE_NNF = :n, NFE_DEMI = '2026-03-05', NFE_SERIE = '1' WHERE NFE_ID = :id",
             {{"n", numero}, {"id", id}});
        exec("INSERT INTO NOTA_FISCAL_ITEM (NFI_ID, NFI_NFE_ID, NFI_NITEM, NFI_PRD_ID, NFI_CFOP, NFI_UCOM, NFI_QCOM, "
             "NFI_VPROD, NFI_CRT, NFI_ICMS_ORIG, NFI_ICMS_CST, NFI_ICMS_CSOSN, NFI_ICMS_PICMS, NFI_ICMS_VBC, "
             "NFI_ICMS_VICMS, NFI_ICMS_PREDBC) VALUES (:id, :id, 1, 1, 5102, 'UN', 2, :v, :crt, 0, '20', '102', 18, :bc, "
             ":icms, 10)",
             {{"id", id}, {"v", vprod}, {"crt", crt}, {"bc", bc}, {"icms", bc * 0.18}});
    };
    consumidor(1, "F", "000000010", 3, 100, 100);
    consumidor(2, "C", "000000011", 3, 500, 500);
    consumidor(3, "F", "000000012", 3, 50, 50);
    consumidor(4, "F", "000000013", 1, 30, 0);
    auto& dm = DMPesquisaFiscal();

    auto c300 = dm.GetSpedNFeC300(kIni, kFim);
    ASSERT_EQ(c300->recordCount(), 1);
    EXPECT_EQ(c300->value("NUM_DOC_INI").toInt(), 10);
    EXPECT_EQ(c300->value("NUM_DOC_FIN").toInt(), 13);
    EXPECT_DOUBLE_EQ(c300->value("VL_DOC").toDouble(), 180.0);   // the cancelled 500 counts 0

    auto c310 = dm.GetSpedNFeC310Canceladas(QDate(2026, 3, 5), "1", "", 10, 13);
    ASSERT_EQ(c310->recordCount(), 1);
    EXPECT_EQ(c310->value("NUM_DOC_CANC").toInt(), 11);
    EXPECT_TRUE(dm.GetSpedNFeC310Canceladas(QDate(2026, 3, 5), "2", "", 10, 13)->isEmpty());

    auto c320 = dm.GetSpedC320(kIni, kFim, QDate(2026, 3, 5), "1", "");
    ASSERT_EQ(c320->recordCount(), 2);
    EXPECT_EQ(c320->valueAt(0, "CST_ICMS").toString(), "020");
    EXPECT_DOUBLE_EQ(c320->valueAt(0, "VL_OPR").toDouble(), 150.0);
    // 150 kept after a 10 % reduction: 16.67 left untaxed
    EXPECT_NEAR(c320->valueAt(0, "VL_RED_BC").toDouble(), 150.0 * 10 / 90, 1e-4);
    EXPECT_EQ(c320->valueAt(1, "CST_ICMS").toString(), "102");

    // The situation a C320 row shows is the one its C321 rows are found by.
    auto c321 = dm.GetSpedC321(QDate(2026, 3, 5), "1", "", kIni, kFim, c320->valueAt(0, "CST_ICMS").toString(), 5102,
                               c320->valueAt(0, "ALIQ_ICMS").toDouble());
    ASSERT_EQ(c321->recordCount(), 1);
    EXPECT_DOUBLE_EQ(c321->value("QTD").toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(c321->value("VL_ITEM").toDouble(), 150.0);

    auto c350 = dm.GetSpedC350(kIni, kFim);
    ASSERT_EQ(c350->recordCount(), 3);
    EXPECT_EQ(c350->valueAt(0, "CNPJ_CPF").toString(), "123.456.789-09");
    EXPECT_EQ(dm.GetSpedC370(1)->recordCount(), 1);
    EXPECT_TRUE(dm.GetSpedC370(2)->isEmpty());   // cancelled
    EXPECT_EQ(dm.GetSpedC390(4)->value("CST_ICMS").toString(), "102");

    auto participantes = dm.GetSpedParticipante(kIni, kFim);
    ASSERT_EQ(participantes->recordCount(), 1);
    EXPECT_EQ(participantes->value("PRT_ID").toInt(), 11);
}

TEST_F(NotaEfeitosTest, UtilityAndTransportNotesHaveTheirOwnLists)
{
    notaLivro(1, "F", 2, 10, "06", QDate(2026, 3, 5));
    itemLivro(1, 1, 1253, 9);
    notaLivro(2, "D", 2, 10, "57", QDate(2026, 3, 6));
    itemLivro(2, 2, 1353, 4);
    notaLivro(3, "F", 2, 10, "22", QDate(2026, 3, 7));
    itemLivro(3, 3, 1303, 2);
    notaLivro(4, "A", 2, 10, "06", QDate(2026, 3, 8));   // open: not in any book
    itemLivro(4, 4, 1253, 1);
    auto& dm = DMPesquisaFiscal();
    auto c500 = dm.GetSpedC500(kIni, kFim);
    ASSERT_EQ(c500->recordCount(), 1);
    EXPECT_DOUBLE_EQ(c500->value("VL_ICMS").toDouble(), 9.0);
    EXPECT_EQ(dm.GetSpedC510(1)->recordCount(), 1);
    EXPECT_TRUE(dm.GetSpedC510(4)->isEmpty());
    EXPECT_EQ(dm.GetSpedC590(1)->recordCount(), 1);
    auto d100 = dm.GetSpedD100(kIni, kFim);
    ASSERT_EQ(d100->recordCount(), 1);
    EXPECT_EQ(d100->value("NFE_STATUS").toString(), "D");
    EXPECT_DOUBLE_EQ(dm.GetSpedD110(2)->value("TOTAL").toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(dm.GetSpedD190(2)->value("VL_ICMS").toDouble(), 4.0);
    auto d500 = dm.GetSpedD500(kIni, kFim);
    ASSERT_EQ(d500->recordCount(), 1);
    EXPECT_DOUBLE_EQ(d500->value("VL_ICMS").toDouble(), 2.0);
    EXPECT_EQ(dm.GetSpedD590(3)->recordCount(), 1);
}
