#include "platform/text/moeda.h"
#include "montar_nfe_fixture.h"

#include "app/util_conversores.h"

using namespace vorq;

TEST_F(MontarNFeTest, DadosDoProduto)
{
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_EXTIPI = '12', NFI_CEST = '0100100', NFI_NFCI = '', NFI_VUNCOM = 10.123456789, "
         "NFI_VUNTRIB = 10.123456789, NFI_QCOM = 2.00005, NFI_VFRETE = 1.5, NFI_VSEG = 0.25, NFI_VDESC = 3, "
         "NFI_VOUTRO = 0.1 WHERE NFI_ID = 1");
    const TNFe n = Montar();
    ASSERT_EQ(n.Det.Count(), 1);
    const TProd& p = n.Det[0].Prod;
    EXPECT_EQ(p.nItem, 1);
    EXPECT_EQ(p.cProd, "P1");
    EXPECT_EQ(p.cEAN, "SEM GTIN");
    EXPECT_EQ(p.xProd, "Parafuso");
    EXPECT_EQ(p.NCM, "73181500");
    EXPECT_EQ(p.EXTIPI, "12");
    EXPECT_EQ(p.CFOP, "5102");
    EXPECT_EQ(p.uCom, "UN");
    EXPECT_DOUBLE_EQ(p.qCom, 2.0);   // four places, ties to even
    EXPECT_DOUBLE_EQ(p.vUnCom, 10.123456789);   // unit prices unrounded
    EXPECT_DOUBLE_EQ(p.vUnTrib, 10.123456789);
    EXPECT_DOUBLE_EQ(p.vProd, 100.0);
    EXPECT_EQ(p.cEANTrib, "SEM GTIN");
    EXPECT_EQ(p.uTrib, "UN");
    EXPECT_DOUBLE_EQ(p.qTrib, 10.0);
    EXPECT_EQ(p.CEST, "0100100");
    EXPECT_DOUBLE_EQ(p.vFrete, 1.5);
    EXPECT_DOUBLE_EQ(p.vSeg, 0.25);
    EXPECT_DOUBLE_EQ(p.vDesc, 3.0);
    EXPECT_DOUBLE_EQ(p.vOutro, 0.1);
    EXPECT_TRUE(p.med.Count() == 0 && p.DI.Count() == 0);
    EXPECT_TRUE(n.Det[0].infAdProd.isEmpty());
}

TEST_F(MontarNFeTest, TextoDoItemNaOrdem)
{
    // Grid product of batch class "N", with its own text, two batches and per-item IBPT figures.
    exec("UPDATE materia_prima SET PTR_UTILIZAR_GRADE = 'S', classe_produto = 'N' WHERE id = 1");
    exec("INSERT INTO GRADE_LINHA (grl_id, grl_sigla) VALUES (1, 'AZUL')");
    exec("INSERT INTO GRADE_COLUNA (grc_id, grc_sigla) VALUES (1, 'P')");
    exec("INSERT INTO NOTA_FISCAL_ITEM_GRADE (NIG_NFI_ID, NIG_GRL_LINHA_ID, NIG_GRL_COLUNA_ID, NIG_QUANTIDADE) "
         "VALUES (1, 1, 1, 10)");
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_INFADPROD = 'Caixa com 10.' WHERE NFI_ID = 1");
    exec("INSERT INTO NOTA_FISCAL_LOTE (NFL_NFI_ID, NFL_LOTE, NFL_QUANTIDADE) VALUES (1, 'L1', 10), (1, 'L2', 5.6)");
    exec("INSERT INTO IBPT (IBPT_NCM, IBPT_UF, IBPT_ALIQ_FED_NACIONAL, IBPT_ALIQ_ESTADUAL, IBPT_ALIQ_MUNICIPAL) "
         "VALUES ('73181500', 'SP', 1.5, 0, 0.2)");
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_TIPO_VALOR_TOTAL_TRIBUTOS = 'I'");
    TNFe n = Montar();
    EXPECT_EQ(n.Det[0].infAdProd, "AZUL - P - 10,00; Caixa com 10. 10 UN X L1;  6 UN X L2; "
                                  "Valor aproximado dos tributos: Federal R$ 1,50, Municipal R$ 0,20 .Fonte: IBPT");
    EXPECT_DOUBLE_EQ(n.Det[0].Imposto.vTotTrib, 1.7);
    EXPECT_EQ(n.Det[0].Prod.med.Count(), 0);

    // Per item and total ("D") by the item's own figure.
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_TIPO_VALOR_TOTAL_TRIBUTOS = 'D', PNF_CLASSIFICACAO_VALOR = 'I'");
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_VTOTTRIB = 12.34 WHERE NFI_ID = 1");
    n = Montar();
    EXPECT_TRUE(n.Det[0].infAdProd.endsWith(
        "; Total aproximado de tributos federais, estaduais e municipais: R$ 12,34."));
    EXPECT_DOUBLE_EQ(n.Det[0].Imposto.vTotTrib, 12.34);

    // Total only ("T") or none ("N"): no item text.
    for (const char* tipo : {"T", "N"}) {
        exec(QStringLiteral("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_TIPO_VALOR_TOTAL_TRIBUTOS = '%1'").arg(tipo));
        EXPECT_FALSE(Montar().Det[0].infAdProd.contains("tributos")) << tipo;
    }
}

