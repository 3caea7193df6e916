#include "montar_nfe_fixture.h"

#include "nfe_services/notas_fiscais.h"
#include "nfe_services/vorq_nfe.h"

using namespace vorq;

TEST_F(MontarNFeTest, IdentificacaoEEmitente)
{
    const TNFe n = Montar(1, {1, 1});
    const TIde& i = n.Ide;
    EXPECT_EQ(i.cUF, 35);
    EXPECT_EQ(i.cNF, 48213577);   // the stored random code, not the number
    EXPECT_EQ(i.nNF, 123);
    EXPECT_EQ(i.serie, 1);
    EXPECT_EQ(i.modelo, 55);
    EXPECT_EQ(i.natOp, "Venda de mercadoria");
    EXPECT_EQ(i.indPag, ipPrazo);
    EXPECT_EQ(i.dEmi, QDateTime(QDate(2024, 3, 15), QTime(9, 30)));
    EXPECT_EQ(i.dSaiEnt, QDateTime(QDate(2024, 3, 15), QTime(11, 0)));
    EXPECT_EQ(i.hSaiEnt.time(), QTime(11, 0));
    EXPECT_EQ(i.tpNF, tnSaida);
    EXPECT_EQ(i.tpEmis, teNormal);
    EXPECT_EQ(i.tpAmb, taHomologacao);
    EXPECT_EQ(i.tpImp, tiPaisagem);
    EXPECT_EQ(i.verProc, "zelmora 1.0");
    EXPECT_EQ(i.cMunFG, 3509502);
    EXPECT_EQ(i.finNFe, fnNormal);
    EXPECT_EQ(i.indFinal, cfNao);
    EXPECT_EQ(i.indPres, pcPresencial);
    EXPECT_EQ(i.idDest, doInterna);
    EXPECT_FALSE(i.dhCont.isValid());
    EXPECT_TRUE(i.xJust.isEmpty());

    const TEmit& e = n.Emit;
    // The documents as the note writes them, without the marks they were typed with.
    EXPECT_EQ(e.CNPJCPF, "11222333000181");
    EXPECT_EQ(e.IE, "110042490114");
    EXPECT_EQ(e.xNome, "Zelmora Ind. Ltda");
    EXPECT_EQ(e.xFant, "Zelmora");
    EXPECT_EQ(e.IM, "1234");
    EXPECT_EQ(e.CNAE, "4744099");
    EXPECT_EQ(e.CRT, crtRegimeNormal);
    EXPECT_EQ(e.EnderEmit.CEP, 13010000);
    EXPECT_EQ(e.EnderEmit.fone, "1932345678");
    EXPECT_EQ(e.EnderEmit.xLgr, "Rua das Flores");
    EXPECT_EQ(e.EnderEmit.nro, "100");
    EXPECT_EQ(e.EnderEmit.xCpl, "Sala 2");
    EXPECT_EQ(e.EnderEmit.xBairro, "Centro");
    EXPECT_EQ(e.EnderEmit.cMun, 3509502);
    EXPECT_EQ(e.EnderEmit.xMun, "Campinas");
    EXPECT_EQ(e.EnderEmit.UF, "SP");
    EXPECT_EQ(e.EnderEmit.cPais, 1058);
    EXPECT_EQ(e.EnderEmit.xPais, "BRASIL");

    const TNFe p = Montar(1, {0, 0});
    EXPECT_EQ(p.Ide.tpAmb, taProducao);
    EXPECT_EQ(p.Ide.tpImp, tiRetrato);
}

TEST_F(MontarNFeTest, TipoEmissaoEContingencia)
{
    nota1("NFE_DHCONT = '2024-03-15', NFE_HCONT = '08:15:00', NFE_XJUST = 'Falha de comunicacao com a SEFAZ'");
    struct Caso {
        int guardado;
        TdcTipoEmissao tpEmis;
        bool contingencia;
    };
    for (const Caso& c : {Caso{6, teSVCAN, true}, Caso{8, teNormal, false}, Caso{9, teOffLine, true},
                          Caso{2, teContingencia, true}, Caso{1, teNormal, false}}) {
        nota1(QStringLiteral("NFE_TPEMIS = %1").arg(c.guardado));
        const TNFe n = Montar();
        EXPECT_EQ(n.Ide.tpEmis, c.tpEmis) << c.guardado;
        EXPECT_EQ(n.Ide.dhCont.isValid(), c.contingencia) << c.guardado;
        EXPECT_EQ(n.Ide.xJust.isEmpty(), !c.contingencia) << c.guardado;
        if (c.contingencia) {
            EXPECT_EQ(n.Ide.dhCont, QDateTime(QDate(2024, 3, 15), QTime(8, 15)));
            EXPECT_EQ(n.Ide.xJust, "Falha de comunicacao com a SEFAZ");
        }
    }
}

