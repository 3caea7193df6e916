#include "montar_nfe_fixture.h"
#include "fiscal_toolkit/xml/gerador.h"
#include "nfe_model/nfe_writer.h"

using namespace vorq;

TEST_F(MontarNFeTest, TotaisDasSomasDosItens)
{
    // CST 70 and an IPI group: the item carries each value the totals add up.
    itemBens(2, 1, 2, {{"NFI_VPROD", 50.0}, {"NFI_VDESC", 5.0}, {"NFI_VFRETE", 2.0}, {"NFI_VSEG", 1.0},
                       {"NFI_VOUTRO", 0.5}, {"NFI_ICMS_CST", "70"}, {"NFI_ICMS_VBC", 50.0}, {"NFI_ICMS_VICMS", 9.0},
                       {"NFI_ICMS_VBCST", 70.0}, {"NFI_ICMS_VICMSST", 3.6}, {"NFI_IPI_CST", "50"},
                       {"NFI_IPI_VBC", 50.0}, {"NFI_IPI_PIPI", 5.0}, {"NFI_IPI_VIPI", 2.5},
                       {"NFI_II_VII", 1.25}, {"NFI_ICMS_VICMSDESON", 0.75}, {"NFI_PIS_VPIS", 0.8},
                       {"NFI_COFINS_VCOFINS", 3.8}});
    const TNFe n = Montar();
    ASSERT_EQ(n.Det.Count(), 2);
    const TICMSTot& t = n.Total.ICMSTot;
    EXPECT_DOUBLE_EQ(t.vBC, 150.0);
    EXPECT_DOUBLE_EQ(t.vICMS, 27.0);
    EXPECT_DOUBLE_EQ(t.vBCST, 70.0);
    EXPECT_DOUBLE_EQ(t.vST, 3.6);
    EXPECT_DOUBLE_EQ(t.vProd, 150.0);
    EXPECT_DOUBLE_EQ(t.vFrete, 2.0);
    EXPECT_DOUBLE_EQ(t.vSeg, 1.0);
    EXPECT_DOUBLE_EQ(t.vDesc, 5.0);
    EXPECT_DOUBLE_EQ(t.vII, 1.25);
    EXPECT_DOUBLE_EQ(t.vIPI, 2.5);
    EXPECT_DOUBLE_EQ(t.vPIS, 2.45);
    EXPECT_DOUBLE_EQ(t.vCOFINS, 11.4);
    EXPECT_DOUBLE_EQ(t.vOutro, 0.5);
    EXPECT_DOUBLE_EQ(t.vICMSDeson, 0.75);
    // products - discount - exempted ICMS + ST + freight + insurance + other + II + IPI
    EXPECT_DOUBLE_EQ(t.vNF, 150 - 5 - 0.75 + 3.6 + 2 + 1 + 0.5 + 1.25 + 2.5);
    EXPECT_DOUBLE_EQ(t.vTotTrib, 0.0);
    EXPECT_DOUBLE_EQ(t.vFCPUFDest, 0.0);
    // No service item: no ISSQN totals; no retention.
    EXPECT_DOUBLE_EQ(n.Total.ISSQNtot.vServ, 0.0);
    EXPECT_FALSE(n.Total.ISSQNtot.dCompet.isValid());
    EXPECT_DOUBLE_EQ(n.Total.retTrib.vRetPIS, 0.0);
}