TEST_F(MontarNFeTest, TextoDoItemSemIBPT)
{
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_TIPO_VALOR_TOTAL_TRIBUTOS = 'I'");
    const TNFe n = Montar();
    EXPECT_EQ(n.Det[0].infAdProd, "Valor aproximado dos tributos: Federal R$ 0,00 .Fonte: IBPT");
    EXPECT_DOUBLE_EQ(n.Det[0].Imposto.vTotTrib, 0.0);
}

TEST_F(MontarNFeTest, MedicamentoComTresLotes)
{
    exec("UPDATE materia_prima SET classe_produto = 'M' WHERE id = 1");
    exec("INSERT INTO NOTA_FISCAL_LOTE (NFL_NFI_ID, NFL_LOTE, NFL_QUANTIDADE, NFL_DATA_FABRICACAO, NFL_DATA_VENCIMENTO, "
         "NFL_PRECO_MAXIMO) VALUES (1, 'M1', 4, '2024-01-10', '2026-01-10', 12.5), (1, 'M2', 3, '2024-02-10', "
         "'2026-02-10', 12.5), (1, 'M3', 3, '2024-03-01', '2026-03-01', 13)");
    const TNFe n = Montar();
    const TmedCollection& med = n.Det[0].Prod.med;
    ASSERT_EQ(med.Count(), 3);
    EXPECT_EQ(med[0].nLote, "M1");
    EXPECT_DOUBLE_EQ(med[0].qLote, 4.0);
    EXPECT_EQ(med[0].dFab.date(), QDate(2024, 1, 10));
    EXPECT_EQ(med[0].dVal.date(), QDate(2026, 1, 10));
    EXPECT_DOUBLE_EQ(med[0].vPMC, 12.5);
    EXPECT_EQ(med[2].nLote, "M3");
    EXPECT_TRUE(med[0].cProdANVISA.isEmpty());
    EXPECT_TRUE(n.Det[0].infAdProd.isEmpty());   // no batch text for medicines
}

TEST_F(MontarNFeTest, DeclaracaoDeImportacaoComAdicoes)
{
    exec("INSERT INTO NOTA_FISCAL_DI (NFD_ID, NFD_NFI_ID, NFD_NDI, NFD_DDI, NFD_XLOCDESEMB, NFD_UFDESEMB, NFD_DDESEMB, "
         "NFD_CEXPORTADOR_PRT_ID, NFD_TPVIATRANSP, NFD_VAFRMM, NFD_TPINTERMEDIO, NFD_CNPJ, NFD_UFTERCEIRO) VALUES "
         "(1, 1, '2401234567', '2024-02-01', 'Santos', 'SP', '2024-02-05', 12, 4, 25.5, 2, '11222333000181', 'RJ')");
    exec("INSERT INTO NOTA_FISCAL_ADICAO (NFA_ID, NFA_NFD_ID, NFA_NADICAO, NFA_NSEQADICC, NFA_CFABRICANTE, NFA_VDESCDI) "
         "VALUES (1, 1, 1, 1, 'FAB1', 0), (2, 1, 2, 1, 'FAB2', 3.25)");
    const TNFe n = Montar();
    ASSERT_EQ(n.Det[0].Prod.DI.Count(), 1);
    const TDICollectionItem& di = n.Det[0].Prod.DI[0];
    EXPECT_EQ(di.nDi, "2401234567");
    EXPECT_EQ(di.dDi.date(), QDate(2024, 2, 1));
    EXPECT_EQ(di.xLocDesemb, "Santos");
    EXPECT_EQ(di.UFDesemb, "SP");
    EXPECT_EQ(di.dDesemb.date(), QDate(2024, 2, 5));
    EXPECT_EQ(di.cExportador, "12");
    EXPECT_EQ(di.tpViaTransp, tvAerea);
    EXPECT_DOUBLE_EQ(di.vAFRMM, 25.5);
    EXPECT_EQ(di.tpIntermedio, tiContaOrdem);
    EXPECT_EQ(di.CNPJ, "11222333000181");
    EXPECT_EQ(di.UFTerceiro, "RJ");
    ASSERT_EQ(di.adi.Count(), 2);
    EXPECT_EQ(di.adi[1].nAdicao, 2);
    EXPECT_EQ(di.adi[1].nSeqAdi, 1);
    EXPECT_EQ(di.adi[1].cFabricante, "FAB2");
    EXPECT_DOUBLE_EQ(di.adi[1].vDescDI, 3.25);
}

