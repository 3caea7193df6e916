#include "nota_fixture.h"

using zel::db::DataSet;

TEST_F(NotaFiscalTest, CommissionPerSellerOverExitNotes)
{
    exec("UPDATE clientes_fornecedores_colaboradores SET perc_comissao = 2.5 WHERE id = 13");
    nota(1, "F", 1);
    nota(2, "A", 1);
    nota(3, "F", 0);   // an entry note pays no commission
    exec("UPDATE NOTA_FISCAL SET NFE_VENDEDOR_PRT_ID = 13");
    item(1, 1, 1, 1, {{"NFI_VPROD", 600.0}, {"NFI_VDESC", 50.0}, {"NFI_VFRETE", 50.0}});
    item(2, 2, 1, 1, {{"NFI_VPROD", 400.0}});
    item(3, 3, 1, 1, {{"NFI_VPROD", 999.0}});
    DataSet& c = *DMManutencaoFiscal().cdsComissao;
    c.close();
    c.open();
    ASSERT_EQ(c.recordCount(), 1);
    EXPECT_EQ(c.value("nome").toString(), "Vendedora");
    EXPECT_DOUBLE_EQ(c.value("VALOR").toDouble(), 1000.0);
    EXPECT_DOUBLE_EQ(c.value("comissao").toDouble(), 25.0);
}

TEST_F(NotaFiscalTest, InstalmentsOfANoteInTheOrderOfTheirIds)
{
    nota(1);
    nota(2);
    exec("INSERT INTO contas_pagar_receber (id, CPR_NFE_ID, tipo) VALUES (1, 1, 'receita')");
    exec("INSERT INTO contas_pagar_receber_parcelas (id, id_contas_pagar_receber, numero, valor, status) VALUES "
         "(9, 1, 1, 10, 'Aberta'), (4, 1, 2, 20, 'Aberta'), (7, 1, 3, 30, 'Aberta')");
    DataSet& l = *DMManutencaoFiscal().cdsLancamento;
    l.setParam("CPR_NFE_ID", 1);
    l.close();
    l.open();
    ASSERT_EQ(l.recordCount(), 3);
    EXPECT_EQ(l.valueAt(0, "id").toInt(), 4);
    EXPECT_EQ(l.valueAt(2, "id").toInt(), 9);
    l.setParam("CPR_NFE_ID", 2);
    l.close();
    l.open();
    EXPECT_EQ(l.recordCount(), 0);
}

TEST_F(NotaFiscalTest, SlipReceivablesForRemittanceAndReturn)
{
    exec("INSERT INTO contas_pagar_receber (id, id_cli_for, tipo, historico) VALUES (1, 10, 'receita', 'Venda'), "
         "(2, 10, 'despesa', 'Compra')");
    exec("INSERT INTO contas_pagar_receber_parcelas (id, id_contas_pagar_receber, numero, valor, status, crp_boleto, "
         "crp_codigo_nosso_numero, crp_numero_remessa) VALUES "
         "(1, 1, 1, 10, 'Aberta', 'S', 5, NULL), "    // candidate for both
         "(2, 1, 2, 10, 'Aberta', 'S', 6, 3), "       // already in remittance 3: return only
         "(3, 1, 3, 10, 'Aberta', 'N', 7, NULL), "    // no slip
         "(4, 1, 4, 10, 'Paga', 'S', 8, NULL), "      // settled
         "(5, 2, 1, 10, 'Aberta', 'S', 9, NULL), "    // a payable
         "(6, 1, 5, 10, 'Aberta', 'S', NULL, NULL)"); // no nosso número yet
    auto ids = [](DataSet& d) {
        d.close();
        d.open();
        QStringList l;
        for (int r = 0; r < d.recordCount(); ++r)
            l << d.valueAt(r, "id").toString();
        l.sort();
        return l.join(",");
    };
    EXPECT_EQ(ids(*DMManutencaoFiscal().cdsContasReceberAberta), "1");
    EXPECT_EQ(ids(*DMManutencaoFiscal().cdsContasReceberRetorno), "1,2");
    EXPECT_EQ(DMManutencaoFiscal().cdsContasReceberAberta->value("Selecionar").toString(), "N");
    EXPECT_EQ(DMManutencaoFiscal().cdsContasReceberAberta->value("nome").toString(), "Cliente SP");
}

TEST_F(NotaFiscalTest, PackingListOffersAuthorisedExitNotesOnly)
{
    const std::tuple<int, const char*, int> notas[] = {{1, "F", 1}, {2, "C", 1}, {3, "A", 1}, {4, "F", 0}, {5, "F", 1}};
    for (const auto& [id, status, tipo] : notas)
        nota(id, status, tipo, id == 5 ? 11 : 10);
    item(1, 1, 1, 1, {{"NFI_VPROD", 80.0}});
    DataSet& r = *DMManutencaoFiscal().cdsNotaFiscalRomaneio;
    r.close();
    r.open();
    QStringList l;
    for (int i = 0; i < r.recordCount(); ++i)
        l << r.valueAt(i, "NFE_ID").toString();
    l.sort();
    EXPECT_EQ(l.join(","), "1,5");
    ASSERT_TRUE(r.locate("NFE_ID", 1));
    EXPECT_EQ(r.value("PRT_DOCUMENTO").toString(), "11.222.333/0001-81");
    EXPECT_DOUBLE_EQ(r.value("NFE_VALOR_TOTAL").toDouble(), 80.0);
    EXPECT_EQ(r.value("SELECIONAR").toInt(), 0);
    ASSERT_TRUE(r.locate("NFE_ID", 5));
    EXPECT_EQ(r.value("PRT_DOCUMENTO").toString(), "123.456.789-09");
}

TEST_F(NotaFiscalTest, FiscalBookRowsAreEditedByKey)
{
    auto& dm = DMManutencaoFiscal();
    DataSet& e = *dm.cdsE110;
    e.setParam("E10_ANO", 2026);
    e.setParam("E10_MES", 3);
    e.close();
    e.open();
    e.insert();
    e.setValue("E10_ID", 1);
    e.setValue("E10_ANO", 2026);
    e.setValue("E10_MES", 3);
    e.setValue("E10_VALOR", 150.25);
    e.post();
    EXPECT_DOUBLE_EQ(scalar("SELECT E10_VALOR FROM SPED_E110 WHERE E10_ID = 1").toDouble(), 150.25);
    exec("INSERT INTO SPED_OBRIGACAO_ICMS_RECOLHER (SIR_ID, SIR_CODIGO) VALUES (1, '000'), (2, '002'), (3, '090')");
    dm.cdsObrigacaoRecolher->close();
    dm.cdsObrigacaoRecolher->open();
    dm.cdsObrigacaoRecolherE250->open();
    EXPECT_EQ(dm.cdsObrigacaoRecolher->recordCount(), 2);      // 000 and 090
    EXPECT_EQ(dm.cdsObrigacaoRecolherE250->recordCount(), 2);  // 000 and 002
}