// The layout's total rule on the program's own note: an item out of the total (indTot 0) is out
// of vProd and vNF, an exempted ICMS it does not deduct (indDeduzDeson 0) stays in vNF, and the
// returned IPI of a return is in it.
TEST_F(MontarNFeTest, TotaisPelaRegraDoLeiaute)
{
    nota1("NFE_FINNFE = 4");
    itemBens(2, 1, 2, {{"NFI_VPROD", 200.0}, {"NFI_ICMS_CST", "40"}, {"NFI_ICMS_VBC", 0}, {"NFI_ICMS_VICMS", 0},
                       {"NFI_ICMS_VICMSDESON", 18.0}, {"NFI_ICMS_MOTDESICMS", 9}, {"NFI_ICMS_INDDEDUZDESON", 0}});
    itemBens(3, 1, 3, {{"NFI_VPROD", 30.0}, {"NFI_INDTOT", 0}});
    itemBens(4, 1, 4, {{"NFI_VPROD", 50.0}, {"NFI_IPI_CST", "50"}, {"NFI_IPI_VBC", 50.0},
                       {"NFI_IPI_PIPI", 10.0}, {"NFI_IPI_VIPI", 5.0}, {"NFI_IPI_PDEVOL", 100.0},
                       {"NFI_IPI_VIPIDEVOL", 2.5}});
    const TNFe n = Montar();
    ASSERT_EQ(n.Det.Count(), 4);
    EXPECT_EQ(n.Det[1].Imposto.ICMS.indDeduzDeson, QStringLiteral("0"));
    EXPECT_EQ(n.Det[2].Prod.IndTot, itNaoSomaTotalNFe);
    EXPECT_EQ(n.Det[0].Prod.IndTot, itSomaTotalNFe);
    const TICMSTot& t = n.Total.ICMSTot;
    EXPECT_DOUBLE_EQ(t.vProd, 100.0 + 200 + 50);
    EXPECT_DOUBLE_EQ(t.vICMSDeson, 18.0);
    EXPECT_DOUBLE_EQ(t.vIPIDevol, 2.5);
    EXPECT_DOUBLE_EQ(t.vNF, 100.0 + 200 + 50 + 5 + 2.5);
}

TEST_F(MontarNFeTest, TotaisDeServicoERetencoes)
{
    // A service with its code in the list of services (without one the note is refused).
    itemBens(2, 1, 2, {{"NFI_PRD_ID", 3}, {"NFI_TIPO_TRIBUTACAO", 1}, {"NFI_VPROD", 80.0}, {"NFI_ISSQN_VBC", 80.0},
                       {"NFI_ISSQN_VISSQN", 4.0}, {"NFI_ISSQN_VDEDUCAO", 1.0}, {"NFI_ISSQN_VISSRET", 0.4},
                       {"NFI_ISSQN_CLISTSERV", "1401"}, {"NFI_PIS_VPIS", 0.5}, {"NFI_COFINS_VCOFINS", 2.0}});
    nota1("NFE_DCOMPET = '2024-03-01', NFE_CREGTRIB = 5, NFE_POSSUI_RETENCAO = 'S', NFE_VRETPIS = 1.1, "
          "NFE_VRETCOFINS = 2.2, NFE_VRETCSLL = 3.3, NFE_VBCIRRF = 40, NFE_VIRRF = 4.4, NFE_VBCRETPREV = 50, "
          "NFE_VRETPREV = 5.5");
    const TNFe n = Montar();
    const TISSQNtot& s = n.Total.ISSQNtot;
    EXPECT_DOUBLE_EQ(s.vServ, 80.0);
    EXPECT_DOUBLE_EQ(s.vBC, 80.0);
    EXPECT_DOUBLE_EQ(s.vISS, 4.0);
    EXPECT_DOUBLE_EQ(s.vPIS, 0.5);
    EXPECT_DOUBLE_EQ(s.vCOFINS, 2.0);
    EXPECT_DOUBLE_EQ(s.vDeducao, 1.0);
    EXPECT_DOUBLE_EQ(s.vISSRet, 0.4);
    EXPECT_EQ(s.dCompet.date(), QDate(2024, 3, 1));
    EXPECT_EQ(s.cRegTrib, RTISSMEI);
    const TretTrib& r = n.Total.retTrib;
    EXPECT_DOUBLE_EQ(r.vRetPIS, 1.1);
    EXPECT_DOUBLE_EQ(r.vRetCOFINS, 2.2);
    EXPECT_DOUBLE_EQ(r.vRetCSLL, 3.3);
    EXPECT_DOUBLE_EQ(r.vBCIRRF, 40.0);
    EXPECT_DOUBLE_EQ(r.vIRRF, 4.4);
    EXPECT_DOUBLE_EQ(r.vBCRetPrev, 50.0);
    EXPECT_DOUBLE_EQ(r.vRetPrev, 5.5);
    // The service's value is vServ, not a product; the note total adds it, not its ISSQN. ICMSTot's
    // PIS and COFINS are the goods' alone, as the item with ICMS is the goods item alone.
    EXPECT_DOUBLE_EQ(n.Total.ICMSTot.vProd, 100.0);
    EXPECT_DOUBLE_EQ(n.Total.ICMSTot.vNF, 100.0 + 80.0);
    EXPECT_DOUBLE_EQ(n.Total.ICMSTot.vPIS, 1.65);
    EXPECT_DOUBLE_EQ(n.Total.ICMSTot.vCOFINS, 7.6);
    EXPECT_TRUE(n.Det[1].Servico(3.10));
    EXPECT_FALSE(n.Det[0].Servico(3.10));
}

