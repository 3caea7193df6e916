// Note, SCAN and send-batch numbers from the NF parameters' counters, the switches that turn them
// on, the SCAN series range, and what a failing counter tells the user.
#include "nota_fixture.h"

#include "platform/dialogs/dialogs.h"

TEST_F(NotaFiscalTest, CountersStartAtOneAndAdvanceByOne)
{
    auto& dm = DMManutencaoFiscal();
    exec("INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID) VALUES (1)");
    EXPECT_EQ(dm.GerarCodigoAutomaticamente(true), 1);
    EXPECT_EQ(scalar("SELECT PNF_NUMERO_CODIGO_ATUAL FROM PARAMETRO_NOTA_FISCAL").toInt(), 1);
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_NUMERO_CODIGO_ATUAL = 41");
    const int n = dm.GerarCodigoAutomaticamente(false);
    EXPECT_EQ(n, 42);
    EXPECT_EQ(TDMManutencaoFiscal::FormatarNumeroNotaFiscal(n), "000000042");
    EXPECT_EQ(scalar("SELECT PNF_NUMERO_CODIGO_ATUAL FROM PARAMETRO_NOTA_FISCAL").toInt(), 42);

    EXPECT_EQ(dm.GerarCodigoAutomaticamenteSCAN(true), 1);
    EXPECT_EQ(dm.GerarCodigoAutomaticamenteSCAN(true), 2);
    EXPECT_EQ(dm.GerarLote(), 1);
    EXPECT_EQ(dm.GerarLote(), 2);
    EXPECT_EQ(scalar("SELECT PNF_LOTE FROM PARAMETRO_NOTA_FISCAL").toInt(), 2);
    EXPECT_EQ(scalar("SELECT PNF_NUMERO_CODIGO_ATUAL FROM PARAMETRO_NOTA_FISCAL").toInt(), 42);
    EXPECT_TRUE(dialogs.shown().empty());
}

// A number a note already holds (typed by hand, in any of the ways the key reads) is passed over;
// one of another series or of a supplier's note is not in the way. Both counters alike.
TEST_F(NotaFiscalTest, NumbersTakenByHandAreSkippedOnlyInTheirOwnSeries)
{
    auto& dm = DMManutencaoFiscal();
    exec("INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID, PNF_MOD, PNF_SERIE, PNF_NUMERO_CODIGO_ATUAL, PNF_SCAN_CODIGO_NNF) "
         "VALUES (1, '55', '1', 0, 0)");
    exec("INSERT INTO NOTA_FISCAL (NFE_ID, NFE_STATUS, NFE_TPNF, NFE_PRT_ID, NFE_MOD, NFE_SERIE, NFE_NNF) VALUES "
         "(1, 'A', 1, NULL, '55', '001', '000.000.001'), (2, 'A', 1, NULL, '55', '1', '2'), "
         "(3, 'A', 1, NULL, '55', '2', '3'), (4, 'F', 2, 10, '55', '1', '4'), (5, 'A', 1, NULL, '55', '1', '6')");
    EXPECT_EQ(dm.GerarCodigoAutomaticamente(true, "55", "1"), 3);
    EXPECT_EQ(dm.GerarCodigoAutomaticamente(true, "55", "1"), 4);
    EXPECT_EQ(dm.GerarCodigoAutomaticamente(true, "55", "1"), 5);
    EXPECT_EQ(dm.GerarCodigoAutomaticamente(true, "55", "1"), 7);
    EXPECT_EQ(scalar("SELECT PNF_NUMERO_CODIGO_ATUAL FROM PARAMETRO_NOTA_FISCAL").toInt(), 7);
    EXPECT_EQ(dm.GerarCodigoAutomaticamenteSCAN(true, "55", "1"), 3);
    EXPECT_EQ(scalar("SELECT PNF_SCAN_CODIGO_NNF FROM PARAMETRO_NOTA_FISCAL").toInt(), 3);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(NotaFiscalTest, WithoutAParameterRowEveryCounterAnswersMinusOneAndWritesNothing)
{
    auto& dm = DMManutencaoFiscal();
    EXPECT_EQ(dm.GerarCodigoAutomaticamente(true), -1);
    EXPECT_EQ(dm.GerarCodigoAutomaticamente(false), -1);
    EXPECT_EQ(dm.GerarCodigoAutomaticamenteSCAN(true), -1);
    EXPECT_EQ(dm.GerarLote(), -1);
    EXPECT_FALSE(dm.PossuiCodigoAutomaticamente("55"));
    EXPECT_FALSE(dm.PossuiCodigoAutomaticamenteSCAN());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM PARAMETRO_NOTA_FISCAL").toInt(), 0);
}

TEST_F(NotaFiscalTest, AutomaticNumberingSwitchesFollowTheParameterRow)
{
    auto& dm = DMManutencaoFiscal();
    exec("INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID, PNF_NUMERO_MOD, PNF_CODIGO_AUTOMATICO_SCAN) VALUES (1, '55', 'N')");
    EXPECT_TRUE(dm.PossuiCodigoAutomaticamente("55"));
    EXPECT_FALSE(dm.PossuiCodigoAutomaticamente("65"));
    EXPECT_FALSE(dm.PossuiCodigoAutomaticamenteSCAN());
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_CODIGO_AUTOMATICO_SCAN = 'S'");
    EXPECT_TRUE(dm.PossuiCodigoAutomaticamenteSCAN());
}

TEST_F(NotaFiscalTest, ScanSeriesMustBeDigitsFromNineHundredToNineHundredNinetyNine)
{
    const std::pair<const char*, bool> casos[] = {{"900", true}, {"999", true}, {"950", true}, {"0900", true},
                                                  {"899", false}, {"1000", false}, {"", false}, {"9a0", false},
                                                  {" 900", false}, {"-900", false}, {"99999999999999", false}};
    for (const auto& [serie, valida] : casos)
        EXPECT_EQ(TDMManutencaoFiscal::PossuiSerieSCANValida(serie), valida) << serie;
}

TEST_F(NotaFiscalTest, FailingCounterWarnsInItsOwnUnitAndRaisesInTheCallers)
{
    auto& dm = DMManutencaoFiscal();
    exec("INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID, PNF_NUMERO_CODIGO_ATUAL, PNF_LOTE) VALUES (1, 7, 3)");
    exec("CREATE TRIGGER tr_parametro_bloqueado BEFORE UPDATE ON PARAMETRO_NOTA_FISCAL FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'bloqueado'");
    const struct {
        std::function<int()> chamada;
        const char* aviso;
    } proprias[] = {
        {[&] { return dm.GerarCodigoAutomaticamente(true); }, "Não foi possível atualizar a geração de NFe. Motivo: "},
        {[&] { return dm.GerarCodigoAutomaticamenteSCAN(true); },
         "Não foi possível atualizar a geração do código de SCAN. Motivo: "},
        {[&] { return dm.GerarLote(); }, "Não foi possível atualizar a geração do lote de envio. Motivo: "},
    };
    for (const auto& c : proprias) {
        dialogs.clear();
        EXPECT_THROW(c.chamada(), zel::ui::SilentAbort);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].icon, zel::ui::Icon::Warning);
        EXPECT_TRUE(dialogs.lastText().startsWith(QString::fromUtf8(c.aviso))) << dialogs.lastText().toStdString();
        EXPECT_TRUE(dialogs.lastText().contains("bloqueado"));
    }
    // In the caller's unit: no box, an error with the same text, and the caller rolls back.
    dialogs.clear();
    try {
        zel::db::runUnit(zel::db::Connection::shared(), [&] { dm.GerarCodigoAutomaticamente(false); });
        ADD_FAILURE() << "no error";
    } catch (const zel::db::DbError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith("Não foi possível atualizar a geração de NFe. Motivo: "));
    }
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(scalar("SELECT PNF_NUMERO_CODIGO_ATUAL FROM PARAMETRO_NOTA_FISCAL").toInt(), 7);
    EXPECT_EQ(scalar("SELECT PNF_LOTE FROM PARAMETRO_NOTA_FISCAL").toInt(), 3);
}