TEST_F(MontarNFeTest, CodigoNumericoSorteadoEGuardadoQuandoFalta)
{
    for (const char* valor : {"NULL", "123"}) {   // missing, or equal to the note number
        nota1(QStringLiteral("NFE_CNF = %1, NFE_CHAVE = NULL").arg(QLatin1String(valor)));
        const TNFe n = Montar();
        EXPECT_GT(n.Ide.cNF, 0);
        EXPECT_LE(n.Ide.cNF, 99999999);
        EXPECT_NE(n.Ide.cNF, 123);
        EXPECT_EQ(scalar("SELECT NFE_CNF FROM NOTA_FISCAL WHERE NFE_ID = 1").toInt(), n.Ide.cNF);
        const QString chave = scalar("SELECT NFE_CHAVE FROM NOTA_FISCAL WHERE NFE_ID = 1").toString();
        ASSERT_EQ(chave.size(), 44);
        EXPECT_EQ(chave.mid(35, 8).toInt(), n.Ide.cNF);
        // Built again, the note keeps its code.
        EXPECT_EQ(Montar().Ide.cNF, n.Ide.cNF);
    }
}

TEST_F(MontarNFeTest, DestinatarioNacionalEEstrangeiro)
{
    TNFe n = Montar();
    EXPECT_EQ(n.Dest.CNPJCPF, "11222333000181");
    EXPECT_EQ(n.Dest.xNome, "Cliente SP Ltda");
    EXPECT_EQ(n.Dest.IE, "244123456110");
    EXPECT_EQ(n.Dest.indIEDest, inContribuinte);
    EXPECT_EQ(n.Dest.EnderDest.fone, "1933334444");
    EXPECT_EQ(n.Dest.EnderDest.CEP, 13020100);
    EXPECT_EQ(n.Dest.EnderDest.xLgr, "Rua A");
    EXPECT_EQ(n.Dest.EnderDest.nro, "200");
    EXPECT_EQ(n.Dest.EnderDest.xBairro, "Jardim");
    EXPECT_EQ(n.Dest.EnderDest.cMun, 3509502);
    EXPECT_EQ(n.Dest.EnderDest.xMun, "Campinas");
    EXPECT_EQ(n.Dest.EnderDest.UF, "SP");
    EXPECT_EQ(n.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(n.Dest.EnderDest.xPais, "BRASIL");
    EXPECT_TRUE(n.Dest.Email.isEmpty());

    nota1("NFE_PRT_ID = 11");
    EXPECT_EQ(Montar().Dest.CNPJCPF, "12345678909");

    nota1("NFE_PRT_ID = 12, NFE_IDDEST = 3");
    n = Montar();
    EXPECT_EQ(n.Dest.idEstrangeiro, "AR998877");
    EXPECT_EQ(n.Dest.indIEDest, inNaoContribuinte);
    EXPECT_EQ(n.Dest.EnderDest.UF, "EX");
    EXPECT_EQ(n.Dest.EnderDest.cMun, 9999999);
    EXPECT_EQ(n.Dest.EnderDest.xMun, "EXTERIOR");
    EXPECT_EQ(n.Dest.EnderDest.cPais, 639);
    EXPECT_EQ(n.Dest.EnderDest.xPais, "Argentina");
    EXPECT_EQ(n.Ide.idDest, doExterior);
}

TEST_F(MontarNFeTest, RetiradaEEntrega)
{
    // Address 2 in MG as pick-up place, address 3 abroad as delivery place.
    exec("UPDATE clientes_fornecedores_colaboradores SET endereco2 = 'Rua Dois', numero2 = '22', bairro2 = 'B2', "
         "id_cidade2 = 2, id_pais2 = 1, end_cobranca = 'Endereço 2', endereco3 = 'Calle Tres', numero3 = 33, "
         "bairro3 = 'B3', id_cidade3 = 1, id_pais3 = 2, end_correio = 'Endereço 3' WHERE id = 10");
    TNFe n = Montar();
    EXPECT_TRUE(n.Retirada.xLgr.isEmpty());   // flags "N"
    EXPECT_TRUE(n.Entrega.xLgr.isEmpty());

    nota1("NFE_RET_ENDERECO = 'S', NFE_ENT_ENDERECO = 'S'");
    n = Montar();
    EXPECT_EQ(n.Retirada.CNPJCPF, "11222333000181");
    EXPECT_EQ(n.Retirada.xLgr, "Rua Dois");
    EXPECT_EQ(n.Retirada.nro, "22");
    EXPECT_EQ(n.Retirada.xBairro, "B2");
    EXPECT_EQ(n.Retirada.cMun, 3170206);
    EXPECT_EQ(n.Retirada.xMun, "Uberlândia");
    EXPECT_EQ(n.Retirada.UF, "MG");
    EXPECT_EQ(n.Entrega.xLgr, "Calle Tres");
    EXPECT_EQ(n.Entrega.nro, "33");
    EXPECT_EQ(n.Entrega.cMun, 9999999);
    EXPECT_EQ(n.Entrega.xMun, "EXTERIOR");
    EXPECT_EQ(n.Entrega.UF, "EX");
}

TEST_F(MontarNFeTest, DocumentosReferenciados)
{
    exec("INSERT INTO NOTA_FISCAL_REFERENCIADA (NFR_ID, NFR_NFE_ID, NFR_TIPO, NFR_REFNFE, NFR_REFNF_CUF, NFR_REFNF_AAMM, "
         "NFR_REFNF_PRT_ID, NFR_REFNF_MOD, NFR_REFNF_SERIE, NFR_REFNF_NNF, NFR_REFNFP_CUF, NFR_REFNFP_AAMM, "
         "NFR_REFNFP_PRT_ID, NFR_REFNFP_MOD, NFR_REFNFP_SERIE, NFR_REFNFP_NNF, NFR_REFECF_MOD, NFR_REFECF_NECF, "
         "NFR_REFECF_NCOO) VALUES "
         "(1, 1, 'E', '35240311222333000181550010000000991000000010', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
         "NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
         "(2, 1, 'A', NULL, 35, '2023-11-01', 10, '01', '', '4567', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
         "(3, 1, 'A', NULL, 35, NULL, 10, '01', '2', '8', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
         "(4, 1, 'R', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 31, '2024-01-01', 10, '04', '3', '99', NULL, NULL, NULL), "
         "(5, 1, 'C', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2D', 7, 1234), "
         "(6, 1, 'E', '35240311222333000181570010000000991000000017', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
         "NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    const TNFe n = Montar();
    ASSERT_EQ(n.Ide.NFref.Count(), 6);
    EXPECT_EQ(n.Ide.NFref[0].refNFe, "35240311222333000181550010000000991000000010");
    EXPECT_TRUE(n.Ide.NFref[0].refCTe.isEmpty());
    // A CT-e's key goes in the CT-e's own field.
    EXPECT_EQ(n.Ide.NFref[5].refCTe, "35240311222333000181570010000000991000000017");
    EXPECT_TRUE(n.Ide.NFref[5].refNFe.isEmpty());
    const TRefNF& a = n.Ide.NFref[1].RefNF;
    EXPECT_EQ(a.cUF, 35);
    EXPECT_EQ(a.AAMM, "2311");
    EXPECT_EQ(a.CNPJ, "11.222.333/0001-81");
    EXPECT_EQ(a.modelo, 1);
    EXPECT_EQ(a.serie, 0);   // empty series text
    EXPECT_EQ(a.nNF, 4567);
    EXPECT_TRUE(n.Ide.NFref[2].RefNF.AAMM.isEmpty());   // no date
    EXPECT_EQ(n.Ide.NFref[2].RefNF.serie, 2);
    const TRefNFP& r = n.Ide.NFref[3].RefNFP;
    EXPECT_EQ(r.cUF, 31);
    EXPECT_EQ(r.AAMM, "2401");
    EXPECT_EQ(r.CNPJCPF, "11.222.333/0001-81");
    EXPECT_EQ(r.IE, "244123456110");
    EXPECT_EQ(r.modelo, "04");
    EXPECT_EQ(r.serie, 3);
    EXPECT_EQ(r.nNF, 99);
    const TRefECF& c = n.Ide.NFref[4].RefECF;
    EXPECT_EQ(c.modelo, ECFModRef2D);
    EXPECT_EQ(c.nECF, "7");
    EXPECT_EQ(c.nCOO, "1234");
}

TEST_F(MontarNFeTest, NotaRecusadaPelaValidacaoNaoEntraNaColecao)
{
    exec("UPDATE empresa SET bairro = NULL WHERE id = 1");
    TVorqNFe componente;
    EXPECT_THROW(MontarNFe(componente.NotasFiscais(), 1, {}), zel::ui::SilentAbort);
    EXPECT_EQ(componente.NotasFiscais().Count(), 0);
    EXPECT_EQ(dialogs.lastText(), "O campo Bairro do Emitente(Empresa) é de preenchimento obrigatório.");

    exec("UPDATE empresa SET bairro = 'Centro' WHERE id = 1");
    MontarNFe(componente.NotasFiscais(), 1, {});
    ASSERT_EQ(componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(componente.NotasFiscais().Items(0).NFe().Ide.nNF, 123);
}

TEST_F(MontarNFeTest, NumeroQueNaoEInteiroFalha)
{
    nota1("NFE_NNF = '12A'");
    TVorqNFe componente;
    try {
        MontarNFe(componente.NotasFiscais(), 1, {});
        FAIL() << "montou";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "'12A' não é um valor inteiro válido");
    }
    // The document added before the failure stays until the caller clears the collection.
    EXPECT_EQ(componente.NotasFiscais().Count(), 1);
}