TEST_F(MontarNFeTest, Transporte)
{
    TNFe n = Montar();
    EXPECT_EQ(n.Transp.modFrete, mfContaEmitente);
    EXPECT_TRUE(n.Transp.Transporta.CNPJCPF.isEmpty());
    EXPECT_EQ(n.Transp.Vol.Count(), 0);
    EXPECT_EQ(n.Transp.Reboque.Count(), 0);
    EXPECT_TRUE(n.Transp.veicTransp.placa.isEmpty());

    exec("INSERT INTO transportadoras (codigo, razaosocial, cgccpf, insc_estadual, endereco, id_municipio) VALUES "
         "(7, 'Transportes Rapidos Ltda', '11.444.777/0001-61', '123456789', 'Av. Brasil, 1000', 2)");
    exec("INSERT INTO NOTA_FISCAL_LACRE (NFL_ID, NFL_NFE_ID, NFL_NLACRE) VALUES (1, 1, 'LA'), (2, 1, 'LB'), (3, 1, 'LC')");
    nota1("NFE_TRANSP_MODFRETE = 9, NFE_TRANSP_PRT_ID = 7, NFE_RETTRANSP_VSERV_POSSUI = 'S', NFE_RETTRANSP_VSERV = 30, "
          "NFE_RETTRANSP_VBCRET = 30, NFE_RETTRANSP_PICMSRET = 12, NFE_RETTRANSP_VICMSRET = 3.6, "
          "NFE_RETTRANSP_CFOP = 5352, NFE_RETTRANSP_CMUNFG = 3509502, NFE_VEICTRANSP_PLACA = 'ABC1D23', "
          "NFE_VEICTRANSP_UF = 'SP', NFE_VEICTRANSP_RNTC = 'R1', NFE_REBOQUE_POSSUI = 'S', NFE_REBOQUE_PLACA = 'XYZ9W87', "
          "NFE_REBOQUE_UF = 'MG', NFE_REBOQUE_RNTC = 'R2', NFE_VOL_POSSUI = 'S', NFE_VOL_QVOL = 3, NFE_VOL_ESP = 'CAIXA', "
          "NFE_VOL_MARCA = 'ZEL', NFE_VOL_NVOL = '1-3', NFE_VOL_PESOL = 12.5, NFE_VOL_PESOB = 13.75");
    n = Montar();
    const TTransp& t = n.Transp;
    EXPECT_EQ(t.modFrete, mfSemFrete);
    EXPECT_EQ(t.Transporta.CNPJCPF, "11444777000161");
    EXPECT_EQ(t.Transporta.xNome, "Transportes Rapidos Ltda");
    EXPECT_EQ(t.Transporta.IE, "123456789");
    EXPECT_EQ(t.Transporta.xEnder, "Av. Brasil, 1000");
    EXPECT_EQ(t.Transporta.xMun, "Uberlândia");
    EXPECT_EQ(t.Transporta.UF, "MG");
    EXPECT_DOUBLE_EQ(t.retTransp.vServ, 30.0);
    EXPECT_DOUBLE_EQ(t.retTransp.vBCRet, 30.0);
    EXPECT_DOUBLE_EQ(t.retTransp.pICMSRet, 12.0);
    EXPECT_DOUBLE_EQ(t.retTransp.vICMSRet, 3.6);
    EXPECT_EQ(t.retTransp.CFOP, "5352");
    EXPECT_EQ(t.retTransp.cMunFG, 3509502);
    EXPECT_EQ(t.veicTransp.placa, "ABC1D23");
    EXPECT_EQ(t.veicTransp.UF, "SP");
    EXPECT_EQ(t.veicTransp.RNTC, "R1");
    ASSERT_EQ(t.Reboque.Count(), 1);
    EXPECT_EQ(t.Reboque[0].placa, "XYZ9W87");
    EXPECT_EQ(t.Reboque[0].UF, "MG");
    EXPECT_EQ(t.Reboque[0].RNTC, "R2");
    ASSERT_EQ(t.Vol.Count(), 1);
    EXPECT_EQ(t.Vol[0].qVol, 3);
    EXPECT_EQ(t.Vol[0].esp, "CAIXA");
    EXPECT_EQ(t.Vol[0].marca, "ZEL");
    EXPECT_EQ(t.Vol[0].nVol, "1-3");
    EXPECT_DOUBLE_EQ(t.Vol[0].pesoL, 12.5);
    EXPECT_DOUBLE_EQ(t.Vol[0].pesoB, 13.75);
    ASSERT_EQ(t.Vol[0].Lacres.Count(), 3);
    EXPECT_EQ(t.Vol[0].Lacres[0].nLacre, "LA");
    EXPECT_EQ(t.Vol[0].Lacres[2].nLacre, "LC");

    // A volume flag other than "S": no volume and no seals.
    nota1("NFE_VOL_POSSUI = 's'");
    EXPECT_EQ(Montar().Transp.Vol.Count(), 0);
}

