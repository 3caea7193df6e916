// The note services the NF-e builder, the prints and the note list read, the pre-send checks,
// the single writes of the issuance console, and the tax-assessment deletes.
#include "nota_fixture.h"

#include "platform/dialogs/dialogs.h"

#include <QDateTime>

TEST_F(NotaFiscalTest, GridTextListsColumnsInOrderWithBrazilianNumbers)
{
    exec("INSERT INTO GRADE_LINHA (grl_id, grl_sigla) VALUES (1, 'P'), (2, 'M')");
    exec("INSERT INTO GRADE_COLUNA (grc_id, grc_sigla) VALUES (1, '02'), (2, '01')");
    exec("INSERT INTO NOTA_FISCAL_ITEM_GRADE (NIG_NFI_ID, NIG_GRL_LINHA_ID, NIG_GRL_COLUNA_ID, NIG_QUANTIDADE) "
         "VALUES (40, 1, 1, 2), (40, 2, 2, 1.5), (41, 1, 1, 1234.5)");
    auto& dm = DMManutencaoFiscal();
    EXPECT_EQ(dm.GetNotaFiscalItemGradeDescricao(40), "M - 01 - 1,50; P - 02 - 2,00; ");
    EXPECT_EQ(dm.GetNotaFiscalItemGradeDescricao(41), "P - 02 - 1.234,50; ");
    EXPECT_EQ(dm.GetNotaFiscalItemGradeDescricao(42), "");
    auto g = dm.GetNotaFiscalItemGrade(40);
    EXPECT_EQ(g->recordCount(), 2);
    EXPECT_TRUE(g->locate("Linha", 2));
    EXPECT_NEAR(g->value("Quantidade").toDouble(), 1.5, 1e-9);
}

TEST_F(NotaFiscalTest, PackingListNumbersComeFromTheParticipantsListedNotesOnly)
{
    nota(1, "F", 1, 10);
    nota(2, "F", 1, 10);
    nota(3, "F", 1, 11);
    exec("UPDATE NOTA_FISCAL SET NFE_NNF = CASE NFE_ID WHEN 1 THEN '000000012' WHEN 2 THEN '000000007' "
         "ELSE '000000099' END");
    auto& dm = DMManutencaoFiscal();
    EXPECT_EQ(dm.GetNotaFiscalRomaneio(10, "1,2"), "000007,000012");
    EXPECT_EQ(dm.GetNotaFiscalRomaneio(10, "1, 2,3"), "000007,000012");
    EXPECT_EQ(dm.GetNotaFiscalRomaneio(10, "3"), "");
    EXPECT_EQ(dm.GetNotaFiscalRomaneio(11, "1,2"), "");
    // The list is bound id by id: text in it is no note and no SQL.
    EXPECT_EQ(dm.GetNotaFiscalRomaneio(10, "1,2 OR 1=1"), "000012");
    EXPECT_EQ(dm.GetNotaFiscalRomaneio(10, ""), "");
}

TEST_F(NotaFiscalTest, OperationDestinationMustMatchEveryItemsCfop)
{
    nota(1);
    item(10, 1, 1, 1, {{"NFI_CFOP", 6102}});
    item(11, 1, 2, 1, {{"NFI_CFOP", 5102}});
    nota(2);
    item(20, 2, 1, 1, {{"NFI_CFOP", 6102}});
    item(21, 2, 2, 1, {{"NFI_CFOP", 2102}});
    auto& dm = DMManutencaoFiscal();
    EXPECT_FALSE(dm.IdentificacaoOperacaoCFOP(1, 2));
    EXPECT_TRUE(dm.IdentificacaoOperacaoCFOP(2, 2));
    EXPECT_FALSE(dm.IdentificacaoOperacaoCFOP(2, 1));
    EXPECT_FALSE(dm.IdentificacaoOperacaoCFOP(2, 3));
    EXPECT_TRUE(dm.IdentificacaoOperacaoCFOP(2, 0));   // any other destination finds nothing wrong
    EXPECT_TRUE(dm.IdentificacaoOperacaoCFOP(3, 1));   // no items
}