TEST_F(MontarNFeTest, PartilhaInterestadualNoTextoENoGrupo)
{
    exec("INSERT INTO PARAMETRO_TRIBUTACAO (PTT_ID, PTT_CALCULAR_ICMS_UF_DEST) VALUES (1, 'S')");
    exec("UPDATE clientes_fornecedores_colaboradores SET PRT_INDICADO_IE = 9 WHERE id = 11");
    nota1("NFE_PRT_ID = 11, NFE_IDDEST = 2, NFE_INDFINAL = 1");
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_ICMS_DIFAL_VBCUFDEST = 100, NFI_ICMS_DIFAL_PFCPUFDEST = 2, "
         "NFI_ICMS_DIFAL_PICMSUFDEST = 18, NFI_ICMS_DIFAL_PICMSINTER = 12, NFI_ICMS_DIFAL_PICMSINTERPART = 100, "
         "NFI_ICMS_DIFAL_VFCPUFDEST = 2, NFI_ICMS_DIFAL_VICMSUFDEST = 6, NFI_ICMS_DIFAL_VICMSUFREMET = 0 WHERE NFI_ID = 1");
    TNFe n = Montar();
    EXPECT_EQ(n.Det[0].infAdProd, TUtil::InformacaoAdicional(100, 2, 18, 12, 100, 2, 6, 0));
    EXPECT_DOUBLE_EQ(n.Det[0].Imposto.ICMSUFDest.vBCUFDest, 100.0);
    EXPECT_DOUBLE_EQ(n.Det[0].Imposto.ICMSUFDest.pICMSInterPart, 100.0);
    EXPECT_DOUBLE_EQ(n.Det[0].Imposto.ICMSUFDest.vICMSUFDest, 6.0);
    EXPECT_DOUBLE_EQ(n.Total.ICMSTot.vFCPUFDest, 2.0);
    EXPECT_DOUBLE_EQ(n.Total.ICMSTot.vICMSUFDest, 6.0);

    // The sentence shows the cents the group carries: a base kept as 31,845 is 31,85 in both.
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_ICMS_DIFAL_VBCUFDEST = 31.845, NFI_ICMS_DIFAL_VFCPUFDEST = 0.635 "
         "WHERE NFI_ID = 1");
    n = Montar();
    EXPECT_TRUE(n.Det[0].infAdProd.contains(QStringLiteral("R$ BC ICMS UF Dest.: [R$ 31.85]"))) << n.Det[0].infAdProd.toStdString();
    EXPECT_TRUE(n.Det[0].infAdProd.contains(QStringLiteral("R$ FCP UF Dest.: [R$ 0.64]"))) << n.Det[0].infAdProd.toStdString();
    EXPECT_EQ(zel::texto::Moeda::DeDouble(n.Det[0].Imposto.ICMSUFDest.vBCUFDest).Texto(2, false), "31,85");

    // A taxpayer recipient: no sharing text, group or totals.
    exec("UPDATE clientes_fornecedores_colaboradores SET PRT_INDICADO_IE = 1 WHERE id = 11");
    n = Montar();
    EXPECT_TRUE(n.Det[0].infAdProd.isEmpty());
    EXPECT_DOUBLE_EQ(n.Det[0].Imposto.ICMSUFDest.vBCUFDest, 0.0);
    EXPECT_DOUBLE_EQ(n.Total.ICMSTot.vICMSUFDest, 0.0);
}