TEST_F(MontarNFeTest, FaturaEDuplicatas)
{
    exec("INSERT INTO contas_pagar_receber (id, CPR_NFE_ID) VALUES (1, 1)");
    exec("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, numero, vencimento, valor) VALUES "
         "(1, 2, '2024-05-15', 60), (1, 1, '2024-04-15', 40)");
    TNFe n = Montar();   // a prazo
    EXPECT_EQ(n.Cobr.Fat.nFat, "000000123");
    EXPECT_DOUBLE_EQ(n.Cobr.Fat.vOrig, 100.0);
    EXPECT_DOUBLE_EQ(n.Cobr.Fat.vDesc, 0.0);
    EXPECT_DOUBLE_EQ(n.Cobr.Fat.vLiq, 100.0);
    ASSERT_EQ(n.Cobr.Dup.Count(), 2);
    EXPECT_EQ(n.Cobr.Dup[0].nDup, "000000123.1");
    EXPECT_EQ(n.Cobr.Dup[0].dVenc.date(), QDate(2024, 4, 15));
    EXPECT_DOUBLE_EQ(n.Cobr.Dup[0].vDup, 40.0);
    EXPECT_EQ(n.Cobr.Dup[1].nDup, "000000123.2");
    EXPECT_DOUBLE_EQ(n.Cobr.Dup[1].vDup, 60.0);

    nota1("NFE_INDPAG = 0");   // à vista: no billing even with instalments
    n = Montar();
    EXPECT_TRUE(n.Cobr.Fat.nFat.isEmpty());
    EXPECT_EQ(n.Cobr.Dup.Count(), 0);
    nota1("NFE_INDPAG = 2");
    EXPECT_EQ(Montar().Cobr.Dup.Count(), 2);
}

TEST_F(MontarNFeTest, InformacoesComplementares)
{
    // Total-only approximate taxes by IBPT: federal 10, state 0, municipal 2 for the note.
    exec("INSERT INTO IBPT (IBPT_NCM, IBPT_UF, IBPT_ALIQ_FED_NACIONAL, IBPT_ALIQ_ESTADUAL, IBPT_ALIQ_MUNICIPAL) "
         "VALUES ('73181500', 'SP', 10, 0, 2)");
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_TIPO_VALOR_TOTAL_TRIBUTOS = 'T'");
    exec("INSERT INTO NOTA_FISCAL_PROCESSO (NFP_ID, NFP_NFE_ID, NFP_NPROC, NFP_INDPROC) VALUES (1, 1, 'PROC-1', 1), "
         "(2, 1, 'PROC-2', 7)");
    nota1("NFE_EXPORTA_UFEMBARQ = 'SP', NFE_EXPORTA_XLOCEMBARQ = 'Porto de Santos', NFE_COMPRA_XNEMP = 'E1', "
          "NFE_COMPRA_XPED = 'PED-9', NFE_COMPRA_XCONT = 'C3'");
    TNFe n = Montar();
    // The typed text and each sentence the system adds are entries of their own (';' ends a line).
    EXPECT_EQ(n.InfAdic.infCpl, QStringLiteral("Pedido 77.;Valor aprox. dos trib.: Fed. R$ 10,00, Mun. R$ 2,00 Fonte: IBPT"));
    EXPECT_DOUBLE_EQ(n.Total.ICMSTot.vTotTrib, 12.0);
    EXPECT_EQ(n.InfAdic.infAdFisco, "Fisco");
    ASSERT_EQ(n.InfAdic.procRef.Count(), 2);
    EXPECT_EQ(n.InfAdic.procRef[0].nProc, "PROC-1");
    EXPECT_EQ(n.InfAdic.procRef[0].indProc, ipJusticaFederal);
    EXPECT_EQ(n.InfAdic.procRef[1].indProc, ipOutros);
    EXPECT_EQ(n.exporta.UFembarq, "SP");
    EXPECT_EQ(n.exporta.xLocEmbarq, "Porto de Santos");
    // ... and reach the note as the console's layout (3.10) writes them.
    n.infNFe.SetVersao(3.10);
    TNFeW escritor(n);
    escritor.GerarXml();
    EXPECT_TRUE(escritor.Gerador().ArquivoFormatoXML.contains(
        "<exporta><UFSaidaPais>SP</UFSaidaPais><xLocExporta>Porto de Santos</xLocExporta></exporta>"))
        << escritor.Gerador().ArquivoFormatoXML.toStdString();
    EXPECT_EQ(n.compra.xNEmp, "E1");
    EXPECT_EQ(n.compra.xPed, "PED-9");
    EXPECT_EQ(n.compra.xCont, "C3");

    // By the items' own figures.
    exec("UPDATE PARAMETRO_NOTA_FISCAL SET PNF_CLASSIFICACAO_VALOR = 'I'");
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_VTOTTRIB = 7.5 WHERE NFI_ID = 1");
    n = Montar();
    EXPECT_EQ(n.InfAdic.infCpl, "Pedido 77.;Total aproximado de tributos federais, estaduais e municipais: R$ 7,50.");
    EXPECT_DOUBLE_EQ(n.Total.ICMSTot.vTotTrib, 7.5);
}