TEST_F(NotaFiscalTest, PreSendChecksOfItemsReferencesImportsAndOpenNotes)
{
    auto& dm = DMManutencaoFiscal();
    nota(1, "A", 1);
    nota(2, "A", 2);
    nota(3, "F", 1);
    EXPECT_FALSE(dm.PossuiItensNFe(1));
    item(10, 1, 1, 1, {{"NFI_CFOP", 3102}});
    EXPECT_TRUE(dm.PossuiItensNFe(1));
    EXPECT_TRUE(dm.PossuiItemImportacaoSemDI(1));
    exec("INSERT INTO CFOP_REGRA_IMPORTACAO (CRI_CFOP) VALUES (3102)");
    EXPECT_FALSE(dm.PossuiItemImportacaoSemDI(1));   // listed among the import rules
    exec("DELETE FROM CFOP_REGRA_IMPORTACAO");
    exec("INSERT INTO NOTA_FISCAL_DI (NFD_ID, NFD_NFI_ID) VALUES (1, 10)");
    EXPECT_FALSE(dm.PossuiItemImportacaoSemDI(1));   // has its declaration
    item(11, 1, 2, 1, {{"NFI_CFOP", 5102}});
    EXPECT_FALSE(dm.PossuiItemImportacaoSemDI(1));

    EXPECT_FALSE(dm.NFePossuiNFeReferencia(1));
    exec("INSERT INTO NOTA_FISCAL_REFERENCIADA (NFR_ID, NFR_NFE_ID, NFR_REFNF_PRT_ID, NFR_REFNFP_PRT_ID) "
         "VALUES (1, 1, 10, NULL), (2, 1, NULL, 10)");
    EXPECT_TRUE(dm.NFePossuiNFeReferencia(1));
    EXPECT_EQ(dm.NFePosuiQuantidadeNFeReferencia(1), 2);
    EXPECT_EQ(dm.NFePosuiQuantidadeNFeReferencia(2), 0);
    auto ref = dm.GetNotaFiscalReferenciaNFe(1);
    ASSERT_EQ(ref->recordCount(), 2);
    ref->first();
    EXPECT_EQ(ref->value("NFR_PTR_CNPJ").toString(), "11.222.333/0001-81");
    ref->next();
    EXPECT_EQ(ref->value("NFP_PTR_CNPJ").toString(), "11.222.333/0001-81");

    EXPECT_TRUE(dm.GetNotaFiscalAbertaSaida(1));
    EXPECT_FALSE(dm.GetNotaFiscalAbertaEntrada(1));
    EXPECT_TRUE(dm.GetNotaFiscalAbertaEntrada(2));
    EXPECT_FALSE(dm.GetNotaFiscalAbertaSaida(3));   // authorised
    EXPECT_FALSE(dm.GetNotaFiscalAbertaSaida(99));
}

TEST_F(NotaFiscalTest, ItemsComeWithProductColourAndSizeInItemOrder)
{
    exec("INSERT INTO Cor (codigo, nome) VALUES (1, 'Azul')");
    exec("INSERT INTO TAMANHO (codigo, descricao) VALUES (1, 'G')");
    nota(1);
    item(11, 1, 2, 2);
    item(10, 1, 1, 1, {{"NFI_COR", 1}, {"NFI_TAMANHO", 1}, {"NFI_TIPO_TRIBUTACAO", 0}});
    auto& dm = DMManutencaoFiscal();
    auto i = dm.GetNotaFiscalItens(1);
    ASSERT_EQ(i->recordCount(), 2);
    i->first();
    EXPECT_EQ(i->value("NFI_ID").toInt(), 10);
    EXPECT_EQ(i->value("PTR_CODIGO_INTERNO").toString(), "P1");
    EXPECT_EQ(i->value("PTR_NOME").toString(), "Parafuso");
    EXPECT_EQ(i->value("COR_DESCRICAO").toString(), "Azul");
    EXPECT_EQ(i->value("TAMANHO_DESCRICAO").toString(), "G");
    EXPECT_FALSE(dm.PossuiISSQN(1));
    item(12, 1, 3, 3, {{"NFI_TIPO_TRIBUTACAO", 1}});
    EXPECT_TRUE(dm.PossuiISSQN(1));
}