// A conflict the server answers while the switches are read inside a unit of work (on a cluster:
// a note saved on the other node) is not the user's business: the unit runs again, with no box.
// Outside a unit the same failure is the warning it always was.
TEST_F(NotaFiscalTest, ConflictReadingTheSwitchesRunsTheUnitAgain)
{
    auto& dm = DMManutencaoFiscal();
    exec("INSERT INTO PARAMETRO_NOTA_FISCAL (PNF_ID, PNF_NUMERO_MOD, PNF_CODIGO_AUTOMATICO_SCAN) VALUES (1, '55', 'S')");
    // The parameters are read through a view whose function answers with the server's deadlock
    // while @conflitos is above zero (a session variable: the unit's rollback leaves it alone).
    COMO_ADMINISTRADOR("RENAME TABLE PARAMETRO_NOTA_FISCAL TO PARAMETRO_NOTA_FISCAL_T");
    exec("CREATE FUNCTION zel_conflito() RETURNS INT NOT DETERMINISTIC BEGIN "
         "IF @conflitos > 0 THEN SET @conflitos = @conflitos - 1; "
         "SIGNAL SQLSTATE '40001' SET MYSQL_ERRNO = 1213, "
         "MESSAGE_TEXT = 'Deadlock found when trying to get lock; try restarting transaction'; END IF; "
         "RETURN 1; END");
    exec("CREATE VIEW PARAMETRO_NOTA_FISCAL AS SELECT * FROM PARAMETRO_NOTA_FISCAL_T WHERE zel_conflito() = 1");
    const struct {
        const char* nome;
        std::function<bool()> chamada;
        const char* aviso;
    } casos[] = {
        {"normal", [&] { return dm.PossuiCodigoAutomaticamente("55"); },
         "Não foi possível verificar a geração automatica do código da Nota Fiscal. Motivo: "},
        {"SCAN", [&] { return dm.PossuiCodigoAutomaticamenteSCAN(); },
         "Não foi possível verificar a geração automatica do código da Nota Fiscal em modo SCAN. Motivo: "},
    };
    auto& c = zel::db::Connection::shared();
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        dialogs.clear();
        exec("SET @conflitos = 1");
        int vezes = 0;
        bool possui = false;
        EXPECT_NO_THROW(zel::db::runUnit(c, [&] {
            ++vezes;
            possui = k.chamada();
        }));
        EXPECT_EQ(vezes, 2);
        EXPECT_TRUE(possui);
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.lastText().toStdString();

        exec("SET @conflitos = 1");
        EXPECT_THROW(k.chamada(), zel::ui::SilentAbort);
        EXPECT_TRUE(dialogs.lastText().startsWith(QString::fromUtf8(k.aviso))) << dialogs.lastText().toStdString();
    }
}