TEST_F(MontarNFeTest, FrasesDoSimplesNacional)
{
    const QString frase = "Documento emitido por ME ou EPP optante pelo Simples Nacional. Não gera direito a crédito "
                          "fiscal de IPI.";
    exec("UPDATE empresa SET EMP_CRT = 1 WHERE id = 1");
    // The last credit-bearing item sets the figures; a later 102 item leaves them.
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_CRT = 1, NFI_ICMS_CSOSN = '101', NFI_ICMS_PCREDSN = 1, "
         "NFI_ICMS_VCREDICMSSN = 1 WHERE NFI_ID = 1");
    itemBens(2, 1, 2, {{"NFI_CRT", 1}, {"NFI_ICMS_CSOSN", "900"}, {"NFI_ICMS_PCREDSN", 2.5},
                       {"NFI_ICMS_VCREDICMSSN", 12.4}});
    itemBens(3, 1, 3, {{"NFI_CRT", 1}, {"NFI_ICMS_CSOSN", "102"}, {"NFI_ICMS_PCREDSN", 9}, {"NFI_ICMS_VCREDICMSSN", 9}});
    TNFe n = Montar();
    EXPECT_EQ(n.Emit.CRT, crtSimplesNacional);
    EXPECT_EQ(n.InfAdic.infCpl, "Pedido 77.;" + frase +
                                    " Permite o aproveitamento do crédito de ICMS no valor de R$ 12,40 carrespondente à "
                                    "alíquota de 2,50%, nos termos do art. 23 da lei complementar Nº 123, DE 2006");

    // Without credit: the first sentence only.
    exec("UPDATE NOTA_FISCAL_ITEM SET NFI_ICMS_CSOSN = '102' WHERE NFI_ID IN (1, 2)");
    EXPECT_EQ(Montar().InfAdic.infCpl, "Pedido 77.;" + frase);

    // A return note and an entry note get neither sentence.
    nota1("NFE_FINNFE = 4");
    EXPECT_EQ(Montar().InfAdic.infCpl, "Pedido 77.");
    nota1("NFE_FINNFE = 1, NFE_TPNF = 0");
    EXPECT_EQ(Montar().InfAdic.infCpl, "Pedido 77.");

    // Over the sub-limit: the three sentences whatever the note.
    exec("UPDATE empresa SET EMP_CRT = 2 WHERE id = 1");
    EXPECT_EQ(Montar().InfAdic.infCpl,
              "Pedido 77.;Documento emitido por ME ou EPP optante pelo Simples Nacional. Estabelecimento impedido de "
              "recolher o ICMS/ISS pelo Simples Nacional, nos termo do § 1º do Art. 20 da LC 123/2006. Não gera direito "
              "a crédito fiscal de IPI.");
}