TEST_F(NotaFiscalTest, ApproximateTaxesUseTheNationalOrImportedFederalRate)
{
    exec("INSERT INTO IBPT (IBPT_NCM, IBPT_EX, IBPT_UF, IBPT_ALIQ_FED_NACIONAL, IBPT_ALIQ_FED_IMPORTADO, "
         "IBPT_ALIQ_ESTADUAL, IBPT_ALIQ_MUNICIPAL) VALUES ('73181500', NULL, 'SP', 10, 20, 18, NULL), "
         "('73181500', '01', 'SP', 99, 99, 99, 99), ('73181500', NULL, 'MG', 50, 50, 50, 50)");
    nota(1);
    // Total 100 - 10 + 5 + 5 = 100.
    item(10, 1, 1, 1, {{"NFI_VPROD", 100}, {"NFI_VDESC", 10}, {"NFI_VFRETE", 5}, {"NFI_IPI_VIPI", 5}, {"NFI_ICMS_ORIG", 0}});
    item(11, 1, 2, 1, {{"NFI_VPROD", 50}, {"NFI_ICMS_ORIG", 1}});
    item(12, 1, 3, 1, {{"NFI_VPROD", 70}, {"NFI_ICMS_ORIG", 9}});
    item(13, 1, 4, 1, {{"NFI_VPROD", 80}, {"NFI_NCM", "99999999"}, {"NFI_VTOTTRIB", 3.25}});
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_VTOTTRIB = 1.5 WHERE NFI_ID = 10");
    auto& dm = DMManutencaoFiscal();
    auto um = dm.GetNFeItemTribAprox(10, "SP");
    EXPECT_NEAR(um->value("FEDERAL").toDouble(), 10.0, 1e-9);
    EXPECT_NEAR(um->value("ESTADUAL").toDouble(), 18.0, 1e-9);
    EXPECT_NEAR(um->value("MUNICIPAL").toDouble(), 0.0, 1e-9);
    EXPECT_NEAR(dm.GetNFeItemTribAprox(11, "SP")->value("FEDERAL").toDouble(), 10.0, 1e-9);   // 50 x 20 %
    EXPECT_NEAR(dm.GetNFeItemTribAprox(12, "SP")->value("FEDERAL").toDouble(), 0.0, 1e-9);    // other origin
    EXPECT_NEAR(dm.GetNFeItemTribAprox(13, "SP")->value("ESTADUAL").toDouble(), 0.0, 1e-9);   // no IBPT row
    auto todos = dm.GetNFeCabecalhoTribAprox(1, "SP");
    EXPECT_NEAR(todos->value("FEDERAL").toDouble(), 20.0, 1e-9);
    EXPECT_NEAR(todos->value("ESTADUAL").toDouble(), 18.0 + 9.0 + 12.6, 1e-9);
    EXPECT_NEAR(dm.GetNotaFiscalTotal(1), 4.75, 1e-9);
    EXPECT_NEAR(dm.GetNotaFiscalTotal(2), 0.0, 1e-9);
}

TEST_F(NotaFiscalTest, CfopCorrespondenceRefusesADuplicateAnEqualPairOrAnUnregisteredTarget)
{
    exec("INSERT INTO PARAMETRO_CFOP_CORRESPONDENCIA (PCC_ID, PCC_CFO_DE_ID, PCC_CFO_ATE_ID) VALUES (1, 5102, 1102)");
    exec("INSERT INTO CFOP (CFO_ID, CFO_DESCRICAO) VALUES (2102, 'Compra de outro estado')");
    auto& dm = DMManutencaoFiscal();
    EXPECT_FALSE(dm.PossuiConfiguracaoCFOPCategoria(5102, 1102, 1));   // the row itself
    EXPECT_THROW(dm.PossuiConfiguracaoCFOPCategoria(5102, 2102, 2), zel::ui::SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "Já existe regra com o CFOP De. Favor verificar.");
    EXPECT_THROW(dm.PossuiConfiguracaoCFOPCategoria(6102, 6102, 2), zel::ui::SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "O CFOP De não pode ser igual ao CFOP Para. Favor verificar.");
    EXPECT_FALSE(dm.PossuiConfiguracaoCFOPCategoria(6102, 2102, 2));
    // The supplier's CFOP need not be registered; the buyer's must be.
    EXPECT_FALSE(dm.PossuiConfiguracaoCFOPCategoria(5405, 1102, 2));
    EXPECT_THROW(dm.PossuiConfiguracaoCFOPCategoria(5405, 1403, 2), zel::ui::SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "O CFOP Para 1403 não está cadastrado. Cadastre-o em CFOP antes de usá-lo na "
                                  "correspondência. Favor verificar.");
}

TEST_F(NotaFiscalTest, SimplesNacionalCreditRateReachesOnlyItsCsosnRows)
{
    exec("INSERT INTO TRIBUTACAO_ICMS_UF (TIC_ID, TIC_TRT_ID, TIC_UF, TIC_ICMS_CSOSN, TIC_ICMS_PCREDSN) VALUES "
         "(1, 1, 'SP', '101', 1), (2, 1, 'MG', '102', 1), (3, 2, 'SP', '900', NULL), (4, 3, 'SP', '201', 0)");
    DMManutencaoFiscal().AtualizarAliquotaSN(2.75);
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(TIC_ID ORDER BY TIC_ID) FROM TRIBUTACAO_ICMS_UF WHERE TIC_ICMS_PCREDSN = 2.75")
                  .toString(),
              "1,3,4");
}

TEST_F(NotaFiscalTest, ClearingOrderLinksTouchesOnlyTheNotesItems)
{
    nota(1);
    nota(2);
    item(10, 1, 1, 1, {{"NFI_VNI_ID", 5}});
    item(20, 2, 1, 1, {{"NFI_VNI_ID", 6}});
    auto& dm = DMManutencaoFiscal();
    // Inside the caller's unit: undone with it.
    try {
        zel::db::runUnit(zel::db::Connection::shared(), [&] {
            dm.SetNotaFiscalLimparPedido(1, false);
            throw std::runtime_error("depois falhou");
        });
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(scalar("SELECT NFI_VNI_ID FROM NOTA_FISCAL_ITEM WHERE NFI_ID = 10").toInt(), 5);
    dm.SetNotaFiscalLimparPedido(1, true);
    EXPECT_TRUE(scalar("SELECT NFI_VNI_ID FROM NOTA_FISCAL_ITEM WHERE NFI_ID = 10").isNull());
    EXPECT_EQ(scalar("SELECT NFI_VNI_ID FROM NOTA_FISCAL_ITEM WHERE NFI_ID = 20").toInt(), 6);
}

TEST_F(NotaFiscalTest, ConsoleUpdatesKeyEpecLetterAndReadsTypeProtocolAndTotals)
{
    auto& dm = DMManutencaoFiscal();
    nota(1);
    exec("UPDATE NOTA_FISCAL SET NFE_TPEMIS = 4, NFE_FATURAMENTO_PROTOCOLO = '135160000001234' WHERE NFE_ID = 1");
    exec("INSERT INTO NOTA_FISCAL_CARTA_CORRECAO (NCC_ID, NCC_NFE_ID, NCC_SEQUENCIA, NCC_STATUS) VALUES (3, 1, 1, 'A')");
    const QString chave = "35160511111111000191550010000000421123456780";
    dm.AtualizarNFeChave(1, chave, true);
    EXPECT_EQ(scalar("SELECT NFE_CHAVE FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), chave);
    const QDateTime quando(QDate(2016, 5, 10), QTime(14, 30, 5));
    dm.AtualizarEnvioEPEC(1, "891160000000001", quando, true);
    EXPECT_EQ(scalar("SELECT NFE_EPEC_PROTOCOLO FROM NOTA_FISCAL WHERE NFE_ID = 1").toString(), "891160000000001");
    EXPECT_EQ(scalar("SELECT NFE_EPEC_EMISSAO FROM NOTA_FISCAL WHERE NFE_ID = 1").toDateTime(), quando);
    dm.AtualizarNFECartaCorrecao(3, "E", "135160000009999", true);
    EXPECT_EQ(scalar("SELECT CONCAT(NCC_STATUS, '/', NCC_PROTOCOLO) FROM NOTA_FISCAL_CARTA_CORRECAO").toString(),
              "E/135160000009999");
    // Ids that do not exist change nothing and are no error.
    dm.AtualizarNFeChave(99, chave, true);
    dm.AtualizarEnvioEPEC(99, "x", quando, false);
    dm.AtualizarNFECartaCorrecao(99, "E", "x", true);
    EXPECT_TRUE(dialogs.shown().empty());

    EXPECT_EQ(dm.GetNFTipoEmissao(1), 4);
    EXPECT_EQ(dm.GetNotaFiscalTipoEmissao(1), 4);
    EXPECT_EQ(dm.GetNFTipoEmissao(99), 1);
    EXPECT_EQ(dm.GetProtocoloFaturamento(1), "135160000001234");
    EXPECT_EQ(dm.GetProtocoloFaturamento(99), "");

    item(10, 1, 1, 1, {{"NFI_VPROD", 100}, {"NFI_VDESC", 10}, {"NFI_ICMS_VICMSST", 3}, {"NFI_VFRETE", 4},
                       {"NFI_ICMS_VBC", 90}, {"NFI_ICMS_VICMS", 16.2}});
    item(11, 1, 2, 3, {{"NFI_VPROD", 50}, {"NFI_ISSQN_VISSQN", 2.5}, {"NFI_IPI_VIPI", 1}});
    auto t = dm.GetNotaFiscalTotalizador(1);
    ASSERT_EQ(t->recordCount(), 1);
    EXPECT_NEAR(t->value("NFI_VPROD").toDouble(), 150.0, 1e-9);
    EXPECT_NEAR(t->value("NFI_ICMS_VICMS").toDouble(), 16.2, 1e-9);
    EXPECT_NEAR(t->value("NFI_COFINSST_VCOFINS").toDouble(), 0.0, 1e-9);
    // The second item is goods: its NF-e writes no ISSQN, so the total leaves that amount out.
    EXPECT_NEAR(t->value("NFI_TOTAL_ICMS").toDouble(), 150.0 - 10 + 3 + 4 + 1, 1e-9);
}

TEST_F(NotaFiscalTest, TaxAssessmentRowsAreDeletedOneByKey)
{
    auto& dm = DMManutencaoFiscal();
    const struct {
        const char* tabela;
        const char* chave;
        void (TDMManutencaoFiscal::*excluir)(int, bool);
    } casos[] = {{"SPED_E110", "E10_ID", &TDMManutencaoFiscal::ExcluirE110},
                 {"SPED_E111", "E11_ID", &TDMManutencaoFiscal::ExcluirE111},
                 {"SPED_E112", "E12_ID", &TDMManutencaoFiscal::ExcluirE112},
                 {"SPED_E113", "E13_ID", &TDMManutencaoFiscal::ExcluirE113},
                 {"SPED_E116", "E16_ID", &TDMManutencaoFiscal::ExcluirE116},
                 {"SPED_E210", "E210_ID", &TDMManutencaoFiscal::ExcluirE210},
                 {"SPED_E220", "E220_ID", &TDMManutencaoFiscal::ExcluirE220},
                 {"SPED_E230", "E230_ID", &TDMManutencaoFiscal::ExcluirE230},
                 {"SPED_E240", "E240_ID", &TDMManutencaoFiscal::ExcluirE240},
                 {"SPED_E250", "E250_ID", &TDMManutencaoFiscal::ExcluirE250},
                 {"SPED_E510", "E510_ID", &TDMManutencaoFiscal::ExcluirE510},
                 {"SPED_E530", "E530_ID", &TDMManutencaoFiscal::ExcluirE530}};
    for (const auto& c : casos) {
        exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (1), (2)").arg(c.tabela, c.chave));
        (dm.*c.excluir)(1, true);
        EXPECT_EQ(scalar(QStringLiteral("SELECT GROUP_CONCAT(%2) FROM %1").arg(c.tabela, c.chave)).toString(), "2")
            << c.tabela;
    }
    // A refused delete tells what could not be deleted.
    exec("CREATE TRIGGER tr_e110_fixo BEFORE DELETE ON SPED_E110 FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'periodo fechado'");
    EXPECT_THROW(dm.ExcluirE110(2, true), zel::ui::SilentAbort);
    EXPECT_EQ(dialogs.lastText(), "Não foi possível excluir o Saldo Anterior Credor. Motivo: periodo fechado");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SPED_E110").toInt(), 1);
}
